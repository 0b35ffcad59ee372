/*
 * Assigns the elements of a plant's schematic to the drawing sheets. SchemaLavoro draws into
 * bitmap_, and the paint event of PaintSch copies that image to the screen, so a change to the
 * schematic shows only after Ridisegna. Moving the pointer highlights an element, a press selects
 * it, and the buttons give it a sheet through associazione_. btnApplicaClick writes the schematic
 * and has the editor load the sheet again. Sheets count from 1 and the entries of cmbPiani from 0,
 * hence the + 1 throughout.
 */
#include "plan/forms/FormVistaAerea.h"

#include "plan/EditorTavole.h"
#include "platform/Command.h"
#include "platform/Help.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/TastoAiuto.h"
#include "platform/qt/ToolWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kLarghezzaBox = 225;
constexpr int kAltezzaBox = 244;

QToolButton* Bottone(QWidget* padre, const char* nome, const QString& testo,
                     const QString& suggerimento) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromUtf8(nome));
    b->setText(testo);
    b->setToolTip(suggerimento);
    b->setAutoRaise(true);
    return b;
}

} // namespace

TFormVistaAerea::TFormVistaAerea(EditorTavole& editor, QWidget* parent)
    : QDialog(parent, platform::qt::ToolWindowFlags), editor_(editor) {
    // Stays false while the list is filled, so that its index changes do not make the editor
    // switch sheets.
    Pronto = false;
    setObjectName(QStringLiteral("FormVistaAerea"));
    setWindowTitle(QStringLiteral("Associa elementi --> TAVOLE"));
    setModal(false);
    setAutoFillBackground(true);
    QPalette bianco = palette();
    bianco.setColor(QPalette::Window, Qt::white);
    setPalette(bianco);

    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(4, 4, 4, 4);
    auto* barra1 = new QHBoxLayout;
    btnImportaDXF =
        Bottone(this, "btnImportaDXF", QStringLiteral("DXF"), QStringLiteral("importa tavola DXF"));
    cmbPiani = new QComboBox(this);
    cmbPiani->setObjectName(QStringLiteral("cmbPiani"));
    cmbPiani->setToolTip(QStringLiteral("elenco tavole disponibili"));
    btnIncTavole =
        Bottone(this, "btnIncTavole", QStringLiteral("+"), QStringLiteral("nuova tavola"));
    btnDelTavole = Bottone(this, "btnDelTavole", QStringLiteral("-"),
                           QStringLiteral("cancella ultima tavola"));
    barra1->addWidget(btnImportaDXF);
    barra1->addWidget(cmbPiani, 1);
    barra1->addWidget(btnIncTavole);
    barra1->addWidget(btnDelTavole);
    corpo->addLayout(barra1);

    auto* barra2 = new QHBoxLayout;
    btnSave = Bottone(this, "btnSave", QStringLiteral("Associa"),
                      QStringLiteral("associa l'elemento evidenziato alla tavola"));
    btnSgancia = Bottone(this, "btnSgancia", QStringLiteral("Sgancia"),
                         QStringLiteral("sgancia l'elemento evidenziato alla tavola"));
    btnHelp = Bottone(this, "btnHelp", QStringLiteral("?"), QString());
    barra2->addWidget(btnSave);
    barra2->addWidget(btnSgancia);
    barra2->addStretch();
    barra2->addWidget(btnHelp);
    corpo->addLayout(barra2);

    auto* barra3 = new QHBoxLayout;
    btnSelImpianto = Bottone(this, "btnSelImpianto", QStringLiteral("Imp."), QString());
    btnQuadraSchema =
        Bottone(this, "btnQuadraSchema", QStringLiteral("[ ]"), QStringLiteral("centra"));
    btnZommInSch = Bottone(this, "btnZommInSch", QStringLiteral("+"), QStringLiteral("zoom+"));
    btnZommOutSch = Bottone(this, "btnZommOutSch", QStringLiteral("-"), QStringLiteral("zoom-"));
    btnTutteEtic =
        Bottone(this, "btnTutteEtic", QStringLiteral("t"), QStringLiteral("tutte le etichette"));
    btnSoloNonAssociati = Bottone(this, "btnSoloNonAssociati", QStringLiteral("n"),
                                  QStringLiteral("solo elementi non associati (in blu)"));
    auto* gruppo = new QButtonGroup(this);
    // Exactly one of the two label modes is checked at any time; the press handler reads
    // btnTutteEtic alone to know which.
    gruppo->setExclusive(true);
    for (QToolButton* b : {btnTutteEtic, btnSoloNonAssociati}) {
        b->setCheckable(true);
        gruppo->addButton(b);
    }
    btnTutteEtic->setChecked(true);
    for (QToolButton* b : {btnSelImpianto, btnQuadraSchema, btnZommInSch, btnZommOutSch,
                           btnTutteEtic, btnSoloNonAssociati})
        barra3->addWidget(b);
    barra3->addStretch();
    corpo->addLayout(barra3);

    lbImpianto = new QLabel(this);
    lbImpianto->setObjectName(QStringLiteral("lbImpianto"));
    corpo->addWidget(lbImpianto);

    auto* griglia = new QGridLayout;
    griglia->setSpacing(0);
    PaintSch = new QWidget(this);
    PaintSch->setObjectName(QStringLiteral("PaintSch"));
    PaintSch->setFixedSize(kLarghezzaBox, kAltezzaBox);
    // Without tracking, Qt reports moves only while a button is held, and nothing would be
    // highlighted under a free pointer.
    PaintSch->setMouseTracking(true);
    PaintSch->installEventFilter(this);
    ScrollVer = new QScrollBar(Qt::Vertical, this);
    ScrollHor = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* s : {ScrollHor, ScrollVer}) {
        s->setPageStep(50);
        s->setSingleStep(10);
        s->setVisible(false);
    }
    griglia->addWidget(PaintSch, 0, 0);
    griglia->addWidget(ScrollVer, 0, 1);
    griglia->addWidget(ScrollHor, 1, 0);
    corpo->addLayout(griglia);

    btnApplica = new QPushButton(QStringLiteral("Applica"), this);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setToolTip(QStringLiteral("salva e aggiorna disegno in pianta"));
    corpo->addWidget(btnApplica);
    // The client area of 241 x 345, widened to show the whole caption.
    resize(std::max(241, platform::qt::CaptionWidth(*this)), 345);

    // The same size as the fixed PaintSch, so the image is copied one to one and pointer positions
    // are also positions in the image.
    bitmap_ = QImage(PaintSch->size(), QImage::Format_RGB32);
    bitmap_.fill(Qt::white);
    // Lets the schematic ask for a redraw itself; inDisegno_ in Ridisegna handles a request that
    // arrives during a drawing.
    associazione_.SchemaLavoro.Ridisegno = [this] { Ridisegna(); };

    using platform::qt::ConnectCommand;
    ConnectCommand(btnImportaDXF, &QToolButton::clicked, this, [this] { btnImportaDXFClick(); });
    ConnectCommand(btnIncTavole, &QToolButton::clicked, this, [this] { btnIncTavoleClick(); });
    ConnectCommand(btnDelTavole, &QToolButton::clicked, this, [this] { btnDelTavoleClick(); });
    ConnectCommand(btnSave, &QToolButton::clicked, this,
                   [this] { AssegnaTavola(cmbPiani->currentIndex() + 1); });
    // Detaching is an assignment to sheet 1, whichever sheet the list shows.
    ConnectCommand(btnSgancia, &QToolButton::clicked, this, [this] { AssegnaTavola(1); });
    ConnectCommand(btnHelp, &QToolButton::clicked, this, [] { platform::ShowHelp(kAiuto); });
    platform::qt::TastoAiuto(*this, kAiuto);
    ConnectCommand(btnSelImpianto, &QToolButton::clicked, this, [this] {
        // The chooser is a callback that may not be set, and it may return no plant; in both cases
        // the current schematic stays.
        if (!ScegliImpianto) return;
        if (const auto n = ScegliImpianto()) DisegnaImpianto(*n);
    });
    ConnectCommand(btnQuadraSchema, &QToolButton::clicked, this,
                   [this] { btnQuadraSchemaClick(); });
    ConnectCommand(btnZommInSch, &QToolButton::clicked, this, [this] { Zoom(2.0); });
    ConnectCommand(btnZommOutSch, &QToolButton::clicked, this, [this] { Zoom(0.5); });
    ConnectCommand(btnTutteEtic, &QToolButton::clicked, this, [this] { Etichette(0); });
    ConnectCommand(btnSoloNonAssociati, &QToolButton::clicked, this, [this] { Etichette(1); });
    ConnectCommand(btnApplica, &QPushButton::clicked, this, [this] { btnApplicaClick(); });
    ConnectCommand(cmbPiani, &QComboBox::currentIndexChanged, this, [this](int indice) {
        // Clearing the list reports index -1, which is not a sheet.
        if (Pronto && indice >= 0) editor_.CambiaTavola(indice + 1);
    });
    ConnectCommand(ScrollHor, &QScrollBar::valueChanged, this, [this](int v) {
        associazione_.SchemaLavoro.ScorriOrizzontale(v);
        Copia();
    });
    ConnectCommand(ScrollVer, &QScrollBar::valueChanged, this, [this](int v) {
        associazione_.SchemaLavoro.ScorriVerticale(v);
        Copia();
    });

    AggiornaElencoTavole();
    // Starts on the second sheet if there is one: three sheets give index 1, a single one index 0,
    // and an empty list -1. This replaces the last entry chosen by AggiornaElencoTavole, and
    // Pronto is set only afterwards.
    cmbPiani->setCurrentIndex(std::min(1, cmbPiani->count() - 1));
    Pronto = true;
}

