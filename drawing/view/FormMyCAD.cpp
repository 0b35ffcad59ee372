/*
 * Runs a CAD dialog that imports a DXF drawing, lets the user state the real length of one line in
 * it, and hands back the rescaled drawing. ImportaDisegnoDXFTavola starts it and reads Tag
 * afterwards; the first show opens the file dialog, ImportaFile fills the model behind
 * PaintVettoriale11, and a click on an entity leads to btnConfermaClick, which saves and closes.
 * The handlers share that model and MolecolaCorrente, a raw pointer into the current layer's list,
 * which has to be set again whenever the layer or the drawing changes. UltimoX and UltimoY hold
 * the last pan position, -1 when there is none.
 */
#include "drawing/view/FormMyCAD.h"

#include "drawing/DxfEsporta.h"
#include "drawing/view/DlgTrovaSostituisci.h"
#include "drawing/view/EditorCopione.h"
#include "drawing/view/FormDlgListaMolecole.h"
#include "drawing/view/FormDlgProprietaEntita.h"
#include "drawing/view/FormEvoluzioneDXF.h"
#include "drawing/view/VistaVettoriale.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/CampoCaricato.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/ItalianFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

using platform::qt::ConnectCommand;

// Shown after a successful import and by the "?" button. As in the other messages here, \r breaks
// the line.
const char* const TFormMyCAD::kAiuto =
    "Dopo aver importato il disegno è necessario ADATTARE la sua scala\rcon quella interna del "
    "programma.\r\r- Selezionare una linea muovendo il mouse\r\r- Click sx sulla linea "
    "selezionata (che risulterà tratteggiata)\r\r- Apparirà il dialogo di impostazione del dato "
    "necessario.";
// Shown by btnConfermaClick when it refuses to save because no usable scale has been set yet.
const char* const TFormMyCAD::kNonTarato =
    "Non è stata impostata la scala del disegno importato.\rSelezionare una linea e fare click "
    "dx per aprire\ril dialogo di impostazione del dato necessario.";

