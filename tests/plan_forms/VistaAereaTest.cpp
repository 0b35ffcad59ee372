// "Associa elementi --> TAVOLE" alone, on a job built in the test and an editor double.

#include "plan/LavoroPianta.h"
#include "plan/forms/FormVistaAerea.h"
#include "support_qt/Failures.h"

#include "plan/EditorTavole.h"
#include "plan/SchemaSup.h"
#include "platform/Help.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The plan editor as the window sees it: its calls recorded.
class EditorProva : public EditorTavole {
public:
    std::vector<std::string> NomiTavole() const override {
        std::vector<std::string> n;
        for (int i = 1; i <= conta; ++i)
            n.push_back("TAVOLA " + std::to_string(100 + i - 1).substr(1));
        return n;
    }
    int TavolaCorrente() const override { return corrente; }
    bool Modificato() const override { return modificato; }
    void Salva() override {
        chiamate.push_back("Salva");
        modificato = false;
    }
    void CambiaTavola(int t) override {
        chiamate.push_back("CambiaTavola " + std::to_string(t));
        corrente = t;
    }
    void RicaricaElementiTavola() override { chiamate.push_back("Ricarica"); }
    void ImportaDXF() override { chiamate.push_back("ImportaDXF " + std::to_string(corrente)); }
    bool NuovaTavola() override {
        chiamate.push_back("NuovaTavola");
        if (conta >= 100) return false;
        ++conta;
        corrente = conta;
        return true;
    }
    void CancellaUltimaTavola() override {
        chiamate.push_back("CancellaUltimaTavola");
        if (conta > 1) corrente = --conta;
    }

    int conta = 4;
    int corrente = 3;
    bool modificato = false;
    std::vector<std::string> chiamate;
};

void Mouse(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton tasto, Qt::MouseButtons tasti,
           Qt::KeyboardModifiers mod = {}) {
    QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), tasto, tasti, mod);
    QApplication::sendEvent(w, &e);
}

class VistaAerea : public LavoroPianta {
protected:
    // Plant 1: the generator on sheet 3, a manifold and a run on sheet 3; plant 2: a
    // generator on sheet 2.
    void SetUp() override {
        LavoroPianta::SetUp();
        Costruttore& c = NuovoSchema();
        ComponenteSchema& col = Collettore1(c.Radice(), 2, 3);
        col.Tavola = 3;
        Tronco(c.Radice(), 3);
        c.Radice().Rami[0]->Tavola = 3;
        schema->Intestazione.Tavola = 3;
        Registra(3);
        NuovoSchema();
        schema->Intestazione.Tavola = 2;
        Registra(2);
        finestra = std::make_unique<TFormVistaAerea>(editor);
        finestra->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        finestra.reset();
        LavoroPianta::TearDown();
    }

