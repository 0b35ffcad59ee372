/*
 * Searches and edits the document of a QPlainTextEdit owned elsewhere, using the editor's own text
 * cursor as the search state. A find starts from that cursor and leaves the match selected in it,
 * which is how Sostituisci later recognises what it may replace. SostituisciTutto works on cursors
 * of its own and runs through the text in one pass. When the search is limited to a selection, two
 * further cursors mark the range and NelRange tests each match against it.
 */
#include "drawing/view/DlgTrovaSostituisci.h"

#include "platform/Messaggi.h"
#include "platform/qt/ConnectCommand.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::qt::ConnectCommand;

TDlgTrovaSostituisci::TDlgTrovaSostituisci(QPlainTextEdit* editor, bool sostituisci,
                                           bool inSelezione, QWidget* parent)
    : QDialog(parent), editor_(editor) {
    setObjectName(QStringLiteral("DlgTrovaSostituisci"));
    setWindowTitle(sostituisci ? QStringLiteral("Trova e sostituisci") : QStringLiteral("Trova"));
    auto* l = new QVBoxLayout(this);
    auto* campi = new QFormLayout;
    l->addLayout(campi);
    fldTrova = new QLineEdit(this);
    campi->addRow(QStringLiteral("Trova:"), fldTrova);
    fldSostituisci = new QLineEdit(this);
    campi->addRow(QStringLiteral("Sostituisci con:"), fldSostituisci);
    chkParolaIntera = new QCheckBox(QStringLiteral("Solo parole intere"), this);
    chkMaiuscole = new QCheckBox(QStringLiteral("Maiuscole/minuscole"), this);
    l->addWidget(chkParolaIntera);
    l->addWidget(chkMaiuscole);
    auto* verso = new QHBoxLayout;
    rbSu = new QRadioButton(QStringLiteral("Su"), this);
    rbGiu = new QRadioButton(QStringLiteral("Giù"), this);
    rbGiu->setChecked(true);
    verso->addWidget(new QLabel(QStringLiteral("Direzione:"), this));
    verso->addWidget(rbSu);
    verso->addWidget(rbGiu);
    l->addLayout(verso);
    auto* bottoni = new QHBoxLayout;
    btnTrova = new QPushButton(QStringLiteral("Trova successivo"), this);
    btnSostituisci = new QPushButton(QStringLiteral("Sostituisci"), this);
    btnSostituisciTutto = new QPushButton(QStringLiteral("Sostituisci tutto"), this);
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    for (QPushButton* b : {btnTrova, btnSostituisci, btnSostituisciTutto, btnChiudi})
        bottoni->addWidget(b);
    l->addLayout(bottoni);
    btnTrova->setDefault(true);
    // The replace widgets exist in find-only mode too, merely hidden, so the public pointers are
    // valid in both modes.
    if (!sostituisci) {
        campi->setRowVisible(fldSostituisci, false);
        btnSostituisci->hide();
        btnSostituisciTutto->hide();
    }

    QTextCursor c = editor_->textCursor();
    // Without a selection the request is dropped and the whole document is searched.
    inSelezione_ = inSelezione && c.hasSelection();
    if (inSelezione_) {
        // A default QTextCursor belongs to no document; one bound to the document is shifted by
        // edits. With a range of 10 to 20, turning a 3-character match inside it into 6 characters
        // moves the end to 23.
        inizio_ = QTextCursor(editor_->document());
        inizio_.setPosition(c.selectionStart());
        fine_ = QTextCursor(editor_->document());
        fine_.setPosition(c.selectionEnd());
        // The search starts at the range's start.
        c.setPosition(rbSu->isChecked() ? c.selectionEnd() : c.selectionStart());
        // The selection is collapsed first because find() begins after a selection and would skip
        // the very range to search. textCursor() gave a copy, so it has to be set back.
        editor_->setTextCursor(c);
    }

    ConnectCommand(btnTrova, &QPushButton::clicked, this, [this] {
        if (!TrovaSuccessivo())
            platform::Messaggi("Testo \"" + fldTrova->text().toStdString() + "\" non trovato.");
    });
    ConnectCommand(btnSostituisci, &QPushButton::clicked, this, [this] { Sostituisci(); });
    ConnectCommand(btnSostituisciTutto, &QPushButton::clicked, this,
                   [this] { SostituisciTutto(); });
    ConnectCommand(btnChiudi, &QPushButton::clicked, this, [this] { accept(); });
}

QTextDocument::FindFlags TDlgTrovaSostituisci::Opzioni() const {
    QTextDocument::FindFlags f;
    if (chkParolaIntera->isChecked()) f |= QTextDocument::FindWholeWords;
    if (chkMaiuscole->isChecked()) f |= QTextDocument::FindCaseSensitively;
    if (!rbGiu->isChecked()) f |= QTextDocument::FindBackward;
    return f;
}

// The whole match must lie inside: with a range of 10 to 20, a match at 18 to 22 is refused.
bool TDlgTrovaSostituisci::NelRange(const QTextCursor& c) const {
    return !inSelezione_ ||
           (c.selectionStart() >= inizio_.position() && c.selectionEnd() <= fine_.position());
}

// There is no wrap-around. On an empty search text, no match or a match outside the range, the
// editor's cursor stays where it was.
bool TDlgTrovaSostituisci::TrovaSuccessivo() {
    if (fldTrova->text().isEmpty()) return false;
    const QTextCursor c =
        editor_->document()->find(fldTrova->text(), editor_->textCursor(), Opzioni());
    if (c.isNull() || !NelRange(c)) return false;
    editor_->setTextCursor(c);
    return true;
}

bool TDlgTrovaSostituisci::SelezioneCorrisponde() const {
    const QTextCursor c = editor_->textCursor();
    if (!c.hasSelection()) return false;
    const Qt::CaseSensitivity cs =
        chkMaiuscole->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return c.selectedText().compare(fldTrova->text(), cs) == 0;
}

// With no match selected yet, the first call only finds one and the next call replaces it. The
// result tells whether a further match was found, not whether a replacement took place.
bool TDlgTrovaSostituisci::Sostituisci() {
    if (SelezioneCorrisponde() && NelRange(editor_->textCursor()))
        editor_->textCursor().insertText(fldSostituisci->text());
    return TrovaSuccessivo();
}

int TDlgTrovaSostituisci::SostituisciTutto() {
    if (fldTrova->text().isEmpty()) return 0;
    // The direction choice is ignored: the pass runs downwards from the start, so the first match
    // past the range's end can stop it.
    QTextDocument::FindFlags f = Opzioni() & ~QTextDocument::FindBackward;
    QTextCursor c(editor_->document());
    if (inSelezione_) c.setPosition(inizio_.position());
    int n = 0;
    // The block makes all replacements one undo step. It is opened and closed on c because trovato
    // becomes null when the search runs out.
    c.beginEditBlock();
    QTextCursor trovato = c;
    for (;;) {
        trovato = editor_->document()->find(fldTrova->text(), trovato, f);
        if (trovato.isNull() || !NelRange(trovato)) break;
        // The cursor ends up after the inserted text, so replacements are not searched again: "a"
        // to "aa" turns "aba" into "aabaa" with n = 2, and the loop ends.
        trovato.insertText(fldSostituisci->text());
        ++n;
    }
    c.endEditBlock();
    return n;
}