// Both directories are kept as given. dirTemp is later put in front of file names by plain
// concatenation, so it must end with a separator; an empty one leaves bare file names, relative to
// the working directory. dirDxf may come with or without a separator, since ImportaDXF1Click
// strips it.
TFormMyCAD::TFormMyCAD(std::string dirTemp, std::string dirDxf, QWidget* parent)
    : QDialog(parent), dirTemp_(std::move(dirTemp)), dirDxf_(std::move(dirDxf)) {
    setObjectName(QStringLiteral("FormMyCAD"));
    setWindowTitle(QStringLiteral("CAD"));
    // Over the frame's client area, as large as it is; alone, at its own size.
    if (parent) {
        setGeometry(parent->window()->geometry());
    } else {
        resize(900, 640);
    }

    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(QStringLiteral("File"));
    Nuovo1 = file->addAction(QStringLiteral("Nuovo"));
    Nuovo1->setVisible(false);
    ImportaDXF1 = file->addAction(QStringLiteral("Importa DXF"));
    EsportaDXF1 = file->addAction(QStringLiteral("Esporta DXF"));
    Salva1 = file->addAction(QStringLiteral("Salva"));
    Salva1->setVisible(false);
    SalvaCopione1 = file->addAction(QStringLiteral("SalvaCopione"));
    EsportaDXF1->setVisible(false);
    SalvaCopione1->setVisible(false);
    file->addSeparator();
    Esci1 = file->addAction(QStringLiteral("Esci"));
    QMenu* visualizza = MainMenu->addMenu(QStringLiteral("Visualizza"));
    ZoomPiu1 = visualizza->addAction(QStringLiteral("Zoom+"));
    ZoomMeno1 = visualizza->addAction(QStringLiteral("Zoom-"));
    ZoomCompleto1 = visualizza->addAction(QStringLiteral("Zoom completo"));
    // Menus of the script editor, kept hidden.
    Modifica1 = new QMenu(QStringLiteral("Modifica"), MainMenu);
    CreaNuovoDisegno1 = Modifica1->addAction(QStringLiteral("Crea nuovo disegno"));
    CopiaDisegno1 = Modifica1->addAction(QStringLiteral("Copia disegno nella lavagna"));
    IncollaDisegno1 = Modifica1->addAction(QStringLiteral("Incolla disegno dalla lavagna"));
    TitoloDisegno1 = Modifica1->addAction(QStringLiteral("Titolo disegno"));
    // Actions held in local variables need no member: the menu owns them, and they are connected
    // further down in this constructor.
    QAction* nuovaMolecola = Modifica1->addAction(QStringLiteral("Crea nuova molecola"));
    QAction* nuovoBlocco = Modifica1->addAction(QStringLiteral("Crea nuovo blocco"));
    QAction* copia = Modifica1->addAction(QStringLiteral("Copia nella lavagna"));
    QAction* incolla = Modifica1->addAction(QStringLiteral("Incolla dalla lavagna"));
    RuotaDisegno1 = Modifica1->addAction(QStringLiteral("Ruota disegno"));
    Editor1 = new QMenu(QStringLiteral("Editor"), MainMenu);
    EseguiCopione1 = Editor1->addAction(QStringLiteral("Esegui copione"));
    AnnullaUltimaModifica1 = Editor1->addAction(QStringLiteral("Annulla ultima modifica"));
    Ripristina1 = Editor1->addAction(QStringLiteral("Ripristina"));
    Trova1 = Editor1->addAction(QStringLiteral("Trova"));
    TrovaSostituisci1 = Editor1->addAction(QStringLiteral("Trova e sostituisci"));
    TestoSelezionato1 = Editor1->addAction(QStringLiteral("Testo selezionato"));
    TestoSelezionato1->setCheckable(true);
    TestoSelezionato1->setChecked(true);
    QMenu* molecola = Editor1->addMenu(QStringLiteral("Molecola"));
    QAction* seleziona = molecola->addAction(QStringLiteral("Seleziona"));
    QAction* prima = molecola->addAction(QStringLiteral("Prima"));
    QAction* precedente = molecola->addAction(QStringLiteral("Precedente"));
    QAction* successiva = molecola->addAction(QStringLiteral("Successiva"));
    QAction* ultima = molecola->addAction(QStringLiteral("Ultima"));
    Opzioni1 = new QMenu(QStringLiteral("Opzioni"), MainMenu);
    NumeriRiga1 = Opzioni1->addAction(QStringLiteral("Numeri riga"));
    NumeriRiga1->setCheckable(true);
    NumeriRiga1->setChecked(true);
    Disegno1 = visualizza->addMenu(QStringLiteral("Disegno"));
    Primo1 = Disegno1->addAction(QStringLiteral("Primo"));
    Precedente1 = Disegno1->addAction(QStringLiteral("Precedente"));
    Precedente1->setShortcut(Qt::Key_F8);
    Successivo1 = Disegno1->addAction(QStringLiteral("Successivo"));
    Successivo1->setShortcut(Qt::Key_F9);
    Ultimo1 = Disegno1->addAction(QStringLiteral("Ultimo"));
    Disegno1->menuAction()->setVisible(false);
    Animazione1 = new QMenu(QStringLiteral("Animazione"), MainMenu);
    AnimazioneDisegni1 = Animazione1->addAction(QStringLiteral("Disegni"));
    Animazione1->addAction(QStringLiteral("Livelli"))->setEnabled(false);
    Animazione1->addAction(QStringLiteral("Molecole"))->setEnabled(false);
    AnimazioneTimer1 = Animazione1->addAction(QStringLiteral("Timer"));
    // The four menus were created outside the bar; adding one returns its menu action, and hiding
    // that action removes the title from the bar while the menu and its actions stay alive.
    for (QMenu* m : {Modifica1, Editor1, Animazione1, Opzioni1})
        MainMenu->addMenu(m)->setVisible(false);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* lp = new QHBoxLayout(Panel1);
    lp->setContentsMargins(2, 2, 2, 2);
    // Each call appends to the toolbar's layout, so the order of the calls below is the order on
    // screen. The object name is read as Latin-1, the visible texts as UTF-8.
    auto bottone = [&](const char* nome, const char* testo, const char* suggerimento) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QString::fromUtf8(testo));
        b->setToolTip(QString::fromUtf8(suggerimento));
        lp->addWidget(b);
        return b;
    };
    btnGeneraDisegno = bottone("btnGeneraDisegno", "G", "Rigenera disegno");
    btnGeneraDisegno->hide();
    btnZoomIn = bottone("btnZoomIn", "zoom +", "zoom +");
    btnZoomOut = bottone("btnZoomOut", "zoom -", "zoom -");
    ZoomAll = bottone("ZoomAll", "Zoom completo", "Zoom completo");
    btnUndo = bottone("btnUndo", "Annulla", "Annulla");
    btnRedo = bottone("btnRedo", "Ripristina", "Ripristina");
    btnUndo->hide();
    btnRedo->hide();
    btnImport = bottone("btnImport", "Importa DXF", "Importa DXF");
    btnLivelliDefault = bottone("btnLivelliDefault", "D", "default");
    btnLivelliTutti = bottone("btnLivelliTutti", "T", "tutti");
    Label1 = new QLabel(QStringLiteral("Livelli visibili"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    lp->addWidget(Label1);
    SpeedButton1 = bottone("SpeedButton1", "Tab", "tab");
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label1, btnLivelliDefault, btnLivelliTutti, SpeedButton1})
        w->hide();
    SelectBtn = bottone("SelectBtn", "Seleziona", "Seleziona");
    BtnPan = bottone("BtnPan", "Pan", "pan (muovi area disegno)");
    btnFinestra = bottone("btnFinestra", "Finestra", "Zoom finestra");
    // No button group ties these three together: SelectBtnClick keeps exactly one of them checked.
    for (QToolButton* b : {SelectBtn, BtnPan, btnFinestra}) b->setCheckable(true);
    SelectBtn->setChecked(true);
    btnHelp = bottone("btnHelp", "?", "Aiuto");
    // The stretch takes the free width and pushes the buttons created after it to the right edge.
    lp->addStretch();
    btnConferma = bottone("btnConferma", "Conferma", "Esci dallo schema");
    btnConferma->hide();
    btnEsci = bottone("btnEsci", "Esci", "Esci dallo schema");
    btnStopAnimazione = bottone("btnStopAnimazione", "Stop animazione", "Stop animazione");
    btnStopAnimazione->hide();

    // Left of the splitter: the script editor and the molecule panel.
    OvcSplitter1 = new QSplitter(Qt::Horizontal, this);
    OvcSplitter1->setObjectName(QStringLiteral("OvcSplitter1"));
    auto* sinistra = new QWidget(OvcSplitter1);
    auto* ls = new QVBoxLayout(sinistra);
    ls->setContentsMargins(0, 0, 0, 0);
    FileEdit = new EditorCopione(sinistra);
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    ls->addWidget(FileEdit, 1);
    Panel2 = new QWidget(sinistra);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    ls->addWidget(Panel2);
    auto* l2 = new QVBoxLayout(Panel2);
    l2->setContentsMargins(2, 2, 2, 2);
    auto* riga1 = new QHBoxLayout;
    auto* riga2 = new QHBoxLayout;
    auto* riga3 = new QHBoxLayout;
    l2->addLayout(riga1);
    l2->addLayout(riga2);
    l2->addLayout(riga3);
    // Same idea as bottone, but the caller chooses the row of Panel2 and there is no tool tip.
    auto bottone2 = [&](QHBoxLayout* riga, const char* nome, const char* testo) {
        auto* b = new QToolButton(Panel2);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QString::fromUtf8(testo));
        riga->addWidget(b);
        return b;
    };
    BtnHome = bottone2(riga1, "BtnHome", "CO=01");
    BtnPrec = bottone2(riga1, "BtnPrec", "CO=precedente");
    BtnSucc = bottone2(riga1, "BtnSucc", "CO=successivo");
    BtnFine = bottone2(riga1, "BtnFine", "CO=ultimo");
    lbCoMolecola = new QLabel(QStringLiteral("CoM"), Panel2);
    lbCoMolecola->setObjectName(QStringLiteral("lbCoMolecola"));
    riga1->addWidget(lbCoMolecola);
    btnSelezionaMolecola = bottone2(riga1, "btnSelezionaMolecola", "···");
    btnNuovaMolecola = bottone2(riga2, "btnNuovaMolecola", "Nuova molecola");
    btnCopiaMolecolaNellaLavagna =
        bottone2(riga2, "btnCopiaMolecolaNellaLavagna", "Copia nella lavagna");
    btnIncollaMolecolaDallaLavagna =
        bottone2(riga2, "btnIncollaMolecolaDallaLavagna", "Incolla dalla lavagna");
    btnCancellaMolecola = bottone2(riga2, "btnCancellaMolecola", "cancella molecola");
    fldDescSimbolo = new QLineEdit(Panel2);
    fldDescSimbolo->setObjectName(QStringLiteral("fldDescSimbolo"));
    // The same limit that MemorizzaCampiMolecola applies when it writes the name back to the
    // molecule; change the two together.
    fldDescSimbolo->setMaxLength(25);
    riga3->addWidget(fldDescSimbolo, 1);
    riga3->addWidget(new QLabel(QStringLiteral("Offset  X"), Panel2));
    fldOfsX = new QLineEdit(Panel2);
    fldOfsX->setObjectName(QStringLiteral("fldOfsX"));
    riga3->addWidget(fldOfsX);
    riga3->addWidget(new QLabel(QStringLiteral("Y"), Panel2));
    fldOfsY = new QLineEdit(Panel2);
    fldOfsY->setObjectName(QStringLiteral("fldOfsY"));
    riga3->addWidget(fldOfsY);
    for (QLineEdit* f : {fldOfsX, fldOfsY}) f->setMaximumWidth(90);

    auto* destra = new QWidget(OvcSplitter1);
    auto* ld = new QVBoxLayout(destra);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->setSpacing(0);
    // View and drawing engine refer to each other: the widget is built on PaintVettoriale11, which
    // in turn receives the widget as its surface a few lines below. The destructor undoes that
    // second link.
    Vista = new VistaVettoriale(PaintVettoriale11, destra);
    Vista->setObjectName(QStringLiteral("PaintVettoriale11"));
    // Without tracking, Qt sends moves only while a button is held. MouseMove needs them all the
    // time, to find the element under the pointer and to show the coordinates.
    Vista->setMouseTracking(true);
    // Mouse events of the view are handled in eventFilter of this dialog, not in the widget.
    Vista->installEventFilter(this);
    PaintVettoriale11.ImpostaSuperficie(Vista);

    TabSetLivelli = new QTabBar(destra);
    TabSetLivelli->setObjectName(QStringLiteral("TabSetLivelli"));
    TabSetLivelli->setShape(QTabBar::RoundedSouth);
    TabSetLivelli->hide();
    ld->addWidget(Vista, 1);
    ld->addWidget(TabSetLivelli);
    // Fixes the indexes used just below: 0 is the editor side, which may collapse, and 1 is the
    // drawing.
    OvcSplitter1->addWidget(sinistra);
    OvcSplitter1->addWidget(destra);
    OvcSplitter1->setCollapsible(0, true);
    OvcSplitter1->setSizes({0, 900}); // the script editor starts closed

    auto* stato = new QStatusBar(this);
    stato->setObjectName(QStringLiteral("StatusBar1"));
    stato->setSizeGripEnabled(false);
    // Panel 0 shows the pointer's coordinates and panel 2 the archive's name. The last one has
    // stretch 1 and takes the width the other two leave.
    for (int i = 0; i < 3; ++i) {
        StatusBar1[i] = new QLabel(this);
        StatusBar1[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
        StatusBar1[i]->setMinimumWidth(160);
        stato->addWidget(StatusBar1[i], i == 2 ? 1 : 0);
    }

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->setMenuBar(MainMenu);
    l->addWidget(Panel1);
    l->addWidget(OvcSplitter1, 1);
    l->addWidget(stato);

    // A menu entry and its button call the same handler. The lambdas take no argument, so the
    // checked state that clicked and triggered carry is dropped.
    ConnectCommand(ImportaDXF1, &QAction::triggered, this, [this] { ImportaDXF1Click(); });
    ConnectCommand(btnImport, &QToolButton::clicked, this, [this] { ImportaDXF1Click(); });
    ConnectCommand(Esci1, &QAction::triggered, this, [this] { reject(); });
    ConnectCommand(btnEsci, &QToolButton::clicked, this, [this] { reject(); });
    ConnectCommand(btnConferma, &QToolButton::clicked, this, [this] { btnConfermaClick(); });
    ConnectCommand(ZoomPiu1, &QAction::triggered, this, [this] { ZoomIn(); });
    ConnectCommand(btnZoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
    ConnectCommand(ZoomMeno1, &QAction::triggered, this, [this] { ZoomOut(); });
    ConnectCommand(btnZoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
    ConnectCommand(ZoomCompleto1, &QAction::triggered, this, [this] { ZoomAllClick(); });
    ConnectCommand(ZoomAll, &QToolButton::clicked, this, [this] { ZoomAllClick(); });
    ConnectCommand(SelectBtn, &QToolButton::clicked, this, [this] { SelectBtnClick(kSeleziona); });
    ConnectCommand(BtnPan, &QToolButton::clicked, this, [this] { SelectBtnClick(kPan); });
    ConnectCommand(btnFinestra, &QToolButton::clicked, this, [this] { SelectBtnClick(kFinestra); });
    ConnectCommand(btnHelp, &QToolButton::clicked, this, [] { platform::Messaggi(kAiuto); });

    ConnectCommand(btnGeneraDisegno, &QToolButton::clicked, this, [this] { EseguiCopioneClick(); });
    ConnectCommand(EseguiCopione1, &QAction::triggered, this, [this] { EseguiCopioneClick(); });
    ConnectCommand(btnUndo, &QToolButton::clicked, this, [this] { AnnullaClick(); });
    ConnectCommand(AnnullaUltimaModifica1, &QAction::triggered, this, [this] { AnnullaClick(); });
    ConnectCommand(btnRedo, &QToolButton::clicked, this, [this] { RipristinaClick(); });
    ConnectCommand(Ripristina1, &QAction::triggered, this, [this] { RipristinaClick(); });
    // The position in this array is the code VaiAMolecola expects: 0 first, 1 previous, 2 next, 3
    // last.
    const std::pair<QToolButton*, QAction*> vai[] = {
        {BtnHome, prima}, {BtnPrec, precedente}, {BtnSucc, successiva}, {BtnFine, ultima}};
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        ConnectCommand(vai[i].first, &QToolButton::clicked, this, [this, i] { VaiAMolecola(i); });
        ConnectCommand(vai[i].second, &QAction::triggered, this, [this, i] { VaiAMolecola(i); });
    }
    ConnectCommand(btnNuovaMolecola, &QToolButton::clicked, this,
                   [this] { NuovaMolecolaClick(false); });
    ConnectCommand(nuovaMolecola, &QAction::triggered, this, [this] { NuovaMolecolaClick(false); });
    ConnectCommand(nuovoBlocco, &QAction::triggered, this, [this] { NuovaMolecolaClick(true); });
    ConnectCommand(btnCancellaMolecola, &QToolButton::clicked, this,
                   [this] { CancellaMolecolaClick(); });
    ConnectCommand(btnCopiaMolecolaNellaLavagna, &QToolButton::clicked, this,
                   [this] { CopiaNellaLavagnaClick(); });
    ConnectCommand(copia, &QAction::triggered, this, [this] { CopiaNellaLavagnaClick(); });
    ConnectCommand(btnIncollaMolecolaDallaLavagna, &QToolButton::clicked, this,
                   [this] { IncollaDallaLavagnaClick(); });
    ConnectCommand(incolla, &QAction::triggered, this, [this] { IncollaDallaLavagnaClick(); });
    ConnectCommand(btnSelezionaMolecola, &QToolButton::clicked, this,
                   [this] { SelezionaMolecolaClick(); });
    ConnectCommand(seleziona, &QAction::triggered, this, [this] { SelezionaMolecolaClick(); });
    // The codes of ModoLivelli: 0 brings back the saved layer table, 1 shows every layer, 2
    // isolates the layer of the selected tab.
    ConnectCommand(btnLivelliDefault, &QToolButton::clicked, this, [this] { ModoLivelli(0); });
    ConnectCommand(btnLivelliTutti, &QToolButton::clicked, this, [this] { ModoLivelli(1); });
    ConnectCommand(SpeedButton1, &QToolButton::clicked, this, [this] { ModoLivelli(2); });
    ConnectCommand(TabSetLivelli, &QTabBar::currentChanged, this,
                   [this](int i) { CambiaTabLivello(i); });
    ConnectCommand(NumeriRiga1, &QAction::triggered, this, [this] { NumeriRigaClick(); });

    // The same codes as for the molecules, here for VaiADisegno: 0 first, 1 previous, 2 next, 3
    // last.
    const std::pair<QAction*, int> disegni[] = {
        {Primo1, 0}, {Precedente1, 1}, {Successivo1, 2}, {Ultimo1, 3}};
    for (auto [azione, dove] : disegni)
        ConnectCommand(azione, &QAction::triggered, this, [this, dove] { VaiADisegno(dove); });
    ConnectCommand(EsportaDXF1, &QAction::triggered, this, [this] { EsportaDXF1Click(); });
    ConnectCommand(SalvaCopione1, &QAction::triggered, this, [this] { SalvaCopione1Click(); });
    ConnectCommand(Trova1, &QAction::triggered, this, [this] { TrovaClick(false); });
    ConnectCommand(TrovaSostituisci1, &QAction::triggered, this, [this] { TrovaClick(true); });
    ConnectCommand(Salva1, &QAction::triggered, this, [this] { btnConfermaClick(); });
    ConnectCommand(Nuovo1, &QAction::triggered, this, [this] { NuovoClick(); });
    ConnectCommand(CreaNuovoDisegno1, &QAction::triggered, this,
                   [this] { CreaNuovoDisegnoClick(); });
    ConnectCommand(CopiaDisegno1, &QAction::triggered, this,
                   [this] { CopiaDisegnoNellaLavagnaClick(); });
    ConnectCommand(IncollaDisegno1, &QAction::triggered, this,
                   [this] { IncollaDisegnoDallaLavagnaClick(); });
    ConnectCommand(TitoloDisegno1, &QAction::triggered, this, [this] { TitoloDisegnoClick(); });
    ConnectCommand(RuotaDisegno1, &QAction::triggered, this, [this] { RuotaDisegnoClick(); });
    ConnectCommand(AnimazioneDisegni1, &QAction::triggered, this,
                   [this] { AnimazioneDisegniClick(); });
    ConnectCommand(AnimazioneTimer1, &QAction::triggered, this, [this] { ImpostaTimerClick(); });
    ConnectCommand(btnStopAnimazione, &QToolButton::clicked, this,
                   [this] { btnStopAnimazioneClick(); });
    // Running from the start: unless an archive with further drawings is loaded, the first
    // tick stops it.
    Timer1 = platform::CurrentClock().CreateTimer(platform::TimerKind::Repeating,
                                                  [this] { Timer1Timer(); });
    Timer1->Start(intervalloTimer_);

    PaintVettoriale11.Modello().NomeFileTemp = dirTemp_ + "layer.tmp";
    // The molecule clipboard goes to the temporary directory, not wherever the program runs.
    FileLavagna = dirTemp_ + "tmpLavagna.tmp";
}

// The progress window is reached through a global pointer and was opened with this dialog as
// parent, so it is closed here, before the base class deletes the child widgets. The engine is
// detached from Vista for the same reason: the widget is one of those children.
TFormMyCAD::~TFormMyCAD() {
    ChiudiProgressoDXF();
    PaintVettoriale11.ImpostaSuperficie(nullptr);
}

// Showing the dialog again must not open the file dialog a second time, so PrimaAttivazione is
// cleared before anything is scheduled. The zero timer waits for control to return to the event
// loop, and having this as its context drops the call if the dialog is destroyed first.
void TFormMyCAD::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!PrimaAttivazione) return;
    PrimaAttivazione = false;
    // Once the window is on the screen.
    QTimer::singleShot(0, this, [this] { platform::RunCommand([this] { ImportaDXF1Click(); }); });
}

