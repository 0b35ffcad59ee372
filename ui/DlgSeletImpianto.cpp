/*
 * Shows a modal list with one row per plant of the job and draws the schematic of the selected
 * row. A row change runs RigaScelta, which fills anteprima_, and the event filter copies that
 * image onto PaintBox1. OKClick stores the choice and sets Tag to 1, the value EseguiSeletImpianto
 * checks before handing the results back. Reading a plant changes the global ImpiantoCorrente, so
 * EseguiSeletImpianto saves and restores it around the dialog's whole life.
 */
#include "ui/DlgSeletImpianto.h"

#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/SchemaBase.h"
#include "platform/Command.h"
#include "platform/Messaggi.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/QtCanvas.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Upper limit on listed rows: with 300 plants, numbers 257 to 300 cannot be picked here.
constexpr int kRigheMassime = 256;

} // namespace

TDlgSeletImpianto::TDlgSeletImpianto(int modo, std::uint16_t impiantoAttuale, QWidget* parent)
    : QDialog(parent), ImpiantoAttuale(impiantoAttuale), impianto_(std::make_unique<TC_IMPIANTO>()),
      schema_(std::make_unique<TC_SCHEMA_BASE>()) {
    setObjectName(QStringLiteral("DlgSeletImpianto"));
    static const char* const kAzioni[] = {"aprire", "copiare", "cancellare"};
    setWindowTitle(QStringLiteral("Seleziona l'impianto da ") +
                   QString::fromUtf8(kAzioni[std::clamp(modo, 0, 2)]));
    setFixedSize(428, 548);

    PaintBox1 = new QWidget(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(4, 4, 420, 300);
    PaintBox1->installEventFilter(this);
    OvcVirtualListbox1 = new QListWidget(this);
    OvcVirtualListbox1->setObjectName(QStringLiteral("OvcVirtualListbox1"));
    OvcVirtualListbox1->setGeometry(4, 310, 420, 150);
    radDestCopia = new QGroupBox(QStringLiteral("COPIA SU .."), this);
    radDestCopia->setObjectName(QStringLiteral("radDestCopia"));
    radDestCopia->setGeometry(4, 464, 250, 76);
    auto* colonna = new QVBoxLayout(radDestCopia);
    radNuovo = new QRadioButton(QStringLiteral("nuovo impianto"), radDestCopia);
    radCorrente = new QRadioButton(QStringLiteral("impianto corrente"), radDestCopia);
    colonna->addWidget(radNuovo);
    colonna->addWidget(radCorrente);
    // The button ids are the values of Destinazione, so OKClick can store checkedId() directly.
    gruppoDest = new QButtonGroup(this);
    gruppoDest->addButton(radNuovo, 0);
    gruppoDest->addButton(radCorrente, 1);
    radNuovo->setChecked(true);
    radDestCopia->setVisible(modo == 1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(262, 476, 78, 26);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Annulla"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(346, 476, 78, 26);

    // One row a plant, read here once, so no file is read while Qt asks for rows.
    impianto_->AssegnaFile(Edificio->BaseLavoro());
    const int righe = std::min<int>(Edificio->DatiEdificio.ContaImpianti, kRigheMassime);
    for (int i = 0; i < righe; ++i) {
        QString testo = QString::number(i + 1) + QLatin1Char(' ');
        // Rows count from 0 and plants from 1. A plant that fails to load still gets a row with
        // its bare number, which keeps row + 1 equal to the plant number.
        if (impianto_->Carica(static_cast<std::uint16_t>(i + 1)) == 0)
            testo += QString::fromStdString(impianto_->DatiImpianto.DescrizioneImpianto);
        OvcVirtualListbox1->addItem(testo);
    }

    // Connected before the starting row is set below, so that selection already draws its preview.
    connect(OvcVirtualListbox1, &QListWidget::currentRowChanged, this,
            [this](int riga) { platform::RunCommand([this, riga] { RigaScelta(riga); }); });
    connect(OvcVirtualListbox1, &QListWidget::itemDoubleClicked, this, [this] { OKClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Open and copy start on the current plant; delete starts with none.
    if (modo != 2 && ImpiantoAttuale >= 1 && ImpiantoAttuale <= righe)
        OvcVirtualListbox1->setCurrentRow(ImpiantoAttuale - 1);
}

// Defined here because unique_ptr needs the complete plant and schematic types to delete them.
TDlgSeletImpianto::~TDlgSeletImpianto() = default;

void TDlgSeletImpianto::RigaScelta(int riga) {
    // Cleared first, so that every early return below leaves a white panel and not the previous
    // plant's drawing.
    anteprima_ = QImage();
    PaintBox1->update();
    if (riga < 0) return;
    if (impianto_->Carica(static_cast<std::uint16_t>(riga + 1)) != 0) return;
    schema_->Svuota();
    const std::int32_t posizione = impianto_->DatiImpianto.PosizioneSCI;
    if (posizione < 0) return;
    if (schema_->Carica(3, 0, posizione, Edificio->BaseLavoro() + ".SCI") != 0) return;
    QImage immagine(PaintBox1->size(), QImage::Format_RGB32);
    immagine.fill(Qt::white);
    {
        // The inner block ends the canvas's life before the image is handed to anteprima_.
        platform::qt::QtCanvas tela(immagine);
        schema_->DisegnaSu(immagine.width(), immagine.height(), tela);
    }
    anteprima_ = immagine;
    PaintBox1->update();
}

void TDlgSeletImpianto::OKClick() {
    const int riga = OvcVirtualListbox1->currentRow();
    // Qt keeps the current row and the selection apart, so a row can be current without being
    // selected; OK then does nothing.
    if (riga < 0 || !OvcVirtualListbox1->currentItem() ||
        !OvcVirtualListbox1->currentItem()->isSelected())
        return;
    ImpiantoScelto = static_cast<std::uint16_t>(riga + 1);
    // checkedId() is -1 when no button is checked; that becomes 0, a new plant.
    Destinazione = static_cast<std::uint16_t>(std::max(0, gruppoDest->checkedId()));
    // Applies in copy mode only, where the box is shown. With plant 3 current and row 3 chosen,
    // "impianto corrente" is refused and the dialog stays open, while "nuovo impianto" is
    // accepted.
    if (radDestCopia->isVisibleTo(this) && Destinazione == 1 && ImpiantoScelto == ImpiantoAttuale) {
        platform::Messaggi("Non è possibile copiare un impianto\rsu se stesso.",
                           platform::MessageKind::Information, platform::MessageButtons::Ok);
        return;
    }
    Tag = 1;
    accept();
}

// Painting happens here because Qt allows a QPainter on a widget only during its paint event.
// Returning true keeps the event from the widget itself.
bool TDlgSeletImpianto::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == PaintBox1 && evento->type() == QEvent::Paint) {
        QPainter p(PaintBox1);
        if (anteprima_.isNull())
            p.fillRect(PaintBox1->rect(), Qt::white);
        else
            p.drawImage(0, 0, anteprima_);
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool EseguiSeletImpianto(int modo, std::uint16_t& impianto, std::uint16_t& destinazione,
                         QWidget* parent) {
    // Taken before the dialog is built, since its constructor already reads plants.
    const std::uint16_t conservato = ImpiantoCorrente;
    bool scelto = false;
    try {
        TDlgSeletImpianto dlg(modo, conservato, parent);
        dlg.Destinazione = 0;
        platform::qt::RunDialog(dlg);
        // On cancel both output arguments keep the values the caller passed.
        if (dlg.Tag == 1) {
            impianto = dlg.ImpiantoScelto;
            destinazione = dlg.Destinazione;
            scelto = true;
        }
    } catch (...) {
        // An exception must not leave the job pointing at the last plant previewed.
        ImpiantoCorrente = conservato;
        throw;
    }
    // The preview's plant reads change the current plant number.
    ImpiantoCorrente = conservato;
    return scelto;
}
