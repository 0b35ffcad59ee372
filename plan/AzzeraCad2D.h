#pragma once
// Discards every plan drawing of the open job: each generator, manifold and pipe run goes
// back to not placed and not drawn, the block store is emptied, the sheets are reset.

#include "model/CollettoreBase.h"
#include "model/Impianto.h"
#include "model/SchemaBase.h"
#include "model/Tronchi.h"

class TC_AZZERA_CAD2D {
public:
    TC_AZZERA_CAD2D();

    // Resets the element records of every plant.
    void Esegui();

    TC_CollettoreBase CollettoreLavoro;
    TC_TRONCHI TroncoLavoro;
    TC_SCHEMA_BASE SchemaLavoro;
    TC_IMPIANTO ImpiantoLavoro;
};

// Resets the records, deletes the block store and makes an empty one, marks the job as
// without plan drawings with its sheets reset, and writes the job record; 0.
int AzzeraSchemi2D();
