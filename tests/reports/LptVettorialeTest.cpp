// The vector-drawing printer on the page recording: fit and centring, legends without
// legends and without texts, the pen after a pen entity, the supply and return pipes, texts,
// the wait window's levels, and the dash cutter. What each legend switch and each role gives
// is in the table of printed layers (LptVettorialeLivelliTest).

#include "reports/LptVettoriale.h"
#include "drawing/Costruttori.h"
#include "reports/Stampa.h"

#include "platform/ReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::clBlack;
using platform::clBlue;
using platform::clRed;
using platform::clWhite;
using platform::Operation;
using platform::OperationKind;
using platform::Point;

namespace {

// A wait window that keeps what it was told.
class AttesaRegistrata : public FinestraAttesa {
public:
    explicit AttesaRegistrata(std::vector<std::string>& log) : log_(log) {}

protected:
    void MostraDidascalia(const std::string& t) override { log_.push_back("D:" + t); }
    void MostraPercentuale(int p) override { log_.push_back("P:" + std::to_string(p)); }
    void MostraLivello(const std::string& t) override { log_.push_back(t); }

private:
    std::vector<std::string>& log_;
};

DatiStampa2D OpzioniProva() {
    DatiStampa2D o = DatiStampa2D::FromBytes(platform::Bytes(DatiStampa2D::Size));
    o.SpessoreContornoTerminale = 3;
    o.ColoreSfondoTerminale = 0x808080;
    o.ColoreValvole = 0xFFFF00;
    o.ColoreTestoTerminale = 0x000080;
    o.SpessoreTubo = 10;
    o.DistanzaARTubo = 0.5;
    o.AndataRitornoTubo = 0;
    o.LungPienoTubo = 8;
    o.LungVuotoTubo = 3;
    for (auto* l : {&o.LegendaTerminale, &o.LegendaTubo, &o.LegendaCollettore, &o.LegendaNodo,
                    &o.LegendaTronco, &o.LegendaCaldaia, &o.LegendaAmbiente})
        *l = {1, 1, 1};
    o.ColoreTestoLegTerminale = 0x008000;
    o.ColoreTestoLegTronco = 0x800080;
    o.ColoreSfondoCollettore = 0x00FFFF;
    o.ColoreSfondoCaldaia = 0x0000FF;
    o.ColoreSfondoLegenda = 0xF0FBFF;
    o.ColoreSfondoPianta = 0xC0C0C0;
    return o;
}

class LptVettorialeProva : public ::testing::Test {
protected:
    void SetUp() override {
        TLptVettoriale::ImpostaFabbricaFinestraAttesa(
            [this] { return std::make_unique<AttesaRegistrata>(attesa); });
        Ricomincia();
    }
    // A new report and printer.
    void Ricomincia() {
        lpt.reset();
        rp = std::make_unique<platform::ReportRecorder>(metrics);
        lpt = std::make_unique<TLptVettoriale>(*rp);
        lpt->Opzioni = OpzioniProva();
        lpt->Modello().CurveArrotondate = 0;
    }
    platform::ReportRecorder& R() { return *rp; }
    void TearDown() override { TLptVettoriale::ImpostaFabbricaFinestraAttesa({}); }

    TC_VETTORIALE& V() { return lpt->Modello(); }

    TMolecolaRec& Molecola(int livello, double x, double y, std::uint8_t ruolo = 0,
                           std::uint16_t codice = 1, std::int32_t numero = -1) {
        TMolecolaRec* m = V().AggiungiMolecola(livello, NuovaMolecola(x, y, numero, codice));
        m->Ruolo = ruolo;
        if (livello > V().LivelloMassimo) V().LivelloMassimo = livello;
        return *m;
    }
    static TEntitaRec& Entita(TMolecolaRec& m, TEntitaRec e) {
        return *TC_VETTORIALE::AggiungiEntita(m, std::move(e));
    }
    static TEntitaRec Testo(double x, double y, const std::string& testo, std::int32_t tag = 0) {
        TEntitaRec e = NuovaEntita(TipoEntita::TestoFont, {}, x, y, tag);
        e.Testo = testo;
        e.Font->Altezza = 10;
        return e;
    }

    // Prints layers 0..ultimo into the box and gives the page.
    const platform::ReportPage& Stampa(int x1, int y1, int x2, int y2, int ultimo = 1,
                                       bool senzaLegende = false, double rotazione = 0) {
        platform::ReportRecorder& r = R();
        r.Start();
        lpt->Stampa(r, static_cast<std::uint16_t>(x1), static_cast<std::uint16_t>(y1),
                    static_cast<std::uint16_t>(x2), static_cast<std::uint16_t>(y2),
                    static_cast<std::int16_t>(ultimo), senzaLegende, rotazione, false);
        return R().Document().pages.at(0);
    }

