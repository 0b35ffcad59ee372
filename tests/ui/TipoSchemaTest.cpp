// The schema-type dialog of a manifold's new drawing, driven offscreen through the dialog
// runner, with the shipped symbol gallery.

#include "Banco.h"

#include "drawing/view/VistaVettoriale.h"
#include "plan/forms/DlgTipoSchema.h"
#include "platform/Files.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

void Galleria(Banco& b) {
    b.albero.ScriviBytes(
        "Archivi/GalleriaSimboli.brn",
        platform::ReadWholeFile(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn"));
}

QColor Sfondo(const QWidget* w) {
    return w->palette().color(QPalette::Window);
}

} // namespace

// Opens on the spider side with both symbols of four branches bound to five circuits; a press
// on the rake preview selects it, OK returns 2.
TEST(TipoSchema, SceltaDelRastrello) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    b.dialoghi.Expect<TDlgTipoSchema>([](TDlgTipoSchema& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleziona uno schema (click sx mouse)"));
        EXPECT_EQ(d.PanelRagno->text(), QStringLiteral("SCHEMA A RAGNO"));
        EXPECT_EQ(d.PanelRastrello->text(), QStringLiteral("SCHEMA A RASTRELLO"));
        EXPECT_EQ(d.Scelta, 1);
        EXPECT_EQ(Sfondo(d.PanelRagno), QColor(Qt::yellow));
        EXPECT_NE(Sfondo(d.PanelRastrello), QColor(Qt::yellow));
        for (TPaintVettoriale* p : {d.PaintRagno.get(), d.PaintRastrello.get()}) {
            TC_VETTORIALE& v = p->Modello();
            EXPECT_FALSE(v.Molecole(0).empty());
            EXPECT_EQ(v.NumeroCircuiti, 5);
            EXPECT_NE(v.CercaMolecola(104, 0), nullptr);
            EXPECT_EQ(v.CercaMolecola(104, 0)->Ruolo, RuoloMolecola::Terminale);
        }
        // The two symbols differ.
        EXPECT_NE(d.PaintRagno->Modello().CercaMolecola(101, 0)->X,
                  d.PaintRastrello->Modello().CercaMolecola(101, 0)->X);
        QTest::mouseClick(d.VistaRastrello, Qt::LeftButton);
        EXPECT_EQ(d.Scelta, 2);
        EXPECT_EQ(Sfondo(d.PanelRastrello), QColor(Qt::yellow));
        EXPECT_EQ(Sfondo(d.CorniceRastrello), QColor(Qt::yellow));
        EXPECT_NE(Sfondo(d.CorniceRagno), QColor(Qt::yellow));
        EXPECT_NE(Sfondo(d.PanelRagno), QColor(Qt::yellow));
        QTest::mouseClick(d.PanelRagno, Qt::LeftButton);
        EXPECT_EQ(d.Scelta, 1);
        QTest::mouseClick(d.PanelRastrello, Qt::LeftButton);
        d.OKBtn->click();
    });
    std::int16_t scelta = 0;
    EXPECT_TRUE(EseguiTipoSchema(4, 26, 37, scelta));
    EXPECT_EQ(scelta, 2);
}

TEST(TipoSchema, AnnullaEAiuto) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    b.dialoghi.Expect<TDlgTipoSchema>([](TDlgTipoSchema& d) {
        d.HelpBtn->click();
        QTest::mouseClick(d.VistaRastrello, Qt::LeftButton);
        d.CancelBtn->click();
    });
    std::int16_t scelta = 7;
    EXPECT_FALSE(EseguiTipoSchema(3, 27, 36, scelta));
    EXPECT_EQ(scelta, 7);
    EXPECT_EQ(b.aiuto.Topics(), std::vector<int>{503});
}

// Without the gallery the previews stay empty and the choice still works.
TEST(TipoSchema, SenzaGalleria) {
    Banco b;
    b.AvviaFinoAlLavoro();
    b.dialoghi.Expect<TDlgTipoSchema>([](TDlgTipoSchema& d) {
        EXPECT_TRUE(d.PaintRagno->Modello().Molecole(0).empty());
        d.OKBtn->click();
    });
    std::int16_t scelta = 0;
    EXPECT_TRUE(EseguiTipoSchema(2, 28, 35, scelta));
    EXPECT_EQ(scelta, 1);
}
