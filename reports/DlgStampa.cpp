/*
 * Takes the print menu from stored settings to finished output. The constructor fills Menu and the
 * working copies, Conferma stores them back, checks the report composition and hands over to
 * Esegui, which sets up the page, lets Corpo write the content and sends it to the printer, an RTF
 * file or a preview page file. A menu or composition item counts as available only when the
 * writers it needs are set in Scrittori(). Voce and the checks built on it read the stored block
 * in ConfigurLpt, not Menu, so SalvaOpzioni must run before them.
 */
#include "reports/DlgStampa.h"

#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Schema.h"
#include "platform/Bmp.h"
#include "platform/Messaggi.h"
#include "platform/ReportPageFile.h"
#include "platform/ReportRecorder.h"
#include "platform/ReportRtf.h"
#include "reports/ScrittoriStampa.h"
#include "reports/UscitaStampante.h"

#include <algorithm>

// Points at the dialog constructed last; null before the first one and after that one is
// destroyed.
TformDlgStampa* DlgStampa = nullptr;

namespace {

// The stored flag of composition item i in block 1.
std::uint8_t& FlagComposizione(DatiStampaGenerali& g, int i) {
    // An index without a case of its own lands on Schema2DPerTavola, so a new composition item
    // needs a case here or it would share that flag.
    switch (i) {
    case TformDlgStampa::PresentazioneNote:
        return g.PresentazioneNote;
    case TformDlgStampa::TuttiImpianti:
        return g.TuttiImpianti;
    case TformDlgStampa::RiepilogoImpianto:
        return g.RiepilogoImpianto;
    case TformDlgStampa::CollettoriDerivazioni:
        return g.CollettoriDerivazioni;
    case TformDlgStampa::DistintaMateriali:
        return g.DistintaMateriali;
    case TformDlgStampa::MaterialiSingoloCollettore:
        return g.MaterialiSingoloCollettore;
    case TformDlgStampa::DistintaGlobale:
        return g.DistintaGlobale;
    case TformDlgStampa::Schema2DPerCollettore:
        return g.Schema2DPerCollettore;
    default:
        return g.Schema2DPerTavola;
    }
}

// The plant type picks which writer counts: a nonzero TipoImpianto needs the ring writer, while
// type 0, or no building at all, needs the standard manifold writer.
bool CollettoriDisponibili() {
    const ScrittoriStampa& s = Scrittori();
    if (Edificio && Edificio->DatiEdificio.TipoImpianto != 0) return bool(s.CollettoriAnello);
    return bool(s.Collettori);
}

// Puts the working copy's draft flag back when the run ends, also by an error.
class BozzaForzata {
public:
    // Keeps a reference, so the options must outlive this object; until it is destroyed, whoever
    // reads Bozza from them finds 1.
    explicit BozzaForzata(DatiOpzioniStampa& o) : o_(o), prima_(o.Bozza) { o_.Bozza = 1; }
    ~BozzaForzata() { o_.Bozza = prima_; }
    BozzaForzata(const BozzaForzata&) = delete;
    BozzaForzata& operator=(const BozzaForzata&) = delete;

private:
    DatiOpzioniStampa& o_;
    std::uint8_t prima_;
};

// An inch is 25.4 mm, so 12.7 mm at 1000 units per inch gives 500 units.
double MmInUnita(double mm, double unitaPerPollice) {
    return mm * unitaPerPollice / 25.4;
}

} // namespace

