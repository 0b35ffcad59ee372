#pragma once
// The limits table of the global data dialog: for each pipe size of a material, the limit
// flow that the pipe choice index allows (the limit the sizing chooses pipes by), the pressure
// gradient at that flow and the water velocity.

#include <optional>
#include <vector>

class TC_CALCOLO2;

struct RigaLimiti {
    double Diametro = 0.0;  // inner diameter, mm
    double Portata = 0.0;   // limit flow, m3/h
    double Gradiente = 0.0; // pressure gradient, mm of water column per metre
    double Velocita = 0.0;  // m/s
};

// Rows of the sizes of table material m (TC_CALCOLO2 order) at flow temperature TM and pipe
// choice index IT; nothing for an index outside -10..6 or an unknown material.
std::optional<std::vector<RigaLimiti>> CalcolaTabellaLimiti(const TC_CALCOLO2& calcolo2, int m,
                                                            double TM, double IT);
