/*
 * Lets the user set the six values of a schematic block and draws the result in a private
 * TC_SCHEMA, so the schematic being edited is not touched here. Changes in the controls go through
 * CambioCampo to AnteprimaBlocco, which rebuilds the private schematic and renders it into
 * bitmap_; the event filter then copies that image to the preview widget. Tag steers the sequence:
 * previews run only while it is 3, and only the OK button sets it to 1. EseguiBloccoSchema loads
 * the values from DriveTvl, runs the dialog and stores them back when confirmed.
 */
#include "ui/BloccoScheDlg.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Schema.h"
#include "platform/Help.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/TastoAiuto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kAiutoBlocco = 101;

// A setting within its range, or the dialog's default.
int NelCampo(int valore, int minimo, int massimo, int predefinito) {
    // A value out of range is replaced, not clamped: 150 columns with limits 1..100 and default 2
    // gives 2, not 100.
    return valore >= minimo && valore <= massimo ? valore : predefinito;
}

QToolButton* Pulsante(QWidget* padre, const char* nome, const QString& testo) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromUtf8(nome));
    b->setText(testo);
    // Speed buttons take no focus and are no default button.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TBloccoScheDlg::TBloccoScheDlg(QWidget* parent)
    : DialogoDati(parent), anteprima_(std::make_unique<TC_SCHEMA>()) {
    setObjectName(QStringLiteral("BloccoScheDlg"));
    setWindowTitle(QStringLiteral("Crea Blocco"));
    ImpostaInvioComeTab(true);

    auto* pannello = new QWidget(this);
    auto* g = new QGridLayout(pannello);
    auto etichetta = [&](const char* testo, int colonna) {
        g->addWidget(new QLabel(QString::fromUtf8(testo), pannello), 0, colonna);
    };
    etichetta("Colonne", 0);
    etichetta("Righe", 1);
    etichetta("Verso", 2);
    etichetta("Lato", 3);
    auto spin = [&](const char* nome) {
        auto* s = new QSpinBox(pannello);
        s->setObjectName(QString::fromUtf8(nome));
        // The controls accept 0, while the settings are read back with a minimum of 1. A confirmed
        // 0 therefore reaches the caller, but the next opening starts from the default 2 columns
        // or 6 rows.
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setWrapping(false);
        return s;
    };
    fldColonne = spin("fldColonne");
    fldRighe = spin("fldRighe");
    auto lista = [&](const char* nome, std::initializer_list<const char*> voci) {
        auto* c = new QComboBox(pannello);
        c->setObjectName(QString::fromUtf8(nome));
        for (const char* v : voci) c->addItem(QString::fromUtf8(v));
        return c;
    };
    // The position of an entry in these three lists is the value itself: it is passed to
    // InserisciBlocco and kept in the settings, so reordering the entries would change what stored
    // values mean.
    cmbVerso = lista("cmbVerso", {"dall'alto", "dal basso", "orizzontale"});
    cmbLato = lista("cmbLato", {"destro", "sinistro", "entrambi"});
    cmbAggancio = lista("cmbAggancio", {"destra", "sinistra", "centrale"});
    ckPartenza = new QCheckBox(QStringLiteral("Partenza"), pannello);
    ckPartenza->setObjectName(QStringLiteral("ckPartenza"));
    ckPartenza->setLayoutDirection(Qt::RightToLeft);
    g->addWidget(fldColonne, 1, 0);
    g->addWidget(fldRighe, 1, 1);
    g->addWidget(cmbVerso, 1, 2);
    g->addWidget(cmbLato, 1, 3);
    g->addWidget(cmbAggancio, 1, 4);
    g->addWidget(ckPartenza, 1, 5);
    auto* bottoni = new QHBoxLayout;
    SpeedButton1 = Pulsante(pannello, "SpeedButton1", QStringLiteral("OK"));
    SpeedButton2 = Pulsante(pannello, "SpeedButton2", QStringLiteral("Annulla"));
    btnAiuto = Pulsante(pannello, "btnAiuto", QStringLiteral("?"));
    btnAnteprima = Pulsante(pannello, "btnAnteprima", QStringLiteral("Anteprima"));
    for (QToolButton* b : {SpeedButton1, SpeedButton2, btnAiuto, btnAnteprima})
        bottoni->addWidget(b);
    bottoni->addStretch();
    g->addLayout(bottoni, 2, 0, 1, 6);

    PaintAnteprima = new QWidget(this);
    PaintAnteprima->setObjectName(QStringLiteral("PaintAnteprima"));
    PaintAnteprima->setMinimumSize(360, 240);
    // The preview area is a plain QWidget, so its painting is done in this dialog's eventFilter.
    PaintAnteprima->installEventFilter(this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(pannello);
    l->addWidget(PaintAnteprima, 1);
    resize(520, 420);

    using platform::qt::ConnectCommand;
    ConnectCommand(SpeedButton1, &QToolButton::clicked, this, [this] {
        // EseguiBloccoSchema decides by Tag and not by the dialog's result, so Tag has to be set
        // before the dialog closes. Every other way out leaves it at 3.
        Tag = 1;
        accept();
    });
    ConnectCommand(SpeedButton2, &QToolButton::clicked, this, [this] { reject(); });
    ConnectCommand(btnAiuto, &QToolButton::clicked, this, [] { platform::ShowHelp(kAiutoBlocco); });
    platform::qt::TastoAiuto(*this, kAiutoBlocco);
    ConnectCommand(btnAnteprima, &QToolButton::clicked, this, [this] { AnteprimaBlocco(); });
    ConnectCommand(fldColonne, &QSpinBox::valueChanged, this, [this] { CambioCampo(); });
    ConnectCommand(fldRighe, &QSpinBox::valueChanged, this, [this] { CambioCampo(); });
    ConnectCommand(ckPartenza, &QCheckBox::toggled, this, [this] { CambioCampo(); });
    // Connected after the lists are filled, because adding the first entry already moves the
    // current index from -1 to 0.
    for (QComboBox* c : {cmbVerso, cmbLato, cmbAggancio})
        ConnectCommand(c, &QComboBox::currentIndexChanged, this, [this] { CambioCampo(); });
}

TBloccoScheDlg::~TBloccoScheDlg() = default;

// Each setter that changes a control fires CambioCampo. The caller keeps Tag at 0 meanwhile,
// otherwise previews would be built from half-set values, up to one for each control.
void TBloccoScheDlg::Preimposta(const ValoriBlocco& v) {
    fldRighe->setValue(v.Righe);
    fldColonne->setValue(v.Colonne);
    ckPartenza->setChecked(v.Inizio == 1);
    cmbLato->setCurrentIndex(v.Lato);
    cmbVerso->setCurrentIndex(v.Verso);
    cmbAggancio->setCurrentIndex(v.Aggancio);
}

ValoriBlocco TBloccoScheDlg::LeggiControlli() const {
    ValoriBlocco v;
    v.Righe = fldRighe->value();
    v.Colonne = fldColonne->value();
    v.Inizio = ckPartenza->isChecked() ? 1 : 0;
    // A list with nothing selected has index -1, which the cast alone would turn into 255.
    v.Lato = static_cast<std::uint8_t>(std::max(0, cmbLato->currentIndex()));
    v.Verso = static_cast<std::uint8_t>(std::max(0, cmbVerso->currentIndex()));
    v.Aggancio = static_cast<std::uint8_t>(std::max(0, cmbAggancio->currentIndex()));
    return v;
}

void TBloccoScheDlg::CambioCampo() {
    if (AnteprimaIstantanea) AnteprimaBlocco();
}

void TBloccoScheDlg::AnteprimaBlocco() {
    // Only a preset dialog draws; while it is being filled, or once confirmed, the call does
    // nothing and Valori keeps its earlier content.
    if (Tag != 3) return;
    Valori = LeggiControlli();
    TC_SCHEMA& s = *anteprima_;
    // The first time there is no earlier block to empty. The flag is cleared further down, where
    // the image is first created.
    if (!primaAnteprima_) s.Svuota();
    // The same schematic object serves every preview, so pointers, scales and counters are reset
    // before NuovoSchema to keep the previous block out of the new one.
    s.NodoSelezionato = nullptr;
    s.NodoCorrente = nullptr;
    s.NodoEvidenziato = nullptr;
    s.ScalaX = 1.0;
    s.ScalaY = 1.0;
    s.ContaNodi = 0;
    s.ContaComponenti = 0;
    s.ContaRami = 0;
    s.NuovoSchema();
    // The lower limit of 40 by 40 keeps the image from being null when the widget has no usable
    // size yet. The image is reallocated only when this size differs from the last one.
    const QSize lato = PaintAnteprima->size().expandedTo(QSize(40, 40));
    if (primaAnteprima_ || bitmap_.size() != lato) {
        primaAnteprima_ = false;
        bitmap_ = QImage(lato, QImage::Format_RGB32);
        bitmap_.fill(Qt::white);
    }
    s.LarghezzaBox = bitmap_.width();
    s.AltezzaBox = bitmap_.height();
    // The block goes in by position: the dialog's side is the block type, its hook the
    // column layout and its direction the manifolds' side.
    s.InserisciBlocco(Valori.Colonne, Valori.Lato, Valori.Righe, Valori.Aggancio, Valori.Inizio,
                      Valori.Verso);
    s.AttivaModificaNodi();
    s.ScalaX = 1.0;
    s.ScalaY = 1.0;
    {
        platform::qt::QtCanvas tela(bitmap_);
        s.DisegnaSu(bitmap_.width(), bitmap_.height(), tela);
        s.CalcolaScala(1, 1.0);
        s.Disegna();
        // The canvas lives only inside this block while the schematic outlives it, so the pointer
        // is cleared before the canvas is destroyed.
        s.Tela = nullptr;
    }
    ++Anteprime;
    PaintAnteprima->update();
}

// The first preview is drawn here, even when instant previews are off, because Preimposta could
// not draw it and the widget gets its laid-out size only on showing.
void TBloccoScheDlg::showEvent(QShowEvent* evento) {
    DialogoDati::showEvent(evento);
    AnteprimaBlocco();
}

bool TBloccoScheDlg::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == PaintAnteprima && evento->type() == QEvent::Paint) {
        QPainter p(PaintAnteprima);
        // The image is not redrawn when the dialog is resized, so the white fill covers whatever
        // part of a larger widget it does not reach until the next preview.
        p.fillRect(PaintAnteprima->rect(), Qt::white);
        if (!bitmap_.isNull()) p.drawImage(0, 0, bitmap_);
        // Returning true stops the event, so the widget's own paint handler does not run.
        return true;
    }
    return DialogoDati::eventFilter(oggetto, evento);
}

