// The molecules of a layer in the CAD window and in its molecule list, and its layer tabs, at
// every position of short lists: "cancella molecola", the navigation buttons, "molecola +" and
// "molecola -", and the choice of a tab.
//
// Molecules are labelled by their names; a new molecule has none and reads "+". In the CAD
// window the current item is the editor's molecule, or -1 when the index label or the name
// field shows another; in the list it is the active row, or -1 when the table's row does not
// show the molecule at that place. Layer tabs are labelled by their captions; the current item
// is the tab of the current layer, or -1 when the editor's molecule is not that layer's first
// or another layer is shown.

#include "drawing/view/FormDlgListaMolecole.h"
#include "drawing/view/FormMyCAD.h"

#include "ListeCorrenti.h"
#include "drawing/PaintVettoriale1.h"
#include "drawing/view/EditorCopione.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/TempDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

#include <iterator>
#include <memory>

namespace {

std::string Etichetta(const TMolecolaRec& m) {
    return m.Nome.empty() ? "+" : m.Nome;
}

int Posizione(const std::list<TMolecolaRec>& molecole, const TMolecolaRec* m) {
    int i = 1;
    for (const TMolecolaRec& x : molecole) {
        if (&x == m) return i;
        ++i;
    }
    return 0;
}

// Adds a molecule of one point, named, to layer l of the window's drawing.
TMolecolaRec* Molecola(TPaintVettoriale1& p, int l, const std::string& nome) {
    p.Modello().LivelloCorrente = l;
    TMolecolaRec* m = p.NuovaMolecola();
    int righe = 0;
    EXPECT_EQ(p.EseguiTesto(m, "PUNTO\n5 5\n", righe), 0);
    m->Nome = nome;
    return m;
}

enum class Op { Cancella, Precedente, Successiva, Prima, Ultima, Nuova };

std::string Nome(Op op) {
    static const char* const nomi[] = {"cancella molecola", "CO=precedente",
                                       "CO=successivo",     "CO=01",
                                       "CO=ultimo",         "Nuova molecola"};
    return nomi[static_cast<int>(op)];
}

class ListeMolecole : public ::testing::Test {
protected:
    void SetUp() override {
        drive.DIR_TEMP = dir / "/";
        drive.DIR_DXF = dir / "/";
        DriveTvl = &drive;
    }
    void TearDown() override {
        f.reset();
        DriveTvl = precedente;
    }

    void NuovaFinestra() {
        f.reset();
        f = std::make_unique<TFormMyCAD>(drive.DIR_TEMP, drive.DIR_DXF);
        f->FileCopione = dir / "/copione.txt";
    }

    // The molecules of layer 0 in the script editor, with the layers isolated by "Tab".
    AdattatoreLista<Op> Finestra() {
        AdattatoreLista<Op> l;
        l.prepara = [this](const std::vector<std::string>& voci, int corrente) {
            NuovaFinestra();
            std::vector<TMolecolaRec*> m;
            for (const std::string& v : voci) m.push_back(Molecola(f->PaintVettoriale11, 0, v));
            f->RiempiTabLivelli();
            f->SpeedButton1->click();
            if (corrente > 0) f->CaricaMolecolaNellEditor(m[corrente - 1]);
        };
        l.esegui = [this](Op op) {
            QToolButton* b[] = {
                f->btnCancellaMolecola, f->BtnPrec, f->BtnSucc, f->BtnHome, f->BtnFine,
                f->btnNuovaMolecola};
            b[static_cast<int>(op)]->click();
        };
        l.voci = [this] {
            std::vector<std::string> v;
            for (const TMolecolaRec& m : f->PaintVettoriale11.Modello().Molecole(0))
                v.push_back(Etichetta(m));
            return Unisci(v);
        };
        l.corrente = [this] {
            const auto& molecole = f->PaintVettoriale11.Modello().Molecole(0);
            const int i = Posizione(molecole, f->MolecolaCorrente);
            const QString indice = f->lbCoMolecola->text();
            if (i == 0) return f->MolecolaCorrente || !indice.isEmpty() ? -1 : 0;
            // A new molecule is named so in the label until it is run.
            if (indice != QString::number(i - 1) && indice != "NuovaMolecola") return -1;
            if (f->fldDescSimbolo->text().toStdString() != f->MolecolaCorrente->Nome) return -1;
            return i;
        };
        l.nome = Nome;
        return l;
    }

