/*
 * Edits a notes file as plain text in a child window. Apri picks the file for a mode, decodes it
 * from Windows-1252 and marks the document unmodified; Salva encodes it back to the same file. The
 * document's modified flag drives the rest: it decides whether leaving asks a question and whether
 * a tab change saves first. Modo and nomeFile_ are set together by Apri, which has to run before
 * Salva has a file to write.
 */
#include "ui/FormEditNote.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/ConnectCommand.h"
#include "ui/Form1.h"

#include <QAction>
#include <QDir>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

TFormEditNote::TFormEditNote(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormEditNote"));
    setWindowTitle(QStringLiteral("Editor  note"));
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    Salva1 = mnuFile->addAction(QStringLiteral("&Salva"));
    Salva1->setObjectName(QStringLiteral("Salva1"));
    Escidallenote1 = mnuFile->addAction(QStringLiteral("&Esci dalle note"));
    Escidallenote1->setObjectName(QStringLiteral("Escidallenote1"));
    mnuModifica = new QMenu(QStringLiteral("&Modifica"), this);
    mnuModifica->setObjectName(QStringLiteral("mnuModifica"));
    Copianellalavagna1 = mnuModifica->addAction(QStringLiteral("&Copia nella lavagna"));
    Copianellalavagna1->setObjectName(QStringLiteral("Copianellalavagna1"));
    Incolladallalavagna1 = mnuModifica->addAction(QStringLiteral("&Incolla dalla lavagna"));
    Incolladallalavagna1->setObjectName(QStringLiteral("Incolladallalavagna1"));

    PanelToolBar = new QWidget(this);
    PanelToolBar->setObjectName(QStringLiteral("PanelToolBar"));
    btnSalva = new QToolButton(PanelToolBar);
    btnSalva->setObjectName(QStringLiteral("btnSalva"));
    btnSalva->setText(QStringLiteral("Salva"));
    btnEsci = new QToolButton(PanelToolBar);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    btnEsci->setText(QStringLiteral("Esci"));
    btnEsci->setToolTip(QStringLiteral("Esci dallo schema"));
    btnHeader = new QTabBar(PanelToolBar);
    btnHeader->setObjectName(QStringLiteral("btnHeader"));
    // Tab order is tied to the modes: tab 0 is mode 1 and tab 1 is mode 2, a shift that Apri and
    // btnHeaderClick both apply.
    btnHeader->addTab(QStringLiteral("TALVO"));
    btnHeader->addTab(QStringLiteral("MONOTUBO"));
    btnHeader->hide();
    auto* barra = new QHBoxLayout(PanelToolBar);
    barra->setContentsMargins(2, 2, 2, 2);
    barra->addWidget(btnSalva);
    barra->addWidget(btnEsci);
    barra->addWidget(btnHeader);
    barra->addStretch();

    OvcTextFileEditor1 = new QPlainTextEdit(this);
    OvcTextFileEditor1->setObjectName(QStringLiteral("OvcTextFileEditor1"));
    OvcTextFileEditor1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fisso(QStringLiteral("Liberation Mono"), 10);
    // The hint steers the font choice to another fixed-pitch family where the named one is not
    // installed.
    fisso.setStyleHint(QFont::TypeWriter);
    OvcTextFileEditor1->setFont(fisso);
    // Qt measures tab stops in pixels, so the eight columns come from the width of a space: 8
    // pixels each would give 64.
    OvcTextFileEditor1->setTabStopDistance(
        QFontMetricsF(fisso).horizontalAdvance(QLatin1Char(' ')) * 8);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(PanelToolBar);
    l->addWidget(OvcTextFileEditor1, 1);

    using platform::qt::ConnectCommand;
    ConnectCommand(Salva1, &QAction::triggered, this, [this] { Salva(); });
    ConnectCommand(btnSalva, &QToolButton::clicked, this, [this] { Salva(); });
    ConnectCommand(Escidallenote1, &QAction::triggered, this, [this] { Escidallenote1Click(); });
    ConnectCommand(btnEsci, &QToolButton::clicked, this, [this] { Escidallenote1Click(); });
    connect(Copianellalavagna1, &QAction::triggered, OvcTextFileEditor1, &QPlainTextEdit::copy);
    connect(Incolladallalavagna1, &QAction::triggered, OvcTextFileEditor1, &QPlainTextEdit::paste);
    // tabBarClicked reports mouse clicks only, so the setCurrentIndex in Apri does not lead back
    // here.
    ConnectCommand(btnHeader, &QTabBar::tabBarClicked, this,
                   [this](int sezione) { btnHeaderClick(sezione); });
}

