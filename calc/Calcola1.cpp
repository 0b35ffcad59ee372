/*
 * Takes one manifold through a chain of stages, each of which may end the calculation: emitter
 * data, configuration and limits, branch sizing, total flow, node pipe, and a last check of the
 * branch diameters. The stages share the manifold's header, where the branch sums are gathered and
 * then read by the flow check and the node pipe. Their order matters, since each relies on what
 * the ones before it have checked or written. A failure leaves the records as far as they were
 * filled, with its code in the header.
 */
#include "calc/Calcola1.h"

#include "calc/Calcolo2.h"
#include "calc/DimensionaDerivazione.h"
#include "calc/DimensionaDerivazioneCircuito.h"
#include "model/Collettore.h"
#include "model/CorpoCS.h"
#include "model/Globali.h"
#include "model/Impianto.h"

#include <stdexcept>

namespace {

bool TipoEF(char tipo) {
    return tipo == 'E' || tipo == 'F';
}

// An unset type, the null character, belongs to no list.
bool TipoIn(char tipo, std::string_view tipi) {
    return tipo != '\0' && tipi.find(tipo) != std::string_view::npos;
}

} // namespace

// Missing global objects are a programming error and throw here, before they are dereferenced; bad
// plant data is reported through the result and the code instead.
std::int16_t TC_CALCOLA1::Calcola(std::int16_t& code) {
    if (!Collettore || !Impianto || !CorpoCS || !Calcolo2)
        throw std::logic_error("TC_CALCOLA1::Calcola: oggetti globali non creati");
    return Calcola(*Collettore, Impianto->DatiImpianto, *CorpoCS, *Calcolo2, code);
}

std::int16_t TC_CALCOLA1::Calcola(TC_CollettoreBase& collettore, DatiImpianto& impianto,
                                  TC_CORPO_CS& archivio, TC_CALCOLO2& calcolo2,
                                  std::int16_t& code) {
    ProgettoModificato = false;
    code = 0;
    ::DatiCollettore& testata = collettore.DatiCollettore;
    // Each return below goes through this helper. It captures code by reference, so the header
    // receives the value code has at the moment of leaving, zero on success included.
    auto esci = [&](std::int16_t risultato) {
        testata.CodiceErrore = code;
        return risultato;
    };

    // The failing branch's position is part of the code: when the third branch has no archive
    // record, both the result and the code are 10003.
    std::uint8_t n = 0;
    if (!LeggiCorpiScaldanti(collettore, archivio, n)) {
        code = static_cast<std::int16_t>(CorpoMancante + n);
        return esci(code);
    }
    if (!VerificaConfigurazione(collettore, impianto.TMandata, code)) return esci(ErroreDati);
    // Both limits are allowed values: 300 and 7000 pass, 299 and 7001 do not.
    if (testata.Dpi < DpiMinimo || testata.Dpi > DpiMassimo) {
        code = ErroreDpi;
        return esci(ErroreDati);
    }
    // The design flows divide by the temperature drop.
    if (!(impianto.SaltoTermico > 0)) {
        // The negated comparison also catches a drop that is not a number, which a test for zero
        // or less would let through.
        code = ErroreSaltoTermico;
        return esci(ErroreDati);
    }

    const ValoriCalcolo valori = CalcolaValoriCalcolo(impianto, calcolo2);
    ScriviTestataCollettore(testata, valori, CollettoreCorrente);
    CalcolaDerivazioni(collettore, valori, calcolo2, code);
    if (code != 0) return esci(ErroreDati);
    // Reached only when every branch was sized, so the power and flow sums in the header are
    // complete.
    ScriviTotaliCollettore(testata);

    VerificaPortataCollettore(testata, valori.IT, code);
    if (code != 0) return esci(ErrorePortata);

    // A node pipe that no size of its material carries ends the calculation with the sizing's
    // code, so that the network never goes on with the drop of an earlier calculation.
    if (testata.Portata > 0 &&
        !CalcolaTuboNodo(testata, valori, impianto.Bilanciamento != 0, calcolo2, code))
        return esci(ErrorePortata);

    // This check reads the branch diameters, so it follows the sizing. The first 16 mm branch ends
    // the calculation; the sizes already written stay in the records, but the job is not marked
    // modified.
    if (TipoIn(testata.TipoCollettore, "BCDI") && impianto.MaterialeDerivazioni == 'P') {
        for (const DerivazioneCollettore& d : collettore.Derivazioni)
            if (d.Diametro == 16) {
                code = ErroreDiametriPolietilene;
                return esci(ErroreDiametri);
            }
    }
    ProgettoModificato = true;
    return esci(Riuscito);
}

