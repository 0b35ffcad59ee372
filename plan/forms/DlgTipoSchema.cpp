/*
 * Shows two gallery drawings side by side and returns which one was picked. The constructor loads
 * each drawing into its own painting control, puts a view over it and makes the dialog the event
 * filter of the widgets on both sides. A mouse press then reaches eventFilter, which calls
 * Seleziona to store the choice and recolour the sides. The caller's variable is written after OK,
 * from the choice stored in the dialog.
 */
#include "plan/forms/DlgTipoSchema.h"

#include "drawing/view/VistaVettoriale.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kAiuto = 503;

// A preview of gallery drawing n with `circuiti` circuits bound; empty when the gallery or the
// drawing cannot be read.
void CaricaAnteprima(TPaintVettoriale& paint, int n, int circuiti) {
    // Without the drive settings there is no archive path to build, so the control keeps its empty
    // model and the dialog still opens.
    if (!DriveTvl) return;
    const std::string galleria = DriveTvl->DIR_ARCHIVI + "GalleriaSimboli.brn";
    TC_VETTORIALE& v = paint.Modello();
    try {
        // The existence test comes first, so ApriArchivio is not tried on a missing file. A result
        // other than 0 counts as a failure and leaves the preview empty.
        if (!platform::FileExists(galleria) || v.ApriArchivio(galleria) != 0) return;
        paint.CaricaDisegno(n);
    } catch (const platform::IoError&) {
        // A read that fails halfway may have filled part of the model, so it is cleared. The early
        // return also skips the loaded mark set below.
        v.Azzera();
        return;
    }
    // Layer 0 is made current before the circuits are bound. The binding follows the pattern of
    // LegaCircuitiLivello: branch count plus one, molecules 100 and 114, reference focus 0.
    v.LivelloCorrente = 0;
    v.ImpostaCircuiti(circuiti, 100, 114);
    v.AssociaDerivazioni(circuiti, 0);
    v.MostraTuttiLivelli();
    paint.SetMioMetaCaricato(true);
    paint.FRiadatta = true;
}

} // namespace

TDlgTipoSchema::TDlgTipoSchema(std::int16_t derivazioni, std::int16_t ragno, std::int16_t rastrello,
                               QWidget* parent)
    : QDialog(parent), PaintRagno(std::make_unique<TPaintVettoriale>()),
      PaintRastrello(std::make_unique<TPaintVettoriale>()) {
    setObjectName(QStringLiteral("DlgTipoSchema"));
    setWindowTitle(QStringLiteral("Seleziona uno schema (click sx mouse)"));
    auto* esterno = new QVBoxLayout(this);
    auto* griglia = new QGridLayout;
    esterno->addLayout(griglia, 1);
    // Builds one column, label above and framed preview below. The last three parameters are
    // references to the member pointers, so each call also fills in the members that Colora and
    // eventFilter compare and paint.
    auto lato = [this, griglia](int colonna, const char* nome, const char* testo,
                                TPaintVettoriale& paint, std::int16_t simbolo, int circuiti,
                                QLabel*& panel, QFrame*& cornice, VistaVettoriale*& vista) {
        panel = new QLabel(QString::fromUtf8(testo), this);
        panel->setObjectName(QStringLiteral("Panel") + QString::fromUtf8(nome));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setAutoFillBackground(true);
        panel->setMinimumHeight(28);
        CaricaAnteprima(paint, simbolo, circuiti);
        cornice = new QFrame(this);
        cornice->setObjectName(QStringLiteral("Cornice") + QString::fromUtf8(nome));
        cornice->setAutoFillBackground(true);
        auto* interno = new QVBoxLayout(cornice);
        // The 8-pixel margin leaves a strip of the frame uncovered around the view; that strip is
        // where the choice colour shows.
        interno->setContentsMargins(8, 8, 8, 8);
        vista = new VistaVettoriale(paint, cornice);
        vista->setObjectName(QStringLiteral("Vista") + QString::fromUtf8(nome));
        vista->setMinimumSize(260, 260);
        interno->addWidget(vista);
        // The view covers most of its frame and receives the presses made on it, so the filter
        // goes on all three widgets and not on the frame alone.
        for (QObject* o : {static_cast<QObject*>(panel), static_cast<QObject*>(cornice),
                           static_cast<QObject*>(vista)})
            o->installEventFilter(this);
        griglia->addWidget(panel, 0, colonna);
        griglia->addWidget(cornice, 1, colonna);
    };
    griglia->setRowStretch(1, 1);
    // A manifold with 5 branches is previewed with 6 circuits.
    const int circuiti = derivazioni + 1;
    lato(0, "Ragno", "SCHEMA A RAGNO", *PaintRagno, ragno, circuiti, PanelRagno, CorniceRagno,
         VistaRagno);
    lato(1, "Rastrello", "SCHEMA A RASTRELLO", *PaintRastrello, rastrello, circuiti, PanelRastrello,
         CorniceRastrello, VistaRastrello);

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("Aiuto"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bottoni->addWidget(b);
    esterno->addLayout(bottoni);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(kAiuto); });
    platform::qt::TastoAiuto(*this, kAiuto);
    // Comes last because it paints the panels and frames of both columns, which must exist by now.
    Colora();
}

// The control members are released before the QDialog base deletes its child widgets, so without
// these deletes the views would outlive what they paint. Deleting a view also removes it from its
// frame, so Qt does not delete it again.
TDlgTipoSchema::~TDlgTipoSchema() {
    // The previews paint their controls: they go before the controls do.
    delete VistaRagno;
    delete VistaRastrello;
}

void TDlgTipoSchema::Seleziona(std::int16_t scelta) {
    // A value other than 2 falls back to 1, so Scelta stays within the two values Colora knows.
    Scelta = scelta == 2 ? 2 : 1;
    Colora();
}

void TDlgTipoSchema::Colora() {
    const QColor faccia = palette().color(QPalette::Button);
    auto tinta = [&faccia](QWidget* w, bool scelto) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, scelto ? QColor(Qt::yellow) : faccia);
        w->setPalette(p);
    };
    tinta(PanelRagno, Scelta == 1);
    tinta(CorniceRagno, Scelta == 1);
    tinta(PanelRastrello, Scelta == 2);
    tinta(CorniceRastrello, Scelta == 2);
}

bool TDlgTipoSchema::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress) {
        if (oggetto == PanelRagno || oggetto == CorniceRagno || oggetto == VistaRagno) {
            Seleziona(1);
            // Returning true consumes the press, so the view or label under the mouse does not
            // handle it as well.
            return true;
        }
        if (oggetto == PanelRastrello || oggetto == CorniceRastrello || oggetto == VistaRastrello) {
            Seleziona(2);
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool EseguiTipoSchema(std::int16_t derivazioni, std::int16_t ragno, std::int16_t rastrello,
                      std::int16_t& scelta, QWidget* parent) {
    // The dialog opens on choice 1 whatever scelta holds, and a cancel leaves scelta as it was.
    TDlgTipoSchema dlg(derivazioni, ragno, rastrello, parent);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    scelta = dlg.Scelta;
    return true;
}
