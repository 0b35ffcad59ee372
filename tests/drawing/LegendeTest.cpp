// Legends, labels and sheet texts: their layout per code, their texts in both unit systems,
// the toggles and deletes, the refreshes and the sheet frame.

#include "drawing/Vettoriale.h"

#include "Costruttori.h"
#include "model/Vocabolario.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int L = 1;

// An entity as one line: type, tag, then the point, height, bold flag and text of a text, or
// the vertices of anything else.
std::string Descrivi(const TEntitaRec& e) {
    std::ostringstream s;
    s << e.Tipo << " " << e.Tag;
    if (e.Tipo == TipoEntita::TestoFont) {
        s << " (" << e.X << "," << e.Y << ") h" << e.Font->Altezza << (e.Font->Grassetto ? "b" : "")
          << " '" << e.Testo << "'";
    } else {
        for (const TVerticeRec& v : e.Vertici) s << " (" << v.X << "," << v.Y << ")";
    }
    return s.str();
}

std::vector<std::string> Descrivi(const TMolecolaRec& m) {
    std::vector<std::string> righe;
    for (const TEntitaRec& e : m.Entita) righe.push_back(Descrivi(e));
    return righe;
}

// Every legend text is black Arial with no style but bold.
void VerificaFont(const TMolecolaRec& m) {
    for (const TEntitaRec& e : m.Entita) {
        if (e.Tipo != TipoEntita::TestoFont) continue;
        EXPECT_EQ(e.Font->Nome, "Arial");
        EXPECT_EQ(e.Font->Colore, clBlack);
        EXPECT_FALSE(e.Font->Corsivo || e.Font->Sottolineato || e.Font->Barrato);
    }
}

std::string Testo(TMolecolaRec* m, std::int32_t tag) {
    const TEntitaRec* e = TC_VETTORIALE::CercaEntita(m, tag);
    return e ? e->Testo : "<assente>";
}

// Circuit 1 a radiator with every text, circuit 2 a fan coil whose power and size are not shown.
void DatiCircuiti(TC_VETTORIALE& v) {
    v.DatiCircuiti[1] = {"E001", "12Radiatore", 1234.4,   85.2, 960,
                         "4",    "16x2 \t ",    "Cucina", "1",  2};
    v.DatiCircuiti[2] = {"V001", "Ventilconvettore", -1, 300, 0, "N", "20x2", "Soggiorno", "2a", 1};
}

// An element drawn in layer L: the body 100 at (50, 40) with the transparent lines of the trunk
// and `rami` branches, the pipes, the terminals 101.. at (30 + 40 (k - 1), 10), the trunk 14 and
// its end 114 at (50, 73).
void Elemento(TC_VETTORIALE& v, int rami) {
    v.LivelloCorrente = L;
    v.LivelloMassimo = L;
    TMolecolaRec* corpo = v.AggiungiMolecola(L, NuovaMolecola(50, 40, 100));
    for (int j = 0; j <= rami; ++j)
        TC_VETTORIALE::AggiungiEntita(
            *corpo, NuovaEntita(TipoEntita::LineaTrasparente, {{4.0 * j, -3}, {4.0 * j, -5}}));
    for (int k = 1; k <= rami; ++k) {
        TMolecolaRec* t = v.AggiungiMolecola(L, NuovaMolecola(30 + 40 * (k - 1), 10, 100 + k));
        TC_VETTORIALE::AggiungiEntita(
            *t, NuovaEntita(TipoEntita::Poligono, {{-7, -3}, {7, -3}, {7, 3}, {-7, 3}}));
        v.AggiungiMolecola(L, NuovaMolecola(50, 40, k));
    }
    v.AggiungiMolecola(L, NuovaMolecola(50, 40, 14));
    v.AggiungiMolecola(L, NuovaMolecola(50, 73, 114));
    v.ImpostaCircuiti(rami + 1, 100, 114);
    v.AssociaDerivazioni(rami + 1, L);
}

DatiLegendaCollettore Collettore(int sistema) {
    DatiLegendaCollettore d;
    d.NumeroCollettore = 7;
    d.Portata = 350.2;
    // 1000 mm c.a. in kPa: 1000 / 101.972 = 9.80661358.
    d.Pressione = sistema == 0 ? 1000 : 9.80661358;
    d.Maschera = MascheraNumero(sistema) + " " + UnitaPressione(sistema);
    d.TestoBreve = " 16";
    d.NumeroNodo = 3;
    return d;
}

struct Legende : ::testing::Test {
    TC_VETTORIALE v;
    void SetUp() override {
        Elemento(v, 2);
        DatiCircuiti(v);
    }
    TMolecolaRec* M(std::int32_t numero) { return v.CercaMolecola(numero, L); }
    TMolecolaRec* C(std::int32_t codice, std::int32_t numero = -1) {
        return v.CercaMolecolaCodice(L, codice, numero);
    }
    TAssociazioniLivelloRec& A() { return v.Associazioni[L]; }
    TAssociazioneRec& Voce(int j) { return A().Voci[j]; }
    std::size_t Molecole() { return v.Molecole(L).size(); }
};

struct Disposizione {
    const char* nome;
    std::int32_t codice;
    std::int32_t numero;
    double x, y;
    std::vector<std::string> entita;
};

void Verifica(TMolecolaRec* m, const Disposizione& d) {
    SCOPED_TRACE(d.nome);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Codice, d.codice);
    EXPECT_EQ(m->Numero, d.numero);
    EXPECT_EQ(m->Ruolo, RuoloMolecola::Legenda);
    EXPECT_EQ(m->X, d.x);
    EXPECT_EQ(m->Y, d.y);
    EXPECT_EQ(Descrivi(*m), d.entita);
    VerificaFont(*m);
}

} // namespace

