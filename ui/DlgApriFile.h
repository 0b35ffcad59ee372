#pragma once
// "Apertura Progetto": a folder view of the jobs directory with a preview of the selected
// job's identification data and of each plant's schematic, and the page that names a new job.
// In its sibling-job mode it lists the sibling program's jobs with their floors, apartments
// and rooms, and asks a new name when the sibling job's name is taken among the jobs.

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
class QTreeWidget;
class TC_IMPIANTO;
class TC_LEGGI_CARDO;
class TC_SCHEMA_BASE;

class TDlgApriFile : public QDialog {
    Q_OBJECT
public:
    explicit TDlgApriFile(int modo, QWidget* parent = nullptr);
    ~TDlgApriFile() override;

    int Tag = 0;
    // 0 open a job, 1 read a sibling job, 2 import a schematic, 3 new job (after "Nuovo").
    int Modo = 0;
    // A plant is added to the open job: the sibling job's name need not be free.
    bool SenzaVerificaNome = false;
    bool FileSconosciuto = false;
    bool SelezioneNonValida = true;
    bool PaginaNuovoFile = false;
    // The new-file page names the job made from a sibling job whose name is taken.
    bool PaginaRinomina = false;
    bool AnteprimaPronta = false;
    // ".TVL", or ".CRD" for sibling jobs.
    std::string Estensione = ".TVL";
    std::string NomeLavoro;
    // The sibling job's own name (the file name without extension).
    std::string NomeCommessa;
    std::string Cartella; // ends with a separator
    std::string PercorsoScelto;
    std::string CartellaCorrente;
    std::uint16_t Impianto = 1;
    // 2 open or import; 1 sibling job whose name is free (or not checked); 3 sibling job over
    // a job of that name, overwrite confirmed; 0 a free new name; 4 a new name over a job,
    // overwrite confirmed.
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
    QWidget* PaginaCardo;
    QTreeWidget* Outline1;
    QWidget* PaginaVersione; // a sibling job of an unrecognised version
    QWidget* PaginaNuovo;
    QLineEdit* EditNuovo;
    QWidget* PaginaSconosciuto;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    QPushButton* btnNuovo;
    QPushButton* btnCardo;

    // Sets the list, the page and the buttons up for the mode; clears the selection.
    void Prepara();
    // The list's folder.
    void ApriCartella(const QString& cartella);
    // An item of the list was selected.
    void Selezione(const QString& percorso);
    void MostraAnteprima(const std::string& percorso);
    void MostraSchemaImpianto(int n);
    void btnNuovoClick();
    void btnCardoClick();
    void OKBtnClick();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ConfermaNuovoFile();
    void ConfermaCommessa();
    void ConfermaNuovoNome();
    // "&Conferma" with no job selected: why, in an information box (an empty folder is named).
    void SegnalaNessunaScelta();
    void MostraRinomina();
    void MostraCommessa(const std::string& percorso);

    std::unique_ptr<TC_IMPIANTO> impianto_;
    std::unique_ptr<TC_SCHEMA_BASE> schema_;
    std::unique_ptr<TC_LEGGI_CARDO> LettoreCommessa;
    std::string baseAnteprima_;
    QImage anteprima_;
    std::vector<QString> storia_;
};

// Asks whether the job of that name in the jobs directory is overwritten by the job made from
// a sibling job; true when the user agrees.
bool SovrascriviLavoro(const std::string& nome);
