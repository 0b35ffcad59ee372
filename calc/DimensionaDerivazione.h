#pragma once
// The sizing of one branch of a two-pipe manifold: input rules, design flow from the room's
// load, pipe, pressure drops of pipe, valve and fan coil against the pressure difference DPI
// available at the manifold, growth of the pipe, valve presetting with its label, the flow the
// circuit really carries, and the emitter (nominal power, sections, length). The results go
// into the branch record; a failing step leaves the branch with its error code and the values
// written until then.
//
// Units: flows l/h, pressure drops mm of water column, lengths m, diameters mm, powers W, °C.

#include "calc/CalcoloCollettore.h"
#include "calc/TubiDerivazioni.h"

#include <cstdint>
#include <span>
#include <string>

struct DerivazioneCollettore;
class TC_CALCOLO2;

class DimensionaDerivazione {
public:
    // Branch codes of the input rules and of the flow. The codes of the pipe, the presetting
    // and the emitter are those of DimensionaDerivazioneCircuito.h; 254 is the emitter's
    // temperature rule.
    static constexpr std::int16_t ErroreValvolaFanCoil = 101;      // valve other than 1, 4, 5, 6
    static constexpr std::int16_t ErroreValvolaRadiatore = 102;    // valve other than 1, 2, 3, 6
    static constexpr std::int16_t ErroreLunghezza = 103;           // LEQ below 1.5 m
    static constexpr std::int16_t ErroreTemperaturaAmbiente = 104; // TA outside 10..26 °C
    static constexpr std::int16_t ErrorePotenza = 105;             // load not above 0
    // A fan coil whose given flow is not above 0: no temperature drop follows from it.
    static constexpr std::int16_t ErrorePortataData = 108;
    static constexpr std::int16_t ErroreTemperaturaMedia = 254; // TM - DTE/2 - TA below 10 K

    // The sizing of the branches of one manifold: the plant values, the branch-pipe sizes of
    // the plant's material, Calcolo2 with that material current, the manifold's type letter
    // and DPI, and whether the manifold balances by flow (no presetting).
    DimensionaDerivazione(const ValoriCalcolo& valori, std::span<const VoceTuboDerivazione> tubi,
                          const TC_CALCOLO2& calcolo2, char tipoCollettore, double DPI,
                          bool bilanciamento);

    // Sizes the branch at the 1-based position (for the log): 0, or the error code the branch
    // now holds.
    std::int16_t Dimensiona(DerivazioneCollettore& d, int posizione) const;

    // KV1 (by presetting position 1..9) and KV2 of a branch valve code on a manifold type; 0 and
    // 0 for a code without data.
    static void KvValvolaDerivazione(char tipo, std::uint8_t valvola, int posizione, double& KV1,
                                     double& KV2);
    // The valve's drop: (Q / 10 / KV)² × KOR with KV of KV1 and KV2 in series; 0 without data.
    static double PerditaValvolaDerivazione(char tipo, std::uint8_t valvola, double portata,
                                            int posizione, double KOR);
    // Whether the valve's labels run one position further: codes 5 and 6, and 1 and 2 on
    // types E and F.
    static bool TaraturaSpostata(char tipo, std::uint8_t valvola);

private:
    const ValoriCalcolo& valori_;
    std::span<const VoceTuboDerivazione> tubi_;
    const TC_CALCOLO2& calcolo2_;
    char tipo_;
    double dpi_;
    bool bilanciamento_;
};
