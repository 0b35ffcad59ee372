/*
 * Runs the print menu as a dialog with two stacked pages: 0 for the choices, 1 for the progress of
 * a print. stato_ holds the choices and does the printing; MostraScelte copies them into the
 * controls and LeggiControlli copies them back, which has to happen before stato_ acts on them.
 * During a print stato_ reports through two callbacks, which switch the page and show the page
 * number. Afterwards Risultato tells the caller what was done, from the state and the output path
 * kept in ConfigurLpt.
 */
#include "reports/forms/FormDlgStampa.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Help.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TastoAiuto.h"
#include "reports/forms/FormDlgOpzioni2DLpt.h"
#include "reports/forms/FormIntesta.h"
#include "reports/forms/FormOpzioniLpt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QCheckBox* Casella(QWidget* parent, const char* nome, const char* testo) {
    auto* c = new QCheckBox(QString::fromUtf8(testo), parent);
    c->setObjectName(nome);
    return c;
}

// Auto-default is off for the buttons made here, so Enter goes to btnConferma, the default one,
// whichever button has the focus.
QPushButton* Bottone(QWidget* parent, const char* nome, const char* testo) {
    auto* b = new QPushButton(QString::fromUtf8(testo), parent);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

// The flag chooses between two looks: true gives bold, false gives struck out. Both attributes are
// set on each call, so a label that changes from one to the other does not keep the old look.
void Evidenzia(QLabel* l, const std::pair<std::string, bool>& testo) {
    l->setText(QString::fromStdString(testo.first));
    QFont f = l->font();
    f.setBold(testo.second);
    f.setStrikeOut(!testo.second);
    l->setFont(f);
}

// The position is the menu number: "&5." stands at index 4, and nbk2 shows its page 4 for it. A
// new entry needs a page in nbk2 at the same position.
const char* const kVoci[] = {"&1. Archivio BRENN-TORBELLO", "&2. Archivio altri materiali",
                             "&3. Riepilogo impianto",      "&4. Collettori-derivazioni",
                             "&5. Distinta materiali ",     "&6. Relazione di progetto"};

// Read by index up to NumeroVociComposizione, so there must be at least that many texts, in the
// order of Menu.Composizione.
const char* const kComposizione[] = {"Presentazione e note",
                                     "Tutti gli impianti",
                                     "Riepilogo impianto",
                                     "Collettori-Derivazioni",
                                     "Distinta materiali e prezzi",
                                     "Materiali singolo collettore",
                                     "Distinta globale (tutti gli impianti)",
                                     "Schema2D per ogni collettore",
                                     "Schema2D per ogni tavola"};

} // namespace

// The controls must exist before MostraScelte fills them. The callbacks capture this, which holds
// because stato_ is a member and goes with the dialog.
FormDlgStampa::FormDlgStampa(int n, QWidget* parent) : QDialog(parent), stato_(metrics_, n) {
    setObjectName("formDlgStampa");
    setWindowTitle(QStringLiteral("Menù di stampa"));
    CreaControlli();
    MostraScelte();
    stato_.InizioStampa = [this] {
        MostraPagina(1);
        lblStato->setText(QStringLiteral("Stampa in corso..."));
    };
    stato_.PaginaStampata = [this](int pagina) {
        // The path is read for each page from the print configuration, not from the combo box. On
        // the printer, page 3 shows as "Stampa della pagina 3"; other paths use the second text.
        const bool stampante =
            ConfigurLpt->StampaGenerali.Uscita == TformDlgStampa::PercorsoStampante;
        lblStato->setText((stampante ? QStringLiteral("Stampa della pagina %1")
                                     : QStringLiteral("Printing page %1"))
                              .arg(pagina));
    };
}

