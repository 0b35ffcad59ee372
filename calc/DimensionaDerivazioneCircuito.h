#pragma once
// The steps of sizing one circuit against the pressure difference DPI available at its
// manifold, shared by the branches of standard manifolds and the rings of ring manifolds: the
// choice of the pipe among the branch-pipe sizes, the evaluation of the circuit's drops, the
// growth of the pipe while the drop is too high, the valve presetting that takes up the
// surplus, the rebalancing of the flow to DPI, and the section count of a sectional radiator.
// While the calculation log is on each step writes its lines; the results never depend on it.
//
// Units: flows l/h, pressure drops mm of water column, diameters mm, powers W.

#include "calc/TubiDerivazioni.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class TC_CALCOLO2;

// Codes of a failing circuit (branch or ring).
inline constexpr std::int16_t ErroreDiametroNullo = 98;    // inner diameter fixed at 0
inline constexpr std::int16_t ErroreTuboDerivazione = 99;  // no branch pipe carries the flow
inline constexpr std::int16_t ErroreDpInsufficiente = 255; // even the largest pipe is too small
inline constexpr std::int16_t ErroreTroppiElementi = 253;  // more than 40 sections
inline constexpr std::int16_t ErroreQnCorpo = 109;         // sectional radiator of output 0
inline constexpr int MassimoElementi = 40;

// Presetting positions of the branch valves: 1 the largest Kv, 9 the smallest.
inline constexpr int PosizioniTaratura = 9;
// KV1 of the presetting positions 1..9 (at [p - 1]) of the two valve curves.
inline constexpr std::array<double, PosizioniTaratura> KvTaraturaA{2.5, 2.13, 1.75, 1.45, 1.15,
                                                                   0.9, 0.65, 0.43, 0.26};
inline constexpr std::array<double, PosizioniTaratura> KvTaraturaB{2.61, 2.45, 2.3,  2.1, 1.78,
                                                                   1.4,  1.1,  0.68, 0.35};
// The presetting labels of the positions 1..9 (at [p - 1]).
inline constexpr std::array<std::string_view, PosizioniTaratura> EtichetteTaratura{
    " A ", "4.5", "4.0", "3.5", "3.0", "2.5", "2.0", "1.5", "1.0"};

// The label of a presetting position 1..9. Shifted (the valves whose labels run one position
// further): " A " at 1, the label of p + 1 at 2..8, "0.5" at 9. Empty outside 1..9.
std::string EtichettaTaratura(int posizione, bool spostata);

// Kv of two valves in series: sqrt(1 / (1/KV1² + 1/KV2²)); KV1 alone when KV2 is 0; 0 when
// KV1 is 0.
double KvEquivalente(double KV1, double KV2);

// One circuit being sized.
struct CircuitoDerivazione {
    double Portata = 0.0;        // flow
    double DI = 0.0;             // inner diameter
    int IndiceTubo = 1;          // 1-based index among the material's branch-pipe sizes
    int Posizione = 1;           // presetting position
    double AA = 0.0;             // equivalent length × MM of the pipe law
    double PerditaTubo = 0.0;    // DPTUBI
    double PerditaValvola = 0.0; // DPVALV, the valve that the presetting sets
    double PerditaSerie = 0.0;   // drops of fixed Kv in series (fan coil, ring emitter valves)
    double PerditaTotale = 0.0;  // DPTOT
};

// The valves of a circuit. Each call writes its own log lines.
class ValvoleCircuito {
public:
    virtual ~ValvoleCircuito() = default;
    // The drop of the preset valve at the circuit's flow and position.
    virtual double PerditaValvola(const CircuitoDerivazione& c) const = 0;
    // The drops in series that the presetting does not change, at the circuit's flow; the
    // circuit's PerditaTotale holds DPTUBI + DPVALV meanwhile.
    virtual double PerditaSerie(const CircuitoDerivazione& c) const = 0;
};

// How the log names the circuit's flow and load and introduces the chosen diameter.
struct NomiCircuito {
    std::string_view Portata;
    std::string_view Potenza;
    std::string_view Diametro;
};
inline constexpr NomiCircuito NomiDerivazione{"PORTATA_DE", "POTENZA_DE",
                                              " di derivazione   DI = "};
inline constexpr NomiCircuito NomiAnello{"PORTATA_AN", "POTENZA_AN",
                                         " diametro tubo anello   DI = "};

// A broken input rule for the log: the marker line, then the rule.
void ScriviVincolo(std::string_view regola);

// The log lines of the design flow 3.6 × potenza / (DT × 4.186816 × 1), with portata the
// flow that results.
void ScriviPortataProgetto(double potenza, double DT, double portata, const NomiCircuito& nomi);

