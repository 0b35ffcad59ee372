// The working window's schematic view: the off-screen picture, zoom, fit, scroll bars,
// moving and dragging, hover highlight, click selection and the element walk. Scales, hit
// tests and the walk belong to the schematic; the window only turns events into its calls.

#include "ui/FormElabora.h"

#include "model/Globali.h"
#include "model/Schema.h"
#include "platform/Command.h"
#include "platform/Numbers.h"
#include "platform/qt/QtCanvas.h"
#include "ui/PaintBoxSchema.h"

#include <QAction>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// A drag moves the drawing while exactly Ctrl and the left button, or the middle button
// alone, are held.
bool Trascina(Qt::MouseButtons pulsanti, Qt::KeyboardModifiers tasti) {
    return (pulsanti == Qt::LeftButton && tasti == Qt::ControlModifier) ||
           (pulsanti == Qt::MiddleButton && tasti == Qt::NoModifier);
}

// The smallest paint box the picture is made for.
constexpr int kLatoMinimo = 40;

int Arrotonda(double x) {
    return platform::RoundTo<int>(x);
}

// Shows the bar when the drawing is longer than the paint box's side, centred on the
// schematic's scroll reference; hides it otherwise.
void ImpostaBarra(QScrollBar& barra, int lato, int disegno, int& riferimento) {
    if (disegno <= lato) {
        barra.hide();
        return;
    }
    riferimento = Arrotonda(lato / 2.0);
    const QSignalBlocker blocco(barra);
    barra.setRange(Arrotonda((lato - disegno) / 2.0), Arrotonda((lato + disegno) / 2.0));
    barra.setValue(riferimento);
    barra.show();
}

} // namespace

void TFormElabora::CollegaSchema() {
    PaintSch->AlPremere = [this](QMouseEvent* e) { PaintSchMouseDown(e); };
    PaintSch->AlMuovere = [this](QMouseEvent* e) { PaintSchMouseMove(e); };
    PaintSch->AlRilasciare = [this](QMouseEvent* e) { PaintSchMouseUp(e); };
    PaintSch->AlUscire = [this] { PaintSchUscita(); };
    connect(ScrollVer, &QScrollBar::valueChanged, this, [this](int posizione) {
        if (Schema) Schema->ScorriVerticale(posizione);
        PaintSch->update();
    });
    connect(ScrollHor, &QScrollBar::valueChanged, this, [this](int posizione) {
        if (Schema) Schema->ScorriOrizzontale(posizione);
        PaintSch->update();
    });
    if (Schema) Schema->Ridisegno = [this] { RidisegnaSchema(); };
}

void TFormElabora::DisegnaSchema() {
    if (!Schema || PaintSch->width() <= 0 || PaintSch->height() <= 0) return;
    // A paint box that has not reached the size its window gives it yet would fit the
    // drawing to a few pixels: the picture is made once the window shows it.
    if (!isVisible() || PaintSch->width() < kLatoMinimo || PaintSch->height() < kLatoMinimo) {
        bitmap_ = QImage();
        return;
    }
    if (bitmap_.size() != PaintSch->size())
        bitmap_ = QImage(PaintSch->size(), QImage::Format_RGB32);
    inDisegno_ = true;
    {
        platform::qt::QtCanvas tela(bitmap_);
        Schema->DisegnaSu(PaintSch->width(), PaintSch->height(), tela);
        // The canvas ends here: the schematic must not keep it.
        Schema->Tela = nullptr;
    }
    inDisegno_ = false;
    PaintSch->update();
}

void TFormElabora::RidisegnaSchema() {
    if (!Schema || bitmap_.isNull() || inDisegno_) return;
    inDisegno_ = true;
    {
        platform::qt::QtCanvas tela(bitmap_);
        Schema->Tela = &tela;
        Schema->Disegna();
        Schema->Tela = nullptr;
    }
    inDisegno_ = false;
}