// The position is advanced before the load, so on failure it names the failing branch counted from
// 1. A manifold without branches succeeds with position 0.
bool TC_CALCOLA1::LeggiCorpiScaldanti(TC_CollettoreBase& collettore, TC_CORPO_CS& archivio,
                                      std::uint8_t& n) const {
    n = 0;
    for (DerivazioneCollettore& d : collettore.Derivazioni) {
        ++n;
        if (!CaricaCorpoScaldante(archivio, d)) {
            d.CodiceErrore = ErroreCorpoDerivazione;
            return false;
        }
    }
    return true;
}

// The rules run in a fixed order and only the first broken one is reported. A single branch is
// refused for the listed types but not for G, which accepts up to two; an empty list passes the
// count rules.
bool TC_CALCOLA1::VerificaConfigurazione(const TC_CollettoreBase& collettore, double TM,
                                         std::int16_t& code) const {
    const ::DatiCollettore& testata = collettore.DatiCollettore;
    const char tipo = testata.TipoCollettore;
    const char verso = testata.VersoAlimentazione;
    const auto& derivazioni = collettore.Derivazioni;
    auto fallisce = [&code](std::int16_t codice) {
        code = codice;
        return false;
    };

    if (TipoIn(tipo, "ABCDEFHI") && derivazioni.size() == 1)
        return fallisce(ErroreUnicaDerivazione);
    if (TipoIn(tipo, "ABHI") && verso == 'O') return fallisce(ErroreVersoComplanare);
    if (TipoEF(tipo) && verso != 'O') return fallisce(ErroreVersoEF);
    // The two groups exclude each other's valves: 3 and 4 are refused on types E and F, 5 and 6 on
    // the others. Other valve numbers pass here.
    for (const DerivazioneCollettore& d : derivazioni) {
        if (TipoEF(tipo) && (d.Valvola == 3 || d.Valvola == 4)) return fallisce(ErroreValvoleEF);
        if (!TipoEF(tipo) && (d.Valvola == 5 || d.Valvola == 6))
            return fallisce(ErroreValvoleAltri);
    }
    if (tipo == 'G' && derivazioni.size() > 2) return fallisce(ErroreDerivazioniG);
    // Below 35 every branch must have an emitter of letter V: at 34 one branch of another letter
    // fails the manifold, while at exactly 35 the rule no longer applies.
    if (TM < 35)
        for (const DerivazioneCollettore& d : derivazioni)
            if (LetteraCorpo(d.CodiceCorpo) != 'V') return fallisce(ErroreTemperaturaFanCoil);
    if (tipo == 'G' && testata.ValvolaNodo != 0) return fallisce(ErroreValvolaNodoG);
    return true;
}

void TC_CALCOLA1::CalcolaDerivazioni(TC_CollettoreBase& collettore, const ValoriCalcolo& valori,
                                     const TC_CALCOLO2& calcolo2, std::int16_t& code) const {
    code = 0;
    const auto tubi = TabellaTubiDerivazioni.VociMateriale(valori.Materiale);
    ScriviTubiDerivazioni(calcolo2, tubi);
    ::DatiCollettore& testata = collettore.DatiCollettore;
    // The sums restart from zero because the loop adds to them; otherwise a recalculation would
    // pile onto the earlier totals.
    testata.Potenza = 0.0;
    testata.Portata = 0.0;
    const DimensionaDerivazione dimensiona(
        valori, tubi, calcolo2, testata.TipoCollettore, testata.Dpi,
        (testata.Flag & TestataCollettore::FlagBilanciamento) != 0);
    int posizione = 0;
    for (DerivazioneCollettore& d : collettore.Derivazioni) {
        // A failed branch does not stop the loop, so the later ones are still sized and get their
        // own codes. With three branches and the second failing, the sums hold the first and
        // third, and code ends as 20000. The position counts failed branches too.
        if (dimensiona.Dimensiona(d, ++posizione) != 0) {
            code = ErroreDerivazioni;
            continue;
        }
        testata.Potenza += d.Potenza;
        testata.Portata += d.Portata;
    }
}
