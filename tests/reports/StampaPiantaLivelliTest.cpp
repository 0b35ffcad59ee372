// The plan prints against the table of printed layers, on a plant the generator drew on sheet
// 2 over a stored floor plan, with the job's plan print options made at their offsets (every
// colour field its own colour) and supply and return colours of their own in the settings: the
// pens of the supply and return pipes apart, the brushes and pens of the manifold, terminals,
// generator and legends, the legends' text colours and the floor plan's pen, on the plan sheet
// and on the manifold's drawing.

#include "LivelliEsportati.h"
#include "calc/CollettoreEsempio.h"
#include "drawing/Costruttori.h"
#include "plan/LavoroPianta.h"
#include "reports/Stampa.h"

#include "model/FileDisegniAperto.h"
#include "model/RandomFile.h"
#include "plan/MotoreCad2D.h"
#include "platform/ReportRecorder.h"
#include "reports/StampaDisegniCollettori.h"
#include "reports/StampaTavolePianta.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::Brush;
using platform::Color;
using platform::Operation;
using platform::OperationKind;
using platform::Pen;

constexpr Color kAndata = 0x00123456;
constexpr Color kRitorno = 0x00654321;

class StampaPiantaLivelli : public LavoroPianta {
protected:
    void SetUp() override {
        LavoroPianta::SetUp();
        Edificio->Nuovo();
        ScriviArchiviSpediti(albero / "Archivi/");
#ifdef TALVO_WORKTREE_DIR
        std::filesystem::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                                   albero / "Archivi/GalleriaSimboli.brn");
#else
        GTEST_SKIP() << "the symbol gallery is built with the program";
#endif
        // Generator, a manifold of 3 and a run on sheet 2, over a floor plan.
        Costruttore& c = NuovoSchema();
        Collettore1(c.Radice(), 3, 2);
        Tronco(c.Radice(), 2);
        Registra(2);
        ASSERT_EQ(GeneraSchemi2D(false, true), 0);
        Impianto->Carica(1);
        ImpiantoCorrente = 1;
        TavolaCAD& t = Edificio->DatiEdificio.Tavole[1];
        std::tie(t.PrimoBlocco, t.UltimoBlocco) = Sfondo();
        Edificio->DatiEdificio.NumeroTavole = 2;

