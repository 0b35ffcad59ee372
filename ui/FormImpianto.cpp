// The schematic editor's controls, menus, keys and layout.

#include "ui/FormImpianto.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "platform/Command.h"
#include "platform/Files.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/QtCanvas.h"
#include "ui/Disegni.h"
#include "ui/Form1.h"
#include "ui/ModelloOutline.h"
#include "ui/PaintBoxSchema.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// One row describes both a palette button and a menu entry. The code travels as the "Tag" property
// on the button and as the data of the action, and both end in btnAggiungiOggetto1Click, so a new
// row here needs no further wiring.
struct VoceSimbolo {
    const char* menu;    // the entry's caption
    int tasto;           // with Ctrl
    const char* bottone; // the palette button
    int codice;          // the object code, or the base code of a pipe-run button
};

// The order of the rows is the order on the palette, two to a line, so these 18 fill nine lines.
// The letter left after removing the ampersand also goes into the tool tip and the action's object
// name.
const VoceSimbolo kCollettori[] = {
    {"&A", Qt::Key_A, "btnAggiungiOggetto1", 1}, {"&L", Qt::Key_L, "SpeedButton3", 2},
    {"&E", Qt::Key_E, "SpeedButton4", 3},        {"&O", Qt::Key_O, "SpeedButton5", 4},
    {"&B", Qt::Key_B, "SpeedButton6", 5},        {"&M", Qt::Key_M, "SpeedButton7", 6},
    {"&N", Qt::Key_N, "SpeedButton8", 7},        {"&P", Qt::Key_P, "SpeedButton9", 8},
    {"&Q", Qt::Key_Q, "SpeedButton10", 9},       {"&F", Qt::Key_F, "SpeedButton11", 10},
    {"&D", Qt::Key_D, "SpeedButton19", 11},      {"&C", Qt::Key_C, "SpeedButton18", 12},
    {"&G", Qt::Key_G, "SpeedButton13", 13},      {"&R", Qt::Key_R, "SpeedButton14", 14},
    {"&H", Qt::Key_H, "SpeedButton2", 15},       {"&S", Qt::Key_S, "SpeedButton12", 16},
    {"&I", Qt::Key_I, "SpeedButton34", 17},      {"&T", Qt::Key_T, "SpeedButton35", 18},
};

// Neither the codes nor the numbers run in order everywhere: 4 stands before 3 and 8 before 7. The
// caption's number, not the button's name, tells which run it is: spdTRO3 is run 4 with code 21.
// In "1&0" only the ampersand goes, which gives "10".
const VoceSimbolo kTronchi[] = {
    {"&1", Qt::Key_F1, "spdTRO1", 19},       {"&2", Qt::Key_F2, "spdTRO2", 20},
    {"&4", Qt::Key_F4, "spdTRO3", 21},       {"&3", Qt::Key_F3, "spdTRO4", 22},
    {"&5", Qt::Key_F5, "spdTRO5", 23},       {"&6", Qt::Key_F6, "spdTRO6", 24},
    {"&8", Qt::Key_F8, "SpeedButton30", 55}, {"&7", Qt::Key_F7, "SpeedButton21", 56},
    {"&9", Qt::Key_F9, "SpeedButton32", 57}, {"1&0", Qt::Key_F10, "SpeedButton31", 58},
};

// The glyph of each pipe-run button for flag 0 and flag 1.
struct Glifo {
    const char* nome;
    disegni::Verso verso;
};
// The first index is the button's place in spdTRO, the second its flag in VersoTronco. Rows 4 and
// 6 point left for flag 0 where rows 2, 3 and 5 point right, so a direction cannot be worked out
// from the flag alone.
const Glifo kGlifi[6][2] = {
    {{"1_0_TroUp", disegni::Verso::Su}, {"1_1_TroDown", disegni::Verso::Giu}},
    {{"2_0_TroDx", disegni::Verso::Destra}, {"2_1_TroSx", disegni::Verso::Sinistra}},
    {{"3_0_TroDx", disegni::Verso::Destra}, {"3_1_TroSx", disegni::Verso::Sinistra}},
    {{"4_0_TroSx", disegni::Verso::Sinistra}, {"4_1_TroDx", disegni::Verso::Destra}},
    {{"5_0_TroDx", disegni::Verso::Destra}, {"5_1_TroSx", disegni::Verso::Sinistra}},
    {{"6_0_TroSx", disegni::Verso::Sinistra}, {"6_1_TroDx", disegni::Verso::Destra}},
};

// The picture of a palette button: the symbol of the object code alone at a node, drawn by
// the schematic itself; none when the symbol library cannot give it.
QIcon IconaSimbolo(int codice) {
    // Without the symbol library the button simply stays without a picture.
    if (!DriveTvl) return {};
    QImage immagine(40, 32, QImage::Format_RGB32);
    immagine.fill(Qt::white);
    try {
        // A throwaway schematic does the drawing, so the one being edited is not touched.
        TC_SCHEMA s;
        s.NuovoSchema();
        if (!s.AggiungiOggetto(static_cast<std::uint8_t>(codice))) return {};
        s.ModificaNodi = false;
        platform::qt::QtCanvas tela(immagine);
        s.DisegnaSu(immagine.width(), immagine.height(), tela);
        s.CalcolaScala(1, 1.0);
        s.Disegna();
        // The canvas is declared after the schematic and is therefore destroyed before it;
        // clearing the pointer keeps the schematic from holding on to a dead canvas.
        s.Tela = nullptr;
    } catch (const platform::IoError&) {
        return {};
    }
    // The pixmap is made from the finished image and does not depend on it, so the local image may
    // go.
    return QIcon(QPixmap::fromImage(immagine));
}