    // A point of the paint box where an element of that kind lies.
    QPoint Punto(std::uint8_t tipo) {
        const TC_SCHEMA& s = finestra->Associazione().SchemaLavoro;
        for (int y = 0; y < finestra->PaintSch->height(); ++y)
            for (int x = 0; x < finestra->PaintSch->width(); ++x)
                if (s.ElementoInPunto(x, y).Tipo == tipo) return {x, y};
        ADD_FAILURE() << "nessun elemento di tipo " << int(tipo);
        return {};
    }
    void Clicca(QPoint p) {
        Mouse(finestra->PaintSch, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        Mouse(finestra->PaintSch, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Mouse(finestra->PaintSch, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    // The generators among the elements of the sheet, as the editor's index lists them.
    int GeneratoriSullaTavola(int tavola) {
        TC_SCHEMA_SUP indice;
        indice.CreaElenco(0, tavola);
        int n = 0;
        for (std::size_t i = 0; i < indice.Elementi.size(); ++i)
            n += indice.TipoElemento(static_cast<std::int32_t>(i)) == RecElementoSchema::Generatore;
        return n;
    }

    EditorProva editor;
    std::unique_ptr<TFormVistaAerea> finestra;
};

} // namespace

TEST_F(VistaAerea, OpensOnSheetTwoAndTheComboSwitchesTheEditorsSheet) {
    EXPECT_EQ(finestra->windowTitle(), "Associa elementi --> TAVOLE");
    EXPECT_FALSE(finestra->isModal());
    ASSERT_EQ(finestra->cmbPiani->count(), 4);
    EXPECT_EQ(finestra->cmbPiani->currentIndex(), 1);
    EXPECT_EQ(finestra->cmbPiani->itemText(0), "TAVOLA 00");
    EXPECT_TRUE(editor.chiamate.empty()); // filling the combo switches nothing
    finestra->cmbPiani->setCurrentIndex(3);
    EXPECT_EQ(editor.chiamate, std::vector<std::string>{"CambiaTavola 4"});
    EXPECT_TRUE(finestra->Associazione().SchemaLavoro.EtichettePrefisso);
}

TEST_F(VistaAerea, ReleasingTheGeneratorTakesItOffTheSheetAfterApplica) {
    finestra->DisegnaImpianto(1);
    EXPECT_EQ(finestra->lbImpianto->text().left(7), "Imp.01 ");
    EXPECT_EQ(GeneratoriSullaTavola(3), 1);
    // "n", then a click on the generator: "t" is pressed again.
    QTest::mouseClick(finestra->btnSoloNonAssociati, Qt::LeftButton);
    EXPECT_TRUE(finestra->Associazione().SchemaLavoro.VistaTavole);
    Clicca(Punto(TC_SCHEMA_BASE::SelezioneNodo));
    EXPECT_TRUE(finestra->btnTutteEtic->isChecked());
    QDir().mkpath(TALVO_PICTURES_DIR);
    EXPECT_TRUE(finestra->grab().save(TALVO_PICTURES_DIR "vista_aerea.png", "PNG"));
    EXPECT_FALSE(finestra->Associazione().SchemaLavoro.VistaTavole);
    QTest::mouseClick(finestra->btnSgancia, Qt::LeftButton);
    EXPECT_EQ(finestra->Associazione().SchemaLavoro.Intestazione.Tavola, 1);

    // "Applica" with the editor on sheet 3 and the combo on sheet 2: the editor saves its
    // drawing, the schematic is written, and the editor switches to the combo's sheet.
    editor.modificato = true;
    QTest::mouseClick(finestra->btnApplica, Qt::LeftButton);
    EXPECT_EQ(editor.chiamate, (std::vector<std::string>{"Salva", "CambiaTavola 2"}));
    EXPECT_EQ(GeneratoriSullaTavola(3), 0);
    EXPECT_EQ(GeneratoriSullaTavola(1), 1);
    // The schematic's copy agrees with the record.
    AssociazioneTavole letta;
    ASSERT_TRUE(letta.CaricaImpianto(1));
    EXPECT_EQ(letta.SchemaLavoro.Intestazione.Tavola, 1);
    // Now on the editor's sheet: the sheet's elements are reloaded.
    editor.chiamate.clear();
    QTest::mouseClick(finestra->btnApplica, Qt::LeftButton);
    EXPECT_EQ(editor.chiamate, std::vector<std::string>{"Ricarica"});
}

TEST_F(VistaAerea, AssociateGivesTheComboSheetAndAnotherPlantWritesThePendingCopies) {
    finestra->DisegnaImpianto(1);
    Clicca(Punto(TC_SCHEMA_BASE::SelezioneRamo));
    ASSERT_EQ(finestra->Associazione().SchemaLavoro.TipoSelezione, TC_SCHEMA_BASE::SelezioneRamo);
    finestra->cmbPiani->setCurrentIndex(3);
    QTest::mouseClick(finestra->btnSave, Qt::LeftButton);
    EXPECT_EQ(finestra->Associazione().TroncoLavoro.RecTronco.DatiDisegno2D.Tavola, 4);
    // The plant chooser shows plant 2: plant 1's copies go to .SCI first.
    finestra->ScegliImpianto = [] { return std::optional<std::uint16_t>(2); };
    QTest::mouseClick(finestra->btnSelImpianto, Qt::LeftButton);
    EXPECT_EQ(finestra->lbImpianto->text().left(7), "Imp.02 ");
    TC_SCHEMA_SUP indice;
    indice.CreaElenco(1, 4);
    EXPECT_EQ(indice.Elementi.size(), 1u);
}

TEST_F(VistaAerea, ZoomingInShowsTheBarCentredOnHalfTheBox) {
    finestra->DisegnaImpianto(1);
    const TC_SCHEMA& s = finestra->Associazione().SchemaLavoro;
    for (int i = 0; i < 6 && s.LarghezzaDisegno <= finestra->PaintSch->width(); ++i)
        QTest::mouseClick(finestra->btnZommInSch, Qt::LeftButton);
    ASSERT_GT(s.LarghezzaDisegno, finestra->PaintSch->width());
    const int box = finestra->PaintSch->width();
    EXPECT_TRUE(finestra->ScrollHor->isVisible());
    EXPECT_EQ(finestra->ScrollHor->value(), box / 2);
    EXPECT_EQ(finestra->ScrollHor->minimum(), (box - s.LarghezzaDisegno) / 2);
    EXPECT_EQ(finestra->ScrollHor->maximum(), (box + s.LarghezzaDisegno) / 2);
    EXPECT_EQ(s.PosizioneOrizzontale, box / 2);
    // Scrolling moves the drawing; "centra" fits it again and hides the bars.
    const int prima = s.OffsetX;
    finestra->ScrollHor->setValue(box / 2 + 20);
    EXPECT_NE(s.OffsetX, prima);
    QTest::mouseClick(finestra->btnQuadraSchema, Qt::LeftButton);
    EXPECT_FALSE(finestra->ScrollHor->isVisible());
    EXPECT_FALSE(finestra->ScrollVer->isVisible());
    EXPECT_LE(s.LarghezzaDisegno, box);
}

TEST_F(VistaAerea, TheSheetCommandsGoToTheEditor) {
    platform::RecordingHelp aiuto;
    QTest::mouseClick(finestra->btnIncTavole, Qt::LeftButton);
    EXPECT_EQ(finestra->cmbPiani->count(), 5);
    EXPECT_EQ(finestra->cmbPiani->currentIndex(), 4);
    QTest::mouseClick(finestra->btnDelTavole, Qt::LeftButton);
    EXPECT_EQ(finestra->cmbPiani->count(), 4);
    EXPECT_EQ(editor.chiamate, (std::vector<std::string>{"NuovaTavola", "CancellaUltimaTavola"}));
    EXPECT_TRUE(finestra->Pronto);
    // The DXF import on a sheet the editor does not show: "Applica" first.
    editor.chiamate.clear();
    finestra->Pronto = false;
    finestra->cmbPiani->setCurrentIndex(1);
    finestra->Pronto = true;
    QTest::mouseClick(finestra->btnImportaDXF, Qt::LeftButton);
    EXPECT_EQ(editor.chiamate, (std::vector<std::string>{"CambiaTavola 2", "ImportaDXF 2"}));
    QTest::mouseClick(finestra->btnHelp, Qt::LeftButton);
    EXPECT_EQ(aiuto.Topics(), std::vector<int>{513});
}