void TFormMyCAD::ImportaDXF1Click() {
    // The directory setting ends with its separator, a backslash in the settings file: the
    // dialog opens in the directory itself, not on a file named after it.
    std::string cartella = dirDxf_;
    // Several trailing separators go as well, so "dxf\\" and "dxf//" both end as "dxf". The size
    // test leaves a lone "/" in place, since stripping it would turn the root into an empty name,
    // which the next statement reads as the current directory.
    while (cartella.size() > 1 && (cartella.back() == '\\' || cartella.back() == '/'))
        cartella.pop_back();
    cartella = platform::ResolvePath(cartella.empty() ? "." : cartella);
    QFileDialog dialogo(this, QStringLiteral("Importa DXF"), QString::fromStdString(cartella),
                        QStringLiteral("File DXF (*.dxf)"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    platform::qt::ItalianFileDialog(dialogo);
    if (platform::qt::RunDialog(dialogo) != QDialog::Accepted) return;
    const QStringList scelti = dialogo.selectedFiles();
    if (scelti.isEmpty()) return;
    ImportaFile(scelti.front().toStdString());
}

// Reads the file into the model with the progress window open, then points the dialog's state at
// the new drawing. Returns false after showing the reader's message when the import failed; an
// exception from opening or reading passes through to the caller.
bool TFormMyCAD::ImportaFile(const std::string& nomeFile) {
    // Paints at once rather than through the event queue, because the reading that follows keeps
    // this thread busy.
    repaint();
    EsitoLetturaDXF esito;
    {
        // The size is worked out before the window opens, so a file that cannot be opened throws
        // without leaving a progress window behind.
        ApriProgressoDXF(DimensioneFileDXF(nomeFile), this);
        // Closes the progress window at the end of this block, whether the import returns or
        // throws. The block ends before the message boxes, which therefore never appear together
        // with the meter.
        struct Chiudi {
            ~Chiudi() { ChiudiProgressoDXF(); }
        } chiudi;
        esito = PaintVettoriale11.ImportaDXF(nomeFile, ProgressoFinestraDXF());
    }
    if (esito.Riuscita) {
        NomeDXF = std::filesystem::path(nomeFile).filename().string();
        TC_VETTORIALE& v = PaintVettoriale11.Modello();
        v.LivelloCorrente = 0;
        // The pointer held so far belonged to the previous content of the lists; it is set to the
        // first molecule of layer 0, or to null when that layer is empty.
        MolecolaCorrente = v.Molecole(0).empty() ? nullptr : &v.Molecole(0).front();
        MostraCampiMolecola();
        // Has to come before ModoLivelli(0), which brings back the saved table: without this save
        // it would be the one of the drawing before.
        v.SalvaTabellaLivelli();
        RiempiTabLivelli();
        ModoLivelli(0);
        // A new drawing: whatever was calibrated belongs to the one before.
        Tarato = false;
        UnitaPerMetroX = UnitaPerMetroY = 1.0;
    }
    // Done after a failure too, so the view is redrawn in either case before a message covers it.
    ZoomAllClick();
    if (!esito.Riuscita) {
        platform::Messaggi(esito.Messaggio, platform::MessageKind::Warning);
        return false;
    }
    // What did not arrive comes before the calibration, in the same box.
    if (!esito.Avviso.empty()) {
        platform::Messaggi(esito.Avviso + "\r\r" + kAiuto, platform::MessageKind::Warning);
    } else {
        platform::Messaggi(kAiuto);
    }
    return true;
}

// Saves the drawing scaled to the table's units and closes the dialog as confirmed. MouseDown
// calls it right after a calibration, so entering a valid measure is enough to finish.
void TFormMyCAD::btnConfermaClick() {
    // Written as "not greater than zero" so that a NaN is refused together with zero and negative
    // values; both factors are divisors below.
    if (!Tarato || !(UnitaPerMetroX > 0) || !(UnitaPerMetroY > 0)) {
        platform::Messaggi(kNonTarato);
        return;
    }
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    // Worked out on the whole drawing before it is written. The caller reads the model's
    // Estensioni once the dialog has closed.
    v.CalcolaEstensioni(0, 0);
    // Drawing units per metre are turned into a factor: a DXF with 10 units to the metre is saved
    // at kUnitaPerMetroTavola / 10, one with 1000 units at kUnitaPerMetroTavola / 1000.
    v.ScalaSalvataggioX = kUnitaPerMetroTavola / UnitaPerMetroX;
    v.ScalaSalvataggioY = kUnitaPerMetroTavola / UnitaPerMetroY;
    v.NormalizzazioneSalvataggio = 1;
    // The factors apply to this one save. They go back to 1 and 0 even if the save throws, because
    // CopiaDisegnoNellaLavagnaClick uses the same SalvaDisegnoTemp and must write the drawing at
    // its own size.
    struct Ripristina {
        TC_VETTORIALE& v;
        ~Ripristina() {
            v.ScalaSalvataggioX = v.ScalaSalvataggioY = 1.0;
            v.NormalizzazioneSalvataggio = 0;
        }
    } ripristina{v};
    v.SalvaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
    // Set only after the save has returned: ImportaDisegnoDXFTavola takes the value 1 as proof
    // that a drawing was written.
    Tag = 1;
    accept();
}

// Doubles the zoom, so three clicks go from 1 to 8 and three of ZoomOut come back to 1. The
// remembered pan position is dropped, as it was taken at the old scale.
void TFormMyCAD::ZoomIn() {
    PaintVettoriale11.FRiadatta = false;
    PaintVettoriale11.SetZoom(PaintVettoriale11.Zoom() * 2);
    UltimoX = UltimoY = -1;
}

void TFormMyCAD::ZoomOut() {
    PaintVettoriale11.FRiadatta = false;
    PaintVettoriale11.SetZoom(PaintVettoriale11.Zoom() / 2);
    UltimoX = UltimoY = -1;
}

// Clears both offsets and the zoom factor, then redraws all layers. FRiadatta is raised before
// SetZoom, the reverse of what ZoomIn and ZoomOut do.
void TFormMyCAD::ZoomAllClick() {
    PaintVettoriale11.SetScostaX(0);
    PaintVettoriale11.SetScostaY(0);
    PaintVettoriale11.FRiadatta = true;
    PaintVettoriale11.SetZoom(1);
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
    UltimoX = UltimoY = -1;
}

// A click on a checkable button has already toggled it. Setting all three from strumento keeps the
// active one checked when it is clicked again, and releases the others.
void TFormMyCAD::SelectBtnClick(std::uint8_t strumento) {
    Strumento = strumento;
    SelectBtn->setChecked(strumento == kSeleziona);
    BtnPan->setChecked(strumento == kPan);
    btnFinestra->setChecked(strumento == kFinestra);
    if (strumento == kPan) PaintVettoriale11.ImpostaCursore(CursoreVettoriale::ManoPan);
    if (strumento == kFinestra) PaintVettoriale11.ImpostaCursore(CursoreVettoriale::ZoomRettangolo);
}

namespace {

// The molecule's 0-based index in the list; -1 when it is not there.
int IndiceMolecola(const std::list<TMolecolaRec>& molecole, const TMolecolaRec* molecola) {
    int i = 0;
    for (const TMolecolaRec& m : molecole) {
        // Compares addresses, not contents: two molecules with the same name and position are
        // still different entries.
        if (&m == molecola) return i;
        ++i;
    }
    return -1;
}

// Two decimals with a point, whatever the system's language: 12.3 becomes "12.30".
// MemorizzaCampiMolecola counts on this rounding being for display alone.
QString Numero(double valore) {
    return QString::number(valore, 'f', 2);
}

} // namespace

// Fills the fields from MolecolaCorrente and marks them as untouched. It must follow each change
// of that pointer, because MemorizzaCampiMolecola writes whatever the fields show into the
// molecule that is current at that moment.
void TFormMyCAD::MostraCampiMolecola() {
    const QSignalBlocker b1(fldDescSimbolo), b2(fldOfsX), b3(fldOfsY);
    if (!MolecolaCorrente) {
        fldDescSimbolo->clear();
        fldOfsX->clear();
        fldOfsY->clear();
    } else {
        fldDescSimbolo->setText(QString::fromStdString(MolecolaCorrente->Nome));
        fldOfsX->setText(Numero(MolecolaCorrente->X));
        fldOfsY->setText(Numero(MolecolaCorrente->Y));
    }
    // PrimaDiCambiareMolecola reads this flag to learn whether the user typed in the name; the
    // offsets use the loaded mark of SegnaCaricato instead.
    fldDescSimbolo->setModified(false);
    platform::qt::SegnaCaricato(*fldOfsX);
    platform::qt::SegnaCaricato(*fldOfsY);
}

// Writes the name back every time and the offsets when they changed. The limit of 25 counts
// characters as Qt stores them, not bytes, so 25 accented letters take 50 bytes in the UTF-8
// string.
void TFormMyCAD::MemorizzaCampiMolecola() {
    if (!MolecolaCorrente) return;
    MolecolaCorrente->Nome = fldDescSimbolo->text().left(25).toStdString();
    // The offsets take ',' or '.'; a field that is not a number, or still shows the position
    // as it was given (to two decimals), leaves the position alone. A position taken stands
    // for the field's text from now on: the fields stay on screen with the molecule.
    const auto leggi = [](QLineEdit* campo, double& valore) {
        if (!platform::qt::Cambiato(*campo)) return;
        bool ok = false;
        // "12,5" becomes "12.5" and is read as 12.5. With a thousands separator "1.234,5" becomes
        // "1.234.5", which is not a number, and the position stays as it was.
        const double v =
            campo->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok) return;
        valore = v;
        platform::qt::SegnaCaricato(*campo);
    };
    leggi(fldOfsX, MolecolaCorrente->X);
    leggi(fldOfsY, MolecolaCorrente->Y);
}

// Shows the 0-based place of the molecule in the current layer, so the first one reads 0. The
// label is emptied when there is no molecule or it lies in another layer.
void TFormMyCAD::AggiornaIndiceMolecola() {
    const int i = MolecolaCorrente
                      ? IndiceMolecola(PaintVettoriale11.Modello().Molecole(
                                           PaintVettoriale11.Modello().LivelloCorrente),
                                       MolecolaCorrente)
                      : -1;
    lbCoMolecola->setText(i < 0 ? QString() : QString::number(i));
}

// Makes a molecule current and turns it into text: its script is written to FileCopione, loaded in
// the editor and run straight away, so drawing and editor agree. Null is accepted and empties the
// editor.
void TFormMyCAD::CaricaMolecolaNellEditor(TMolecolaRec* molecola) {
    MolecolaCorrente = molecola;
    // Before the script runs, because EseguiCopioneClick ends by storing the fields: with the old
    // texts still in them, the new molecule would take the name of the previous one.
    MostraCampiMolecola();
    if (!molecola) {
        // Nothing to load: running the empty editor would replace the layer's content.
        FileEdit->clear();
        // Clearing the text must not count as an edit, or the next change of molecule would ask
        // whether to save it.
        FileEdit->document()->setModified(false);
        AggiornaIndiceMolecola();
        return;
    }
    PaintVettoriale11.SalvaCopione(false, false, FileCopione, molecola);
    FileEdit->Carica(FileCopione);
    EseguiCopioneClick();
    AggiornaIndiceMolecola();
}

// Passes the editor's text through a temporary file to the script interpreter, which rebuilds the
// current molecule from it. It does nothing while no layer is isolated; that is why ModoLivelli
// turns isolation on before loading a molecule.
void TFormMyCAD::EseguiCopioneClick() {
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    if (v.ModoIsolamento == 0) return;
    UltimoX = UltimoY = -1;
    const std::string file = dirTemp_ + "TempCAD.txt";
    FileEdit->Salva(file);
    int riga = 0;
    // A result other than 0 is an error, and riga then tells which line to select. The function
    // leaves before the fields are stored and before the redraw.
    if (PaintVettoriale11.EseguiCopione(MolecolaCorrente, file, riga) != 0) {
        if (isVisible()) FileEdit->setFocus();
        FileEdit->SelezionaRiga(riga);
        return;
    }
    // A script run without a current molecule may have added some to the layer: the last one
    // becomes current, so that the fields below have a molecule to go to.
    if (!MolecolaCorrente && !v.Molecole(v.LivelloCorrente).empty())
        MolecolaCorrente = &v.Molecole(v.LivelloCorrente).back();
    MemorizzaCampiMolecola();
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
    AggiornaIndiceMolecola();
}

// Undo acts on the text alone; running the script again carries the earlier text over to the
// drawing.
void TFormMyCAD::AnnullaClick() {
    FileEdit->undo();
    EseguiCopioneClick();
}

void TFormMyCAD::RipristinaClick() {
    FileEdit->redo();
    EseguiCopioneClick();
}

// Call it before MolecolaCorrente or the current layer changes: both the stored fields and the
// script that may be run here go to the molecule still current. On "No" the script is not run, and
// the edited text is lost when the next molecule is loaded.
void TFormMyCAD::PrimaDiCambiareMolecola() {
    MemorizzaCampiMolecola();
    if (!FileEdit->document()->isModified() && !fldDescSimbolo->isModified()) return;
    if (platform::Messaggi("La molecola è stata modificata.\rVuoi salvare la modifica?",
                           platform::MessageKind::Question,
                           platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes)
        EseguiCopioneClick();
}

void TFormMyCAD::VaiAMolecola(int dove) {
    PrimaDiCambiareMolecola();
    // Fetched after the question above, since a script run there can change the list and
    // MolecolaCorrente.
    auto& molecole =
        PaintVettoriale11.Modello().Molecole(PaintVettoriale11.Modello().LivelloCorrente);
    if (molecole.empty()) {
        CaricaMolecolaNellEditor(nullptr);
        return;
    }
    auto it = molecole.begin();
    // Is -1 when the current molecule is not in this layer; previous and next then stay on the
    // first one.
    const int i = IndiceMolecola(molecole, MolecolaCorrente);
    if (dove == 3) {
        it = std::prev(molecole.end());
    } else if (dove == 1 || dove == 2) {
        if (i >= 0) {
            std::advance(it, i);
            // No wrapping around at the ends. With three molecules and index 2 current, next stays
            // on 2 and previous goes to 1; previous from 0 stays on 0.
            if (dove == 1 && it != molecole.begin()) --it;
            if (dove == 2 && std::next(it) != molecole.end()) ++it;
        }
    }
    CaricaMolecolaNellEditor(&*it);
}

// Creates an empty molecule and an empty editor for its script. For a block the current layer is
// switched before the molecule is created.
void TFormMyCAD::NuovaMolecolaClick(bool blocco) {
    PrimaDiCambiareMolecola();
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    if (blocco) v.LivelloCorrente = TC_VETTORIALE::kLivelloBlocchi;
    MolecolaCorrente = PaintVettoriale11.NuovaMolecola();
    FileEdit->clear();
    FileEdit->document()->setModified(false);
    MostraCampiMolecola();
    lbCoMolecola->setText(blocco ? QStringLiteral("Blocco") : QStringLiteral("NuovaMolecola"));
    fldDescSimbolo->setFocus();
    // With a block present the blocks layer gets a tab of its own, which shifts the others, so the
    // tabs are built again before isolating a layer.
    if (blocco) {
        RiempiTabLivelli();
        ModoLivelli(2);
    }
}

void TFormMyCAD::CancellaMolecolaClick() {
    if (!MolecolaCorrente) return;
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    auto& molecole = v.Molecole(v.LivelloCorrente);
    // Looked up while the molecule still exists: once it is deleted its address can no longer be
    // found in the list.
    const int i = IndiceMolecola(molecole, MolecolaCorrente);
    v.LiberaMolecola(MolecolaCorrente);
    v.CancellaMolecola(MolecolaCorrente);
    TMolecolaRec* prossima = nullptr;
    if (!molecole.empty()) {
        auto it = molecole.begin();
        // Picks the neighbour before the deleted one. Deleting index 3 of 5 leaves four, and
        // clamp(2, 0, 3) selects 2; deleting index 0 gives clamp(-1, 0, 3), the new first.
        std::advance(it, std::clamp(i - 1, 0, static_cast<int>(molecole.size()) - 1));
        prossima = &*it;
    }
    FileEdit->document()->setModified(false);
    // Replaces MolecolaCorrente, which pointed to the molecule just deleted; nothing in between
    // may use it.
    CaricaMolecolaNellEditor(prossima);
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
}

// Copies the text as it stands in the editor, including edits not yet run, into the clipboard
// file.
void TFormMyCAD::CopiaNellaLavagnaClick() {
    FileEdit->Salva(FileLavagna);
}

void TFormMyCAD::IncollaDallaLavagnaClick() {
    FileEdit->Carica(FileLavagna);
    UltimoX = UltimoY = -1;
    int riga = 0;
    if (!std::filesystem::exists(FileLavagna)) return;
    // Runs the clipboard file itself on the current molecule, without the detour through
    // TempCAD.txt. An error is shown as in EseguiCopioneClick, by selecting its line.
    if (PaintVettoriale11.EseguiCopione(MolecolaCorrente, FileLavagna, riga) != 0) {
        if (isVisible()) FileEdit->setFocus();
        FileEdit->SelezionaRiga(riga);
        return;
    }
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
}

void TFormMyCAD::SelezionaMolecolaClick() {
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    EseguiListaMolecole(v.Molecole(v.LivelloCorrente), PaintVettoriale11, this);
}

// Chooses which layers are visible, then redraws. Modes 0 and 1 show several layers and empty the
// editor; any other value isolates one layer and loads a molecule of it.
void TFormMyCAD::ModoLivelli(int modo) {
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    switch (modo) {
    case 0:
        // Needs a table saved earlier with SalvaTabellaLivelli; both the import and
        // ImportaDisegnoDXFTavola save one before coming here.
        v.RipristinaTabellaLivelli();
        FileEdit->clear();
        break;
    case 1:
        v.MostraTuttiLivelli();
        FileEdit->clear();
        break;
    default:
        v.AttivaIsolamento();
        if (TabSetLivelli->currentIndex() < 0) {
            // Selecting a tab emits currentChanged, so CambiaTabLivello sets the layer and loads
            // its first molecule; nothing more is needed in this branch.
            if (TabSetLivelli->count() > 0) TabSetLivelli->setCurrentIndex(0);
        } else {
            // The tab bar always has a tab selected once filled: its layer becomes current,
            // keeping the molecule when it lies there.
            v.LivelloCorrente = TabSetLivelli->currentIndex() + PrimoLivelloTab;
            auto& molecole = v.Molecole(v.LivelloCorrente);
            if (IndiceMolecola(molecole, MolecolaCorrente) < 0)
                MolecolaCorrente = molecole.empty() ? nullptr : &molecole.front();
            CaricaMolecolaNellEditor(MolecolaCorrente);
        }
        v.MostraSoloLivello(v.LivelloCorrente);
        break;
    }
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
}

// Builds one tab for each layer up to the last used. PrimoLivelloTab is the distance between tab
// and layer number: with blocks present it is -1, so tab 0 is layer -1 and tab 2 is layer 1;
// without them tab and layer have the same number.
void TFormMyCAD::RiempiTabLivelli() {
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    PrimoLivelloTab = v.Molecole(TC_VETTORIALE::kLivelloBlocchi).empty() ? 0 : -1;
    // Adding the first tab to an empty bar selects it, and removing tabs moves the selection.
    // Unblocked, each of these would run CambiaTabLivello on a bar half filled.
    const QSignalBlocker blocco(TabSetLivelli);
    while (TabSetLivelli->count() > 0) TabSetLivelli->removeTab(0);
    for (int l = PrimoLivelloTab; l <= v.UltimoLivelloUsato(); ++l)
        TabSetLivelli->addTab(QString::fromStdString(v.TabellaLivelli[l].Nome));
    TabSetLivelli->setCurrentIndex(-1);
}

// The bar reports -1 when no tab is selected, and then there is no layer to go to.
void TFormMyCAD::CambiaTabLivello(int indice) {
    if (indice < 0) return;
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    // Stores the fields while MolecolaCorrente still points to the molecule of the layer being
    // left.
    MemorizzaCampiMolecola();
    v.LivelloCorrente = indice + PrimoLivelloTab;
    auto& molecole = v.Molecole(v.LivelloCorrente);
    MolecolaCorrente = molecole.empty() ? nullptr : &molecole.front();
    // Set before the molecule is loaded, because loading it runs its script and redraws.
    v.MostraSoloLivello(v.LivelloCorrente);
    CaricaMolecolaNellEditor(MolecolaCorrente);
}

void TFormMyCAD::NumeriRigaClick() {
    FileEdit->ImpostaNumeriRiga(!FileEdit->NumeriRiga());
    // Clicking the entry has already toggled its tick; copying the editor's state back makes the
    // editor the one that decides.
    NumeriRiga1->setChecked(FileEdit->NumeriRiga());
}

// Moves between the drawings of the archive, numbered from 1. The result stays within 1 and the
// number in use: with three drawings, next from 3 stays on 3 and previous from 1 stays on 1.
void TFormMyCAD::VaiADisegno(int dove) {
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    // An archive with no slot in use counts as one drawing, so that the upper limit never falls
    // below 1.
    const int usati = std::max<int>(1, v.SlotUsati);
    int n = v.NumeroDisegno;
    switch (dove) {
    case 0:
        n = 1;
        break;
    case 1:
        n = std::max(1, n - 1);
        break;
    case 2:
        n = std::min(usati, n + 1);
        break;
    default:
        n = usati;
        break;
    }
    v.CaricaDisegno(n);
    auto& molecole = v.Molecole(v.LivelloCorrente);
    // Loading a drawing replaces the lists. The pointer is renewed before ModoLivelli(2), which
    // looks for it in the layer and loads it.
    MolecolaCorrente = molecole.empty() ? nullptr : &molecole.front();
    RiempiTabLivelli();
    ModoLivelli(2);
    StatusBar1[1]->clear();
}

// Starts again from the current drawing at the chosen interval; the stop button is shown for as
// long as the user may want it.
void TFormMyCAD::AnimazioneDisegniClick() {
    Timer1->Start(intervalloTimer_);
    btnStopAnimazione->show();
}

void TFormMyCAD::btnStopAnimazioneClick() {
    Timer1->Stop();
    btnStopAnimazione->hide();
}

// Goes one drawing further at each tick. With three drawings, starting from 1, two ticks show 2
// and 3 and the third stops the timer.
void TFormMyCAD::Timer1Timer() {
    const TC_VETTORIALE& v = PaintVettoriale11.Modello();
    if (v.NumeroDisegno < v.SlotUsati) {
        VaiADisegno(2);
    } else {
        Timer1->Stop();
    }
}

void TFormMyCAD::ImpostaTimerClick() {
    QInputDialog dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("Impostazione Timer"));
    dialogo.setLabelText(QStringLiteral("Inserire l'intervallo di scansione in millisecondi"));
    dialogo.setInputMode(QInputDialog::TextInput);
    dialogo.setTextValue(QString::number(intervalloTimer_));
    if (platform::qt::RunDialog(dialogo) != QDialog::Accepted) return;
    bool ok = false;
    // The dialog takes free text, so the number is checked here: " 250 " is accepted, while "abc"
    // or "-5" leaves the interval as it was.
    const int intervallo = dialogo.textValue().trimmed().toInt(&ok);
    if (!ok || intervallo < 0) return;
    intervalloTimer_ = intervallo;
    // A running timer is restarted with the new interval; a stopped one stays stopped and uses it
    // at the next start.
    if (Timer1->IsActive()) Timer1->Start(intervallo);
}

void TFormMyCAD::EsportaDXF1Click() {
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    // Name and colour are written into the model itself, not into a copy, so layer 0 keeps them
    // after the export.
    v.TabellaLivelli[0].Nome = "talvo5";
    v.TabellaLivelli[0].Colore = 7;
    OpzioniEsportaDXF o;
    o.Selezione = 0;
    o.DistanzaLineaDoppia = 1.0;
    o.Divisore = 10.0;
    o.ScostamentoX = o.ScostamentoY = 0;
    // Without loaded settings these options keep the defaults of OpzioniEsportaDXF.
    if (DriveTvl) {
        o.FattoreAltezzaTesto = DriveTvl->FattoreDXF_TextAltezza;
        o.FattoreLarghezzaTesto = DriveTvl->FattoreDXF_TextLarghezza;
        o.FigurePiene = DriveTvl->FigureTrasparentiDXF;
        o.CaldaiePiene = DriveTvl->CaldaieTrasparentiDXF;
        o.TerminaliPieni = DriveTvl->TerminaliTrasparentiDXF;
        o.CollettoriPieni = DriveTvl->CollettoriTrasparentiDXF;
        o.ValvolePiene = DriveTvl->ValvoleTrasparentiDXF;
        o.LegendePiene = DriveTvl->LegendeTrasparentiDXF;
    }
    EsportaDXF(v, dirTemp_ + "ProvaEsporta.dxf", o);
}

// Writes the script of the whole archive under a new name and returns it. Existing files are never
// chosen: for an archive "rete" with "rete-1.txt" already there, the name is "rete-2.txt".
std::string TFormMyCAD::SalvaCopione1Click() {
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    std::string nome;
    for (int k = 1;; ++k) {
        nome = v.NomeArchivio + "-" + std::to_string(k) + ".txt";
        if (!std::filesystem::exists(nome)) break;
    }
    // The place in the list is kept instead of the pointer, which does not outlive the reloading
    // of the drawing further down.
    const int indice =
        MolecolaCorrente ? IndiceMolecola(v.Molecole(v.LivelloCorrente), MolecolaCorrente) : -1;
    const int disegno = v.NumeroDisegno;
    PaintVettoriale11.SalvaCopione(true, true, nome, nullptr);
    // Writing read every drawing in turn: the current one comes back, and its molecule.
    v.CaricaDisegno(disegno);
    auto& molecole = v.Molecole(v.LivelloCorrente);
    MolecolaCorrente = nullptr;
    // The index is checked against the list just loaded; if it no longer fits, no molecule is
    // current.
    if (indice >= 0 && indice < static_cast<int>(molecole.size()))
        MolecolaCorrente = &*std::next(molecole.begin(), indice);
    MostraCampiMolecola();
    AggiornaIndiceMolecola();
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
    return nome;
}

// The dialog works on the editor itself. The drawing is repainted once it closes.
void TFormMyCAD::TrovaClick(bool sostituisci) {
    TDlgTrovaSostituisci dialogo(FileEdit, sostituisci, TestoSelezionato1->isChecked(), this);
    platform::qt::RunDialog(dialogo);
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
}

void TFormMyCAD::TitoloDisegnoClick() {
    if (TitoloBloccato) return;
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    // The title is a fixed array of bytes in code page 1252, ended by a zero. If no zero is found
    // the whole array is the title.
    const auto fine = std::find(v.Titolo.begin(), v.Titolo.end(), 0);
    QInputDialog dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("Titolo disegno ") + QString::number(v.NumeroDisegno));
    dialogo.setLabelText(QStringLiteral("Titolo disegno"));
    dialogo.setTextValue(QString::fromStdString(platform::Utf8From1252(
        std::string_view(reinterpret_cast<const char*>(v.Titolo.data()),
                         static_cast<std::size_t>(fine - v.Titolo.begin())))));
    if (platform::qt::RunDialog(dialogo) == QDialog::Accepted) {
        // Converted first and cut afterwards: in code page 1252 each character is one byte, so the
        // cut cannot split an accented letter. One byte less than the array leaves room for the
        // closing zero.
        const std::string titolo =
            platform::Utf8To1252(dialogo.textValue().toStdString()).substr(0, v.Titolo.size() - 1);
        // Clears the remains of a longer old title: "Piano" written over "Centrale" would
        // otherwise end in "ale".
        v.Titolo.fill(0);
        std::copy(titolo.begin(), titolo.end(), v.Titolo.begin());
    }
    StatusBar1[1]->clear();
}

