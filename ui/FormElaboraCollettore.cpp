// The manifold pages: the header with the node-manifold pipe and the manifold type panels,
// the branch table of a standard manifold, the ring and ring-branch tables of a ring
// manifold, their keys and commands, and the description panel of the current branch.

#include "ui/FormElabora.h"

#include "calc/CalcoloCollettore.h"
#include "calc/ErroriCalcolo.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/CorpoCS.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Lavagna.h"
#include "model/Schema.h"
#include "model/Stringhe.h"
#include "model/Vocabolario.h"
#include "platform/Command.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/CellePagine.h"
#include "ui/ControlliPagina.h"
#include "ui/Form1.h"
#include "ui/FormToolParzialiDerivazione.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using controlli::Didascalia;
using controlli::Numero;
using controlli::Titolo;
using controlli::Valore;
using platform::qt::ColonnaRecord;
using platform::qt::TabellaRecord;
using Tipo = ColonnaRecord::Tipo;

// Reads the bytes as UTF-8, the encoding that toStdString writes when RegistraCollettore brings
// typed texts back, so accented letters survive the round trip.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The search stops at the direct children of the stack, so a control deeper inside a page cannot
// be taken for a page by its name. Both nbk1 and nbk3 are asked for a page called "Deriv": the
// stack passed in decides which one is meant. The result is null when no child has that name.
QWidget* Pagina(QStackedWidget* nbk, const char* nome) {
    return nbk->findChild<QWidget*>(QString::fromUtf8(nome), Qt::FindDirectChildrenOnly);
}

// The widget that holds a page's controls.
QWidget* Contenuto(QStackedWidget* nbk, const char* nome) {
    // This search goes through all levels, as opposed to Pagina, because the holder may be nested
    // inside the page. The object name is built from the page name: "Deriv" looks for
    // "DerivContenuto".
    return nbk->findChild<QWidget*>(QString::fromUtf8(nome) + QStringLiteral("Contenuto"));
}

// The base for the other column helpers. Used by itself it leaves Genere at its default, and the
// tables below use it so for the row number and the result columns, which have no branch in the
// write callbacks.
ColonnaRecord Sola(const char* titolo, int larghezza, const char* unita = "") {
    ColonnaRecord c;
    c.Titolo = QString::fromUtf8(titolo);
    c.Unita = QString::fromUtf8(unita);
    c.Larghezza = larghezza;
    return c;
}

// The character count travels with the column. For the emitter code it is 4, the same length that
// Selezionacorposcaldante1Click copies from the archive pick, so typed and picked codes agree.
ColonnaRecord Testo(const char* titolo, int larghezza, int caratteri) {
    ColonnaRecord c = Sola(titolo, larghezza);
    c.Genere = Tipo::Testo;
    c.Caratteri = caratteri;
    return c;
}

ColonnaRecord Num(const char* titolo, int larghezza, const char* maschera, const char* unita = "") {
    ColonnaRecord c = Sola(titolo, larghezza, unita);
    c.Genere = Tipo::Numero;
    c.Maschera = maschera;
    return c;
}

// The maximum must stay within what a std::uint8_t holds, because the write callbacks cast the
// number to that type. The two limits in use, 99 and 9, also match the digits of their masks.
ColonnaRecord Byte(const char* titolo, int larghezza, const char* maschera, double massimo) {
    ColonnaRecord c = Num(titolo, larghezza, maschera);
    c.Intervallo = true;
    c.Massimo = massimo;
    return c;
}

// The columns have to be in the model before ApplicaLarghezze runs, since the widths come from
// them. The parent owns the table, so the pointer returned is not to be deleted. With righeIntere
// a click selects the entire row, otherwise the single cell.
TabellaRecord* NuovaTabella(QWidget* padre, const char* nome, std::vector<ColonnaRecord> colonne,
                            bool righeIntere) {
    auto* t = new TabellaRecord(padre);
    t->setObjectName(QString::fromUtf8(nome));
    t->Modello().Colonne = std::move(colonne);
    t->ApplicaLarghezze();
    t->setSelectionBehavior(righeIntere ? QAbstractItemView::SelectRows
                                        : QAbstractItemView::SelectItems);
    return t;
}

// Accepts the main Enter key and the one on the keypad. Shift does not prevent the match; Ctrl or
// Alt does, which leaves those combinations free for other uses.
bool Invio(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// The modifiers are compared for equality, not tested as a bit, so Ctrl+Shift+N is not taken for
// Ctrl+N.
bool Ctrl(const QKeyEvent* e, int tasto) {
    return e->key() == tasto && e->modifiers() == Qt::ControlModifier;
}

} // namespace

// --- Building ---

