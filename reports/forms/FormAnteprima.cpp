/*
 * Shows a saved print run page by page and sends pages of it to the printer. The constructor
 * builds the tool bar, the menus and the scroll box; AvviaAnteprima then reads the page file and
 * must run before there is anything to show. Menu entries and buttons share their actions, which
 * change the current page or the zoom and end in Ridisegna. Foglio keeps no state of its own: it
 * draws from the form's document, page number and zoom.
 */
#include "reports/forms/FormAnteprima.h"

#include "platform/Messaggi.h"
#include "platform/ReportPageFile.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/ReportPainter.h"
#include "reports/DlgStampa.h"
#include "reports/forms/StampanteQt.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Zoom+ and Zoom- multiply and divide by one step, between the smallest and the largest zoom.
constexpr double kPassoZoom = 1.25;
constexpr double kZoomMinimo = 0.1;
constexpr double kZoomMassimo = 8.0;
// Shadow width in pixels. The sheet widget grows by it once, while the fitting zooms set aside
// twice as much.
constexpr int kOmbra = 5;

} // namespace

// The page at the preview's zoom, with its shadow.
class TFormAnteprima::Foglio : public QWidget {
public:
    // Holds a reference to the form, so it must not outlive it. It is created without a parent
    // because the scroll box takes ownership in setWidget.
    explicit Foglio(TFormAnteprima& anteprima) : QWidget(nullptr), a_(anteprima) {
        setObjectName("Foglio");
    }

    QSize Dimensione() const {
        const platform::ReportPage* p = Pagina();
        // Without a page the widget shrinks to one pixel rather than to an empty size.
        if (!p) return {1, 1};
        const platform::Size s = p->DeviceSize();
        return {static_cast<int>(s.width * Scala()) + kOmbra,
                static_cast<int>(s.height * Scala()) + kOmbra};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        ++a_.ridisegni_;
        const platform::ReportPage* p = Pagina();
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        if (!p) return;
        const platform::Size s = p->DeviceSize();
        const QRectF foglio(0, 0, s.width * Scala(), s.height * Scala());
        // The black rectangle is shifted right and down and the white one covers most of it, which
        // leaves a strip along two edges as the shadow.
        painter.fillRect(foglio.translated(kOmbra, kOmbra), Qt::black);
        painter.fillRect(foglio, Qt::white);
        painter.save();
        // From here the painter works in report units, so the page is drawn at its own coordinates
        // whatever the zoom.
        painter.scale(Scala(), Scala());
        platform::qt::PaintReportPage(a_.documento_, *p, painter);
        painter.restore();
    }

private:
    // Pixels per report unit. At zoom 1 an inch of the page takes one logical inch of the screen.
    double Scala() const { return a_.zoom_ * logicalDpiX() / platform::kReportDpi; }
    const platform::ReportPage* Pagina() const {
        const auto& pagine = a_.documento_.pages;
        // Page numbers count from 1. Null covers an empty document and a number outside it.
        if (a_.pagina_ < 1 || a_.pagina_ > static_cast<int>(pagine.size())) return nullptr;
        return &pagine[static_cast<std::size_t>(a_.pagina_ - 1)];
    }
    TFormAnteprima& a_;
};

