#pragma once
// The print of a bill of materials: the page header with the title, the plant and the column
// titles, then the rows with their wrapped descriptions, and the total line. It runs inside
// a print run of the print menu (DlgStampa), whose fonts, pens, box lines, shade and banding
// it takes; the columns and their widths come from the print configuration.

#include <cstdint>

namespace platform {
class Report;
}
class T_DISTINTA;
class TformDlgStampa;
struct ScrittoriStampa;

class StampaDistintaMateriali {
public:
    // Fills the bill entry of the print menu's bodies.
    static void Registra(ScrittoriStampa& scrittori);
    // The body of the print menu: the bill, then a new page with more.
    static void Stampa(platform::Report& r, T_DISTINTA& distinta, bool more);

    explicit StampaDistintaMateriali(platform::Report& r, const T_DISTINTA& distinta);
    void Stampa(bool more);
    // The title, the plant line and the column titles; sets the columns and stores the
    // description's width in the print configuration as column 2's.
    void StampaIntestazione();

    // Left edge of each of the seven columns and their widths (0 for a column that is off),
    // as the last header set them.
    double Sinistra(int colonna) const { return sinistra_[colonna]; }
    double Larghezza(int colonna) const { return larghezza_[colonna]; }

private:
    void Colonne(bool titolo);

    platform::Report& r_;
    const T_DISTINTA& distinta_;
    TformDlgStampa& dlg_;
    double sinistra_[7] = {};
    double larghezza_[7] = {};
    double margineTesto_ = 0;
};
