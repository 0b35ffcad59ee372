// The picks of the painting controls at the edges of what they take: for every shape each
// pick finds, the corners and sides of its box, and one pixel past them (BordiPick.h).
//
// The plan editor's control is set up at 2 pixels a unit on x and 3 on y, centred at
// (100, 100) and panned by (7, -5), so that an x read for a y, or an offset of one axis added
// to the other, moves a box. Its test molecule stands at (5, -4), so its origin is at pixel
// (100 + 7 + 5 x 2, 100 - 5 - 4 x 3) = (117, 83). The default tolerance of 1.75 units gives
// vertex squares of half size round(3.5) = 4 by round(5.25) = 5 pixels, and half that
// tolerance (transparent lines) round(1.75) = 2 by round(2.625) = 3.

#include "drawing/PaintVettoriale.h"
#include "drawing/PaintVettoriale1.h"

#include "BordiPick.h"
#include "Costruttori.h"
#include "SuperficieRegistrata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace T = TipoEntita;
namespace R = RuoloMolecola;

namespace {

// Areas of the shapes below in the plan control's pixels, worked out from the origin (117, 83).
// A rectangle from (6, 5) to (-2, 1): x 117 + 12 = 129 and 117 - 4 = 113, y 83 + 15 = 98 and
// 83 + 3 = 86.
constexpr AreaPick kScatola{113, 86, 129, 98};
// A circle of radius 3 (6 pixels, on x's scale for both axes) centred at (2, 1) = (121, 86).
constexpr AreaPick kCerchio{115, 80, 127, 92};
// The vertex (4, -2) = (125, 77): half sizes 4 and 5, or 2 and 3 at half the tolerance.
constexpr AreaPick kVertice{121, 72, 129, 82};
constexpr AreaPick kVerticeMezzo{123, 74, 127, 80};
// The handle (3, 2) = (123, 89), half sizes 4 and 5.
constexpr AreaPick kManiglia{119, 84, 127, 94};

// The plan editor's painting control on a plain layer 1, with one molecule at (5, -4).
struct Pianta {
    TPaintVettoriale p;
    SuperficieRegistrata s;
    TC_VETTORIALE& v = p.Modello();
    TMolecolaRec* m = nullptr;

    explicit Pianta(std::uint8_t ruolo, std::int32_t numero = 1) {
        p.ImpostaSuperficie(&s);
        p.ImpostaDimensioni(200, 200);
        s.Ridimensiona({200, 200});
        p.SetMioMetaCaricato(true);
        p.FRiadatta = false;
        p.FScalaFissa = false;
        p.FScalaX = 2;
        p.FScalaY = 3;
        p.FCentroX = 100;
        p.FCentroY = 100;
        p.SetScostaX(7);
        p.SetScostaY(-5);
        v.LivelloMassimo = 1;
        v.LivelloCorrente = 1;
        // Double lines are painted only in a layer that has its reference molecule.
        v.EstensioniLivelli[1].Riferimento = v.AggiungiMolecola(1, NuovaMolecola(60, 60, 100));
        m = v.AggiungiMolecola(1, NuovaMolecola(5, -4, numero));
        m->Ruolo = ruolo;
    }
    TEntitaRec& Aggiungi(TEntitaRec e) {
        if (e.Tipo == T::LineaDoppia) TC_VETTORIALE::InizializzaLineaDoppia(&e);
        return *TC_VETTORIALE::AggiungiEntita(*m, std::move(e));
    }
    // A line of three vertices whose middle one is (4, -2); the others lie far off.
    TEntitaRec& TreVertici(std::int16_t tipo) {
        return Aggiungi(NuovaEntita(tipo, {{30, 20}, {4, -2}, {-30, -20}}));
    }
    static TVerticeRec* Medio(TEntitaRec& e) { return &*std::next(e.Vertici.begin()); }
    // Stores the screen positions that the picks read.
    void Dipingi() { p.Disegna(TPaintVettoriale::kTuttiLivelli); }
};

// The symbol shapes of the select mode, each as it is stored.
enum class Simbolo { Rettangolo, Poligono, Cerchio, CerchioNegativo };

TEntitaRec EntitaSimbolo(Simbolo s) {
    switch (s) {
    case Simbolo::Rettangolo:
        return NuovaEntita(T::Rettangolo, {{6, 5}, {-2, 1}});
    case Simbolo::Poligono:
        // The box of vertices 1 and 3; vertices 2 and 4 lie outside it.
        return NuovaEntita(T::Poligono, {{-2, 1}, {20, -10}, {6, 5}, {-15, 12}});
    case Simbolo::Cerchio:
        return NuovaEntita(T::Cerchio, {{3, 0}, {2, 1}});
    case Simbolo::CerchioNegativo:
        return NuovaEntita(T::Cerchio, {{-3, 0}, {2, 1}});
    }
    return {};
}

const char* Nome(Simbolo s) {
    switch (s) {
    case Simbolo::Rettangolo:
        return "rectangle";
    case Simbolo::Poligono:
        return "four-point polygon";
    case Simbolo::Cerchio:
        return "circle";
    case Simbolo::CerchioNegativo:
        return "circle of negative radius";
    }
    return "";
}

AreaPick Area(Simbolo s) {
    return s == Simbolo::Cerchio || s == Simbolo::CerchioNegativo ? kCerchio : kScatola;
}

std::string Descrivi(const char* forma, std::uint8_t ruolo, bool attacchi = false) {
    return std::string(forma) + " in a molecule of role " + std::to_string(ruolo) +
           (attacchi ? ", transparent lines pickable" : "");
}

} // namespace

