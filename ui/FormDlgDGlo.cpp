/*
 * Edits a plant's global data and the design defaults through one working copy, dati_, while
 * showing a limits table that follows the fields. The constructor builds the controls, reads the
 * plant and the defaults into dati_, then fills the controls from it. Choosing a manifold type or
 * valve changes dati_ at once, while the other controls are read only on confirming. OKBtnClick
 * checks a further copy, saves the defaults, and only then updates the plant in memory and dati_.
 * The limits table also uses the shared Calcolo2 object and sets its material on each
 * recalculation.
 */
#include "ui/FormDlgDGlo.h"

#include "calc/Calcolo2.h"
#include "calc/TabellaLimiti.h"
#include "model/Configurazioni.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/SceltaTipi.h"
#include "model/Stringhe.h"
#include "model/Vocabolario.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TastoAiuto.h"
#include "ui/Form2DlgTipoCT.h"
#include "ui/FormDlgTipoValvola.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using platform::qt::CampoNumero;
using platform::qt::RadioGroup;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// With no open job the answer is SI. Otherwise a SistemaUnita of 0 selects the technical units and
// other values select SI.
bool SistemaInternazionale() {
    return !Edificio || Edificio->DatiEdificio.SistemaUnita != 0;
}

// The sections of the material header and their pipe-table materials.
constexpr int kMaterialeSezione[] = {TC_CALCOLO2::Rame, TC_CALCOLO2::Polietilene,
                                     TC_CALCOLO2::Acciaio, TC_CALCOLO2::Multistrato};
// The header section of a branch material (radio item of "RAME", "POLIETILENE",
// "MULTISTRATO").
constexpr int kSezioneMateriale[] = {0, 1, 3};

// The mask given here sets the field's number format; fldDpiCT has its mask replaced later, once
// the unit system is known.
CampoNumero* Campo(QWidget* padre, const char* nome, const char* maschera) {
    auto* c = new CampoNumero(maschera, padre);
    c->setObjectName(QString::fromUtf8(nome));
    c->setMaximumWidth(80);
    return c;
}

QLabel* Etichetta(QWidget* padre, const char* testo) {
    return new QLabel(QString::fromUtf8(testo), padre);
}

// The item order is a contract with IndiceTubo and LetteraTubo: 0 is 'R', 1 is 'A', 2 is 'P'. It
// differs from the order of radM and of the limits table's tabs, so indices must not be passed
// between them.
QComboBox* Tubi(QWidget* padre, const char* nome) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromUtf8(nome));
    c->addItems({QStringLiteral("RAME"), QStringLiteral("ACCIAIO"), QStringLiteral("POLIETILENE")});
    return c;
}

// Letters other than 'A' and 'R' select POLIETILENE, so the combo box always gets a valid item.
int IndiceTubo(char lettera) {
    return lettera == 'A' ? 1 : lettera == 'R' ? 0 : 2;
}

// Inverse of IndiceTubo for 'R', 'A' and 'P'. An index of -1, meaning no selection, would give
// 'P'.
char LetteraTubo(int indice) {
    return indice == 0 ? 'R' : indice == 1 ? 'A' : 'P';
}

// A field the user emptied gives -1, which the checks refuse with the field's range.
void PrendiVerificato(const CampoNumero* campo, double& valore,
                      const std::function<double(double)>& converti = {}) {
    // The -1 is stored directly and does not pass through converti, so the check sees exactly -1
    // whatever the display unit.
    if (!campo->Prendi(valore, converti)) valore = -1.0;
}

} // namespace

