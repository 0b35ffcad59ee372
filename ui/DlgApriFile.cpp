/*
 * Lets the user choose a job to open, name a new one or pick a CARDO job, and leaves the result in
 * Tipo, Cartella, NomeLavoro and Tag. Modo governs the flow: Prepara sets up the list for modes 0,
 * 1 and 2, btnCardoClick moves to 1 and btnNuovoClick to 3. Selecting a file runs Selezione, which
 * records its path and, outside mode 3, fills the preview. OKBtnClick then confirms according to
 * Modo. Previews use the dialog's own impianto_ and schema_.
 */
#include "ui/DlgApriFile.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/LeggiCardo.h"
#include "model/SchemaBase.h"
#include "platform/Bytes.h"
#include "platform/Command.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/TastoAiuto.h"
#include "ui/SalvaDlg.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// F1 opens the dialog's own help topic; its help button the page of the choice it confirms.
constexpr int kAiutoFinestra = 10;
constexpr int kAiutoPulsante = 104;

// A job of the sibling program is one record of this size; its first bytes hold the texts
// the preview shows.
constexpr qint64 kDimensioneCommessa = 3620;
// The furthest text the preview reads starts at 610 and takes a length byte plus 50 characters:
// 610 + 51 = 661.
constexpr std::size_t kTestataCommessa = 661;

// Removes trailing separators of either kind, so "LAVORI//" becomes "LAVORI", but keeps the last
// character so that a lone "/" survives. An empty directory becomes ".", the current one, before
// it is resolved.
QString SenzaSeparatore(std::string cartella) {
    while (cartella.size() > 1 && (cartella.back() == '\\' || cartella.back() == '/'))
        cartella.pop_back();
    return QString::fromStdString(platform::ResolvePath(cartella.empty() ? "." : cartella));
}

QLabel* Valore(QWidget* padre, const char* nome) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromUtf8(nome));
    return l;
}

} // namespace

