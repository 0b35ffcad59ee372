// Start-up and shut-down of the process-wide model objects, in their fixed order. This file
// sits above every core library so that each object, whatever its folder, is made in its
// place of the order.
#include "model/Globali.h"

#include "calc/Parziali.h"
#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "platform/Files.h"

#include <utility>

namespace {

TracciaOggettiGlobali& Traccia() {
    static TracciaOggettiGlobali traccia;
    return traccia;
}

void Segnala(std::string_view nome, bool creato) {
    if (Traccia()) Traccia()(nome, creato);
}

// Creates the object and stores it in its reference before the next one is made.
template <typename T, typename... Args>
void Crea(T*& riferimento, std::string_view nome, Args&&... args) {
    riferimento = new T(std::forward<Args>(args)...);
    Segnala(nome, true);
}

template <typename T> void Libera(T*& riferimento, std::string_view nome) {
    if (!riferimento) return;
    delete riferimento;
    riferimento = nullptr;
    Segnala(nome, false);
}

} // namespace

void CreaOggettiGlobali() { CreaOggettiGlobali(platform::ExecutableDirectory()); }

void CreaOggettiGlobali(std::string_view cartellaEseguibile) {
    Crea(DriveTvl, "DriveTvl", cartellaEseguibile);   //  1 settings and working directories
    Crea(Configurazioni, "Configurazioni");           //  2 design defaults
    Crea(ConfigurLpt, "ConfigurLpt");                 //  3 print configuration
    //  4 MatTorb: the maker's catalogue
    Crea(LogParziali, "LogParziali", DriveTvl->DIR_UTIL); //  5 calculation log
    //  6 Calcolo2: the pipe tables
    //  7 Collettore: the current standard manifold
    //  8 ColAnello: the current ring manifold
    //  9 Edificio: the job
    // 10 Tronchi: the current pipe run
    // 11 Impianto: the current plant
    // 12 LavagnaMateriali: the blackboard
    // 13 CorpoCS: the heat-emitter archive
    // 14 AltroMat: the other-materials archive
    // 15 Schema: the working window's schematic
    // Last: DistintaCorrente, the current bill, starts empty.
}

void LiberaOggettiGlobali() {
    // 15 Schema
    // 14 AltroMat
    // 13 CorpoCS
    // 12 LavagnaMateriali
    // 11 Impianto
    // 10 Tronchi
    //  9 Edificio
    //  8 ColAnello
    //  7 Collettore
    //  6 Calcolo2
    Libera(LogParziali, "LogParziali");       //  5
    //  4 MatTorb
    Libera(ConfigurLpt, "ConfigurLpt");       //  3
    Libera(Configurazioni, "Configurazioni"); //  2
    Libera(DriveTvl, "DriveTvl");             //  1
}

void ImpostaTracciaOggettiGlobali(TracciaOggettiGlobali traccia) {
    Traccia() = std::move(traccia);
}