// ConfigurLpt, Edificio, DriveTvl and Configurazioni are dereferenced without a test, so they must
// be loaded before the dialog is built.
TformDlgStampa::TformDlgStampa(const platform::ReportMetrics& metrics, int voce)
    : metrics_(metrics) {
    // An item outside 0..5 is pulled to the nearest end: -1 becomes 0 and 9 becomes 5.
    VoceMenu = static_cast<std::uint16_t>(std::clamp(voce, 0, 5));
    const DatiStampaGenerali& g = ConfigurLpt->StampaGenerali;
    // FlagComposizione returns a writable reference and so can't take the const block; the flags
    // are read from this copy instead.
    DatiStampaGenerali copia = g;
    for (int i = 0; i < NumeroVociComposizione; ++i)
        Menu.Composizione[static_cast<std::size_t>(i)] = FlagComposizione(copia, i);
    Menu.Collettore = g.CollettoriDaStampare;
    Menu.ElencoMateriali = g.ElencoMateriali;
    Menu.ColonnaNumeroRiga = g.ColonnaNumeroRiga;
    Menu.ColonnaCodice = g.ColonnaCodice;
    Menu.ColonnaCostoUnitario = g.ColonnaCostoUnitario;
    Menu.ColonnaCostoTotale = g.ColonnaCostoTotale;
    Menu.Percorso = g.Uscita;
    Menu.CostoTotaleGenerale = Edificio->DatiEdificio.CostoTotaleGenerale;
    Menu.CelleCostoVuote = DriveTvl->CelleCostoVuote;
    // Only 0 and 1 are taken over. A larger stored value leaves Menu.Orientamento as initialised,
    // and SalvaOpzioni writes the field back only when it is not negative. DoveSchema works the
    // same way with 0..2.
    if (g.OrientamentoDistinta <= 1) Menu.Orientamento = g.OrientamentoDistinta;
    if (Configurazioni->Dati.DoveSchemaImpianto <= 2)
        Menu.DoveSchema = Configurazioni->Dati.DoveSchemaImpianto;
    // Working copies: a change made in them does not touch ConfigurLpt until SalvaOpzioni runs.
    Generali = g;
    Opzioni = ConfigurLpt->OpzioniStampa;
    FontLinee = ConfigurLpt->FontLinee;
    DlgStampa = this;
}

TformDlgStampa::~TformDlgStampa() {
    // A dialog built later may have taken over the pointer; then it is left alone.
    if (DlgStampa == this) DlgStampa = nullptr;
}

// ----- Services -----

void TformDlgStampa::ImpostaFont(platform::Report& r, const FontStampa& font) const {
    // Starts from the report's current font, so a Dimensione of 0 or less keeps the name and size
    // in use while the styles and colour are still replaced.
    platform::Font f = r.GetFont();
    if (font.Dimensione > 0) {
        f.name = font.Nome;
        f.size = font.Dimensione;
    }
    f.italic = font.Corsivo != 0;
    f.bold = font.Grassetto != 0;
    f.underline = font.Sottolineato != 0;
    f.strikeout = font.Barrato != 0;
    f.color = Opzioni.UsaColori ? static_cast<platform::Color>(font.Colore) : platform::clBlack;
    r.SetFont(f);
}

void TformDlgStampa::FontNormale(platform::Report& r) const {
    // A fresh font rather than the report's current one, so italics or underlining from the text
    // before do not carry over.
    platform::Font f;
    f.name = "Arial";
    f.size = 10;
    r.SetFont(f);
}

void TformDlgStampa::FontTitolo(platform::Report& r) const {
    platform::Font f;
    f.name = "Arial";
    f.size = 14;
    f.bold = true;
    r.SetFont(f);
}

void TformDlgStampa::ImpostaPenna(platform::Report& r, std::int32_t colore,
                                  std::int32_t spessore) const {
    // With UsaColori off the given colour is ignored and the line comes out black; width and style
    // do not depend on it.
    r.SetPen({Opzioni.UsaColori ? static_cast<platform::Color>(colore) : platform::clBlack,
              spessore, platform::PenStyle::Solid, platform::PenMode::Copy});
}

void TformDlgStampa::ImpostaPennello(platform::Report& r, std::int32_t colore,
                                     std::uint8_t stile) const {
    // Style 0 fills, and any other value leaves the inside clear.
    r.SetBrush({Opzioni.UsaColori ? static_cast<platform::Color>(colore) : platform::clBlack,
                stile == 0 ? platform::BrushStyle::Solid : platform::BrushStyle::Clear});
}

