/*
 * Lets the user pick a schematic from tabs of six previews, or leave for the schematic editor.
 * TabSetClick draws the current tab's previews into images, the event filter paints them into the
 * boxes, and Casella with Evidenziata records the selected one. The buttons put the outcome in Tag
 * and accept the dialog; EseguiGalleriaSchemi then reads Tag and the other public fields. modo_
 * decides which controls are offered and whose plant type applies.
 */
#include "ui/GalleriaSchemiDlg.h"

#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/SchemaBase.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/TastoAiuto.h"
#include "ui/FormDatiId.h"
#include "ui/FormDlgDGlo.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace {

constexpr int kLatoX = 140;
constexpr int kLatoY = 135;

QPushButton* Bottone(QWidget* padre, const char* nome, const char* testo, int y) {
    auto* b = new QPushButton(QString::fromUtf8(testo), padre);
    b->setObjectName(QString::fromUtf8(nome));
    b->setGeometry(452, y, 100, 26);
    return b;
}

} // namespace

TGalleriaSchemiDlg::TGalleriaSchemiDlg(std::uint8_t modo, QWidget* parent)
    : QDialog(parent), modo_(modo), SchemaAnteprima(std::make_unique<TC_SCHEMA_BASE>()) {
    setObjectName(QStringLiteral("GalleriaSchemiDlg"));
    setWindowTitle(QStringLiteral("GALLERIA DI SCHEMI"));
    setFixedSize(561, 317);

    for (int k = 1; k <= 6; ++k) {
        auto* box = new QWidget(this);
        box->setObjectName(QStringLiteral("PaintBox%1").arg(k));
        // Boxes are numbered from 1, three to a row. Box 5 is in column 1 and row 1, counted from
        // 0: x = 4 + 144 = 148, y = 4 + 139 = 143.
        box->setGeometry(4 + ((k - 1) % 3) * (kLatoX + 4), 4 + ((k - 1) / 3) * (kLatoY + 4), kLatoX,
                         kLatoY);
        box->installEventFilter(this);
        PaintBox[k] = box;
    }

    auto* tipo = new QLabel(QStringLiteral("Tipo impianto:"), this);
    tipo->setGeometry(452, 4, 100, 18);
    lbTipoImp = new QLabel(this);
    lbTipoImp->setObjectName(QStringLiteral("lbTipoImp"));
    lbTipoImp->setGeometry(452, 24, 100, 18);
    lbTipoImp->hide();
    radTalvo = new QRadioButton(QStringLiteral("&talvo"), this);
    radTalvo->setGeometry(452, 24, 100, 20);
    radMonotubo = new QRadioButton(QStringLiteral("mo&notubo"), this);
    radMonotubo->setGeometry(452, 44, 100, 20);
    radTipoImp = new QButtonGroup(this);
    radTipoImp->addButton(radTalvo, 0);
    radTipoImp->addButton(radMonotubo, 1);

    btnOK = Bottone(this, "btnOK", "OK", 72);
    btnOK->setDefault(true);
    btnCancel = Bottone(this, "btnCancel", "Annulla", 102);
    btnAiuto = Bottone(this, "btnAiuto", "Aiuto", 132);
    btnCostruisci = Bottone(this, "btnCostruisci", "&Costruisci", 162);
    btnDefault = Bottone(this, "btnDefault", "D&efault", 192);
    btnProgetto = Bottone(this, "btnProgetto", "&Progetto", 222);

    TabSet = new QTabBar(this);
    TabSet->setObjectName(QStringLiteral("TabSet"));
    for (const char* t : {"&GENERATORI", "&UNO", "&DUE", "&TRE", "&ALTRI"})
        TabSet->addTab(QString::fromUtf8(t));
    TabSet->setGeometry(4, 286, 440, 28);
    TabSet->setAutoFillBackground(true);
    QPalette giallo = TabSet->palette();
    giallo.setColor(QPalette::Window, Qt::yellow);
    TabSet->setPalette(giallo);
    // Set before currentChanged is connected, so nothing is drawn during construction; the first
    // drawing waits for showEvent.
    TabSet->setCurrentIndex(1);

    // The open job's plant type, and the defaults' one for a new job.
    lbTipoImp->setText(Edificio && Edificio->DatiEdificio.TipoImpianto == 1
                           ? QStringLiteral("MONOTUBO")
                           : QStringLiteral("TALVO"));
    (Configurazioni && Configurazioni->Dati.TipoImpianto == 1 ? radMonotubo : radTalvo)
        ->setChecked(true);

    if (modo_ == 1) {
        // The plant type is given by the open job here, so it is shown as text and the choice is
        // hidden.
        lbTipoImp->show();
        radTalvo->hide();
        radMonotubo->hide();
    } else if (modo_ == 2) {
        // In this mode the result can come only from "&Costruisci". The hide() calls must precede
        // the setAutoDefault loop below, which asks btnOK->isHidden().
        LetturaAutomatica = DriveTvl && DriveTvl->LeggiCardoTurbo;
        btnProgetto->hide();
        btnOK->hide();
    }
    // Enter presses OK, also after another button was used ("&Progetto" keeps the focus);
    // without OK a focused button takes it.
    for (QPushButton* b : {btnCancel, btnAiuto, btnCostruisci, btnDefault, btnProgetto})
        b->setAutoDefault(btnOK->isHidden());

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAiuto, &QPushButton::clicked, this, [] { platform::ShowHelp(115); });
    platform::qt::TastoAiuto(*this, 115);
    connect(btnCostruisci, &QPushButton::clicked, this, [this] { btnCostruisciClick(); });
    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
    platform::qt::ConnectCommand(btnProgetto, &QPushButton::clicked, this,
                                 [this] { btnProgettoClick(); });
    // Changing tab also drops the selection, so the user has to pick a box again.
    connect(TabSet, &QTabBar::currentChanged, this, [this] {
        TabSetClick();
        AggiornaOK();
    });
}

