// The schematic's hit tests at the edges of every element box and node square, and one pixel
// past them (BordiPick.h). A label box takes its own pixels; a line's box is grown by 4 pixels
// on every side, so that a straight line one pixel wide can be pointed at.
//
// The schematic: root N1 at (0, 0) with a manifold, a run to N2 at (40, -60) and a run to N3
// at (-50, -60); two manifolds at N2. Each case gives its geometry to one symbol and leaves
// every other symbol without elements. Drawn at scale 1, then panned so that a schematic point
// (x, y) lies at pixel (x + 300, y + 200): the two offsets differ, so one read for the other
// moves every box.

#include "model/Schema.h"
#include "model/SchemaCostruzione.h"
#include "platform/RecordingCanvas.h"

#include "BordiPick.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using E = TC_SCHEMA_BASE::ElementoTrovato;
constexpr std::uint8_t L = SimboloLibreria::Linea;
constexpr std::uint8_t Q = SimboloLibreria::Rettangolo;
constexpr std::uint8_t LL = SimboloLibreria::LineaLibera;

struct Tre {
    TC_SCHEMA s;
    platform::RecordingCanvas tela{{1000, 1000}};
    NodoSchema* n1 = nullptr;
    NodoSchema* n2 = nullptr;
    NodoSchema* n3 = nullptr;

    Tre() {
        Costruttore k(s);
        n1 = &k.Radice();
        k.Componente(*n1);
        n2 = &k.Ramo(*n1, 40, -60);
        n3 = &k.Ramo(*n1, -50, -60);
        k.Componente(*n2);
        k.Componente(*n2);
        s.Rinumera();
        s.Ridisegno = [] {};
        for (SimboloLibreria* simbolo : Simboli()) simbolo->NumeroElementi = 0;
    }
    std::vector<SimboloLibreria*> Simboli() {
        return {&s.Intestazione.Simbolo, &n1->Componenti[0]->Simbolo, &n1->Rami[0]->Simbolo,
                &n1->Rami[1]->Simbolo,   &n2->Componenti[0]->Simbolo, &n2->Componenti[1]->Simbolo};
    }
    void Disegna() {
        s.DisegnaSu(1000, 1000, tela);
        ASSERT_EQ(s.ScalaX, 1);
        s.OffsetX = 300;
        s.OffsetY = 200;
    }
};

AreaPick Area(int x1, int y1, int x2, int y2) {
    return {x1, y1, x2, y2};
}

// A line's box from its two pixels, grown by 4 pixels on every side.
AreaPick AreaLinea(int x1, int y1, int x2, int y2) {
    return {x1 - 4, y1 - 4, x2 + 4, y2 + 4};
}

// A symbol of its points (first table) and its elements.
SimboloLibreria Forma(std::initializer_list<PuntoSimbolo> punti,
                      std::initializer_list<ElementoSimbolo> elementi) {
    return Simbolo(punti, elementi);
}

} // namespace

