/*
 * Shows the design defaults in a dialog and saves them when the user confirms. The constructor
 * builds and connects the controls, then FormCreate loads the stored values. OKBtnClick checks the
 * three typed fields before it touches the configuration, then copies all the controls into it and
 * saves. The diameter list depends on the chosen material and is refilled when a material is
 * clicked.
 */
#include "DlgSetConfigur.h"

#include "model/Configurazioni.h"
#include "model/Vocabolario.h"
#include "platform/Messaggi.h"
#include "platform/Numbers.h"
#include "platform/qt/CampoCaricato.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/RadioGroup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using platform::qt::ConnectCommand;
using platform::qt::RadioGroup;

namespace {

QStringList Voci(const std::vector<std::string>& voci) {
    QStringList list;
    for (const std::string& v : voci) list << QString::fromStdString(v);
    return list;
}

// "A. Complanare da 3/4" (RAME)" ... for the nine manifold types.
QStringList VociTipoCollettore() {
    // An entry's position is the type's index, which FormCreate and OKBtnClick convert to and from
    // the stored letter, so the order must stay that of TipoCollettoreDaIndice. G has its plain
    // text here, not the ring one, whatever the plant type.
    QStringList list;
    for (int i = 0; i < NumeroTipiCollettore; ++i) {
        const char lettera = TipoCollettoreDaIndice(i);
        list << QString(QLatin1Char(lettera)) + ". " +
                    QString::fromStdString(DescrizioneCollettore(static_cast<char32_t>(lettera)));
    }
    return list;
}

// A field that takes what its picture allows: digits, and for reals a sign and two decimals
// after ',' or '.'.
QLineEdit* Campo(const QString& schema, int larghezza, QWidget* parent) {
    auto* campo = new QLineEdit(parent);
    // The validator belongs to the field and is deleted with it. It limits the form of the text,
    // not its range, which LeggiCampo checks on OK.
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(schema), campo));
    campo->setMaxLength(larghezza);
    campo->setAlignment(Qt::AlignRight);
    return campo;
}

