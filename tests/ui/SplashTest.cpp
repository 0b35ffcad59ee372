// The splash phase, the start menu, the about box and the farewell, driven through the clock,
// keys and clicks.

#include "Banco.h"

#include "../TemporaneiLasciati.h"

#include "model/Avvisi.h"
#include "model/DriveTvl.h"
#include "platform/qt/QtMessages.h"
#include "ui/FormFlashEs.h"

#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>

#include <QPushButton>
#include <QScreen>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

const QStringList kMenuLavoro = {"&File",      "&Modifica", "&BaseDati", "&Calcola",
                                 "&Revisione", "&Schema",   "&Opzioni",  "?"};

} // namespace

TEST(Splash, EndsAtTheFourthTickOrByTheStartButton) {
    struct Case {
        const char* name;
        int premutiSubito; // start-button presses right after the start
        int attesa;        // then this many ms
        int premutiDopo;   // then this many presses
        bool conClic;      // presses are clicks on the splash instead of Enter
        bool finita;
    };
    const Case cases[] = {
        {"no key, 9 s", 0, 9000, 0, false, false},
        {"no key, 12 s", 0, 12000, 0, false, true},
        {"Enter once at once", 1, 0, 0, false, false},
        {"Enter twice at once", 2, 0, 0, false, true},
        {"Enter once just before the first tick", 0, 2999, 1, false, false},
        {"Enter once after the first tick", 0, 3000, 1, false, true},
        {"a click on the splash once at once", 1, 0, 0, true, false},
        {"two clicks on the splash", 2, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.Avvia();
        ASSERT_TRUE(b.F().FormFlashEs->isVisible());
        auto premi = [&](int volte) {
            for (int i = 0; i < volte; ++i) {
                if (c.conClic)
                    QTest::mouseClick(b.F().FormFlashEs->lbProdotto, Qt::LeftButton);
                else
                    QTest::keyClick(&b.F(), Qt::Key_Return);
            }
        };
        premi(c.premutiSubito);
        b.orologio.Advance(c.attesa);
        premi(c.premutiDopo);

        EXPECT_EQ(b.F().FaseSplash(), !c.finita);
        if (!c.finita) {
            EXPECT_EQ(b.F().Modo, TForm1::ModoAvvio);
            EXPECT_EQ(b.F().FormElabora, nullptr);
            EXPECT_FALSE(b.F().menuBar()->isVisible());
            EXPECT_TRUE(b.F().panelEs->isVisible());
            EXPECT_TRUE(b.F().FormFlashEs->isVisible());
            continue;
        }
        // The menus, the status bar, the unnamed job on schematic 7 and the working window.
        EXPECT_EQ(b.MenuVisibili(), kMenuLavoro);
        EXPECT_TRUE(b.F().PanelBottom->isVisible());
        EXPECT_FALSE(b.F().panelEs->isVisible());
        EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
        EXPECT_TRUE(b.F().ElaboraCreata);
        ASSERT_NE(b.F().FormElabora, nullptr);
        EXPECT_EQ(b.E().Tag, 555);
        EXPECT_TRUE(b.E().isVisible());
        EXPECT_EQ(b.E().Avvio, -1);
        EXPECT_EQ(Edificio->ModoProgetto, 255);
        EXPECT_EQ(Edificio->NomeProgetto, "$_NONE_$");
        EXPECT_EQ(Schema->ContaComponenti, 3);
        EXPECT_EQ(Schema->ContaRami, 2);
        EXPECT_EQ(Schema->TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
        EXPECT_EQ(Schema->Intestazione.Simbolo.Selezionato, 1);
        EXPECT_EQ(b.F().Caption(), "[<senza nome>] TALVO-5");
        EXPECT_EQ(b.F().windowTitle(), b.F().Caption());
        EXPECT_EQ(b.E().nbk1->currentWidget()->objectName(), "Caldaia");
        EXPECT_FALSE(b.E().Bitmap().isNull());
        EXPECT_EQ(b.E().Bitmap().size(), b.E().PaintSch->size());
    }
}

TEST(Splash, StartMenuFollowsOneSecondAfterTheWindowWhateverTheFlashSetting) {
    struct Case {
        int flash;
        bool splashDopo; // the splash window still shown after the start menu
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.flash);
        Banco b("Flash=" + std::to_string(c.flash));
        b.Avvia();
        b.FineSplash();
        // The frame ends maximized, its title bar on the screen.
        EXPECT_TRUE(b.F().isMaximized());
        if (QScreen* schermo = QGuiApplication::primaryScreen()) {
            EXPECT_TRUE(schermo->availableGeometry().contains(b.F().frameGeometry().topLeft()));
        }
        switch (c.flash) {
        case 0: // closes by its own timer, 1 s later
            ASSERT_TRUE(b.F().FormFlashEs);
            EXPECT_TRUE(b.F().FormFlashEs->isVisible());
            EXPECT_TRUE(b.F().FormFlashEs->Timer1().IsActive());
            EXPECT_EQ(b.F().FormFlashEs->Timer1().Interval(), 1000);
            break;
        case 1: // an ordinary window now
            ASSERT_TRUE(b.F().FormFlashEs);
            EXPECT_TRUE(b.F().FormFlashEs->isVisible());
            EXPECT_FALSE(b.F().FormFlashEs->windowFlags() & Qt::WindowStaysOnTopHint);
            break;
        case 2: // gone
            EXPECT_FALSE(b.F().FormFlashEs);
            break;
        }
        b.orologio.Advance(999);
        EXPECT_EQ(b.dialoghi.Shown(), 0);
        EXPECT_EQ(b.E().Avvio, -1);

        QString titolo;
        b.dialoghi.Expect<TFormDlgPartenza>([&](TFormDlgPartenza& dlg) {
            titolo = dlg.windowTitle();
            EXPECT_EQ(dlg.findChild<QLabel*>("lbBenvenuti")->text(), "Benvenuti in TALVO ");
            EXPECT_EQ(dlg.lbVer->text(), "Versione 5.00");
            EXPECT_EQ(dlg.OvcURL1->text(), "Apri lavoro esistente");
            EXPECT_EQ(dlg.OvcURL2->text(), "Crea nuovo lavoro");
            EXPECT_EQ(dlg.OvcURL3->text(), "Crea nuovo lavoro da CARDO10");
            EXPECT_EQ(dlg.OvcURL4->text(), "Esci");
            QTest::mouseClick(dlg.OvcURL4, Qt::LeftButton);
        });
        b.orologio.Advance(1);
        EXPECT_EQ(b.dialoghi.Shown(), 1);
        EXPECT_EQ(titolo, QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(b.F().FormFlashEs && b.F().FormFlashEs->isVisible(), c.splashDopo);

        // "Esci": the unnamed job stays open and every command answers.
        EXPECT_EQ(b.E().Avvio, 0);
        EXPECT_EQ(Edificio->ModoProgetto, 255);
        EXPECT_EQ(Schema->ContaComponenti, 3);
        EXPECT_TRUE(b.F().isVisible());
        // The timer was one-shot: no second start menu.
        b.orologio.Advance(5000);
        EXPECT_EQ(b.dialoghi.Shown(), 1);
    }
}

TEST(Splash, StartMenuReturnsTheChosenLink) {
    struct Case {
        const char* link;
        SceltePartenza attive;
        bool esito;
        int scelta;
    };
    const SceltePartenza tutte;
    SceltePartenza senzaApri;
    senzaApri.Apri = false;
    const Case cases[] =
        {
            {"OvcURL1", tutte, true, 1},      {"OvcURL2", tutte, true, 2},
            {"OvcURL3", tutte, true, 3},      {"OvcURL4", tutte, false, 0},
            {"OvcURL1", senzaApri, false, 0}, // a choice not offered does nothing
        };
    platform::qt::ScriptedDialogs dialoghi(FailTest);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        bool abilitato = true;
        dialoghi.Expect<TFormDlgPartenza>([&](TFormDlgPartenza& dlg) {
            auto* l = dlg.findChild<LinkEtichetta*>(c.link);
            abilitato = l->isEnabled();
            QTest::mouseClick(l, Qt::LeftButton);
        });
        int scelta = -1;
        EXPECT_EQ(EseguiDlgPartenza(scelta, c.attive), c.esito);
        EXPECT_EQ(scelta, c.scelta);
        EXPECT_EQ(abilitato, std::string(c.link) != "OvcURL1" || c.attive.Apri);
    }
}

TEST(Splash, CreditsCycleTwoThreeOne) {
    Banco b;
    b.Avvia();
    TFormFlashEs& s = *b.F().FormFlashEs;
    EXPECT_EQ(s.LbVer->text(), "Versione 5.00");
    QStringList visti;
    for (int i = 0; i < 4; ++i) {
        b.orologio.Advance(1000);
        visti << s.lbAutori->text();
    }
    EXPECT_EQ(visti, (QStringList{TFormFlashEs::TestoCrediti(2), TFormFlashEs::TestoCrediti(3),
                                  TFormFlashEs::TestoCrediti(1), TFormFlashEs::TestoCrediti(2)}));
}

TEST(Splash, AboutBoxByTheFlashSetting) {
    // Flash 1: the splash stays after the start, and the about box waits until it is closed.
    {
        Banco b("Flash=1");
        b.AvviaFinoAlLavoro();
        b.F().Informazioni1->trigger();
        EXPECT_EQ(b.dialoghi.Shown(), 1);
        QTest::mouseClick(b.F().FormFlashEs->lbAutori, Qt::LeftButton);
        EXPECT_FALSE(b.F().FormFlashEs->isVisible());
        bool modale = false;
        b.dialoghi.Expect<TFormFlashEs>([&](TFormFlashEs& s) {
            modale = s.isVisible();
            EXPECT_FALSE(s.windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_EQ(s.Timer1().Interval(), 30000);
            // It closes by itself after 30 s.
            b.orologio.Advance(29999);
            EXPECT_TRUE(s.isVisible());
            b.orologio.Advance(1);
            EXPECT_FALSE(s.isVisible());
        });
        b.F().Informazioni1->trigger();
        EXPECT_TRUE(modale);
        EXPECT_EQ(b.dialoghi.Shown(), 2);
        ASSERT_TRUE(b.F().FormFlashEs);
    }
    // Flash 2: a new window each time, freed after; the reference never dangles.
    {
        Banco b("Flash=2");
        b.AvviaFinoAlLavoro();
        for (int volta = 0; volta < 2; ++volta) {
            b.dialoghi.Expect<TFormFlashEs>([](TFormFlashEs& s) { s.btnOk->click(); });
            b.F().Informazioni1->trigger();
            EXPECT_FALSE(b.F().FormFlashEs);
        }
        EXPECT_EQ(b.dialoghi.Shown(), 3);
    }
}

TEST(Splash, FarewellShowsArrivederciForTwoSecondsUnlessTheSplashIsUp) {
    struct Case {
        int flash;
        bool congedo;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.flash);
        Banco b("Flash=" + std::to_string(c.flash));
        b.AvviaFinoAlLavoro();
        if (c.congedo)
            b.dialoghi.Expect<TFormFlashEs>([&](TFormFlashEs& s) {
                EXPECT_EQ(s.lbAutori->text(), "Arrivederci");
                EXPECT_EQ(s.IndiceCrediti, 1);
                b.orologio.Advance(1999);
                EXPECT_TRUE(s.isVisible());
                EXPECT_EQ(s.lbAutori->text(), "Arrivederci");
                b.orologio.Advance(1);
                EXPECT_FALSE(s.isVisible());
            });
        const int prima = b.dialoghi.Shown();
        EXPECT_TRUE(b.F().close());
        EXPECT_EQ(b.dialoghi.Shown() - prima, c.congedo ? 1 : 0);
        if (c.flash == 2) {
            EXPECT_FALSE(b.F().FormFlashEs);
        }
    }
}

// A message shown before the start menu (here the next start's word on a save an earlier run
// left half done) comes above the splash, which is still shown and kept on top: through the
// program's own box service, as the program shows the model's messages.
TEST(Splash, AMessageBeforeTheStartMenuComesAboveTheSplash) {
    Banco b;
    b.albero.ScriviTesto("Lavori/.salvataggio-PROVA/giornale",
                         "TALVO-SALVATAGGIO 1\nstato pronto\nnuovi 1\n");
    std::filesystem::create_directories(b.albero / "Lavori/.salvataggio-PROVA/nuovi");
    b.albero.ScriviTesto("Lavori/.salvataggio-PROVA/nuovi/PROVA.TVL", "a metà");
    platform::qt::QtMessages scatole;
    platform::MessageService* prima = platform::InstallMessageService(&scatole);
    ImpostaGestoreAvvisi(
        [](const std::string& t) { platform::Messaggi(t, platform::MessageKind::Warning); });
    b.Avvia();
    ASSERT_TRUE(b.F().FormFlashEs->isVisible());
    ASSERT_TRUE(b.F().FormFlashEs->windowFlags() & Qt::WindowStaysOnTopHint);
    bool sopra = false, splash = false;
    QString testo;
    b.dialoghi.Expect<QMessageBox>([&](QMessageBox& box) {
        splash = b.F().FormFlashEs && b.F().FormFlashEs->isVisible();
        sopra = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        testo = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    b.FineSplash();
    ImpostaGestoreAvvisi({});
    platform::InstallMessageService(prima);
    EXPECT_TRUE(splash);
    EXPECT_TRUE(sopra);
    EXPECT_TRUE(testo.startsWith("Il salvataggio del lavoro con il nome \"PROVA\""))
        << testo.toStdString();
    EXPECT_FALSE(b.albero.Esiste("Lavori/.salvataggio-PROVA"));
    b.RispondiPartenza();
}

// The temporaries that writes killed in an earlier run left beside the jobs, the settings, the
// archives and the program go at the start once their writer is gone; the files they were for
// stay, and so does every file of the user whose name only looks like a temporary (a date after
// ".tmp", the earlier release's temporaries), in each of those folders.
TEST(Splash, TheStartRemovesTheTemporariesOfAKilledRunAndNothingElse) {
    using namespace temporanei_lasciati;
    namespace fs = std::filesystem;
    Banco b;
    // The program's folder is the test's: its names carry this process's id.
    const std::string proprio = std::to_string(::getpid());
    struct Cartella {
        std::string percorso;
        std::string file; // a file the program writes there
    };
    const std::vector<Cartella> cartelle = {
        {b.albero / "Lavori/", "CASA.TVL"},
        {b.albero / "Util/", "TVL.INI"},
        {b.albero / "Archivi/", "ARCHIVIO"},
        {platform::ExecutableDirectory(), "prova-" + proprio + ".INI"},
    };
    const std::string morto = [&] {
        const std::string n = LasciatoDaUnProcessoFinito(b.albero / "Temp/X");
        fs::remove(b.albero / ("Temp/" + n));
        return n.substr(n.find('~') + 1, n.find('-') - n.find('~') - 1);
    }();
    const std::vector<std::string> utente = {
        "Offerta " + proprio + ".tmp2026-12-18", "Listino prezzi " + proprio + ".tmp2026-12-18",
        "Copione " + proprio + ".txt.tmp2025-01-31",
        "CASA " + proprio + ".TVL.tmp" + morto + "-3-41", // the earlier release's form
    };
    std::vector<std::string> lasciati;
    for (const Cartella& c : cartelle) {
        SCOPED_TRACE(c.percorso);
        platform::WriteFileAtomic(c.percorso + c.file, std::string_view("il file"));
        lasciati.push_back(c.percorso + LasciatoDaUnProcessoFinito(c.percorso + c.file));
        ASSERT_NE(lasciati.back(), c.percorso);
        for (const std::string& n : utente)
            platform::WriteFileAtomic(c.percorso + n, std::string_view("dell'utente"));
    }
    b.Avvia();
    b.FineSplash();
    for (const std::string& f : lasciati) EXPECT_FALSE(fs::exists(f)) << f;
    for (const Cartella& c : cartelle) {
        SCOPED_TRACE(c.percorso);
        EXPECT_TRUE(fs::exists(c.percorso + c.file));
        for (const std::string& n : utente) {
            EXPECT_TRUE(fs::exists(c.percorso + n)) << n;
            fs::remove(c.percorso + n);
        }
    }
    fs::remove(cartelle.back().percorso + cartelle.back().file);
}
