/*
 * Carries a message from the program to a QMessageBox and the pressed button back as a
 * MessageAnswer. Show maps the message's kind and button set to Qt's values, cleans its line
 * breaks with BoxText, blocks in RunDialog, then translates the clicked button.
 */
#include "QtMessages.h"

#include "DialogRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace platform::qt {

namespace {

QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// box.button gives null for a button the box lacks, so Show can relabel all four whatever set was
// asked for.
void SetText(QMessageBox& box, QMessageBox::StandardButton which, const char* text) {
    if (QAbstractButton* button = box.button(which)) button->setText(QString::fromUtf8(text));
}

} // namespace

QString BoxText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // The pairs go first: "a\r\nb" becomes "a\nb", while replacing lone "\r" first would leave two
    // breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

MessageAnswer QtMessages::Show(const Message& message) {
    const std::string caption =
        message.caption.empty() ? DefaultCaption(message.kind) : message.caption;
    QMessageBox box(IconOf(message.kind), QString::fromStdString(caption), BoxText(message.text),
                    ButtonsOf(message.buttons), QApplication::activeWindow());
    // Without this Qt guesses the format, and a text that resembles HTML would lose its tags.
    box.setTextFormat(Qt::PlainText);
    SetText(box, QMessageBox::Ok, "OK");
    SetText(box, QMessageBox::Cancel, "Annulla");
    SetText(box, QMessageBox::Yes, "&Sì");
    SetText(box, QMessageBox::No, "&No");
    RunDialog(box);
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    // When the box ended with no clicked button, standardButton gives NoButton, and the answer is
    // chosen from the set offered.
    default:
        return CautiousAnswer(message.buttons);
    }
}

} // namespace platform::qt