void TFormMyCAD::NuovoClick() {
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    // The qualified name reaches the base class's Azzera, which the plain call on the next line
    // does not select. CreaNuovoDisegnoClick calls just the plain one.
    v.TC_VET_BASE::Azzera();
    v.Azzera();
    v.LivelloCorrente = 0;
    CaricaMolecolaNellEditor(v.Molecole(0).empty() ? nullptr : &v.Molecole(0).front());
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
    StatusBar1[2]->setText(
        QString::fromStdString(std::filesystem::path(v.NomeArchivio).replace_extension().string()));
    TitoloDisegnoClick();
}

void TFormMyCAD::CreaNuovoDisegnoClick() {
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    v.Azzera();
    // The new drawing takes the next slot: with three in use, the count and the drawing's number
    // both become 4. The count stops at kDisegniArchivio.
    if (v.SlotUsati < TC_VET_BASE::kDisegniArchivio) ++v.SlotUsati;
    v.NumeroDisegno = v.SlotUsati;
    CaricaMolecolaNellEditor(v.Molecole(0).empty() ? nullptr : &v.Molecole(0).front());
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
    TitoloDisegnoClick();
}

void TFormMyCAD::CopiaDisegnoNellaLavagnaClick() {
    PaintVettoriale11.Modello().SalvaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
}

