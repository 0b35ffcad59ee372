// The working window: creation, layout, the page mechanism, the start timer and the gate.

#include "ui/FormElabora.h"

#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "model/Stringhe.h"
#include "model/forms/DlgSetConfigur.h"
#include "platform/Clock.h"
#include "platform/Command.h"
#include "platform/Help.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/Form1.h"
#include "ui/FormDlgPartenza.h"
#include "ui/FormFlashEs.h"
#include "ui/PaintBoxSchema.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Page names of the notebooks.
const QString kPaginaDeriv = QStringLiteral("Deriv");
const QString kPaginaAnello = QStringLiteral("Anello");
const QString kPaginaTronco = QStringLiteral("Tronco");
const QString kPaginaCaldaia = QStringLiteral("Caldaia");

// Builds a stack with one framed page per name, in list order, so Deriv is index 0 and Caldaia
// index 3 in nbk1 and nbk3. Both notebooks use the same page names, so a lookup by object name has
// to start from the right notebook.
QStackedWidget* Notebook(QWidget* padre, const char* nome, const QStringList& pagine) {
    auto* nbk = new QStackedWidget(padre);
    nbk->setObjectName(QString::fromUtf8(nome));
    for (const QString& p : pagine) {
        auto* pagina = new QFrame(nbk);
        pagina->setObjectName(p);
        pagina->setFrameShape(QFrame::StyledPanel);
        pagina->setFrameShadow(QFrame::Sunken);
        // The page's controls scroll when the splitters make the page smaller than they are.
        auto* scorri = new QScrollArea(pagina);
        scorri->setWidgetResizable(true);
        scorri->setFrameShape(QFrame::NoFrame);
        // Created without a parent because setWidget hands it to the scroll area. Its name is the
        // page's plus a suffix, as in "DerivContenuto".
        auto* contenuto = new QWidget;
        contenuto->setObjectName(p + QStringLiteral("Contenuto"));
        scorri->setWidget(contenuto);
        auto* l = new QVBoxLayout(pagina);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(scorri);
        nbk->addWidget(pagina);
    }
    return nbk;
}

} // namespace

TFormElabora::TFormElabora(TForm1& cornice, QWidget* parent) : QWidget(parent), cornice_(cornice) {
    setObjectName(QStringLiteral("FormElabora"));
    setWindowTitle(QStringLiteral("finestra principale"));
    // -1 keeps the gate closed: commands registered as barred do nothing until Timer1Timer sets 0.
    Avvio = -1;
    RitornoTabella = false;
    Modificato = false;
    ProgettoModificato = false;
    ForzaAggiornamento = true;

    // The order matters: CreaPagine puts PanelToolBarElabora into the window's layout, and the
    // lines after these calls use menu actions that must exist by then.
    CreaBarraStrumenti();
    CreaPagine();
    CreaMenu();
    CollegaSchema();
    CollegaPagine();
    CollegaDistinta();
    CollegaCalcolo();
    CollegaScelte();
    CollegaComandi();
    CollegaPianta();

    // Both optional entries stay hidden when there is no DriveTvl to ask.
    VisualizzaFinestraparziali1->setVisible(DriveTvl && DriveTvl->ToolParzialiDer);
    CancellaDisegnoinpianta1->setVisible(DriveTvl && DriveTvl->DelDisegnoPianta);

    // Only created here; AvviaPartenza starts it.
    timer1_ = platform::CurrentClock().CreateTimer(platform::TimerKind::SingleShot,
                                                   [this] { Timer1Timer(); });
    resize(792, 591);
}

TFormElabora::~TFormElabora() {
    // Schema is a global that this destructor does not free, so it is detached here and keeps no
    // redraw hook or canvas once the window is gone.
    if (Schema) {
        Schema->Ridisegno = nullptr;
        Schema->Tela = nullptr;
    }
}

