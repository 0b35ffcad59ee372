#pragma once
// An element page checked entry by entry against the unit rules, in both unit systems: every
// column of its tables and every field shows its record's value converted and masked as the
// rules give, with its unit caption; every entry the user types into stores, in the record's
// own units, what the rules give for the typed text, changes no other entry, and shows the
// typed value again once the page is stored, recalculated and loaded back from its file.
//
// The records hold powers in W, pressure drops in mm of water, heads in m of water, emitter
// lengths in mm. The pages show powers x FattorePotenza (1 in SI, 0.85984523 in technical
// units, kcal/h), pressure drops / FattorePressione (101.972 in SI, kPa; 1 in technical
// units, mm of water) and heads / FattorePrevalenza (0.101972 in SI, kPa; 1 in technical
// units, m of water); a typed value goes back by the inverse.
//
// Every entry's hand value differs from the others', so a column that reads or writes another
// entry's field shows it, and its digits go past the mask's decimals, so a mask with other
// decimals or another width shows it.

#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/FormElabora.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct VocePagina {
    const char* nome;
    // Puts the hand value into the records in memory, in the records' units; unset for an
    // entry the page fills from elsewhere.
    std::function<void()> riempi = {};
    // What the page shows, by unit system.
    std::function<QString()> mostrato;
    const char* si;
    const char* tecnico;
    // Its unit caption, when it has one of its own, by unit system.
    std::function<QString()> unita = {};
    const char* unitaSI = "";
    const char* unitaTecnico = "";

    // An entry the user types into: the text, its technical-units text when the masks differ,
    // and how it is typed. A text with one character more than the mask takes shows the mask.
    const char* digitato = nullptr;
    const char* digitatoTecnico = nullptr;
    std::function<void(const QString&)> digita = {};
    // A cell's edit opened on the text shown (F2) and ended unchanged: every entry keeps its
    // record's value, unrounded and in the record's units.
    std::function<void()> conferma = {};
    // What the record holds then: a number in the record's units, by unit system, ...
    std::function<double()> numero = {};
    double numeroSI = 0.0;
    double numeroTecnico = 0.0;
    // ... or a text.
    std::function<std::string()> testo = {};
    const char* testoAtteso = "";
    // What the page shows once loaded back, by unit system.
    const char* rimostratoSI = "";
    const char* rimostratoTecnico = "";
};

struct PaginaVoci {
    // Shows the page from the records in memory.
    std::function<void()> mostra;
    // The user's next steps: the page stored, recalculated, left and selected again.
    std::function<void()> giro;
};

// The job's unit system as the unit command sets it: the factors, then the page's captions
// and masks.
inline void SistemaUnita(TFormElabora& e, std::uint8_t sistema) {
    Edificio->DatiEdificio.SistemaUnita = sistema;
    Edificio->ImpostaUnitaMisura();
    e.ImpostaUnitaMisura();
}

// What a table, a label, an entry field or a list shows.
inline std::function<QString()> InCella(platform::qt::TabellaRecord* t, int riga, int colonna) {
    return [t, riga, colonna] { return t->model()->index(riga, colonna).data().toString(); };
}
// The units line of a column's title.
inline std::function<QString()> UnitaColonna(platform::qt::TabellaRecord* t, int colonna) {
    return [t, colonna] {
        return t->model()->headerData(colonna, Qt::Horizontal).toString().section('\n', 1);
    };
}
inline std::function<QString()> Testo(QLabel* l) {
    return [l] { return l->text(); };
}
inline std::function<QString()> Testo(QLineEdit* c) {
    return [c] { return c->text(); };
}
inline std::function<QString()> Testo(QComboBox* c) {
    return [c] { return c->currentText(); };
}

