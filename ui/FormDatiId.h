#pragma once
// "Dati identificativi del progetto": the identification texts of the open job (client,
// place, town, designer, building), kept in the job record and, by "Default", in the design
// defaults that new jobs start from.

#include "platform/qt/DialogoDati.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormDatiId : public platform::qt::DialogoDati {
    Q_OBJECT
public:
    explicit TFormDatiId(QWidget* parent = nullptr);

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
};

// Runs the dialog on the open job with Enter as Tab or not; true when confirmed (the job
// record is then rewritten).
bool EseguiDatiId(bool invioComeTab, QWidget* parent = nullptr);
