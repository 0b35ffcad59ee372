// The frame window: creation, menus and their merging, title, help, status bar and the
// registry of child windows.

#include "ui/Form1.h"

#include "materials/forms/FormCorpiCS.h"
#include "materials/forms/FormDistinta.h"
#include "materials/forms/FormTOR.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "model/Stringhe.h"
#include "plan/forms/FormDraw3D2D.h"
#include "platform/Clock.h"
#include "platform/Help.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/ConnectCommand.h"
#include "reports/forms/FormAnteprima.h"
#include "ui/Disegni.h"
#include "ui/FormElabora.h"
#include "ui/FormFlashEs.h"
#include "ui/FormToolParzialiDerivazione.h"
#include "ui/FusioneMenu.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

TForm1* Form1 = nullptr;

namespace {

// Help contexts.
constexpr int kAiutoSommario = 1;
constexpr int kAiutoElabora = 205;

// The splash phase's panel: the tiled background over the whole client area.
class PannelloSplash : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), disegni::SfondoPiastrellato());
    }
};

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint) {
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    // No job is open until the splash phase creates the start job, so that nothing decides
    // the fate of an unnamed job that this run has not made.
    if (Edificio) Edificio->ModoProgetto = TC_Edificio::ModoNessunLavoro;

    corpo_ = new QWidget(this);
    setCentralWidget(corpo_);
    PanelToolBar = new QWidget(corpo_);
    PanelToolBar->setObjectName(QStringLiteral("PanelToolBar"));
    PanelToolBar->hide();
    AreaMdi = new QMdiArea(corpo_);
    AreaMdi->setObjectName(QStringLiteral("AreaMdi"));
    AreaMdi->setBackground(QColor(128, 136, 150));
    PanelBottom = new BarraStato(corpo_);
    PanelBottom->hide();
    PanelBottom->AlClic = [this](int pannello, Qt::MouseButton pulsante) {
        platform::RunCommand([&] { PanelBottomMouseDown(pannello, pulsante); });
    };
    panelEs = new PannelloSplash(corpo_);
    panelEs->setObjectName(QStringLiteral("panelEs"));
    btnPartenza = new QPushButton(QStringLiteral("OK"), corpo_);
    btnPartenza->setObjectName(QStringLiteral("btnPartenza"));
    btnPartenza->setGeometry(0, 0, 0, 0);
    btnPartenza->setAutoDefault(true);
    platform::qt::ConnectCommand(btnPartenza, &QPushButton::clicked, this,
                                 [this] { btnPartenzaClick(); });
    corpo_->installEventFilter(this);
    panelEs->installEventFilter(this);

    CreaMenu();
    connect(AreaMdi, &QMdiArea::subWindowActivated, this, [this] { AggiornaMenu(); });

    FormFlashEs = std::make_unique<TFormFlashEs>(this);
    FormFlashEs->setAttribute(Qt::WA_ShowWithoutActivating);

    if (QScreen* schermo = QGuiApplication::primaryScreen()) setGeometry(schermo->geometry());
    ContaTick = 0;
    Modo = ModoAvvio;
    PrimoAvvio = true;
    ControllaIndici1->setVisible(DriveTvl && DriveTvl->CtrlIndici);

    timer1_ = platform::CurrentClock().CreateTimer(platform::TimerKind::Repeating,
                                                   [this] { Timer1Timer(); });
    timer1_->Start(3000);
    btnPartenza->setFocus();
}

