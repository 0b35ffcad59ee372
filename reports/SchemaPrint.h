#pragma once
// A plant schematic drawn on a report page: the schematic tree of TC_SCHEMA_BASE fitted into a
// rectangle given in report units, with the element lines, the label boxes, the node dots and,
// unless switched off, the labels, the node numbers and a frame around the rectangle.
//
// It draws only inside a print run of the print menu (DlgStampa), whose pens, brushes and
// fonts it takes. The caller loads the schematic first (Carica).

#include "model/SchemaBase.h"

#include <string>

namespace platform {
class Report;
}

class TC_SCHEMA_PRINT : public TC_SCHEMA_BASE {
public:
    TC_SCHEMA_PRINT();

    // The rectangle on the page, report units.
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // No labels, no node numbers and no frame.
    bool SenzaTesti = false;
    // No frame.
    bool SenzaCornice = false;

    // Fits the schematic into the rectangle and draws it. A rectangle without width or
    // height draws nothing.
    void Stampa(platform::Report& report, double x1, double y1, double x2, double y2);

    void Disegna() override;
    void DisegnaNodi() override;

    // The text centred on the middle of the corners, its baseline a fifth of the font
    // height below it; nothing without texts.
    void StampaEtichetta(const std::string& testo, platform::Point a, platform::Point b);

private:
    void StampaSimbolo(const SimboloLibreria& simbolo, const std::string& etichetta);

    platform::Report* report_ = nullptr;
};
