/*
 * Holds one manifold, a header and its branches, and moves it between memory and the fixed-size
 * records of the job's manifold files. LeggiRecord and ComponiRecord are the two directions of the
 * same layout, and both enforce the branch limit; Leggi and Scrivi apply them to the manifold in
 * memory. AssegnaFile has to name the files before any record is read or written. From the
 * manifold in memory DatiLegenda also builds the data of the drawing's legend, while ScriviDebug
 * lists what the files themselves contain.
 */
#include "model/CollettoreBase.h"

#include "model/Avvisi.h"
#include "model/CollettoreLegenda.h"
#include "model/CollettoreTubi.h"
#include "model/CorpoCS.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Stringhe.h"
#include "model/Vocabolario.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <stdexcept>

using platform::Bytes;
using platform::IoError;

namespace {

// Byte position of branch slot i, counted from 0: the header comes first, then the slots without
// gaps.
constexpr std::size_t kSlot(std::size_t i) {
    return DatiCollettore::Size + DerivazioneCollettore::Size * i;
}
// The position just past the last slot must be the record's end; a change to the size of the
// header or of a branch that breaks the file layout stops the build here.
static_assert(kSlot(TC_CollettoreBase::MassimoDerivazioni) == TC_CollettoreBase::DimensioneRecord);

// A text cut to a short string's capacity, in characters.
std::string Corto(std::string_view testo, std::size_t capacita) {
    return StrSinistra(testo, static_cast<int>(capacita));
}

} // namespace

TC_CollettoreBase::TC_CollettoreBase() : famiglia_(DimensioneRecord) {}

TC_CollettoreBase::~TC_CollettoreBase() = default;

