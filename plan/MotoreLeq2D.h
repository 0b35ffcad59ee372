#pragma once
// Measures the pipes drawn on the plan sheets and writes them as equivalent lengths: the main
// trunk of each generator, the node trunk and the branches of each manifold, each pipe run.
// Only elements placed on a sheet are measured; the job record says which kinds and the
// riser allowance of each.

#include "drawing/Vettoriale.h"
#include "model/CollettoreBase.h"
#include "model/Impianto.h"
#include "model/RandomFile.h"
#include "model/SchemaBase.h"
#include "model/Tronchi.h"
#include "plan/ProgressoCAD2D.h"

#include <array>
#include <cstdint>
#include <memory>

class TC_MOTORE_LEQ2D {
public:
    // Which lengths are measured, in the job record's order, and their risers in metres.
    enum Voce { Derivazioni = 0, TroncoNodoCT = 1, NodoNodo = 2, Principale = 3 };

    explicit TC_MOTORE_LEQ2D(ProgressoCAD2D* progresso = nullptr);
    ~TC_MOTORE_LEQ2D();
    TC_MOTORE_LEQ2D(const TC_MOTORE_LEQ2D&) = delete;
    TC_MOTORE_LEQ2D& operator=(const TC_MOTORE_LEQ2D&) = delete;

    // Measures every plant with the job record's choices; 0. A negative or non-finite riser
    // raises std::invalid_argument before anything is written.
    int Ricalcola();

    // Lengths written by the last run.
    int Misurati = 0;

    TC_CollettoreBase CollettoreLavoro;
    TC_TRONCHI TroncoLavoro;
    TC_SCHEMA_BASE SchemaLavoro;
    TC_IMPIANTO ImpiantoLavoro;
    TC_VETTORIALE Modello;

private:
    // Loads the chain into layer 0 and binds its circuits; false when it cannot be read.
    bool Carica(std::int32_t primo, std::int32_t ultimo, int circuiti,
                const TBloccoAssegnazioni* blocco);
    bool Misura(std::int32_t molecola, double alzata, double& lunghezza);

    ProgressoCAD2D* progresso_;
    std::unique_ptr<TC_RANDOM_FILE> fileDisegni_;
};

// Runs one measurement with an engine of its own; 0.
int RicalcolaLeqDa2D(ProgressoCAD2D* progresso = nullptr);