void TFormElabora::CreaPagine() {
    nbk1 = Notebook(this, "nbk1", {kPaginaDeriv, kPaginaAnello, kPaginaTronco, kPaginaCaldaia});
    nbk3 = Notebook(this, "nbk3", {kPaginaDeriv, kPaginaAnello, kPaginaTronco, kPaginaCaldaia});

    nbk2 = new QStackedWidget(this);
    nbk2->setObjectName(QStringLiteral("nbk2"));
    auto* pagina = new QWidget(nbk2);
    pagina->setObjectName(QStringLiteral("Schema"));
    nbk2->addWidget(pagina);
    // eventFilter takes the viewports of several tables when any filtered object is resized, so
    // those tables must exist before the first resize event arrives.
    pagina->installEventFilter(this);
    PaintSch = new PaintBoxSchema(pagina);
    PaintSch->ImpostaImmagine(&bitmap_);
    ScrollHor = new QScrollBar(Qt::Horizontal, pagina);
    ScrollHor->setObjectName(QStringLiteral("ScrollHor"));
    ScrollVer = new QScrollBar(Qt::Vertical, pagina);
    ScrollVer->setObjectName(QStringLiteral("ScrollVer"));
    for (QScrollBar* b : {ScrollHor, ScrollVer}) {
        b->setRange(0, 100);
        b->setValue(50);
        b->setSingleStep(3);
        b->setPageStep(10);
        b->hide();
    }

    panErrore = new QFrame(pagina);
    panErrore->setObjectName(QStringLiteral("panErrore"));
    // The selector names the panel because QLabel is itself a QFrame: a plain QFrame rule would
    // also put the background and border on lbErrore.
    panErrore->setStyleSheet(
        QStringLiteral("QFrame#panErrore { background: #d02020; border: 1px solid #801010; }"));
    lbErrore = new QLabel(QStringLiteral(" Errore"), panErrore);
    lbErrore->setObjectName(QStringLiteral("lbErrore"));
    lbErrore->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    lbErrore->setGeometry(2, 2, 110, 20);
    btnErrore = new QPushButton(QStringLiteral("?"), panErrore);
    btnErrore->setObjectName(QStringLiteral("btnErrore"));
    btnErrore->setGeometry(114, 2, 22, 20);
    panErrore->setGeometry(4, 4, 140, 24);
    panErrore->hide();

    panDescriCS = new QFrame(this);
    panDescriCS->setObjectName(QStringLiteral("panDescriCS"));
    // The cast holds because the object was created as a QFrame just above.
    static_cast<QFrame*>(panDescriCS)->setFrameShape(QFrame::StyledPanel);
    panDescriCS->setFixedHeight(AltezzaDescrizione);
    panDescriCS->hide();

    // The element page beside the schematic, over the lower page: the parts share the
    // window through splitters, from the design sizes.
    DivisoreOrizzontale = new QSplitter(Qt::Horizontal);
    DivisoreOrizzontale->setObjectName(QStringLiteral("DivisoreOrizzontale"));
    DivisoreOrizzontale->addWidget(nbk1);
    DivisoreOrizzontale->addWidget(nbk2);
    // Extra width goes to the schematic, while the element page keeps its own until the user moves
    // the divider.
    DivisoreOrizzontale->setStretchFactor(0, 0);
    DivisoreOrizzontale->setStretchFactor(1, 1);
    DivisoreOrizzontale->setChildrenCollapsible(false);
    auto* sotto = new QWidget;
    auto* colonna = new QVBoxLayout(sotto);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(2);
    colonna->addWidget(nbk3, 1);
    colonna->addWidget(panDescriCS);
    // Both splitters and sotto are created without a parent. They gain one when added: the
    // horizontal splitter and sotto to this splitter, and this splitter to the window's layout.
    DivisoreVerticale = new QSplitter(Qt::Vertical);
    DivisoreVerticale->setObjectName(QStringLiteral("DivisoreVerticale"));
    DivisoreVerticale->addWidget(DivisoreOrizzontale);
    DivisoreVerticale->addWidget(sotto);
    DivisoreVerticale->setStretchFactor(0, 1);
    DivisoreVerticale->setStretchFactor(1, 1);
    DivisoreVerticale->setChildrenCollapsible(false);
    // The splitters, not the pages' contents, decide the sizes.
    nbk1->setMinimumSize(200, 120);
    nbk2->setMinimumSize(100, 120);
    sotto->setMinimumSize(100, 80);
    auto* finestra = new QVBoxLayout(this);
    finestra->setContentsMargins(0, 0, 0, 0);
    finestra->setSpacing(0);
    finestra->addWidget(PanelToolBarElabora);
    finestra->addWidget(DivisoreVerticale, 1);

    CreaPaginaCaldaia();
    CreaPaginaTronco();
    CreaPaginaCollettore();
    // Registered as not barred, so the help on an error also works before the start menu has been
    // answered.
    Comando(btnErrore, false, [this] {
        platform::ShowHelp(100);
        RipristinaFuoco();
    });
}

std::vector<MenuGruppo> TFormElabora::MenuDaFondere() const {
    return {{mnuModifica, 1}, {mnuCalcola, 4}, {mnuRevisione, 5}, {mnuSchema, 5}, {mnuOpzioni, 6}};
}

// --- Layout ---

void TFormElabora::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    FormResize();
}

