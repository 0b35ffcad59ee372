#pragma once
// The front end that chooses an existing job: the program's own dialog with its previews, or
// the platform's open dialog when the setting DlgApri2 asks for it.

#include <QWidget>

#include <cstdint>
#include <string>

struct RisultatoApriFile {
    // 2 a job to open or import; 1, 3, 0 a sibling job (name free, overwrite confirmed, new
    // name typed); 0 or 4 a new job (name free, overwrite confirmed).
    std::uint8_t Tipo = 0;
    std::string NomeLavoro; // without extension
    std::string Cartella;   // ends with a separator
    std::uint16_t Impianto = 1;
    std::string NomeCommessa;
};

// Mode 0 opens a job, mode 1 reads a job of the sibling program, mode 2 imports a schematic
// from a job. Returns the mode when a file was chosen (1 when the program's dialog was switched
// to sibling jobs, 3 when it named a new job instead), 255 when cancelled. In mode 1 the
// sibling job's name becomes the new job's name: unless senzaVerificaNome is set (a plant is
// added to the open job) a name taken among the jobs is overwritten only when the user agrees
// (type 3), else the user types another (type 0); a free name gives type 1. NomeCommessa is
// the sibling job's own name, Cartella its directory, which DIR_LAVORI_CARDO follows. A job to
// open or a new job lives in Cartella; DIR_LAVORI is left to the caller.
int EseguiApriFile(int modo, RisultatoApriFile& risultato, QWidget* parent = nullptr,
                   bool senzaVerificaNome = false);
