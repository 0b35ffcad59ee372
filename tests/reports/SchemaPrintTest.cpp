// The schematic printer on the recording.
#include "ImpiantoStampa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

class SchemaPrint : public ImpiantoStampa {
protected:
    void SetUp() override {
        ImpiantoStampa::SetUp();
        dlg = std::make_unique<TformDlgStampa>(metrics, 2);
        rec = std::make_unique<platform::ReportRecorder>(strette);
        dlg->ImpostaPagina(*rec, nullptr);
        rec->Start();
    }

    // The schematic of the fixture in a printer of its own, node numbers as set by hand.
    void Stampa(TC_SCHEMA_PRINT& p, double x1, double y1, double x2, double y2) {
        const std::vector<std::uint8_t> s = schema.ComponiStream();
        p.CaricaStream(s, "prova");
        const std::int32_t numeri[] = {0, 7, 9, 10, 123};
        for (std::size_t i = 0; i < p.Nodi.size(); ++i) p.Nodi[i]->Numero = numeri[i];
        p.Stampa(*rec, x1, y1, x2, y2);
    }

    const platform::ReportPage& Pagina() {
        rec->Finish();
        return rec->Document().pages.front();
    }

    std::unique_ptr<TformDlgStampa> dlg;
    std::unique_ptr<platform::ReportRecorder> rec;
};

// Operations of the page's body: those before the page furniture, which begins with the page
// number.
std::vector<platform::ReportItem> Corpo(const platform::ReportPage& p) {
    std::vector<platform::ReportItem> out;
    for (const platform::ReportItem& item : p.items) {
        if (const auto* t = std::get_if<platform::TextItem>(&item))
            if (t->text.rfind("pag. ", 0) == 0) break;
        out.push_back(item);
    }
    return out;
}

std::vector<platform::Operation> Op(const std::vector<platform::ReportItem>& items,
                                    platform::OperationKind k) {
    std::vector<platform::Operation> out;
    for (const auto& item : items)
        if (const auto* o = std::get_if<platform::Operation>(&item))
            if (o->kind == k) out.push_back(*o);
    return out;
}

std::vector<std::string> Scritte(const std::vector<platform::ReportItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items)
        if (const auto* t = std::get_if<platform::TextItem>(&item)) out.push_back(t->text);
    return out;
}

TEST_F(SchemaPrint, LabelsNodeNumbersAndFrame) {
    // The node numbers take slot 8 of the print configuration itself, not the menu's copy.
    dlg->FontLinee.Font[8].Dimensione = 20;
    TC_SCHEMA_PRINT p;
    Stampa(p, 300, 600, 1500, 2400);
    const auto corpo = Corpo(Pagina());
    // The generator, the two manifolds by number, then the nodes: 7 by "@#", 123 by "###".
    EXPECT_EQ(Scritte(corpo),
              (std::vector<std::string>{"G", "1", "2", "00", "07", "09", "10", "123"}));
    // The frame, the generator's and the two manifolds' label boxes.
    const auto rett = Op(corpo, platform::OperationKind::Rectangle);
    ASSERT_EQ(rett.size(), 4u);
    EXPECT_EQ(rett[0].rect,
              (platform::Rect{rec->XU2D(300), rec->YU2D(600), rec->XU2D(1500), rec->YU2D(2400)}));
    // Five node dots of radius lptSizeNodoSchema (8), filled black.
    const auto punti = Op(corpo, platform::OperationKind::Ellipse);
    ASSERT_EQ(punti.size(), 5u);
    for (const auto& e : punti) {
        EXPECT_EQ(e.rect.right - e.rect.left, 16);
        EXPECT_EQ(e.brush.style, platform::BrushStyle::Solid);
        EXPECT_EQ(e.brush.color, platform::clBlack);
    }
    for (const auto& item : corpo)
        if (const auto* t = std::get_if<platform::TextItem>(&item))
            if (t->text == "123") {
                EXPECT_EQ(t->font.size, 8);
                EXPECT_TRUE(t->font.bold);
            }
}

