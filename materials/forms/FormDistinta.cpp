/*
 * Shows a bill of materials as an editable table with its menus, tool bar and total. Carica has to
 * run first: it creates the bill and the OperazioniDistinta object that works on it, and until
 * then the commands do nothing. Cell edits pass from the table model to that object, while
 * commands that change the rows finish with Ricarica, which rereads the model and restores the
 * active row. Items picked from the archives or the catalogue arrive as a row on LavagnaMateriali.
 * The global DistintaCorrente points at the bill while the window holds it, and Rilascia withdraws
 * it.
 */
#include "materials/forms/FormDistinta.h"

#include "materials/ArchiviMateriali.h"
#include "materials/TestiStampaDistinta.h"
#include "materials/forms/CorniceDistinta.h"
#include "materials/forms/DelegatoDistinta.h"
#include "materials/forms/FormCorpiCS.h"
#include "materials/forms/FormDlgGetAr.h"
#include "materials/forms/FormTOR.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Command.h"
#include "platform/Messaggi.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/TabellaRecord.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

constexpr const char* kMascheraQuantita = "99999";
constexpr const char* kMascheraPrezzo = "##########.##";
constexpr const char* kMascheraPercentuale = "##########";
// Height of one text line of a row, multiplied by FattoreAltezza: with factor 2 a row is 40 pixels
// high.
constexpr int kAltezzaRiga = 20;
constexpr int kAltezzaTitoli = 30;

void Avvisa(const std::string& testo) {
    platform::Messaggi(testo, platform::MessageKind::Warning);
}

} // namespace

TFormDistinta::TFormDistinta(CorniceDistinta* cornice, QWidget* parent)
    : QWidget(parent), cornice_(cornice) {
    setObjectName(QStringLiteral("FormDistinta"));
    setWindowTitle(QStringLiteral("Distinta materiali"));
    // The two pickers are held as functions that return true when a row has been left on the
    // blackboard, so the commands do not depend on a particular window.
    ScegliArchivio = [this] { return ScegliDaArchivio(ArchiviMateriali::Qualsiasi, {}, this); };
    ScegliCatalogo = [this] { return ScegliDaCatalogo(this); };
    // The menus come first because the tool bar buttons take their actions from them.
    CreaMenu();
    CreaControlli();
    resize(792, 520);
}

TFormDistinta::~TFormDistinta() {
    Rilascia();
}

// Clears the global pointer only if it points at this window's bill, so another bill made current
// in the meantime is left alone. It must run before distinta_ is replaced or destroyed, or the
// global would dangle.
void TFormDistinta::Rilascia() {
    if (DistintaCorrente && DistintaCorrente == distinta_.get()) DistintaCorrente = nullptr;
}