void FormDlgStampa::CreaControlli() {
    using platform::qt::RadioGroup;
    auto* layout = new QVBoxLayout(this);
    Pagine = new QStackedWidget(this);
    layout->addWidget(Pagine);

    // Page "Default": the choice.
    auto* scelta = new QWidget(Pagine);
    auto* v = new QVBoxLayout(scelta);
    auto* alto = new QHBoxLayout;
    QStringList voci;
    for (const char* t : kVoci) voci << QString::fromUtf8(t);
    radMenu = new RadioGroup(QStringLiteral("Menù"), voci, scelta);
    radMenu->setObjectName("radMenu");
    alto->addWidget(radMenu);

    nbk2 = new QStackedWidget(scelta);
    nbk2->setObjectName("nbk2");
    // Menu entries 0 and 1 have no options. Their blank pages keep the index of nbk2 equal to that
    // of radMenu: the schematic's place is page 2, manifolds 3, materials 4, the report 5.
    nbk2->addWidget(new QWidget(nbk2));
    nbk2->addWidget(new QWidget(nbk2));
    radDoveSchemaImpianto = new RadioGroup(QStringLiteral("Dove stampare lo schema ?"),
                                           {QStringLiteral("nella pag. di riepilogo"),
                                            QStringLiteral("pagina nuova verticale"),
                                            QStringLiteral("pagina nuova orizzontale")},
                                           nbk2);
    radDoveSchemaImpianto->setObjectName("radDoveSchemaImpianto");
    nbk2->addWidget(radDoveSchemaImpianto);

    auto* collettori = new QWidget(nbk2);
    auto* vc = new QVBoxLayout(collettori);
    radCollettore = new RadioGroup(
        QString(), {QStringLiteral("tutti i collettori"), QStringLiteral("solo quello corrente")},
        collettori);
    radCollettore->setObjectName("radCollettore");
    ckElencoMat = Casella(collettori, "ckElencoMat", "elenco materiali");
    vc->addWidget(radCollettore);
    vc->addWidget(ckElencoMat);
    vc->addStretch();
    nbk2->addWidget(collettori);

    auto* distinta = new QWidget(nbk2);
    auto* vd = new QVBoxLayout(distinta);
    auto* colonne = new QGroupBox(QStringLiteral("Colonne:"), distinta);
    auto* vcol = new QVBoxLayout(colonne);
    ckNumeroRiga = Casella(colonne, "ckNumeroRiga", "Nr: numero di riga");
    ckCodice = Casella(colonne, "ckCodice", "Co: codice");
    ckCostoUnitario = Casella(colonne, "ckCostoUnitario", "Costo unitario");
    ckCostoTotale = Casella(colonne, "ckCostoTotale", "Costo totale");
    for (QCheckBox* c : {ckNumeroRiga, ckCodice, ckCostoUnitario, ckCostoTotale})
        vcol->addWidget(c);
    ckCostoTotaleGenerale = Casella(distinta, "ckCostoTotaleGenerale", "Costo totale generale");
    radOrientamento =
        new RadioGroup(QStringLiteral("Orientamento pagina:"),
                       {QStringLiteral("Verticale"), QStringLiteral("Orizzontale")}, distinta);
    radOrientamento->setObjectName("radOrientamento");
    ckCelleCostoVuote = Casella(distinta, "ckCelleCostoVuote", "Celle costo vuote");
    for (QWidget* w : std::initializer_list<QWidget*>{colonne, ckCostoTotaleGenerale,
                                                      radOrientamento, ckCelleCostoVuote})
        vd->addWidget(w);
    nbk2->addWidget(distinta);

    auto* relazione = new QWidget(nbk2);
    auto* vr = new QVBoxLayout(relazione);
    vr->addWidget(new QLabel(QStringLiteral("Composizione relazione:"), relazione));
    ckListComposizione = new QListWidget(relazione);
    ckListComposizione->setObjectName("ckListComposizione");
    for (int i = 0; i < TformDlgStampa::NumeroVociComposizione; ++i) {
        auto* item = new QListWidgetItem(QString::fromUtf8(kComposizione[i]), ckListComposizione);
        // Without ItemIsEnabled an entry is greyed and the user cannot toggle it, but the code
        // still can. The check boxes appear only when MostraScelte sets a state.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable;
        if (TformDlgStampa::ComposizioneDisponibile(i)) flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        // The items that the manifold report prints say so.
        if (i == TformDlgStampa::MaterialiSingoloCollettore ||
            i == TformDlgStampa::Schema2DPerCollettore)
            item->setToolTip(QStringLiteral("Si stampa con \"Collettori-Derivazioni\""));
    }
    ckSelectAll = Casella(relazione, "ckSelectAll", "Seleziona tutte le voci");
    vr->addWidget(ckListComposizione);
    vr->addWidget(ckSelectAll);
    nbk2->addWidget(relazione);
    alto->addWidget(nbk2, 1);
    v->addLayout(alto);

    auto* righe = new QVBoxLayout;
    auto* rigaStampante = new QHBoxLayout;
    rigaStampante->addWidget(new QLabel(QStringLiteral("Stampante:"), scelta));
    lblStampante = new QLabel(scelta);
    lblStampante->setObjectName("lblStampante");
    rigaStampante->addWidget(lblStampante, 1);
    righe->addLayout(rigaStampante);
    lblIntestazione = new QLabel(scelta);
    lblIntestazione->setObjectName("lblIntestazione");
    lblIntervallo = new QLabel(scelta);
    lblIntervallo->setObjectName("lblIntervallo");
    lblCopie = new QLabel(scelta);
    lblCopie->setObjectName("lblCopie");
    for (QLabel* l : {lblIntestazione, lblIntervallo, lblCopie}) righe->addWidget(l);
    auto* percorso = new QHBoxLayout;
    percorso->addWidget(new QLabel(QStringLiteral("Percorso:"), scelta));
    cmbTipoStampa = new QComboBox(scelta);
    cmbTipoStampa->setObjectName("cmbTipoStampa");
    // The order gives the number kept in Menu.Percorso: 0 prints directly, 1 writes RTF, 2 opens
    // the preview. MostraScelte accepts exactly this range.
    cmbTipoStampa->addItems({QStringLiteral("Stampa diretta"), QStringLiteral("Genera file RTF"),
                             QStringLiteral("Anteprima")});
    percorso->addWidget(cmbTipoStampa, 1);
    righe->addLayout(percorso);
    v->addLayout(righe);

    auto* bottoni = new QHBoxLayout;
    btnIntesta = Bottone(scelta, "btnIntesta", "In&testa");
    btnOpzioni = Bottone(scelta, "btnOpzioni", "&Opzioni");
    btnOpzioni2D = Bottone(scelta, "btnOpzioni2D", "Opzioni 2D");
    btnImposta = Bottone(scelta, "btnImposta", "Im&posta");
    btnDefault = Bottone(scelta, "btnDefault", "Default");
    btnConferma = Bottone(scelta, "btnConferma", "&Conferma");
    btnAnnulla = Bottone(scelta, "btnAnnulla", "A&nnulla");
    btnAiuto = Bottone(scelta, "btnAiuto", "Aiuto");
    for (QPushButton* b : {btnIntesta, btnOpzioni, btnOpzioni2D, btnImposta, btnDefault,
                           btnConferma, btnAnnulla, btnAiuto})
        bottoni->addWidget(b);
    btnConferma->setDefault(true);
    v->addLayout(bottoni);
    Pagine->addWidget(scelta);

    // Page "Stampa in corso".
    auto* corso = new QWidget(Pagine);
    auto* vs = new QVBoxLayout(corso);
    lblStato = new QLabel(corso);
    lblStato->setObjectName("lblStato");
    btnEsci = Bottone(corso, "btnEsci", "&Esci");
    btnMenuStampa = Bottone(corso, "btnMenuStampa", "&Menù stampa");
    // Hidden until ConfermaClick has finished, so that neither can be pressed while the print is
    // running; MenuStampaClick hides them again for the next one.
    btnEsci->hide();
    btnMenuStampa->hide();
    vs->addWidget(lblStato);
    auto* bs = new QHBoxLayout;
    bs->addWidget(btnMenuStampa);
    bs->addWidget(btnEsci);
    vs->addLayout(bs);
    vs->addStretch();
    Pagine->addWidget(corso);

    using platform::qt::ConnectCommand;
    ConnectCommand(radMenu, &RadioGroup::itemClicked, this, [this](int i) { VoceScelta(i); });
    // clicked comes from the user and not from setChecked, so the handler below can clear this box
    // without unticking the whole list.
    ConnectCommand(ckSelectAll, &QCheckBox::clicked, this, [this](bool on) { SelezionaTutto(on); });
    // A change the user makes to one entry clears "select all", even if it ticks the last open
    // one. setCheckState raises the same signal, so guardia_ silences this while MostraScelte or
    // SelezionaTutto set the ticks.
    ConnectCommand(ckListComposizione, &QListWidget::itemChanged, this, [this] {
        if (guardia_) return;
        guardia_ = true;
        ckSelectAll->setChecked(false);
        guardia_ = false;
    });
    ConnectCommand(btnIntesta, &QPushButton::clicked, this, [this] {
        if (EseguiIntestazione(DriveTvl->EmulazioneDosInvio)) MostraIntestazione();
    });
    ConnectCommand(btnOpzioni, &QPushButton::clicked, this, [this] {
        if (EseguiOpzioniLpt(DriveTvl->EmulazioneDosInvio, stato_.FontLinee, stato_.Opzioni))
            MostraIntervallo();
    });
    ConnectCommand(btnOpzioni2D, &QPushButton::clicked, this, [this] { EseguiOpzioni2DLpt(this); });
    ConnectCommand(btnImposta, &QPushButton::clicked, this, [this] {
        QPrintDialog dlg(&StampanteApplicazione(), this);
        platform::qt::RunDialog(dlg);
        MostraStampante();
    });
    ConnectCommand(btnDefault, &QPushButton::clicked, this, [this] {
        // Default works on stato_, so the controls have to be read into it first, or it would see
        // older choices. LeggiControlli leaves the menu entry out; ConfermaClick stores that one.
        LeggiControlli();
        stato_.Default();
    });
    ConnectCommand(btnConferma, &QPushButton::clicked, this, [this] { ConfermaClick(); });
    ConnectCommand(btnAnnulla, &QPushButton::clicked, this, [this] { reject(); });
    ConnectCommand(btnAiuto, &QPushButton::clicked, this, [] { platform::ShowHelp(110); });
    platform::qt::TastoAiuto(*this, 110);
    ConnectCommand(btnEsci, &QPushButton::clicked, this, [this] { accept(); });
    ConnectCommand(btnMenuStampa, &QPushButton::clicked, this, [this] { MenuStampaClick(); });
}