// Replaces the current drawing with the one in the temporary file. The number is put back
// afterwards because the drawing keeps its place in the archive, wherever the copied one came
// from.
void TFormMyCAD::IncollaDisegnoDallaLavagnaClick() {
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    const auto numero = v.NumeroDisegno;
    v.Azzera();
    v.RicaricaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
    v.NumeroDisegno = numero;
    v.LivelloCorrente = 0;
    CaricaMolecolaNellEditor(v.Molecole(0).empty() ? nullptr : &v.Molecole(0).front());
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
}

void TFormMyCAD::RuotaDisegnoClick() {
    PaintVettoriale11.Modello().RuotaTutto(90);
    // The script in the editor still describes the molecule before the turn; loading it again
    // writes the rotated one out as text.
    CaricaMolecolaNellEditor(MolecolaCorrente);
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
}

// Three ways to pan: Ctrl with the left button, the middle button, or the pan tool. With the tool
// active it is true even when no button is held, so MouseMove also checks FPanInCorso.
bool TFormMyCAD::InPan(Qt::MouseButtons tasti, Qt::KeyboardModifiers modificatori) const {
    return ((modificatori & Qt::ControlModifier) && (tasti & Qt::LeftButton)) ||
           (tasti & Qt::MiddleButton) || Strumento == kPan;
}