void TFormDistinta::CreaMenu() {
    // Creates a menu entry with an object name and any number of shortcuts; the handlers are
    // attached further down by Comando.
    auto voce = [this](QMenu* menu, const char* nome, const char* testo,
                       const QList<QKeySequence>& tasti = {}) {
        QAction* a = menu->addAction(QString::fromUtf8(testo));
        a->setObjectName(QString::fromUtf8(nome));
        a->setShortcuts(tasti);
        return a;
    };
    auto menu = [this](const char* nome, const char* testo) {
        auto* m = new QMenu(QString::fromUtf8(testo), this);
        m->setObjectName(QString::fromUtf8(nome));
        return m;
    };
    mnuFile = menu("mnuFile", "&File");
    Calcola1 = voce(mnuFile, "Calcola1", "&Calcola", {Qt::Key_F3});
    Salva1 = voce(mnuFile, "Salva1", "&Salva", {Qt::Key_F4});
    Stampa1 = voce(mnuFile, "Stampa1", "Stam&pa");
    mnuFile->addSeparator();
    Esci1 = voce(mnuFile, "Esci1", "&Esci dalla distinta");

    mnuModifica = menu("mnuModifica", "&Modifica");
    InserisciRiga1 = voce(mnuModifica, "InserisciRiga1", "&Inserisci Riga",
                          {QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::Key_F5)});
    AccodaRiga1 = voce(mnuModifica, "AccodaRiga1", "Inserisci Riga in &coda");
    CancellaRiga1 =
        voce(mnuModifica, "CancellaRiga1", "Cancella Riga", {QKeySequence(Qt::CTRL | Qt::Key_Y)});
    mnuModifica->addSeparator();
    CopiaRighe1 = voce(mnuModifica, "CopiaRighe1", "Copia Righe");
    TagliaRighe1 = voce(mnuModifica, "TagliaRighe1", "Taglia Righe");
    IncollaRighe1 = voce(mnuModifica, "IncollaRighe1", "Incolla Righe");
    mnuModifica->addSeparator();
    Moltiplicatore1 = voce(mnuModifica, "Moltiplicatore1", "&Moltiplicatore impianti identici");
    Percentuale1 = voce(mnuModifica, "Percentuale1", "&Aumento-riduzione %");

    mnuMateriali = menu("mnuMateriali", "M&ateriali");
    AltriMateriali1 = voce(mnuMateriali, "AltriMateriali1", "&Altri materiali");
    ArchivioTorbello1 = voce(mnuMateriali, "ArchivioTorbello1", "Materiali del catalo&go");

    Comando(Calcola1, [this] { CalcolaClick(); });
    Comando(Salva1, [this] { SalvaClick(); });
    Comando(Stampa1, [this] { StampaClick(); });
    Comando(Esci1, [this] { EsciClick(); });
    Comando(InserisciRiga1, [this] { InserisciRigaClick(); });
    Comando(AccodaRiga1, [this] { AccodaRigaClick(); });
    Comando(CancellaRiga1, [this] { CancellaRigaClick(); });
    Comando(CopiaRighe1, [this] { CopiaRigheClick(); });
    Comando(TagliaRighe1, [this] { TagliaRigheClick(); });
    Comando(IncollaRighe1, [this] { IncollaRigheClick(); });
    Comando(Moltiplicatore1, [this] { MoltiplicatoreClick(); });
    Comando(Percentuale1, [this] { PercentualeClick(); });
    Comando(AltriMateriali1, [this] { AltriMaterialiClick(); });
    Comando(ArchivioTorbello1, [this] { ArchivioTorbelloClick(); });
}

// Ties an action to its handler. Since the handler runs only with op_ present, and Carica creates
// op_ after distinta_, the command methods use both without testing them.
void TFormDistinta::Comando(QAction* azione, std::function<void()> gestore) {
    platform::qt::ConnectCommand(azione, &QAction::triggered, this,
                                 [this, gestore = std::move(gestore)] {
                                     // A value typed into a cell counts for the command.
                                     OvcTable1->TerminaModifica();
                                     if (op_) gestore();
                                 });
}