// ----- The menu -----

bool TformDlgStampa::VoceDisponibile(std::uint16_t voce) {
    const ScrittoriStampa& s = Scrittori();
    switch (voce) {
    case VoceCatalogo:
        return bool(s.Catalogo);
    case VoceArchivi:
        // The archive print needs both writers; one alone does not enable it.
        return s.ArchivioCorpi && s.ArchivioAltriMateriali;
    case VoceRiepilogo:
        return bool(s.RiepilogoImpianto);
    case VoceCollettori:
        return CollettoriDisponibili();
    case VoceDistinta:
        return bool(s.Distinta);
    case VoceRelazione:
        // One available section is enough for the report. Schema2DPerCollettore is not in this
        // list, so its writer alone does not enable the item.
        for (int i : {PresentazioneNote, RiepilogoImpianto, CollettoriDerivazioni,
                      DistintaMateriali, Schema2DPerTavola})
            if (ComposizioneDisponibile(i)) return true;
        return false;
    default:
        return false;
    }
}

bool TformDlgStampa::ComposizioneDisponibile(int voce) {
    const ScrittoriStampa& s = Scrittori();
    switch (voce) {
    case PresentazioneNote:
        return bool(s.Edificio);
    case TuttiImpianti:
        // This item has no writer of its own and follows the summary, manifold and bill of
        // materials writers: any one of them will do.
        return s.RiepilogoImpianto || CollettoriDisponibili() || s.Distinta;
    case RiepilogoImpianto:
        return bool(s.RiepilogoImpianto);
    case CollettoriDerivazioni:
    case MaterialiSingoloCollettore:
        return CollettoriDisponibili();
    case Schema2DPerCollettore:
        return bool(s.DisegniCollettori);
    case DistintaMateriali:
    case DistintaGlobale:
        return bool(s.Distinta);
    case Schema2DPerTavola:
        return bool(s.TavolePianta);
    default:
        return false;
    }
}

bool TformDlgStampa::SelezioneComponente() {
    // Without a Schema the answer is false.
    return Schema && Schema->TipoSelezione == TC_SCHEMA_BASE::SelezioneComponente;
}

