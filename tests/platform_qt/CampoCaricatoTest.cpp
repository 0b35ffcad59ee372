// A field that shows a stored value is read back only once the user changed what it shows.

#include "platform/qt/CampoCaricato.h"
#include "platform/qt/CampoNumero.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using platform::qt::Cambiato;
using platform::qt::CampoNumero;
using platform::qt::SegnaCaricato;

namespace {

// 2000.4 mm of water column shown in kPa, as the dialogs show a Dpi.
constexpr double kFattore = 101.972;
double DaKPa(double v) {
    return v * kFattore;
}

void Digita(QLineEdit& campo, const QString& testo) {
    campo.setFocus();
    campo.selectAll();
    QTest::keyClicks(&campo, testo);
}

} // namespace

TEST(CampoCaricato, ANumberFieldGivesBackTheStoredValueUntilTheUserChangesIt) {
    struct Caso {
        const char* nome;
        const char* digitato; // nullptr: nothing typed
        bool preso;
        double atteso;
    };
    const Caso casi[] = {
        {"nothing typed", nullptr, true, 2000.4},
        // What the user types, through the conversion.
        {"another value", "25", true, 25 * kFattore},
        // Typed back to the very text it showed: the field shows the stored value again.
        {"its own text again", "19.62", true, 2000.4},
        // A wrong value is refused and leaves the stored one.
        {"emptied", "", false, 2000.4},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        CampoNumero campo("####.##");
        campo.ImpostaTesto(QStringLiteral("19.62"));
        if (c.digitato) {
            Digita(campo, QStringLiteral("1"));
            Digita(campo, QString::fromUtf8(c.digitato));
            if (!*c.digitato) QTest::keyClick(&campo, Qt::Key_Backspace);
        }
        double valore = 2000.4;
        EXPECT_EQ(campo.Prendi(valore, DaKPa), c.preso);
        EXPECT_EQ(valore, c.atteso);
    }
}

TEST(CampoCaricato, WhatMarksAFieldAsShowingTheStoredValue) {
    CampoNumero campo("##.#");
    // Never given a value: always read.
    campo.setText(QStringLiteral("4.5"));
    double valore = 4.55;
    EXPECT_TRUE(campo.Prendi(valore));
    EXPECT_EQ(valore, 4.5);
    // A text set by the program after the value (a derived figure) is read.
    campo.ImpostaTesto(QStringLiteral("4.6"));
    campo.setText(QStringLiteral("7.5"));
    valore = 4.55;
    EXPECT_TRUE(campo.Prendi(valore));
    EXPECT_EQ(valore, 7.5);
    // Once stored, the text as it stands counts as the stored value's.
    campo.AzzeraModifica();
    valore = 7.25;
    EXPECT_TRUE(campo.Prendi(valore));
    EXPECT_EQ(valore, 7.25);
    EXPECT_FALSE(campo.Modificato());
}

TEST(CampoCaricato, LineEditsAndSpinBoxesAlike) {
    QLineEdit riga;
    EXPECT_TRUE(Cambiato(riga));
    riga.setText(QStringLiteral("1.51"));
    SegnaCaricato(riga);
    EXPECT_FALSE(Cambiato(riga));
    riga.setText(QStringLiteral("1.5"));
    EXPECT_TRUE(Cambiato(riga));

    // One decimal: 0.25 shows rounded; the arrows change it, the way back does not.
    QDoubleSpinBox giri;
    giri.setDecimals(1);
    giri.setValue(0.25);
    SegnaCaricato(giri);
    EXPECT_FALSE(Cambiato(giri));
    giri.stepUp();
    EXPECT_TRUE(Cambiato(giri));
    giri.stepDown();
    EXPECT_FALSE(Cambiato(giri));
}
