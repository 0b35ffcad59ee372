/*
 * Drives a whole build: it clears the state of the last one, counts either the manifold held by
 * the working window or the plants read from the job's files, then turns the counters into rows.
 * CreaDistinta fixes the order: Azzera comes before the counting and the counting before
 * EmettiRighe. Rows pass through RigaCorrente and ScriviRiga, which adds up the fitting hours and
 * sends the row to Righe or, as four text lines, to RigheRapporto. File mode then saves Righe.
 */
#include "materials/CreaDistinta.h"

#include "calc/Calcolo2.h"
#include "materials/Distinta.h"
#include "materials/MatTorb.h"
#include "model/Avvisi.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "model/Tronchi.h"
#include "platform/Files.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

TC_CREADST* GeneratoreDistinta = nullptr;

namespace {

// Puts back, at the end of a build however it ends, the selection variables that reading
// manifolds moves and the global reference to the running builder.
class Ripristino {
public:
    // The old GeneratoreDistinta is copied in the initializer list, before the body overwrites it,
    // so a build started inside another one gives the outer builder back when it ends.
    explicit Ripristino(TC_CREADST* generatore)
        : impianto_(ImpiantoCorrente), collettore_(CollettoreCorrente),
          generatore_(GeneratoreDistinta) {
        GeneratoreDistinta = generatore;
    }
    // Runs during exception unwinding too, so a build that throws on an unreadable plant still
    // leaves the three globals as it found them.
    ~Ripristino() {
        ImpiantoCorrente = impianto_;
        CollettoreCorrente = collettore_;
        GeneratoreDistinta = generatore_;
    }
    // A copy would put the globals back a second time, at the end of its own life, so copying is
    // ruled out.
    Ripristino(const Ripristino&) = delete;
    Ripristino& operator=(const Ripristino&) = delete;

private:
    std::uint16_t impianto_;
    std::uint16_t collettore_;
    SelezioneCollettoriSalvata selezione_;
    TC_CREADST* generatore_;
};

// Checks what both modes need. Impianto, Collettore and ColAnello matter in report mode alone and
// are checked there.
void RichiediGlobali() {
    if (!DriveTvl || !Edificio || !Calcolo2 || !MatTorb)
        throw std::logic_error("TC_CREADST prima della creazione degli oggetti globali");
}

} // namespace

TC_CREADST::TC_CREADST() = default;

