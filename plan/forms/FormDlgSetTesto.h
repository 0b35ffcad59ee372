#pragma once
// "Modifica etichetta di testo": a text label's text, font, colour and frame.

#include "platform/Canvas.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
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

    // The text colours offered: those the drawing files can hold, black first.
    static int NumeroColori();
    static platform::Color ColoreVoce(int indice);
    // The entry of a colour; -1 for a colour the list does not hold.
    static int VoceColore(platform::Color colore);

    explicit TFormDlgSetTesto(QWidget* parent = nullptr);

    void MostraMolecola(TMolecolaRec& molecola);
    // OK: the frame choice, the text and the colour chosen in the combo into the molecule.
    void ScriviMolecola();
    // "  Font": the platform's font dialog on the text's font; after its OK the entity takes
    // the chosen font at once.
    void btnFontClick();

    QCheckBox* ckRiquadro;
    QLineEdit* fldTesto;
    QPushButton* btnFont;
    // The text's colour, beside the font: Qt's font dialog chooses none.
    QComboBox* cmbColore;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    // Set when a font was chosen: the entity changed, whatever the dialog's end.
    bool FontCambiato = false;

private:
    TMolecolaRec* molecola_ = nullptr;
    TEntitaRec* testo_ = nullptr;
    // The entry shown at opening: an entry left as it was changes no colour.
    int coloreIniziale_ = -1;
};

// Edits the molecule in the dialog; false, with no dialog, without a molecule. True when the
// molecule changed: confirmed with OK, or given a new font before a Cancel (the font is not
// taken back). On true the editor sets its modified flag and repaints the active layer.
bool EseguiSetTesto(TMolecolaRec* molecola, QWidget* parent = nullptr);