TGalleriaSchemiDlg::~TGalleriaSchemiDlg() = default;

// Uses the same coding as TipoImpianto in the job and in the defaults: 1 for monotubo, 0 for
// talvo.
int TGalleriaSchemiDlg::TipoImpiantoScelto() const {
    return radMonotubo->isChecked() ? 1 : 0;
}

// OK is always offered: on the generators' tab it opens the schematic editor.
void TGalleriaSchemiDlg::AggiornaOK() {
    btnOK->setEnabled(true);
}

void TGalleriaSchemiDlg::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A dialog can receive several show events; only the first one draws and selects, so a later
    // one does not discard the user's choice.
    if (attivata_) return;
    attivata_ = true;
    TabSetClick();
    // Has to follow TabSetClick, which clears the selection.
    SelezionaCasella(1);
    AggiornaOK();
}

// Renders schematic numero into the image of box k. One SchemaAnteprima serves all boxes, so it is
// emptied before each load. If loading throws, the box keeps its null image and is painted white.
void TGalleriaSchemiDlg::DisegnaCasella(int k, int numero) {
    QImage immagine(PaintBox[1]->width(), PaintBox[1]->height(), QImage::Format_RGB32);
    immagine.fill(Qt::white);
    SchemaAnteprima->Svuota();
    SchemaAnteprima->Carica(1, numero, 0, "");
    SchemaAnteprima->ImpostaStati(2, 1, 1);
    {
        // The inner scope ends the canvas before the image is stored.
        platform::qt::QtCanvas tela(immagine);
        SchemaAnteprima->DisegnaSu(immagine.width(), immagine.height(), tela);
    }
    anteprime_[k] = immagine;
    PaintBox[k]->update();
}

void TGalleriaSchemiDlg::TabSetClick() {
    // Each tab covers six consecutive numbers: tab 0 has 1 to 6, tab 2 has 13 to 18.
    const int primo = TabSet->currentIndex() * 6 + 1;
    // Previews are drawn here, not while painting, so a library that cannot be read reaches
    // the error box as any failing command does.
    for (int k = 1; k <= 6; ++k) anteprime_[k] = QImage();
    for (int k = 1; k <= 6; ++k) DisegnaCasella(k, primo + k - 1);
    Evidenziata.fill(false);
    Casella = 0;
}

// Keeps at most one box highlighted, the one in Casella. A value outside 1 to 6 is ignored, so
// callers can pass back a saved 0 meaning no selection.
void TGalleriaSchemiDlg::SelezionaCasella(int k) {
    if (k < 1 || k > 6) return;
    Evidenziata.fill(false);
    Casella = 0;
    Evidenziata[k] = true;
    Casella = k;
    // All six are repainted, since the box selected before must lose its inverted look too.
    for (int i = 1; i <= 6; ++i) PaintBox[i]->update();
}

void TGalleriaSchemiDlg::btnOKClick() {
    // Tag 2 on the generators' tab is the same outcome as "&Costruisci"; the other tabs give 1, a
    // schematic chosen.
    Tag = TabSet->currentIndex() == 0 ? 2 : 1;
    accept();
}