// Zero, negative and NaN hours all fail the test and give 0. With the tolerance 7.0000000001 stays
// 7, while 7.2 becomes 8.
std::uint32_t TC_CREADST::OreManodopera(double ore) {
    if (!(ore > 0)) return 0;
    // The hours are sums of products of decimal times, so a whole number of hours may come
    // out a hair above it; that hair is not an hour of work.
    const double tolleranza = 1e-6;
    const double intere = std::ceil(ore - tolleranza);
    // The comparison is made in double before the cast, because converting a double beyond the
    // range of the integer type is undefined.
    if (intere >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(intere);
}

void TC_CREADST::CreaDistinta(std::uint16_t impianto, bool modoRapporto,
                              std::uint8_t tipoValvolaBil, bool valvoleBilanciamento,
                              bool rigaManodopera, double prezzoManodopera) {
    // Comes before the guard, so a missing global object throws while GeneratoreDistinta is still
    // untouched.
    RichiediGlobali();
    const Ripristino ripristino(this);

    ModoRapporto = modoRapporto;
    // Azzera leaves these two lists alone, so they are emptied here; otherwise the rows of the
    // previous build would stay in front of the new ones.
    Righe.clear();
    RigheRapporto.clear();
    Azzera();
    MatTorb->AzzeraSegnalazioni();

    if (modoRapporto) {
        // The manifold of the working window, in the current plant.
        if (!Impianto) throw std::logic_error("TC_CREADST: nessun impianto corrente");
        // The manifold counting takes the branch material from ImpiantoLavoro, so the data of the
        // current plant must be copied there first.
        ImpiantoLavoro.DatiImpianto = Impianto->DatiImpianto;
        if (Edificio->DatiEdificio.TipoImpianto == 1) {
            if (!ColAnello) throw std::logic_error("TC_CREADST: nessun collettore ad anello");
            ContaColAnello(*ColAnello, tipoValvolaBil, valvoleBilanciamento);
        } else {
            if (!Collettore) throw std::logic_error("TC_CREADST: nessun collettore");
            ContaCollettore(*Collettore, tipoValvolaBil, valvoleBilanciamento);
        }
    } else {
        ImpiantoLavoro.AssegnaFileProgetto();
        // Plant 0 becomes the range 1 to ContaImpianti; plant 3 becomes 3 to 3. With no plants in
        // the job the loop does not run.
        const std::uint16_t primo = impianto == 0 ? 1 : impianto;
        const std::uint16_t ultimo =
            impianto == 0 ? Edificio->DatiEdificio.ContaImpianti : impianto;
        // The counter is wider than the plant numbers: a 16-bit one would wrap from 65535 to 0 and
        // the loop would never end.
        for (std::uint32_t n = primo; n <= ultimo; ++n)
            ContaImpianto(static_cast<std::uint16_t>(n));
    }

    EmettiRighe(rigaManodopera, prezzoManodopera);

    if (!modoRapporto) {
        T_DISTINTA distinta(
            NomeFileDistinta(DriveTvl->DIR_LAVORI, Edificio->NomeProgetto, impianto), impianto,
            0.0);
        distinta.Righe = Righe;
        distinta.Salva();
    }
    // Limitato can be set at many points of a build; testing it once here gives a single message,
    // after the bill has been saved.
    if (Limitato) Avvisa(AvvisoLimite);
}

// Plants are numbered from 1 and the entries of the family from 0, so plant 1 is entry 0.
void TC_CREADST::ContaImpianto(std::uint16_t numero) {
    // Read through the plant's own files, so that ImpiantoCorrente stays as it is.
    const std::optional<std::uint16_t> record = ImpiantoLavoro.Famiglia().LeggiVoce(numero - 1u);
    if (!record || ImpiantoLavoro.LeggiRecord(*record) != 0)
        throw platform::IoError(ImpiantoLavoro.Famiglia().FileDati(), "lettura",
                                "l'impianto n. " + std::to_string(numero) + " non si può leggere");
    const ::DatiImpianto& dati = ImpiantoLavoro.DatiImpianto;

    // The same schematic object serves every plant of a global bill, so it is emptied before each
    // load.
    SchemaLavoro.Svuota();
    if (SchemaLavoro.Carica(3, 0, dati.PosizioneSCI, ImpiantoLavoro.FileSCI()) != 0)
        throw platform::IoError(ImpiantoLavoro.FileSCI(), "lettura",
                                "il file degli schemi non esiste");

    ContaGeneratore(dati);
    PortataPompa = dati.PortataElettropompa;

    const bool anelli = Edificio->DatiEdificio.TipoImpianto == 1;
    // Both manifold readers are created, but only the one for the job's plant type is bound to its
    // file and used below.
    TC_CollettoreBase collettore;
    TC_ColAnello colAnello;
    TC_TRONCHI tronchi;
    if (anelli)
        colAnello.AssegnaFile();
    else
        collettore.AssegnaFile();
    tronchi.AssegnaFile();
    const bool bilanciamento = dati.Bilanciamento != 0;

    for (const auto& nodo : SchemaLavoro.Nodi) {
        for (const auto& componente : nodo->Componenti) {
            if (anelli) {
                colAnello.CaricaCollettore(componente->RecordCollettore);
                ContaColAnello(colAnello, componente->TipoValvola, bilanciamento);
            } else {
                collettore.Leggi(componente->RecordCollettore);
                ContaCollettore(collettore, componente->TipoValvola, bilanciamento);
            }
        }
        // Every pipe run leads into exactly one node, so counting each node's outgoing runs
        // counts every run once, as counting each node's incoming run does.
        for (const auto& ramo : nodo->Rami) {
            tronchi.LeggiTronco(ramo->RecordTronco);
            ContaTronco(tronchi.RecTronco);
        }
    }
}

// A heading has no quantity and survives only in file mode. A row of quantity 4 at 0.5 hours adds
// 2 to Ore.
void TC_CREADST::ScriviRiga() {
    const bool titolo = !ModoRapporto && RigaCorrente.Tipo == TipoRigaDistinta::Titolo;
    if (RigaCorrente.Quantita == 0 && !titolo) return;
    Ore += RigaCorrente.Quantita * RigaCorrente.TempoUnitario;
    if (ModoRapporto)
        ScriviRapporto(RigaCorrente);
    else
        Righe.push_back(RigaCorrente);
}

// Replaces RigaCorrente whole, so a field the new row leaves unset keeps its default and not the
// value of the row before.
void TC_CREADST::Emetti(RecRigaDistinta riga) {
    RigaCorrente = std::move(riga);
    ScriviRiga();
}

// Text before the first '^' is the label: "A^B^C" gives label "A" and description "B^C". Without a
// '^' the label is empty.
void TC_CREADST::ScriviRapporto(const RecRigaDistinta& riga) {
    std::string etichetta;
    std::string descrizione = riga.Descrizione;
    if (const std::size_t p = descrizione.find('^'); p != std::string::npos) {
        etichetta = StrSinistra(descrizione.substr(0, p), 20);
        descrizione = descrizione.substr(p + 1);
    }
    // The carriage return turns into a blank before the line feed is dropped, so the words on
    // either side of a CR LF stay apart.
    descrizione = StrTraduci(descrizione, "\r", " ");
    descrizione = StrTogliCaratteri(descrizione, "\n");
    descrizione = StrPulisci(descrizione, kPulisciSpaziMultipli);
    std::string unita = riga.Unita;
    if (unita == "N.")
        unita.clear();
    else if (unita == "NE")
        unita = "el.";
    // All four lines are added even when empty, since readers of RigheRapporto rely on groups of
    // four.
    RigheRapporto.push_back(etichetta);
    RigheRapporto.push_back(riga.Codice);
    RigheRapporto.push_back(descrizione);
    RigheRapporto.push_back(FormattaNumero("##### ", riga.Quantita) + unita);
}

void TC_CREADST::RighePersonali() {
    // The list is optional: with the switch off or the file absent the build goes on without it.
    // Its rows go through Emetti, so they too lose zero quantities and add their hours.
    if (!Edificio->DatiEdificio.DistintaPersonale) return;
    T_DISTINTA personale(DriveTvl->DIR_ARCHIVI + T_DISTINTA::FilePersonale, 0, 0.0);
    if (!platform::FileExists(personale.File())) return;
    // A damaged list is refused with its own message and adds nothing.
    if (!personale.Carica()) return;
    for (const RecRigaDistinta& riga : personale.Righe) Emetti(riga);
}
