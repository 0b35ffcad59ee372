// The working window's commands that change a plant in larger steps, on schematic 7 of the
// shipped library (node 1 with manifold 1, node 2 with manifolds 2 and 3): splitting a
// branch, raising the powers, forcing a fan-coil flow and inner diameters.

#include "Banco.h"
#include "CollettoriSalvati.h"

#include "model/Avvisi.h"
#include "model/Collettore.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Tronchi.h"
#include "platform/IniFile.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/AuPotenzaDlg.h"
#include "ui/DirCardoDlg.h"
#include "ui/FormDlgSisUmis.h"
#include "ui/FormSdoppiaPot.h"
#include "ui/InputDIDlg.h"
#include "ui/InputPortataDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <vector>

namespace {

using namespace collettori_salvati;

// Manifold 1 stored with one branch of each of the powers given, numbered by their rooms.
void Derivazioni(const std::vector<double>& potenze) {
    // Works on the stored record, not on the page: the manifold is read from the file into a local
    // copy, changed and written back under the same record number. The tests therefore call this
    // before Collettore_, which brings the stored branches into the global Collettore.
    const std::int32_t k = RecordCollettore(1, 1);
    TC_Collettore c = CollettoreSalvato(k);
    while (c.Derivazioni.size() < potenze.size()) ASSERT_EQ(c.AggiungiDerivazione(), 0);
    // Branches are added above but not removed, so the list must be at least as long as the stored
    // one; a longer record would keep its last branches with their old powers.
    for (std::size_t i = 0; i < potenze.size(); ++i) {
        c.Derivazioni[i].Potenza = potenze[i];
        // The room number is the row plus one, so {100, 200, 1000, 400} become "Vano 1" to "Vano
        // 4". A test can then tell which branch a row came from even after rows have moved.
        c.Derivazioni[i].Descrizione = "Vano " + std::to_string(i + 1);
    }
    c.Scrivi(k);
}

// Clears the previous selection, selects the manifold at place indice of the node and shows its
// page, after which the global Collettore is the manifold the checks read. Changes made to
// Collettore in memory must come after this call. Leaving a manifold's page this way also stores
// it, which the paste test relies on.
void Collettore_(Banco& b, std::size_t nodo, std::uint8_t indice) {
    Schema->AzzeraStati(5);
    Schema->Seleziona(false, &Nodo(nodo), indice, 0);
    b.E().MostraVideata(true);
}

// Reads the manifold in memory, so it sees a command's result before the page is stored;
// CollettoreSalvato reads the record on file instead.
std::vector<double> Potenze() {
    std::vector<double> p;
    for (const auto& d : Collettore->Derivazioni) p.push_back(d.Potenza);
    return p;
}

} // namespace