TFormDlgDGlo::TFormDlgDGlo(std::uint8_t modo, bool mostraBilanciamento, bool anelli,
                           QWidget* parent)
    : DialogoDati(parent), modo_(modo) {
    setObjectName(QStringLiteral("FormDlgDGlo"));
    // The controls must exist before Leggi fills them, and dati_ must be read before it too.
    CreaControlli();
    // Without a plant, a default-built record stands in for its data. Configurazioni has no such
    // substitute and must exist before the dialog is created.
    dati_ = DatiGlobali::Leggi(Impianto ? Impianto->DatiImpianto : DatiImpianto{},
                               Configurazioni->Dati, anelli);
    Leggi();
    // Unchecking matters as well as hiding: OKBtnClick reads the box even when it can't be seen,
    // and so stores balancing as off. If the box was checked, its toggled handler also enables the
    // valve choice again.
    if (!mostraBilanciamento) {
        ckBilanciamento->hide();
        ckBilanciamento->setChecked(false);
    }
    const bool si = SistemaInternazionale();
    // The mask has to be set before the text, because the text is formatted with the field's
    // current mask. SI shows two decimals in kPa, the other system whole mm c.a.
    fldDpiCT->ImpostaMaschera(si ? "####.##" : "#######");
    lbUmisDpiCT->setText(si ? QStringLiteral("kPa") : QStringLiteral("mm c.a."));
    // dati_.Dpi keeps its stored unit and is divided by FattorePressione only for display;
    // OKBtnClick multiplies it back. With a factor of 100, for instance, a stored 1500 would show
    // as 15 and a typed 20 would be stored as 2000.
    fldDpiCT->ImpostaTesto(Q(FormattaNumero(fldDpiCT->Maschera(), dati_.Dpi / FattorePressione)));
    fldLeqDer->ImpostaTesto(Q(FormattaNumero("##.#", dati_.LeqDerivazione)));
    // Hiding the tab bar is enough to confine the user to the first page, since the stack starts
    // there and only the tabs change it.
    if (modo == ModoDatiGlobali) {
        setWindowTitle(QStringLiteral("Dati globali"));
        TabSet1->hide();
        OKBtn->setText(QStringLiteral("&Ricalcola"));
    } else {
        setWindowTitle(QStringLiteral("Valori iniziali di default"));
        OKBtn->setText(QStringLiteral("&Conferma"));
    }
    // Both read the type and valve from dati_, not from controls, so they can run only after it
    // has been filled.
    MostraTipoCollettore();
    MostraValvola();
}