void TFormElabora::CreaPaginaCollettore() {
    // Builds the upper page as one grid: rows 0 to 3 hold the header fields, row 4 the pipe panel,
    // row 5 the type panel. The page holder must already exist in nbk1, because it is found by
    // name and becomes the parent of the layout and the controls.
    QWidget* sopra = Contenuto(nbk1, "Deriv");
    auto* g = new QGridLayout(sopra);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(3);
    g->addWidget(Didascalia(sopra, QStringLiteral("Co")), 0, 0);
    lbCoCT = Valore(sopra, "lbCoCT", 36);
    g->addWidget(lbCoCT, 0, 1);
    fldNCT = controlli::Testo(sopra, "fldNCT", 4);
    fldNCT->setMaximumWidth(50);
    g->addWidget(fldNCT, 0, 2);
    g->addWidget(Didascalia(sopra, QStringLiteral("Descriz.")), 1, 0);
    fldDescrizCT = controlli::Testo(sopra, "fldDescrizCT", 50);
    fldDescrizCT->setMinimumWidth(60);
    g->addWidget(fldDescrizCT, 1, 1, 1, 4);
    g->addWidget(Didascalia(sopra, QStringLiteral("Dpi")), 2, 0);
    fldDpiCT = Numero(sopra, "fldDpiCT", "######", 60);
    g->addWidget(fldDpiCT, 2, 1, 1, 2);
    lbUmisDpiCT = Didascalia(sopra, {}, "lbUmisDpiCT");
    g->addWidget(lbUmisDpiCT, 2, 3);
    g->addWidget(Didascalia(sopra, QStringLiteral("Portata (l/h):")), 3, 0, 1, 2);
    lbPortataCT = Valore(sopra, "lbPortataCT", 60);
    g->addWidget(lbPortataCT, 3, 2);
    lbUmisPotCT = Didascalia(sopra, {}, "lbUmisPotCT");
    g->addWidget(lbUmisPotCT, 3, 3);
    lbPotenzaCT = Valore(sopra, "lbPotenzaCT", 60);
    g->addWidget(lbPotenzaCT, 3, 4);

    // The node-manifold pipe.
    PanelNodo = new QFrame(sopra);
    PanelNodo->setObjectName(QStringLiteral("PanelNodo"));
    PanelNodo->setFrameShape(QFrame::StyledPanel);
    auto* n = new QGridLayout(PanelNodo);
    n->setContentsMargins(4, 2, 4, 2);
    n->setVerticalSpacing(2);
    n->addWidget(Titolo(PanelNodo, QStringLiteral("NODO-COL:")), 0, 0);
    lbCoCt2 = Valore(PanelNodo, "lbCoCt2", 36);
    n->addWidget(lbCoCt2, 0, 1);
    lbCoNodo = Valore(PanelNodo, "lbCoNodo", 30);
    n->addWidget(lbCoNodo, 0, 2);
    // Makes a caption in the given column and its value in the next one, and stores the value
    // label in the member passed by reference. Both widgets also enter nodoTipoG_, the list that
    // MostraTipoCollettore hides for type G, so a new pair follows that rule without further code.
    auto coppia = [&](int riga, const QString& testo, QLabel*& valore, const char* nome,
                      int colonna) {
        QLabel* d = Didascalia(PanelNodo, testo);
        valore = Valore(PanelNodo, nome, 44);
        n->addWidget(d, riga, colonna);
        n->addWidget(valore, riga, colonna + 1);
        nodoTipoG_.push_back(d);
        nodoTipoG_.push_back(valore);
    };
    coppia(1, QStringLiteral("leq (m):"), lbLeqNodo, "lbLeqNodo", 0);
    coppia(1, QStringLiteral("Tubo di:"), lbM_Nodo, "lbM_Nodo", 2);
    coppia(2, QStringLiteral("di (mm):"), lbDiNodo, "lbDiNodo", 0);
    coppia(2, QStringLiteral("Valvola:"), lbVal_Nodo, "lbVal_Nodo", 2);
    lbDptUmisNodo = Didascalia(PanelNodo, {}, "lbDptUmisNodo");
    lbDptNodo = Valore(PanelNodo, "lbDptNodo", 44);
    n->addWidget(lbDptUmisNodo, 3, 0);
    n->addWidget(lbDptNodo, 3, 1);
    btnInDINodo = new QToolButton(PanelNodo);
    btnInDINodo->setObjectName(QStringLiteral("btnInDINodo"));
    btnInDINodo->setText(QStringLiteral("DI"));
    btnInDINodo->setEnabled(false);
    n->addWidget(btnInDINodo, 3, 2);
    // The pressure row is built by hand, because its caption needs a member of its own, so it is
    // added to the list here. The panel heading and the two numbers beside it stay out of the list
    // and remain visible for type G.
    nodoTipoG_.insert(nodoTipoG_.end(), {lbDptUmisNodo, lbDptNodo, btnInDINodo});
    lbVal_Nodo->setMinimumWidth(90);
    g->addWidget(PanelNodo, 4, 0, 1, 5);

    // The manifold type with its equipment picture.
    panTipoCT = new QFrame(sopra);
    panTipoCT->setObjectName(QStringLiteral("panTipoCT"));
    panTipoCT->setFrameShape(QFrame::StyledPanel);
    auto* t = new QGridLayout(panTipoCT);
    t->setContentsMargins(4, 2, 4, 2);
    btnSceltaTipoCT = new QToolButton(panTipoCT);
    btnSceltaTipoCT->setObjectName(QStringLiteral("btnSceltaTipoCT"));
    btnSceltaTipoCT->setMinimumWidth(28);
    btnSceltaTipoCT->setEnabled(false);
    t->addWidget(btnSceltaTipoCT, 0, 0);
    lbCollettore = Didascalia(panTipoCT, {}, "lbCollettore");
    // The longer type texts ("Nessun collettore; ...") wrap instead of widening the page.
    lbCollettore->setWordWrap(true);
    t->addWidget(lbCollettore, 0, 1);
    LabelVA = Didascalia(panTipoCT, QStringLiteral("VA"), "LabelVA");
    t->addWidget(LabelVA, 1, 0);
    lbVA = Didascalia(panTipoCT, {}, "lbVA");
    t->addWidget(lbVA, 1, 1);
    // The size is fixed because MostraTipoCollettore scales the picture to the size of this label;
    // a label that grew with its content would make the two depend on each other.
    ImageEquipaggioCT = new QLabel(panTipoCT);
    ImageEquipaggioCT->setObjectName(QStringLiteral("ImageEquipaggioCT"));
    ImageEquipaggioCT->setFixedSize(96, 64);
    ImageEquipaggioCT->setAlignment(Qt::AlignCenter);
    t->addWidget(ImageEquipaggioCT, 0, 2, 2, 1);
    t->setColumnStretch(1, 1);
    g->addWidget(panTipoCT, 5, 0, 1, 5);
    g->setColumnStretch(4, 1);
    // Row 6 holds nothing: it takes the spare height and keeps the panels together at the top.
    g->setRowStretch(6, 1);

    // The description of the current branch's emitter and valve.
    auto* d = new QGridLayout(panDescriCS);
    // panDescriCS is not created in this method, so it must exist before the call. The stretch
    // factors below share the spare width 3 to 2 between the emitter text and the valve text.
    d->setContentsMargins(4, 0, 4, 0);
    d->setVerticalSpacing(0);
    d->addWidget(Didascalia(panDescriCS, QStringLiteral("CS")), 0, 0);
    d->addWidget(Didascalia(panDescriCS, QStringLiteral("Val")), 0, 2);
    lbDescriCoCS = Valore(panDescriCS, "lbDescriCoCS", 50);
    lbDescriCoCS->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    d->addWidget(lbDescriCoCS, 1, 0);
    lbDescriCS = Didascalia(panDescriCS, {}, "lbDescriCS");
    lbDescriCS->installEventFilter(this);
    d->addWidget(lbDescriCS, 1, 1);
    lbCoVal = Valore(panDescriCS, "lbCoVal", 30);
    d->addWidget(lbCoVal, 1, 2);
    lbDescriVal = Didascalia(panDescriCS, {}, "lbDescriVal");
    d->addWidget(lbDescriVal, 1, 3);
    d->setColumnStretch(1, 3);
    d->setColumnStretch(3, 2);

    // The tables come last, since their cell callbacks end in MostraCorpoScaldante, which writes
    // to the description labels made just above.
    CreaTabelleCollettore();
}

