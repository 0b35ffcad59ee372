/*
 * Shows the materials catalogue as a tree, with the text and the sizes of the chosen node, and
 * lets prices and times be edited or one size be picked for a bill. Tree, panels and index menu
 * all lead to MostraNodo, which loads the node's sizes into taglie_; CellaModificata changes them
 * there and SalvaModifiche writes them back through MatTorb. Positions in otl_ and voci_ match, so
 * one node number serves both. With a frame (cornice_) the form is a child window; without one it
 * is a modal picker that leaves its row in LavagnaMateriali. While riempimento_ is set, changes
 * the code makes itself to tree or table are not taken for the user's.
 */
#include "FormTOR.h"

#include "CorniceMateriali.h"

#include "materials/MatTorb.h"
#include "materials/RigaDistinta.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Lavagna.h"
#include "model/Stringhe.h"
#include "platform/Documents.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/Numbers.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using platform::qt::ConnectCommand;

namespace {

// A chapter shortcut drawn as a coloured panel: a click on it jumps to its node; a label
// inside it may jump to another node.
class PannelloCapitolo : public QLabel {
public:
    PannelloCapitolo(const QString& testo, const QColor& colore, std::function<void()> clic,
                     QWidget* parent)
        : QLabel(testo, parent), clic_(std::move(clic)) {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setMinimumSize(150, 34);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-weight: bold;"
                                     " border: 1px solid #404040; border-radius: 4px; }")
                          .arg(colore.name()));
    }

protected:
    // The click counts on release, and only if the pointer is still inside, so a press dragged
    // away does nothing. The base handler is not called, which leaves the event accepted: a click
    // on an inner label does not also trigger the panel around it.
    void mouseReleaseEvent(QMouseEvent* evento) override {
        if (evento->button() == Qt::LeftButton && rect().contains(evento->pos()))
            platform::RunCommand(clic_);
    }

private:
    std::function<void()> clic_;
};