void TFormElabora::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // DisponiSchema draws nothing while the window is hidden, so a layout settled before the first
    // show still needs its picture made here.
    DisponiSchema();
}

bool TFormElabora::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::Resize && oggetto == nbk2->widget(0)) DisponiSchema();
    // The description columns follow the tables' own width: a table resized while the window
    // was behind another child (the bill editor, the archive) is fitted when it is shown.
    if (evento->type() == QEvent::Resize &&
        (oggetto == nbk3 || oggetto == tableInputDE->viewport() ||
         oggetto == tableAnelli->viewport() || oggetto == TableDerivAnelli->viewport()))
        AdattaColonne();
    // A click on the emitter's description picks another emitter.
    if (oggetto == lbDescriCS && Clic(oggetto, evento))
        platform::RunCommand([this] { Selezionacorposcaldante1Click(); });
    // True stops the event here. The click on the emitter's description above is acted on but not
    // consumed, so the label still receives it.
    if (ClickDatiGlobali(oggetto, evento)) return true;
    if (DoppioClickScelte(oggetto, evento)) return true;
    return QWidget::eventFilter(oggetto, evento);
}

// Turns a press and a release into one click. The press only records the object and returns false;
// the release counts if it comes to the same object with the pointer still inside it. In a double
// click Qt sends the second press as another event type, so the second release finds nothing
// recorded and no second click is reported.
bool TFormElabora::Clic(QObject* oggetto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease) return false;
    const auto* e = static_cast<QMouseEvent*>(evento);
    if (e->button() != Qt::LeftButton) return false;
    if (tipo == QEvent::MouseButtonPress) {
        premutoClic_ = oggetto;
        return false;
    }
    const bool premuto = premutoClic_ == oggetto;
    // Forgotten at each left release, so an old press cannot pair with a later release.
    premutoClic_ = nullptr;
    const auto* w = qobject_cast<QWidget*>(oggetto);
    return premuto && w && w->rect().contains(e->position().toPoint());
}

void TFormElabora::DisponiSchema() {
    QWidget* pagina = nbk2->widget(0);
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room is kept for both scroll bars even while they are hidden. A 400 by 300 page with bars of
    // 16 gives the drawing 384 by 284, and the lower bound stops a tiny page from giving a
    // negative size.
    const int lato = std::max(0, pagina->width() - barra);
    const int alto = std::max(0, pagina->height() - barra);
    // Resize, show and page events can all lead here for one change of layout, so a call with the
    // same size and an existing picture ends at once. An empty bitmap_ lets the call through even
    // when the size has not changed.
    if (PaintSch->size() == QSize(lato, alto) && !bitmap_.isNull()) return;
    PaintSch->setGeometry(0, 0, lato, alto);
    // Each bar overlaps the drawing's edge by one pixel; with the sizes above this one starts at x
    // 383.
    ScrollVer->setGeometry(lato - 1, 0, barra, alto);
    ScrollHor->setGeometry(0, alto - 1, lato, barra);
    panErrore->raise();
    // The picture is made for the size the user sees, not for a layout still settling.
    if (Schema && lato > 0 && isVisible()) {
        // The fit only shrinks: a drawing fitted to the box of a layout still settling starts
        // again from the natural scale, so that it is fitted to the box the user sees.
        Schema->ScalaX = 1.0;
        Schema->ScalaY = 1.0;
        // Drops the picture of the previous size before drawing. If it stays empty, the next call
        // tries again.
        bitmap_ = QImage();
        DisegnaSchema();
    }
}

void TFormElabora::FormResize() {
    // Painting is held back while the parts move, so the user does not see the steps in between;
    // it must be enabled again on every way out.
    setUpdatesEnabled(false);
    // Done at the first resize with a real height and not again, so that later resizes respect
    // dividers the user has moved.
    if (!splitterImpostato_ && height() > 0) {
        splitterImpostato_ = true;
        const int strumenti = PanelToolBarElabora->sizeHint().height();
        // The lower part gets what is left under the tool bar and the upper page. The bound of 1
        // keeps the size positive in a window shorter than those two.
        DivisoreVerticale->setSizes({AltezzaNbk2, std::max(1, height() - strumenti - AltezzaNbk2)});
        DivisoreOrizzontale->setSizes({LarghezzaNbk1, std::max(1, width() - LarghezzaNbk1)});
    }
    // Applies pending layout changes now, because DisponiSchema and AdattaColonne work from the
    // sizes of the widgets.
    if (layout()) layout()->activate();
    DisponiSchema();
    AdattaColonne();
    cornice_.FormResize();
    setUpdatesEnabled(true);
}

// --- Pages ---