TFormVistaAerea::~TFormVistaAerea() = default;

// Rebuilds the list and selects its last sheet. Callers keep Pronto false meanwhile, otherwise the
// index changes would switch the editor's sheet.
void TFormVistaAerea::AggiornaElencoTavole() {
    cmbPiani->clear();
    for (const std::string& nome : editor_.NomiTavole())
        cmbPiani->addItem(QString::fromStdString(nome));
    cmbPiani->setCurrentIndex(cmbPiani->count() - 1);
}

// Redraws the schematic into bitmap_ and asks for a repaint. With adatta it is fitted to the
// image; without, it keeps the current scale and offset. When no plant is loaded the picture is
// simply white.
void TFormVistaAerea::Ridisegna(bool adatta) {
    bitmap_.fill(Qt::white);
    if (associazione_.Impianto() != 0 && !inDisegno_) {
        TC_SCHEMA& s = associazione_.SchemaLavoro;
        // A redraw requested from within the drawing finds this set and does not open a second
        // canvas on the same image.
        inDisegno_ = true;
        {
            platform::qt::QtCanvas tela(bitmap_);
            if (adatta) {
                s.DisegnaSu(bitmap_.width(), bitmap_.height(), tela);
            } else {
                s.Tela = &tela;
                s.Disegna();
            }
            // The canvas ends here: the schematic must not keep it.
            s.Tela = nullptr;
        }
        inDisegno_ = false;
    }
    Copia();
}