QString Testo(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TFormTOR::TFormTOR(CorniceMateriali* cornice, QWidget* parent)
    : QDialog(parent), cornice_(cornice) {
    setObjectName(QStringLiteral("FormTOR"));
    setWindowTitle(QStringLiteral("Materiali del catalogo"));
    // A picker starts with TagScelta; Riporta turns it into 1 when a size is taken.
    Tag = cornice_ ? 0 : TagScelta;
    // As a child window it is a plain widget inside the frame's sub-window, not a window of
    // its own.
    if (cornice_) setWindowFlags(Qt::Widget);
    CreaControlli();
    CreaMenu();
    // A picker has no frame to show its menus, so it carries them in a menu bar of its own. This
    // has to follow CreaControlli, which creates the layout, and CreaMenu, which creates the
    // menus.
    if (!cornice_) {
        auto* barra = new QMenuBar(this);
        for (QMenu* m : Menu()) barra->addMenu(m);
        layout()->setMenuBar(barra);
    }
    otl_ = MatTorb->LeggiOtl();
    CostruisciOutline();
    if (!otl_.empty()) {
        Outline1->setCurrentItem(voci_[0]);
        // Called directly so that the first node is shown even if selecting it sends no change
        // signal.
        MostraNodo(0);
    }
}

TFormTOR::~TFormTOR() = default;

void TFormTOR::CreaControlli() {
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));

    auto* sopra = new QWidget(Splitter1);
    auto* sopraLayout = new QHBoxLayout(sopra);
    sopraLayout->setContentsMargins(2, 2, 2, 2);
    Outline1 = new QTreeWidget(sopra);
    Outline1->setObjectName(QStringLiteral("Outline1"));
    Outline1->setHeaderHidden(true);
    sopraLayout->addWidget(Outline1, 1);
    PannelliCapitoli = CreaPannelli();
    PannelliCapitoli->setParent(sopra);
    sopraLayout->addWidget(PannelliCapitoli);

    auto* sotto = new QWidget(Splitter1);
    auto* sottoLayout = new QVBoxLayout(sotto);
    sottoLayout->setContentsMargins(2, 2, 2, 2);
    Memo1 = new QPlainTextEdit(sotto);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    OvcTable1 = new QTableWidget(sotto);
    OvcTable1->setObjectName(QStringLiteral("OvcTable1"));
    OvcTable1->setColumnCount(6);
    OvcTable1->verticalHeader()->hide();
    OvcTable1->setSelectionBehavior(QAbstractItemView::SelectRows);
    OvcTable1->setSelectionMode(QAbstractItemView::SingleSelection);
    OvcTable1->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    OvcTable1->horizontalHeader()->setSectionResizeMode(ColCodice, QHeaderView::Stretch);
    OvcTable1->setColumnWidth(ColNumero, 40);
    for (int c : {ColExtra1, ColExtra2, ColPrezzo, ColTempo}) OvcTable1->setColumnWidth(c, 110);
    auto* bottoni = new QHBoxLayout;
    btnSchedeTecnichePDF = new QPushButton(QStringLiteral("SCHEDE TECNICHE (PDF)"), sotto);
    btnSchedeTecnichePDF->setObjectName(QStringLiteral("btnSchedeTecnichePDF"));
    btnNomogrammiPDF = new QPushButton(QStringLiteral("NOMOGRAMMI (PDF)"), sotto);
    btnNomogrammiPDF->setObjectName(QStringLiteral("btnNomogrammiPDF"));
    btnIngombro = new QPushButton(QStringLiteral("DIMENSIONI INGOMBRO (PDF)"), sotto);
    btnIngombro->setObjectName(QStringLiteral("btnIngombro"));
    btnRiporta = new QPushButton(QStringLiteral("Riporta"), sotto);
    btnRiporta->setObjectName(QStringLiteral("btnRiporta"));
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), sotto);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    for (QPushButton* b : {btnSchedeTecnichePDF, btnNomogrammiPDF, btnIngombro}) {
        // Push buttons in a QDialog are auto-default, so without this Enter could press one of
        // them while the user works in the table.
        b->setAutoDefault(false);
        bottoni->addWidget(b);
    }
    bottoni->addStretch();
    for (QPushButton* b : {btnRiporta, btnAnnulla}) {
        b->setAutoDefault(false);
        // Both stay hidden until Scegli shows them, since they only make sense for a pick.
        b->hide();
        bottoni->addWidget(b);
    }
    sottoLayout->addWidget(Memo1, 1);
    sottoLayout->addWidget(OvcTable1);
    sottoLayout->addStretch();
    sottoLayout->addLayout(bottoni);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);

    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->addWidget(Splitter1);

    // The table's first height limit is its header plus five rows; dragging the splitter replaces
    // it.
    AltezzaMassimaTabella = OvcTable1->horizontalHeader()->sizeHint().height() +
                            5 * OvcTable1->verticalHeader()->defaultSectionSize();

    // The item is null when the tree loses its current entry, and riempimento_ is set while the
    // tree is rebuilt; neither case may load a node. The item's user data is its position in otl_.
    connect(Outline1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* voce) {
        if (riempimento_ || !voce) return;
        platform::RunCommand([&] { MostraNodo(voce->data(0, Qt::UserRole).toInt()); });
    });
    connect(OvcTable1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cella) {
        if (!riempimento_) platform::RunCommand([&] { CellaModificata(cella); });
    });
    // After a drag the limit becomes the room from the table's top edge to the bottom of its pane,
    // less a margin of 5 pixels in the frame or 10 in a picker. A pane 300 high with the table at
    // 120 gives 175 in the frame. max() keeps the limit from going negative.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
        AltezzaMassimaTabella =
            std::max(0, OvcTable1->parentWidget()->height() - OvcTable1->y() - (cornice_ ? 5 : 10));
        AdattaTabella();
    });
    ConnectCommand(btnSchedeTecnichePDF, &QPushButton::clicked, this,
                   [this] { ApriDocumento(SchedeTecniche); });
    ConnectCommand(btnNomogrammiPDF, &QPushButton::clicked, this,
                   [this] { ApriDocumento(Nomogrammi); });
    ConnectCommand(btnIngombro, &QPushButton::clicked, this, [this] { ApriDocumento(Ingombro); });
    ConnectCommand(btnRiporta, &QPushButton::clicked, this, [this] { Riporta(); });
    ConnectCommand(btnAnnulla, &QPushButton::clicked, this, [this] { Esci(); });
}