// The select mode's symbol test: rectangles, four-point polygons and circles of terminals,
// second references, legends and texts, and of manifolds while transparent lines are not
// pickable; in other molecules they are never taken.
TEST(BordiPick, SymbolBoxesOfTheSelectMode) {
    struct Caso {
        std::uint8_t ruolo;
        bool attacchi;
        bool presa;
    };
    const Caso casi[] = {
        {R::Collettore, false, true},         {R::Terminale, false, true},
        {R::SecondoRiferimento, false, true}, {R::Legenda, false, true},
        {R::TestoIncorniciato, false, true},  {R::TestoLibero, false, true},
        {R::Terminale, true, true},           {R::Legenda, true, true},
        {R::Collettore, true, false},         {R::Semplice, false, false},
        {R::Semplice, true, false},           {R::FineCircuito, false, false},
        {R::EtichettaCircuito, false, false},
    };
    for (const Caso& c : casi) {
        for (const Simbolo forma :
             {Simbolo::Rettangolo, Simbolo::Poligono, Simbolo::Cerchio, Simbolo::CerchioNegativo}) {
            // An unframed text's polygon is not painted, so it has no place on the screen to be
            // picked at.
            if (c.ruolo == R::TestoLibero && forma == Simbolo::Poligono) continue;
            Pianta t(c.ruolo);
            t.v.AttacchiVisibili = c.attacchi ? 1 : 0;
            TEntitaRec& e = t.Aggiungi(EntitaSimbolo(forma));
            t.Dipingi();
            ControllaBordi(Descrivi(Nome(forma), c.ruolo, c.attacchi), Area(forma), c.presa,
                           [&](int x, int y) {
                               t.v.AnnullaSelezione();
                               return t.p.CercaElemento(x, y, 0) == TPaintVettoriale::kSimbolo &&
                                      t.v.MolecolaSelezionata == t.m &&
                                      t.v.EntitaSelezionata == &e &&
                                      t.v.VerticeSelezionato == nullptr;
                           });
        }
    }
}

