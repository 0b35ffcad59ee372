/*
 * Builds and runs the plan drawing window: menus, tool strip, sheet and element lists, branch
 * panels and the vector surface. The constructor leaves its commands off; the first show or
 * activation starts a one-shot timer, whose handler loads the sheet, then sets caricato_ and
 * switches the commands on. Element i of Indice lives on layer i + 1 of the model and is entry i
 * of cmbListaCT, and the code that picks an element by list, tab or point relies on that
 * alignment. Three flags steer the flow: riempimento_ mutes the lists while code fills them,
 * FBloccaRidisegno holds back painting during a load, and uscito_ shuts the commands once the
 * window is being left. Loading a sheet goes from the element list to the background, the drawings
 * and the active element, in that order.
 */
#include "plan/forms/FormDraw3D2D.h"

#include "drawing/view/FormViewBirds.h"
#include "drawing/view/VistaVettoriale.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/OpzioniPianta.h"
#include "model/RandomFile.h"
#include "model/Stringhe.h"
#include "plan/forms/CornicePianta.h"
#include "plan/forms/DlgRotazioneTerminale.h"
#include "plan/forms/FormVistaAerea.h"
#include "platform/Command.h"
#include "platform/Messaggi.h"
#include "platform/qt/ConnectCommand.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The hourglass while a sheet loads.
class Clessidra {
public:
    // Qt stacks override cursors, so each set needs exactly one restore; tying the pair to an
    // object's life restores the pointer also when a load throws.
    Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away one set by somebody else.
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};

// Painting stopped for a block of work, allowed again however it ends.
class PitturaFerma {
public:
    // The flag is a plain on/off value, not a count: were two of these nested, the end of the
    // inner one would allow painting while the outer block still works.
    explicit PitturaFerma(TPaintVettoriale& p) : p_(p) { p_.FBloccaRidisegno = true; }
    ~PitturaFerma() { p_.FBloccaRidisegno = false; }
    PitturaFerma(const PitturaFerma&) = delete;
    PitturaFerma& operator=(const PitturaFerma&) = delete;

private:
    TPaintVettoriale& p_;
};

// The stem of the project's drawing archive. Loading and saving both take it from here, so they
// meet on the same files. The two parts are joined as they are: no separator is added.
std::string BaseDisegni() {
    return DriveTvl->DIR_LAVORI + Edificio->NomeProgetto;
}

// Turns the element type into the mode AssociaSchema expects. A type that is neither manifold
// (Collettore) nor trunk (Tronco) is treated as a generator.
int ModoSchema(std::uint8_t tipo) {
    switch (tipo) {
    case RecElementoSchema::Collettore:
        return TC_VETTORIALE::kSchemaCollettore;
    case RecElementoSchema::Tronco:
        return TC_VETTORIALE::kSchemaTronco;
    default:
        return TC_VETTORIALE::kSchemaGeneratore;
    }
}

// The hint serves both as tooltip and as status bar text. The parent owns the button, so callers
// keep a plain pointer.
QToolButton* Pulsante(QWidget* parent, const char* nome, const char* testo, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromUtf8(nome));
    b->setText(QString::fromUtf8(testo));
    b->setToolTip(QString::fromUtf8(hint));
    b->setStatusTip(QString::fromUtf8(hint));
    b->setAutoRaise(true);
    return b;
}

} // namespace

// The two flags are tested when the command fires, not when it is connected. That lets the
// constructor wire everything before the first load, and a shortcut pressed during the load or
// after leaving is dropped.
template <typename F> void TFormDraw3D2D::Comando(QAction* azione, F gestore) {
    platform::qt::ConnectCommand(azione, &QAction::triggered, this, [this, gestore]() mutable {
        if (caricato_ && !uscito_) gestore();
    });
}

// Bound to clicked, which setChecked does not emit, so code can change a tool button's checked
// state without running its command.
template <typename F> void TFormDraw3D2D::Comando(QToolButton* pulsante, F gestore) {
    platform::qt::ConnectCommand(pulsante, &QToolButton::clicked, this, [this, gestore]() mutable {
        if (caricato_ && !uscito_) gestore();
    });
}

// The initialiser of trascinamento_ dereferences Indice, so Indice must be declared before it in
// the class, whatever order is written here. The global project, settings and clipboard objects
// are dereferenced below and have to exist before the window is built.
TFormDraw3D2D::TFormDraw3D2D(CornicePianta& cornice, QWidget* parent)
    : QWidget(parent), Indice(std::make_unique<TC_SCHEMA_SUP>()), cornice_(cornice),
      trascinamento_(PaintVettoriale1, *Indice) {
    // Made in the body, not in the initialiser list, and before ApplicaOpzioni, which writes the
    // legend options into it.
    Modifica =
        std::make_unique<ModificaPianta>(PaintVettoriale1, *Indice, *LavagnaMateriali, *this);
    // Its temporary drawing file is DIR_TEMP + "layer.tmp".
    Tavole = std::make_unique<TavoleCAD>(PaintVettoriale1.Modello(), *Edificio, *DriveTvl);
    setObjectName(QStringLiteral("FormDraw3D2D"));
    setWindowTitle(QStringLiteral("Disegno dello schema in pianta"));
    // Menus and tools come before CollegaComandi, which connects the actions and buttons these two
    // create.
    CreaMenu();
    CreaStrumenti();
    CollegaComandi();

    // 1. Flags, and the text and rectangle commands by the settings.
    PrimaAttivazione = false;
    // Visibility is settled once here; AbilitaComandi asks the same two settings again when it
    // switches the commands on, so both places must agree.
    const bool testo = DriveTvl && DriveTvl->DlgSetText;
    const bool rettangolo = DriveTvl && DriveTvl->DlgSetRect;
    BtnStrumento[Testo]->setVisible(testo);
    ModificaTesto1->setVisible(testo);
    ModificaRettangolo1->setVisible(rettangolo);

    // 2. Tool 1.
    SelectBtnClick(SpostaSchema);

    // 3. Double-line spacing and fan-coil diagonals.
    TC_VETTORIALE& v = PaintVettoriale1.Modello();
    const double distanza = Edificio->DatiEdificio.OpzioniStampa2D.DistanzaARTubo;
    // A spacing that is zero, negative, infinite or not a number leaves the surface with the value
    // it already has.
    if (std::isfinite(distanza) && distanza > 0) PaintVettoriale1.FSemiLarghezza = distanza;
    v.DiagonaliVentilconvettori = DriveTvl->DisegnoDiagonaliVentil ? 1 : 0;

    // 4. Options.
    ApplicaOpzioni();

    // 5. The 3D view.
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    // The angles go to the surface and to the label from the same options, so the text matches the
    // view: a rotation of 30 and an elevation of 45 read "R= 30  E= 45".
    PaintVettoriale1.ImpostaVista3D(o.Rotazione3D, o.Prospettiva3D, o.Elevazione3D, o.TerzoAngolo3D,
                                    (o.Pittore3D != 0));
    lblAngoli3D->setText(QStringLiteral("R= %1  E= %2").arg(o.Rotazione3D).arg(o.Elevazione3D));

    // 6. Nothing works until the first load.
    AbilitaComandi(false);
    AggiornaBarraStato();
    // Only created here; FormActivate starts it. The callback holds this, which is why the
    // destructor drops the timer before anything else.
    Timer1 = platform::CurrentClock().CreateTimer(platform::TimerKind::SingleShot,
                                                  [this] { Timer1Timer(); });
}

