// The pipe-run page: the run's input data and results above, the manifolds at its two nodes
// with their balancing results below.

#include "ui/FormElabora.h"

#include "calc/CalcolaRete.h"
#include "calc/CalcoloTronco.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "model/Stringhe.h"
#include "model/Tronchi.h"
#include "model/Vocabolario.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/CellePagine.h"
#include "ui/ControlliPagina.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using controlli::Didascalia;
using controlli::Numero;
using controlli::Titolo;
using controlli::Valore;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Looks only among the notebook's direct children, so a deeper widget of the same name is not
// taken for the page. Gives null when there is none.
QWidget* Pagina(QStackedWidget* nbk, const char* nome) {
    return nbk->findChild<QWidget*>(QString::fromUtf8(nome), Qt::FindDirectChildrenOnly);
}

// The widget that holds a page's controls.
QWidget* Contenuto(QStackedWidget* nbk, const char* nome) {
    // Searches at any depth for the page name followed by "Contenuto". CreaPaginaTronco uses the
    // result untested, so the notebooks must be built before it runs.
    return nbk->findChild<QWidget*>(QString::fromUtf8(nome) + QStringLiteral("Contenuto"));
}

// A manifold table of the page, read-only, bound to one outlet list of the pipe run.
platform::qt::TabellaRecord* TabellaUscite(QWidget* padre, const char* nome, bool titoli) {
    auto* t = new platform::qt::TabellaRecord(padre);
    t->setObjectName(QString::fromUtf8(nome));
    // The order fixes the column numbers used elsewhere: kv, reg and DN are 4, 5 and 6, which
    // MostraTronco hides when the plant has no balancing.
    for (const char* c : {"nc", "portata", "dpc", "dpv", "kv", "reg", "DN"}) {
        platform::qt::ColonnaRecord colonna;
        colonna.Titolo = QString::fromUtf8(c);
        t->Modello().Colonne.push_back(colonna);
    }
    t->ApplicaLarghezze();
    // The second table stands below the first with the same columns, so it goes without titles.
    if (!titoli) t->horizontalHeader()->hide();
    t->setFocusPolicy(Qt::NoFocus);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    return t;
}

} // namespace