// The select mode's vertex test: the vertices of a circuit end's double line at the full
// tolerance, and of transparent lines, while they are pickable, at half of it.
TEST(BordiPick, PipeAndTransparentLineVerticesOfTheSelectMode) {
    struct Caso {
        std::int16_t tipo;
        std::uint8_t ruolo;
        bool attacchi;
        bool presa;
        AreaPick area;
    };
    const Caso casi[] = {
        {T::LineaDoppia, R::FineCircuito, false, true, kVertice},
        {T::LineaDoppia, R::FineCircuito, true, true, kVertice},
        {T::LineaTrasparente, R::Collettore, true, true, kVerticeMezzo},
        {T::LineaTrasparente, R::Semplice, true, true, kVerticeMezzo},
        {T::LineaTrasparente, R::FineCircuito, true, true, kVerticeMezzo},
        {T::LineaTrasparente, R::Collettore, false, false, kVertice},
        {T::LineaDoppia, R::Semplice, false, false, kVertice},
        {T::LineaDoppia, R::Semplice, true, false, kVertice},
        {T::LineaDoppia, R::Terminale, false, false, kVertice},
        {T::Polilinea, R::FineCircuito, true, false, kVertice},
    };
    for (const Caso& c : casi) {
        Pianta t(c.ruolo);
        t.v.AttacchiVisibili = c.attacchi ? 1 : 0;
        TEntitaRec& e = t.TreVertici(c.tipo);
        t.Dipingi();
        ControllaBordi(Descrivi(c.tipo == T::LineaDoppia        ? "double-line vertex"
                                : c.tipo == T::LineaTrasparente ? "transparent-line vertex"
                                                                : "polyline vertex",
                                c.ruolo, c.attacchi),
                       c.area, c.presa, [&](int x, int y) {
                           t.v.AnnullaSelezione();
                           return t.p.CercaElemento(x, y, 0) == TPaintVettoriale::kVertice &&
                                  t.v.MolecolaSelezionata == t.m && t.v.EntitaSelezionata == &e &&
                                  t.v.VerticeSelezionato == Pianta::Medio(e);
                       });
    }
}

// A pipe molecule is tested for its handles only, at the full tolerance.
TEST(BordiPick, HandlesOfAPipeMolecule) {
    {
        Pianta t(9);
        TEntitaRec& e = t.Aggiungi(NuovaEntita(T::Poligono, {{3, 2}, {40, 2}, {40, 30}}));
        TManigliaRec h;
        h.X = 3;
        h.Y = 2;
        h.Vertice = &e.Vertici.front();
        t.m->Maniglie.push_back(h);
        t.Dipingi();
        ControllaBordi("handle of a pipe", kManiglia, true, [&](int x, int y) {
            t.v.AnnullaSelezione();
            return t.p.CercaElemento(x, y, 0) == TPaintVettoriale::kManiglia &&
                   t.v.MolecolaSelezionata == t.m && t.v.EntitaSelezionata == nullptr &&
                   t.v.VerticeSelezionato == &e.Vertici.front();
        });
    }
    // Its entities are not symbols, whatever they are.
    for (const Simbolo forma : {Simbolo::Rettangolo, Simbolo::Cerchio}) {
        Pianta t(9);
        t.Aggiungi(EntitaSimbolo(forma));
        t.Dipingi();
        ControllaBordi(Descrivi(Nome(forma), 9), Area(forma), false, [&](int x, int y) {
            return t.p.CercaElemento(x, y, 0) != TPaintVettoriale::kNiente;
        });
    }
}

// Pick modes 1 and 2: rectangles by their stored box, circles by a radius taken again from
// the scale, in manifolds, terminals and second references only.
TEST(BordiPick, SymbolsOfPickModesOneAndTwo) {
    const std::uint8_t ruoli[] = {R::Collettore,   R::Terminale, R::SecondoRiferimento, R::Semplice,
                                  R::FineCircuito, R::Legenda,   R::TestoLibero};
    for (const std::uint8_t ruolo : ruoli) {
        const bool presa =
            ruolo == R::Collettore || ruolo == R::Terminale || ruolo == R::SecondoRiferimento;
        for (const Simbolo forma :
             {Simbolo::Rettangolo, Simbolo::Cerchio, Simbolo::CerchioNegativo}) {
            for (const std::uint8_t modo : {1, 2}) {
                Pianta t(ruolo);
                TEntitaRec& e = t.Aggiungi(EntitaSimbolo(forma));
                t.Dipingi();
                t.p.FModoPick = modo;
                ControllaBordi(Descrivi(Nome(forma), ruolo) + ", pick mode " + std::to_string(modo),
                               Area(forma), presa, [&](int x, int y) {
                                   t.v.AnnullaSelezione();
                                   return t.p.SelezionaInPunto(x, y, 0) &&
                                          t.v.MolecolaSelezionata == t.m &&
                                          t.v.EntitaSelezionata == &e;
                               });
            }
        }
    }
}

