#include "plan/TavoleCAD.h"

#include "drawing/DxfEsporta.h"
#include "drawing/Vettoriale.h"
#include "model/CambioDisegni.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/RandomFile.h"
#include "model/Stringhe.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"

#include <cmath>
#include <stdexcept>

const char* const TavoleCAD::kLimiteTavole = "Raggiunto limite massimo di TAVOLE.";
const char* const TavoleCAD::kScalaNonValida =
    "La scala della tavola non è valida.\rImportare di nuovo il disegno DXF della tavola "
    "prima di esportare lo schema.";

namespace {

// Restores the model's temporary drawing file name when a write through another file ends.
struct NomeTempFermo {
    TC_VETTORIALE& modello;
    std::string nome = modello.NomeFileTemp;
    ~NomeTempFermo() { modello.NomeFileTemp = nome; }
};

} // namespace

TavoleCAD::TavoleCAD(TC_VETTORIALE& modello, TC_Edificio& lavoro, const TDriveTvl& drive)
    : modello_(modello), lavoro_(lavoro), drive_(drive) {
    modello_.NomeFileTemp = FileTemp();
}

std::string TavoleCAD::FileTemp() const {
    return drive_.DIR_TEMP + "layer.tmp";
}
std::string TavoleCAD::FileLavagna() const {
    return drive_.DIR_TEMP + "tavola.tmp";
}
std::string TavoleCAD::FileLavagnaUndo() const {
    return drive_.DIR_TEMP + "tavolaUndo.tmp";
}
std::string TavoleCAD::BaseDisegni() const {
    return drive_.DIR_LAVORI + lavoro_.NomeProgetto;
}
std::string TavoleCAD::FileGalleria() const {
    return drive_.DIR_ARCHIVI + "GalleriaSimboli.brn";
}

void TavoleCAD::ControllaTavola(int n) const {
    if (n < 1 || n > MassimoTavole)
        throw std::out_of_range("TavoleCAD: tavola " + std::to_string(n) + " fuori da 1..100");
}

void TavoleCAD::ApriGalleria() {
    if (modello_.NomeArchivio == FileGalleria() && !modello_.ArchivioInutilizzabile) return;
    const std::string nome = FileGalleria();
    if (!platform::FileExists(nome) || modello_.ApriArchivio(nome) != 0)
        throw platform::IoError(nome, "apertura", "impossibile aprire la galleria dei simboli");
}

bool TavoleCAD::CaricaSfondoTavola(int n) {
    ControllaTavola(n);
    const TavolaCAD& t = lavoro_.DatiEdificio.Tavole[n - 1];
    const std::string temp = FileTemp();
    modello_.NomeFileTemp = temp;
    bool estratto = false;
    // A sheet without a background of its own needs nothing from the store.
    if (t.PrimoBlocco != -1 && t.UltimoBlocco != -1) {
        TC_RANDOM_FILE store(BaseDisegni());
        estratto = store.LeggiFile(temp, t.PrimoBlocco, t.UltimoBlocco) == 0;
        store.Chiudi();
    }
    if (!estratto) {
        ApriGalleria();
        modello_.CaricaDisegno(DisegnoSfondoGalleria);
        modello_.CreaCorniceTavola(n);
        return false;
    }
    modello_.SvuotaLivello(0);
    modello_.RicaricaDisegnoTemp(0);
    return true;
}

void TavoleCAD::SalvaSfondoTavola(int n) {
    MemorizzaSfondo(n, {});
}