    std::vector<Operation> Op(OperationKind k) { return Operazioni(R().Document().pages.at(0), k); }

    platform::FixedReportMetrics metrics;
    std::unique_ptr<platform::ReportRecorder> rp;
    std::vector<std::string> attesa;
    std::unique_ptr<TLptVettoriale> lpt;
};

// ----- Fit and centring -----

TEST_F(LptVettorialeProva, UnDisegnoLargoSiAdattaAlRiquadroQuadratoEaQuelloLargo) {
    // A drawing twice as wide as high: (0, 0)-(200, 100).
    struct Caso {
        int x1, y1, x2, y2;
        Point da, a;
    };
    const Caso casi[] = {
        // Square 400 x 400: scale 2 by the width, centred vertically (100 above and below).
        {100, 100, 500, 500, {100, 200}, {500, 400}},
        // 800 x 400: scale 4 fills it.
        {100, 100, 900, 500, {100, 100}, {900, 500}},
        // 200 x 400: scale 1, centred vertically.
        {0, 0, 200, 400, {0, 150}, {200, 250}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.x2);
        Ricomincia();
        TMolecolaRec& m = Molecola(1, 0, 0);
        Entita(m, NuovaEntita(TipoEntita::Linea, {{0, 0}, {200, 100}}));
        Stampa(c.x1, c.y1, c.x2, c.y2);
        const auto linee = Op(OperationKind::Line);
        ASSERT_EQ(linee.size(), 1u);
        EXPECT_EQ(linee[0].points[0], c.da);
        EXPECT_EQ(linee[0].points[1], c.a);
    }
}

TEST_F(LptVettorialeProva, UnDisegnoSenzaAltezzaPrendeLaScalaDallaLarghezza) {
    TMolecolaRec& m = Molecola(1, 0, 0);
    Entita(m, NuovaEntita(TipoEntita::Linea, {{0, 0}, {100, 0}}));
    Stampa(0, 0, 400, 400);
    const auto linee = Op(OperationKind::Line);
    ASSERT_EQ(linee.size(), 1u);
    // Scale 4 by the width, the line in the middle of the height.
    EXPECT_EQ(linee[0].points[0], (Point{0, 200}));
    EXPECT_EQ(linee[0].points[1], (Point{400, 200}));
}

TEST_F(LptVettorialeProva, UnDisegnoSenzaLarghezzaPrendeLaScalaDallAltezza) {
    TMolecolaRec& m = Molecola(1, 0, 0);
    Entita(m, NuovaEntita(TipoEntita::Linea, {{0, 0}, {0, 50}}));
    Stampa(0, 0, 400, 200);
    const auto linee = Op(OperationKind::Line);
    ASSERT_EQ(linee.size(), 1u);
    EXPECT_EQ(linee[0].points[0], (Point{200, 0}));
    EXPECT_EQ(linee[0].points[1], (Point{200, 200}));
}

TEST_F(LptVettorialeProva, UnPuntoNonStampaNulla) {
    TMolecolaRec& m = Molecola(1, 5, 5);
    Entita(m, NuovaEntita(TipoEntita::Linea, {{0, 0}, {0, 0}}));
    const auto& pagina = Stampa(0, 0, 400, 200);
    EXPECT_TRUE(pagina.items.empty());
    EXPECT_TRUE(attesa.empty());
}

// ----- Legends -----

// A terminal legend (code 1000): its reference-number text (985) and rectangle (2000), a
// plain text, a line and a polygon, then a circle of the legend colour.
class LegendaProva : public LptVettorialeProva {
protected:
    void Legenda() {
        TMolecolaRec& base = Molecola(1, 0, 0);
        Entita(base, NuovaEntita(TipoEntita::Linea, {{0, 0}, {200, 100}}));
        TMolecolaRec& m = Molecola(1, 50, 50, RuoloMolecola::Legenda, 1000);
        Entita(m, Testo(0, 0, "T1", 985));
        Entita(m, NuovaEntita(TipoEntita::Rettangolo, {{-5, -5}, {5, 5}}, 0, 0, 2000));
        Entita(m, Testo(0, 10, "Soggiorno"));
        Entita(m, NuovaEntita(TipoEntita::Linea, {{0, 0}, {20, 0}}));
        Entita(m, NuovaEntita(TipoEntita::Poligono, {{0, 0}, {10, 0}, {10, 10}}));
        Entita(m, NuovaEntita(TipoEntita::Cerchio, {{3, 0}, {0, 0}}));
    }
    std::vector<std::string> Testi() { return ::Testi(R().Document().pages.at(0)); }
};

TEST_F(LegendaProva, SenzaLegendeNonStampaNullaDelleLegendeMaICerchi) {
    Legenda();
    Stampa(0, 0, 400, 200, 1, true);
    EXPECT_TRUE(Testi().empty());
    EXPECT_TRUE(Op(OperationKind::Rectangle).empty());
    EXPECT_TRUE(Op(OperationKind::Polygon).empty());
    EXPECT_EQ(Op(OperationKind::Line).size(), 2u); // lines are never hidden
    EXPECT_EQ(Op(OperationKind::Ellipse).size(), 1u);
}

// The title label of a room without a title, drawn before such labels were left out, has
// nothing to show: neither its box nor its text is printed. A title is.
TEST_F(LptVettorialeProva, UnaLegendaSenzaTestiDaMostrareNonSiStampa) {
    TMolecolaRec& base = Molecola(1, 0, 0);
    Entita(base, NuovaEntita(TipoEntita::Linea, {{0, 0}, {200, 100}}));
    for (const char* titolo : {"  ", "Bagno"}) {
        TMolecolaRec& m =
            Molecola(1, 20, 20 + (titolo[0] == ' ' ? 0 : 40), RuoloMolecola::Legenda, 1006);
        Entita(m, NuovaEntita(TipoEntita::Rettangolo, {{-13, -3}, {13, 3}}, 0, 0, 2006));
        Entita(m, Testo(0, 0, titolo));
    }
    Stampa(0, 0, 400, 200);
    EXPECT_EQ(Op(OperationKind::Rectangle).size(), 1u);
    EXPECT_EQ(::Testi(R().Document().pages[0]), std::vector<std::string>{"Bagno"});
}

// ----- Pens and brushes -----

TEST_F(LptVettorialeProva, LoSfondoUsaIlColorePiantaELaPennaDopoPennaEQuellaStandard) {
    TMolecolaRec& sfondo = Molecola(0, 0, 0);
    Entita(sfondo, NuovaEntita(TipoEntita::Linea, {{0, 0}, {200, 0}}));
    TMolecolaRec& m = Molecola(1, 0, 0);
    TEntitaRec penna = NuovaEntita(TipoEntita::Penna);
    penna.Penna = platform::Pen{clRed, 7};
    Entita(m, std::move(penna));
    Entita(m, NuovaEntita(TipoEntita::Linea, {{0, 0}, {200, 100}}));
    Stampa(0, 0, 400, 200);
    const auto linee = Op(OperationKind::Line);
    ASSERT_EQ(linee.size(), 2u);
    EXPECT_EQ(linee[0].pen, (platform::Pen{0xC0C0C0, 1}));
    EXPECT_EQ(linee[1].pen, (platform::Pen{clBlack, 2}));
}

// ----- Pipes -----

// A pipe in layer 1 whose reference molecule stands at the origin: supply and return around
// the path (0, 0)-(100, 0)-(100, 100).
class TuboProva : public LptVettorialeProva {
protected:
    void Tubo(bool riferimento = true) {
        TMolecolaRec& rif = Molecola(1, 0, 0, RuoloMolecola::Collettore, 1, 100);
        Entita(rif, NuovaEntita(TipoEntita::Linea, {{-10, -10}, {110, 110}}));
        if (riferimento) V().EstensioniLivelli[1].Riferimento = &rif;
        TMolecolaRec& tubo = Molecola(1, 0, 0, RuoloMolecola::Semplice, 1, 1);
        Entita(tubo, NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {100, 0}, {100, 100}}));
        TMolecolaRec& dopo = Molecola(1, 0, 0);
        Entita(dopo, NuovaEntita(TipoEntita::Rettangolo, {{0, 0}, {5, 5}}));
    }
    // The pipe's lines (the reference's own line is the first).
    std::vector<Operation> LineeTubo() {
        auto linee = Op(OperationKind::Line);
        linee.erase(linee.begin());
        return linee;
    }
};

