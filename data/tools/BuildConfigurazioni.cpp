// Lays out the design defaults "TALVO.CFG" and the print configuration "TALVO.PRN" of the
// working tree: files that are missing are made with the built-in values, files that exist
// (the user's saved choices) are left as they are.
//
// Usage: talvo_build_configurazioni <directory of the executable>

#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: talvo_build_configurazioni <cartella dell'eseguibile>\n";
        return 2;
    }
    try {
        const TDriveTvl drive(argv[1]);
        // Loading makes a missing file with the built-in values and keeps an existing one.
        const TCONFIGURAZIONI configurazioni(drive);
        const TCONFIGURLPT configurLpt(drive);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
