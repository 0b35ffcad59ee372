// The working window's calculation commands on schematic 7 of the shipped library (node 1
// with manifold 1, node 2 with manifolds 2 and 3), made calculable by giving every manifold a
// second branch: F3 against Ctrl+F3, the calculation log and its viewer, the global data
// command and the branch partials window.

#include "Banco.h"
#include "CollettoriSalvati.h"

#include "calc/Parziali.h"
#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "model/Tronchi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TabellaRecord.h"
#include "reports/forms/FormDlgStampa.h"
#include "ui/FormDlgDGlo.h"
#include "ui/FormToolParzialiDerivazione.h"
#include "ui/SalvaDlg.h"
#include "ui/VediFileForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

using namespace collettori_salvati;

// Every manifold of schematic 7 gets a second branch, so that none needs type G, and its
// branches powers of 1,200 and 800 W.
void DueDerivazioni() {
    for (std::size_t n : {1u, 2u})
        for (std::uint8_t i = 1; i <= Nodo(n).Componenti.size(); ++i) {
            TC_Collettore c = CollettoreSalvato(RecordCollettore(n, i));
            ASSERT_EQ(c.AggiungiDerivazione(), 0);
            c.Derivazioni.at(0).Potenza = 1200;
            c.Derivazioni.at(1).Potenza = 800;
            c.Scrivi(RecordCollettore(n, i));
        }
}

void Collettore_(Banco& b, std::size_t nodo, std::uint8_t indice) {
    Schema->AzzeraStati(5);
    Schema->Seleziona(false, &Nodo(nodo), indice, 0);
    b.E().MostraVideata(true);
}

std::string Testo(const Banco& b, const std::string& relativo) {
    const auto bytes = b.albero.LeggiBytes(relativo);
    return {bytes.begin(), bytes.end()};
}

// The drop the balancing valve of a manifold's circuit takes, from the network calculation.
double PerditaComponente(std::size_t nodo, std::uint8_t indice) {
    return Nodo(nodo).Componenti.at(indice - 1u)->PerditaCircuito;
}

} // namespace

