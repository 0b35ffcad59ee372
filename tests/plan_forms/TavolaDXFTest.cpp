// A sheet's round trip through DXF: a floor plan of the fixtures imported in the CAD window
// and calibrated (1 unit = 1 cm) as sheet 2's background, an element placed on a known point
// of it, the sheet exported. The element's points in the exported file are the floor plan's.
// With TALVO_DXF_USCITA set, the exported file is copied there for the outside checkers.

#include "model/LavoroAperto.h"
#include "plan/forms/ImportaTavolaDXF.h"
#include "support_qt/Failures.h"

#include "drawing/Vettoriale.h"
#include "drawing/view/FormDlgProprietaEntita.h"
#include "drawing/view/FormMyCAD.h"
#include "drawing/view/VistaVettoriale.h"
#include "model/DriveTvl.h"
#include "plan/MotoreCad2D.h"
#include "plan/TavoleCAD.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/DialogRunner.h"

#include <QApplication>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <tuple>

using platform::ScriptedMessages;
using platform::qt::ScriptedDialogs;

namespace {

void Mouse(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton tasto, Qt::MouseButtons tasti) {
    QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), tasto, tasti, {});
    QApplication::sendEvent(w, &e);
}

// The LINE entities of a DXF text as their two points.
std::vector<std::array<double, 4>> Linee(const std::string& testo) {
    std::istringstream in(testo);
    std::vector<std::string> r;
    for (std::string s; std::getline(in, s);) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        const auto inizio = s.find_first_not_of(' ');
        r.push_back(inizio == std::string::npos ? "" : s.substr(inizio));
    }
    std::vector<std::array<double, 4>> linee;
    for (std::size_t i = 1; i + 1 < r.size(); i += 2) {
        if (r[i - 1] != "0" || r[i] != "LINE") continue;
        std::array<double, 4> l{NAN, NAN, NAN, NAN};
        for (std::size_t j = i + 1; j + 1 < r.size() && r[j] != "0"; j += 2) {
            if (r[j] == "10") l[0] = std::stod(r[j + 1]);
            if (r[j] == "20") l[1] = std::stod(r[j + 1]);
            if (r[j] == "11") l[2] = std::stod(r[j + 1]);
            if (r[j] == "21") l[3] = std::stod(r[j + 1]);
        }
        linee.push_back(l);
    }
    return linee;
}

class TavolaDXF : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        Nomina("CASA");
        Edificio->InizializzaTavole();
        Edificio->InizializzaFileDisegni();
        std::filesystem::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                                   albero / "Archivi/GalleriaSimboli.brn");
        tavole = std::make_unique<TavoleCAD>(modello, *Edificio, *DriveTvl);
    }

    // The CAD window's script: the floor plan chosen, its line of 250 units across the room
    // clicked and stated as 250 cm.
    void ImportaECalibra(ScriptedDialogs& dialoghi, ScriptedMessages& messaggi) {
        messaggi.ExpectContaining("ADATTARE la sua scala");
        dialoghi.Expect<TFormMyCAD>([&](TFormMyCAD& f) {
            f.resize(800, 600);
            QApplication::processEvents(); // the first activation opens the DXF dialog
            EXPECT_EQ(f.windowTitle(), "Importazione disegno DXF per la TAVOLA 01");
            int x = 0, y = 0;
            ASSERT_TRUE(f.PaintVettoriale11.ModelloASchermo(1225, -2150, x, y));
            Mouse(f.Vista, QEvent::MouseMove, {x, y}, Qt::NoButton, Qt::NoButton);
            dialoghi.Expect<TFormDlgProprietaEntita>([](TFormDlgProprietaEntita& d) {
                EXPECT_DOUBLE_EQ(d.L, 250);
                QTest::mouseClick(d.radScala1100, Qt::LeftButton);
                QTest::mouseClick(d.OKBtn, Qt::LeftButton);
            });
            Mouse(f.Vista, QEvent::MouseButtonPress, {x, y}, Qt::LeftButton, Qt::LeftButton);
            EXPECT_FALSE(f.isVisible());
        });
        dialoghi.Expect<QFileDialog>([](QFileDialog& d) {
            d.selectFile(QStringLiteral(TALVO_FIXTURES_DIR "/dxf/pianta_tavola.dxf"));
            static_cast<QDialog&>(d).accept();
        });
    }

    TC_VETTORIALE modello;
    std::unique_ptr<TavoleCAD> tavole;
};

} // namespace

