#pragma once
// The printer of the print runs, as the print driver sees it: the window layer implements it
// on the application's printer, tests with a stand-in.

#include "platform/ReportDocument.h"

#include <string>

class UscitaStampante {
public:
    // Paper, unprintable borders (millimetres) and limits of the selected printer.
    struct Info {
        bool Presente = false; // a printer is installed and selected
        platform::PaperSize Carta = platform::kPaperA4;
        double BordoSx = 0, BordoSu = 0, BordoDx = 0, BordoGiu = 0;
        bool UnaCopia = false; // the printer makes one copy at most
    };

    virtual ~UscitaStampante() = default;
    virtual Info Stampante() const = 0;
    // Prints pages da..a (1-based, 0 and 0: all) of the document in copie copies; false when
    // the printer refused it.
    virtual bool Stampa(const platform::ReportDocument& documento, int da, int a, int copie) = 0;
};