TEST(Calcolo, RecalculatingThePlantEndsOnTheGeneratorWithItsResults) {
    Banco b;
    b.AvviaFinoAlLavoro();
    DueDerivazioni();
    TFormElabora& e = b.E();
    Collettore_(b, 2, 1);
    EXPECT_TRUE(e.Ricalcolatutto1->isEnabled());
    EXPECT_TRUE(e.btnCalcolaTutto->isEnabled());
    e.Ricalcolatutto1->trigger();
    EXPECT_EQ(Schema->TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
    EXPECT_EQ(e.nbk1->currentWidget()->objectName(), QStringLiteral("Caldaia"));
    const DatiImpianto& d = Impianto->DatiImpianto;
    EXPECT_EQ(CollettoreSalvato(RecordCollettore(1, 1)).DatiCollettore.CodiceErrore, 0);
    EXPECT_GT(d.PortataComplessiva, 0.0);
    EXPECT_GT(d.PrevalenzaElettropompa, 0.0);
    EXPECT_FALSE(e.panErrore->isVisibleTo(e.nbk2));
    EXPECT_FALSE(e.cld_lbpTotPrevalenza->text().trimmed().isEmpty());
}

TEST(Calcolo, F3OnAManifoldLeavesTheOtherManifoldsNetworkResults) {
    Banco b;
    b.AvviaFinoAlLavoro();
    DueDerivazioni();
    TFormElabora& e = b.E();
    e.btnCalcolaTutto->click();
    const double prima = PerditaComponente(2, 2);
    ASSERT_GT(prima, 0.0);
    // A larger power on manifold 2, then F3 on its page.
    Collettore_(b, 2, 1);
    Collettore->Derivazioni.at(0).Potenza *= 3;
    e.Quadrocorrente1->trigger();
    EXPECT_GT(Collettore->DatiCollettore.Portata, 0.0);
    EXPECT_DOUBLE_EQ(PerditaComponente(2, 2), prima);
    // Not written by F3, but when the page is next stored, even with nothing typed.
    const std::int32_t k = RecordCollettore(2, 1);
    const double portata = Collettore->DatiCollettore.Portata;
    EXPECT_NE(CollettoreSalvato(k).DatiCollettore.Portata, portata);
    Collettore_(b, 2, 2);
    EXPECT_DOUBLE_EQ(CollettoreSalvato(k).DatiCollettore.Portata, portata);
    // Ctrl+F3 takes the new flow through the network.
    e.btnCalcolaTutto->click();
    EXPECT_NE(PerditaComponente(2, 2), prima);
}

TEST(Calcolo, TheLogIsWrittenByF3OnlyAndShownInTheDetailViewer) {
    Banco b;
    b.AvviaFinoAlLavoro();
    DueDerivazioni();
    TFormElabora& e = b.E();
    ASSERT_TRUE(e.Parziali1->isEnabled());
    e.Parziali1->trigger();
    EXPECT_TRUE(LogParziali->Attivo());
    EXPECT_TRUE(e.Parziali1->isChecked());
    const std::string file = LogParziali->NomeFile();
    b.albero.ScriviTesto("Util/CALCOLO.TXT", "vecchio\r\n");
    // Ctrl+F3 runs with the log suspended: the file stays as it was.
    e.btnCalcolaTutto->click();
    EXPECT_EQ(Testo(b, "Util/CALCOLO.TXT"), "vecchio\r\n");
    EXPECT_FALSE(b.F().DettaglioAperto);
    EXPECT_TRUE(LogParziali->Attivo());
    // F3 on the generator rewrites it with the network's steps and opens the viewer.
    e.btnCalcola->click();
    const std::string testo = Testo(b, "Util/CALCOLO.TXT");
    EXPECT_EQ(testo.find("vecchio"), std::string::npos);
    EXPECT_FALSE(testo.empty());
    EXPECT_FALSE(LogParziali->Aperto());
    ASSERT_TRUE(b.F().DettaglioAperto);
    EXPECT_EQ(b.F().Modo, TForm1::ModoDettaglio);
    auto* vedi = qobject_cast<TVediFileForm*>(b.F().VediFileForm.data());
    ASSERT_NE(vedi, nullptr);
    EXPECT_TRUE(vedi->OvcTextFileViewer1->isReadOnly());
    EXPECT_FALSE(vedi->OvcTextFileViewer1->toPlainText().isEmpty());
    EXPECT_TRUE(b.MenuVisibili().contains(QStringLiteral("&File")));
    EXPECT_FALSE(b.MenuVisibili().contains(QStringLiteral("&BaseDati")));
    // Leaving it gives the working window back.
    vedi->Escidaldettagliodicalcolo1->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(b.F().DettaglioAperto);
    EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
    // Switched off, F3 writes nothing.
    e.Parziali1->trigger();
    EXPECT_FALSE(LogParziali->Attivo());
    b.albero.ScriviTesto("Util/CALCOLO.TXT", "x");
    e.btnCalcola->click();
    EXPECT_EQ(Testo(b, "Util/CALCOLO.TXT"), "x");
}

TEST(Calcolo, AFileErrorDuringF3StillClosesTheLog) {
    Banco b;
    b.AvviaFinoAlLavoro();
    DueDerivazioni();
    TFormElabora& e = b.E();
    e.Parziali1->trigger();
    // The pipe-run file gone: the network calculation cannot read its runs.
    for (const auto& f : std::filesystem::directory_iterator(b.albero.Cartella() + "Lavori"))
        if (f.path().extension() == ".TRO" || f.path().extension() == ".tro")
            std::filesystem::remove(f.path());
    b.messaggi.ExpectContaining("", platform::MessageAnswer::Ok);
    e.btnCalcola->click();
    EXPECT_FALSE(LogParziali->Aperto());
    EXPECT_TRUE(b.F().DettaglioAperto);
}

TEST(Calcolo, GlobalDataCancelledRecalculatesNothingConfirmedRecalculates) {
    Banco b;
    b.AvviaFinoAlLavoro();
    DueDerivazioni();
    TFormElabora& e = b.E();
    const std::int32_t k = RecordCollettore(1, 1);
    b.dialoghi.Expect<TFormDlgDGlo>([](TFormDlgDGlo& d) {
        // The Enter key as the setting EmulazioneDosInvio asks.
        EXPECT_EQ(d.InvioComeTab(), DriveTvl->EmulazioneDosInvio);
        EXPECT_FALSE(d.InvioNormale());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Dati globali"));
        EXPECT_TRUE(d.TabSet1->isHidden());
        EXPECT_EQ(d.OKBtn->text(), QStringLiteral("&Ricalcola"));
        d.fldTM->setText(QStringLiteral("60"));
        d.CancelBtn->click();
    });
    e.Datiglobali1->trigger();
    EXPECT_DOUBLE_EQ(Impianto->DatiImpianto.TMandata, 75);
    EXPECT_DOUBLE_EQ(CollettoreSalvato(k).DatiCollettore.Portata, 0);

    b.dialoghi.Expect<TFormDlgDGlo>([](TFormDlgDGlo& d) {
        d.fldTM->setText(QStringLiteral("60"));
        // The pipe choice index goes down to -10: its minus sign can be typed.
        d.fldIT->selectAll();
        QTest::keyClicks(d.fldIT, QStringLiteral("-2"));
        EXPECT_EQ(d.fldIT->text(), QStringLiteral("-2"));
        d.OKBtn->click();
    });
    e.Datiglobali1->trigger();
    EXPECT_DOUBLE_EQ(Impianto->DatiImpianto.IndiceTubi, -2);
    EXPECT_DOUBLE_EQ(Impianto->DatiImpianto.TMandata, 60);
    EXPECT_EQ(Configurazioni->Dati.TMandata, 60);
    EXPECT_EQ(e.dg_lbtm->text().trimmed(), QStringLiteral("60"));
    // Recalculated: the manifolds have their flows.
    EXPECT_GT(CollettoreSalvato(k).DatiCollettore.Portata, 0);
    // The page stays on the generator.
    EXPECT_EQ(Schema->TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
}

TEST(Calcolo, BalancingToggleOnAManifoldPage) {
    Banco b;
    b.AvviaFinoAlLavoro();
    DueDerivazioni();
    TFormElabora& e = b.E();
    EXPECT_FALSE(e.Bilanciamentoportata1->isEnabled());
    Collettore_(b, 1, 1);
    ASSERT_TRUE(e.Bilanciamentoportata1->isEnabled());
    const bool prima = Collettore->DatiCollettore.Flag & TestataCollettore::FlagBilanciamento;
    e.Bilanciamentoportata1->trigger();
    EXPECT_NE(
        static_cast<bool>(Collettore->DatiCollettore.Flag & TestataCollettore::FlagBilanciamento),
        prima);
    EXPECT_GT(Collettore->DatiCollettore.Portata, 0.0);
    // The status bar says which way it went, each time (Alt+F3 is the item's key).
    const QString attivato = QStringLiteral(" Bilanciamento portata attivato");
    const QString disattivato = QStringLiteral(" Bilanciamento portata disattivato");
    EXPECT_EQ(b.F().PanelBottom->Testo(), prima ? disattivato : attivato);
    EXPECT_EQ(e.Bilanciamentoportata1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F3));
    e.Bilanciamentoportata1->trigger();
    EXPECT_EQ(
        static_cast<bool>(Collettore->DatiCollettore.Flag & TestataCollettore::FlagBilanciamento),
        prima);
    EXPECT_EQ(b.F().PanelBottom->Testo(), prima ? attivato : disattivato);
}

// A manifold whose Dpi the calculation refuses (E 106), on a job in SI units: its message
// gives the range in kPa, as the field shows it; the results of the calculation before are
// not shown as results of the Dpi on the page; once the Dpi is good, F3 shows results again
// and the old error leaves the status bar, also after the pointer brought it back there.
TEST(Calcolo, AFailedCalculationShowsNoOldResultsAndAGoodOneClearsItsMessage) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ASSERT_TRUE(b.Attiva());
    DueDerivazioni();
    Edificio->DatiEdificio.SistemaUnita = 1;
    Edificio->ImpostaUnitaMisura();
    TFormElabora& e = b.E();
    auto barra = [&b] { return b.F().PanelBottom->Testo().trimmed(); };
    auto cella = [&e](int colonna) {
        return e.tableInputDE->model()->index(0, colonna).data().toString().trimmed();
    };
    auto dpi = [&e](const char* testo) {
        e.fldDpiCT->setFocus();
        e.fldDpiCT->selectAll();
        QTest::keyClicks(e.fldDpiCT, QString::fromUtf8(testo));
        QTest::keyClick(e.fldDpiCT, Qt::Key_Tab);
        e.Quadrocorrente1->trigger();
    };
    auto puntatore = [&e] {
        QEvent entra(QEvent::Enter);
        QApplication::sendEvent(&e, &entra);
    };
    Collettore_(b, 1, 1);
    dpi("9.81");
    ASSERT_FALSE(e.panErrore->isVisibleTo(&e));
    const QString portata = e.lbPortataCT->text();
    ASSERT_FALSE(portata.trimmed().isEmpty());
    ASSERT_FALSE(cella(8).isEmpty());

    struct Passo {
        const char* nome;
        std::function<void()> errore;
        std::function<void()> rimedio;
        const char* messaggio;
    };
    const Passo passi[] = {
        {"Dpi below the range", [&] { dpi("0.5"); }, [&] { dpi("9.81"); },
         "Dpi deve essere compreso in (2.95..68.64) kPa"},
        {"emitter missing",
         [&] {
             Collettore->Derivazioni.at(1).CodiceCorpo = "E999";
             e.Quadrocorrente1->trigger();
         },
         [&] {
             Collettore->Derivazioni.at(1).CodiceCorpo = Collettore->Derivazioni.at(0).CodiceCorpo;
             e.Quadrocorrente1->trigger();
         },
         "il corpo scaldante CS non esiste in archivio"},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.nome);
        p.errore();
        EXPECT_TRUE(e.panErrore->isVisibleTo(&e));
        EXPECT_EQ(barra(), p.messaggio);
        EXPECT_TRUE(e.lbPortataCT->text().isEmpty());
        EXPECT_TRUE(e.lbPotenzaCT->text().isEmpty());
        EXPECT_TRUE(e.lbDptNodo->text().isEmpty());
        for (int c = 8; c <= 13; ++c) EXPECT_TRUE(cella(c).isEmpty()) << c;
        // The pointer entering the window shows the message as it is, no '|' before it.
        b.F().PanelBottom->ImpostaTesto({});
        puntatore();
        EXPECT_EQ(barra(), p.messaggio);
        p.rimedio();
        EXPECT_FALSE(e.panErrore->isVisibleTo(&e));
        EXPECT_TRUE(barra().isEmpty()) << barra().toStdString();
        EXPECT_EQ(e.lbPortataCT->text(), portata);
        EXPECT_FALSE(cella(8).isEmpty());
        puntatore();
        EXPECT_TRUE(barra().isEmpty()) << barra().toStdString();
    }

    // Ctrl+F3 ends on the generator: a plant that fails shows its first failing element and
    // none of the network's results, which that recalculation did not reach; one that passes
    // shows them and leaves no error behind.
    e.btnCalcolaTutto->click();
    const QLabel* const risultati[] = {
        e.cld_lbpPotCT,    e.cld_lbpPotNetta,  e.cld_lbpDpTro,      e.cld_lbpDPSFAV,
        e.cld_lbpTotAcqua, e.cld_lbpPortataCT, e.cld_lbpTotPortata, e.cld_lbpTotPrevalenza};
    for (const QLabel* l : risultati) ASSERT_FALSE(l->text().trimmed().isEmpty());
    Collettore_(b, 1, 1);
    dpi("0.5");
    e.btnCalcolaTutto->click();
    EXPECT_EQ(e.lbErrore->text(), " E : C1");
    for (const QLabel* l : risultati)
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    Collettore_(b, 1, 1);
    EXPECT_EQ(barra(), "Dpi deve essere compreso in (2.95..68.64) kPa");
    dpi("9.81");
    e.btnCalcolaTutto->click();
    EXPECT_FALSE(e.panErrore->isVisibleTo(&e));
    EXPECT_TRUE(barra().isEmpty()) << barra().toStdString();
    for (const QLabel* l : risultati) EXPECT_FALSE(l->text().trimmed().isEmpty());
}