void TFormDistinta::CreaControlli() {
    PanelToolBar = new QWidget(this);
    PanelToolBar->setObjectName(QStringLiteral("PanelToolBar"));
    auto* riga = new QHBoxLayout(PanelToolBar);
    riga->setContentsMargins(4, 2, 4, 2);
    riga->setSpacing(2);
    // Each button shares the action of its menu entry, so enabling or disabling the action affects
    // both. Text and hint are set after setDefaultAction, which would otherwise replace them with
    // the action's own.
    auto bottone = [&](const char* nome, QAction* azione, const char* testo, const char* hint) {
        auto* b = new QToolButton(PanelToolBar);
        b->setObjectName(QString::fromUtf8(nome));
        b->setDefaultAction(azione);
        b->setText(QString::fromUtf8(testo));
        b->setToolTip(QString::fromUtf8(hint));
        b->setAutoRaise(true);
        b->setMinimumHeight(28);
        riga->addWidget(b);
        return b;
    };
    btnCalcola = bottone("btnCalcola", Calcola1, "Calcola", "calcola il totale");
    btnSalva = bottone("btnSalva", Salva1, "Salva", "salva la distinta");
    btnStampa = bottone("btnStampa", Stampa1, "Stampa", "stampa la distinta");
    btnPercentuale = bottone("btnPercentuale", Percentuale1, "%", "aumento o riduzione %");
    btnRichiamaArchivi =
        bottone("btnRichiamaArchivi", AltriMateriali1, "Archivi", "richiama dagli archivi");
    bntRichiamaTRB =
        bottone("bntRichiamaTRB", ArchivioTorbello1, "Catalogo", "richiama dal catalogo");
    btnEsci = bottone("btnEsci", Esci1, "Esci", "esci dalla distinta");
    riga->addStretch();

    CreaTabella();

    auto* basso = new QWidget(this);
    auto* rigaBasso = new QHBoxLayout(basso);
    rigaBasso->setContentsMargins(4, 2, 4, 2);
    rigaBasso->addWidget(new QLabel(QStringLiteral("Altezza righe"), basso));
    fldHRighe = new QSpinBox(basso);
    fldHRighe->setObjectName(QStringLiteral("fldHRighe"));
    fldHRighe->setRange(1, FattoreAltezzaMassimo);
    // Set before the signal is connected, so the first value does not start a layout.
    fldHRighe->setValue(FattoreAltezza);
    rigaBasso->addWidget(fldHRighe);
    rigaBasso->addStretch();
    rigaBasso->addWidget(new QLabel(QStringLiteral("Totale:"), basso));
    lbPrezzoTotale = new QLabel(basso);
    lbPrezzoTotale->setObjectName(QStringLiteral("lbPrezzoTotale"));
    lbPrezzoTotale->setMinimumWidth(140);
    lbPrezzoTotale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rigaBasso->addWidget(lbPrezzoTotale);
    connect(fldHRighe, &QSpinBox::valueChanged, this,
            [this](int v) { platform::RunCommand([&] { ImpostaFattoreAltezza(v); }); });

    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->setSpacing(0);
    tutto->addWidget(PanelToolBar);
    tutto->addWidget(OvcTable1, 1);
    tutto->addWidget(basso);

    // Nothing has been copied from this window yet; copying or cutting rows enables the entry.
    IncollaRighe1->setEnabled(false);
    AggiornaVociSelezione();
}