TEST_F(TuboProva, StiliDiritti) {
    struct Caso {
        std::uint16_t stile;
        platform::Color andata, ritorno;
        bool tratteggiato;
    };
    const Caso casi[] = {
        {0, clRed, clBlue, false},
        {1, clRed, clBlue, true},
        {2, clBlack, clBlack, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.stile);
        Ricomincia();
        lpt->Opzioni.AndataRitornoTubo = c.stile;
        Tubo();
        Stampa(0, 0, 480, 480);
        const auto polilinee = Op(OperationKind::Polyline);
        ASSERT_EQ(polilinee.size(), c.tratteggiato ? 1u : 2u);
        EXPECT_EQ(polilinee[0].pen, (platform::Pen{c.andata, 10}));
        EXPECT_EQ(polilinee[0].points.size(), 3u);
        if (c.tratteggiato) {
            const auto tratti = LineeTubo();
            // 200 units of path in dashes of 8 and gaps of 3: about 18 dashes.
            EXPECT_GT(tratti.size(), 15u);
            for (const Operation& t : tratti) EXPECT_EQ(t.pen, (platform::Pen{c.ritorno, 10}));
        } else {
            EXPECT_EQ(polilinee[1].pen, (platform::Pen{c.ritorno, 10}));
            EXPECT_TRUE(LineeTubo().empty());
        }
        // The pen goes back to the standard one: the rectangle after the pipe.
        EXPECT_EQ(Op(OperationKind::Rectangle).at(0).pen, (platform::Pen{clBlack, 2}));
    }
}