void TFormDlgDGlo::CreaControlli() {
    TabSet1 = new QTabBar(this);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    // The tabs must stay in the same order as the pages created below, because a tab's index is
    // used directly as the page's index.
    for (const char* t : {"globali", "nodi", "tronchi", "collettori"})
        TabSet1->addTab(QString::fromUtf8(t));
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    // Each call appends a page to the stack, so the order of calls fixes the page numbers. The
    // page is returned as parent for its controls, along with the grid that places them.
    auto pagina = [this](const char* nome) {
        auto* p = new QWidget(Notebook1);
        p->setObjectName(QString::fromUtf8(nome));
        Notebook1->addWidget(p);
        auto* g = new QGridLayout(p);
        g->setVerticalSpacing(4);
        return std::pair{p, g};
    };

    auto [globali, g0] = pagina("globali");
    fldTM = Campo(globali, "fldTM", "##");
    g0->addWidget(Etichetta(globali, "Temperatura di mandata"), 0, 0);
    g0->addWidget(fldTM, 0, 1);
    g0->addWidget(Etichetta(globali, "[5..90]"), 0, 2);
    g0->addWidget(Etichetta(globali, "[°C]"), 0, 3);
    fldDT = Campo(globali, "fldDT", "##");
    g0->addWidget(Etichetta(globali, "Salto termico"), 1, 0);
    g0->addWidget(fldDT, 1, 1);
    g0->addWidget(Etichetta(globali, "[4..30]"), 1, 2);
    g0->addWidget(Etichetta(globali, "[K]"), 1, 3);
    // These item positions are the material index used by ListaDiametri, kSezioneMateriale and
    // MaterialeDerivazioniDaIndice. Reordering them means changing all three.
    radM = new RadioGroup(
        QStringLiteral("Materiale tubo derivazione"),
        {QStringLiteral("RAME"), QStringLiteral("POLIETILENE"), QStringLiteral("MULTISTRATO")},
        globali);
    radM->setObjectName(QStringLiteral("radM"));
    g0->addWidget(radM, 2, 0, 1, 2);
    cmbDI = new QComboBox(globali);
    cmbDI->setObjectName(QStringLiteral("cmbDI"));
    auto* di = new QVBoxLayout;
    di->addWidget(Etichetta(globali, "Diametro minimo interno del tubo"));
    auto* diRiga = new QHBoxLayout;
    diRiga->addWidget(cmbDI);
    diRiga->addWidget(Etichetta(globali, "[mm]"));
    diRiga->addStretch();
    di->addLayout(diRiga);
    g0->addLayout(di, 2, 2, 1, 2);
    fldIT = Campo(globali, "fldIT", "###.##");
    // The interval is the one printed beside the field, so the two must be changed together.
    fldIT->ImpostaIntervallo(-10.0, 6.0);
    g0->addWidget(Etichetta(globali, "Indice di scelta tubi"), 3, 0);
    g0->addWidget(fldIT, 3, 1);
    g0->addWidget(Etichetta(globali, "[-10..+6]"), 3, 2);
    ckBilanciamento = new QCheckBox(QStringLiteral("bilanciamento automatico"), globali);
    ckBilanciamento->setObjectName(QStringLiteral("ckBilanciamento"));
    g0->addWidget(ckBilanciamento, 4, 0, 1, 3);
    g0->setRowStretch(5, 1);

    auto [nodo, g1] = pagina("default nodo");
    fldLeqNodo = Campo(nodo, "fldLeqNodo", "##.#");
    g1->addWidget(Etichetta(nodo, "Leq collettore--->nodo (andata+ritorno)"), 0, 0);
    g1->addWidget(fldLeqNodo, 0, 1);
    cmbTuboNodo = Tubi(nodo, "cmbTuboNodo");
    g1->addWidget(Etichetta(nodo, "tubo di"), 1, 0);
    g1->addWidget(cmbTuboNodo, 1, 1);
    radValvoleNodo = new RadioGroup(
        QStringLiteral("Valvola di controllo sul collettore"),
        {QStringLiteral("valvola di intercettazione"), QStringLiteral("valvola di bilanciamento")},
        nodo);
    radValvoleNodo->setObjectName(QStringLiteral("radValvoleNodo"));
    g1->addWidget(radValvoleNodo, 2, 0, 1, 2);
    ckVZona = new QCheckBox(QStringLiteral("valvola di zona"), nodo);
    ckVZona->setObjectName(QStringLiteral("ckVZona"));
    g1->addWidget(ckVZona, 3, 0, 1, 2);
    g1->setRowStretch(4, 1);

    auto [tronco, g2] = pagina("default tronco");
    cmbTuboTRO = Tubi(tronco, "cmbTuboTRO");
    g2->addWidget(Etichetta(tronco, "tubo di"), 0, 0);
    g2->addWidget(cmbTuboTRO, 0, 1);
    fldLeqTRO = Campo(tronco, "fldLeqTRO", "##.#");
    g2->addWidget(Etichetta(tronco, "leq (andata + ritorno) [m]"), 1, 0);
    g2->addWidget(fldLeqTRO, 1, 1);
    fldAltreLeqTRO = Campo(tronco, "fldAltreLeqTRO", "##.#");
    g2->addWidget(Etichetta(tronco, "Altre leq [m]"), 2, 0);
    g2->addWidget(fldAltreLeqTRO, 2, 1);
    g2->setRowStretch(3, 1);

    auto [collettori, g3] = pagina("default collettori");
    g3->addWidget(Etichetta(collettori, "Tipo di collettore:"), 0, 0, 1, 3);
    btnSceltaTipoCT = new QToolButton(collettori);
    btnSceltaTipoCT->setObjectName(QStringLiteral("btnSceltaTipoCT"));
    btnSceltaTipoCT->setMinimumWidth(28);
    g3->addWidget(btnSceltaTipoCT, 1, 0);
    panTipoCT = new QLabel(collettori);
    panTipoCT->setObjectName(QStringLiteral("panTipoCT"));
    panTipoCT->setFrameShape(QFrame::Panel);
    panTipoCT->setFrameShadow(QFrame::Sunken);
    g3->addWidget(panTipoCT, 1, 1, 1, 3);
    g3->addWidget(Etichetta(collettori, "verso"), 2, 0);
    lbVA = new QLabel(collettori);
    lbVA->setObjectName(QStringLiteral("lbVA"));
    g3->addWidget(lbVA, 2, 1);
    g3->addWidget(Etichetta(collettori, "Tipo di valvola su ogni derivazione:"), 3, 0, 1, 3);
    btnSceltaVal = new QToolButton(collettori);
    btnSceltaVal->setObjectName(QStringLiteral("btnSceltaVal"));
    btnSceltaVal->setMinimumWidth(28);
    g3->addWidget(btnSceltaVal, 4, 0);
    panValvola = new QLabel(collettori);
    panValvola->setObjectName(QStringLiteral("panValvola"));
    panValvola->setFrameShape(QFrame::Panel);
    panValvola->setFrameShadow(QFrame::Sunken);
    panValvola->setWordWrap(true);
    g3->addWidget(panValvola, 4, 1, 1, 3);
    // This mask is provisional: the constructor replaces it according to the unit system, together
    // with the unit label.
    fldDpiCT = Campo(collettori, "fldDpiCT", "#######");
    g3->addWidget(Etichetta(collettori, "Dpi"), 5, 0);
    g3->addWidget(fldDpiCT, 5, 1);
    lbUmisDpiCT = new QLabel(collettori);
    lbUmisDpiCT->setObjectName(QStringLiteral("lbUmisDpiCT"));
    g3->addWidget(lbUmisDpiCT, 5, 2);
    fldLeqDer = Campo(collettori, "fldLeqDer", "##.#");
    g3->addWidget(Etichetta(collettori, "leq (andata+ritorno)"), 6, 0);
    g3->addWidget(fldLeqDer, 6, 1);
    g3->addWidget(Etichetta(collettori, "m"), 6, 2);
    // The whole emitter code that new branches take.
    fldCS = new QLineEdit(collettori);
    fldCS->setObjectName(QStringLiteral("fldCS"));
    fldCS->setMaxLength(4);
    fldCS->setMaximumWidth(80);
    g3->addWidget(Etichetta(collettori, "corpo scaldante"), 7, 0);
    g3->addWidget(fldCS, 7, 1);
    fldTAder = Campo(collettori, "fldTAder", "##.##");
    g3->addWidget(Etichetta(collettori, "temp. ambiente"), 8, 0);
    g3->addWidget(fldTAder, 8, 1);
    g3->addWidget(Etichetta(collettori, "°C"), 8, 2);
    g3->setColumnStretch(3, 1);

    auto* titolo = Etichetta(this, "TABELLA LIMITI");
    QFont f = titolo->font();
    f.setBold(true);
    titolo->setFont(f);
    headerTipoTubo = new QTabBar(this);
    headerTipoTubo->setObjectName(QStringLiteral("headerTipoTubo"));
    // The order matches kMaterialeSezione. ACCIAIO has a tab here but no item in radM, which is
    // why MULTISTRATO is item 2 there and tab 3 here.
    for (const char* t : {"RAME", "POLIETILENE", "ACCIAIO", "MULTISTRATO"})
        headerTipoTubo->addTab(QString::fromUtf8(t));
    headerTipoTubo->setUsesScrollButtons(false);
    headerTipoTubo->setExpanding(false);
    OvcTable1 = new QTableWidget(this);
    OvcTable1->setObjectName(QStringLiteral("OvcTable1"));
    OvcTable1->setColumnCount(4);
    OvcTable1->horizontalHeader()->hide();
    OvcTable1->verticalHeader()->hide();
    OvcTable1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OvcTable1->verticalHeader()->setDefaultSectionSize(20);
    const int larghezze[] = {50, 67, 77, 60};
    for (int c = 0; c < 4; ++c) OvcTable1->setColumnWidth(c, larghezze[c]);
    // With the scroll buttons off, the tabs need their full width to remain reachable, so the
    // table below is made at least as wide as they are.
    OvcTable1->setMinimumWidth(headerTipoTubo->sizeHint().width());
    OvcTable1->setFocusPolicy(Qt::NoFocus);

    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("&Aiuto"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(TabSet1);
    sinistra->addWidget(Notebook1, 1);
    auto* destra = new QVBoxLayout;
    destra->addWidget(titolo);
    destra->addWidget(headerTipoTubo);
    destra->addWidget(OvcTable1, 1);
    auto* sopra = new QHBoxLayout;
    sopra->addLayout(sinistra, 1);
    sopra->addLayout(destra);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bottoni->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addLayout(sopra, 1);
    l->addLayout(bottoni);
    resize(760, 420);

    connect(TabSet1, &QTabBar::currentChanged, Notebook1, &QStackedWidget::setCurrentIndex);
    // A new material needs its own diameter list, and the limits table moves to that material's
    // tab. For item 2, MULTISTRATO, the tab becomes 3. The tab change itself triggers the
    // recalculation. The link is one way: browsing the tabs leaves the branch material alone.
    connect(radM, &RadioGroup::itemClicked, this, [this](int m) {
        ListaDiametri(m);
        if (m >= 0 && m < 3) headerTipoTubo->setCurrentIndex(kSezioneMateriale[m]);
    });
    connect(headerTipoTubo, &QTabBar::currentChanged, this, [this] { CalcolaTabellaLimiti(); });
    // This runs at every keystroke, so CalcolaTabellaLimiti has to cope with empty and half-typed
    // numbers.
    connect(fldTM, &QLineEdit::textChanged, this, [this] { CalcolaTabellaLimiti(); });
    connect(fldIT, &QLineEdit::textChanged, this, [this] { CalcolaTabellaLimiti(); });
    // Automatic balancing requires the balancing valve at the node, item 1, so the choice is
    // forced and locked. Turning it off unlocks the group but keeps item 1 selected, as the
    // earlier choice isn't remembered.
    connect(ckBilanciamento, &QCheckBox::toggled, this, [this](bool si) {
        radValvoleNodo->setEnabled(!si);
        if (si) radValvoleNodo->SetItemIndex(1);
    });
    platform::qt::ConnectCommand(btnSceltaTipoCT, &QToolButton::clicked, this,
                                 [this] { SceltaTipo(); });
    platform::qt::ConnectCommand(btnSceltaVal, &QToolButton::clicked, this,
                                 [this] { SceltaValvola(); });
    // Saving the design defaults may fail: the error is shown, the dialog stays open.
    platform::qt::ConnectCommand(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(108); });
    platform::qt::TastoAiuto(*this, 108);
}

