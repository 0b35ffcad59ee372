#pragma once
// The dialog "Calcolo kv": the Kv of a fan coil's coil from a flow (l/h) and the pressure
// drop measured at that flow (mm c.a.), Kv = Q / 10 / sqrt(Dp), shown as it is typed.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TCalcoloKvDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCalcoloKvDlg(QWidget* parent = nullptr);

    // Reads both fields and computes the Kv: 0, with an empty label, unless both are above 0.
    void CalcolaKv();
    double Kv() const { return kv_; }

    // The OK button sets Tag 1.
    int Tag = 0;

    QLineEdit* fldPortata;
    QLineEdit* fldPerdite;
    QLabel* lbpKv;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    double kv_ = 0.0;
};

// Shows the dialog; when the user confirms, kv takes the computed value and the result is
// true. Otherwise kv is left as it was.
bool EseguiCalcoloKv(double& kv, QWidget* parent = nullptr);
