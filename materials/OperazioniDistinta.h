#pragma once
// What the bill editor does to the rows of its bill: inserting, appending and deleting rows,
// copying, cutting and pasting them through the blackboard, inserting a row picked from an
// archive or the catalogue (the labour row takes its fitting hours), the percentage and the
// identical-plants multiplier, typed quantities, the total and saving. The window only wires
// these to its table; rows are counted from 0 here, as the table's rows are.
//
// Quantities are 16-bit: an operation that would take one past 65535 is refused as a whole
// and returns the Italian message to show; nothing is changed then.

#include "materials/Distinta.h"
#include "model/Lavagna.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class OperazioniDistinta : public RigheDistinta {
public:
    static constexpr std::uint32_t QuantitaMassima = 65535;
    // The multiplier's text row: at most this many characters.
    static constexpr std::size_t LunghezzaRigaMoltiplicatore = 40;

    explicit OperazioniDistinta(T_DISTINTA& distinta) : distinta_(distinta) {}

    T_DISTINTA& Distinta() { return distinta_; }
    const T_DISTINTA& Distinta() const { return distinta_; }

    // The rows as the blackboard reads them (n from 1).
    std::size_t NumeroRighe() const override { return distinta_.Righe.size(); }
    platform::Bytes Riga(std::size_t n) const override;

    // Set by every change of the rows and by the start of a cell edit; cleared by Salva.
    bool Modificato = false;
    // False from a change of a price, quantity or percentage, a deletion, a paste or a pick
    // until the next Calcola.
    bool TotaleAggiornato = true;
    // The multiplier runs once in an editor's life.
    bool MoltiplicatoreUsato = false;

    // A new empty row before row `attiva` (after the last when beyond it); its index.
    std::size_t InserisciRiga(std::size_t attiva);
    // A new empty row at the end; its index.
    std::size_t AccodaRiga();
    // Deletes row `attiva`; the only row left is kept (false).
    bool CancellaRiga(std::size_t attiva);

    // Empties the blackboard's row clipboard and copies the rows of the ranges (first and
    // last row, inclusive) with their row numbers; false when no range was given.
    bool CopiaRighe(T_LAVAGNA& lavagna, const std::vector<std::pair<int, int>>& intervalli);
    // Copies as above, then deletes the copied rows, the last first, until one row is left.
    // The number of rows deleted.
    std::size_t TagliaRighe(T_LAVAGNA& lavagna, const std::vector<std::pair<int, int>>& intervalli);
    // Inserts the clipboard's rows before row `attiva` in the order they were copied; false
    // when the clipboard is empty.
    bool IncollaRighe(const T_LAVAGNA& lavagna, std::size_t attiva);

    // Inserts before row `attiva` the row a pick left in the blackboard's transfer row: a new
    // row with the job's percentage that takes the fields the pickers set (code, description,
    // unit, quantity, unit price and time, kind). The first labour row grows by the picked
    // row's hours rounded up to whole hours, as the builder rounds them.
    std::optional<std::string> InserisciRigaScelta(std::size_t attiva,
                                                   const platform::Bytes& trasferita);

    // Every row's percentage becomes `percentuale`; the total is recomputed.
    void ApplicaPercentuale(double percentuale);
    // Multiplies every quantity by the whole part of `valore` and puts on top the text row
    // "N. <n> impianti identici:"; the total is recomputed. Refused below 1, or when a
    // quantity would pass 65535.
    std::optional<std::string> Moltiplica(double valore);

    // A quantity typed into row `riga`; refused beyond 65535 or below 0.
    std::optional<std::string> ImpostaQuantita(std::size_t riga, double valore);
    void ImpostaPrezzo(std::size_t riga, double valore);
    void ImpostaPercentuale(std::size_t riga, double valore);
    void ImpostaCodice(std::size_t riga, const std::string& testo);
    void ImpostaDescrizione(std::size_t riga, const std::string& testo);
    void ImpostaUnita(std::size_t riga, const std::string& testo);

    // Recomputes the total.
    double Calcola();
    // Writes the bill file; the bill is then unmodified.
    void Salva();

    // The description of the multiplier's text row.
    static std::string TestoMoltiplicatore(std::uint32_t n);

private:
    RecRigaDistinta& R(std::size_t riga) { return distinta_.Righe.at(riga); }

    T_DISTINTA& distinta_;
};
