// The element pages of the working window on schematic 7 of the shipped library: what the
// pages and tables show, what a selection change stores, and the editing of branches and
// rings with the keys and commands of the tables.

#include "PagineBanco.h"

#include "materials/forms/FormCorpiCS.h"
#include "model/AltroMat.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "model/Impianto.h"
#include "model/Lavagna.h"

#include "model/Stringhe.h"
#include "model/Tronchi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/CellePagine.h"
#include <QTableWidget>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "model/Avvisi.h"

using platform::MessageAnswer;
using platform::qt::TabellaRecord;

// --- What the pages show ---

// The cells' units, masks, forced marks and the fan coil's cells are in VociPagineTest.
TEST(Pagine, CellsOfTheBranchRingAndManifoldTables) {
    ImpostaFattoriUnita(1);
    struct Caso {
        const char* nome;
        std::string testo;
        const char* atteso;
    };
    DerivazioneCollettore pannello;
    pannello.CodiceCorpo = "P3";
    pannello.PotenzaNominale = 150;
    DerivazioneCollettore errata;
    errata.CodiceCorpo = "E1";
    errata.CodiceErrore = 104;
    auto resa = [&](double qn) {
        DerivazioneCollettore d = pannello;
        d.QnCorpo = qn;
        return CellePagine::Derivazione(d, 1, 11);
    };
    RecAnello anello103;
    anello103.CodiceErrore = 103;
    RecAnello anello120;
    anello120.CodiceErrore = 120;
    UscitaNodo sfavorito;
    sfavorito.KvRichiesto = 2.0;
    sfavorito.PortataPreregolazione = 4.0;
    UscitaNodo senzaKv;
    senzaKv.PortataPreregolazione = 2.5;
    const Caso casi[] = {
        {"panel 180 W for 150 W", resa(180), "+20%"},
        {"panel 400 W for 150 W", resa(400), "+99%"},
        {"panel 50 W for 150 W", resa(50), "-67%"},
        {"error port.", CellePagine::Derivazione(errata, 1, 8), "Err"},
        {"error di", CellePagine::Derivazione(errata, 1, 9), "104"},
        {"error PNom.", CellePagine::Derivazione(errata, 1, 10), "...."},
        {"error reg", CellePagine::Derivazione(errata, 1, 13), "...."},
        {"ring error 103", CellePagine::Anello(anello103, 1, 5), "E103"},
        {"ring error 120", CellePagine::Anello(anello120, 1, 5), "..."},
        {"most disadvantaged", CellePagine::Uscita(sfavorito, 5, "###.##"), "A"},
        {"no throttling kv", CellePagine::Uscita(senzaKv, 4, "###.##"), ""},
        {"no throttling reg", CellePagine::Uscita(senzaKv, 5, "###.##"), ""},
        {"run 7 from 2 to 5", CellePagine::DidascaliaTronco(7, 2, 5), "07:02-05"},
        {"run 120 from 3 to 104", CellePagine::DidascaliaTronco(120, 3, 104), "120:03-104"},
        {"valve 91 type B below", CellePagine::ImmagineEquipaggio('B', 'B', 91, false),
         "min_equip_b1"},
        {"valve 91 type D", CellePagine::ImmagineEquipaggio('D', 'A', 91, false), "min_equip_c4"},
        {"valve 70 type A above", CellePagine::ImmagineEquipaggio('A', 'A', 70, false),
         "min_equip_a4"},
        {"type G standard", CellePagine::ImmagineEquipaggio('G', 'A', 91, false), "min_2rad_talvo"},
        {"type G rings", CellePagine::ImmagineEquipaggio('G', 'A', 91, true), "min_2rad_anello"},
        {"no node valve", CellePagine::ImmagineEquipaggio('C', 'A', 0, false), "min_2rad_talvo"},
    };
    for (const Caso& c : casi) EXPECT_EQ(c.testo, c.atteso) << c.nome;
    EXPECT_TRUE(CellePagine::DerivazioneRossa(errata, 8));
    EXPECT_TRUE(CellePagine::DerivazioneRossa(errata, 13));
    EXPECT_FALSE(CellePagine::DerivazioneRossa(errata, 7));
    EXPECT_FALSE(CellePagine::DerivazioneRossa(pannello, 8));
    EXPECT_TRUE(CellePagine::AnelloRosso(anello120, 3));
    EXPECT_FALSE(CellePagine::AnelloRosso(anello120, 2));
}

// The units, masks and archive pump of the generator page are in VociPagineTest.
TEST(Pagine, TheVesselPrechargeAndTheBoilersOwnPump) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    DatiImpianto& d = Impianto->DatiImpianto;
    d.AltezzaIdrostatica = 15;
    d.VolVaso = 12;
    d.CodicePompa = "int.";
    e.ForzaAggiornamento = true;
    Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
    e.MostraVideata(false);
    EXPECT_EQ(e.cld_lbVolumeVaso->text(), "12.0/1.5");
    EXPECT_EQ(e.cld_lbpCoPompa->text(), "interna");
    EXPECT_TRUE(e.cld_lbpPortataPompa->text().isEmpty());
    EXPECT_TRUE(e.cld_lbpPrevalenzaPompa->text().isEmpty());
}