TForm1::~TForm1() {
    // The child windows go before the frame's own parts; nothing may call back into it then.
    disconnect(AreaMdi, nullptr, this, nullptr);
    timer1_->Stop();
    FormFlashEs.reset();
    delete FormElabora;
    FormElabora = nullptr;
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreaMenu() {
    auto voce = [this](QMenu* menu, const char* nome, const char* testo,
                       const QKeySequence& tasto = {}) {
        QAction* a = menu->addAction(QString::fromUtf8(testo));
        a->setObjectName(QString::fromUtf8(nome));
        a->setShortcut(tasto);
        return a;
    };
    auto separatore = [](QMenu* menu, const char* nome) {
        menu->addSeparator()->setObjectName(QString::fromUtf8(nome));
    };

    File1 = new QMenu(QStringLiteral("&File"), this);
    File1->setObjectName(QStringLiteral("File1"));
    Nuovo1 = voce(File1, "Nuovo1", "&Nuovo");
    NuovoLeggiCARDO1 = voce(File1, "NuovoLeggiCARDO1", "Nuovo (&Leggi dati CARDO10)");
    Apri1 = voce(File1, "Apri1", "&Apri");
    Salva1 = voce(File1, "Salva1", "&Salva", Qt::Key_F4);
    Salvaconnome1 = voce(File1, "Salvaconnome1", "Salva &con nome ...");
    Esporta1 = voce(File1, "Esporta1", "Espo&rta ..");
    separatore(File1, "N2");
    Nuovoimpianto1 = voce(File1, "Nuovoimpianto1", "Nuovo &impianto");
    CreanuovoimpiantoLeggidatiCARDO101 =
        voce(File1, "CreanuovoimpiantoLeggidatiCARDO101", "Nuovo impianto (Leggi dati CARDO10)");
    Nuovoimpiantocopiato1 = voce(File1, "Nuovoimpiantocopiato1", "C&opia impianto");
    Apriimpianton1 = voce(File1, "Apriimpianton1", "Apri impianto n°...");
    Cancellaimpianton1 = voce(File1, "Cancellaimpianton1", "Cancella impianto n°...");
    separatore(File1, "N6");
    Descrizione1 = voce(File1, "Descrizione1", "&Dati identificativi");
    Note1 = voce(File1, "Note1", "No&te");
    Stampa1 = voce(File1, "Stampa1", "Stam&pa", Qt::Key_F5);
    separatore(File1, "N3");
    Esci1 = voce(File1, "Esci1", "&Esci", QKeySequence(Qt::ALT | Qt::Key_X));

    BaseDati1 = new QMenu(QStringLiteral("&BaseDati"), this);
    BaseDati1->setObjectName(QStringLiteral("BaseDati1"));
    MaterialiTORBELLO1 = voce(BaseDati1, "MaterialiTORBELLO1", "Materiali del catalogo");
    MaterialiTORBELLO1->setData(99);
    const std::pair<const char*, const char*> archivi[] = {
        {"Radiatori1", "Radiatori"},
        {"Piastre1", "Piastre"},
        {"Ventilconvettori1", "Ventilconvettori"},
        {"Tubazioni1", "Tubazioni"},
        {"Isolamenti1", "Isolamenti"},
        {"Caldaie1", "Caldaie"},
        {"Pompe1", "Pompe"},
        {"Opere1", "Opere"},
        {"Altrimateriali1", "Altri materiali"}};
    int tag = 100;
    for (const auto& [nome, testo] : archivi) {
        QAction* a = voce(BaseDati1, nome, testo);
        a->setData(tag++);
        Archivi.push_back(a);
    }

    Aiuto = new QMenu(QStringLiteral("?"), this);
    Aiuto->setObjectName(QStringLiteral("Aiuto"));
    Sommario1 = voce(Aiuto, "Sommario1", "&Sommario");
    Aiuto1 = voce(Aiuto, "Aiuto1", "&Aiuto", Qt::Key_F1);
    separatore(Aiuto, "N5");
    ControllaIndici1 = voce(Aiuto, "ControllaIndici1", "Controlla Indici");
    separatore(Aiuto, "N4");
    Informazioni1 = voce(Aiuto, "Informazioni1", "&Informazioni");

    using platform::qt::ConnectCommand;
    ConnectCommand(Esci1, &QAction::triggered, this, [this] { close(); });
    ConnectCommand(Sommario1, &QAction::triggered, this, [this] { Sommario1Click(); });
    ConnectCommand(Aiuto1, &QAction::triggered, this, [this] { Aiuto1Click(); });
    ConnectCommand(Nuovo1, &QAction::triggered, this, [this] { Nuovo1Click(); });
    ConnectCommand(Apri1, &QAction::triggered, this, [this] { Apri1Click(); });
    ConnectCommand(Salva1, &QAction::triggered, this, [this] { Salva1Click(); });
    ConnectCommand(Salvaconnome1, &QAction::triggered, this, [this] { Salvaconnome1Click(); });
    ConnectCommand(Informazioni1, &QAction::triggered, this, [this] { Informazioni1Click(); });
    ConnectCommand(Stampa1, &QAction::triggered, this, [this] { Stampa1Click(); });
    ConnectCommand(Descrizione1, &QAction::triggered, this, [this] { Descrizione1Click(); });
    ConnectCommand(Note1, &QAction::triggered, this, [this] { Note1Click(); });
    ConnectCommand(MaterialiTORBELLO1, &QAction::triggered, this,
                   [this] { MaterialiTORBELLO1Click(); });
    for (QAction* a : Archivi) {
        const int tag = a->data().toInt();
        ConnectCommand(a, &QAction::triggered, this, [this, tag] { Radiatori1Click(tag); });
    }

    ConnectCommand(Esporta1, &QAction::triggered, this, [this] { Esporta1Click(); });
    ConnectCommand(Nuovoimpianto1, &QAction::triggered, this, [this] { Nuovoimpianto1Click(); });
    ConnectCommand(CreanuovoimpiantoLeggidatiCARDO101, &QAction::triggered, this,
                   [this] { CreanuovoimpiantoLeggidatiCARDO101Click(); });
    ConnectCommand(Nuovoimpiantocopiato1, &QAction::triggered, this,
                   [this] { Nuovoimpiantocopiato1Click(); });
    ConnectCommand(Apriimpianton1, &QAction::triggered, this, [this] { Apriimpianton1Click(); });
    ConnectCommand(Cancellaimpianton1, &QAction::triggered, this,
                   [this] { Cancellaimpianton1Click(); });
    ConnectCommand(ControllaIndici1, &QAction::triggered, this,
                   [this] { ControllaIndici1Click(); });

    ConnectCommand(NuovoLeggiCARDO1, &QAction::triggered, this,
                   [this] { NuovoLeggiCARDO1Click(); });
    // The plant items follow the job's plant count.
    Apriimpianton1->setEnabled(false);
    Cancellaimpianton1->setEnabled(false);

    // Hidden until the splash phase ends.
    for (QMenu* m : {File1, BaseDati1, Aiuto}) m->menuAction()->setVisible(false);
    menuBar()->hide();
    AggiornaMenu();
}

void TForm1::AggiornaMenu() {
    std::vector<MenuGruppo> figlio;
    // The current child stays current while the frame itself is inactive (a dialog is up).
    if (QMdiSubWindow* sub = AreaMdi->currentSubWindow()) {
        if (const auto* f = dynamic_cast<const MenuFiglio*>(sub->widget())) {
            figlio = f->MenuDaFondere();
        } else if (const auto* a = qobject_cast<const TFormCorpiCS*>(sub->widget())) {
            // The archive's "&File" takes the place of the frame's.
            figlio = {{a->mnuFile, GruppoFile}, {a->mnuVisualizza, 1}};
        } else if (const auto* d = qobject_cast<const TFormDistinta*>(sub->widget())) {
            // The bill's "&File" takes the place of the frame's.
            figlio = {{d->mnuFile, GruppoFile}, {d->mnuModifica, 1}, {d->mnuMateriali, 2}};
        } else if (const auto* p = qobject_cast<const TFormDraw3D2D*>(sub->widget())) {
            // The editor's "&File" takes the place of the frame's.
            const int gruppi[] = {GruppoFile, 1, 2};
            const std::vector<QMenu*> menu = p->Menu();
            for (std::size_t i = 0; i < menu.size() && i < std::size(gruppi); ++i)
                figlio.push_back({menu[i], gruppi[i]});
        } else if (const auto* a = qobject_cast<const TFormAnteprima*>(sub->widget())) {
            // The preview's "&File" takes the place of the frame's; "&BaseDati" is hidden.
            figlio = {{a->File1, GruppoFile}, {a->Visualizza1, 1}};
        } else if (const auto* c = qobject_cast<const TFormTOR*>(sub->widget())) {
            // "&File", "&Visualizza", "&Indice", then "&BaseDati" and "&Documenti".
            const int gruppi[] = {GruppoFile, 1, 2, 4};
            const std::vector<QMenu*> menu = c->Menu();
            for (std::size_t i = 0; i < menu.size() && i < std::size(gruppi); ++i)
                figlio.push_back({menu[i], gruppi[i]});
        }
    }
    ApplicaMenu(*menuBar(),
                FondiMenu({{File1, GruppoFile}, {BaseDati1, GruppoBaseDati}, {Aiuto, GruppoAiuto}},
                          figlio));
}

bool TForm1::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::Resize) {
        if (oggetto == corpo_) FormResize();
        if (oggetto == panelEs) panelEsResize();
    }
    return QMainWindow::eventFilter(oggetto, evento);
}

