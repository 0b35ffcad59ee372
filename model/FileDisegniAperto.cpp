#include "model/FileDisegniAperto.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"

FileDisegniAperto::FileDisegniAperto()
    : file_(std::make_unique<TC_RANDOM_FILE>(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto)) {
    FileDisegni = file_.get();
}

FileDisegniAperto::~FileDisegniAperto() {
    FileDisegni = nullptr;
    // The destructor of the store closes it quietly.
}