TEST(Pagine, TheManifoldPageByTypeValveAndBalancing) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    struct Caso {
        const char* nome;
        char tipo;
        char verso;
        std::uint8_t valvola;
        bool bilanciamento;
        const char* immagine;
        bool nodoVisibile;
    };
    const Caso casi[] = {
        {"type B below, valve 91", 'B', 'B', 91, false, "min_equip_b1", true},
        {"type D, valve 91, balancing", 'D', 'A', 91, true, "min_equip_c4", true},
        {"type G", 'G', 'A', 91, false, "min_2rad_talvo", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Generatore(b);
        TC_Collettore m = CollettoreSalvato(RecordCollettore(1, 1));
        m.DatiCollettore.TipoCollettore = c.tipo;
        m.DatiCollettore.VersoAlimentazione = c.verso;
        m.DatiCollettore.ValvolaNodo = c.valvola;
        m.DatiCollettore.Flag = c.bilanciamento ? TestataCollettore::FlagBilanciamento : 0;
        m.Scrivi(RecordCollettore(1, 1));
        Collettore_(b, 1, 1);
        EXPECT_EQ(e.ImageEquipaggioCT->property("immagine").toString(), c.immagine);
        // The shipped pictures are there.
        EXPECT_FALSE(e.ImageEquipaggioCT->pixmap().isNull());
        EXPECT_EQ(e.btnSceltaTipoCT->text(), QString(QChar::fromLatin1(c.tipo)));
        EXPECT_EQ(e.lbLeqNodo->isVisibleTo(e.PanelNodo), c.nodoVisibile);
        EXPECT_EQ(e.btnInDINodo->isVisibleTo(e.PanelNodo), c.nodoVisibile);
        EXPECT_EQ(e.LabelVA->isVisibleTo(e.panTipoCT), c.nodoVisibile);
        const QString titolo = e.tableInputDE->model()->headerData(13, Qt::Horizontal).toString();
        EXPECT_EQ(titolo, c.bilanciamento ? "reg\n**" : "reg\n");
    }
    // A missing picture leaves the place empty.
    std::filesystem::remove(b.albero / "Util/min_equip_b1.bmp");
    Generatore(b);
    TC_Collettore m = CollettoreSalvato(RecordCollettore(1, 1));
    m.DatiCollettore.TipoCollettore = 'B';
    m.DatiCollettore.VersoAlimentazione = 'B';
    m.DatiCollettore.ValvolaNodo = 91;
    m.Scrivi(RecordCollettore(1, 1));
    Collettore_(b, 1, 1);
    EXPECT_TRUE(e.ImageEquipaggioCT->pixmap().isNull());
}