// Returns a widget without a parent; CreaControlli gives it one. The node numbers passed below are
// positions in otl_, so they must follow any change in the catalogue's node order. VaiANodo
// ignores a number outside the list.
QWidget* TFormTOR::CreaPannelli() {
    auto* pannelli = new QWidget;
    pannelli->setObjectName(QStringLiteral("PannelliCapitoli"));
    auto* griglia = new QGridLayout(pannelli);
    griglia->setSpacing(4);
    int i = 0;
    auto aggiungi = [&](QWidget* w) {
        // Fills the grid two to a row: the sixth panel has i = 5 and lands in row 2, column 1,
        // both counted from 0.
        griglia->addWidget(w, i / 2, i % 2);
        ++i;
    };
    auto pannello = [&](const char* testo, const QColor& colore, int nodo) {
        auto* p = new PannelloCapitolo(
            QString::fromUtf8(testo), colore, [this, nodo] { VaiANodo(nodo); }, pannelli);
        p->setObjectName(QStringLiteral("pan%1").arg(nodo));
        aggiungi(p);
    };
    // A panel around a label: the label jumps to its chapter, the panel to another node.
    auto conEtichetta = [&](const char* testo, const QColor& colore, int nodoPannello,
                            int nodoEtichetta) {
        auto* p = new PannelloCapitolo(
            QString(), colore.darker(130), [this, nodoPannello] { VaiANodo(nodoPannello); },
            pannelli);
        p->setObjectName(QStringLiteral("pan%1").arg(nodoPannello));
        auto* dentro = new QVBoxLayout(p);
        // The margins leave a 5 pixel rim of the darker panel around the label, and that rim is
        // what the user clicks to reach nodoPannello.
        dentro->setContentsMargins(5, 5, 5, 5);
        auto* e = new PannelloCapitolo(
            QString::fromUtf8(testo), colore, [this, nodoEtichetta] { VaiANodo(nodoEtichetta); },
            p);
        e->setObjectName(QStringLiteral("lab%1").arg(nodoEtichetta));
        e->setMinimumSize(130, 28);
        dentro->addWidget(e);
        aggiungi(p);
    };
    pannello("valvole", QColor(0xb0, 0x30, 0x30), 1);
    pannello("sfogo aria", QColor(0x30, 0x70, 0xb0), 70);
    conEtichetta("componenti di centrale", QColor(0x80, 0x50, 0x20), 95, 95);
    // The rim leads to node 159 and the label to node 162; where both numbers are equal, as in the
    // line above, the whole panel leads to one node.
    conEtichetta("regolazione controlli", QColor(0x20, 0x80, 0x60), 159, 162);
    pannello("sanitario", QColor(0x20, 0x60, 0xa0), 190);
    conEtichetta("controllo di zona", QColor(0x60, 0x40, 0x90), 230, 263);
    conEtichetta("tubi polietilene", QColor(0x30, 0x80, 0x30), 286, 335);
    pannello("raccordi", QColor(0x90, 0x70, 0x20), 344);
    pannello("bilanciamento", QColor(0x70, 0x30, 0x70), 371);
    conEtichetta("componenti gas", QColor(0xa0, 0x60, 0x10), 390, 448);
    pannello("disconnettori", QColor(0x30, 0x60, 0x60), 432);
    conEtichetta("componenti gasolio", QColor(0x50, 0x50, 0x50), 441, 486);
    return pannelli;
}

