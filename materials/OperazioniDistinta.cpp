/*
 * Edits the rows of a referenced bill in place, so the bill's owner sees a change at once. Each
 * method that changes a row raises Modificato, and those that touch amounts also leave the total
 * marked stale or recompute it through Calcola. The operations that can overflow a quantity test
 * first and write afterwards, which is what lets them refuse without undoing anything. Copying
 * hands this object to the blackboard, which reads rows back as byte images; pasting decodes those
 * images into new rows.
 */
#include "materials/OperazioniDistinta.h"

#include "materials/CreaDistinta.h"
#include "model/Stringhe.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

std::string TroppoGrande(std::uint64_t valore) {
    return "La quantità " + std::to_string(valore) + " supera il massimo di " +
           std::to_string(OperazioniDistinta::QuantitaMassima) +
           ": l'operazione non è stata eseguita.";
}

} // namespace

// With n = 0 the subtraction wraps to a huge index, so at() throws for it just as for a number
// past the end.
platform::Bytes OperazioniDistinta::Riga(std::size_t n) const {
    return distinta_.Righe.at(n - 1).ToBytes();
}

// Clamping the index turns a position beyond the end into an append: with 3 rows, 10 becomes 3,
// and 3 is returned.
std::size_t OperazioniDistinta::InserisciRiga(std::size_t attiva) {
    auto& righe = distinta_.Righe;
    attiva = std::min(attiva, righe.size());
    righe.insert(righe.begin() + static_cast<std::ptrdiff_t>(attiva), distinta_.NuovaRiga());
    Modificato = true;
    return attiva;
}

std::size_t OperazioniDistinta::AccodaRiga() {
    distinta_.Righe.push_back(distinta_.NuovaRiga());
    Modificato = true;
    return distinta_.Righe.size() - 1;
}

// An index past the end is refused too, and a refusal leaves both flags alone.
bool OperazioniDistinta::CancellaRiga(std::size_t attiva) {
    auto& righe = distinta_.Righe;
    if (righe.size() <= 1 || attiva >= righe.size()) return false;
    righe.erase(righe.begin() + static_cast<std::ptrdiff_t>(attiva));
    Modificato = true;
    TotaleAggiornato = false;
    return true;
}

// The empty check comes before the clipboard is cleared, so a call without ranges keeps what was
// copied earlier. Ranges count from 0 and the blackboard from 1: (1, 3) is passed on as 2 to 4.
bool OperazioniDistinta::CopiaRighe(T_LAVAGNA& lavagna,
                                    const std::vector<std::pair<int, int>>& intervalli) {
    if (intervalli.empty()) return false;
    lavagna.SvuotaRighe();
    for (const auto& [prima, ultima] : intervalli) lavagna.CopiaRighe(prima + 1, ultima + 1, *this);
    return true;
}

std::size_t OperazioniDistinta::TagliaRighe(T_LAVAGNA& lavagna,
                                            const std::vector<std::pair<int, int>>& intervalli) {
    if (!CopiaRighe(lavagna, intervalli)) return 0;
    std::vector<std::int32_t> numeri;
    for (const RigaLavagna& r : lavagna.RigheCopiate) numeri.push_back(r.Numero);
    // Deleting from the highest number down keeps the remaining numbers valid: with rows 2 and 4
    // cut, removing 4 first leaves row 2 where it was.
    std::sort(numeri.begin(), numeri.end(), std::greater<>());
    std::size_t cancellate = 0;
    for (std::int32_t n : numeri) {
        if (distinta_.Righe.size() <= 1) break;
        if (CancellaRiga(static_cast<std::size_t>(n - 1))) ++cancellate;
    }
    return cancellate;
}

bool OperazioniDistinta::IncollaRighe(const T_LAVAGNA& lavagna, std::size_t attiva) {
    if (lavagna.RigheCopiate.empty()) return false;
    auto& righe = distinta_.Righe;
    attiva = std::min(attiva, righe.size());
    // All images are decoded before the bill is touched, because FromBytes throws on an image of
    // the wrong size.
    std::vector<RecRigaDistinta> nuove;
    for (const RigaLavagna& r : lavagna.RigheCopiate)
        nuove.push_back(RecRigaDistinta::FromBytes(r.Riga));
    righe.insert(righe.begin() + static_cast<std::ptrdiff_t>(attiva), nuove.begin(), nuove.end());
    Modificato = true;
    TotaleAggiornato = false;
    return true;
}