// Creates a button owned by its parent widget. With the hint "Salva|Salvataggio dello schema" the
// bar is at 5: the tool tip takes the first five characters, the status bar what follows from 6. A
// hint without a bar is used whole for both, and an empty one sets neither.
QToolButton* Bottone(QWidget* padre, const char* nome, const QString& testo,
                     const QString& suggerimento = {}) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromUtf8(nome));
    b->setText(testo);
    // A click must not take the keyboard focus away from the widget that has it.
    b->setFocusPolicy(Qt::NoFocus);
    if (!suggerimento.isEmpty()) {
        // "short|long": the short text as the tool tip, the long one in the status bar.
        const qsizetype bar = suggerimento.indexOf(QLatin1Char('|'));
        b->setToolTip(bar < 0 ? suggerimento : suggerimento.left(bar));
        b->setStatusTip(bar < 0 ? suggerimento : suggerimento.mid(bar + 1));
    }
    return b;
}

} // namespace

TFormImpianto::TFormImpianto(QWidget* parent)
    : QWidget(parent), SchemaImp(std::make_unique<TC_SCHEMA>()),
      ImpiantoImp(std::make_unique<TC_IMPIANTO>()) {
    setObjectName(QStringLiteral("FormImpianto"));
    setWindowTitle(QStringLiteral("costruzione dello schema dell'impianto"));
    // These starting values have to agree with the controls: CreaControlli checks btnSelNodi and
    // CreaMenu checks Evidenzianodi1, both meaning that nodes are being edited.
    SchemaImp->ModificaNodi = true;
    SchemaImp->Etichette = false;
    SchemaImp->ColoriStato = true;
    // The order matters. Collega connects the buttons and actions made by the two calls before it,
    // the glyph loop needs spdTRO filled, and AggiornaDimensione checks both a button and a menu
    // entry.
    CreaControlli();
    CreaMenu();
    Collega();
    // Every flag starts at 0 and is toggled once: the editor starts with all at 1.
    for (int k = 0; k < 6; ++k) ImpostaGlifoTronco(k);
    // Class 0 is the medium length, the same one CreaMenu has checked.
    AggiornaDimensione(0);
}

TFormImpianto::~TFormImpianto() {
    // Resize events that arrive during the teardown then no longer call Impagina.
    Inizializzato = false;
    // The views and their models go while the outlines they read still exist.
    OutLineCT->setModel(nullptr);
    OutLineCRD->setModel(nullptr);
    // Both models are children of this form. Left to Qt they would be deleted only by the base
    // class, after the members their callbacks read are gone; deleting them here also takes them
    // off the parent's list, so they are not deleted twice.
    delete modelloCT_;
    delete modelloCRD_;
    // The schematic drops its links to the outlines before the members are destroyed, so the order
    // in which those go does not matter to it.
    SchemaImp->OutlineCT = nullptr;
    SchemaImp->OutlineSTM = nullptr;
}

