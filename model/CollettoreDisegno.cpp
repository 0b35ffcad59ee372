/*
 * Copies a drawing chain by way of a work file: the source blocks are read out, the objects are
 * moved in place, and the file is stored as a new chain. The work file has one fixed name, so two
 * copies must not overlap.
 */
#include "model/CollettoreDisegno.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/RandomFile.h"

#include <stdexcept>

std::string CollettoreDisegno::FileLavoro() {
    if (!DriveTvl) throw std::logic_error("CollettoreDisegno senza DriveTvl");
    return DriveTvl->DIR_TEMP + "tmpIncolla.tmp";
}

std::string CollettoreDisegno::Galleria() {
    if (!DriveTvl) throw std::logic_error("CollettoreDisegno senza DriveTvl");
    return DriveTvl->DIR_ARCHIVI + "GalleriaSimboli.brn";
}

CollettoreDisegno::Catena CollettoreDisegno::Copia(TC_RANDOM_FILE& fileDisegni, Catena sorgente) {
    // One end at -1 is enough to mean no drawing.
    if (sorgente.Primo == -1 || sorgente.Ultimo == -1) return {};
    const std::string file = FileLavoro();
    if (fileDisegni.LeggiFile(file, sorgente.Primo, sorgente.Ultimo) != 0) return {};
    SpostaOggetti(file, Galleria(), Spostamento, Spostamento);
    Catena copia;
    // An empty drawing stores nothing and leaves the copy without a drawing.
    fileDisegni.ScriviCatenaNuova(file, copia.Primo, copia.Ultimo);
    return copia;
}