// With 30 % the branch of 1000 becomes 300 at its own row and 700 in a new row below it, and the
// 400 moves down from row 3 to row 4. The total stays 1700.
TEST(Comandi, SplittingTheThirdBranchKeepsTheFirstPartAtItsRow) {
    Banco b;
    b.AvviaFinoAlLavoro();
    FattorePotenza = 1.0;
    Derivazioni({100, 200, 1000, 400});
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    ASSERT_TRUE(e.SdoppiaDerivazione1->isEnabled());
    // Rows count from 0, so row 2 is the branch of 1000. The command works on the active row,
    // which must be set once the page is shown.
    e.tableInputDE->ImpostaCella(2, 1);
    // The answer is queued before the trigger because the command opens the dialog and comes back
    // once it has closed; the checks below already see the result.
    b.dialoghi.Expect<TFormSdoppiaPot>([](TFormSdoppiaPot& d) {
        // Selecting the text first makes the typed digits replace the percentage shown instead of
        // being added to it.
        d.fldPerc->selectAll();
        QTest::keyClicks(d.fldPerc, QStringLiteral("30"));
        d.OKBtn->click();
    });
    e.SdoppiaDerivazione1->trigger();
    EXPECT_EQ(Potenze(), (std::vector<double>{100, 200, 300, 700, 400}));
    // Both parts keep the room of the branch they came from, and "Vano 4" follows them, so the new
    // branch is inserted rather than appended.
    EXPECT_EQ(Collettore->Derivazioni.at(2).Descrizione, "Vano 3");
    EXPECT_EQ(Collettore->Derivazioni.at(3).Descrizione, "Vano 3");
    EXPECT_EQ(Collettore->Derivazioni.at(4).Descrizione, "Vano 4");
    EXPECT_EQ(e.tableInputDE->Modello().rowCount(), 5);
    // The active row stays on the first part, so the cancelled split below starts from the branch
    // of 300.
    EXPECT_EQ(e.tableInputDE->RigaAttiva(), 2);
    EXPECT_TRUE(e.Modificato);

    // Cancelled: nothing changes.
    b.dialoghi.Expect<TFormSdoppiaPot>([](TFormSdoppiaPot& d) { d.CancelBtn->click(); });
    e.SdoppiaDerivazione1->trigger();
    EXPECT_EQ(Potenze(), (std::vector<double>{100, 200, 300, 700, 400}));
    // Unchanged powers alone would also fit a command that did nothing; an empty queue shows that
    // both dialogs really opened.
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
}

TEST(Comandi, SplittingIsRefusedAtElevenBranches) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // The helper checks that each added branch is accepted, so eleven is still a valid number and
    // the split asks for the twelfth.
    Derivazioni(std::vector<double>(11, 500));
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    e.tableInputDE->ImpostaCella(4, 1);
    b.dialoghi.Expect<TFormSdoppiaPot>([](TFormSdoppiaPot& d) { d.OKBtn->click(); });
    // The result is dropped on purpose: it takes away warnings left by the start and the page, so
    // the next call returns just those of the split.
    PrendiAvvisi();
    e.SdoppiaDerivazione1->trigger();
    EXPECT_EQ(PrendiAvvisi(),
              std::vector<std::string>{TC_Collettore::MessaggioLimiteDerivazioni()});
    // The refusal must leave the branch whole: had the first part been written before the limit
    // was checked, row 4 would no longer hold 500.
    EXPECT_EQ(Potenze(), std::vector<double>(11, 500));
    EXPECT_EQ(e.tableInputDE->Modello().rowCount(), 11);
}

TEST(Comandi, RaisingThePowersOfTheCurrentManifoldOnly) {
    Banco b;
    b.AvviaFinoAlLavoro();
    Derivazioni({1000, 500});
    TFormElabora& e = b.E();
    Collettore_(b, 2, 1);
    // Taken from the file before any raise, as the reference for both halves of the test:
    // unchanged by the first command, multiplied by 1.5 by the second.
    const double altro = CollettoreSalvato(RecordCollettore(2, 1)).Derivazioni.at(0).Potenza;
    Collettore_(b, 1, 1);
    b.dialoghi.Expect<TAuPotenzaDlg>([](TAuPotenzaDlg& d) {
        EXPECT_TRUE(d.radQualiCT->isEnabled());
        // The field is a percentage: 20 turns 1000 into 1200 and 500 into 600. Item 1 of the group
        // limits the raise to the manifold on the page.
        d.fldAu->setText(QStringLiteral("20"));
        d.radQualiCT->SetItemIndex(1);
        d.OKBtn->click();
    });
    e.Aumentopotenza1->trigger();
    // Read from the file with no page change in between, so the command itself must have written
    // the record; the check on Collettore below shows that the copy in memory follows.
    const TC_Collettore salvato = CollettoreSalvato(RecordCollettore(1, 1));
    EXPECT_DOUBLE_EQ(salvato.Derivazioni.at(0).Potenza, 1200);
    EXPECT_DOUBLE_EQ(salvato.Derivazioni.at(1).Potenza, 600);
    EXPECT_DOUBLE_EQ(Collettore->Derivazioni.at(0).Potenza, 1200);
    EXPECT_DOUBLE_EQ(CollettoreSalvato(RecordCollettore(2, 1)).Derivazioni.at(0).Potenza, altro);
    EXPECT_TRUE(e.Modificato);

    // On the generator the scope cannot be chosen: every manifold is raised.
    e.BtnHomeSchemaClick();
    b.dialoghi.Expect<TAuPotenzaDlg>([](TAuPotenzaDlg& d) {
        EXPECT_FALSE(d.radQualiCT->isEnabled());
        d.fldAu->setText(QStringLiteral("50"));
        d.OKBtn->click();
    });
    e.Aumentopotenza1->trigger();
    // The raises add up: 1000 became 1200 and now 1200 * 1.5 = 1800. The manifold of node 2 was
    // left out the first time, so its power is raised once.
    EXPECT_DOUBLE_EQ(CollettoreSalvato(RecordCollettore(1, 1)).Derivazioni.at(0).Potenza, 1800);
    EXPECT_DOUBLE_EQ(CollettoreSalvato(RecordCollettore(2, 1)).Derivazioni.at(0).Potenza,
                     altro * 1.5);
}

