/*
 * Edits the plan print options of the open job in a dialog of eight tabbed pages. The constructor
 * builds the controls without values; CaricaDaLavoro copies the job's block into them and
 * SalvaInLavoro copies them back, so a load has to come before the dialog runs. Colours pass
 * through a fixed table that turns a stored number into a combo box index and back. OK saves and
 * closes, while Default saves, copies the job's block into the application configuration and
 * leaves the dialog open.
 */
#include "reports/forms/FormDlgOpzioni2DLpt.h"

#include "model/Configurazioni.h"
#include "model/Globali.h"
#include "platform/Help.h"
#include "platform/qt/CampoCaricato.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TastoAiuto.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::Color;

namespace {

// One colour as the options store it, with the name the user reads. Red sits in the low byte, so
// 0x0000FF is "Rosso" and 0xFF0000 is "Blu".
struct VoceColore {
    Color colore;
    const char* nome;
};

// The position is the index in the combo boxes, so the order, the count of 22 and IndiceBianco, 18
// for 0xFFFFFF, have to change together. Two colours appear twice: 0x808080 at 7 and 17, 0xC0C0C0
// at 8 and 15. A search finds the lower one, so a choice of entry 15 shows as entry 8 on the next
// load, with the same number stored.
constexpr std::array<VoceColore, TFormDlgOpzioni2DLpt::NumeroColori> kColori = {{
    {0x000000, "Nero"},        {0x000080, "Marrone"},      {0x008000, "Verde"},
    {0x008080, "Oliva"},       {0x800000, "Blu marino"},   {0x800080, "Porpora"},
    {0x808000, "Verde acqua"}, {0x808080, "Grigio"},       {0xC0C0C0, "Argento"},
    {0x0000FF, "Rosso"},       {0x00FF00, "Lime"},         {0x00FFFF, "Giallo"},
    {0xFF0000, "Blu"},         {0xFF00FF, "Fucsia"},       {0xFFFF00, "Azzurro"},
    {0xC0C0C0, "Argento"},     {0xA4A0A0, "Grigio medio"}, {0x808080, "Grigio"},
    {0xFFFFFF, "Bianco"},      {0xC0DCC0, "Verde denaro"}, {0xF0CAA6, "Celeste"},
    {0xF0FBFF, "Crema"},
}};

// A swatch for one combo entry. The channels are taken apart because QColor wants red, green and
// blue separately, while the table packs them in one number.
QIcon Campione(Color colore) {
    QPixmap campione(16, 12);
    campione.fill(
        QColor(platform::RedOf(colore), platform::GreenOf(colore), platform::BlueOf(colore)));
    return QIcon(campione);
}

// Fills the box in table order, so that an index below NumeroColori is also an index into kColori;
// ImpostaColore and LeggiColore depend on it.
QComboBox* ComboColore(QWidget* parent, const char* nome) {
    auto* c = new QComboBox(parent);
    c->setObjectName(nome);
    for (const VoceColore& v : kColori) c->addItem(Campione(v.colore), QString::fromUtf8(v.nome));
    return c;
}

QCheckBox* Casella(QWidget* parent, const char* nome, const QString& testo) {
    auto* c = new QCheckBox(testo, parent);
    c->setObjectName(nome);
    return c;
}

// The limits count for loading as well as typing: setValue clamps, so a stored 120 shows as 99
// when massimo is 99. The limits in use, 99 and 999, also fit the 16-bit fields of the save.
QSpinBox* Intero(QWidget* parent, const char* nome, int massimo) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(nome);
    s->setRange(0, massimo);
    return s;
}