// A type-G manifold on a ring job: its page fits its panel as the other types do, with no
// scroll bar, its power in sight, and the type text of its page in full.
TEST(Pagine, ATypeGRingManifoldsPageFitsItsPanel) {
    for (const char tipo : {'E', 'G'}) {
        SCOPED_TRACE(tipo);
        Banco b;
        b.AvviaFinoAlLavoro();
        LavoroAnelli(b);
        TFormElabora& e = b.E();
        const std::int32_t k = RecordCollettore(1, 1);
        ColAnello->CaricaCollettore(k);
        ColAnello->DatiColAnello.TipoCollettore = tipo;
        ColAnello->DatiColAnello.VersoAlimentazione = 'B';
        ColAnello->SalvaCollettore(k);
        Collettore_(b, 1, 1);
        QApplication::processEvents();
        const QString testo =
            QString::fromUtf8(tipo == 'G' ? "Nessun collettore; inserire non più di 1 anello"
                                          : "Componibile semplice regolabile da 1\"");
        EXPECT_EQ(e.lbCollettore->text(), testo);
        EXPECT_EQ(e.lbVA->text(), tipo == 'G' ? "" : "dal BASSO");
        auto* scorri = e.nbk1->currentWidget()->findChild<QScrollArea*>();
        ASSERT_NE(scorri, nullptr);
        EXPECT_FALSE(scorri->horizontalScrollBar()->isVisible());
        EXPECT_LE(scorri->widget()->width(), scorri->viewport()->width());
        // The power and the type text lie inside what the panel shows.
        for (QWidget* w :
             {static_cast<QWidget*>(e.lbPotenzaCT), static_cast<QWidget*>(e.lbCollettore)}) {
            const QRect r(w->mapTo(scorri->viewport(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(scorri->viewport()->rect().contains(r)) << w->objectName().toStdString();
        }
    }
}

TEST(Pagine, ThePipeRunPageShowsItsNodesAndManifolds) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    for (std::uint8_t valvole : {0, 1}) {
        SCOPED_TRACE(valvole);
        Generatore(b);
        Impianto->DatiImpianto.Bilanciamento = valvole;
        Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
        // Run 1, from node 1 to node 2 with manifolds 2 and 3.
        Tronco(b, 1, 1);
        EXPECT_EQ(e.nbk1->currentWidget()->objectName(), "Tronco");
        EXPECT_EQ(e.tro_lbCO->text(), "01:01-02");
        EXPECT_EQ(e.tableTRO1->model()->rowCount(), 2);
        EXPECT_EQ(e.tableTRO2->model()->rowCount(), 1);
        EXPECT_EQ(Cella(e.tableTRO1, 0, 0), "002");
        EXPECT_EQ(Cella(e.tableTRO1, 1, 0), "003");
        EXPECT_EQ(Cella(e.tableTRO2, 0, 0), "001");
        for (int c = 4; c <= 6; ++c) EXPECT_EQ(e.tableTRO1->isColumnHidden(c), valvole == 0);
        EXPECT_FALSE(e.tableTRO1->isColumnHidden(3));
        EXPECT_EQ(e.tro_lbN1->text(), "02");
        EXPECT_EQ(e.tro_lbN2->text(), "01");
    }
    // Labels off: the node captions, not the run caption, change.
    e.Senzaetichette1->trigger();
    EXPECT_EQ(e.tro_lbN1->text(), "iniziale");
    EXPECT_EQ(e.tro_lbN2->text(), "finale");
    EXPECT_EQ(e.tro_lbCO->text(), "01:01-02");
}

// --- What a selection change stores ---

TEST(Pagine, ASelectionChangeStoresThePageOnScreen) {
    enum class Modifica { Campo, Cella, Nessuna, CampoErrato };
    struct Caso {
        const char* nome;
        Modifica modifica;
    };
    const Caso casi[] = {{"field", Modifica::Campo},
                         {"cell", Modifica::Cella},
                         {"none", Modifica::Nessuna},
                         {"wrong field", Modifica::CampoErrato}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Banco b;
        b.AvviaFinoAlLavoro();
        TFormElabora& e = b.E();
        ASSERT_FALSE(e.ProgettoModificato);
        const std::int32_t k = RecordCollettore(1, 1);
        const TC_Collettore prima = CollettoreSalvato(k);

        // The manifold page: a field or a cell.
        Collettore_(b, 1, 1);
        switch (c.modifica) {
        case Modifica::Campo:
            QTest::keyClicks(e.fldDescrizCT, "Bagni");
            break;
        case Modifica::Cella:
            Digita(e.tableInputDE, 0, 4, "1500");
            break;
        case Modifica::CampoErrato:
            e.fldDpiCT->clear();
            e.fldDpiCT->setModified(true);
            EXPECT_FALSE(e.fldDpiCT->Valido());
            break;
        case Modifica::Nessuna:
            break;
        }
        // The cell's edit is still open: the selection change ends it, keeping the value.
        Tronco(b, 1, 1);
        const TC_Collettore dopo = CollettoreSalvato(k);
        EXPECT_EQ(dopo.DatiCollettore.Descrizione,
                  c.modifica == Modifica::Campo ? "Bagni" : prima.DatiCollettore.Descrizione);
        EXPECT_DOUBLE_EQ(dopo.Derivazioni.at(0).Potenza,
                         c.modifica == Modifica::Cella ? 1500.0 : prima.Derivazioni.at(0).Potenza);
        // A wrong value is not stored: the record keeps its value, the status bar says why.
        EXPECT_DOUBLE_EQ(dopo.DatiCollettore.Dpi, prima.DatiCollettore.Dpi);
        if (c.modifica == Modifica::CampoErrato) {
            EXPECT_TRUE(b.F().PanelBottom->Testo().contains("Valore mancante"));
        }
        EXPECT_EQ(e.ProgettoModificato, c.modifica != Modifica::Nessuna);

        // The pipe-run page: its leq.
        const std::int32_t t = Nodo(1).Rami.at(0)->RecordTronco;
        if (c.modifica == Modifica::Campo) {
            e.tro_fldLeq->selectAll();
            QTest::keyClicks(e.tro_fldLeq, "12,5");
            e.tro_fldAltreLeq->selectAll();
            QTest::keyClicks(e.tro_fldAltreLeq, "3");
        }
        Collettore_(b, 1, 1);
        EXPECT_DOUBLE_EQ(TroncoSalvato(t).Leq, c.modifica == Modifica::Campo ? 12.5 : 7.0);
        EXPECT_DOUBLE_EQ(TroncoSalvato(t).AltreLeq, c.modifica == Modifica::Campo ? 3.0 : 0.0);
        // Stored and written: every field's mark is clear.
        EXPECT_FALSE(e.tro_fldLeq->Modificato());
        EXPECT_FALSE(e.tro_fldAltreLeq->Modificato());
    }
}

TEST(Pagine, ManifoldToGeneratorRecalculatesNotTheReverse) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    const std::int32_t k1 = RecordCollettore(1, 1);
    const std::int32_t k2 = RecordCollettore(2, 1);
    // The calculation leaves its mark in the manifold's record: these one-branch manifolds
    // get the error that asks for type G.
    ASSERT_EQ(CollettoreSalvato(k1).DatiCollettore.CodiceErrore, 0);
    ASSERT_EQ(CollettoreSalvato(k2).DatiCollettore.CodiceErrore, 0);
    Collettore_(b, 1, 1);
    Digita(e.tableInputDE, 0, 4, "1500");
    Tronco(b, 1, 1);
    // Stored, not calculated.
    EXPECT_DOUBLE_EQ(CollettoreSalvato(k1).Derivazioni.at(0).Potenza, 1500.0);
    EXPECT_EQ(CollettoreSalvato(k1).DatiCollettore.CodiceErrore, 0);
    // To the generator from a pipe run: the plant is calculated.
    Generatore(b);
    EXPECT_EQ(CollettoreSalvato(k1).DatiCollettore.CodiceErrore, 1106);
    EXPECT_EQ(CollettoreSalvato(k2).DatiCollettore.CodiceErrore, 1106);
    // The generator page shows the plant's first failing element.
    EXPECT_TRUE(e.panErrore->isVisibleTo(e.nbk2));

    // From the generator to a manifold nothing is calculated; back to the generator it is.
    TC_Collettore m = CollettoreSalvato(k2);
    m.DatiCollettore.CodiceErrore = 0;
    m.Scrivi(k2);
    Collettore_(b, 2, 1);
    EXPECT_EQ(CollettoreSalvato(k2).DatiCollettore.CodiceErrore, 0);
    Generatore(b);
    EXPECT_EQ(CollettoreSalvato(k2).DatiCollettore.CodiceErrore, 1106);
}

// The error panel's text reaches the status bar with the page of the failing element and goes
// with it: the next page without an error does not keep it; a message given since stays.
TEST(Pagine, TheStatusBarDropsTheErrorOfThePageBefore) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    Digita(e.tableInputDE, 0, 4, "1500");
    Tronco(b, 1, 1);
    Generatore(b); // the plant is calculated: both one-branch manifolds fail
    const QString errore = QString::fromUtf8("Nel caso di una sola derivazione impostare Tc=G");

    Collettore_(b, 2, 1);
    ASSERT_TRUE(e.panErrore->isVisibleTo(e.nbk2));
    EXPECT_TRUE(b.F().PanelBottom->Testo().contains(errore));
    Tronco(b, 1, 1);
    EXPECT_FALSE(e.panErrore->isVisibleTo(e.nbk2));
    EXPECT_FALSE(b.F().PanelBottom->Testo().contains(errore));

    Collettore_(b, 2, 1);
    EXPECT_TRUE(b.F().PanelBottom->Testo().contains(errore));
    b.F().ShowHint(QStringLiteral("Bilanciamento portata attivato"));
    Tronco(b, 1, 1);
    EXPECT_TRUE(b.F().PanelBottom->Testo().contains("Bilanciamento portata attivato"));
}

