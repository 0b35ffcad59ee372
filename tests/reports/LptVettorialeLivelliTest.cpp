// The vector-drawing printer against the table of printed layers, with plan print options made
// from bytes at their offsets, every colour field its own colour: for each legend code, what
// each switch of every legend hides, whitens or leaves, and its texts' colour; for each
// molecule role, the pens and brushes of its lines, rectangles, polygons, polylines, circles
// and texts.

#include "reports/LptVettoriale.h"

#include "LivelliEsportati.h"
#include "drawing/Costruttori.h"
#include "reports/Stampa.h"

#include "platform/ReportRecorder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using platform::Brush;
using platform::clBlack;
using platform::clWhite;
using platform::Color;
using platform::Operation;
using platform::OperationKind;
using platform::Pen;

namespace {

const Pen kStandard{clBlack, 2};

class StampaLivelli : public ::testing::Test {
protected:
    void Ricomincia(const platform::Bytes& opzioni) {
        lpt.reset();
        rp = std::make_unique<platform::ReportRecorder>(metrics);
        lpt = std::make_unique<TLptVettoriale>(*rp);
        lpt->Opzioni = DatiStampa2D::FromBytes(opzioni);
        lpt->Modello().CurveArrotondate = 0;
        // A line that gives the drawing its box: (0, 0)-(200, 100) printed at scale 2.
        TMolecolaRec& base = Molecola(1, 0, 0, RuoloMolecola::Semplice, 1);
        Aggiungi(base, NuovaEntita(TipoEntita::Linea, {{0, 0}, {200, 100}}));
    }
    TMolecolaRec& Molecola(int livello, double x, double y, std::uint8_t ruolo,
                           std::uint16_t codice) {
        TC_VETTORIALE& v = lpt->Modello();
        TMolecolaRec* m = v.AggiungiMolecola(livello, NuovaMolecola(x, y, -1, codice));
        m->Ruolo = ruolo;
        if (livello > v.LivelloMassimo) v.LivelloMassimo = livello;
        return *m;
    }
    static void Aggiungi(TMolecolaRec& m, TEntitaRec e) {
        TC_VETTORIALE::AggiungiEntita(m, std::move(e));
    }
    static TEntitaRec Testo(double x, double y, const std::string& testo, std::int32_t tag) {
        TEntitaRec e = NuovaEntita(TipoEntita::TestoFont, {}, x, y, tag);
        e.Testo = testo;
        e.Font->Altezza = 10;
        return e;
    }
    const platform::ReportPage& Stampa() {
        rp->Start();
        lpt->Stampa(*rp, 0, 0, 400, 200, 1, false, 0, false);
        return rp->Document().pages.at(0);
    }
    // The operations of a kind after the base line.
    std::vector<Operation> Op(OperationKind k) {
        auto o = Operazioni(rp->Document().pages.at(0), k);
        if (k == OperationKind::Line && !o.empty()) o.erase(o.begin());
        return o;
    }
    std::vector<platform::TextItem> Testi() {
        std::vector<platform::TextItem> t;
        for (const auto& item : rp->Document().pages.at(0).items)
            if (const auto* x = std::get_if<platform::TextItem>(&item)) t.push_back(*x);
        return t;
    }

    platform::FixedReportMetrics metrics;
    std::unique_ptr<platform::ReportRecorder> rp;
    std::unique_ptr<TLptVettoriale> lpt;
};

} // namespace