// The legend group of a page: shown, reference number, box and text colour.
QGroupBox* GruppoLegenda(QWidget* pagina, QCheckBox*& mostra, const char* nomeMostra,
                         QCheckBox*& numero, const char* nomeNumero, QCheckBox*& riquadro,
                         const char* nomeRiquadro, QComboBox*& colore, const char* nomeColore) {
    auto* g = new QGroupBox(QStringLiteral("Legenda"), pagina);
    auto* f = new QFormLayout(g);
    // The pointers are references to members of the dialog, which get their first value here. A
    // page with a legend therefore needs its own call of this function.
    mostra = Casella(g, nomeMostra, QStringLiteral("Stampa"));
    numero = Casella(g, nomeNumero, QStringLiteral("n° di riferimento"));
    riquadro = Casella(g, nomeRiquadro, QStringLiteral("riquadro"));
    colore = ComboColore(g, nomeColore);
    f->addRow(mostra);
    f->addRow(numero);
    f->addRow(riquadro);
    f->addRow(QStringLiteral("Colore testo"), colore);
    return g;
}

// A colour outside the table gets an entry of its own after the table's, so that the colour
// is shown as it is and kept when the user leaves the box alone.
void ImpostaColore(QComboBox* c, std::int32_t colore) {
    using D = TFormDlgOpzioni2DLpt;
    while (c->count() > D::NumeroColori) c->removeItem(D::NumeroColori);
    int indice = D::IndiceDaColore(colore);
    // White and an unknown colour both give index 18, so the index is mapped back to tell them
    // apart. 0xFFFFFF returns as itself and needs no extra entry; 0x123456 returns as 0xFFFFFF,
    // differs, and gets the entry "$00123456".
    if (static_cast<std::int32_t>(D::ColoreDaIndice(indice)) != colore) {
        // The number goes into the entry's data as well as its text, because LeggiColore reads it
        // from there.
        c->addItem(
            Campione(static_cast<Color>(colore)),
            QStringLiteral("$%1").arg(static_cast<std::uint32_t>(colore), 8, 16, QLatin1Char('0')),
            colore);
        // The loop above cut the box back to 22 entries, so the new one sits exactly here, also on
        // a second load.
        indice = D::NumeroColori;
    }
    c->setCurrentIndex(indice);
}

// An index of 22 or more is the entry ImpostaColore added, whose number is in its data; below that
// the table answers. A box with no choice reports -1, which ColoreDaIndice turns into white.
std::int32_t LeggiColore(const QComboBox* c) {
    if (c->currentIndex() >= TFormDlgOpzioni2DLpt::NumeroColori) return c->currentData().toInt();
    return static_cast<std::int32_t>(TFormDlgOpzioni2DLpt::ColoreDaIndice(c->currentIndex()));
}

// Element 0 is the print switch, 1 the reference number and 2 the box, in the order in which the
// callers pass the check boxes. A value other than zero ticks.
void ImpostaInterruttori(const DatiStampa2D::Interruttori& v, QCheckBox* a, QCheckBox* b,
                         QCheckBox* c) {
    a->setChecked(v[0] != 0);
    b->setChecked(v[1] != 0);
    c->setChecked(v[2] != 0);
}

// The mirror of ImpostaInterruttori, in the same order. It writes plain 1 or 0, so a stored 5
// shows as ticked and comes back as 1 after a save.
void LeggiInterruttori(DatiStampa2D::Interruttori& v, const QCheckBox* a, const QCheckBox* b,
                       const QCheckBox* c) {
    v[0] = a->isChecked() ? 1 : 0;
    v[1] = b->isChecked() ? 1 : 0;
    v[2] = c->isChecked() ? 1 : 0;
}

} // namespace

Color TFormDlgOpzioni2DLpt::ColoreDaIndice(int indice) {
    if (indice < 0 || indice >= NumeroColori) return platform::clWhite;
    return kColori[static_cast<std::size_t>(indice)].colore;
}

// The white it answers for an unknown colour is a fallback, not a match. A caller that must know
// the difference maps the index back, as ImpostaColore does.
int TFormDlgOpzioni2DLpt::IndiceDaColore(std::int32_t colore) {
    for (int i = 0; i < NumeroColori; ++i)
        if (static_cast<std::int32_t>(kColori[static_cast<std::size_t>(i)].colore) == colore)
            return i;
    return IndiceBianco;
}

