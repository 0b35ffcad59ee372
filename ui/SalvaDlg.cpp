/*
 * Asks for the name of a job and checks it before accepting. The text loses its last extension,
 * must pass the character rules and then the length limit, and if a job of that name exists the
 * user must agree to replace it. A failed step puts the focus back in the edit and keeps the
 * dialog open. No file is written here: the caller gets only the bare name.
 */
#include "ui/SalvaDlg.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/TrasferimentoLavoro.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"
#include "ui/Form1.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Slashes, backslash and colon could lead to another directory or drive, "*" and "?" are
// wildcards, and a dot would start an extension. The check and the search for the reason share
// this set, but the list printed in TestoNomeNonValido is written out by hand and must be kept in
// step.
const char* const kNonAmmessi = "*.?/\\:";
}

bool NomeLavoroValido(const std::string& nome) {
    if (nome.find_first_not_of(' ') == std::string::npos) return false;
    return nome.find_first_of(kNonAmmessi) == std::string::npos;
}

// Repeats the tests of NomeLavoroValido in the same order and names the first offending character:
// "a/b:c" reports "/". For a valid name the reason would stay empty, so call it only after a
// refusal.
std::string TestoNomeNonValido(const std::string& nome) {
    std::string perche;
    if (nome.find_first_not_of(' ') == std::string::npos)
        perche = nome.empty() ? "Il nome è vuoto." : "Il nome è fatto di soli spazi.";
    else if (const auto i = nome.find_first_of(kNonAmmessi); i != std::string::npos)
        perche = "Il nome contiene il carattere \"" + nome.substr(i, 1) + "\".";
    return "Nome di file non valido!\r" + perche +
           "\rUn nome non può essere vuoto o di soli spazi, né contenere i caratteri\r"
           "*  .  ?  /  \\  :";
}

void SegnalaNomeNonValido(const std::string& nome) {
    platform::Messaggi(TestoNomeNonValido(nome), platform::MessageKind::Information,
                       platform::MessageButtons::Ok);
}

// Shows its own message, unlike NomeLavoroValido, so the caller has only to restore the focus. The
// size is in UTF-8 bytes, which is why an accented letter counts as two; a name of exactly the
// maximum length passes.
bool NomeLavoroTroppoLungo(const std::string& nome) {
    if (nome.size() <= LunghezzaMassimaNomeLavoro) return false;
    platform::Messaggi("Il nome è troppo lungo: il nome di un lavoro può avere al massimo " +
                           std::to_string(LunghezzaMassimaNomeLavoro) +
                           " caratteri (le lettere accentate ne contano due), perché tutti i "
                           "suoi file possano essere salvati.",
                       platform::MessageKind::Information, platform::MessageButtons::Ok);
    return true;
}

bool EsisteLavoro(const std::string& cartella, const std::string& nome) {
    return platform::FileExists(platform::ResolvePath(platform::JoinPath(cartella, nome + ".TVL")));
}

// "casa.v2.TVL" gives "casa.v2", a name without a dot comes back as it is, and ".TVL" gives an
// empty name.
std::string SenzaEstensione(const std::string& nomeFile) {
    const auto punto = nomeFile.rfind('.');
    return punto == std::string::npos ? nomeFile : nomeFile.substr(0, punto);
}

TSalvaDlg::TSalvaDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SalvaDlg"));
    setWindowTitle(QStringLiteral("Salva progetto"));
    setFixedSize(628, 345);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(new QLabel(QStringLiteral("Immetti il nome del file di progetto:"), this));
    EditNuovo = new QLineEdit(this);
    EditNuovo->setObjectName(QStringLiteral("EditNuovo"));
    EditNuovo->setMaxLength(255);
    colonna->addWidget(EditNuovo);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    colonna->addWidget(FileListBox1);
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Annulla"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    riga->addWidget(btnOK);
    riga->addWidget(btnCancel);
    colonna->addLayout(riga);

    // The jobs of the jobs directory, whatever the letter case of their extension.
    cartella_ = DriveTvl->DIR_LAVORI;
    // An empty directory setting stands for the current directory.
    QDir dir(QString::fromStdString(platform::ResolvePath(cartella_.empty() ? "." : cartella_)));
    dir.setNameFilters({QStringLiteral("*.TVL")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    FileListBox1->addItems(dir.entryList());
    EditNuovo->clear();

    // Moving to a row, by mouse or arrow keys, puts the whole file name in the edit, extension
    // included; VerificaNome takes it off.
    connect(FileListBox1, &QListWidget::currentTextChanged, this,
            [this](const QString& t) { EditNuovo->setText(t); });
    // OK is not tied to accept directly, because the checks decide whether the dialog may close.
    connect(btnOK, &QPushButton::clicked, this, [this] { VerificaNome(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    platform::qt::TastoAiuto(*this, 104, "salva");
}

void TSalvaDlg::VerificaNome() {
    const std::string testo = EditNuovo->text().toStdString();
    // "casa" and "casa.TVL" both become "casa". "a.b.TVL" becomes "a.b", which the next check
    // refuses for its dot.
    const std::string nome = SenzaEstensione(testo);
    if (!NomeLavoroValido(nome)) {
        SegnalaNomeNonValido(nome);
        EditNuovo->setFocus();
        return;
    }
    if (NomeLavoroTroppoLungo(nome)) {
        EditNuovo->setFocus();
        return;
    }
    // Set before the question about overwriting, so it may hold a name the user then declines.
    // Only Tag tells that the name was accepted.
    NomeScelto = nome;
    // The job of that name is replaced only once the unnamed job is whole under the name.
    if (EsisteLavoro(cartella_, nome) &&
        platform::Messaggi("Il file esiste già!.\rVuoi sovrascrivere?",
                           platform::MessageKind::Information,
                           platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
        EditNuovo->setFocus();
        return;
    }
    Tag = 1;
    accept();
}

bool EseguiSalvaDlg(std::string& nome, QWidget* parent) {
    TSalvaDlg dlg(parent);
    platform::qt::RunDialog(dlg);
    // The dialog's result is not needed: Tag becomes 1 only after the checks have passed, just
    // before accept.
    if (dlg.Tag != 1) return false;
    nome = dlg.NomeScelto;
    return true;
}
