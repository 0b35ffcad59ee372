#include "ui/ApriFile.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/DialogRunner.h"
#include "ui/DlgApriFile.h"
#include "ui/SalvaDlg.h"

#include <QFileDialog>
#include <QFileInfo>

int EseguiApriFile(int modo, RisultatoApriFile& risultato, QWidget* parent) {
    if (modo != 0 && modo != 2) return 255;
    risultato.Impianto = 1;
    if (!DriveTvl->DlgApri2) {
        TDlgApriFile dlg(modo, parent);
        dlg.Tag = 0;
        platform::qt::RunDialog(dlg);
        if (dlg.Tag != 1) return 255;
        risultato.Tipo = dlg.Tipo;
        risultato.Cartella = dlg.Cartella;
        risultato.NomeLavoro = dlg.NomeLavoro;
        risultato.Impianto = dlg.Impianto;
        // A new job lives where it was named; an opened job moves the jobs directory only
        // once it was read.
        if (dlg.Modo == 3) DriveTvl->DIR_LAVORI = dlg.Cartella;
        return dlg.Modo;
    }
    std::string lavori = DriveTvl->DIR_LAVORI;
    while (lavori.size() > 1 && (lavori.back() == '\\' || lavori.back() == '/')) lavori.pop_back();
    QFileDialog dlg(parent,
                    modo == 0 ? QStringLiteral("Apri file")
                              : QStringLiteral("Importa schema da file esistente"),
                    QString::fromStdString(platform::ResolvePath(lavori.empty() ? "." : lavori)),
                    QStringLiteral("talvo (*.tvl *.TVL *.Tvl)"));
    dlg.setObjectName(QStringLiteral("DlgApri"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    for (;;) {
        if (platform::qt::RunDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return 255;
        const QFileInfo file(dlg.selectedFiles().front());
        const std::string nome = SenzaEstensione(file.fileName().toStdString());
        // The name becomes the job's base name: one that is no valid job name is refused.
        if (!NomeLavoroValido(nome)) {
            platform::Messaggi("Nome di file non valido!", platform::MessageKind::Information,
                               platform::MessageButtons::Ok);
            continue;
        }
        risultato.Tipo = 2;
        risultato.NomeLavoro = nome;
        risultato.Cartella = file.absolutePath().toStdString() + "/";
        risultato.Impianto = 1;
        return modo;
    }
}