TEST_F(TuboProva, AngoliArrotondatiConRitornoSempreTratteggiato) {
    lpt->Modello().CurveArrotondate = 1;
    lpt->Opzioni.AndataRitornoTubo = 0;
    Tubo();
    Stampa(0, 0, 480, 480);
    EXPECT_TRUE(Op(OperationKind::Polyline).empty());
    std::size_t rosse = 0, blu = 0;
    for (const Operation& l : LineeTubo()) {
        if (l.pen.color == clRed) ++rosse;
        if (l.pen.color == clBlue) ++blu;
    }
    // Supply: a line to the corner's start, 20 pieces of curve, the last line.
    EXPECT_EQ(rosse, 22u);
    EXPECT_GT(blu, 15u);
}

TEST_F(TuboProva, TrattoEVuotoAZeroDannoUnRitornoContinuo) {
    lpt->Opzioni.AndataRitornoTubo = 1;
    lpt->Opzioni.LungPienoTubo = 0;
    lpt->Opzioni.LungVuotoTubo = 0;
    Tubo();
    Stampa(0, 0, 480, 480);
    const auto tratti = LineeTubo();
    // One line per segment of the return's path, each starting where the last ended.
    ASSERT_EQ(tratti.size(), 2u);
    EXPECT_EQ(tratti[0].points[1], tratti[1].points[0]);
}

TEST_F(TuboProva, SenzaRiferimentoIlTuboESaltatoEIlRestoStampato) {
    Tubo(false);
    Stampa(0, 0, 480, 480);
    EXPECT_TRUE(Op(OperationKind::Polyline).empty());
    EXPECT_EQ(Op(OperationKind::Rectangle).size(), 1u);
}

// ----- Texts -----

TEST_F(LptVettorialeProva, TestiRuotatiDi90) {
    TMolecolaRec& base = Molecola(1, 0, 0);
    Entita(base, NuovaEntita(TipoEntita::Linea, {{0, 0}, {100, 100}}));
    TMolecolaRec& m = Molecola(1, 50, 50);
    Entita(m, Testo(0, 0, "ABCD"));
    Entita(m, Testo(0, 0, "X", 999));
    // Scale 2; the texts' anchor at (100, 100).
    Stampa(0, 0, 200, 200, 1, false, 90);
    std::vector<platform::TextItem> testi;
    for (const auto& item : R().Document().pages[0].items)
        if (const auto* t = std::get_if<platform::TextItem>(&item)) testi.push_back(*t);
    ASSERT_EQ(testi.size(), 2u);
    EXPECT_EQ(testi[0].font.rotation, 900);
    EXPECT_EQ(testi[1].font.color, 0x000080u); // the terminal text colour
    // The font: size 10 points, height 10/72 inch (41.67 units) x 2 / 5.
    platform::Font f;
    f.name = "Arial";
    f.size = 10 * 2.0 / 5;
    const double h = f.size * 300 / 72;
    const double w = metrics.TextWidth(f, "ABCD");
    EXPECT_NEAR(testi[0].origin.x, 100 + h / 3, 1.0);
    EXPECT_NEAR(testi[0].origin.y, 100 + w / 2, 1.0);
    // The rotation stays on the report after the print.
    EXPECT_EQ(R().GetFont().rotation, 900);
}