TEST(Pagine, GeneratorFieldsAreStoredAndAWrongValueIsNot) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    const DatiImpianto prima = ImpiantoSalvato();
    e.cld_fldLeq->selectAll();
    QTest::keyClicks(e.cld_fldLeq, "25.5");
    e.cld_fldIncInter->selectAll();
    QTest::keyClicks(e.cld_fldIncInter, "300");
    // Out of its range the field is red.
    EXPECT_FALSE(e.cld_fldIncInter->Valido());
    EXPECT_TRUE(e.cld_fldIncInter->styleSheet().contains("red"));
    e.cld_cmbMat->setCurrentIndex(2);
    Tronco(b, 0, 1);
    const DatiImpianto dopo = ImpiantoSalvato();
    EXPECT_DOUBLE_EQ(dopo.LeqPrincipale, 25.5);
    // 300 is not kept as 44 (the byte wrapped): the record keeps its value.
    EXPECT_EQ(dopo.Aumento, prima.Aumento);
    EXPECT_EQ(dopo.MaterialePrincipale, 'P');
    EXPECT_TRUE(b.F().PanelBottom->Testo().contains("Valore fuori intervallo"));
    EXPECT_TRUE(e.ProgettoModificato);
}

// A digit beyond the mask is refused where the user looks: the field flashes red and a tip
// under it says why, for longer than the key takes to come up, also once the cell's edit has
// ended; the flash then goes, and later the tip.
TEST(Pagine, DigitsBeyondTheMaskFlashTheFieldAndLeaveATip) {
    struct Caso {
        const char* nome;
        int colonna; // a branch cell, or -1: the pipe run's leq
        const char* digitato;
        const char* rimasto;
        const char* motivo;
    };
    const Caso casi[] = {
        {"branch leq ###.#", 5, "1100", "110", "Al massimo 3 cifre prima della virgola"},
        {"branch power ######", 4, "9999999", "999999", "Al massimo 6 cifre"},
        {"run leq ########.##", -1, "123456789", "12345678",
         "Al massimo 8 cifre prima della virgola"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Banco b;
        b.AvviaFinoAlLavoro();
        ASSERT_TRUE(b.Attiva());
        TFormElabora& e = b.E();
        auto suggerimento = [&b] {
            return b.F().findChild<QLabel*>(
                QString::fromLatin1(platform::qt::CampoNumero::NomeSuggerimento));
        };
        platform::qt::CampoNumero* campo = nullptr;
        if (c.colonna >= 0) {
            Collettore_(b, 1, 1);
            Digita(e.tableInputDE, 0, c.colonna, QString::fromUtf8(c.digitato));
            campo = static_cast<platform::qt::CampoNumero*>(e.tableInputDE->Editor());
        } else {
            Tronco(b, 1, 1);
            campo = e.tro_fldLeq;
            campo->setFocus();
            campo->selectAll();
            QTest::keyClicks(campo, QString::fromUtf8(c.digitato));
        }
        EXPECT_EQ(campo->text(), c.rimasto);
        EXPECT_TRUE(campo->styleSheet().contains("red"));
        ASSERT_NE(suggerimento(), nullptr);
        EXPECT_TRUE(suggerimento()->isVisible());
        EXPECT_EQ(suggerimento()->text(), c.motivo);
        if (c.colonna >= 0) {
            // The cell's edit ends; the tip stays.
            Tasto(e.tableInputDE, Qt::Key_Return);
            ASSERT_NE(suggerimento(), nullptr);
            EXPECT_TRUE(suggerimento()->isVisible());
        } else {
            b.orologio.Advance(platform::qt::CampoNumero::DurataLampo);
            EXPECT_TRUE(campo->styleSheet().isEmpty());
            EXPECT_TRUE(suggerimento()->isVisible());
        }
        b.orologio.Advance(platform::qt::CampoNumero::DurataSuggerimento);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(suggerimento(), nullptr);
    }
}

TEST(Pagine, NumberFieldsRefuseVisiblyAndFlagWhatIsOutsideTheirRange) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ASSERT_TRUE(b.Attiva());
    TFormElabora& e = b.E();
    auto barra = [&b] { return b.F().PanelBottom->Testo(); };

    // "eventuale kv" of a pipe run: a paste that does not fit is refused whole, never read as
    // another number, and the status bar says why.
    Tronco(b, 0, 1);
    platform::qt::CampoNumero* kv = e.tro_fldUltKv;
    kv->setFocus();
    kv->selectAll();
    const QString prima = kv->text();
    struct Incolla {
        const char* testo;
        const char* motivo;
    };
    const Incolla rifiutati[] = {{"1e5", "Carattere non ammesso: \"e\""},
                                 {"-3", "Carattere non ammesso: \"-\""},
                                 {"123456789", "Al massimo 8 cifre prima della virgola"},
                                 {"1.234", "Al massimo 2 cifre dopo la virgola"}};
    for (const Incolla& c : rifiutati) {
        SCOPED_TRACE(c.testo);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.testo));
        kv->selectAll();
        QTest::keyClick(kv, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(kv->text(), prima);
        EXPECT_FALSE(kv->Modificato());
        EXPECT_TRUE(barra().contains(QString::fromUtf8(c.motivo))) << barra().toStdString();
        EXPECT_TRUE(kv->UltimoAvviso().contains(QString::fromUtf8(c.motivo)));
    }
    // A typed character the mask refuses leaves the field as it was, and says so.
    b.F().PanelBottom->ImpostaTesto({});
    kv->setCursorPosition(0);
    QTest::keyClick(kv, Qt::Key_Minus, Qt::NoModifier);
    EXPECT_EQ(kv->text(), prima);
    EXPECT_TRUE(barra().contains("Carattere non ammesso: \"-\""));
    // What fits goes in.
    QGuiApplication::clipboard()->setText(QStringLiteral("2,5"));
    kv->selectAll();
    QTest::keyClick(kv, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(kv->text(), "2,5");
    const std::int32_t run = Nodo(0).Rami.at(0)->RecordTronco;
    Collettore_(b, 1, 1);
    EXPECT_DOUBLE_EQ(TroncoSalvato(run).Kv, 2.5);

    // A branch cell refuses the same way.
    Digita(e.tableInputDE, 0, 4, "-");
    EXPECT_TRUE(static_cast<QLineEdit*>(e.tableInputDE->Editor())->text().isEmpty());
    EXPECT_TRUE(barra().contains("Carattere non ammesso: \"-\""));
    Tasto(e.tableInputDE, Qt::Key_Escape);

    // On the generator page a value out of the field's range turns it red and, on leaving
    // it, says the range; it is not stored.
    Generatore(b);
    e.cld_fldIncInter->setFocus();
    e.cld_fldIncInter->selectAll();
    QTest::keyClicks(e.cld_fldIncInter, "300");
    EXPECT_TRUE(e.cld_fldIncInter->styleSheet().contains("red"));
    b.F().PanelBottom->ImpostaTesto({});
    QTest::keyClick(e.cld_fldIncInter, Qt::Key_Tab);
    EXPECT_FALSE(e.cld_fldIncInter->hasFocus());
    EXPECT_TRUE(barra().contains("Valore fuori intervallo (da 0 a 255)")) << barra().toStdString();
    // The main pipe's leq beyond the 0..200 m its hint states: kept, but flagged the same way.
    e.cld_fldLeq->setFocus();
    e.cld_fldLeq->selectAll();
    QTest::keyClicks(e.cld_fldLeq, "9999");
    EXPECT_TRUE(e.cld_fldLeq->Valido());
    EXPECT_TRUE(e.cld_fldLeq->styleSheet().contains("red"));
    QTest::keyClick(e.cld_fldLeq, Qt::Key_Tab);
    EXPECT_TRUE(barra().contains("fuori dall'intervallo indicato (da 0 a 200 m)"))
        << barra().toStdString();
    const std::uint8_t aumento = ImpiantoSalvato().Aumento;
    Tronco(b, 0, 1);
    EXPECT_DOUBLE_EQ(ImpiantoSalvato().LeqPrincipale, 9999.0);
    EXPECT_EQ(ImpiantoSalvato().Aumento, aumento);
    // Shown again within the range, the field is plain.
    Generatore(b);
    e.cld_fldLeq->setFocus();
    e.cld_fldLeq->selectAll();
    QTest::keyClicks(e.cld_fldLeq, "150");
    EXPECT_TRUE(e.cld_fldLeq->styleSheet().isEmpty());
}