// Pick mode 4, the start of a drag and the vertex insertion work on the stored positions of
// the last painting.
TEST(BordiPick, CircuitVerticesDragStartsAndInsertionSegments) {
    struct Caso {
        std::int16_t tipo;
        std::uint8_t ruolo;
        bool presa;
    };
    for (const Caso& c : {Caso{T::LineaDoppia, R::FineCircuito, true},
                          Caso{T::LineaTrasparente, R::FineCircuito, false},
                          Caso{T::LineaDoppia, R::Semplice, false}}) {
        Pianta t(c.ruolo);
        t.v.AttacchiVisibili = 1;
        TEntitaRec& e = t.TreVertici(c.tipo);
        t.Dipingi();
        t.p.FModoPick = 4;
        ControllaBordi(Descrivi(c.tipo == T::LineaDoppia ? "double-line vertex, pick mode 4"
                                                         : "transparent-line vertex, pick mode 4",
                                c.ruolo),
                       kVertice, c.presa, [&](int x, int y) {
                           t.v.AnnullaSelezione();
                           return t.p.SelezionaInPunto(x, y, 0) &&
                                  t.v.VerticeSelezionato == Pianta::Medio(e) &&
                                  t.v.EntitaSelezionata == &e;
                       });
    }

    // The drag starts on a vertex of the selected molecule: double lines at the full
    // tolerance, transparent lines at half of it while they are pickable.
    struct Trascina {
        std::int16_t tipo;
        bool attacchi;
        bool presa;
        AreaPick area;
    };
    for (const Trascina& c : {Trascina{T::LineaDoppia, false, true, kVertice},
                              Trascina{T::LineaTrasparente, true, true, kVerticeMezzo},
                              Trascina{T::LineaTrasparente, false, false, kVertice},
                              Trascina{T::Polilinea, true, false, kVertice}}) {
        Pianta t(R::FineCircuito);
        t.v.AttacchiVisibili = c.attacchi ? 1 : 0;
        TEntitaRec& e = t.TreVertici(c.tipo);
        t.Dipingi();
        ControllaBordi(Descrivi(c.tipo == T::LineaDoppia        ? "drag start on a double line"
                                : c.tipo == T::LineaTrasparente ? "drag start on a transparent line"
                                                                : "drag start on a polyline",
                                R::FineCircuito, c.attacchi),
                       c.area, c.presa, [&](int x, int y) {
                           t.v.MolecolaSelezionata = t.m;
                           t.p.InizioTrascinamento(x, y);
                           return t.p.FTrascinaVertice &&
                                  t.v.VerticeSelezionato == Pianta::Medio(e) &&
                                  t.v.EntitaSelezionata == &e;
                       });
    }

    // A vertex goes in where the box of a segment's stored ends holds the point: the segment
    // from (-2, 1) to (6, 5), the rectangle's box.
    Pianta t(R::FineCircuito);
    TEntitaRec& e = t.Aggiungi(NuovaEntita(T::LineaDoppia, {{-2, 1}, {6, 5}}));
    t.Dipingi();
    ControllaBordi("segment of a double line", kScatola, true, [&](int x, int y) {
        t.v.MolecolaSelezionata = t.m;
        t.v.EntitaSelezionata = &e;
        t.p.FPuntoInserimentoX = x;
        t.p.FPuntoInserimentoY = y;
        TVerticeRec* nuovo = nullptr;
        int indice = -1;
        const bool inserito = t.p.InserisciVertice(nuovo, indice);
        if (!inserito) return false;
        const bool giusto = indice == 1 && Pianta::Medio(e) == nuovo;
        // Back to the two ends for the next point.
        for (auto it = e.Vertici.begin(); it != e.Vertici.end(); ++it)
            if (&*it == nuovo) {
                e.Vertici.erase(it);
                break;
            }
        return giusto && e.Vertici.size() == 2;
    });
}