TEST_F(SchemaPrint, WithoutTextsOnlyLinesAndDots) {
    TC_SCHEMA_PRINT p;
    p.SenzaTesti = true;
    Stampa(p, 300, 600, 1500, 2400);
    const auto corpo = Corpo(Pagina());
    EXPECT_TRUE(Scritte(corpo).empty());
    // Label boxes of the generator and the manifolds, but no frame.
    EXPECT_EQ(Op(corpo, platform::OperationKind::Rectangle).size(), 3u);
    EXPECT_EQ(Op(corpo, platform::OperationKind::Ellipse).size(), 5u);
    EXPECT_FALSE(Op(corpo, platform::OperationKind::Line).empty());
}

TEST_F(SchemaPrint, WithoutFrame) {
    TC_SCHEMA_PRINT p;
    p.SenzaCornice = true;
    Stampa(p, 300, 600, 1500, 2400);
    const auto corpo = Corpo(Pagina());
    EXPECT_EQ(Op(corpo, platform::OperationKind::Rectangle).size(), 3u);
    EXPECT_EQ(Scritte(corpo).size(), 8u);
}

// A rectangle much wider than high: the scale fits the height and the drawing is centred
// horizontally.
TEST_F(SchemaPrint, WideRectangleCentresAtTheHeightsScale) {
    TC_SCHEMA_PRINT p;
    p.SenzaTesti = true;
    Stampa(p, 200, 1000, 2200, 1300);
    const auto corpo = Corpo(Pagina());
    // The drawing spans y 0..185 in schematic units (the generator, then three runs of 60
    // and a manifold box 5 below the last node): 185 + 10 high.
    EXPECT_DOUBLE_EQ(p.ScalaY, 300.0 / 195);
    EXPECT_DOUBLE_EQ(p.ScalaX, p.ScalaY);
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (platform::OperationKind k :
         {platform::OperationKind::Line, platform::OperationKind::Rectangle}) {
        for (const auto& o : Op(corpo, k)) {
            const auto punti = k == platform::OperationKind::Line
                                   ? o.points
                                   : std::vector<platform::Point>{{o.rect.left, o.rect.top},
                                                                  {o.rect.right, o.rect.bottom}};
            for (const auto& q : punti) {
                minX = std::min(minX, q.x);
                maxX = std::max(maxX, q.x);
                minY = std::min(minY, q.y);
                maxY = std::max(maxY, q.y);
            }
        }
    }
    EXPECT_NEAR((minX + maxX) / 2.0, rec->XU2D(1200), 3);
    EXPECT_GE(minY, rec->YU2D(1000));
    EXPECT_LE(maxY, rec->YU2D(1300) + 1);
}

// Colours off: every pen and brush black; the clear brush keeps rectangles unfilled.
TEST_F(SchemaPrint, ColoursOffAllBlack) {
    dlg->Opzioni.UsaColori = 0;
    TC_SCHEMA_PRINT p;
    Stampa(p, 300, 600, 1500, 2400);
    const auto corpo = Corpo(Pagina());
    for (const auto& item : corpo) {
        if (const auto* o = std::get_if<platform::Operation>(&item)) {
            EXPECT_EQ(o->pen.color, platform::clBlack);
            if (o->kind == platform::OperationKind::Rectangle) {
                EXPECT_EQ(o->brush.style, platform::BrushStyle::Clear);
            }
        }
    }
}

// An empty rectangle, or one turned over, draws nothing at all: no scale of 0, no mirrored
// drawing outside the box.
TEST_F(SchemaPrint, EmptyRectangleDrawsNothing) {
    const double casi[][4] = {{300, 600, 300, 2400},
                              {300, 600, 1500, 600},
                              {300, 2400, 1500, 600},
                              {1500, 600, 300, 2400}};
    for (const auto& c : casi) {
        TC_SCHEMA_PRINT p;
        Stampa(p, c[0], c[1], c[2], c[3]);
    }
    const auto corpo = Corpo(Pagina());
    EXPECT_TRUE(Op(corpo, platform::OperationKind::Line).empty());
    EXPECT_TRUE(Op(corpo, platform::OperationKind::Rectangle).empty());
    EXPECT_TRUE(Op(corpo, platform::OperationKind::Ellipse).empty());
    EXPECT_TRUE(Scritte(corpo).empty());
}

} // namespace
