// The working window's tool bar and menus, and the commands they run.

#include "ui/FormElabora.h"

#include "ui/Disegni.h"
#include "ui/Form1.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <optional>

namespace {

// The tool bar's panel with its two gradient strips.
class PannelloStrumenti : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The strips are drawn over the whole panel at every paint, not only over the exposed part, so
    // their gradients do not depend on what has to be repainted.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        disegni::DisegnaStrisce(p, rect());
    }
};

// A hint as "short|long": the short text is the tooltip, the long one goes to the status
// bar; without "|" both are the whole text.
void ImpostaSuggerimento(QWidget* w, const QString& hint) {
    // In "salva|salvataggio dei dati modificati" the bar is at 5: the tooltip is the first 5
    // characters and the status text starts at 6, past the bar. In "|dati globali" the bar is at
    // 0, so the tooltip is empty and only the status bar speaks.
    const qsizetype barra = hint.indexOf(QLatin1Char('|'));
    w->setToolTip(barra < 0 ? hint : hint.left(barra));
    w->setStatusTip(barra < 0 ? hint : hint.mid(barra + 1));
}

// Makes a button and adds it at the right end of the row, so the order of the calls is the order
// on screen. The text is used only when no icon is given. The parent widget owns the button.
QToolButton* Bottone(QWidget* padre, QHBoxLayout* riga, const char* nome, const QString& hint,
                     std::optional<disegni::Icona> icona, const QString& testo = {}) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromUtf8(nome));
    // The button stays flat until the mouse is over it.
    b->setAutoRaise(true);
    if (icona) {
        b->setIcon(disegni::IconaStrumento(*icona));
        b->setIconSize(QSize(24, 24));
    } else {
        b->setText(testo);
        // The font is changed on a copy and set back, because the widget gives its own only for
        // reading.
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    // Buttons with text get the same minimum height as those with a 24 pixel icon, which keeps the
    // row even.
    b->setMinimumHeight(32);
    ImpostaSuggerimento(b, hint);
    riga->addWidget(b);
    return b;
}

// A sunken vertical line with a small space on each side. The parent owns it, so no pointer is
// kept.
void Separatore(QWidget* padre, QHBoxLayout* riga) {
    auto* linea = new QFrame(padre);
    linea->setFrameShape(QFrame::VLine);
    linea->setFrameShadow(QFrame::Sunken);
    riga->addSpacing(2);
    riga->addWidget(linea);
    riga->addSpacing(2);
}

} // namespace

