// The picture-mask entry field and the record table's value checks.

#include "platform/qt/CampoNumero.h"
#include "platform/qt/ModelloRecord.h"
#include "platform/qt/ValidatoreMaschera.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using platform::qt::CampoNumero;
using platform::qt::ColonnaRecord;
using platform::qt::ModelloRecord;
using platform::qt::ValidatoreMaschera;

TEST(ValidatoreMaschera, TypingFollowsTheMasksShape) {
    struct Caso {
        const char* maschera;
        const char* testo;
        QValidator::State stato;
    };
    const Caso casi[] = {
        {"####.#", "1234.5", QValidator::Acceptable}, {"####.#", "1234,5", QValidator::Acceptable},
        {"####.#", "12345", QValidator::Invalid},     {"####.#", "1.25", QValidator::Invalid},
        {"####.#", "1.2.", QValidator::Invalid},      {"####.#", "-1", QValidator::Invalid},
        {"####.#", "", QValidator::Intermediate},     {"####.#", ".", QValidator::Intermediate},
        {"999", "255", QValidator::Acceptable},       {"999", "2556", QValidator::Invalid},
        {"999", "2.5", QValidator::Invalid},          {"######", "12a", QValidator::Invalid},
        {"###.##", " 9.81", QValidator::Acceptable},
    };
    for (const Caso& c : casi) {
        ValidatoreMaschera v(c.maschera);
        QString testo = QString::fromUtf8(c.testo);
        int pos = 0;
        EXPECT_EQ(v.validate(testo, pos), c.stato) << c.maschera << " " << c.testo;
    }
}

TEST(ValidatoreMaschera, ValuesOutsideTheMaskOrRangeAreRefusedWithAReason) {
    struct Caso {
        const char* testo;
        const char* maschera;
        bool intervallo;
        double minimo, massimo;
        std::optional<double> valore;
        const char* motivo; // part of the reason
    };
    const Caso casi[] = {
        {"12,5", "####.#", false, 0, 0, 12.5, ""},
        {"300", "999", true, 0, 255, std::nullopt, "fuori intervallo"},
        {"255", "999", true, 0, 255, 255.0, ""},
        {"", "999", true, 0, 255, std::nullopt, "mancante"},
        {"abc", "######", false, 0, 0, std::nullopt, "non valido"},
        {"1234567", "######", false, 0, 0, std::nullopt, "non valido"},
    };
    for (const Caso& c : casi) {
        QString motivo;
        const auto v = ValidatoreMaschera::LeggiNellIntervallo(c.testo, c.maschera, c.intervallo,
                                                               c.minimo, c.massimo, motivo);
        EXPECT_EQ(v, c.valore) << c.testo;
        EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.motivo))) << c.testo;
    }
}

TEST(CampoNumero, RedWhileWrongAndTheUserChangeMark) {
    CampoNumero campo("999");
    campo.ImpostaIntervallo(0, 255);
    campo.show();
    campo.ImpostaTesto(" 12 ");
    EXPECT_EQ(campo.text(), "12");
    EXPECT_FALSE(campo.Modificato());
    EXPECT_EQ(campo.Valore(), 12.0);
    EXPECT_TRUE(campo.styleSheet().isEmpty());

    campo.selectAll();
    QTest::keyClicks(&campo, "3000");
    // The fourth digit is not taken; 300 is outside the range.
    EXPECT_EQ(campo.text(), "300");
    EXPECT_TRUE(campo.Modificato());
    EXPECT_FALSE(campo.Valore().has_value());
    EXPECT_TRUE(campo.styleSheet().contains("background: red"));
    EXPECT_TRUE(campo.Motivo().contains("fuori intervallo"));

    campo.ImpostaTesto("7");
    EXPECT_FALSE(campo.Modificato());
    EXPECT_TRUE(campo.styleSheet().isEmpty());
}

TEST(ModelloRecord, ReadsAndWritesThroughTheWindowsFunctionsOnly) {
    std::vector<double> valori{1.5, 2.5};
    std::vector<std::string> testi{"a", "b"};
    std::vector<QString> segnalati;
    ModelloRecord m;
    ColonnaRecord testo;
    testo.Titolo = "N";
    testo.Genere = ColonnaRecord::Tipo::Testo;
    testo.Caratteri = 2;
    ColonnaRecord numero;
    numero.Titolo = "Val";
    numero.Unita = "l/h";
    numero.Genere = ColonnaRecord::Tipo::Numero;
    numero.Maschera = "99";
    numero.Intervallo = true;
    numero.Massimo = 99;
    ColonnaRecord sola;
    sola.Titolo = "port.";
    m.Colonne = {testo, numero, sola};
    m.Righe = [&] { return static_cast<int>(valori.size()); };
    m.Testo = [&](int r, int c) {
        return c == 0 ? testi[r] : c == 1 ? std::to_string(static_cast<int>(valori[r])) : "x";
    };
    m.Rosso = [](int r, int c) { return r == 1 && c == 2; };
    m.ScriviTesto = [&](int r, int, const std::string& s) { testi[r] = s; };
    m.ScriviNumero = [&](int r, int, double v) { valori[r] = v; };
    m.Segnala = [&](const QString& s) { segnalati.push_back(s); };
    m.Ricarica();

    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Val\nl/h");
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "N\n");
    EXPECT_FALSE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.index(1, 2).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(m.index(0, 2).data(Qt::ForegroundRole).isValid());

    // Each write goes to its own row; refused values leave the records alone.
    EXPECT_TRUE(m.setData(m.index(1, 1), "42"));
    EXPECT_EQ(valori, (std::vector<double>{1.5, 42}));
    EXPECT_FALSE(m.setData(m.index(0, 1), "150"));
    EXPECT_FALSE(m.setData(m.index(0, 1), ""));
    EXPECT_FALSE(m.setData(m.index(0, 0), "abc"));
    EXPECT_FALSE(m.setData(m.index(0, 2), "1"));
    EXPECT_EQ(valori[0], 1.5);
    EXPECT_EQ(testi[0], "a");
    EXPECT_EQ(segnalati.size(), 3u);
    EXPECT_TRUE(m.setData(m.index(0, 0), "zz"));
    EXPECT_EQ(testi[0], "zz");
}
