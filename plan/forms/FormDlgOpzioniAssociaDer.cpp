/*
 * Edits the plan options on three tabbed pages. ModificaOpzioniAssociaDer gathers the options from
 * the configuration, the job and one sheet, runs the dialog and writes them back after OK. Inside
 * the dialog, MostraValori must fill the widgets first and keeps the options in Valori. OK then
 * calls LeggiValori, which checks the number fields and replaces Valori as a whole, or keeps the
 * dialog open on the first field it refuses.
 */
#include "plan/forms/FormDlgOpzioniAssociaDer.h"

#include "model/Configurazioni.h"
#include "model/Edificio.h"
#include "model/Stringhe.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TastoAiuto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kAiuto = 525;

// The red component is in the lowest byte and blue in the third, the reverse of the usual RGB
// notation: 0x000080 is red 128, a dark red, and 0x800000 is blue 128.
QColor ColoreQt(std::int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Trimmed so that blanks around the formatted number do not end up in the edit field.
QString Numero(const char* maschera, double valore) {
    return QString::fromStdString(FormattaNumero(maschera, valore)).trimmed();
}

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order of the combo box.
const std::vector<std::pair<std::int32_t, const char*>>& TFormDlgOpzioniAssociaDer::Colori() {
    static const std::vector<std::pair<std::int32_t, const char*>> colori = {
        {0x000000, "Nero"},        {0x000080, "Marrone"},   {0x008000, "Verde"},
        {0x008080, "Oliva"},       {0x800000, "Blu scuro"}, {0x800080, "Porpora"},
        {0x808000, "Verde acqua"}, {0x808080, "Grigio"},    {0xC0C0C0, "Argento"},
        {0x0000FF, "Rosso"},       {0x00FF00, "Lime"},      {0x00FFFF, "Giallo"},
        {0xFF0000, "Blu"},         {0xFF00FF, "Fucsia"},    {0xFFFF00, "Azzurro"},
        {0xFFFFFF, "Bianco"}};
    return colori;
}

// Builds the widgets but loads no options into them; MostraValori has to run before the dialog is
// shown.
TFormDlgOpzioniAssociaDer::TFormDlgOpzioniAssociaDer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDlgOpzioniAssociaDer"));
    setWindowTitle(QStringLiteral("OPZIONI"));
    auto* corpo = new QVBoxLayout(this);
    Pagine = new QTabWidget(this);
    corpo->addWidget(Pagine);

    // "LEGENDE"
    auto* legende = new QWidget(Pagine);
    auto* colLegende = new QVBoxLayout(legende);
    auto* quali =
        new QGroupBox(QStringLiteral("Quali legende vuoi associare ad ogni derivazione?"), legende);
    auto* colQuali = new QVBoxLayout(quali);
    auto* rigaRadio = new QHBoxLayout;
    // The two buttons share the group box as parent, which makes Qt treat them as exclusive.
    radTutte = new QRadioButton(QStringLiteral("Tutte"), quali);
    radSelezione = new QRadioButton(QStringLiteral("Selezione"), quali);
    rigaRadio->addWidget(radTutte);
    rigaRadio->addWidget(radSelezione);
    colQuali->addLayout(rigaRadio);
    ckDatiTerminale = new QCheckBox(QStringLiteral("Dati terminale"), quali);
    ckDatiTubo = new QCheckBox(QStringLiteral("Dati tubo"), quali);
    ckNrAmbiente = new QCheckBox(QStringLiteral("Nr. ambiente"), quali);
    ckTitoloAmbiente = new QCheckBox(QStringLiteral("Titolo ambiente"), quali);
    for (QCheckBox* c : {ckDatiTerminale, ckDatiTubo, ckNrAmbiente, ckTitoloAmbiente})
        colQuali->addWidget(c);
    colLegende->addWidget(quali);
    rgTipoLegendaTerminale = new platform::qt::RadioGroup(
        QString(),
        {QStringLiteral("sigla - regolazione"), QStringLiteral("sigla - Pnom - lcs - regolazione")},
        legende);
    colLegende->addWidget(rgTipoLegendaTerminale);
    colLegende->addStretch();
    // The pair of radio buttons is not part of the options: LeggiValori reads the four check
    // boxes, and neither button is set from the stored values.
    radSelezione->setChecked(true);
    // Connected to clicked and not to toggled, so the boxes are ticked by the user's click and not
    // by a change made in code. They can still be unticked one by one afterwards.
    connect(radTutte, &QRadioButton::clicked, this, [this] {
        for (QCheckBox* c : {ckDatiTerminale, ckDatiTubo, ckNrAmbiente, ckTitoloAmbiente})
            c->setChecked(true);
    });

    // "SCHEMA"
    auto* schema = new QWidget(Pagine);
    auto* colSchema = new QVBoxLayout(schema);
    auto* campi = new QFormLayout;
    fldVerticiAncorati = new platform::qt::CampoNumero("#", schema);
    // The limits come from the options type, so the field and the stored value share one range.
    fldVerticiAncorati->ImpostaIntervallo(0, OpzioniAssociaDer::VerticiAncoratiMax);
    campi->addRow(
        new QLabel(
            QStringLiteral(
                "Numero di vertici tubazioni ancorati (durante lo spostamento del collettore)"),
            schema),
        fldVerticiAncorati);
    // The page itself is the field's parent, and LeggiValori relies on that to find the tab to
    // open when the field is refused.
    fldQuadratino = new platform::qt::CampoNumero("##.##", schema);
    fldQuadratino->ImpostaIntervallo(OpzioniAssociaDer::QuadratinoMin,
                                     OpzioniAssociaDer::QuadratinoMax);
    campi->addRow(
        new QLabel(QStringLiteral("Grandezza del quadratino di selezione vertice (default=2)"),
                   schema),
        fldQuadratino);
    colSchema->addLayout(campi);
    ckNodiAttacco = new QCheckBox(QStringLiteral("Nodi di attacco al collettore visibili"), schema);
    ckNodiCollegati =
        new QCheckBox(QStringLiteral("Nodi collegati durante il trascinamento"), schema);
    colSchema->addWidget(ckNodiAttacco);
    colSchema->addWidget(ckNodiCollegati);
    rgFormaTubazioni = new platform::qt::RadioGroup(
        QStringLiteral("Forma delle tubazioni:"),
        {QStringLiteral("tratti rettilinei"), QStringLiteral("tratti raccordati (curve Bezier)")},
        schema);
    colSchema->addWidget(rgFormaTubazioni);
    ckMuoviSoloImpianto =
        new QCheckBox(QStringLiteral("Muovi solo impianto dell'elemento attivo"), schema);
    colSchema->addWidget(ckMuoviSoloImpianto);
    auto* gruppi = new QHBoxLayout;
    rgFluttuante = new platform::qt::RadioGroup(
        QStringLiteral("Modifica tubazione (vertice posto sulla valvola)"),
        {QStringLiteral("fluttuante"), QStringLiteral("ancorata al collettore")}, schema);
    rgRigida = new platform::qt::RadioGroup(
        QStringLiteral("Modifica tubazione (vertice posto sulla valvola)"),
        {QStringLiteral("rigida"), QStringLiteral("elastica")}, schema);
    gruppi->addWidget(rgFluttuante);
    gruppi->addWidget(rgRigida);
    colSchema->addLayout(gruppi);
    colSchema->addStretch();

    // "TAVOLA"
    auto* tavola = new QWidget(Pagine);
    auto* campiTavola = new QFormLayout(tavola);
    cmbColoreTavola = new QComboBox(tavola);
    for (const auto& [colore, nome] : Colori()) {
        QPixmap campione(16, 12);
        campione.fill(ColoreQt(colore));
        // The colour number travels as the item's data. ImpostaColore searches by it and
        // LeggiValori reads it back, so the name is for display and can change freely.
        cmbColoreTavola->addItem(QIcon(campione), QString::fromUtf8(nome), colore);
    }
    campiTavola->addRow(new QLabel(QStringLiteral("Colore Tavola"), tavola), cmbColoreTavola);
    fldRotazione = new platform::qt::CampoNumero("###", tavola);
    auto* rigaRotazione = new QHBoxLayout;
    rigaRotazione->addWidget(fldRotazione);
    rigaRotazione->addWidget(
        new QLabel(QStringLiteral("(90 per stampare in orizzontale)"), tavola));
    campiTavola->addRow(new QLabel(QStringLiteral("Rotazione (in stampa)"), tavola), rigaRotazione);

    Pagine->addTab(legende, QStringLiteral("LEGENDE"));
    Pagine->addTab(schema, QStringLiteral("SCHEMA"));
    Pagine->addTab(tavola, QStringLiteral("TAVOLA"));
    // The dialog opens on the second tab; the call follows addTab because a page must belong to
    // the tab widget before it can be made current.
    Pagine->setCurrentWidget(schema);

    auto* bottoni = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    HelpBtn = new QPushButton(QStringLiteral("Aiuto"), this);
    bottoni->addStretch();
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(CancelBtn);
    bottoni->addWidget(HelpBtn);
    corpo->addLayout(bottoni);

    // OK is not connected straight to accept, so a refused field leaves the dialog open. Passing
    // Valori as the target works because LeggiValori edits a copy and assigns it at the end.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (LeggiValori(Valori)) accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(kAiuto); });
    platform::qt::TastoAiuto(*this, kAiuto);
}

