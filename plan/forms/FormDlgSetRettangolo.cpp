/*
 * Edits up to four vertices of a molecule as typed coordinates, working on the molecule itself
 * through pointers into its entities. MostraMolecola collects the pointers and fills the fields;
 * ScriviMolecola checks the edited fields and writes through the same pointers. The molecule must
 * therefore outlive the dialog, and its entity and vertex lists must not be resized between the
 * two calls. pieni_ counts the slots in use and bounds the writing loops.
 */
#include "plan/forms/FormDlgSetRettangolo.h"

#include "drawing/Entita.h"
#include "drawing/Molecola.h"
#include "platform/Messaggi.h"
#include "platform/qt/CampoCaricato.h"
#include "platform/qt/DialogRunner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <optional>

const char* const TFormDlgSetRettangolo::kCoordinate = "Coordinate  X, Y dei vertici:";
const char* const TFormDlgSetRettangolo::kNessunRettangolo =
    "Nessun rettangolo da modificare.\rPrima di attivare il dialogo\rselezionare un rettangolo!";

namespace {

// The fields' mask "###.###", with a sign, since coordinates may be negative.
const QRegularExpression kMaschera(QStringLiteral("^\\s*-?\\d{0,3}([.,]\\d{0,3})?\\s*$"));

const char* const kNota =
    "ATTENZIONE:\n"
    "1. Le coordinate delle legende e del collettore sono relative\n"
    "   al loro punto centrale\n"
    "2. Le coordinate dei rettangoli dei corpi scaldanti e della caldaia\n"
    "   sono relative al nodo di aggancio con la tubazione\n"
    "3. Se è già stato associato sganciare e riagganciare\n"
    "   altrimenti il numero identificativo non è centrato\n"
    "4. Se il rettangolo è ruotato occorre calcolare a parte (geometricamente)\n"
    "   le nuove coordinate;\n"
    "   si raccomanda di ridimensionare prima di ruotare\n"
    "5. Non è attivo l'undo\n"
    "   (quindi prendere nota dei valori prima della modifica)\n"
    "6. Quando la legenda è stata appena creata\n"
    "   (cioè non si è ancora salvato e riaperto la tavola dell'elemento)\n"
    "   attivando la modifica appaiono solo 2 punti attivi\n"
    "   (gli estremi in diagonale del rettangolo)\n"
    "   mentre dopo appaiono tutti i 4 vertici\n"
    "   (in quanto servono nel caso di rotazione arbitraria).\n"
    "   Nel caso della legende costituite da 2 rettangoli,\n"
    "   prima del salvataggio e riapertura appaiono i 2 vertici\n"
    "   del rettangolo piccolo e quelli del rettangolo grande;\n"
    "   dopo solo i 4 vertici del rettangolo grande.";

// The C locale gives a decimal point whatever the system language, which is the form Valore
// parses.
QString Testo(double v) {
    return QLocale::c().toString(v, 'f', 3);
}

std::optional<double> Valore(const QLineEdit* f) {
    QString t = f->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !kMaschera.match(f->text()).hasMatch()) return std::nullopt;
    return v;
}

// The message constant parts its lines with '\r', while the label breaks lines at '\n'. Text
// without '\r' comes through unchanged.
QString Righe(const char* testo) {
    return QString::fromUtf8(testo).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

TFormDlgSetRettangolo::TFormDlgSetRettangolo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDlgSetRettangolo"));
    setWindowTitle(QStringLiteral("Modifica vertici rettangolo"));
    auto* corpo = new QVBoxLayout(this);
    lbMessaggio = new QLabel(Righe(kCoordinate), this);
    corpo->addWidget(lbMessaggio);
    auto* griglia = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        fldX[i] = new QLineEdit(this);
        fldY[i] = new QLineEdit(this);
        fldX[i]->setObjectName(QStringLiteral("fldX%1").arg(i + 1));
        fldY[i]->setObjectName(QStringLiteral("fldY%1").arg(i + 1));
        for (QLineEdit* f : {fldX[i], fldY[i]}) {
            f->setValidator(new QRegularExpressionValidator(kMaschera, f));
            // Fields start disabled; MostraMolecola enables those it ties to a vertex, so a pair
            // with no vertex behind it cannot be typed in.
            f->setEnabled(false);
        }
        griglia->addWidget(new QLabel(QStringLiteral("X%1").arg(i + 1), this), i, 0);
        griglia->addWidget(fldX[i], i, 1);
        griglia->addWidget(new QLabel(QStringLiteral("Y%1").arg(i + 1), this), i, 2);
        griglia->addWidget(fldY[i], i, 3);
    }
    corpo->addLayout(griglia);
    auto* nota = new QPlainTextEdit(this);
    nota->setPlainText(QString::fromUtf8(kNota));
    nota->setReadOnly(true);
    corpo->addWidget(nota);
    auto* bottoni = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setVisible(false);
    bottoni->addStretch();
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(CancelBtn);
    bottoni->addWidget(HelpBtn);
    corpo->addLayout(bottoni);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (ScriviMolecola()) accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Rectangles and polygons share the four slots in entity order. Two rectangles stored with two
