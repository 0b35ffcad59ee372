// The plan editor's sheets added and removed from the association window, whichever sheet was
// shown: the sheets listed afterwards and the sheet shown.
//
// A sheet is labelled by the two digits of its name ("01" for "TAVOLA 01"). The current item
// is the editor's sheet, or -1 when the association window's combo, or the title drawn on
// the background, names another one.

#include "EditorPiantaBanco.h"

#include "ListeCorrenti.h"
#include "model/Impianto.h"
#include "plan/forms/FormVistaAerea.h"

#include <QComboBox>
#include <QToolButton>

#include <cstdio>

namespace {

enum class Op { Nuova, Rimuovi };

std::string Tavole(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) {
        char t[8];
        std::snprintf(t, sizeof t, "%02d", i);
        v.push_back(t);
    }
    return Unisci(v);
}

struct Editor {
    Banco b;
    TFormDraw3D2D* f = nullptr;

    Editor() {
        Galleria(b);
        b.AvviaFinoAlLavoro();
        f = &ApriEditorPianta(b);
        b.orologio.Advance(1000);
        EXPECT_TRUE(f->Caricato());
        EXPECT_NE(f->FormVistaAerea, nullptr);
    }

    AdattatoreLista<Op> Adattatore() {
        AdattatoreLista<Op> l;
        l.prepara = [this](const std::vector<std::string>& voci, int corrente) {
            // One sheet fewer or more than asked, then the command that refills the lists.
            const int n = static_cast<int>(voci.size());
            if (n > 1) {
                Edificio->DatiEdificio.NumeroTavole = static_cast<std::uint16_t>(n - 1);
                ASSERT_TRUE(f->NuovaTavola());
            } else {
                Edificio->DatiEdificio.NumeroTavole = 2;
                f->CancellaUltimaTavola();
            }
            Scegli(f->cmbPiani, corrente - 1);
        };
        l.esegui = [this](Op op) {
            QTest::mouseClick(op == Op::Nuova ? f->FormVistaAerea->btnIncTavole
                                              : f->FormVistaAerea->btnDelTavole,
                              Qt::LeftButton);
        };
        l.voci = [this] {
            std::vector<std::string> v;
            for (int i = 0; i < f->cmbPiani->count(); ++i)
                v.push_back(f->cmbPiani->itemText(i).right(2).toStdString());
            if (f->cmbPiani->count() != Edificio->DatiEdificio.NumeroTavole ||
                f->FormVistaAerea->cmbPiani->count() != f->cmbPiani->count())
                v.push_back("#");
            return Unisci(v);
        };
        l.corrente = [this] {
            const int t = f->TavolaCorrente();
            if (f->FormVistaAerea->cmbPiani->currentIndex() != t - 1) return -1;
            char titolo[16];
            std::snprintf(titolo, sizeof titolo, "TAVOLA %02d", t - 1);
            if (!TestoInLivello(f->PaintVettoriale1.Modello(), 0, titolo)) return -1;
            return t;
        };
        l.nome = [](Op op) { return op == Op::Nuova ? "new sheet" : "delete last sheet"; };
        return l;
    }
};

} // namespace

TEST(ListeTavole, ANewOrRemovedSheetLeavesTheLastSheetShown) {
    Editor e;
    constexpr Op N = Op::Nuova;
    constexpr Op R = Op::Rimuovi;
    ControllaListe(e.Adattatore(), std::vector<CasoLista<Op>>{
                                       {"00", 1, N, "00 01", 2},
                                       {"00 01", 1, N, "00 01 02", 3},
                                       {"00 01", 2, N, "00 01 02", 3},
                                       {"00 01 02", 1, N, "00 01 02 03", 4},
                                       {"00 01 02", 2, N, "00 01 02 03", 4},
                                       {"00 01 02", 3, N, "00 01 02 03", 4},
                                       {Tavole(99), 50, N, Tavole(100), 100},
                                       // The only sheet stays.
                                       {"00", 1, R, "00", 1},
                                       {"00 01", 1, R, "00", 1},
                                       {"00 01", 2, R, "00", 1},
                                       {"00 01 02", 1, R, "00 01", 2},
                                       {"00 01 02", 2, R, "00 01", 2},
                                       {"00 01 02", 3, R, "00 01", 2},
                                       {"00 01 02 03", 2, R, "00 01 02", 3},
                                       {Tavole(100), 1, R, Tavole(99), 99},
                                   });
    // The hundred and first sheet is refused; the sheet shown stays.
    e.b.messaggi.Expect("Raggiunto limite massimo di TAVOLE.");
    ControllaListe(e.Adattatore(),
                   std::vector<CasoLista<Op>>{{Tavole(100), 50, N, Tavole(100), 50}});
}

// The elements of a removed sheet keep their sheet and come back with it.
TEST(ListeTavole, ARemovedSheetComesBackWithItsElements) {
    Editor e;
    Impianto->DatiImpianto.DatiDisegno2D.Tavola = 3;
    Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
    ControllaPassi(e.Adattatore(), "00 01 02", 3,
                   std::vector<PassoLista<Op>>{
                       {Op::Rimuovi, "00 01", 2},
                       {Op::Nuova, "00 01 02", 3},
                   });
    ASSERT_EQ(e.f->cmbListaCT->count(), 1);
    EXPECT_EQ(e.f->cmbListaCT->itemText(0), "generatore");
}
