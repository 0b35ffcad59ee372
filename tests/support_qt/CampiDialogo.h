#pragma once
// The fields of a data dialog checked one by one through the program's own path: the value
// typed in each field alone is stored by OK (and by Enter, where OK takes it) where that
// field belongs, and no other stored value moves; OK with nothing typed stores every field as
// it was shown; OK with nothing typed keeps every stored value to its last digit in both unit
// systems, also values finer than their fields show; every field typed at once is stored at
// once; and every field typed, then Cancel, stores nothing.
//
// A field written into another's member, a value off by a unit conversion or a rounding, a
// control read back into the wrong field, or a Cancel that keeps one field each change a
// value the check compares. Each row names its control (object name, or a member of the
// dialog's class), the value the user gives it (text typed, "1"/"0" for a check box, the text
// of the item picked), how to read the stored value back, and what it reads after OK.

#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/RadioGroup.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace campi_dialogo {
// While set, stored reals read with every digit: the check that OK with nothing typed keeps
// each value exactly.
inline bool& TutteLeCifre() {
    static bool tutte = false;
    return tutte;
}
struct CifreEsatte {
    CifreEsatte() { TutteLeCifre() = true; }
    ~CifreEsatte() { TutteLeCifre() = false; }
};
} // namespace campi_dialogo

// A stored value as text, so that every row compares the same way: numbers with ten
// significant digits (a unit factor off in the fourth digit shows, float noise does not),
// letters as letters.
template <class T> std::string Testo(const T& v) {
    if constexpr (std::is_convertible_v<T, std::string>) {
        return std::string(v);
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, v);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(static_cast<long long>(v));
    } else {
        static_assert(std::is_floating_point_v<T>);
        char b[40];
        std::snprintf(b, sizeof b, campi_dialogo::TutteLeCifre() ? "%.17g" : "%.10g",
                      static_cast<double>(v));
        return b;
    }
}

// A colour value as hex BBGGRR, as the colour tables give it.
inline std::string TestoColore(std::int32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", static_cast<unsigned>(c));
    return b;
}

// Reads a stored value where it lies.
template <class T> std::function<std::string()> Letto(const T* p) {
    return [p] { return Testo(*p); };
}

// The control a row drives.
struct ControlloDialogo {
    ControlloDialogo(const char* nome)
        : trova([n = QString::fromUtf8(nome)](QDialog& d) { return d.findChild<QWidget*>(n); }),
          descrizione(nome) {}
    template <class D, class W>
    ControlloDialogo(W* D::*membro)
        : trova([membro](QDialog& d) -> QWidget* {
              D* tipo = qobject_cast<D*>(&d);
              return tipo ? tipo->*membro : nullptr;
          }),
          descrizione("member of " + std::string(D::staticMetaObject.className())) {}

    std::function<QWidget*(QDialog&)> trova;
    std::string descrizione;
};

struct CampoDialogo {
    std::string nome;
    ControlloDialogo controllo;
    QString valore;
    std::function<std::string()> letto;
    std::string atteso;
    // The control's own way of taking the value (a nested dialog, a table cell), when it is
    // not one of the kinds below.
    std::function<void(QDialog&, QWidget&)> imposta = nullptr;
};

struct DialogoInProva {
    // Sets the stored values the dialog opens on; run before every opening.
    std::function<void()> prepara;
    // Opens the dialog the way the program does and gives what that returns for "confirmed"
    // (nothing, for a command that returns nothing).
    std::function<std::optional<bool>()> esegui;
    // The buttons that confirm, pressed in order ("Default" then "Annulla" stores into the
    // defaults), and the button that cancels.
    std::vector<ControlloDialogo> conferma = {"OKBtn"};
    ControlloDialogo annulla = "CancelBtn";
    // Whether the confirming buttons accept the dialog (what esegui gives then).
    bool confermato = true;
    // Enter in a text or number field presses OK (the dialog's default button).
    bool invio = false;
    // What the user does first in every run (the page or record the fields are on).
    std::function<void(QDialog&)> apertura = nullptr;
    // What Cancel asks, scripted before it is pressed (a question answered No).
    std::function<void()> annullando = nullptr;
    // Run after prepara and the unit system: stored values finer than their fields show (more
    // decimals than a mask keeps, a pressure its display unit rounds), which OK with nothing
    // typed must keep exactly.
    std::function<void()> fini = nullptr;
};