// Forcing the diameter of a branch: confirmed it sets bit 2, cancelled it clears bit 2 only.
// A fan coil's branch, whose flags the calculation keeps whole.
TEST(Comandi, ForcedBranchDiameterSetAndCleared) {
    struct Caso {
        const char* nome;
        std::uint8_t flagPrima;
        bool conferma;
        std::uint8_t flagDopo;
    };
    // Only bit 2 may differ between before and after. Cancelling on 1 | 2 | 4 | 8 | 64 = 79 leaves
    // 77, and confirming on 8 | 4 = 12 gives 14; writing a fixed value instead of masking would
    // fail the last two cases.
    const Caso casi[] = {
        {"confermata", 1, true, 1 | 2},
        {"annullata dopo una forzatura", 1 | 2, false, 1},
        {"altri bit restano", 1 | 2 | 4 | 8 | 64, false, 1 | 4 | 8 | 64},
        {"confermata con altri bit", 8 | 4, true, 8 | 4 | 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new bench for each case, so the flags and the diameter forced in one cannot reach the
        // next.
        Banco b;
        b.AvviaFinoAlLavoro();
        Derivazioni({800, 600});
        TFormElabora& e = b.E();
        Collettore_(b, 1, 1);
        // The material of the branches decides which pipe table the dialog offers; the diameters
        // checked in the handler are those listed for 'M'.
        Impianto->DatiImpianto.MaterialeDerivazioni = 'M';
        // Set in memory after the page is shown, since showing it loads the manifold from its
        // record and would overwrite the flag.
        Collettore->Derivazioni.at(1).Flag = c.flagPrima;
        Collettore->Derivazioni.at(1).CodiceCorpo = "V001";
        e.tableInputDE->ImpostaCella(1, 1);
        b.dialoghi.Expect<TInputDIDlg>([&c](TInputDIDlg& d) {
            EXPECT_EQ(d.Diametri(), (std::vector<double>{10, 12, 14, 15, 16}));
            if (c.conferma) {
                // Row 3, counted from 0, of 10, 12, 14, 15, 16 is 15, the diameter expected after
                // the command.
                d.ListBox1->setCurrentRow(3);
                d.OKBtn->click();
            } else {
                d.CancelBtn->click();
            }
        });
        e.Forzaturadiametrotubo1->trigger();
        EXPECT_EQ(Collettore->Derivazioni.at(1).Flag, c.flagDopo);
        if (c.conferma) {
            EXPECT_EQ(Collettore->Derivazioni.at(1).Diametro, 15);
        }
        // Cancelling changes the branch too, by dropping the forcing, so the page counts as
        // changed in all four cases.
        EXPECT_TRUE(e.Modificato);
    }
}

TEST(Comandi, ForcedNodeAndMainPipeDiametersClearOnlyTheirBit) {
    Banco b;
    b.AvviaFinoAlLavoro();
    Derivazioni({800, 600});
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    ASSERT_TRUE(e.Forzaturadiametrotubonodo1->isEnabled());
    // 1 | 2 | 16 = 19; the cancelled dialog must bring it to 17. The page button is used first and
    // the menu item next, so both ways into the dialog are covered.
    Collettore->DatiCollettore.FlagNodo = 1 | 2 | 16;
    b.dialoghi.Expect<TInputDIDlg>([](TInputDIDlg& d) { d.CancelBtn->click(); });
    e.btnInDINodo->click();
    EXPECT_EQ(Collettore->DatiCollettore.FlagNodo, 1 | 16);
    double nodo = 0;
    // The largest: a forced diameter smaller than the one the calculation needs gives way.
    b.dialoghi.Expect<TInputDIDlg>([&nodo](TInputDIDlg& d) {
        // The row is computed from the count, so an empty list would ask for row -1; the assertion
        // stops the handler before that.
        ASSERT_GT(d.ListBox1->count(), 0);
        d.ListBox1->setCurrentRow(d.ListBox1->count() - 1);
        // The last row and the last diameter must be the same pipe: the list box and Diametri()
        // are taken to run in the same order.
        nodo = d.Diametri().back();
        d.OKBtn->click();
    });
    e.Forzaturadiametrotubonodo1->trigger();
    EXPECT_EQ(Collettore->DatiCollettore.FlagNodo, 1 | 2 | 16);
    // The diameter is stored as a whole number, so the table's value is rounded before the
    // comparison.
    EXPECT_DOUBLE_EQ(Collettore->DatiCollettore.DiametroNodo, std::round(nodo));

    // The generator: its page's button, with the pipe table of the page's material.
    e.BtnHomeSchemaClick();
    // Set once the generator's page is shown. 2 | 4 | 32 = 38 becomes 36 on cancelling.
    Impianto->DatiImpianto.FlagImpianto = 2 | 4 | 32;
    b.dialoghi.Expect<TInputDIDlg>([](TInputDIDlg& d) { d.CancelBtn->click(); });
    e.btnInDIcaldaia->click();
    EXPECT_EQ(Impianto->DatiImpianto.FlagImpianto, 4 | 32);
    double scelto = 0;
    b.dialoghi.Expect<TInputDIDlg>([&scelto](TInputDIDlg& d) {
        ASSERT_GT(d.ListBox1->count(), 1);
        d.ListBox1->setCurrentRow(1);
        scelto = d.Diametri().at(1);
        d.OKBtn->click();
    });
    // The same menu item that forces a branch's diameter on a manifold page acts on the main pipe
    // here: the page shown decides where the diameter goes.
    e.Forzaturadiametrotubo1->trigger();
    // Masked, so this checks that the forcing is set and says nothing about the other bits.
    EXPECT_EQ(Impianto->DatiImpianto.FlagImpianto & 2, 2);
    EXPECT_DOUBLE_EQ(Impianto->DatiImpianto.DIPrincipale, std::round(scelto));
}

TEST(Comandi, ForcedFanCoilFlow) {
    Banco b;
    b.AvviaFinoAlLavoro();
    Derivazioni({800, 600});
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    ASSERT_TRUE(e.Forzaturaportata1->isEnabled());
    // A radiator branch: no dialog, only the page marked changed.
    Collettore->Derivazioni.at(0).CodiceCorpo = "E001";
    // Cleared just before the command, because earlier steps may have set it; the true read
    // afterwards then comes from this trigger.
    e.Modificato = false;
    e.tableInputDE->ImpostaCella(0, 1);
    // Counting the dialogs shown before and after proves that none opened, which a check on the
    // queue of expected ones could not tell.
    const int mostrati = b.dialoghi.Shown();
    e.Forzaturaportata1->trigger();
    EXPECT_TRUE(e.Modificato);
    EXPECT_EQ(b.dialoghi.Shown(), mostrati);

    // A fan coil: the flow entered is kept with bit 4; cancelling removes it, other bits stay.
    DerivazioneCollettore& d = Collettore->Derivazioni.at(1);
    d.CodiceCorpo = "V001";
    d.Portata = 100;
    // 1 | 8 = 9 becomes 13 when the flow is confirmed and 9 again when it is cancelled, so bits 1
    // and 8 must survive both ways.
    d.Flag = 1 | 8;
    e.tableInputDE->ImpostaCella(1, 1);
    b.dialoghi.Expect<TInputPortataDlg>([](TInputPortataDlg& dlg) {
        dlg.fldPort->setText(QStringLiteral("5000"));
        dlg.OKBtn->click();
    });
    e.Forzaturaportata1->trigger();
    // Read again through Collettore and not through d, so the check holds even if the command
    // rebuilt the list of branches.
    EXPECT_EQ(Collettore->Derivazioni.at(1).Flag, 1 | 8 | 4);
    EXPECT_DOUBLE_EQ(Collettore->Derivazioni.at(1).Portata, 5000);
    b.dialoghi.Expect<TInputPortataDlg>([](TInputPortataDlg& dlg) { dlg.CancelBtn->click(); });
    e.Forzaturaportata1->trigger();
    EXPECT_EQ(Collettore->Derivazioni.at(1).Flag, 1 | 8);
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
}

TEST(Comandi, CopyAndPasteAManifold) {
    Banco b;
    b.AvviaFinoAlLavoro();
    Derivazioni({1000, 500});
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    ASSERT_TRUE(e.Copiacollettore1->isEnabled());
    // Nothing has been copied yet, so there is nothing to paste; the copy below enables the item.
    EXPECT_FALSE(e.Incollacollettore1->isEnabled());
    e.Copiacollettore1->trigger();
    EXPECT_TRUE(e.Incollacollettore1->isEnabled());

    // Onto itself: nothing but the page marked changed.
    e.Modificato = false;
    // No question is queued here: pasting a manifold onto itself must not ask for confirmation.
    e.Incollacollettore1->trigger();
    EXPECT_TRUE(e.Modificato);
    EXPECT_EQ(Potenze(), (std::vector<double>{1000, 500}));

    // Refused: the other manifold stays as it was.
    Collettore_(b, 2, 1);
    // The branches, number and node of the manifold about to be replaced. The first must survive a
    // refusal; the other two must survive even an accepted paste, because they tie the record to
    // its place in the schematic.
    const std::vector<double> prima = Potenze();
    const std::uint16_t numero = Collettore->DatiCollettore.NumeroCollettore;
    const std::int16_t nodo = Collettore->DatiCollettore.NumeroNodo;
    b.messaggi.Expect(TC_Collettore::DomandaIncolla, platform::MessageAnswer::No);
    e.Incollacollettore1->trigger();
    EXPECT_EQ(Potenze(), prima);

    // Accepted: the copy's branches under the number and node of the manifold replaced,
    // written with the page.
    b.messaggi.Expect(TC_Collettore::DomandaIncolla, platform::MessageAnswer::Yes);
    // The copy is still held after the refusal, so the second paste needs no new copy.
    e.Incollacollettore1->trigger();
    EXPECT_EQ(Potenze(), (std::vector<double>{1000, 500}));
    EXPECT_EQ(Collettore->DatiCollettore.NumeroCollettore, numero);
    EXPECT_EQ(Collettore->DatiCollettore.NumeroNodo, nodo);
    EXPECT_EQ(e.tableInputDE->Modello().rowCount(), 2);
    // Moving to the next manifold of the node stores the page just left. Until then the pasted
    // branches are checked in memory; the record on file is read after this.
    Collettore_(b, 2, 2);
    EXPECT_EQ(CollettoreSalvato(RecordCollettore(2, 1)).Derivazioni.size(), 2u);
    EXPECT_EQ(CollettoreSalvato(RecordCollettore(1, 1)).Derivazioni.size(), 2u);
}

TEST(Comandi, UnitChangeStoresTheUnsavedEditFirst) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    ASSERT_EQ(Edificio->DatiEdificio.SistemaUnita, 1);
    ASSERT_TRUE(e.Sistemadimisura1->isEnabled());
    e.BtnHomeSchemaClick();
    // Typed and left in the field without changing page, so the value is on screen but not yet in
    // the plant's data when the command runs.
    e.cld_fldUlterioriPot->selectAll();
    QTest::keyClicks(e.cld_fldUlterioriPot, QStringLiteral("860"));
    // Cancelled: nothing changes.
    b.dialoghi.Expect<TFormDlgSisUmis>([](TFormDlgSisUmis& d) {
        EXPECT_EQ(d.RadioGroup1->ItemIndex(), 1);
        d.CancelBtn->click();
    });
    e.Sistemadimisura1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.SistemaUnita, 1);
    EXPECT_EQ(e.cld_fldUlterioriPot->text(), QStringLiteral("860"));

    // Cleared so that the true read below can be put down to the confirmed unit change.
    e.ProgettoModificato = false;
    b.dialoghi.Expect<TFormDlgSisUmis>([](TFormDlgSisUmis& d) {
        d.RadioGroup1->SetItemIndex(0);
        d.OKBtn->click();
    });
    e.Sistemadimisura1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.SistemaUnita, 0);
    EXPECT_TRUE(e.ProgettoModificato);
    // The 860 W typed in the international system were stored, then shown in kcal/h.
    EXPECT_DOUBLE_EQ(Impianto->DatiImpianto.UltFabbisogni, 860);
    // Power is kept in W whatever the units shown: 860 W / 1.163 = 739.47 kcal/h, displayed as
    // 739. Converting before storing the typed text would have read 860 as kcal/h.
    EXPECT_EQ(e.lbUmisPotCaldaia->text(), QStringLiteral("[kcal/h]"));
    EXPECT_EQ(e.cld_fldUlterioriPot->text().trimmed(), QStringLiteral("739"));

    // Back to the international system: W and kPa.
    b.dialoghi.Expect<TFormDlgSisUmis>([](TFormDlgSisUmis& d) {
        EXPECT_EQ(d.RadioGroup1->ItemIndex(), 0);
        d.RadioGroup1->SetItemIndex(1);
        d.OKBtn->click();
    });
    e.Sistemadimisura1->trigger();
    EXPECT_EQ(e.lbUmisPotCaldaia->text(), QStringLiteral("[W]"));
    EXPECT_EQ(e.lbUmisPrevalenzaCaldaia->text(), QStringLiteral("[kPa]"));
    // The stored 860 W is shown again exactly. Had the displayed 739 been read back, 739 * 1.163 =
    // 859.46 would have given 859.
    EXPECT_EQ(e.cld_fldUlterioriPot->text().trimmed(), QStringLiteral("860"));
}

