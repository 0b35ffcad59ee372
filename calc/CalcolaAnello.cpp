/*
 * Calculates a manifold whose circuits are rings, each with its own list of branches, in the same
 * order of stages as the standard manifold. Rings and branch lists are parallel: index a in one
 * belongs to index a in the other, both when loading emitters and when sizing. Ring results are
 * summed into the header, which the flow check and the node pipe then read. Each failing stage
 * stops the calculation and leaves its code in the header.
 */
#include "calc/CalcolaAnello.h"

#include "calc/Calcolo2.h"
#include "calc/DimensionaAnello.h"
#include "calc/DimensionaDerivazioneCircuito.h"
#include "model/ColAnello.h"
#include "model/CorpoCS.h"
#include "model/Globali.h"
#include "model/Impianto.h"

#include <stdexcept>
#include <string_view>

namespace {

// The null character, an unset type, matches no list.
bool TipoIn(char tipo, std::string_view tipi) {
    return tipo != '\0' && tipi.find(tipo) != std::string_view::npos;
}

} // namespace

// Throws only when a global object has not been created; faults in the data come back as a result
// and a code.
std::int16_t TC_CALCOLA_ANE::Calcola(std::int16_t& code) {
    if (!ColAnello || !Impianto || !CorpoCS || !Calcolo2)
        throw std::logic_error("TC_CALCOLA_ANE::Calcola: oggetti globali non creati");
    return Calcola(*ColAnello, Impianto->DatiImpianto, *CorpoCS, *Calcolo2, code);
}

std::int16_t TC_CALCOLA_ANE::Calcola(TC_ColAnello& collettore, DatiImpianto& impianto,
                                     TC_CORPO_CS& archivio, TC_CALCOLO2& calcolo2,
                                     std::int16_t& code) {
    ProgettoModificato = false;
    code = 0;
    ::DatiColAnello& testata = collettore.DatiColAnello;
    // Stores the current code in the header on the way out. Each return below uses it, so the
    // header and the caller's code agree on success and on failure.
    auto esci = [&](std::int16_t risultato) {
        testata.CodiceErrore = code;
        return risultato;
    };

    // The code packs both positions, counted from 1: branch 3 of ring 2 gives 10000 + 200 + 3 =
    // 10203. The two can be told apart only while a ring has fewer than 100 branches.
    std::uint8_t derivazione = 0;
    std::uint8_t anello = 0;
    if (!LeggiCorpiScaldanti(collettore, archivio, derivazione, anello)) {
        code = static_cast<std::int16_t>(CorpoMancante + 100 * anello + derivazione);
        return esci(code);
    }
    if (!VerificaConfigurazioneAnelli(collettore, code)) return esci(ErroreDati);
    // The limits themselves are accepted; only values below the minimum or above the maximum fail.
    if (testata.Dpi < DpiMinimo || testata.Dpi > DpiMassimo) {
        code = ErroreDpi;
        return esci(ErroreDati);
    }
    // The ring flows divide by the temperature drop.
    if (!(impianto.SaltoTermico > 0)) {
        // Zero, negative and not-a-number drops all end here, because the test asks for a drop
        // greater than zero and negates it.
        code = ErroreSaltoTermico;
        return esci(ErroreDati);
    }

    const ValoriCalcolo valori = CalcolaValoriCalcolo(impianto, calcolo2);
    ScriviTestataCollettore(testata, valori, CollettoreCorrente);
    CalcolaAnelli(collettore, valori, calcolo2, code);
    if (code != 0) return esci(ErroreDati);
    // The totals are written only after every ring was sized; with a failed ring the sums would
    // lack its share.
    ScriviTotaliCollettore(testata);

    VerificaPortataCollettore(testata, valori.IT, code);
    if (code != 0) return esci(ErrorePortata);

    // As for standard manifolds, a node pipe that no size carries ends the calculation with
    // the sizing's code instead of passing on the drop of an earlier calculation.
    if (testata.Portata > 0 &&
        !CalcolaTuboNodo(testata, valori, impianto.Bilanciamento != 0, calcolo2, code))
        return esci(ErrorePortata);

    // Set only on this path: each earlier exit leaves the false assigned at the start, even when
    // some records have already changed.
    ProgettoModificato = true;
    return esci(Riuscito);
}

// On failure the two counters are the only trace of the faulty branch, as no code is written here
// to its record. The branch counter restarts with each ring, so it is a position within the ring
// and not within the manifold. A ring without branches is passed over.
bool TC_CALCOLA_ANE::LeggiCorpiScaldanti(TC_ColAnello& collettore, TC_CORPO_CS& archivio,
                                         std::uint8_t& derivazione, std::uint8_t& anello) const {
    derivazione = 0;
    anello = 0;
    for (std::size_t a = 0; a < collettore.Anelli.size(); ++a) {
        anello = static_cast<std::uint8_t>(a + 1);
        derivazione = 0;
        for (DerivazioneAnello& d : collettore.Derivazioni.at(a)) {
            ++derivazione;
            if (!CaricaCorpoScaldante(archivio, d)) return false;
        }
    }
    return true;
}

// The type is tested first, so the later rules deal only with C to G. Types C to F are refused
// with exactly one ring, and G with more than one: two rings suit D but not G. A manifold without
// rings passes these counts.
bool TC_CALCOLA_ANE::VerificaConfigurazioneAnelli(const TC_ColAnello& collettore,
                                                  std::int16_t& code) const {
    const ::DatiColAnello& testata = collettore.DatiColAnello;
    const char tipo = testata.TipoCollettore;
    const std::size_t anelli = collettore.Anelli.size();
    auto fallisce = [&code](std::int16_t codice) {
        code = codice;
        return false;
    };
    if (!TipoIn(tipo, "CDEFG")) return fallisce(ErroreTipo);
    if (TipoIn(tipo, "EF") && testata.VersoAlimentazione != 'O') return fallisce(ErroreVersoEF);
    if (TipoIn(tipo, "CDEF") && anelli == 1) return fallisce(ErroreUnicoAnello);
    if (tipo == 'G' && anelli > 1) return fallisce(ErroreAnelliG);
    return true;
}

void TC_CALCOLA_ANE::CalcolaAnelli(TC_ColAnello& collettore, const ValoriCalcolo& valori,
                                   const TC_CALCOLO2& calcolo2, std::int16_t& code) const {
    code = 0;
    const auto tubi = TabellaTubiDerivazioni.VociMateriale(valori.Materiale);
    ScriviTubiDerivazioni(calcolo2, tubi);
    ::DatiColAnello& testata = collettore.DatiColAnello;
    // Cleared first because the loop accumulates; the values of an earlier calculation would
    // otherwise be counted again.
    testata.Potenza = 0.0;
    testata.Portata = 0.0;
    const DimensionaAnello dimensiona(valori, tubi, calcolo2, testata.TipoCollettore, testata.Dpi,
                                      (testata.Flag & TestataCollettore::FlagBilanciamento) != 0);
    for (std::size_t a = 0; a < collettore.Anelli.size(); ++a) {
        RecAnello& anello = collettore.Anelli[a];
        // Here true means success. A failed ring sets the manifold's code and is left out of the
        // sums, but the remaining rings are still sized. If ring 1 of two fails, the header holds
        // ring 2 alone, and the caller stops on the code before using those partial sums.
        if (!dimensiona.Dimensiona(anello, collettore.Derivazioni.at(a))) {
            code = ErroreAnelli;
            continue;
        }
        testata.Potenza += anello.Potenza;
        testata.Portata += anello.Portata;
    }
}