// What a field says in the status bar goes once the user has moved on: a refusal when its
// field (or the cell's editor) loses the focus, a flag given on leaving a field at the next
// move of the focus; a hint that came after it stays.
TEST(Pagine, AFieldsWarningLeavesTheStatusBarWhenTheFocusMoves) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ASSERT_TRUE(b.Attiva());
    TFormElabora& e = b.E();
    auto barra = [&b] { return b.F().PanelBottom->Testo().trimmed(); };

    // A page field: the refusal stays while the field has the focus.
    Tronco(b, 1, 1);
    e.tro_fldLeq->setFocus();
    e.tro_fldLeq->selectAll();
    QTest::keyClicks(e.tro_fldLeq, "123456789");
    EXPECT_EQ(barra(), "Al massimo 8 cifre prima della virgola");
    QTest::keyClicks(e.tro_fldLeq, "9");
    EXPECT_EQ(barra(), "Al massimo 8 cifre prima della virgola");
    QTest::keyClick(e.tro_fldLeq, Qt::Key_Tab);
    EXPECT_FALSE(e.tro_fldLeq->hasFocus());
    EXPECT_EQ(barra(), "");

    // A branch cell: it goes as the cell's edit ends.
    Collettore_(b, 1, 1);
    Digita(e.tableInputDE, 0, 4, "9999999");
    EXPECT_EQ(barra(), "Al massimo 6 cifre");
    Tasto(e.tableInputDE, Qt::Key_Return);
    EXPECT_FALSE(e.tableInputDE->InModifica());
    EXPECT_EQ(barra(), "");

    // A hint given after the refusal is not the field's to take away.
    Digita(e.tableInputDE, 0, 4, "9999999");
    EXPECT_EQ(barra(), "Al massimo 6 cifre");
    b.F().ShowHint(QStringLiteral("altro"));
    Tasto(e.tableInputDE, Qt::Key_Return);
    EXPECT_EQ(barra(), "altro");

    // A value out of range says so as its field is left, and goes at the next move.
    Generatore(b);
    e.cld_fldIncInter->setFocus();
    e.cld_fldIncInter->selectAll();
    QTest::keyClicks(e.cld_fldIncInter, "300");
    QTest::keyClick(e.cld_fldIncInter, Qt::Key_Tab);
    QWidget* dopo = QApplication::focusWidget();
    ASSERT_NE(dopo, nullptr);
    ASSERT_NE(dopo, e.cld_fldIncInter);
    EXPECT_TRUE(barra().startsWith("Valore fuori intervallo (da 0 a 255)"))
        << barra().toStdString();
    QTest::keyClick(dopo, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), dopo);
    EXPECT_EQ(barra(), "");
}

// --- Editing branches and rings ---

