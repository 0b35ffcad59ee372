#pragma once
// The banding of the rows of the bill and of the listings, as the print configuration sets
// it: none, the odd rows shaded, or odd and even rows filled with two colours. Draft output
// has no banding, as it has no shading.

#include "platform/Report.h"

class TformDlgStampa;

class BandeRighe {
public:
    explicit BandeRighe(const TformDlgStampa& dlg);

    // The shade of the cells of row n (from 1) in shade mode, else 0.
    int Retino(int n) const;
    // In colour mode, fills the band of row n from x1 to x2 over the given number of lines
    // from the current line down; the cells are printed over it afterwards.
    void Riempi(platform::Report& r, int n, double x1, double x2, int righe) const;

private:
    int modo_ = 0;
    int retino_ = 0;
    std::int32_t dispari_ = 0;
    std::int32_t pari_ = 0;
    const TformDlgStampa& dlg_;
};
