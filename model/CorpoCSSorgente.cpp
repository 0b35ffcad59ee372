/*
 * Turns the text of one emitter archive into records held in memory, in a single pass that ends at
 * the first row that fails, so a caller gets either the whole archive or an exception.
 */
#include "model/CorpoCSSorgente.h"

#include "model/Stringhe.h"

#include <stdexcept>

namespace {

constexpr int kVentilconvettori = 2;

} // namespace

std::vector<RecCorpoCS> LeggiSorgenteCorpiCS(int tipo, std::string_view testo) {
    if (tipo < 0 || tipo >= TC_CORPO_CS::NumeroTipi)
        throw std::out_of_range("tipo di archivio " + std::to_string(tipo));
    const bool ventil = tipo == kVentilconvettori;
    const char lettera = TC_CORPO_CS::Lettere[static_cast<std::size_t>(tipo)];

    std::vector<RecCorpoCS> records;
    for (const RigaSorgente& riga : LeggiTabellaSorgente(testo, ventil ? 9 : 10)) {
        // The expected number is the count of records already stored plus one: after two rows the
        // third must carry 3, so a gap, a repeat or a swapped row is refused.
        ControllaCodiceSorgente(riga, std::string(1, lettera) +
                                          FormattaNumero("@##", records.size() + 1.0));
        RecCorpoCS r;
        // Field 0 is the code checked above, so the order of the reads below is the column order.
        std::size_t c = 1;
        r.Sigla = TestoSorgente(riga, c++, 15);
        r.Qn = RealeSorgente(riga, c++);
        if (ventil) {
            r.Qf = RealeSorgente(riga, c++);
            r.Kv = RealeSorgente(riga, c++);
        } else {
            r.Esponente = RealeSorgente(riga, c++);
            r.Leq = RealeSorgente(riga, c++);
            r.SpessoreLunghezza = InteroSorgente(riga, c++);
        }
        r.Acqua = RealeSorgente(riga, c++);
        r.Tempo = RealeSorgente(riga, c++);
        r.Prezzo = RealeSorgente(riga, c++);
        r.Descrizione = TestoSorgente(riga, c++, 127);
        records.push_back(std::move(r));
    }
    return records;
}
