#pragma once
// "Input portata fancoil": a fan-coil flow forced by the user, never below the flow the
// calculation found.

#include <QDialog>

class QLabel;
class QPushButton;

namespace platform::qt {
class CampoNumero;
}

class TInputPortataDlg : public QDialog {
    Q_OBJECT
public:
    TInputPortataDlg(double portata, QWidget* parent = nullptr);

    platform::qt::CampoNumero* fldPort;
    QLabel* lbMsg;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    double Portata() const { return inserita_; }

private:
    void OKBtnClick();

    double calcolata_;
    double inserita_;
};

// True on OK with the flow entered (l/h) in portata; false leaves it unchanged.
bool EseguiInputPortata(double& portata, QWidget* parent = nullptr);