void TFormDlgDGlo::Leggi() {
    // Without these blockers each assignment below would recalculate the table from partly filled
    // fields. One explicit call at the end does it once, with everything in place.
    const QSignalBlocker b1(fldTM), b2(fldIT), b3(headerTipoTubo);
    fldTM->ImpostaTesto(Q(FormattaNumero("##", dati_.TMandata)));
    fldDT->ImpostaTesto(Q(FormattaNumero("##", dati_.SaltoTermico)));
    // 'P' is item 1 and 'R' item 0; other letters select MULTISTRATO, item 2.
    const int m = dati_.MaterialeDerivazioni == 'P' ? 1 : dati_.MaterialeDerivazioni == 'R' ? 0 : 2;
    radM->SetItemIndex(m);
    fldIT->ImpostaTesto(Q(FormattaNumero("###.##", dati_.IndiceTubi)));
    // The list must be filled before the stored diameter can be selected. ListaDiametri picks the
    // first item, and that choice stands if the loop finds no equal diameter.
    ListaDiametri(m);
    const auto& diametri = DiametriMateriale(m);
    for (std::size_t i = 0; i < diametri.size(); ++i)
        if (diametri[i] == dati_.DiametroMinimo) cmbDI->setCurrentIndex(static_cast<int>(i));
    ckBilanciamento->setChecked(dati_.Bilanciamento);
    // The tab's signal is blocked here, so this only selects the section; the table is filled at
    // the end of the method.
    headerTipoTubo->setCurrentIndex(kSezioneMateriale[m]);

    const DefaultCollettori& k = dati_.Blocco;
    fldLeqNodo->ImpostaTesto(Q(FormattaNumero("##.#", k.LeqNodo)));
    cmbTuboNodo->setCurrentIndex(IndiceTubo(k.MaterialeNodo));
    cmbTuboTRO->setCurrentIndex(IndiceTubo(k.MaterialeTronco));
    fldLeqTRO->ImpostaTesto(Q(FormattaNumero("##.#", k.LeqTronco)));
    fldAltreLeqTRO->ImpostaTesto(Q(FormattaNumero("##.#", k.AltreLeqTronco)));
    fldTAder->ImpostaTesto(Q(FormattaNumero("##.##", k.TemperaturaAmbiente)));
    fldCS->setText(Q(k.CodiceCorpo));
    // Under automatic balancing the stored node valve is not consulted: the balancing valve is
    // shown locked and the zone valve unchecked. Otherwise the single stored code is split in two,
    // one part for the radio group and one for the check box.
    if (dati_.Bilanciamento) {
        radValvoleNodo->SetItemIndex(1);
        radValvoleNodo->setEnabled(false);
        ckVZona->setChecked(false);
    } else {
        radValvoleNodo->setEnabled(true);
        radValvoleNodo->SetItemIndex(SceltaValvolaNodo(k.ValvolaNodo));
        ckVZona->setChecked(ZonaValvolaNodo(k.ValvolaNodo));
    }
    CalcolaTabellaLimiti();
}