// vertices each fill all four, while a six-vertex polygon met first shows just its first four. The
// break leaves the inner loop only, but with pieni_ at 4 later entities stop at their first
// vertex.
int TFormDlgSetRettangolo::MostraMolecola(TMolecolaRec& molecola) {
    pieni_ = 0;
    vertici_.fill(nullptr);
    for (TEntitaRec& e : molecola.Entita) {
        if (e.Tipo != TipoEntita::Rettangolo && e.Tipo != TipoEntita::Poligono) continue;
        for (TVerticeRec& v : e.Vertici) {
            if (pieni_ == 4) break;
            // This is the address of the stored vertex, so both loops must go by reference; a copy
            // would be edited and lost.
            vertici_[pieni_] = &v;
            fldX[pieni_]->setText(Testo(v.X));
            fldY[pieni_]->setText(Testo(-v.Y));
            fldX[pieni_]->setEnabled(true);
            fldY[pieni_]->setEnabled(true);
            // Marked after the text is set, so that Cambiato in ScriviMolecola can tell an edited
            // field from one left as shown.
            platform::qt::SegnaCaricato(*fldX[pieni_]);
            platform::qt::SegnaCaricato(*fldY[pieni_]);
            ++pieni_;
        }
    }
    lbMessaggio->setText(Righe(pieni_ == 0 ? kNessunRettangolo : kCoordinate));
    return pieni_;
}

bool TFormDlgSetRettangolo::ScriviMolecola() {
    // All fields checked before any vertex changes. A field left as shown keeps the vertex's
    // exact value.
    std::array<std::optional<double>, 4> xs, ys;
    for (int i = 0; i < pieni_; ++i) {
        // Each field is paired with the slot for its result, X before Y, so the focus goes to the
        // first wrong field in reading order.
        for (auto [f, valore] : {std::pair{fldX[i], &xs[i]}, std::pair{fldY[i], &ys[i]}}) {
            // Without this skip an X of 1.23456, shown as "1.235", would be written back as 1.235
            // when only another field was edited.
            if (!platform::qt::Cambiato(*f)) continue;
            *valore = Valore(f);
            if (!*valore) {
                platform::Messaggi("Coordinata non valida: " + f->text().toStdString(),
                                   platform::MessageKind::Error);
                f->setFocus();
                return false;
            }
        }
    }
    // An empty optional means the field was not edited, so X and Y of a vertex change
    // independently. Y gets back the sign turned by MostraMolecola: 2.5 typed is stored as -2.5.
    for (int i = 0; i < pieni_; ++i) {
        if (xs[i]) vertici_[i]->X = *xs[i];
        if (ys[i]) vertici_[i]->Y = -*ys[i];
    }
    return true;
}

bool EseguiSetRettangolo(TMolecolaRec* molecola, QWidget* parent) {
    if (!molecola) return false;
    TFormDlgSetRettangolo dlg(parent);
    dlg.MostraMolecola(*molecola);
    // The handler of OKBtn has written the vertices by the time the dialog is accepted, so nothing
    // remains to be copied here.
    return platform::qt::RunDialog(dlg) == QDialog::Accepted;
}
