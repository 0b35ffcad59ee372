#pragma once
// Copying the plan drawing of a manifold, as a paste does: the drawing is taken out of the
// job's block store into the work file DIR_TEMP + "tmpIncolla.tmp", its objects are moved by
// 20 units in x and y so that the copy does not cover the original, and the work file is
// stored back as a new chain. Moving the objects needs the drawing engine, which implements
// SpostaOggetti; the block-store side is here.

#include "model/RandomFile.h"

#include <cstdint>
#include <string>

class CollettoreDisegno {
public:
    // The displacement of a copied drawing, in drawing units.
    static constexpr double Spostamento = 20.0;

    // First and last block of a drawing's chain; -1 and -1: no drawing.
    using Catena = CatenaRDF;

    virtual ~CollettoreDisegno() = default;

    // Loads the drawing file into layer 0 of a drawing model bound to the symbol gallery,
    // moves every object by (dx, dy) and writes the drawing back to the same file.
    virtual void SpostaOggetti(const std::string& fileDisegno, const std::string& galleria,
                               double dx, double dy) = 0;

    // Copies the chain into a new chain of the same block store, moved by Spostamento in x
    // and y; the new chain touches no chain in use. A chain of -1 copies nothing and gives -1
    // and -1. Failures raise platform::IoError; the source chain is only read.
    Catena Copia(TC_RANDOM_FILE& fileDisegni, Catena sorgente);

    // The work file and the symbol gallery of the open program's directories.
    static std::string FileLavoro();
    static std::string Galleria();
};
