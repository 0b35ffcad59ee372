/*
 * Passes one sheet through the CAD window by way of a temporary drawing, and hands the result to
 * the sheet store only on confirmation.
 */
#include "plan/forms/ImportaTavolaDXF.h"

#include "drawing/Vettoriale.h"
#include "drawing/view/FormMyCAD.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "plan/TavoleCAD.h"

namespace {

// The sheet entry's DXF name field holds 80 characters.
constexpr std::size_t kLunghezzaNomeDXF = 80;

} // namespace

bool ImportaTavolaDXF(TavoleCAD& tavole, TC_VETTORIALE& modello, int tavola, QWidget* parent) {
    modello.NomeFileTemp = tavole.FileTemp();
    modello.SalvaDisegnoTemp(0);
    // Sheet 3 goes to the window as 2, while ApplicaImportazione below gets 3.
    const EsitoImportazioneTavola esito = ImportaDisegnoDXFTavola(
        DriveTvl->DIR_UTIL + "TempCAD.txt", tavola - 1, kLunghezzaNomeDXF, parent);
    if (!esito.Confermato) return false;
    tavole.ApplicaImportazione(tavola, esito.Scala, esito.MinX, esito.MaxY, esito.NomeDXF);
    return true;
}