void TForm1::FormResize() {
    const int larghezza = corpo_->width();
    const int altezza = corpo_->height();
    const int barra = PanelBottom->isHidden() ? 0 : PanelBottom->sizeHint().height();
    const int strumenti = PanelToolBar->isHidden() ? 0 : PanelToolBar->sizeHint().height();
    PanelBottom->setGeometry(0, altezza - barra, larghezza, barra);
    PanelToolBar->setGeometry(0, 0, larghezza, strumenti);
    AreaMdi->setGeometry(0, strumenti, larghezza, std::max(0, altezza - strumenti - barra));
    panelEs->setGeometry(0, 0, larghezza, altezza);
}

bool TForm1::event(QEvent* evento) {
    // During the splash phase the hidden start button keeps the focus, so Enter presses it.
    if (evento->type() == QEvent::WindowActivate && FaseSplash()) btnPartenza->setFocus();
    // The maximised child window puts its own caption on the frame when the application is
    // left and entered again: the frame keeps the title AggiornaTitolo gave it.
    if (evento->type() == QEvent::WindowTitleChange && !caption_.isEmpty() &&
        windowTitle() != caption_)
        setWindowTitle(caption_);
    if (evento->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent*>(evento)->tip());
        return true;
    }
    if (evento->type() == platform::qt::RitiroAvviso::Tipo()) {
        // Only the field's own text goes: a later hint stays.
        const QString& testo = static_cast<platform::qt::RitiroAvviso*>(evento)->Testo();
        if (PanelBottom->TestoSemplice() && PanelBottom->Testo() == QLatin1Char(' ') + testo)
            ShowHint(QString());
        return true;
    }
    return QMainWindow::event(evento);
}