std::string TformDlgStampa::TestoIntestazione() {
    std::string out;
    const std::string& t = Edificio->DatiEdificio.Intestazione;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Joins the heading into one line: "A\r\nB" becomes "A -B". A lone \r or \n is copied
        // unchanged.
        if (t.compare(i, 2, "\r\n") == 0) {
            out += " -";
            // Steps over the \n of the pair; the loop's own increment passes the \r.
            ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

std::pair<std::string, bool> TformDlgStampa::TestoIntervallo() const {
    // The flag in the pair tells whether a page range is in force; without one the caption carries
    // no numbers.
    if (Opzioni.Pagine)
        return {"Da pag. " + std::to_string(Opzioni.DaPagina) + "a pag. " +
                    std::to_string(Opzioni.APagina),
                true};
    return {"Da Pag. a Pag.", false};
}

std::pair<std::string, bool> TformDlgStampa::TestoCopie() const {
    // A count is shown from 2 upwards; 1 or less gives the bare caption and false.
    if (Opzioni.NumeroCopie >= 2)
        return {"Nr. copie: " + std::to_string(Opzioni.NumeroCopie), true};
    return {"Nr. copie", false};
}

// ----- Storing -----

void TformDlgStampa::SalvaOpzioni() {
    // Updates the objects in memory only; Default is the method that also calls Salva.
    ConfigurLpt->OpzioniStampa = Opzioni;
    ConfigurLpt->FontLinee = FontLinee;
    // Only the fields the menu owns: the default page head and footer that the header
    // dialog may have just stored stay as they are.
    for (DatiStampaGenerali* g : {&Generali, &ConfigurLpt->StampaGenerali}) {
        // Both blocks get the same values because the run reads both: Voce looks at the stored
        // flags, ImpostaPagina takes the orientation from Generali.
        for (int i = 0; i < NumeroVociComposizione; ++i)
            FlagComposizione(*g, i) = Menu.Composizione[static_cast<std::size_t>(i)];
        g->ColonnaNumeroRiga = Menu.ColonnaNumeroRiga;
        g->ColonnaCodice = Menu.ColonnaCodice;
        g->ColonnaCostoUnitario = Menu.ColonnaCostoUnitario;
        g->ColonnaCostoTotale = Menu.ColonnaCostoTotale;
        // A negative value means no choice was made, so the stored one is kept.
        if (Menu.Orientamento >= 0)
            g->OrientamentoDistinta = static_cast<std::uint8_t>(Menu.Orientamento);
        g->Uscita = Menu.Percorso;
        g->CollettoriDaStampare = Menu.Collettore;
        g->ElencoMateriali = Menu.ElencoMateriali;
    }
    // The flag goes to the building and to Configurazioni, though the constructor reads it back
    // from the building alone.
    Edificio->DatiEdificio.CostoTotaleGenerale = Menu.CostoTotaleGenerale;
    Configurazioni->Dati.CostoTotaleGenerale = Menu.CostoTotaleGenerale;
    DriveTvl->CelleCostoVuote = Menu.CelleCostoVuote;
    if (Menu.DoveSchema >= 0)
        Configurazioni->Dati.DoveSchemaImpianto = static_cast<std::uint8_t>(Menu.DoveSchema);
}

void TformDlgStampa::Default() {
    // Must come before the two Salva calls, or they would save the values from before the menu's
    // changes.
    SalvaOpzioni();
    ConfigurLpt->Salva();
    Configurazioni->Salva();
}

bool TformDlgStampa::Voce(int voce) const {
    // An item whose writer is not set counts as off, even when its stored flag is on.
    if (!ComposizioneDisponibile(voce)) return false;
    DatiStampaGenerali& g = ConfigurLpt->StampaGenerali;
    // With a single plant, the global bill gives way to the plant's own bill when both are ticked.
    // Ticked alone, it stays on.
    if (voce == DistintaGlobale && Edificio->DatiEdificio.ContaImpianti == 1 &&
        g.DistintaMateriali && ComposizioneDisponibile(DistintaMateriali))
        return false;
    return FlagComposizione(g, voce) != 0;
}

int TformDlgStampa::VerificaComposizione() const {
    // The result is the number of the first broken rule, which Conferma turns into a message; 0
    // means the composition is valid.
    if (Voce(MaterialiSingoloCollettore) && !Voce(CollettoriDerivazioni)) return 1;
    const bool seguito = Voce(RiepilogoImpianto) || Voce(CollettoriDerivazioni) ||
                         Voce(DistintaMateriali) || Voce(MaterialiSingoloCollettore) ||
                         Voce(DistintaGlobale);
    // With only one plant, "all plants" on its own is accepted.
    if (!seguito && Voce(TuttiImpianti) && Edificio->DatiEdificio.ContaImpianti > 1) return 2;
    // This rule binds standard manifolds only; a building with a nonzero TipoImpianto passes.
    if (Voce(Schema2DPerCollettore) && !Voce(CollettoriDerivazioni) &&
        Edificio->DatiEdificio.TipoImpianto == 0)
        return 3;
    return 0;
}

bool TformDlgStampa::AltreSezioni(int sezione, bool more) const {
    // Counts what is still to print from the given point on, with more adding one from the caller.
    // The cases fall through, so a lower sezione takes in more items: with only DistintaMateriali
    // on, 1, 2 and 3 all give true. Any other sezione gives false, whatever more says.
    int n = more ? 1 : 0;
    switch (sezione) {
    case 1:
        n += Voce(RiepilogoImpianto);
        [[fallthrough]];
    case 2:
        n += Voce(CollettoriDerivazioni);
        [[fallthrough]];
    case 3:
        n += Voce(DistintaMateriali) + Voce(DistintaGlobale);
        break;
    default:
        return false;
    }
    return n >= 1;
}

// ----- The run -----

std::string TformDlgStampa::FileRtf() {
    // The parts are joined as they are, so the directory must already end in a separator. Each run
    // for the same project yields the same path.
    return DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".RTF";
}

std::string TformDlgStampa::FilePagine() {
    // A fixed name, so each preview replaces the pages of the one before.
    return DriveTvl->DIR_TEMP + "TEMP.RPP";
}

int TformDlgStampa::Copie(const UscitaStampante* stampante) const {
    // A printer limited to one copy overrides the option; otherwise a count of 0 or less becomes
    // 1.
    if (stampante && stampante->Stampante().UnaCopia) return 1;
    return std::max(1, Opzioni.NumeroCopie);
}

void TformDlgStampa::ImpostaPagina(platform::Report& r, const UscitaStampante* stampante) {
    // Without a printer a default Info stands in, and the paper falls back to A4 whenever Presente
    // is false.
    const UscitaStampante::Info info = stampante ? stampante->Stampante() : UscitaStampante::Info{};
    // Only the bill of materials sets the orientation; the other menu items leave the report's
    // own.
    if (VoceMenu == VoceDistinta)
        r.SetOrientation(Generali.OrientamentoDistinta == 1 ? platform::Orientation::Landscape
                                                            : platform::Orientation::Portrait);
    // Comes before the border conversion, which needs the scale in force to turn millimetres into
    // report units.
    r.SetUnitsPerInch(DriveTvl->fattoreScalaLpt);
    const double upi = r.UnitsPerInch();
    r.SetPaper(info.Presente ? info.Carta : platform::kPaperA4);
    const platform::Edges bordi{MmInUnita(info.BordoSx, upi), MmInUnita(info.BordoSu, upi),
                                MmInUnita(info.BordoDx, upi), MmInUnita(info.BordoGiu, upi)};
    r.SetUnprintable(bordi);
    // The left margin depends on whether pages are collated, and goes into both blocks so that
    // they agree.
    const std::int32_t sinistro =
        Opzioni.FascicolaPagine ? DriveTvl->margsxFascicola : DriveTvl->margsxNotFascicola;
    ConfigurLpt->StampaGenerali.MargineSx = sinistro;
    Generali.MargineSx = sinistro;
    const DatiStampaGenerali& g = ConfigurLpt->StampaGenerali;
    // The left margin is used as it stands, while the other three are added to the unprintable
    // border: a right border of 50 units and a MargineDx of 100 give 150.
    r.SetMargins({static_cast<double>(sinistro), bordi.top + g.MargineTop,
                  bordi.right + g.MargineDx, bordi.bottom + g.MargineBot});
    AltezzaIntestazione = Opzioni.AltezzaIntestazione;
    AltezzaPiede = AltezzaPiedeFissa;
    // The cap at 9999 keeps the count within 16 bits.
    copieStampante_ = static_cast<std::uint16_t>(std::min(Copie(stampante), 9999));
    // A set MomentoFisso replaces the current time, which makes the footer repeatable.
    CostruisciPiede(MomentoFisso ? *MomentoFisso : DataOra::Adesso());
    // Cleared first, so an image from an earlier run does not stay when its option is now off.
    sfondo_.reset();
    logo_.reset();
    if (Opzioni.ImmagineSfondo) sfondo_ = platform::ReadBmp(Opzioni.FileSfondo);
    if (Opzioni.Logo) logo_ = platform::ReadBmp(Opzioni.FileLogo);
}

void TformDlgStampa::PreparaReport(platform::Report& r, const UscitaStampante* stampante) {
    ImpostaPagina(r, stampante);
    // The handler captures this dialog, which must therefore outlive the report. The page is
    // completed before PaginaStampata hears its number.
    r.onPageEnd = [this](platform::Report& rep) {
        FinePagina(rep);
        if (PaginaStampata) PaginaStampata(rep.PageNumber());
    };
}

bool TformDlgStampa::Conferma(UscitaStampante& stampante) {
    // Comes first because the checks below and Esegui read the stored settings; they stay stored
    // even when the run is then refused.
    SalvaOpzioni();
    if (VoceMenu == VoceRelazione) {
        switch (VerificaComposizione()) {
        case 1:
            platform::Messaggi(
                "Composizione relazione tecnica non valida.\rLa voce \"Materiali "
                "singolo collettore\"\rdeve essere scelta con anche \"Collettori\".");
            return false;
        case 2:
            platform::Messaggi("Composizione relazione tecnica non valida.\rLa voce \"Tutti gli "
                               "impianti\"\rdeve essere scelta con almeno una delle\rvoci "
                               "successive.");
            return false;
        case 3:
            platform::Messaggi("Composizione relazione tecnica non valida.\rLa voce \"Schema2D "
                               "per ogni collettore\"\rdeve essere scelta con anche "
                               "\"Collettori-Derivazioni\".");
            return false;
        default:
            break;
        }
    }
    const std::int32_t percorso = ConfigurLpt->StampaGenerali.Uscita;
    // An output path outside the known range ends the run without a message.
    if (percorso < PercorsoStampante || percorso > PercorsoAnteprima) return false;
    if (!Esegui(stampante)) return false;
    Eseguito = true;
    return true;
}

bool TformDlgStampa::NienteDaStampare(const platform::Report& r) {
    // More than one page, or any mark on the first, counts as content.
    if (r.PageNumber() > 1 || !r.PageBlank()) return false;
    // A single page with nothing on it but its frame is not put out.
    platform::Messaggi("Con le voci scelte non c'è nulla da stampare: nessuna pagina è stata "
                       "prodotta.",
                       platform::MessageKind::Information);
    return true;
}

bool TformDlgStampa::Esegui(UscitaStampante& stampante) {
    const std::int32_t percorso = ConfigurLpt->StampaGenerali.Uscita;
    // Only the printer path needs a printer; RTF and preview go on without one.
    if (percorso == PercorsoStampante && !stampante.Stampante().Presente) {
        platform::Messaggi(TformDlgStampa::MessaggioSenzaStampante, platform::MessageKind::Warning);
        return false;
    }
    if (InizioStampa) InizioStampa();
    if (percorso == PercorsoRtf) {
        platform::ReportRtf r(metrics_);
        // Uses ImpostaPagina rather than PreparaReport, so the page-end handler is not installed
        // and PaginaStampata is not called for RTF.
        ImpostaPagina(r, &stampante);
        {
            // The block limits the forced draft flag to building the content; it is back to its
            // old value before the empty check and the save.
            BozzaForzata bozza(Opzioni);
            r.Start();
            Corpo(r);
            r.Finish();
        }
        // Tested before saving, so an empty run leaves an existing RTF file untouched.
        if (NienteDaStampare(r)) return false;
        r.Save(FileRtf());
        return true;
    }
    // Printer and preview share this path: the pages are recorded first and only then sent out.
    platform::ReportRecorder r(metrics_);
    PreparaReport(r, &stampante);
    r.Start();
    Corpo(r);
    r.Finish();
    if (NienteDaStampare(r)) return false;
    if (percorso == PercorsoAnteprima) {
        platform::WritePageFile(FilePagine(), r.Document());
        return true;
    }
    const bool intervallo = Opzioni.Pagine != 0;
    // Without a page range both limits go in as 0. The copy count was worked out by ImpostaPagina
    // during PreparaReport.
    if (!stampante.Stampa(r.Document(), intervallo ? Opzioni.DaPagina : 0,
                          intervallo ? Opzioni.APagina : 0, copieStampante_)) {
        platform::Messaggi("La stampa non è riuscita: la stampante non ha accettato le pagine.",
                           platform::MessageKind::Warning);
        return false;
    }
    return true;
}