    // "Lista molecole (visibilità)" over a list of molecules, its active row current.
    AdattatoreLista<int> Lista() {
        AdattatoreLista<int> l;
        l.prepara = [this](const std::vector<std::string>& voci, int corrente) {
            dialogo.reset();
            molecole.clear();
            for (const std::string& v : voci) molecole.emplace_back().Nome = v;
            dialogo = std::make_unique<TFormDlgListaMolecole>(molecole, pittore);
            dialogo->OvcTable1->setCurrentCell(corrente - 1, 2);
        };
        l.esegui = [this](int verso) {
            if (verso > 0)
                dialogo->btnIncMolecolaClick();
            else
                dialogo->btnDecMolecolaClick();
        };
        l.voci = [this] {
            std::vector<std::string> v;
            for (const TMolecolaRec& m : molecole) v.push_back(Etichetta(m));
            // The table shows the list's order.
            QTableWidget* t = dialogo->OvcTable1;
            for (int r = 0; r < t->rowCount(); ++r)
                if (t->item(r, 1)->text().toStdString() != v.at(static_cast<std::size_t>(r)) ||
                    t->item(r, 0)->text() != QString::number(r))
                    v.push_back("#" + std::to_string(r));
            return Unisci(v);
        };
        l.corrente = [this] { return dialogo->OvcTable1->currentRow() + 1; };
        l.nome = [](int verso) { return verso > 0 ? "molecola +" : "molecola -"; };
        return l;
    }

    // The layer tabs of a drawing with molecules in layers 0 to 2 and, when asked, in the
    // blocks' layer; the first molecule of each layer is named after it.
    AdattatoreLista<int> Tab(bool blocchi) {
        AdattatoreLista<int> l;
        l.prepara = [this, blocchi](const std::vector<std::string>&, int corrente) {
            NuovaFinestra();
            for (int livello = blocchi ? -1 : 0; livello <= 2; ++livello)
                for (const char* suffisso : {"", "bis"})
                    Molecola(f->PaintVettoriale11, livello,
                             "L" + std::to_string(livello) + suffisso);
            f->PaintVettoriale11.Modello().LivelloMassimo = 2;
            f->RiempiTabLivelli();
            f->TabSetLivelli->setCurrentIndex(corrente - 1);
            f->SpeedButton1->click();
        };
        l.esegui = [this](int tab) { f->TabSetLivelli->setCurrentIndex(tab - 1); };
        l.voci = [this] {
            std::vector<std::string> v;
            for (int i = 0; i < f->TabSetLivelli->count(); ++i)
                v.push_back(f->TabSetLivelli->tabText(i).toStdString());
            return Unisci(v);
        };
        l.corrente = [this] {
            TC_VETTORIALE& v = f->PaintVettoriale11.Modello();
            const int livello = v.LivelloCorrente;
            const int tab = f->TabSetLivelli->currentIndex();
            if (tab + f->PrimoLivelloTab != livello) return -1;
            if (!f->MolecolaCorrente || f->MolecolaCorrente != &v.Molecole(livello).front())
                return -1;
            if (f->fldDescSimbolo->text().toStdString() != "L" + std::to_string(livello)) return -1;
            // Only that layer is shown.
            for (int l = TC_VETTORIALE::kLivelloBlocchi; l <= v.UltimoLivelloUsato(); ++l)
                if ((v.TabellaLivelli[l].Colore >= 0) != (l == livello)) return -1;
            return tab + 1;
        };
        l.nome = [](int tab) { return "tab " + std::to_string(tab); };
        return l;
    }

    TempDir dir;
    TDriveTvl drive;
    TDriveTvl* precedente = DriveTvl;
    std::unique_ptr<TFormMyCAD> f;
    TPaintVettoriale1 pittore;
    std::list<TMolecolaRec> molecole;
    std::unique_ptr<TFormDlgListaMolecole> dialogo;
};

} // namespace

