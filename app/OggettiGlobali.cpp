// Start-up and shut-down of the process-wide model objects, in their fixed order. This file
// sits above every core library so that each object, whatever its folder, is made in its
// place of the order.
#include "model/Globali.h"

#include "calc/Calcolo2.h"
#include "calc/Parziali.h"
#include "materials/MatTorb.h"
#include "model/AltroMat.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "model/CorpoCS.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Impianto.h"
#include "model/Lavagna.h"
#include "model/Schema.h"
#include "model/Tronchi.h"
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
    Crea(MatTorb, "MatTorb", DriveTvl->DIR_ARCHIVI);  //  4 the maker's catalogue
    Crea(LogParziali, "LogParziali", DriveTvl->DIR_UTIL); //  5 calculation log
    Crea(Calcolo2, "Calcolo2");                       //  6 the pipe tables
    Crea(Collettore, "Collettore");                   //  7 the current standard manifold
    Crea(ColAnello, "ColAnello");                     //  8 the current ring manifold
    Crea(Edificio, "Edificio");                       //  9 the job
    Crea(Tronchi, "Tronchi");                         // 10 the current pipe run
    Crea(Impianto, "Impianto");                       // 11 the current plant
    Crea(LavagnaMateriali, "LavagnaMateriali");       // 12 the blackboard
    Crea(CorpoCS, "CorpoCS");                         // 13 the heat-emitter archive
    Crea(AltroMat, "AltroMat");                       // 14 the other-materials archive
    Crea(Schema, "Schema");                           // 15 the working window's schematic
    // Last: DistintaCorrente, the current bill, starts empty.
}

void LiberaOggettiGlobali() {
    Libera(Schema, "Schema");                 // 15
    Libera(AltroMat, "AltroMat");             // 14
    Libera(CorpoCS, "CorpoCS");               // 13
    Libera(LavagnaMateriali, "LavagnaMateriali"); // 12
    Libera(Impianto, "Impianto");             // 11
    Libera(Tronchi, "Tronchi");               // 10
    Libera(Edificio, "Edificio");             //  9
    Libera(ColAnello, "ColAnello");           //  8
    Libera(Collettore, "Collettore");         //  7
    Libera(Calcolo2, "Calcolo2");             //  6
    Libera(LogParziali, "LogParziali");       //  5
    Libera(MatTorb, "MatTorb");               //  4
    Libera(ConfigurLpt, "ConfigurLpt");       //  3
    Libera(Configurazioni, "Configurazioni"); //  2
    Libera(DriveTvl, "DriveTvl");             //  1
}

void ImpostaTracciaOggettiGlobali(TracciaOggettiGlobali traccia) {
    Traccia() = std::move(traccia);
}
