#pragma once
// The name under which the unnamed job is saved: a list of the jobs of the jobs directory, a
// click on one puts its name into the edit, and an existing name is taken only when the user
// agrees to replace that job (which the save then does whole).

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

class TSalvaDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSalvaDlg(QWidget* parent = nullptr);

    // 1 once a name was accepted.
    int Tag = 0;
    // The accepted name, without extension.
    std::string NomeScelto;

    QListWidget* FileListBox1;
    QLineEdit* EditNuovo;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Checks the edit's name and accepts it, asking before an existing job is overwritten.
    void VerificaNome();

private:
    std::string cartella_;
};

// A name longer than every file of a job can take is refused with the reason, shown in an
// information box; true when it was.
bool NomeLavoroTroppoLungo(const std::string& nome);
// A job name is valid when it is not empty or all blanks and holds no "*", "." or "?", nor
// anything that would lead outside the jobs directory.
bool NomeLavoroValido(const std::string& nome);
// "Nome di file non valido!" with what is wrong with the name and what a name may not hold.
std::string TestoNomeNonValido(const std::string& nome);
// Shows that text (information, OK).
void SegnalaNomeNonValido(const std::string& nome);
// Whether cartella + nome + ".TVL" exists, whatever the letter case of the name.
bool EsisteLavoro(const std::string& cartella, const std::string& nome);
// The file name without its last extension.
std::string SenzaEstensione(const std::string& nomeFile);

// Asks the name; false when cancelled.
bool EseguiSalvaDlg(std::string& nome, QWidget* parent = nullptr);