// Builds the bar from left to right, then connects its buttons. The frame's actions must already
// exist, because their state is read and followed here. Some buttons are only created here and get
// their handlers from CollegaComandi and CollegaDistinta.
void TFormElabora::CreaBarraStrumenti() {
    using disegni::Icona;
    PanelToolBarElabora = new PannelloStrumenti(this);
    PanelToolBarElabora->setObjectName(QStringLiteral("PanelToolBarElabora"));
    // Constructed on the panel, the layout becomes the panel's own without a call to setLayout.
    auto* riga = new QHBoxLayout(PanelToolBarElabora);
    riga->setContentsMargins(4, 2, 4, 2);
    riga->setSpacing(1);
    QWidget* p = PanelToolBarElabora;

    btnNuovo =
        Bottone(p, riga, "btnNuovo", QStringLiteral("nuovo|creazione nuovo file"), Icona::Nuovo);
    btnApri =
        Bottone(p, riga, "btnApri", QStringLiteral("apri|apertura file esistente"), Icona::Apri);
    // This hint has no bar, so the tooltip and the status text are the same.
    btnAprimImpianto =
        Bottone(p, riga, "btnAprimImpianto", QStringLiteral("apri impianto"), Icona::ApriImpianto);
    btnSalva = Bottone(p, riga, "btnSalva", QStringLiteral("salva|salvataggio dei dati modificati"),
                       Icona::Salva);
    Separatore(p, riga);
    btnCalcola =
        Bottone(p, riga, "btnCalcola",
                QStringLiteral("calcola|calcolo dei dati della videata corrente"), Icona::Calcola);
    btnCalcolaTutto =
        Bottone(p, riga, "btnCalcolaTutto",
                QStringLiteral("ricalcola tutto|ricalcola tutti gli elementi dello schema"),
                Icona::CalcolaTutto);
    btnDistinta =
        Bottone(p, riga, "btnDistinta",
                QStringLiteral("distinta|creazione della distinta dei materiali"), Icona::Distinta);
    btnStampa =
        Bottone(p, riga, "btnStampa", QStringLiteral("stampa|menù di stampa"), Icona::Stampa);
    Separatore(p, riga);

    // The global data of the plant: captions over framed values.
    Panel1 = new QFrame(p);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Panel1 is declared with a more general type, so the cast is needed to reach the frame's
    // shape. It holds because the object was created as a QFrame just above.
    static_cast<QFrame*>(Panel1)->setFrameShape(QFrame::StyledPanel);
    // The leading bar leaves the tooltip empty and gives only the status text.
    ImpostaSuggerimento(Panel1, QStringLiteral("|dati globali"));
    auto* griglia = new QGridLayout(Panel1);
    griglia->setContentsMargins(6, 1, 6, 1);
    griglia->setHorizontalSpacing(8);
    griglia->setVerticalSpacing(0);
    // Puts a caption in row 0 and a framed value in row 1 of the given column, and returns the
    // value's label. The label starts empty; the caller keeps the pointer so that the value can be
    // written later.
    auto valore = [&](const char* nome, const char* didascalia, int colonna) {
        // The captions include the degree sign, so they are decoded as UTF-8.
        auto* d = new QLabel(QString::fromUtf8(didascalia), Panel1);
        QFont f = d->font();
        // Captions are smaller than the values: a 10 point font becomes 8.5.
        f.setPointSizeF(f.pointSizeF() * 0.85);
        d->setFont(f);
        griglia->addWidget(d, 0, colonna, Qt::AlignHCenter);
        auto* v = new QLabel(Panel1);
        v->setObjectName(QString::fromUtf8(nome));
        v->setFrameShape(QFrame::Panel);
        v->setFrameShadow(QFrame::Sunken);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Keeps the box visible while it is empty; a longer value can still widen it.
        v->setMinimumWidth(34);
        v->setStyleSheet(QStringLiteral("background: white;"));
        griglia->addWidget(v, 1, colonna);
        return v;
    };
    dg_lbtm = valore("dg_lbtm", "tm (°C)", 0);
    dg_lbdt = valore("dg_lbdt", "dt (K)", 1);
    dg_lbIT = valore("dg_lbIT", "IT", 2);
    riga->addWidget(Panel1);
    Separatore(p, riga);

    // With no icon, the letter R is the face of the button. CollegaComandi gives it the same
    // command as the Ristruttura item.
    btnRistrutturaSchema = Bottone(p, riga, "btnRistrutturaSchema",
                                   QStringLiteral("Ristruttura|ristrutturazione dello schema"),
                                   std::nullopt, QStringLiteral("R"));
    BtnHomeSchema =
        Bottone(p, riga, "BtnHomeSchema",
                QStringLiteral("generatore|visualizza videata generatore"), Icona::Generatore);
    BtnPrecSchema = Bottone(p, riga, "BtnPrecSchema",
                            QStringLiteral("prec. elemento|precedente elemento dello schema"),
                            Icona::Precedente);
    BtnSuccSchema = Bottone(p, riga, "BtnSuccSchema",
                            QStringLiteral("succ. elemento|successivo elemento dello schema"),
                            Icona::Successivo);
    BtnFineSchema =
        Bottone(p, riga, "BtnFineSchema",
                QStringLiteral("ultimo elemento|Ultimo elemento dello schema"), Icona::Fine);
    btnQuadraSchema = Bottone(p, riga, "btnQuadraSchema", QStringLiteral("centra|centra lo schema"),
                              Icona::Centra);
    btnZommInSch = Bottone(p, riga, "btnZommInSch", QStringLiteral("zoom +|ingrandisci lo schema"),
                           Icona::ZoomPiu);
    btnZommOutSch = Bottone(p, riga, "btnZommOutSch",
                            QStringLiteral("zoom -|rimpicciolisce lo schema"), Icona::ZoomMeno);
    btnEticSchema =
        Bottone(p, riga, "btnEticSchema",
                QStringLiteral("Etichette|abilta o disabilita il disegno delle etichette"),
                std::nullopt, QStringLiteral("E"));
    // The button is created and connected but not shown; the Senza etichette item of the Schema
    // menu runs the same handler.
    btnEticSchema->hide();
    Separatore(p, riga);
    btn2d = Bottone(p, riga, "btn2d", QStringLiteral("schema in pianta"), std::nullopt,
                    QStringLiteral("Disegno pianta"));
    // Takes up the spare width, so the buttons stay together on the left when the window grows.
    riga->addStretch();

    // The buttons that run the frame's job commands follow those commands' state.
    const std::pair<QToolButton*, QAction*> cornice[] = {{btnNuovo, cornice_.Nuovo1},
                                                         {btnApri, cornice_.Apri1},
                                                         {btnSalva, cornice_.Salva1},
                                                         {btnStampa, cornice_.Stampa1}};
    for (const auto& [bottone, azione] : cornice) {
        // The signal reports only later changes, so the present state has to be copied once.
        // Without this line a button would stay enabled over a command that was already disabled.
        bottone->setEnabled(azione->isEnabled());
        // With the button as the receiver, Qt drops the connection when either object is
        // destroyed.
        connect(azione, &QAction::enabledChanged, bottone, &QWidget::setEnabled);
    }
    // New and open have handlers of their own in this window, while save and print below go
    // straight to the frame's actions.
    Comando(btnNuovo, true, [this] { btnNuovoClick(); });
    Comando(btnApri, true, [this] { btnApriClick(); });
    // The frame's action is triggered, not its handler called, so a disabled action does nothing
    // here either.
    Comando(btnSalva, true, [this] { cornice_.Salva1->trigger(); });
    Comando(btnStampa, true, [this] { cornice_.Stampa1->trigger(); });
    // The open-plant button is one of the plant items the frame enables by the plant count.
    btnAprimImpianto->setEnabled(cornice_.Apriimpianton1->isEnabled());
    // The same pattern as the loop above: the state is copied once, then followed through the
    // signal.
    connect(cornice_.Apriimpianton1, &QAction::enabledChanged, btnAprimImpianto,
            &QWidget::setEnabled);
    Comando(btnAprimImpianto, false, [this] { cornice_.Apriimpianton1->trigger(); });

    // Commands of pages and dialogs that the window does not have yet.
    for (QToolButton* b : {btnCalcola, btnCalcolaTutto, btnDistinta}) b->setEnabled(false);

    // These handlers are shared with the items of the Schema menu, which CreaMenu connects, so a
    // button and its item cannot differ in what they do.
    Comando(BtnHomeSchema, false, [this] { BtnHomeSchemaClick(); });
    Comando(BtnPrecSchema, false, [this] { BtnPrecSchemaClick(); });
    Comando(BtnSuccSchema, false, [this] { BtnSuccSchemaClick(); });
    Comando(BtnFineSchema, false, [this] { BtnFineSchemaClick(); });
    Comando(btnQuadraSchema, false, [this] { btnQuadraSchemaClick(); });
    Comando(btnZommInSch, false, [this] { btnZommInSchClick(); });
    Comando(btnZommOutSch, false, [this] { btnZommOutSchClick(); });
    Comando(btnEticSchema, false, [this] { btnEticSchemaClick(); });
}