// Builds the three tables and ties them to the records through callbacks. The position of a column
// in these lists is a contract: the callbacks, TastoTabella, MostraCollettore, AdattaColonne and
// the emitter pick all use column numbers. Adding a column in the middle means shifting the
// numbers in all those places.
void TFormElabora::CreaTabelleCollettore() {
    QWidget* deriv = Contenuto(nbk3, "Deriv");
    tableInputDE =
        NuovaTabella(deriv, "tableInputDE",
                     {Sola("Nr", 30), Testo("N", 31, 2), Testo("descrizione", 62, 50),
                      Num("ta", 33, "###.#", "°C"), Num("potenza", 58, "######", "W"),
                      Num("leq", 43, "###.#", "m"), Testo("Cs", 42, 4), Byte("Val", 33, "99", 99),
                      Sola("port.", 45, "l/h"), Sola("di", 31, "mm"), Sola("PNom.", 65, "W"),
                      Sola("Ne", 41), Sola("lcs", 45, "m"), Sola("reg", 35)},
                     true);
    auto* l = new QVBoxLayout(deriv);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(tableInputDE);

    QWidget* anello = Contenuto(nbk3, "Anello");
    // Columns 1 and 2 are typed; from column 3, the diameter, to column 6 the cells hold results.
    // This table selects single cells, the two branch tables entire rows.
    tableAnelli =
        NuovaTabella(anello, "tableAnelli",
                     {Sola("Co", 30), Testo("Anelli", 293, 50), Num("leq", 50, "##.#"),
                      Sola("DI", 45), Sola("reg", 44), Sola("port.", 61), Sola("pot.", 78)},
                     false);
    TableDerivAnelli = NuovaTabella(
        anello, "TableDerivAnelli",
        {Sola("Co", 28), Testo("N", 30, 2), Testo("Derivazioni", 188, 50), Num("ta", 37, "##.#"),
         Num("potenza", 59, "#####"), Testo("CS", 44, 4), Byte("Val", 32, "9", 9),
         Sola("PNom.", 44), Sola("Ne", 42), Sola("lcs", 41), Sola("ti", 53)},
        true);
    // The splitter takes over both tables as children and lets the user share the height between
    // the rings above and the branches of the ring shown below.
    auto* divisore = new QSplitter(Qt::Vertical, anello);
    divisore->addWidget(tableAnelli);
    divisore->addWidget(TableDerivAnelli);
    auto* la = new QVBoxLayout(anello);
    la->setContentsMargins(0, 0, 0, 0);
    la->addWidget(divisore);

    // The tables read and write the records of the manifold in memory.
    auto attivo = [this] { return Tag == TForm1::TagElabora; };
    auto& de = tableInputDE->Modello();
    // Reports rows only while the window is in its calculation state and the job is a standard
    // manifold. The ring tables test the opposite, so the two kinds never show rows together and
    // the inactive one does not ask for records of the other.
    de.Righe = [this, attivo] {
        return attivo() && !JobAnelli() ? static_cast<int>(Collettore->Derivazioni.size()) : 0;
    };
    // A calculation stopped before the branches leaves no results of the data shown: the
    // result cells stay empty, a branch's own error still shows.
    de.Testo = [](int r, int c) {
        // The record is looked up anew at each call instead of being kept, because inserting or
        // deleting a branch can move the elements of the vector. A row outside the list makes at()
        // throw rather than read foreign memory.
        const DerivazioneCollettore& d = Collettore->Derivazioni.at(r);
        if (c >= 8 && d.CodiceErrore == 0 &&
            CalcoloFermatoPrimaDeiRisultati(Collettore->DatiCollettore.CodiceErrore))
            return std::string();
        return CellePagine::Derivazione(d, r + 1, c);
    };
    de.TestoModifica = [](int r, int c) {
        const DerivazioneCollettore& d = Collettore->Derivazioni.at(r);
        // The power is edited in the job's units.
        if (c == 4) return StrPulisci(FormattaNumero("######", d.Potenza * FattorePotenza), 2);
        return StrPulisci(CellePagine::Derivazione(d, r + 1, c), 2);
    };
    de.Rosso = [](int r, int c) {
        return CellePagine::DerivazioneRossa(Collettore->Derivazioni.at(r), c);
    };
    de.ScriviTesto = [](int r, int c, const std::string& s) {
        // A column with no test here is silently ignored, so a new text column needs its own line
        // to be stored. The same holds for the number callbacks.
        DerivazioneCollettore& d = Collettore->Derivazioni.at(r);
        if (c == 1) d.Etichetta = s;
        if (c == 2) d.Descrizione = s;
        if (c == 6) d.CodiceCorpo = s;
    };
    de.ScriviNumero = [](int r, int c, double v) {
        DerivazioneCollettore& d = Collettore->Derivazioni.at(r);
        if (c == 3) d.TemperaturaAmbiente = v;
        if (c == 4) d.Potenza = v / FattorePotenza;
        if (c == 5) d.Lunghezza = v;
        // The fraction is dropped by the cast; the column limit of 99 keeps the value inside the
        // byte.
        if (c == 7) d.Valvola = static_cast<std::uint8_t>(v);
    };

    auto& an = tableAnelli->Modello();
    an.Righe = [this, attivo] {
        return attivo() && JobAnelli() ? static_cast<int>(ColAnello->Anelli.size()) : 0;
    };
    an.Testo = [](int r, int c) {
        const RecAnello& a = ColAnello->Anelli.at(r);
        // The same rule as for standard branches, with the results starting at column 3. The
        // calculation state is read from the ring header, while the error is that of the single
        // ring.
        if (c >= 3 && a.CodiceErrore == 0 &&
            CalcoloFermatoPrimaDeiRisultati(ColAnello->DatiColAnello.CodiceErrore))
            return std::string();
        return CellePagine::Anello(a, r + 1, c);
    };
    an.Rosso = [](int r, int c) { return CellePagine::AnelloRosso(ColAnello->Anelli.at(r), c); };
    an.ScriviTesto = [](int r, int c, const std::string& s) {
        if (c == 1) ColAnello->Anelli.at(r).TestoAnello = s;
    };
    an.ScriviNumero = [](int r, int c, double v) {
        if (c == 2) ColAnello->Anelli.at(r).Lunghezza = v;
    };

    // Gives the branches of the ring shown, or null when AnelloMostrato is 0 or beyond the rings.
    // The number counts from 1, so ring 3 reads Derivazioni at index 2; rings and branch lists
    // therefore have to stay parallel. Righe turns a null into 0 rows, and the cell callbacks rely
    // on that by using the pointer without a test.
    auto derivazioniMostrate = [this]() -> std::vector<DerivazioneAnello>* {
        if (AnelloMostrato < 1 || AnelloMostrato > ColAnello->Anelli.size()) return nullptr;
        return &ColAnello->Derivazioni.at(AnelloMostrato - 1u);
    };
    auto& da = TableDerivAnelli->Modello();
    da.Righe = [this, attivo, derivazioniMostrate] {
        const auto* lista = attivo() && JobAnelli() ? derivazioniMostrate() : nullptr;
        return lista ? static_cast<int>(lista->size()) : 0;
    };
    da.Testo = [derivazioniMostrate](int r, int c) {
        const DerivazioneAnello& d = derivazioniMostrate()->at(r);
        if (c >= 7 && d.CodiceErrore == 0 &&
            CalcoloFermatoPrimaDeiRisultati(ColAnello->DatiColAnello.CodiceErrore))
            return std::string();
        return CellePagine::DerivazioneAnello(d, r + 1, c);
    };
    da.TestoModifica = [derivazioniMostrate](int r, int c) {
        const DerivazioneAnello& d = derivazioniMostrate()->at(r);
        // The ring branches use the same power conversion as the standard ones; ScriviNumero below
        // divides by the same factor.
        if (c == 4) return StrPulisci(FormattaNumero("#####", d.Potenza * FattorePotenza), 2);
        return StrPulisci(CellePagine::DerivazioneAnello(d, r + 1, c), 2);
    };
    da.Rosso = [derivazioniMostrate](int r, int c) {
        return CellePagine::DerivazioneAnelloRossa(derivazioniMostrate()->at(r), c);
    };
    da.ScriviTesto = [derivazioniMostrate](int r, int c, const std::string& s) {
        DerivazioneAnello& d = derivazioniMostrate()->at(r);
        if (c == 1) d.Etichetta = s;
        if (c == 2) d.Descrizione = s;
        if (c == 5) d.CodiceCorpo = s;
    };
    da.ScriviNumero = [derivazioniMostrate](int r, int c, double v) {
        DerivazioneAnello& d = derivazioniMostrate()->at(r);
        if (c == 3) d.TemperaturaAmbiente = v;
        if (c == 4) d.Potenza = v / FattorePotenza;
        if (c == 6) d.Valvola = static_cast<std::uint8_t>(v);
    };

    // Behaviour common to the three tables. Modificato is set as soon as an edit begins, so
    // opening a cell and leaving it unchanged also marks the page. The key handler returns true
    // when it has dealt with the key.
    for (TabellaRecord* tabella : {tableInputDE, tableAnelli, TableDerivAnelli}) {
        tabella->Modello().Segnala = [this](const QString& s) { Segnala(s); };
        tabella->AlInizioModifica = [this] { Modificato = true; };
        tabella->AlTasto = [this, tabella](QKeyEvent* e) { return TastoTabella(tabella, e); };
    }
    // The description panel reads the emitter archive.
    tableInputDE->AlCambioCella = [this](int r, int) {
        // Table rows count from 0, the current branch from 1: the first row gives 1. The insert
        // and delete commands set the same number again from the active row before they use it.
        DerivazioneCorrente = static_cast<std::uint8_t>(r + 1);
        platform::RunCommand([this] {
            MostraCorpoScaldante();
            MostraParzialiRiga();
        });
    };
    TableDerivAnelli->AlCambioCella = [this](int r, int) {
        DerivazioneCorrente = static_cast<std::uint8_t>(r + 1);
        platform::RunCommand([this] { MostraCorpoScaldante(); });
    };
    tableAnelli->AlCambioCella = [this](int r, int) {
        AnelloCorrente = static_cast<std::uint8_t>(r + 1);
        // Moving between columns of the same ring leaves the lower table and its position alone.
        // Only a different ring reloads it, and code that needs a reload forces one by setting
        // AnelloMostrato to 0 first.
        if (AnelloCorrente != AnelloMostrato) {
            AggiornaDerivazioniAnello();
            MostraParzialiRiga();
        }
    };
    // Makes the right-click handler for one table from the number of its emitter column; the valve
    // column must be the next one to the right. With 6 for the standard table a click on column 6
    // picks an emitter and on column 7 a valve. Other columns do nothing.
    auto clickDestro = [this](TabellaRecord* tabella, int colonnaCorpo) {
        return [this, tabella, colonnaCorpo] {
            if (Avvio == -1) return;
            if (tabella->ColonnaAttiva() == colonnaCorpo)
                platform::RunCommand([this] { Selezionacorposcaldante1Click(); });
            else if (tabella->ColonnaAttiva() == colonnaCorpo + 1)
                platform::RunCommand([this] { Selezionavalvola1Click(false); });
        };
    };
    tableInputDE->AlClickDestro = clickDestro(tableInputDE, 6);
    TableDerivAnelli->AlClickDestro = clickDestro(TableDerivAnelli, 5);
    nbk3->installEventFilter(this);
    // Qt delivers the mouse events of the cell area to the viewport and not to the table itself,
    // so the filter has to be installed there.
    for (TabellaRecord* t : {tableInputDE, tableAnelli, TableDerivAnelli})
        t->viewport()->installEventFilter(this);
}