void TFormDlgOpzioniAssociaDer::ImpostaColore(std::int32_t colore) {
    // findData returns -1 when no item carries the colour.
    int indice = cmbColoreTavola->findData(colore);
    if (indice < 0) {
        // A colour outside the list stays choosable, so it is kept when left alone.
        QPixmap campione(16, 12);
        campione.fill(ColoreQt(colore));
        // The label is the number in eight hexadecimal digits, so 0x123456 appears as $00123456.
        cmbColoreTavola->addItem(
            QIcon(campione), QStringLiteral("$%1").arg(colore, 8, 16, QLatin1Char('0')), colore);
        // The new item is the last one: after the 16 listed colours the first extra gets index 16.
        // Showing the same colour again finds that item and adds no duplicate.
        indice = cmbColoreTavola->count() - 1;
    }
    cmbColoreTavola->setCurrentIndex(indice);
}

void TFormDlgOpzioniAssociaDer::MostraValori(const OpzioniAssociaDer& v) {
    // Kept whole as the starting point for LeggiValori, so an option without a widget here passes
    // through unchanged.
    Valori = v;
    ckDatiTerminale->setChecked(v.LegendaDatiTerminale);
    ckDatiTubo->setChecked(v.LegendaDatiTubo);
    ckNrAmbiente->setChecked(v.LegendaNrAmbiente);
    ckTitoloAmbiente->setChecked(v.LegendaTitoloAmbiente);
    rgTipoLegendaTerminale->SetItemIndex(v.TipoLegendaTerminale);
    fldVerticiAncorati->ImpostaTesto(QString::number(v.VerticiAncorati));
    // A NaN or infinite size is shown as 0; this changes the text in the field, not the number
    // kept in Valori.
    fldQuadratino->ImpostaTesto(
        Numero("##.##", std::isfinite(v.QuadratinoSelezione) ? v.QuadratinoSelezione : 0.0));
    ckNodiAttacco->setChecked(v.NodiAttaccoVisibili);
    ckNodiCollegati->setChecked(v.NodiCollegati);
    rgFormaTubazioni->SetItemIndex(v.FormaTubazioni);
    ckMuoviSoloImpianto->setChecked(v.MuoviSoloImpiantoAttivo);
    // The first item stands for true in both groups, so true selects 0 and false selects 1.
    // LeggiValori uses the same mapping, and reordering the items would invert the option.
    rgFluttuante->SetItemIndex(v.TubazioneFluttuante ? 0 : 1);
    rgRigida->SetItemIndex(v.TubazioneRigida ? 0 : 1);
    // Goes through ImpostaColore because the stored colour may be missing from the list.
    ImpostaColore(v.ColoreTavola);
    fldRotazione->ImpostaTesto(
        Numero("###", std::isfinite(v.RotazioneTavola) ? v.RotazioneTavola : 0.0));
}