// The layouts of the legend table, worked from the anchors: terminal 101 at (30, 10) gives the
// circuit anchor (40, 20); the body at (50, 40), the trunk end at (50, 73).
TEST_F(Legende, CircuitLegendsLaidOutByCode) {
    TOpzioniLegendeCircuito tutte{1, true, true, true, true};
    ASSERT_TRUE(v.AssegnaCircuito(M(101), 1, tutte));
    TOpzioniLegendeCircuito piccola{0, true, false, false, true};
    ASSERT_TRUE(v.AssegnaCircuito(M(102), 2, piccola));

    const Disposizione attese[] = {
        {"1000 grande",
         1000,
         1,
         40,
         20,
         {"3 -1 (-10,-10) (10,10)", "8 998 (0,-6) h4 '12Radiatore'", "8 997 (0,-2) h4 '1234 W'",
          "8 996 (0,2) h4 '960 mm'", "8 995 (0,6) h4 'Reg= 4'", "3 2000 (-10,-15) (-6,-10)",
          "8 985 (-8,-12.5) h4 '1'"}},
        {"1001",
         1001,
         1,
         60,
         20,
         {"3 -1 (-7,-4.5) (7,4.5)", "8 994 (0,-2) h4 '16x2'", "8 993 (0,2) h4 '85 l/h'",
          "3 2001 (-7,-9.5) (-3,-4.5)", "8 984 (-5,-7) h4 '1'"}},
        // With the room code label the name label sits 10 units lower.
        {"1006 con codice", 1006, 1, 40, 55, {"3 2006 (-13,-3) (13,3)", "8 987 (0,0) h4 'Cucina'"}},
        {"1005", 1005, 1, 40, 45, {"4 2005 (4,0) (0,0)", "8 983 (0,0) h5b '1'"}},
        // Terminal 102 at (70, 10): anchor (80, 20).
        {"1000 piccola",
         1000,
         2,
         80,
         20,
         {"3 -1 (-10,-4.5) (10,4.5)", "8 998 (0,-2) h4 'Ventilconvettore'",
          "8 995 (0,2) h4 'Reg= N'", "3 2000 (-10,-9.5) (-6,-4.5)", "8 985 (-8,-7) h4 '2'"}},
        {"1006 sola", 1006, 2, 80, 45, {"3 2006 (-13,-3) (13,3)", "8 987 (0,0) h4 'Soggiorno'"}},
    };
    for (const Disposizione& d : attese) Verifica(C(d.codice, d.numero), d);

    // The entries hold them; circuit 2 asked for neither the pipe legend nor the room code.
    EXPECT_EQ(Voce(2).LegendaTerminale, C(1000, 1));
    EXPECT_EQ(Voce(2).LegendaTubo, C(1001, 1));
    EXPECT_EQ(Voce(2).EtichettaNomeLocale, C(1006, 1));
    EXPECT_EQ(Voce(2).EtichettaCodiceLocale, C(1005, 1));
    EXPECT_EQ(Voce(3).LegendaTerminale, C(1000, 2));
    EXPECT_EQ(Voce(3).LegendaTubo, nullptr);
    EXPECT_EQ(Voce(3).EtichettaCodiceLocale, nullptr);
    EXPECT_EQ(C(1001, 2), nullptr);

    // Without options no legend is made, as before.
    const std::size_t prima = Molecole();
    v.SganciaSlot(3);
    ASSERT_TRUE(v.AssegnaCircuito(M(102), 2));
    EXPECT_EQ(Molecole(), prima - 2);

    // Giving an entry its legends again replaces them instead of leaving the old ones behind.
    ASSERT_TRUE(v.AssegnaCircuito(M(101), 1, tutte));
    EXPECT_EQ(Molecole(), prima - 2);
    EXPECT_EQ(Voce(2).LegendaTerminale, C(1000, 1));
}

// A room label with nothing to show is not made: a room without a title gets no title box, one
// without a code no code circle. A label that would cover the element's symbol or its main
// legend goes above the terminal, the name label above the code label, unless it would cover
// them there too.
TEST_F(Legende, RoomLabelsShowSomethingAndClearTheElement) {
    TOpzioniLegendeCircuito locale{0, true, true, false, false};
    v.DatiCircuiti[1].NomeLocale = "   ";
    v.DatiCircuiti[1].CodiceLocale = "";
    v.DatiCircuiti[2].CodiceLocale = "";
    const std::size_t prima = Molecole();
    ASSERT_TRUE(v.AssegnaCircuito(M(101), 1, locale));
    EXPECT_EQ(Molecole(), prima);
    EXPECT_EQ(Voce(2).EtichettaNomeLocale, nullptr);
    EXPECT_EQ(Voce(2).EtichettaCodiceLocale, nullptr);
    // Only the title: the name label at the anchor (80, 45) of terminal 102.
    ASSERT_TRUE(v.AssegnaCircuito(M(102), 2, locale));
    EXPECT_EQ(C(1005, 2), nullptr);
    ASSERT_NE(C(1006, 2), nullptr);
    EXPECT_EQ(C(1006, 2)->X, 80);
    EXPECT_EQ(C(1006, 2)->Y, 45);

    struct Caso {
        const char* nome;
        std::vector<std::pair<double, double>> corpo; // the body's outline about (50, 40)
        bool legenda;                                 // the main legend over the place
        double yCodice, yNome;
    };
    const Caso casi[] = {
        // Terminal 101 at (30, 10): labels at (40, 45) and (40, 55) below, else at (40, -2)
        // and (40, -12) above.
        {"lontano", {{-5, 30}, {5, 30}, {5, 35}, {-5, 35}}, false, 45, 55},
        {"sul corpo", {{-30, -2}, {30, -2}, {30, 20}, {-30, 20}}, false, -2, -12},
        {"sulla legenda", {{-5, 30}, {5, 30}, {5, 35}, {-5, 35}}, true, -2, -12},
        {"ovunque", {{-40, -60}, {40, -60}, {40, 30}, {-40, 30}}, false, 45, 55},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TC_VETTORIALE e;
        Elemento(e, 2);
        DatiCircuiti(e);
        TMolecolaRec* corpo = e.CercaMolecola(100, L);
        TEntitaRec sagoma = NuovaEntita(TipoEntita::Poligono, {});
        for (auto [x, y] : c.corpo) TC_VETTORIALE::AggiungiVertice(sagoma, x, y);
        TC_VETTORIALE::AggiungiEntita(*corpo, std::move(sagoma));
        if (c.legenda) {
            e.ImpostaLegendaCollettore(Collettore(0));
            ASSERT_TRUE(e.CreaLegendaCollettore());
            e.CercaMolecolaCodice(L, 1002, -1)->X = 40;
            e.CercaMolecolaCodice(L, 1002, -1)->Y = 50;
            DatiCircuiti(e); // the manifold's data cleared the circuits'
        }
        ASSERT_TRUE(e.AssegnaCircuito(e.CercaMolecola(101, L), 1, locale));
        const TMolecolaRec* codice = e.CercaMolecolaCodice(L, 1005, 1);
        const TMolecolaRec* nome = e.CercaMolecolaCodice(L, 1006, 1);
        ASSERT_TRUE(codice && nome);
        EXPECT_EQ(codice->X, 40);
        EXPECT_EQ(codice->Y, c.yCodice);
        EXPECT_EQ(nome->X, 40);
        EXPECT_EQ(nome->Y, c.yNome);
    }
}

