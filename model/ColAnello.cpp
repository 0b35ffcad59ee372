/*
 * Keeps one ring manifold in memory and moves it to and from two record families, one for
 * manifolds with their rings and one for branches. Each ring holds the record numbers of its
 * branches, so a load follows those numbers and a save must store the branches before it composes
 * the manifold record. Anelli and Derivazioni run in parallel: the list at index i belongs to the
 * ring at index i, and edits must move both. The current ring and branch are positions counted
 * from 1. Edits stay in memory until a save.
 */
#include "model/ColAnello.h"

#include "model/Avvisi.h"
#include "model/Collettore.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"

#include <algorithm>
#include <stdexcept>

using platform::Bytes;
using platform::IoError;

namespace {

// Byte offset of ring i, counted from 0, after the header. The slot one past the last ring must
// fall exactly at the end of the record, which the assertion below checks.
constexpr std::size_t kSlot(std::size_t i) {
    return DatiColAnello::Size + RecAnello::Size * i;
}
static_assert(kSlot(TC_ColAnello::MassimoAnelli) == TC_ColAnello::DimensioneRecord);

// Brings a position counted from 1 into 1..n: with n = 3, 0 gives 1 and 5 gives 3. With n = 0 it
// still gives 1, so callers must rule out an empty list before they index with the result.
std::size_t Dentro(std::size_t valore, std::size_t n) {
    return std::clamp<std::size_t>(valore, 1, std::max<std::size_t>(n, 1));
}

} // namespace

TC_ColAnello::TC_ColAnello()
    : collettori_(DimensioneRecord), derivazioni_(DerivazioneAnello::Size) {}