TEST(Pagine, EnterTabEscAndTheRowEndingColumns) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    TabellaRecord* t = e.tableInputDE;
    ASSERT_EQ(t->model()->rowCount(), 1);
    // Enter in the last column of the last row appends a branch and moves to its column 1.
    t->ImpostaCella(0, 13);
    Tasto(t, Qt::Key_Return);
    Tasto(t, Qt::Key_Return);
    EXPECT_EQ(Collettore->Derivazioni.size(), 2u);
    // Three branches: Enter on "Val" (a row-ending column) of row 2 appends the third ...
    t->ImpostaCella(1, 7);
    Tasto(t, Qt::Key_Return);
    ASSERT_EQ(Collettore->Derivazioni.size(), 3u);
    EXPECT_EQ(t->RigaAttiva(), 2);
    EXPECT_EQ(t->ColonnaAttiva(), 1);
    // ... and the next row when there is one; elsewhere Enter moves right.
    t->ImpostaCella(0, 13);
    Tasto(t, Qt::Key_Enter);
    EXPECT_EQ(t->RigaAttiva(), 1);
    EXPECT_EQ(t->ColonnaAttiva(), 1);
    Tasto(t, Qt::Key_Return);
    EXPECT_EQ(t->ColonnaAttiva(), 2);
    // An edit that Enter ends is kept; Tab ends it and moves on, Shift+Tab back.
    Digita(t, 1, 3, "18.5");
    Tasto(t, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(Collettore->Derivazioni[1].TemperaturaAmbiente, 18.5);
    EXPECT_EQ(t->ColonnaAttiva(), 4);
    Tasto(t, Qt::Key_Backtab);
    EXPECT_EQ(t->ColonnaAttiva(), 3);
    // Esc cancels: the record and the cell keep their value.
    Digita(t, 1, 3, "30");
    Tasto(t, Qt::Key_Escape);
    EXPECT_FALSE(t->InModifica());
    EXPECT_DOUBLE_EQ(Collettore->Derivazioni[1].TemperaturaAmbiente, 18.5);
    EXPECT_EQ(Cella(t, 1, 3), " 18.5");
    // F2 edits in place, starting from the value.
    t->ImpostaCella(1, 2);
    Tasto(t, Qt::Key_F2);
    ASSERT_TRUE(t->InModifica());
    QTest::keyClicks(t->Editor(), "x");
    Tasto(t, Qt::Key_Return);
    EXPECT_EQ(Collettore->Derivazioni[1].Descrizione, Collettore->Derivazioni[0].Descrizione + "x");
    // Every edit start marks the page changed.
    EXPECT_TRUE(e.Modificato);
}

TEST(Pagine, InsertAndDeleteKeysEndTheEditInItsOwnRow) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    TabellaRecord* t = e.tableInputDE;
    e.AccodaNuovaDerivazione1->trigger();
    ASSERT_EQ(Collettore->Derivazioni.size(), 2u);
    Collettore->Derivazioni[0].Descrizione = "uno";
    Collettore->Derivazioni[1].Descrizione = "due";
    // Ctrl+N during an edit: the value goes to the row where the edit began, then a branch is
    // inserted before it.
    Digita(t, 1, 4, "900");
    Tasto(t, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(Collettore->Derivazioni.size(), 3u);
    EXPECT_EQ(Collettore->Derivazioni[2].Descrizione, "due");
    EXPECT_DOUBLE_EQ(Collettore->Derivazioni[2].Potenza, 900.0);
    EXPECT_EQ(t->RigaAttiva(), 1);
    EXPECT_EQ(t->ColonnaAttiva(), 4);
    // Ctrl+Y during an edit: the value lands in its row before that row is deleted, and no
    // other row takes it.
    Digita(t, 0, 4, "700");
    t->ImpostaCella(0, 4);
    Tasto(t, Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(Collettore->Derivazioni.size(), 2u);
    EXPECT_DOUBLE_EQ(Collettore->Derivazioni[1].Potenza, 900.0);
    EXPECT_NE(Collettore->Derivazioni[0].Potenza, 700.0);
    // Deleting the last row activates the new last one, same column.
    t->ImpostaCella(1, 5);
    e.CancellaDerivazione1->trigger();
    EXPECT_EQ(t->RigaAttiva(), 0);
    EXPECT_EQ(t->ColonnaAttiva(), 5);
}

// The power typed in technical units and the masks of the cells are in VociPagineTest.
TEST(Pagine, CellValuesOutsideTheirRangeAreRefused) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    TabellaRecord* t = e.tableInputDE;
    // "Val" holds 0..99: a value outside is refused, as is a text that is no number.
    Collettore->Derivazioni[0].Valvola = 12;
    EXPECT_FALSE(t->model()->setData(t->model()->index(0, 7), "150"));
    EXPECT_FALSE(t->model()->setData(t->model()->index(0, 3), "abc"));
    EXPECT_EQ(Collettore->Derivazioni[0].Valvola, 12);
    EXPECT_TRUE(b.F().PanelBottom->Testo().contains("Valore"));
}

TEST(Pagine, BranchLimitsAndThePlanDrawingsQuestion) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    PrendiAvvisi();
    // The last branch cannot be deleted.
    e.CancellaDerivazione1->trigger();
    EXPECT_EQ(Collettore->Derivazioni.size(), 1u);
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{TC_Collettore::MessaggioUnicaDerivazione});
    // Eleven branches, not twelve.
    for (int i = 0; i < 11; ++i) e.AccodaNuovaDerivazione1->trigger();
    EXPECT_EQ(Collettore->Derivazioni.size(), 11u);
    EXPECT_EQ(PrendiAvvisi(),
              std::vector<std::string>{TC_CollettoreBase::MessaggioLimiteDerivazioni()});
    EXPECT_EQ(e.tableInputDE->model()->rowCount(), 11);
    // With plan drawings the count changes only when the user agrees.
    Edificio->DatiEdificio.DisegniPresenti = 1;
    b.messaggi.ExpectContaining("richiede la ridefinizione dello schema in pianta",
                                MessageAnswer::No);
    e.CancellaDerivazione1->trigger();
    EXPECT_EQ(Collettore->Derivazioni.size(), 11u);
    b.messaggi.ExpectContaining("richiede la ridefinizione dello schema in pianta",
                                MessageAnswer::Yes);
    e.CancellaDerivazione1->trigger();
    EXPECT_EQ(Collettore->Derivazioni.size(), 10u);
    // The branch items wait for the start menu like every command that changes the model.
    EXPECT_TRUE(e.AccodaNuovaDerivazione1->isEnabled());
}