std::optional<std::string>
OperazioniDistinta::InserisciRigaScelta(std::size_t attiva, const platform::Bytes& trasferita) {
    const RecRigaDistinta scelta = RecRigaDistinta::FromBytes(trasferita);
    // Starting from a new row and copying chosen fields keeps the new row's own percentage and
    // image instead of the picked ones.
    RecRigaDistinta riga = distinta_.NuovaRiga();
    riga.Codice = scelta.Codice;
    riga.Descrizione = scelta.Descrizione;
    riga.Unita = scelta.Unita;
    riga.Quantita = scelta.Quantita;
    riga.PrezzoUnitario = scelta.PrezzoUnitario;
    riga.TempoUnitario = scelta.TempoUnitario;
    riga.Tipo = scelta.Tipo;

    // The labour row is searched before the insertion, so a picked row of that kind cannot find
    // itself, and the iterator is used before the insertion invalidates it.
    auto& righe = distinta_.Righe;
    const auto manodopera = std::find_if(righe.begin(), righe.end(), [](const RecRigaDistinta& r) {
        return r.Tipo == TipoRigaDistinta::Manodopera;
    });
    std::uint64_t ore = 0;
    if (manodopera != righe.end()) {
        ore = static_cast<std::uint64_t>(manodopera->Quantita) +
              TC_CREADST::OreManodopera(riga.TempoUnitario);
        // This must precede both writes. With 65530 hours present and 6 to add, 65536 is refused
        // and the bill stays as it was.
        if (ore > QuantitaMassima) return TroppoGrande(ore);
        manodopera->Quantita = static_cast<std::uint16_t>(ore);
    }
    attiva = std::min(attiva, righe.size());
    righe.insert(righe.begin() + static_cast<std::ptrdiff_t>(attiva), std::move(riga));
    Modificato = true;
    TotaleAggiornato = false;
    return std::nullopt;
}

// The bill's current percentage is updated along with the rows. Calcola comes last, as it totals
// the new values and marks the total fresh.
void OperazioniDistinta::ApplicaPercentuale(double percentuale) {
    for (RecRigaDistinta& r : distinta_.Righe) r.Percentuale = percentuale;
    distinta_.PercentualeCorrente = percentuale;
    Modificato = true;
    Calcola();
}

std::string OperazioniDistinta::TestoMoltiplicatore(std::uint32_t n) {
    return StrSinistra("N. " + FormattaNumero("###  ", n) + "impianti identici:",
                       static_cast<int>(LunghezzaRigaMoltiplicatore));
}

std::optional<std::string> OperazioniDistinta::Moltiplica(double valore) {
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(valore >= 1.0))
        return std::string("Il moltiplicatore deve essere almeno 1: l'operazione non è stata "
                           "eseguita.");
    const auto n = static_cast<std::uint64_t>(platform::Trunc(valore));
    // A separate pass checks all rows before the next one writes any. With a multiplier of 2,
    // 32767 passes as 65534, while 32768 gives 65536 and stops the operation.
    for (const RecRigaDistinta& r : distinta_.Righe)
        if (static_cast<std::uint64_t>(r.Quantita) * n > QuantitaMassima)
            return TroppoGrande(static_cast<std::uint64_t>(r.Quantita) * n);
    for (RecRigaDistinta& r : distinta_.Righe)
        r.Quantita = static_cast<std::uint16_t>(r.Quantita * n);
    RecRigaDistinta testo = distinta_.NuovaRiga();
    testo.Descrizione = TestoMoltiplicatore(static_cast<std::uint32_t>(n));
    // A zero quantity makes the text row add nothing to the total.
    testo.Quantita = 0;
    testo.Tipo = TipoRigaDistinta::Nuova;
    distinta_.Righe.insert(distinta_.Righe.begin(), std::move(testo));
    MoltiplicatoreUsato = true;
    Modificato = true;
    Calcola();
    return std::nullopt;
}

std::optional<std::string> OperazioniDistinta::ImpostaQuantita(std::size_t riga, double valore) {
    // The limits apply before truncation: 65535.5 and -0.5 are refused, 2.9 is stored as 2, and
    // NaN fails the first test.
    if (!(valore >= 0.0) || valore > QuantitaMassima)
        return "La quantità deve essere compresa fra 0 e " + std::to_string(QuantitaMassima) +
               ": il valore non è stato accettato.";
    R(riga).Quantita = static_cast<std::uint16_t>(platform::Trunc(valore));
    Modificato = true;
    TotaleAggiornato = false;
    return std::nullopt;
}

void OperazioniDistinta::ImpostaPrezzo(std::size_t riga, double valore) {
    R(riga).PrezzoUnitario = valore;
    Modificato = true;
    TotaleAggiornato = false;
}

void OperazioniDistinta::ImpostaPercentuale(std::size_t riga, double valore) {
    R(riga).Percentuale = valore;
    Modificato = true;
    TotaleAggiornato = false;
}

// Text is cut to the capacity of the record's field. Texts do not enter the amounts, so the total
// stays fresh.
void OperazioniDistinta::ImpostaCodice(std::size_t riga, const std::string& testo) {
    R(riga).Codice = StrSinistra(testo, static_cast<int>(RecRigaDistinta::CapacitaCodice));
    Modificato = true;
}

void OperazioniDistinta::ImpostaDescrizione(std::size_t riga, const std::string& testo) {
    // The editor keeps room for the NUL that ends the text in memory.
    R(riga).Descrizione =
        StrSinistra(testo, static_cast<int>(RecRigaDistinta::CapacitaDescrizione) - 1);
    Modificato = true;
}

void OperazioniDistinta::ImpostaUnita(std::size_t riga, const std::string& testo) {
    R(riga).Unita = StrSinistra(testo, static_cast<int>(RecRigaDistinta::CapacitaUnita));
    Modificato = true;
}

double OperazioniDistinta::Calcola() {
    TotaleAggiornato = true;
    return distinta_.Totale();
}

// Modificato is cleared after the write, so an exception from it leaves the bill marked as
// modified.
void OperazioniDistinta::Salva() {
    distinta_.Salva();
    Modificato = false;
}
