/*
 * Shows one modal dialog in two layouts and carries its answers back through a single argument
 * structure. EseguiDistintaDlg creates it, Prepara loads the controls, OKBtnClick checks the rate
 * during the run and Leggi copies the values out. Prepara must run before Leggi, because it stores
 * the mode that decides how much is read back. Tag is the mark of acceptance: it stays 0 unless OK
 * passes its check. In mode 0 the labour rate and flag are also saved in Configurazioni.
 */
#include "materials/forms/DistintaDlg.h"

#include "model/Configurazioni.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Messaggi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by the field and by the text Prepara writes into it, so both follow the same number
// format.
constexpr const char* kMascheraManodopera = "#########.##";

} // namespace

TDistintaDlg::TDistintaDlg(QWidget* parent) : QDialog(parent) {
    using platform::qt::RadioGroup;
    setObjectName(QStringLiteral("DistintaDlg"));
    radDistinta = new RadioGroup(QStringLiteral("DISTINTA"),
                                 {QStringLiteral("globale"), QStringLiteral("impianto")}, this);
    radDistinta->setObjectName(QStringLiteral("radDistinta"));
    radDnValvoleLatoCS = new RadioGroup(QStringLiteral("DN VALVOLE-DETENTORI: lato radiatore"),
                                        {QStringLiteral("3/8\""), QStringLiteral("1/2\"")}, this);
    radDnValvoleLatoCS->setObjectName(QStringLiteral("radDnValvoleLatoCS"));
    radRaccordi =
        new RadioGroup(QStringLiteral("RACCORDI TUBO RAME"),
                       {QStringLiteral("DUMAX"), QStringLiteral("a compressione metallica"),
                        QStringLiteral("CORPLAN")},
                       this);
    radRaccordi->setObjectName(QStringLiteral("radRaccordi"));
    RadRaccordiPolietilene = new RadioGroup(QStringLiteral("RACCORDI POLIETILENE/MULTISTRATO"),
                                            {QStringLiteral("a compressione morbida")}, this);
    RadRaccordiPolietilene->setObjectName(QStringLiteral("RadRaccordiPolietilene"));

    // The labour checkbox, field and unit label share this container, so Prepara hides them with
    // one call and OKBtnClick can test one widget to know whether the rate is being asked for.
    gruppoManodopera_ = new QWidget(this);
    ckManodopera = new QCheckBox(QStringLiteral("MANODOPERA"), gruppoManodopera_);
    ckManodopera->setObjectName(QStringLiteral("ckManodopera"));
    fldManodopera = new platform::qt::CampoNumero(kMascheraManodopera, gruppoManodopera_);
    fldManodopera->setObjectName(QStringLiteral("fldManodopera"));
    fldManodopera->setAlignment(Qt::AlignRight);
    lbManodopera = new QLabel(QStringLiteral("€uro/h"), gruppoManodopera_);
    lbManodopera->setObjectName(QStringLiteral("lbManodopera"));
    auto* riga = new QHBoxLayout(gruppoManodopera_);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(ckManodopera);
    riga->addWidget(fldManodopera);
    riga->addWidget(lbManodopera);

    ckDstPersonale = new QCheckBox(QStringLiteral("Aggiungi distinta personale"), this);
    ckDstPersonale->setObjectName(QStringLiteral("ckDstPersonale"));
    Label1 = new QLabel(QStringLiteral("Tener presente che eventuali modifiche\n"
                                       "nell'impianto non saranno ricalcolate\n"
                                       "nella distinta"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* griglia = new QGridLayout;
    griglia->addWidget(radDistinta, 0, 0);
    griglia->addWidget(radDnValvoleLatoCS, 0, 1);
    griglia->addWidget(radRaccordi, 1, 0);
    griglia->addWidget(RadRaccordiPolietilene, 1, 1);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(CancelBtn);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(griglia);
    tutto->addWidget(gruppoManodopera_);
    tutto->addWidget(ckDstPersonale);
    tutto->addWidget(Label1);
    tutto->addLayout(bottoni);

    // OK goes through OKBtnClick rather than straight to accept, so a bad rate can keep the dialog
    // open. Cancel rejects at once and leaves Tag at 0.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Both modes: the bill window's page, at the part on this dialog.
    platform::qt::TastoAiuto(*this, 203, "genera");
}

void TDistintaDlg::Prepara(const ArgomentiDistintaDlg& a) {
    modo_ = a.Modo;
    const bool revisione = a.Modo == 1;
    setWindowTitle(revisione ? QStringLiteral("Revisione distinta")
                             : QStringLiteral("Genera distinta"));
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it. These controls belong to mode 0 only, while Label1 below is the reverse.
    for (QWidget* w :
         {static_cast<QWidget*>(radRaccordi), gruppoManodopera_,
          static_cast<QWidget*>(ckDstPersonale), static_cast<QWidget*>(radDnValvoleLatoCS),
          static_cast<QWidget*>(RadRaccordiPolietilene)})
        w->setVisible(!revisione);
    Label1->setVisible(revisione);

    // The dialog opens on the current plant's bill whatever Scelta holds on entry. With one plant
    // the group is also disabled, so Leggi then returns 1.
    radDistinta->SetItemIndex(1);
    radDistinta->setEnabled(a.NumeroImpianti >= 2);
    radDnValvoleLatoCS->SetItemIndex(a.ValvoleLatoCS);
    radRaccordi->SetItemIndex(a.RaccordiRame);
    RadRaccordiPolietilene->SetItemIndex(a.RaccordiPolietilene);
    ckManodopera->setChecked(a.ManodoperaDistinta);
    fldManodopera->ImpostaTesto(
        QString::fromStdString(TrimSpazi(FormattaNumero(kMascheraManodopera, a.PrezzoManodopera))));
    ckDstPersonale->setChecked(a.DistintaPersonale);
    // The size is recomputed last, once the mode has settled which widgets are hidden and take no
    // room.
    adjustSize();
}

void TDistintaDlg::Leggi(ArgomentiDistintaDlg& a) const {
    // Only index 0 means the global bill; index 1, or no selection at all, gives the current
    // plant's.
    a.Scelta = radDistinta->ItemIndex() == 0 ? 0 : 1;
    // A revision asks only which bill: the options go back exactly as they came.
    if (modo_ == 1) return;
    // A negative index means nothing is selected. Cast to an 8-bit value, -1 would become 255, so
    // the value that came in is kept instead.
    if (radRaccordi->ItemIndex() >= 0)
        a.RaccordiRame = static_cast<std::uint8_t>(radRaccordi->ItemIndex());
    if (radDnValvoleLatoCS->ItemIndex() >= 0)
        a.ValvoleLatoCS = static_cast<std::uint8_t>(radDnValvoleLatoCS->ItemIndex());
    a.ManodoperaDistinta = ckManodopera->isChecked();
    // The rate as it came unless the user changed it: the field shows it to two decimals.
    fldManodopera->Prendi(a.PrezzoManodopera);
    a.DistintaPersonale = ckDstPersonale->isChecked();
}

void TDistintaDlg::OKBtnClick() {
    // A rate that is no number is not taken for 0.
    double prezzo = 0.0;
    // isHidden tells whether the group itself was hidden by Prepara, which makes mode 1 skip the
    // check. The number read here is only a test and is dropped; Leggi takes the real value later.
    // The rate is checked even when the labour box is not ticked.
    if (!gruppoManodopera_->isHidden() && !fldManodopera->Prendi(prezzo)) {
        platform::Messaggi("Prezzo della manodopera non valido: " +
                               fldManodopera->Motivo().toStdString(),
                           platform::MessageKind::Warning);
        // Returning without accept keeps the dialog open with the cursor in the field to correct,
        // and Tag still 0.
        fldManodopera->setFocus();
        return;
    }
    // Set before the dialog closes, because EseguiDistintaDlg judges the outcome by Tag and not by
    // the dialog's result code.
    Tag = 1;
    accept();
}

bool EseguiDistintaDlg(ArgomentiDistintaDlg& a, QWidget* parent) {
    TDistintaDlg dlg(parent);
    dlg.Prepara(a);
    platform::qt::RunDialog(dlg);
    // Leaving before Leggi is what keeps the caller's arguments unchanged on Cancel.
    if (dlg.Tag != 1) return false;
    dlg.Leggi(a);
    // This must follow Leggi, which has just put the confirmed rate and flag into the arguments. A
    // revision does not ask for them, so it must not write them to the defaults; without a
    // Configurazioni object the step is skipped.
    if (a.Modo == 0 && Configurazioni) {
        Configurazioni->Dati.PrezzoManodopera = a.PrezzoManodopera;
        Configurazioni->Dati.ManodoperaDistinta = a.ManodoperaDistinta ? 1 : 0;
        Configurazioni->Salva();
    }
    return true;
}
