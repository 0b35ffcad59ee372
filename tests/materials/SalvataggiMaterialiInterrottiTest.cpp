// The catalogue's size records and a bill saved at every file operation, in each way a disk
// or the program can fail there: the file is the old or the new one, whole.

#include "../CamminoGuasti.h"
#include "CatalogoProva.h"
#include "materials/Distinta.h"
#include "model/Avvisi.h"

#include <gtest/gtest.h>

namespace {

using namespace cammino_guasti;

TEST(MaterialiInterrotti, TheCatalogueSizesSavedAreOldOrNewWholeAtAnyOperation) {
    CatalogoProva c;
    for (int i = 0; i < 4; ++i)
        CatalogoProva::Accoda(c.Taglie, RecordTaglia("T" + std::to_string(i), "1/2", "", 10, 1));
    c.Scrivi();
    TC_MATTORB catalogo = c.Catalogo();
    std::vector<RecTaglia> taglie;
    for (const char* codice : {"N1", "N2"})
        taglie.push_back(
            RecTaglia::FromBytes(platform::Bytes(RecordTaglia(codice, "3/4", "", 99.5, 2))));
    PercorriScrittura(c.cartella.path(), {"."}, [&] { catalogo.ScriviTaglie(1, taglie); });
}

TEST(MaterialiInterrotti, ABillSavedIsOldOrNewWholeAtAnyOperation) {
    TempDir cartella;
    T_DISTINTA d(cartella / "CASA.001", 1, 0.0);
    ASSERT_TRUE(d.Carica());
    for (int i = 0; i < 3; ++i) d.Righe.push_back(d.NuovaRiga());
    d.Righe[0].Descrizione = "Radiatore";
    d.Salva();
    d.Righe[1].Descrizione = "Valvola termostatica";
    d.Righe.push_back(d.NuovaRiga());
    PercorriScrittura(cartella.path(), {"."}, [&] { d.Salva(); });
    PrendiAvvisi();
}

} // namespace
