/*
 * Edits two angles of the 3D view and passes each change on immediately. The spin boxes write into
 * the caller's options through a reference, which must outlive the dialog, and applica_ then
 * receives the whole set. MostraValori goes the other way, from options to boxes, without setting
 * off that path.
 */
#include "plan/forms/FormOpzioni3D.h"

#include "model/OpzioniPianta.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/ToolWindow.h"

#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

TFormOpzioni3D::TFormOpzioni3D(OpzioniPianta& opzioni,
                               std::function<void(const OpzioniPianta&)> applica, QWidget* parent)
    : QDialog(parent, platform::qt::ToolWindowFlags), opzioni_(opzioni),
      applica_(std::move(applica)) {
    setObjectName(QStringLiteral("FormOpzioni3D"));
    setWindowTitle(QStringLiteral("Opzioni 3D"));
    setModal(false);
    setSizeGripEnabled(true);
    auto* campi = new QFormLayout(this);
    fldRotazione = new QSpinBox(this);
    fldElevazione = new QSpinBox(this);
    for (QSpinBox* f : {fldRotazione, fldElevazione}) {
        // Angles in degrees, three digits; the spinner wraps and speeds up when held.
        f->setRange(0, 359);
        f->setSingleStep(1);
        f->setWrapping(true);
        f->setAccelerated(true);
    }
    campi->addRow(QStringLiteral("Rotazione"), fldRotazione);
    campi->addRow(QStringLiteral("Elevazione"), fldElevazione);
    btnDefault = new QPushButton(QStringLiteral("Default"), this);
    campi->addRow(btnDefault);
    MostraValori();
    using platform::qt::ConnectCommand;
    ConnectCommand(fldRotazione, &QSpinBox::valueChanged, this, [this] { fldRotazioneChange(); });
    ConnectCommand(fldElevazione, &QSpinBox::valueChanged, this, [this] { fldRotazioneChange(); });
    ConnectCommand(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
}

void TFormOpzioni3D::MostraValori() {
    // Without the blockers, setting the rotation would run fldRotazioneChange, which stores both
    // boxes. With the elevation box still at 20, a new stored elevation of 345 would be
    // overwritten by 20 before being shown.
    const QSignalBlocker r(fldRotazione);
    const QSignalBlocker e(fldElevazione);
    fldRotazione->setValue(opzioni_.Rotazione3D);
    fldElevazione->setValue(opzioni_.Elevazione3D);
}

void TFormOpzioni3D::fldRotazioneChange() {
    opzioni_.Rotazione3D = fldRotazione->value();
    opzioni_.Elevazione3D = fldElevazione->value();
    // The callback may be empty; the options are stored all the same.
    if (applica_) applica_(opzioni_);
}

void TFormOpzioni3D::btnDefaultClick() {
    opzioni_.Rotazione3D = 345;
    opzioni_.Elevazione3D = 345;
    // These two values have no box here, so only this button resets them.
    opzioni_.Prospettiva3D = 15;
    opzioni_.TerzoAngolo3D = 0;
    MostraValori();
    if (applica_) applica_(opzioni_);
}