namespace campi_dialogo {

inline QString SenzaAcceleratore(QString t) {
    return t.remove(QLatin1Char('&'));
}

// The item a row picks: the one whose text (without its accelerator) is the value, else the
// only one that starts with it; -1 when there is none.
inline int Voce(const QStringList& voci, const QString& valore) {
    int trovata = -1, iniziano = 0;
    for (int i = 0; i < voci.size(); ++i) {
        const QString t = SenzaAcceleratore(voci[i]);
        if (t == valore) return i;
        if (t.startsWith(valore)) {
            trovata = i;
            ++iniziano;
        }
    }
    return iniziano == 1 ? trovata : -1;
}

// The pages that hold the control come to the front, as the user's click on their tab does.
inline void MostraPagina(QWidget& controllo) {
    for (QWidget* w = &controllo; w && w->parentWidget(); w = w->parentWidget()) {
        auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!pila || pila->indexOf(w) < 0) continue;
        if (auto* schede = qobject_cast<QTabWidget*>(pila->parentWidget()))
            schede->setCurrentWidget(w);
        else
            pila->setCurrentWidget(w);
    }
}

inline void Premi(QDialog& d, const ControlloDialogo& bottone) {
    auto* b = qobject_cast<QAbstractButton*>(bottone.trova(d));
    ASSERT_NE(b, nullptr) << "no button " << bottone.descrizione;
    ASSERT_TRUE(b->isEnabled()) << bottone.descrizione;
    b->click();
}

// Types a text key by key; a letter beyond ASCII (è, €) as the key that gives it.
inline void Digita(QWidget* w, const QString& testo) {
    for (const QChar c : testo) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces the text of a one-line field by typing over it, all of it selected.
inline void Scrivi(QWidget& w, const QString& valore) {
    if (auto* e = qobject_cast<QLineEdit*>(&w)) {
        e->setFocus();
        e->selectAll();
        Digita(e, valore);
        EXPECT_EQ(e->text(), valore) << "the field refused what the row types";
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(&w)) {
        s->setFocus();
        s->selectAll();
        Digita(s, valore);
        EXPECT_EQ(s->text(), valore) << "the field refused what the row types";
    }
}

inline bool Testuale(const QWidget& w) {
    return qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
           (qobject_cast<const QComboBox*>(&w) && static_cast<const QComboBox&>(w).isEditable());
}

inline void Imposta(QDialog& d, const CampoDialogo& c) {
    QWidget* w = c.controllo.trova(d);
    ASSERT_NE(w, nullptr) << "no control " << c.controllo.descrizione;
    MostraPagina(*w);
    // The user can reach it.
    ASSERT_TRUE(w->isVisibleTo(&d)) << c.controllo.descrizione << " is hidden";
    ASSERT_TRUE(w->isEnabled()) << c.controllo.descrizione << " is disabled";
    if (c.imposta) {
        c.imposta(d, *w);
    } else if (auto* g = qobject_cast<platform::qt::RadioGroup*>(w)) {
        QStringList voci;
        for (int i = 0; i < g->Count(); ++i) voci << g->Button(i)->text();
        const int i = Voce(voci, c.valore);
        ASSERT_GE(i, 0) << "no item " << c.valore.toStdString();
        g->Button(i)->click();
        ASSERT_EQ(g->ItemIndex(), i) << "the item did not take the click";
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const bool si = c.valore == QStringLiteral("1");
        if (b->isChecked() != si) b->click();
        ASSERT_EQ(b->isChecked(), si);
    } else if (auto* cb = qobject_cast<QComboBox*>(w); cb && !cb->isEditable()) {
        QStringList voci;
        for (int i = 0; i < cb->count(); ++i) voci << cb->itemText(i);
        const int i = Voce(voci, c.valore);
        ASSERT_GE(i, 0) << "no item " << c.valore.toStdString();
        cb->setCurrentIndex(i);
        emit cb->activated(i);
        emit cb->textActivated(cb->itemText(i));
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        Scrivi(*cb->lineEdit(), c.valore);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        QStringList voci;
        for (int i = 0; i < l->count(); ++i) voci << l->item(i)->text();
        const int i = Voce(voci, c.valore);
        ASSERT_GE(i, 0) << "no item " << c.valore.toStdString();
        l->setCurrentRow(i);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setFocus();
        m->selectAll();
        QTest::keyClick(m, Qt::Key_Delete);
        m->insertPlainText(c.valore);
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
        QStringList voci;
        for (int i = 0; i < t->count(); ++i) voci << t->tabText(i);
        const int i = Voce(voci, c.valore);
        ASSERT_GE(i, 0) << "no tab " << c.valore.toStdString();
        t->setCurrentIndex(i);
    } else if (Testuale(*w)) {
        Scrivi(*w, c.valore);
    } else {
        FAIL() << c.controllo.descrizione << ": a control of a kind the table cannot drive";
    }
}

// The job's unit system and the factors of the display units, put back as they were at the
// end of the scope.
class SistemaUnitaProvvisorio {
public:
    SistemaUnitaProvvisorio()
        : sistema_(Edificio ? Edificio->DatiEdificio.SistemaUnita : 0), potenza_(FattorePotenza),
          pressione_(FattorePressione), prevalenza_(FattorePrevalenza) {}
    ~SistemaUnitaProvvisorio() {
        if (Edificio) Edificio->DatiEdificio.SistemaUnita = sistema_;
        FattorePotenza = potenza_;
        FattorePressione = pressione_;
        FattorePrevalenza = prevalenza_;
    }
    // 0 technical units, 1 international.
    static void Imposta(std::uint8_t sistema) {
        if (Edificio) Edificio->DatiEdificio.SistemaUnita = sistema;
        ImpostaFattoriUnita(sistema);
    }

private:
    std::uint8_t sistema_;
    double potenza_, pressione_, prevalenza_;
};

} // namespace campi_dialogo