// Typing: into a cell (the first key starts the edit, which stays open until the user's next
// step ends it), over the whole text of a field, or a choice from a list.
inline std::function<void(const QString&)> DigitaCella(platform::qt::TabellaRecord* t, int riga,
                                                       int colonna) {
    return [t, riga, colonna](const QString& testo) {
        t->setFocus();
        t->ImpostaCella(riga, colonna);
        QTest::keyClicks(t, testo.left(1));
        ASSERT_TRUE(t->InModifica());
        QTest::keyClicks(t->Editor(), testo.mid(1));
    };
}
inline std::function<void()> ConfermaCella(platform::qt::TabellaRecord* t, int riga, int colonna) {
    return [t, riga, colonna] {
        t->setFocus();
        t->ImpostaCella(riga, colonna);
        QTest::keyClick(t, Qt::Key_F2);
        ASSERT_TRUE(t->InModifica());
        QTest::keyClick(t->Editor(), Qt::Key_Tab);
        ASSERT_FALSE(t->InModifica());
    };
}
inline std::function<void(const QString&)> DigitaCampo(QLineEdit* c) {
    return [c](const QString& testo) {
        c->selectAll();
        QTest::keyClicks(c, testo);
    };
}
inline std::function<void(const QString&)> Scegli(QComboBox* c) {
    return [c](const QString& testo) {
        const int i = c->findText(testo);
        ASSERT_GE(i, 0) << testo.toStdString();
        c->setCurrentIndex(i);
    };
}

inline void ControllaVoci(TFormElabora& e, const PaginaVoci& pagina,
                          const std::vector<VocePagina>& voci) {
    auto riempi = [&] {
        for (const VocePagina& v : voci)
            if (v.riempi) v.riempi();
    };
    for (const std::uint8_t sistema : {1, 0}) {
        const bool si = sistema == 1;
        SCOPED_TRACE(si ? "SI units" : "technical units");
        SistemaUnita(e, sistema);

        // Shown.
        riempi();
        pagina.mostra();
        for (const VocePagina& v : voci) {
            SCOPED_TRACE(v.nome);
            EXPECT_EQ(v.mostrato().toStdString(), si ? v.si : v.tecnico);
            if (v.unita) {
                EXPECT_EQ(v.unita().toStdString(), si ? v.unitaSI : v.unitaTecnico);
            }
        }

        // Every entry's record value, and a check that each but one still holds it.
        struct Valori {
            std::vector<double> numeri;
            std::vector<std::string> testi;
        };
        auto valori = [&] {
            Valori v;
            for (const VocePagina& w : voci) {
                v.numeri.push_back(w.numero ? w.numero() : 0.0);
                v.testi.push_back(w.testo ? w.testo() : std::string());
            }
            return v;
        };
        auto invariati = [&](const Valori& prima, const VocePagina* tranne) {
            for (std::size_t i = 0; i < voci.size(); ++i) {
                const VocePagina& w = voci[i];
                if (&w == tranne) continue;
                if (w.numero) {
                    EXPECT_EQ(w.numero(), prima.numeri[i]) << w.nome;
                }
                if (w.testo) {
                    EXPECT_EQ(w.testo(), prima.testi[i]) << w.nome;
                }
            }
        };

        // Looked at in place and left unchanged.
        for (const VocePagina& v : voci) {
            if (!v.conferma) continue;
            SCOPED_TRACE(std::string(v.nome) + ", edit ended unchanged");
            riempi();
            pagina.mostra();
            const Valori prima = valori();
            v.conferma();
            invariati(prima, nullptr);
            EXPECT_EQ(v.mostrato().toStdString(), si ? v.si : v.tecnico);
        }

        // Typed, stored, recalculated and shown again.
        for (const VocePagina& v : voci) {
            if (!v.digitato) continue;
            const char* digitato = !si && v.digitatoTecnico ? v.digitatoTecnico : v.digitato;
            SCOPED_TRACE(std::string(v.nome) + ", typed " + digitato);
            riempi();
            pagina.mostra();
            const Valori prima = valori();
            v.digita(QString::fromUtf8(digitato));
            pagina.giro();
            if (v.numero) {
                const double atteso = si ? v.numeroSI : v.numeroTecnico;
                EXPECT_NEAR(v.numero(), atteso, 1e-9 * std::max(1.0, std::fabs(atteso)));
            } else {
                EXPECT_EQ(v.testo(), v.testoAtteso);
            }
            EXPECT_EQ(v.mostrato().toStdString(), si ? v.rimostratoSI : v.rimostratoTecnico);
            // No other entry took the value.
            invariati(prima, &v);
        }
    }
}