QString TestoReale(double valore) {
    // -1.5 shows as "-1,50". Further decimals are lost on screen only, as LeggiCampo keeps the
    // stored value of an unchanged field.
    return QString::number(valore, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::string Limiti(double min, double max) {
    auto testo = [](double v) {
        // The default number format drops trailing zeros, so limits 5 and 90 read "5 e 90".
        return QString::number(v).replace(QLatin1Char('.'), QLatin1Char(',')).toStdString();
    };
    return testo(min) + " e " + testo(max);
}

} // namespace

TDlgSetConfigur::TDlgSetConfigur(TCONFIGURAZIONI& configurazioni, QWidget* parent)
    : QDialog(parent), configurazioni_(configurazioni) {
    setWindowTitle(QStringLiteral("Default"));

    // Qt takes the tab order from the order of creation, so the diameter list is made between the
    // material and the direction groups.
    cmbTipoImpianto = new QComboBox(this);
    cmbTipoImpianto->addItems(Voci(VociTipoImpianto()));
    fldTMandata = Campo(QStringLiteral("\\d{0,2}"), 2, this);
    fldSaltoTermico = Campo(QStringLiteral("\\d{0,2}"), 2, this);
    // Seven characters hold the longest entry the pattern admits, such as "-123,45".
    fldIndiceTubi = Campo(QStringLiteral("[-+]?\\d{0,3}([.,]\\d{0,2})?"), 7, this);
    radM = new RadioGroup(QStringLiteral("Materiale tubo derivazione"),
                          Voci(VociMaterialeDerivazioni()), this);
    cmbDiametri = new QComboBox(this);
    radVerso =
        new RadioGroup(QStringLiteral("Verso alimentazione"), Voci(VociVersoAlimentazione()), this);
    radCollettori = new RadioGroup(QStringLiteral("Tipo collettore:"), VociTipoCollettore(), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    OKBtn->setDefault(true);

    auto* griglia = new QGridLayout;
    int riga = 0;
    // Each call fills the next row, so the order of the calls is the order on screen.
    auto aggiungi = [&](const char* etichetta, QWidget* campo, const char* limiti) {
        griglia->addWidget(new QLabel(QString::fromUtf8(etichetta), this), riga, 0);
        griglia->addWidget(campo, riga, 1);
        if (limiti) griglia->addWidget(new QLabel(QString::fromUtf8(limiti), this), riga, 2);
        ++riga;
    };
    aggiungi("Tipo impianto:", cmbTipoImpianto, nullptr);
    // These range texts are fixed, while the warnings in OKBtnClick are built from the limit
    // constants; a changed limit has to be changed here too.
    aggiungi("Temperatura di mandata (°C):", fldTMandata, "[5..90]");
    aggiungi("Salto termico (K):", fldSaltoTermico, "[4..30]");
    aggiungi("Indice scelta tubi:", fldIndiceTubi, "[-10..+6]");

    auto* diametri = new QHBoxLayout;
    diametri->addWidget(new QLabel(QStringLiteral("Diametro minimo (mm):"), this));
    diametri->addWidget(cmbDiametri);
    diametri->addStretch();

    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(griglia);
    sinistra->addWidget(radM);
    sinistra->addLayout(diametri);
    sinistra->addWidget(radVerso);
    sinistra->addStretch();

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(CancelBtn);

    auto* corpo = new QHBoxLayout;
    corpo->addLayout(sinistra);
    corpo->addWidget(radCollettori);
    // Only this layout is given the dialog as parent; the nested ones pass to it as they are
    // added.
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(corpo);
    tutto->addLayout(bottoni);

    ConnectCommand(radM, &RadioGroup::itemClicked, this, [this](int i) { RiempiDiametri(i); });
    ConnectCommand(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it writes into controls that must all exist.
    FormCreate();
}

void TDlgSetConfigur::FormCreate() {
    const DatiConfigurazioni& d = configurazioni_.Dati;
    // Any stored type other than 1 shows as the first entry.
    cmbTipoImpianto->setCurrentIndex(d.TipoImpianto == 1 ? 1 : 0);
    fldTMandata->setText(QString::number(d.TMandata));
    fldSaltoTermico->setText(QString::number(d.SaltoTermico));
    fldIndiceTubi->setText(TestoReale(d.IndiceTubi));
    // Marked after the texts are set, so that LeggiCampo can tell a field left as shown from an
    // edited one.
    for (QLineEdit* campo : {fldTMandata, fldSaltoTermico, fldIndiceTubi})
        platform::qt::SegnaCaricato(*campo);
    const int materiale = IndiceMaterialeDerivazioni(d.MaterialeDerivazioni);
    radM->SetItemIndex(materiale);
    // The list is filled before the stored diameter is selected: RiempiDiametri clears it and
    // selects the first entry, so the other order would lose the choice.
    RiempiDiametri(materiale);
    cmbDiametri->setCurrentIndex(IndiceDiametro(materiale, d.DiametroMinimo));
    radVerso->SetItemIndex(IndiceVersoAlimentazione(d.VersoAlimentazione));
    radCollettori->SetItemIndex(IndiceTipoCollettore(d.TipoCollettore));
}

// Each material has its own sizes, so the earlier selection is not carried over. The entries keep
// the order of DiametriMateriale because OKBtnClick turns the position back into a diameter.
void TDlgSetConfigur::RiempiDiametri(int indiceMateriale) {
    cmbDiametri->clear();
    for (std::uint8_t diametro : DiametriMateriale(indiceMateriale))
        cmbDiametri->addItem(QString::number(diametro));
    cmbDiametri->setCurrentIndex(0);
}

// On entry valore holds the stored value and on success the accepted one. On failure it is
// unchanged, the user is told, and the field gets the focus with its text selected for retyping.
bool TDlgSetConfigur::LeggiCampo(QLineEdit* campo, bool (*valido)(double),
                                 const std::string& avviso, double& valore) {
    const std::string testo = campo->text().trimmed().toStdString();
    // A field left as shown gives the stored value exactly (the index shows two decimals); an
    // empty picture field holds 0.
    const std::optional<double> letto = !platform::qt::Cambiato(*campo) ? valore
                                        : testo.empty()                 ? 0.0
                                                        : platform::ParseReal(testo);
    // Text that does not parse is treated like a value out of range. A stored value is checked
    // too, so one outside the limits stops the OK even if its field was not touched.
    if (letto && valido(*letto)) {
        valore = *letto;
        return true;
    }
    platform::Messaggi(avviso, platform::MessageKind::Information);
    campo->setFocus();
    campo->selectAll();
    return false;
}

void TDlgSetConfigur::OKBtnClick() {
    const DatiConfigurazioni& mostrati = configurazioni_.Dati;
    // The locals start from the stored values, as LeggiCampo leaves them so for unchanged fields.
    double tMandata = mostrati.TMandata, saltoTermico = mostrati.SaltoTermico,
           indiceTubi = mostrati.IndiceTubi;
    // The chain stops at the first field refused, so the user gets one warning at a time and
    // nothing has been changed yet.
    if (!LeggiCampo(fldTMandata, TMandataValida,
                    "La temperatura di mandata deve essere compresa tra " +
                        Limiti(TMandataMin, TMandataMax) + " °C.",
                    tMandata) ||
        !LeggiCampo(fldSaltoTermico, SaltoTermicoValido,
                    "Il salto termico deve essere compreso tra " +
                        Limiti(SaltoTermicoMin, SaltoTermicoMax) + " K.",
                    saltoTermico) ||
        !LeggiCampo(fldIndiceTubi, IndiceTubiValido,
                    "L'indice di scelta dei tubi deve essere compreso tra " +
                        Limiti(IndiceTubiMin, IndiceTubiMax) + ".",
                    indiceTubi))
        return;

    DatiConfigurazioni& d = configurazioni_.Dati;
    // Copied before the first assignment, so that a failed save can restore all the values
    // together.
    const DatiConfigurazioni prima = d;
    // Read once for both the material letter and the diameter, since a position in the diameter
    // list has a meaning only with the material that filled it.
    const int materiale = radM->ItemIndex();
    d.TipoImpianto = cmbTipoImpianto->currentIndex() == 1 ? 1 : 0;
    // The field's pattern admits at most two digits, so a typed value is at most 99 and fits the
    // byte.
    d.TMandata = platform::RoundTo<std::uint8_t>(tMandata);
    d.SaltoTermico = platform::RoundTo<std::uint8_t>(saltoTermico);
    d.MaterialeDerivazioni = MaterialeDerivazioniDaIndice(materiale);
    // Stored as a double without rounding, so an untouched index keeps its hidden decimals.
    d.IndiceTubi = indiceTubi;
    d.DiametroMinimo = DiametroDaIndice(materiale, cmbDiametri->currentIndex());
    d.TipoCollettore = TipoCollettoreDaIndice(radCollettori->ItemIndex());
    d.VersoAlimentazione = VersoAlimentazioneDaIndice(radVerso->ItemIndex());
    try {
        configurazioni_.Salva();
    } catch (...) {
        // The record stays as the file has it; the error is shown and the dialog stays open.
        d = prima;
        throw;
    }
    // Reached only after a successful save, so an accepted dialog means the values were saved.
    accept();
}

// Returns true when OK saved the values. After Annulla it is false and the configuration is as
// before, since the controls are copied into it only on OK.
bool EseguiDlgSetConfigur(TCONFIGURAZIONI& configurazioni, QWidget* parent) {
    TDlgSetConfigur dlg(configurazioni, parent);
    return platform::qt::RunDialog(dlg) == QDialog::Accepted;
}