void TavoleCAD::MemorizzaSfondo(int n, const std::function<void(TavolaCAD&)>& aggiorna) {
    ControllaTavola(n);
    TavolaCAD& t = lavoro_.DatiEdificio.Tavole[n - 1];
    const TavolaCAD prima = t;
    TC_RANDOM_FILE store(BaseDisegni());
    std::int32_t primo = -1;
    std::int32_t ultimo = -1;
    store.ScriviCatenaNuova(modello_.NomeFileTemp, primo, ultimo);
    // The sheet switches to the whole new chain at one point, the job file's replacement,
    // once the chain is on disk; a failure before it leaves the entry as the job file holds
    // it. The new chain is not freed then: a replacement that failed after its rename may
    // name it all the same.
    try {
        store.Sincronizza();
        if (aggiorna) aggiorna(t);
        t.PrimoBlocco = primo;
        t.UltimoBlocco = ultimo;
        lavoro_.Salva();
    } catch (...) {
        t = prima;
        throw;
    }
    // Only now may the old chain be reused, unless another sheet or an element still names a
    // record of it (a damaged job); a failure here loses only the space of the old chain.
    LiberaCateneNonNominate(store, lavoro_.DatiEdificio, {prima.PrimoBlocco});
    try {
        store.Chiudi();
    } catch (const platform::IoError&) {
    }
}

void TavoleCAD::ScriviSfondoTavola(int n) {
    modello_.SalvaDisegnoTemp(0);
    SalvaSfondoTavola(n);
}

bool TavoleCAD::NuovaTavola() {
    std::uint16_t& conta = lavoro_.DatiEdificio.NumeroTavole;
    if (conta >= MassimoTavole) {
        platform::Messaggi(kLimiteTavole, platform::MessageKind::Information);
        return false;
    }
    ++conta;
    return true;
}

bool TavoleCAD::RimuoviUltimaTavola() {
    std::uint16_t& conta = lavoro_.DatiEdificio.NumeroTavole;
    if (conta < 2) return false;
    --conta;
    return true;
}

void TavoleCAD::ApplicaImportazione(int n, double scala, double minX, double maxY,
                                    const std::string& nomeDXF) {
    ControllaTavola(n);
    modello_.NomeFileTemp = FileTemp();
    modello_.SvuotaLivello(0);
    modello_.RicaricaDisegnoTemp(0);
    // The scale and origin reach the job file together with the drawing they belong to.
    MemorizzaSfondo(n, [&](TavolaCAD& t) {
        t.Scala = scala;
        t.OrigineX = minX;
        t.OrigineY = maxY;
        t.FileDXF = StrSinistra(nomeDXF, 80);
    });
}

void TavoleCAD::SfondoDaGalleria(int n) {
    ControllaTavola(n);
    ApriGalleria();
    modello_.SvuotaLivello(0);
    modello_.AggiungiDisegno(DisegnoSfondoCAD, 0);
    ScriviSfondoTavola(n);
}

void TavoleCAD::ScriviLivelloZeroIn(const std::string& file) {
    NomeTempFermo fermo{modello_};
    modello_.NomeFileTemp = file;
    modello_.SalvaDisegnoTemp(0);
}

void TavoleCAD::CopiaSfondo() {
    ScriviLivelloZeroIn(FileLavagna());
}

bool TavoleCAD::IncollaSfondo(int n, const std::function<void()>& registraUndo) {
    ControllaTavola(n);
    ScriviLivelloZeroIn(FileLavagnaUndo());
    if (!platform::FileExists(FileLavagna())) return false;
    if (registraUndo) registraUndo();
    NomeTempFermo fermo{modello_};
    modello_.NomeFileTemp = FileLavagna();
    modello_.SvuotaLivello(0);
    modello_.RicaricaDisegnoTemp(0);
    SalvaSfondoTavola(n);
    return true;
}

bool TavoleCAD::AnnullaIncollaSfondo(int n) {
    if (!platform::FileExists(FileLavagnaUndo())) return false;
    // The replaced background becomes the clipboard in one atomic rename; the paste then
    // writes the background it replaces to the undo file, which completes the swap.
    platform::RenameFile(FileLavagnaUndo(), platform::ResolvePath(FileLavagna()));
    return IncollaSfondo(n);
}

