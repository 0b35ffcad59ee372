// F1 in the program's windows: every dialog and tool window with a help topic opens it from
// whichever of its controls has the focus, the working window opens its page at the section
// of the element page shown, and the help window shows the Italian page and closes on Escape.

#include "EditorPiantaBanco.h"
#include "PagineBanco.h"

#include "drawing/view/FormDlgProprietaEntita.h"
#include "drawing/view/FormViewBirds.h"
#include "materials/forms/DistintaDlg.h"
#include "model/DriveTvl.h"
#include "plan/forms/DlgTipoSchema.h"
#include "plan/forms/FormDlgGenerazioneSchema2D.h"
#include "plan/forms/FormDlgOpzioniAssociaDer.h"
#include "plan/forms/FormDlgRicalcoloLeq.h"
#include "plan/forms/FormVistaAerea.h"
#include "platform/qt/QtHelp.h"
#include "reports/forms/FormDlgOpzioni2DLpt.h"
#include "reports/forms/FormDlgStampa.h"
#include "reports/forms/FormIntesta.h"
#include "reports/forms/FormOpzioniLpt.h"
#include "ui/AuPotenzaDlg.h"
#include "ui/BloccoScheDlg.h"
#include "ui/DlgApriFile.h"
#include "ui/Form2DlgTipoCT.h"
#include "ui/FormDatiId.h"
#include "ui/FormDlgDGlo.h"
#include "ui/FormDlgSisUmis.h"
#include "ui/FormDlgTipoCT.h"
#include "ui/FormDlgTipoValvola.h"
#include "ui/FormSdoppiaPot.h"
#include "ui/FormToolParzialiDerivazione.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/InputDIDlg.h"
#include "ui/InputPortataDlg.h"
#include "ui/SalvaDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// F1 as the user presses it: the window active, the key on the control that has the focus
// (the window itself when none has it), or on `su` when given.
void PremiF1(QWidget& finestra, QWidget* su = nullptr) {
    finestra.show();
    finestra.activateWindow();
    QApplication::setActiveWindow(&finestra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra)) << "window not active";
    QWidget* bersaglio = su ? su : finestra.focusWidget();
    QTest::keyClick(bersaglio ? bersaglio : &finestra, Qt::Key_F1);
}

std::string LeggiTesto(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream testo;
    testo << in.rdbuf();
    return testo.str();
}

} // namespace

// Each dialog and tool window with a help topic, alone: F1 on the control that has the focus
// at opening, and on another of its controls, opens the window's topic once.
TEST(AiutoF1, EveryDialogOpensItsOwnTopicFromAnyControl) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> crea;
        int contesto;
    };
    using W = std::unique_ptr<QWidget>;
    const Caso casi[] = {
        {"Apertura Progetto (its own topic; the button's is 104)",
         [] { return W(new TDlgApriFile(0)); }, 10},
        {"Apertura Progetto, reading a CARDO10 job", [] { return W(new TDlgApriFile(1)); }, 10},
        {"GALLERIA DI SCHEMI", [] { return W(new TGalleriaSchemiDlg(0)); }, 115},
        {"Dati identificativi del progetto", [] { return W(new TFormDatiId()); }, 106},
        {"Dati globali",
         [] { return W(new TFormDlgDGlo(TFormDlgDGlo::ModoDatiGlobali, false, false)); }, 108},
        {"Valori iniziali di default",
         [] { return W(new TFormDlgDGlo(TFormDlgDGlo::ModoDefault, false, false)); }, 108},
        {"Impostazione sistema di misura", [] { return W(new TFormDlgSisUmis()); }, 109},
        {"manifold type and node", [] { return W(new TFormDlgTipoCT(false, 'A', 'A')); }, 111},
        {"manifold type", [] { return W(new TForm2DlgTipoCT(true, 'A', 'A')); }, 111},
        {"Scelta del tipo di valvola", [] { return W(new TFormDlgTipoValvola(false, 'A', 1)); },
         112},
        {"Input DI", [] { return W(new TInputDIDlg(0, 'A')); }, 116},
        {"Input portata fancoil", [] { return W(new TInputPortataDlg(250.0)); }, 117},
        {"Crea Blocco", [] { return W(new TBloccoScheDlg()); }, 101},
        {"print menu", [] { return W(new FormDlgStampa(5)); }, 110},
        {"print options", [] { return W(new TFormOpzioniLpt()); }, 110},
        {"2D print options", [] { return W(new TFormDlgOpzioni2DLpt()); }, 528},
        {"page header", [] { return W(new TFormIntesta()); }, 113},
        {"Generazione schema in pianta",
         [] { return W(new TFormDlgGenerazioneSchema2D(true, true)); }, 500},
        {"Seleziona uno schema", [] { return W(new TDlgTipoSchema(3, 0, 0)); }, 503},
        {"Ricalcola lunghezze equivalenti", [] { return W(new TFormDlgRicalcoloLeq()); }, 522},
        {"OPZIONI", [] { return W(new TFormDlgOpzioniAssociaDer()); }, 525},
        {"Determinazione TARATURA", [] { return W(new TFormDlgProprietaEntita(nullptr)); }, 511},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        b.aiuto.Clear();
        W finestra = c.crea();
        PremiF1(*finestra);
        EXPECT_EQ(b.aiuto.Topics(), std::vector<int>{c.contesto});
        // Another control of the window: the topic is the window's, not the control's.
        QWidget* altro = nullptr;
        for (QWidget* w : finestra->findChildren<QWidget*>())
            if (w->isVisible() && w->focusPolicy() != Qt::NoFocus && w != finestra->focusWidget()) {
                altro = w;
                break;
            }
        ASSERT_NE(altro, nullptr);
        altro->setFocus();
        PremiF1(*finestra, altro);
        EXPECT_EQ(b.aiuto.Topics(), (std::vector<int>{c.contesto, c.contesto}));
        // One topic, at the top of its page.
        for (const std::string& s : b.aiuto.Sections()) EXPECT_EQ(s, "");
    }
}