void TFormTOR::CreaMenu() {
    auto voce = [this](QMenu* menu, const char* nome, const char* testo) {
        QAction* a = menu->addAction(QString::fromUtf8(testo));
        a->setObjectName(QString::fromUtf8(nome));
        return a;
    };
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFileCatalogo"));
    Riportanelladistinta1 = voce(mnuFile, "Riportanelladistinta1", "&Riporta nella distinta");
    Salvalemodifiche1 = voce(mnuFile, "Salvalemodifiche1", "&Salva le modifiche");
    Stampaindice1 = voce(mnuFile, "Stampaindice1", "Stampa indice");
    Stampaagganci1 = voce(mnuFile, "Stampaagganci1", "Stampa agganci");
    Stampa1 = voce(mnuFile, "StampaCatalogo1", "Stam&pa");
    mnuFile->addSeparator();
    Esci1 = voce(mnuFile, "EsciCatalogo1", "&Esci dall'archivio");
    mnuVisualizza = new QMenu(QStringLiteral("&Visualizza"), this);
    mnuVisualizza->setObjectName(QStringLiteral("mnuVisualizzaCatalogo"));
    Visualizzatutti1 = voce(mnuVisualizza, "Visualizzatutti1", "Visualizza tutti gli argomenti");
    Visualizzacapitoli1 =
        voce(mnuVisualizza, "Visualizzacapitoli1", "Visualizza solo i capitoli principali");
    mnuIndice = new QMenu(QStringLiteral("&Indice"), this);
    mnuIndice->setObjectName(QStringLiteral("mnuIndice"));
    for (const CapitoloCatalogo& c : CapitoliCatalogo) {
        QAction* a = mnuIndice->addAction(QString::fromUtf8(c.Voce));
        a->setObjectName(QStringLiteral("Capitolo%1").arg(c.Nodo));
        // The number is copied so that each menu entry's command carries its own node.
        const int nodo = c.Nodo;
        ConnectCommand(a, &QAction::triggered, this, [this, nodo] { VaiANodo(nodo); });
    }
    mnuDocumenti = new QMenu(QStringLiteral("&Documenti"), this);
    mnuDocumenti->setObjectName(QStringLiteral("mnuDocumenti"));
    Schedetecniche1 = voce(mnuDocumenti, "Schedetecniche1", "Schede tecniche");
    Nomogrammi1 = voce(mnuDocumenti, "Nomogrammi1", "Nomogrammi");
    Dimensioniingombro1 = voce(mnuDocumenti, "Dimensioniingombro1", "Dimensioni di ingombro");

    // Scegli makes this entry visible, because only a pick hands a size over.
    Riportanelladistinta1->setVisible(false);
    // Printing goes through the frame, so the entry stays disabled in a picker. Availability is
    // read once here, and Stampa1Click checks it again.
    Stampa1->setEnabled(cornice_ && cornice_->StampaDisponibile());
    ConnectCommand(Riportanelladistinta1, &QAction::triggered, this, [this] { Riporta(); });
    ConnectCommand(Salvalemodifiche1, &QAction::triggered, this, [this] { SalvaModifiche(); });
    ConnectCommand(Stampaindice1, &QAction::triggered, this, [this] { StampaIndice(); });
    ConnectCommand(Stampaagganci1, &QAction::triggered, this, [this] { StampaAgganci(); });
    ConnectCommand(Stampa1, &QAction::triggered, this, [this] { Stampa1Click(); });
    ConnectCommand(Esci1, &QAction::triggered, this, [this] { Esci(); });
    ConnectCommand(Visualizzatutti1, &QAction::triggered, this, [this] { Outline1->expandAll(); });
    ConnectCommand(Visualizzacapitoli1, &QAction::triggered, this,
                   [this] { Outline1->collapseAll(); });
    ConnectCommand(Schedetecniche1, &QAction::triggered, this,
                   [this] { ApriDocumento(SchedeTecniche); });
    ConnectCommand(Nomogrammi1, &QAction::triggered, this, [this] { ApriDocumento(Nomogrammi); });
    ConnectCommand(Dimensioniingombro1, &QAction::triggered, this,
                   [this] { ApriDocumento(Ingombro); });
}

