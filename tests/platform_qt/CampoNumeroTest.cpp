// The picture-mask entry field and the record table's value checks.

#include "platform/qt/CampoNumero.h"
#include "platform/qt/ModelloRecord.h"
#include "platform/qt/ValidatoreMaschera.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStatusTipEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using platform::qt::CampoNumero;
using platform::qt::ColonnaRecord;
using platform::qt::ModelloRecord;
using platform::qt::ValidatoreMaschera;

// Checks number entry against picture masks such as "####.#", first without a widget and then in
// live fields. ValidatoreMaschera judges a text by its mask and gives a value or a reason;
// CampoNumero follows a mask while keys are typed, turns red on a wrong value and sends its
// messages as status tips, which Finestra collects so that the tests can count them. The last test
// is about ModelloRecord, which reaches the test's vectors only through functions and writes a
// cell when the text passes its column's checks and differs from the text shown.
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
        // validate takes the text and the cursor by reference, hence the named variables. "####.#"
        // leaves room for four digits and one decimal: "1234.5" fits, "12345" has a fifth digit,
        // and "." is Intermediate because a digit may still follow.
        EXPECT_EQ(v.validate(testo, pos), c.stato) << c.maschera << " " << c.testo;
    }
}

// Checks that the validator's state, the refusal call, the value read and the reason agree for
// each text. A minus is taken only when segno is true, and only in front: "-10" reads as -10 with
// it and is refused without it.
TEST(ValidatoreMaschera, TheSignOnlyWhereTheFieldTakesIt) {
    struct Caso {
        const char* maschera;
        bool segno;
        const char* testo;
        QValidator::State stato;
        std::optional<double> valore;
        const char* motivo; // part of the refusal's reason; "" when it fits
    };
    const Caso casi[] = {
        {"###.##", true, "-10", QValidator::Acceptable, -10.0, ""},
        {"###.##", true, "-", QValidator::Intermediate, std::nullopt, ""},
        {"###.##", true, "-0,5", QValidator::Acceptable, -0.5, ""},
        {"###.##", true, "5-", QValidator::Invalid, std::nullopt, "solo all'inizio"},
        {"###.##", true, "--5", QValidator::Invalid, std::nullopt, "solo all'inizio"},
        {"###.##", false, "-10", QValidator::Invalid, std::nullopt, "Carattere non ammesso: \"-\""},
        {"########.##", false, "1e5", QValidator::Invalid, std::nullopt,
         "Carattere non ammesso: \"e\". Il campo accetta solo cifre e la virgola decimale"},
        {"999", false, "2a", QValidator::Invalid, std::nullopt,
         "Carattere non ammesso: \"a\". Il campo accetta solo cifre"},
        {"###.##", true, "x", QValidator::Invalid, std::nullopt, ", con il segno meno davanti"},
        {"####.#", false, "1.2.", QValidator::Invalid, std::nullopt, "una sola virgola"},
        {"####.#", false, "12345", QValidator::Invalid, std::nullopt,
         "Al massimo 4 cifre prima della virgola"},
        {"####.#", false, "1.25", QValidator::Invalid, std::nullopt, "Al massimo 1 cifra dopo"},
        {"999", false, "2.5", QValidator::Invalid, std::nullopt, "non accetta decimali"},
        {"999", false, "2556", QValidator::Invalid, std::nullopt, "Al massimo 3 cifre"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.maschera) + " " + c.testo);
        ValidatoreMaschera v(c.maschera);
        v.AmmettiSegno(c.segno);
        QStringList rifiutati;
        v.AlRifiuto = [&rifiutati](const QString& t) { rifiutati << t; };
        QString testo = QString::fromUtf8(c.testo);
        int pos = 0;
        EXPECT_EQ(v.validate(testo, pos), c.stato);
        // One call for Invalid and none for Intermediate: a lone "-" on the way to "-10" must not
        // bring a message.
        EXPECT_EQ(rifiutati.size(), c.stato == QValidator::Invalid ? 1 : 0);
        // Leggi and MotivoRifiuto are static and know nothing of v, so they must get the same mask
        // and sign again for the results to be comparable.
        EXPECT_EQ(ValidatoreMaschera::Leggi(testo, c.maschera, c.segno), c.valore);
        const QString motivo = ValidatoreMaschera::MotivoRifiuto(testo, c.maschera, c.segno);
        // contains is true for an empty part, so rows that expect no reason need the isEmpty check
        // instead.
        if (*c.motivo)
            EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.motivo))) << motivo.toStdString();
        else
            EXPECT_TRUE(motivo.isEmpty()) << motivo.toStdString();
    }
}