// At a small scale, as a whole sheet shows, the vertex squares keep a least half size of 4
// pixels (2 for transparent lines), so that a grip can still be taken; on the axis where the
// tolerance gives more, the tolerance holds. At 0.5 pixels a unit on x the molecule's origin is
// at x 107 + round(2.5) = 109 and the vertex (4, -2) at (109 + 2, 77) = (111, 77): half sizes
// 4 (round(0.875) = 1 is less) and 5 on y, or 2 (round(0.4375) = 0) and 3 at half the
// tolerance. The select mode's hover, pick mode 4 and the start of a drag take the same
// squares, and the grips painted on a picked pipe are those squares.
TEST(BordiPick, VertexSquaresKeepTheirLeastSizeAtASmallScale) {
    constexpr AreaPick kVerticePiccolo{107, 72, 115, 82};
    constexpr AreaPick kVerticePiccoloMezzo{109, 74, 113, 80};
    enum class Prova { Passaggio, Modo4, Trascinamento };
    struct Caso {
        std::int16_t tipo;
        Prova prova;
        AreaPick area;
        const char* nome;
    };
    for (const Caso& c :
         {Caso{T::LineaDoppia, Prova::Passaggio, kVerticePiccolo, "double line, hover"},
          Caso{T::LineaTrasparente, Prova::Passaggio, kVerticePiccoloMezzo,
               "transparent line, hover"},
          Caso{T::LineaDoppia, Prova::Modo4, kVerticePiccolo, "double line, pick mode 4"},
          Caso{T::LineaDoppia, Prova::Trascinamento, kVerticePiccolo, "double line, drag start"},
          Caso{T::LineaTrasparente, Prova::Trascinamento, kVerticePiccoloMezzo,
               "transparent line, drag start"}}) {
        Pianta t(R::FineCircuito);
        t.p.FScalaX = 0.5;
        t.v.AttacchiVisibili = 1;
        TEntitaRec& e = t.TreVertici(c.tipo);
        t.Dipingi();
        ControllaBordi(c.nome, c.area, true, [&](int x, int y) {
            t.v.AnnullaSelezione();
            switch (c.prova) {
            case Prova::Passaggio:
                if (t.p.CercaElemento(x, y, 0) != TPaintVettoriale::kVertice) return false;
                break;
            case Prova::Modo4:
                t.p.FModoPick = 4;
                if (!t.p.SelezionaInPunto(x, y, 0)) return false;
                break;
            case Prova::Trascinamento:
                t.v.MolecolaSelezionata = t.m;
                t.p.InizioTrascinamento(x, y);
                if (!t.p.FTrascinaVertice) return false;
                break;
            }
            return t.v.VerticeSelezionato == Pianta::Medio(e) && t.v.EntitaSelezionata == &e;
        });
    }

    // The grips of the picked pipe, painted: the square of the pick, less its right and
    // bottom edges, which a rectangle leaves out.
    Pianta t(R::FineCircuito);
    t.p.FScalaX = 0.5;
    t.TreVertici(T::LineaDoppia);
    t.v.MolecolaSelezionata = t.m;
    t.p.FUltimoPick = TPaintVettoriale::kVertice;
    t.Dipingi();
    std::vector<platform::Rect> maniglie;
    for (const platform::Operation& o : t.s.Operazioni())
        if (o.kind == platform::OperationKind::Rectangle && o.brush.color == platform::clRed)
            maniglie.push_back(o.rect);
    ASSERT_EQ(maniglie.size(), 3u);
    EXPECT_EQ(maniglie[1], (platform::Rect{107, 72, 115, 82}));
}