TFormDraw3D2D::~TFormDraw3D2D() {
    // The first to go, so that its callback cannot run on a window half taken down.
    Timer1.reset();
    // These pointers are null when Lascia has already handed the windows to deleteLater, and
    // deleting null does nothing.
    delete FormVistaAerea.data();
    delete DlgRotazioneTerminale.data();
    // The overview borrows the model: it lets it go before the surface does.
    if (FormViewBirds && FormViewBirds->Superficie() == &PaintVettoriale1) {
        FormViewBirds->ScollegaDisegno();
        delete FormViewBirds.data();
    }
    // Vista draws PaintVettoriale1, a member of this class. Left to Qt, it would be deleted in the
    // QWidget destructor, after the members are gone, so it is taken down by hand while they still
    // exist. The filter goes first, so that no event of the dying view comes back to this object.
    Vista->removeEventFilter(this);
    delete Vista;
}

// An entry added here also needs its Comando in CollegaComandi or CollegaModifiche, or it does
// nothing, and a place in the list of AbilitaComandi, or it stays enabled before the first load.
void TFormDraw3D2D::CreaMenu() {
    // The default key is an empty sequence, so an entry without a shortcut simply gets none.
    auto voce = [this](QMenu* menu, const char* nome, const char* testo,
                       const QKeySequence& tasto = {}) {
        QAction* a = menu->addAction(QString::fromUtf8(testo));
        a->setObjectName(QString::fromUtf8(nome));
        a->setShortcut(tasto);
        return a;
    };
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    Salva1 = voce(mnuFile, "Salva1", "Salva", Qt::Key_F4);
    mnuFile->addSeparator();
    ImportaTavolaDXF1 = voce(mnuFile, "ImportaTavolaDXF1", "Importa TAVOLA DXF");
    EsportaDXF1 = voce(mnuFile, "EsportaDXF1", "Esporta Schema in pianta DXF");
    SalvaAnimazione1 = voce(mnuFile, "SalvaAnimazione1", "Salva Animazione");
    SalvaAnimazione1->setVisible(false);
    mnuFile->addSeparator();
    Associa1 = voce(mnuFile, "Associa1", "Associa elementi --> TAVOLE", Qt::Key_F9);
    Opzioni1 = voce(mnuFile, "Opzioni1", "Opzioni");
    mnuFile->addSeparator();
    Esci1 = voce(mnuFile, "Esci1", "&Esci");

    mnuModifica = new QMenu(QStringLiteral("&Modifica"), this);
    mnuModifica->setObjectName(QStringLiteral("mnuModifica"));
    Annulla1 = voce(mnuModifica, "Annulla1", "Annulla/Ripristina");
    mnuModifica->addSeparator();
    CopiaElemento1 = voce(mnuModifica, "CopiaElemento1", "Copia elemento nella lavagna");
    IncollaElemento1 = voce(mnuModifica, "IncollaElemento1", "Incolla elemento dalla lavagna");
    CopiaTavola1 = voce(mnuModifica, "CopiaTavola1", "Copia tavola nella lavagna");
    IncollaTavola1 = voce(mnuModifica, "IncollaTavola1", "Incolla tavola dalla lavagna");
    mnuModifica->addSeparator();
    SchemaIniziale1 = voce(mnuModifica, "SchemaIniziale1",
                           "Nuovo schema elemento: (ragno / rastrello) ... di default ");
    Etichetta1 = voce(mnuModifica, "Etichetta1", "Inserisce/Cancella Etichetta elemento");
    SganciaTutte1 = voce(mnuModifica, "SganciaTutte1", "Sgancia tutte le derivazioni");
    RuotaElemento1 = voce(mnuModifica, "RuotaElemento1", "Ruota elemento");
    SpecchiaOrizzontale1 =
        voce(mnuModifica, "SpecchiaOrizzontale1", "Specchia elemento (asse orizzontale)");
    SpecchiaVerticale1 =
        voce(mnuModifica, "SpecchiaVerticale1", "Specchia elemento (asse verticale)");
    mnuModifica->addSeparator();
    ModificaRettangolo1 =
        voce(mnuModifica, "ModificaRettangolo1", "Modifica Rettangolo", Qt::Key_F8);
    ModificaTesto1 = voce(mnuModifica, "ModificaTesto1", "Modifica Testo", Qt::Key_F7);
    CommutaPannello1 = voce(mnuModifica, "CommutaPannello1", "Commuta Pannello/Corpo scaldante",
                            QKeySequence(Qt::CTRL | Qt::Key_F9));
    CommutaPannelloL1 = voce(mnuModifica, "CommutaPannelloL1", "Commuta Pannello L",
                             QKeySequence(Qt::SHIFT | Qt::Key_F9));
    // Hidden but still connected, to handlers that do nothing.
    CommutaPannello1->setVisible(false);
    CommutaPannelloL1->setVisible(false);

    mnuVisualizza = new QMenu(QStringLiteral("&Visualizza"), this);
    mnuVisualizza->setObjectName(QStringLiteral("mnuVisualizza"));
    ZoomPiu1 = voce(mnuVisualizza, "ZoomPiu1", "Zoom +");
    ZoomMeno1 = voce(mnuVisualizza, "ZoomMeno1", "Zoom -");
    Centra1 = voce(mnuVisualizza, "Centra1", "Centra");
    VedutaAerea1 = voce(mnuVisualizza, "VedutaAerea1", "Veduta aerea", Qt::Key_F2);
    N3D1 = voce(mnuVisualizza, "N3D1", "3D");
    N3D1->setVisible(false);
    mnuVisualizza->addSeparator();
    TavolaVisibile1 = voce(mnuVisualizza, "TavolaVisibile1", "Tavola visibile/invisibile");

    // The context menu: its entries are wired like the others, and no button or menu bar entry
    // opens it in this method.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Rad90 = voce(PopupMenu1, "Rad90", "Rad +90");
    Rad180 = voce(PopupMenu1, "Rad180", "Rad +180");
    Rad270 = voce(PopupMenu1, "Rad270", "Rad +270");
    RadPiuMeno = voce(PopupMenu1, "RadPiuMeno", "Rad  +/- ......");
    SpecchioValvola1 = voce(PopupMenu1, "SpecchioValvola1", "Specchio valvola");
    PopupMenu1->addSeparator();
    Inseriscivertice1 = voce(PopupMenu1, "Inseriscivertice1", "Inserisci vertice");
    Cancellavertice1 = voce(PopupMenu1, "Cancellavertice1", "Cancella vertice");
    PopupMenu1->addSeparator();
    Sganciaderivazione1 = voce(PopupMenu1, "Sganciaderivazione1", "Sgancia derivazione");
    Cancellalegenda1 = voce(PopupMenu1, "Cancellalegenda1", "Cancella legenda");
    Modificarettangolo2 = voce(PopupMenu1, "Modificarettangolo2", "Modifica rettangolo");
}