// Tests in order of priority: panning, then the zoom window, then the click on an entity. A press
// that pans or opens a window therefore never opens the properties.
void TFormMyCAD::MouseDown(int x, int y, Qt::MouseButton tasto, Qt::MouseButtons tasti,
                           Qt::KeyboardModifiers modificatori) {
    TPaintVettoriale1& p = PaintVettoriale11;
    if (InPan(tasti, modificatori)) {
        p.FPanInCorso = true;
        // A second button pressed in the middle of a pan must not move its reference point, or the
        // drawing would jump.
        if (!p.FPanMosso) UltimoX = x, UltimoY = y;
        return;
    }
    if (((modificatori & Qt::ShiftModifier) && (modificatori & Qt::AltModifier) &&
         tasto == Qt::LeftButton) ||
        Strumento == kFinestra) {
        finestraInCorso_ = true;
        p.InizioFinestra(x, y);
        return;
    }
    TC_VETTORIALE& v = p.Modello();
    // Relies on the last MouseMove, which stored in FUltimoPick what lay under the pointer.
    // Neither the left nor the right button is singled out, so both open the dialog on the entity.
    if (v.MolecolaSelezionata && v.EntitaSelezionata &&
        p.FUltimoPick == TPaintVettoriale1::kEntita &&
        p.FModoPick == TPaintVettoriale1::kModoPickEntita) {
        double u = 0;
        if (EseguiProprietaEntita(v.EntitaSelezionata, u, this)) {
            Tarato = true;
            // One measured line gives one factor, used for both axes.
            UnitaPerMetroX = UnitaPerMetroY = u;
            btnConfermaClick();
        }
    }
}