TEST_F(ListeMolecole, DeletingAMoleculeMakesThePreviousOneCurrent) {
    constexpr Op C = Op::Cancella;
    ControllaListe(Finestra(), std::vector<CasoLista<Op>>{
                                   {"A", 1, C, "", 0},
                                   {"A B", 1, C, "B", 1},
                                   {"A B", 2, C, "A", 1},
                                   {"A B C", 1, C, "B C", 1},
                                   {"A B C", 2, C, "A C", 1},
                                   {"A B C", 3, C, "A B", 2},
                                   {"A B C D", 2, C, "A C D", 1},
                                   {"A B C D", 3, C, "A B D", 2},
                                   // Nothing current, nothing deleted.
                                   {"", 0, C, "", 0},
                               });
}

TEST_F(ListeMolecole, NavigationStaysPutAtTheEnds) {
    ControllaListe(Finestra(), std::vector<CasoLista<Op>>{
                                   {"A", 1, Op::Precedente, "A", 1},
                                   {"A", 1, Op::Successiva, "A", 1},
                                   {"A B C", 1, Op::Precedente, "A B C", 1},
                                   {"A B C", 2, Op::Precedente, "A B C", 1},
                                   {"A B C", 3, Op::Precedente, "A B C", 2},
                                   {"A B C", 1, Op::Successiva, "A B C", 2},
                                   {"A B C", 2, Op::Successiva, "A B C", 3},
                                   {"A B C", 3, Op::Successiva, "A B C", 3},
                                   {"A B C", 2, Op::Prima, "A B C", 1},
                                   {"A B C", 2, Op::Ultima, "A B C", 3},
                                   {"A B C", 3, Op::Prima, "A B C", 1},
                                   {"A B C", 1, Op::Ultima, "A B C", 3},
                                   // A new molecule goes last and is current.
                                   {"A B C", 2, Op::Nuova, "A B C +", 4},
                               });
}

TEST_F(ListeMolecole, MovingAMoleculeInTheListTakesTheActiveRowAlong) {
    ControllaListe(Lista(), std::vector<CasoLista<int>>{
                                {"A", 1, +1, "A", 1},
                                {"A", 1, -1, "A", 1},
                                {"A B", 1, +1, "B A", 2},
                                {"A B", 2, +1, "A B", 2},
                                {"A B", 1, -1, "A B", 1},
                                {"A B", 2, -1, "B A", 1},
                                {"A B C", 1, +1, "B A C", 2},
                                {"A B C", 2, +1, "A C B", 3},
                                {"A B C", 3, +1, "A B C", 3},
                                {"A B C", 1, -1, "A B C", 1},
                                {"A B C", 2, -1, "B A C", 1},
                                {"A B C", 3, -1, "A C B", 2},
                                {"A B C D", 2, +1, "A C B D", 3},
                                {"A B C D", 3, -1, "A C B D", 2},
                            });
}

TEST_F(ListeMolecole, EachLayerTabShowsItsLayerAndItsFirstMolecule) {
    ControllaListe(Tab(false), std::vector<CasoLista<int>>{
                                   {"0 1 2", 1, 2, "0 1 2", 2},
                                   {"0 1 2", 1, 3, "0 1 2", 3},
                                   {"0 1 2", 3, 1, "0 1 2", 1},
                                   {"0 1 2", 2, 3, "0 1 2", 3},
                               });
    // With blocks their layer has the first tab.
    ControllaListe(Tab(true), std::vector<CasoLista<int>>{
                                  {"BLOCCHI 0 1 2", 1, 2, "BLOCCHI 0 1 2", 2},
                                  {"BLOCCHI 0 1 2", 2, 1, "BLOCCHI 0 1 2", 1},
                                  {"BLOCCHI 0 1 2", 1, 4, "BLOCCHI 0 1 2", 4},
                                  {"BLOCCHI 0 1 2", 4, 3, "BLOCCHI 0 1 2", 3},
                              });
}