// A legend with texts, all blank, has nothing to show; one with a text to show, or with no text
// at all, or a molecule that is no legend, is shown.
TEST(LegendaVuota, OnlyALegendWhoseTextsAreAllBlank) {
    const auto molecola = [](std::uint8_t ruolo, std::vector<const char*> testi) {
        TMolecolaRec m = NuovaMolecola(0, 0, 1, 1006);
        m.Ruolo = ruolo;
        TC_VETTORIALE::AggiungiEntita(m, NuovaEntita(TipoEntita::Rettangolo, {{-13, -3}, {13, 3}}));
        for (const char* t : testi)
            TC_VETTORIALE::AggiungiTesto(&m, 987, 0, 0, t, "Arial", 4, -1, false, false, false,
                                         false);
        return m;
    };
    EXPECT_TRUE(TC_VETTORIALE::LegendaVuota(molecola(RuoloMolecola::Legenda, {""})));
    EXPECT_TRUE(TC_VETTORIALE::LegendaVuota(molecola(RuoloMolecola::Legenda, {"  ", ""})));
    EXPECT_FALSE(TC_VETTORIALE::LegendaVuota(molecola(RuoloMolecola::Legenda, {"", "Bagno"})));
    EXPECT_FALSE(TC_VETTORIALE::LegendaVuota(molecola(RuoloMolecola::Legenda, {})));
    EXPECT_FALSE(TC_VETTORIALE::LegendaVuota(molecola(RuoloMolecola::Semplice, {""})));
}

TEST_F(Legende, ElementLegendsLaidOutByCode) {
    v.ImpostaLegendaCollettore(Collettore(0));
    ASSERT_TRUE(v.CreaLegendaCollettore());
    ASSERT_TRUE(v.CreaLegendeNodo());
    Verifica(C(1002), {"1002",
                       1002,
                       -1,
                       72,
                       40,
                       {"3 -1 (-10,-10) (10,10)", "8 992 (0,-6) h4 ''", "8 991 (0,-2) h4 '350 l/h'",
                        "8 990 (0,2) h4 '1000 mm c.a.'", "3 2002 (-10,-15) (-2,-10)",
                        "8 989 (-6,-12.5) h4 'C7'"}});
    Verifica(C(1003), {"1003", 1003, -1, 62, 73, {"3 2003 (-4,-3) (4,3)", "8 988 (0,0) h4 'N03'"}});
    Verifica(C(1004),
             {"1004",
              1004,
              -1,
              62,
              93,
              {"3 2004 (-7,-4.5) (7,4.5)", "8 987 (0,-2) h4 'N03-C07'", "8 986 (0,2) h4 '16'"}});
    EXPECT_EQ(A().LegendaPrincipale, C(1002));
    EXPECT_EQ(A().TerzaLegenda, C(1003));
    EXPECT_EQ(A().SecondaLegenda, C(1004));

    // Generator and pipe run: one circuit, the trunk end 114 at (50, 73) is also the second
    // reference.
    TC_VETTORIALE g;
    Elemento(g, 0);
    g.ImpostaLegendaGeneratore({"GEN01", 2500, 4.5, 26.3, 0, {}, true});
    ASSERT_TRUE(g.CreaLegendaCaldaia());
    Verifica(g.CercaMolecolaCodice(L, 1007, -1),
             {"1007",
              1007,
              -1,
              72,
              73,
              {"3 -1 (-10,-10) (10,10)", "8 981 (0,-6) h4 'GEN01'", "8 980 (0,-2) h4 '2.50 m³/h'",
               "8 979 (0,2) h4 '4500 mm c.a.'"}});
    Verifica(g.CercaMolecolaCodice(L, 1008, -1),
             {"1008",
              1008,
              -1,
              62,
              93,
              {"3 2007 (-7,-4.5) (7,4.5)", "8 978 (0,-2) h4 'Tubo CA'", "8 977 (0,2) h4 ' 26'"}});
    EXPECT_EQ(g.Associazioni[L].LegendaPrincipale, g.CercaMolecolaCodice(L, 1007, -1));
    EXPECT_EQ(g.Associazioni[L].SecondaLegenda, g.CercaMolecolaCodice(L, 1008, -1));

    TC_VETTORIALE t;
    Elemento(t, 0);
    t.DatiLegenda = {640.4, 0, "", 0, " 20", "3:7", {}};
    ASSERT_TRUE(t.CreaLegendaTronco());
    Verifica(t.CercaMolecolaCodice(L, 1009, -1),
             {"1009",
              1009,
              -1,
              62,
              73,
              {"3 2009 (-7,-4.5) (7,4.5)", "8 974 (0,-2) h4 ' 20'", "8 975 (0,2) h4 '640 l/h'",
               "3 2008 (-7,-9.5) (-3,-4.5)", "8 976 (-5,-7) h4 '3:7'"}});
}