TEST(BordiSchema, EveryElementBoxOfEverySymbol) {
    struct Caso {
        const char* nome;
        std::function<SimboloLibreria&(Tre&)> simbolo;
        SimboloLibreria forma; // none: the run's own symbol, a line to its child node
        bool propria;
        std::function<E(Tre&)> atteso;
        AreaPick area;
        bool presa;
    };
    auto generatore = [](Tre& t) -> SimboloLibreria& { return t.s.Intestazione.Simbolo; };
    auto collettore = [](int nodo, int i) {
        return [nodo, i](Tre& t) -> SimboloLibreria& {
            return (nodo == 1 ? t.n1 : t.n2)->Componenti[static_cast<std::size_t>(i - 1)]->Simbolo;
        };
    };
    auto tronco = [](int i) {
        return [i](Tre& t) -> SimboloLibreria& {
            return t.n1->Rami[static_cast<std::size_t>(i - 1)]->Simbolo;
        };
    };
    auto componente = [](int nodo, int i) {
        return [nodo, i](Tre& t) {
            return E{TC_SCHEMA_BASE::SelezioneComponente, nodo == 1 ? t.n1 : t.n2,
                     static_cast<std::uint8_t>(i)};
        };
    };
    auto ramo = [](int i) {
        return [i](Tre& t) {
            return E{TC_SCHEMA_BASE::SelezioneRamo, t.n1, static_cast<std::uint8_t>(i)};
        };
    };
    auto nodo = [](Tre&) { return E{TC_SCHEMA_BASE::SelezioneNodo, nullptr, 0}; };
    auto niente = [](Tre&) { return E{}; };
    const Caso casi[] = {
        // The generator's box from (-4, 6) to (9, 20).
        {"generator box", generatore, Forma({{-4, 6}, {9, 20}}, {{Q, 1, 2}}), true, nodo,
         Area(296, 206, 309, 220), true},
        // Its line down from (0, 0) to (0, 10): one pixel wide, and 9 with the margin.
        {"generator line", generatore, Forma({{0, 10}, {0, 0}}, {{L, 1, 2}}), true, nodo,
         AreaLinea(300, 200, 300, 210), true},
        // A line of the first manifold from N1 to (12, -7).
        {"manifold line", collettore(1, 1), Forma({{0, 0}, {12, -7}}, {{L, 1, 2}}), true,
         componente(1, 1), AreaLinea(300, 193, 312, 200), true},
        // N2's second manifold's box is its second element, from (25, -3) to (10, 8) off N2
        // (pixel (340, 140)); its first element lies far off.
        {"second manifold's box", collettore(2, 2),
         Forma({{400, 300}, {401, 301}, {25, -3}, {10, 8}}, {{L, 1, 2}, {Q, 4, 3}}), true,
         componente(2, 2), Area(350, 137, 365, 148), true},
        // The runs: their own symbols, a line from N1 to the child node.
        {"run to N2", tronco(1), {}, false, ramo(1), AreaLinea(300, 140, 340, 200), true},
        {"run to N3", tronco(2), {}, false, ramo(2), AreaLinea(250, 140, 300, 200), true},
        // A free line of N2's manifold, from N2 (40, -60) to (34, -45).
        {"free line of N2's manifold", collettore(2, 1), Forma({{0, 0}, {-6, 15}}, {{LL, 1, 2}}),
         true, componente(2, 1), AreaLinea(334, 140, 340, 155), true},
        // The last point a symbol holds, point 8, first or second.
        {"manifold line from point 8", collettore(1, 1),
         Forma({{0, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {12, -7}}, {{L, 8, 1}}),
         true, componente(1, 1), AreaLinea(300, 193, 312, 200), true},
        {"manifold line to point 8", collettore(1, 1),
         Forma({{0, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {12, -7}}, {{L, 1, 8}}),
         true, componente(1, 1), AreaLinea(300, 193, 312, 200), true},
        // Elements that are no element: no kind, an unknown kind, a point number out of range,
        // and an element past the count.
        {"element of kind 0", collettore(1, 1), Forma({{0, 0}, {12, -7}}, {{0, 1, 2}}), true,
         niente, Area(300, 193, 312, 200), false},
        {"element of kind 4", collettore(1, 1), Forma({{0, 0}, {12, -7}}, {{4, 1, 2}}), true,
         niente, Area(300, 193, 312, 200), false},
        {"element naming point 0", collettore(1, 1), Forma({{0, 0}, {12, -7}}, {{L, 0, 2}}), true,
         niente, Area(300, 193, 312, 200), false},
        {"element naming point 9", collettore(1, 1), Forma({{0, 0}, {12, -7}}, {{L, 1, 9}}), true,
         niente, Area(300, 193, 312, 200), false},
    };
    for (const Caso& c : casi) {
        {
            Tre t;
            SimboloLibreria& s = c.simbolo(t);
            if (c.propria)
                s = c.forma;
            else
                s.NumeroElementi = 1;
            t.Disegna();
            const E atteso = c.atteso(t);
            ControllaBordi(c.nome, c.area, c.presa, [&](int x, int y) {
                const E trovato = t.s.ElementoInPunto(x, y);
                return trovato != E{} && trovato == atteso;
            });
            // The mouse highlights what the hit test finds.
            ControllaBordi(std::string(c.nome) + ", highlighted", c.area, c.presa,
                           [&](int x, int y) {
                               t.s.AzzeraStati(1);
                               return t.s.EvidenziaPunto(x, y) && s.Evidenziato != 0;
                           });
        }
        // An element past the symbol's count is no element.
        if (c.propria && c.presa) {
            Tre t;
            SimboloLibreria& s = c.simbolo(t);
            s = c.forma;
            --s.NumeroElementi;
            t.Disegna();
            ControllaBordi(std::string(c.nome) + ", past the count", c.area, false,
                           [&](int x, int y) { return t.s.ElementoInPunto(x, y) != E{}; });
        }
    }
}

// Nodes: the square from 3 pixels before to 3 pixels past the node's position, N2 at
// (40, -60), pixel (340, 140); the node-editing mode highlights it there.
TEST(BordiSchema, TheSquareAroundANode) {
    Tre t;
    t.Disegna();
    ControllaBordi("square of N2", {337, 137, 343, 143}, true,
                   [&](int x, int y) { return t.s.NodoInPunto(x, y) == t.n2; });
    ControllaBordi("square of N3", {247, 137, 253, 143}, true,
                   [&](int x, int y) { return t.s.NodoInPunto(x, y) == t.n3; });
    t.s.ModificaNodi = true;
    ControllaBordi("square of N2, node editing", {337, 137, 343, 143}, true, [&](int x, int y) {
        t.s.NodoEvidenziato = nullptr;
        return t.s.EvidenziaPunto(x, y) && t.s.NodoEvidenziato == t.n2;
    });
}
