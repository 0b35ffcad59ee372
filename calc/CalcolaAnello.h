#pragma once
// The calculation of one ring manifold of the current plant: the steps of the standard
// manifold calculation (emitter data from the archive, configuration, available pressure,
// fluid values, flow limit of the type, node pipe) around the sizing of every ring with its
// emitters. Every result goes into the manifold's records in memory and the mean temperature
// into the plant record; the caller stores the manifold, whatever the result.
//
// A calculation never throws for bad data: it returns a result number and leaves the code
// in the manifold header (each ring's and emitter's own code in its record).

#include "calc/CalcoloCollettore.h"
#include "calc/TubiDerivazioni.h"

#include <cstdint>

class TC_ColAnello;
class TC_CORPO_CS;
class TC_CALCOLO2;
struct DatiImpianto;

class TC_CALCOLA_ANE {
public:
    // Results of Calcola; an emitter missing from the archive gives 10000 + 100 × its ring +
    // its position in the ring.
    static constexpr std::int16_t Riuscito = 0;
    static constexpr std::int16_t ErroreDati = 1;    // configuration, DPI, rings
    static constexpr std::int16_t ErrorePortata = 2; // flow above the limit; node pipe
    static constexpr std::int16_t CorpoMancante = 10000;

    // Manifold codes of the calculation (texts in ErroriCalcolo).
    static constexpr std::int16_t ErroreTipo = 1400;    // type not C, D, E, F or G
    static constexpr std::int16_t ErroreVersoEF = 1401; // E, F need supply direction O
    static constexpr std::int16_t ErroreUnicoAnello = 1402;
    static constexpr std::int16_t ErroreAnelliG = 1403; // more than one ring on G
    static constexpr std::int16_t ErroreDpi = 1451;
    static constexpr std::int16_t ErroreAnelli = 20000; // a ring failed

    static constexpr double DpiMinimo = 300;
    static constexpr double DpiMassimo = 15000;

    // A calculator with its pipe table.
    TC_CALCOLA_ANE() = default;

    // The branch-pipe sizes the rings are chosen from.
    const TubiDerivazioni TabellaTubiDerivazioni;

    // Set by Calcola when the calculation marks the job modified (a manifold fully calculated);
    // the caller passes it on to the job's modified flag.
    bool ProgettoModificato = false;

    // Calculates the ring manifold held by the global ColAnello for the current plant, with
    // the global emitter archive and pipe tables. code is set to 0 first and ends as the
    // manifold code, which the header holds too.
    std::int16_t Calcola(std::int16_t& code);
    // The same on the given manifold, plant record, archive and pipe tables.
    std::int16_t Calcola(TC_ColAnello& collettore, DatiImpianto& impianto, TC_CORPO_CS& archivio,
                         TC_CALCOLO2& calcolo2, std::int16_t& code);

    // Loads the emitter data of every ring's emitters from the archive, ring by ring. false at
    // the first emitter code that names no archive record, with its 1-based position in its
    // ring and the ring's 1-based position; that emitter's own code is not set. The emitters
    // before it are loaded.
    bool LeggiCorpiScaldanti(TC_ColAnello& collettore, TC_CORPO_CS& archivio,
                             std::uint8_t& derivazione, std::uint8_t& anello) const;

    // The configuration rules, the first failing one setting code: false then.
    bool VerificaConfigurazioneAnelli(const TC_ColAnello& collettore, std::int16_t& code) const;

    // Sizes every ring; the header's power and flow become the sums of the rings sized.
    // code ends 0, or ErroreAnelli when a ring failed (each keeps its code).
    void CalcolaAnelli(TC_ColAnello& collettore, const ValoriCalcolo& valori,
                       const TC_CALCOLO2& calcolo2, std::int16_t& code) const;
};