// Builds the menus, disables the items that other steps will connect, and connects the rest at the
// end. The disabling comes before the Collega steps: run after them, it would undo their enabling.
void TFormElabora::CreaMenu() {
    auto voce = [this](QMenu* menu, const char* nome, const char* testo,
                       const QKeySequence& tasto = {}) {
        // The menu owns the action it creates; the window's members are plain pointers to it.
        QAction* a = menu->addAction(QString::fromUtf8(testo));
        a->setObjectName(QString::fromUtf8(nome));
        // An item without a key gets an empty sequence, which means no shortcut.
        a->setShortcut(tasto);
        return a;
    };
    auto menu = [this](const char* nome, const char* testo) {
        // The window is the parent, so it deletes the menu.
        auto* m = new QMenu(QString::fromUtf8(testo), this);
        m->setObjectName(QString::fromUtf8(nome));
        return m;
    };

    // In the captions the ampersand marks the letter that chooses the entry from the keyboard.
    // Within one menu the marked letters should differ, or the key only moves between the entries
    // that share it.
    mnuModifica = menu("mnuModifica", "&Modifica");
    Copiacollettore1 = voce(mnuModifica, "Copiacollettore1", "&Copia collettore negli appunti");
    Incollacollettore1 = voce(mnuModifica, "Incollacollettore1", "&Incolla collettore");
    // Unlike the other separators, this one is kept in a member, so it can be reached after the
    // menu is built.
    SeparatoreAnelli = mnuModifica->addSeparator();
    InserisciNuovoAnello1 = voce(mnuModifica, "InserisciNuovoAnello1", "Inserisci &Nuovo Anello");
    AccodaNuovoAnello1 = voce(mnuModifica, "AccodaNuovoAnello1", "&Accoda Nuovo Anello");
    CancellaAnello1 = voce(mnuModifica, "CancellaAnello1", "Cancella Anello");
    mnuModifica->addSeparator();
    InserisciNuovaDerivazione1 =
        voce(mnuModifica, "InserisciNuovaDerivazione1", "Inserisci Nuova Derivazione");
    AccodaNuovaDerivazione1 =
        voce(mnuModifica, "AccodaNuovaDerivazione1", "Accoda Nuova Derivazione");
    CancellaDerivazione1 = voce(mnuModifica, "CancellaDerivazione1", "Cancella Derivazione");
    mnuModifica->addSeparator();
    // Ctrl+S splits a branch here. A shortcut has to be unique within the window: when two enabled
    // actions share one, Qt reports it as ambiguous and runs neither.
    SdoppiaDerivazione1 = voce(mnuModifica, "SdoppiaDerivazione1", "Sdoppia Derivazione",
                               QKeySequence(Qt::CTRL | Qt::Key_S));
    Aumentopotenza1 = voce(mnuModifica, "Aumentopotenza1", "Aumento % potenza",
                           QKeySequence(Qt::SHIFT | Qt::Key_F6));
    mnuModifica->addSeparator();
    // Acts on the pipe of the selected element, while the next item is for the manifold's node
    // pipe alone.
    Forzaturadiametrotubo1 = voce(mnuModifica, "Forzaturadiametrotubo1", "Forzatura diametro tubo",
                                  QKeySequence(Qt::CTRL | Qt::Key_T));
    Forzaturadiametrotubonodo1 =
        voce(mnuModifica, "Forzaturadiametrotubonodo1", "Forzatura diametro tubo nodo",
             QKeySequence(Qt::CTRL | Qt::Key_U));
    Forzaturaportata1 = voce(mnuModifica, "Forzaturaportata1", "Forzatura portata fancoil",
                             QKeySequence(Qt::CTRL | Qt::Key_P));

    mnuCalcola = menu("mnuCalcola", "&Calcola");
    // F3 alone is the current page; Ctrl+F3 is the whole plant and Alt+F3 the flow balance.
    Quadrocorrente1 = voce(mnuCalcola, "Quadrocorrente1", "&Quadro corrente", Qt::Key_F3);
    Ricalcolatutto1 = voce(mnuCalcola, "Ricalcolatutto1", "&Ricalcola tutto (impianto corrente)",
                           QKeySequence(Qt::CTRL | Qt::Key_F3));
    mnuCalcolaDst =
        voce(mnuCalcola, "mnuCalcolaDst", "&Distinta", QKeySequence(Qt::ALT | Qt::Key_D));
    Bilanciamentoportata1 = voce(mnuCalcola, "Bilanciamentoportata1", "Bilanciamento portata",
                                 QKeySequence(Qt::ALT | Qt::Key_F3));
    mnuCalcola->addSeparator();
    // An item that runs nothing.
    Ricalcologlobale1 =
        voce(mnuCalcola, "Ricalcologlobale1", "Ricalcolo globale (tutti gli impianti)");

    mnuRevisione = menu("mnuRevisione", "&Revisione");
    // Alt with a letter also opens a menu by the letter marked in its title: M, C, R, S and O are
    // taken that way. The items use D, G, I, N, T and V, and a new one must keep clear of both
    // groups.
    Datiglobali1 =
        voce(mnuRevisione, "Datiglobali1", "Dati &globali", QKeySequence(Qt::ALT | Qt::Key_G));
    Centraletermica1 = voce(mnuRevisione, "Centraletermica1", "&Centrale termica",
                            QKeySequence(Qt::ALT | Qt::Key_I));
    Datitronconodo1 = voce(mnuRevisione, "Datitronconodo1", "Dati tronco &nodo-collettore",
                           QKeySequence(Qt::ALT | Qt::Key_N));
    mnuRevDstImpianto = voce(mnuRevisione, "mnuRevDstImpianto", "&Distinta");
    mnuRevisione->addSeparator();
    Selezionavalvola1 = voce(mnuRevisione, "Selezionavalvola1", "Seleziona &valvola",
                             QKeySequence(Qt::ALT | Qt::Key_V));
    Selezionacollettore1 = voce(mnuRevisione, "Selezionacollettore1", "Seleziona colle&ttore",
                                QKeySequence(Qt::ALT | Qt::Key_T));
    Selezionacorposcaldante1 =
        voce(mnuRevisione, "Selezionacorposcaldante1", "Seleziona co&rpo scaldante", Qt::Key_F8);
    // This item and the next have no shortcut and are reached from the menu alone.
    Selezionapompa1 = voce(mnuRevisione, "Selezionapompa1", "Seleziona p&ompa");
    Selezionageneratore1 = voce(mnuRevisione, "Selezionageneratore1", "Seleziona g&eneratore");

    mnuSchema = menu("mnuSchema", "&Schema");
    Ristruttura1 = voce(mnuSchema, "Ristruttura1", "&Ristruttura");
    mnuSchema->addSeparator();
    Primoelemento1 = voce(mnuSchema, "Primoelemento1", "Pr&imo elemento");
    Successivoelemento1 = voce(mnuSchema, "Successivoelemento1", "&Successivo elemento",
                               QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    Precedenteelemento1 = voce(mnuSchema, "Precedenteelemento1", "&Precedente elemento",
                               QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    Ultimoelemento1 = voce(mnuSchema, "Ultimoelemento1", "&Ultimo elemento");
    mnuSchema->addSeparator();
    Centra1 = voce(mnuSchema, "Centra1", "&Centra");
    Zoompiu1 = voce(mnuSchema, "Zoompiu1", "&Zoom +");
    Zoommeno1 = voce(mnuSchema, "Zoommeno1", "Zoo&m -");
    // The submenu belongs to the Schema menu. A local pointer is enough, since only its items are
    // needed later and they are kept in members.
    QMenu* sposta = mnuSchema->addMenu(QStringLiteral("Sp&osta"));
    sposta->setObjectName(QStringLiteral("Sposta1"));
    Adestra1 = voce(sposta, "Adestra1", "a &destra", QKeySequence(Qt::CTRL | Qt::Key_Right));
    Asinistra1 = voce(sposta, "Asinistra1", "a &sinistra", QKeySequence(Qt::CTRL | Qt::Key_Left));
    Insu1 = voce(sposta, "Insu1", "in s&u", QKeySequence(Qt::CTRL | Qt::Key_Up));
    Ingiu1 = voce(sposta, "Ingiu1", "in &giu", QKeySequence(Qt::CTRL | Qt::Key_Down));
    Senzaetichette1 = voce(mnuSchema, "Senzaetichette1", "Senza &etichette");
    mnuSchema->addSeparator();
    Vista2D3D1 = voce(mnuSchema, "Vista2D3D1", "Disegno in pianta");
    CancellaDisegnoinpianta1 =
        voce(mnuSchema, "CancellaDisegnoinpianta1", "Cancella Disegno in pianta");
    AzzeraDisegnoCtcorrente1 =
        voce(mnuSchema, "AzzeraDisegnoCtcorrente1", "AzzeraDisegno Ct corrente");
    // Hidden here, and also in the list of disabled items below.
    AzzeraDisegnoCtcorrente1->setVisible(false);

    mnuOpzioni = menu("mnuOpzioni", "&Opzioni");
    Sistemadimisura1 = voce(mnuOpzioni, "Sistemadimisura1", "&Sistema di misura");
    Default1 = voce(mnuOpzioni, "Default1", "Default &calcolo");
    // Hidden, but connected at the end of this method and not in the list of disabled items, so
    // making it visible is enough to put it in use.
    Default1->setVisible(false);
    Defaultnote1 = voce(mnuOpzioni, "Defaultnote1", "Default &note");
    DirCARDO1 = voce(mnuOpzioni, "DirCARDO1", "&Dir CARDO");
    Distintapersonale1 = voce(mnuOpzioni, "Distintapersonale1", "Distinta p&ersonale");
    Parziali1 = voce(mnuOpzioni, "Parziali1", "&Parziali");
    // Qt changes the check mark before it reports the trigger, so a handler that reads isChecked
    // finds the new state.
    Parziali1->setCheckable(true);
    DebugSchema1 = voce(mnuOpzioni, "DebugSchema1", "DebugSchema");
    // Hidden from users; CollegaComandi later enables it without making it visible.
    DebugSchema1->setVisible(false);
    VisualizzaFinestraparziali1 =
        voce(mnuOpzioni, "VisualizzaFinestraparziali1", "Visualizza Finestra parziali derivazione");

    // Disabled until wired: each Collega... step enables its commands, or marks them so that
    // the page showing an element of their kind enables them (SegnaCollegata).
    for (QAction* a : {Copiacollettore1,
                       Incollacollettore1,
                       InserisciNuovoAnello1,
                       AccodaNuovoAnello1,
                       CancellaAnello1,
                       InserisciNuovaDerivazione1,
                       AccodaNuovaDerivazione1,
                       CancellaDerivazione1,
                       SdoppiaDerivazione1,
                       Aumentopotenza1,
                       Forzaturadiametrotubo1,
                       Forzaturadiametrotubonodo1,
                       Forzaturaportata1,
                       Quadrocorrente1,
                       Ricalcolatutto1,
                       mnuCalcolaDst,
                       Bilanciamentoportata1,
                       Datiglobali1,
                       Datitronconodo1,
                       mnuRevDstImpianto,
                       Selezionavalvola1,
                       Selezionacollettore1,
                       Selezionacorposcaldante1,
                       Selezionapompa1,
                       Selezionageneratore1,
                       Ristruttura1,
                       AzzeraDisegnoCtcorrente1,
                       Sistemadimisura1,
                       Defaultnote1,
                       DirCARDO1,
                       Distintapersonale1,
                       Parziali1,
                       DebugSchema1,
                       VisualizzaFinestraparziali1})
        a->setEnabled(false);

    // The items from here on are not in the list above: their handlers are connected at once, so
    // they start enabled. Centrale termica and Primo elemento both lead to the generator page.
    Comando(Centraletermica1, false, [this] { BtnHomeSchemaClick(); });
    Comando(Primoelemento1, false, [this] { BtnHomeSchemaClick(); });
    Comando(Successivoelemento1, false, [this] { BtnSuccSchemaClick(); });
    Comando(Precedenteelemento1, false, [this] { BtnPrecSchemaClick(); });
    Comando(Ultimoelemento1, false, [this] { BtnFineSchemaClick(); });
    Comando(Centra1, false, [this] { btnQuadraSchemaClick(); });
    Comando(Zoompiu1, false, [this] { btnZommInSchClick(); });
    Comando(Zoommeno1, false, [this] { btnZommOutSchClick(); });
    // The signs follow the screen's axes: x grows to the right and y downwards, so "in su" passes
    // a negative y. The four items use the same step, PassoSposta.
    Comando(Adestra1, false, [this] { Sposta(PassoSposta, 0); });
    Comando(Asinistra1, false, [this] { Sposta(-PassoSposta, 0); });
    Comando(Insu1, false, [this] { Sposta(0, -PassoSposta); });
    Comando(Ingiu1, false, [this] { Sposta(0, PassoSposta); });
    // The same handler as the hidden E button of the tool bar.
    Comando(Senzaetichette1, false, [this] { btnEticSchemaClick(); });
    Comando(Default1, true, [this] { Default1Click(); });
}