// Stacks three rows: the tool strip, the line with sheet, element, DXF name and layer tabs, and
// the body with the branch panels to the left of the drawing. Only the body has a stretch factor,
// so it takes the spare height.
void TFormDraw3D2D::CreaStrumenti() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PanelStrumenti = new QWidget(this);
    PanelStrumenti->setObjectName(QStringLiteral("PanelStrumenti"));
    auto* riga = new QHBoxLayout(PanelStrumenti);
    riga->setContentsMargins(2, 2, 2, 2);
    riga->setSpacing(1);
    QWidget* p = PanelStrumenti;
    btnSalvaCAD = Pulsante(p, "btnSalvaCAD", "Salva", "salva");
    btnImportPianta = Pulsante(p, "btnImportPianta", "DXF", "importa tavola DXF");
    btnVistaAereaSchema =
        Pulsante(p, "btnVistaAereaSchema", "Associa", "associa elementi --> piante");
    btnOpzioniAssociaDer = Pulsante(p, "btnOpzioniAssociaDer", "Opzioni", "opzioni legenda");
    btnEsci = Pulsante(p, "btnEsci", "Esci", "Esci dallo schema");
    btnZoomIn = Pulsante(p, "btnZoomIn", "+", "zoom +");
    btnZoomOut = Pulsante(p, "btnZoomOut", "-", "zoom -");
    btnCentraSchema = Pulsante(p, "btnCentraSchema", "[ ]", "Zoom completo");
    btnVistaBird = Pulsante(p, "btnVistaBird", "Aerea", "veduta aerea");
    btnOnPiano = Pulsante(p, "btnOnPiano", "P+", "piano visibile");
    btnOffPiano = Pulsante(p, "btnOffPiano", "P-", "piano invisibile");
    btnVerde = Pulsante(p, "btnVerde", "D+", "derivazioni visibili");
    btnNascondi = Pulsante(p, "btnNascondi", "D-", "derivazioni nascoste");
    for (QToolButton* b : {btnVerde, btnNascondi}) b->setCheckable(true);
    btnVerde->setChecked(true);
    struct Strumento {
        std::uint8_t tag;
        const char* nome;
        const char* testo;
        const char* hint;
        CursoreVettoriale icona;
    };
    // The tag is the key of each tool: it is the index in BtnStrumento and the argument
    // SelectBtnClick gets. A new tool needs a tag of its own that fits in that array.
    const Strumento strumenti[] = {
        {Seleziona, "SelectBtn", "Sel", "Seleziona", CursoreVettoriale::Predefinito},
        {SpostaSchema, "btnSpostaSchema", "", "Sposta tutto lo schema",
         CursoreVettoriale::MuoviImpianto},
        {Pan, "btnPan", "", "pan (muovi area disegno)", CursoreVettoriale::ManoPan},
        {ZoomDinamico, "btnZoomDinamico", "", "Zoom dinamico", CursoreVettoriale::ZoomDinamico},
        {ZoomFinestra, "btnZoomFinestra", "", "Zoom finestra", CursoreVettoriale::ZoomRettangolo},
        {ScambiaTerminali, "btnScambia", "", "Scambia terminali", CursoreVettoriale::Scambia},
        {SpostaElemento, "btnSpostaElemento", "", "Sposta elemento attivo",
         CursoreVettoriale::MuoviSchema},
        {Testo, "btnTesto", "T", "Inserisci testo", CursoreVettoriale::Predefinito},
    };
    for (const Strumento& s : strumenti) {
        QToolButton* b = Pulsante(p, s.nome, s.testo, s.hint);
        b->setCheckable(true);
        b->setProperty("Tag", s.tag);
        // Tools with a cursor of their own show its picture and carry an empty text; those with
        // the default cursor have no icon and rely on their text, such as "Sel" or "T".
        if (s.icona != CursoreVettoriale::Predefinito)
            b->setIcon(QIcon(VistaVettoriale::CursoreQt(s.icona).pixmap()));
        // Stored by tag, so the row later shows the tools in tag order, not in the order of the
        // table above. A tag without a tool leaves no button, hence the null checks in the loops
        // over this array.
        BtnStrumento[s.tag] = b;
    }
    btnAnnulla = Pulsante(p, "btnAnnulla", "Annulla", "Annulla/Ripristina");
    btnSchemaIniziale = Pulsante(p, "btnSchemaIniziale", "Nuovo", "schema iniziale collettore");
    BtnAutoLabel = Pulsante(p, "BtnAutoLabel", "Etic.", "Etichettatura");
    btnRuota = Pulsante(p, "btnRuota", "Ruota", "Ruota schema");
    btnSpecchioV = Pulsante(p, "btnSpecchioV", "|", "Specchio verticale");
    btnSpecchioO = Pulsante(p, "btnSpecchioO", "_", "Specchio orizzontale");
    cmbAngoloRotazione = new QComboBox(p);
    cmbAngoloRotazione->setObjectName(QStringLiteral("cmbAngoloRotazione"));
    // Editable, so an angle outside the list can be typed. The rotate command therefore reads the
    // text, not the index.
    cmbAngoloRotazione->setEditable(true);
    cmbAngoloRotazione->addItems({QStringLiteral("-90"), QStringLiteral("-180"),
                                  QStringLiteral("-270"), QStringLiteral("90"),
                                  QStringLiteral("180"), QStringLiteral("270")});
    btnCopiaElemento = Pulsante(p, "btnCopiaElemento", "Copia", "Copia elemento nella lavagna");
    btnIncollaElemento =
        Pulsante(p, "btnIncollaElemento", "Incolla", "Incolla elemento dalla lavagna");
    btnCopiaTavola = Pulsante(p, "btnCopiaTavola", "Copia T.", "Copia tavola nella lavagna");
    btnIncollaTavola =
        Pulsante(p, "btnIncollaTavola", "Incolla T.", "Incolla tavola dalla lavagna");
    btn3D = Pulsante(p, "btn3D", "3D", "3D");
    btn2D = Pulsante(p, "btn2D", "2D", "2D");
    btnCAD = Pulsante(p, "btnCAD", "CAD", "CAD");
    for (QToolButton* b : {btn3D, btn2D, btnCAD}) b->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{
             btnSalvaCAD, btnImportPianta, btnVistaAereaSchema, btnOpzioniAssociaDer, btnEsci,
             btnZoomIn, btnZoomOut, btnCentraSchema, btnVistaBird, btnOnPiano, btnOffPiano,
             btnVerde, btnNascondi})
        riga->addWidget(w);
    for (QToolButton* b : BtnStrumento)
        if (b) riga->addWidget(b);
    for (QWidget* w : std::initializer_list<QWidget*>{
             btnAnnulla, btnSchemaIniziale, BtnAutoLabel, btnRuota, cmbAngoloRotazione,
             btnSpecchioV, btnSpecchioO, btnCopiaElemento, btnIncollaElemento, btnCopiaTavola,
             btnIncollaTavola, btn3D, btn2D, btnCAD})
        riga->addWidget(w);
    riga->addStretch();
    layout->addWidget(PanelStrumenti);

    auto* seconda = new QWidget(this);
    auto* riga2 = new QHBoxLayout(seconda);
    riga2->setContentsMargins(2, 0, 2, 0);
    cmbPiani = new QComboBox(seconda);
    cmbPiani->setObjectName(QStringLiteral("cmbPiani"));
    cmbPiani->setMinimumContentsLength(10);
    cmbListaCT = new QComboBox(seconda);
    cmbListaCT->setObjectName(QStringLiteral("cmbListaCT"));
    cmbListaCT->setToolTip(QStringLiteral("Tratto attivo"));
    cmbListaCT->setMinimumContentsLength(22);
    lblNomeDXF = new QLabel(QStringLiteral("< nome File DXF >"), seconda);
    lblNomeDXF->setObjectName(QStringLiteral("lblNomeDXF"));
    // A QLabel has no clicked signal; the filter lets the form see the mouse events on the file
    // name.
    lblNomeDXF->installEventFilter(this);
    TabSetLivelli = new QTabBar(seconda);
    TabSetLivelli->setObjectName(QStringLiteral("TabSetLivelli"));
    TabSetLivelli->setExpanding(false);
    TabSetLivelli->setUsesScrollButtons(true);
    Panel3D = new QWidget(seconda);
    Panel3D->setVisible(false);
    lblAngoli3D = new QLabel(Panel3D);
    riga2->addWidget(cmbPiani);
    riga2->addWidget(cmbListaCT);
    riga2->addWidget(lblNomeDXF);
    riga2->addWidget(TabSetLivelli, 1);
    riga2->addWidget(Panel3D);
    layout->addWidget(seconda);

    auto* corpo = new QWidget(this);
    auto* riga3 = new QHBoxLayout(corpo);
    riga3->setContentsMargins(0, 0, 0, 0);
    riga3->setSpacing(0);
    PanelDerivazioni = new QWidget(corpo);
    PanelDerivazioni->setObjectName(QStringLiteral("PanelDerivazioni"));
    PanelDerivazioni->setFixedWidth(150);
    auto* colonna = new QVBoxLayout(PanelDerivazioni);
    colonna->setContentsMargins(2, 2, 2, 2);
    colonna->setSpacing(2);
    // The arrays count from 0, while names, tags and branch numbers count from 1: k = 0 gives
    // "Panel1" with tag 1 and holds branch 1.
    for (int k = 0; k < PannelliDerivazione; ++k) {
        auto* f = new QFrame(PanelDerivazioni);
        f->setObjectName(QStringLiteral("Panel%1").arg(k + 1));
        f->setProperty("Tag", k + 1);
        f->setAutoFillBackground(true);
        auto* l = new QVBoxLayout(f);
        l->setContentsMargins(3, 1, 3, 1);
        l->setSpacing(0);
        EtichetteSopra[static_cast<std::size_t>(k)] = new QLabel(f);
        EtichetteSotto[static_cast<std::size_t>(k)] = new QLabel(f);
        l->addWidget(EtichetteSopra[static_cast<std::size_t>(k)]);
        l->addWidget(EtichetteSotto[static_cast<std::size_t>(k)]);
        // Hidden until MostraPannelliDerivazioni finds a manifold with that many branches.
        f->setVisible(false);
        // The panel and its labels start its drag.
        for (QWidget* w : {static_cast<QWidget*>(f),
                           static_cast<QWidget*>(EtichetteSopra[static_cast<std::size_t>(k)]),
                           static_cast<QWidget*>(EtichetteSotto[static_cast<std::size_t>(k)])}) {
            // The same number goes on the frame and on both labels, so the filter learns the
            // branch from whichever of the three the mouse is over.
            w->setProperty("PannelloDerivazione", k + 1);
            w->installEventFilter(this);
        }
        Pannelli[static_cast<std::size_t>(k)] = f;
        colonna->addWidget(f);
        // Reads the frame and the labels back from the arrays, so it must follow their filling.
        DeselezionaPannello(k + 1);
    }
    colonna->addStretch();
    Vista = new VistaVettoriale(PaintVettoriale1, corpo);
    Vista->setObjectName(QStringLiteral("PaintVettoriale1"));
    Vista->installEventFilter(this);
    // With this policy Qt sends right-button presses to the view as ordinary mouse events and
    // raises no context menu by itself, so the form decides when one opens.
    Vista->setContextMenuPolicy(Qt::PreventContextMenu);
    riga3->addWidget(PanelDerivazioni);
    riga3->addWidget(Vista, 1);
    layout->addWidget(corpo, 1);
}