void TFormDistinta::CreaTabella() {
    using platform::qt::ColonnaRecord;
    using Tipo = ColonnaRecord::Tipo;
    OvcTable1 = new platform::qt::TabellaRecord(this);
    OvcTable1->setObjectName(QStringLiteral("OvcTable1"));
    OvcTable1->setItemDelegate(new DelegatoDistinta(*OvcTable1, ColDescrizione));
    OvcTable1->setSelectionBehavior(QAbstractItemView::SelectRows);
    OvcTable1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    OvcTable1->setWordWrap(true);
    OvcTable1->horizontalHeader()->setFixedHeight(kAltezzaTitoli);
    auto& m = OvcTable1->Modello();
    // Describes one column: text columns give a number of characters, numeric ones a mask.
    auto colonna = [](const char* titolo, int larghezza, Tipo genere, int caratteri = 0,
                      const char* maschera = "") {
        ColonnaRecord c;
        c.Titolo = QString::fromUtf8(titolo);
        c.Larghezza = larghezza;
        c.Genere = genere;
        c.Caratteri = caratteri;
        c.Maschera = maschera;
        return c;
    };
    // The order must match the Col constants, since the functions below and DisponiTabella address
    // columns by position.
    m.Colonne = {
        colonna("n.", 30, Tipo::SolaLettura),
        colonna("Codice", 80, Tipo::Testo, 15),
        colonna("Descrizione", 200, Tipo::Testo, 254),
        colonna("U.M.", 34, Tipo::Testo, 3),
        colonna("Q", 50, Tipo::Numero, 0, kMascheraQuantita),
        colonna("Prezzo unitario", 90, Tipo::Numero, 0, kMascheraPrezzo),
        colonna("Ar%", 44, Tipo::Numero, 0, kMascheraPercentuale),
    };
    // Without a bill the table has no rows, so the text function is not asked for cells while
    // distinta_ is null.
    m.Righe = [this] { return distinta_ ? static_cast<int>(distinta_->Righe.size()) : 0; };
    m.Testo = [this](int r, int c) -> std::string {
        const RecRigaDistinta& riga = distinta_->Righe.at(static_cast<std::size_t>(r));
        switch (c) {
        case ColNumero:
            // Rows count from 0 inside and from 1 on screen.
            return std::to_string(r + 1);
        case ColCodice:
            return riga.Codice;
        case ColDescrizione:
            return riga.Descrizione;
        case ColUnita:
            return riga.Unita;
        case ColQuantita:
            // Numbers are formatted with a mask and then trimmed of the padding spaces.
            return TrimSpazi(FormattaNumero("#####", riga.Quantita));
        case ColPrezzo:
            return TrimSpazi(FormattaNumero(kMascheraPrezzo, riga.PrezzoUnitario));
        case ColPercentuale:
            return TrimSpazi(FormattaNumero(kMascheraPercentuale, riga.Percentuale));
        default:
            return {};
        }
    };
    // Edits go through op_ rather than straight into the row, so that it can keep its own state in
    // step with the bill.
    m.ScriviTesto = [this](int r, int c, const std::string& testo) {
        const auto riga = static_cast<std::size_t>(r);
        if (c == ColCodice) op_->ImpostaCodice(riga, testo);
        if (c == ColDescrizione) op_->ImpostaDescrizione(riga, testo);
        if (c == ColUnita) op_->ImpostaUnita(riga, testo);
    };
    m.ScriviNumero = [this](int r, int c, double valore) {
        const auto riga = static_cast<std::size_t>(r);
        if (c == ColQuantita) {
            // A quantity may be refused, in which case the reason is shown.
            if (const auto errore = op_->ImpostaQuantita(riga, valore)) Avvisa(*errore);
        }
        if (c == ColPrezzo) op_->ImpostaPrezzo(riga, valore);
        if (c == ColPercentuale) op_->ImpostaPercentuale(riga, valore);
        // Does not add the bill up again: it shows the last total once more, in the style for an
        // outdated one if op_ now says so.
        MostraTotale();
    };
    m.Segnala = [](const QString& motivo) { Avvisa(motivo.toStdString()); };
    // Opening a cell for editing is enough to mark the bill as changed, even if the value ends up
    // the same; leaving will then ask about saving.
    OvcTable1->AlInizioModifica = [this] {
        if (op_) op_->Modificato = true;
        ColonnaInModifica = OvcTable1->ColonnaAttiva();
    };
    OvcTable1->AlTasto = [this](QKeyEvent* e) { return TastoTabella(e); };
    OvcTable1->ApplicaLarghezze();
    // Copy and cut depend on the selection, so their entries follow each change of it.
    connect(OvcTable1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { AggiornaVociSelezione(); });
}

// Loads a bill and makes it the current one, replacing the one shown. The order matters: the
// global pointer is withdrawn while the old bill still exists, and op_ goes before distinta_
// because it works on that bill by reference.
void TFormDistinta::Carica(std::uint16_t impianto, bool personale) {
    Rilascia();
    op_.reset();
    distinta_ = std::make_unique<T_DISTINTA>(impianto, personale);
    distinta_->Carica();
    DistintaCorrente = distinta_.get();
    op_ = std::make_unique<OperazioniDistinta>(*distinta_);
    // The starting percentage comes from the building's data, or is 0 when no building is open.
    distinta_->PercentualeCorrente = Edificio ? Edificio->DatiEdificio.MaggiorazioneDistinta : 0.0;
    FattoreAltezza = 2;
    // If the value differs from the one in the box, this also runs ImpostaFattoreAltezza through
    // the signal.
    fldHRighe->setValue(FattoreAltezza);
    totale_ = op_->Calcola();
    // Rows copied earlier are not offered for pasting into a newly loaded bill until a copy or cut
    // is made here.
    IncollaRighe1->setEnabled(false);
    // Ready to print once the program has a bill printer.
    Stampa1->setEnabled(cornice_ && cornice_->StampaDistintaDisponibile());
    Ricarica(0);
}