TEST_F(Legende, TextsInBothUnitSystems) {
    struct Caso {
        int sistema;
        const char* collettore; // the manifold's second value
        const char* generatore; // the pump head
    };
    // 1000 mm c.a. are 1000 / 101.972 = 9.807 kPa; a head of 4.5 m is 4500 mm c.a., or
    // 4500 / 101.972 = 44.130 kPa.
    for (const Caso& c :
         {Caso{0, "1000 mm c.a.", "4500 mm c.a."}, Caso{1, "9.81 kPa", "44.13 kPa"}}) {
        SCOPED_TRACE(c.sistema);
        TC_VETTORIALE m;
        Elemento(m, 1);
        m.ImpostaLegendaCollettore(Collettore(c.sistema));
        ASSERT_TRUE(m.CreaLegendaCollettore());
        EXPECT_EQ(Testo(m.CercaMolecolaCodice(L, 1002, -1), 990), c.collettore);

        TC_VETTORIALE g;
        Elemento(g, 0);
        // 2500 l/h are 2.5 m³/h, whatever the unit system.
        g.ImpostaLegendaGeneratore({"GEN01", 2500, 4.5, 26, c.sistema, {}, true});
        EXPECT_DOUBLE_EQ(g.DatiLegenda.PrimoValore, 2.5);
        ASSERT_TRUE(g.CreaLegendaCaldaia());
        EXPECT_EQ(Testo(g.CercaMolecolaCodice(L, 1007, -1), 980), "2.50 m³/h");
        EXPECT_EQ(Testo(g.CercaMolecolaCodice(L, 1007, -1), 979), c.generatore);
    }
}

// Values large enough that a conversion constant wrong in its fifth digit shows in the text:
// a head of 123.456 m is 123456 mm c.a., or 123456 / 101.972 = 1210.6853 kPa (101.982 would
// give 1210.57); 1,234,567 l/h are 1234.567 m³/h.
TEST_F(Legende, LargeValuesShowEveryDigitOfTheConversion) {
    struct Caso {
        int sistema;
        const char* prevalenza;
    };
    for (const Caso& c : {Caso{0, "123456 mm c.a."}, Caso{1, "1210.69 kPa"}}) {
        SCOPED_TRACE(c.sistema);
        TC_VETTORIALE g;
        Elemento(g, 0);
        g.ImpostaLegendaGeneratore({"GEN01", 1234567, 123.456, 26, c.sistema, {}, true});
        EXPECT_NEAR(g.DatiLegenda.SecondoValore, c.sistema == 0 ? 123456 : 1210.6853, 5e-5);
        ASSERT_TRUE(g.CreaLegendaCaldaia());
        EXPECT_EQ(Testo(g.CercaMolecolaCodice(L, 1007, -1), 980), "1234.57 m³/h");
        EXPECT_EQ(Testo(g.CercaMolecolaCodice(L, 1007, -1), 979), c.prevalenza);
    }
}

TEST_F(Legende, ManifoldLegendDataReachesTheDrawing) {
    // A description left by a generator does not show in a manifold's legend.
    v.DatiLegenda.Descrizione = "GEN01";
    v.DatiCircuiti[5].NomeCorpo = "vecchio";
    DatiLegendaCollettore d = Collettore(1);
    d.Circuiti = {{"E001", "12Radiatore", 1500, 80, 960, " 4 ", "16x2", "Cucina", "1", 2},
                  {"V002", "Ventilconvettore 2 k", -1, 82, 0, " 4 ", "0", "Sala", "2", 4}};
    CollettoreLegenda& disegno = v;
    disegno.ImpostaLegendaCollettore(d);
    EXPECT_EQ(A().NumeroElemento, 7);
    EXPECT_EQ(v.DatiLegenda.PrimoValore, 350.2);
    EXPECT_DOUBLE_EQ(v.DatiLegenda.SecondoValore, 9.80661358); // 1000 mm c.a. in kPa
    EXPECT_EQ(v.DatiLegenda.Maschera, "#########.## kPa");
    EXPECT_EQ(v.DatiLegenda.TestoBreve, " 16");
    EXPECT_EQ(v.DatiLegenda.NumeroNodo, 3);
    EXPECT_EQ(v.DatiLegenda.Descrizione, "");
    EXPECT_EQ(v.DatiCircuiti[1].NomeCorpo, "12Radiatore");
    EXPECT_EQ(v.DatiCircuiti[1].Dimensione, 960);
    EXPECT_EQ(v.DatiCircuiti[2].CodiceCorpo, "V002");
    EXPECT_EQ(v.DatiCircuiti[2].Potenza, -1);
    EXPECT_EQ(v.DatiCircuiti[2].DiametroTubo, "0");
    EXPECT_EQ(v.DatiCircuiti[2].CodiceAttacco, 4);
    // Circuits beyond the branches keep nothing of an earlier manifold.
    EXPECT_EQ(v.DatiCircuiti[5].NomeCorpo, "");
    EXPECT_EQ(v.DatiCircuiti[3].CodiceCorpo, "");
}

