#include "ui/DlgApriFile.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/SchemaBase.h"
#include "platform/Command.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/qt/QtCanvas.h"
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
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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

TDlgApriFile::TDlgApriFile(int modo, QWidget* parent)
    : QDialog(parent), Modo(modo), impianto_(std::make_unique<TC_IMPIANTO>()),
      schema_(std::make_unique<TC_SCHEMA_BASE>()) {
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
    PaintBox1->installEventFilter(this);
    TabSet1 = new QTabBar(PaginaSchemi);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    schemi->addWidget(PaintBox1, 1);
    schemi->addWidget(TabSet1);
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
    nbk->addWidget(PaginaNuovo);
    nbk->addWidget(PaginaSconosciuto);
    destra->addWidget(nbk, 1);

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    auto bottone = [this, bottoni](const char* nome, const char* testo) {
        auto* b = new QPushButton(QString::fromUtf8(testo), this);
        b->setObjectName(QString::fromUtf8(nome));
        b->setAutoDefault(false);
        bottoni->addWidget(b);
        return b;
    };
    OKBtn = bottone("OKBtn", "&Conferma");
    OKBtn->setDefault(true);
    CancelBtn = bottone("CancelBtn", "Annulla");
    HelpBtn = bottone("HelpBtn", "Aiuto");
    btnNuovo = bottone("btnNuovo", "Nuovo");
    colonna->addLayout(bottoni);

    // Preparation.
    Panel1->hide();
    nbk->hide();
    btnNuovo->setVisible(Modo == 0);
    ApriCartella(SenzaSeparatore(DriveTvl->DIR_LAVORI));

    connect(StShellListView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                platform::RunCommand([this, i] { Selezione(Modello->filePath(i)); });
            });
    connect(StShellListView1, &QListView::doubleClicked, this, [this](const QModelIndex& i) {
        if (Modello->isDir(i)) {
            storia_.push_back(QString::fromStdString(CartellaCorrente));
            ApriCartella(Modello->filePath(i));
        } else if (!SelezioneNonValida) {
            platform::RunCommand([this] { OKBtnClick(); });
        }
    });
    connect(btnIndietro, &QToolButton::clicked, this, [this] {
        if (storia_.empty()) return;
        const QString c = storia_.back();
        storia_.pop_back();
        ApriCartella(c);
    });
    connect(btnSu, &QToolButton::clicked, this, [this] {
        QDir su(QString::fromStdString(CartellaCorrente));
        if (!su.cdUp()) return;
        storia_.push_back(QString::fromStdString(CartellaCorrente));
        ApriCartella(su.absolutePath());
    });
    connect(btnNuovaCartella, &QToolButton::clicked, this, [this] {
        const QModelIndex radice = StShellListView1->rootIndex();
        const QModelIndex creata = Modello->mkdir(radice, QStringLiteral("Nuova cartella"));
        if (!creata.isValid())
            platform::Messaggi("Impossibile creare la cartella \"Nuova cartella\" in " +
                                   CartellaCorrente + ".",
                               platform::MessageKind::Error, platform::MessageButtons::Ok);
    });
    connect(TabSet1, &QTabBar::currentChanged, this,
            [this](int t) { platform::RunCommand([this, t] { MostraSchemaImpianto(t + 1); }); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(104); });
    connect(btnNuovo, &QPushButton::clicked, this, [this] { btnNuovoClick(); });
}

TDlgApriFile::~TDlgApriFile() = default;

void TDlgApriFile::ApriCartella(const QString& cartella) {
    StShellListView1->setRootIndex(Modello->setRootPath(cartella));
    CartellaCorrente = QDir(cartella).absolutePath().toStdString();
    lbDirCorrente->setText(QDir(cartella).absolutePath());
    SelezioneNonValida = true;
    PercorsoScelto.clear();
}

void TDlgApriFile::Selezione(const QString& percorso) {
    lbDirCorrente->setText(percorso);
    const QFileInfo file(percorso);
    if (Modo != 3 && (file.isDir() || file.suffix().left(4).compare(QStringLiteral("TVL"),
                                                                    Qt::CaseInsensitive) != 0)) {
        Panel1->hide();
        nbk->hide();
        SelezioneNonValida = true;
        return;
    }
    nbk->show();
    SelezioneNonValida = false;
    PercorsoScelto = percorso.toStdString();
    CartellaCorrente = file.absolutePath().toStdString();
    if (PaginaNuovoFile)
        EditNuovo->setText(file.completeBaseName().section(QLatin1Char('.'), 0, 0));
    if (Modo != 3) {
        Panel1->show();
        MostraAnteprima(PercorsoScelto);
    }
}

