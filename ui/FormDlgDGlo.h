#pragma once
// The global data dialog: a plant's flow temperature, temperature drop, branch pipe and pipe
// choice index, and the design defaults that new nodes, pipe runs and manifolds start from,
// with the limits table of a pipe material. Mode "Dati globali" shows the first page only and
// confirms with "&Ricalcola"; mode "Valori iniziali di default" shows the four pages.

#include "model/DatiGlobali.h"
#include "platform/qt/DialogoDati.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QToolButton;

namespace platform::qt {
class CampoNumero;
class RadioGroup;
} // namespace platform::qt

class TFormDlgDGlo : public platform::qt::DialogoDati {
    Q_OBJECT
public:
    static constexpr std::uint8_t ModoDatiGlobali = 0;
    static constexpr std::uint8_t ModoDefault = 1;

    TFormDlgDGlo(std::uint8_t modo, bool mostraBilanciamento, bool anelli,
                 QWidget* parent = nullptr);

    QTabBar* TabSet1;
    QStackedWidget* Notebook1;
    platform::qt::CampoNumero* fldTM;
    platform::qt::CampoNumero* fldDT;
    platform::qt::RadioGroup* radM;
    QComboBox* cmbDI;
    platform::qt::CampoNumero* fldIT;
    QCheckBox* ckBilanciamento;
    platform::qt::CampoNumero* fldLeqNodo;
    QComboBox* cmbTuboNodo;
    platform::qt::RadioGroup* radValvoleNodo;
    QCheckBox* ckVZona;
    QComboBox* cmbTuboTRO;
    platform::qt::CampoNumero* fldLeqTRO;
    platform::qt::CampoNumero* fldAltreLeqTRO;
    QToolButton* btnSceltaTipoCT;
    QLabel* panTipoCT;
    QLabel* lbVA;
    QToolButton* btnSceltaVal;
    QLabel* panValvola;
    platform::qt::CampoNumero* fldDpiCT;
    QLabel* lbUmisDpiCT;
    platform::qt::CampoNumero* fldLeqDer;
    QLineEdit* fldCS;
    platform::qt::CampoNumero* fldTAder;
    QTabBar* headerTipoTubo;
    QTableWidget* OvcTable1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    // The values as the dialog holds them (after confirming: as stored).
    const DatiGlobali& Dati() const { return dati_; }

    void CalcolaTabellaLimiti();
    void MostraTipoCollettore();
    void MostraValvola();

private:
    void CreaControlli();
    void Leggi();
    void ListaDiametri(int materiale);
    void OKBtnClick();
    void SceltaTipo();
    void SceltaValvola();

    std::uint8_t modo_;
    DatiGlobali dati_;
};

// Runs the dialog; true when the user confirmed (the plant record in memory, in mode 0, and
// the design defaults, saved, then hold the values).
bool EseguiDatiGlobali(bool invioComeTab, std::uint8_t modo, bool mostraBilanciamento, bool anelli,
                       QWidget* parent = nullptr);
