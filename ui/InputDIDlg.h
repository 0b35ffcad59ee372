#pragma once
// "Input DI": an inner diameter forced by the user, from a fixed list of the branch
// materials or from the calculation's pipe table.

#include <QDialog>

#include <cstdint>
#include <vector>

class QListWidget;
class QPushButton;

class TInputDIDlg : public QDialog {
    Q_OBJECT
public:
    // fonte 0 the fixed lists, 1 the pipe table of the material letter.
    TInputDIDlg(std::uint8_t fonte, char materiale, QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    // The diameters of the list's items, mm.
    const std::vector<double>& Diametri() const { return diametri_; }
    double Scelto() const { return scelto_; }

private:
    void RiempiLista();
    void Conferma();

    std::uint8_t fonte_;
    char materiale_;
    std::vector<double> diametri_;
    double scelto_ = 0.0;
};

// True on OK with the chosen inner diameter (mm). An empty list can only be cancelled. With
// fonte 1 the pipe table's current material becomes the letter's.
bool EseguiInputDI(std::uint8_t fonte, char materiale, std::uint16_t& diametro,
                   QWidget* parent = nullptr);