TEST(Comandi, TheSiblingJobsDirectoryIsKeptInTheSettings) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    ASSERT_TRUE(e.DirCARDO1->isEnabled());
    const std::string prima = DriveTvl->DIR_LAVORI_CARDO;
    const std::string cartella = b.albero / "Dxf";
    // Cancelled: nothing changes.
    b.dialoghi.Expect<TDirCardoDlg>([&cartella](TDirCardoDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Dir lavori CARDO10"));
        // A folder is chosen before cancelling, so the test shows that the choice is discarded and
        // not merely that nothing was chosen.
        d.ImpostaCartella(QString::fromStdString(cartella));
        d.CancelBtn->click();
    });
    e.DirCARDO1->trigger();
    EXPECT_EQ(DriveTvl->DIR_LAVORI_CARDO, prima);
    // Checked before the second dialog writes the key, so a cancelled choice that reached the
    // settings file would show here.
    EXPECT_FALSE(
        platform::IniFile(DriveTvl->DIR_UTIL + "TVL.INI").ValueExists("Varie", "DirCardo"));

    b.dialoghi.Expect<TDirCardoDlg>([&cartella](TDirCardoDlg& d) {
        d.ImpostaCartella(QString::fromStdString(cartella));
        EXPECT_EQ(d.lbDir->text(), QString::fromStdString(cartella));
        d.OKBtn->click();
    });
    e.DirCARDO1->trigger();
    // The folder is given without a final slash and kept with one, as directory strings here are
    // joined directly to file names, such as DIR_UTIL + "TVL.INI".
    EXPECT_EQ(DriveTvl->DIR_LAVORI_CARDO, cartella + "/");
    const platform::IniFile ini(DriveTvl->DIR_UTIL + "TVL.INI");
    EXPECT_EQ(ini.ReadString("Varie", "DirCardo", ""), cartella + "/");
    // The other settings stay.
    EXPECT_EQ(ini.ReadString("Varie", "Flash", ""), "0");
}

