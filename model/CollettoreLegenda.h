#pragma once
// The legend data of a standard manifold, handed to a drawing of the drawing model for the
// manifold legend and the circuit legends of its plan drawing. The drawing engine implements
// CollettoreLegenda and stores the data in the current layer of its drawing.
//
// The texts are already cut to the capacities of the drawing's short strings.

#include <cstdint>
#include <string>
#include <vector>

// The data of one branch, shown in the legends of its circuit.
struct CircuitoLegendaCollettore {
    static constexpr std::size_t CapacitaCodiceCorpo = 4;
    static constexpr std::size_t CapacitaNomeCorpo = 20;
    static constexpr std::size_t CapacitaRegolazione = 20;
    static constexpr std::size_t CapacitaDiametroTubo = 10;
    static constexpr std::size_t CapacitaNomeLocale = 50;
    static constexpr std::size_t CapacitaCodiceLocale = 10;

    std::string CodiceCorpo;     // the first character is the kind: E, P or V
    std::string NomeCorpo;       // the emitter description; a sectional radiator's starts with
                                 // its element count
    double Potenza = 0.0;        // nominal power, W; -1 for a fan coil (not shown)
    double Portata = 0.0;        // l/h
    std::int16_t Dimensione = 0; // emitter length, mm; 0 for a fan coil (not shown)
    std::string Regolazione;     // valve presetting label
    std::string DiametroTubo;    // size label of the branch pipe; "0" without a pipe
    std::string NomeLocale;
    std::string CodiceLocale;
    std::uint8_t CodiceAttacco = 0; // the branch's valve type

    bool operator==(const CircuitoLegendaCollettore&) const = default;
};

struct DatiLegendaCollettore {
    static constexpr std::size_t CapacitaMaschera = 20;
    static constexpr std::size_t CapacitaTestoBreve = 10;

    std::uint16_t NumeroCollettore = 0;
    double Portata = 0.0;   // total flow, l/h
    double Pressione = 0.0; // available pressure difference, already divided by the display
                            // factor
    std::string Maschera;   // number picture and pressure unit of the job's unit system
    std::string TestoBreve; // node-pipe diameter formatted "###"
    std::int16_t NumeroNodo = 0;
    // One entry per branch, in order (circuit n = branch n).
    std::vector<CircuitoLegendaCollettore> Circuiti;
    // The mark of a calculation that stopped before its results ("E106"); its results are then
    // left out of the data and the legends show the mark in the flow's place. Empty otherwise.
    std::string Errore;

    bool operator==(const DatiLegendaCollettore&) const = default;
};

class CollettoreLegenda {
public:
    virtual ~CollettoreLegenda() = default;
    // Stores the data in the drawing's manifold-legend data and circuit data of its current
    // layer.
    virtual void ImpostaLegendaCollettore(const DatiLegendaCollettore& dati) = 0;
};
