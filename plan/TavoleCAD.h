#pragma once
// The sheets of a job's plan drawings, as the plan editor changes them: the sheet count, each
// sheet's background kept as a chain of the job's block store and shown in layer 0 of the
// editor's drawing model, the background clipboard and the export of a sheet as a DXF file.
//
// Sheets are numbered from 1 (sheet n is entry n - 1 of DatiEdificio::Tavole). The sheet
// count and names change in the job record in memory. A background is stored at once: its new
// chain is written beside the old one, the job file is saved with the entry pointing at it,
// and only then is the old chain freed, so an interruption leaves the sheet with its old or
// its new background, whole. Every drawing goes into and out of the store through the
// model's temporary drawing file. File and block-store failures raise platform::IoError.

#include <cstdint>
#include <functional>
#include <string>

class TC_Edificio;
class TC_VETTORIALE;
struct TavolaCAD;
class TDriveTvl;

class TavoleCAD {
public:
    static constexpr int MassimoTavole = 100;
    // Gallery drawing that a sheet without a stored background starts from.
    static constexpr int DisegnoSfondoGalleria = 1;
    // Gallery drawing of the hidden "CAD" button's background.
    static constexpr int DisegnoSfondoCAD = 2;

    static const char* const kLimiteTavole;
    static const char* const kScalaNonValida;

    // The model's temporary drawing file becomes DIR_TEMP + "layer.tmp".
    TavoleCAD(TC_VETTORIALE& modello, TC_Edificio& lavoro, const TDriveTvl& drive);

    // Sheet n's background into layer 0: the stored chain, or, when the sheet has none,
    // gallery drawing 1 (which empties the model) with the sheet frame and title. True when
    // the stored background was loaded.
    bool CaricaSfondoTavola(int n);
    // Copies the model's temporary drawing file into the block store as sheet n's background,
    // points the entry at it and saves the job file, then frees the old background's chain
    // unless another sheet or an element still names a record of it.
    // The caller has written layer 0 there. A failure leaves the entry as it was.
    void SalvaSfondoTavola(int n);
    // Writes layer 0 to the temporary drawing file and stores it as sheet n's background.
    void ScriviSfondoTavola(int n);

    // One more sheet; at the limit the message and false, nothing changed.
    bool NuovaTavola();
    // One sheet fewer; false, nothing changed, when one sheet is left. The removed sheet's
    // entry and background stay, so adding a sheet again brings it back.
    bool RimuoviUltimaTavola();

    // After a confirmed import by the CAD window (the calibrated drawing in the temporary
    // drawing file): layer 0 takes it, it is stored as sheet n's background, and the entry
    // takes the scale, the origin (min x, max y) and the DXF file name (at most 80
    // characters) that the window returned. The scale is 20 / the drawing's units per metre:
    // model units per DXF unit, the divisor of the export.
    void ApplicaImportazione(int n, double scala, double minX, double maxY,
                             const std::string& nomeDXF);

    // The hidden "CAD" button: layer 0 becomes gallery drawing 2, stored as sheet n's
    // background.
    void SfondoDaGalleria(int n);

    // "Copia tavola nella lavagna": layer 0 to DIR_TEMP + "tavola.tmp".
    void CopiaSfondo();
    // "Incolla tavola dalla lavagna": layer 0 to DIR_TEMP + "tavolaUndo.tmp"; with a
    // clipboard, registraUndo is called, then layer 0 takes "tavola.tmp" and is stored as sheet
    // n's background. False when the clipboard is empty (no message).
    bool IncollaSfondo(int n, const std::function<void()>& registraUndo = {});
    // The undo of a paste: the replaced background becomes the clipboard and the paste runs
    // again, which writes the background it replaces to the undo file; so the two files swap,
    // the sheet gets its former background and "tavola.tmp" holds it. False without an undo
    // file.
    bool AnnullaIncollaSfondo(int n);

    // "Esporta Schema in pianta DXF": the element layers of the model written to
    // DIR_LAVORI + job name + "-T" + (n - 1 in two digits) + ".dxf" by sheet n's scale and
    // origin, and the message naming the file. A scale of 0 or not finite refuses the export
    // with a message. Returns the file written, empty when refused.
    std::string EsportaDXF(int n);
    // The file name of sheet n's export.
    std::string NomeFileDXF(int n) const;
    // The message of an export: the file written, and that it holds the plant alone, laid on
    // the coordinates of the sheet's floor plan (its DXF file name; empty for a sheet without
    // an imported plan).
    static std::string MessaggioEsportazione(const std::string& file, const std::string& pianta);

    std::string FileTemp() const;
    std::string FileLavagna() const;
    std::string FileLavagnaUndo() const;
    std::string FileGalleria() const;

private:
    // Stores the model's temporary drawing file as sheet n's background (see
    // SalvaSfondoTavola); `aggiorna` changes the entry's other fields in the same switch.
    void MemorizzaSfondo(int n, const std::function<void(TavolaCAD&)>& aggiorna);
    std::string BaseDisegni() const;
    void ApriGalleria();
    void ScriviLivelloZeroIn(const std::string& file);
    void ControllaTavola(int n) const;

    TC_VETTORIALE& modello_;
    TC_Edificio& lavoro_;
    const TDriveTvl& drive_;
};