// --- Layout ---

void TFormDistinta::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    DisponiTabella();
}

// Gives the other columns their set widths and the description what is left, less 20 pixels, but
// at least 100. With the declared widths the others take 328, so a window 792 wide leaves 444, and
// one 400 wide falls back to 100.
void TFormDistinta::DisponiTabella() {
    int altre = 0;
    for (int c = 0; c < OvcTable1->Modello().columnCount(); ++c) {
        if (c == ColDescrizione) continue;
        OvcTable1->setColumnWidth(c, OvcTable1->Larghezza(c));
        altre += OvcTable1->Larghezza(c);
    }
    OvcTable1->setColumnWidth(ColDescrizione, std::max(100, width() - altre - 20));
    // The default size serves rows added later; rows already there may have a height of their own,
    // so the loop below sets them one by one.
    OvcTable1->verticalHeader()->setDefaultSectionSize(kAltezzaRiga * FattoreAltezza);
    OvcTable1->verticalHeader()->setMinimumSectionSize(kAltezzaRiga);
    for (int r = 0; r < OvcTable1->Modello().rowCount(); ++r)
        OvcTable1->setRowHeight(r, kAltezzaRiga * FattoreAltezza);
}

// Keeps the factor within its range and the box in step with it. Setting the box calls this method
// again through its signal, but the second call finds the values equal and goes no further.
void TFormDistinta::ImpostaFattoreAltezza(int fattore) {
    FattoreAltezza = std::clamp(fattore, 1, FattoreAltezzaMassimo);
    if (fldHRighe->value() != FattoreAltezza) fldHRighe->setValue(FattoreAltezza);
    DisponiTabella();
}