// A legend of each code, at (50, 50): a text, its reference-number text, a rectangle and its
// reference box (or the room code's reference circle), a line, a polygon and a circle. Each
// switch of every legend is turned off in turn: only the legend's own switches act on it.
TEST_F(StampaLivelli, EverySwitchOfEveryLegendActsOnItsOwnLegendOnly) {
    std::set<int> interruttori = {-1};
    for (const LegendaStampata& l : kLegendeStampate)
        for (const int o : {l.acceso, l.numero, l.riquadro})
            if (o >= 0) interruttori.insert(o);
    const platform::Bytes accese = OpzioniStampaDiProva();
    for (const LegendaStampata& r : kLegendeStampate)
        for (const int spento : interruttori) {
            SCOPED_TRACE("legend " + std::to_string(r.codice) + ", off: " + std::to_string(spento));
            platform::Bytes opzioni = accese;
            if (spento >= 0) opzioni.SetU8(static_cast<std::size_t>(spento), 0);
            Ricomincia(opzioni);
            TMolecolaRec& m =
                Molecola(1, 50, 50, RuoloMolecola::Legenda, static_cast<std::uint16_t>(r.codice));
            Aggiungi(m, Testo(0, 0, "T", 0));
            if (r.tagNumero >= 0) Aggiungi(m, Testo(0, 5, "N", r.tagNumero));
            Aggiungi(m, NuovaEntita(TipoEntita::Rettangolo, {{0, 0}, {10, 4}}));
            if (r.tagRiquadro == 2005)
                Aggiungi(m, NuovaEntita(TipoEntita::Cerchio, {{3, 0}, {20, 30}}, 0, 0, 2005));
            else if (r.tagRiquadro >= 0)
                Aggiungi(m, NuovaEntita(TipoEntita::Rettangolo, {{20, 0}, {30, 4}}, 0, 0,
                                        r.tagRiquadro));
            Aggiungi(m, NuovaEntita(TipoEntita::Linea, {{0, 10}, {10, 10}}));
            Aggiungi(m, NuovaEntita(TipoEntita::Poligono, {{0, 20}, {10, 20}, {10, 24}}));
            Aggiungi(m, NuovaEntita(TipoEntita::Cerchio, {{3, 0}, {0, 30}}));
            Stampa();

            const bool proprio = r.acceso >= 0;
            const bool acceso = !(proprio && spento == r.acceso);
            const bool numero = !(proprio && spento == r.numero);
            const bool riquadro = !(proprio && spento == r.riquadro);
            const bool conNumero = r.codice >= 1000 && r.codice <= 1004;

            // Texts: in the legend's text colour; the number with the legend and its number.
            std::vector<std::string> attesi;
            if (acceso) attesi.push_back("T");
            if (r.tagNumero >= 0 && acceso && numero) attesi.push_back("N");
            std::vector<std::string> testi;
            for (const platform::TextItem& t : Testi()) {
                testi.push_back(t.text);
                EXPECT_EQ(t.font.color, C(r.coloreTesto)) << t.text;
            }
            EXPECT_EQ(testi, attesi);

            // Rectangles: the plain one (x 100) with the legend, the reference box (x 140)
            // with the legend and its number, or for room names its box.
            std::vector<int> rettangoli;
            for (const Operation& o : Op(OperationKind::Rectangle))
                rettangoli.push_back(o.rect.left);
            std::vector<int> rettangoliAttesi;
            if (acceso) rettangoliAttesi.push_back(100);
            if (r.tagRiquadro >= 2000 && r.tagRiquadro != 2005 && acceso &&
                (r.tagRiquadro == 2006 ? riquadro : numero))
                rettangoliAttesi.push_back(140);
            EXPECT_EQ(rettangoli, rettangoliAttesi);

            // The line: white without the legend or its box (codes 1000 to 1004).
            const auto linee = Op(OperationKind::Line);
            ASSERT_EQ(linee.size(), 1u);
            const Pen bianca{clWhite, 1};
            EXPECT_EQ(linee[0].pen, conNumero && !(acceso && riquadro) ? bianca : kStandard);

            // The polygon with the legend, in the legend colour.
            const auto poligoni = Op(OperationKind::Polygon);
            ASSERT_EQ(poligoni.size(), acceso ? 1u : 0u);
            for (const Operation& o : poligoni)
                EXPECT_EQ(o.brush, (Brush{C(OffsetStampa2D::ColoreLegenda)}));

            // Circles in the legend colour: the room code's hidden without its legend, its
            // reference circle (x 134) also without its number.
            std::vector<int> cerchi;
            for (const Operation& o : Op(OperationKind::Ellipse)) {
                cerchi.push_back(o.rect.left);
                EXPECT_EQ(o.brush, (Brush{C(OffsetStampa2D::ColoreLegenda)}));
            }
            std::vector<int> cerchiAttesi;
            if (r.tagRiquadro == 2005 && acceso && numero) cerchiAttesi.push_back(134);
            if (r.codice != 1005 || acceso) cerchiAttesi.push_back(94);
            EXPECT_EQ(cerchi, cerchiAttesi);
        }
}