// Builds the upper half in nbk1 and the lower half in nbk3, then connects the tables to Tronchi.
// In the upper grid, r moves on with the last widget of each row.
void TFormElabora::CreaPaginaTronco() {
    QWidget* sopra = Contenuto(nbk1, "Tronco");
    auto* g = new QGridLayout(sopra);
    g->setContentsMargins(8, 6, 8, 6);
    g->setVerticalSpacing(4);
    int r = 0;
    g->addWidget(Titolo(sopra, QStringLiteral("TRONCO")), r, 0);
    tro_lbCO = Valore(sopra, "tro_lbCO", 90);
    tro_lbCO->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->addWidget(tro_lbCO, r++, 1);
    g->addWidget(Didascalia(sopra, QStringLiteral("tubo di")), r, 0);
    tro_cmbMAT = new QComboBox(sopra);
    tro_cmbMAT->setObjectName(QStringLiteral("tro_cmbMAT"));
    // This order decides the combo index of each material, so it has to agree with IndiceMateriale
    // and LetteraMateriale, which convert between index and stored letter.
    for (int codice : {1000, 1002, 1001}) tro_cmbMAT->addItem(Q(DescrizioneCodice(codice)));
    g->addWidget(tro_cmbMAT, r++, 1);
    g->addWidget(Didascalia(sopra, QStringLiteral("leq (andata + ritorno) [m]")), r, 0);
    tro_fldLeq = Numero(sopra, "tro_fldLeq", "########.##", 90);
    g->addWidget(tro_fldLeq, r++, 1);
    g->addWidget(Didascalia(sopra, QStringLiteral("Altre leq [m]")), r, 0);
    tro_fldAltreLeq = Numero(sopra, "tro_fldAltreLeq", "########.##", 90);
    g->addWidget(tro_fldAltreLeq, r++, 1);
    g->addWidget(Didascalia(sopra, QStringLiteral("eventuale kv")), r, 0);
    tro_fldUltKv = Numero(sopra, "tro_fldUltKv", "########.##", 90);
    g->addWidget(tro_fldUltKv, r++, 1);
    g->addWidget(Didascalia(sopra, QStringLiteral("portata (l/h)")), r, 0);
    tro_lbpPortata = Valore(sopra, "tro_lbpPortata", 90);
    g->addWidget(tro_lbpPortata, r++, 1);
    g->addWidget(Didascalia(sopra, QStringLiteral("DI (mm)")), r, 0);
    tro_lbpDI = Valore(sopra, "tro_lbpDI", 90);
    // r stays put here because the DI button shares this row, in column 2.
    g->addWidget(tro_lbpDI, r, 1);
    btnInDITronco = new QToolButton(sopra);
    btnInDITronco->setObjectName(QStringLiteral("btnInDITronco"));
    btnInDITronco->setText(QStringLiteral("DI"));
    btnInDITronco->setEnabled(false);
    g->addWidget(btnInDITronco, r++, 2, Qt::AlignLeft);
    g->addWidget(Didascalia(sopra, QStringLiteral("dp")), r, 0);
    tro_lbpDP = Valore(sopra, "tro_lbpDP", 90);
    g->addWidget(tro_lbpDP, r, 1);
    lbUmisDpTronco = Didascalia(sopra, {}, "lbUmisDpTronco");
    g->addWidget(lbUmisDpTronco, r++, 2);
    g->setColumnStretch(3, 1);
    // r is now 8, the first row after the eight in use (0 to 7). Giving it the stretch keeps the
    // controls together at the top.
    g->setRowStretch(r, 1);

    QWidget* sotto = Contenuto(nbk3, "Tronco");
    auto* h = new QGridLayout(sotto);
    h->setContentsMargins(8, 6, 8, 6);
    h->setVerticalSpacing(4);
    tro_lbN1 = Titolo(sotto, {});
    tro_lbN1->setObjectName(QStringLiteral("tro_lbN1"));
    h->addWidget(tro_lbN1, 0, 0);
    h->addWidget(Didascalia(sotto, QStringLiteral("dp")), 0, 1);
    tro_lbpDpIniziale = Valore(sotto, "tro_lbpDpIniziale");
    h->addWidget(tro_lbpDpIniziale, 0, 2);
    tableTRO1 = TabellaUscite(sotto, "tableTRO1", true);
    h->addWidget(tableTRO1, 1, 0, 1, 4);
    tro_lbN2 = Titolo(sotto, {});
    tro_lbN2->setObjectName(QStringLiteral("tro_lbN2"));
    h->addWidget(tro_lbN2, 2, 0);
    h->addWidget(Didascalia(sotto, QStringLiteral("dp")), 2, 1);
    tro_lbpDpfinale = Valore(sotto, "tro_lbpDpfinale");
    h->addWidget(tro_lbpDpfinale, 2, 2);
    tableTRO2 = TabellaUscite(sotto, "tableTRO2", false);
    h->addWidget(tableTRO2, 3, 0, 1, 4);
    auto* note = new QWidget(sotto);
    auto* n = new QVBoxLayout(note);
    n->addWidget(
        Didascalia(note, QStringLiteral("dpc: dp collettore (senza valvola bilanciamento)")));
    n->addWidget(Didascalia(note, QStringLiteral("dpv: dp eventuale valvola di bilanciamento")));
    n->addWidget(
        Didascalia(note, QStringLiteral("(con valvola bilanciamento nel caso tutta aperta)")));
    n->addStretch();
    h->addWidget(note, 1, 4, 3, 1);
    h->setColumnStretch(3, 1);
    h->setColumnStretch(5, 1);
    // Room for the three manifolds a node can hold.
    for (auto* t : {tableTRO1, tableTRO2}) {
        // With both scroll bars off, the table must be wide enough for all seven columns, plus 4
        // pixels of margin.
        int larghezza = 4;
        for (int c = 0; c < 7; ++c) larghezza += t->Larghezza(c);
        t->setMinimumWidth(larghezza);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // isHidden reports the explicit hide made in TabellaUscite, so it is right even before the
        // window is shown. Only the first table adds a header height.
        const int titolo =
            t->horizontalHeader()->isHidden() ? 0 : t->horizontalHeader()->sizeHint().height();
        // With rows of 20 pixels and no header, this gives 3 * 20 + 4 = 64.
        t->setFixedHeight(titolo + 3 * t->verticalHeader()->defaultSectionSize() + 4);
    }

    // The tables read the outlets the pipe run holds.
    tableTRO1->Modello().Righe = [] { return Tronchi ? Tronchi->NumeroUsciteNodoFinale : 0; };
    // Network results of an earlier calculation are not shown as the plant's.
    auto reteSuperata = [] { return Impianto && RisultatiReteSuperati(Impianto->DatiImpianto); };
    tableTRO1->Modello().Testo = [this, reteSuperata](int r, int c) {
        return CellePagine::Uscita(Tronchi->UsciteNodoFinale.at(r), c, MascheraDp, reteSuperata());
    };
    tableTRO1->Modello().Rosso = [](int r, int c) {
        return CellePagine::UscitaRossa(Tronchi->UsciteNodoFinale.at(r), c);
    };
    tableTRO2->Modello().Righe = [] { return Tronchi ? Tronchi->NumeroUsciteNodo : 0; };
    tableTRO2->Modello().Testo = [this, reteSuperata](int r, int c) {
        return CellePagine::Uscita(Tronchi->UsciteNodo.at(r), c, MascheraDp, reteSuperata());
    };
    tableTRO2->Modello().Rosso = [](int r, int c) {
        return CellePagine::UscitaRossa(Tronchi->UsciteNodo.at(r), c);
    };

    // The numeric fields whose modified mark RegistraTronco clears after writing. The material
    // combo is not among them.
    campiTronco_ = {tro_fldLeq, tro_fldAltreLeq, tro_fldUltKv};
}