void TForm1::ShowHint(const QString& hint) {
    if (PanelBottom->TestoSemplice()) PanelBottom->ImpostaTesto(QLatin1Char(' ') + hint);
}

void TForm1::AggiornaTitolo() {
    if (!Edificio) return;
    std::string impianto;
    if (Edificio->DatiEdificio.ContaImpianti >= 2)
        impianto = StrCopia(" - " + FormattaNumero("@##", ImpiantoCorrente), 1, 6);
    std::string nome;
    if (Edificio->ModoProgetto == TC_Edificio::ModoSenzaNome)
        nome = StrCopia("<senza nome>" + impianto, 1, 18);
    else
        nome = Edificio->NomeProgetto + impianto;
    caption_ = QString::fromStdString("[" + nome + "] TALVO-5");
    setWindowTitle(caption_);
    if (FormElabora) {
        FormElabora->MostraDatiGlobali();
        FormElabora->MostraVociAnelli(Edificio->DatiEdificio.TipoImpianto == 1);
    }
}

void TForm1::AzzeraAppunti() {
    if (FormElabora) {
        FormElabora->Copiacollettore1->setEnabled(false);
        FormElabora->Incollacollettore1->setEnabled(false);
    }
    if (Edificio && Edificio->DatiEdificio.TipoImpianto == 1) {
        if (ColAnello) ColAnello->CollettoreCopiato = -1;
    } else if (Collettore) {
        Collettore->CollettoreCopiato = -1;
    }
}

void TForm1::RicaricaSchema() {
    Schema->Svuota();
    Schema->Carica(2, 0, 0, "");
    Schema->SelezionaInizio();
    if (FormElabora) {
        FormElabora->DisegnaSchema();
        FormElabora->ForzaAggiornamento = true;
        FormElabora->MostraVideata(false);
    }
    AggiornaTitolo();
}

void TForm1::Sommario1Click() {
    platform::ShowHelp(kAiutoSommario);
    if (Modo == ModoElabora && FormElabora) FormElabora->RipristinaFuoco();
}

void TForm1::Aiuto1Click() {
    if (Modo == ModoElabora) {
        // At the section of the page shown, where the help has one.
        platform::ShowHelp(kAiutoElabora, FormElabora ? FormElabora->SezioneAiuto() : "");
        if (FormElabora) FormElabora->RipristinaFuoco();
    }
    // Then the topic of every other window that is open, in this order.
    if (ArchivioAperto) platform::ShowHelp(202);
    if (CatalogoAperto) platform::ShowHelp(201);
    if (EditorSchemaAperto) platform::ShowHelp(206);
    if (DettaglioAperto) platform::ShowHelp(200);
    if (AnteprimaAperta) platform::ShowHelp(207);
    if (NoteAperte) platform::ShowHelp(204);
    if (DistintaAperta) platform::ShowHelp(203);
    if (Disegno2DAperto) platform::ShowHelp(500);
}