// The message names DIR_LAVORI, so this is meant for names looked up there. ConfermaNuovoFile,
// which works in the folder on show, asks with its own message. Any answer but Yes counts as a
// refusal.
bool SovrascriviLavoro(const std::string& nome) {
    return platform::Messaggi("Un file con nome " + nome + "\r" + "esiste già nella dir" + "\r" +
                                  DriveTvl->DIR_LAVORI + "\r" + "Vuoi sovrascrivere?",
                              platform::MessageKind::Information,
                              platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
}

// The model objects belong to unique_ptr members and the widgets to their Qt parents. The pages,
// the list and the buttons must all exist before Prepara, which shows, hides and fills them.
TDlgApriFile::TDlgApriFile(int modo, QWidget* parent)
    : QDialog(parent), Modo(modo), impianto_(std::make_unique<TC_IMPIANTO>()),
      schema_(std::make_unique<TC_SCHEMA_BASE>()),
      LettoreCommessa(std::make_unique<TC_LEGGI_CARDO>()) {
    setObjectName(QStringLiteral("DlgApriFile"));
    setWindowTitle(QStringLiteral("Apertura Progetto"));
    setFixedSize(709, 539);
    auto* colonna = new QVBoxLayout(this);

    lbDirCorrente = Valore(this, "lbDirCorrente");
    colonna->addWidget(lbDirCorrente);
    auto* navigatore = new QHBoxLayout;
    navigatore->addWidget(new QLabel(QStringLiteral("Cerca in"), this));
    auto strumento = [this, navigatore](const char* nome, const char* testo) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromUtf8(nome));
        b->setText(QString::fromUtf8(testo));
        b->setToolTip(QString::fromUtf8(testo));
        navigatore->addWidget(b);
        return b;
    };
    btnIndietro = strumento("btnIndietro", "Indietro");
    btnSu = strumento("btnSu", "Su");
    btnNuovaCartella = strumento("btnNuovaCartella", "Nuova cartella");
    navigatore->addStretch();
    colonna->addLayout(navigatore);

    auto* centro = new QHBoxLayout;
    colonna->addLayout(centro, 1);
    Modello = new QFileSystemModel(this);
    Modello->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    Modello->setNameFilters({QStringLiteral("*.tvl")});
    // Files that do not match the name filter are hidden instead of shown greyed.
    Modello->setNameFilterDisables(false);
    Modello->setReadOnly(false);
    StShellListView1 = new QListView(this);
    StShellListView1->setObjectName(QStringLiteral("StShellListView1"));
    StShellListView1->setModel(Modello);
    StShellListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    StShellListView1->setFixedWidth(260);
    centro->addWidget(StShellListView1);

    auto* destra = new QVBoxLayout;
    centro->addLayout(destra, 1);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* griglia = new QGridLayout(Panel1);
    LbLocalita = Valore(Panel1, "LbLocalita");
    LbVia = Valore(Panel1, "LbVia");
    LbCommittente = Valore(Panel1, "LbCommittente");
    LbProgettista = Valore(Panel1, "LbProgettista");
    LbTipoEdificio = Valore(Panel1, "LbTipoEdificio");
    griglia->addWidget(new QLabel(QStringLiteral("Località:"), Panel1), 0, 0);
    griglia->addWidget(LbLocalita, 0, 1);
    griglia->addWidget(LbVia, 1, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Committente:"), Panel1), 2, 0);
    griglia->addWidget(LbCommittente, 2, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Progettisti:"), Panel1), 3, 0);
    griglia->addWidget(LbProgettista, 3, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Tipo di edificio:"), Panel1), 4, 0);
    griglia->addWidget(LbTipoEdificio, 4, 1);
    destra->addWidget(Panel1);

    nbk = new QStackedWidget(this);
    nbk->setObjectName(QStringLiteral("nbk"));
    PaginaSchemi = new QWidget(nbk);
    auto* schemi = new QVBoxLayout(PaginaSchemi);
    PaintBox1 = new QWidget(PaginaSchemi);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setMinimumSize(380, 250);
    // PaintBox1 is a plain QWidget: eventFilter paints the preview for it, without a class of its
    // own.
    PaintBox1->installEventFilter(this);
    TabSet1 = new QTabBar(PaginaSchemi);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    schemi->addWidget(PaintBox1, 1);
    schemi->addWidget(TabSet1);
    PaginaCardo = new QWidget(nbk);
    auto* cardo = new QVBoxLayout(PaginaCardo);
    Outline1 = new QTreeWidget(PaginaCardo);
    Outline1->setObjectName(QStringLiteral("Outline1"));
    Outline1->setHeaderHidden(true);
    cardo->addWidget(Outline1);
    PaginaVersione = new QWidget(nbk);
    auto* versione = new QVBoxLayout(PaginaVersione);
    auto* memo = new QPlainTextEdit(PaginaVersione);
    memo->setObjectName(QStringLiteral("MemoVersione"));
    memo->setReadOnly(true);
    memo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    memo->setPlainText(QStringLiteral("Versione file sconosciuta:\n"
                                      "\n"
                                      "Talvo5 riconosce i lavori di CARDO eseguiti \n"
                                      "con la versioni 4 e successive.\n"
                                      "\n"
                                      "NOTA BENE: (Menù File di Cardo)\n"
                                      "Il lavoro deve essere prima esportato con \n"
                                      "la funzione genera file per Talvo \n"
                                      "\n"
                                      "nella dir   \\<cardo10>\\EXPORT\n"));
    versione->addWidget(memo);
    PaginaNuovo = new QWidget(nbk);
    auto* nuovo = new QVBoxLayout(PaginaNuovo);
    nuovo->addWidget(new QLabel(
        QStringLiteral("Immetti il nome del nuovo file di progetto da creare:"), PaginaNuovo));
    EditNuovo = new QLineEdit(PaginaNuovo);
    EditNuovo->setObjectName(QStringLiteral("EditNuovo"));
    EditNuovo->setMaxLength(255);
    nuovo->addWidget(EditNuovo);
    nuovo->addStretch();
    PaginaSconosciuto = new QWidget(nbk);
    auto* sconosciuto = new QVBoxLayout(PaginaSconosciuto);
    sconosciuto->addWidget(new QLabel(QStringLiteral("File sconosciuto!"), PaginaSconosciuto));
    sconosciuto->addStretch();
    nbk->addWidget(PaginaSchemi);
    nbk->addWidget(PaginaCardo);
    nbk->addWidget(PaginaVersione);
    nbk->addWidget(PaginaNuovo);
    nbk->addWidget(PaginaSconosciuto);
    destra->addWidget(nbk, 1);

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    auto bottone = [this, bottoni](const char* nome, const char* testo) {
        auto* b = new QPushButton(QString::fromUtf8(testo), this);
        b->setObjectName(QString::fromUtf8(nome));
        // Without this a focused button would become the default one; Enter thus stays with
        // Conferma wherever the focus is among these buttons.
        b->setAutoDefault(false);
        bottoni->addWidget(b);
        return b;
    };
    OKBtn = bottone("OKBtn", "&Conferma");
    OKBtn->setDefault(true);
    CancelBtn = bottone("CancelBtn", "Annulla");
    HelpBtn = bottone("HelpBtn", "Aiuto");
    btnNuovo = bottone("btnNuovo", "Nuovo");
    btnCardo = bottone("btnCardo", "<-- Cardo");
    colonna->addLayout(bottoni);

    // Runs before the connections below, so no slot reacts while the first folder and page are
    // being set.
    Prepara();

    connect(StShellListView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                platform::RunCommand([this, i] { Selezione(Modello->filePath(i)); });
            });
    // A folder is entered, and a file counts as OK provided that Selezione has accepted it.
    connect(StShellListView1, &QListView::doubleClicked, this, [this](const QModelIndex& i) {
        if (Modello->isDir(i)) {
            // The folder being left is recorded before ApriCartella overwrites CartellaCorrente.
            storia_.push_back(QString::fromStdString(CartellaCorrente));
            ApriCartella(Modello->filePath(i));
        } else if (!SelezioneNonValida) {
            platform::RunCommand([this] { OKBtnClick(); });
        }
    });
    // The folder is taken off the history and the one being left is not added, so repeated clicks
    // walk further back.
    connect(btnIndietro, &QToolButton::clicked, this, [this] {
        if (storia_.empty()) return;
        const QString c = storia_.back();
        storia_.pop_back();
        ApriCartella(c);
    });
    connect(btnSu, &QToolButton::clicked, this, [this] {
        QDir su(QString::fromStdString(CartellaCorrente));
        // At the root there is no parent: the list stays and nothing enters the history.
        if (!su.cdUp()) return;
        storia_.push_back(QString::fromStdString(CartellaCorrente));
        ApriCartella(su.absolutePath());
    });
    connect(btnNuovaCartella, &QToolButton::clicked, this, [this] {
        const QModelIndex radice = StShellListView1->rootIndex();
        // The name is fixed, so mkdir also fails when a folder called that is already there.
        const QModelIndex creata = Modello->mkdir(radice, QStringLiteral("Nuova cartella"));
        if (!creata.isValid())
            platform::Messaggi("Impossibile creare la cartella \"Nuova cartella\" in " +
                                   CartellaCorrente + ".",
                               platform::MessageKind::Error, platform::MessageButtons::Ok);
    });
    // Tabs count from 0 and plants from 1.
    connect(TabSet1, &QTabBar::currentChanged, this,
            [this](int t) { platform::RunCommand([this, t] { MostraSchemaImpianto(t + 1); }); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(kAiutoPulsante); });
    platform::qt::TastoAiuto(*this, kAiutoFinestra);
    connect(btnNuovo, &QPushButton::clicked, this, [this] { btnNuovoClick(); });
    connect(btnCardo, &QPushButton::clicked, this,
            [this] { platform::RunCommand([this] { btnCardoClick(); }); });
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
TDlgApriFile::~TDlgApriFile() = default;

// Puts the dialog in the state of the current Modo, from the constructor and again when
// btnCardoClick switches modes. Any earlier selection is dropped, so OK has nothing to confirm
// until a file is selected. Mode 3 has no case here: btnNuovoClick prepares it.
void TDlgApriFile::Prepara() {
    SelezioneNonValida = true;
    PercorsoScelto.clear();
    // The preview stays hidden until Selezione accepts a file.
    if (Modo != 3) {
        Panel1->hide();
        nbk->hide();
    }
    switch (Modo) {
    case 0:
        Modello->setNameFilters({QStringLiteral("*.tvl")});
        ApriCartella(SenzaSeparatore(DriveTvl->DIR_LAVORI));
        nbk->setCurrentWidget(PaginaSchemi);
        Estensione = ".TVL";
        btnNuovo->show();
        break;
    case 1: {
        // This case can follow mode 0 in the same dialog, so it also sets the title and clears the
        // flags that earlier clicks may have left.
        setWindowTitle(QStringLiteral("Lettura dati da CARDO"));
        // A new-file page left from the jobs' list has no meaning for a sibling job.
        PaginaNuovoFile = false;
        PaginaRinomina = false;
        FileSconosciuto = false;
        Modello->setNameFilters({QStringLiteral("*.crd")});
        const QString cardo = SenzaSeparatore(DriveTvl->DIR_LAVORI_CARDO);
        // If the directory is missing, the list stays on the folder it had, now filtered for the
        // other kind of file.
        if (QFileInfo(cardo).isDir()) ApriCartella(cardo);
        nbk->setCurrentWidget(PaginaCardo);
        Estensione = ".CRD";
        btnNuovo->hide();
        btnCardo->hide();
        break;
    }
    case 2:
        // Works like mode 0, but without the ways to a new job or to the CARDO list.
        Modello->setNameFilters({QStringLiteral("*.tvl")});
        ApriCartella(SenzaSeparatore(DriveTvl->DIR_LAVORI));
        nbk->setCurrentWidget(PaginaSchemi);
        Estensione = ".TVL";
        btnNuovo->hide();
        btnCardo->hide();
        break;
    default:
        break;
    }
    lbDirCorrente->setText(QString::fromStdString(CartellaCorrente));
}

// One way: no method here puts Modo back to 0, and Prepara hides the button that would lead to
// mode 3.
void TDlgApriFile::btnCardoClick() {
    Modo = 1;
    Prepara();
}

// setRootPath returns the index of the folder, which the view needs as its own root to show the
// contents. Changing folder drops the selection, since PercorsoScelto would still name a file of
// the folder just left. The history is the callers' task.
void TDlgApriFile::ApriCartella(const QString& cartella) {
    StShellListView1->setRootIndex(Modello->setRootPath(cartella));
    CartellaCorrente = QDir(cartella).absolutePath().toStdString();
    lbDirCorrente->setText(QDir(cartella).absolutePath());
    SelezioneNonValida = true;
    PercorsoScelto.clear();
}

// Accepts or refuses the entry just made current. Folders and files of another kind hide the
// preview and set SelezioneNonValida, which the confirmations check. In mode 3 the test is
// skipped, because there a click just supplies a name and a folder.
void TDlgApriFile::Selezione(const QString& percorso) {
    lbDirCorrente->setText(percorso);
    const QFileInfo file(percorso);
    const QString atteso = Modo == 1 ? QStringLiteral("CRD") : QStringLiteral("TVL");
    // suffix() has no dot and the comparison ignores case, so "casa.tvl" and "CASA.TVL" both pass.
    // A folder is refused even if its name ends that way.
    if (Modo != 3 &&
        (file.isDir() || file.suffix().left(4).compare(atteso, Qt::CaseInsensitive) != 0)) {
        Panel1->hide();
        nbk->hide();
        SelezioneNonValida = true;
        return;
    }
    nbk->show();
    SelezioneNonValida = false;
    PercorsoScelto = percorso.toStdString();
    // Keeps the folder in step with the file, as ConfermaNuovoFile creates the job in
    // CartellaCorrente.
    CartellaCorrente = file.absolutePath().toStdString();
    // Offers the clicked file's name up to its first dot: "casa.2.tvl" gives "casa".
    if (PaginaNuovoFile)
        EditNuovo->setText(file.completeBaseName().section(QLatin1Char('.'), 0, 0));
    // A name typed for the sibling job selected before is not that of this one.
    if (Modo == 1) PaginaRinomina = false;
    if (Modo != 3) {
        Panel1->show();
        MostraAnteprima(PercorsoScelto);
    }
}

// Shows the texts of a job's record and the drawing of its first plant. Modes 1 and 3 leave early,
// the first to MostraCommessa. The old drawing is cleared before the file is examined, so a
// refused file cannot leave the previous job's picture on screen.
void TDlgApriFile::MostraAnteprima(const std::string& percorso) {
    if (Modo == 1) {
        MostraCommessa(percorso);
        return;
    }
    if (Modo == 3) return;
    FileSconosciuto = false;
    AnteprimaPronta = false;
    anteprima_ = QImage();
    PaintBox1->update();
    nbk->setCurrentWidget(PaginaSchemi);
    Panel1->show();
    // Only a whole job record of this version is previewed; any other file is unknown.
    // The size first: a file of any other size is not read at all.
    std::vector<std::uint8_t> dati;
    {
        // The file object lives just in this block, so it is gone before impianto_ is given the
        // files of the same job.
        const platform::BinaryFile file(percorso, platform::BinaryFile::Mode::ReadOnly);
        if (file.Size() == DatiEdificio::Size) dati = file.ReadAt(0, DatiEdificio::Size);
    }
    const std::string versione(DatiEdificio::VersioneLavoro);
    // The record begins with the version as a length byte followed by its characters; the length
    // and the first five characters must match. The size test comes first because dati is empty
    // when the file was not read, and dati[0] would then be out of range.
    if (dati.size() != DatiEdificio::Size || dati[0] != versione.size() ||
        !std::equal(versione.begin(), versione.begin() + 5, dati.begin() + 1)) {
        // OKBtnClick does nothing while this is set, so an unknown file cannot be confirmed.
        FileSconosciuto = true;
        Panel1->hide();
        nbk->setCurrentWidget(PaginaSconosciuto);
        return;
    }
    const DatiEdificio record = DatiEdificio::FromBytes(platform::Bytes(dati));
    LbLocalita->setText(QString::fromStdString(record.Localita));
    LbVia->setText(QString::fromStdString(record.Via));
    LbCommittente->setText(QString::fromStdString(record.Committente));
    LbProgettista->setText(QString::fromStdString(record.Progettista));
    LbTipoEdificio->setText(QString::fromStdString(record.TipoEdificio));
    const QFileInfo file(QString::fromStdString(percorso));
    // The path without its extension: MostraSchemaImpianto appends ".SCI" to it. For "casa.2.tvl"
    // it ends in "casa.2".
    baseAnteprima_ =
        (file.absolutePath() + QLatin1Char('/') + file.completeBaseName()).toStdString();
    impianto_->AssegnaFile(baseAnteprima_);
    // Removing, adding and selecting tabs would each start a drawing through currentChanged;
    // blocked, they leave the single call at the end.
    const QSignalBlocker blocco(TabSet1);
    while (TabSet1->count() > 0) TabSet1->removeTab(0);
    const int impianti = impianto_->NumeroImpianti();
    // Three plants give the tabs 1, 2 and 3; a single plant gives none, and OKBtnClick then takes
    // plant 1.
    for (int n = 1; impianti >= 2 && n <= impianti; ++n) TabSet1->addTab(QString::number(n));
    TabSet1->setVisible(impianti >= 2);
    if (impianti >= 2) TabSet1->setCurrentIndex(0);
    MostraSchemaImpianto(1);
}

// Shows the texts and the room tree of a CARDO job, or the page for unknown versions when the size
// differs.
void TDlgApriFile::MostraCommessa(const std::string& percorso) {
    const QFileInfo file(QString::fromStdString(percorso));
    // Selecting a job is enough to change this directory, even if the dialog is cancelled later.
    // It is set before LettoreCommessa reads, which receives a bare file name here.
    DriveTvl->DIR_LAVORI_CARDO = file.absolutePath().toStdString() + "/";
    Outline1->clear();
    // Only a job of the one recognised size is read; any other is of an unknown version.
    if (file.size() != kDimensioneCommessa) {
        Panel1->hide();
        nbk->setCurrentWidget(PaginaVersione);
        return;
    }
    const auto dati =
        platform::ReadWholeFileUpTo(percorso, static_cast<std::uint64_t>(kDimensioneCommessa));
    // The size is checked again on the bytes actually read, since the file may have changed after
    // the first test. The copy of the first 661 bytes below relies on it.
    if (dati.size() != static_cast<std::size_t>(kDimensioneCommessa)) {
        Panel1->hide();
        nbk->setCurrentWidget(PaginaVersione);
        return;
    }
    const platform::Bytes testata(
        std::vector<std::uint8_t>(dati.begin(), dati.begin() + kTestataCommessa));
    // Each text is a length byte and up to 50 characters, 51 bytes in all: the ones at 295, 346,
    // 397 and 448 follow one another without gaps.
    const auto testo = [&testata](std::size_t offset) {
        return QString::fromStdString(testata.ShortString(offset, 50));
    };
    LbLocalita->setText(testo(448));
    LbVia->setText(testo(397));
    LbCommittente->setText(testo(346));
    LbProgettista->setText(testo(610));
    LbTipoEdificio->setText(testo(295));
    Panel1->show();
    nbk->setCurrentWidget(PaginaCardo);
    // The floors, apartments and rooms by name: the open job is not touched.
    OutlineAmbienti linee;
    LettoreCommessa->NomeLavoro = SenzaEstensione(file.fileName().toStdString());
    LettoreCommessa->Leggi(true, linee);
    // Holds the chain of ancestors of the line being added, one item for each level. Cutting it to
    // the line's level leaves the parent last. With levels 0, 1, 2, 1 the fourth line cuts the
    // chain to one item and becomes the second child of the first. A line may be at most one level
    // deeper than the one before; otherwise resize would add null parents.
    std::vector<QTreeWidgetItem*> livelli;
    for (std::size_t i = 0; i < linee.NumeroLinee(); ++i) {
        const auto& linea = linee[i];
        livelli.resize(linea.Livello);
        auto* voce =
            livelli.empty() ? new QTreeWidgetItem(Outline1) : new QTreeWidgetItem(livelli.back());
        voce->setText(0, QString::fromStdString(linea.Testo));
        livelli.push_back(voce);
    }
    Outline1->expandAll();
}

// Draws the scheme of plant n, counted from 1, into an image kept for repainting. The early
// returns leave the box blank, because the old image is dropped first and AnteprimaPronta is set
// again just at the end.
void TDlgApriFile::MostraSchemaImpianto(int n) {
    AnteprimaPronta = false;
    anteprima_ = QImage();
    PaintBox1->update();
    // Reading a plant record makes it the current plant: the open job's own current plant
    // stays, since the dialog may be cancelled and that job kept.
    struct Rimetti {
        // Taken before Carica runs and put back by the destructor on each way out, whether an
        // early return, an exception or the normal end.
        std::uint16_t corrente = ImpiantoCorrente;
        ~Rimetti() { ImpiantoCorrente = corrente; }
    } rimetti;
    // Carica reports success with 0; the same holds for the scheme below.
    if (n < 1 || impianto_->Carica(static_cast<std::uint16_t>(n)) != 0) return;
    const std::int32_t posizione = impianto_->DatiImpianto.PosizioneSCI;
    schema_->Svuota();
    // A negative position is not looked up in the .SCI file. The scheme was emptied just before,
    // so nothing of the previous plant is mixed in.
    if (posizione < 0 || schema_->Carica(3, 0, posizione, baseAnteprima_ + ".SCI") != 0) return;
    // The image has the size of the box, so eventFilter can copy it without scaling. A new QImage
    // is uninitialised, hence the white fill.
    QImage immagine(PaintBox1->size(), QImage::Format_RGB32);
    immagine.fill(Qt::white);
    {
        // The canvas ends with this block, before the image is handed to anteprima_.
        platform::qt::QtCanvas tela(immagine);
        schema_->DisegnaSu(immagine.width(), immagine.height(), tela);
    }
    anteprima_ = immagine;
    AnteprimaPronta = true;
    PaintBox1->update();
}

// Turns the dialog to naming a new job in the folder on show. FileSconosciuto must be cleared, or
// OKBtnClick would return at once after an unknown file had been selected. With Modo 3 the list
// can still be clicked: Selezione then copies the name into the field and shows no preview.
void TDlgApriFile::btnNuovoClick() {
    nbk->show();
    nbk->setCurrentWidget(PaginaNuovo);
    Panel1->hide();
    btnNuovo->hide();
    PaginaNuovoFile = true;
    FileSconosciuto = false;
    Modo = 3;
    EditNuovo->setFocus();
}

// Tipo ends as 0 for a free name and 4 for a job to be overwritten. A refused name or a refused
// overwrite leaves the dialog open with the focus in the field, before Cartella, NomeLavoro and
// Tag are touched.
void TDlgApriFile::ConfermaNuovoFile() {
    const std::string nome = EditNuovo->text().toStdString();
    if (!NomeLavoroValido(nome)) {
        SegnalaNomeNonValido(nome);
        EditNuovo->setFocus();
        return;
    }
    if (NomeLavoroTroppoLungo(nome)) {
        EditNuovo->setFocus();
        return;
    }
    Tipo = 0;
    // The job is looked for where it will be created, which need not be DIR_LAVORI.
    const std::string cartella = CartellaCorrente + "/";
    if (EsisteLavoro(cartella, nome)) {
        if (platform::Messaggi("Il file esiste già!.\rVuoi sovrascrivere?",
                               platform::MessageKind::Information,
                               platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
            EditNuovo->setFocus();
            return;
        }
        Tipo = 4;
    }
    Cartella = cartella;
    NomeLavoro = nome;
    Tag = 1;
    accept();
}

// Reuses the new-file page to ask for another name. Modo stays 1, and PaginaRinomina sends the
// next OK to ConfermaNuovoNome.
void TDlgApriFile::MostraRinomina() {
    PaginaRinomina = true;
    nbk->show();
    nbk->setCurrentWidget(PaginaNuovo);
    Panel1->hide();
    EditNuovo->setFocus();
}

// Tells an empty folder from a missing choice, so the user knows whether to look elsewhere or to
// pick a line.
void TDlgApriFile::SegnalaNessunaScelta() {
    // The folder the list shows, and whether it holds any file of the kind listed.
    QString cartella = Modello->filePath(StShellListView1->rootIndex());
    if (cartella.isEmpty()) cartella = QString::fromStdString(CartellaCorrente);
    // Estensione starts with a dot and suffix() does not: ".TVL" becomes "TVL".
    const QString estensione = QString::fromStdString(Estensione).mid(1);
    bool vuota = true;
    // One matching file directly in the folder is enough; subfolders are not searched.
    for (const QFileInfo& f : QDir(cartella).entryInfoList(QDir::Files))
        if (f.suffix().compare(estensione, Qt::CaseInsensitive) == 0) vuota = false;
    const std::string lavori = Modo == 1 ? "lavoro di CARDO10" : "lavoro";
    std::string testo;
    if (vuota)
        testo = "Nella cartella\r" + QDir::toNativeSeparators(cartella).toStdString() +
                "\rnon c'è nessun " + lavori + " (file " + Estensione + ").";
    else
        testo = "Scegliere un " + lavori + " nell'elenco.";
    platform::Messaggi(testo, platform::MessageKind::Information, platform::MessageButtons::Ok);
}

// Confirms the selected CARDO job under its own name if possible. Tipo is 1 for a free name and 3
// when a job of that name is to be overwritten. If the name is invalid or the overwrite is
// refused, the rename page opens and the next OK passes through ConfermaNuovoNome.
void TDlgApriFile::ConfermaCommessa() {
    if (SelezioneNonValida) {
        SegnalaNessunaScelta();
        return;
    }
    // A job of an unknown version says so on its page and cannot be confirmed.
    if (nbk->currentWidget() == PaginaVersione) return;
    if (PaginaRinomina) {
        ConfermaNuovoNome();
        return;
    }
    Tipo = 1;
    const QFileInfo file(QString::fromStdString(PercorsoScelto));
    // The folder of the source, while the name is checked below against DIR_LAVORI.
    Cartella = file.absolutePath().toStdString() + "/";
    NomeLavoro = SenzaEstensione(file.fileName().toStdString());
    // Keeps the source's own name: a rename later changes NomeLavoro and leaves this and Cartella
    // as set here.
    NomeCommessa = NomeLavoro;
    // With SenzaVerificaNome neither test is made and Tipo stays 1.
    if (!SenzaVerificaNome) {
        // The name becomes the new job's base name: one that cannot be asks for another.
        if (!NomeLavoroValido(NomeLavoro)) {
            SegnalaNomeNonValido(NomeLavoro);
            MostraRinomina();
            return;
        }
        if (EsisteLavoro(DriveTvl->DIR_LAVORI, NomeLavoro)) {
            if (!SovrascriviLavoro(NomeLavoro)) {
                MostraRinomina();
                return;
            }
            Tipo = 3;
        }
    }
    Tag = 1;
    accept();
}

// Confirms the name typed in place of the CARDO job's own. It relies on the earlier pass through
// ConfermaCommessa for Cartella and NomeCommessa and sets just the new name and Tipo: 0 if free, 3
// if overwriting.
void TDlgApriFile::ConfermaNuovoNome() {
    const std::string nome = EditNuovo->text().toStdString();
    if (!NomeLavoroValido(nome)) {
        SegnalaNomeNonValido(nome);
        EditNuovo->setFocus();
        return;
    }
    if (NomeLavoroTroppoLungo(nome)) {
        EditNuovo->setFocus();
        return;
    }
    NomeLavoro = nome;
    Tipo = 0;
    if (EsisteLavoro(DriveTvl->DIR_LAVORI, nome)) {
        if (!SovrascriviLavoro(nome)) {
            EditNuovo->setFocus();
            return;
        }
        Tipo = 3;
    }
    Tag = 1;
    accept();
}

// Mode 1 has its own path; modes 0, 2 and 3 continue below. Tipo 2 stands for an existing job, and
// ConfermaNuovoFile replaces it once the typed name is accepted.
void TDlgApriFile::OKBtnClick() {
    if (Modo == 1) {
        ConfermaCommessa();
        return;
    }
    if (Modo != 0 && Modo != 2 && Modo != 3) return;
    if (FileSconosciuto) return;
    Tipo = 2;
    if (PaginaNuovoFile) {
        ConfermaNuovoFile();
        return;
    }
    if (SelezioneNonValida) {
        SegnalaNessunaScelta();
        return;
    }
    const QFileInfo file(QString::fromStdString(PercorsoScelto));
    // Drops the last extension alone, so "casa.2.tvl" is checked as "casa.2".
    const std::string nome = file.completeBaseName().toStdString();
    // The name becomes the job's base name.
    if (!NomeLavoroValido(nome)) {
        SegnalaNomeNonValido(nome);
        return;
    }
    Cartella = file.absolutePath().toStdString() + "/";
    NomeLavoro = nome;
    // isVisibleTo asks whether the tabs would show along with the dialog, so a page that is not on
    // screen does not matter. Tab index 2 gives plant 3; without tabs the plant is 1.
    Impianto =
        TabSet1->isVisibleTo(this) ? static_cast<std::uint16_t>(TabSet1->currentIndex() + 1) : 1;
    Tag = 1;
    accept();
}

// Paints PaintBox1 from the stored image, so a repaint reads no file. White goes down first, which
// gives an empty box when there is no preview. Returning true ends the event here; other events
// follow the normal route.
bool TDlgApriFile::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == PaintBox1 && evento->type() == QEvent::Paint) {
        QPainter p(PaintBox1);
        p.fillRect(PaintBox1->rect(), Qt::white);
        if (AnteprimaPronta && !anteprima_.isNull()) p.drawImage(0, 0, anteprima_);
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}