// With modo 1 the input fields and the material are filled from the record; with other values only
// the results are refreshed and typed text stays. The record must already hold the selected run.
void TFormElabora::MostraTronco(int modo) {
    if (!Tronchi) return;
    const RecTronco& t = Tronchi->RecTronco;
    MostraErroreCalcolo(t.CodiceErroreTronco, 2);
    // The bare number is a fallback: MostraTabelleTronco, called below, replaces it with the full
    // caption when a branch is selected.
    tro_lbCO->setText(Q(CellePagine::NumeroNodo(t.NumeroTronco)));
    if (modo == 1) {
        tro_fldLeq->ImpostaTesto(Q(FormattaNumero("########.##", t.Leq)));
        tro_fldAltreLeq->ImpostaTesto(Q(FormattaNumero("########.##", t.AltreLeq)));
        tro_fldUltKv->ImpostaTesto(Q(FormattaNumero("########.##", t.Kv)));
        // The step through unsigned char prevents sign extension where char is signed: byte 0xE4
        // becomes 228, not 4294967268.
        tro_cmbMAT->setCurrentIndex(
            IndiceMateriale(static_cast<char32_t>(static_cast<unsigned char>(t.MaterialeTronco))));
    }
    // A value of an earlier calculation is not shown beside the data it did not come from: the
    // drop of a run in error, every run's results when a manifold stopped the plant's
    // calculation before the runs, the node drops when it stopped before the network.
    const DatiImpianto* d = Impianto ? &Impianto->DatiImpianto : nullptr;
    // Without a plant neither flag is set, so nothing is blanked as outdated.
    const bool tronchiSuperati = d && RisultatiTronchiSuperati(*d);
    const bool reteSuperata = d && RisultatiReteSuperati(*d);
    const std::int16_t codice = t.CodiceErroreTronco;
    // Blank when the results are outdated or the run's error code leaves no current diameter. An
    // "i" after the number marks a forced diameter.
    tro_lbpDI->setText(tronchiSuperati || !DiametroTroncoCorrente(codice)
                           ? QString()
                           : Q(FormattaNumero("#####", t.DITronco) +
                               (t.FlagTronco & RecTronco::FlagDiametroForzato ? "i" : "")));
    // The flow depends only on the outdated flag; an error code on the run does not hide it.
    tro_lbpPortata->setText(tronchiSuperati ? QString()
                                            : Q(FormattaNumero("#######", t.PortataTronco)));
    // The stored drop is divided by FattorePressione to reach the displayed unit, as are the node
    // drops below; MascheraDp must suit that same unit.
    tro_lbpDP->setText(tronchiSuperati || !PerditaTroncoCorrente(codice)
                           ? QString()
                           : Q(FormattaNumero(MascheraDp, t.DpTronco / FattorePressione)));
    const NodoSchema* iniziale = Schema ? Schema->NodoSelezionato : nullptr;
    const NodoSchema* finale = nullptr;
    // IndiceRamo counts from 1, so branch 1 is Rami[0]. Schema needs no test of its own, since
    // iniziale can be non-null only when Schema exists. Out of range, finale stays null and its
    // drop is blank.
    if (iniziale && Schema->IndiceRamo >= 1 && Schema->IndiceRamo <= iniziale->Rami.size())
        finale = iniziale->Rami[Schema->IndiceRamo - 1u]->Figlio;
    // The names cross over here: the page calls "finale" the selected node, which the schematic
    // holds as the parent, and "iniziale" the child at the branch's far end. Labels, drops and
    // tables all follow this, so change them together.
    tro_lbpDpfinale->setText(
        iniziale && !reteSuperata
            ? Q(FormattaNumero(MascheraDp, iniziale->PerditaCarico / FattorePressione))
            : QString());
    tro_lbpDpIniziale->setText(
        finale && !reteSuperata
            ? Q(FormattaNumero(MascheraDp, finale->PerditaCarico / FattorePressione))
            : QString());
    // Must come before Ricarica, because the tables' callbacks take their rows from the outlet
    // lists in Tronchi.
    Tronchi->CopiaUsciteNodo();
    const bool valvole = Impianto && Impianto->DatiImpianto.Bilanciamento != 0;
    for (auto* tabella : {tableTRO1, tableTRO2}) {
        // Columns 4 to 6 describe the balancing valve and are hidden when Bilanciamento is 0.
        for (int c = 4; c <= 6; ++c) tabella->setColumnHidden(c, !valvole);
        tabella->Modello().Ricarica();
    }
    MostraTabelleTronco();
    // The pages come to the front only once filled; if one is not found, its notebook stays where
    // it is.
    if (QWidget* p = Pagina(nbk1, "Tronco")) nbk1->setCurrentWidget(p);
    if (QWidget* p = Pagina(nbk3, "Tronco")) nbk3->setCurrentWidget(p);
}