std::vector<BarraStato::Pannello> TForm1::PannelliPianta() {
    // Wide enough for the longest text of each option.
    return {{140, QStringLiteral("MUOVI IMP: solo attivo")},
            {100, QStringLiteral("TUBO: elastico")},
            {80, QStringLiteral("fluttuante")},
            {25, QStringLiteral("2")},
            {120, QStringLiteral("NODI: scollegati")},
            {140, QStringLiteral("ATTACCHI: invisibili")},
            {200, QStringLiteral("LEGENDE: terminale (ridotte)")},
            {75, QStringLiteral("tubo (NO)")},
            {60, QStringLiteral("nr (NO)")},
            {80, QStringLiteral("titolo (NO)")}};
}

void TForm1::PanelBottomMouseDown(int pannello, Qt::MouseButton pulsante) {
    if (!Disegno2DAperto || !ComandoPannello || pannello < 1 ||
        pannello > BarraStato::PannelliAttivi)
        return;
    const int passo = pulsante == Qt::LeftButton ? 1 : -1;
    PanelBottom->ImpostaTestoPannello(pannello, ComandoPannello(pannello, passo));
}

QMdiSubWindow* TForm1::MostraFiglio(QWidget* figlio) {
    QMdiSubWindow* sub = AreaMdi->addSubWindow(figlio, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                           Qt::WindowTitleHint);
    PanelToolBar->hide();
    FormResize();
    sub->showMaximized();
    AreaMdi->setActiveSubWindow(sub);
    // The keyboard focus goes into the new window: left in the window behind it, the next
    // activation of the frame (a click on an inactive frame) would raise that window over the
    // new one, and the click would land on whatever it shows there.
    figlio->setFocus(Qt::OtherFocusReason);
    return sub;
}

void TForm1::FiglioChiuso(bool& aperto, bool nascondevaBaseDati) {
    Modo = ModoElabora;
    aperto = false;
    if (nascondevaBaseDati) BaseDati1->menuAction()->setVisible(true);
    if (FormElabora)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(FormElabora->parentWidget())) {
            sub->showMaximized();
            AreaMdi->setActiveSubWindow(sub);
        }
}

// --- Archive and catalogue windows ---

void TForm1::Radiatori1Click(int tag) {
    ChiudiToolParzialiDerivazione();
    if (ArchivioAperto && FormCorpiCS) {
        if (auto* archivio = qobject_cast<TFormCorpiCS*>(FormCorpiCS.data()))
            archivio->CommutaArchivio(tag);
        return;
    }
    if (CatalogoAperto && FormTOR) {
        // The catalogue gives way to the archive; its edited prices are not lost unasked.
        if (auto* catalogo = qobject_cast<TFormTOR*>(FormTOR.data())) catalogo->ChiediSalvataggio();
        delete FormTOR->parentWidget();
        CatalogoAperto = false;
    }
    PanelToolBar->hide();
    MaterialiTORBELLO1->setVisible(true);
    auto* archivio = new TFormCorpiCS(this);
    FormCorpiCS = archivio;
    archivio->Tag = 0;
    Modo = ModoArchivio;
    ArchivioAperto = true;
    MostraFiglio(archivio);
    // The focus goes into the new window, so that the window system's return of the focus
    // after the menu closes does not bring the working window back to the front.
    archivio->OvcTable1->setFocus();
    archivio->btnArchivioClick(tag);
    AggiornaMenu();
}

void TForm1::MaterialiTORBELLO1Click() {
    ChiudiToolParzialiDerivazione();
    if (CatalogoAperto) return;
    if (ArchivioAperto && FormCorpiCS) {
        // The archive gives way to the catalogue, asking about its unsaved page first.
        if (auto* archivio = qobject_cast<TFormCorpiCS*>(FormCorpiCS.data()))
            if (!archivio->SalvaSeModificato(true)) return;
        delete FormCorpiCS->parentWidget();
        ArchivioAperto = false;
        Modo = ModoElabora;
    }
    // The catalogue's files are read when the window is made: a missing one ends the command
    // with nothing changed.
    auto* catalogo = new TFormTOR(this);
    PanelToolBar->hide();
    MaterialiTORBELLO1->setVisible(false);
    FormTOR = catalogo;
    catalogo->Tag = 0;
    Modo = ModoCatalogo;
    CatalogoAperto = true;
    MostraFiglio(catalogo);
    catalogo->Outline1->setFocus();
    AggiornaMenu();
}

void TForm1::ArchivioChiuso() {
    FiglioChiuso(ArchivioAperto, false);
}

void TForm1::CatalogoChiuso() {
    FiglioChiuso(CatalogoAperto, false);
    MaterialiTORBELLO1->setVisible(true);
}
