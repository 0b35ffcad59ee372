/*
 * Shows a text file in a read-only, fixed-width viewer and offers its own File menu for merging
 * into another window's menu. Each call of Apri replaces the text shown. Leaving is handed to the
 * Esci callback, as the form does not close itself.
 */
#include "ui/VediFileForm.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/qt/ConnectCommand.h"
#include "ui/Form1.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TVediFileForm::TVediFileForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VediFileForm"));
    setWindowTitle(QStringLiteral("Dettaglio di calcolo"));
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    Escidaldettagliodicalcolo1 =
        mnuFile->addAction(QStringLiteral("&Esci dal dettaglio di calcolo"));
    Escidaldettagliodicalcolo1->setObjectName(QStringLiteral("Escidaldettagliodicalcolo1"));
    // Esci is looked up when the command runs, so it may be set after construction; until then the
    // command does nothing.
    platform::qt::ConnectCommand(Escidaldettagliodicalcolo1, &QAction::triggered, this, [this] {
        if (Esci) Esci();
    });

    PanelToolBar = new QWidget(this);
    PanelToolBar->setObjectName(QStringLiteral("PanelToolBar"));
    PanelToolBar->setFixedHeight(6);
    OvcTextFileViewer1 = new QPlainTextEdit(this);
    OvcTextFileViewer1->setObjectName(QStringLiteral("OvcTextFileViewer1"));
    OvcTextFileViewer1->setReadOnly(true);
    OvcTextFileViewer1->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                                Qt::TextSelectableByMouse);
    // Long lines scroll sideways instead of wrapping, which keeps columns aligned.
    OvcTextFileViewer1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fisso(QStringLiteral("Liberation Mono"), 10);
    // Where the named family is not installed, the hint asks Qt for another typewriter font.
    fisso.setStyleHint(QFont::TypeWriter);
    OvcTextFileViewer1->setFont(fisso);
    // Tab stops are set in pixels, so they are measured on the viewer's own font: a space 8 pixels
    // wide gives a stop every 64. A change of font needs a new measure.
    OvcTextFileViewer1->setTabStopDistance(
        QFontMetricsF(fisso).horizontalAdvance(QLatin1Char(' ')) * 8);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(PanelToolBar);
    l->addWidget(OvcTextFileViewer1, 1);
}

void TVediFileForm::Apri(const std::string& percorso) {
    nomeFile_ = percorso;
    std::string testo;
    // The bytes are Windows-1252 and QString::fromStdString expects UTF-8, so without the
    // conversion accented letters would be garbled. When no bytes come back testo stays empty, and
    // the viewer is cleared instead of keeping the previous file's text.
    if (const auto bytes = platform::ReadFileIfExists(percorso))
        testo = platform::Utf8From1252(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    OvcTextFileViewer1->setPlainText(QString::fromStdString(testo));
    OvcTextFileViewer1->moveCursor(QTextCursor::Start);
}

std::vector<MenuGruppo> TVediFileForm::MenuDaFondere() const {
    // The menu remains a child of this form and is destroyed with it, so whoever merges it must
    // let go of it first.
    return {{mnuFile, TForm1::GruppoFile}};
}