// The element pick of the plan editor: the first layer whose extents box (model units, edges
// included) holds the pixel. Layer 2 spans x -3..5 and y -2..4: pixels x 107 - 6 = 101 to
// 107 + 10 = 117, y 95 - 6 = 89 to 95 + 12 = 107; one pixel further is half a unit or a third
// of one outside.
TEST(BordiPick, LayerExtentsOfTheElementPick) {
    Pianta t(R::Semplice);
    t.v.LivelloMassimo = 3;
    auto& uno = t.v.EstensioniLivelli[1];
    uno.MinX = uno.MaxX = 500; // far off: only layer 2 is under the points
    uno.MinY = uno.MaxY = 500;
    auto& due = t.v.EstensioniLivelli[2];
    due.MinX = -3;
    due.MaxX = 5;
    due.MinY = -2;
    due.MaxY = 4;
    // Layer 3 lies under all of layer 2: layer 2 comes first.
    auto& tre = t.v.EstensioniLivelli[3];
    tre.MinX = tre.MinY = -100;
    tre.MaxX = tre.MaxY = 100;
    ControllaBordi("extents of layer 2", {101, 89, 117, 107}, true, [&](int x, int y) {
        int livello = -7;
        return t.p.LivelloInPunto(x, y, livello) && livello == 2;
    });

    // The same extents measured from the element's drawing: a molecule at (5, -4) with a
    // circle of radius 2 around (-6, 4), at (-1, 0), which gives the least x and y (-3, -2),
    // and a line from (-2, 4) to (0, 8), which gives the greatest (5, 4).
    Pianta m(R::Semplice);
    m.v.LivelloMassimo = 3;
    m.v.AggiungiMolecola(1, NuovaMolecola(500, 500))
        ->Entita.push_back(NuovaEntita(T::Punto, {}, 0, 0));
    TMolecolaRec* elemento = m.v.AggiungiMolecola(2, NuovaMolecola(5, -4));
    TC_VETTORIALE::AggiungiEntita(*elemento, NuovaEntita(T::Cerchio, {{2, 0}, {-6, 4}}));
    TC_VETTORIALE::AggiungiEntita(*elemento, NuovaEntita(T::Linea, {{-2, 4}, {0, 8}}));
    TC_VETTORIALE::AggiungiEntita(*m.v.AggiungiMolecola(3, NuovaMolecola(0, 0)),
                                  NuovaEntita(T::Rettangolo, {{-100, -100}, {100, 100}}));
    m.v.CalcolaEstensioni(0, 0);
    ControllaBordi("extents of layer 2 measured", {101, 89, 117, 107}, true, [&](int x, int y) {
        int livello = -7;
        return m.p.LivelloInPunto(x, y, livello) && livello == 2;
    });
}

