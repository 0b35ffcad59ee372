#pragma once
// The rules of the valve type and manifold type dialogs, apart from their widgets: the lists
// they offer by plant kind and manifold type, the pictures of each choice, the supply
// directions a type allows and the equipment valves of a manifold's node.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// --- Valve type ---

// The items "code. text" of the branch valves for the plant kind and manifold type (rings:
// 7, 8, 9; types E and F: 1, 2, 5, 50, 6; other types: 1, 2, 3, 4, 40), two-pipe codes in two
// places.
std::vector<std::string> VociTipoValvola(bool anelli, char tipo);
// The list position of a code, -1 when the list has none.
int PosizioneTipoValvola(bool anelli, char tipo, std::uint8_t codice);
// The code at a list position; 0 outside the list.
std::uint8_t CodiceTipoValvola(bool anelli, char tipo, int posizione);
// The two pictures of a list position (names without extension; empty: no picture).
std::pair<std::string, std::string> FigureTipoValvola(bool anelli, char tipo, int posizione);

// --- Manifold type ---

// The type lines: two-pipe A..G (A and B naming their brass variants H and I too), rings
// C..G; the ring line G reads "no more than one ring" in the node dialog.
std::vector<std::string> VociTipoCollettore(bool anelli, bool nodo);
// The line of a type letter (H, I on the lines of A, B); -1 when the list has no such line.
int PosizioneTipoCollettore(bool anelli, char tipo);
// The letter of a line, H or I for the A and B lines in brass.
char TipoCollettoreDaPosizione(bool anelli, int posizione, bool ottone);
// Whether the brass/copper choice applies to a line (A and B of two-pipe plants).
bool SceltaOttone(bool anelli, int posizione);

// How the supply-direction group looks for a type line.
enum class GruppoVerso { DueScelte, TreScelte, Forzato, Nascosto };
GruppoVerso GruppoVersoAlimentazione(bool anelli, bool nodo, int posizione);
// The supply choice (0 "dall'ALTO", 1 "dal BASSO", 2 "ORIZZONTALE") after the group was
// rebuilt for a line, from the choice before.
int VersoDopoCambio(bool anelli, bool nodo, int posizione, int verso);
// The supply letter of a choice: 0 'A', 1 'B', else 'O'; and back: 'A' 0, 'B' 1, else 2.
char LetteraVerso(int verso);
int SceltaVerso(char lettera);

// The equipment valves of the node dialog: 0 "BILANCIAMENTO / INTERCETTAZIONE / ZONA" (91), 1
// "BILANCIAMENTO / INTERCETTAZIONE" (90), 2 "INTERCETTAZIONE (2) / ZONA" (71), 3
// "INTERCETTAZIONE (2)" (70); the last two only without automatic balancing.
std::vector<std::string> VociEquipaggio(bool bilanciamento);
int SceltaEquipaggio(std::uint8_t codice, bool bilanciamento);
std::uint8_t CodiceEquipaggio(int scelta);

// The picture of a type line: the defaults dialog by type, the node dialog by type, supply
// choice and equipment choice. Empty with no line selected.
std::string FiguraTipoCollettore(bool anelli, bool nodo, int posizione, int verso, int equipaggio);