// A pipe run's leq typed from 7 to 12 goes through the walk, both recalculations with the
// balancing toggled twice between them, the save under a name and a print to the preview:
// the run's record and its page keep 12 all the way, on both kinds of job.
TEST(Calcolo, ATypedLeqOutlivesTheWalkTheCalculationsTheSaveAndAPrint) {
    for (const bool anelli : {false, true}) {
        SCOPED_TRACE(anelli ? "ring manifolds" : "standard manifolds");
        Banco b;
        b.AvviaFinoAlLavoro();
        ASSERT_TRUE(b.Attiva());
        if (anelli) {
            Configurazioni->Dati.TipoImpianto = 1;
            b.messaggi.ExpectContaining("Vuoi conservarlo", platform::MessageAnswer::No);
            b.F().CreaProgetto(7, {}, {}, TC_Edificio::ModoSenzaNome);
            b.F().RicaricaSchema();
        } else {
            DueDerivazioni();
        }
        TFormElabora& e = b.E();
        const std::int32_t k = Nodo(0).Rami.at(0)->RecordTronco;
        auto salvato = [k] {
            TC_TRONCHI t;
            t.AssegnaFile();
            t.LeggiTronco(k);
            return t.RecTronco.Leq;
        };
        e.Primoelemento1->trigger();
        e.Successivoelemento1->trigger();
        ASSERT_EQ(e.tro_fldLeq->text(), "7.00");
        e.tro_fldLeq->setFocus();
        e.tro_fldLeq->selectAll();
        QTest::keyClicks(e.tro_fldLeq, QStringLiteral("12"));
        QTest::keyClick(e.tro_fldLeq, Qt::Key_Tab);
        const std::pair<const char*, std::function<void()>> passi[] = {
            {"next element twice",
             [&] {
                 e.Successivoelemento1->trigger();
                 e.Successivoelemento1->trigger();
             }},
            {"Ctrl+F3", [&] { e.Ricalcolatutto1->trigger(); }},
            {"Alt+F3 twice on a manifold",
             [&] {
                 Collettore_(b, 1, 1);
                 e.Bilanciamentoportata1->trigger();
                 e.Bilanciamentoportata1->trigger();
             }},
            {"Ctrl+F3 again", [&] { e.Ricalcolatutto1->trigger(); }},
            {"saved under a name",
             [&] {
                 b.dialoghi.Expect<TSalvaDlg>([](TSalvaDlg& d) {
                     d.EditNuovo->setText(QStringLiteral("TUBI"));
                     d.btnOK->click();
                 });
                 b.F().Salva1->trigger();
             }},
            {"plant summary to the preview",
             [&] {
                 b.dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& d) {
                     d.radMenu->Button(2)->click();
                     d.cmbTipoStampa->setCurrentIndex(2);
                     d.btnConferma->click();
                 });
                 b.F().Stampa1->trigger();
                 EXPECT_TRUE(b.F().AnteprimaAperta);
             }},
        };
        for (const auto& [nome, passo] : passi) {
            SCOPED_TRACE(nome);
            passo();
            EXPECT_EQ(salvato(), 12.0);
        }
        e.Primoelemento1->trigger();
        e.Successivoelemento1->trigger();
        EXPECT_EQ(e.tro_fldLeq->text(), "12.00");
    }
}