TEST_F(Legende, TogglesBuildAndDeleteInTurn) {
    v.ImpostaLegendaCollettore(Collettore(0));
    const std::size_t prima = Molecole();

    // Twice leaves the layer as it was.
    EXPECT_TRUE(v.CreaLegendaCollettore());
    EXPECT_EQ(Molecole(), prima + 1);
    EXPECT_FALSE(v.CreaLegendaCollettore());
    EXPECT_EQ(Molecole(), prima);
    EXPECT_EQ(A().LegendaPrincipale, nullptr);
    EXPECT_EQ(C(1002), nullptr);

    EXPECT_TRUE(v.CreaLegendeNodo());
    EXPECT_EQ(Molecole(), prima + 2);
    // One of the two is enough for the toggle to delete what is there.
    TMolecolaRec* terza = A().TerzaLegenda;
    v.CancellaMolecola(terza);
    EXPECT_FALSE(v.CreaLegendeNodo());
    EXPECT_EQ(Molecole(), prima);
    EXPECT_EQ(A().SecondaLegenda, nullptr);

    // Deleting what is not there is false; what is there, true.
    EXPECT_FALSE(v.CancellaLegendaCollettore());
    EXPECT_FALSE(v.CancellaLegendeTuboNodoCT());
    EXPECT_FALSE(v.CancellaLegendaTronco());
    EXPECT_FALSE(v.CancellaLegendeCaldaia());
    v.CreaLegendaCollettore();
    v.CreaLegendeNodo();
    EXPECT_TRUE(v.CancellaLegendaCollettore());
    EXPECT_TRUE(v.CancellaLegendeTuboNodoCT());
    EXPECT_EQ(Molecole(), prima);

    // Generator: with both legends present one call deletes both, the next builds both; one
    // of them alone is deleted too.
    TC_VETTORIALE g;
    Elemento(g, 0);
    const std::size_t base = g.Molecole(L).size();
    EXPECT_TRUE(g.CreaLegendaCaldaia());
    EXPECT_EQ(g.Molecole(L).size(), base + 2);
    EXPECT_FALSE(g.CreaLegendaCaldaia());
    EXPECT_EQ(g.Molecole(L).size(), base);
    EXPECT_EQ(g.Associazioni[L].LegendaPrincipale, nullptr);
    EXPECT_EQ(g.Associazioni[L].SecondaLegenda, nullptr);
    EXPECT_TRUE(g.CreaLegendaCaldaia());
    TMolecolaRec* principale = g.Associazioni[L].LegendaPrincipale;
    g.CancellaMolecola(principale);
    EXPECT_FALSE(g.CreaLegendaCaldaia());
    EXPECT_EQ(g.Molecole(L).size(), base);
    EXPECT_TRUE(g.CreaLegendaCaldaia());
    EXPECT_TRUE(g.CancellaLegendeCaldaia());
    EXPECT_EQ(g.Molecole(L).size(), base);

    // Pipe run: found by its code alone.
    EXPECT_TRUE(g.CreaLegendaTronco());
    g.CercaMolecolaPerCodice(1009, L)->Numero = 12;
    EXPECT_FALSE(g.CreaLegendaTronco());
    EXPECT_EQ(g.CercaMolecolaPerCodice(1009, L), nullptr);
    EXPECT_TRUE(g.CreaLegendaTronco());
    EXPECT_TRUE(g.CancellaLegendaTronco());
}

TEST_F(Legende, TogglesWithoutAnchorsBuildNothing) {
    TC_VETTORIALE vuoto;
    vuoto.LivelloCorrente = L;
    vuoto.AggiungiMolecola(L, NuovaMolecola(0, 0, 500));
    EXPECT_FALSE(vuoto.CreaLegendaCollettore());
    EXPECT_FALSE(vuoto.CreaLegendeNodo());
    EXPECT_FALSE(vuoto.CreaLegendaCaldaia());
    EXPECT_FALSE(vuoto.CreaLegendaTronco());
    EXPECT_EQ(vuoto.Molecole(L).size(), 1u);
    // Outside the layers with associations nothing happens either.
    vuoto.LivelloCorrente = -1;
    EXPECT_FALSE(vuoto.CreaLegendaCollettore());
    EXPECT_FALSE(vuoto.CreaLegendaTronco());
}

TEST_F(Legende, DeletingTheSelection) {
    v.ImpostaLegendaCollettore(Collettore(0));
    DatiCircuiti(v);
    ASSERT_TRUE(v.AssegnaCircuito(M(101), 1, {0, true, false, true, true}));
    v.CreaLegendaCollettore();
    v.CreaLegendeNodo();
    TMolecolaRec* libero = v.NuovoTesto(5, 5);
    v.AggiungiMolecola(L, NuovaMolecola(0, 0, -1, 5555));
    v.AssegnaRuoliTestiLegende();

    struct Caso {
        const char* nome;
        TMolecolaRec* selezione;
        bool cancellata;
        TMolecolaRec** riferimento; // the association's reference that must be cleared
    };
    TMolecolaRec* nessuno = nullptr;
    const Caso casi[] = {
        {"testo libero", libero, true, &nessuno},
        {"testo incorniciato", v.CercaMolecolaPerCodice(5555, L), true, &nessuno},
        {"legenda principale", A().LegendaPrincipale, true, &A().LegendaPrincipale},
        {"seconda legenda", A().SecondaLegenda, true, &A().SecondaLegenda},
        {"terza legenda", A().TerzaLegenda, true, &A().TerzaLegenda},
        {"legenda del terminale", Voce(2).LegendaTerminale, true, &Voce(2).LegendaTerminale},
        {"legenda del tubo", Voce(2).LegendaTubo, true, &Voce(2).LegendaTubo},
        {"nome del locale", Voce(2).EtichettaNomeLocale, true, &Voce(2).EtichettaNomeLocale},
        {"terminale", M(101), false, &nessuno},
        {"corpo", M(100), false, &nessuno},
        {"nessuna", nullptr, false, &nessuno},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::size_t prima = Molecole();
        v.MolecolaSelezionata = c.selezione;
        EXPECT_EQ(v.CancellaSelezionata(), c.cancellata);
        EXPECT_EQ(Molecole(), c.cancellata ? prima - 1 : prima);
        if (c.cancellata) {
            EXPECT_EQ(v.MolecolaSelezionata, nullptr);
            EXPECT_EQ(*c.riferimento, nullptr);
        } else {
            EXPECT_EQ(v.MolecolaSelezionata, c.selezione);
        }
    }
    // A legend no association holds (a pipe run's) is not deleted this way.
    TC_VETTORIALE t;
    Elemento(t, 0);
    t.CreaLegendaTronco();
    t.MolecolaSelezionata = t.CercaMolecolaPerCodice(1009, L);
    EXPECT_FALSE(t.CancellaSelezionata());
}

