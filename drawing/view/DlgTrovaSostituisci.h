#pragma once
// "Trova" and "Trova e sostituisci" of the CAD window's script editor: the text to find (and
// its replacement), whole word, match case and direction. With "Testo selezionato" the search
// keeps within the text selected when the dialog opened.

#include <QDialog>
#include <QTextCursor>
#include <QTextDocument>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TDlgTrovaSostituisci : public QDialog {
    Q_OBJECT
public:
    TDlgTrovaSostituisci(QPlainTextEdit* editor, bool sostituisci, bool inSelezione,
                         QWidget* parent = nullptr);

    // The next match after (or, upwards, before) the cursor is selected; false when none.
    bool TrovaSuccessivo();
    // Replaces the selected match, then finds the next one.
    bool Sostituisci();
    // Replaces every match in the range; the number replaced.
    int SostituisciTutto();

    QLineEdit* fldTrova;
    QLineEdit* fldSostituisci;
    QCheckBox* chkParolaIntera;
    QCheckBox* chkMaiuscole;
    QRadioButton* rbSu;
    QRadioButton* rbGiu;
    QPushButton* btnTrova;
    QPushButton* btnSostituisci;
    QPushButton* btnSostituisciTutto;
    QPushButton* btnChiudi;

private:
    QTextDocument::FindFlags Opzioni() const;
    bool NelRange(const QTextCursor& c) const;
    bool SelezioneCorrisponde() const;

    QPlainTextEdit* editor_;
    bool inSelezione_ = false;
    QTextCursor inizio_; // the range's ends, moving with the edits
    QTextCursor fine_;
};