void FormDlgStampa::MostraScelte() {
    const TformDlgStampa::Scelte& m = stato_.Menu;
    for (int i = 0; i < radMenu->Count(); ++i)
        radMenu->Button(i)->setEnabled(
            TformDlgStampa::VoceDisponibile(static_cast<std::uint16_t>(i)));
    radMenu->SetItemIndex(stato_.VoceMenu);
    // The signals are already connected at this point: without the guard a changed tick would run
    // the handler that clears ckSelectAll.
    guardia_ = true;
    for (int i = 0; i < TformDlgStampa::NumeroVociComposizione; ++i)
        ckListComposizione->item(i)->setCheckState(
            m.Composizione[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    guardia_ = false;
    radCollettore->setVisible(TformDlgStampa::SelezioneComponente());
    radCollettore->SetItemIndex(m.Collettore);
    ckElencoMat->setChecked(m.ElencoMateriali != 0);
    ckNumeroRiga->setChecked(m.ColonnaNumeroRiga != 0);
    ckCodice->setChecked(m.ColonnaCodice != 0);
    ckCostoUnitario->setChecked(m.ColonnaCostoUnitario != 0);
    ckCostoTotale->setChecked(m.ColonnaCostoTotale != 0);
    // A stored path outside 0 to 2 selects nothing: 3 leaves the combo box blank, and
    // LeggiControlli then reads -1 if the user does not pick one.
    cmbTipoStampa->setCurrentIndex(m.Percorso >= 0 && m.Percorso <= 2 ? m.Percorso : -1);
    ckCostoTotaleGenerale->setChecked(m.CostoTotaleGenerale != 0);
    ckCelleCostoVuote->setChecked(m.CelleCostoVuote);
    radOrientamento->SetItemIndex(m.Orientamento);
    radDoveSchemaImpianto->SetItemIndex(m.DoveSchema);
    MostraStampante();
    MostraIntestazione();
    MostraIntervallo();
    VoceScelta(stato_.VoceMenu);
}

void FormDlgStampa::VoceScelta(int voce) {
    nbk2->setCurrentIndex(voce);
    // The radio buttons of unavailable entries are greyed, but the stored entry shown at the start
    // may be one of them, so the confirm button is checked as well.
    btnConferma->setEnabled(TformDlgStampa::VoceDisponibile(static_cast<std::uint16_t>(voce)));
}

// Without the guard the first tick would reach the itemChanged handler, which would clear the box
// the user has just ticked. Greyed entries change too, as setCheckState does not look at the
// flags.
void FormDlgStampa::SelezionaTutto(bool tutto) {
    if (guardia_) return;
    guardia_ = true;
    for (int i = 0; i < ckListComposizione->count(); ++i)
        ckListComposizione->item(i)->setCheckState(tutto ? Qt::Checked : Qt::Unchecked);
    guardia_ = false;
}

void FormDlgStampa::MostraStampante() {
    lblStampante->setText(QString::fromStdString(StampanteQt::Riga()));
}

void FormDlgStampa::MostraIntestazione() {
    lblIntestazione->setText(QString::fromStdString(TformDlgStampa::TestoIntestazione()));
}

void FormDlgStampa::MostraIntervallo() {
    Evidenzia(lblIntervallo, stato_.TestoIntervallo());
    Evidenzia(lblCopie, stato_.TestoCopie());
}

void FormDlgStampa::LeggiControlli() {
    TformDlgStampa::Scelte& m = stato_.Menu;
    for (int i = 0; i < TformDlgStampa::NumeroVociComposizione; ++i)
        m.Composizione[static_cast<std::size_t>(i)] =
            ckListComposizione->item(i)->checkState() == Qt::Checked;
    m.ColonnaNumeroRiga = ckNumeroRiga->isChecked();
    m.ColonnaCodice = ckCodice->isChecked();
    m.ColonnaCostoUnitario = ckCostoUnitario->isChecked();
    m.ColonnaCostoTotale = ckCostoTotale->isChecked();
    m.Orientamento = radOrientamento->ItemIndex();
    m.Percorso = cmbTipoStampa->currentIndex();
    // With no item chosen the index is -1, which as an unsigned 16-bit number would be 65535; max
    // turns it into 0, all manifolds.
    m.Collettore = static_cast<std::uint16_t>(std::max(0, radCollettore->ItemIndex()));
    m.ElencoMateriali = ckElencoMat->isChecked();
    m.CostoTotaleGenerale = ckCostoTotaleGenerale->isChecked();
    m.CelleCostoVuote = ckCelleCostoVuote->isChecked();
    m.DoveSchema = radDoveSchemaImpianto->ItemIndex();
}

// The menu entry and the choices must be in stato_ before Conferma runs, because the call passes
// it nothing but the printer.
void FormDlgStampa::ConfermaClick() {
    stato_.VoceMenu = static_cast<std::uint16_t>(std::max(0, radMenu->ItemIndex()));
    LeggiControlli();
    bool fatto = false;
    try {
        fatto = stato_.Conferma(stampante_);
    } catch (...) {
        // The progress page has no button in view at this point, so the menu comes back before the
        // exception goes on to the caller.
        MostraPagina(0);
        throw;
    }
    if (!fatto) {
        MostraPagina(0);
        return;
    }
    // The preview has nothing more to show here, so the dialog closes at once. The other paths
    // stay on the progress page, which now gets its two buttons.
    if (ConfigurLpt->StampaGenerali.Uscita == TformDlgStampa::PercorsoAnteprima) {
        accept();
        return;
    }
    lblStato->setText(QStringLiteral("Stampa terminata"));
    btnMenuStampa->show();
    btnEsci->show();
    adjustSize();
}

void FormDlgStampa::MostraPagina(int pagina) {
    if (Pagine->currentIndex() == pagina) return;
    // Taken before the size changes. Resizing keeps the top left corner, so the last line moves
    // the dialog by the shift of the centre: from (500, 400) to (450, 300) means 50 right and 100
    // down.
    const QPoint centro = geometry().center();
    // After the return above, page 1 can only be entered from the menu, so size() is the menu's
    // size, even one the user stretched. Going back restores it.
    if (pagina == 1) dimensioneMenu_ = size();
    // The hidden page does not count in the size: the progress page is a line and two buttons.
    for (int i = 0; i < Pagine->count(); ++i)
        Pagine->widget(i)->setSizePolicy(
            i == pagina ? QSizePolicy::Preferred : QSizePolicy::Ignored,
            i == pagina ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    Pagine->setCurrentIndex(pagina);
    if (pagina == 1) {
        adjustSize();
    } else if (dimensioneMenu_.isValid()) {
        resize(dimensioneMenu_);
    }
    // The dialog keeps its place on the screen.
    if (isVisible()) move(pos() + centro - geometry().center());
}

// The controls keep their choices, so the user can print again at once with the same ones.
void FormDlgStampa::MenuStampaClick() {
    MostraPagina(0);
    btnMenuStampa->hide();
    btnEsci->hide();
}

// 0 means nothing was done, 1 printed or written as RTF, 2 preview. It asks the state and not how
// the dialog was closed, so Esci and Annulla make no difference.
int FormDlgStampa::Risultato() const {
    if (!stato_.Eseguito) return 0;
    switch (ConfigurLpt->StampaGenerali.Uscita) {
    case TformDlgStampa::PercorsoStampante:
    case TformDlgStampa::PercorsoRtf:
        return 1;
    case TformDlgStampa::PercorsoAnteprima:
        return 2;
    default:
        return 0;
    }
}

// The dialog object outlives RunDialog, so Risultato can still read its state.
int EseguiMenuStampa(int n) {
    FormDlgStampa dlg(n);
    platform::qt::RunDialog(dlg);
    return dlg.Risultato();
}
