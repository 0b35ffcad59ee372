#pragma once
// The sizing of one ring of a ring manifold: a single-pipe loop that feeds its emitters one
// after the other, each through a valve that lets a share of the ring flow into it. The ring
// is sized as one circuit (flow from the summed loads, pipe, ring valve presetting, flow
// rebalancing against DPI), then its emitters along the ring, the water cooling from one
// emitter to the next. Results go into the ring and emitter records; a failing step leaves
// its code and the values written until then.
//
// Units: flows l/h, pressure drops mm of water column, lengths m, diameters mm, powers W, °C.

#include "calc/CalcoloCollettore.h"
#include "calc/TubiDerivazioni.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct RecAnello;
struct DerivazioneAnello;
class TC_CALCOLO2;

class DimensionaAnello {
public:
    // Ring codes. The pipe and presetting codes are those of DimensionaDerivazioneCircuito.h
    // (98, 99, 255); 103 is the ring length rule.
    static constexpr std::uint8_t ErroreLunghezza = 103;        // ring LEQ below 1.5 m
    static constexpr std::uint8_t ErrorePortataAnello = 110;    // ring flow not above 0
    static constexpr std::uint8_t ErroreAnelloIncompleto = 213; // its emitters not all sized
    // Emitter codes.
    static constexpr std::int16_t ErroreTemperaturaAmbiente = 104; // TA outside 10..26 °C
    static constexpr std::int16_t ErrorePotenza = 105;             // load not above 0
    static constexpr std::int16_t ErroreFanCoil = 120;             // rings take no fan coils
    static constexpr std::int16_t ErroreValvola = 121;             // valve other than 7, 8, 9
    // The emitter's mean water temperature is not above the room's: it gives no heat.
    static constexpr std::int16_t ErroreTemperaturaCorpo = 122;

    // The sizing of the rings of one manifold: the plant values, the branch-pipe sizes of the
    // plant's material, Calcolo2 with that material current, the manifold's type letter and
    // DPI, and whether the manifold balances by flow (no presetting).
    DimensionaAnello(const ValoriCalcolo& valori, std::span<const VoceTuboDerivazione> tubi,
                     const TC_CALCOLO2& calcolo2, char tipoCollettore, double DPI,
                     bool bilanciamento);

    // Sizes the ring with its emitters, in ring order: true when the ring and every emitter
    // are sized (ring code 0). A failure leaves its code in the ring (first-pass emitter
    // failures leave the ring's code as it was, second-pass ones leave 213) or the emitter.
    bool Dimensiona(RecAnello& anello, std::vector<DerivazioneAnello>& corpi) const;

    // Presetting positions of the ring valve: 7 on types C and D, 9 on the others.
    static int NumeroPosizioniTaratura(char tipo);
    // KV1 by position and KV2 of the ring valve: on C and D the 7-position curve and KV2 0
    // (KV1 alone); on the others the branch valves' curve B and KV2 2.61. 0 and 0 outside
    // the positions.
    static void KvValvolaAnello(char tipo, int posizione, double& KV1, double& KV2);
    // The ring valve's label of a position: " A ", " 6 " .. " 1 " on C and D; the branch
    // valves' labels, unshifted, on the others. Empty outside the positions.
    static std::string EtichettaAnello(char tipo, int posizione);
    // (portata / 10 / KV)² × KOR; 0 outside the positions.
    static double PerditaValvolaAnello(char tipo, double portata, int posizione, double KOR);
    // Kv of an emitter's single-pipe valve: 7 → 2.0, 8 → 2.15, any other → 1.84.
    static double KvMonotubo(std::uint8_t valvola);
    // The share of the ring flow through the emitter: 7 → 1.0, 8 → 0.5, 9 → 0.35; 0 for any
    // other code, which the input rules refuse.
    static double RapportoAlimentazione(std::uint8_t valvola);

private:
    // The emitters along the ring after the ring is sized; false at the first that fails.
    bool DimensionaCorpi(const RecAnello& anello, std::vector<DerivazioneAnello>& corpi) const;

    const ValoriCalcolo& valori_;
    std::span<const VoceTuboDerivazione> tubi_;
    const TC_CALCOLO2& calcolo2_;
    char tipo_;
    double dpi_;
    bool bilanciamento_;
};
