// "Modifica vertici rettangolo" and "Modifica etichetta di testo" alone, on molecules built in
// the test.

#include "FiguraMolecola.h"
#include "plan/forms/FormDlgSetRettangolo.h"
#include "plan/forms/FormDlgSetTesto.h"
#include "support_qt/Failures.h"

#include "drawing/Palette.h"
#include "drawing/Vettoriale.h"
#include "platform/Messaggi.h"
#include "platform/qt/DialogRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <vector>

using platform::qt::ScriptedDialogs;

namespace {

// Runs the rectangle and text label dialogs on small molecules and checks what they show, what
// they leave in the molecule and what they return. Each test queues a script with Expect before
// the call that opens the dialog; the script acts on the widgets and closes it with OK or Cancel,
// and the checks on the molecule follow. A dialog opened from inside another is queued from within
// the outer script, before the click that opens it. Etichetta builds the label shared by the text
// tests, and Testo finds its text as the last entity.
void Scrivi(QLineEdit* f, const char* testo) {
    f->setFocus();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, testo);
}

// Clicks 6 pixels from the left edge, at half height, where a check box has its indicator. The
// centre of a wide box can lie beyond its caption, where Qt ignores the click.
void Clicca(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Copies the coordinates into plain pairs so a whole figure can be compared at once. The
// comparison is exact, with no tolerance.
std::vector<std::pair<double, double>> Vertici(const TEntitaRec& e) {
    std::vector<std::pair<double, double>> v;
    for (const TVerticeRec& p : e.Vertici) v.push_back({p.X, p.Y});
    return v;
}

} // namespace

