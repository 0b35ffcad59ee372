#pragma once
// The application's printer: one QPrinter for the whole program, on the CUPS queue the user
// chose in "Im&posta" (the system's default at first). The print runs, the preview's layout
// and the preview's prints all use it.

#include "reports/UscitaStampante.h"

#include <string>

class QPrinter;

// The printer; created at the first call, freed at exit.
QPrinter& StampanteApplicazione();

class StampanteQt final : public UscitaStampante {
public:
    Info Stampante() const override;
    bool Stampa(const platform::ReportDocument& documento, int da, int a, int copie) override;

    // The printer line of the print menu: "name su location", or "Nessuna stampante
    // installata!".
    static std::string Riga();
};
