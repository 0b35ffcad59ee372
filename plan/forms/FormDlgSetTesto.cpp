/*
 * Edits the first font text of a molecule: its wording, frame, font and colour. MostraMolecola
 * keeps pointers to the molecule and to that entity, so both must stay in place while the dialog
 * is in use. Wording, frame and colour are written by ScriviMolecola on OK, whereas a font picked
 * through btnFontClick goes into the entity at once and sets FontCambiato. Colours are handled as
 * positions in kColori, which the combo box and the conversion functions share.
 */
#include "plan/forms/FormDlgSetTesto.h"

#include "drawing/Entita.h"
#include "drawing/Molecola.h"
#include "platform/qt/DialogRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QPixmap>

#include <array>
#include <cmath>

const char* const TFormDlgSetTesto::kNessunTesto = "Nessun testo selezionato";

namespace {

// Limits what can be typed and also cuts a longer text when it is loaded.
constexpr int kLunghezzaTesto = 255;

const char* const kNota =
    "ATTENZIONE:\n"
    "1. Con l'opzione riquadro spuntata, il testo è racchiuso da un rettangolo.\n"
    "2. Se il font è troppo grande può nascondere il rettangolo a video,\n"
    "   però in stampa si vedrà e quindi occorrerà ridimensionare il rettangolo\n"
    "3. Il font selezionato a video deve essere disponibile\n"
    "   anche per la stampa\n"
    "4. La legenda viene associata all'elemento corrente\n"
    "   e quindi fa parte del riconoscimento automatico\n"
    "   per la selezione dell'elemento con click-sx e\n"
    "   per l'area di stampa del collettore.\n"
    "   Inoltre per cancellarla o modificarla, occorrerà prima selezionare\n"
    "   l'elemento sul quale è stata creata, per poterla evidenziare";

// A colour and its caption. Its position in kColori is also its combo box index, so a new entry
// needs no other change.
struct ColoreTesto {
    platform::Color colore;
    const char* nome;
};

// The drawing files keep a text's colour as an index of their palette (black when none):
// these are the colours a label keeps when the job is saved and opened again.
constexpr std::array<ColoreTesto, 17> kColori = {{
    {platform::clBlack, "Nero"},
    {platform::clMaroon, "Marrone"},
    {platform::clGreen, "Verde"},
    {platform::clOlive, "Oliva"},
    {platform::clNavy, "Blu marino"},
    {platform::clPurple, "Porpora"},
    {platform::clTeal, "Verde acqua"},
    {platform::clGray, "Grigio"},
    {platform::clSilver, "Argento"},
    {platform::clRed, "Rosso"},
    {platform::clLime, "Lime"},
    {platform::clBlue, "Blu"},
    {platform::clFuchsia, "Fucsia"},
    {platform::clAqua, "Azzurro"},
    {platform::clYellow, "Giallo"},
    {0xB3FFFF, "Giallo chiaro"},
    {platform::clWhite, "Bianco"},
}};

// The font's height in the drawing is its character height in pixels at 96 dpi; the font
// dialog works in points.
QFont FontQt(const FontEntita& f) {
    QFont q(QString::fromStdString(f.Nome));
    // 96 pixels make 72 points, so a height of 16 gives 12 points, and so does -16. A height of 0
    // is raised to 1 because Qt refuses a point size of zero.
    q.setPointSizeF(std::max(1, std::abs(f.Altezza)) * 72.0 / 96.0);
    q.setBold(f.Grassetto);
    q.setItalic(f.Corsivo);
    q.setUnderline(f.Sottolineato);
    q.setStrikeOut(f.Barrato);
    return q;
}

// The reverse of FontQt, leaving the colour alone because a QFont carries none. The family name is
// cut to 20 characters. Qt reports a pixel size of -1 for a font set in points, and the height is
// then computed: 11 points give 14.67, stored as 15.
void DaFontQt(const QFont& q, FontEntita& f) {
    f.Nome = q.family().left(20).toStdString();
    const int altezza =
        q.pixelSize() > 0 ? q.pixelSize() : static_cast<int>(std::lround(q.pointSizeF() * 96 / 72));
    f.Altezza = std::abs(altezza);
    f.Grassetto = q.bold();
    f.Corsivo = q.italic();
    f.Sottolineato = q.underline();
    f.Barrato = q.strikeOut();
}

} // namespace

int TFormDlgSetTesto::NumeroColori() {
    return static_cast<int>(kColori.size());
}

// Any position outside the table gives black, including the -1 of a combo box with no selection.
platform::Color TFormDlgSetTesto::ColoreVoce(int indice) {
    if (indice < 0 || indice >= NumeroColori()) return platform::clBlack;
    return kColori[static_cast<std::size_t>(indice)].colore;
}

// A colour must match an entry exactly. The -1 for one outside the table is also the combo box's
// "no selection", so MostraMolecola can pass it straight on.
int TFormDlgSetTesto::VoceColore(platform::Color colore) {
    for (int i = 0; i < NumeroColori(); ++i)
        if (kColori[static_cast<std::size_t>(i)].colore == colore) return i;
    return -1;
}