void TGalleriaSchemiDlg::btnCostruisciClick() {
    Tag = 2;
    // The question appears only when LetturaAutomatica is on. Answering no still closes the
    // dialog, with Tag 2.
    if (LetturaAutomatica &&
        platform::Messaggi("Vuoi attivare la lettura automatica?", platform::MessageKind::Question,
                           platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes)
        Tag = 3;
    accept();
}

void TGalleriaSchemiDlg::btnDefaultClick() {
    // Saved because TabSetClick resets Casella; the previews are redrawn after the defaults dialog
    // and the same box is selected again.
    const int kept = Casella;
    // In a new plant the defaults of the job's plant type are edited, else those of the type
    // chosen here.
    const bool anelli = modo_ == 1 ? Edificio && Edificio->DatiEdificio.TipoImpianto == 1
                                   : TipoImpiantoScelto() == 1;
    EseguiDatiGlobali(DriveTvl && DriveTvl->EmulazioneDosInvio, TFormDlgDGlo::ModoDefault, false,
                      anelli, this);
    TabSetClick();
    SelezionaCasella(kept);
}

void TGalleriaSchemiDlg::btnProgettoClick() {
    const int kept = Casella;
    const bool invio = !DriveTvl || DriveTvl->EmulazioneDosInvio;
    if (modo_ == 0) {
        // The new job is not made yet and the open one is being closed: the texts are kept
        // here and given to the new job once it exists; no job file is written now.
        DatiEdificio testi = TestiNuovoLavoro ? *TestiNuovoLavoro
                             : Edificio       ? Edificio->DatiEdificio
                                              : DatiEdificio{};
        if (EseguiDatiIdTesti(invio, testi, this)) TestiNuovoLavoro = testi;
    } else if (EseguiDatiId(invio, this)) {
        // Stays set once confirmed, even if the dialog is opened again and cancelled.
        ProgettoConfermato = true;
    }
    TabSetClick();
    SelezionaCasella(kept);
}

void TGalleriaSchemiDlg::keyPressEvent(QKeyEvent* evento) {
    // Qt's digit key codes are consecutive, so Key_3 gives 3. Digits from the numeric keypad carry
    // KeypadModifier and therefore go on to QDialog, as do Enter and Escape.
    const int k = evento->key() - Qt::Key_0;
    if (k >= 1 && k <= 6 && evento->modifiers() == Qt::NoModifier) {
        SelezionaCasella(k);
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The boxes are plain widgets, so their painting and clicks are handled here. Returning true ends
// the event; anything else, and events of other objects, go to QDialog.
bool TGalleriaSchemiDlg::eventFilter(QObject* oggetto, QEvent* evento) {
    for (int k = 1; k <= 6; ++k) {
        if (oggetto != PaintBox[k]) continue;
        if (evento->type() == QEvent::Paint) {
            QPainter p(PaintBox[k]);
            if (anteprime_[k].isNull()) {
                p.fillRect(PaintBox[k]->rect(), Qt::white);
            } else if (Evidenziata[k]) {
                // The inversion is done on a copy, so the stored preview can be painted normally
                // again when the selection moves.
                QImage inversa = anteprime_[k];
                inversa.invertPixels();
                p.drawImage(0, 0, inversa);
            } else {
                p.drawImage(0, 0, anteprime_[k]);
            }
            return true;
        }
        if (evento->type() == QEvent::MouseButtonPress) {
            SelezionaCasella(k);
            return true;
        }
        if (evento->type() == QEvent::MouseButtonDblClick) {
            SelezionaCasella(k);
            // Where OK is hidden, a double click only selects.
            if (btnOK->isVisible() && btnOK->isEnabled()) btnOKClick();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Returns Tag: 0 for cancelled, 1 for a chosen schematic, 2 for the editor, 3 for the editor with
// automatic reading. The outputs are written after a cancel too, so the caller must look at the
// result first.
int EseguiGalleriaSchemi(std::uint8_t modo, int& numero, std::string& nomeSchema, QWidget* parent,
                         std::optional<DatiEdificio>* testi, bool* progettoConfermato) {
    TGalleriaSchemiDlg dlg(modo, parent);
    // Rejecting the dialog does not touch Tag, so this 0 is what reports a cancel; RunDialog's own
    // result is not used.
    dlg.Tag = 0;
    platform::qt::RunDialog(dlg);
    const int risultato = dlg.Tag;
    nomeSchema = dlg.NomeSchema;
    if (testi) *testi = dlg.TestiNuovoLavoro;
    if (progettoConfermato) *progettoConfermato = dlg.ProgettoConfermato;
    if (dlg.Casella >= 1 && dlg.Casella <= 6) {
        // The inverse of the numbering in TabSetClick: box 4 on tab 2 gives 4 + 12 = 16.
        numero = dlg.Casella + 6 * dlg.TabSet->currentIndex();
        // A cancelled gallery leaves the defaults' plant type as it was.
        if (risultato != 0 && modo != 1 && Configurazioni)
            Configurazioni->Dati.TipoImpianto = static_cast<std::uint8_t>(dlg.TipoImpiantoScelto());
    } else {
        // With no box selected the number falls back to 1, and the defaults' plant type is not
        // updated.
        numero = 1;
    }
    return risultato;
}
