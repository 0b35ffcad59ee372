#pragma once
// "Scelta del tipo di valvola": the valve kind fitted on a manifold's branches, from the list
// of the plant kind and manifold type, with two pictures of the kind selected.

#include <QDialog>

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

class TFormDlgTipoValvola : public QDialog {
    Q_OBJECT
public:
    TFormDlgTipoValvola(bool anelli, char tipo, std::uint8_t codice, QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QLabel* Image1;
    QLabel* Image2;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    // The code chosen, once confirmed.
    std::uint8_t Codice() const { return codice_; }
    void MostraFigure();
    // The selected list position, -1 with none.
    int Scelta() const;

private:
    void RiempiLista();
    void Conferma();

    bool anelli_;
    char tipo_;
    std::uint8_t codice_;
};

// True when the user confirmed a valve kind; codice in: the current code, out: the chosen one.
bool EseguiTipoValvola(bool anelli, char tipo, std::uint8_t& codice, QWidget* parent = nullptr);