TEST_F(Legende, RefreshRewritesTheTextsOfExistingLegends) {
    v.ImpostaLegendaCollettore(Collettore(0));
    DatiCircuiti(v);
    ASSERT_TRUE(v.AssegnaCircuito(M(101), 1, {1, true, true, true, true}));
    ASSERT_TRUE(v.AssegnaCircuito(M(102), 2, {0, true, false, false, true}));
    v.CreaLegendaCollettore();
    v.CreaLegendeNodo();
    // A text taken out of a legend is skipped.
    TMolecolaRec* tubo = C(1001, 1);
    tubo->Entita.remove_if([](const TEntitaRec& e) { return e.Tag == 993; });

    v.DatiCircuiti[1].NomeCorpo = "Piastra";
    v.DatiCircuiti[1].Potenza = -1;
    v.DatiCircuiti[1].DiametroTubo = "18x2 ";
    v.DatiCircuiti[1].NomeLocale = "Bagno";
    v.DatiCircuiti[1].CodiceLocale = "9";
    v.DatiCircuiti[2].Regolazione = "3";
    v.AggiornaTestiCircuiti();
    EXPECT_EQ(Testo(C(1000, 1), 998), "Piastra");
    EXPECT_EQ(Testo(C(1000, 1), 997), "");
    EXPECT_EQ(Testo(C(1000, 1), 996), "960 mm");
    EXPECT_EQ(Testo(C(1001, 1), 994), "18x2");
    EXPECT_EQ(Testo(C(1001, 1), 993), "<assente>");
    EXPECT_EQ(Testo(C(1006, 1), 987), "Bagno");
    EXPECT_EQ(Testo(C(1005, 1), 983), "9");
    EXPECT_EQ(Testo(C(1000, 2), 995), "Reg= 3");

    DatiLegendaCollettore d = Collettore(1);
    d.NumeroCollettore = 12;
    d.NumeroNodo = 4;
    d.TestoBreve = " 20 ";
    v.ImpostaLegendaCollettore(d);
    C(1002)->Ruolo = RuoloMolecola::Semplice;
    v.AggiornaTestiCollettore();
    EXPECT_EQ(C(1002)->Ruolo, RuoloMolecola::Legenda);
    EXPECT_EQ(Testo(C(1002), 990), "9.81 kPa");
    EXPECT_EQ(Testo(C(1002), 989), "C12");
    EXPECT_EQ(Testo(C(1003), 988), "N04");
    EXPECT_EQ(Testo(C(1004), 987), "N04-C12");
    EXPECT_EQ(Testo(C(1004), 986), "20");

    // Generator and pipe run, and the generator's refresh binds its two legends.
    TC_VETTORIALE g;
    Elemento(g, 0);
    g.ImpostaLegendaGeneratore({"GEN01", 2500, 4.5, 26, 0, {}, true});
    g.CreaLegendaCaldaia();
    g.CreaLegendaTronco();
    g.Associazioni[L].LegendaPrincipale = nullptr;
    g.ImpostaLegendaGeneratore({"GEN02", 1200, 3, 32, 1, {}, true});
    g.AggiornaTestiCaldaia();
    EXPECT_EQ(g.Associazioni[L].LegendaPrincipale, g.CercaMolecolaPerCodice(1007, L));
    EXPECT_EQ(Testo(g.CercaMolecolaPerCodice(1007, L), 981), "GEN02");
    EXPECT_EQ(Testo(g.CercaMolecolaPerCodice(1007, L), 980), "1.20 m³/h");
    EXPECT_EQ(Testo(g.CercaMolecolaPerCodice(1007, L), 979), "29.42 kPa");
    EXPECT_EQ(Testo(g.CercaMolecolaPerCodice(1008, L), 977), " 32");
    g.DatiLegenda = {99.6, 0, "", 0, "  8", "1:2", {}};
    g.AggiornaTestiTronco();
    EXPECT_EQ(Testo(g.CercaMolecolaPerCodice(1009, L), 974), "  8");
    EXPECT_EQ(Testo(g.CercaMolecolaPerCodice(1009, L), 975), "100 l/h");
    EXPECT_EQ(Testo(g.CercaMolecolaPerCodice(1009, L), 976), "1:2");
    // Without its legends the generator's refresh leaves no reference behind.
    g.CancellaLegendeCaldaia();
    g.Associazioni[L].LegendaPrincipale = g.CercaMolecola(100, L);
    g.AggiornaTestiCaldaia();
    EXPECT_EQ(g.Associazioni[L].LegendaPrincipale, nullptr);
}

TEST_F(Legende, AssociaSchemaRefreshesTheLegendsOfItsMode) {
    struct Caso {
        int modo;
        bool collettore, tronco, generatore;
    };
    for (const Caso& c : {Caso{TC_VETTORIALE::kSchemaCollettore, true, false, false},
                          Caso{TC_VETTORIALE::kSchemaTronco, false, true, false},
                          Caso{TC_VETTORIALE::kSchemaGeneratore, false, false, true}}) {
        SCOPED_TRACE(c.modo);
        TC_VETTORIALE e;
        Elemento(e, 1);
        e.ImpostaLegendaCollettore(Collettore(0));
        e.CreaLegendaCollettore();
        e.CreaLegendaTronco();
        e.CreaLegendaCaldaia();
        e.DatiLegenda.PrimoValore = 777;
        TBloccoAssegnazioni blocco;
        // Without the refresh nothing is rewritten.
        e.AssociaSchema(c.modo, blocco);
        EXPECT_EQ(Testo(e.CercaMolecolaPerCodice(1002, L), 991), "350 l/h");
        e.AssociaSchema(c.modo, blocco, true);
        EXPECT_EQ(Testo(e.CercaMolecolaPerCodice(1002, L), 991) == "777 l/h", c.collettore);
        EXPECT_EQ(Testo(e.CercaMolecolaPerCodice(1009, L), 975) == "777 l/h", c.tronco);
        EXPECT_EQ(Testo(e.CercaMolecolaPerCodice(1007, L), 980) == "777.00 m³/h", c.generatore);
    }
}