// Each pair of menu entry and button ends in the same handler, and the number passed tells the
// variants apart: btnOnPianoClick gets 0 from the menu and "P+" and 1 from "P-", btnVerdeClick
// gets 0 to show the branches and 2 to hide them.
void TFormDraw3D2D::CollegaComandi() {
    Comando(Salva1, [this] { btnSalvaCADClick(); });
    Comando(btnSalvaCAD, [this] { btnSalvaCADClick(); });
    Comando(Esci1, [this] { Esci1Click(); });
    Comando(btnEsci, [this] { Esci1Click(); });
    Comando(ZoomPiu1, [this] { btnZoomInClick(); });
    Comando(btnZoomIn, [this] { btnZoomInClick(); });
    Comando(ZoomMeno1, [this] { btnZoomOutClick(); });
    Comando(btnZoomOut, [this] { btnZoomOutClick(); });
    Comando(Centra1, [this] { btnCentraSchemaClick(); });
    Comando(btnCentraSchema, [this] { btnCentraSchemaClick(); });
    Comando(VedutaAerea1, [this] { btnVistaBirdClick(); });
    Comando(btnVistaBird, [this] { btnVistaBirdClick(); });
    Comando(N3D1, [this] { N3D1Click(1); });
    Comando(btn3D, [this] { N3D1Click(1); });
    Comando(btn2D, [this] { N3D1Click(0); });
    Comando(TavolaVisibile1, [this] { btnOnPianoClick(0); });
    Comando(btnOnPiano, [this] { btnOnPianoClick(0); });
    Comando(btnOffPiano, [this] { btnOnPianoClick(1); });
    Comando(btnVerde, [this] { btnVerdeClick(0); });
    Comando(btnNascondi, [this] { btnVerdeClick(2); });
    Comando(Modificarettangolo2, [this] { ModificaRettangoloClick(); });
    CollegaModifiche();
    // Switch the panel and the emitter: nothing.
    Comando(CommutaPannello1, [] {});
    Comando(CommutaPannelloL1, [] {});
    for (QToolButton* b : BtnStrumento)
        if (b) {
            // The tag is read once, at connection: changing the property later would not change
            // the tool that the button selects.
            const int tag = b->property("Tag").toInt();
            Comando(b, [this, tag] { SelectBtnClick(tag); });
        }
    // activated comes from a choice by the user, not from setCurrentIndex. It also comes when the
    // present entry is chosen again, so picking the same sheet reloads it.
    platform::qt::ConnectCommand(cmbPiani, &QComboBox::activated, this, [this] {
        if (caricato_ && !riempimento_) cmbPianiChange();
    });
    platform::qt::ConnectCommand(cmbListaCT, &QComboBox::activated, this, [this] {
        if (caricato_ && !riempimento_) cmbListaCTChange();
    });
    // Unlike the combos' signal, currentChanged also fires when code adds, removes or selects
    // tabs. Without the riempimento_ test, filling the tab bar would activate elements halfway
    // through a load.
    platform::qt::ConnectCommand(TabSetLivelli, &QTabBar::currentChanged, this, [this](int t) {
        if (caricato_ && !riempimento_) TabSetLivelliChange(t);
    });
}

