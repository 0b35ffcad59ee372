#pragma once
// The counters of the bill builder and the article tables that turn them into quantities of
// the maker's catalogue numbers: manifold bodies, equipment fittings, zone valves, manifold
// accessories, inspection boxes, branch and ring valves, emitter-end fittings and manifold
// connection fittings. The catalogue numbers are fixed numbers of the maker's catalogue.
//
// Counters are 16-bit as the bill's quantities are: an increment that would pass 65535
// stops there and marks the counters as clamped, and so does a quantity the tables compute
// beyond 65535, so that the builder can tell the user once instead of wrapping a count.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TC_CALCOLO2;

// Supply directions of a manifold, by index: 'A' dall'alto, 'B' dal basso, 'O' orizzontale.
inline constexpr std::array<char, 3> VersiAlimentazione{'A', 'B', 'O'};
// Manifold type letters, by index.
inline constexpr std::array<char, 9> TipiCollettore{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'};
// Node-valve codes of the equipment, by index 1..8 (index 0 unused).
inline constexpr std::array<std::uint8_t, 9> CodiciEquipaggiamento{0,  60, 61, 70, 71,
                                                                   80, 81, 90, 91};

// Index of a type letter ('A'..'I', either case) or of a supply direction; -1 for any other.
int IndiceTipo(char tipo);
int IndiceVerso(char verso);
// Index 1..8 of a node-valve code; 0 for none and for any code outside the list.
int IndiceEquipaggiamento(std::uint8_t codice);
// The zone codes 61, 71, 81, 91.
bool CodiceZona(std::uint8_t codice);
// Size class of the equipment valves: 1 for types A, C, H; 2 for B, D, E, I; 3 for F; 0 else.
int ClasseEquipaggiamento(char tipo);

struct ContatoriDistinta {
    using Conteggio = std::uint16_t;
    static constexpr int MassimoUscite = 11;

    // Manifolds by type (index of A..I), outlet or ring count (2..11) and supply direction.
    std::array<std::array<std::array<Conteggio, 3>, MassimoUscite + 1>, 9> ContaCollettori{};
    // Types E and F with a branch of valve kind 6, by count and supply direction.
    std::array<std::array<Conteggio, 3>, MassimoUscite + 1> ContaCollettoriE{};
    std::array<std::array<Conteggio, 3>, MassimoUscite + 1> ContaCollettoriF{};
    // Manifolds by equipment code index v (1..8) and size class d (1..3); with balancing
    // valves on the nodes, [7][0..3] count the balancing valves of kinds 2..5.
    std::array<std::array<Conteggio, 4>, 9> Equipaggiamento{};
    std::array<Conteggio, 9> ZonaTipo{};       // zone valves by type index
    std::array<Conteggio, 3> ZonaComplanare{}; // [1] types A and H, [2] types B and I
    std::array<Conteggio, 11> Cassette{};      // inspection-box classes 0..10
    std::array<Conteggio, 7> Valvole{};        // branch valves of kinds 1..6
    Conteggio Valvole34 = 0;                   // branch valves of kinds 40 and 50
    // Ring branch valves of kinds 7..9: [kind][0] ring pipe up to 14 mm, [kind][1] above.
    std::array<std::array<Conteggio, 2>, 10> ValvoleAnello{};
    Conteggio AnelliCD = 0;           // ring manifolds of types C and D
    Conteggio CorpiScaldanti = 0;     // branches with a radiator (kinds E and P)
    Conteggio UnitaTerminali = 0;     // branches with a fan coil (kind V)
    std::array<Conteggio, 14> Vasi{}; // expansion vessels by class 1..13

    // Some count or quantity reached the 16-bit limit and was held there.
    bool Limitato = false;

    // Adds k to a counter, holding it at its largest value.
    void Aggiungi(Conteggio& contatore, std::uint64_t k = 1);
    // A quantity computed from the counters as a row holds it: 0..65535.
    Conteggio Quantita(std::int64_t q);

    // ContaCollettori[type][n][k] by letters; 0 outside the table.
    std::int64_t X(char tipo, int n, char verso) const;
    // The same summed over the three supply directions.
    std::int64_t X(char tipo, int n) const;
    // ContaCollettoriE or ContaCollettoriF summed over the supply directions.
    std::int64_t Y(char tipo, int n) const;
};

// One article of a table: catalogue number, quantity (not yet clamped) and, for the valve
// and equipment rows, the callout label the manifold report puts before the description.
struct VoceArticolo {
    std::uint16_t Numero = 0;
    std::int64_t Quantita = 0;
    std::string Etichetta;
    friend bool operator==(const VoceArticolo&, const VoceArticolo&) = default;
};

// Inspection-box class 0..10 of a manifold with n outlets (n > 1), or -1 when the manifold
// needs none (type G, a code or supply direction the table does not list).
int ClasseCassetta(char tipo, std::uint8_t codice, char verso, int n);

// Bypass article for the pump flow in l/h: 950 up to 1750, 951 up to 3500, 952 up to 7000,
// 953 above.
std::uint16_t ArticoloBypass(double portata);

// Manifold bodies, types A..I in order; plastica: the plant's branches are polyethylene or
// multilayer. A 9- to 11-outlet brass manifold (type H) is made of a 6- and a 4-outlet body;
// that regrouping is applied to this table alone, the counters stay as counted.
std::vector<VoceArticolo> CorpiCollettori(const ContatoriDistinta& c, bool plastica);
// Equipment fittings (shut-off, regulating and balancing valves, zone valves by type).
std::vector<VoceArticolo> RaccordiEquipaggiamento(const ContatoriDistinta& c);
// Zone valves of complanar manifolds and equipment of codes 60, 61, 90, 91.
std::vector<VoceArticolo> ValvoleZonaComplanari(const ContatoriDistinta& c);
// Manifold accessories.
std::vector<VoceArticolo> AccessoriCollettori(const ContatoriDistinta& c);
// Inspection boxes of the catalogue, classes 0..9 (class 10 is a text row of its own).
std::vector<VoceArticolo> CassetteIspezione(const ContatoriDistinta& c);
// Branch valves of standard manifolds (mezzoPollice: emitter-side valves of 1/2"), then the
// valves of ring manifolds.
std::vector<VoceArticolo> ValvoleDerivazioni(const ContatoriDistinta& c, bool mezzoPollice);
// Emitter-end fittings from the fitting counters of the plant's branch material (letter) in
// the pipe tables; raccordiRame is the copper fitting system 0..2.
std::vector<VoceArticolo> RaccordiCorpi(const TC_CALCOLO2& tabelle, char materiale,
                                        std::uint8_t raccordiRame);
// Manifold connection fittings from the copper branch pipes of the pipe tables.
std::vector<VoceArticolo> RaccordiCollettori(const TC_CALCOLO2& tabelle, bool anelli);
