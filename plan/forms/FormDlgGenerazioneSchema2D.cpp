/*
 * Asks which manifold style the plan drawings use, with two painted pictures to click and a
 * tutorial text beside them. Figura paints the pictures in code, and TestoRtf turns the tutorial's
 * RTF file into plain text. A click passes through eventFilter to Seleziona, which updates the two
 * flags and lets Colora mark the chosen frame. EseguiGenerazioneSchema2D copies the flags back to
 * the caller after OK.
 */
#include "plan/forms/FormDlgGenerazioneSchema2D.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cctype>
#include <fstream>
#include <iterator>

namespace {

// Shared by the help button and the help key, so both open the same topic.
constexpr int kAiuto = 500;

// A plant drawn as separate elements: a generator, a manifold (spider: circuits fanning out
// of one point; rake: circuits in a row off a straight bar) and its pipe run.
QPixmap Figura(bool ragno) {
    QPixmap p(240, 120);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 2));
    g.drawRect(10, 45, 40, 30); // generator
    g.drawText(QRect(10, 45, 40, 30), Qt::AlignCenter, QStringLiteral("CT"));
    g.setPen(QPen(Qt::red, 2));
    g.drawLine(50, 55, 110, 55);
    g.setPen(QPen(Qt::blue, 2));
    g.drawLine(50, 65, 110, 65);
    g.setPen(QPen(Qt::black, 2));
    g.drawRect(110, 50, 20, 20); // manifold
    g.setPen(QPen(Qt::darkGreen, 1.5));
    if (ragno) {
        // The five circuits end at y = 15, 37, 59, 81 and 103, within the picture's height of 120.
        for (int i = 0; i < 5; ++i) g.drawLine(130, 60, 225, 15 + i * 22);
    } else {
        g.drawLine(130, 60, 150, 60);
        // The bar runs from 15 to 105, so it meets the first circuit at 15 and passes just beyond
        // the last at 103.
        g.drawLine(150, 15, 150, 105);
        for (int i = 0; i < 5; ++i) g.drawLine(150, 15 + i * 22, 225, 15 + i * 22);
    }
    return p;
}

} // namespace

// Works in a single pass that tracks the group depth and, while a hidden group is open, the depth
// where it began. For example {\rtf1 a\par b} gives "a", a line break and "b".
std::string TestoRtf(const std::string& percorso) {
    // Read as every file the program finds: a pipe or a huge file is refused, never waited on.
    std::string s;
    try {
        // The limit is 16 MiB. A missing file and a read error both end in an empty text, so the
        // caller needs no error handling of its own.
        const auto bytes = platform::ReadFileIfExistsUpTo(percorso, std::uint64_t{16} << 20);
        if (!bytes) return {};
        s.assign(bytes->begin(), bytes->end());
    } catch (const platform::IoError&) {
        return {};
    }
    std::string testo;
    int livello = 0;
    int saltaDa = -1; // depth of a destination group whose text is not shown
    auto esadecimale = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '{') {
            ++livello;
        } else if (c == '}') {
            // Tested before the depth drops, because saltaDa holds the depth of the group that is
            // closing. In {\rtf1{\fonttbl{\f0 Arial;}}x} skipping starts at depth 2, the brace
            // closing depth 3 leaves it on, the next one ends it, and x is kept.
            if (saltaDa == livello) saltaDa = -1;
            --livello;
        } else if (c == '\\' && i + 1 < s.size()) {
            const char d = s[i + 1];
            if (d == '\\' || d == '{' || d == '}') {
                if (saltaDa < 0) testo += d;
                // Steps over the escaped character, so an escaped brace is not counted as the
                // start or end of a group.
                ++i;
            } else if (d == '\'' && i + 3 < s.size()) {
                // Each digit gives 0 to 15, or -1 when it is not hexadecimal; an escape with a bad
                // digit adds no text but is still stepped over.
                const int h = esadecimale(s[i + 2]), l = esadecimale(s[i + 3]);
                if (h >= 0 && l >= 0 && saltaDa < 0) {
                    // Windows-1252 and Latin-1 agree on the accented letters written.
                    const unsigned char b = static_cast<unsigned char>(h * 16 + l);
                    // Goes through QString because the result is UTF-8: \'e9 gives 14 * 16 + 9 =
                    // 233, the letter é, stored as two bytes. The constructor reads the text back
                    // with fromStdString, which expects UTF-8.
                    testo += QString(QChar(b)).toStdString();
                }
                i += 3;
            } else if (d == '*') {
                // The mark \* opens a group that readers may ignore. The depth is stored only when
                // no outer group is being skipped, otherwise the end of the inner group would turn
                // the text on again too early.
                if (saltaDa < 0) saltaDa = livello;
                ++i;
            } else {
                // Takes a control word: its letters, then a numeric parameter, then one space that
                // belongs to the word. A second space is text.
                std::size_t j = i + 1;
                while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
                const std::string parola = s.substr(i + 1, j - i - 1);
                while (j < s.size() &&
                       (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '-'))
                    ++j;
                if (j < s.size() && s[j] == ' ') ++j;
                // The loop adds one to i, so it is left on the last character consumed.
                i = j - 1;
                // These groups hold fonts, colours, styles and document data, which would
                // otherwise show up as stray text.
                if (parola == "fonttbl" || parola == "colortbl" || parola == "stylesheet" ||
                    parola == "info") {
                    if (saltaDa < 0) saltaDa = livello;
                } else if (saltaDa < 0 && (parola == "par" || parola == "line")) {
                    testo += '\n';
                } else if (saltaDa < 0 && parola == "tab") {
                    testo += '\t';
                }
            }
        } else if (c != '\r' && c != '\n' && saltaDa < 0 && livello > 0) {
            // Raw line ends in the file are not text, since breaks come from \par and \line. Plain
            // characters outside a group are dropped too, so a file of ordinary text without
            // braces or control words gives an empty result.
            testo += c;
        }
    }
    return testo;
}