void TFormDraw3D2D::CollegaModifiche() {
    // The handlers below keep a reference to this object, so Modifica must not be replaced by
    // another one once they are connected.
    ModificaPianta& m = *Modifica;
    // A menu item and its button run the same command.
    const auto entrambi = [this](QAction* a, QToolButton* b, auto f) {
        Comando(a, f);
        Comando(b, f);
    };
    // A function and not a value, so the combo is read at each click and not once at connection.
    const auto angolo = [this] { return cmbAngoloRotazione->currentText().toStdString(); };
    entrambi(RuotaElemento1, btnRuota, [&m, angolo] { m.RuotaElementoTesto(angolo()); });
    // The terminal's angle and the mirror's axis are the command's Tag.
    const auto ruota = [this, &m](QAction* a, int angolo) {
        // The property only labels the action; the handler works with the angle it captured.
        a->setProperty("Tag", angolo);
        Comando(a, [&m, angolo] { m.RuotaTerminaleSelezionato(angolo); });
    };
    ruota(Rad90, 90);
    ruota(Rad180, 180);
    ruota(Rad270, 270);
    Comando(RadPiuMeno, [this] { Rad1Click(); });
    SpecchioValvola1->setProperty("Tag", 1);
    Comando(SpecchioValvola1, [&m] { m.SpecchiaValvola(); });
    // The parameter is generic because Comando has one overload for actions and one for buttons,
    // and the mirrors exist as both. The axis is -1 for horizontal and 1 for vertical, and each
    // button must carry the value of its menu entry.
    const auto specchia = [this, &m](auto* comando, int asse) {
        comando->setProperty("Tag", asse);
        Comando(comando, [&m, asse] { m.SpecchiaElemento(asse); });
    };
    specchia(SpecchiaOrizzontale1, -1);
    specchia(SpecchiaVerticale1, 1);
    specchia(btnSpecchioV, 1);
    specchia(btnSpecchioO, -1);
    Comando(Inseriscivertice1, [&m] { m.InserisciVertice(); });
    Comando(Cancellavertice1, [&m] { m.CancellaVertice(); });
    Comando(Sganciaderivazione1, [&m] { m.SganciaDerivazione(); });
    Comando(SganciaTutte1, [&m] { m.SganciaTutteDerivazioni(); });
    entrambi(Etichetta1, BtnAutoLabel, [&m] { m.EtichettaElemento(); });
    Comando(Cancellalegenda1, [&m] { m.CancellaLegenda(); });
    entrambi(SchemaIniziale1, btnSchemaIniziale, [&m] { m.NuovoSchemaElemento(); });
    entrambi(CopiaElemento1, btnCopiaElemento, [&m] { m.CopiaElementoNellaLavagna(); });
    entrambi(IncollaElemento1, btnIncollaElemento, [&m] { m.IncollaDallaLavagna(); });
    entrambi(Annulla1, btnAnnulla, [this] { AnnullaClick(); });
    Comando(ModificaRettangolo1, [this] { ModificaRettangolo1Click(); });
    Comando(ModificaTesto1, [this] { ModificaTesto1Click(); });

    entrambi(ImportaTavolaDXF1, btnImportPianta, [this] { CAD1Click(); });
    Comando(EsportaDXF1, [this] { EsportaDXF1Click(); });
    Comando(SalvaAnimazione1, [this] { SalvaAnimazione1Click(); });
    entrambi(CopiaTavola1, btnCopiaTavola, [this] { btnCopiaTavolaClick(); });
    entrambi(IncollaTavola1, btnIncollaTavola, [this] { btnIncollaTavolaClick(); });
    Comando(btnCAD, [this] { btnCADClick(); });
    entrambi(Associa1, btnVistaAereaSchema, [this] { btnVistaAereaSchemaClick(); });
    entrambi(Opzioni1, btnOpzioniAssociaDer, [this] { btnOpzioniAssociaDerClick(); });
}

// Called with false by the constructor and with true after the first load. The broad switches come
// first and the exceptions after them, so the order matters: the lines on settings and empty lists
// correct what the first loop has set.
void TFormDraw3D2D::AbilitaComandi(bool abilita) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{PanelStrumenti, cmbPiani, cmbListaCT, TabSetLivelli})
        w->setEnabled(abilita);
    for (QAction* a : {Salva1,
                       Esci1,
                       ZoomPiu1,
                       ZoomMeno1,
                       Centra1,
                       VedutaAerea1,
                       N3D1,
                       TavolaVisibile1,
                       CommutaPannello1,
                       CommutaPannelloL1,
                       Modificarettangolo2,
                       ImportaTavolaDXF1,
                       EsportaDXF1,
                       SalvaAnimazione1,
                       Associa1,
                       Opzioni1,
                       Annulla1,
                       CopiaElemento1,
                       IncollaElemento1,
                       CopiaTavola1,
                       IncollaTavola1,
                       SchemaIniziale1,
                       Etichetta1,
                       SganciaTutte1,
                       RuotaElemento1,
                       SpecchiaOrizzontale1,
                       SpecchiaVerticale1,
                       Rad90,
                       Rad180,
                       Rad270,
                       RadPiuMeno,
                       SpecchioValvola1,
                       Inseriscivertice1,
                       Cancellavertice1,
                       Sganciaderivazione1,
                       Cancellalegenda1})
        a->setEnabled(abilita);
    // The text and rectangle dialogs as the settings say.
    ModificaTesto1->setEnabled(abilita && DriveTvl && DriveTvl->DlgSetText);
    // Governs the entry of the Modifica menu only; the one in the context menu follows the plain
    // switch above.
    ModificaRettangolo1->setEnabled(abilita && DriveTvl && DriveTvl->DlgSetRect);
    // An empty sheet keeps its element list and layer tabs off.
    cmbListaCT->setEnabled(abilita && cmbListaCT->count() > 0);
    // Needs the tabs already filled, so on the first load it has to run after CaricaElencoTavola,
    // which keeps the bar off as long as caricato_ is false.
    TabSetLivelli->setEnabled(abilita && TabSetLivelli->count() > 0);
    // In Qt a child disabled explicitly stays off when its parent is enabled again, so these
    // buttons get their own switch besides that of PanelStrumenti.
    for (QWidget* w : std::initializer_list<QWidget*>{
             btnImportPianta, btnVistaAereaSchema, btnOpzioniAssociaDer, btnAnnulla,
             btnSchemaIniziale, BtnAutoLabel, btnRuota, btnSpecchioV, btnSpecchioO,
             cmbAngoloRotazione, btnCopiaElemento, btnIncollaElemento, btnCopiaTavola,
             btnIncollaTavola, btnCAD})
        w->setEnabled(abilita);
}

// Copies the stored options into the surface, the model, the drag object and the legend settings.
// It repaints nothing itself. Modifica must exist, because the last call writes into it.
void TFormDraw3D2D::ApplicaOpzioni() {
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    TC_VETTORIALE& v = PaintVettoriale1.Modello();
    const double quadrato = o.QuadratinoSelezione;
    // An unusable size, such as 0 or a value that is not a number, leaves the present tolerance
    // alone.
    if (std::isfinite(quadrato) && quadrato > 0) PaintVettoriale1.FTolleranza = quadrato;
    // Held between 0 and 9 before the narrowing to 16 bits: a stored 12 becomes 9 and -3 becomes
    // 0.
    v.VerticiTrascinati = static_cast<std::int16_t>(std::clamp(o.VerticiAncorati, 0, 9));
    const DatiStampa2D& s = Edificio->DatiEdificio.OpzioniStampa2D;
    // The mask keeps the low 24 bits of the sheet colour: 0xFF102030 is passed on as 0x102030.
    v.ImpostaOpzioniAssociazione(
        o.ModoAssociazione, o.ByteAssociazione, o.NodiAttaccoVisibili ? 1 : 0, o.ByteAssociazione2,
        static_cast<platform::Color>(o.ColoreTavola) & 0xFFFFFF, s.NodiCollegati, s.Image.U8(145));
    v.TuboRigido = o.TubazioneRigida ? 1 : 0;
    v.EstremoFluttuante = o.TubazioneFluttuante ? 1 : 0;
    trascinamento_.MuoviSoloAttivo = (o.MuoviSoloImpiantoAttivo != 0);
    AggiornaOpzioniLegende();
}

// Works on the options held by Modifica through a reference, so the next legend command sees the
// change without any further call.
void TFormDraw3D2D::AggiornaOpzioniLegende() {
    const OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    TOpzioniLegendeCircuito& l = Modifica->OpzioniLegende;
    l.LegendaTerminale = o.LegendaDatiTerminale != 0;
    // Only a stored 1 gives 1; every other value, 2 for instance, counts as 0.
    l.Dimensione = o.TipoLegendaTerminale == 1 ? 1 : 0;
    l.LegendaTubo = o.LegendaDatiTubo != 0;
    l.CodiceLocale = o.LegendaNrAmbiente != 0;
    l.NomeLocale = o.LegendaTitoloAmbiente != 0;
}