// "300" has the shape of "999" but lies above 255, so it gives no value and the range as the
// reason; 255 itself is accepted, so the bound belongs to the range. With intervallo false the two
// zero bounds do not count: "12,5" still reads as 12.5.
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

// Takes one field through program text, typed text and program text again: typing sets the change
// mark, ImpostaTesto clears it, and the red goes once a good value is back.
TEST(CampoNumero, RedWhileWrongAndTheUserChangeMark) {
    CampoNumero campo("999");
    campo.ImpostaIntervallo(0, 255);
    campo.show();
    campo.ImpostaTesto(" 12 ");
    EXPECT_EQ(campo.text(), "12");
    EXPECT_FALSE(campo.Modificato());
    EXPECT_EQ(campo.Valore(), 12.0);
    EXPECT_TRUE(campo.styleSheet().isEmpty());

    // Without the selection the 3 would be added to "12" and give 123, which is inside the range,
    // so the test would miss the red state.
    campo.selectAll();
    QTest::keyClicks(&campo, "3000");
    // The fourth digit is not taken; 300 is outside the range.
    EXPECT_EQ(campo.text(), "300");
    EXPECT_TRUE(campo.Modificato());
    // The wrong number stays visible for the user to correct, but no value can be read from the
    // field meanwhile.
    EXPECT_FALSE(campo.Valore().has_value());
    EXPECT_TRUE(campo.styleSheet().contains("background: red"));
    EXPECT_TRUE(campo.Motivo().contains("fuori intervallo"));

    campo.ImpostaTesto("7");
    EXPECT_FALSE(campo.Modificato());
    EXPECT_TRUE(campo.styleSheet().isEmpty());
}

namespace {

// The status-bar messages that reach a window, as the frame's status bar would show them.
class Finestra : public QWidget {
public:
    // In order of arrival. The tests assert the size before they index a new entry, since a
    // missing message would otherwise be read past the end.
    QStringList Messaggi;

protected:
    // Qt offers a status tip to the parent widgets in turn, which is how one sent from a field
    // arrives here. Returning true marks it as handled; other events must go on to QWidget, which
    // does the normal work of a window.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::StatusTip) {
            Messaggi << static_cast<QStatusTipEvent*>(e)->tip();
            return true;
        }
        return QWidget::event(e);
    }
};

} // namespace