// Pixels to model units and back at the control's corners and at halves: (x - 7 - 100) / 2
// and (y + 5 - 100) / 3; the other way round(2 x) + 107 and round(3 y) + 95, halves to even.
TEST(BordiPick, ScreenToModelAtTheEdges) {
    Pianta t(R::Semplice);
    struct Pixel {
        int x, y;
        double mx, my;
    };
    for (const Pixel& c : {Pixel{0, 0, -53.5, -95.0 / 3}, Pixel{199, 0, 46, -95.0 / 3},
                           Pixel{0, 199, -53.5, 104.0 / 3}, Pixel{199, 199, 46, 104.0 / 3},
                           Pixel{107, 95, 0, 0}, Pixel{108, 96, 0.5, 1.0 / 3}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        double mx = 1e9, my = 1e9;
        ASSERT_TRUE(t.p.SchermoAModello(c.x, c.y, mx, my));
        EXPECT_DOUBLE_EQ(mx, c.mx);
        EXPECT_DOUBLE_EQ(my, c.my);
        int x = -1, y = -1;
        ASSERT_TRUE(t.p.ModelloASchermo(mx, my, x, y));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    struct Modello {
        double mx, my;
        int x, y;
    };
    for (const Modello& c : {Modello{1.25, 0.5, 109, 97}, Modello{1.75, -0.5, 111, 93},
                             Modello{-1.25, 1.5, 105, 99}, Modello{-1.75, -1.5, 103, 91}}) {
        SCOPED_TRACE(testing::Message() << c.mx << ", " << c.my);
        int x = -1, y = -1;
        ASSERT_TRUE(t.p.ModelloASchermo(c.mx, c.my, x, y));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // Without a scale nothing is converted and the outputs stay.
    for (const bool suX : {true, false}) {
        Pianta z(R::Semplice);
        (suX ? z.p.FScalaX : z.p.FScalaY) = 0;
        double mx = 1.5, my = 2.5;
        EXPECT_FALSE(z.p.SchermoAModello(10, 10, mx, my));
        EXPECT_EQ(mx, 1.5);
        EXPECT_EQ(my, 2.5);
    }
}

// The rubber-band window is taken when it is more than 4 pixels wide and more than 4 high,
// dragged in any direction; a click takes the 32 x 32 square below and right of it.
TEST(BordiPick, RubberBandWindowSizes) {
    struct Caso {
        int x1, y1, x2, y2;
        bool secondo;
        bool presa;
        TPaintVettoriale::Finestra attesa;
    };
    const Caso casi[] = {
        {100, 100, 105, 106, true, true, {100, 100, 105, 106}},
        {105, 106, 100, 100, true, true, {100, 100, 105, 106}},
        {105, 100, 100, 106, true, true, {100, 100, 105, 106}},
        {100, 106, 105, 100, true, true, {100, 100, 105, 106}},
        {100, 100, 104, 106, true, false, {}},
        {100, 100, 105, 104, true, false, {}},
        {104, 106, 100, 100, true, false, {}},
        {105, 104, 100, 100, true, false, {}},
        {100, 104, 105, 100, true, false, {}},
        {104, 100, 100, 106, true, false, {}},
        {100, 100, 100, 100, true, false, {}},
        {30, 40, 0, 0, false, true, {30, 40, 62, 72}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")");
        Pianta t(R::Semplice);
        t.p.InizioFinestra(c.x1, c.y1);
        if (c.secondo) {
            t.p.FFinestra.x2 = c.x2;
            t.p.FFinestra.y2 = c.y2;
            t.p.FSecondoAngolo = true;
        }
        EXPECT_EQ(t.p.ValutaFinestra(), c.presa);
        EXPECT_EQ(t.p.FZoomFinestra, c.presa);
        EXPECT_EQ(t.p.FFinestra.x1, c.attesa.x1);
        EXPECT_EQ(t.p.FFinestra.y1, c.attesa.y1);
        EXPECT_EQ(t.p.FFinestra.x2, c.attesa.x2);
        EXPECT_EQ(t.p.FFinestra.y2, c.attesa.y2);
    }
    // Outside the rubber band a window of at least 3 pixels a side still zooms; a smaller one
    // leaves the scale and paints nothing.
    struct Piccola {
        int larghezza, altezza;
        bool zoom;
    };
    for (const Piccola& c : {Piccola{3, 3, true}, Piccola{2, 3, false}, Piccola{3, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.larghezza << " x " << c.altezza);
        Pianta t(R::Semplice);
        t.p.FZoomFinestra = true;
        t.p.FFinestra = {107, 95, 107 + c.larghezza, 95 + c.altezza};
        t.Dipingi();
        if (c.zoom) {
            // 3 pixels are 1.5 units on x and 1 on y: 160 pixels over 1.5 units.
            EXPECT_DOUBLE_EQ(t.p.FScalaX, 160 / 1.5);
        } else {
            EXPECT_EQ(t.p.FScalaX, 2);
        }
    }
}

// --- The CAD window's script painter ---

namespace {

// The script painter at 2 pixels a unit on both axes (it takes Zoom for both at every
// painting), centred at (100, 100), panned by (7, -5); the molecule at (5, -4) has its origin
// at (117, 87). Its pick radius is 4 pixels.
struct Copione {
    TPaintVettoriale1 p;
    SuperficieRegistrata s;
    TC_VETTORIALE& v = p.Modello();
    TMolecolaRec* m = nullptr;

    Copione() {
        p.ImpostaSuperficie(&s);
        p.ImpostaDimensioni(200, 200);
        s.Ridimensiona({200, 200});
        p.SetMioMetaCaricato(true);
        p.FRiadatta = false;
        p.ImpostaZoomSenzaRidisegno(2);
        p.SetScostaX(7);
        p.SetScostaY(-5);
        m = v.AggiungiMolecola(0, NuovaMolecola(5, -4));
    }
};

} // namespace

// Every entity type the script painter picks, and those it never picks, each alone:
//   points (3, 2) = (123, 91) in the square of half size 4;
//   rectangle and ellipse in the box of their two vertices, (6, 5) - (-2, 1) = (129, 97) -
//   (113, 89), and (0, -3) - (9, 2) = (117, 81) - (135, 91);
//   a line in its box grown by 4 on every side, whichever way it was drawn;
//   a circle of radius 3 (6 pixels) around (2, 1) = (121, 89);
//   polygons, polylines and double lines at each vertex: (4, -2) = (125, 83), half size 4.
TEST(BordiPick, EveryEntityOfTheScriptPainter) {
    struct Caso {
        const char* nome;
        std::function<TEntitaRec()> entita;
        AreaPick area;
        bool presa;
        bool vertice;
    };
    const AreaPick punto{119, 87, 127, 95};
    const AreaPick scatola{113, 89, 129, 97};
    const AreaPick medio{121, 79, 129, 87};
    auto alPunto = [](std::int16_t tipo) { return [tipo] { return NuovaEntita(tipo, {}, 3, 2); }; };
    auto inScatola = [](std::int16_t tipo) {
        return [tipo] { return NuovaEntita(tipo, {{6, 5}, {-2, 1}, {6, 1}, {-2, 5}}); };
    };
    auto treVertici = [](std::int16_t tipo) {
        return [tipo] { return NuovaEntita(tipo, {{30, 30}, {4, -2}, {-30, -30}}); };
    };
    const Caso casi[] = {
        {"MOVETO", alPunto(T::MoveTo), punto, true, false},
        {"LINETO", alPunto(T::LineTo), punto, true, false},
        {"text with its font", alPunto(T::TestoFont), punto, true, false},
        {"FLOODFILL", alPunto(T::FloodFill), punto, true, false},
        {"PUNTO", alPunto(T::Punto), punto, true, false},
        {"TESTO", alPunto(T::Testo), punto, true, false},
        {"RETTANGOLO",
         [] {
             return NuovaEntita(T::Rettangolo, {{6, 5}, {-2, 1}});
         },
         scatola, true, false},
        {"ELLISSE",
         [] {
             return NuovaEntita(T::Ellisse, {{0, -3}, {9, 2}});
         },
         {117, 81, 135, 91},
         true,
         false},
        {"LINEA",
         [] {
             return NuovaEntita(T::Linea, {{6, 5}, {-2, 1}});
         },
         {109, 85, 133, 101},
         true,
         false},
        {"LINEA drawn from its top-left",
         [] {
             return NuovaEntita(T::Linea, {{-2, 1}, {6, 5}});
         },
         {109, 85, 133, 101},
         true,
         false},
        {"LINEA the other diagonal",
         [] {
             return NuovaEntita(T::Linea, {{-2, 5}, {6, 1}});
         },
         {109, 85, 133, 101},
         true,
         false},
        {"CERCHIO",
         [] {
             return NuovaEntita(T::Cerchio, {{3, 0}, {2, 1}});
         },
         {115, 83, 127, 95},
         true,
         false},
        {"CERCHIO of negative radius",
         [] {
             return NuovaEntita(T::Cerchio, {{-3, 0}, {2, 1}});
         },
         {115, 83, 127, 95},
         true,
         false},
        {"POLIGONO", treVertici(T::Poligono), medio, true, true},
        {"POLILINEA", treVertici(T::Polilinea), medio, true, true},
        {"LINEADOPPIA", treVertici(T::LineaDoppia), medio, true, true},
        {"LINEATRASPARENTE", treVertici(T::LineaTrasparente), medio, false, false},
        {"ARCO", inScatola(T::Arco), scatola, false, false},
        {"CORDA", inScatola(T::Corda), scatola, false, false},
        {"BEZIER", treVertici(T::Bezier), medio, false, false},
        {"curve data", treVertici(T::CurvaDati), medio, false, false},
        {"dashed line", inScatola(T::LineaTratteggiata), scatola, false, false},
        {"BSPLINE", treVertici(T::BSpline), medio, false, false},
        {"CURVA", treVertici(T::Curva), medio, false, false},
        {"PENNA", alPunto(T::Penna), punto, false, false},
        {"BRUSH", alPunto(T::Brush), punto, false, false},
        {"FONT", alPunto(T::Font), punto, false, false},
    };
    for (const Caso& c : casi) {
        Copione t;
        TEntitaRec& e = *TC_VETTORIALE::AggiungiEntita(*t.m, c.entita());
        if (e.Tipo == T::LineaDoppia) TC_VETTORIALE::InizializzaLineaDoppia(&e);
        t.p.Disegna(TPaintVettoriale::kTuttiLivelli);
        ControllaBordi(c.nome, c.area, c.presa, [&](int x, int y) {
            t.v.AnnullaSelezione();
            if (t.p.CercaElemento(x, y, 0) != TPaintVettoriale1::kEntita) return false;
            return t.v.MolecolaSelezionata == t.m && t.v.EntitaSelezionata == &e &&
                   t.v.VerticeSelezionato == (c.vertice ? &*std::next(e.Vertici.begin()) : nullptr);
        });
    }
}