void TC_ColAnello::AssegnaFile() {
    if (!DriveTvl || !Edificio) throw std::logic_error("TC_ColAnello::AssegnaFile senza lavoro");
    AssegnaFile(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
}

void TC_ColAnello::AssegnaFile(std::string_view base) {
    const std::string b(base);
    collettori_.AssegnaFile(b + ".COA", b + ".ICA", b + ".LCA");
    derivazioni_.AssegnaFile(b + ".DEA", b + ".IDA", b + ".LDA");
}

std::string TC_ColAnello::MessaggioLimiteAnelli() {
    return "Si possono creare per ogni collettore\ral max. " +
           FormattaNumero("##  ", static_cast<double>(MassimoAnelli)) + "anelli.";
}

std::string TC_ColAnello::MessaggioLimiteDerivazioni() {
    return "Si possono creare per ogni anello\ral max. " +
           FormattaNumero("##  ", static_cast<double>(MassimoDerivazioni)) + "derivazioni.";
}

std::size_t TC_ColAnello::AnelloAttuale() const {
    return Dentro(AnelloCorrente, Anelli.size());
}

std::vector<DerivazioneAnello>& TC_ColAnello::ListaCorrente() {
    return Derivazioni[AnelloAttuale() - 1];
}

// Creation

int TC_ColAnello::NuovoCollettore(std::uint16_t numero, std::int16_t nodo) {
    return NuovoCollettore(numero, nodo, static_cast<std::int16_t>(ImpiantoCorrente));
}

// The new manifold starts with one ring holding one branch, because AggiungiAnello goes on to add
// the branch. The old rings are cleared first, so the ring limit cannot stop it. Returns 0 when
// both were added.
int TC_ColAnello::NuovoCollettore(std::uint16_t numero, std::int16_t nodo, std::int16_t impianto) {
    DatiColAnello = ::DatiColAnello::Nuovo(numero, nodo, impianto, DefaultCollettori::Correnti());
    Anelli.clear();
    for (auto& lista : Derivazioni) lista.clear();
    return AggiungiAnello();
}

// Besides building the ring, this makes n the current ring. The callers rely on it: the branch
// they add next goes to the current ring.
RecAnello TC_ColAnello::NuovoAnello(std::uint8_t n) {
    RecAnello a = RecAnello::Nuovo(n, DefaultCollettori::Correnti());
    AnelloCorrente = n;
    return a;
}

// Makes n the current branch as well, which SdoppiaDerivazione relies on to find where the new
// branch went.
DerivazioneAnello TC_ColAnello::NuovaDerivazione(std::uint8_t n) {
    DerivazioneAnello d = DerivazioneAnello::Nuova(DefaultCollettori::Correnti());
    DerivazioneCorrente = n;
    return d;
}

int TC_ColAnello::AggiungiAnello() {
    if (Anelli.size() >= MassimoAnelli) {
        Avvisa(MessaggioLimiteAnelli());
        return 1;
    }
    const auto n = static_cast<std::uint8_t>(Anelli.size() + 1);
    Anelli.push_back(NuovoAnello(n));
    DatiColAnello.NumeroAnelli = n;
    // The list may still hold branches from earlier use of this position, so it is emptied before
    // the first branch is added.
    Derivazioni[n - 1u].clear();
    return AggiungiDerivazione();
}

int TC_ColAnello::AggiungiDerivazione() {
    if (Anelli.empty()) return 1;
    const std::size_t a = AnelloAttuale();
    std::vector<DerivazioneAnello>& lista = Derivazioni[a - 1];
    if (lista.size() >= MassimoDerivazioni) {
        Avvisa(MessaggioLimiteDerivazioni());
        return 1;
    }
    const auto n = static_cast<std::uint8_t>(lista.size() + 1);
    lista.push_back(NuovaDerivazione(n));
    Anelli[a - 1].NumeroDerivazioni = n;
    return 0;
}

// Files

::DatiColAnello TC_ColAnello::LeggiTestata(std::int32_t k) const {
    // Decodes only the header, so the branch file is not read and damaged ring data does not
    // matter here.
    const Bytes immagine = collettori_.LeggiRecord(k);
    return ::DatiColAnello::FromBytes(Bytes(immagine.Raw(0, ::DatiColAnello::Size)));
}

// Builds the manifold in a local Record and throws on a bad count or branch number, so a failed
// read leaves the manifold in memory as it was.
TC_ColAnello::Record TC_ColAnello::LeggiRecord(std::int32_t k) const {
    const Bytes immagine = collettori_.LeggiRecord(k);
    const std::string dove = "il collettore ad anelli del record " + std::to_string(k);
    Record r;
    r.Testata = ::DatiColAnello::FromBytes(Bytes(immagine.Raw(0, ::DatiColAnello::Size)));
    const std::size_t anelli = r.Testata.NumeroAnelli;
    // The counts come from the file and drive the loops over slots and record numbers, so each is
    // checked before it is used as a bound.
    if (anelli > MassimoAnelli)
        throw IoError(collettori_.FileDati(), "lettura",
                      dove + " dichiara " + std::to_string(anelli) +
                          " anelli invece di 9 al massimo");
    for (std::size_t i = 0; i < anelli; ++i) {
        RecAnello anello = RecAnello::FromBytes(Bytes(immagine.Raw(kSlot(i), RecAnello::Size)));
        const std::size_t n = anello.NumeroDerivazioni;
        if (n > MassimoDerivazioni)
            throw IoError(collettori_.FileDati(), "lettura",
                          dove + ": l'anello " + std::to_string(i + 1) + " dichiara " +
                              std::to_string(n) + " derivazioni invece di 7 al massimo");
        for (std::size_t b = 0; b < n; ++b) {
            const std::int32_t record = anello.RecordDerivazioni[b];
            // A negative number marks a branch without a record, as AzzeraRecordDerivazioni sets
            // it. A branch within the declared count must have one.
            if (record < 0)
                throw IoError(collettori_.FileDati(), "lettura",
                              dove + ": la derivazione " + std::to_string(b + 1) + " dell'anello " +
                                  std::to_string(i + 1) + " non è mai stata memorizzata");
            r.Derivazioni[i].push_back(
                DerivazioneAnello::FromBytes(derivazioni_.LeggiRecord(record)));
        }
        r.Anelli.push_back(std::move(anello));
    }
    return r;
}

void TC_ColAnello::Assegna(Record r) {
    DatiColAnello = std::move(r.Testata);
    Anelli = std::move(r.Anelli);
    Derivazioni = std::move(r.Derivazioni);
    // The old positions belonged to the manifold just replaced, so both go back to the first.
    AnelloCorrente = 1;
    DerivazioneCorrente = 1;
}

void TC_ColAnello::CaricaCollettore(std::int32_t k) {
    Assegna(LeggiRecord(k));
}

// The ring count is checked first because the loop uses it to index the lists. A tenth ring would
// be placed past the end of the record.
void TC_ColAnello::ControllaLimiti() const {
    if (Anelli.size() > MassimoAnelli) throw std::logic_error("TC_ColAnello: più di 9 anelli");
    for (std::size_t i = 0; i < Anelli.size(); ++i)
        if (Derivazioni[i].size() > MassimoDerivazioni)
            throw std::logic_error("TC_ColAnello: più di 7 derivazioni in un anello");
}

// The counts written are taken from the actual lists, on copies of the header and rings, so the
// record agrees with its contents even if the stored counts have drifted. The branch record
// numbers are written as they stand, which is why SalvaDerivazioni has to run first.
Bytes TC_ColAnello::ComponiRecord() const {
    ControllaLimiti();
    ::DatiColAnello testata = DatiColAnello;
    testata.NumeroAnelli = static_cast<std::uint8_t>(Anelli.size());
    Bytes record(DimensioneRecord);
    record.SetRaw(0, testata.ToBytes().vector());
    for (std::size_t i = 0; i < Anelli.size(); ++i) {
        RecAnello anello = Anelli[i];
        anello.NumeroDerivazioni = static_cast<std::uint8_t>(Derivazioni[i].size());
        record.SetRaw(kSlot(i), anello.ToBytes().vector());
    }
    return record;
}

// Whole records in the branch file, where a partial one at the end is not counted; 0 when the file
// does not exist.
std::int64_t TC_ColAnello::RecordDerivazioniSalvati() const {
    const auto file = platform::BinaryFile::OpenIfExists(derivazioni_.FileDati(),
                                                         platform::BinaryFile::Mode::ReadOnly);
    return file ? static_cast<std::int64_t>(file->Size() / DerivazioneAnello::Size) : 0;
}

// Stores each branch under the record number kept at its position in the ring, and puts any new
// number into the ring for ComponiRecord to write.
void TC_ColAnello::SalvaDerivazioni() {
    // Counted once, before records are added. With 20 stored, numbers 0 to 19 are rewritten in
    // place, while a slot naming 20 gets a new record even if this loop has just given 20 to
    // another branch, which would otherwise be overwritten.
    const std::int64_t salvati = RecordDerivazioniSalvati();
    for (std::size_t a = 0; a < Anelli.size(); ++a) {
        for (std::size_t b = 0; b < Derivazioni[a].size(); ++b) {
            const auto anello = static_cast<std::uint8_t>(a + 1);
            const auto derivazione = static_cast<std::uint8_t>(b + 1);
            const std::int32_t record = Anelli[a].RecordDerivazioni[b];
            // A slot that names no stored record (a damaged value beyond the branch count,
            // taken into use by an added branch) gets a record of its own like an empty one:
            // writing there would leave a hole in the file or a record no index lists.
            if (record < 0 || record >= salvati)
                NuovoRecordDerivazione(anello, derivazione);
            else
                ScriviDerivazione(anello, derivazione, record);
        }
        Anelli[a].NumeroDerivazioni = static_cast<std::uint8_t>(Derivazioni[a].size());
    }
    DatiColAnello.NumeroAnelli = static_cast<std::uint8_t>(Anelli.size());
}

void TC_ColAnello::SalvaCollettore(std::int32_t k) {
    // The manifold file is checked first, so that no branch is stored for a manifold that
    // cannot be written.
    if (!platform::BinaryFile::OpenIfExists(collettori_.FileDati(),
                                            platform::BinaryFile::Mode::ReadWrite))
        throw IoError(collettori_.FileDati(), "apertura", "il file non esiste");
    // ComponiRecord checks the limits too, but by then the branches would already be written.
    ControllaLimiti();
    SalvaDerivazioni();
    collettori_.ScriviRecord(k, ComponiRecord());
}

std::int32_t TC_ColAnello::NuovoRecord() {
    ControllaLimiti();
    SalvaDerivazioni();
    std::uint8_t senzaLavoro = 0;
    // The counter belongs to the job record and is passed by reference. Without a job a local zero
    // takes its place and is dropped afterwards.
    std::uint8_t& liberi = Edificio ? Edificio->DatiEdificio.LiberiCollettori : senzaLavoro;
    return collettori_.NuovoRecord(ComponiRecord(), liberi);
}

// Ring a and branch b count from 1. A zero wraps to a huge index, which at() rejects with
// std::out_of_range.
std::int32_t TC_ColAnello::NuovoRecordDerivazione(std::uint8_t a, std::uint8_t b) {
    const DerivazioneAnello& d = Derivazioni.at(a - 1u).at(b - 1u);
    std::uint16_t senzaLavoro = 0;
    std::uint16_t& liberi = Edificio ? Edificio->DatiEdificio.LiberiDerivazioniAnello : senzaLavoro;
    const std::int32_t r = derivazioni_.NuovoRecord(d.ToBytes(), liberi);
    // Set only after the record was stored, so a failed write leaves the old number in the slot.
    Anelli.at(a - 1u).RecordDerivazioni.at(b - 1u) = r;
    return r;
}

int TC_ColAnello::ScriviDerivazione(std::uint8_t a, std::uint8_t b, std::int32_t n) {
    derivazioni_.ScriviRecord(n, Derivazioni.at(a - 1u).at(b - 1u).ToBytes());
    return 0;
}

int TC_ColAnello::LeggiDerivazione(std::int32_t n, DerivazioneAnello& blocco) const {
    blocco = DerivazioneAnello::FromBytes(derivazioni_.LeggiRecord(n));
    return 0;
}

// Copy and paste

int TC_ColAnello::CopiaCollettore(std::int32_t k) {
    // Only the record number is remembered. The contents are read at paste time, so changes saved
    // in between are pasted too, and unsaved ones are not.
    CollettoreCopiato = k;
    return 0;
}

void TC_ColAnello::AzzeraRecordDerivazioni() {
    for (RecAnello& a : Anelli) a.RecordDerivazioni.fill(-1);
}

int TC_ColAnello::IncollaCollettore(std::uint16_t numero) {
    const platform::MessageAnswer risposta =
        platform::Messaggi(TC_Collettore::DomandaIncolla, platform::MessageKind::Information,
                           platform::MessageButtons::YesNo);
    // Returns 1 with the manifold unchanged, either on an answer other than Yes or when no record
    // number has been copied.
    if (risposta != platform::MessageAnswer::Yes || CollettoreCopiato == -1) return 1;
    Record copia = LeggiRecord(CollettoreCopiato);
    // The copy takes the given number and keeps the node and plant of the manifold it replaces.
    // These must be read before Assegna overwrites the header.
    copia.Testata.NumeroCollettore = numero;
    copia.Testata.NumeroNodo = DatiColAnello.NumeroNodo;
    copia.Testata.NumeroImpianto = DatiColAnello.NumeroImpianto;
    Assegna(std::move(copia));
    // Every slot, not only those in use: a branch added later must not reach the source's
    // records either.
    AzzeraRecordDerivazioni();
    return 0;
}

// Editing

int TC_ColAnello::EliminaAnello() {
    if (Anelli.size() <= 1) {
        Avvisa(MessaggioUnicoAnello);
        return 1;
    }
    const std::size_t a = AnelloAttuale();
    // The later rings' lists move down one position and the emptied list goes last.
    Derivazioni[a - 1].clear();
    // Deleting ring 2 of 3 turns the lists 1, 2, 3 into 1, 3, so each remaining ring keeps its own
    // branches once the ring itself is erased below.
    std::rotate(Derivazioni.begin() + static_cast<std::ptrdiff_t>(a - 1),
                Derivazioni.begin() + static_cast<std::ptrdiff_t>(a), Derivazioni.end());
    Anelli.erase(Anelli.begin() + static_cast<std::ptrdiff_t>(a - 1));
    DatiColAnello.NumeroAnelli = static_cast<std::uint8_t>(Anelli.size());
    // The ring that followed becomes current, or the new last one: deleting 2 of 3 selects the
    // former 3, now at 2, and deleting 3 of 3 selects 2.
    AnelloCorrente = static_cast<std::uint8_t>(std::min(a, Anelli.size()));
    return 0;
}

int TC_ColAnello::InserisciAnello() {
    if (Anelli.size() >= MassimoAnelli) {
        Avvisa(MessaggioLimiteAnelli());
        return 1;
    }
    // Taken before NuovoAnello changes the current ring. The new ring goes in front of the current
    // one: inserting at 2 of 3 makes the former 2 and 3 into 3 and 4.
    const std::size_t a = AnelloAttuale();
    // The lists from the current ring on move up one position; the spare last one, emptied,
    // takes the current position.
    std::rotate(Derivazioni.begin() + static_cast<std::ptrdiff_t>(a - 1), Derivazioni.end() - 1,
                Derivazioni.end());
    Derivazioni[a - 1].clear();
    Anelli.insert(Anelli.begin() + static_cast<std::ptrdiff_t>(a - 1),
                  NuovoAnello(static_cast<std::uint8_t>(a)));
    DatiColAnello.NumeroAnelli = static_cast<std::uint8_t>(Anelli.size());
    // NuovoAnello has made the inserted ring current, so its first branch lands there.
    AggiungiDerivazione();
    return 0;
}

int TC_ColAnello::EliminaDerivazione() {
    if (Anelli.empty()) return 1;
    std::vector<DerivazioneAnello>& lista = ListaCorrente();
    if (lista.size() <= 1) {
        Avvisa(TC_Collettore::MessaggioUnicaDerivazione);
        return 1;
    }
    const std::size_t b = Dentro(DerivazioneCorrente, lista.size());
    // The record numbers in the ring are not moved, since they belong to positions and not to
    // branches. After deleting 2 of 3, the former third branch is saved under the second number,
    // and the third number waits beyond the count for a branch added later.
    lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(b - 1));
    Anelli[AnelloAttuale() - 1].NumeroDerivazioni = static_cast<std::uint8_t>(lista.size());
    DerivazioneCorrente = static_cast<std::uint8_t>(std::min(b, lista.size()));
    return 0;
}