TFormDlgSetTesto::TFormDlgSetTesto(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDlgSetTesto"));
    setWindowTitle(QStringLiteral("Modifica etichetta di testo"));
    auto* corpo = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    fldTesto = new QLineEdit(this);
    fldTesto->setMaxLength(kLunghezzaTesto);
    fldTesto->setEnabled(false);
    btnFont = new QPushButton(QStringLiteral("  Font"), this);
    btnFont->setEnabled(false);
    cmbColore = new QComboBox(this);
    cmbColore->setObjectName(QStringLiteral("cmbColore"));
    cmbColore->setToolTip(QStringLiteral("Colore del testo"));
    for (const ColoreTesto& v : kColori) {
        QPixmap campione(16, 12);
        campione.fill(QColor(platform::RedOf(v.colore), platform::GreenOf(v.colore),
                             platform::BlueOf(v.colore)));
        cmbColore->addItem(QIcon(campione), QString::fromUtf8(v.nome));
    }
    // Adding the first item to an empty combo box selects it, so the selection is cleared here;
    // otherwise black would appear chosen before a text is loaded.
    cmbColore->setCurrentIndex(-1);
    cmbColore->setEnabled(false);
    riga->addWidget(fldTesto, 1);
    riga->addWidget(btnFont);
    riga->addWidget(cmbColore);
    corpo->addLayout(riga);
    ckRiquadro = new QCheckBox(QStringLiteral("con riquadro (spuntato)"), this);
    corpo->addWidget(ckRiquadro);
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
    connect(btnFont, &QPushButton::clicked, this, [this] { btnFontClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // ScriviMolecola has no failing case, so unlike a dialog with number fields this one
        // accepts unconditionally.
        ScriviMolecola();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDlgSetTesto::MostraMolecola(TMolecolaRec& molecola) {
    molecola_ = &molecola;
    testo_ = nullptr;
    // The frame is read from the molecule's role, not from the presence of a rectangle among its
    // entities.
    ckRiquadro->setChecked(molecola.Ruolo == RuoloMolecola::TestoIncorniciato);
    for (TEntitaRec& e : molecola.Entita)
        if (e.Tipo == TipoEntita::TestoFont) {
            testo_ = &e;
            break;
        }
    if (testo_) {
        fldTesto->setText(QString::fromStdString(testo_->Testo).left(kLunghezzaTesto));
        fldTesto->setEnabled(true);
        btnFont->setEnabled(true);
        if (testo_->Font) btnFont->setFont(FontQt(*testo_->Font));
        // A text without a font is matched on the colour of a fresh FontEntita, the same one it
        // would get when ScriviMolecola or btnFontClick creates its font.
        coloreIniziale_ = VoceColore(testo_->Font ? testo_->Font->Colore : FontEntita{}.Colore);
        cmbColore->setEnabled(true);
    } else {
        // The message stands in the text field but cannot end up in the drawing: with testo_ null,
        // ScriviMolecola returns before reading the field.
        fldTesto->setText(QString::fromUtf8(kNessunTesto));
        fldTesto->setEnabled(false);
        btnFont->setEnabled(false);
        coloreIniziale_ = -1;
        cmbColore->setEnabled(false);
    }
    cmbColore->setCurrentIndex(coloreIniziale_);
}

void TFormDlgSetTesto::btnFontClick() {
    if (!testo_) return;
    if (!testo_->Font) testo_->Font.emplace();
    QFontDialog dlg(FontQt(*testo_->Font), this);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return;
    // selectedFont is set when the font dialog closes through its own OK; if its family is empty,
    // the font currently marked in the dialog is taken instead.
    DaFontQt(dlg.selectedFont().family().isEmpty() ? dlg.currentFont() : dlg.selectedFont(),
             *testo_->Font);
    // The button shows the stored font converted back, not the one picked, so rounding is visible:
    // 11 points are stored as 15 and shown as 11.25.
    btnFont->setFont(FontQt(*testo_->Font));
    FontCambiato = true;
}

void TFormDlgSetTesto::ScriviMolecola() {
    if (!molecola_ || !testo_) return;
    if (ckRiquadro->isChecked()) {
        // Role and code are set as a pair in both branches; changing one without the other would
        // leave the molecule describing two different kinds of text.
        molecola_->Ruolo = RuoloMolecola::TestoIncorniciato;
        molecola_->Codice = CodiceIncorniciato;
    } else {
        molecola_->Ruolo = RuoloMolecola::TestoLibero;
        molecola_->Codice = CodiceLibero;
    }
    testo_->Testo = fldTesto->text().toStdString();
    const int colore = cmbColore->currentIndex();
    // The colour is written only if the user chose another entry. A text coloured 0x123456, which
    // is not in the table, starts at -1 and keeps its colour unless an entry is picked.
    if (colore >= 0 && colore != coloreIniziale_) {
        if (!testo_->Font) testo_->Font.emplace();
        testo_->Font->Colore = ColoreVoce(colore);
    }
}

bool EseguiSetTesto(TMolecolaRec* molecola, QWidget* parent) {
    if (!molecola) return false;
    TFormDlgSetTesto dlg(parent);
    dlg.MostraMolecola(*molecola);
    const bool confermato = platform::qt::RunDialog(dlg) == QDialog::Accepted;
    // A font change is already in the molecule when the dialog closes, so it counts as a
    // modification even after Cancel.
    return confermato || dlg.FontCambiato;
}