TEST(SetRettangolo, TheYSignIsChangedBothWays) {
    TMolecolaRec m;
    // The reference stays usable to the end of the test because no other figure is added to m
    // after it.
    TEntitaRec& r = Figura(m, TipoEntita::Poligono, {{0, 10}, {30, 10}, {30, 10}, {0, 10}});
    ScriptedDialogs dialoghi(FailTest);
    dialoghi.Expect<TFormDlgSetRettangolo>([](TFormDlgSetRettangolo& d) {
        QApplication::processEvents();
        EXPECT_EQ(d.lbMessaggio->text(), "Coordinate  X, Y dei vertici:");
        EXPECT_FALSE(d.HelpBtn->isVisible());
        for (int i = 0; i < 4; ++i) {
            // A stored Y of 10 is displayed as -10.000, with three decimals.
            EXPECT_EQ(d.fldY[i]->text(), "-10.000");
            EXPECT_TRUE(d.fldY[i]->isEnabled());
        }
        // The sign turns again on the way back: -20 typed is stored as 20. X keeps its sign, so
        // 5.5 arrives as it is in the fourth vertex.
        Scrivi(d.fldY[0], "-20");
        Scrivi(d.fldX[3], "5.5");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(EseguiSetRettangolo(&m));
    EXPECT_EQ(Vertici(r),
              (std::vector<std::pair<double, double>>{{0, 20}, {30, 10}, {30, 10}, {5.5, 10}}));
}

TEST(SetRettangolo, APolygonOfSixVerticesShowsAndEditsOnlyTheFirstFour) {
    TMolecolaRec m;
    Figura(m, TipoEntita::Linea, {{100, 100}, {200, 200}});
    // 5.123456 has more digits than the three decimals the fields show. Finding it unchanged at
    // the end proves that the fifth vertex never passed through a text field.
    TEntitaRec& p =
        Figura(m, TipoEntita::Poligono, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5.123456, 5}, {6, 6}});
    ScriptedDialogs dialoghi(FailTest);
    dialoghi.Expect<TFormDlgSetRettangolo>([](TFormDlgSetRettangolo& d) {
        QApplication::processEvents();
        // The line is skipped: the pairs are the polygon's first four vertices.
        EXPECT_EQ(d.fldX[0]->text(), "1.000");
        EXPECT_EQ(d.fldX[3]->text(), "4.000");
        // Only the X fields are rewritten. The Y values 1 to 4 must come back with their own sign
        // although they were displayed negated.
        for (int i = 0; i < 4; ++i) Scrivi(d.fldX[i], "9");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(EseguiSetRettangolo(&m));
    EXPECT_EQ(Vertici(p), (std::vector<std::pair<double, double>>{
                              {9, 1}, {9, 2}, {9, 3}, {9, 4}, {5.123456, 5}, {6, 6}}));
}

TEST(SetRettangolo, NoRectangleNoMoleculeAndCancel) {
    // Without a molecule the call returns false at once; no script has been prepared for a dialog
    // here.
    EXPECT_FALSE(EseguiSetRettangolo(nullptr));
    TMolecolaRec m;
    Figura(m, TipoEntita::Linea, {{0, 0}, {1, 1}});
    ScriptedDialogs dialoghi(FailTest);
    dialoghi.Expect<TFormDlgSetRettangolo>([](TFormDlgSetRettangolo& d) {
        EXPECT_EQ(d.lbMessaggio->text(), "Nessun rettangolo da modificare.\nPrima di attivare il "
                                         "dialogo\nselezionare un rettangolo!");
        // With just a line in the molecule the dialog still opens, but shows the notice and leaves
        // the fields disabled.
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(d.fldX[i]->isEnabled());
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    // OK gives true even though there was nothing to edit, so the result does not prove that a
    // vertex changed.
    EXPECT_TRUE(EseguiSetRettangolo(&m));
    // Added to the same molecule after the line, so the second run finds a rectangle, this time
    // one given by two corners.
    TEntitaRec& r = Figura(m, TipoEntita::Rettangolo, {{0, 0}, {10, -10}});
    dialoghi.Expect<TFormDlgSetRettangolo>([](TFormDlgSetRettangolo& d) {
        Scrivi(d.fldX[0], "7");
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    // Cancel gives false and the 7 typed in the first field is dropped.
    EXPECT_FALSE(EseguiSetRettangolo(&m));
    EXPECT_EQ(Vertici(r), (std::vector<std::pair<double, double>>{{0, 0}, {10, -10}}));
}

namespace {

// A framed text label as the editor makes them: a frame and the text.
TMolecolaRec Etichetta() {
    TMolecolaRec m;
    // 5555 is the code that goes with the framed role set on the next line; the tests below expect
    // 5556 for the unframed one.
    TC_VETTORIALE::InizializzaMolecola(5555, 0, 0, 0, m);
    m.Ruolo = RuoloMolecola::TestoIncorniciato;
    Figura(m, TipoEntita::Rettangolo, {{-30, -6}, {30, 6}});
    // The text must be added last, because Testo takes the last entity. Its font is then filled in
    // without a check, so Figura has to provide one for this type of entity.
    TEntitaRec& t = Figura(m, TipoEntita::TestoFont, {{0, 0}});
    t.Testo = "Nuovo testo";
    t.Font->Nome = "Liberation Sans";
    t.Font->Altezza = 12;
    return m;
}

// Returns a reference into the molecule, so callers can also change the font through it. The
// molecule must not be empty, and its last entity must be the text.
TEntitaRec& Testo(TMolecolaRec& m) {
    return m.Entita.back();
}

} // namespace

TEST(SetTesto, AFramedTextMadeUnframedWithANewText) {
    TMolecolaRec m = Etichetta();
    ScriptedDialogs dialoghi(FailTest);
    dialoghi.Expect<TFormDlgSetTesto>([](TFormDlgSetTesto& d) {
        QApplication::processEvents();
        EXPECT_TRUE(d.ckRiquadro->isChecked());
        EXPECT_EQ(d.fldTesto->text(), "Nuovo testo");
        EXPECT_TRUE(d.fldTesto->isEnabled());
        // The real click on the indicator is used here, so the box is toggled as a user would do
        // it.
        Clicca(d.ckRiquadro);
        Scrivi(d.fldTesto, "Soggiorno");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(EseguiSetTesto(&m));
    // Role and code have to move together: framed is 5555, free is 5556.
    EXPECT_EQ(m.Ruolo, RuoloMolecola::TestoLibero);
    EXPECT_EQ(m.Codice, 5556);
    EXPECT_EQ(Testo(m).Testo, "Soggiorno");

    // And framed again.
    dialoghi.Expect<TFormDlgSetTesto>([](TFormDlgSetTesto& d) {
        QApplication::processEvents();
        EXPECT_FALSE(d.ckRiquadro->isChecked());
        Clicca(d.ckRiquadro);
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(EseguiSetTesto(&m));
    EXPECT_EQ(m.Ruolo, RuoloMolecola::TestoIncorniciato);
    EXPECT_EQ(m.Codice, 5555);
}

TEST(SetTesto, AFontChosenThenCancelKeepsTheFontAndReportsTheChange) {
    TMolecolaRec m = Etichetta();
    ScriptedDialogs dialoghi(FailTest);
    // Captures dialoghi by reference because the script itself queues the font dialog.
    dialoghi.Expect<TFormDlgSetTesto>([&](TFormDlgSetTesto& d) {
        QApplication::processEvents();
        // Queued before the click on btnFont: that click opens the font dialog, and its script
        // must already be waiting.
        dialoghi.Expect<QFontDialog>([](QFontDialog& f) {
            // The entity's font given to the dialog: 12 pixels at 96 dpi are 9 points.
            EXPECT_EQ(f.currentFont().family(), "Liberation Sans");
            EXPECT_DOUBLE_EQ(f.currentFont().pointSizeF(), 9);
            QFont scelto(QStringLiteral("Liberation Serif"));
            // Points become pixels on the way back: 15 * 96 / 72 = 20, the height expected below.
            scelto.setPointSize(15);
            scelto.setBold(true);
            f.setCurrentFont(scelto);
            f.accept();
        });
        QTest::mouseClick(d.btnFont, Qt::LeftButton);
        // The text waits for OK, unlike the font, which reaches the entity as soon as the font
        // dialog is accepted. After Cancel the old text must still be there beside the new font.
        Scrivi(d.fldTesto, "non preso");
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    // Cancelled, but the entity changed: true, so the editor marks the drawing modified.
    EXPECT_TRUE(EseguiSetTesto(&m));
    EXPECT_EQ(Testo(m).Font->Nome, "Liberation Serif");
    EXPECT_EQ(Testo(m).Font->Altezza, 20);
    EXPECT_TRUE(Testo(m).Font->Grassetto);
    EXPECT_EQ(Testo(m).Testo, "Nuovo testo");
    EXPECT_EQ(m.Ruolo, RuoloMolecola::TestoIncorniciato);

    // The font dialog cancelled, then the text dialog: nothing changed, false.
    const FontEntita prima = *Testo(m).Font;
    dialoghi.Expect<TFormDlgSetTesto>([&](TFormDlgSetTesto& d) {
        dialoghi.Expect<QFontDialog>([](QFontDialog& f) { f.reject(); });
        QTest::mouseClick(d.btnFont, Qt::LeftButton);
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    // Returns false because neither dialog was confirmed; with the font accepted, the same Cancel
    // gave true above.
    EXPECT_FALSE(EseguiSetTesto(&m));
    EXPECT_EQ(*Testo(m).Font, prima);
}

TEST(SetTesto, WithoutATextEntityNothingChanges) {
    EXPECT_FALSE(EseguiSetTesto(nullptr));
    TMolecolaRec m;
    m.Ruolo = RuoloMolecola::TestoIncorniciato;
    m.Codice = 5555;
    // A frame with no text, so the dialog has nothing to edit and disables the text, font and
    // colour controls.
    Figura(m, TipoEntita::Rettangolo, {{-30, -6}, {30, 6}});
    ScriptedDialogs dialoghi(FailTest);
    dialoghi.Expect<TFormDlgSetTesto>([](TFormDlgSetTesto& d) {
        EXPECT_EQ(d.fldTesto->text(), "Nessun testo selezionato");
        EXPECT_FALSE(d.fldTesto->isEnabled());
        EXPECT_FALSE(d.btnFont->isEnabled());
        EXPECT_FALSE(d.cmbColore->isEnabled());
        // The frame box is changed directly and OK is pressed, yet role and code must stay:
        // without a text entity the dialog applies nothing, although it returns true.
        d.ckRiquadro->setChecked(false);
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(EseguiSetTesto(&m));
    EXPECT_EQ(m.Ruolo, RuoloMolecola::TestoIncorniciato);
    EXPECT_EQ(m.Codice, 5555);
}

// Every colour offered is one the drawing files keep (they store a palette index), and every
// colour of their palette is offered, each once.
TEST(SetTesto, TheColoursOfferedAreThoseTheDrawingFilesKeep) {
    // Holds the colours met so far; insert reports false for one already present, which is how a
    // colour offered twice is caught.
    std::set<platform::Color> visti;
    for (int i = 0; i < TFormDlgSetTesto::NumeroColori(); ++i) {
        const platform::Color c = TFormDlgSetTesto::ColoreVoce(i);
        SCOPED_TRACE(i);
        // Goes from colour to palette index and back. A colour missing from the palette could not
        // return as itself.
        EXPECT_EQ(TC_VETTORIALE::ColoreDaIndice(TC_VETTORIALE::IndiceDaColore(c)), c);
        EXPECT_EQ(TFormDlgSetTesto::VoceColore(c), i);
        EXPECT_TRUE(visti.insert(c).second);
    }
    // The other direction: each palette colour must have a place in the list. An unknown colour
    // gives -1, as the next check shows.
    for (const VocePalette& p : kPalette) EXPECT_GE(TFormDlgSetTesto::VoceColore(p.colore), 0);
    EXPECT_EQ(TFormDlgSetTesto::VoceColore(0x123456), -1);
}

// The combo shows the text's colour; a colour chosen is taken with OK, together with the
// text, and a font chosen afterwards keeps it; Cancel leaves the colour as it was.
TEST(SetTesto, AColourChosenIsTakenByOkAndLeftByCancel) {
    TMolecolaRec m = Etichetta();
    // Set before the dialog opens, because the combo takes its first entry from the entity's
    // colour.
    Testo(m).Font->Colore = platform::clRed;
    ScriptedDialogs dialoghi(FailTest);
    dialoghi.Expect<TFormDlgSetTesto>([](TFormDlgSetTesto& d) {
        EXPECT_TRUE(d.cmbColore->isEnabled());
        EXPECT_EQ(d.cmbColore->currentText(), "Rosso");
        // The position is looked up from the colour, so the test does not depend on the order of
        // the list.
        d.cmbColore->setCurrentIndex(TFormDlgSetTesto::VoceColore(platform::clBlue));
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    // A colour change followed by Cancel gives false, where an accepted font gives true: the
    // colour is not written before OK.
    EXPECT_FALSE(EseguiSetTesto(&m));
    EXPECT_EQ(Testo(m).Font->Colore, platform::clRed);

    dialoghi.Expect<TFormDlgSetTesto>([&](TFormDlgSetTesto& d) {
        EXPECT_EQ(d.cmbColore->currentText(), "Rosso");
        // The colour is picked before the font dialog is opened. Accepting a new font must not
        // bring back the red still stored in the entity.
        d.cmbColore->setCurrentIndex(TFormDlgSetTesto::VoceColore(platform::clBlue));
        dialoghi.Expect<QFontDialog>([](QFontDialog& f) {
            f.setCurrentFont(QFont(QStringLiteral("Liberation Serif")));
            f.accept();
        });
        QTest::mouseClick(d.btnFont, Qt::LeftButton);
        Scrivi(d.fldTesto, "Cucina");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(EseguiSetTesto(&m));
    EXPECT_EQ(Testo(m).Font->Colore, platform::clBlue);
    EXPECT_EQ(Testo(m).Font->Nome, "Liberation Serif");
    EXPECT_EQ(Testo(m).Testo, "Cucina");

    // A colour the list does not hold shows no entry and stays when OK leaves it alone.
    Testo(m).Font->Colore = 0x123456;
    dialoghi.Expect<TFormDlgSetTesto>([](TFormDlgSetTesto& d) {
        // No entry is selected, the same -1 that VoceColore gives for this colour. OK must take it
        // as "leave the colour alone" and not as a position in the list.
        EXPECT_EQ(d.cmbColore->currentIndex(), -1);
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(EseguiSetTesto(&m));
    EXPECT_EQ(Testo(m).Font->Colore, 0x123456u);
}
