// The plant chooser as a dialog: rows, preview, preselection, the copy onto itself, and the
// job's current plant left alone however the user browses.

#include "Banco.h"

#include "model/Impianto.h"
#include "ui/DlgSeletImpianto.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using platform::MessageAnswer;

namespace {

// The start job with plants 2 and 3 built on schematics 8 and 9.
void TreImpianti(Banco& b) {
    // The working phase must be reached first, since the new plants are added to the job it opens.
    b.AvviaFinoAlLavoro();
    for (int n : {8, 9}) {
        TC_SCHEMA s;
        ASSERT_EQ(s.Carica(1, n, 0, ""), 0);
        ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    }
    // The building's own count is brought into line with the plants just built.
    Edificio->DatiEdificio.ContaImpianti = Impianto->NumeroImpianti();
    ASSERT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
    // Plant 2 is neither the first nor the last built, so a chooser that preselected a fixed end
    // of the list would fail the check for row 1.
    ImpiantoCorrente = 2;
}

} // namespace

TEST(SeletImpianto, ChoicesByModeAndRow) {
    enum class Dest { Nessuna, Nuovo, Corrente };
    struct Case {
        const char* name;
        int modo;
        // Rows count from 0 and plants from 1: a click on row 2 must return plant 3.
        int riga; // row clicked before OK, -1 none
        Dest dest;
        bool rifiutato; // the copy-onto-itself message, the dialog stays
        bool scelto;
        // Compared only when a choice is expected, so the zeros of the other cases are not
        // checked.
        int impianto;
        // Not a plant number: 1 stands for the current plant (here plant 2), 0 for a new plant or
        // no copy.
        int destinazione;
        // Qt reports -1 as the current row when there is none.
        int preselezionata;
    };
    const Case cases[] = {
        {"open: the current plant preselected", 0, -1, Dest::Nessuna, false, true, 2, 0, 1},
        {"open: another row", 0, 2, Dest::Nessuna, false, true, 3, 0, 1},
        {"copy onto the current plant itself", 1, -1, Dest::Corrente, true, false, 0, 0, 1},
        {"copy the current plant into a new one", 1, -1, Dest::Nuovo, false, true, 2, 0, 1},
        {"copy another plant over the current one", 1, 0, Dest::Corrente, false, true, 1, 1, 1},
        {"delete: nothing preselected, OK does nothing", 2, -1, Dest::Nessuna, false, false, 0, 0,
         -1},
        {"delete: a row chosen", 2, 2, Dest::Nessuna, false, true, 3, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        TreImpianti(b);
        if (c.rifiutato)
            b.messaggi.Expect("Non è possibile copiare un impianto\rsu se stesso.",
                              MessageAnswer::Ok);
        // Starts false, so a dialog that never ran its script also fails the cases where it must
        // stay open.
        bool aperto = false;
        b.dialoghi.Expect<TDlgSeletImpianto>([&](TDlgSeletImpianto& d) {
            ASSERT_EQ(d.OvcVirtualListbox1->count(), 3);
            EXPECT_TRUE(d.OvcVirtualListbox1->item(2)->text().startsWith(QStringLiteral("3 ")));
            EXPECT_EQ(d.OvcVirtualListbox1->currentRow(), c.preselezionata);
            EXPECT_EQ(d.radDestCopia->isVisibleTo(&d), c.modo == 1);
            EXPECT_TRUE(d.windowTitle().startsWith(QStringLiteral("Seleziona l'impianto da ")));
            if (c.riga >= 0) {
                // Item views take mouse events on their viewport, and the item's rectangle is in
                // that viewport's coordinates.
                auto* item = d.OvcVirtualListbox1->item(c.riga);
                QTest::mouseClick(d.OvcVirtualListbox1->viewport(), Qt::LeftButton, {},
                                  d.OvcVirtualListbox1->visualItemRect(item).center());
            }
            if (c.dest == Dest::Nuovo) d.radNuovo->click();
            if (c.dest == Dest::Corrente) d.radCorrente->click();
            d.btnOK->click();
            // Read right after OK, while the dialog object still exists: a refused choice leaves
            // it visible.
            aperto = d.isVisible();
        });
        std::uint16_t impianto = 0;
        std::uint16_t destinazione = 0;
        EXPECT_EQ(EseguiSeletImpianto(c.modo, impianto, destinazione, b.F().FormElabora), c.scelto);
        EXPECT_EQ(aperto, !c.scelto);
        // Nothing pending means that the refusal message, where expected, was really shown.
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        if (c.scelto) {
            EXPECT_EQ(impianto, c.impianto);
            EXPECT_EQ(destinazione, c.destinazione);
        }
        EXPECT_EQ(ImpiantoCorrente, 2);
    }
}

TEST(SeletImpianto, BrowsingPreviewsEachPlantAndKeepsTheCurrentOne) {
    Banco b;
    TreImpianti(b);
    b.dialoghi.Expect<TDlgSeletImpianto>([](TDlgSeletImpianto& d) {
        QImage viste[3];
        // Row 1 is preselected, so starting from 0 and ending on 1 makes each step a real change
        // of row.
        for (int riga : {0, 2, 1}) {
            d.OvcVirtualListbox1->setCurrentRow(riga);
            viste[riga] = d.PaintBox1->grab().toImage();
        }
        // Three different schematics give three different previews, none blank.
        EXPECT_NE(viste[0], viste[1]);
        EXPECT_NE(viste[1], viste[2]);
        // Same size and format as the preview, because images differing in either compare unequal
        // whatever they show.
        QImage bianca(viste[0].size(), viste[0].format());
        bianca.fill(Qt::white);
        EXPECT_NE(viste[0], bianca);
        d.btnCancel->click();
    });
    std::uint16_t impianto = 0;
    std::uint16_t destinazione = 0;
    EXPECT_FALSE(EseguiSeletImpianto(0, impianto, destinazione, b.F().FormElabora));
    EXPECT_EQ(ImpiantoCorrente, 2);
}