TEST(CampoNumero, ARefusedKeyOrPasteLeavesTheFieldAndSaysWhyOnce) {
    Finestra finestra;
    // The window owns both children and deletes them when it goes out of scope, so they are
    // created with new and not deleted here.
    auto* campo = new CampoNumero("########.##", &finestra);
    auto* altro = new QLineEdit(&finestra);
    altro->move(0, 40);
    finestra.show();
    // The later steps depend on the field gaining and losing focus, which needs an active window.
    // If it does not become active the test stops here, rather than failing on messages that never
    // came.
    QApplication::setActiveWindow(&finestra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    campo->setFocus();

    // Text the program sets is not the user's: nothing is said, even when the mask would not
    // take it.
    campo->ImpostaTesto("-5");
    EXPECT_TRUE(finestra.Messaggi.isEmpty());
    campo->ImpostaTesto("7");

    // "1e5" typed: the "e" is refused and said once; the digits go in.
    campo->selectAll();
    QTest::keyClicks(campo, "1e5");
    EXPECT_EQ(campo->text(), "15");
    ASSERT_EQ(finestra.Messaggi.size(), 1);
    EXPECT_TRUE(finestra.Messaggi[0].startsWith("Carattere non ammesso: \"e\""));
    // The field keeps the text it sent, so the last message can be read without a window that
    // listens.
    EXPECT_EQ(campo->UltimoAvviso(), finestra.Messaggi[0]);
    // Enter and the arrows check the text as it is: no refusal.
    QTest::keyClick(campo, Qt::Key_Return);
    QTest::keyClick(campo, Qt::Key_Left);
    EXPECT_EQ(finestra.Messaggi.size(), 1);

    // Pasted, "-3" is refused whole: not 3.
    QGuiApplication::clipboard()->setText("-3");
    campo->selectAll();
    // The pasted text is judged as a whole, unlike typed keys, where refusing the "e" still let
    // the 5 in. The selected "15" must therefore come back unchanged.
    QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(campo->text(), "15");
    ASSERT_EQ(finestra.Messaggi.size(), 2);
    EXPECT_TRUE(finestra.Messaggi[1].startsWith("Carattere non ammesso: \"-\""));
    QGuiApplication::clipboard()->setText("3,25");
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
    // The comma stays as pasted; it is accepted as a decimal sign but not rewritten as a point.
    EXPECT_EQ(campo->text(), "3,25");
    EXPECT_EQ(finestra.Messaggi.size(), 2);

    // Left with a good value: nothing to say. Left empty: it says why.
    altro->setFocus();
    EXPECT_EQ(finestra.Messaggi.size(), 2);
    campo->setFocus();
    // An empty text is Intermediate for the validator, so no key is refused on the way there; it
    // is leaving the field that brings the third message.
    campo->clear();
    altro->setFocus();
    ASSERT_EQ(finestra.Messaggi.size(), 3);
    EXPECT_TRUE(finestra.Messaggi[2].contains("Valore mancante"));
}

// Compares two kinds of range: one set with ImpostaIntervallo takes the value away when it is
// broken, one set with ImpostaIntervalloIndicato only warns. Both turn the field red and both
// include their bounds.
TEST(CampoNumero, RangesEnforcedAndStated) {
    Finestra finestra;
    auto* campo = new CampoNumero("###.##", &finestra);
    auto* altro = new QLineEdit(&finestra);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    // A range below 0 takes the minus sign.
    campo->ImpostaIntervallo(-10, 6);
    campo->setFocus();
    // The range refuses no key: "-11" has a shape the mask takes, so it stays in the field
    // although it is below -10. Only the value is held back, and the message waits until the field
    // is left.
    QTest::keyClicks(campo, "-11");
    EXPECT_EQ(campo->text(), "-11");
    EXPECT_FALSE(campo->Valido());
    EXPECT_TRUE(campo->styleSheet().contains("red"));
    altro->setFocus();
    ASSERT_EQ(finestra.Messaggi.size(), 1);
    EXPECT_TRUE(finestra.Messaggi[0].contains("Valore fuori intervallo (da -10 a 6)"));
    campo->ImpostaTesto("-10");
    EXPECT_EQ(campo->Valore(), -10.0);
    EXPECT_TRUE(campo->styleSheet().isEmpty());

    // A range the hint only states: the value stays good, and is flagged the same way.
    CampoNumero leq("####.#", &finestra);
    // leq is a local with a parent. It is declared after finestra and so destroyed before it,
    // which takes it off the parent's list of children; in the opposite order the window would
    // delete an object on the stack.
    leq.ImpostaIntervalloIndicato(0, 200, "m");
    leq.ImpostaTesto("9999");
    // 9999 is far above 200 but still fits the mask's four digits, so it can be read; only the
    // warning and the red tell of the range.
    EXPECT_EQ(leq.Valore(), 9999.0);
    EXPECT_TRUE(leq.styleSheet().contains("red"));
    EXPECT_EQ(leq.Avviso(),
              "Valore fuori dall'intervallo indicato (da 0 a 200 m): il valore è conservato");
    leq.ImpostaTesto("200");
    EXPECT_TRUE(leq.Avviso().isEmpty());
    EXPECT_TRUE(leq.styleSheet().isEmpty());
}

// The vectors stand in for a window's records. The lambdas hold them by reference, so each check
// below looks straight at what the model wrote.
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
    // The mask "99" already stops at two digits; the range adds an upper bound of 99, so "150"
    // breaks both.
    numero.Intervallo = true;
    numero.Massimo = 99;
    ColonnaRecord sola;
    sola.Titolo = "port.";
    m.Colonne = {testo, numero, sola};
    m.Righe = [&] { return static_cast<int>(valori.size()); };
    m.Testo = [&](int r, int c) {
        // Numbers are shown cut to whole ones, so 1.5 appears as "1". This difference between the
        // stored and the shown value is what the last checks rely on.
        return c == 0 ? testi[r] : c == 1 ? std::to_string(static_cast<int>(valori[r])) : "x";
    };
    // Red for one cell only, so that the same column can be checked with and without a colour.
    m.Rosso = [](int r, int c) { return r == 1 && c == 2; };
    m.ScriviTesto = [&](int r, int, const std::string& s) { testi[r] = s; };
    m.ScriviNumero = [&](int r, int, double v) { valori[r] = v; };
    m.Segnala = [&](const QString& s) { segnalati.push_back(s); };
    // Called once the columns and functions are in place, since the row count comes from Righe.
    m.Ricarica();

    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Val\nl/h");
    // A column without a unit keeps the line break, so its header has two lines like the others.
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "N\n");
    // sola sets no Genere, and a column left at that default cannot be edited.
    EXPECT_FALSE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.index(1, 2).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(m.index(0, 2).data(Qt::ForegroundRole).isValid());

    // Each write goes to its own row; refused values leave the records alone.
    EXPECT_TRUE(m.setData(m.index(1, 1), "42"));
    EXPECT_EQ(valori, (std::vector<double>{1.5, 42}));
    // Refused in turn: too many digits, no number at all, three characters where Caratteri allows
    // 2, and a column that cannot be edited.
    EXPECT_FALSE(m.setData(m.index(0, 1), "150"));
    EXPECT_FALSE(m.setData(m.index(0, 1), ""));
    EXPECT_FALSE(m.setData(m.index(0, 0), "abc"));
    EXPECT_FALSE(m.setData(m.index(0, 2), "1"));
    EXPECT_EQ(valori[0], 1.5);
    EXPECT_EQ(testi[0], "a");
    // Four writes were refused but three messages are expected, so not every refusal is reported.
    EXPECT_EQ(segnalati.size(), 3u);
    EXPECT_TRUE(m.setData(m.index(0, 0), "zz"));
    EXPECT_EQ(testi[0], "zz");

    // The text an edit starts from, given back unchanged, writes nothing: 1.5 is shown "1"
    // and stays 1.5; the text " zz " shown trimmed stays as it is.
    EXPECT_TRUE(m.setData(m.index(0, 1), "1"));
    EXPECT_EQ(valori[0], 1.5);
    testi[1] = " zz ";
    // Writing here would lose the blanks around the stored text. The result is still true, because
    // an unchanged edit is no error.
    EXPECT_TRUE(m.setData(m.index(1, 0), "zz"));
    EXPECT_EQ(testi[1], " zz ");
    // "2" differs from the "1" shown, so this time the number is written.
    EXPECT_TRUE(m.setData(m.index(0, 1), "2"));
    EXPECT_EQ(valori[0], 2.0);
}
