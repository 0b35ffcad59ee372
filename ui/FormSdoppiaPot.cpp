/*
 * Splits a power between two emitters in a small modal dialog and hands both parts back to the
 * caller. The split lives in r_: typing or an arrow key sends the text of both fields into r_,
 * r_.Aggiorna() recomputes, and AggiornaRipartizione writes the outcome back to the fields and
 * labels. The tab bar supplies r_.Sezione, and the event filter keeps it in step with the field
 * that has the focus. EseguiSdoppiaPotenza wraps the dialog and converts between the caller's
 * units and the displayed ones.
 */
#include "ui/FormSdoppiaPot.h"

#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

using platform::qt::CampoNumero;

namespace {

// The number texts of this dialog are made here: the value goes through the mask, and StrPulisci
// then tidies the padded result for a field or label.
QString Testo(const char* maschera, double v) {
    return QString::fromStdString(StrPulisci(FormattaNumero(maschera, v), kPulisciSpaziIniziali));
}

// Builds a sunken, right-aligned label for a figure the user cannot edit. The parent owns it, but
// the caller still has to place it in the layout.
QLabel* Cella(QWidget* padre, const char* nome) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromUtf8(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

TFormSdoppiaPot::TFormSdoppiaPot(double potenza, QWidget* parent)
    : QDialog(parent), r_(RipartizionePotenza::Meta(potenza)) {
    setObjectName(QStringLiteral("FormSdoppiaPot"));
    setWindowTitle(QStringLiteral("Ripartizione potenza"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Valore da ripartire su due corpi scaldanti:"), this), 0,
                 0, 1, 2);
    lbValore = Cella(this, "lbValore");
    g->addWidget(lbValore, 0, 2);
    OvcButtonHeader1 = new QTabBar(this);
    OvcButtonHeader1->setObjectName(QStringLiteral("OvcButtonHeader1"));
    OvcButtonHeader1->addTab(QStringLiteral(" &perc.%"));
    OvcButtonHeader1->addTab(QStringLiteral(" &valore"));
    g->addWidget(OvcButtonHeader1, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("corpo scaldante 1"), this), 2, 0);
    fldPerc = new CampoNumero("##########", this);
    fldPerc->setObjectName(QStringLiteral("fldPerc"));
    g->addWidget(fldPerc, 2, 1);
    fldValore = new CampoNumero("##########", this);
    fldValore->setObjectName(QStringLiteral("fldValore"));
    g->addWidget(fldValore, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("corpo scaldante 2"), this), 3, 0);
    lbPerc2 = Cella(this, "lbPerc2");
    g->addWidget(lbPerc2, 3, 1);
    lbVal2 = Cella(this, "lbVal2");
    g->addWidget(lbVal2, 3, 2);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Created without a parent; addLayout below hands the row to the grid, which then owns it.
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(CancelBtn);
    g->addLayout(bottoni, 4, 0, 1, 3);

    lbValore->setText(Testo("##########", r_.Potenza));
    // Fills the fields before any signal is connected, so this first pass reaches neither
    // CampoCambiato nor the tab handlers.
    AggiornaRipartizione();
    OvcButtonHeader1->setCurrentIndex(RipartizionePotenza::SezionePercentuale);
    // textEdited fires for the user's typing but not for setText, so rewriting the fields from
    // code does not come back here as another edit.
    connect(fldPerc, &QLineEdit::textEdited, this, [this] { CampoCambiato(); });
    connect(fldValore, &QLineEdit::textEdited, this, [this] { CampoCambiato(); });
    // A click on the tab that is already current emits this signal but not currentChanged, so the
    // focus moves to the field in both cases. A click beside the tabs arrives as -1 and goes to
    // fldPerc.
    connect(OvcButtonHeader1, &QTabBar::tabBarClicked, this, [this](int sezione) {
        (sezione == RipartizionePotenza::SezioneValore ? fldValore : fldPerc)->setFocus();
    });
    connect(OvcButtonHeader1, &QTabBar::currentChanged, this, [this](int s) { r_.Sezione = s; });
    fldPerc->installEventFilter(this);
    fldValore->installEventFilter(this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    fldPerc->setFocus();
    platform::qt::TastoAiuto(*this, 205, "sdoppia");
}

// Sezione has to be set before Aggiorna(), and the texts written after it, since they show what it
// computed. Callers load Percentuale and Valore into r_ first.
void TFormSdoppiaPot::AggiornaRipartizione() {
    // QTabBar reports -1 when no tab is current; that counts as section 0.
    r_.Sezione = OvcButtonHeader1->currentIndex() < 0 ? 0 : OvcButtonHeader1->currentIndex();
    r_.Aggiorna();
    fldValore->ImpostaTesto(Testo("##########", r_.Valore));
    fldPerc->ImpostaTesto(Testo("##########", r_.Percentuale));
    lbVal2->setText(Testo("##########", r_.Resto));
    lbPerc2->setText(Testo("###", r_.Percentuale2));
}

// Both fields are read before either is rewritten, because AggiornaRipartizione replaces both
// texts. A field without a valid number counts as 0.
void TFormSdoppiaPot::CampoCambiato() {
    r_.Percentuale = fldPerc->Valore().value_or(0.0);
    r_.Valore = fldValore->Valore().value_or(0.0);
    // The edited field is found through sender(), which works only while a signal is being
    // delivered. Its cursor is saved and put back so that the user can go on typing in the middle
    // of a number.
    QLineEdit* campo = qobject_cast<QLineEdit*>(sender());
    const int cursore = campo ? campo->cursorPosition() : 0;
    AggiornaRipartizione();
    fldPerc->deselect();
    fldValore->deselect();
    if (campo) campo->setCursorPosition(cursore);
}

bool TFormSdoppiaPot::eventFilter(QObject* oggetto, QEvent* evento) {
    // The arrow keys step the field's value by one.
    if (evento->type() == QEvent::KeyPress && (oggetto == fldPerc || oggetto == fldValore)) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Up || tasto == Qt::Key_Down) {
            auto* campo = static_cast<CampoNumero*>(oggetto);
            const double passo = tasto == Qt::Key_Up ? 1.0 : -1.0;
            // A field showing 40 becomes 41 on Up and 39 on Down; an empty one starts from 0.
            // setText emits no textEdited, so the steps of CampoCambiato are repeated below by
            // hand.
            campo->setText(Testo("##########", campo->Valore().value_or(0.0) + passo));
            r_.Percentuale = fldPerc->Valore().value_or(0.0);
            r_.Valore = fldValore->Valore().value_or(0.0);
            AggiornaRipartizione();
            // The key has been used up here and must not reach the field as well.
            return true;
        }
    }
    // Moving the focus by Tab key, mouse or code selects the matching tab, whose currentChanged
    // then updates r_.Sezione. The index is tested first so that only a real change is made.
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == fldValore && OvcButtonHeader1->currentIndex() == 0)
            OvcButtonHeader1->setCurrentIndex(1);
        if (oggetto == fldPerc && OvcButtonHeader1->currentIndex() == 1)
            OvcButtonHeader1->setCurrentIndex(0);
    }
    return QDialog::eventFilter(oggetto, evento);
}

// On cancel prima and seconda keep the values the caller gave them. The power is multiplied by
// FattorePotenza on the way in and both parts are divided by it on the way out: with a factor of
// 2, 300 enters as 600, and a Valore of 200 returns as 100.
bool EseguiSdoppiaPotenza(double potenza, double& prima, double& seconda, QWidget* parent) {
    TFormSdoppiaPot dlg(potenza * FattorePotenza, parent);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    prima = dlg.Ripartizione().Valore / FattorePotenza;
    seconda = dlg.Ripartizione().Resto / FattorePotenza;
    return true;
}
