// The CAD window's "Esporta DXF" against the table of exported layers: layer 0 as "talvo5" in
// colour 7 and the nine schematic layers in their colours at creation (the sheet export's
// colour settings are not the window's), every figure on the layer of its role, and the
// figures each "opaque" setting fills.

#include "drawing/view/FormMyCAD.h"

#include "LivelliEsportati.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <QAction>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EsportaDxfCAD : ::testing::Test {
    TempDir dir;
    TDriveTvl drive;
    TDriveTvl* precedente = DriveTvl;

    void SetUp() override {
        drive.DIR_TEMP = dir / "/";
        drive.DIR_DXF = dir / "/";
        // Colours of a sheet export, which the window does not use.
        for (const LivelloSchemaAtteso& l : kLivelliSchema) drive.*l.impostazione = 20 + l.numero;
        for (const FiguraPiena& f : kFigurePiene) drive.*f.opaca = false;
        DriveTvl = &drive;
    }
    void TearDown() override { DriveTvl = precedente; }

    FileDXF Esporta(TFormMyCAD& f) {
        f.EsportaDXF1->trigger();
        const auto b = platform::ReadWholeFile(drive.DIR_TEMP + "ProvaEsporta.dxf");
        return LeggiDXF(std::string(b.begin(), b.end()));
    }
};

} // namespace

TEST_F(EsportaDxfCAD, LayerZeroAsTalvo5AndTheSchematicLayersAsCreated) {
    TFormMyCAD f(drive.DIR_TEMP, drive.DIR_DXF);
    TC_VETTORIALE& v = f.PaintVettoriale11.Modello();
    v.TabellaLivelli[0] = {"MURI", 3, 0, "CONTINUOUS"};
    MolecoleDaRiempire(v, 0);
    TC_VETTORIALE::AggiungiTesto(&v.Molecole(0).front(), 0, 0, 0, "Soggiorno", "Arial", 10, -1,
                                 false, false, false, false);
    const FileDXF file = Esporta(f);

    std::vector<VoceLivelloDXF> attese = {{"talvo5", 0, 7, "CONTINUOUS"}};
    for (const VoceLivelloDXF& l : VociSchema()) attese.push_back(l);
    EXPECT_EQ(file.livelli, attese);

    // The plain molecule's rectangle (four sides), polygon and text, then the polygon of each
    // role 1 to 6.
    const auto livello = [](Scritta s, std::uint8_t ruolo) {
        return LivelloAtteso(s, ruolo, "talvo5");
    };
    std::vector<std::pair<std::string, std::string>> scritteAttese = {
        {"LINE", livello(Scritta::PrimoLatoRettangolo, 0)},
        {"LINE", livello(Scritta::AltriLatiRettangolo, 0)},
        {"LINE", livello(Scritta::AltriLatiRettangolo, 0)},
        {"LINE", livello(Scritta::AltriLatiRettangolo, 0)},
        {"POLYLINE", livello(Scritta::Figura, 0)},
        {"TEXT", livello(Scritta::Testo, 0)},
    };
    for (std::uint8_t ruolo = 1; ruolo <= 6; ++ruolo)
        scritteAttese.emplace_back("POLYLINE", livello(Scritta::Figura, ruolo));
    std::vector<std::pair<std::string, std::string>> scritte;
    for (const EntitaDXF& e : file.Principali()) scritte.emplace_back(e.nome, e.livello);
    EXPECT_EQ(scritte, scritteAttese);
    ControllaSenzaAttributiPropri(file);
}

TEST_F(EsportaDxfCAD, EachOpaqueSettingFillsTheFiguresOfItsRow) {
    TFormMyCAD f(drive.DIR_TEMP, drive.DIR_DXF);
    MolecoleDaRiempire(f.PaintVettoriale11.Modello(), 0);
    EXPECT_TRUE(FigurePieneScritte(Esporta(f)).empty());
    for (const FiguraPiena& riga : kFigurePiene) {
        SCOPED_TRACE(riga.impostazione);
        for (const FiguraPiena& g : kFigurePiene) drive.*g.opaca = &g == &riga;
        EXPECT_EQ(FigurePieneScritte(Esporta(f)), FigurePieneAttese(riga, "talvo5"));
    }
}
