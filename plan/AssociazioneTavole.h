#pragma once
// The assignment of a plant's generator, manifolds and pipe runs to plan sheets, as the
// window "Associa elementi --> TAVOLE" does it: a work schematic of the plant in the
// sheet-label view, its work plant and pipe run. Assigning an element writes its record at
// once and its copy in the schematic; the schematic's copies reach the job's .SCI file with
// ScriviSchema. Loading another plant and leaving the window write pending copies first, so
// the .SCI file never disagrees with the records.
//
// Sheets are numbered from 1; sheet 1 holds the elements not placed on a sheet. The work
// objects leave the current plant, manifold and branch of the program as they were.
// File failures raise platform::IoError.

#include "model/CollettoreBase.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "model/Tronchi.h"

#include <cstdint>

class AssociazioneTavole {
public:
    // Binds the work objects to the open job's files; the schematic shows the sheet labels.
    AssociazioneTavole();
    // Writes pending copies quietly (a failure is not raised from a destructor; call
    // ScriviSchema before to see it).
    ~AssociazioneTavole();
    AssociazioneTavole(const AssociazioneTavole&) = delete;
    AssociazioneTavole& operator=(const AssociazioneTavole&) = delete;

    // Loads plant n into the work plant and its schematic, after writing the pending copies of
    // the plant shown; the first node is selected (the generator) and state 5 cleared. False,
    // with the plant shown before kept, when plant n or its schematic cannot be loaded.
    bool CaricaImpianto(std::uint16_t n);

    // After a click selected an element: the generator's plant record or the selected pipe
    // run's record is read again.
    void DopoSelezione();

    // Assigns the selected element to the sheet: the generator (kind 1), a manifold (kind 2)
    // or a pipe run (kind 3) of a selected node. False when nothing was assigned.
    bool AssegnaTavola(std::int32_t tavola);
    // "sgancia": back to sheet 1.
    bool Sgancia() { return AssegnaTavola(1); }

    // Writes the schematic into the job's .SCI at the plant's place. Nothing without a plant.
    // A missing .SCI, or a plant record that no longer points at that place or gives it less
    // room than the schematic takes, refuses the write with platform::IoError (Italian) and
    // drops the pending copies; nothing is created or written.
    void ScriviSchema();
    // Writes the copies when an assignment is pending.
    void ScriviCopiePendenti();
    bool CopiePendenti() const { return copiePendenti_; }

    // "t" / "n": only the elements still on sheet 1 are marked.
    void SoloNonAssociati(bool solo);

    // The plant shown; 0 none.
    std::uint16_t Impianto() const { return impianto_; }
    // "Imp." + the number in two digits + " " + the plant's name.
    std::string Etichetta() const;

    TC_SCHEMA SchemaLavoro;
    TC_IMPIANTO ImpiantoLavoro;
    TC_TRONCHI TroncoLavoro;
    TC_CollettoreBase CollettoreLavoro;

private:
    std::uint16_t impianto_ = 0;
    std::int32_t posizioneSCI_ = -1;
    std::int32_t recordImpianto_ = -1; // of the plant shown, from the index
    std::int32_t recordTronco_ = -1;   // the pipe-run record in TroncoLavoro
    bool copiePendenti_ = false;
};