// --- Loading ---

void TFormDraw3D2D::FormActivate() {
    // Showing the window and activating it both lead here, in either order; the flag lets only the
    // first one start the load.
    if (PrimaAttivazione) return;
    PrimaAttivazione = true;
    // The load runs later from the event loop, not inside the show or activation event that got
    // here.
    Timer1->Start(RitardoCaricamento);
}

void TFormDraw3D2D::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    FormActivate();
}

void TFormDraw3D2D::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    // Qt sends this event when the window gains activation and also when it loses it, so the
    // present state has to be tested.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// caricato_ is set only after the load has succeeded. Until then Comando drops everything, also
// during the message box CaricaElencoTavola may open, and a load that throws leaves the commands
// off.
void TFormDraw3D2D::Timer1Timer() {
    Timer1->Stop();
    if (uscito_) return;
    CaricamentoIniziale();
    caricato_ = true;
    // Follows the load because the first CaricaElencoTavola leaves list and tabs disabled; here
    // they are enabled if they have entries.
    AbilitaComandi(true);
    btnVistaAereaSchemaClick();
}

void TFormDraw3D2D::CaricamentoIniziale() {
    Indice->Svuota();
    // A job left with one sheet opens on it: the sheet is always the combo's.
    AggiornaElencoTavole();
    // Valid only after the sheet combo has been filled by the call above.
    const int tavola = TavolaCorrente();
    CaricaElencoTavola(tavola);
    MostraPannelliDerivazioni();
    {
        // Activating each element asks for a repaint; with painting stopped the whole load costs
        // the single Disegna after the block.
        PitturaFerma ferma(PaintVettoriale1);
        PaintVettoriale1.Modello().ApriArchivio(DriveTvl->DIR_ARCHIVI + "GalleriaSimboli.brn");
        CaricaSfondoTavola(tavola);
        const Clessidra clessidra;
        CaricaElementiTavola(tavola);
        AttivaElemento(0);
    }
    // Repeated outside the block: while painting is stopped this method returns at once, so the
    // calls made from AttivaElemento had no effect.
    AggiornaPannelliDerivazioni();
    PaintVettoriale1.Disegna(TPaintVettoriale::kTuttiLivelli);
    MostraNomeDXF();
}

// Rebuilds the index of the sheet and, from its captions, the element combo and the layer tabs. It
// loads no drawing: CaricaElementiTavola has to follow, and reads the index made here.
void TFormDraw3D2D::CaricaElencoTavola(int tavola) {
    Indice->CreaElenco(0, tavola);
    // The warning is given for sheets after the first only; on sheet 1 the surplus goes
    // unmentioned.
    if (Indice->Eccedenti > 0 && tavola > 1)
        platform::Messaggi("ATTENZIONE: superato limite di elementi per tavola.\r" +
                               std::to_string(Indice->Eccedenti) +
                               " elementi non sono stati caricati in questa TAVOLA." + "\r" + "\r" +
                               "Per risolvere il problema suddividerli su più TAVOLE",
                           platform::MessageKind::Information, platform::MessageButtons::Ok);
    // From here to the end of the method, the signals sent by the emptied and refilled controls
    // must not reach their handlers.
    riempimento_ = true;
    cmbListaCT->clear();
    for (const std::string& d : Indice->Didascalie) cmbListaCT->addItem(QString::fromStdString(d));
    const bool vuoto = Indice->Didascalie.empty();
    cmbListaCT->setEnabled(!vuoto && caricato_);
    // An empty sheet shows no entry at all; otherwise the first element is preselected, the one
    // the loaders then activate with AttivaElemento(0).
    cmbListaCT->setCurrentIndex(vuoto ? -1 : 0);
    while (TabSetLivelli->count() > 0) TabSetLivelli->removeTab(0);
    if (vuoto) {
        TabSetLivelli->setEnabled(false);
    } else {
        TabSetLivelli->setEnabled(caricato_);
        PaintVettoriale1.Modello().MostraTuttiLivelli();
        // The "tutti" tab exists only with two or more elements. It shifts the others by one, so
        // that tab t belongs to layer t.
        if (Indice->Didascalie.size() > 1) TabSetLivelli->addTab(QStringLiteral("tutti"));
        for (const std::string& d : Indice->Didascalie)
            TabSetLivelli->addTab(QString::fromStdString(d));
        // Points at the first element in both cases: with three elements the tabs are "tutti", 1,
        // 2, 3 and tab 1 is selected; with a single element there is no "tutti" and its tab is 0.
        TabSetLivelli->setCurrentIndex(Indice->Didascalie.size() > 1 ? 1 : 0);
    }
    riempimento_ = false;
}

void TFormDraw3D2D::AggiornaElencoTavole() {
    // Read before clear(), which resets the index; -1 means the combo was never filled.
    const int prima = cmbPiani->currentIndex();
    auto& de = Edificio->DatiEdificio;
    // At least one sheet is listed, and never more than the table holds, whatever the stored
    // number says.
    const int numero = std::clamp<int>(de.NumeroTavole, 1, static_cast<int>(de.Tavole.size()));
    riempimento_ = true;
    cmbPiani->clear();
    for (int n = 0; n < numero; ++n)
        cmbPiani->addItem(QString::fromStdString(de.Tavole[static_cast<std::size_t>(n)].Nome));
    // On the first fill a project with several sheets opens on index 1, its second sheet. In the
    // other cases the last sheet is chosen: index 0 for a single sheet, index 3 when a list of
    // four is refilled.
    cmbPiani->setCurrentIndex(prima == -1 && numero > 1 ? 1 : numero - 1);
    riempimento_ = false;
}

// Sheets count from 1, combo entries from 0. With nothing selected the index is -1 and the answer
// is sheet 1.
int TFormDraw3D2D::TavolaCorrente() const {
    return std::max(cmbPiani->currentIndex(), 0) + 1;
}

void TFormDraw3D2D::cmbPianiChange() {
    // Saved first, while the model and Indice still hold the sheet being left; the combo already
    // shows the new one. A save that throws ends the change here, before anything is cleared.
    if (Modificato()) btnSalvaCADClick();
    Modifica->RendiIndisponibile();
    TC_VETTORIALE& v = PaintVettoriale1.Modello();
    v.Azzera();
    PaintVettoriale1.LiberaFinestraAttesa();
    // Back to no layers; CaricaElementiTavola counts them up again, one for each element.
    v.LivelloMassimo = 0;
    const int tavola = TavolaCorrente();
    CaricaElencoTavola(tavola);
    {
        PitturaFerma ferma(PaintVettoriale1);
        const Clessidra clessidra;
        CaricaSfondoTavola(tavola);
        CaricaElementiTavola(tavola);
        AttivaElemento(0);
    }
    // After the block, because the panels are not refreshed while painting is stopped.
    AggiornaPannelliDerivazioni();
    MostraTavolaIntera();
    MostraNomeDXF();
    // The association window shows the same sheet, without switching it again.
    if (FormVistaAerea) {
        // The former value is put back instead of true, so a window that was not yet ready does
        // not become so through a change of sheet.
        const bool pronto = FormVistaAerea->Pronto;
        FormVistaAerea->Pronto = false;
        if (FormVistaAerea->cmbPiani->count() != cmbPiani->count())
            FormVistaAerea->AggiornaElencoTavole();
        FormVistaAerea->cmbPiani->setCurrentIndex(tavola - 1);
        FormVistaAerea->Pronto = pronto;
    }
}