int TC_ColAnello::InserisciDerivazione() {
    if (Anelli.empty()) return 1;
    std::vector<DerivazioneAnello>& lista = ListaCorrente();
    if (lista.size() >= MassimoDerivazioni) {
        Avvisa(MessaggioLimiteDerivazioni());
        return 1;
    }
    // The new branch goes in front of the current one and becomes current itself. In an empty list
    // the position is 1, which inserts at the start.
    const std::size_t b = Dentro(DerivazioneCorrente, lista.size());
    DerivazioneAnello nuova = NuovaDerivazione(static_cast<std::uint8_t>(b));
    lista.insert(lista.begin() + static_cast<std::ptrdiff_t>(b - 1), std::move(nuova));
    Anelli[AnelloAttuale() - 1].NumeroDerivazioni = static_cast<std::uint8_t>(lista.size());
    return 0;
}

// Splits the current branch in two that differ only in power, the first with p2 and the second
// with p1. Splitting branch 2 with 600 and 400 leaves 400 at position 2 and 600 at position 3.
// Returns 1, changing nothing, when there is no branch to split or no room for another.
int TC_ColAnello::SdoppiaDerivazione(double p1, double p2) {
    if (Anelli.empty() || ListaCorrente().empty()) return 1;
    if (InserisciDerivazione() != 0) return 1;
    std::vector<DerivazioneAnello>& lista = ListaCorrente();
    // Read after the insertion, which has set it to the new position within the list. As an index
    // from 0, b is therefore the original branch and b - 1 the inserted one.
    const std::size_t b = DerivazioneCorrente;
    lista[b].Potenza = p1;
    lista[b - 1] = lista[b];
    lista[b - 1].Potenza = p2;
    return 0;
}