TEST(Calcolo, GlobalDataWithoutEnterEmulationUsesTheThirdEnterMode) {
    Banco b("Flash=0\r\nEmulazioneDosInvio=0");
    b.AvviaFinoAlLavoro();
    b.dialoghi.Expect<TFormDlgDGlo>([](TFormDlgDGlo& d) {
        EXPECT_FALSE(d.InvioComeTab());
        EXPECT_FALSE(d.InvioNormale());
        // Only one manifold symbol would hide it; schematic 7 has three.
        EXPECT_FALSE(d.ckBilanciamento->isHidden());
        d.CancelBtn->click();
    });
    // A click on the global data panel of the tool bar runs the command.
    QTest::mouseClick(b.E().Panel1, Qt::LeftButton);
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
}

TEST(Calcolo, TheLengthMeasurementIsOfferedOnlyWithPlanDrawings) {
    Banco b;
    b.AvviaFinoAlLavoro();
    DueDerivazioni();
    TFormElabora& e = b.E();
    int chiesto = 0;
    e.RicalcoloLeq = [&chiesto] {
        ++chiesto;
        // The measurement writes the plant's records; the command reads the plant again.
        TC_IMPIANTO i;
        i.AssegnaFileProgetto();
        i.LeggiRecord(Schema->Intestazione.RecordImpianto);
        i.DatiImpianto.LeqPrincipale = 33;
        i.ScriviRecord(Schema->Intestazione.RecordImpianto);
        return true;
    };
    e.btnCalcolaTutto->click();
    EXPECT_EQ(chiesto, 0);
    Edificio->DatiEdificio.DisegniPresenti = 1;
    e.btnCalcolaTutto->click();
    EXPECT_EQ(chiesto, 1);
    EXPECT_DOUBLE_EQ(Impianto->DatiImpianto.LeqPrincipale, 33);
    // Declined: the plant is calculated with the lengths it has.
    e.RicalcoloLeq = [&chiesto] {
        ++chiesto;
        return false;
    };
    e.btnCalcolaTutto->click();
    EXPECT_EQ(chiesto, 2);
    EXPECT_GT(Impianto->DatiImpianto.PortataComplessiva, 0.0);
}
