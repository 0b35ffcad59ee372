/*
 * Keeps the text a field shows in a dynamic property of the widget, and later compares it with the
 * text shown then.
 */
#include "platform/qt/CampoCaricato.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QVariant>

namespace platform::qt {

namespace {

constexpr const char* kTestoCaricato = "talvoTestoCaricato";

QVariant Testo(const QWidget& campo) {
    if (const auto* e = qobject_cast<const QLineEdit*>(&campo)) return e->text();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(&campo)) return s->text();
    // For other widgets the invalid value removes the property, so Cambiato stays true.
    return {};
}

} // namespace

void SegnaCaricato(QWidget& campo) {
    campo.setProperty(kTestoCaricato, Testo(campo));
}

bool Cambiato(const QWidget& campo) {
    const QVariant caricato = campo.property(kTestoCaricato);
    return !caricato.isValid() || caricato != Testo(campo);
}

} // namespace platform::qt
