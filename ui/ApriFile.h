#pragma once
// The front end that chooses an existing job: the program's own dialog with its previews, or
// the platform's open dialog when the setting DlgApri2 asks for it.

#include <QWidget>

#include <cstdint>
#include <string>

struct RisultatoApriFile {
    std::uint8_t Tipo = 0;
    std::string NomeLavoro; // without extension
    std::string Cartella;   // ends with a separator
    std::uint16_t Impianto = 1;
    std::string NomeCommessa;
};

// Mode 0 opens a job, mode 2 imports a schematic from one. Returns the mode when a job was
// chosen (3 when the program's dialog named a new job instead), 255 when cancelled.
int EseguiApriFile(int modo, RisultatoApriFile& risultato, QWidget* parent = nullptr);