std::string TavoleCAD::MessaggioEsportazione(const std::string& file, const std::string& pianta) {
    std::string testo = "Lo schema è stato esportato nel file\r" + file +
                        "\r\rIl file contiene solo lo schema dell'impianto (i layer \"Tal5-...\" e "
                        "quelli dei suoi elementi): ";
    if (pianta.empty()) return testo + "lo sfondo della tavola non vi è compreso.";
    return testo + "la pianta non vi è compresa.\rLe sue coordinate sono quelle della pianta \"" +
           pianta + "\": sovrapposto alla pianta, lo schema vi combacia.";
}

std::string TavoleCAD::NomeFileDXF(int n) const {
    return drive_.DIR_LAVORI + lavoro_.NomeProgetto + "-T" + FormattaNumero("@#", n - 1) + ".dxf";
}

std::string TavoleCAD::EsportaDXF(int n) {
    ControllaTavola(n);
    const TavolaCAD& t = lavoro_.DatiEdificio.Tavole[n - 1];
    if (!std::isfinite(t.Scala) || t.Scala == 0 || !std::isfinite(t.OrigineX) ||
        !std::isfinite(t.OrigineY)) {
        platform::Messaggi(kScalaNonValida, platform::MessageKind::Warning);
        return {};
    }
    if (TC_VETTORIALE::LivelloValido(modello_.LivelloCorrente)) {
        TLivelloRec& attivo = modello_.TabellaLivelli[modello_.LivelloCorrente];
        attivo.Nome = "talvo5";
        attivo.Colore = 9;
    }
    const std::int32_t colori[] = {
        drive_.ClrAndataDXF,         drive_.ClrRitornoDXF,      drive_.ClrRiquadroLegendeDXF,
        drive_.ClrTestoTerminaliDXF, drive_.ClrTestoLegendeDXF, drive_.ClrTerminaliDXF,
        drive_.ClrCollettoreDXF,     drive_.ClrCaldaiaDXF,      drive_.ClrValvoleDXF};
    for (int i = 1; i <= 9; ++i) modello_.LivelliSchema[i].Colore = colori[i - 1];

    const DatiStampa2D& stampa = lavoro_.DatiEdificio.OpzioniStampa2D;
    OpzioniEsportaDXF o;
    o.Selezione = kDxfLivelliElementi;
    o.DistanzaLineaDoppia = stampa.DistanzaARTubo;
    o.Divisore = t.Scala;
    o.ScostamentoX = t.OrigineX;
    o.ScostamentoY = t.OrigineY;
    o.FattoreAltezzaTesto = drive_.FattoreDXF_TextAltezza;
    o.FattoreLarghezzaTesto = drive_.FattoreDXF_TextLarghezza;
    o.FigurePiene = drive_.FigureTrasparentiDXF;
    o.CaldaiePiene = drive_.CaldaieTrasparentiDXF;
    o.TerminaliPieni = drive_.TerminaliTrasparentiDXF;
    o.CollettoriPieni = drive_.CollettoriTrasparentiDXF;
    o.ValvolePiene = drive_.ValvoleTrasparentiDXF;
    o.LegendePiene = drive_.LegendeTrasparentiDXF;
    // The reference marks of each legend go out as they print: the terminal legend's (1000)
    // by its own "n° di riferimento" switch, the pipe legend's (1001) by the pipe's.
    o.MarcheLegenda1000 = stampa.LegendaTerminale[1] != 0;
    o.MarcheLegenda1001 = stampa.LegendaTubo[1] != 0;
    const std::string file = NomeFileDXF(n);
    ::EsportaDXF(modello_, file, o);
    // The directory settings may end with a backslash: the message spells the path with '/'.
    platform::Messaggi(
        MessaggioEsportazione(platform::NativePath(file), t.HaPiantaDXF() ? t.FileDXF : ""),
        platform::MessageKind::Information);
    return file;
}