// Writes the captions that depend on the label switch. The schematic's label button calls it
// directly as well as MostraTronco, so it checks the selection for itself and changes nothing
// unless a valid branch is selected.
void TFormElabora::MostraTabelleTronco() {
    if (!Schema || Schema->TipoSelezione != TC_SCHEMA_BASE::SelezioneRamo || !Tronchi) return;
    const NodoSchema* iniziale = Schema->NodoSelezionato;
    if (!iniziale || Schema->IndiceRamo < 1 || Schema->IndiceRamo > iniziale->Rami.size()) return;
    const NodoSchema* finale = iniziale->Rami[Schema->IndiceRamo - 1u]->Figlio;
    const int nIniziale = iniziale->Numero;
    // A branch without a child node passes 0 as its number.
    const int nFinale = finale ? finale->Numero : 0;
    if (Schema->Etichette) {
        tro_lbN1->setText(Q(CellePagine::NumeroNodo(nFinale)));
        tro_lbN2->setText(Q(CellePagine::NumeroNodo(nIniziale)));
    } else {
        tro_lbN1->setText(QStringLiteral("iniziale"));
        tro_lbN2->setText(QStringLiteral("finale"));
    }
    tro_lbCO->setText(
        Q(CellePagine::DidascaliaTronco(Tronchi->RecTronco.NumeroTronco, nIniziale, nFinale)));
}

// Moves the page's input into the run's record and, with scrivi, on to the file. corrente chooses
// the present selection or the previous one, so a run can still be stored after the selection has
// moved on. Nothing happens when the page was not modified.
void TFormElabora::RegistraTronco(bool corrente, bool scrivi) {
    if (!Tronchi || !Schema || !VideataModificata(corrente)) return;
    NodoSchema* nodo = corrente ? Schema->NodoSelezionato : Schema->NodoSelezionatoPrecedente;
    const std::uint8_t ramo = corrente ? Schema->IndiceRamo : Schema->IndiceRamoPrecedente;
    // The range is checked before ramo - 1 is used as an index below; a ramo of 0 would otherwise
    // wrap round.
    if (!nodo || ramo < 1 || ramo > nodo->Rami.size()) return;
    RecTronco& t = Tronchi->RecTronco;
    for (auto [campo, valore] :
         {std::pair{tro_fldLeq, &t.Leq}, std::pair{tro_fldAltreLeq, &t.AltreLeq},
          std::pair{tro_fldUltKv, &t.Kv}}) {
        // Only what the user typed: the text is rounded by the mask.
        if (campo->Memorizza(*valore)) continue;
        // Reached only when Memorizza refuses the text: the user is told why, the field shows the
        // record's value again, and the loop goes on with the remaining fields.
        Segnala(campo->Motivo());
        campo->ImpostaTesto(Q(FormattaNumero("########.##", *valore)));
    }
    // An index of -1 means no material is chosen, and the stored letter is kept.
    if (tro_cmbMAT->currentIndex() >= 0)
        t.MaterialeTronco = static_cast<char>(LetteraMateriale(tro_cmbMAT->currentIndex()));
    if (scrivi) {
        // The branch supplies the record position, so nodo and ramo must belong to the run held in
        // RecTronco. The modified marks are cleared only here: with scrivi false the fields still
        // count as changed.
        Tronchi->ScriviTronco(nodo->Rami[ramo - 1u]->RecordTronco);
        for (auto* c : campiTronco_) c->AzzeraModifica();
    }
}
