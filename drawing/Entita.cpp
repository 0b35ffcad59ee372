/*
 * Issues element ids and checks that an entity holds the data its type needs, with
 * VerticiRichiesti supplying the vertex minimum to EntitaCompleta.
 */
#include "Entita.h"

#include <atomic>

std::uint64_t NuovoIdDisegno() {
    static std::atomic<std::uint64_t> ultimo{0};
    // The atomic increment keeps ids distinct across threads; the first is 1.
    return ++ultimo;
}

int VerticiRichiesti(std::int16_t tipo) {
    switch (tipo) {
    case TipoEntita::Rettangolo:
    case TipoEntita::Cerchio:
    case TipoEntita::Linea:
    case TipoEntita::LineaTrasparente:
    case TipoEntita::Ellisse:
        return 2;
    case TipoEntita::Arco:
    case TipoEntita::Corda:
        return 4;
    case TipoEntita::ArcoAngoli:
    case TipoEntita::ArcoAngoli2:
        return 3;
    default:
        return 0;
    }
}

bool EntitaCompleta(const TEntitaRec& entita) {
    // A minimum, not an exact count: an Arco with 3 vertices fails, one with 5 passes.
    if (entita.Vertici.size() < static_cast<std::size_t>(VerticiRichiesti(entita.Tipo)))
        return false;
    switch (entita.Tipo) {
    case TipoEntita::Penna:
        return entita.Penna.has_value();
    case TipoEntita::Brush:
        return entita.Pennello.has_value();
    case TipoEntita::TestoFont:
    case TipoEntita::Font:
    case TipoEntita::Testo:
        return entita.Font.has_value();
    case TipoEntita::Inserisci:
        return entita.Inserzione != nullptr;
    // Unlisted types, even unknown numbers, pass here; a Poligono without vertices counts as
    // complete.
    default:
        return true;
    }
}