// Gives the description column of each table the width the others leave free, less 2 pixels, but
// never less than its own set width. With the others adding up to 532, a viewport of 700 gives 700
// - 532 - 2 = 166; a viewport of 500 would give -34, so the set width is kept and the table is
// wider than its view.
void TFormElabora::AdattaColonne() {
    auto resto = [](TabellaRecord* t, int colonna) {
        int altre = 0;
        const int colonne = static_cast<int>(t->Modello().Colonne.size());
        for (int i = 0; i < colonne; ++i)
            if (i != colonna) altre += t->Larghezza(i);
        const int larghezza = std::max(t->Larghezza(colonna), t->viewport()->width() - altre - 2);
        t->setColumnWidth(colonna, larghezza);
    };
    resto(tableInputDE, 2);
    resto(TableDerivAnelli, 2);
    resto(tableAnelli, 1);
}

// --- Showing and storing ---

void TFormElabora::MostraCollettore(int modo) {
    // With modo 1 the page is filled afresh from the records, typed fields included, and the
    // tables are reloaded. With other values only results, titles and the type and pipe panels are
    // refreshed, so text being typed in the header fields is not overwritten.
    const bool anelli = JobAnelli();
    // Both headers derive from TestataCollettore, and the casts give the two arms of the choice
    // one common type. The result is a reference to the record in memory, not a copy.
    TestataCollettore& h = anelli ? static_cast<TestataCollettore&>(ColAnello->DatiColAnello)
                                  : static_cast<TestataCollettore&>(Collettore->DatiCollettore);
    if (modo == 1) {
        lbCoCT->setText(Q(FormattaNumero("@##", h.NumeroCollettore)));
        fldNCT->setText(Q(h.Codice));
        fldNCT->setModified(false);
        fldDescrizCT->setText(Q(h.Descrizione));
        fldDescrizCT->setModified(false);
        // Pressure converts the opposite way to power: it is divided by its factor for display and
        // multiplied when stored. With a factor of 10 a stored 2000 shows as 200.
        fldDpiCT->ImpostaTesto(Q(FormattaNumero(MascheraDp, h.Dpi / FattorePressione)));
    }
    MostraTipoCollettore();
    // Results of an earlier calculation are not shown as the results of the data on the page.
    const bool superati = CalcoloFermatoPrimaDeiRisultati(h.CodiceErrore);
    // Unlike the header fields above, these two are results, so they are rewritten in every mode
    // and emptied when the calculation stopped early.
    lbPotenzaCT->setText(superati ? QString()
                                  : Q(FormattaNumero("######", h.Potenza * FattorePotenza)));
    lbPortataCT->setText(superati ? QString() : Q(FormattaNumero("######", h.Portata)));
    MostraErroreCalcolo(h.CodiceErrore, anelli ? 1 : 0);
    MostraNodo();
    const bool bilanciamento = h.Flag & TestataCollettore::FlagBilanciamento;
    if (anelli) {
        tableAnelli->Modello().Colonne[4].Titolo =
            bilanciamento ? QStringLiteral("*reg*") : QStringLiteral("reg");
        // Changing the title in Colonne only changes the data; this call passes it on to the
        // header.
        tableAnelli->Modello().AggiornaTitoli();
        if (modo == 1) {
            // Column 0 is the row number and takes no input, so the cursor goes to column 1 at the
            // lowest.
            const int colonna = std::max(1, tableAnelli->ColonnaAttiva());
            tableAnelli->Modello().Ricarica();
            // No ring has number 0, so setting the cell makes the cell callback load the branches.
            // If the callback does not do it, for instance because no change of cell is reported,
            // the test after it loads them.
            AnelloMostrato = 0;
            tableAnelli->ImpostaCella(AnelloCorrente - 1, colonna);
            if (AnelloMostrato != AnelloCorrente) AggiornaDerivazioniAnello();
        } else {
            // Only the result columns are refreshed: 3 to 6 for the rings, 7 to 10 for their
            // branches. The cursor and the typed columns stay untouched.
            tableAnelli->Modello().AggiornaColonne(3, 6);
            TableDerivAnelli->Modello().AggiornaColonne(7, 10);
        }
        nbk3->setCurrentWidget(Pagina(nbk3, "Anello"));
    } else {
        tableInputDE->Modello().Colonne[13].Unita =
            bilanciamento ? QStringLiteral("**") : QString();
        tableInputDE->Modello().AggiornaTitoli();
        if (modo == 1) {
            // The active row stays where it was, within the new branches.
            const int riga = std::max(0, tableInputDE->RigaAttiva());
            const int colonna = std::max(1, tableInputDE->ColonnaAttiva());
            tableInputDE->Modello().Ricarica();
            tableInputDE->ImpostaCella(riga, colonna);
        } else {
            tableInputDE->Modello().AggiornaColonne(8, 13);
        }
        // Brings the branch number back in line with the row that is active after the reload. With
        // no active row, -1 becomes row 0 and so branch 1.
        DerivazioneCorrente =
            static_cast<std::uint8_t>(std::max(0, tableInputDE->RigaAttiva()) + 1);
        nbk3->setCurrentWidget(Pagina(nbk3, "Deriv"));
    }
    nbk1->setCurrentWidget(Pagina(nbk1, "Deriv"));
    MostraCorpoScaldante();
    AdattaColonne();
}