bool TFormDlgOpzioniAssociaDer::LeggiValori(OpzioniAssociaDer& v) {
    // Everything is read into a copy, so a field refused halfway leaves both v and Valori as they
    // were.
    OpzioniAssociaDer letti = Valori;
    // A field left as shown keeps its value exactly.
    auto campo = [this](platform::qt::CampoNumero* f, const char* testo, double& valore) -> bool {
        // On success the number is written into valore, which belongs to the local copy.
        if (f->Prendi(valore)) return true;
        platform::Messaggi(std::string(testo) + ": " + f->Motivo().toStdString(),
                           platform::MessageKind::Error);
        // The field's page is brought forward before the focus is set, since the refused field may
        // be on a tab that is not showing.
        Pagine->setCurrentWidget(f->parentWidget());
        f->setFocus();
        return false;
    };
    // The field works with doubles while the option is an integer, so the count passes through a
    // local variable. It starts from the current value, which an untouched field keeps.
    double vertici = letti.VerticiAncorati;
    // The checks stop at the first failure, so the user gets one message at a time, in the order
    // vertices, square size, rotation.
    if (!campo(fldVerticiAncorati, "Numero di vertici tubazioni ancorati", vertici) ||
        !campo(fldQuadratino, "Grandezza del quadratino di selezione vertice",
               letti.QuadratinoSelezione) ||
        !campo(fldRotazione, "Rotazione (in stampa)", letti.RotazioneTavola))
        return false;
    // Converted once all three fields have been accepted.
    letti.VerticiAncorati = static_cast<std::int32_t>(vertici);
    letti.LegendaDatiTerminale = ckDatiTerminale->isChecked();
    letti.LegendaDatiTubo = ckDatiTubo->isChecked();
    letti.LegendaNrAmbiente = ckNrAmbiente->isChecked();
    letti.LegendaTitoloAmbiente = ckTitoloAmbiente->isChecked();
    // A negative index means no item is selected, and the earlier value is then kept. Without the
    // test, -1 would be cast to 255.
    if (rgTipoLegendaTerminale->ItemIndex() >= 0)
        letti.TipoLegendaTerminale = static_cast<std::uint8_t>(rgTipoLegendaTerminale->ItemIndex());
    letti.NodiAttaccoVisibili = ckNodiAttacco->isChecked();
    letti.NodiCollegati = ckNodiCollegati->isChecked();
    // Guarded like the legend type above, for the same reason.
    if (rgFormaTubazioni->ItemIndex() >= 0)
        letti.FormaTubazioni = static_cast<std::uint8_t>(rgFormaTubazioni->ItemIndex());
    letti.MuoviSoloImpiantoAttivo = ckMuoviSoloImpianto->isChecked();
    letti.TubazioneFluttuante = rgFluttuante->ItemIndex() == 0;
    letti.TubazioneRigida = rgRigida->ItemIndex() == 0;
    letti.ColoreTavola = cmbColoreTavola->currentData().toInt();
    // The single place where the result is written, reached when every number field has been
    // accepted.
    v = letti;
    return true;
}

bool EseguiOpzioniAssociaDer(OpzioniAssociaDer& valori, QWidget* parent) {
    TFormDlgOpzioniAssociaDer dlg(parent);
    dlg.MostraValori(valori);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    // Valori holds the checked options by now, because the OK handler fills it before accepting.
    // On cancel the caller's options are not touched.
    valori = dlg.Valori;
    return true;
}

bool ModificaOpzioniAssociaDer(TCONFIGURAZIONI& configurazioni, DatiEdificio& lavoro, int tavola,
                               QWidget* parent) {
    // Leggi and Scrivi take the same configuration options, job and sheet number, so what was read
    // for this sheet goes back to the same place.
    OpzioniAssociaDer valori =
        OpzioniAssociaDer::Leggi(configurazioni.Dati.OpzioniPianta, lavoro, tavola);
    if (!EseguiOpzioniAssociaDer(valori, parent)) return false;
    valori.Scrivi(configurazioni.Dati.OpzioniPianta, lavoro, tavola);
    // Saves the configuration; the job gets no save here, so keeping what Scrivi changed in it is
    // up to the caller. The result is true after OK even when no value differs.
    configurazioni.Salva();
    return true;
}
