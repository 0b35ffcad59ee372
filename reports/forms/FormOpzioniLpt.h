#pragma once
// The dialog "Opzioni di stampa": the page range, copies, collation, page numbers, frame,
// draft, page head and the project label of the print menu's working options.

#include "platform/qt/DialogoDati.h"

#include "model/ConfigurLpt.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFormOpzioniLpt : public platform::qt::DialogoDati {
    Q_OBJECT
public:
    explicit TFormOpzioniLpt(QWidget* parent = nullptr);

    // The options into the controls, in the order of the block, and back.
    void DaOpzioni(const DatiOpzioniStampa& opzioni);
    void InOpzioni(DatiOpzioniStampa& opzioni) const;
    // The range fields follow "&Pagine".
    void AggiornaIntervallo();
    // "&Pagine" chosen, the fields enabled, the focus into the field.
    void ScegliPagina(QSpinBox* campo);

    QRadioButton* radTutto;
    QRadioButton* radPagine;
    QLabel* lblDa;
    QLabel* lblA;
    QSpinBox* fldDaPag;
    QSpinBox* fldAPag;
    QCheckBox* ckFascicola;
    QCheckBox* ckNumerazionePag;
    QCheckBox* ckCornice;
    QCheckBox* ckBozza;
    QCheckBox* ckIntestazione;
    QSpinBox* fldNrIniPag;
    QSpinBox* fldNrCopie;
    QSpinBox* fldRetino;
    QSpinBox* fldHIntesta;
    QCheckBox* ckProgetto;
    QLineEdit* fldProgetto;
    QPushButton* btnConferma;
    QPushButton* btnAnnulla;
    QPushButton* btnAiuto;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void ConfermaClick();

    // The options as they came in, with the fields the dialog does not show.
    DatiOpzioniStampa opzioni_;
};

// Runs the dialog on the working options; true and the options changed when confirmed, false
// and both blocks untouched otherwise. The font block is written back unchanged.
bool EseguiOpzioniLpt(bool invioComeTab, DatiFontLinee& fontLinee, DatiOpzioniStampa& opzioni);