// A circuit moved by a terminal drag shows its number and data in its new place, and keeps them
// when the drawing is written and read back.
TEST_F(Legende, ATerminalDragRenumbersTheCircuitsAndTheDrawingKeepsThem) {
    DatiCircuiti(v);
    const TOpzioniLegendeCircuito tutte{1, true, true, true, true};
    ASSERT_TRUE(v.AssegnaCircuito(M(101), 1, tutte));
    ASSERT_TRUE(v.AssegnaCircuito(M(102), 2, tutte));
    TMolecolaRec* legendaA = Voce(2).LegendaTerminale; // near terminal 101
    TMolecolaRec* legendaB = Voce(3).LegendaTerminale; // near terminal 102

    v.MolecolaSelezionata = M(101);
    v.InizioSpostaTerminale();
    v.MolecolaSelezionata = M(102);
    v.FineSpostaTerminale();
    ASSERT_EQ(Voce(2).NumeroCircuito, 2);
    ASSERT_EQ(Voce(3).NumeroCircuito, 1);
    EXPECT_EQ(Testo(M(101), 999), "2");
    EXPECT_EQ(Testo(M(102), 999), "1");
    EXPECT_EQ(Testo(legendaA, 985), "2");
    EXPECT_EQ(Testo(legendaA, 998), "Ventilconvettore");
    EXPECT_EQ(Testo(Voce(2).LegendaTubo, 984), "2");
    EXPECT_EQ(Testo(Voce(2).EtichettaNomeLocale, 987), "Soggiorno");
    EXPECT_EQ(Testo(legendaB, 985), "1");
    EXPECT_EQ(legendaA->Numero, 2);
    EXPECT_EQ(legendaB->Numero, 1);
    const double xA = legendaA->X;

    // Written and read back, each entry finds the legend that stands by its terminal.
    TempDir dir;
    v.NomeFileTemp = dir / "layer.tmp";
    v.SalvaDisegnoTemp(L);
    TBloccoAssegnazioni blocco;
    for (int j = 1; j <= 14; ++j) blocco.Coppie[j].Circuito = Voce(j).NumeroCircuito;
    TC_VETTORIALE r;
    r.NomeFileTemp = v.NomeFileTemp;
    r.LivelloCorrente = L;
    r.LivelloMassimo = L;
    r.RicaricaDisegnoTemp(L);
    r.ImpostaCircuiti(3, 100, 114);
    r.AssociaDerivazioni(3, L);
    r.DatiCircuiti = v.DatiCircuiti;
    r.AssociaSchema(TC_VETTORIALE::kSchemaCollettore, blocco, true);
    ASSERT_NE(r.Associazioni[L].Voci[2].LegendaTerminale, nullptr);
    EXPECT_EQ(r.Associazioni[L].Voci[2].LegendaTerminale->X, xA);
    EXPECT_EQ(Testo(r.Associazioni[L].Voci[2].LegendaTerminale, 998), "Ventilconvettore");
    EXPECT_EQ(Testo(r.Associazioni[L].Voci[3].LegendaTerminale, 998), "12Radiatore");
}

TEST(Tavola, FrameTitleAndFreeText) {
    struct Caso {
        int tavola;
        const char* titolo;
    };
    for (const Caso& c : {Caso{2, "TAVOLA 01"}, Caso{11, "TAVOLA 10"}}) {
        TC_VETTORIALE v;
        v.AggiungiMolecola(0, NuovaMolecola(0, 0));
        v.AggiungiMolecola(0, NuovaMolecola(0, 0, 7));
        ASSERT_TRUE(v.CreaCorniceTavola(c.tavola));
        const TMolecolaRec& base = v.Molecole(0).front();
        EXPECT_EQ(Descrivi(base), (std::vector<std::string>{
                                      "9 0 (-210,-210) (310,-210) (310,210) (-210,210) (-210,-210)",
                                      std::string("8 1 (250,-190) h24 '") + c.titolo + "'"}));
        VerificaFont(base);
        EXPECT_TRUE(v.Molecole(0).back().Entita.empty());
    }
    // A sheet whose layer 0 is empty gets no frame, and nothing breaks.
    TC_VETTORIALE vuoto;
    vuoto.AggiungiMolecola(1, NuovaMolecola(0, 0));
    EXPECT_FALSE(vuoto.CreaCorniceTavola(2));
    EXPECT_TRUE(vuoto.Molecole(0).empty());
    EXPECT_TRUE(vuoto.Molecole(1).front().Entita.empty());

    TC_VETTORIALE v;
    v.LivelloCorrente = 3;
    TMolecolaRec* testo = v.NuovoTesto(12, -4);
    ASSERT_NE(testo, nullptr);
    EXPECT_EQ(testo, &v.Molecole(3).back());
    EXPECT_EQ(testo->Codice, 5556);
    EXPECT_EQ(testo->Numero, 0);
    EXPECT_EQ(testo->Ruolo, RuoloMolecola::TestoLibero);
    EXPECT_EQ(testo->X, 12);
    EXPECT_EQ(testo->Y, -4);
    EXPECT_EQ(Descrivi(*testo), (std::vector<std::string>{"3 2006 (-30,-6) (30,6)",
                                                          "8 555 (0,0) h10 'Nuovo testo'"}));
    VerificaFont(*testo);
    v.LivelloCorrente = 101;
    EXPECT_EQ(v.NuovoTesto(0, 0), nullptr);
}