        Edificio->DatiEdificio.OpzioniStampa2D = DatiStampa2D::FromBytes(OpzioniStampaDiProva());
        DriveTvl->ClrAndata = static_cast<std::int32_t>(kAndata);
        DriveTvl->ClrRitorno = static_cast<std::int32_t>(kRitorno);
    }

    // A floor plan in the block store: a rectangle.
    static std::pair<std::int32_t, std::int32_t> Sfondo() {
        TC_VETTORIALE v;
        TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(0, 0));
        TC_VETTORIALE::AggiungiEntita(
            *m, NuovaEntita(TipoEntita::Rettangolo, {{-300, -300}, {600, 300}}));
        v.NomeFileTemp = DriveTvl->DIR_TEMP + "sfondo.tmp";
        v.SalvaDisegnoTemp(0);
        TC_RANDOM_FILE rdf(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
        std::int32_t primo = -1, ultimo = -1;
        EXPECT_EQ(rdf.ScriviFile(v.NomeFileTemp, primo, ultimo), 0);
        rdf.Chiudi();
        return {primo, ultimo};
    }

    // What a printed drawing holds of each layer: its pipes, the brushes and pens of its
    // figures by role, its legends' text colours, the floor plan's pen.
    static void ControllaPagina(const platform::ReportPage& p, bool generatore) {
        // Supply pipes one polyline each in the supply colour; return pipes dashed in the
        // return colour; both the pipe width.
        std::size_t andate = 0, ritorni = 0;
        for (const Operation& o : Operazioni(p, OperationKind::Polyline))
            if (o.pen.width == 7) {
                EXPECT_EQ(o.pen, (Pen{kAndata, 7}));
                ++andate;
            }
        for (const Operation& o : Operazioni(p, OperationKind::Line))
            if (o.pen.width == 7) {
                EXPECT_EQ(o.pen, (Pen{kRitorno, 7}));
                ++ritorni;
            }
        EXPECT_GT(andate, 0u);
        EXPECT_GT(ritorni, andate);

        // Figures by role: the body, terminals and boiler outlined by the terminal outline.
        const Pen contorno{platform::clBlack, 3};
        std::set<Color> pennelli;
        for (const Operation& o : Operazioni(p, OperationKind::Polygon)) {
            pennelli.insert(o.brush.color);
            EXPECT_EQ(o.brush.style, platform::BrushStyle::Solid);
            if (o.brush.color == C(OffsetStampa2D::ColoreTerminale) ||
                o.brush.color == C(OffsetStampa2D::ColoreCollettore) ||
                o.brush.color == C(OffsetStampa2D::ColoreCaldaia)) {
                EXPECT_EQ(o.pen, contorno);
            }
        }
        const std::set<Color> ammessi = {
            C(OffsetStampa2D::ColoreTerminale), C(OffsetStampa2D::ColoreCollettore),
            C(OffsetStampa2D::ColoreCaldaia),   C(OffsetStampa2D::ColoreLegenda),
            C(OffsetStampa2D::ColoreValvole),   platform::clWhite};
        for (const Color c : pennelli) EXPECT_TRUE(ammessi.contains(c)) << std::hex << c;
        std::set<Color> attesi = {C(OffsetStampa2D::ColoreTerminale),
                                  C(OffsetStampa2D::ColoreCollettore),
                                  C(OffsetStampa2D::ColoreLegenda)};
        if (generatore) attesi.insert(C(OffsetStampa2D::ColoreCaldaia));
        for (const Color c : attesi) EXPECT_TRUE(pennelli.contains(c)) << std::hex << c;

        // Legend texts in their legends' colours: the manifold's "C" number, the generator's
        // flow and its pipe's caption.
        std::size_t legende = 0;
        for (const platform::ReportItem& item : p.items) {
            const auto* t = std::get_if<platform::TextItem>(&item);
            if (!t) continue;
            Color atteso = 0;
            if (t->text == "C1")
                atteso = C(60);
            else if (t->text.ends_with(" m³/h"))
                atteso = C(88);
            else if (t->text == "Tubo CA")
                atteso = C(80);
            else
                continue;
            ++legende;
            EXPECT_EQ(t->font.color, atteso) << t->text;
        }
        EXPECT_EQ(legende, generatore ? 3u : 1u);

        // The floor plan's rectangle (a polygon once stored) in the floor-plan colour, 1 wide.
        std::size_t pianta = 0;
        for (const Operation& o : Operazioni(p, OperationKind::Polygon))
            if (o.pen == Pen{C(OffsetStampa2D::ColorePianta), 1}) ++pianta;
        EXPECT_EQ(pianta, 1u);
    }

    platform::FixedReportMetrics metrics;
};

} // namespace

TEST_F(StampaPiantaLivelli, ThePlanSheetPrintsEachLayerInItsPens) {
    platform::ReportRecorder r(metrics);
    r.Start();
    StampaTavolePianta(r);
    r.Finish();
    const auto doc = r.TakeDocument();
    ASSERT_EQ(doc.pages.size(), 1u);
    ControllaPagina(doc.pages[0], true);
}

TEST_F(StampaPiantaLivelli, TheManifoldDrawingPrintsEachLayerInItsPens) {
    platform::ReportRecorder r(metrics);
    r.Start();
    StampaDisegniCollettori(r, false);
    r.Finish();
    const auto doc = r.TakeDocument();
    ASSERT_EQ(doc.pages.size(), 1u);
    ControllaPagina(doc.pages[0], false);
}
