#pragma once
// One standard manifold in memory, the header DatiCollettore and its ordered branches, read
// and written as one 3,352-byte record of the job's manifold family: .COL (data), .ICO
// (index), .LCO (free list). Branch i (1..11) lies at 536 + 256 x (i - 1) in the record.
//
// The branch list is the authority on the branch count: the header's count follows it and a
// record is written with as many branches as the list holds. Slots beyond the count are
// written as zeros.
//
// Reads and writes raise platform::IoError when the data file is missing, a record lies
// beyond its end or the record claims more branches than a manifold can hold; the manifold in
// memory changes only when a read succeeds.

#include "model/CollettoreLegenda.h"
#include "model/CollettoreRecord.h"
#include "model/FamigliaRecord.h"
#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CollettoreTubi;

class TC_CollettoreBase {
public:
    static constexpr std::size_t DimensioneRecord = 3352;
    static constexpr std::size_t MassimoDerivazioni = 11;

    // An empty manifold: zero header, no branches, no file bound.
    TC_CollettoreBase();
    virtual ~TC_CollettoreBase();
    TC_CollettoreBase(const TC_CollettoreBase&) = default;
    TC_CollettoreBase& operator=(const TC_CollettoreBase&) = default;

    ::DatiCollettore DatiCollettore;
    std::vector<DerivazioneCollettore> Derivazioni;

    // Binds .COL, .ICO and .LCO of the open job, DIR_LAVORI + NomeProgetto.
    void AssegnaFile();
    // Binds base + ".COL", ".ICO", ".LCO".
    void AssegnaFile(std::string_view base);

    // Loads record k; DerivazioneCorrente becomes 1.
    void Leggi(std::int32_t k);
    // Writes the manifold as record k.
    void Scrivi(std::int32_t k);

    // A new branch with the design defaults, numbered n; not yet in the list.
    virtual DerivazioneCollettore NuovaDerivazione(std::uint8_t n);
    // Appends NuovaDerivazione(new count): 0; with 11 branches already, the limit message
    // and 1, nothing changed.
    int AggiungiDerivazione();

    // Sets the plan sheet of record k and writes it back (nothing for k = -1). Only the
    // stored record changes: the manifold in memory stays as it is.
    void ImpostaStatoDisegno(std::int32_t k, std::int32_t tavola);
    // The plan-drawing fields of the header in memory back to their values at creation.
    void AzzeraDisegno();
    // The 14 circuit-link pairs in memory to -1.
    void AzzeraRiferimentiDisegno();

    // The legend data of the manifold (see CollettoreLegenda): emitter descriptions from the
    // global CorpoCS, pipe size labels in the current plant's branch material, the unit
    // texts of the open job.
    DatiLegendaCollettore DatiLegenda(const CollettoreTubi& tubi) const;
    // Hands DatiLegenda to the drawing.
    void DisegnaInVettoriale(CollettoreLegenda& disegno, const CollettoreTubi& tubi) const;

    // Writes the diagnostic dump of the manifold index and records to DIR_TEMP +
    // "DbgCollett.txt".
    void ScriviDebug() const;
    static std::string FileDebug();

    // The 3,352-byte record of the manifold in memory.
    platform::Bytes ComponiRecord() const;

    FamigliaRecord& Famiglia() { return famiglia_; }
    const FamigliaRecord& Famiglia() const { return famiglia_; }

    // The limit message of a manifold's branches.
    static std::string MessaggioLimiteDerivazioni();

protected:
    // Record k of the bound file, taken apart; memory is not touched.
    struct Record {
        ::DatiCollettore Testata;
        std::vector<DerivazioneCollettore> Derivazioni;
    };
    Record LeggiRecord(std::int32_t k) const;

    FamigliaRecord famiglia_;
};
