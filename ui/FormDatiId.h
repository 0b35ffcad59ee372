#pragma once
// "Dati identificativi del progetto": the identification texts of the open job (client,
// place, town, designer, building), kept in the job record and, by "Default", in the design
// defaults that new jobs start from.

#include "platform/qt/DialogoDati.h"

struct DatiEdificio;

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormDatiId : public platform::qt::DialogoDati {
    Q_OBJECT
public:
    // With testi, the dialog edits those texts instead of the open job's, and "&Conferma"
    // writes them back without saving anything (the texts of a job not made yet).
    explicit TFormDatiId(QWidget* parent = nullptr, DatiEdificio* testi = nullptr);

    QLineEdit* fldCommittente;
    QLineEdit* fldLocalita;
    QLineEdit* fldVia;
    QLineEdit* fldComune;
    QLineEdit* fldProvincia;
    QLineEdit* fldProgettista;
    QLineEdit* fldTipoEdi;
    QLineEdit* fldCategoria;
    QLineEdit* fldLavoriDi;
    // The record's three note lines, carried through unchanged.
    QPlainTextEdit* memoNote;
    QLabel* lbNote;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnDefault;
    QPushButton* HelpBtn;

private:
    void OKBtnClick();
    void btnDefaultClick();
    // The fields' texts into a job record.
    void Leggi(DatiEdificio& d) const;

    DatiEdificio* testi_;
};

// Runs the dialog on the open job with Enter as Tab or not; true when confirmed (the job
// record is then rewritten).
bool EseguiDatiId(bool invioComeTab, QWidget* parent = nullptr);
// Runs the dialog on texts of a job still to be made; true when confirmed (testi then hold
// what the user confirmed; no file is written).
bool EseguiDatiIdTesti(bool invioComeTab, DatiEdificio& testi, QWidget* parent = nullptr);
// Copies the identification texts (client, place, designer, building, the three note lines)
// from one job record to another.
void CopiaDatiIdentificativi(const DatiEdificio& da, DatiEdificio& a);
