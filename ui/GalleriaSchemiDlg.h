#pragma once
// The gallery of the first 30 schematics of the schematic library, six at a time: the
// starting schematic of a new job or plant, the plant type of a new job, and the design
// defaults.

#include "model/Edificio.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
class TC_SCHEMA_BASE;

class TGalleriaSchemiDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGalleriaSchemiDlg(std::uint8_t modo, QWidget* parent = nullptr);
    ~TGalleriaSchemiDlg() override;

    // 0 cancelled, 1 build at once, 2 schematic editor, 3 editor with automatic reading.
    int Tag = 0;
    // The selected box 1..6, 0 for none.
    int Casella = 0;
    std::array<bool, 7> Evidenziata{};
    std::string NomeSchema;
    bool LetturaAutomatica = false;
    // "&Progetto" in a new job: the identification texts confirmed for the job to be made.
    std::optional<DatiEdificio> TestiNuovoLavoro;
    // "&Progetto" in a new plant: the open job's identification data were confirmed.
    bool ProgettoConfermato = false;

    QLabel* lbTipoImp;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnAiuto;
    QPushButton* btnCostruisci;
    QPushButton* btnDefault;
    QPushButton* btnProgetto;
    QRadioButton* radTalvo;
    QRadioButton* radMonotubo;
    QButtonGroup* radTipoImp;
    QTabBar* TabSet;
    std::array<QWidget*, 7> PaintBox{}; // boxes 1..6

    // The radio group's item: 0 "&talvo", 1 "mo&notubo".
    int TipoImpiantoScelto() const;
    // Draws the current tab's six previews and clears the selection.
    void TabSetClick();
    // Selects box k (1..6); 0 does nothing.
    void SelezionaCasella(int k);
    void btnOKClick();
    void btnCostruisciClick();
    void btnDefaultClick();
    void btnProgettoClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void DisegnaCasella(int k, int numero);
    void AggiornaOK();

    std::uint8_t modo_;
    std::unique_ptr<TC_SCHEMA_BASE> SchemaAnteprima;
    std::array<QImage, 7> anteprime_;
    bool attivata_ = false;
};

// Runs the gallery in mode 0 (new job), 1 (new plant in the open job) or 2 (from a sibling
// job); returns its result, with the schematic number (1 when no box was selected). In mode 0
// testi gets the identification texts confirmed through "&Progetto", for the new job; in
// mode 1 progettoConfermato tells whether the open job's were confirmed.
int EseguiGalleriaSchemi(std::uint8_t modo, int& numero, std::string& nomeSchema,
                         QWidget* parent = nullptr, std::optional<DatiEdificio>* testi = nullptr,
                         bool* progettoConfermato = nullptr);