// Takes its elements from Indice, not from the parameter, so CaricaElencoTavola must have run for
// the same sheet. Each drawing is copied from the archive to the temporary file and read from
// there into its own layer. The last element is left active, and the caller decides whether to
// move elsewhere.
void TFormDraw3D2D::CaricaElementiTavola(int /*tavola*/) {
    TC_VETTORIALE& v = PaintVettoriale1.Modello();
    TC_RANDOM_FILE archivio(BaseDisegni());
    v.LivelloMassimo = 0;
    v.LivelloCorrente = 0;
    for (std::size_t i = 0; i < Indice->Elementi.size(); ++i) {
        // Layers count from 1: element 0 goes to layer 1, element 4 to layer 5.
        ++v.LivelloMassimo;
        v.LivelloCorrente = v.LivelloMassimo;
        const int l = v.LivelloCorrente;
        // Emptied before the test on the blocks, so an element with no drawing, or one whose
        // reading fails, does not show what the layer held before.
        v.SvuotaLivello(l);
        const RecElementoSchema& e = Indice->Elementi[i];
        // An element without a drawing keeps its layer empty: the temporary file holds the
        // drawing of another element.
        if (e.PrimoBlocco != -1 && e.UltimoBlocco != -1 &&
            archivio.LeggiFile(v.NomeFileTemp, e.PrimoBlocco, e.UltimoBlocco) == 0)
            v.RicaricaDisegnoTemp(l);
        // Resets the layer's colour entry; AttivaElemento on the next line then passes it through
        // ColoreMostrato.
        v.TabellaLivelli[l].Colore = -1;
        // Every element is activated once, because activation is what writes its label data and
        // legends into its own layer. The order is needed too: the layer's contents must already
        // be loaded.
        AttivaElemento(l - 1);
    }
    archivio.Chiudi();
}

void TFormDraw3D2D::CaricaSfondoTavola(int tavola) {
    Tavole->CaricaSfondoTavola(tavola);
    PaintVettoriale1.SetRefFocus(-999);
    PaintVettoriale1.SetMioMetaCaricato(true);
    PaintVettoriale1.DisegnoCambiato();
    // Has no effect under the two loaders that call this method, since both hold painting stopped
    // and draw once at the end.
    Ridisegna();
}

// Loads the sheet's elements anew and leaves its background as it is: CaricaSfondoTavola is not
// called.
void TFormDraw3D2D::RicaricaElementiTavola() {
    TC_VETTORIALE& v = PaintVettoriale1.Modello();
    v.SvuotaLivelliAlti();
    // The kept undo state belongs to the drawings just thrown away and must not be brought back
    // over the new ones.
    PaintVettoriale1.LiberaAnnulla();
    const int tavola = TavolaCorrente();
    {
        PitturaFerma ferma(PaintVettoriale1);
        CaricaElencoTavola(tavola);
        CaricaElementiTavola(tavola);
        riempimento_ = true;
        // CaricaElementiTavola ends with the last element active, so the combo is moved to match.
        // On an empty list this gives -1, no entry.
        cmbListaCT->setCurrentIndex(cmbListaCT->count() - 1);
        riempimento_ = false;
    }
    AggiornaPannelliDerivazioni();
    MostraTavolaIntera();
}

void TFormDraw3D2D::MostraNomeDXF() {
    const std::string& nome =
        Edificio->DatiEdificio.Tavole[static_cast<std::size_t>(TavolaCorrente() - 1)].FileDXF;
    lblNomeDXF->setText(nome.empty() ? QStringLiteral("< nome File DXF >")
                                     : QString::fromStdString(nome));
}

// The repaint to use from code that may run inside a load: while painting is stopped the request
// is dropped, not kept for later, so whoever holds the stop has to draw at its end.
void TFormDraw3D2D::Ridisegna() {
    if (!PaintVettoriale1.FBloccaRidisegno)
        PaintVettoriale1.Disegna(TPaintVettoriale::kTuttiLivelli);
}

// --- Elements ---

int TFormDraw3D2D::ElementoAttivo() const {
    return trascinamento_.Attivo();
}

// Makes one element current in the index, the model, the panels and the legends. The argument
// counts from 0; -1 or a number past the end means no element, which leaves layer 0 current and
// the panels hidden. It does not move the combo or the tabs: callers do that.
void TFormDraw3D2D::AttivaElemento(int elemento) {
    Modifica->RendiIndisponibile();
    TC_VETTORIALE& v = PaintVettoriale1.Modello();
    if (elemento != -1 && elemento >= 0 &&
        static_cast<std::size_t>(elemento) < Indice->Elementi.size()) {
        // Comes first because the calls below ask Indice for its current element: the type in the
        // panels, the label data, the associated data.
        const std::uint8_t tipo = Indice->SelezionaElemento(elemento);
        // Stored before the panels are shown, since they take their number from this field.
        NumeroDerivazioni = Indice->NumeroDerivazioniElemento(elemento);
        MostraPannelliDerivazioni();
        v.AnnullaSelezione();
        PaintVettoriale1.ModoSelezione();
        const int l = elemento + 1;
        // The layer must be current before the label data and legends are written, as they go to
        // the element's own layer.
        v.LivelloCorrente = l;
        // The element's label data (number, flow, pressure, branches) in the model, on its own
        // layer: the legends that a hook, a paste or an undo rewrites read them.
        Indice->CompilaDatiSimbolo(v);
        v.TabellaLivelli[l].Colore = ColoreMostrato(v.TabellaLivelli[l].Colore);
        LegaCircuitiElemento();
        // The legend texts are written anew from the element's data, as the prints write
        // them: a legend shows the present values, not those of the hook or the first drawing.
        v.AssociaSchema(ModoSchema(tipo), Indice->DatiElementoCorrente(), true);
        Ridisegna();
        AggiornaPannelliDerivazioni();
        return;
    }
    // Reached with no valid element: the selection mode is restored all the same, so no tool stays
    // halfway through a job.
    PaintVettoriale1.ModoSelezione();
    v.LivelloCorrente = 0;
    Ridisegna();
    NascondiPannelliDerivazioni();
}

void TFormDraw3D2D::LegaCircuitiElemento() {
    Modifica->LegaCircuitiElemento();
}

// Only a manifold has branches to hang on the drawing; for other types all panels stay hidden.
// Which branches are already placed is not shown here but by AggiornaPannelliDerivazioni.
void TFormDraw3D2D::MostraPannelliDerivazioni() {
    for (QFrame* f : Pannelli) f->setVisible(false);
    if (Indice->TipoElementoCorrente() != RecElementoSchema::Collettore) return;
    const auto& derivazioni = Indice->CollettoreLavoro.Derivazioni;
    // Branches beyond the number of panels built get no panel.
    const int b = std::min<int>(NumeroDerivazioni, PannelliDerivazione);
    for (int k = 1; k <= b; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        std::string codice, locale;
        // The count and the list may differ: a branch with no record still gets its panel, with
        // its number and empty texts.
        if (i < derivazioni.size()) {
            codice = derivazioni[i].CodiceCorpo;
            locale = derivazioni[i].Descrizione;
        }
        EtichetteSopra[i]->setText(
            QString::fromStdString(FormattaNumero("@#  ", k) + codice + " -->"));
        EtichetteSotto[i]->setText(QString::fromStdString(locale));
        Pannelli[i]->setVisible(true);
    }
}

void TFormDraw3D2D::NascondiPannelliDerivazioni() {
    for (QFrame* f : Pannelli) f->setVisible(false);
}