TEST(Pagine, RingTablesFollowTheCurrentRing) {
    Banco b;
    b.AvviaFinoAlLavoro();
    LavoroAnelli(b);
    TFormElabora& e = b.E();
    EXPECT_TRUE(e.AccodaNuovoAnello1->isVisible());
    EXPECT_TRUE(e.AccodaNuovoAnello1->isEnabled());
    Collettore_(b, 1, 1);
    EXPECT_EQ(e.nbk3->currentWidget()->objectName(), "Anello");
    EXPECT_EQ(e.tableAnelli->model()->headerData(4, Qt::Horizontal).toString(), "reg");
    ColAnello->DatiColAnello.Flag |= TestataCollettore::FlagBilanciamento;
    e.MostraCollettore(2);
    EXPECT_EQ(e.tableAnelli->model()->headerData(4, Qt::Horizontal).toString(), "*reg*");
    ColAnello->DatiColAnello.Flag &= ~TestataCollettore::FlagBilanciamento;
    ASSERT_EQ(ColAnello->Anelli.size(), 1u);
    e.AccodaNuovoAnello1->trigger();
    ASSERT_EQ(ColAnello->Anelli.size(), 2u);
    EXPECT_EQ(e.tableAnelli->RigaAttiva(), 1);
    EXPECT_EQ(e.AnelloMostrato, 2);
    // Two branches in ring 2, one in ring 1: the branch table follows the ring's row.
    e.AccodaNuovaDerivazione1->trigger();
    EXPECT_EQ(ColAnello->Derivazioni[1].size(), 2u);
    EXPECT_EQ(e.TableDerivAnelli->model()->rowCount(), 2);
    e.tableAnelli->ImpostaCella(0, 1);
    EXPECT_EQ(AnelloCorrente, 1);
    EXPECT_EQ(e.TableDerivAnelli->model()->rowCount(), 1);
    // Enter on the ring table's last row never appends.
    e.tableAnelli->ImpostaCella(1, 2);
    Tasto(e.tableAnelli, Qt::Key_Return);
    EXPECT_EQ(ColAnello->Anelli.size(), 2u);
    EXPECT_EQ(e.tableAnelli->RigaAttiva(), 1);
    e.tableAnelli->ImpostaCella(0, 6);
    Tasto(e.tableAnelli, Qt::Key_Return);
    EXPECT_EQ(e.tableAnelli->RigaAttiva(), 1);
    EXPECT_EQ(e.tableAnelli->ColonnaAttiva(), 1);
    // Ring-branch cells write the branch of the ring shown; the page is written at the
    // selection change.
    Digita(e.TableDerivAnelli, 1, 4, "650");
    Tasto(e.TableDerivAnelli, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ColAnello->Derivazioni[1].size(), 1u);
    Digita(e.TableDerivAnelli, 0, 2, "Cucina");
    Generatore(b);
    TC_ColAnello salvato;
    salvato.AssegnaFile();
    salvato.CaricaCollettore(RecordCollettore(1, 1));
    ASSERT_EQ(salvato.Anelli.size(), 2u);
    EXPECT_EQ(salvato.Derivazioni[1].at(0).Descrizione, "Cucina");
    // Ctrl+Y on the ring table deletes the ring; the last one stays.
    Collettore_(b, 1, 1);
    e.tableAnelli->ImpostaCella(1, 1);
    Tasto(e.tableAnelli, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ColAnello->Anelli.size(), 1u);
    PrendiAvvisi();
    Tasto(e.tableAnelli, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ColAnello->Anelli.size(), 1u);
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{TC_ColAnello::MessaggioUnicoAnello});
}

TEST(Pagine, TheFrameKeepsItsTitleWhenTheApplicationIsLeftAndEnteredAgain) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ASSERT_TRUE(b.Attiva());
    const QString titolo = b.F().windowTitle();
    ASSERT_EQ(titolo, "[<senza nome>] TALVO-5");
    QWidget altra;
    altra.show();
    QApplication::setActiveWindow(&altra);
    QApplication::processEvents();
    b.Attiva();
    QApplication::processEvents();
    EXPECT_EQ(b.F().windowTitle(), titolo);
}

// A new user's first steps: a power and an emitter code on manifold 1, a new branch, the
// leq of a pipe run, the generator and back: what was typed stays.
TEST(Pagine, WhatTheUserTypedStaysAcrossTheSelections) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ASSERT_TRUE(b.Attiva());
    TFormElabora& e = b.E();
    QWidget* box = e.PaintSch;
    auto clic = [&](const SimboloLibreria& s) {
        const QPoint p = Banco::Centro(s);
        QMouseEvent muovi(QEvent::MouseMove, p, box->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box, &muovi);
        QTest::mouseClick(box, Qt::LeftButton, {}, p);
    };
    auto clicCella = [](TabellaRecord* t, int riga, int colonna) {
        const QRect r = t->visualRect(t->model()->index(riga, colonna));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    };
    clic(Nodo(1).Componenti[0]->Simbolo);
    ASSERT_EQ(e.nbk1->currentWidget()->objectName(), "Deriv");
    TabellaRecord* t = e.tableInputDE;
    clicCella(t, 0, 4);
    QTest::keyClicks(QApplication::focusWidget(), "1");
    QTest::keyClicks(QApplication::focusWidget(), "500");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    clicCella(t, 0, 6);
    QTest::keyClicks(QApplication::focusWidget(), "E");
    QTest::keyClicks(QApplication::focusWidget(), "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(Collettore->Derivazioni.size(), 2u);

    clic(Nodo(1).Rami[0]->Simbolo);
    ASSERT_EQ(e.nbk1->currentWidget()->objectName(), "Tronco");
    QTest::mouseDClick(e.tro_fldLeq, Qt::LeftButton);
    e.tro_fldLeq->selectAll();
    QTest::keyClicks(e.tro_fldLeq, "9,5");

    clic(Schema->Intestazione.Simbolo);
    ASSERT_EQ(e.nbk1->currentWidget()->objectName(), "Caldaia");
    clic(Nodo(1).Componenti[0]->Simbolo);
    ASSERT_EQ(t->model()->rowCount(), 2);
    EXPECT_EQ(Cella(t, 1, 4).trimmed(), "1500");
    EXPECT_EQ(Cella(t, 1, 6), "E2");
    clic(Nodo(1).Rami[0]->Simbolo);
    EXPECT_EQ(e.tro_fldLeq->text(), "9.50");
    // The unnamed job is offered for saving at exit, not deleted.
    EXPECT_TRUE(e.ProgettoModificato);
}

