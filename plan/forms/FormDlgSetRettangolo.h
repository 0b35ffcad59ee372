#pragma once
// "Modifica vertici rettangolo": the first four vertices of a molecule's rectangles and
// polygons edited as numbers, y shown with its sign changed (upwards positive).

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
struct TMolecolaRec;
struct TVerticeRec;

class TFormDlgSetRettangolo : public QDialog {
    Q_OBJECT
public:
    static const char* const kCoordinate;
    static const char* const kNessunRettangolo;

    explicit TFormDlgSetRettangolo(QWidget* parent = nullptr);

    // Fills the pairs from the molecule's rectangle and polygon vertices; the number filled.
    int MostraMolecola(TMolecolaRec& molecola);
    // Writes the pairs back into the same vertices; false (message, field focused) when a
    // filled field holds no number.
    bool ScriviMolecola();

    std::array<QLineEdit*, 4> fldX{};
    std::array<QLineEdit*, 4> fldY{};
    QLabel* lbMessaggio;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

private:
    std::array<TVerticeRec*, 4> vertici_{};
    int pieni_ = 0;
};

// Edits the molecule in the dialog; false, with no dialog, without a molecule, and on Cancel.
// On true the editor sets its modified flag and repaints the active layer.
bool EseguiSetRettangolo(TMolecolaRec* molecola, QWidget* parent = nullptr);