void TFormElabora::MostraDatiGlobali() {
    // Without a plant the labels keep the text they have.
    if (!Impianto) return;
    const DatiImpianto& d = Impianto->DatiImpianto;
    dg_lbtm->setText(QString::fromStdString(FormattaNumero("###", d.TMandata)));
    dg_lbdt->setText(QString::fromStdString(FormattaNumero("###", d.SaltoTermico)));
    dg_lbIT->setText(QString::fromStdString(FormattaNumero("###", d.IndiceTubi)));
}

void TFormElabora::MostraVociAnelli(bool visibili) {
    for (QAction* a :
         {SeparatoreAnelli, InserisciNuovoAnello1, AccodaNuovoAnello1, CancellaAnello1})
        a->setVisible(visibili);
}

// --- Start ---

void TFormElabora::AvviaPartenza() {
    // Later calls do nothing, so the splash handling and the start menu come once in the life of
    // the window.
    if (partenzaAvviata_) return;
    partenzaAvviata_ = true;
    TFormFlashEs* splash = cornice_.FormFlashEs.get();
    if (splash && splash->isVisible()) {
        // A missing DriveTvl counts as 1. Case 0 leaves the splash up and starts its own timer at
        // 1000 ms, case 1 turns it into a normal window, case 2 destroys it, and other values
        // leave it as it is. After the reset splash points to a freed form, so it must not be used
        // below the switch.
        switch (DriveTvl ? DriveTvl->Flash : 1) {
        case 0:
            splash->Timer1().Start(1000);
            break;
        case 1:
            splash->RendiNormale();
            break;
        case 2:
            cornice_.FormFlashEs.reset();
            break;
        default:
            break;
        }
    }
    // Starts in every case, with or without a splash, so the menu follows about a second later.
    timer1_->Start(1000);
}

void TFormElabora::Timer1Timer() {
    timer1_->Stop();
    SceltePartenza attive;
    // Read when the timer fires, so the menu offers what the frame's commands allow at that
    // moment.
    attive.Apri = cornice_.Apri1->isEnabled();
    attive.Nuovo = cornice_.Nuovo1->isEnabled();
    attive.Cardo = cornice_.NuovoLeggiCARDO1->isEnabled();
    int scelta = 0;
    const bool scelto = EseguiDlgPartenza(scelta, attive, this);
    // The gate opens when the menu has closed, whatever the answer, and has to open before the
    // switch: btnApriClick and btnNuovoClick return at once while Avvio is -1, so setting it later
    // would lose the choice.
    Avvio = 0;
    if (!scelto) return;
    switch (scelta) {
    case TFormDlgPartenza::SceltaApri:
        btnApriClick();
        break;
    case TFormDlgPartenza::SceltaNuovo:
        btnNuovoClick();
        break;
    case TFormDlgPartenza::SceltaCardo:
        // Triggers the frame's action directly, as this class has no gated method in between.
        cornice_.NuovoLeggiCARDO1->trigger();
        break;
    default:
        break;
    }
}

// --- Commands ---

void TFormElabora::Comando(QAction* azione, bool sbarrato, std::function<void()> gestore) {
    platform::qt::ConnectCommand(azione, &QAction::triggered, this,
                                 [this, sbarrato, gestore = std::move(gestore)] {
                                     // Runs before the gate test, so even a command that is then
                                     // refused ends the table edits in progress; an accepted one
                                     // starts with them finished.
                                     TerminaModificheTabelle();
                                     if (sbarrato && Avvio == -1) return;
                                     gestore();
                                 });
}

// The button twin of the overload above, with the same order of steps; a change to the gate
// belongs in both. The handler is moved into the lambda, which keeps it after this call returns.
void TFormElabora::Comando(QAbstractButton* bottone, bool sbarrato, std::function<void()> gestore) {
    platform::qt::ConnectCommand(bottone, &QAbstractButton::clicked, this,
                                 [this, sbarrato, gestore = std::move(gestore)] {
                                     TerminaModificheTabelle();
                                     if (sbarrato && Avvio == -1) return;
                                     gestore();
                                 });
}

void TFormElabora::btnApriClick() {
    // Timer1Timer calls this method directly and not through Comando, so the gate is tested here
    // as well.
    if (Avvio == -1) return;
    cornice_.Apri1->trigger();
}

void TFormElabora::btnNuovoClick() {
    if (Avvio == -1) return;
    cornice_.Nuovo1->trigger();
}

void TFormElabora::Default1Click() {
    if (Avvio == -1) return;
    // Configurazioni is dereferenced without a test, so it must exist before this command can run.
    EseguiDlgSetConfigur(*Configurazioni, this);
    RipristinaFuoco();
}
