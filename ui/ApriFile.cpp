#include "ui/ApriFile.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/ItalianFileDialog.h"
#include "ui/DlgApriFile.h"
#include "ui/SalvaDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

#include <optional>

namespace {

std::string SenzaSeparatore(std::string cartella) {
    while (cartella.size() > 1 && (cartella.back() == '\\' || cartella.back() == '/'))
        cartella.pop_back();
    return platform::ResolvePath(cartella.empty() ? "." : cartella);
}

// The platform's open dialog on one directory and filter; the chosen file, or none.
std::optional<QFileInfo> ScegliFile(QWidget* parent, const QString& titolo,
                                    const std::string& cartella, const QString& filtro) {
    QFileDialog dlg(parent, titolo, QString::fromStdString(SenzaSeparatore(cartella)), filtro);
    dlg.setObjectName(QStringLiteral("DlgApri"));
    platform::qt::ItalianFileDialog(dlg);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dlg.selectedFiles().front());
}

// A sibling job through the platform's dialogs: the file, then, unless the name need not be
// free, the overwrite question and the input box for another name until one is settled.
int ApriCommessa(RisultatoApriFile& risultato, QWidget* parent, bool senzaVerificaNome) {
    const auto file =
        ScegliFile(parent, QStringLiteral("Lettura dati da Cardo"), DriveTvl->DIR_LAVORI_CARDO,
                   QStringLiteral("Cardo (*.crd *.CRD *.Crd)"));
    if (!file) return 255;
    risultato.Tipo = 1;
    risultato.NomeLavoro = SenzaEstensione(file->fileName().toStdString());
    risultato.NomeCommessa = risultato.NomeLavoro;
    risultato.Cartella = file->absolutePath().toStdString() + "/";
    DriveTvl->DIR_LAVORI_CARDO = risultato.Cartella;
    if (senzaVerificaNome) return 1;
    for (;;) {
        // The name becomes the new job's base name: one that cannot be asks for another.
        const bool valido = NomeLavoroValido(risultato.NomeLavoro);
        if (valido && !EsisteLavoro(DriveTvl->DIR_LAVORI, risultato.NomeLavoro)) return 1;
        if (!valido) {
            SegnalaNomeNonValido(risultato.NomeLavoro);
        } else if (platform::Messaggi(
                       "Un file con nome " + risultato.NomeLavoro + "\r" + "esiste già nella dir" +
                           "\r" + DriveTvl->DIR_LAVORI + "\r" + "Vuoi sovrascrivere?",
                       platform::MessageKind::Information,
                       platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes) {
            risultato.Tipo = 3;
            return 1;
        }
        QInputDialog nome(parent);
        nome.setObjectName(QStringLiteral("InputNomeFile"));
        nome.setWindowTitle(QStringLiteral("Inserire un nuovo nome per il file"));
        nome.setLabelText(QStringLiteral("NomeFile:"));
        nome.setInputMode(QInputDialog::TextInput);
        nome.setTextValue(QString::fromStdString(risultato.NomeLavoro));
        if (platform::qt::RunDialog(nome) != QDialog::Accepted) return 255;
        risultato.NomeLavoro = nome.textValue().toStdString();
        risultato.Tipo = 0;
    }
}

} // namespace

int EseguiApriFile(int modo, RisultatoApriFile& risultato, QWidget* parent,
                   bool senzaVerificaNome) {
    if (modo != 0 && modo != 1 && modo != 2) return 255;
    risultato.Impianto = 1;
    if (!DriveTvl->DlgApri2) {
        TDlgApriFile dlg(modo, parent);
        dlg.SenzaVerificaNome = senzaVerificaNome;
        dlg.Tag = 0;
        platform::qt::RunDialog(dlg);
        if (dlg.Tag != 1) return 255;
        risultato.Tipo = dlg.Tipo;
        risultato.Cartella = dlg.Cartella;
        risultato.NomeLavoro = dlg.NomeLavoro;
        risultato.NomeCommessa = dlg.NomeCommessa;
        risultato.Impianto = dlg.Impianto;
        // The jobs directory follows the chosen folder only once the command goes ahead: an
        // opened job once it was read, a new job once the open job, which lives in the old
        // directory, was closed.
        return dlg.Modo;
    }
    if (modo == 1) return ApriCommessa(risultato, parent, senzaVerificaNome);
    for (;;) {
        const auto file =
            ScegliFile(parent,
                       modo == 0 ? QStringLiteral("Apri file")
                                 : QStringLiteral("Importa schema da file esistente"),
                       DriveTvl->DIR_LAVORI, QStringLiteral("talvo (*.tvl *.TVL *.Tvl)"));
        if (!file) return 255;
        const std::string nome = SenzaEstensione(file->fileName().toStdString());
        // The name becomes the job's base name: one that is no valid job name is refused.
        if (!NomeLavoroValido(nome)) {
            SegnalaNomeNonValido(nome);
            continue;
        }
        risultato.Tipo = 2;
        risultato.NomeLavoro = nome;
        risultato.Cartella = file->absolutePath().toStdString() + "/";
        risultato.Impianto = 1;
        return modo;
    }
}
