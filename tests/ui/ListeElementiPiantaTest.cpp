// The plan editor's element combo and layer tabs, each entry chosen at the start, the middle
// and the end of the list, on "TAVOLA 00" (every element of the start job) and on a sheet
// holding one element.
//
// The list is the layer tabs by caption, blanks written "_" ("tutti" first when there is more
// than one element).
// In isolation mode "solo:" and the element layers shown follow. The current item is the
// active element's entry, from 1, or -1 when the current layer or the combo say another, or
// the element is hidden, or an element is hidden outside isolation mode.

#include "EditorPiantaBanco.h"

#include "ListeCorrenti.h"
#include "model/Impianto.h"
#include "plan/SchemaSup.h"

#include <QComboBox>
#include <QTabBar>

namespace {

struct Op {
    bool tab; // a layer tab, else the combo
    int indice;
};

struct Elementi {
    Banco b;
    TFormDraw3D2D* f = nullptr;
    int tavola = 1;

    Elementi() {
        Galleria(b);
        b.AvviaFinoAlLavoro();
        f = &ApriEditorPianta(b);
        b.orologio.Advance(1000);
    }

    AdattatoreLista<Op> Adattatore() {
        AdattatoreLista<Op> l;
        l.prepara = [this](const std::vector<std::string>&, int corrente) {
            Scegli(f->cmbPiani, tavola - 1);
            if (corrente > 0) Scegli(f->cmbListaCT, corrente - 1);
        };
        l.esegui = [this](const Op& op) {
            if (op.tab)
                f->TabSetLivelli->setCurrentIndex(op.indice);
            else
                Scegli(f->cmbListaCT, op.indice);
        };
        l.voci = [this] {
            std::vector<std::string> v;
            for (int i = 0; i < f->TabSetLivelli->count(); ++i)
                v.push_back(f->TabSetLivelli->tabText(i).replace(' ', '_').toStdString());
            // In isolation mode, the element layers shown.
            const TC_VETTORIALE& m = f->PaintVettoriale1.Modello();
            if (m.ModoIsolamento) {
                std::string solo = "solo:";
                for (int l = 1; l <= static_cast<int>(f->Indice->Elementi.size()); ++l)
                    if (m.LivelloVisibile(l)) solo += std::to_string(l);
                v.push_back(solo);
            }
            return Unisci(v);
        };
        l.corrente = [this] {
            const TC_VETTORIALE& v = f->PaintVettoriale1.Modello();
            const int e = f->Indice->ElementoCorrente;
            if (e < 0 || v.LivelloCorrente != e + 1 || f->cmbListaCT->currentIndex() != e ||
                !v.LivelloVisibile(e + 1))
                return -1;
            // Outside isolation mode every element is shown.
            if (!v.ModoIsolamento)
                for (int l = 1; l <= static_cast<int>(f->Indice->Elementi.size()); ++l)
                    if (!v.LivelloVisibile(l)) return -1;
            return e + 1;
        };
        l.nome = [](const Op& op) {
            return (op.tab ? "tab " : "combo entry ") + std::to_string(op.indice);
        };
        return l;
    }
};

} // namespace

TEST(ListeElementiPianta, EachTabAndComboEntryActivatesItsElement) {
    Elementi e;
    AdattatoreLista<Op> a = e.Adattatore();
    a.prepara({}, 0);
    const std::string schede = a.voci();
    const int n = e.f->cmbListaCT->count();
    ASSERT_GE(n, 3);
    ASSERT_EQ(Etichette(schede).size(), static_cast<std::size_t>(n) + 1);
    ASSERT_EQ(Etichette(schede).front(), "tutti");
    auto Tab = [](int t) { return Op{true, t}; };
    auto Combo = [](int i) { return Op{false, i}; };
    auto Solo = [&schede](int l) { return schede + " solo:" + std::to_string(l); };
    ControllaListe(a, std::vector<CasoLista<Op>>{
                          // Tab t shows layer t alone and activates entry t - 1.
                          {schede, 1, Tab(2), Solo(2), 2},
                          {schede, 2, Tab(3), Solo(3), 3},
                          {schede, 2, Tab(n - 1), Solo(n - 1), n - 1},
                          {schede, 1, Tab(n), Solo(n), n},
                          {schede, n, Tab(2), Solo(2), 2},
                          // "tutti" shows every layer and keeps the element.
                          {schede, 2, Tab(0), schede, 2},
                          {schede, n, Tab(0), schede, n},
                          // The combo activates its entry.
                          {schede, 1, Combo(1), schede, 2},
                          {schede, 2, Combo(0), schede, 1},
                          {schede, 2, Combo(n - 2), schede, n - 1},
                          {schede, 1, Combo(n - 1), schede, n},
                          {schede, n, Combo(0), schede, 1},
                      });
    // After a sheet is loaded the first element's tab is marked with every layer shown: that
    // tab chosen again changes nothing; another tab and back isolates it.
    ControllaPassi(a, schede, 1,
                   std::vector<PassoLista<Op>>{
                       {Tab(1), schede, 1},
                       {Tab(3), Solo(3), 3},
                       {Tab(1), Solo(1), 1},
                       {Combo(n - 1), schede + " solo:1" + std::to_string(n), n},
                       {Tab(0), schede, n},
                   });
}

// With one element its only tab shows every layer.
TEST(ListeElementiPianta, TheOnlyElementOfASheetHasOneTab) {
    Elementi e;
    Impianto->DatiImpianto.DatiDisegno2D.Tavola = 3;
    Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
    ASSERT_TRUE(e.f->NuovaTavola());
    e.tavola = 3;
    ControllaListe(e.Adattatore(), std::vector<CasoLista<Op>>{
                                       {"generatore", 1, {true, 0}, "generatore", 1},
                                       {"generatore", 1, {false, 0}, "generatore", 1},
                                   });
}