// Pens and brushes by molecule role (code 7, no legend's): lines and rectangles, polygons and
// polylines, circles, the terminal number text (tag 999) and a plain text.
TEST_F(StampaLivelli, PensAndBrushesOfEveryRole) {
    const Pen contorno{clBlack, 3};
    const Brush bianco{clWhite};
    const struct Riga {
        std::uint8_t ruolo;
        Pen linee;
        Pen figure;
        Brush pennello;
        bool nascoste; // rectangles and polygons not printed
    } righe[] = {
        {RuoloMolecola::Semplice, kStandard, kStandard, bianco, false},
        {RuoloMolecola::FineCircuito, kStandard, kStandard, bianco, false},
        {RuoloMolecola::Collettore,
         kStandard,
         contorno,
         {C(OffsetStampa2D::ColoreCollettore)},
         false},
        {RuoloMolecola::Terminale, contorno, contorno, {C(OffsetStampa2D::ColoreTerminale)}, false},
        {RuoloMolecola::SecondoRiferimento,
         kStandard,
         contorno,
         {C(OffsetStampa2D::ColoreCaldaia)},
         false},
        {RuoloMolecola::EtichettaCircuito,
         kStandard,
         kStandard,
         {C(OffsetStampa2D::ColoreValvole)},
         false},
        {RuoloMolecola::Legenda, kStandard, kStandard, {C(OffsetStampa2D::ColoreLegenda)}, false},
        {RuoloMolecola::TestoIncorniciato, kStandard, kStandard, bianco, false},
        {RuoloMolecola::TestoLibero, kStandard, kStandard, bianco, true},
    };
    for (const Riga& r : righe) {
        SCOPED_TRACE("role " + std::to_string(r.ruolo));
        Ricomincia(OpzioniStampaDiProva());
        TMolecolaRec& m = Molecola(1, 50, 50, r.ruolo, 7);
        Aggiungi(m, NuovaEntita(TipoEntita::Linea, {{0, 10}, {10, 10}}));
        Aggiungi(m, NuovaEntita(TipoEntita::Rettangolo, {{0, 0}, {10, 4}}));
        Aggiungi(m, NuovaEntita(TipoEntita::Poligono, {{0, 20}, {10, 20}, {10, 24}}));
        Aggiungi(m, NuovaEntita(TipoEntita::Polilinea, {{0, 20}, {10, 20}, {10, 24}}));
        Aggiungi(m, NuovaEntita(TipoEntita::Cerchio, {{3, 0}, {0, 30}}));
        Aggiungi(m, Testo(0, 0, "1", 999));
        Aggiungi(m, Testo(0, 5, "Soggiorno", 0));
        Stampa();

        const auto linee = Op(OperationKind::Line);
        ASSERT_EQ(linee.size(), 1u);
        EXPECT_EQ(linee[0].pen, r.linee);
        const auto rettangoli = Op(OperationKind::Rectangle);
        ASSERT_EQ(rettangoli.size(), r.nascoste ? 0u : 1u);
        for (const Operation& o : rettangoli) {
            EXPECT_EQ(o.pen, r.linee);
            EXPECT_EQ(o.brush, bianco);
        }
        const auto poligoni = Op(OperationKind::Polygon);
        ASSERT_EQ(poligoni.size(), r.nascoste ? 0u : 1u);
        const auto polilinee = Op(OperationKind::Polyline);
        ASSERT_EQ(polilinee.size(), 1u);
        for (const auto* gruppo : {&poligoni, &polilinee})
            for (const Operation& o : *gruppo) {
                EXPECT_EQ(o.pen, r.figure);
                EXPECT_EQ(o.brush, r.pennello);
            }
        const auto cerchi = Op(OperationKind::Ellipse);
        ASSERT_EQ(cerchi.size(), 1u);
        EXPECT_EQ(cerchi[0].pen, kStandard);
        EXPECT_EQ(cerchi[0].brush, r.ruolo == RuoloMolecola::Legenda
                                       ? Brush{C(OffsetStampa2D::ColoreLegenda)}
                                       : bianco);
        const auto testi = Testi();
        ASSERT_EQ(testi.size(), 2u);
        EXPECT_EQ(testi[0].font.color, C(OffsetStampa2D::ColoreTestoTerminale));
        EXPECT_EQ(testi[1].font.color, clBlack);
    }

    // The floor plan (layer 0) draws in the floor-plan colour, 1 wide.
    Ricomincia(OpzioniStampaDiProva());
    TMolecolaRec& sfondo = Molecola(0, 0, 0, RuoloMolecola::Semplice, 1);
    Aggiungi(sfondo, NuovaEntita(TipoEntita::Linea, {{0, 0}, {100, 0}}));
    Aggiungi(sfondo, NuovaEntita(TipoEntita::Rettangolo, {{0, 0}, {10, 4}}));
    Stampa();
    const auto linee = Operazioni(rp->Document().pages.at(0), OperationKind::Line);
    ASSERT_EQ(linee.size(), 2u);
    EXPECT_EQ(linee[0].pen, (Pen{C(OffsetStampa2D::ColorePianta), 1}));
    const auto rettangoli = Op(OperationKind::Rectangle);
    ASSERT_EQ(rettangoli.size(), 1u);
    EXPECT_EQ(rettangoli[0].pen, (Pen{C(OffsetStampa2D::ColorePianta), 1}));
}