// Moves the lower table to the current ring, keeping the column but starting at the first branch.
// AnelloMostrato has to be set before the reload, because the table callbacks pick their list by
// it; the other order would load the previous ring again. Updates are held back so that the
// intermediate state is not painted, and must be turned on again at the end.
void TFormElabora::AggiornaDerivazioniAnello() {
    const int colonna = std::max(1, TableDerivAnelli->ColonnaAttiva());
    AnelloMostrato = AnelloCorrente;
    TableDerivAnelli->setUpdatesEnabled(false);
    TableDerivAnelli->Modello().Ricarica();
    TableDerivAnelli->ImpostaCella(0, colonna);
    TableDerivAnelli->setUpdatesEnabled(true);
}

// Takes the header fields into the record in memory and, with scrivi, writes the record to the
// archive. With corrente false it works for the previously selected component, for use after the
// selection has moved on. Table cells need no copying here, since their callbacks write straight
// into the records.
void TFormElabora::RegistraCollettore(bool corrente, bool scrivi) {
    if (!VideataModificata(corrente) || !Schema) return;
    NodoSchema* nodo = corrente ? Schema->NodoSelezionato : Schema->NodoSelezionatoPrecedente;
    const std::uint8_t indice =
        corrente ? Schema->IndiceComponente : Schema->IndiceComponentePrecedente;
    // The component index counts from 1, so 0 means no component; the test also guards the
    // subtraction below, which would otherwise give an index of -1.
    if (!nodo || indice < 1 || indice > nodo->Componenti.size()) return;
    const bool anelli = JobAnelli();
    TestataCollettore& h = anelli ? static_cast<TestataCollettore&>(ColAnello->DatiColAnello)
                                  : static_cast<TestataCollettore&>(Collettore->DatiCollettore);
    h.NumeroImpianto = static_cast<std::int16_t>(ImpiantoCorrente);
    h.Codice = fldNCT->text().toStdString();
    h.Descrizione = fldDescrizCT->text().toStdString();
    // The pressure difference only when typed: its text is rounded by the mask. Stored without
    // writing (the single-element calculation), the header still holds what the field shows.
    if (!fldDpiCT->Memorizza(h.Dpi, [](double v) { return v * FattorePressione; })) {
        // A refused pressure does not stop the saving: the reason is reported, the field returns
        // to the value in the header, and the other data are still stored.
        Segnala(fldDpiCT->Motivo());
        fldDpiCT->ImpostaTesto(Q(FormattaNumero(MascheraDp, h.Dpi / FattorePressione)));
    }
    if (scrivi) {
        // The record number comes from the component in the scheme, not from the header, so the
        // data go to the component chosen by corrente.
        const std::int32_t k = nodo->Componenti[indice - 1u]->RecordCollettore;
        if (anelli)
            ColAnello->SalvaCollettore(k);
        else
            Collettore->Scrivi(k);
        // The marks are cleared only after the write. When scrivi is false they stay set, because
        // the typed values are then in memory but not yet in the archive.
        fldNCT->setModified(false);
        fldDescrizCT->setModified(false);
        fldDpiCT->AzzeraModifica();
    }
}