// AA := (LEQ + 3 + connessione) × MM, the equivalent length of the circuit (3 m for the
// manifold and the valves) times the pipe factor, with its log lines, which name the
// connection length nomeConnessione; an empty name is a circuit without one (a fan coil),
// whose AA is (LEQ + 3) × MM.
double CoefficienteAA(double LEQ, double connessione, double MM, std::string_view nomeConnessione);

// The log lines of a preset valve: its KV from KV1 and KV2 in series, the substitution
// naming KV1 first when kv1Prima (KV2 first otherwise), or the single line " KV = " when KV2
// is 0 (KV1 alone); then its drop dp = (portata / 10 / KV)² × KOR.
void ScriviValvolaPreregolata(double KV1, double KV2, bool kv1Prima, double portata, double KOR,
                              double dp);

// The log lines of a fixed Kv in series (a fan coil, a ring's emitter valve): the formula,
// then totale + (portata / 10 / kv)² = totale + dp.
void ScriviPerditaSerie(std::string_view formula, double totale, double portata, double kv,
                        double dp);

// The pipe table of the current material (calcolo2's table index names it) for the log.
void ScriviTubiDerivazioni(const TC_CALCOLO2& calcolo2, std::span<const VoceTuboDerivazione> tubi);

// The pipe choice. A fixed diameter (c.DI, set by the caller) of 0 fails with
// ErroreDiametroNullo; any other keeps its value and takes calcolo2's IndiceTubo as its index.
// Otherwise, from indiceIniziale up, the first size whose QN0 × (1 - 0.1 × IT) is not below
// the flow gives DI (whole mm) and the index; past the last size, or with a start beyond the
// sizes, ErroreTuboDerivazione. 0 when a pipe is chosen.
std::int16_t ScegliTuboCircuito(CircuitoDerivazione& c, std::span<const VoceTuboDerivazione> tubi,
                                int indiceIniziale, bool diametroFisso, double IT,
                                const TC_CALCOLO2& calcolo2, const NomiCircuito& nomi);

// Evaluates the drops: with tubo, DPTUBI := AA × Q^1.79 / DI^4.83 (else DPTUBI stays); DPVALV
// from the preset valve; DPTOT := DPTUBI + DPVALV + the series drops.
void ValutaCircuito(CircuitoDerivazione& c, bool tubo, const ValvoleCircuito& valvole,
                    const NomiCircuito& nomi);

// While DPTOT is above 1.03 × DPI, the next size and a new evaluation; false when the last
// size (or a fixed diameter beyond the sizes) still leaves it above: ErroreDpInsufficiente.
bool CresciTubo(CircuitoDerivazione& c, std::span<const VoceTuboDerivazione> tubi, double DPI,
                const ValvoleCircuito& valvole, const NomiCircuito& nomi);

// While DPTOT is below 0.95 × DPI and the position below posizioni, the next position and a
// new evaluation of the valves; a position that takes DPTOT above DPI is taken back.
void ScegliTaratura(CircuitoDerivazione& c, int posizioni, double DPI,
                    const ValvoleCircuito& valvole, const NomiCircuito& nomi);

// The coefficients of a rebalanced circuit at the flow it had before: Kt of the pipe (Q/10 per
// DPTUBI^(1/1.79)), Kv of every valve together, Kv0 of the preset valve alone, and the
// exponent n of the circuit's characteristic between Q and 10 Q.
struct CoefficientiCircuito {
    double Kt = 0.0;
    double Kv = 0.0;
    double Kv0 = 0.0;
    double n = 0.0;
};

// The flow at which the circuit takes up DPI: Q' := Q × (DPI / DPTOT)^(1/n); then DPTUBI :=
// ((Q'/10)/Kt)^1.79, DPVALV := ((Q'/10)/Kv0)², DPTOT := ((Q'/10)/Kv)² + DPTUBI, and the series
// drops the rest of the valves' share. A circuit without a pipe or valve drop, or without a
// total drop, is left as it is (all coefficients 0).
CoefficientiCircuito RibilanciaPortata(CircuitoDerivazione& c, double DPI);

// Sections of a sectional radiator of nominal power PN with QN per section: the integer
// nearest to PN/QN + 0.3, ties to even, at least 2; LCS := NE × spessore. Above 40:
// ErroreTroppiElementi with NE 0 and LCS unchanged. A QN not above 0 fails with ErroreQnCorpo,
// changing nothing. 0 on success.
std::int16_t DimensionaElementi(double PN, double QN, std::uint16_t spessore, std::uint8_t& NE,
                                std::uint16_t& LCS);