// Accessors

double TC_ColAnello::LeggiDatiCollettore(std::int32_t k, double& portata,
                                         std::uint8_t& tipoValvola) const {
    // Read from the file, as in the two accessors below, so unsaved edits to the manifold in
    // memory do not show.
    const ::DatiColAnello t = LeggiTestata(k);
    portata = t.Portata;
    tipoValvola = TC_Collettore::TipoValvolaBilanciamento(t.TipoCollettore);
    return t.PerditaNodo;
}

double TC_ColAnello::PortataCollettore(std::int32_t k) const {
    return LeggiTestata(k).Portata;
}

std::int16_t TC_ColAnello::CodiceErroreCollettore(std::int32_t k) const {
    return LeggiTestata(k).CodiceErrore;
}

// x is a percentage: 10 takes a power of 200 to 220, and a negative value lowers it. Repeated
// calls compound, since each starts from the current power.
void TC_ColAnello::MaggioraPotenze(double x) {
    for (std::size_t a = 0; a < Anelli.size(); ++a)
        for (DerivazioneAnello& d : Derivazioni[a]) d.Potenza *= 1.0 + x / 100.0;
}

void TC_ColAnello::InvertiBilanciamento() {
    DatiColAnello.Flag = TC_Collettore::FlagInvertiti(DatiColAnello.Flag);
}
