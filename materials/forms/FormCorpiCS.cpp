// The archive window: creation, layout, table and record page.

#include "FormCorpiCS.h"

#include "CorniceMateriali.h"

#include "model/AltroMat.h"
#include "model/CorpoCS.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Numbers.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/CampoCaricato.h"
#include "platform/qt/ConnectCommand.h"

using platform::qt::ConnectCommand;

namespace {

// Builds a flat, text-only tool button. The name and label are read as UTF-8, and the parent owns
// the button.
QToolButton* Bottone(const char* nome, const char* testo, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromUtf8(nome));
    b->setText(QString::fromUtf8(testo));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// Builds a table cell that cannot be edited, since neither set of flags includes the editable one.
// A heading cell also loses the selectable flag, because the headings are ordinary rows of the
// table and must not be picked like records. The caller hands the cell to the table, which then
// owns it.
QTableWidgetItem* Cella(const QString& testo, bool intestazione, Qt::Alignment allineamento) {
    auto* c = new QTableWidgetItem(testo);
    c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    c->setTextAlignment(allineamento | Qt::AlignVCenter);
    if (intestazione) {
        QFont f = c->font();
        f.setBold(true);
        c->setFont(f);
        c->setBackground(QColor(0xd4, 0xd0, 0xc8));
        c->setFlags(Qt::ItemIsEnabled);
    }
    return c;
}

} // namespace

// Without a frame the window works as a picker. The order matters: CreaControlli installs the
// layout that later receives the menu bar, and CreaMenu creates the two menus that go into it. The
// frame pointer is stored first because CreaMenu asks it whether printing is available.
TFormCorpiCS::TFormCorpiCS(CorniceMateriali* cornice, QWidget* parent)
    : QDialog(parent), cornice_(cornice) {
    setObjectName(QStringLiteral("FormCorpiCS"));
    setWindowTitle(QStringLiteral("Archivio materiali"));
    CreaControlli();
    CreaMenu();
    Tag = cornice_ ? 0 : TagScelta;
    // As a child window it is a plain widget inside the frame's sub-window, not a window of
    // its own.
    if (cornice_) setWindowFlags(Qt::Widget);
    if (!cornice_) {
        // A picker carries its own menu bar.
        barraMenu_ = new QMenuBar(this);
        barraMenu_->addMenu(mnuFile);
        barraMenu_->addMenu(mnuVisualizza);
        layout()->setMenuBar(barraMenu_);
    }
}

TFormCorpiCS::~TFormCorpiCS() = default;