// Gives panel k, counted from 1, the look of a free branch: raised, enabled, text not struck. It
// undoes all that DisattivaPannelloDerivazione changes, so the two must be kept in step. k is not
// checked.
void TFormDraw3D2D::DeselezionaPannello(int k) {
    QFrame* f = Pannelli[static_cast<std::size_t>(k - 1)];
    f->setEnabled(true);
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(2);
    for (QLabel* l : {EtichetteSopra[static_cast<std::size_t>(k - 1)],
                      EtichetteSotto[static_cast<std::size_t>(k - 1)]}) {
        QFont font = l->font();
        font.setStrikeOut(false);
        l->setFont(font);
    }
}

// The look of a branch already placed on the current layer: sunken, disabled and struck through. k
// counts from 1 and must name an existing panel.
void TFormDraw3D2D::DisattivaPannelloDerivazione(int k) {
    QFrame* f = Pannelli[static_cast<std::size_t>(k - 1)];
    f->setEnabled(false);
    f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    for (QLabel* l : {EtichetteSopra[static_cast<std::size_t>(k - 1)],
                      EtichetteSotto[static_cast<std::size_t>(k - 1)]}) {
        QFont font = l->font();
        font.setStrikeOut(true);
        l->setFont(font);
    }
}

void TFormDraw3D2D::AggiornaPannelliDerivazioni() {
    // Returns without touching the panels during a load; the loaders call again after their block.
    if (PaintVettoriale1.FBloccaRidisegno) return;
    // All are freed first and the used ones marked after, so a branch that has just been unhooked
    // becomes available again.
    for (int k = 1; k <= PannelliDerivazione; ++k) DeselezionaPannello(k);
    const TC_VETTORIALE& v = PaintVettoriale1.Modello();
    const int l = v.LivelloCorrente;
    if (l < 0 || l > TC_VETTORIALE::kUltimoLivello) return;
    // Looks through entries 1 to 14 of the layer's associations. A valid number 3 in any of them
    // marks the third panel. The number indexes the panels directly, so CircuitoValido is the only
    // guard against one out of range.
    for (int j = 1; j <= 14; ++j) {
        const std::int32_t n = v.Associazioni[l].Voci[j].NumeroCircuito;
        if (TC_VETTORIALE::CircuitoValido(n)) DisattivaPannelloDerivazione(n);
    }
}

// Stores in the index where the current element stands in the drawing. It has to run before
// AttivaElemento, which changes the current layer.
void TFormDraw3D2D::RicordaPosizioneCorrente() {
    const int l = PaintVettoriale1.Modello().LivelloCorrente;
    // Layer 0 and layers past the last element have no entry in the index to update.
    if (l < 1 || static_cast<std::size_t>(l) > Indice->Elementi.size()) return;
    Indice->AggiornaPosizioneElemento(l - 1, Modifica->PosizioneLivello(l));
}

void TFormDraw3D2D::cmbListaCTChange() {
    // The position of the element being left is kept first; after the next line its layer is no
    // longer current.
    RicordaPosizioneCorrente();
    AttivaElemento(cmbListaCT->currentIndex());
}

void TFormDraw3D2D::TabSetLivelliChange(int tab) {
    TC_VETTORIALE& v = PaintVettoriale1.Modello();
    RicordaPosizioneCorrente();
    const bool tutti = TabSetLivelli->count() > 1;
    // With several elements, tab 2 isolates layer 2 and activates element 1, which is entry 1 of
    // the combo. Tab 0, or the only tab of a sheet with one element, falls through and shows all
    // layers without changing the active element.
    if (tutti && tab > 0) {
        v.AttivaIsolamento();
        v.SelezionaLivello(tab);
        AttivaElemento(tab - 1);
        riempimento_ = true;
        cmbListaCT->setCurrentIndex(tab - 1);
        riempimento_ = false;
        return;
    }
    v.MostraTuttiLivelli();
    Ridisegna();
}

// A click on empty space, on the active element or on a layer without an element changes nothing.
// Otherwise the combo follows the new element; the layer tabs stay where they are.
void TFormDraw3D2D::SelezionaElementoInPunto(int x, int y) {
    int livello = 0;
    if (!PaintVettoriale1.LivelloInPunto(x, y, livello)) return;
    if (livello == PaintVettoriale1.Modello().LivelloCorrente) return;
    if (static_cast<std::size_t>(livello) > Indice->Elementi.size()) return;
    RicordaPosizioneCorrente();
    AttivaElemento(livello - 1);
    riempimento_ = true;
    cmbListaCT->setCurrentIndex(livello - 1);
    riempimento_ = false;
}

// --- Save and leaving ---

void TFormDraw3D2D::btnSalvaCADClick() {
    // The project data are written before the drawings; if this throws, no drawing is touched.
    Edificio->Salva();
    // Kept because saving may leave another layer current. Both the normal and the failing path
    // return to it, and a remembered 0 becomes -1, no element.
    const int ricordato = PaintVettoriale1.Modello().LivelloCorrente;
    try {
        Modifica->SalvaDisegni(BaseDisegni(), Edificio->DatiEdificio);
    } catch (...) {
        // The error box shows over the element the user was editing.
        AttivaElemento(ricordato - 1);
        // Passed on so the caller stops as well: the changed flags stay set, and neither a change
        // of sheet nor an exit goes on as if the work were saved.
        throw;
    }
    AttivaElemento(ricordato - 1);
    // Dragging and the edit commands each keep a flag of their own. Both are cleared, and only
    // after the save has succeeded.
    trascinamento_.Modificato = false;
    Modifica->Modificato = false;
}

void TFormDraw3D2D::Esci1Click() {
    if (uscito_) return;
    // Answering No leaves without saving. If the save throws, Lascia is not reached and this
    // method does not close the drawing.
    if (Modificato() &&
        platform::Messaggi("Lo schema in pianta è stato modificato.\rVuoi salvare?",
                           platform::MessageKind::Question,
                           platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes)
        btnSalvaCADClick();
    Lascia();
}

void TFormDraw3D2D::closeEvent(QCloseEvent* evento) {
    // Leaving through "&Esci" has asked already; the frame closing the window asks here.
    if (!uscito_) platform::RunCommand([this] { Esci1Click(); });
    // Accepted whatever the answer was: the question offers Yes and No only, so there is no way to
    // call off the closing.
    evento->accept();
}

void TFormDraw3D2D::Lascia() {
    // Set before all the rest, so that commands arriving during the teardown are dropped and a
    // close event caused by the frame does not ask again.
    uscito_ = true;
    Timer1->Stop();
    // The association window writes its pending copies before it goes; a refused or failed
    // write is told and the window closes all the same.
    if (FormVistaAerea) {
        platform::RunCommand([this] { FormVistaAerea->ScriviCopiePendenti(); });
        // Deleted from the event loop, not on the spot, and the pointer is cleared at once so the
        // destructor does not delete the window a second time.
        FormVistaAerea->deleteLater();
        FormVistaAerea = nullptr;
    }
    if (DlgRotazioneTerminale) {
        DlgRotazioneTerminale->deleteLater();
        DlgRotazioneTerminale = nullptr;
    }
    // The overview may be showing another drawing; it is closed only if it looks at this surface.
    if (FormViewBirds && FormViewBirds->Superficie() == &PaintVettoriale1) {
        FormViewBirds->ScollegaDisegno();
        cornice_.ImpostaMarcaVistaAerea(false);
        FormViewBirds->deleteLater();
        FormViewBirds = nullptr;
    }
    // Emptied only after the overview has let go of the model it borrows.
    PaintVettoriale1.Modello().Azzera();
    // Stays last: the frame is told once the helper windows and the model are settled, and nothing
    // of this object is used afterwards.
    cornice_.Disegno2DChiuso();
}