void TFormMyCAD::MouseMove(int x, int y, Qt::MouseButtons tasti,
                           Qt::KeyboardModifiers modificatori) {
    TPaintVettoriale1& p = PaintVettoriale11;
    if (InPan(tasti, modificatori)) {
        if (p.FPanInCorso) {
            // Moves the view by the step since the last event, not since the press: from (100, 80)
            // to (103, 78) the step is 3, -2. The position is stored right after, or the same step
            // would be added again.
            p.SpostaVista(x - UltimoX, y - UltimoY);
            UltimoX = x, UltimoY = y;
            p.FPanMosso = true;
        }
        return;
    }
    // While a zoom window is drawn, or its tool is active, no element is looked up.
    if (!finestraInCorso_ && Strumento != kFinestra) {
        p.FUltimoPick = p.CercaElemento(x, y, 0);
        double mx = 0, my = 0;
        if (p.SchermoAModello(x, y, mx, my)) {
            // The y is turned with 0.0 - my instead of -my, so that a zero stays a plain zero and
            // does not become negative zero.
            const auto testo = [](double valore) {
                return QString::fromStdString(FormattaNumero("###########.#", valore)).trimmed();
            };
            // In the DXF's own terms: its y grows upwards, the model's downwards.
            StatusBar1[0]->setText(testo(mx) + QStringLiteral(" , ") + testo(0.0 - my));
        } else {
            StatusBar1[0]->clear();
        }
    } else if (finestraInCorso_) {
        p.AggiornaFinestra(x, y);
    }
}

