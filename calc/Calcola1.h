#pragma once
// The calculation of one two-pipe (standard) manifold of the current plant: loads the emitter
// data of every branch from the archive, checks the manifold's configuration and the pressure
// difference DPI available upstream of it, derives the plant's fluid values, sizes every
// branch, checks the manifold's flow against the limit of its type (moving to the next size
// where the type allows), sizes the node pipe with its valves and adds up the drop from the
// node to the manifold. Every result goes into the manifold's records in memory and the mean
// temperature into the plant record; the caller stores the manifold, whatever the result.
//
// A calculation never throws for bad data: it returns a result number and leaves the code
// in the manifold header (and each branch's own code in its record).

#include "calc/CalcoloCollettore.h"
#include "calc/TubiDerivazioni.h"

#include <cstdint>

class TC_CollettoreBase;
class TC_CORPO_CS;
class TC_CALCOLO2;
struct DatiImpianto;

class TC_CALCOLA1 {
public:
    // Results of Calcola; an emitter missing from the archive gives 10000 + its branch.
    static constexpr std::int16_t Riuscito = 0;
    static constexpr std::int16_t ErroreDati = 1;     // configuration, DPI, branches
    static constexpr std::int16_t ErrorePortata = 2;  // flow above the limit; node pipe
    static constexpr std::int16_t ErroreDiametri = 3; // 16 mm polyethylene branch
    static constexpr std::int16_t CorpoMancante = 10000;

    // Manifold codes of the calculation (texts in ErroriCalcolo).
    static constexpr std::int16_t ErroreValvoleEF = 1101;
    static constexpr std::int16_t ErroreValvoleAltri = 1102;
    static constexpr std::int16_t ErroreDerivazioniG = 1103;
    static constexpr std::int16_t ErroreTemperaturaFanCoil = 1104;
    static constexpr std::int16_t ErroreVersoComplanare = 1105;
    static constexpr std::int16_t ErroreUnicaDerivazione = 1106;
    static constexpr std::int16_t ErroreValvolaNodoG = 1107;
    static constexpr std::int16_t ErroreDiametriPolietilene = 1109;
    static constexpr std::int16_t ErroreVersoEF = 1401;
    static constexpr std::int16_t ErroreDpi = 1450;
    static constexpr std::int16_t ErroreDerivazioni = 20000;
    // Branch code of an emitter missing from the archive.
    static constexpr std::int16_t ErroreCorpoDerivazione = 310;

    static constexpr double DpiMinimo = 300;
    static constexpr double DpiMassimo = 7000;

    // A calculator with its pipe table.
    TC_CALCOLA1() = default;

    // The branch-pipe sizes of the three branch materials.
    const TubiDerivazioni TabellaTubiDerivazioni;

    // Set by Calcola when the calculation marks the job modified (a manifold fully calculated);
    // the caller passes it on to the job's modified flag.
    bool ProgettoModificato = false;

    // Calculates the manifold held by the global Collettore for the current plant, with the
    // global emitter archive and pipe tables. code is set to 0 first and ends as the manifold
    // code, which the header holds too.
    std::int16_t Calcola(std::int16_t& code);
    // The same on the given manifold, plant record, archive and pipe tables.
    std::int16_t Calcola(TC_CollettoreBase& collettore, DatiImpianto& impianto,
                         TC_CORPO_CS& archivio, TC_CALCOLO2& calcolo2, std::int16_t& code);

    // Loads the emitter data of every branch from the archive by the kind letter of its code
    // (upper-cased in the branch): Qn for every kind; sectional radiators their kind 0,
    // section thickness, exponent and connection length; panel radiators kind 1, length,
    // exponent and connection length; fan coils kind 2, Kv and cooling power. false, with the
    // 1-based position n of the first branch whose code names no archive record, which gets
    // branch code ErroreCorpoDerivazione; the branches before it are loaded.
    bool LeggiCorpiScaldanti(TC_CollettoreBase& collettore, TC_CORPO_CS& archivio,
                             std::uint8_t& n) const;

    // The configuration rules, the first failing one setting code: false then.
    bool VerificaConfigurazione(const TC_CollettoreBase& collettore, double TM,
                                std::int16_t& code) const;

    // Sizes every branch; the header's power and flow become the sums of the branches sized.
    // code ends 0, or ErroreDerivazioni when a branch failed (each keeps its code).
    void CalcolaDerivazioni(TC_CollettoreBase& collettore, const ValoriCalcolo& valori,
                            const TC_CALCOLO2& calcolo2, std::int16_t& code) const;
};
