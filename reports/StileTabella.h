#pragma once
// The box lines and the title shade of the listing tables, after the working print options:
// no lines in draft or with a table line width of 0, no shade in draft.

#include "platform/Report.h"
#include "reports/DlgStampa.h"

#include <algorithm>

struct StileTabella {
    explicit StileTabella(const TformDlgStampa& dlg)
        : box(!dlg.Opzioni.Bozza && dlg.Opzioni.SpessoreTabella != 0 ? platform::kBoxAll
                                                                     : platform::kBoxNone),
          retino(dlg.Opzioni.Bozza ? 0 : std::clamp(dlg.Opzioni.Retinatura, 0, 100)) {}
    platform::BoxSides box;
    int retino;
};
