#pragma once
// Legends of plant drawings: the codes of the legend and text molecules, the options with which
// a circuit takes its legends, and the generator's legend data as the plant holds it.

#include <cstdint>
#include <string>

// Molecule codes of the legends, labels and texts. Circuit legends (1000, 1001, 1005, 1006)
// carry the circuit number as their molecule number, all other legends -1.
namespace CodiceLegenda {
inline constexpr std::int32_t Terminale = 1000;
inline constexpr std::int32_t Tubo = 1001;
inline constexpr std::int32_t Collettore = 1002;
inline constexpr std::int32_t Nodo = 1003;
inline constexpr std::int32_t TuboNodo = 1004;
inline constexpr std::int32_t CodiceLocale = 1005;
inline constexpr std::int32_t NomeLocale = 1006;
inline constexpr std::int32_t Generatore = 1007;
inline constexpr std::int32_t TuboGeneratore = 1008;
inline constexpr std::int32_t Tronco = 1009;
// Framed and free text molecules (roles 7 and 8).
inline constexpr std::int32_t TestoIncorniciato = 5555;
inline constexpr std::int32_t TestoLibero = 5556;
} // namespace CodiceLegenda

// Which legends a circuit takes when a terminal is given its circuit.
struct TOpzioniLegendeCircuito {
    // 1: the large terminal legend (name, power, size, setting); any other value the small one
    // (name, setting).
    std::int32_t Dimensione = 0;
    bool NomeLocale = false;       // room name label (1006)
    bool CodiceLocale = false;     // room code label (1005)
    bool LegendaTubo = false;      // pipe legend (1001)
    bool LegendaTerminale = false; // terminal legend (1000)
};

// The generator's legend data in the units the plant holds them. The drawing stores them in
// the units its legend shows: the flow in m³/h, the pump head in the job's pressure unit.
struct DatiLegendaGeneratore {
    std::string Descrizione;       // the generator code; up to 20 characters are kept
    double Portata = 0;            // l/h
    double Prevalenza = 0;         // pump head, m of water column
    double DiametroTubo = 0;       // mm, of the pipe leaving the generator; shown as "###"
    std::int32_t SistemaUnita = 0; // 0 technical units (mm c.a.), any other value SI (kPa)
    // Set when the flow and pressure are not results of the data: shown in the flow's place,
    // and neither of them is.
    std::string Errore;
    bool DiametroCalcolato = true; // false: no pipe size is shown
};

// A pipe run's legend data in the units its record holds them. The drawing stores the pressure
// drop in the job's pressure unit.
struct DatiLegendaTronco {
    std::string Descrizione;       // the run's two node numbers joined by ":"; up to 20 kept
    double Portata = 0;            // l/h
    double Perdita = 0;            // pressure drop, mm of water column
    double DiametroTubo = 0;       // inner diameter, mm; shown as "###"
    std::int32_t SistemaUnita = 0; // 0 technical units (mm c.a.), any other value SI (kPa)
    // Set when the flow and pressure are not results of the data: shown in the flow's place,
    // and neither of them is.
    std::string Errore;
    bool DiametroCalcolato = true; // false: no pipe size is shown
};
