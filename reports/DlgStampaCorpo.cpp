// The report bodies of the print menu and the project report.
#include "reports/DlgStampa.h"

#include "materials/CreaDistinta.h"
#include "materials/Distinta.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "platform/Files.h"
#include "reports/ScrittoriStampa.h"

namespace {

// Makes the user's plant current again when the project report ends, also by an error.
class ImpiantoSalvato {
public:
    // Only the plant's number is kept here, not its data, so the plant that was open has to be
    // read again when the guard ends.
    ImpiantoSalvato() : numero_(ImpiantoCorrente) {}
    // The number goes back before the load, so it stands even when the load fails. A destructor is
    // noexcept: an exception leaving it would end the program, hence the catch. A number of 0
    // means no plant was current, and nothing is loaded.
    ~ImpiantoSalvato() {
        ImpiantoCorrente = numero_;
        try {
            if (Impianto && numero_ > 0) Impianto->Carica(numero_);
        } catch (...) {
            // The error that ended the report is the one the user sees.
        }
    }
    ImpiantoSalvato(const ImpiantoSalvato&) = delete;
    ImpiantoSalvato& operator=(const ImpiantoSalvato&) = delete;

private:
    std::uint16_t numero_;
};

} // namespace

void TformDlgStampa::Corpo(platform::Report& r) {
    const ScrittoriStampa& s = Scrittori();
    switch (VoceMenu) {
    case VoceCatalogo:
        if (s.Catalogo) s.Catalogo(r);
        break;
    case VoceArchivi:
        // Both archive writers must be present, otherwise neither part is printed and no page
        // break is left behind.
        if (s.ArchivioCorpi && s.ArchivioAltriMateriali) {
            s.ArchivioCorpi(r);
            r.NewPage();
            s.ArchivioAltriMateriali(r);
        }
        break;
    case VoceRiepilogo:
        if (s.RiepilogoImpianto) s.RiepilogoImpianto(r, false);
        break;
    case VoceCollettori:
        StampaCollettori(r, false, false);
        break;
    case VoceDistinta:
        StampaDistinta(r, false, false);
        break;
    case VoceRelazione:
        RelazioneProgetto(r);
        break;
    default:
        break;
    }
}

// Looks for the bill in three places, in this order: the one open in the editor, the stored file,
// a new one made by TC_CREADST. Outside the project report the open bill wins whatever its plant.
// Inside it, with plant 2 being printed and the bill of plant 1 open, 1 differs from 2 and the
// file of plant 2 is used.
void TformDlgStampa::StampaDistinta(platform::Report& r, bool more, bool globale, bool relazione) {
    const ScrittoriStampa& s = Scrittori();
    if (!s.Distinta) return;
    const std::uint16_t numero = globale ? 0 : ImpiantoCorrente;
    // The bill open in the editor: in the project report only in the section of its own
    // plant, or as the global bill when it is that one.
    if (DistintaCorrente && (!relazione || DistintaCorrente->NumeroImpianto == numero)) {
        s.Distinta(r, *DistintaCorrente, more);
        return;
    }
    const std::string file = NomeFileDistinta(DriveTvl->DIR_LAVORI, Edificio->NomeProgetto, numero);
    if (!platform::FileExists(file)) {
        // Whatever plant CreaDistinta leaves current, the caller gets its own number back.
        const std::uint16_t corrente = ImpiantoCorrente;
        TC_CREADST costruttore;
        costruttore.CreaDistinta(numero, false, 0, false,
                                 Edificio->DatiEdificio.ManodoperaDistinta != 0,
                                 Edificio->DatiEdificio.PrezzoManodopera);
        ImpiantoCorrente = corrente;
    }
    T_DISTINTA distinta(numero, false);
    distinta.Carica();
    s.Distinta(r, distinta, more);
}

void TformDlgStampa::StampaCollettori(platform::Report& r, bool more, bool relazione) {
    const ScrittoriStampa& s = Scrittori();
    const bool materiali = relazione ? Voce(MaterialiSingoloCollettore)
                                     : ConfigurLpt->StampaGenerali.ElencoMateriali != 0;
    // The project report prints every manifold even when one is selected; the stored choice of 1
    // counts only while the selection is a manifold.
    const bool soloCorrente = !relazione && SelezioneComponente() &&
                              ConfigurLpt->StampaGenerali.CollettoriDaStampare == 1;
    if (Edificio->DatiEdificio.TipoImpianto != 0) {
        if (s.CollettoriAnello) s.CollettoriAnello(r, more, soloCorrente, materiali);
    } else if (s.Collettori) {
        s.Collettori(r, more, soloCorrente, materiali);
    }
}

void TformDlgStampa::RelazioneProgetto(platform::Report& r) {
    const ScrittoriStampa& s = Scrittori();
    const std::uint16_t n = Edificio->DatiEdificio.ContaImpianti;
    if (Voce(PresentazioneNote)) s.Edificio(r, AltreSezioni(1, false));
    ImpiantoSalvato salvato;
    // Without the item for all plants the loop runs once, on plant 1, whichever plant the user has
    // open.
    const std::uint16_t m = Voce(TuttiImpianti) ? n : 1;
    const bool globale = Voce(DistintaGlobale);
    for (std::uint16_t i = 1; i <= m; ++i) {
        ImpiantoCorrente = i;
        if (Voce(RiepilogoImpianto))
            s.RiepilogoImpianto(r, AltreSezioni(2, i < m));
        else if (Voce(TuttiImpianti))
            Impianto->Carica(i);
        if (Voce(CollettoriDerivazioni)) StampaCollettori(r, AltreSezioni(3, i < m), true);
        // With m = 3, plants 1 and 2 pass true; plant 3 passes true only when the global bill
        // follows it.
        if (Voce(DistintaMateriali)) StampaDistinta(r, !(i == m && !globale), false, true);
    }
    if (globale) StampaDistinta(r, false, true, true);
    if (Voce(Schema2DPerTavola)) s.TavolePianta(r);
}