void TFormVistaAerea::Copia() {
    // Only queues a paint event, so several calls in a row cost a single copy.
    PaintSch->update();
}

// The plant is loaded first, since both the fitted drawing and the label come from the loaded one.
void TFormVistaAerea::DisegnaImpianto(std::uint16_t n) {
    associazione_.CaricaImpianto(n);
    Ridisegna(true);
    lbImpianto->setText(QString::fromStdString(associazione_.Etichetta()));
}

void TFormVistaAerea::AssegnaTavola(std::int32_t tavola) {
    associazione_.AssegnaTavola(tavola);
    Ridisegna();
}

void TFormVistaAerea::btnApplicaClick() {
    // The editor's own changes are saved before the sheet is loaded again below.
    if (editor_.Modificato()) editor_.Salva();
    associazione_.ScriviSchema();
    const int tavola = cmbPiani->currentIndex() + 1;
    // The sheet already open is only refreshed; another one in the list becomes the editor's
    // current sheet.
    if (tavola == editor_.TavolaCorrente())
        editor_.RicaricaElementiTavola();
    else
        editor_.CambiaTavola(tavola);
}

void TFormVistaAerea::btnImportaDXFClick() {
    // ImportaDXF takes no sheet and works on the editor's own. If the list shows another, applying
    // first switches the editor to it, so the import lands on the sheet the user sees.
    if (cmbPiani->currentIndex() + 1 != editor_.TavolaCorrente()) btnApplicaClick();
    editor_.ImportaDXF();
}

void TFormVistaAerea::btnIncTavoleClick() {
    Pronto = false;
    // The destructor sets Pronto again on every way out, an exception included; otherwise the list
    // would stop switching sheets.
    struct Riprendi {
        bool& p;
        ~Riprendi() { p = true; }
    } riprendi{Pronto};
    if (editor_.NuovaTavola()) AggiornaElencoTavole();
}

void TFormVistaAerea::btnDelTavoleClick() {
    Pronto = false;
    struct Riprendi {
        bool& p;
        ~Riprendi() { p = true; }
    } riprendi{Pronto};
    editor_.CancellaUltimaTavola();
    // Rebuilt in every case, as CancellaUltimaTavola's outcome is not looked at here.
    AggiornaElencoTavole();
}