// Builds the toolbar and a stack of two pages, the table and the record page. The fields get no
// captions or values here: PreparaScheda adapts them to the archive and MostraRecord fills them.
void TFormCorpiCS::CreaControlli() {
    PanelToolBar = new QWidget(this);
    PanelToolBar->setObjectName(QStringLiteral("PanelToolBarArchivio"));
    auto* strumenti = new QHBoxLayout(PanelToolBar);
    strumenti->setContentsMargins(2, 2, 2, 2);
    strumenti->setSpacing(1);
    btnSalva = Bottone("btnSalva", "salva", PanelToolBar);
    btnSalva->setToolTip(QStringLiteral("salva"));
    btnTabella = Bottone("btnTabella", "tabella", PanelToolBar);
    btnTabella->setCheckable(true);
    btnScheda = Bottone("btnScheda", "scheda", PanelToolBar);
    btnScheda->setCheckable(true);
    strumenti->addWidget(btnSalva);
    strumenti->addSpacing(8);
    strumenti->addWidget(btnTabella);
    strumenti->addWidget(btnScheda);
    strumenti->addSpacing(8);
    // One button for each of nine consecutive archive codes starting at Primo. The result of Trova
    // is used without a null check, so each code in that range must exist in the archive list.
    for (int i = 0; i < 9; ++i) {
        const ArchivioMateriali* a = ArchiviMateriali::Trova(ArchiviMateriali::Primo + i);
        QToolButton* b = Bottone("", a->Suggerimento, PanelToolBar);
        b->setObjectName(QStringLiteral("btnArchivio%1").arg(a->Codice));
        b->setToolTip(QString::fromUtf8(a->Suggerimento));
        b->setCheckable(true);
        // Auto-exclusive buttons with the same parent form one group, so checking an archive
        // releases the previous one. The tabella and scheda buttons are checkable but not
        // auto-exclusive, so they stay outside that group.
        b->setAutoExclusive(true);
        btnArchivi[static_cast<std::size_t>(i)] = b;
        strumenti->addWidget(b);
        // The code is copied into a local so that each button's handler keeps its own value.
        const int codice = a->Codice;
        ConnectCommand(b, &QToolButton::clicked, this, [this, codice] { CommutaArchivio(codice); });
    }
    strumenti->addSpacing(8);
    btnNuovo = Bottone("btnNuovo", "nuovo", PanelToolBar);
    btnNuovo->setToolTip(QStringLiteral("nuovo record"));
    btnRiporta = Bottone("btnRiporta", "riporta", PanelToolBar);
    btnAnnulla = Bottone("btnAnnulla", "annulla", PanelToolBar);
    btnEsci = Bottone("btnEsci", "esci", PanelToolBar);
    btnEsci->setToolTip(QStringLiteral("Esci dall'archivio"));
    cmbPompa = new QComboBox(PanelToolBar);
    cmbPompa->setObjectName(QStringLiteral("cmbPompa"));
    cmbPompa->addItems({QStringLiteral("esterna"), QStringLiteral("incorporata")});
    for (QWidget* w : {static_cast<QWidget*>(btnNuovo), static_cast<QWidget*>(btnRiporta),
                       static_cast<QWidget*>(cmbPompa), static_cast<QWidget*>(btnAnnulla),
                       static_cast<QWidget*>(btnEsci)})
        strumenti->addWidget(w);
    strumenti->addStretch();
    // These three start hidden, although they already have their place in the toolbar.
    btnRiporta->hide();
    btnAnnulla->hide();
    cmbPompa->hide();

    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));

    OvcTable1 = new QTableWidget(Notebook);
    OvcTable1->setObjectName(QStringLiteral("OvcTable1"));
    OvcTable1->setColumnCount(4);
    OvcTable1->horizontalHeader()->hide();
    OvcTable1->verticalHeader()->hide();
    OvcTable1->setSelectionBehavior(QAbstractItemView::SelectRows);
    OvcTable1->setSelectionMode(QAbstractItemView::SingleSelection);
    OvcTable1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The description column takes the width left over by the three columns of fixed starting
    // width.
    OvcTable1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    OvcTable1->setColumnWidth(0, 70);
    OvcTable1->setColumnWidth(2, 100);
    OvcTable1->setColumnWidth(3, 100);
    // Added first, so the table is page 0 and the record page is page 1; the kv command in
    // CreaMenu relies on that index.
    Notebook->addWidget(OvcTable1);
    // The signal also carries the column and the previous cell; the handler takes only the new
    // row.
    connect(OvcTable1, &QTableWidget::currentCellChanged, this,
            [this](int riga) { OvcTable1ActiveCellChanged(riga); });
    ConnectCommand(OvcTable1, &QTableWidget::cellDoubleClicked, this,
                   [this] { CommutaVisione(VistaScheda); });

    auto* scheda = new QWidget(Notebook);
    scheda->setObjectName(QStringLiteral("Scheda"));
    auto* griglia = new QGridLayout(scheda);
    lbCodice = new QLabel(scheda);
    lbCodice->setObjectName(QStringLiteral("lbCodice"));
    QFont grassetto = lbCodice->font();
    grassetto.setBold(true);
    grassetto.setPointSize(grassetto.pointSize() + 4);
    lbCodice->setFont(grassetto);
    panNuovo = new QLabel(QStringLiteral("NUOVO"), scheda);
    panNuovo->setObjectName(QStringLiteral("panNuovo"));
    panNuovo->setStyleSheet(QStringLiteral("background: #c00000; color: white; font-weight: bold;"
                                           " padding: 2px 8px;"));
    panNuovo->hide();
    auto* testa = new QHBoxLayout;
    testa->addWidget(lbCodice);
    testa->addWidget(panNuovo);
    testa->addStretch();
    griglia->addLayout(testa, 0, 0, 1, 4);
    Memo1 = new QPlainTextEdit(scheda);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedHeight(64);
    griglia->addWidget(new QLabel(QStringLiteral(" Descrizione"), scheda), 1, 0, 1, 4);
    griglia->addWidget(Memo1, 2, 0, 1, 4);

    // Eight slots are built once and reused for all archives. Some hold extra controls: slot 0 a
    // material list and the Qn60 label, slot 2 a second text field limited to 7 characters, slot 3
    // the kv button. PreparaScheda decides which of them show.
    for (std::size_t i = 0; i < 8; ++i) {
        pan[i] = new QWidget(scheda);
        pan[i]->setObjectName(QStringLiteral("pan%1").arg(i + 1));
        auto* riga = new QHBoxLayout(pan[i]);
        riga->setContentsMargins(0, 0, 0, 0);
        lbl[i] = new QLabel(pan[i]);
        lbl[i]->setMinimumWidth(230);
        fld[i] = new QLineEdit(pan[i]);
        fld[i]->setObjectName(QStringLiteral("fld%1").arg(i + 1));
        fld[i]->setMaximumWidth(140);
        riga->addWidget(lbl[i]);
        riga->addWidget(fld[i]);
        if (i == 0) {
            cmb1 = new QComboBox(pan[i]);
            cmb1->setObjectName(QStringLiteral("cmb1"));
            for (const char* m : ArchiviMateriali::Materiali) cmb1->addItem(QString::fromUtf8(m));
            cmb1->setMaximumWidth(140);
            riga->addWidget(cmb1);
            lbQn60 = new QLabel(pan[i]);
            lbQn60->setObjectName(QStringLiteral("lbQn60"));
            lbQn60->setMinimumWidth(120);
            riga->addWidget(lbQn60);
            // Qn60 depends on the first two fields, so this slot and the next both refresh it at
            // each change of text, whether typed or set by the program.
            connect(fld[i], &QLineEdit::textChanged, this, [this] { AggiornaQn60(); });
        }
        if (i == 1) connect(fld[i], &QLineEdit::textChanged, this, [this] { AggiornaQn60(); });
        if (i == 2) {
            fld3Str = new QLineEdit(pan[i]);
            fld3Str->setObjectName(QStringLiteral("fld3Str"));
            fld3Str->setMaximumWidth(140);
            fld3Str->setMaxLength(7);
            riga->addWidget(fld3Str);
        }
        if (i == 3) {
            btnKv = Bottone("btnKv", "Calcola kv", pan[i]);
            btnKv->setAutoRaise(false);
            riga->addWidget(btnKv);
        }
        riga->addStretch();
        // The slots fill two blocks of four rows, each block two grid columns wide. Slot 5 goes to
        // row 3 + 5 % 4 = 4 and column 5 / 4 * 2 = 2. Row 7 lies below them all and takes the
        // spare height.
        griglia->addWidget(pan[i], 3 + static_cast<int>(i % 4), static_cast<int>(i / 4) * 2, 1, 2);
    }
    griglia->setRowStretch(7, 1);
    Notebook->addWidget(scheda);

    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->setSpacing(0);
    tutto->addWidget(PanelToolBar);
    tutto->addWidget(Notebook, 1);

    ConnectCommand(btnSalva, &QToolButton::clicked, this, [this] { btnSalvaClick(); });
    ConnectCommand(btnTabella, &QToolButton::clicked, this,
                   [this] { CommutaVisione(VistaTabella); });
    ConnectCommand(btnScheda, &QToolButton::clicked, this, [this] { CommutaVisione(VistaScheda); });
    ConnectCommand(btnNuovo, &QToolButton::clicked, this, [this] { btnNuovoClick(); });
    ConnectCommand(btnRiporta, &QToolButton::clicked, this, [this] { Riporta1Click(); });
    ConnectCommand(btnAnnulla, &QToolButton::clicked, this, [this] { Ritornaedificio1Click(); });
    ConnectCommand(btnEsci, &QToolButton::clicked, this, [this] { Ritornaedificio1Click(); });
    ConnectCommand(btnKv, &QToolButton::clicked, this, [this] { btnKvClick(); });
    // The starting state matches the table page, which is the stack's first, and saving is off
    // until something enables it.
    btnTabella->setChecked(true);
    btnSalva->setEnabled(false);
}

