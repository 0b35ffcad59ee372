#pragma once
// "Modifica etichetta di testo": a text label's text, font and frame.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
struct TEntitaRec;
struct TMolecolaRec;

class TFormDlgSetTesto : public QDialog {
    Q_OBJECT
public:
    static const char* const kNessunTesto;
    static constexpr int CodiceIncorniciato = 5555;
    static constexpr int CodiceLibero = 5556;

    explicit TFormDlgSetTesto(QWidget* parent = nullptr);

    void MostraMolecola(TMolecolaRec& molecola);
    // OK: the frame choice and the text into the molecule.
    void ScriviMolecola();
    // "  Font": the platform's font dialog on the text's font; after its OK the entity takes
    // the chosen font at once.
    void btnFontClick();

    QCheckBox* ckRiquadro;
    QLineEdit* fldTesto;
    QPushButton* btnFont;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    // Set when a font was chosen: the entity changed, whatever the dialog's end.
    bool FontCambiato = false;

private:
    TMolecolaRec* molecola_ = nullptr;
    TEntitaRec* testo_ = nullptr;
};

// Edits the molecule in the dialog; false, with no dialog, without a molecule. True when the
// molecule changed: confirmed with OK, or given a new font before a Cancel (the font is not
// taken back). On true the editor sets its modified flag and repaints the active layer.
bool EseguiSetTesto(TMolecolaRec* molecola, QWidget* parent = nullptr);
