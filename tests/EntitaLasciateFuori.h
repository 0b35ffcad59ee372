#pragma once
// The entities a molecule may hold in memory that the drawing file leaves out: a type the file
// does not know, and each known type one short of what it reads (a vertex fewer than its type
// needs, or no pen, brush, font or insert record where its type carries one), as an entity
// being drawn or a damaged one has them. Every place that counts the entities of a stored
// drawing takes this table: the file's writer, and the references to an entity by its place
// among the stored ones.

#include "drawing/Entita.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace entita_lasciate_fuori {

struct EntitaLasciata {
    const char* nome;
    std::function<TEntitaRec()> crea;
};

// An entity of the type with `vertici` vertices, apart at every coordinate.
inline TEntitaRec Entita(std::int16_t tipo, int vertici) {
    TEntitaRec e;
    e.Tag = 900 + tipo;
    e.Tipo = tipo;
    for (int i = 0; i < vertici; ++i) {
        TVerticeRec v;
        v.X = 3.0 + i;
        v.Y = 7.0 - i;
        e.Vertici.push_back(v);
    }
    return e;
}

inline const std::vector<EntitaLasciata>& Tabella() {
    namespace T = TipoEntita;
    static const std::vector<EntitaLasciata> tabella = {
        {"tipo sconosciuto", [] { return Entita(99, 2); }},
        {"tipo 0", [] { return Entita(0, 2); }},
        {"tipo 14, fra due noti", [] { return Entita(14, 2); }},
        {"rettangolo con un vertice", [] { return Entita(T::Rettangolo, 1); }},
        {"cerchio con un vertice", [] { return Entita(T::Cerchio, 1); }},
        {"linea con un vertice", [] { return Entita(T::Linea, 1); }},
        {"linea trasparente senza vertici", [] { return Entita(T::LineaTrasparente, 0); }},
        {"ellisse con un vertice", [] { return Entita(T::Ellisse, 1); }},
        {"arco con tre vertici", [] { return Entita(T::Arco, 3); }},
        {"corda con tre vertici", [] { return Entita(T::Corda, 3); }},
        {"arco per angoli con due vertici", [] { return Entita(T::ArcoAngoli, 2); }},
        {"arco per angoli 2 con due vertici", [] { return Entita(T::ArcoAngoli2, 2); }},
        {"penna senza penna", [] { return Entita(T::Penna, 0); }},
        {"pennello senza pennello", [] { return Entita(T::Brush, 0); }},
        {"testo con font senza font",
         [] {
             TEntitaRec e = Entita(T::TestoFont, 0);
             e.Testo = "senza font";
             return e;
         }},
        {"font senza font", [] { return Entita(T::Font, 0); }},
        {"testo senza font",
         [] {
             TEntitaRec e = Entita(T::Testo, 0);
             e.Testo = "senza font";
             return e;
         }},
        {"inserzione senza blocco", [] { return Entita(T::Inserisci, 0); }},
    };
    return tabella;
}

} // namespace entita_lasciate_fuori