// Mode 0 joins directory, project name and extension with no separator, so DIR_LAVORI has to end
// with one. For a project "casa" the name ends in "casa.NOT". Mode 1 gives the first template and
// every other value the second.
std::string TFormEditNote::FileNote(std::uint8_t modo) {
    if (modo == 0)
        return DriveTvl->DIR_LAVORI + (Edificio ? Edificio->NomeProgetto : std::string()) + ".NOT";
    const QString nome =
        modo == 1 ? QStringLiteral("NOTEtalv.NOT") : QStringLiteral("NOTEmono.NOT");
    const QString cartella = QString::fromStdString(DriveTvl->DIR_ARCHIVI);
    // The first entry that matches without regard to case wins, and its real spelling is returned.
    // This matters on file systems where names differing in case are different files.
    for (const QString& f : QDir(cartella).entryList(QDir::Files))
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return QDir(cartella).filePath(f).toStdString();
    // With no match the standard name is returned: Apri then shows an empty text and Salva writes
    // to that name.
    return DriveTvl->DIR_ARCHIVI + nome.toStdString();
}

void TFormEditNote::Apri(std::uint8_t modo) {
    Modo = modo;
    nomeFile_ = FileNote(modo);
    std::string testo;
    if (const auto bytes = platform::ReadFileIfExists(nomeFile_))
        testo = platform::Utf8From1252(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    QString t = QString::fromStdString(testo);
    // The editor works with single LF line ends; Salva puts CR LF back when it joins the lines.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    OvcTextFileEditor1->setPlainText(t);
    // Loading is not an edit, so the flag is cleared to keep the leave question away from an
    // untouched text.
    OvcTextFileEditor1->document()->setModified(false);
    OvcTextFileEditor1->moveCursor(QTextCursor::Start);
    btnHeader->setVisible(modo != 0);
    if (modo != 0) btnHeader->setCurrentIndex(modo - 1);
}

bool TFormEditNote::Modificato() const {
    return OvcTextFileEditor1->document()->isModified();
}

void TFormEditNote::Salva() {
    QStringList righe = OvcTextFileEditor1->toPlainText().split(QLatin1Char('\n'));
    // Trailing blanks are dropped.
    for (QString& r : righe) {
        // Only spaces at the end of a line go. A tab stops the loop, so "ab", a tab and two spaces
        // keeps the tab.
        qsizetype n = r.size();
        while (n > 0 && r[n - 1] == QLatin1Char(' ')) --n;
        r.truncate(n);
    }
    const std::string testo =
        platform::Utf8To1252(righe.join(QStringLiteral("\r\n")).toStdString());
    platform::WriteFileAtomic(nomeFile_, std::string_view(testo));
    // Cleared after the write, so a write that throws leaves the text marked as changed.
    OvcTextFileEditor1->document()->setModified(false);
}

void TFormEditNote::btnHeaderClick(int sezione) {
    // A click beside the tabs gives -1, and a click on the tab already shown changes nothing: in
    // mode 1, section 0 gives 0 + 1 == Modo.
    if (sezione < 0 || sezione + 1 == Modo) return;
    // Changing template saves without asking, unlike leaving the window. It must come before Apri,
    // which replaces both the text and nomeFile_.
    if (Modificato()) Salva();
    Apri(static_cast<std::uint8_t>(sezione + 1));
}

void TFormEditNote::ChiediSalvataggio() {
    // An unchanged text skips the question. Any answer but Yes leaves the file as it was and the
    // document still marked as modified.
    if (Modificato() &&
        platform::Messaggi("Vuoi salvare le modifiche?", platform::MessageKind::Information,
                           platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes)
        Salva();
}

void TFormEditNote::Escidallenote1Click() {
    ChiediSalvataggio();
    // Comes last because the frame frees this window through the callback; no member is used after
    // it.
    if (Esci) Esci();
}

std::vector<MenuGruppo> TFormEditNote::MenuDaFondere() const {
    return {{mnuFile, TForm1::GruppoFile}, {mnuModifica, 1}};
}