void TC_CollettoreBase::AssegnaFile() {
    if (!DriveTvl || !Edificio)
        throw std::logic_error("TC_CollettoreBase::AssegnaFile senza lavoro");
    // The two parts are joined as they are, so the directory must bring its own trailing
    // separator.
    AssegnaFile(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
}

void TC_CollettoreBase::AssegnaFile(std::string_view base) {
    const std::string b(base);
    famiglia_.AssegnaFile(b + ".COL", b + ".ICO", b + ".LCO");
}

TC_CollettoreBase::Record TC_CollettoreBase::LeggiRecord(std::int32_t k) const {
    const Bytes immagine = famiglia_.LeggiRecord(k);
    Record r;
    r.Testata = ::DatiCollettore::FromBytes(Bytes(immagine.Raw(0, ::DatiCollettore::Size)));
    const std::size_t n = r.Testata.NumeroDerivazioni;
    // The count comes from the file and drives the loop below, so it is checked first; a twelfth
    // slot would lie beyond the record's end.
    if (n > MassimoDerivazioni)
        throw IoError(famiglia_.FileDati(), "lettura",
                      "il collettore del record " + std::to_string(k) + " dichiara " +
                          std::to_string(n) + " derivazioni invece di 11 al massimo");
    r.Derivazioni.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        r.Derivazioni.push_back(DerivazioneCollettore::FromBytes(
            Bytes(immagine.Raw(kSlot(i), DerivazioneCollettore::Size))));
    return r;
}

void TC_CollettoreBase::Leggi(std::int32_t k) {
    // The record is read in full into a local before anything is replaced, so an exception leaves
    // the manifold in memory and the current branch as they were.
    Record r = LeggiRecord(k);
    DatiCollettore = std::move(r.Testata);
    Derivazioni = std::move(r.Derivazioni);
    DerivazioneCorrente = 1;
}

Bytes TC_CollettoreBase::ComponiRecord() const {
    if (Derivazioni.size() > MassimoDerivazioni)
        throw std::logic_error("TC_CollettoreBase: più di 11 derivazioni");
    ::DatiCollettore testata = DatiCollettore;
    // The count is always taken from the list, in a copy of the header, so the record agrees with
    // its slots even when the header in memory lags behind.
    testata.NumeroDerivazioni = static_cast<std::uint8_t>(Derivazioni.size());
    Bytes record(DimensioneRecord);
    record.SetRaw(0, testata.ToBytes().vector());
    for (std::size_t i = 0; i < Derivazioni.size(); ++i)
        record.SetRaw(kSlot(i), Derivazioni[i].ToBytes().vector());
    return record;
}

void TC_CollettoreBase::Scrivi(std::int32_t k) {
    famiglia_.ScriviRecord(k, ComponiRecord());
    // Done only once the write has returned; if it throws, the header in memory keeps its old
    // count.
    DatiCollettore.NumeroDerivazioni = static_cast<std::uint8_t>(Derivazioni.size());
}

// The base ignores the number and gives a branch with the current defaults; a derived class can
// override this to act on the position, and AggiungiDerivazione will call its version.
DerivazioneCollettore TC_CollettoreBase::NuovaDerivazione(std::uint8_t /*n*/) {
    return DerivazioneCollettore::Nuova(DefaultCollettori::Correnti());
}

std::string TC_CollettoreBase::MessaggioLimiteDerivazioni() {
    return "Si possono creare per ogni collettore\ral max. " +
           FormattaNumero("##  ", static_cast<double>(MassimoDerivazioni)) + "derivazioni.";
}

int TC_CollettoreBase::AggiungiDerivazione() {
    if (Derivazioni.size() >= MassimoDerivazioni) {
        Avvisa(MessaggioLimiteDerivazioni());
        return 1;
    }
    // The new size serves both as the 1-based position of the appended branch and as the header's
    // count: with 4 branches held, the new one is 5.
    const auto n = static_cast<std::uint8_t>(Derivazioni.size() + 1);
    Derivazioni.push_back(NuovaDerivazione(n));
    DatiCollettore.NumeroDerivazioni = n;
    return 0;
}

void TC_CollettoreBase::ImpostaStatoDisegno(std::int32_t k, std::int32_t tavola) {
    // -1 stands for no record, and nothing is written.
    if (k == -1) return;
    Bytes campo(4);
    campo.SetI32(0, tavola);
    // Only these 4 bytes of the record are written, so the rest of it stays as stored. The
    // manifold in memory is not touched either: if it is record k, a later Scrivi puts back the
    // value held in its header.
    famiglia_.ScriviCampo(k, ::DatiCollettore::OffsetTavola, campo.vector());
}

void TC_CollettoreBase::AzzeraDisegno() {
    DatiCollettore.AzzeraDisegno();
}

void TC_CollettoreBase::AzzeraRiferimentiDisegno() {
    // Changes memory only; the record keeps its references until the manifold is written.
    DatiCollettore.CollegamentiCircuiti.fill(-1);
}

// Collects the legend's values, one circuit for each branch in list order, cutting texts to the
// capacities of the legend's fields. It needs the job, its plant and the catalogue of bodies, and
// throws when one of them is absent; the manifold itself is not changed.
DatiLegendaCollettore TC_CollettoreBase::DatiLegenda(const CollettoreTubi& tubi) const {
    if (!CorpoCS || !Edificio || !Impianto)
        throw std::logic_error("TC_CollettoreBase::DatiLegenda senza lavoro");
    using Circuito = CircuitoLegendaCollettore;
    const int sistema = Edificio->DatiEdificio.SistemaUnita;
    DatiLegendaCollettore d;
    d.NumeroCollettore = DatiCollettore.NumeroCollettore;
    d.Portata = DatiCollettore.Portata;
    // The factors are 0 until a job sets them; the value is then shown as held.
    d.Pressione =
        FattorePressione != 0.0 ? DatiCollettore.Dpi / FattorePressione : DatiCollettore.Dpi;
    d.Maschera = Corto(MascheraNumero(sistema) + " " + UnitaPressione(sistema),
                       DatiLegendaCollettore::CapacitaMaschera);
    d.TestoBreve = Corto(FormattaNumero("###", DatiCollettore.DiametroNodo),
                         DatiLegendaCollettore::CapacitaTestoBreve);
    d.NumeroNodo = DatiCollettore.NumeroNodo;
    const char materiale = Impianto->DatiImpianto.MaterialeDerivazioni;
    for (const DerivazioneCollettore& der : Derivazioni) {
        Circuito c;
        c.CodiceCorpo = Corto(der.CodiceCorpo, Circuito::CapacitaCodiceCorpo);
        // The kind decides two things below: 0 puts the element count into the name, 2 leaves the
        // circuit without power and size.
        const int tipo = TipoCorpoDaCodice(der.CodiceCorpo);
        std::string nome = CorpoCS->Descrizione(der.CodiceCorpo);
        // A sectional radiator shows its element count in place of the description's first
        // two characters.
        if (tipo == 0) nome = FormattaNumero("##", der.Elementi) + StrDaPosizione(nome, 3);
        c.NomeCorpo = Corto(nome, Circuito::CapacitaNomeCorpo);
        c.Portata = der.Portata;
        if (tipo == 2) {
            // A negative power cannot be mistaken for a real one of zero, so it marks the circuit
            // as having none to show.
            c.Potenza = -1.0;
            c.Dimensione = 0;
        } else {
            c.Potenza = der.PotenzaNominale;
            c.Dimensione = static_cast<std::int16_t>(der.LunghezzaCorpo);
        }
        c.Regolazione = Corto(der.Taratura, Circuito::CapacitaRegolazione);
        // Diameter 0 gets a plain "0" without a lookup in the pipe table; other values are looked
        // up under the plant's branch material, read once before the loop.
        c.DiametroTubo = der.Diametro == 0 ? std::string("0")
                                           : Corto(tubi.NomeTubo(materiale, der.Diametro),
                                                   Circuito::CapacitaDiametroTubo);
        c.NomeLocale = Corto(der.Descrizione, Circuito::CapacitaNomeLocale);
        c.CodiceLocale = Corto(der.Etichetta, Circuito::CapacitaCodiceLocale);
        c.CodiceAttacco = der.Valvola;
        d.Circuiti.push_back(std::move(c));
    }
    return d;
}

void TC_CollettoreBase::DisegnaInVettoriale(CollettoreLegenda& disegno,
                                            const CollettoreTubi& tubi) const {
    // The legend data is complete before the drawing receives it, so an exception from DatiLegenda
    // leaves the drawing's legend unset by this call.
    disegno.ImpostaLegendaCollettore(DatiLegenda(tubi));
}

std::string TC_CollettoreBase::FileDebug() {
    if (!DriveTvl) throw std::logic_error("TC_CollettoreBase::FileDebug senza DriveTvl");
    return DriveTvl->DIR_TEMP + "DbgCollett.txt";
}

// Works from the files alone, so changes in memory not yet written do not show. The text is built
// whole and then written in one go, replacing the previous listing.
void TC_CollettoreBase::ScriviDebug() const {
    const std::vector<std::uint8_t> indice = platform::ReadWholeFile(famiglia_.FileIndice());
    const std::vector<std::uint8_t> dati = platform::ReadWholeFile(famiglia_.FileDati());
    const char* fine = "\r\n";
    std::string testo;
    testo += std::string("Indice: .ICO") + fine;
    testo += std::string(" I     PosCol") + fine;
    // Index entries are 2 bytes, low byte first: bytes 5 and 1 give 5 + 256 = 261. The condition
    // looks one byte ahead, so an odd byte at the end is left out. Entries are listed from 1, the
    // records below from 0.
    for (std::size_t i = 0; i + 1 < indice.size(); i += 2) {
        const unsigned voce = indice[i] | (indice[i + 1] << 8);
        testo += std::to_string(i / 2 + 1) + "   " + std::to_string(voce) + fine;
    }
    testo += std::string("Fine Indice: -------------------") + fine;
    testo += fine;
    testo += std::string("Collettori: .COL") + fine;
    // Whole-number division leaves out an incomplete record at the end, so each slice taken in the
    // loop lies inside the data.
    const std::size_t record = dati.size() / DimensioneRecord;
    for (std::size_t r = 0; r < record; ++r) {
        const auto inizio = dati.begin() + static_cast<std::ptrdiff_t>(r * DimensioneRecord);
        // Only the header part of each record is decoded; the branch slots are skipped, so a wrong
        // branch count does not stop the listing as it would in LeggiRecord.
        const ::DatiCollettore t = ::DatiCollettore::FromBytes(
            Bytes(std::vector<std::uint8_t>(inizio, inizio + ::DatiCollettore::Size)));
        testo += std::to_string(r) + "  COCT=" + std::to_string(t.NumeroCollettore) + "  " +
                 t.Descrizione + fine;
        testo += "i,fseek= " + std::to_string(t.PrimoBlocco) + "  " +
                 std::to_string(t.UltimoBlocco) + fine;
    }
    platform::WriteFileAtomic(FileDebug(), platform::Utf8To1252(testo));
}
