/*
 * Lets the user pick a directory and stores it in TVL.INI and in the running program's settings.
 * The tree and the drive box both end in the text of lbDir, which holds the choice: Cartella reads
 * it back from there. ImpostaCartella is the common way to move the list, for the start directory
 * and for a change of drive. OKBtnClick saves the file first and updates DriveTvl after it.
 */
#include "ui/DirCardoDlg.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/IniFile.h"
#include "platform/qt/ConnectCommand.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TDirCardoDlg::TDirCardoDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DirCardoDlg"));
    setWindowTitle(QStringLiteral("Dir lavori CARDO10"));
    lbDir = new QLabel(this);
    lbDir->setObjectName(QStringLiteral("lbDir"));
    modello_ = new QFileSystemModel(this);
    modello_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // An empty root path keeps the tree from being confined to one drive.
    modello_->setRootPath(QString());
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(modello_);
    for (int c = 1; c < modello_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    // Filled before its signal is connected: the first item added becomes current and would
    // otherwise move the list.
    for (const QFileInfo& d : QDir::drives()) DriveComboBox1->addItem(d.absoluteFilePath());
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* destra = new QVBoxLayout;
    destra->addWidget(DriveComboBox1);
    destra->addStretch();
    destra->addWidget(OKBtn);
    destra->addWidget(CancelBtn);
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(DirectoryListBox1, 1);
    sotto->addLayout(destra);
    auto* l = new QVBoxLayout(this);
    l->addWidget(lbDir);
    l->addLayout(sotto, 1);
    resize(388, 190);

    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { lbDir->setText(modello_->filePath(i)); });
    connect(DriveComboBox1, &QComboBox::currentTextChanged, this,
            [this](const QString& d) { ImpostaCartella(d); });
    // Writing the settings file may fail: the error is shown, the dialog stays open.
    platform::qt::ConnectCommand(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The current directory when it exists, else the list's own start directory.
    QString iniziale = QDir::currentPath();
    // A stored directory that no longer exists is passed over, and the current one stays.
    if (DriveTvl && !DriveTvl->DIR_LAVORI_CARDO.empty()) {
        const QFileInfo cardo(QString::fromStdString(DriveTvl->DIR_LAVORI_CARDO));
        if (cardo.isDir()) iniziale = cardo.absoluteFilePath();
    }
    ImpostaCartella(iniziale);
}

// cleanPath drops a trailing slash, so "C:/LAVORI/" gives "C:/LAVORI", but a root such as "C:/"
// keeps its own.
QString TDirCardoDlg::Cartella() const {
    return QDir::cleanPath(lbDir->text());
}

// A path the model does not know leaves list and label as they were.
void TDirCardoDlg::ImpostaCartella(const QString& cartella) {
    const QModelIndex i = modello_->index(QDir::cleanPath(cartella));
    if (!i.isValid()) return;
    DirectoryListBox1->setCurrentIndex(i);
    DirectoryListBox1->scrollTo(i);
    // Set here as well, because currentChanged is not emitted when the index is already the
    // current one.
    lbDir->setText(QDir::cleanPath(cartella));
}

void TDirCardoDlg::OKBtnClick() {
    if (!DriveTvl) return;
    QString cartella = Cartella();
    // A root already ends with a slash and must not get a second one.
    if (!cartella.endsWith(QLatin1Char('/'))) cartella += QLatin1Char('/');
    const std::string valore = cartella.toStdString();
    // The name is joined directly, so DIR_UTIL has to end with a separator.
    platform::IniFile ini(DriveTvl->DIR_UTIL + "TVL.INI");
    ini.WriteString("Varie", "DirCardo", valore);
    // Saved before the assignments: if this throws, DriveTvl keeps the old directory and the
    // dialog is not accepted.
    ini.Save();
    DriveTvl->DIR_LAVORI_CARDO = valore;
    DriveTvl->DirCardo = valore;
    accept();
}