void TFormElabora::MostraNodo() {
    const TestataCollettore& h =
        JobAnelli() ? static_cast<const TestataCollettore&>(ColAnello->DatiColAnello)
                    : static_cast<const TestataCollettore&>(Collettore->DatiCollettore);
    lbCoCt2->setText(Q(FormattaNumero("@##", h.NumeroCollettore)));
    lbCoNodo->setText(Q(FormattaNumero("@#", h.NumeroNodo)));
    lbLeqNodo->setText(Q(FormattaNumero("###.#", h.LeqNodo)));
    // Only 'R' means copper; any other letter is shown as steel.
    lbM_Nodo->setText(h.MaterialeNodo == 'R' ? QStringLiteral("RAME") : QStringLiteral("ACCIAIO"));
    lbVal_Nodo->setText(Q(DescrizioneValvola(h.ValvolaNodo)));
    // Numbers, length, material and valve are input data and are already shown at this point. Only
    // the diameter and the pressure loss depend on the calculation, so they alone are emptied.
    if (CalcoloFermatoPrimaDeiRisultati(h.CodiceErrore)) {
        lbDiNodo->clear();
        lbDptNodo->clear();
        return;
    }
    // A diameter imposed by the user carries an "i": a forced 22 appears as "22i", a calculated
    // one as "22".
    lbDiNodo->setText(Q(FormattaNumero("###", h.DiametroNodo) +
                        (h.FlagNodo & TestataCollettore::FlagDiametroForzato ? "i" : "")));
    lbDptNodo->setText(Q(FormattaNumero(MascheraDp, h.PerditaNodo / FattorePressione)));
}

void TFormElabora::MostraTipoCollettore() {
    const bool anelli = JobAnelli();
    const TestataCollettore& h =
        anelli ? static_cast<const TestataCollettore&>(ColAnello->DatiColAnello)
               : static_cast<const TestataCollettore&>(Collettore->DatiCollettore);
    const char tipo = h.TipoCollettore;
    // The handled types are the letters A to I. With any other value the method leaves before it
    // touches the panel or the visibility of the pipe labels.
    if (tipo < 'A' || tipo > 'I') return;
    lbCollettore->setText(Q(DescrizioneTipoCollettore(static_cast<unsigned char>(tipo), anelli)));
    btnSceltaTipoCT->setText(QString(QChar::fromLatin1(tipo)));
    const bool g = tipo == 'G';
    lbVA->setText(Q(DescrizioneVersoCollettore(static_cast<unsigned char>(tipo),
                                               static_cast<unsigned char>(h.VersoAlimentazione))));
    LabelVA->setVisible(!g);
    // For type G the pipe has no data to show. The visibility is set both ways at each call, so
    // changing from G to another type brings the labels back.
    for (QWidget* w : nodoTipoG_) w->setVisible(!g);
    // The picture is data of the installation: a missing one leaves the place empty.
    const std::string nome =
        CellePagine::ImmagineEquipaggio(tipo, h.VersoAlimentazione, h.ValvolaNodo, anelli);
    // The name is appended directly to DIR_UTIL, so the folder text has to bring its own
    // separator. Without DriveTvl the bare file name is resolved.
    const std::string percorso =
        platform::ResolvePath((DriveTvl ? DriveTvl->DIR_UTIL : std::string()) + nome + ".bmp");
    QPixmap figura;
    if (platform::FileExists(percorso)) figura.load(Q(percorso), "BMP");
    // A null pixmap covers both cases, a file that does not exist and one that cannot be read as
    // BMP. Clearing is needed because the label would otherwise keep the picture of the previous
    // type.
    if (figura.isNull())
        ImageEquipaggioCT->clear();
    else
        ImageEquipaggioCT->setPixmap(figura.scaled(ImageEquipaggioCT->size(), Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation));
    // Records which picture was asked for, also when it could not be loaded and the label is
    // empty.
    ImageEquipaggioCT->setProperty("immagine", Q(nome));
}

// Describes the emitter and valve of the active row, taken from the table of the current kind of
// job. Every step that finds no archive, no ring or no such row leaves early, and the labels then
// keep their previous texts.
void TFormElabora::MostraCorpoScaldante() {
    if (!CorpoCS) return;
    const bool anelli = JobAnelli();
    std::string codice;
    std::uint8_t valvola = 0;
    if (anelli) {
        const int r = TableDerivAnelli->RigaAttiva();
        if (AnelloMostrato < 1 || AnelloMostrato > ColAnello->Anelli.size()) return;
        const auto& lista = ColAnello->Derivazioni.at(AnelloMostrato - 1u);
        if (r < 0 || r >= static_cast<int>(lista.size())) return;
        codice = lista[static_cast<std::size_t>(r)].CodiceCorpo;
        valvola = lista[static_cast<std::size_t>(r)].Valvola;
    } else {
        const int r = tableInputDE->RigaAttiva();
        if (r < 0 || r >= static_cast<int>(Collettore->Derivazioni.size())) return;
        codice = Collettore->Derivazioni[static_cast<std::size_t>(r)].CodiceCorpo;
        valvola = Collettore->Derivazioni[static_cast<std::size_t>(r)].Valvola;
    }
    const char tipo = anelli ? ColAnello->DatiColAnello.TipoCollettore
                             : Collettore->DatiCollettore.TipoCollettore;
    const TestiCorpoScaldante t = DescriviCorpoScaldante(*CorpoCS, codice, valvola, anelli, tipo);
    lbDescriCoCS->setText(Q(t.Codice));
    lbDescriCS->setText(Q(t.Testo));
    lbCoVal->setText(Q(t.CodiceValvola));
    lbDescriVal->setText(Q(t.DescrizioneValvola));
}

