#pragma once
// The bill editor's one-number dialog: the percentage of increase or reduction that every
// row takes ("Impostazione Ar%", mode 0; a reduction is typed with a minus sign) or the
// multiplier for a number of identical plants ("Moltiplicatore impianti identici", mode 1).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormDlgGetAr : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Maschera = "###.##";

    explicit TFormDlgGetAr(QWidget* parent = nullptr);

    // Caption, text and the field's value by the mode.
    void Prepara(int modo, double valore);
    // The value typed, or the value the dialog opened on, exactly, while the field shows it as
    // it was given (two decimals); false when the field holds no number.
    bool Valore(double& valore) const;

    // The OK button sets Tag 1.
    int Tag = 0;

    QLabel* Label1;
    QLineEdit* fldAr;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    double mostrato_ = 0.0;
};

// Runs the dialog: OK gives true with the value typed; Cancel gives false and leaves it.
bool EseguiDlgGetAr(int modo, double& valore, QWidget* parent = nullptr);
