/*
 * Shows the identification texts of a job in one dialog and writes them back, either into a record
 * the caller passed or into the open job, which is then saved. The constructor picks the source
 * and fills the fields, and Leggi later moves the fields into the chosen record. The "Default"
 * button copies the same fields into the design defaults and leaves the dialog open. Both saving
 * paths keep a copy of the old data and restore it when the save throws, so memory does not hold
 * texts that failed to save.
 */
#include "ui/FormDatiId.h"

#include "model/Configurazioni.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Cp1252.h"
#include "platform/Help.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <string>

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string S(const QLineEdit* campo) {
    return campo->text().toStdString();
}

// The text cut to a field's capacity in 1252 characters.
std::string Tronca(const std::string& utf8, std::size_t capacita) {
    // In 1252 each character is one byte, so cutting here cannot split a character as cutting
    // UTF-8 could. "Località" takes 9 bytes in UTF-8 but 8 in 1252, so it fits a capacity of 8
    // whole.
    std::string b = platform::Utf8To1252(utf8);
    if (b.size() > capacita) b.resize(capacita);
    return platform::Utf8From1252(b);
}

// The memo's first three lines, each cut to the 100 characters of a note line.
std::array<std::string, 3> Righe(const QPlainTextEdit* memo) {
    // Lines past the third are dropped, and missing lines leave empty strings in the array.
    const QStringList righe = memo->toPlainText().split(QLatin1Char('\n'));
    std::array<std::string, 3> note;
    for (std::size_t i = 0; i < note.size(); ++i)
        if (static_cast<qsizetype>(i) < righe.size())
            note[i] = Tronca(righe[static_cast<qsizetype>(i)].toStdString(), 100);
    return note;
}

} // namespace