TFormDlgGenerazioneSchema2D::TFormDlgGenerazioneSchema2D(bool collegati, bool ragno,
                                                         QWidget* parent)
    : QDialog(parent), Collegati(collegati), Ragno(ragno) {
    setObjectName(QStringLiteral("FormDlgGenerazioneSchema2D"));
    setWindowTitle(QStringLiteral("Generazione schema in pianta"));
    auto* esterno = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    esterno->addLayout(riga, 1);
    auto* figure = new QVBoxLayout;
    riga->addLayout(figure);
    figure->addWidget(new QLabel(QStringLiteral("Clicca sulla figura per selezionare"), this));
    // Builds one framed picture, returns the frame and hands back the image label through img, so
    // that both can be recognised in eventFilter.
    auto cornice = [this, figure](const char* nome, const char* nomeImg, bool r, QLabel*& img) {
        auto* f = new QFrame(this);
        f->setObjectName(QString::fromUtf8(nome));
        f->setFrameShape(QFrame::Box);
        f->setAutoFillBackground(true);
        auto* l = new QVBoxLayout(f);
        // The margin keeps a border of the frame visible around the picture for the selection
        // colour.
        l->setContentsMargins(6, 6, 6, 6);
        img = new QLabel(f);
        img->setObjectName(QString::fromUtf8(nomeImg));
        img->setPixmap(Figura(r));
        l->addWidget(img);
        // Both widgets are filtered: the label takes the presses on the picture, the frame those
        // on its border.
        f->installEventFilter(this);
        img->installEventFilter(this);
        figure->addWidget(f);
        return f;
    };
    FrameRagno = cornice("FrameRagno", "ImgRagno", true, ImgRagno);
    FrameRastrello = cornice("FrameRastrello", "ImgRastrello", false, ImgRastrello);
    Tutor = new QTextEdit(this);
    Tutor->setObjectName(QStringLiteral("Tutor"));
    Tutor->setReadOnly(true);
    // With no drive settings or no readable file the tutorial box stays empty and the dialog works
    // as usual.
    if (DriveTvl)
        Tutor->setPlainText(QString::fromStdString(
            TestoRtf(platform::ResolvePath(DriveTvl->DIR_UTIL + "TUTOR B.rtf"))));
    riga->addWidget(Tutor, 1);

    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("BarraBottoni"));
    // The selector matches the object name set just above, so the gradient applies to the bar and
    // is not inherited by its buttons. Renaming the bar means changing both.
    barra->setStyleSheet(
        QStringLiteral("#BarraBottoni { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                       "stop:0 #1f3f8f, stop:1 #a8c0f0); }"));
    auto* bottoni = new QHBoxLayout(barra);
    bottoni->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), barra);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), barra);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("Aiuto"), barra);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bottoni->addWidget(b);
    esterno->addWidget(barra);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(kAiuto); });
    platform::qt::TastoAiuto(*this, kAiuto);
    Colora();
}

void TFormDlgGenerazioneSchema2D::Seleziona(bool ragno) {
    Ragno = ragno;
    // A picture stands for separate elements, so picking one ends the linked choice; nothing in
    // the dialog sets it again.
    Collegati = false;
    Colora();
}

void TFormDlgGenerazioneSchema2D::Colora() {
    auto tinta = [](QFrame* f, bool scelta) {
        QPalette p = f->palette();
        p.setColor(QPalette::Window, scelta ? Qt::yellow : Qt::white);
        f->setPalette(p);
    };
    // When the dialog opens with Collegati true neither frame is yellow, and OK without a click
    // returns both flags unchanged.
    tinta(FrameRagno, !Collegati && Ragno);
    tinta(FrameRastrello, !Collegati && !Ragno);
}

bool TFormDlgGenerazioneSchema2D::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress) {
        if (oggetto == FrameRagno || oggetto == ImgRagno) {
            Seleziona(true);
            return true;
        }
        if (oggetto == FrameRastrello || oggetto == ImgRastrello) {
            Seleziona(false);
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool EseguiGenerazioneSchema2D(bool& collegati, bool& ragno, QWidget* parent) {
    TFormDlgGenerazioneSchema2D dlg(collegati, ragno, parent);
    // The references are written after acceptance, so a cancel leaves the caller's flags alone.
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    collegati = dlg.Collegati;
    ragno = dlg.Ragno;
    return true;
}