inline void ControllaCampiDialogo(platform::qt::ScriptedDialogs& dialoghi, const DialogoInProva& d,
                                  const std::vector<CampoDialogo>& campi) {
    using namespace campi_dialogo;
    // One run of the dialog: prepared values, the script, the answer of the program's path.
    auto esegui = [&](std::function<void(QDialog&)> script, bool confermato,
                      const std::function<void()>& prepara = nullptr) {
        prepara ? prepara() : d.prepara();
        dialoghi.Expect([&d, script = std::move(script), confermato](QDialog& dlg) {
            if (d.apertura) d.apertura(dlg);
            script(dlg);
            EXPECT_FALSE(dlg.isVisible()) << "the dialog is still open";
            EXPECT_EQ(dlg.result() == QDialog::Accepted, confermato);
        });
        const std::optional<bool> esito = d.esegui();
        if (esito) {
            EXPECT_EQ(*esito, confermato);
        }
        EXPECT_EQ(dialoghi.Pending(), 0u) << "the dialog was not shown";
    };
    auto conferma = [&](QDialog& dlg) {
        for (const ControlloDialogo& b : d.conferma) Premi(dlg, b);
    };
    auto confronta = [&](const std::vector<std::string>& attesi) {
        for (std::size_t i = 0; i < campi.size(); ++i)
            EXPECT_EQ(campi[i].letto(), attesi[i]) << "stored by " << campi[i].nome;
    };

    // The values the dialog opens on: none may already be what its row types, or the row
    // would prove nothing.
    d.prepara();
    std::vector<std::string> prima, dopo;
    for (const CampoDialogo& c : campi) {
        prima.push_back(c.letto());
        dopo.push_back(c.atteso);
        ASSERT_NE(prima.back(), c.atteso) << c.nome << ": the row does not change the value";
    }

    {
        SCOPED_TRACE("OK with no field changed");
        esegui(conferma, d.confermato);
        confronta(prima);
    }
    {
        // A field shows its value through a mask or another unit: OK with nothing typed must
        // not store what the field shows in place of the value it was given.
        const SistemaUnitaProvvisorio ripristino;
        for (const std::uint8_t sistema : {0, 1}) {
            SCOPED_TRACE(
                std::string("OK with no field changed keeps every stored value exactly, ") +
                (sistema == 0 ? "technical units" : "international units"));
            const auto prepara = [&d, sistema] {
                d.prepara();
                SistemaUnitaProvvisorio::Imposta(sistema);
                if (d.fini) d.fini();
            };
            const CifreEsatte esatte;
            prepara();
            std::vector<std::string> esatti;
            for (const CampoDialogo& c : campi) esatti.push_back(c.letto());
            esegui(conferma, d.confermato, prepara);
            confronta(esatti);
        }
    }
    for (std::size_t i = 0; i < campi.size(); ++i) {
        const CampoDialogo& c = campi[i];
        std::vector<std::string> attesi = prima;
        attesi[i] = c.atteso;
        bool testuale = false;
        {
            SCOPED_TRACE(c.nome + " alone, by OK");
            esegui(
                [&](QDialog& dlg) {
                    Imposta(dlg, c);
                    if (QWidget* w = c.controllo.trova(dlg)) testuale = Testuale(*w);
                    conferma(dlg);
                },
                d.confermato);
            confronta(attesi);
        }
        if (!d.invio || !testuale) continue;
        SCOPED_TRACE(c.nome + " alone, by Enter in the field");
        esegui(
            [&](QDialog& dlg) {
                Imposta(dlg, c);
                QTest::keyClick(c.controllo.trova(dlg), Qt::Key_Return);
            },
            d.confermato);
        confronta(attesi);
    }
    {
        SCOPED_TRACE("every field at once, by OK");
        esegui(
            [&](QDialog& dlg) {
                for (const CampoDialogo& c : campi) Imposta(dlg, c);
                conferma(dlg);
            },
            d.confermato);
        confronta(dopo);
    }
    {
        SCOPED_TRACE("every field typed, then Cancel");
        esegui(
            [&](QDialog& dlg) {
                for (const CampoDialogo& c : campi) Imposta(dlg, c);
                if (d.annullando) d.annullando();
                Premi(dlg, d.annulla);
            },
            false);
        confronta(prima);
    }
}
