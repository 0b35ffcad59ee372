#pragma once
// "Impostazione sistema di misura": the job's unit system, technical or international.

#include <QDialog>

#include <cstdint>

class QPushButton;

namespace platform::qt {
class RadioGroup;
}

class TFormDlgSisUmis : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgSisUmis(QWidget* parent = nullptr);

    platform::qt::RadioGroup* RadioGroup1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
};

// True on OK with the unit system chosen (0 "TECNICO", 1 "INTERNAZIONALE") in sistema; the
// dialog starts on the value given.
bool EseguiSistemaMisura(std::uint8_t& sistema, QWidget* parent = nullptr);