TEST_F(TavolaDXF, TheExportedElementLiesOnTheFloorPlansPoints) {
    ScriptedDialogs dialoghi(FailTest);
    ScriptedMessages messaggi(FailTest);
    ASSERT_FALSE(tavole->CaricaSfondoTavola(2));
    ImportaECalibra(dialoghi, messaggi);
    ASSERT_TRUE(ImportaTavolaDXF(*tavole, modello, 2));
    EXPECT_EQ(dialoghi.Pending(), 0u);

    // The sheet keeps what the window returned: 20 / 100 units a metre, the origin at the
    // plan's (min x, max y) in model axes (y down), the file name.
    const TavolaCAD& t = Edificio->DatiEdificio.Tavole[1];
    EXPECT_DOUBLE_EQ(t.Scala, 0.2);
    EXPECT_DOUBLE_EQ(t.OrigineX, 1000);
    EXPECT_DOUBLE_EQ(t.OrigineY, -2000);
    EXPECT_EQ(t.FileDXF, "pianta_tavola.dxf");
    EXPECT_GE(t.PrimoBlocco, 0);
    // Layer 0 holds the calibrated plan: 400 x 300 cm at 20 units a metre, corner at (0, 0).
    modello.CalcolaEstensioni(0, 0);
    EXPECT_NEAR(modello.Estensioni.MinX, 0, 1e-9);
    EXPECT_NEAR(modello.Estensioni.MaxX, 80, 1e-9);
    EXPECT_NEAR(modello.Estensioni.MinY, -60, 1e-9);
    EXPECT_NEAR(modello.Estensioni.MaxY, 0, 1e-9);

    // An element on layer 1 from the room's corner (1400, 2300) to the line's start
    // (1100, 2150): in the model (80, -60) and (20, -30).
    TMolecolaRec m;
    TC_VETTORIALE::InizializzaMolecola(0, -1, 80, -60, m);
    TMolecolaRec* p = modello.AggiungiMolecola(1, std::move(m));
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(0, TipoEntita::Linea, 0, 0, e);
    TC_VETTORIALE::AggiungiVertice(e, 0, 0);
    TC_VETTORIALE::AggiungiVertice(e, -60, 30);
    TC_VETTORIALE::AggiungiEntita(*p, std::move(e));
    // A generator from the symbol gallery on layer 2, its reference in the middle of the room.
    modello.AggiungiDisegno(TC_MOTORE_CAD2D::SimboloGeneratore, 2);
    const TMolecolaRec* riferimento = modello.CercaMolecola(100, 2);
    ASSERT_NE(riferimento, nullptr);
    modello.TraslaLivello(2, 40 - riferimento->X, -(-30 - riferimento->Y));
    EXPECT_DOUBLE_EQ(riferimento->X, 40);
    EXPECT_DOUBLE_EQ(riferimento->Y, -30);
    // Its legend, opaque, in the colours the shipped settings give legends: frames white,
    // texts dark grey.
    DriveTvl->LegendeTrasparentiDXF = true; // held inverted: legends opaque
    DriveTvl->ClrRiquadroLegendeDXF = 255;
    DriveTvl->ClrTestoLegendeDXF = 250;
    modello.LivelloMassimo = 2;
    modello.LivelloCorrente = 2;
    modello.ImpostaCircuiti(1, 100, 114);
    modello.AssociaDerivazioni(1, 2);
    DatiLegendaGeneratore legenda;
    legenda.Descrizione = "CA001";
    legenda.Portata = 1200;
    legenda.Prevalenza = 2.5;
    legenda.DiametroTubo = 26;
    modello.ImpostaLegendaGeneratore(legenda);
    ASSERT_TRUE(modello.CreaLegendaCaldaia());
    // The legend of a drawn manifold, framed by a polygon as the first drawings frame it.
    TMolecolaRec l;
    TC_VETTORIALE::InizializzaMolecola(CodiceLegenda::Collettore, -1, 15, -45, l);
    l.Ruolo = RuoloMolecola::Legenda;
    TMolecolaRec* collettore = modello.AggiungiMolecola(2, std::move(l));
    TEntitaRec cornice;
    TC_VETTORIALE::InizializzaEntita(-1, TipoEntita::Poligono, 0, 0, cornice);
    for (auto [x, y] : {std::pair{-10, -10}, {10, -10}, {10, 10}, {-10, 10}})
        TC_VETTORIALE::AggiungiVertice(cornice, x, y);
    TC_VETTORIALE::AggiungiEntita(*collettore, std::move(cornice));
    for (auto [tag, y, testo] : {std::tuple{991, -2.0, "1200 l/h"}, {990, 2.0, "9.81 kPa"}})
        TC_VETTORIALE::AggiungiTesto(collettore, tag, 0, y, testo, "Arial", 4, -1, false, false,
                                     false, false);
    modello.LivelloCorrente = 1;

    const std::string file = DriveTvl->DIR_LAVORI + "CASA-T01.dxf";
    // The message says that the floor plan is not in the file and that the file lies on it.
    messaggi.Expect("Lo schema è stato esportato nel file\r" + platform::NativePath(file) +
                    "\r\rIl file contiene solo lo schema dell'impianto (i layer \"Tal5-...\" e "
                    "quelli dei suoi elementi): "
                    "la pianta non vi è compresa.\rLe sue coordinate sono quelle della pianta "
                    "\"pianta_tavola.dxf\": sovrapposto alla pianta, lo schema vi combacia.");
    ASSERT_EQ(tavole->EsportaDXF(2), file);
    const auto byte = platform::ReadWholeFile(file);
    const auto linee = Linee(std::string(byte.begin(), byte.end()));
    const auto elemento = std::find_if(linee.begin(), linee.end(), [](const auto& l) {
        return std::abs(l[0] - 1400) < 1e-6 && std::abs(l[1] - 2300) < 1e-6 &&
               std::abs(l[2] - 1100) < 1e-6 && std::abs(l[3] - 2150) < 1e-6;
    });
    EXPECT_NE(elemento, linee.end()) << "la linea dell'elemento manca";
    // The generator's body, a rectangle of 120 x 150 cm around its reference, lies around the
    // middle of the room, (1200, 2150).
    const std::string testo(byte.begin(), byte.end());
    for (const char* v : {"1140.000000", "1260.000000", "2075.000000", "2225.000000"})
        EXPECT_NE(testo.find(v), std::string::npos) << v;

    if (const char* uscita = std::getenv("TALVO_DXF_USCITA")) {
        std::filesystem::create_directories(uscita);
        std::filesystem::copy_file(platform::ResolvePath(file),
                                   std::filesystem::path(uscita) / "CASA-T01.dxf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(TavolaDXF, ACancelledImportKeepsTheBackgroundAndTheSheet) {
    ScriptedDialogs dialoghi(FailTest);
    ScriptedMessages messaggi(FailTest);
    ASSERT_FALSE(tavole->CaricaSfondoTavola(2));
    const std::size_t molecole = modello.Molecole(0).size();
    const platform::Bytes voce = Edificio->DatiEdificio.Tavole[1].ToBytes();
    dialoghi.Expect<TFormMyCAD>([&](TFormMyCAD& f) {
        QApplication::processEvents();
        QTest::mouseClick(f.btnEsci, Qt::LeftButton);
    });
    dialoghi.Expect<QFileDialog>([](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(ImportaTavolaDXF(*tavole, modello, 2));
    EXPECT_EQ(modello.Molecole(0).size(), molecole);
    EXPECT_EQ(Edificio->DatiEdificio.Tavole[1].ToBytes(), voce);
}