void TFormCorpiCS::CreaMenu() {
    // Adds one entry, names it and sets its shortcut; with no key given the shortcut stays empty.
    auto voce = [this](QMenu* menu, const char* nome, const char* testo,
                       const QKeySequence& tasto = {}) {
        QAction* a = menu->addAction(QString::fromUtf8(testo));
        a->setObjectName(QString::fromUtf8(nome));
        a->setShortcut(tasto);
        return a;
    };
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFileArchivio"));
    Riporta1 = voce(mnuFile, "Riporta1", "&Riporta");
    Nuovorecord1 = voce(mnuFile, "Nuovorecord1", "&Nuovo record");
    Salva1 = voce(mnuFile, "SalvaArchivio1", "&Salva");
    Stampa1 = voce(mnuFile, "StampaArchivio1", "Stam&pa");
    mnuFile->addSeparator();
    Ritornaedificio1 = voce(mnuFile, "Ritornaedificio1", "&Esci dall'archivio");
    mnuVisualizza = new QMenu(QStringLiteral("&Visualizza"), this);
    mnuVisualizza->setObjectName(QStringLiteral("mnuVisualizza"));
    Primorecord1 = voce(mnuVisualizza, "Primorecord1", "&Primo record",
                        QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    Successivorecord1 =
        voce(mnuVisualizza, "Successivorecord1", "&Successivo record", Qt::Key_PageDown);
    Precedenterecord1 =
        voce(mnuVisualizza, "Precedenterecord1", "Pre&cedente record", Qt::Key_PageUp);
    Ultimorecord1 = voce(mnuVisualizza, "Ultimorecord1", "&Ultimo record",
                         QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    mnuVisualizza->addSeparator();
    Vistatabella1 = voce(mnuVisualizza, "Vistatabella1", "Vista &tabella");
    Vistascheda1 = voce(mnuVisualizza, "Vistascheda1", "Vista &scheda");
    mnuVisualizza->addSeparator();
    CalcolaKv1 = voce(mnuVisualizza, "CalcolaKv1", "Calcola &kv", Qt::Key_F3);
    // The menu entries start in the same state as their toolbar buttons: Riporta hidden and Salva
    // disabled. Printing needs a frame that offers it, so it is disabled in a picker.
    Riporta1->setVisible(false);
    Salva1->setEnabled(false);
    Stampa1->setEnabled(cornice_ && cornice_->StampaDisponibile());

    ConnectCommand(Riporta1, &QAction::triggered, this, [this] { Riporta1Click(); });
    ConnectCommand(Nuovorecord1, &QAction::triggered, this, [this] { btnNuovoClick(); });
    ConnectCommand(Salva1, &QAction::triggered, this, [this] { btnSalvaClick(); });
    ConnectCommand(Stampa1, &QAction::triggered, this, [this] { Stampa1Click(); });
    ConnectCommand(Ritornaedificio1, &QAction::triggered, this,
                   [this] { Ritornaedificio1Click(); });
    ConnectCommand(Primorecord1, &QAction::triggered, this, [this] { BtnHomeClick(); });
    ConnectCommand(Successivorecord1, &QAction::triggered, this, [this] { BtnSuccClick(); });
    ConnectCommand(Precedenterecord1, &QAction::triggered, this, [this] { BtnPrecClick(); });
    ConnectCommand(Ultimorecord1, &QAction::triggered, this, [this] { BtnFineClick(); });
    ConnectCommand(Vistatabella1, &QAction::triggered, this,
                   [this] { Vistatabella1Click(VistaTabella); });
    ConnectCommand(Vistascheda1, &QAction::triggered, this,
                   [this] { Vistatabella1Click(VistaScheda); });
    // The entry and its F3 key are not tied to what is on screen, so the handler itself checks
    // that archive 102 is open and the record page is showing.
    ConnectCommand(CalcolaKv1, &QAction::triggered, this, [this] {
        if (Archivio == 102 && Notebook->currentIndex() == 1) btnKvClick();
    });
}

// --- Archive and table ---

std::int32_t TFormCorpiCS::NumeroRecord() const {
    // Records live in one of two global lists, and the archive's Corpi flag tells which. With no
    // archive the count is 0, which also keeps the callers' loops and range checks from touching a
    // record.
    const ArchivioMateriali* a = Dati();
    if (!a) return 0;
    return static_cast<std::int32_t>(a->Corpi ? CorpoCS->Lista.size() : AltroMat->Lista.size());
}

platform::Bytes TFormCorpiCS::Immagine(std::int32_t numero) const {
    // Record numbers start at 1, so record 1 is list element 0. There must be a current archive
    // and the number must lie between 1 and NumeroRecord(); PreparaTabella and MostraRecord ensure
    // both before calling.
    const ArchivioMateriali* a = Dati();
    const auto i = static_cast<std::size_t>(numero - 1);
    return a->Corpi ? CorpoCS->Lista.at(i).ToBytes() : AltroMat->Lista.at(i).Image;
}

void TFormCorpiCS::CaricaArchivio() {
    // Only the list the current archive uses is loaded, and the other is left as it was. With no
    // archive both are emptied.
    const ArchivioMateriali* a = Dati();
    if (!a) {
        CorpoCS->SvuotaLista();
        AltroMat->SvuotaLista();
        return;
    }
    if (a->Corpi)
        CorpoCS->CaricaArchivio(a->Tipo);
    else
        AltroMat->CaricaArchivio(a->Tipo);
}

// Reloads the archive and rebuilds the whole table. RecordCorrente is not changed here:
// PreparaScheda takes it from the current row afterwards.
void TFormCorpiCS::PreparaTabella() {
    CaricaArchivio();
    // The previous value is put back at the end, so a caller that had already suspended the table
    // finds it still suspended. Blocking the signals as well keeps the handler from running while
    // rows are replaced.
    const bool sospesa = TabellaSospesa;
    TabellaSospesa = true;
    OvcTable1->blockSignals(true);
    const ArchivioMateriali* a = Dati();
    const std::int32_t n = NumeroRecord();
    OvcTable1->clearContents();
    // Two heading rows come before the records, so 5 records need 7 rows and record r stands on
    // row r + 1. SelezionaRiga, OvcTable1ActiveCellChanged and PreparaScheda all depend on this
    // offset.
    OvcTable1->setRowCount(n + 2);
    const auto sinistra = Qt::AlignLeft;
    const auto destra = Qt::AlignRight;
    const std::array<const char*, 2> co{"Co", ""};
    const std::array<const char*, 2> descrizione{"Descrizione", ""};
    // The headings take two rows of cells because the value columns have two-part titles; the
    // first two columns leave the second part blank. With no archive the value titles are blank
    // too.
    for (int r = 0; r < 2; ++r) {
        const auto i = static_cast<std::size_t>(r);
        OvcTable1->setItem(r, 0, Cella(QString::fromUtf8(co[i]), true, Qt::AlignCenter));
        OvcTable1->setItem(r, 1, Cella(QString::fromUtf8(descrizione[i]), true, Qt::AlignCenter));
        OvcTable1->setItem(
            r, 2,
            Cella(a ? QString::fromUtf8(a->TitoloColonna2[i]) : QString(), true, Qt::AlignCenter));
        OvcTable1->setItem(
            r, 3,
            Cella(a ? QString::fromUtf8(a->TitoloColonna3[i]) : QString(), true, Qt::AlignCenter));
    }
    // With no archive n is 0, so the loop does not run and the pointer is not used.
    for (std::int32_t r = 1; r <= n; ++r) {
        const platform::Bytes rec = Immagine(r);
        OvcTable1->setItem(
            r + 1, 0,
            Cella(QString::fromStdString(ArchiviMateriali::CodiceRecord(*a, r)), false, sinistra));
        OvcTable1->setItem(
            r + 1, 1,
            Cella(QString::fromStdString(ArchiviMateriali::Descrizione(rec)), false, sinistra));
        // Material names are aligned left like text, other values right like numbers.
        OvcTable1->setItem(
            r + 1, 2,
            Cella(QString::fromStdString(ArchiviMateriali::TestoColonna(a->Colonna2, rec)), false,
                  a->Colonna2.Tipo == TipoCampoArchivio::Materiale ? sinistra : destra));
        OvcTable1->setItem(
            r + 1, 3,
            Cella(QString::fromStdString(ArchiviMateriali::TestoColonna(a->Colonna3, rec)), false,
                  destra));
    }
    // Both value columns follow the type of the first: if that is Nessuno, the second is hidden
    // too.
    const bool valori = a && a->Colonna2.Tipo != TipoCampoArchivio::Nessuno;
    OvcTable1->setColumnHidden(2, !valori);
    OvcTable1->setColumnHidden(3, !valori);
    // Row 2 is the first record. With no records, row -1 leaves the table without a current cell.
    OvcTable1->setCurrentCell(n > 0 ? 2 : -1, 0);
    OvcTable1->blockSignals(false);
    TabellaSospesa = sospesa;
}

// Moves the table to RecordCorrente, for example to row 4 for record 3. The signals are blocked so
// that the move does not come back as a user's choice; with record 0 the current row stays where
// it is.
void TFormCorpiCS::SelezionaRiga() {
    OvcTable1->blockSignals(true);
    if (RecordCorrente > 0) OvcTable1->setCurrentCell(RecordCorrente + 1, 0);
    OvcTable1->blockSignals(false);
}

void TFormCorpiCS::OvcTable1ActiveCellChanged(int riga) {
    // Rows 0 and 1 are headings and -1 means no current cell, so neither changes the current
    // record. Row 2 gives record 1.
    if (TabellaSospesa || riga < 2) return;
    RecordCorrente = riga - 1;
}

// --- Record page ---

void TFormCorpiCS::PreparaScheda() {
    // Adapts the record page to the current archive, then shows the record of the table's current
    // row. The table must already be built, since the record number comes from it.
    const std::int32_t n = NumeroRecord();
    const int riga = OvcTable1->currentRow();
    // With 5 records, row 6 gives record 5. A heading row, no row or a row past the last record
    // falls back to record 1, or to 0 if the archive is empty.
    RecordCorrente = riga >= 2 && riga - 1 <= n ? riga - 1 : (n > 0 ? 1 : 0);
    btnKv->hide();
    const ArchivioMateriali* a = Dati();
    for (std::size_t i = 0; i < 8; ++i) {
        // Slots 0 to 5 take the archive's own fields, slot 6 the price and slot 7 the time.
        // MostraRecord uses the same mapping, so the two must change together.
        const CampoArchivio c = !a       ? CampoArchivio{}
                                : i < 6  ? a->Campi[i]
                                : i == 6 ? a->Prezzo
                                         : a->Tempo;
        pan[i]->setVisible(c.Tipo != TipoCampoArchivio::Nessuno);
        lbl[i]->setText(QString::fromUtf8(c.Didascalia));
        const bool materiale = c.Tipo == TipoCampoArchivio::Materiale;
        const bool testo3 = i == 2 && c.Tipo == TipoCampoArchivio::Testo;
        // The plain field gives way to the material list or, in slot 2, to fld3Str for text. Text
        // in another slot stays in the plain field.
        fld[i]->setVisible(!materiale && !testo3);
        if (i == 0) cmb1->setVisible(materiale);
        if (i == 2) fld3Str->setVisible(testo3);
        // The limits must be set before MostraRecord fills the page, because QLineEdit cuts text
        // to the limit in force.
        if (c.Tipo == TipoCampoArchivio::Testo)
            fld[i]->setMaxLength(static_cast<int>(c.Capacita));
        else
            fld[i]->setMaxLength(32);
    }
    lbQn60->setVisible(Archivio == 100 || Archivio == 101);
    btnKv->setVisible(Archivio == 102);
    MostraRecord();
}

void TFormCorpiCS::MostraRecord() {
    const ArchivioMateriali* a = Dati();
    // A number outside the list counts as no record: the page is then emptied and no record image
    // is read.
    const bool record = a && RecordCorrente >= 1 && RecordCorrente <= NumeroRecord();
    const platform::Bytes rec = record ? Immagine(RecordCorrente) : platform::Bytes();
    Memo1->setPlainText(record ? QString::fromStdString(ArchiviMateriali::Descrizione(rec))
                               : QString());
    for (std::size_t i = 0; i < 8; ++i) {
        // Both editors of a slot are cleared before any test, so text from the previous record or
        // archive cannot remain in one that is now unused.
        fld[i]->clear();
        if (i == 2) fld3Str->clear();
        if (!record) continue;
        const CampoArchivio& c = i < 6 ? a->Campi[i] : i == 6 ? a->Prezzo : a->Tempo;
        if (c.Tipo == TipoCampoArchivio::Nessuno) continue;
        if (c.Tipo == TipoCampoArchivio::Materiale) {
            // The stored byte is the position in the material list. A value at or beyond the
            // list's length selects nothing.
            const int m = rec.U8(c.Offset);
            cmb1->setCurrentIndex(m < cmb1->count() ? m : -1);
        } else if (i == 2 && c.Tipo == TipoCampoArchivio::Testo) {
            fld3Str->setText(QString::fromStdString(ArchiviMateriali::TestoCampo(c, rec)));
        } else {
            fld[i]->setText(QString::fromStdString(ArchiviMateriali::TestoCampo(c, rec)));
        }
    }
    if (!record) cmb1->setCurrentIndex(-1);
    // From here the page's contents become the reference PaginaModificata compares with, so this
    // must come after the last value is set. The memo text is read back from the control, not from
    // the record, because the editor may normalise line ends and a plain comparison would then
    // report a change.
    MaterialeMostrato = cmb1->currentIndex();
    memoMostrato_ = Memo1->toPlainText();
    for (QLineEdit* f : fld) platform::qt::SegnaCaricato(*f);
    platform::qt::SegnaCaricato(*fld3Str);
    // Needed even though the fields refresh it themselves: if both stay empty while the archive
    // changes, no change signal arrives.
    AggiornaQn60();
    MostraCodice();
}

void TFormCorpiCS::MostraCodice() {
    const ArchivioMateriali* a = Dati();
    // A record being created shows the code for NumeroNuovo in red with the NUOVO badge. Otherwise
    // the current record's code is black, or blank when there is none.
    if (NuovoInCorso && a) {
        lbCodice->setText(QString::fromStdString(ArchiviMateriali::CodiceRecord(*a, NumeroNuovo)));
        lbCodice->setStyleSheet(QStringLiteral("color: red;"));
        panNuovo->show();
    } else {
        lbCodice->setText(
            a && RecordCorrente > 0
                ? QString::fromStdString(ArchiviMateriali::CodiceRecord(*a, RecordCorrente))
                : QString());
        lbCodice->setStyleSheet(QStringLiteral("color: black;"));
        panNuovo->hide();
    }
}

void TFormCorpiCS::AggiornaQn60() {
    if (Archivio != 100 && Archivio != 101) {
        lbQn60->clear();
        return;
    }
    // Blank or unreadable text counts as 0, so the label can follow the typing without reporting
    // errors.
    const auto valore = [](const QLineEdit* f) {
        return platform::ParseReal(f->text().trimmed().toStdString()).value_or(0.0);
    };
    const double qn60 = ArchiviMateriali::Qn60(valore(fld[0]), valore(fld[1]));
    lbQn60->setText(QStringLiteral("Qn 60 K: ") +
                    QString::fromStdString(TrimSpazi(FormattaNumero("####.#", qn60))));
}

// Tells whether the page differs from what MostraRecord last showed. A new record counts as
// modified even before anything is typed, and that test comes first because it must win over the
// lack of a current record.
bool TFormCorpiCS::PaginaModificata() const {
    if (NuovoInCorso) return true;
    if (RecordCorrente < 1 || !Dati()) return false;
    if (Memo1->toPlainText() != memoMostrato_) return true;
    if (cmb1->currentIndex() != MaterialeMostrato) return true;
    for (std::size_t i = 0; i < 8; ++i)
        if (CampoCambiato(i)) return true;
    return false;
}

bool TFormCorpiCS::CampoCambiato(std::size_t i) const {
    // Slot 2 has two editors, so both are asked. The unused one was cleared and then marked by
    // MostraRecord, so it reports no change of its own.
    return platform::qt::Cambiato(*fld[i]) || (i == 2 && platform::qt::Cambiato(*fld3Str));
}