void TFormElabora::ImpostaBarre() {
    ImpostaBarra(*ScrollHor, PaintSch->width(), Schema->LarghezzaDisegno,
                 Schema->PosizioneOrizzontale);
    ImpostaBarra(*ScrollVer, PaintSch->height(), Schema->AltezzaDisegno,
                 Schema->PosizioneVerticale);
}

void TFormElabora::btnZommInSchClick() {
    if (!Schema) return;
    Schema->CalcolaScala(0, 2.0);
    RidisegnaSchema();
    ImpostaBarre();
    PaintSch->update();
}

void TFormElabora::btnZommOutSchClick() {
    if (!Schema) return;
    Schema->CalcolaScala(0, 0.5);
    RidisegnaSchema();
    ImpostaBarre();
    PaintSch->update();
}

void TFormElabora::btnQuadraSchemaClick() {
    if (!Schema) return;
    Schema->ScalaX = 1.0;
    Schema->ScalaY = 1.0;
    Schema->CalcolaScala(1, 1.0);
    RidisegnaSchema();
    ScrollHor->hide();
    ScrollVer->hide();
    PaintSch->update();
}

void TFormElabora::Sposta(int dx, int dy) {
    if (!Schema) return;
    Schema->OffsetX += dx;
    Schema->OffsetY += dy;
    RidisegnaSchema();
    PaintSch->update();
}

void TFormElabora::DopoSelezione() {
    MostraVideata(true);
    PaintSch->update();
}

void TFormElabora::BtnHomeSchemaClick() {
    if (!Schema) return;
    Schema->SelezionaInizio();
    DopoSelezione();
}

void TFormElabora::BtnSuccSchemaClick() {
    if (!Schema) return;
    Schema->SelezionaSuccessivo();
    DopoSelezione();
}

void TFormElabora::BtnPrecSchemaClick() {
    if (!Schema) return;
    Schema->SelezionaPrecedente();
    DopoSelezione();
}

void TFormElabora::BtnFineSchemaClick() {
    if (!Schema) return;
    Schema->SelezionaFine();
    DopoSelezione();
}

void TFormElabora::btnEticSchemaClick() {
    if (!Schema) return;
    Schema->Etichette = !Schema->Etichette;
    RidisegnaSchema();
    PaintSch->update();
    MostraTabelleTronco();
    Senzaetichette1->setText(Schema->Etichette ? QStringLiteral("Senza &etichette")
                                               : QStringLiteral("Con &etichette"));
}

void TFormElabora::PaintSchClick() {
    if (!Schema) return;
    if (Schema->SelezionaEvidenziato()) MostraVideata(true);
    PaintSch->update();
}

void TFormElabora::PaintSchMouseDown(QMouseEvent* evento) {
    if (Trascina(evento->buttons(), evento->modifiers()))
        origineTrascinamento_ = evento->position().toPoint();
}

void TFormElabora::PaintSchMouseMove(QMouseEvent* evento) {
    if (!Schema) return;
    const QPoint punto = evento->position().toPoint();
    if (Trascina(evento->buttons(), evento->modifiers())) {
        Schema->OffsetX += punto.x() - origineTrascinamento_.x();
        Schema->OffsetY += punto.y() - origineTrascinamento_.y();
        RidisegnaSchema();
        origineTrascinamento_ = punto;
        PaintSch->update();
        return;
    }
    if (Schema->EvidenziaPunto(punto.x(), punto.y())) PaintSch->update();
}

void TFormElabora::PaintSchMouseUp(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton &&
        PaintSch->rect().contains(evento->position().toPoint()))
        // The page of the clicked element is read from the job's files.
        platform::RunCommand([this] { PaintSchClick(); });
}

void TFormElabora::PaintSchUscita() {
    // Leaving the paint box for any other place removes the highlight, once.
    if (!Schema) return;
    Schema->AzzeraStati(1);
    RidisegnaSchema();
    PaintSch->update();
}