TEST(Comandi, ForcedPipeRunDiameterFromThePageButton) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    Schema->AzzeraStati(5);
    // Place 0 with a last argument of 1 selects a pipe run of node 1, where Collettore_ passes a
    // manifold's place and 0. The page name checked below confirms it.
    Schema->Seleziona(false, &Nodo(1), 0, 1);
    e.MostraVideata(true);
    ASSERT_EQ(e.nbk1->currentWidget()->objectName(), QStringLiteral("Tronco"));
    ASSERT_TRUE(e.btnInDITronco->isEnabled());
    RecTronco& t = Tronchi->RecTronco;
    t.FlagTronco = 1 | 2 | 128;
    // Remembered because forcing a diameter must leave the pipe's material as it was.
    const int materiale = e.tro_cmbMAT->currentIndex();
    b.dialoghi.Expect<TInputDIDlg>([](TInputDIDlg& d) { d.CancelBtn->click(); });
    e.btnInDITronco->click();
    EXPECT_EQ(Tronchi->RecTronco.FlagTronco, 1 | 128);
    double scelto = 0;
    b.dialoghi.Expect<TInputDIDlg>([&scelto](TInputDIDlg& d) {
        ASSERT_GT(d.ListBox1->count(), 0);
        // The largest: a forced diameter smaller than the calculation's gives way.
        d.ListBox1->setCurrentRow(d.ListBox1->count() - 1);
        scelto = d.Diametri().back();
        d.OKBtn->click();
    });
    e.Forzaturadiametrotubo1->trigger();
    // The flags go from 131 to 129 on cancelling and back to 131 here; 1 and 128 stay throughout.
    EXPECT_EQ(Tronchi->RecTronco.FlagTronco, 1 | 2 | 128);
    EXPECT_DOUBLE_EQ(Tronchi->RecTronco.DITronco, std::round(scelto));
    EXPECT_EQ(e.tro_cmbMAT->currentIndex(), materiale);
}

