#pragma once
// The print menu "Menù di stampa": the report kind and its options, the output route, the
// printer, the page-head line, the range and copies lines, and the buttons that open the page
// header, print options and printer set-up dialogs. Its state and print driver are a
// TformDlgStampa, which the global DlgStampa names while the menu is open.

#include "platform/qt/ReportQtMetrics.h"
#include "reports/DlgStampa.h"
#include "reports/forms/StampanteQt.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace platform::qt {
class RadioGroup;
}

class FormDlgStampa : public QDialog {
    Q_OBJECT
public:
    // The menu on entry n (above 5: the last).
    explicit FormDlgStampa(int n, QWidget* parent = nullptr);

    TformDlgStampa& Stato() { return stato_; }
    // 0 nothing was output, 1 printed or RTF written, 2 the preview's page file is ready.
    int Risultato() const;

    // Refreshes the lines of the printer, the page head, the range and the copies.
    void MostraStampante();
    void MostraIntestazione();
    void MostraIntervallo();
    // The controls into the state's choices.
    void LeggiControlli();

    QStackedWidget* Pagine;
    platform::qt::RadioGroup* radMenu;
    QStackedWidget* nbk2;
    platform::qt::RadioGroup* radDoveSchemaImpianto;
    platform::qt::RadioGroup* radCollettore;
    QCheckBox* ckElencoMat;
    QCheckBox* ckNumeroRiga;
    QCheckBox* ckCodice;
    QCheckBox* ckCostoUnitario;
    QCheckBox* ckCostoTotale;
    QCheckBox* ckCostoTotaleGenerale;
    platform::qt::RadioGroup* radOrientamento;
    QCheckBox* ckCelleCostoVuote;
    QListWidget* ckListComposizione;
    QCheckBox* ckSelectAll;
    QLabel* lblStampante;
    QLabel* lblIntestazione;
    QLabel* lblIntervallo;
    QLabel* lblCopie;
    QComboBox* cmbTipoStampa;
    QPushButton* btnIntesta;
    QPushButton* btnOpzioni;
    QPushButton* btnOpzioni2D;
    QPushButton* btnImposta;
    QPushButton* btnDefault;
    QPushButton* btnConferma;
    QPushButton* btnAnnulla;
    QPushButton* btnAiuto;
    QLabel* lblStato;
    QPushButton* btnEsci;
    QPushButton* btnMenuStampa;

private:
    // Turns to the choice (0) or the progress page (1), the dialog sized to it.
    void MostraPagina(int pagina);
    QSize dimensioneMenu_;
    void CreaControlli();
    void MostraScelte();
    void VoceScelta(int voce);
    void SelezionaTutto(bool tutto);
    void ConfermaClick();
    void MenuStampaClick();

    platform::qt::ReportQtMetrics metrics_;
    TformDlgStampa stato_;
    StampanteQt stampante_;
    bool guardia_ = false;
};

// Shows the print menu modally on entry n; 1 when it printed or wrote the RTF file, 2 when the
// preview's page file is ready, 0 when it was left without output.
int EseguiMenuStampa(int n);
