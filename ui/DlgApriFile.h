#pragma once
// "Apertura Progetto": a folder view of the jobs directory with a preview of the selected
// job's identification data and of each plant's schematic, and the page that names a new job.

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class TC_IMPIANTO;
class TC_SCHEMA_BASE;

class TDlgApriFile : public QDialog {
    Q_OBJECT
public:
    explicit TDlgApriFile(int modo, QWidget* parent = nullptr);
    ~TDlgApriFile() override;

    int Tag = 0;
    // 0 open a job, 2 import a schematic, 3 new job (after "Nuovo").
    int Modo = 0;
    bool FileSconosciuto = false;
    bool SelezioneNonValida = true;
    bool PaginaNuovoFile = false;
    bool AnteprimaPronta = false;
    std::string NomeLavoro;
    std::string Cartella; // ends with a separator
    std::string PercorsoScelto;
    std::string CartellaCorrente;
    std::uint16_t Impianto = 1;
    // 2 open or import, 0 a free new name, 4 a new name over a job, overwrite confirmed.
    std::uint8_t Tipo = 2;

    QLabel* lbDirCorrente;
    QToolButton* btnIndietro;
    QToolButton* btnSu;
    QToolButton* btnNuovaCartella;
    QListView* StShellListView1;
    QFileSystemModel* Modello;
    QWidget* Panel1;
    QLabel* LbLocalita;
    QLabel* LbVia;
    QLabel* LbCommittente;
    QLabel* LbProgettista;
    QLabel* LbTipoEdificio;
    QStackedWidget* nbk;
    QWidget* PaginaSchemi;
    QWidget* PaintBox1;
    QTabBar* TabSet1;
    QWidget* PaginaNuovo;
    QLineEdit* EditNuovo;
    QWidget* PaginaSconosciuto;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    QPushButton* btnNuovo;

    // The list's folder.
    void ApriCartella(const QString& cartella);
    // An item of the list was selected.
    void Selezione(const QString& percorso);
    void MostraAnteprima(const std::string& percorso);
    void MostraSchemaImpianto(int n);
    void btnNuovoClick();
    void OKBtnClick();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ConfermaNuovoFile();

    std::unique_ptr<TC_IMPIANTO> impianto_;
    std::unique_ptr<TC_SCHEMA_BASE> schema_;
    std::string baseAnteprima_;
    QImage anteprima_;
    std::vector<QString> storia_;
};
