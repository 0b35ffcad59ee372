#pragma once
// "Ripartizione potenza": how a branch's power is split over two emitters, by percentage or
// by value of the first one.

#include "model/RipartizionePotenza.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTabBar;

namespace platform::qt {
class CampoNumero;
}

class TFormSdoppiaPot : public QDialog {
    Q_OBJECT
public:
    // potenza in display units.
    explicit TFormSdoppiaPot(double potenza, QWidget* parent = nullptr);

    QLabel* lbValore;
    QTabBar* OvcButtonHeader1;
    platform::qt::CampoNumero* fldPerc;
    platform::qt::CampoNumero* fldValore;
    QLabel* lbPerc2;
    QLabel* lbVal2;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    const RipartizionePotenza& Ripartizione() const { return r_; }
    void AggiornaRipartizione();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CampoCambiato();

    RipartizionePotenza r_;
};

// True on OK with the two parts (W) of the power given (W).
bool EseguiSdoppiaPotenza(double potenza, double& prima, double& seconda,
                          QWidget* parent = nullptr);