void TFormVistaAerea::Etichette(int tag) {
    associazione_.SoloNonAssociati(tag == 1);
    Ridisegna();
}

// Fits the schematic to the box again: the scales return to 1 before CalcolaScala works from them
// and the box size. The scroll bars go, since nothing is left to scroll to.
void TFormVistaAerea::btnQuadraSchemaClick() {
    TC_SCHEMA& s = associazione_.SchemaLavoro;
    s.ScalaX = s.ScalaY = 1.0;
    s.LarghezzaBox = PaintSch->width();
    s.AltezzaBox = PaintSch->height();
    s.CalcolaScala(1, 1.0);
    Ridisegna();
    ScrollHor->setVisible(false);
    ScrollVer->setVisible(false);
}

// Sets up one scroll bar for a drawing larger than its box; one that fits hides the bar and leaves
// posizione untouched. The range is as long as the drawing and centred on the middle of the box: a
// box of 225 and a drawing of 450 give -112 to 337, with the bar at 112.
void TFormVistaAerea::BarraScorrimento(QScrollBar* barra, int box, int disegno, int& posizione) {
    if (disegno <= box) {
        barra->setVisible(false);
        return;
    }
    // Keeps setRange and setValue from scrolling the schematic through valueChanged; posizione is
    // therefore set by hand below.
    const QSignalBlocker blocco(barra);
    barra->setRange((box - disegno) / 2, (box + disegno) / 2);
    barra->setValue(box / 2);
    barra->setVisible(true);
    posizione = box / 2;
}

// Multiplies the scale by fattore, 2 to enlarge and 0.5 to reduce. CalcolaScala must come before
// the bars, which are set from the drawing's new size and return to the centre at each zoom.
void TFormVistaAerea::Zoom(double fattore) {
    TC_SCHEMA& s = associazione_.SchemaLavoro;
    s.LarghezzaBox = PaintSch->width();
    s.AltezzaBox = PaintSch->height();
    s.CalcolaScala(0, fattore);
    Ridisegna();
    BarraScorrimento(ScrollHor, PaintSch->width(), s.LarghezzaDisegno, s.PosizioneOrizzontale);
    BarraScorrimento(ScrollVer, PaintSch->height(), s.AltezzaDisegno, s.PosizioneVerticale);
}

bool TFormVistaAerea::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto != PaintSch) return QDialog::eventFilter(oggetto, evento);
    TC_SCHEMA& s = associazione_.SchemaLavoro;
    switch (evento->type()) {
    case QEvent::Paint: {
        // Qt allows a painter on the widget here because the filter runs inside its paint event.
        // Returning true keeps PaintSch from handling the event itself.
        QPainter p(PaintSch);
        p.drawImage(0, 0, bitmap_);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(evento);
        const QPoint q = e->position().toPoint();
        // A press names its button in button(); in a move that is empty, so the move case tests
        // buttons() instead.
        const bool pan =
            (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier)) ||
            e->button() == Qt::MiddleButton;
        if (pan) {
            ultimoX_ = q.x();
            ultimoY_ = q.y();
            return true;
        }
        platform::RunCommand([&] {
            // The press selects what the last move highlighted, not what lies at its own position.
            // With nothing highlighted it has no effect.
            if (!s.SelezionaEvidenziato()) return;
            // Selecting returns to the mode with all labels. setChecked does not emit clicked, so
            // the association has to be told separately.
            if (!btnTutteEtic->isChecked()) {
                btnTutteEtic->setChecked(true);
                associazione_.SoloNonAssociati(false);
            }
            associazione_.DopoSelezione();
            Ridisegna();
        });
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(evento);
        const QPoint q = e->position().toPoint();
        const bool pan =
            ((e->buttons() & Qt::LeftButton) && (e->modifiers() & Qt::ControlModifier)) ||
            (e->buttons() & Qt::MiddleButton);
        if (pan) {
            // Shifts by the distance since the last event, then stores the new point so that the
            // next move does not count it twice.
            s.OffsetX += q.x() - ultimoX_;
            s.OffsetY += q.y() - ultimoY_;
            ultimoX_ = q.x();
            ultimoY_ = q.y();
            Ridisegna();
        } else if (associazione_.Impianto() != 0 && s.EvidenziaPunto(q.x(), q.y())) {
            Ridisegna();
        }
        return true;
    }
    default:
        return QDialog::eventFilter(oggetto, evento);
    }
}
