/*
 * Holds one handler and one list of waiting texts for the whole program, both created on first
 * use, so a message sent during static initialization finds them ready.
 */
#include "model/Avvisi.h"

#include <utility>

namespace {

GestoreAvvisi& Gestore() {
    static GestoreAvvisi gestore;
    return gestore;
}

std::vector<std::string>& Registrati() {
    static std::vector<std::string> testi;
    return testi;
}

} // namespace

void ImpostaGestoreAvvisi(GestoreAvvisi gestore) {
    Gestore() = std::move(gestore);
}

void Avvisa(const std::string& testo) {
    if (Gestore())
        Gestore()(testo);
    else
        Registrati().push_back(testo);
}

std::vector<std::string> PrendiAvvisi() {
    return std::exchange(Registrati(), {});
}