bool EseguiBloccoSchema(bool invio, ValoriBlocco& valori, QWidget* parent) {
    ValoriBlocco v;
    if (DriveTvl) {
        const TDriveTvl& d = *DriveTvl;
        v.Colonne = NelCampo(d.bloccoSche_NrColonne, 1, 100, 2);
        v.Righe = NelCampo(d.bloccoSche_NrRigheCT, 1, 100, 6);
        v.Verso = static_cast<std::uint8_t>(NelCampo(d.bloccoSche_VersoCT, 0, 2, 1));
        v.Lato = static_cast<std::uint8_t>(NelCampo(d.bloccoSche_LatoCT, 0, 2, 0));
        v.Inizio = static_cast<std::uint8_t>(NelCampo(d.bloccoSche_InizioTRO, 0, 1, 1));
        v.Aggancio = static_cast<std::uint8_t>(NelCampo(d.bloccoSche_AggancioTRO, 0, 2, 1));
    }
    TBloccoScheDlg dlg(parent);
    dlg.Tag = 0;
    dlg.ImpostaInvioComeTab(invio);
    // Without settings the preview is instant and the manual button is hidden; the button appears
    // only when it is needed.
    dlg.AnteprimaIstantanea = !DriveTvl || DriveTvl->bloccoSche_AnteprimaIstantanea;
    dlg.btnAnteprima->setVisible(!dlg.AnteprimaIstantanea);
    dlg.Preimposta(v);
    // Has to follow Preimposta and precede RunDialog, whose show event draws the first preview
    // only when Tag is 3.
    dlg.Tag = 3;
    platform::qt::RunDialog(dlg);
    // A cancelled dialog leaves both valori and the settings as they were.
    if (dlg.Tag != 1) return false;
    valori = dlg.LeggiControlli();
    if (DriveTvl) {
        TDriveTvl& d = *DriveTvl;
        // The spin boxes stop at 100, so the narrowing to eight bits loses nothing.
        d.bloccoSche_NrRigheCT = static_cast<std::uint8_t>(valori.Righe);
        d.bloccoSche_NrColonne = static_cast<std::uint8_t>(valori.Colonne);
        d.bloccoSche_InizioTRO = valori.Inizio;
        d.bloccoSche_LatoCT = valori.Lato;
        d.bloccoSche_VersoCT = valori.Verso;
        d.bloccoSche_AggancioTRO = valori.Aggancio;
    }
    return true;
}
