#pragma once
// Small builders of the element pages' controls: captions, framed value labels, entry
// fields and group titles, named as the pages' code names them.

#include "platform/qt/CampoNumero.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QString>

namespace controlli {

inline QLabel* Didascalia(QWidget* padre, const QString& testo, const char* nome = nullptr) {
    auto* l = new QLabel(testo, padre);
    if (nome) l->setObjectName(QString::fromUtf8(nome));
    return l;
}

// A group title: bold.
inline QLabel* Titolo(QWidget* padre, const QString& testo) {
    auto* l = new QLabel(testo, padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A computed value: a sunken frame, right-aligned.
inline QLabel* Valore(QWidget* padre, const char* nome, int larghezza = 70) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromUtf8(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(larghezza);
    l->setStyleSheet(QStringLiteral("background: #f4f4f4;"));
    return l;
}

inline platform::qt::CampoNumero* Numero(QWidget* padre, const char* nome, const char* maschera,
                                         int larghezza = 70) {
    auto* c = new platform::qt::CampoNumero(maschera, padre);
    c->setObjectName(QString::fromUtf8(nome));
    c->setMinimumWidth(larghezza);
    c->setMaximumWidth(larghezza + 40);
    return c;
}

inline QLineEdit* Testo(QWidget* padre, const char* nome, int caratteri) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromUtf8(nome));
    c->setMaxLength(caratteri);
    return c;
}

} // namespace controlli