// Brings the table up to date after rows were added, removed or replaced, then makes the given row
// active and the only one selected. Column 0 holds the row number, so the active column is kept at
// 1 or above.
void TFormDistinta::Ricarica(int riga) {
    OvcTable1->Modello().Ricarica();
    DisponiTabella();
    const int colonna = std::max(1, OvcTable1->ColonnaAttiva());
    OvcTable1->ImpostaCella(riga, colonna);
    // An empty bill has no valid cell, and so nothing to select.
    if (OvcTable1->currentIndex().isValid())
        OvcTable1->selectionModel()->select(OvcTable1->currentIndex(),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    MostraTotale();
}

// Shows the stored total in bold blue when it is up to date, and struck through in red when the
// bill has changed since it was worked out.
void TFormDistinta::MostraTotale() {
    if (!op_) return;
    lbPrezzoTotale->setText(QString::fromStdString(TestoValuta(totale_)));
    QFont f = lbPrezzoTotale->font();
    f.setBold(op_->TotaleAggiornato);
    f.setStrikeOut(!op_->TotaleAggiornato);
    lbPrezzoTotale->setFont(f);
    lbPrezzoTotale->setStyleSheet(op_->TotaleAggiornato ? QStringLiteral("color: blue;")
                                                        : QStringLiteral("color: red;"));
}

void TFormDistinta::AggiornaVociSelezione() {
    const bool selezione =
        OvcTable1 && OvcTable1->selectionModel() && OvcTable1->selectionModel()->hasSelection();
    CopiaRighe1->setEnabled(selezione);
    TagliaRighe1->setEnabled(selezione);
}

// With no active cell the table gives a negative row, which becomes 0 so that it can be converted
// to an unsigned position.
int TFormDistinta::RigaAttiva() const {
    return std::max(0, OvcTable1->RigaAttiva());
}

// Turns the selection into inclusive row ranges in ascending order. A selected row yields an index
// for each of its columns, so the set removes repeats as well as sorting. Rows 2, 3, 4 and 7 give
// (2, 4) and (7, 7).
std::vector<std::pair<int, int>> TFormDistinta::IntervalliSelezionati() const {
    std::set<int> righe;
    for (const QModelIndex& i : OvcTable1->selectionModel()->selectedIndexes())
        righe.insert(i.row());
    std::vector<std::pair<int, int>> intervalli;
    for (int r : righe) {
        if (!intervalli.empty() && intervalli.back().second == r - 1)
            intervalli.back().second = r;
        else
            intervalli.emplace_back(r, r);
    }
    return intervalli;
}

// Returns true when the key has been dealt with here, false to leave it to the table. During an
// edit the arrows belong to the cell editor, and combinations with modifiers keep their usual
// meaning.
bool TFormDistinta::TastoTabella(QKeyEvent* e) {
    if (OvcTable1->InModifica() || e->modifiers() != Qt::NoModifier) return false;
    const int righe = OvcTable1->Modello().rowCount();
    const int ultima = OvcTable1->Modello().columnCount() - 1;
    if (righe == 0) return false;
    const int r = RigaAttiva();
    const int c = OvcTable1->ColonnaAttiva();
    // Left from the first data column and right from the last wrap to the row before or
    // after, and round from the first row to the last and back.
    if (e->key() == Qt::Key_Left && c <= 1) {
        // With 10 rows, Left in row 0 goes to the last column of row 9.
        OvcTable1->ImpostaCella(r == 0 ? righe - 1 : r - 1, ultima);
        return true;
    }
    if (e->key() == Qt::Key_Right && c >= ultima) {
        // Lands on column 1, since column 0 only shows the row number.
        OvcTable1->ImpostaCella(r + 1 >= righe ? 0 : r + 1, 1);
        return true;
    }
    return false;
}

// --- Commands ---

void TFormDistinta::CalcolaClick() {
    // The sum is redone on request rather than at each cell edit; until then the label marks the
    // old figure as outdated.
    totale_ = op_->Calcola();
    MostraTotale();
}

void TFormDistinta::SalvaClick() {
    op_->Salva();
}

void TFormDistinta::StampaClick() {
    if (!cornice_ || !cornice_->StampaDistintaDisponibile()) return;
    // Kept across the call because printing may move the current system.
    const std::uint16_t impianto = ImpiantoCorrente;
    cornice_->StampaDistinta();
    ImpiantoCorrente = impianto;
}

void TFormDistinta::ChiediSalvataggio() {
    // Closes an open cell first, so that a value still being typed is part of what gets saved.
    OvcTable1->TerminaModifica();
    if (!op_ || !op_->Modificato) return;
    if (platform::Messaggi("Vuoi salvare le modifiche?", platform::MessageKind::Question,
                           platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes)
        op_->Salva();
    // Cleared after a No as well, so that the same question is not put twice for one exit.
    op_->Modificato = false;
}

// Asks about saving while the bill is still current, then withdraws it and closes. In a frame the
// window is deleted later rather than at once, because its own handler is still running.
void TFormDistinta::EsciClick() {
    ChiediSalvataggio();
    Rilascia();
    if (!cornice_) {
        close();
        return;
    }
    cornice_->DistintaChiusa();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    else
        deleteLater();
}

void TFormDistinta::InserisciRigaClick() {
    // InserisciRiga returns the position of the row to make active after the reload.
    Ricarica(static_cast<int>(op_->InserisciRiga(static_cast<std::size_t>(RigaAttiva()))));
}

void TFormDistinta::AccodaRigaClick() {
    Ricarica(static_cast<int>(op_->AccodaRiga()));
}

void TFormDistinta::CancellaRigaClick() {
    const int riga = RigaAttiva();
    // If no row was removed, the table is left as it is.
    if (!op_->CancellaRiga(static_cast<std::size_t>(riga))) return;
    // The following row has moved up into this position, so it becomes the active one.
    Ricarica(riga);
}

void TFormDistinta::CopiaRigheClick() {
    if (!LavagnaMateriali) return;
    // The bill itself does not change, so the table needs no reload and the selection stays.
    if (op_->CopiaRighe(*LavagnaMateriali, IntervalliSelezionati()))
        IncollaRighe1->setEnabled(!LavagnaMateriali->RigheCopiate.empty());
}

void TFormDistinta::TagliaRigheClick() {
    if (!LavagnaMateriali) return;
    // Row and ranges are read before the cut, while they still match the rows in the bill.
    const int riga = RigaAttiva();
    const auto intervalli = IntervalliSelezionati();
    if (intervalli.empty()) return;
    op_->TagliaRighe(*LavagnaMateriali, intervalli);
    IncollaRighe1->setEnabled(!LavagnaMateriali->RigheCopiate.empty());
    // The old position may now lie past the end: with 10 rows and row 9 active, cutting 3 leaves 7
    // rows and row 6 becomes active.
    Ricarica(std::min(riga, static_cast<int>(op_->NumeroRighe()) - 1));
}

void TFormDistinta::IncollaRigheClick() {
    if (!LavagnaMateriali) return;
    const int riga = RigaAttiva();
    // The table is reloaded only if something was pasted.
    if (op_->IncollaRighe(*LavagnaMateriali, static_cast<std::size_t>(riga))) Ricarica(riga);
}

void TFormDistinta::MoltiplicatoreClick() {
    // The multiplier applies once to a bill; the flag guards the command and the menu entry is
    // disabled after a success.
    if (op_->MoltiplicatoreUsato) return;
    double valore = 2.0;
    if (!EseguiDlgGetAr(1, valore, this)) return;
    // A refused value changes nothing here, and the command can be tried again.
    if (const auto errore = op_->Moltiplica(valore)) {
        Avvisa(*errore);
        return;
    }
    // The total is read from the bill after the change, so the figure shown matches the new
    // quantities.
    totale_ = distinta_->Totale();
    Moltiplicatore1->setEnabled(false);
    Ricarica(0);
}

void TFormDistinta::PercentualeClick() {
    // The dialog opens on the percentage now in use; cancelling it leaves the bill untouched.
    double valore = distinta_->PercentualeCorrente;
    if (!EseguiDlgGetAr(0, valore, this)) return;
    op_->ApplicaPercentuale(valore);
    totale_ = distinta_->Totale();
    // No rows come or go, so refreshing one column is enough and keeps the active cell and the
    // selection.
    OvcTable1->Modello().AggiornaColonne(ColPercentuale, ColPercentuale);
    MostraTotale();
}

// Puts the row left on the blackboard by a picker into the bill at the active row. Call it only
// after a picker has returned true, or RigaTrasferita could still hold an earlier choice.
void TFormDistinta::InserisciScelta() {
    if (!LavagnaMateriali) return;
    const int riga = RigaAttiva();
    if (const auto errore = op_->InserisciRigaScelta(static_cast<std::size_t>(riga),
                                                     LavagnaMateriali->RigaTrasferita)) {
        Avvisa(*errore);
        return;
    }
    Ricarica(riga);
}

void TFormDistinta::AltriMaterialiClick() {
    // A cancelled pick returns false and the bill stays as it is.
    if (ScegliArchivio && ScegliArchivio()) InserisciScelta();
}

void TFormDistinta::ArchivioTorbelloClick() {
    if (ScegliCatalogo && ScegliCatalogo()) InserisciScelta();
}