// Builds the pages in tab order and connects the buttons, without touching the job. Until
// CaricaDaLavoro runs, the number fields stand at 0 and the colours at the first entry, and a save
// would write those.
TFormDlgOpzioni2DLpt::TFormDlgOpzioni2DLpt(QWidget* parent) : DialogoDati(parent) {
    setObjectName("FormDlgOpzioni2DLpt");
    setWindowTitle(QStringLiteral("Opzioni di stampa schema 2D"));
    auto* layout = new QVBoxLayout(this);
    Pagine = new QTabWidget(this);
    Pagine->setObjectName("Pagine");
    // All eight page tabs in view: the dialog widens to them.
    Pagine->setUsesScrollButtons(false);
    layout->addWidget(Pagine);

    // Constructing the layout on w installs it there, so the blocks below fetch it again through
    // layout(). Their static_cast to QVBoxLayout holds only as long as this lambda makes that
    // type.
    const auto pagina = [this](const char* titolo) {
        auto* w = new QWidget(Pagine);
        auto* v = new QVBoxLayout(w);
        (void)v;
        Pagine->addTab(w, QString::fromUtf8(titolo));
        return w;
    };

    {
        QWidget* p = pagina("Terminale");
        auto* f = new QFormLayout;
        fldSpessoreContornoTerminale = Intero(p, "fldSpessoreContornoTerminale", 99);
        cmbColoreSfondoTerminale = ComboColore(p, "cmbColoreSfondoTerminale");
        cmbColoreValvole = ComboColore(p, "cmbColoreValvole");
        clrTestoTerminale = ComboColore(p, "clrTestoTerminale");
        f->addRow(QStringLiteral("Spessore contorno"), fldSpessoreContornoTerminale);
        f->addRow(QStringLiteral("Colore terminale"), cmbColoreSfondoTerminale);
        f->addRow(QStringLiteral("Colore valvole"), cmbColoreValvole);
        f->addRow(QStringLiteral("Colore testo terminale"), clrTestoTerminale);
        auto* v = static_cast<QVBoxLayout*>(p->layout());
        v->addLayout(f);
        v->addWidget(GruppoLegenda(p, ckLegendaTerminale, "ckLegendaTerminale", ckNrLegTerminale,
                                   "ckNrLegTerminale", ckRiqLegTerminale, "ckRiqLegTerminale",
                                   clrTestoLegTerminale, "clrTestoLegTerminale"));
    }
    {
        QWidget* p = pagina("Tubo");
        auto* f = new QFormLayout;
        fldSpessoreTubo = Intero(p, "fldSpessoreTubo", 99);
        fldDistanzaARTubo = new QDoubleSpinBox(p);
        fldDistanzaARTubo->setObjectName("fldDistanzaARTubo");
        // Shown with one decimal, so a stored 12.34 appears as 12.3. That is why this field,
        // unlike the whole-number ones, is marked after loading, to tell a loaded value from a
        // changed one.
        fldDistanzaARTubo->setRange(0, 999.9);
        fldDistanzaARTubo->setDecimals(1);
        // The order of the texts is the stored number: 0 for both lines solid in colour, 1 for
        // solid and dashed in colour, 2 for solid and dashed in black. Reordering them would
        // change what saved jobs mean.
        radAndataRitornoTubo = new platform::qt::RadioGroup(
            QStringLiteral("Andata e ritorno"),
            {QStringLiteral("a colori rosso/blu continua/continua"),
             QStringLiteral("a colori rosso/blu continua/tratteggiata "),
             QStringLiteral("in nero continua/tratteggiata ")},
            p);
        radAndataRitornoTubo->setObjectName("radAndataRitornoTubo");
        fldLungPienoTubo = Intero(p, "fldLungPienoTubo", 999);
        fldLungVuotoTubo = Intero(p, "fldLungVuotoTubo", 999);
        f->addRow(QStringLiteral("Spessore"), fldSpessoreTubo);
        f->addRow(QStringLiteral("Distanza andata/ritorno"), fldDistanzaARTubo);
        f->addRow(radAndataRitornoTubo);
        f->addRow(QStringLiteral("Lunghezza tratto pieno"), fldLungPienoTubo);
        f->addRow(QStringLiteral("Lunghezza tratto vuoto"), fldLungVuotoTubo);
        auto* v = static_cast<QVBoxLayout*>(p->layout());
        v->addLayout(f);
        v->addWidget(GruppoLegenda(p, ckLegTubo, "ckLegTubo", ckNrLegTubo, "ckNrLegTubo",
                                   ckRiqLegTubo, "ckRiqLegTubo", clrTestoLegTubo,
                                   "clrTestoLegTubo"));
    }
    {
        QWidget* p = pagina("Collettore");
        auto* v = static_cast<QVBoxLayout*>(p->layout());
        auto* f = new QFormLayout;
        cmbColoreSfondoCollettore = ComboColore(p, "cmbColoreSfondoCollettore");
        f->addRow(QStringLiteral("Colore "), cmbColoreSfondoCollettore);
        v->addLayout(f);
        v->addWidget(GruppoLegenda(p, ckLegCollettore, "ckLegCollettore", ckNrLegCollettore,
                                   "ckNrLegCollettore", ckRiqLegCollettore, "ckRiqLegCollettore",
                                   clrTestoLegCollettore, "clrTestoLegCollettore"));
    }
    {
        QWidget* p = pagina("Nodo");
        static_cast<QVBoxLayout*>(p->layout())
            ->addWidget(GruppoLegenda(p, ckLegNodo, "ckLegNodo", ckNrLegNodo, "ckNrLegNodo",
                                      ckRiqLegNodo, "ckRiqLegNodo", clrTestoLegNodo,
                                      "clrTestoLegNodo"));
    }
    {
        QWidget* p = pagina("Tronco");
        static_cast<QVBoxLayout*>(p->layout())
            ->addWidget(GruppoLegenda(p, ckLegTronco, "ckLegTronco", ckNrLegTronco, "ckNrLegTronco",
                                      ckRiqLegTronco, "ckRiqLegTronco", clrTestoLegTronco,
                                      "clrTestoLegTronco"));
    }
    {
        QWidget* p = pagina("Generatore");
        auto* v = static_cast<QVBoxLayout*>(p->layout());
        auto* f = new QFormLayout;
        // The page is titled "Generatore", but its colours and its legend switches live in the
        // option fields named after Caldaia, which CaricaDaLavoro and SalvaInLavoro pair with
        // these controls.
        cmbColoreSfondoCaldaia = ComboColore(p, "cmbColoreSfondoCaldaia");
        f->addRow(QStringLiteral("Colore"), cmbColoreSfondoCaldaia);
        v->addLayout(f);
        v->addWidget(GruppoLegenda(p, ckLegGeneratore, "ckLegGeneratore", ckNrLegGeneratore,
                                   "ckNrLegGeneratore", ckRiqLegGeneratore, "ckRiqLegGeneratore",
                                   clrTestoLegCaldaia, "clrTestoLegCaldaia"));
    }
    {
        QWidget* p = pagina("Ambiente");
        static_cast<QVBoxLayout*>(p->layout())
            ->addWidget(GruppoLegenda(p, ckLegAmbiente, "ckLegAmbiente", ckNrLegAmbiente,
                                      "ckNrLegAmbiente", ckRiqLegAmbiente, "ckRiqLegAmbiente",
                                      clrTestoLegAmbiente, "clrTestoLegAmbiente"));
    }
    {
        QWidget* p = pagina("PIANTA");
        auto* v = static_cast<QVBoxLayout*>(p->layout());
        ckStampaTavolaxCT = Casella(p, "ckStampaTavolaxCT",
                                    QStringLiteral("Stampa della tavola (per ogni collettore)"));
        auto* solo = new QLabel(
            QStringLiteral("Solo la parte relativa al proprio schema in pianta (comprensivo di "
                           "legende)"),
            p);
        solo->setObjectName("lblSoloSchema");
        solo->setWordWrap(true);
        // No print makes a sheet per group of schematics: the box stays hidden and never
        // touches its option byte, so the value the job file holds is kept as it is.
        ckStampaTavolaxGruppo =
            Casella(p, "ckStampaTavolaxGruppo",
                    QStringLiteral("Stampa anche la tavola (per ogni gruppo di schemi)"));
        ckStampaTavolaxGruppo->hide();
        ckStampaLegendePerTavola =
            Casella(p, "ckStampaLegendePerTavola",
                    QStringLiteral("Stampa delle legende (per ogni tavola)"));
        auto* f = new QFormLayout;
        cmbColoreSfondoLegenda = ComboColore(p, "cmbColoreSfondoLegenda");
        cmbColoreSfondoPianta = ComboColore(p, "cmbColoreSfondoPianta");
        f->addRow(QStringLiteral("Colore legende"), cmbColoreSfondoLegenda);
        f->addRow(QStringLiteral("Colore pianta"), cmbColoreSfondoPianta);
        fldForzaScala = new QDoubleSpinBox(p);
        fldForzaScala->setObjectName("fldForzaScala");
        fldForzaScala->setRange(0, 99.99);
        fldForzaScala->setDecimals(2);
        // Hidden, yet loaded all the same. SalvaInLavoro does not read it, so the clamping and
        // rounding of this field do not reach the job.
        fldForzaScala->hide();
        // These calls fix the order from top to bottom, which differs from the order of creation
        // above: the label has to sit right under the check box it qualifies.
        v->addWidget(ckStampaTavolaxCT);
        v->addWidget(solo);
        v->addWidget(ckStampaTavolaxGruppo);
        v->addWidget(ckStampaLegendePerTavola);
        v->addLayout(f);
        v->addWidget(fldForzaScala);
        v->addStretch();
    }
    // Opens on the last tab, "PIANTA": with eight pages the index is 7.
    Pagine->setCurrentIndex(Pagine->count() - 1);

    auto* bottoni = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName("btnOK");
    btnDefault = new QPushButton(QStringLiteral("Default"), this);
    btnDefault->setObjectName("btnDefault");
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName("btnAnnulla");
    btnAiuto = new QPushButton(QStringLiteral("Aiuto"), this);
    btnAiuto->setObjectName("btnAiuto");
    // Buttons in a Qt dialog are auto-default, so Enter would press whichever has the focus.
    // Switching that off leaves Enter to OK, the default set below.
    for (QPushButton* b : {btnOK, btnDefault, btnAnnulla, btnAiuto}) {
        b->setAutoDefault(false);
        bottoni->addWidget(b);
    }
    btnOK->setDefault(true);
    layout->addLayout(bottoni);

    using platform::qt::ConnectCommand;
    ConnectCommand(btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
    ConnectCommand(btnDefault, &QPushButton::clicked, this, [this] { DefaultClick(); });
    // What was typed since the last save is dropped, but what Default has already stored in the
    // job stays.
    ConnectCommand(btnAnnulla, &QPushButton::clicked, this, [this] { reject(); });
    ConnectCommand(btnAiuto, &QPushButton::clicked, this, [] { platform::ShowHelp(528); });
    platform::qt::TastoAiuto(*this, 528);
}

// Edificio is dereferenced at once, so a job has to be open. Loading again is allowed: the setters
// overwrite what the controls held, and ImpostaColore drops its earlier extra entry.
void TFormDlgOpzioni2DLpt::CaricaDaLavoro() {
    const DatiStampa2D& o = Edificio->DatiEdificio.OpzioniStampa2D;
    fldSpessoreContornoTerminale->setValue(o.SpessoreContornoTerminale);
    ImpostaColore(cmbColoreSfondoTerminale, o.ColoreSfondoTerminale);
    ImpostaColore(cmbColoreValvole, o.ColoreValvole);
    ImpostaColore(clrTestoTerminale, o.ColoreTestoTerminale);
    ImpostaInterruttori(o.LegendaTerminale, ckLegendaTerminale, ckNrLegTerminale,
                        ckRiqLegTerminale);
    ImpostaColore(clrTestoLegTerminale, o.ColoreTestoLegTerminale);
    fldSpessoreTubo->setValue(o.SpessoreTubo);
    fldDistanzaARTubo->setValue(o.DistanzaARTubo);
    platform::qt::SegnaCaricato(*fldDistanzaARTubo);
    radAndataRitornoTubo->SetItemIndex(o.AndataRitornoTubo);
    fldLungPienoTubo->setValue(o.LungPienoTubo);
    fldLungVuotoTubo->setValue(o.LungVuotoTubo);
    ImpostaInterruttori(o.LegendaTubo, ckLegTubo, ckNrLegTubo, ckRiqLegTubo);
    ImpostaColore(clrTestoLegTubo, o.ColoreTestoLegTubo);
    ImpostaInterruttori(o.LegendaCollettore, ckLegCollettore, ckNrLegCollettore,
                        ckRiqLegCollettore);
    ImpostaColore(clrTestoLegCollettore, o.ColoreTestoLegCollettore);
    ImpostaColore(cmbColoreSfondoCollettore, o.ColoreSfondoCollettore);
    ImpostaInterruttori(o.LegendaNodo, ckLegNodo, ckNrLegNodo, ckRiqLegNodo);
    ImpostaColore(clrTestoLegNodo, o.ColoreTestoLegNodo);
    ImpostaInterruttori(o.LegendaTronco, ckLegTronco, ckNrLegTronco, ckRiqLegTronco);
    ImpostaColore(clrTestoLegTronco, o.ColoreTestoLegTronco);
    ImpostaInterruttori(o.LegendaCaldaia, ckLegGeneratore, ckNrLegGeneratore, ckRiqLegGeneratore);
    ImpostaColore(clrTestoLegCaldaia, o.ColoreTestoLegCaldaia);
    ImpostaColore(cmbColoreSfondoCaldaia, o.ColoreSfondoCaldaia);
    ImpostaInterruttori(o.LegendaAmbiente, ckLegAmbiente, ckNrLegAmbiente, ckRiqLegAmbiente);
    ImpostaColore(clrTestoLegAmbiente, o.ColoreTestoLegAmbiente);
    ckStampaTavolaxCT->setChecked(o.StampaTavolaxCT != 0);
    ckStampaLegendePerTavola->setChecked(o.StampaLegendePerTavola != 0);
    ImpostaColore(cmbColoreSfondoLegenda, o.ColoreSfondoLegenda);
    ImpostaColore(cmbColoreSfondoPianta, o.ColoreSfondoPianta);
    fldForzaScala->setValue(o.ForzaScala);
}

// Writes field by field through a reference into the job's own block, so what has no line here
// keeps its value. OK and Default both call it, and after Default the user can edit and save again
// on the same load.
void TFormDlgOpzioni2DLpt::SalvaInLavoro() {
    DatiStampa2D& o = Edificio->DatiEdificio.OpzioniStampa2D;
    o.SpessoreContornoTerminale = static_cast<std::uint16_t>(fldSpessoreContornoTerminale->value());
    o.ColoreSfondoTerminale = LeggiColore(cmbColoreSfondoTerminale);
    o.ColoreValvole = LeggiColore(cmbColoreValvole);
    o.ColoreTestoTerminale = LeggiColore(clrTestoTerminale);
    LeggiInterruttori(o.LegendaTerminale, ckLegendaTerminale, ckNrLegTerminale, ckRiqLegTerminale);
    o.ColoreTestoLegTerminale = LeggiColore(clrTestoLegTerminale);
    o.SpessoreTubo = static_cast<std::uint16_t>(fldSpessoreTubo->value());
    // The field shows one decimal: the distance as stored unless the user changed it. The
    // dialog stays open after "Default": the distance taken stands for the field's text.
    if (platform::qt::Cambiato(*fldDistanzaARTubo)) {
        // With 12.34 stored and 12.3 on show, an untouched field skips this and the job keeps
        // 12.34; after the user types 12.5 the job gets 12.5.
        o.DistanzaARTubo = fldDistanzaARTubo->value();
        platform::qt::SegnaCaricato(*fldDistanzaARTubo);
    }
    // No item chosen keeps the stored style.
    if (radAndataRitornoTubo->ItemIndex() >= 0)
        o.AndataRitornoTubo = static_cast<std::uint16_t>(radAndataRitornoTubo->ItemIndex());
    o.LungPienoTubo = static_cast<std::uint16_t>(fldLungPienoTubo->value());
    o.LungVuotoTubo = static_cast<std::uint16_t>(fldLungVuotoTubo->value());
    LeggiInterruttori(o.LegendaTubo, ckLegTubo, ckNrLegTubo, ckRiqLegTubo);
    o.ColoreTestoLegTubo = LeggiColore(clrTestoLegTubo);
    LeggiInterruttori(o.LegendaCollettore, ckLegCollettore, ckNrLegCollettore, ckRiqLegCollettore);
    o.ColoreTestoLegCollettore = LeggiColore(clrTestoLegCollettore);
    o.ColoreSfondoCollettore = LeggiColore(cmbColoreSfondoCollettore);
    LeggiInterruttori(o.LegendaNodo, ckLegNodo, ckNrLegNodo, ckRiqLegNodo);
    o.ColoreTestoLegNodo = LeggiColore(clrTestoLegNodo);
    LeggiInterruttori(o.LegendaTronco, ckLegTronco, ckNrLegTronco, ckRiqLegTronco);
    o.ColoreTestoLegTronco = LeggiColore(clrTestoLegTronco);
    LeggiInterruttori(o.LegendaCaldaia, ckLegGeneratore, ckNrLegGeneratore, ckRiqLegGeneratore);
    o.ColoreTestoLegCaldaia = LeggiColore(clrTestoLegCaldaia);
    o.ColoreSfondoCaldaia = LeggiColore(cmbColoreSfondoCaldaia);
    LeggiInterruttori(o.LegendaAmbiente, ckLegAmbiente, ckNrLegAmbiente, ckRiqLegAmbiente);
    o.ColoreTestoLegAmbiente = LeggiColore(clrTestoLegAmbiente);
    o.StampaTavolaxCT = ckStampaTavolaxCT->isChecked() ? 1 : 0;
    o.StampaLegendePerTavola = ckStampaLegendePerTavola->isChecked() ? 1 : 0;
    o.ColoreSfondoLegenda = LeggiColore(cmbColoreSfondoLegenda);
    o.ColoreSfondoPianta = LeggiColore(cmbColoreSfondoPianta);
    // The forced scale's field is hidden: its value passes through as stored.
}

// EseguiOpzioni2DLpt returns Confermato and not the dialog's result code, so it is set here before
// the dialog closes.
void TFormDlgOpzioni2DLpt::OkClick() {
    Confermato = true;
    SalvaInLavoro();
    accept();
}

// Does not set Confermato, though the job is changed as well and stays so if the user then
// cancels.
void TFormDlgOpzioni2DLpt::DefaultClick() {
    SalvaInLavoro();
    // The defaults come from the job's block, not from the controls, so SalvaInLavoro has to run
    // first; otherwise the values from before the edit would become the defaults.
    Configurazioni->Dati.OpzioniStampa2D = Edificio->DatiEdificio.OpzioniStampa2D.ToBytes();
    Configurazioni->Salva();
}

// The load has to stand between construction and run. The answer is false after Default followed
// by Annulla, even though the job's options were written.
bool EseguiOpzioni2DLpt(QWidget* parent) {
    TFormDlgOpzioni2DLpt dlg(parent);
    dlg.CaricaDaLavoro();
    platform::qt::RunDialog(dlg);
    return dlg.Confermato;
}