TFormDatiId::TFormDatiId(QWidget* parent, DatiEdificio* testi)
    : DialogoDati(parent), testi_(testi) {
    setObjectName(QStringLiteral("FormDatiId"));
    setWindowTitle(QStringLiteral("Dati identificativi del progetto"));
    auto* g = new QGridLayout;
    int r = 0;
    // The length limit also cuts text set from code, so it applies to the stored texts loaded
    // further down as well as to typing.
    auto campo = [this](const char* nome, int lunghezza) {
        auto* f = new QLineEdit(this);
        f->setObjectName(QString::fromUtf8(nome));
        f->setMaxLength(lunghezza);
        return f;
    };
    // A null testo leaves the label column empty: fldVia sits under fldLocalita and shares its
    // "Località/Via:" label. The row counter advances once per field, labelled or not.
    auto riga = [&](const char* testo, QLineEdit* f) {
        if (testo) g->addWidget(new QLabel(QString::fromUtf8(testo), this), r, 0);
        g->addWidget(f, r++, 1);
    };
    fldCommittente = campo("fldCommittente", 50);
    fldLocalita = campo("fldLocalita", 50);
    fldVia = campo("fldVia", 50);
    fldComune = campo("fldComune", 25);
    fldProvincia = campo("fldProvincia", 25);
    fldProgettista = campo("fldProgettista", 50);
    fldTipoEdi = campo("fldTipoEdi", 50);
    fldCategoria = campo("fldCategoria", 8);
    fldLavoriDi = campo("fldLavoriDi", 50);
    riga("Committente:", fldCommittente);
    riga("Località/Via:", fldLocalita);
    riga(nullptr, fldVia);
    riga("Comune:", fldComune);
    riga("Provincia:", fldProvincia);
    riga("Progettista:", fldProgettista);
    riga("Tipo di edificio:", fldTipoEdi);
    riga("Categoria dell'edificio:", fldCategoria);
    riga("Lavori di:", fldLavoriDi);

    lbNote = new QLabel(QStringLiteral("(brevi note: max 3 linee )"), this);
    lbNote->hide();
    // The memo stays hidden but still has a job: it holds the three note lines between loading and
    // confirming, and both Leggi and btnDefaultClick read them from here.
    memoNote = new QPlainTextEdit(this);
    memoNote->setObjectName(QStringLiteral("memoNote"));
    memoNote->hide();

    OKBtn = new QPushButton(QStringLiteral("&Conferma"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    btnDefault = new QPushButton(QStringLiteral("Default"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    HelpBtn = new QPushButton(QStringLiteral("&Aiuto"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    for (QPushButton* b : {OKBtn, CancelBtn, btnDefault, HelpBtn}) bottoni->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addStretch();
    l->addLayout(bottoni);
    resize(441, 396);

    // The caller's texts win over the open job. With neither, the fields stay blank.
    if (const DatiEdificio* sorgente = testi_     ? testi_
                                       : Edificio ? &Edificio->DatiEdificio
                                                  : nullptr) {
        const DatiEdificio& d = *sorgente;
        fldCommittente->setText(Q(d.Committente));
        fldLocalita->setText(Q(d.Localita));
        fldVia->setText(Q(d.Via));
        fldComune->setText(Q(d.Comune));
        fldProvincia->setText(Q(d.Provincia));
        fldProgettista->setText(Q(d.Progettista));
        fldTipoEdi->setText(Q(d.TipoEdificio));
        fldCategoria->setText(Q(d.Categoria));
        fldLavoriDi->setText(Q(d.LavoriDi));
        // Righe undoes this join by splitting at the same newline, so empty notes keep their
        // position: "a", "", "c" comes back as the same three lines.
        memoNote->setPlainText(Q(d.Note[0] + "\n" + d.Note[1] + "\n" + d.Note[2]));
    }

    // Writing the job or the defaults may fail: the error is shown, the dialog stays open.
    platform::qt::ConnectCommand(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    platform::qt::ConnectCommand(btnDefault, &QPushButton::clicked, this,
                                 [this] { btnDefaultClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(106); });
    platform::qt::TastoAiuto(*this, 106);
}

void TFormDatiId::OKBtnClick() {
    // The caller owns these texts and nothing is saved here, so no copy for undoing is needed.
    if (testi_) {
        Leggi(*testi_);
        accept();
        return;
    }
    if (!Edificio) return;
    DatiEdificio& d = Edificio->DatiEdificio;
    // This must be taken before Leggi overwrites the record, because Salva runs on the already
    // changed job.
    const DatiEdificio prima = d;
    Leggi(d);
    try {
        Edificio->Salva();
    } catch (...) {
        d = prima;
        // Rethrowing skips accept, so the dialog stays open with the user's texts still in the
        // fields.
        throw;
    }
    accept();
}

// Only the identification members are assigned; the rest of the record, such as its unit system,
// keeps its values.
void TFormDatiId::Leggi(DatiEdificio& d) const {
    d.Committente = S(fldCommittente);
    d.Localita = S(fldLocalita);
    d.Via = S(fldVia);
    d.Comune = S(fldComune);
    d.Provincia = S(fldProvincia);
    d.Progettista = S(fldProgettista);
    d.TipoEdificio = S(fldTipoEdi);
    d.Categoria = S(fldCategoria);
    d.LavoriDi = S(fldLavoriDi);
    d.Note = Righe(memoNote);
}

// Takes the texts as they stand on screen, confirmed or not, and leaves the job's record alone.
// Pressing "Annulla" afterwards does not undo defaults already saved.
void TFormDatiId::btnDefaultClick() {
    if (!Configurazioni) return;
    DatiConfigurazioni& c = Configurazioni->Dati;
    const DatiConfigurazioni prima = c;
    c.Committente = S(fldCommittente);
    c.Localita = S(fldLocalita);
    c.Via = S(fldVia);
    c.Comune = S(fldComune);
    c.Provincia = S(fldProvincia);
    // The defaults hold 25 characters of the designer.
    c.Progettista = Tronca(S(fldProgettista), 25);
    c.TipoEdificio = S(fldTipoEdi);
    c.Categoria = S(fldCategoria);
    c.LavoriDi = S(fldLavoriDi);
    c.Note = Righe(memoNote);
    try {
        Configurazioni->Salva();
    } catch (...) {
        // c is a reference into Configurazioni, so this assignment puts the old defaults back in
        // the shared object.
        c = prima;
        throw;
    }
}

// No texts are passed, so the dialog works on the open job and confirming saves it.
bool EseguiDatiId(bool invioComeTab, QWidget* parent) {
    TFormDatiId dlg(parent);
    dlg.ImpostaInvioComeTab(invioComeTab);
    return platform::qt::RunDialog(dlg) == QDialog::Accepted;
}

// testi must outlive the dialog, which keeps a pointer to it and writes to it only on "&Conferma".
bool EseguiDatiIdTesti(bool invioComeTab, DatiEdificio& testi, QWidget* parent) {
    TFormDatiId dlg(parent, &testi);
    dlg.ImpostaInvioComeTab(invioComeTab);
    return platform::qt::RunDialog(dlg) == QDialog::Accepted;
}

// Copies member by member because the record also holds job settings, such as SistemaUnita, that
// must stay with the target. A new identification text has to be added here as well as in the
// constructor, Leggi and btnDefaultClick.
void CopiaDatiIdentificativi(const DatiEdificio& da, DatiEdificio& a) {
    a.Committente = da.Committente;
    a.Localita = da.Localita;
    a.Via = da.Via;
    a.Comune = da.Comune;
    a.Provincia = da.Provincia;
    a.Progettista = da.Progettista;
    a.TipoEdificio = da.TipoEdificio;
    a.Categoria = da.Categoria;
    a.LavoriDi = da.LavoriDi;
    a.Note = da.Note;
}
