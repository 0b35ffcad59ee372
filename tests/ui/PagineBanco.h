#pragma once
// What the element pages' tests share, on schematic 7 of the shipped library (the root node
// with the riser, run 0, to node 1, which has manifold 1 and the riser, run 1, to node 2,
// which has manifolds 2 and 3): selections as a click makes them, the records as the job's
// files hold them, and typing into the tables.

#include "Banco.h"
#include "RecordSalvati.h"

#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "model/Impianto.h"
#include "model/Tronchi.h"
#include "platform/qt/TabellaRecord.h"

#include <QString>
#include <QToolButton>

#include <cstdint>
#include <string>

inline NodoSchema& Nodo(std::size_t i) {
    return *Schema->Nodi.at(i);
}

// As a click on the element: the selection moves, the page on screen is stored.
inline void Generatore(Banco& b) {
    b.E().BtnHomeSchema->click();
}
inline void Collettore_(Banco& b, std::size_t nodo, std::uint8_t indice) {
    Schema->AzzeraStati(5);
    Schema->Seleziona(false, &Nodo(nodo), indice, 0);
    b.E().MostraVideata(true);
}
inline void Tronco(Banco& b, std::size_t nodo, std::uint8_t indice) {
    Schema->AzzeraStati(5);
    Schema->Seleziona(false, &Nodo(nodo), 0, indice);
    b.E().MostraVideata(true);
}

inline std::int32_t RecordCollettore(std::size_t nodo, std::uint8_t indice) {
    return Nodo(nodo).Componenti.at(indice - 1u)->RecordCollettore;
}

// Types into a cell: the first key starts the edit, the others go to its editor.
inline void Digita(platform::qt::TabellaRecord* t, int riga, int colonna, const QString& testo) {
    t->setFocus();
    t->ImpostaCella(riga, colonna);
    QTest::keyClicks(t, testo.left(1));
    ASSERT_TRUE(t->InModifica());
    QTest::keyClicks(t->Editor(), testo.mid(1));
}

inline void Tasto(platform::qt::TabellaRecord* t, Qt::Key tasto,
                  Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QWidget* w = t->InModifica() ? t->Editor() : static_cast<QWidget*>(t);
    QTest::keyClick(w, tasto, mod);
}

inline QString Cella(platform::qt::TabellaRecord* t, int riga, int colonna) {
    return t->model()->index(riga, colonna).data().toString();
}

// A new unnamed job of ring manifolds on schematic 7.
inline void LavoroAnelli(Banco& b) {
    Configurazioni->Dati.TipoImpianto = 1;
    b.messaggi.ExpectContaining("Vuoi conservarlo", platform::MessageAnswer::No);
    b.F().CreaProgetto(7, {}, {}, TC_Edificio::ModoSenzaNome);
    b.F().RicaricaSchema();
}
