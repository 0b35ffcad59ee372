#pragma once
// The current ring manifold (global ColAnello): the header DatiColAnello, up to 9 rings
// RecAnello and, for each ring position, the ordered list of its up to 7 branches
// DerivazioneAnello. Header and rings form one 1,672-byte record of the ring-manifold family
// .COA (data), .ICA (index), .LCA (free list), ring i (1..9) at 160 + 168 x (i - 1); every
// branch is a 160-byte record of the ring-branch family .DEA, .IDA, .LDA, referenced from
// its ring by slot.
//
// Slots and branches correspond by position: deleting or inserting a branch does not move
// the slots, so each slot's record receives whichever branch then stands at its position; a
// slot of -1 (or one naming no record of the ring-branch file) gets a new record the first
// time its branch is saved. The lists are the
// authority on the counts; ring slots beyond the ring count are written as zeros.
//
// The current ring and branch are the globals AnelloCorrente and DerivazioneCorrente
// (1-based); one outside the lists is taken as the nearest. Editing changes memory only and
// its refusals are told through Avvisa. Reads and writes raise platform::IoError on a missing
// file, a record beyond the end of its file or a record that claims more rings or branches
// than a manifold holds or a branch that was never stored; the manifold in memory changes
// only when a read succeeds.

#include "model/ColAnelloRecord.h"
#include "model/FamigliaRecord.h"
#include "platform/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TC_ColAnello {
public:
    static constexpr std::size_t DimensioneRecord = 1672;
    static constexpr std::size_t MassimoAnelli = 9;
    static constexpr std::size_t MassimoDerivazioni = 7;

    // The ring list and the nine branch lists empty; no manifold copied; no file bound.
    TC_ColAnello();

    ::DatiColAnello DatiColAnello;
    std::vector<RecAnello> Anelli;
    // The branches of ring position i (1..9) at [i - 1]; the lists beyond the ring count are
    // empty.
    std::array<std::vector<DerivazioneAnello>, MassimoAnelli> Derivazioni;
    // Record number of the manifold copied to the clipboard; -1 none.
    std::int32_t CollettoreCopiato = -1;

    // Binds the six files of the open job, DIR_LAVORI + NomeProgetto.
    void AssegnaFile();
    // Binds base + ".COA", ".ICA", ".LCA", ".DEA", ".IDA", ".LDA".
    void AssegnaFile(std::string_view base);

    // A new manifold in memory: the header from the defaults, ring 1 with one branch. It
    // belongs to the given plant, or to ImpiantoCorrente. Result of AggiungiAnello.
    int NuovoCollettore(std::uint16_t numero, std::int16_t nodo);
    int NuovoCollettore(std::uint16_t numero, std::int16_t nodo, std::int16_t impianto);

    // Appends ring NuovoAnello(new count) with one branch; it becomes current. At 9 rings, the
    // ring limit message and 1.
    int AggiungiAnello();
    // A new ring numbered n; AnelloCorrente := n.
    RecAnello NuovoAnello(std::uint8_t n);
    // A new branch with the defaults; DerivazioneCorrente := n.
    DerivazioneAnello NuovaDerivazione(std::uint8_t n);
    // Appends NuovaDerivazione(new count) to the current ring. At 7 branches, the branch
    // limit message and 1; 1 also when the manifold has no ring.
    int AggiungiDerivazione();

    // Loads record k with the branches of its rings; AnelloCorrente and DerivazioneCorrente
    // become 1.
    void CaricaCollettore(std::int32_t k);
    // Stores every branch (a new record for each slot of -1), then writes header and rings
    // as record k of the data file, which must exist.
    void SalvaCollettore(std::int32_t k);
    // Allocates a .COA record (with the job's count LiberiCollettori) and saves the manifold
    // there as SalvaCollettore does; returns the record number.
    std::int32_t NuovoRecord();
    // Allocates a .DEA record (with LiberiDerivazioniAnello) for branch b of ring a, puts
    // its number into the ring's slot b and writes the branch there; returns the number.
    std::int32_t NuovoRecordDerivazione(std::uint8_t a, std::uint8_t b);
    // Writes branch b of ring a as .DEA record n; 0.
    int ScriviDerivazione(std::uint8_t a, std::uint8_t b, std::int32_t n);
    // Reads .DEA record n into the block; 0.
    int LeggiDerivazione(std::int32_t n, DerivazioneAnello& blocco) const;

    // Remembers record k as the copied manifold; 0.
    int CopiaCollettore(std::int32_t k);
    // Asks the paste question; on Yes, with a manifold copied, loads the copy in place of the
    // manifold in memory, keeping the number given and the node and plant of the manifold it
    // replaces, with every branch slot of every ring -1 so that the next save gives the
    // pasted branches records of their own. 0 pasted, 1 not pasted (nothing changed).
    int IncollaCollettore(std::uint16_t numero);
    // Every slot of every ring to -1: the branches in memory no longer refer to any record.
    void AzzeraRecordDerivazioni();

    // Ring editing at the current ring; branch editing at the current branch of the current
    // ring. 0 done, 1 refused.
    int EliminaAnello();
    int InserisciAnello();
    int EliminaDerivazione();
    int InserisciDerivazione();
    // As TC_Collettore::SdoppiaDerivazione within the current ring.
    int SdoppiaDerivazione(double p1, double p2);

    // As the standard manifold's accessors, on .COA; memory is not touched.
    double LeggiDatiCollettore(std::int32_t k, double& portata, std::uint8_t& tipoValvola) const;
    double PortataCollettore(std::int32_t k) const;
    std::int16_t CodiceErroreCollettore(std::int32_t k) const;

    // Multiplies the power of every branch of every ring by (1 + x/100).
    void MaggioraPotenze(double x);
    // Toggles flow balancing as TC_Collettore::InvertiBilanciamento.
    void InvertiBilanciamento();

    // The 1,672-byte record of header and rings in memory, slots as they stand.
    platform::Bytes ComponiRecord() const;

    FamigliaRecord& FamigliaCollettori() { return collettori_; }
    const FamigliaRecord& FamigliaCollettori() const { return collettori_; }
    FamigliaRecord& FamigliaDerivazioni() { return derivazioni_; }
    const FamigliaRecord& FamigliaDerivazioni() const { return derivazioni_; }

    static std::string MessaggioLimiteAnelli();
    static std::string MessaggioLimiteDerivazioni();
    static constexpr const char* MessaggioUnicoAnello =
        "La funzione non è attiva quando esiste\run solo anello";

private:
    struct Record {
        ::DatiColAnello Testata;
        std::vector<RecAnello> Anelli;
        std::array<std::vector<DerivazioneAnello>, MassimoAnelli> Derivazioni;
    };
    Record LeggiRecord(std::int32_t k) const;
    ::DatiColAnello LeggiTestata(std::int32_t k) const;
    void Assegna(Record r);
    // More rings or branches than a record holds: a misuse of the lists, std::logic_error.
    void ControllaLimiti() const;
    void SalvaDerivazioni();
    // Number of records in the ring-branch data file; 0 when it does not exist.
    std::int64_t RecordDerivazioniSalvati() const;
    // The current ring and branch, taken into the lists (1-based).
    std::size_t AnelloAttuale() const;
    std::vector<DerivazioneAnello>& ListaCorrente();

    FamigliaRecord collettori_;
    FamigliaRecord derivazioni_;
};
