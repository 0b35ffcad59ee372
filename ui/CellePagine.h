#pragma once
// What the working window's element pages show, kept apart from the widgets so that it is
// checked without a screen: the cells of the branch, ring and ring-branch tables, the rows of
// the pipe-run page's manifold tables, the run caption and the manifold equipment picture.
// Powers are shown times FattorePotenza, pressure drops divided by FattorePressione.
//
// Columns and rows are counted as in the tables: column 0 is the number column, row 0 the
// first branch, ring or manifold.

#include <cstdint>
#include <string>

struct DerivazioneCollettore;
struct DerivazioneAnello;
struct RecAnello;
struct UscitaNodo;

class CellePagine {
public:
    // Standard-manifold branch number n (from 1), column 0..13.
    static std::string Derivazione(const DerivazioneCollettore& d, int n, int colonna);
    // Columns 8 to 13 of a branch with an error code have red text.
    static bool DerivazioneRossa(const DerivazioneCollettore& d, int colonna);

    // Ring number n (from 1), column 0..6.
    static std::string Anello(const RecAnello& a, int n, int colonna);
    static bool AnelloRosso(const RecAnello& a, int colonna);

    // Ring branch number n (from 1), column 0..10.
    static std::string DerivazioneAnello(const ::DerivazioneAnello& d, int n, int colonna);
    static bool DerivazioneAnelloRossa(const ::DerivazioneAnello& d, int colonna);

    // A manifold at a node of the pipe-run page, column 0..6; mascheraDp the page's mask of
    // pressure drops. A manifold whose calculation stopped shows "E" and its code in
    // "portata" and nothing more; with reteSuperata (the network did not run after the last
    // manifold calculation) the network's columns 2..6 are empty.
    static std::string Uscita(const UscitaNodo& u, int colonna, const std::string& mascheraDp,
                              bool reteSuperata = false);
    // Whether row's "portata" shows an error code (red).
    static bool UscitaRossa(const UscitaNodo& u, int colonna);

    // A node or run number: "@#" below 100, "@##" from 100.
    static std::string NumeroNodo(int numero);
    // The run caption: run number, ":", start node, "-", far node.
    static std::string DidascaliaTronco(int tronco, int nodoIniziale, int nodoFinale);

    // The equipment picture's file name without extension, by manifold type, supply
    // direction, node valve code and plant kind.
    static std::string ImmagineEquipaggio(char tipo, char verso, std::uint8_t valvolaNodo,
                                          bool anelli);

    // The panel-radiator margin: (output - needed) / needed x 100 within -99..99, "+##%";
    // empty when nothing is needed.
    static std::string Scarto(double richiesta, double resa);
};