// Ends whatever the press began. All the flags are cleared in any case, so a press that led to
// nothing leaves no state for the next one.
void TFormMyCAD::MouseUp(int x, int y) {
    TPaintVettoriale1& p = PaintVettoriale11;
    if (finestraInCorso_) {
        finestraInCorso_ = false;
        p.FRiadatta = true;
        p.FineZoomFinestra(x, y);
    } else if (p.FPanMosso) {
        UltimoX = UltimoY = -1;
    }
    p.FPanInCorso = false;
    p.FPanMosso = false;
    p.FTrascinaVertice = false;
}

// Takes the mouse events of the view and runs them as commands. Returning true stops them there,
// so the widget's own handlers do not see them.
bool TFormMyCAD::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == Vista) {
        switch (evento->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(evento);
            const QPoint q = e->position().toPoint();
            // The lambda uses q and the event by reference, both valid only during this call.
            platform::RunCommand(
                [&] { MouseDown(q.x(), q.y(), e->button(), e->buttons(), e->modifiers()); });
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(evento);
            const QPoint q = e->position().toPoint();
            platform::RunCommand([&] { MouseMove(q.x(), q.y(), e->buttons(), e->modifiers()); });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(evento);
            const QPoint q = e->position().toPoint();
            platform::RunCommand([&] { MouseUp(q.x(), q.y()); });
            return true;
        }
        // Breaks instead of returning, so the view still gets its resize event; only the
        // remembered pan position is dropped.
        case QEvent::Resize:
            UltimoX = UltimoY = -1;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Runs the whole import for one drawing sheet and returns its outcome. Unless the user confirmed,
// esito comes back as built, with nothing else filled in.
EsitoImportazioneTavola ImportaDisegnoDXFTavola(const std::string& fileCopione, int tavola,
                                                std::size_t lunghezzaMassima, QWidget* parent) {
    const std::string dirTemp = DriveTvl ? DriveTvl->DIR_TEMP : std::string();
    const std::string dirDxf = DriveTvl ? DriveTvl->DIR_DXF : std::string();
    TFormMyCAD form(dirTemp, dirDxf, parent);
    // Stays 0 when the dialog is left with "Esci" or closed, and becomes 1 in btnConfermaClick.
    form.Tag = 0;
    // Set before the dialog runs, because CaricaMolecolaNellEditor writes each molecule's script
    // to this file.
    form.FileCopione = fileCopione;
    form.StatusBar1[1]->clear();
    TPaintVettoriale1& p = form.PaintVettoriale11;
    TC_VETTORIALE& v = p.Modello();
    v.RicaricaDisegnoTemp(0);
    p.SetMioMetaCaricato(true);
    p.FDisegnoAttivo = true;
    p.FRiadatta = true;
    form.setWindowTitle(QStringLiteral("Importazione disegno DXF per la TAVOLA ") +
                        QString::fromStdString(FormattaNumero("@#", tavola)));
    form.MolecolaCorrente =
        v.Molecole(v.LivelloCorrente).empty() ? nullptr : &v.Molecole(v.LivelloCorrente).front();
    form.MostraCampiMolecola();
    form.RiempiTabLivelli();
    // Comes before ModoLivelli(0), which restores what is saved here.
    v.SalvaTabellaLivelli();
    v.LivelloCorrente = 0;
    form.ModoLivelli(0);
    form.StatusBar1[2]->setText(
        QString::fromStdString(std::filesystem::path(v.NomeArchivio).replace_extension().string()));

    EsitoImportazioneTavola esito;
    platform::qt::RunDialog(form);
    if (form.Tag == 1) {
        esito.Confermato = true;
        // Cut to the length the caller can store. The limit counts bytes of the name, extension
        // included.
        esito.NomeDXF = form.NomeDXF.substr(0, lunghezzaMassima);
        // The same ratio used for the save. The X factor is enough, as calibration sets both axes
        // alike.
        esito.Scala = TFormMyCAD::kUnitaPerMetroTavola / form.UnitaPerMetroX;
        esito.MinX = v.Estensioni.MinX;
        esito.MaxY = v.Estensioni.MaxY;
    }
    // Runs with or without confirmation, and after the extents have been copied out of the model.
    p.Vuoto1();
    return esito;
}