// --- Keys and commands ---

bool TFormElabora::TastoTabella(TabellaRecord* tabella, QKeyEvent* e) {
    // Returns true when the key has been used up and false when the table should treat it in its
    // own way. Commands that change the structure run through RunCommand, while simple cursor
    // moves are done directly.
    const int riga = tabella->RigaAttiva();
    const int colonna = tabella->ColonnaAttiva();
    const int ultima = tabella->Modello().rowCount() - 1;
    auto esegui = [](auto&& azione) { platform::RunCommand(azione); };
    if (tabella == tableAnelli) {
        // Column 2 is the last typed cell of a ring and column 6 the last of the row: Enter there
        // goes to the first text cell of the next ring. On the last ring the key is used up
        // without effect.
        if (Invio(e) && (colonna == 2 || colonna == 6)) {
            // The ring table never appends.
            if (riga < ultima) tabella->ImpostaCella(riga + 1, 1);
            return true;
        }
        if (Ctrl(e, Qt::Key_N)) {
            esegui([this] { InserisciAnello(); });
            return true;
        }
        if (Ctrl(e, Qt::Key_Y)) {
            esegui([this] { CancellaAnello(); });
            return true;
        }
        return false;
    }
    // The row can end in two places: at the valve, the last typed column, or at the last result
    // column. These are 7 and 13 for the standard table, 6 and 10 for the ring branches.
    const bool fineRiga =
        tabella == tableInputDE ? (colonna == 7 || colonna == 13) : (colonna == 6 || colonna == 10);
    if (Invio(e) && fineRiga) {
        // With 5 branches ultima is 4: Enter at the end of row 3 moves to row 4, while at the end
        // of row 4 it appends a sixth branch. This allows continuous typing of a list.
        if (riga < ultima)
            tabella->ImpostaCella(riga + 1, 1);
        else
            esegui([this] { AccodaDerivazione(); });
        return true;
    }
    if (Ctrl(e, Qt::Key_N)) {
        esegui([this] { InserisciDerivazione(); });
        return true;
    }
    if (Ctrl(e, Qt::Key_Y)) {
        esegui([this] { CancellaDerivazione(); });
        return true;
    }
    return false;
}

