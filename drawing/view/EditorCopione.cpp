/*
 * Extends a plain text editor with a line-number strip and with reading and writing of script
 * files. The strip is a child widget that holds no data: it hands its size and painting back to
 * the editor, which knows the block positions. AggiornaMargine keeps the strip and the text's left
 * margin equally wide, and has to run whenever the line count, the size or the visibility changes.
 * In memory lines end in LF; CR LF exists only in the file.
 */
#include "drawing/view/EditorCopione.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <QPainter>
#include <QTextBlock>

#include <algorithm>
#include <filesystem>

namespace {

// The margin left of the text, painted by the editor.
class MargineRighe : public QWidget {
public:
    explicit MargineRighe(EditorCopione* editor) : QWidget(editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_->LarghezzaMargine(), 0}; }

protected:
    void paintEvent(QPaintEvent* evento) override { editor_->DisegnaMargine(evento); }

private:
    EditorCopione* editor_;
};

} // namespace

EditorCopione::EditorCopione(QWidget* parent)
    : QPlainTextEdit(parent), margine_(new MargineRighe(this)) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont carattere(QStringLiteral("Monospace"));
    carattere.setStyleHint(QFont::TypeWriter);
    setFont(carattere);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { AggiornaMargine(); });
    // A vertical scroll shifts the pixels already painted; otherwise only the strip beside the
    // changed text is repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
        if (dy != 0)
            margine_->scroll(0, dy);
        else
            margine_->update(0, r.y(), margine_->width(), r.height());
    });
    AggiornaMargine();
}

void EditorCopione::ImpostaNumeriRiga(bool attivi) {
    numeriRiga_ = attivi;
    margine_->setVisible(attivi);
    AggiornaMargine();
}

int EditorCopione::LarghezzaMargine() const {
    if (!numeriRiga_) return 0;
    const int cifre = static_cast<int>(std::to_string(std::max(1, blockCount())).size());
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(3, cifre);
}

void EditorCopione::AggiornaMargine() {
    setViewportMargins(LarghezzaMargine(), 0, 0, 0);
    const QRect r = contentsRect();
    margine_->setGeometry(r.left(), r.top(), LarghezzaMargine(), r.height());
}

void EditorCopione::resizeEvent(QResizeEvent* evento) {
    QPlainTextEdit::resizeEvent(evento);
    AggiornaMargine();
}

void EditorCopione::DisegnaMargine(QPaintEvent* evento) {
    QPainter p(margine_);
    p.fillRect(evento->rect(), palette().window());
    p.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock blocco = firstVisibleBlock();
    // contentOffset() turns document coordinates into viewport ones, so the numbers follow the
    // scrolling.
    int alto = qRound(blockBoundingGeometry(blocco).translated(contentOffset()).top());
    // Blocks are stacked from the first visible one, and the walk stops below the area to repaint,
    // which keeps the cost independent of the file's length.
    while (blocco.isValid() && alto <= evento->rect().bottom()) {
        const int altezza = qRound(blockBoundingRect(blocco).height());
        if (blocco.isVisible() && alto + altezza >= evento->rect().top())
            p.drawText(0, alto, margine_->width() - 4, altezza, Qt::AlignRight,
                       QString::number(blocco.blockNumber() + 1));
        blocco = blocco.next();
        alto += altezza;
    }
}

void EditorCopione::Carica(const std::string& nomeFile) {
    std::string testo;
    if (std::filesystem::exists(nomeFile)) {
        const std::vector<std::uint8_t> dati = platform::ReadWholeFile(nomeFile);
        testo = platform::Utf8From1252(
            std::string_view(reinterpret_cast<const char*>(dati.data()), dati.size()));
    }
    QString q = QString::fromStdString(testo);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(q);
    document()->setModified(false);
}

void EditorCopione::Salva(const std::string& nomeFile) const {
    QString q = toPlainText();
    q.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // A non-empty text gets a final line end: "a\nb" is written as "a\r\nb\r\n", while an empty
    // text gives an empty file.
    if (!q.isEmpty() && !q.endsWith(QStringLiteral("\r\n"))) q += QStringLiteral("\r\n");
    platform::WriteFileAtomic(nomeFile, platform::Utf8To1252(q.toStdString()));
}

void EditorCopione::SelezionaRiga(int riga) {
    // Blocks count from 0. A line below 1 or past the end finds no valid block and leaves the
    // cursor alone.
    const QTextBlock blocco = document()->findBlockByNumber(riga - 1);
    if (!blocco.isValid()) return;
    QTextCursor c(blocco);
    // length() counts the block separator, so a line of 5 characters has length 6 and the
    // selection takes 5, staying off the next line.
    c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, std::min(200, blocco.length() - 1));
    setTextCursor(c);
    ensureCursorVisible();
}