// Builds the whole widget tree: tool bar on top, palette on the left, and beside it the drawing
// above the manifold outline with the rooms outline to the right. Each widget has a parent, which
// deletes it. No command is connected here; the buttons only receive the "Tag" that Collega reads
// later.
void TFormImpianto::CreaControlli() {
    PanelToolBar = new QWidget(this);
    PanelToolBar->setObjectName(QStringLiteral("PanelToolBar"));
    auto* barra = new QHBoxLayout(PanelToolBar);
    barra->setContentsMargins(2, 2, 2, 2);
    SpeedButton25 = Bottone(PanelToolBar, "SpeedButton25", QStringLiteral("Esci"),
                            QStringLiteral("Esci|Ritorna alla videata principale"));
    btnSalva = Bottone(PanelToolBar, "btnSalva", QStringLiteral("Salva"),
                       QStringLiteral("Salva|Salvataggio dello schema"));
    btnImportaSchema =
        Bottone(PanelToolBar, "btnImportaSchema", QStringLiteral("Importa"),
                QStringLiteral("Importa|Importazione di uno schema da un altro file o impianto"));
    btnNuovoSchema = Bottone(PanelToolBar, "btnNuovoSchema", QStringLiteral("Nuovo"),
                             QStringLiteral("Nuovo|nuovo schema"));
    btnCancella = Bottone(PanelToolBar, "btnCancella", QStringLiteral("Taglia"),
                          QStringLiteral("Taglia|Taglia il nodo o l'elemento evidenziato"));
    btnGeneraSchema = Bottone(PanelToolBar, "btnGeneraSchema", QStringLiteral("G"),
                              QStringLiteral("Genera|genera lo schema"));
    btnSelOggetti = Bottone(PanelToolBar, "btnSelOggetti", QStringLiteral("elementi"));
    btnSelNodi = Bottone(PanelToolBar, "btnSelNodi", QStringLiteral("nodi"));
    for (QToolButton* b : {btnSelOggetti, btnSelNodi}) b->setCheckable(true);
    // A button group is exclusive by default, so checking one mode clears the other.
    auto* modi = new QButtonGroup(this);
    modi->addButton(btnSelOggetti);
    modi->addButton(btnSelNodi);
    btnSelNodi->setChecked(true);
    btnQuadraSchema = Bottone(PanelToolBar, "btnQuadraSchema", QStringLiteral("centra"));
    btnQuadraSchema->setIcon(disegni::IconaStrumento(disegni::Icona::Centra));
    btnZommInSch = Bottone(PanelToolBar, "btnZommInSch", QStringLiteral("zoom+"));
    btnZommInSch->setIcon(disegni::IconaStrumento(disegni::Icona::ZoomPiu));
    btnZommOutSch = Bottone(PanelToolBar, "btnZommOutSch", QStringLiteral("zoom-"));
    btnZommOutSch->setIcon(disegni::IconaStrumento(disegni::Icona::ZoomMeno));
    btnSalva->setIcon(disegni::IconaStrumento(disegni::Icona::Salva));
    btnNuovoSchema->setIcon(disegni::IconaStrumento(disegni::Icona::Nuovo));
    btnImportaSchema->setIcon(disegni::IconaStrumento(disegni::Icona::Apri));
    for (QToolButton* b :
         {btnSalva, btnNuovoSchema, btnImportaSchema, btnQuadraSchema, btnZommInSch, btnZommOutSch})
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (QToolButton* b :
         {SpeedButton25, btnSalva, btnImportaSchema, btnNuovoSchema, btnCancella, btnGeneraSchema,
          btnSelOggetti, btnSelNodi, btnQuadraSchema, btnZommInSch, btnZommOutSch})
        barra->addWidget(b);
    barra->addStretch();

    // The palette.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* g = new QGridLayout(Panel1);
    g->setContentsMargins(2, 2, 2, 2);
    g->setSpacing(1);
    int i = 0;
    for (const VoceSimbolo& v : kCollettori) {
        QString lettera = QString::fromUtf8(v.menu).remove(QLatin1Char('&'));
        auto* b = Bottone(Panel1, v.bottone, lettera,
                          QStringLiteral("Collettore %1|collettore di tipo %1").arg(lettera));
        b->setProperty("Tag", v.codice);
        b->setFixedSize(30, 26);
        b->setIconSize(QSize(26, 22));
        b->setIcon(IconaSimbolo(v.codice));
        g->addWidget(b, i / 2, i % 2);
        Tavolozza.push_back(b);
        ++i;
    }
    // Rounds up to an even cell so that the next group starts on a new line: 17 would become 18,
    // and 18 stays 18.
    i = (i + 1) / 2 * 2;
    for (const VoceSimbolo& v : kTronchi) {
        const QString numero = QString::fromUtf8(v.menu).remove(QLatin1Char('&'));
        // The special runs show their number next to a picture. The six others have no text; their
        // face is the arrow that ImpostaGlifoTronco sets, and the number is found only in the
        // hint.
        auto* b = Bottone(Panel1, v.bottone, v.codice >= PrimoTroncoSpeciale ? numero : QString(),
                          QStringLiteral("Tronco %1|tronco di tipo %1").arg(numero));
        b->setProperty("Tag", v.codice);
        b->setFixedSize(30, 26);
        b->setIconSize(QSize(20, 20));
        g->addWidget(b, i / 2, i % 2);
        Tavolozza.push_back(b);
        if (v.codice >= PrimoTroncoSpeciale) {
            b->setIconSize(QSize(26, 22));
            b->setIcon(IconaSimbolo(v.codice));
        } else {
            // The code minus the base is the index used by kGlifi, VersoTronco and
            // ImpostaGlifoTronco as well, so it has to stay within 0 to 5. The icon is still
            // missing here and comes from the constructor's loop.
            spdTRO[static_cast<std::size_t>(v.codice - PrimaBaseTronco)] = b;
            // Ctrl with the right button turns the button's direction.
            b->installEventFilter(this);
        }
        ++i;
    }
    i = (i + 1) / 2 * 2;
    spdLungTROpiccola = Bottone(Panel1, "spdLungTROpiccola", QStringLiteral("p"),
                                QStringLiteral("piccola|tronchi di dimensione piccola"));
    spdLungTROmedia = Bottone(Panel1, "spdLungTROmedia", QStringLiteral("m"),
                              QStringLiteral("media|tronchi di dimensione media"));
    spdLungTROgrande = Bottone(Panel1, "spdLungTROgrande", QStringLiteral("g"),
                               QStringLiteral("grande|tronchi di dimensione grande"));
    auto* lunghezze = new QButtonGroup(this);
    // The tags are not in order of size: 2 is small, 0 medium and 1 large. AggiornaDimensione
    // decodes the same numbers, so the two places must change together.
    const std::pair<QToolButton*, int> lung[] = {
        {spdLungTROpiccola, 2}, {spdLungTROmedia, 0}, {spdLungTROgrande, 1}};
    for (const auto& [b, tag] : lung) {
        b->setCheckable(true);
        b->setProperty("Tag", tag);
        b->setFixedSize(30, 26);
        lunghezze->addButton(b);
    }
    g->addWidget(spdLungTROpiccola, i / 2, 0);
    g->addWidget(spdLungTROmedia, i / 2, 1);
    g->addWidget(spdLungTROgrande, i / 2 + 1, 0);
    btnScambiaVersoTronchi =
        Bottone(Panel1, "btnScambiaVersoTronchi", QStringLiteral("<>"),
                QStringLiteral("Commuta|commuta la direzione di tutti i tronchi"));
    btnBloccoSchema = Bottone(Panel1, "btnBloccoSchema", QStringLiteral("Blocco"),
                              QStringLiteral("Blocco|crea un blocco di colonne e collettori"));
    g->addWidget(btnScambiaVersoTronchi, i / 2 + 1, 1);
    g->addWidget(btnBloccoSchema, i / 2 + 2, 0, 1, 2);
    // The empty line below takes up all the spare height and keeps the buttons together at the
    // top.
    g->setRowStretch(i / 2 + 3, 1);
    // Two columns of 30, one pixel between them and margins of 2 on each side need 65 pixels.
    Panel1->setFixedWidth(68);

    // The drawing with its scroll bars.
    AreaDisegno = new QWidget(this);
    auto* ga = new QGridLayout(AreaDisegno);
    ga->setContentsMargins(0, 0, 0, 0);
    ga->setSpacing(0);
    PaintSch = new PaintBoxSchema(AreaDisegno);
    PaintSch->setObjectName(QStringLiteral("PaintSch"));
    // Without tracking, Qt sends mouse moves only while a button is held down.
    PaintSch->setMouseTracking(true);
    // The paint box is given the address of the member, so bitmap_ must stay in place for as long
    // as the box may paint.
    PaintSch->ImpostaImmagine(&bitmap_);
    // The bars lie over the drawing's edges, so that showing them does not resize it.
    ScrollHor = new QScrollBar(Qt::Horizontal, PaintSch);
    ScrollHor->setObjectName(QStringLiteral("ScrollHor"));
    ScrollVer = new QScrollBar(Qt::Vertical, PaintSch);
    ScrollVer->setObjectName(QStringLiteral("ScrollVer"));
    for (QScrollBar* s : {ScrollHor, ScrollVer}) {
        s->setSingleStep(10);
        s->setPageStep(50);
        s->hide();
    }
    ga->addWidget(PaintSch, 0, 0);

    // The manifold outline with its buttons.
    auto* pannelloCT = new QWidget(this);
    auto* lct = new QHBoxLayout(pannelloCT);
    lct->setContentsMargins(0, 0, 0, 0);
    Panel3 = new QWidget(pannelloCT);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* l3 = new QVBoxLayout(Panel3);
    l3->setContentsMargins(1, 1, 1, 1);
    btnOtlCTCollassa = Bottone(Panel3, "btnOtlCTCollassa", QStringLiteral("-"),
                               QStringLiteral("collassa|chiude tutte le righe"));
    btnOtlCTEspandi = Bottone(Panel3, "btnOtlCTEspandi", QStringLiteral("+"),
                              QStringLiteral("espandi|apre tutte le righe"));
    btnOtlCTSgancia =
        Bottone(Panel3, "btnOtlCTSgancia", QStringLiteral("sgancia"),
                QStringLiteral("sgancia|sgancia l'associazione tra collettori e zone"));
    btnSvuotaOtlCT = Bottone(Panel3, "btnSvuotaOtlCT", QStringLiteral("rifai"),
                             QStringLiteral("rifai|ricostruisce l'elenco dei collettori"));
    btnOtlCTCancella = Bottone(Panel3, "btnOtlCTCancella", QStringLiteral("cancella"),
                               QStringLiteral("cancella|cancella un anello o una derivazione"));
    btnOtlCTpiuAnello = Bottone(Panel3, "btnOtlCTpiuAnello", QStringLiteral("+anello"),
                                QStringLiteral("+anello|aggiunge un anello al collettore"));
    for (QToolButton* b : {btnOtlCTCollassa, btnOtlCTEspandi, btnOtlCTSgancia, btnSvuotaOtlCT,
                           btnOtlCTCancella, btnOtlCTpiuAnello})
        l3->addWidget(b);
    l3->addStretch();
    OutLineCT = new QTreeView(pannelloCT);
    OutLineCT->setObjectName(QStringLiteral("OutLineCT"));
    lct->addWidget(Panel3);
    lct->addWidget(OutLineCT, 1);

    // The rooms outline under its panel.
    PannelloCRD = new QWidget(this);
    auto* lcrd = new QVBoxLayout(PannelloCRD);
    lcrd->setContentsMargins(0, 0, 0, 0);
    Panel2 = new QWidget(PannelloCRD);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* l2 = new QHBoxLayout(Panel2);
    l2->setContentsMargins(2, 1, 2, 1);
    l2->addWidget(new QLabel(QStringLiteral("CARDO  "), Panel2));
    btnOtlCRDCollassa = Bottone(Panel2, "btnOtlCRDCollassa", QStringLiteral("-"),
                                QStringLiteral("collassa|chiude tutte le righe"));
    btnOtlCRDEspandi = Bottone(Panel2, "btnOtlCRDEspandi", QStringLiteral("+"),
                               QStringLiteral("espandi|apre tutte le righe"));
    btnGancioCRD =
        Bottone(Panel2, "btnGancioCRD", QStringLiteral("aggancia"),
                QStringLiteral("aggancia|aggancia la zona o l'ambiente alla riga dei collettori"));
    btnAgganciaTutto =
        Bottone(Panel2, "btnAgganciaTutto", QStringLiteral("aggancia tutto"),
                QStringLiteral("aggancia tutto|aggancia tutte le zone ai collettori"));
    for (QToolButton* b : {btnOtlCRDCollassa, btnOtlCRDEspandi, btnGancioCRD, btnAgganciaTutto})
        l2->addWidget(b);
    l2->addStretch();
    OutLineCRD = new QTreeView(PannelloCRD);
    OutLineCRD->setObjectName(QStringLiteral("OutLineCRD"));
    lcrd->addWidget(Panel2);
    lcrd->addWidget(OutLineCRD, 1);

    for (QTreeView* t : {OutLineCT, OutLineCRD}) {
        t->header()->hide();
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Qt's own item dragging stays off because the mouse events of the rooms outline go to
        // TrascinaCRD through eventFilter.
        t->setDragEnabled(false);
    }
    // The model is given three callbacks: number of lines, text and level of line i. They read
    // DatiCT through this form each time they are called, which is why the destructor has to
    // remove the models before the data goes.
    modelloCT_ = new ModelloOutline({[this] { return DatiCT.NumeroLinee(); },
                                     [this](std::size_t i) { return DatiCT[i].Testo; },
                                     [this](std::size_t i) { return DatiCT[i].Livello; }},
                                    this);
    modelloCRD_ = new ModelloOutline({[this] { return DatiCRD.NumeroLinee(); },
                                      [this](std::size_t i) { return DatiCRD[i].Testo; },
                                      [this](std::size_t i) { return DatiCRD[i].Livello; }},
                                     this);
    OutLineCT->setModel(modelloCT_);
    OutLineCRD->setModel(modelloCRD_);
    // In an item view the mouse events arrive at the viewport, so a filter on the tree itself
    // would not see them.
    OutLineCRD->viewport()->installEventFilter(this);
    // Moving a splitter handle resizes the drawing without resizing the form; this filter catches
    // that case.
    PaintSch->installEventFilter(this);

    SplitterSCH = new QSplitter(Qt::Vertical, this);
    SplitterSCH->setObjectName(QStringLiteral("SplitterSCH"));
    SplitterSCH->addWidget(AreaDisegno);
    SplitterSCH->addWidget(pannelloCT);
    SplitterCRD = new QSplitter(Qt::Horizontal, this);
    SplitterCRD->setObjectName(QStringLiteral("SplitterCRD"));
    SplitterCRD->addWidget(SplitterSCH);
    SplitterCRD->addWidget(PannelloCRD);

    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->addWidget(Panel1);
    corpo->addWidget(SplitterCRD, 1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(PanelToolBar);
    l->addLayout(corpo, 1);
    // The editor opens with the drawing alone; the outlines exist but stay hidden until
    // MostraOutline(true).
    MostraOutline(false);
}

// Creates the menus and their actions as children of this form but puts them in no menu bar;
// MenuDaFondere hands them out for that. Each symbol action carries its object code as data and
// joins VociSimbolo, from which Collega connects it.
void TFormImpianto::CreaMenu() {
    auto menu = [this](const char* nome, const char* testo) {
        auto* m = new QMenu(QString::fromUtf8(testo), this);
        m->setObjectName(QString::fromUtf8(nome));
        return m;
    };
    // Leaving out the key passes an empty sequence, which means no shortcut.
    auto voce = [](QMenu* m, const char* nome, const char* testo, const QKeySequence& tasto = {}) {
        QAction* a = m->addAction(QString::fromUtf8(testo));
        a->setObjectName(QString::fromUtf8(nome));
        a->setShortcut(tasto);
        return a;
    };
    mnuFile = menu("mnuFile", "&File");
    Nuovoschema1 = voce(mnuFile, "Nuovoschema1", "&Nuovo schema");
    Importaschema1 = voce(mnuFile, "Importaschema1", "&Importa schema");
    Salva1 = voce(mnuFile, "Salva1", "&Salva");
    Generaloschema1 = voce(mnuFile, "Generaloschema1", "&Genera lo schema");
    Ritornaedificio1 = voce(mnuFile, "Ritornaedificio1", "&Esci dallo schema");
    mnuModifica = menu("mnuModifica", "&Modifica");
    Taglia1 = voce(mnuModifica, "Taglia1", "&Taglia");
    mnuCollettori = menu("mnuCollettori", "&Collettori");
    QMenu* simboliCT = mnuCollettori->addMenu(QStringLiteral("&Disegna simbolo"));
    for (const VoceSimbolo& v : kCollettori) {
        QAction* a = voce(simboliCT, v.bottone, v.menu, QKeySequence(Qt::CTRL | v.tasto));
        // Replaces the name just given, which was the palette button's: "&A" yields the action
        // CollettoreA, so a search by object name can tell the action from its button.
        a->setObjectName(QStringLiteral("Collettore") +
                         QString::fromUtf8(v.menu).remove(QLatin1Char('&')));
        a->setData(v.codice);
        VociSimbolo.push_back(a);
    }
    Creablocco1 = voce(mnuCollettori, "Creablocco1", "Crea &blocco");
    mnuTronchi = menu("mnuTronchi", "&Tronchi");
    QMenu* simboliTR = mnuTronchi->addMenu(QStringLiteral("&Disegna simbolo"));
    for (const VoceSimbolo& v : kTronchi) {
        QAction* a = voce(simboliTR, v.bottone, v.menu, QKeySequence(Qt::CTRL | v.tasto));
        a->setObjectName(QStringLiteral("Tronco") +
                         QString::fromUtf8(v.menu).remove(QLatin1Char('&')));
        // The same code as the "Tag" of the matching palette button, so either one adds the same
        // object.
        a->setData(v.codice);
        VociSimbolo.push_back(a);
    }
    Commutadirezione1 = voce(mnuTronchi, "Commutadirezione1", "&Commuta direzione");
    Piccola1 = voce(mnuTronchi, "Piccola1", "dimensione &piccola");
    Media1 = voce(mnuTronchi, "Media1", "dimensione &media");
    Grande1 = voce(mnuTronchi, "Grande1", "dimensione &grande");
    // The group is exclusive, so the three entries behave like the three length buttons, which
    // have a group of their own.
    auto* gruppo = new QActionGroup(this);
    for (QAction* a : {Piccola1, Media1, Grande1}) {
        a->setCheckable(true);
        gruppo->addAction(a);
    }
    Media1->setChecked(true);
    mnuVisualizza = menu("mnuVisualizza", "&Visualizza");
    Centraschema1 = voce(mnuVisualizza, "Centraschema1", "&Centra schema");
    Zoompiu1 = voce(mnuVisualizza, "Zoompiu1", "&Zoom +");
    Zoommeno1 = voce(mnuVisualizza, "Zoommeno1", "Zoo&m -");
    QMenu* sposta = mnuVisualizza->addMenu(QStringLiteral("Sp&osta"));
    Adestra1 = voce(sposta, "Adestra1", "a &destra", QKeySequence(Qt::CTRL | Qt::Key_Right));
    Asinistra1 = voce(sposta, "Asinistra1", "a &sinistra", QKeySequence(Qt::CTRL | Qt::Key_Left));
    Insu1 = voce(sposta, "Insu1", "in s&u", QKeySequence(Qt::CTRL | Qt::Key_Up));
    Ingiu1 = voce(sposta, "Ingiu1", "in &giu", QKeySequence(Qt::CTRL | Qt::Key_Down));
    Etichette1 = voce(mnuVisualizza, "Etichette1", "Schema con &Etichette");
    Evidenzianodi1 = voce(mnuVisualizza, "Evidenzianodi1", "Evidenzia &nodi");
    Evidenziatronchi1 = voce(mnuVisualizza, "Evidenziatronchi1", "Evidenzia &tronchi-collettori");
    // No action group joins these two, so Qt does not clear one when the other is chosen.
    Evidenzianodi1->setCheckable(true);
    Evidenziatronchi1->setCheckable(true);
    Evidenzianodi1->setChecked(true);
    // Plain arrows step through the elements while Ctrl with an arrow moves the view; the
    // sequences differ, so the shortcuts do not clash.
    Successivo1 = voce(mnuVisualizza, "Successivo1", "Evidenzia &successivo elemento",
                       QKeySequence(Qt::Key_Right));
    Precedente1 = voce(mnuVisualizza, "Precedente1", "Evidenzia &precedente elemento",
                       QKeySequence(Qt::Key_Left));
}

// Connects each control to its handler, and a menu entry with the same task to the same handler as
// its button. It must run once, after CreaControlli and CreaMenu: it uses their pointers, and a
// second run would make the commands fire twice.
void TFormImpianto::Collega() {
    using platform::qt::ConnectCommand;
    ConnectCommand(SpeedButton25, &QToolButton::clicked, this, [this] { Ritornaedificio1Click(); });
    ConnectCommand(Ritornaedificio1, &QAction::triggered, this,
                   [this] { Ritornaedificio1Click(); });
    ConnectCommand(btnSalva, &QToolButton::clicked, this, [this] { btnSalvaClick(); });
    ConnectCommand(Salva1, &QAction::triggered, this, [this] { btnSalvaClick(); });
    ConnectCommand(btnImportaSchema, &QToolButton::clicked, this,
                   [this] { btnImportaSchemaClick(); });
    ConnectCommand(Importaschema1, &QAction::triggered, this, [this] { btnImportaSchemaClick(); });
    ConnectCommand(btnNuovoSchema, &QToolButton::clicked, this, [this] { btnNuovoSchemaClick(); });
    ConnectCommand(Nuovoschema1, &QAction::triggered, this, [this] { btnNuovoSchemaClick(); });
    ConnectCommand(btnCancella, &QToolButton::clicked, this, [this] { btnCancellaClick(); });
    ConnectCommand(Taglia1, &QAction::triggered, this, [this] { btnCancellaClick(); });
    ConnectCommand(btnGeneraSchema, &QToolButton::clicked, this,
                   [this] { btnGeneraSchemaClick(); });
    ConnectCommand(Generaloschema1, &QAction::triggered, this, [this] { btnGeneraSchemaClick(); });
    // The argument tells the shared handler which mode was chosen: true for nodes, false for
    // elements.
    ConnectCommand(btnSelOggetti, &QToolButton::clicked, this,
                   [this] { btnSelOggettiClick(false); });
    ConnectCommand(btnSelNodi, &QToolButton::clicked, this, [this] { btnSelOggettiClick(true); });
    ConnectCommand(btnQuadraSchema, &QToolButton::clicked, this,
                   [this] { btnQuadraSchemaClick(); });
    ConnectCommand(Centraschema1, &QAction::triggered, this, [this] { btnQuadraSchemaClick(); });
    // The two factors are reciprocal: one step in and one step out multiply to 2.0 x 0.5 = 1.
    ConnectCommand(btnZommInSch, &QToolButton::clicked, this, [this] { Zoom(2.0); });
    ConnectCommand(Zoompiu1, &QAction::triggered, this, [this] { Zoom(2.0); });
    ConnectCommand(btnZommOutSch, &QToolButton::clicked, this, [this] { Zoom(0.5); });
    ConnectCommand(Zoommeno1, &QAction::triggered, this, [this] { Zoom(0.5); });
    // The arguments are the horizontal and vertical steps; down is +10 and up is -10.
    ConnectCommand(Adestra1, &QAction::triggered, this, [this] { Sposta(10, 0); });
    ConnectCommand(Asinistra1, &QAction::triggered, this, [this] { Sposta(-10, 0); });
    ConnectCommand(Ingiu1, &QAction::triggered, this, [this] { Sposta(0, 10); });
    ConnectCommand(Insu1, &QAction::triggered, this, [this] { Sposta(0, -10); });
    ConnectCommand(Etichette1, &QAction::triggered, this, [this] { Etichette1Click(); });
    ConnectCommand(Evidenzianodi1, &QAction::triggered, this, [this] { Evidenzianodi1Click(); });
    ConnectCommand(Evidenziatronchi1, &QAction::triggered, this,
                   [this] { Evidenziatronchi1Click(); });
    ConnectCommand(Successivo1, &QAction::triggered, this, [this] { SuccessivoClick(); });
    ConnectCommand(Precedente1, &QAction::triggered, this, [this] { PrecedenteClick(); });
    ConnectCommand(btnBloccoSchema, &QToolButton::clicked, this,
                   [this] { btnBloccoSchemaClick(); });
    ConnectCommand(Creablocco1, &QAction::triggered, this, [this] { btnBloccoSchemaClick(); });
    ConnectCommand(btnScambiaVersoTronchi, &QToolButton::clicked, this,
                   [this] { btnScambiaVersoTronchiClick(); });
    ConnectCommand(Commutadirezione1, &QAction::triggered, this,
                   [this] { btnScambiaVersoTronchiClick(); });
    // The tag is read once and captured by value, so changing the property later would not change
    // what the button adds.
    for (QToolButton* b : Tavolozza) {
        const int tag = b->property("Tag").toInt();
        ConnectCommand(b, &QToolButton::clicked, this,
                       [this, tag] { btnAggiungiOggetto1Click(tag); });
    }
    for (QAction* a : VociSimbolo) {
        const int tag = a->data().toInt();
        ConnectCommand(a, &QAction::triggered, this,
                       [this, tag] { btnAggiungiOggetto1Click(tag); });
    }
    for (QToolButton* b : {spdLungTROpiccola, spdLungTROmedia, spdLungTROgrande}) {
        const int tag = b->property("Tag").toInt();
        ConnectCommand(b, &QToolButton::clicked, this, [this, tag] { AggiornaDimensione(tag); });
    }
    // Each length entry presses its button.
    const std::pair<QAction*, QToolButton*> voci[] = {
        {Piccola1, spdLungTROpiccola}, {Media1, spdLungTROmedia}, {Grande1, spdLungTROgrande}};
    // The entry goes through the button's own click, so AggiornaDimensione runs from a single
    // connection and not twice.
    for (const auto& [a, b] : voci)
        ConnectCommand(a, &QAction::triggered, this, [b] { b->click(); });

    // The inner lambda captures the event pointer by reference and Qt owns the event, so the work
    // must be finished before this callback returns; neither may be kept for later.
    PaintSch->AlPremere = [this](QMouseEvent* e) {
        platform::RunCommand([&] { PaintSchMouseDown(e); });
    };
    PaintSch->AlMuovere = [this](QMouseEvent* e) {
        platform::RunCommand([&] { PaintSchMouseMove(e); });
    };
    PaintSch->AlRilasciare = [this](QMouseEvent* e) {
        platform::RunCommand([&] { PaintSchMouseUp(e); });
    };
    // The signal comes whenever the value changes, also when code sets it and not only when the
    // user drags the bar. The schematic is scrolled first and the repaint then requested.
    connect(ScrollVer, &QScrollBar::valueChanged, this, [this](int posizione) {
        SchemaImp->ScorriVerticale(posizione);
        PaintSch->update();
    });
    connect(ScrollHor, &QScrollBar::valueChanged, this, [this](int posizione) {
        SchemaImp->ScorriOrizzontale(posizione);
        PaintSch->update();
    });
    // Lets the schematic ask for a redraw without knowing the form. The callback holds this, which
    // works because the form owns the schematic.
    SchemaImp->Ridisegno = [this] { Ridisegna(); };
    connect(SplitterCRD, &QSplitter::splitterMoved, this, [this] { Impagina(); });
    connect(SplitterSCH, &QSplitter::splitterMoved, this, [this] { Impagina(); });

    // The outlines.
    ConnectCommand(btnOtlCTCollassa, &QToolButton::clicked, this,
                   [this] { OutLineCT->collapseAll(); });
    ConnectCommand(btnOtlCTEspandi, &QToolButton::clicked, this,
                   [this] { OutLineCT->expandAll(); });
    ConnectCommand(btnOtlCRDCollassa, &QToolButton::clicked, this,
                   [this] { OutLineCRD->collapseAll(); });
    ConnectCommand(btnOtlCRDEspandi, &QToolButton::clicked, this,
                   [this] { OutLineCRD->expandAll(); });
    ConnectCommand(btnOtlCTSgancia, &QToolButton::clicked, this,
                   [this] { btnOtlCTSganciaClick(); });
    ConnectCommand(btnSvuotaOtlCT, &QToolButton::clicked, this, [this] { btnSvuotaOtlCTClick(); });
    ConnectCommand(btnOtlCTCancella, &QToolButton::clicked, this,
                   [this] { btnOtlCTCancellaClick(); });
    ConnectCommand(btnOtlCTpiuAnello, &QToolButton::clicked, this,
                   [this] { btnOtlCTpiuAnelloClick(); });
    ConnectCommand(btnGancioCRD, &QToolButton::clicked, this, [this] { btnGancioCRDClick(); });
    ConnectCommand(btnAgganciaTutto, &QToolButton::clicked, this,
                   [this] { btnAgganciaTuttoClick(); });
    ConnectCommand(OutLineCT, &QTreeView::clicked, this, [this](const QModelIndex& k) {
        // A row for which the model gives no line is ignored, so OutLineCTClick is called only
        // with an existing line.
        if (const auto l = modelloCT_->Linea(k)) OutLineCTClick(*l);
    });
}

// Pairs each menu with the group number under which it is to be merged. The pointers stay property
// of this form, so whoever receives them must let go of them before the form is destroyed.
std::vector<MenuGruppo> TFormImpianto::MenuDaFondere() const {
    return {{mnuFile, TForm1::GruppoFile},
            {mnuModifica, 1},
            {mnuCollettori, 1},
            {mnuTronchi, 1},
            {mnuVisualizza, 2}};
}

// Turns the direction of run button k over: it does not set a given direction, so calling it twice
// brings the old one back. From flag 0, button 0 goes to flag 1 and shows kGlifi[0][1], the
// downward arrow named 1_1_TroDown. An index outside 0 to 5 is ignored.
void TFormImpianto::ImpostaGlifoTronco(int k) {
    if (k < 0 || k > 5) return;
    auto& verso = VersoTronco[static_cast<std::size_t>(k)];
    verso = verso ? 0 : 1;
    const Glifo& glifo = kGlifi[k][verso];
    spdTRO[static_cast<std::size_t>(k)]->setIcon(disegni::GlifoTronco(glifo.verso));
    spdTRO[static_cast<std::size_t>(k)]->setProperty("Glifo", QString::fromUtf8(glifo.nome));
}

// Each flag is turned on its own and not brought to a common value: 1, 1, 0 becomes 0, 0, 1, so a
// button turned singly stays opposite to the others.
void TFormImpianto::btnScambiaVersoTronchiClick() {
    for (int k = 0; k < 6; ++k) ImpostaGlifoTronco(k);
}

// Stores the length class and shows it on both the button and the menu entry: 2 is small, 1 large,
// and any other tag checks medium. It is called by the buttons and once by the constructor.
void TFormImpianto::AggiornaDimensione(int tag) {
    ClasseLunghezza = static_cast<std::uint8_t>(tag);
    QToolButton* b = tag == 2 ? spdLungTROpiccola : tag == 1 ? spdLungTROgrande : spdLungTROmedia;
    QAction* a = tag == 2 ? Piccola1 : tag == 1 ? Grande1 : Media1;
    // setChecked emits neither clicked nor triggered, so keeping the two in step does not call
    // this method again.
    b->setChecked(true);
    a->setChecked(true);
}

// Serves three kinds of watched object: the six run buttons, the drawing and the viewport of the
// rooms outline. What is not consumed goes on to the base class.
bool TFormImpianto::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(evento);
        for (int k = 0; k < 6; ++k)
            if (oggetto == spdTRO[static_cast<std::size_t>(k)] && e->button() == Qt::RightButton &&
                (e->modifiers() & Qt::ControlModifier)) {
                ImpostaGlifoTronco(k);
                // The press is consumed, so the button itself does not react to it.
                return true;
            }
    }
    // The resize is not consumed, so the drawing still handles it. Before Inizializzato is set,
    // the sizes that come while the form is being built are ignored.
    if (oggetto == PaintSch && evento->type() == QEvent::Resize && Inizializzato) Impagina();
    // TrascinaCRD decides by its result whether the event stops here or still reaches the tree.
    if (oggetto == OutLineCRD->viewport() && TrascinaCRD(oggetto, evento)) return true;
    return QWidget::eventFilter(oggetto, evento);
}

void TFormImpianto::MostraOutline(bool mostra) {
    PannelloCRD->setVisible(mostra);
    // The parent is the panel that also holds the outline's buttons, so both appear and vanish
    // together; no member keeps that panel.
    OutLineCT->parentWidget()->setVisible(mostra);
    // With the outlines hidden, a width of 0 leaves no strip beside the drawing.
    SplitterCRD->setHandleWidth(mostra ? 5 : 0);
    SplitterSCH->setHandleWidth(mostra ? 5 : 0);
    if (mostra) {
        // The minimum gives usable shares even while the form is still small: 400 is split into
        // 266 and 133, and 300 into 180 and 120.
        const int w = std::max(width(), 400);
        const int h = std::max(height(), 300);
        SplitterCRD->setSizes({w * 2 / 3, w / 3});
        SplitterSCH->setSizes({h * 3 / 5, h * 2 / 5});
    }
}

void TFormImpianto::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // The frame is told first and the editor then lays itself out. If the drawing changes size
    // too, eventFilter also calls Impagina, so that method has to bear being run more than once
    // for one resize.
    if (Form1) Form1->FormResize();
    if (Inizializzato) Impagina();
}