TEST(Pagine, TheEmitterPickWritesTheCurrentBranch) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    // The frame gives the archive window's pick when it creates the working window.
    EXPECT_TRUE(static_cast<bool>(e.ScegliDaArchivio));
    EXPECT_TRUE(e.Selezionacorposcaldante1->isEnabled());
    EXPECT_TRUE(e.btnSceltaCaldaia->isEnabled());
    e.AccodaNuovaDerivazione1->trigger();
    std::vector<std::pair<int, std::string>> chieste;
    bool pompaScelta = true;
    e.ImpostaSceltaArchivio([&](int archivio, const std::string& codice) {
        chieste.emplace_back(archivio, codice);
        LavagnaMateriali->CorpoScelto = 1;
        LavagnaMateriali->CodiceCorpoScelto = "P0071234";
        LavagnaMateriali->CaldaiaScelta = 1;
        LavagnaMateriali->CodiceCaldaiaScelta = "CA002";
        LavagnaMateriali->PompaScelta = pompaScelta ? 1 : 0;
        LavagnaMateriali->CodicePompaScelta = "PO002";
        return true;
    });
    EXPECT_TRUE(e.Selezionacorposcaldante1->isEnabled());
    EXPECT_FALSE(e.Selezionapompa1->isEnabled());
    // An open edit ends first, in its own row; the pick goes to the active row.
    Digita(e.tableInputDE, 1, 4, "321");
    e.Selezionacorposcaldante1->trigger();
    ASSERT_EQ(chieste.size(), 1u);
    EXPECT_EQ(chieste[0].first, 100);
    EXPECT_DOUBLE_EQ(Collettore->Derivazioni[1].Potenza, 321.0);
    EXPECT_EQ(Collettore->Derivazioni[1].CodiceCorpo, "P007");
    EXPECT_EQ(Cella(e.tableInputDE, 1, 6), "P007");
    EXPECT_TRUE(e.RitornoTabella);
    e.RipristinaFuoco();
    EXPECT_FALSE(e.RitornoTabella);
    Generatore(b);
    EXPECT_TRUE(e.Selezionapompa1->isEnabled());
    EXPECT_FALSE(e.Selezionacorposcaldante1->isEnabled());

    // Boiler and pump: the picked codes, or the boiler's own pump when none was picked.
    e.btnSceltaCaldaia->click();
    EXPECT_EQ(chieste.back().first, 105);
    EXPECT_EQ(Impianto->DatiImpianto.CodiceGeneratore, "CA002");
    EXPECT_TRUE(e.cld_lbDescrizCaldaia->text().startsWith("CA002 "));
    e.Selezionapompa1->trigger();
    EXPECT_EQ(chieste.back().first, 106);
    EXPECT_EQ(e.cld_lbpCoPompa->text(), "PO002");
    pompaScelta = false;
    e.btnSceltaPo->click();
    EXPECT_EQ(Impianto->DatiImpianto.CodicePompa, "int.");
    EXPECT_EQ(e.cld_lbpCoPompa->text(), "interna");
    // The picks changed the plant: the page is written at the next selection change.
    EXPECT_TRUE(e.Modificato);
    Tronco(b, 0, 1);
    EXPECT_EQ(ImpiantoSalvato().CodiceGeneratore, "CA002");
}

TEST(Pagine, AFileErrorWhileShowingAPageIsReportedAndTheWindowGoesOn) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    // The manifold's record is gone from its file.
    const std::string file = b.Lavori(std::string(TC_Edificio::NomeSenzaNome) + ".COL");
    const std::vector<std::uint8_t> dati = platform::ReadWholeFile(file);
    std::filesystem::resize_file(file, 0);
    QWidget* box = e.PaintSch;
    const QPoint p = Banco::Centro(Nodo(1).Componenti[0]->Simbolo);
    QMouseEvent muovi(QEvent::MouseMove, p, box->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(box, &muovi);
    b.messaggi.ExpectContaining(".COL");
    QTest::mouseClick(box, Qt::LeftButton, {}, p);
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    // The window still answers: with the file back, a pipe run's page.
    platform::WriteFileAtomic(file, dati);
    const QPoint r = Banco::Centro(Nodo(1).Rami[0]->Simbolo);
    QMouseEvent muovi2(QEvent::MouseMove, r, box->mapToGlobal(r), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(box, &muovi2);
    QTest::mouseClick(box, Qt::LeftButton, {}, r);
    EXPECT_EQ(e.nbk1->currentWidget()->objectName(), "Tronco");
}

// The boiler button runs the frame's pick in the archive window: the boiler taken there
// becomes the plant's generator.
TEST(Pagine, TheBoilerButtonPicksInTheArchiveWindow) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    Generatore(b);
    QString nellArchivio;
    b.dialoghi.Expect<TFormCorpiCS>([&nellArchivio](TFormCorpiCS& f) {
        EXPECT_EQ(f.Archivio, 105);
        f.OvcTable1->setCurrentCell(2 + 1, 0);
        nellArchivio = f.OvcTable1->model()->index(2 + 1, 0).data().toString();
        f.Riporta1->trigger();
    });
    e.btnSceltaCaldaia->click();
    // The boiler keeps the code the archive showed it under, as the bill prints it.
    EXPECT_EQ(nellArchivio, "CA002");
    EXPECT_EQ(Impianto->DatiImpianto.CodiceGeneratore, "CA002");
    EXPECT_TRUE(e.cld_lbDescrizCaldaia->text().startsWith("CA002 "));
}