// Results that are not of the element's data (a manifold calculation that stopped, a pipe run
// in error, generator totals resting on one) leave every legend text of a result empty and
// show the mark in the flow's place, both when the legends are made and when they are
// refreshed; the data (names, rooms, numbers, the manifold's Dpi) stay. The same legends with
// results show them all.
TEST_F(Legende, ResultsNotOfTheDataShowTheMarkAndNoOldNumbers) {
    struct Testo_ {
        std::int32_t codice, numero, tag;
        const char* calcolato; // with results
        const char* fermato;   // the calculation stopped
    };
    const Testo_ collettore[] = {
        {1002, -1, 991, "350 l/h", "E106"},
        {1002, -1, 990, "1000 mm c.a.", "1000 mm c.a."},
        {1002, -1, 989, "C7", "C7"},
        {1004, -1, 986, "16", ""},
        {1004, -1, 987, "N03-C07", "N03-C07"},
        {1000, 1, 998, "12Radiatore", ""},
        {1000, 1, 997, "1234 W", ""},
        {1000, 1, 996, "960 mm", ""},
        {1000, 1, 995, "Reg= 4", ""},
        {1000, 1, 985, "1", "1"},
        {1001, 1, 994, "16x2", ""},
        {1001, 1, 993, "85 l/h", ""},
        {1001, 1, 984, "1", "1"},
        {1006, 1, 987, "Cucina", "Cucina"},
        {1005, 1, 983, "1", "1"},
        {1000, 2, 998, "Ventilconvettore", "Ventilconvettore"},
        {1000, 2, 995, "Reg= N", ""},
        {1001, 2, 993, "300 l/h", ""},
    };
    for (const bool fermato : {false, true}) {
        SCOPED_TRACE(fermato ? "stopped" : "calculated");
        for (const bool rinfresco : {false, true}) {
            SCOPED_TRACE(rinfresco ? "refreshed" : "made");
            TC_VETTORIALE m;
            Elemento(m, 2);
            DatiLegendaCollettore d = Collettore(0);
            d.Circuiti = {
                {"E001", "12Radiatore", 1234.4, 85.2, 960, "4", "16x2", "Cucina", "1", 2},
                {"V001", "Ventilconvettore", -1, 300, 0, "N", "20x2", "Soggiorno", "2a", 1}};
            // The legends are made from the good data, then refreshed from the stopped.
            DatiLegendaCollettore stop = d;
            stop.Errore = "E106";
            stop.TestoBreve.clear();
            stop.Circuiti[0].NomeCorpo.clear();
            m.ImpostaLegendaCollettore(rinfresco || !fermato ? d : stop);
            const TOpzioniLegendeCircuito tutte{1, true, true, true, true};
            ASSERT_TRUE(m.AssegnaCircuito(m.CercaMolecola(101, L), 1, tutte));
            ASSERT_TRUE(m.AssegnaCircuito(m.CercaMolecola(102, L), 2, tutte));
            ASSERT_TRUE(m.CreaLegendaCollettore());
            ASSERT_TRUE(m.CreaLegendeNodo());
            if (rinfresco) {
                m.ImpostaLegendaCollettore(fermato ? stop : d);
                m.AggiornaTestiCollettore();
                m.AggiornaTestiCircuiti();
            }
            EXPECT_EQ(m.DatiCircuiti[1].Calcolato, !fermato);
            for (const Testo_& t : collettore)
                EXPECT_EQ(Testo(m.CercaMolecolaCodice(L, t.codice, t.numero), t.tag),
                          fermato ? t.fermato : t.calcolato)
                    << t.codice << "/" << t.numero << " " << t.tag;
        }
    }

    // Generator: totals resting on a stopped manifold; a pipe run in error keeping its size
    // (E103) or not (E150, no flow).
    struct Elemento_ {
        const char* nome;
        std::string errore;
        bool diametro;
        std::vector<std::pair<std::int32_t, std::int32_t>> codiciTag;
        std::vector<std::string> attesi;
    };
    const Elemento_ elementi[] = {
        {"generator with results",
         "",
         true,
         {{1007, 980}, {1007, 979}, {1007, 981}, {1008, 977}},
         {"2.50 m³/h", "4500 mm c.a.", "GEN01", " 26"}},
        {"generator on a stopped manifold",
         "E : C1",
         false,
         {{1007, 980}, {1007, 979}, {1007, 981}, {1008, 977}},
         {"E : C1", "", "GEN01", ""}},
        {"run with results",
         "",
         true,
         {{1009, 975}, {1009, 974}, {1009, 976}},
         {"640 l/h", " 20", "3:7"}},
        {"run in error, its size of its flow",
         "E103",
         true,
         {{1009, 975}, {1009, 974}, {1009, 976}},
         {"E103", " 20", "3:7"}},
        {"run without a flow",
         "E150",
         false,
         {{1009, 975}, {1009, 974}, {1009, 976}},
         {"E150", "", "3:7"}},
    };
    for (const Elemento_& e : elementi) {
        SCOPED_TRACE(e.nome);
        for (const bool rinfresco : {false, true}) {
            TC_VETTORIALE g;
            Elemento(g, 0);
            const bool generatore = e.codiciTag.front().first == 1007;
            const auto imposta = [&](const std::string& errore, bool diametro) {
                if (generatore)
                    g.ImpostaLegendaGeneratore({"GEN01", 2500, 4.5, 26, 0, errore, diametro});
                else
                    g.ImpostaLegendaTronco({"3:7", 640.4, 1000, 20, 0, errore, diametro});
            };
            imposta(rinfresco ? "" : e.errore, rinfresco || e.diametro);
            ASSERT_TRUE(generatore ? g.CreaLegendaCaldaia() : g.CreaLegendaTronco());
            if (rinfresco) {
                imposta(e.errore, e.diametro);
                if (generatore)
                    g.AggiornaTestiCaldaia();
                else
                    g.AggiornaTestiTronco();
            }
            for (std::size_t i = 0; i < e.attesi.size(); ++i)
                EXPECT_EQ(Testo(g.CercaMolecolaCodice(L, e.codiciTag[i].first, -1),
                                e.codiciTag[i].second),
                          e.attesi[i])
                    << e.codiciTag[i].second << (rinfresco ? " refreshed" : " made");
        }
    }
}