// An item's position must equal the diameter's position in DiametriMateriale, since Leggi selects
// by that position and OKBtnClick turns it back into a diameter.
void TFormDlgDGlo::ListaDiametri(int materiale) {
    cmbDI->clear();
    for (std::uint8_t d : DiametriMateriale(materiale)) cmbDI->addItem(QString::number(d));
    cmbDI->setCurrentIndex(0);
}

// Fills the table from the selected tab and from the temperature and index as typed, not from
// dati_, so it previews values not yet confirmed. Without a Calcolo2 object the table is left as
// it is.
void TFormDlgDGlo::CalcolaTabellaLimiti() {
    if (!Calcolo2) return;
    // A tab bar without a current tab reports -1, which would index before the start of the array.
    const int sezione = std::max(0, headerTipoTubo->currentIndex());
    const int m = kMaterialeSezione[sezione];
    // This changes the shared calculation object, and the material stays set after the method
    // returns.
    Calcolo2->Materiale = static_cast<std::uint8_t>(m);
    const double tm = fldTM->Valore().value_or(0.0);
    // An empty temperature counts as 0 and an empty index as 99, which lies outside the field's
    // own range of -10 to 6.
    const auto righe = ::CalcolaTabellaLimiti(*Calcolo2, m, tm, fldIT->Valore().value_or(99.0));
    // With no result the rows of the previous calculation stay on screen.
    if (!righe) return;
    const bool si = SistemaInternazionale();
    // Two heading rows, for names and units, come before the data: 8 result rows make a table of
    // 10. Lowering the count also removes rows left from a longer table.
    OvcTable1->setRowCount(2 + static_cast<int>(righe->size()));
    // The table takes ownership of each new item and deletes the one it replaces, so repeated
    // recalculation doesn't leak. Headings are centred and numbers aligned right.
    auto cella = [this](int r, int c, const QString& testo) {
        auto* item = new QTableWidgetItem(testo);
        item->setTextAlignment(r < 2 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        OvcTable1->setItem(r, c, item);
    };
    const char* titoli[] = {"di", "portata", "R", "velocità"};
    for (int c = 0; c < 4; ++c) cella(0, c, QString::fromUtf8(titoli[c]));
    cella(1, 0, QStringLiteral("mm"));
    cella(1, 1, QStringLiteral("m3/h"));
    // R is a pressure drop per metre of pipe.
    cella(1, 2, si ? QStringLiteral("kPa/m") : QStringLiteral("mm c.a./m"));
    cella(1, 3, QStringLiteral("m/s"));
    int r = 2;
    for (const RigaLimiti& riga : *righe) {
        cella(r, 0, Q(FormattaNumero("####", riga.Diametro)));
        cella(r, 1, Q(FormattaNumero("###.###", riga.Portata)));
        // The gradient is converted for display like the Dpi, with the same divisor, and the mask
        // has decimals only in SI, where the numbers are smaller.
        cella(r, 2, Q(FormattaNumero(si ? "###.##" : "######", riga.Gradiente / FattorePressione)));
        cella(r, 3, Q(FormattaNumero("###.##", riga.Velocita)));
        ++r;
    }
}

// Refreshes the type's description, its letter and the supply direction from dati_. A type outside
// 'A' to 'I' has no description code, so the labels keep what they show.
void TFormDlgDGlo::MostraTipoCollettore() {
    const char tipo = dati_.Blocco.TipoCollettore;
    if (tipo < 'A' || tipo > 'I') return;
    // The descriptions are numbered from 1100 in letter order: 'A' gives 1100 and 'C' gives 1102.
    panTipoCT->setText(QStringLiteral(" ") + Q(DescrizioneCodice(1100 + (tipo - 'A'))));
    btnSceltaTipoCT->setText(QString(QChar::fromLatin1(tipo)));
    // Type 'G' shows no supply direction, so the label is cleared rather than left with the
    // previous type's text.
    lbVA->setText(tipo == 'G' ? QString()
                              : Q(DescrizioneVersoAlimentazione(
                                    static_cast<unsigned char>(dati_.Blocco.VersoAlimentazione))));
}

void TFormDlgDGlo::MostraValvola() {
    const char tipo = dati_.Blocco.TipoCollettore;
    // A negative position means the valve isn't in the list for this type and ring setting.
    // Returning here also guarantees a valid index for the lookup below.
    if (PosizioneTipoValvola(dati_.Anelli, tipo, dati_.Valvola) < 0) return;
    btnSceltaVal->setText(QString::number(dati_.Valvola));
    const int p = PosizioneTipoValvola(dati_.Anelli, tipo, dati_.Valvola);
    const std::string voce = VociTipoValvola(dati_.Anelli, tipo).at(static_cast<std::size_t>(p));
    // The item's text after "code. ".
    panValvola->setText(Q(voce.substr(voce.find(". ") + 2)));
}

void TFormDlgDGlo::SceltaTipo() {
    // The choice is made on dati_ itself, the dialog's private copy, so a later "Annulla" still
    // discards it. When the chooser isn't confirmed, there is nothing to redraw.
    if (!EseguiTipoCollettore(dati_.Anelli, dati_.Blocco.TipoCollettore,
                              dati_.Blocco.VersoAlimentazione, this))
        return;
    // The valve must fit the new type's list.
    dati_.Normalizza();
    MostraTipoCollettore();
    // The valve is redrawn even though only the type was chosen, because Normalizza may have
    // replaced it.
    MostraValvola();
}

void TFormDlgDGlo::SceltaValvola() {
    // The list offered depends on the current manifold type, so this must use the type held in
    // dati_ after any earlier SceltaTipo.
    if (!EseguiTipoValvola(dati_.Anelli, dati_.Blocco.TipoCollettore, dati_.Valvola, this)) return;
    MostraValvola();
}

void TFormDlgDGlo::OKBtnClick() {
    // Every field is read only when the user changed it: a value shown rounded by its mask or
    // in other units (the Dpi in kPa) is stored as it was.
    DatiGlobali d = dati_;
    // The conversion turns the displayed unit back into the stored one, the reverse of the
    // division in the constructor. It has to happen before Verifica, which works on the record's
    // values.
    PrendiVerificato(fldDpiCT, d.Dpi, [](double v) { return v * FattorePressione; });
    // An empty temperature field is refused with its range.
    PrendiVerificato(fldTM, d.TMandata);
    PrendiVerificato(fldDT, d.SaltoTermico);
    // Only these three fields have been taken into d so far, so the check sees their new values;
    // everything else in d is still as it was in dati_. The argument tells it the unit system, 1
    // for SI.
    const std::string errore = d.Verifica(SistemaInternazionale() ? 1 : 0);
    if (!errore.empty()) {
        platform::Messaggi(errore, platform::MessageKind::Information);
        // Only the local copy was touched, so returning leaves dati_ intact and the user can
        // correct the field.
        return;
    }
    // With no item selected the index may be -1, which is read as the first material. The same
    // index then chooses both the material letter and the diameter list, so the two always belong
    // together.
    const int m = std::max(0, radM->ItemIndex());
    d.MaterialeDerivazioni = MaterialeDerivazioniDaIndice(m);
    fldIT->Prendi(d.IndiceTubi);
    // The combo box lists the diameters of material m, so its index has meaning only together with
    // m. With no selection the first diameter is used.
    d.DiametroMinimo = DiametroDaIndice(m, std::max(0, cmbDI->currentIndex()));
    d.Bilanciamento = ckBilanciamento->isChecked();
    DefaultCollettori& k = d.Blocco;
    fldLeqNodo->Prendi(k.LeqNodo);
    k.MaterialeNodo = LetteraTubo(cmbTuboNodo->currentIndex());
    k.MaterialeTronco = LetteraTubo(cmbTuboTRO->currentIndex());
    fldLeqTRO->Prendi(k.LeqTronco);
    fldAltreLeqTRO->Prendi(k.AltreLeqTronco);
    fldTAder->Prendi(k.TemperaturaAmbiente);
    k.CodiceCorpo = fldCS->text().toStdString();
    // Joins the two controls into the one stored code that Leggi splits with SceltaValvolaNodo and
    // ZonaValvolaNodo.
    k.ValvolaNodo = CodiceValvolaNodo(radValvoleNodo->ItemIndex() == 1, ckVZona->isChecked());
    fldLeqDer->Prendi(d.LeqDerivazione);
    // The defaults mode leaves the current plant as it is. Nothing changes in memory unless
    // the design defaults were saved.
    const bool impianto = modo_ == ModoDatiGlobali && Impianto;
    // The plant's new values go into a copy first, so a failed save leaves the plant untouched
    // without any restoring.
    DatiImpianto record = Impianto ? Impianto->DatiImpianto : DatiImpianto{};
    const DatiConfigurazioni prima = Configurazioni->Dati;
    // A null record tells Scrivi there is no plant to update. The defaults are written straight
    // into the shared object, because Salva is called on it next.
    d.Scrivi(impianto ? &record : nullptr, Configurazioni->Dati);
    try {
        Configurazioni->Salva();
    } catch (...) {
        // Only the defaults need restoring: the plant and dati_ haven't been assigned yet.
        // Rethrowing skips accept, so the dialog stays open.
        Configurazioni->Dati = prima;
        throw;
    }
    if (impianto) Impianto->DatiImpianto = record;
    // Callers reading Dati() after the dialog closes get the confirmed values.
    dati_ = d;
    accept();
}

bool EseguiDatiGlobali(bool invioComeTab, std::uint8_t modo, bool mostraBilanciamento, bool anelli,
                       QWidget* parent) {
    // Configurazioni must already exist here, since the constructor reads it at once. On "Annulla"
    // the working copy is dropped with the dialog, and neither the plant nor the defaults have
    // changed.
    TFormDlgDGlo dlg(modo, mostraBilanciamento, anelli, parent);
    dlg.ImpostaInvioComeTab(invioComeTab);
    return platform::qt::RunDialog(dlg) == QDialog::Accepted;
}