// The question appears only when the building has drawings, since these depend on the number of
// branches. Without a building or drawings the answer is yes at once; with them only an explicit
// Yes goes on.
bool TFormElabora::ConfermaModificaDerivazioni() {
    if (!Edificio || Edificio->DatiEdificio.DisegniPresenti == 0) return true;
    return platform::Messaggi("La modifica del numero di derivazioni\rrichiede la ridefinizione "
                              "dello schema in pianta\rdi questo collettore.\rVuoi procedere con "
                              "la modifica?",
                              platform::MessageKind::Question,
                              platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
}

void TFormElabora::ComandoDerivazione(OperazioneStruttura op) {
    if (Avvio == -1 || !PaginaCollettore()) return;
    // An open cell editor must be closed before the records shift, or its text could end up in the
    // branch that has taken over the row.
    TerminaModificheTabelle();
    if (!ConfermaModificaDerivazioni()) return;
    Modificato = true;
    const bool anelli = JobAnelli();
    TabellaRecord* tabella = anelli ? TableDerivAnelli : tableInputDE;
    const int riga = std::max(0, tabella->RigaAttiva());
    const int colonna = std::max(1, tabella->ColonnaAttiva());
    // The operation works on the branch of the active row (of the ring shown).
    DerivazioneCorrente = static_cast<std::uint8_t>(riga + 1);
    // The ring operations get no arguments and work on the current numbers, so the current ring is
    // first set to the one whose branches the user sees.
    if (anelli) AnelloCorrente = AnelloMostrato;
    // Starts as a failure, so only an operation that ran and returned 0 goes on to reload the
    // table. Any other result leaves the rows and the cursor as they are.
    int esito = 1;
    switch (op) {
    case OperazioneStruttura::Inserisci:
        esito = anelli ? ColAnello->InserisciDerivazione() : Collettore->InserisciDerivazione();
        break;
    case OperazioneStruttura::Accoda:
        esito = anelli ? ColAnello->AggiungiDerivazione() : Collettore->AggiungiDerivazione();
        break;
    case OperazioneStruttura::Cancella:
        esito = anelli ? ColAnello->EliminaDerivazione() : Collettore->EliminaDerivazione();
        break;
    }
    if (esito != 0) return;
    tabella->setUpdatesEnabled(false);
    tabella->Modello().Ricarica();
    const int ultima = tabella->Modello().rowCount() - 1;
    switch (op) {
    case OperazioneStruttura::Inserisci:
        tabella->ImpostaCella(riga, colonna);
        break;
    case OperazioneStruttura::Accoda:
        tabella->ImpostaCella(ultima, 1);
        break;
    case OperazioneStruttura::Cancella:
        // The row number is kept, so the cursor lands on the branch that followed the deleted one.
        // Deleting the last of 5, row 4, leaves ultima at 3, and the smaller of the two gives row
        // 3.
        tabella->ImpostaCella(std::min(riga, ultima), colonna);
        break;
    }
    tabella->setUpdatesEnabled(true);
    // The ring row is refreshed over all its columns, 0 to 6, since a change in its branches can
    // affect what it shows.
    if (anelli) tableAnelli->Modello().AggiornaColonne(0, 6);
}

void TFormElabora::ComandoAnello(OperazioneStruttura op) {
    // The ring items mark the page changed even before the start menu has run.
    Modificato = true;
    // Ring commands make sense only for a ring job; the shared menu items do not check this
    // themselves.
    if (Avvio == -1 || !PaginaCollettore() || !JobAnelli()) return;
    TerminaModificheTabelle();
    const int riga = std::max(0, tableAnelli->RigaAttiva());
    const int colonna = std::max(1, tableAnelli->ColonnaAttiva());
    // The model works on the current ring number, which counts from 1, so it is set from the
    // active row before the operation.
    AnelloCorrente = static_cast<std::uint8_t>(riga + 1);
    int esito = 1;
    switch (op) {
    case OperazioneStruttura::Inserisci:
        esito = ColAnello->InserisciAnello();
        break;
    case OperazioneStruttura::Accoda:
        esito = ColAnello->AggiungiAnello();
        break;
    case OperazioneStruttura::Cancella:
        esito = ColAnello->EliminaAnello();
        break;
    }
    if (esito != 0) return;
    tableAnelli->setUpdatesEnabled(false);
    tableAnelli->Modello().Ricarica();
    const int ultima = tableAnelli->Modello().rowCount() - 1;
    // The old ring number can now belong to a different ring, so it is invalidated before the
    // cursor is placed.
    AnelloMostrato = 0;
    switch (op) {
    case OperazioneStruttura::Inserisci:
        tableAnelli->ImpostaCella(riga, colonna);
        break;
    case OperazioneStruttura::Accoda:
        tableAnelli->ImpostaCella(ultima, 1);
        break;
    case OperazioneStruttura::Cancella:
        tableAnelli->ImpostaCella(std::min(riga, ultima), colonna);
        break;
    }
    tableAnelli->setUpdatesEnabled(true);
    // Called without comparing numbers: after deleting ring 2 the cursor may still stand on number
    // 2, but that is now another ring with other branches.
    AggiornaDerivazioniAnello();
}

// The six short methods from here give each operation a name without arguments, so that menu items
// and keys share the same path through ComandoDerivazione and ComandoAnello.
void TFormElabora::InserisciDerivazione() {
    ComandoDerivazione(OperazioneStruttura::Inserisci);
}
void TFormElabora::AccodaDerivazione() {
    ComandoDerivazione(OperazioneStruttura::Accoda);
}
void TFormElabora::CancellaDerivazione() {
    ComandoDerivazione(OperazioneStruttura::Cancella);
}
void TFormElabora::InserisciAnello() {
    ComandoAnello(OperazioneStruttura::Inserisci);
}
void TFormElabora::AccodaAnello() {
    ComandoAnello(OperazioneStruttura::Accoda);
}
void TFormElabora::CancellaAnello() {
    ComandoAnello(OperazioneStruttura::Cancella);
}

// Lets the user pick an emitter for the active branch and puts its code in the record. It needs a
// picker in ScegliDaArchivio, and open edits are finished first so that they cannot overwrite the
// picked code afterwards.
void TFormElabora::Selezionacorposcaldante1Click() {
    if (Avvio == -1 || !ScegliDaArchivio || !PaginaCollettore()) return;
    ChiudiToolParzialiDerivazione();
    RitornoTabella = true;
    TerminaModificheTabelle();
    const bool anelli = JobAnelli();
    std::string* codice = nullptr;
    TabellaRecord* tabella = anelli ? TableDerivAnelli : tableInputDE;
    const int r = tabella->RigaAttiva();
    if (r < 0) return;
    if (anelli) {
        if (AnelloMostrato < 1 || AnelloMostrato > ColAnello->Anelli.size()) return;
        auto& lista = ColAnello->Derivazioni.at(AnelloMostrato - 1u);
        if (r >= static_cast<int>(lista.size())) return;
        // The pointer leads into the branch list itself, so the code is written without a second
        // search. It is valid only as long as no branch is added or removed before it is used.
        codice = &lista[static_cast<std::size_t>(r)].CodiceCorpo;
    } else {
        if (r >= static_cast<int>(Collettore->Derivazioni.size())) return;
        codice = &Collettore->Derivazioni[static_cast<std::size_t>(r)].CodiceCorpo;
    }
    // The first argument tells the picker which kind of manifold is calling, 101 for rings and 100
    // for standard. A false result ends here with the record and Modificato unchanged.
    if (!ScegliDaArchivio(anelli ? 101 : 100, *codice)) return;
    Modificato = true;
    // The picker can return true with no emitter chosen; the page then counts as changed but the
    // code stays. Otherwise the first 4 characters of the chosen code replace it.
    if (!LavagnaMateriali->CorpoScelto) return;
    *codice = StrCopia(LavagnaMateriali->CodiceCorpoScelto, 1, 4);
    // Only the emitter column is repainted, 5 for ring branches and 6 for standard ones, and the
    // description panel is refreshed to match the new code.
    const int colonna = anelli ? 5 : 6;
    tabella->Modello().AggiornaColonne(colonna, colonna);
    MostraCorpoScaldante();
}

void TFormElabora::CollegaPagine() {
    Comando(InserisciNuovaDerivazione1, false, [this] { InserisciDerivazione(); });
    Comando(AccodaNuovaDerivazione1, false, [this] { AccodaDerivazione(); });
    Comando(CancellaDerivazione1, false, [this] { CancellaDerivazione(); });
    Comando(InserisciNuovoAnello1, false, [this] { InserisciAnello(); });
    Comando(AccodaNuovoAnello1, false, [this] { AccodaAnello(); });
    Comando(CancellaAnello1, false, [this] { CancellaAnello(); });
    // The structure commands depend only on data in memory and are enabled at once; each of them
    // checks for itself whether the page and the start state allow it.
    for (QAction* a : {InserisciNuovaDerivazione1, AccodaNuovaDerivazione1, CancellaDerivazione1,
                       InserisciNuovoAnello1, AccodaNuovoAnello1, CancellaAnello1})
        a->setEnabled(true);
    // The archive picks wait for the archive window: their items and buttons stay off until
    // a picker is given.
    Comando(Selezionacorposcaldante1, false, [this] { Selezionacorposcaldante1Click(); });
    Comando(Selezionageneratore1, false, [this] { btnSceltaCaldaiaClick(); });
    Comando(Selezionapompa1, false, [this] { btnSceltaPoClick(); });
    Comando(btnSceltaCaldaia, false, [this] { btnSceltaCaldaiaClick(); });
    Comando(btnSceltaPo, false, [this] { btnSceltaPoClick(); });
    // Switched off after the connections are made, so that the state set here is the one that
    // remains.
    btnSceltaCaldaia->setEnabled(false);
    btnSceltaPo->setEnabled(false);
}
