#pragma once
// The drawing engine's side of copying a manifold's plan drawing: the work file is loaded into
// layer 0 of a drawing model, every molecule is moved and the drawing is written back.

#include "model/CollettoreDisegno.h"

#include <string>

class CollettoreDisegnoVettoriale : public CollettoreDisegno {
public:
    // Loads the temporary drawing file into layer 0 of a model bound to the gallery (which is
    // not read, and need not exist), moves every molecule by (dx, dy) and writes the file anew,
    // its title kept. A missing or damaged file raises platform::IoError and is left as it was.
    void SpostaOggetti(const std::string& fileDisegno, const std::string& galleria, double dx,
                       double dy) override;
};