// The dialogs of the job, bill and branch commands and the branch partials window: F1 opens
// a section of an existing page, and that section speaks of the window by its title.
TEST(AiutoF1, TheJobBillAndBranchDialogsOpenASectionThatNamesThem) {
    Banco b;
    b.AvviaFinoAlLavoro();
    struct Caso {
        const char* titolo;
        std::function<std::unique_ptr<QWidget>()> crea;
        int contesto;
        const char* sezione;
    };
    using W = std::unique_ptr<QWidget>;
    const auto distinta = [](std::uint8_t modo) {
        auto d = std::make_unique<TDistintaDlg>();
        ArgomentiDistintaDlg a;
        a.Modo = modo;
        a.NumeroImpianti = 1;
        d->Prepara(a);
        return W(std::move(d));
    };
    const Caso casi[] = {
        {"Salva progetto", [] { return W(new TSalvaDlg()); }, 104, "salva"},
        {"Genera distinta", [&] { return distinta(0); }, 203, "genera"},
        {"Revisione distinta", [&] { return distinta(1); }, 203, "genera"},
        {"Ripartizione potenza", [] { return W(new TFormSdoppiaPot(1000.0)); }, 205, "sdoppia"},
        {"Aumento potenza percentuale", [] { return W(new TAuPotenzaDlg(true)); }, 205, "aumento"},
        {"Parziali derivazione", [&b] { return W(new TFormToolParzialiDerivazione(&b.E())); }, 205,
         "parziali"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.titolo);
        b.aiuto.Clear();
        W finestra = c.crea();
        EXPECT_EQ(finestra->windowTitle(), QString::fromUtf8(c.titolo));
        PremiF1(*finestra);
        EXPECT_EQ(b.aiuto.Topics(), std::vector<int>{c.contesto});
        EXPECT_EQ(b.aiuto.Sections(), std::vector<std::string>{c.sezione});
        // The section, from its anchor to the next heading, names the window.
        const std::string pagina =
            LeggiTesto(std::filesystem::path(TALVO_WORKTREE_DIR) /
                       ("Util/help/" + std::to_string(c.contesto) + ".html"));
        const std::size_t inizio = pagina.find("id=\"" + std::string(c.sezione) + "\"");
        ASSERT_NE(inizio, std::string::npos);
        const std::string parte = pagina.substr(inizio, pagina.find("<h2", inizio) - inizio);
        EXPECT_NE(parte.find(std::string("<b>") + c.titolo + "</b>"), std::string::npos);
    }
}

// The page of the open dialog's commands says what a cancelled open does: the open job stays.
TEST(AiutoF1, TheOpenDialogsPageSaysACancelKeepsTheJob) {
    const std::string pagina =
        LeggiTesto(std::filesystem::path(TALVO_WORKTREE_DIR) / "Util/help/104.html");
    EXPECT_EQ(pagina.find("riparte da un lavoro senza nome"), std::string::npos);
    EXPECT_NE(pagina.find("il lavoro\naperto resta com'era"), std::string::npos);
}