TFormAnteprima::TFormAnteprima(std::string filePagine, QWidget* parent)
    : QWidget(parent), filePagine_(std::move(filePagine)) {
    setObjectName("FormAnteprima");
    setWindowTitle(QStringLiteral("Anteprima di stampa"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* barra = new QWidget(this);
    barra->setObjectName("PanelTool");
    auto* h = new QHBoxLayout(barra);
    const auto bottone = [&](const char* nome, const char* suggerimento, const char* testo) {
        auto* b = new QToolButton(barra);
        b->setObjectName(nome);
        const QString s = QString::fromUtf8(suggerimento);
        // A hint may hold a short and a long text split by "|": the first part is the tool tip,
        // the last the status text. Without a "|" both show the whole hint.
        b->setToolTip(s.section('|', 0, 0));
        b->setStatusTip(s.section('|', -1));
        b->setText(QString::fromUtf8(testo));
        h->addWidget(b);
        return b;
    };
    SpeedButton1 = bottone("SpeedButton1", "Esci|Esci dall'antemprima di stampa", "Esci");
    btnStampa = bottone("btnStampa", "stampa|stampa pagina corrente", "Stampa");
    SBZoomPageWidth = bottone("SBZoomPageWidth", "Zoom Mezza Pagina", "↔");
    SBZoomPage = bottone("SBZoomPage", "Zoom Pagina intera", "▭");
    btnZommIn = bottone("btnZommIn", "Zoom+", "+");
    btnZommOut = bottone("btnZommOut", "Zoom-", "-");
    BtnHomeSchema = bottone("BtnHomeSchema", "Prima pagina", "|<");
    BtnPrecAmb = bottone("BtnPrecAmb", "Pagina precedente", "<");
    BtnSuccAmb = bottone("BtnSuccAmb", "Pagina successiva", ">");
    BtnFineSchema = bottone("BtnFineSchema", "Ultima pagina", ">|");
    h->addWidget(new QLabel(QStringLiteral("Pagina #"), barra));
    cmbPagine = new QComboBox(barra);
    cmbPagine->setObjectName("cmbPagine");
    cmbPagine->setToolTip(QStringLiteral("Seleziona la pagina"));
    h->addWidget(cmbPagine);
    lblDi = new QLabel(barra);
    lblDi->setObjectName("lblDi");
    h->addWidget(lblDi);
    h->addStretch();
    layout->addWidget(barra);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName("ScrollBox");
    foglio_ = new Foglio(*this);
    ScrollBox->setWidget(foglio_);
    ScrollBox->setAlignment(Qt::AlignHCenter);
    // Lets eventFilter see the scroll box's size changes.
    ScrollBox->installEventFilter(this);
    layout->addWidget(ScrollBox, 1);

    using platform::qt::ConnectCommand;
    // Creates a menu entry and, where a button is given, ties it to the same action, so both do
    // the same thing.
    const auto voce = [&](QMenu* menu, const char* testo, QKeySequence tasto,
                          std::function<void()> azione, QToolButton* bottone = nullptr) {
        QAction* a = menu->addAction(QString::fromUtf8(testo));
        a->setShortcut(tasto);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The action is also added to the form itself. With the context set above, its shortcut
        // then works while the focus is inside the preview, even though the menu is shown
        // elsewhere.
        addAction(a);
        ConnectCommand(a, &QAction::triggered, this, azione);
        if (bottone) ConnectCommand(bottone, &QToolButton::clicked, this, azione);
    };
    // The frame shows these menus in its own bar while the preview is in front.
    File1 = new QMenu(QStringLiteral("&File"), this);
    Visualizza1 = new QMenu(QStringLiteral("&Visualizza"), this);
    voce(File1, "Stampa &tutto", {}, [this] { StampaPagine(1, NumeroPagine()); });
    voce(
        File1, "Stampa pagina &corrente", {}, [this] { StampaPagine(pagina_, pagina_); },
        btnStampa);
    File1->addSeparator();
    voce(
        File1, "&Esci dall'anteprima", QKeySequence(Qt::Key_Escape), [this] { EsciClick(); },
        SpeedButton1);
    voce(
        Visualizza1, "pagina &intera", {}, [this] { ImpostaZoom(ZoomPagina()); }, SBZoomPage);
    voce(
        Visualizza1, "pieno &schermo", {}, [this] { ImpostaZoom(ZoomLarghezza()); },
        SBZoomPageWidth);
    voce(
        Visualizza1, "&zoom +", {}, [this] { ImpostaZoom(zoom_ * kPassoZoom); }, btnZommIn);
    // Dividing by the same step undoes one zoom in, unless a limit was hit on the way.
    voce(
        Visualizza1, "zoo&m -", {}, [this] { ImpostaZoom(zoom_ / kPassoZoom); }, btnZommOut);
    Visualizza1->addSeparator();
    voce(
        Visualizza1, "&prima pagina", QKeySequence(Qt::CTRL | Qt::Key_Home),
        [this] { MostraPagina(1); }, BtnHomeSchema);
    voce(
        Visualizza1, "pagina prece&dente", QKeySequence(Qt::Key_PageUp),
        [this] { MostraPagina(pagina_ - 1); }, BtnPrecAmb);
    voce(
        Visualizza1, "pagina su&ccessiva", QKeySequence(Qt::Key_PageDown),
        [this] { MostraPagina(pagina_ + 1); }, BtnSuccAmb);
    voce(
        Visualizza1, "&ultima pagina", QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { MostraPagina(NumeroPagine()); }, BtnFineSchema);
    voce(Visualizza1, "&vai alla pagina n.", {}, [this] { cmbPagine->setFocus(); });
    // The activated signal comes from the user's choice, not from setCurrentIndex, so MostraPagina
    // can update the box without calling itself again. Index 0 is page 1.
    ConnectCommand(cmbPagine, &QComboBox::activated, this,
                   [this](int indice) { MostraPagina(indice + 1); });
}

TFormAnteprima::~TFormAnteprima() = default;

void TFormAnteprima::AvviaAnteprima() {
    // The file is read once; later calls only fit the page to the width again. The flag is set
    // after the reading, so if that throws, the next call tries again.
    if (!avviata_) {
        documento_ = platform::ReadPageFile(filePagine_);
        cmbPagine->clear();
        for (int i = 1; i <= NumeroPagine(); ++i) cmbPagine->addItem(QString::number(i));
        cmbPagine->setCurrentIndex(NumeroPagine() > 0 ? 0 : -1);
        lblDi->setText(QStringLiteral("di ") + QString::number(NumeroPagine()));
        pagina_ = 1;
    }
    avviata_ = true;
    ImpostaZoom(ZoomLarghezza());
}

void TFormAnteprima::MostraPagina(int n) {
    // The upper limit is at least 1, because clamp needs its bounds in order even for an empty
    // document.
    n = std::clamp(n, 1, std::max(1, NumeroPagine()));
    // Going past either end lands on the page already shown, so nothing is redrawn.
    if (n == pagina_) return;
    pagina_ = n;
    cmbPagine->setCurrentIndex(n - 1);
    Ridisegna();
}

void TFormAnteprima::ImpostaZoom(double zoom) {
    // From 7, one step in would give 8.75 and is held at 8.
    zoom_ = std::clamp(zoom, kZoomMinimo, kZoomMassimo);
    Ridisegna();
}

QSize TFormAnteprima::Spazio() const {
    // The scroll box's inside without its scroll bars: what it offers whether or not the page
    // now shows them, so that a zoom does not depend on the one before.
    const int cornice = 2 * ScrollBox->frameWidth();
    return {ScrollBox->width() - cornice, ScrollBox->height() - cornice};
}

double TFormAnteprima::ZoomLarghezza() const {
    if (documento_.pages.empty()) return 1.0;
    // Relies on the current page lying within the document, which AvviaAnteprima and MostraPagina
    // see to.
    const platform::Size s = documento_.pages[static_cast<std::size_t>(pagina_ - 1)].DeviceSize();
    // The page is taller than the box: room for the vertical bar.
    const double larghezza =
        Spazio().width() - 2 * kOmbra - ScrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Page width in pixels at zoom 1. With 1026 pixels inside the box, 10 set aside for the shadow
    // and 16 for the bar, a page of 800 gets 1000 / 800 = 1.25.
    const double punti = s.width * foglio_->logicalDpiX() / double(platform::kReportDpi);
    return std::clamp(larghezza / punti, kZoomMinimo, kZoomMassimo);
}

double TFormAnteprima::ZoomPagina() const {
    if (documento_.pages.empty()) return 1.0;
    const platform::Size s = documento_.pages[static_cast<std::size_t>(pagina_ - 1)].DeviceSize();
    const double dpi = foglio_->logicalDpiX() / double(platform::kReportDpi);
    // The whole page fits: no bars.
    const double l = (Spazio().width() - 2 * kOmbra) / (s.width * dpi);
    // The smaller ratio decides: 1.2 across and 0.8 down give 0.8, so that both directions fit.
    const double a = (Spazio().height() - 2 * kOmbra) / (s.height * dpi);
    return std::clamp(std::min(l, a), kZoomMinimo, kZoomMassimo);
}

void TFormAnteprima::Ridisegna() {
    foglio_->resize(foglio_->Dimensione());
    // Needed besides the resize: a page of the same size at the same zoom leaves the widget's size
    // unchanged, and no repaint would follow.
    foglio_->update();
}

// Prints one copy of pages da to a. A missing printer and a refused job each show a warning and
// return false.
bool TFormAnteprima::StampaPagine(int da, int a) {
    StampanteQt stampante;
    if (!stampante.Stampante().Presente) {
        platform::Messaggi(TformDlgStampa::MessaggioSenzaStampante, platform::MessageKind::Warning);
        return false;
    }
    if (!stampante.Stampa(documento_, da, a, 1)) {
        platform::Messaggi("La stampa non è riuscita: la stampante non ha accettato le pagine.",
                           platform::MessageKind::Warning);
        return false;
    }
    return true;
}

void TFormAnteprima::EsciClick() {
    if (Esci) Esci();
    // Deletion waits for the event loop, because this runs inside a click or shortcut of the
    // form's own children. The Esci callback is called first, while the form still exists.
    deleteLater();
}

void TFormAnteprima::Adatta() {
    // Size changes before the start are ignored. Later ones go back to the width fit, replacing a
    // zoom the user had chosen.
    if (avviata_) ImpostaZoom(ZoomLarghezza());
}

bool TFormAnteprima::eventFilter(QObject* oggetto, QEvent* evento) {
    // The page follows the width of the scroll box when the window's size changes, once the
    // layout has sized it; not when the page's own scroll bars come and go.
    if (oggetto == ScrollBox && evento->type() == QEvent::Resize) Adatta();
    // The event is passed on, so the scroll box still handles its own resize.
    return QWidget::eventFilter(oggetto, evento);
}