void TDlgApriFile::MostraAnteprima(const std::string& percorso) {
    FileSconosciuto = false;
    AnteprimaPronta = false;
    anteprima_ = QImage();
    PaintBox1->update();
    nbk->setCurrentWidget(PaginaSchemi);
    Panel1->show();
    // Only a whole job record of this version is previewed; any other file is unknown.
    const auto dati = platform::ReadWholeFile(percorso);
    const std::string versione(DatiEdificio::VersioneLavoro);
    if (dati.size() != DatiEdificio::Size || dati[0] != versione.size() ||
        !std::equal(versione.begin(), versione.begin() + 5, dati.begin() + 1)) {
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
    baseAnteprima_ =
        (file.absolutePath() + QLatin1Char('/') + file.completeBaseName()).toStdString();
    impianto_->AssegnaFile(baseAnteprima_);
    const QSignalBlocker blocco(TabSet1);
    while (TabSet1->count() > 0) TabSet1->removeTab(0);
    const int impianti = impianto_->NumeroImpianti();
    for (int n = 1; impianti >= 2 && n <= impianti; ++n) TabSet1->addTab(QString::number(n));
    TabSet1->setVisible(impianti >= 2);
    if (impianti >= 2) TabSet1->setCurrentIndex(0);
    MostraSchemaImpianto(1);
}

void TDlgApriFile::MostraSchemaImpianto(int n) {
    AnteprimaPronta = false;
    anteprima_ = QImage();
    PaintBox1->update();
    if (n < 1 || impianto_->Carica(static_cast<std::uint16_t>(n)) != 0) return;
    const std::int32_t posizione = impianto_->DatiImpianto.PosizioneSCI;
    schema_->Svuota();
    if (posizione < 0 || schema_->Carica(3, 0, posizione, baseAnteprima_ + ".SCI") != 0) return;
    QImage immagine(PaintBox1->size(), QImage::Format_RGB32);
    immagine.fill(Qt::white);
    {
        platform::qt::QtCanvas tela(immagine);
        schema_->DisegnaSu(immagine.width(), immagine.height(), tela);
    }
    anteprima_ = immagine;
    AnteprimaPronta = true;
    PaintBox1->update();
}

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

void TDlgApriFile::ConfermaNuovoFile() {
    const std::string nome = EditNuovo->text().toStdString();
    if (!NomeLavoroValido(nome)) {
        platform::Messaggi("Nome di file non valido!", platform::MessageKind::Information,
                           platform::MessageButtons::Ok);
        EditNuovo->setFocus();
        return;
    }
    Tipo = 0;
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

void TDlgApriFile::OKBtnClick() {
    if (Modo != 0 && Modo != 2 && Modo != 3) return;
    if (FileSconosciuto) return;
    Tipo = 2;
    if (PaginaNuovoFile) {
        ConfermaNuovoFile();
        return;
    }
    if (SelezioneNonValida) return;
    const QFileInfo file(QString::fromStdString(PercorsoScelto));
    const std::string nome = file.completeBaseName().toStdString();
    // The name becomes the job's base name.
    if (!NomeLavoroValido(nome)) {
        platform::Messaggi("Nome di file non valido!", platform::MessageKind::Information,
                           platform::MessageButtons::Ok);
        return;
    }
    Cartella = file.absolutePath().toStdString() + "/";
    NomeLavoro = nome;
    Impianto =
        TabSet1->isVisibleTo(this) ? static_cast<std::uint16_t>(TabSet1->currentIndex() + 1) : 1;
    Tag = 1;
    accept();
}

bool TDlgApriFile::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == PaintBox1 && evento->type() == QEvent::Paint) {
        QPainter p(PaintBox1);
        p.fillRect(PaintBox1->rect(), Qt::white);
        if (AnteprimaPronta && !anteprima_.isNull()) p.drawImage(0, 0, anteprima_);
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}
