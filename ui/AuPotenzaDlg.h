#pragma once
// "Aumento potenza percentuale": the percentage by which branch powers are raised, on every
// manifold or on the current one.

#include <QDialog>

#include <cstdint>

class QPushButton;

namespace platform::qt {
class CampoNumero;
class RadioGroup;
} // namespace platform::qt

class TAuPotenzaDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAuPotenzaDlg(bool sceltaCollettori, QWidget* parent = nullptr);

    platform::qt::CampoNumero* fldAu;
    platform::qt::RadioGroup* radQualiCT;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    double Percentuale() const { return percentuale_; }
    std::uint8_t Ambito() const { return ambito_; }

private:
    double percentuale_ = 10.0;
    std::uint8_t ambito_ = 0;
};

// True on OK with the percentage and the scope (0 every manifold, 1 the current one); the
// scope is offered only when sceltaCollettori.
bool EseguiAumentoPotenza(bool sceltaCollettori, double& percentuale, std::uint8_t& ambito,
                          QWidget* parent = nullptr);
