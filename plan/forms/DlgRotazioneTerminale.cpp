/*
 * Shows a small non-modal window with an editable list of angles and one button; a press reads the
 * text as a whole number and passes it to the callback given to the constructor, and the window
 * stays open for the next turn.
 */
#include "plan/forms/DlgRotazioneTerminale.h"

#include "platform/qt/ConnectCommand.h"
#include "platform/qt/ToolWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

TDlgRotazioneTerminale::TDlgRotazioneTerminale(std::function<void(int)> ruota, QWidget* parent)
    : QDialog(parent, platform::qt::ToolWindowFlags), ruota_(std::move(ruota)) {
    setObjectName(QStringLiteral("DlgRotazioneTerminale"));
    setWindowTitle(QStringLiteral("Rotazione"));
    setModal(false);
    auto* riga = new QHBoxLayout(this);
    cmbAngoloRotazione = new QComboBox(this);
    cmbAngoloRotazione->setObjectName(QStringLiteral("cmbAngoloRotazione"));
    cmbAngoloRotazione->setEditable(true);
    cmbAngoloRotazione->addItems({QStringLiteral("-90"), QStringLiteral("-180"),
                                  QStringLiteral("-270"), QStringLiteral("90"),
                                  QStringLiteral("180"), QStringLiteral("270")});
    cmbAngoloRotazione->setCurrentIndex(0);
    BtnRotate = new QPushButton(QStringLiteral("Ruota terminale"), this);
    riga->addWidget(cmbAngoloRotazione);
    riga->addWidget(BtnRotate);
    platform::qt::ConnectCommand(BtnRotate, &QPushButton::clicked, this,
                                 [this] { BtnRotateClick(); });
}

void TDlgRotazioneTerminale::BtnRotateClick() {
    bool ok = false;
    // Text such as "45.5" or an empty field gives 0 with ok false, so ok is what tells it from a
    // typed 0. A number outside the list, such as 45, is passed on as typed.
    const int angolo = cmbAngoloRotazione->currentText().trimmed().toInt(&ok);
    if (ok && ruota_) ruota_(angolo);
}