// ----- Wait window -----

TEST_F(LptVettorialeProva, LivelliDaMenoUnoEStratiVuotiSaltati) {
    TMolecolaRec& a = Molecola(0, 0, 0);
    Entita(a, NuovaEntita(TipoEntita::Linea, {{0, 0}, {100, 100}}));
    Entita(a, NuovaEntita(TipoEntita::Linea, {{0, 0}, {100, 0}}));
    TMolecolaRec& b = Molecola(2, 0, 0);
    Entita(b, NuovaEntita(TipoEntita::Linea, {{0, 0}, {100, 50}}));
    Stampa(0, 0, 200, 200, 2);
    EXPECT_EQ(attesa, (std::vector<std::string>{
                          "Livello -1", "Livello 0", "D:Stampa Livello in corso .....", "P:50",
                          "P:100", "Livello 1", "Livello 2", "D:Stampa Livello in corso ....."}));
    // A second print of the same printer counts on.
    attesa.clear();
    lpt->Stampa(R(), 0, 0, 200, 200, 0, false, 0, false);
    ASSERT_FALSE(attesa.empty());
    EXPECT_EQ(attesa[0], "Livello 3");
}

// ----- Dashes -----

std::vector<std::tuple<double, double, bool>> Tratti(std::vector<PuntoReale> punti, int tratto,
                                                     int vuoto) {
    std::vector<PuntoTratteggio> uscita{{1, 1, 9, 9, true}};
    SpezzaTratteggio(punti, tratto, vuoto, uscita);
    std::vector<std::tuple<double, double, bool>> out;
    for (const PuntoTratteggio& p : uscita) out.emplace_back(p.X, p.Y, p.InizioTratto);
    return out;
}

TEST(SpezzaTratteggio, CasiDiTratteggio) {
    using T = std::vector<std::tuple<double, double, bool>>;
    // Dash 3, gap 2 over 10: dashes 0-3 and 5-8, then a gap that ends on the last point.
    EXPECT_EQ(Tratti({{0, 0}, {10, 0}}, 3, 2), (T{{0, 0, true},
                                                  {3, 0, false},
                                                  {5, 0, true},
                                                  {8, 0, false},
                                                  {10, 0, true},
                                                  {10, 0, true}}));
    // A gap carried round a corner onto a vertical segment: 1 unit before it, 1 after.
    EXPECT_EQ(
        Tratti({{0, 0}, {4, 0}, {4, 4}}, 3, 2),
        (T{{0, 0, true}, {3, 0, false}, {4, 0, true}, {4, 1, true}, {4, 4, false}, {4, 4, false}}));
    // Right to left.
    EXPECT_EQ(Tratti({{10, 0}, {0, 0}}, 4, 4),
              (T{{10, 0, true}, {6, 0, false}, {2, 0, true}, {0, 0, false}}));
    // Dash or gap not above 0: the path whole, one solid line.
    for (auto [tratto, vuoto] : {std::pair{0, 0}, std::pair{5, 0}, std::pair{0, 5}})
        EXPECT_EQ(Tratti({{0, 0}, {10, 0}, {10, 10}}, tratto, vuoto),
                  (T{{0, 0, true}, {10, 0, false}, {10, 10, false}}));
    // Fewer than two points: nothing.
    EXPECT_TRUE(Tratti({{1, 1}}, 3, 2).empty());
    EXPECT_TRUE(Tratti({}, 3, 2).empty());
}

TEST(SpezzaTratteggio, TrattiObliquiDellaLunghezzaGiusta) {
    std::vector<PuntoTratteggio> uscita;
    const std::vector<PuntoReale> punti = {{0, 0}, {30, 40}};
    SpezzaTratteggio(punti, 10, 5, uscita);
    // 50 units: dash 10, gap 5, dash 10, gap 5, dash 10, gap 5, then 5 of a dash.
    ASSERT_EQ(uscita.size(), 8u);
    EXPECT_NEAR(uscita[1].X, 6, 1e-9);
    EXPECT_NEAR(uscita[1].Y, 8, 1e-9);
    EXPECT_NEAR(uscita[2].X, 9, 1e-9);
    EXPECT_NEAR(uscita[2].Y, 12, 1e-9);
    EXPECT_EQ(LunghezzaTratto(true, 10, 5), 10);
    EXPECT_EQ(LunghezzaTratto(false, 10, 5), 5);
    EXPECT_DOUBLE_EQ(DistanzaPunti({0, 0}, {3, 4}), 5);
}

} // namespace