TEST(Comandi, DebugSchemaWritesTheSchematicInTheCurrentDirectory) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    EXPECT_FALSE(e.DebugSchema1->isVisible());
    // The current directory belongs to the whole process. It is put back before the first
    // assertion that can end the test, so a missing file does not leave later tests running in the
    // temporary folder.
    const std::filesystem::path prima = std::filesystem::current_path();
    std::filesystem::current_path(b.albero / "Temp");
    // The item is hidden but not disabled, so it can still be triggered.
    e.DebugSchema1->trigger();
    std::filesystem::current_path(prima);
    ASSERT_TRUE(b.albero.Esiste("Temp/Debug.sch"));
    const auto bytes = b.albero.LeggiBytes("Temp/Debug.sch");
    EXPECT_EQ(bytes, Schema->ComponiStream());
}

// The hidden "AzzeraDisegno Ct corrente", run through its menu item before the start menu
// has ended (it is not gated): the current manifold and the current plant lose their place
// on the plan drawings in memory; the stored manifold keeps it until the page is stored.
TEST(Comandi, AzzeraDisegnoResetsTheManifoldAndThePlantDrawingsInMemory) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    EXPECT_FALSE(e.AzzeraDisegnoCtcorrente1->isVisible());
    Collettore_(b, 1, 1);
    const std::int32_t k = RecordCollettore(1, 1);
    DatiCollettore& c = Collettore->DatiCollettore;
    // Each field gets a value other than the one it is reset to, so a field the command skipped
    // would show up in the checks.
    c.Tavola = 3;
    c.PrimoBlocco = 10;
    c.UltimoBlocco = 12;
    c.CollegamentiDisegno.fill(4);
    c.CollegamentiCircuiti.fill(5);
    c.DerivazioniDisegnate = 2;
    c.ValoreMemorizzato = 7;
    c.ScostamentoPernoX = 1.5;
    c.ScostamentoPernoY = -2.5;
    c.Image.SetRaw(176, std::vector<std::uint8_t>(32, 0xAB));
    // Stored with the drawing before the command runs; the last check compares memory with this
    // record.
    Collettore->Scrivi(k);
    DatiDisegno2D& p = Impianto->DatiImpianto.DatiDisegno2D;
    p.Tavola = 2;
    p.PrimoBlocco = 20;
    p.UltimoBlocco = 21;
    p.ValoreMemorizzato = 3;
    p.ScostamentoPernoX = 4.0;
    p.ScostamentoPernoY = 5.0;
    p.Image.SetRaw(16, std::vector<std::uint8_t>(32, 0xCD));
    p.Image.SetI32(48, 9);
    p.Image.SetI32(52, 9);
    // Reserved bytes of the plant's block stay as they are.
    p.Image.SetRaw(12, std::vector<std::uint8_t>(4, 0xEE));

    e.Avvio = -1;
    e.AzzeraDisegnoCtcorrente1->trigger();

    EXPECT_EQ(c.Tavola, 1);
    EXPECT_EQ(c.PrimoBlocco, -1);
    EXPECT_EQ(c.UltimoBlocco, -1);
    for (std::int32_t v : c.CollegamentiDisegno) EXPECT_EQ(v, -1);
    for (std::int32_t v : c.CollegamentiCircuiti) EXPECT_EQ(v, -1);
    EXPECT_EQ(c.DerivazioniDisegnate, -1);
    EXPECT_EQ(c.ValoreMemorizzato, 0);
    EXPECT_EQ(c.ScostamentoPernoX, 0.0);
    EXPECT_EQ(c.ScostamentoPernoY, 0.0);
    // The fields are composed into bytes again, so bytes 176 to 207, set through the raw image
    // above, are checked as they would be written.
    EXPECT_EQ(c.ToBytes().Raw(176, 32), std::vector<std::uint8_t>(32, 0));

    EXPECT_EQ(p.Tavola, 1);
    EXPECT_EQ(p.PrimoBlocco, -1);
    EXPECT_EQ(p.UltimoBlocco, -1);
    EXPECT_EQ(p.ValoreMemorizzato, 0);
    EXPECT_EQ(p.ScostamentoPernoX, 0.0);
    EXPECT_EQ(p.ScostamentoPernoY, 0.0);
    // In the plant's block bytes 16 to 47 become zero and the two integers at 48 and 52 become -1,
    // while bytes 12 to 15 keep 0xEE. Clearing the block as a whole would fail that last check.
    const platform::Bytes blocco = p.ToBytes();
    EXPECT_EQ(blocco.Raw(16, 32), std::vector<std::uint8_t>(32, 0));
    EXPECT_EQ(blocco.I32(48), -1);
    EXPECT_EQ(blocco.I32(52), -1);
    EXPECT_EQ(blocco.Raw(12, 4), std::vector<std::uint8_t>(4, 0xEE));

    // In memory only: the record on file still has its drawing.
    EXPECT_EQ(CollettoreSalvato(k).DatiCollettore.Tavola, 3);
}