// The four windows a new user meets first, opened by their commands as the user opens them:
// F1 in each opens its topic while the window stays open.
TEST(AiutoF1, FromTheCommandsDialogs) {
    struct Caso {
        const char* classe;
        QAction* TForm1::*comando;
        int contesto;
    };
    const Caso casi[] = {
        {"TGalleriaSchemiDlg", &TForm1::Nuovo1, 115},
        {"TFormDatiId", &TForm1::Descrizione1, 106},
        {"FormDlgStampa", &TForm1::Stampa1, 110},
        {"TDlgApriFile", &TForm1::Apri1, 10},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.classe);
        Banco b;
        b.AvviaFinoAlLavoro();
        bool aperta = false;
        b.dialoghi.Expect([&](QDialog& d) {
            EXPECT_STREQ(d.metaObject()->className(), c.classe);
            PremiF1(d);
            aperta = d.isVisible();
            d.reject();
        });
        (b.F().*c.comando)->trigger();
        EXPECT_TRUE(aperta);
        EXPECT_EQ(b.aiuto.Topics(), std::vector<int>{c.contesto});
    }
}

// The plan editor's tool windows: F1 in them opens their own topic, not the editor's.
TEST(AiutoF1, PlanEditorToolWindows) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    Scegli(f.cmbPiani, 0);
    ASSERT_NE(f.FormVistaAerea, nullptr);
    b.aiuto.Clear();
    PremiF1(*f.FormVistaAerea);
    EXPECT_EQ(b.aiuto.Topics(), std::vector<int>{TFormVistaAerea::kAiuto});

    f.VedutaAerea1->trigger();
    QApplication::processEvents();
    ASSERT_NE(FormViewBirds, nullptr);
    b.aiuto.Clear();
    PremiF1(*FormViewBirds);
    EXPECT_EQ(b.aiuto.Topics(), std::vector<int>{TFormViewBirds::ContestoAiuto});
}

// F1 in the working window opens its page at the section of the element page shown; each
// section is an anchor of the page.
TEST(AiutoF1, WorkingWindowOpensTheSectionOfThePageShown) {
    const std::string pagina =
        LeggiTesto(std::filesystem::path(TALVO_WORKTREE_DIR) / "Util/help/205.html");
    struct Caso {
        const char* nome;
        bool anelli;
        std::function<void(Banco&)> seleziona;
        std::string sezione;
    };
    const Caso casi[] = {
        {"generator", false, [](Banco& b) { Generatore(b); }, ""},
        {"manifold", false, [](Banco& b) { Collettore_(b, 1, 1); }, "collettore"},
        {"ring manifold", true, [](Banco& b) { Collettore_(b, 1, 1); }, "anelli"},
        {"pipe run", false, [](Banco& b) { Tronco(b, 1, 1); }, "tronco"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Banco b;
        b.AvviaFinoAlLavoro();
        if (c.anelli) LavoroAnelli(b);
        c.seleziona(b);
        ASSERT_TRUE(b.Attiva());
        b.aiuto.Clear();
        QTest::keyClick(&b.F(), Qt::Key_F1);
        EXPECT_EQ(b.aiuto.Topics(), std::vector<int>{205});
        EXPECT_EQ(b.aiuto.Sections(), std::vector<std::string>{c.sezione});
        if (!c.sezione.empty())
            EXPECT_NE(pagina.find("id=\"" + c.sezione + "\""), std::string::npos);
    }
}

// With the program's help service on the pages of the working tree: F1 in each of the four
// dialogs shows its Italian page beside it, and Escape in the help window closes it while
// the dialog stays open.
TEST(AiutoF1, TheHelpWindowShowsTheItalianPageAndEscapeClosesIt) {
    Banco b;
    b.AvviaFinoAlLavoro();
    platform::qt::QtHelp guida(std::string(TALVO_WORKTREE_DIR) + "Util/");
    platform::HelpService* registrata = platform::InstallHelpService(&guida);
    using W = std::unique_ptr<QWidget>;
    const std::pair<std::function<W()>, QString> casi[] = {
        {[] { return W(new TGalleriaSchemiDlg(0)); }, "Galleria di schemi"},
        {[] { return W(new TFormDatiId()); }, "Dati identificativi del progetto"},
        {[] { return W(new FormDlgStampa(5)); }, "Menù di stampa"},
        {[] { return W(new TDlgApriFile(0)); }, "Apertura Progetto"},
    };
    for (const auto& [crea, titolo] : casi) {
        SCOPED_TRACE(titolo.toStdString());
        std::unique_ptr<QWidget> finestra = crea();
        PremiF1(*finestra);
        ASSERT_NE(guida.Window(), nullptr);
        EXPECT_TRUE(guida.Window()->isVisible());
        EXPECT_EQ(guida.Browser()->documentTitle(), titolo);
        QApplication::setActiveWindow(guida.Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(guida.Window()));
        QTest::keyClick(guida.Browser(), Qt::Key_Escape);
        EXPECT_FALSE(guida.Window()->isVisible());
        EXPECT_TRUE(finestra->isVisible());
    }
    platform::InstallHelpService(registrata);
}