// Rebuilds the tree from otl_ with one item per node, in the same order. The tree owns the items
// and clear() deletes them, so voci_ must be emptied along with it or it would hold dangling
// pointers.
void TFormTOR::CostruisciOutline() {
    riempimento_ = true;
    Outline1->clear();
    voci_.clear();
    const std::vector<NodoOutlineCatalogo> nodi = CostruisciOutlineCatalogo(otl_);
    for (std::size_t i = 0; i < otl_.size(); ++i) {
        // A negative Padre makes a top-level chapter. Otherwise it is the parent's position in
        // voci_, so a parent must come before its children: node 5 under Padre 3 needs voci_[3] to
        // exist already.
        QTreeWidgetItem* voce =
            nodi[i].Padre < 0 ? new QTreeWidgetItem(Outline1)
                              : new QTreeWidgetItem(voci_[static_cast<std::size_t>(nodi[i].Padre)]);
        voce->setText(0, Testo(otl_[i].Testo));
        voce->setData(0, Qt::UserRole, static_cast<int>(i));
        voci_.push_back(voce);
    }
    riempimento_ = false;
}

// --- Showing a node ---

void TFormTOR::FineModifica() {
    // A cell still being edited hands its text over, as when the editor loses the focus.
    QWidget* editore = QApplication::focusWidget();
    // An open editor is a child of the table's viewport and has the focus; with the focus anywhere
    // else there is nothing to hand over.
    if (!editore || !OvcTable1->viewport()->isAncestorOf(editore)) return;
    // commitData and closeEditor are protected slots of the view, so they are reached by name. The
    // commit must come first, as closing alone would drop the typed text. It changes the item, so
    // CellaModificata has run by the time this method returns.
    QMetaObject::invokeMethod(OvcTable1, "commitData", Q_ARG(QWidget*, editore));
    QMetaObject::invokeMethod(
        OvcTable1, "closeEditor", Q_ARG(QWidget*, editore),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

// Switches the window to node n; a number out of range changes nothing. Pending edits are saved
// without a question before anything is replaced, because taglie_ and PrimaTaglia still describe
// the old node at that point. Saving later would write the new node's sizes or none at all.
void TFormTOR::MostraNodo(int n) {
    if (n < 0 || n >= NumeroNodi()) return;
    FineModifica();
    if (Modificato) SalvaModifiche();
    const RecOtl& otl = otl_[static_cast<std::size_t>(n)];
    nodo_ = n;
    // The text is kept in descrizione_ as well as shown, because Riporta uses it as the
    // description of the bill row.
    descrizione_ = MatTorb->DescrizioneNodo(otl);
    Memo1->setPlainText(Testo(descrizione_));

    taglie_.clear();
    titoli_ = RecTaglia();
    // -1 marks a node without sizes, and SalvaModifiche then writes nothing.
    PrimaTaglia = -1;
    std::vector<RecTaglia> span = MatTorb->LeggiTaglie(otl);
    if (!span.empty()) {
        // The first record holds the column titles and the rest are the sizes, so four records
        // give one title record and three table rows. PrimaTaglia is the position of the title
        // record, which is why SalvaModifiche starts one further on.
        titoli_ = span.front();
        taglie_.assign(span.begin() + 1, span.end());
        PrimaTaglia = otl.PrimaTaglia;
    }

    riempimento_ = true;
    // The two extra columns belong to the node: a title equal to ColonnaAssente hides its column,
    // and a node without sizes hides both.
    const bool extra1 = !span.empty() && titoli_.Colonna1 != RecTaglia::ColonnaAssente;
    const bool extra2 = !span.empty() && titoli_.Colonna2 != RecTaglia::ColonnaAssente;
    OvcTable1->setHorizontalHeaderLabels({QStringLiteral("@#"), QStringLiteral("Codice"),
                                          extra1 ? Testo(titoli_.Colonna1) : QString(),
                                          extra2 ? Testo(titoli_.Colonna2) : QString(),
                                          QStringLiteral("prezzo (€)"), QStringLiteral("tempi")});
    OvcTable1->setColumnHidden(ColExtra1, !extra1);
    OvcTable1->setColumnHidden(ColExtra2, !extra2);
    OvcTable1->clearContents();
    OvcTable1->setRowCount(static_cast<int>(taglie_.size()));
    for (std::size_t r = 0; r < taglie_.size(); ++r) {
        const RecTaglia& t = taglie_[r];
        const auto riga = static_cast<int>(r);
        auto fissa = [&](int colonna, const QString& testo, Qt::Alignment allineamento) {
            auto* c = new QTableWidgetItem(testo);
            // Leaving out the editable flag makes these cells read-only. Price and time are
            // created below with the default flags, so they are the columns the user can edit.
            c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            c->setTextAlignment(allineamento | Qt::AlignVCenter);
            OvcTable1->setItem(riga, colonna, c);
        };
        fissa(ColNumero, Testo(FormattaNumero("@#", static_cast<double>(r + 1))), Qt::AlignRight);
        fissa(ColCodice, Testo(t.Codice), Qt::AlignLeft);
        fissa(ColExtra1, Testo(t.Colonna1), Qt::AlignLeft);
        fissa(ColExtra2, Testo(t.Colonna2), Qt::AlignLeft);
        auto* prezzo =
            new QTableWidgetItem(Testo(TrimSpazi(FormattaNumero("########.##", t.Prezzo))));
        prezzo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        OvcTable1->setItem(riga, ColPrezzo, prezzo);
        auto* tempo = new QTableWidgetItem(Testo(TrimSpazi(FormattaNumero("###.##", t.Tempo))));
        tempo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        OvcTable1->setItem(riga, ColTempo, tempo);
    }
    // A current row from the start lets Riporta work without a click in the table first.
    if (!taglie_.empty()) OvcTable1->setCurrentCell(0, ColCodice);
    riempimento_ = false;
    AdattaTabella();
}

// Makes the table just high enough for its rows, up to AltezzaMassimaTabella; beyond that it
// scrolls. With a header of 25, rows of 30 and a limit of 175, two rows give 25 + 60 + 3 = 88,
// while ten rows would need 328 and get 175. A limit of 0 counts as no limit.
void TFormTOR::AdattaTabella() {
    const int righe = OvcTable1->horizontalHeader()->sizeHint().height() +
                      OvcTable1->rowCount() * OvcTable1->verticalHeader()->defaultSectionSize() + 3;
    OvcTable1->setFixedHeight(
        std::min(AltezzaMassimaTabella > 0 ? AltezzaMassimaTabella : righe, righe));
}

// Takes an edited price or time over into taglie_, where row r of the table is element r. Changes
// in other columns are ignored. Nothing reaches the catalogue until SalvaModifiche runs.
void TFormTOR::CellaModificata(QTableWidgetItem* cella) {
    const int r = cella->row();
    if (r < 0 || r >= static_cast<int>(taglie_.size())) return;
    RecTaglia& t = taglie_[static_cast<std::size_t>(r)];
    const bool prezzo = cella->column() == ColPrezzo;
    if (!prezzo && cella->column() != ColTempo) return;
    const std::string testo = TrimSpazi(cella->text().toStdString());
    // An emptied cell means 0, not an error.
    const std::optional<double> valore =
        testo.empty() ? std::optional<double>(0.0) : platform::ParseReal(testo);
    // The setText calls below raise itemChanged again; the flag keeps that from re-entering this
    // method.
    riempimento_ = true;
    if (!valore || *valore < 0) {
        // A text that is no number, or a negative one, is replaced by the value still held in t,
        // so table and memory agree again and Modificato stays as it was.
        cella->setText(Testo(TrimSpazi(prezzo ? FormattaNumero("########.##", t.Prezzo)
                                              : FormattaNumero("###.##", t.Tempo))));
        riempimento_ = false;
        platform::Messaggi(prezzo ? "Il prezzo deve essere un numero non negativo."
                                  : "Il tempo deve essere un numero non negativo.",
                           platform::MessageKind::Information);
        return;
    }
    (prezzo ? t.Prezzo : t.Tempo) = *valore;
    // The cell is rewritten in the column's mask while t keeps the number as parsed, so a value
    // typed with three decimals shows two but is held in full.
    cella->setText(Testo(TrimSpazi(prezzo ? FormattaNumero("########.##", *valore)
                                          : FormattaNumero("###.##", *valore))));
    riempimento_ = false;
    Modificato = true;
}

// Selects node n, brings it to the top of the tree and leaves only its own branch open. Each
// change of selection goes through MostraNodo, so pending edits of the node being left are saved
// on the way.
void TFormTOR::VaiANodo(int n) {
    if (n < 0 || n >= NumeroNodi()) return;
    Outline1->expandAll();
    // Going to the last node first makes the tree scroll back up to the target, and makes
    // selecting the target a real change even when it was already current, unless it is itself the
    // last node.
    Outline1->setCurrentItem(voci_.back());
    QTreeWidgetItem* voce = voci_[static_cast<std::size_t>(n)];
    Outline1->setCurrentItem(voce);
    Outline1->scrollToItem(voce, QAbstractItemView::PositionAtTop);
    Outline1->collapseAll();
    // After the collapse each ancestor has to be opened again, or the target would stay hidden
    // inside a closed chapter.
    for (QTreeWidgetItem* p = voce->parent(); p; p = p->parent()) p->setExpanded(true);
    voce->setExpanded(true);
    // Collapsing has moved the rows, so the target is selected and scrolled to the top a second
    // time.
    Outline1->setCurrentItem(voce);
    Outline1->scrollToItem(voce, QAbstractItemView::PositionAtTop);
}

// --- Commands ---

void TFormTOR::SalvaModifiche() {
    // A value still being typed is taken over first, so that it is part of what gets written.
    FineModifica();
    if (PrimaTaglia < 0) return;
    // The sizes start one record after PrimaTaglia, which is the title record: with PrimaTaglia
    // 120 the first size goes to 121. All sizes of the node are passed, not just the edited ones.
    MatTorb->ScriviTaglie(PrimaTaglia + 1, taglie_);
    Modificato = false;
}

// Writes the index to a text file in the archive folder; nothing goes to a printer. The file name
// is joined directly to the folder, so DIR_ARCHIVI must end with its separator.
void TFormTOR::StampaIndice() {
    platform::WriteFileAtomic(DriveTvl->DIR_ARCHIVI + "indice.txt",
                              TestoIndiceCatalogo(otl_, CostruisciOutlineCatalogo(otl_)));
}

// Like StampaIndice, this produces a text file in the archive folder.
void TFormTOR::StampaAgganci() {
    platform::WriteFileAtomic(DriveTvl->DIR_ARCHIVI + "SOCI.TXT", TestoAgganciCatalogo(*MatTorb));
}

// The name is appended as it is, so DIR_UTIL must end with a separator.
void TFormTOR::ApriDocumento(const char* nome) {
    platform::OpenDocument(DriveTvl->DIR_UTIL + nome);
}

void TFormTOR::Riporta() {
    // Only a pick hands a size over.
    if (cornice_) return;
    // Ends an open edit so that a price or time just typed goes into the row.
    FineModifica();
    const int r = OvcTable1->currentRow();
    if (r < 0 || r >= static_cast<int>(taglie_.size())) return;
    const RecTaglia& t = taglie_[static_cast<std::size_t>(r)];
    // Starts from the row already in LavagnaMateriali, so the fields not set below keep what the
    // caller put there.
    RecRigaDistinta riga = RecRigaDistinta::FromBytes(LavagnaMateriali->RigaTrasferita);
    riga.Quantita = 1;
    riga.Codice = t.Codice;
    riga.Unita = "N.";
    riga.Descrizione =
        StrSinistra(descrizione_, static_cast<int>(RecRigaDistinta::CapacitaDescrizione));
    riga.PrezzoUnitario = t.Prezzo;
    riga.TempoUnitario = t.Tempo;
    riga.Tipo = TipoRigaDistinta::CatalogoEditor;
    LavagnaMateriali->RigaTrasferita = riga.ToBytes();
    // Scegli reads Tag to tell a pick from a cancel, so it is set before done() ends the dialog.
    Tag = 1;
    done(QDialog::Accepted);
}

// Asks only when something changed, counting a cell still being edited. The flag is cleared after
// No as well, so leaving does not ask about the same edits twice.
void TFormTOR::ChiediSalvataggio() {
    FineModifica();
    if (!Modificato) return;
    if (platform::Messaggi("Vuoi salvare le modifiche?", platform::MessageKind::Information,
                           platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes)
        SalvaModifiche();
    Modificato = false;
}

void TFormTOR::Esci() {
    ChiediSalvataggio();
    Chiudi();
}

// Ends the form without asking about edits; Esci does that first. A picker only ends its modal
// run, since it lives on the stack of ScegliDaCatalogo. A child window tells the frame and is then
// deleted through deleteLater, because this runs inside a signal from its own menu or button.
// Deleting the sub-window takes the form with it.
void TFormTOR::Chiudi() {
    if (!cornice_) {
        done(QDialog::Rejected);
        return;
    }
    cornice_->CatalogoChiuso();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    else
        deleteLater();
}

// Esci ends in done(), which does not call reject(), so this cannot loop.
void TFormTOR::reject() {
    // Escape leaves a picker as its cancel button does; a child window stays open.
    if (!cornice_) platform::RunCommand([this] { Esci(); });
}

void TFormTOR::Stampa1Click() {
    if (!cornice_ || !cornice_->StampaDisponibile()) return;
    // The current plant is set aside and put back, so that printing from the catalogue leaves it
    // as it was.
    const std::uint16_t impianto = ImpiantoCorrente;
    // The print menu opens on its first entry, the catalogue listing.
    cornice_->StampaMateriali(0);
    ImpiantoCorrente = impianto;
}

// Runs the form as a picker and gives true only when Riporta set Tag to 1. Tag is reset first, so
// an earlier result cannot count for this run.
bool TFormTOR::Scegli() {
    Tag = TagScelta;
    btnAnnulla->show();
    btnRiporta->show();
    Riportanelladistinta1->setVisible(true);
    Stampa1->setVisible(false);
    // The action is in no menu; adding it to the dialog is what makes F1 work there.
    auto* aiuto = new QAction(this);
    aiuto->setShortcut(Qt::Key_F1);
    addAction(aiuto);
    connect(aiuto, &QAction::triggered, this, [] { platform::ShowHelp(ContestoAiuto); });
    setGeometry(0, 40, 900, 420);
    platform::qt::RunDialog(*this);
    return Tag == 1;
}

// The null frame is what makes the form a picker. On true the chosen size is in
// LavagnaMateriali->RigaTrasferita, which outlives the form.
bool ScegliDaCatalogo(QWidget* parent) {
    TFormTOR form(nullptr, parent);
    return form.Scegli();
}
