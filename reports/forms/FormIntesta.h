#pragma once
// The dialog "Intestazione pagina": the job's page-head text, the two title lines of the
// presentation page and the footer text, and the "Default" that makes them the defaults of
// new jobs.

#include "platform/qt/DialogoDati.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormIntesta : public platform::qt::DialogoDati {
    Q_OBJECT
public:
    explicit TFormIntesta(QWidget* parent = nullptr);

    QPlainTextEdit* memoIntesta;
    QPlainTextEdit* MemoPresentaz;
    QLineEdit* fldPiede;
    QPushButton* btnDefault;
    QPushButton* btnAiuto;
    QPushButton* btnAnnulla;
    QPushButton* btnConferma;

private:
    void ConfermaClick();
    void DefaultClick();
};

// Runs the dialog on the open job; true when confirmed (the job record is then written).
bool EseguiIntestazione(bool invioComeTab);
