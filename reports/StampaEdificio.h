#pragma once
// The building report, the presentation section of the project report: the job's title box,
// its identification data, its notes and, for a job of several plants, a summary table of
// the plants with a small schematic of each. It runs inside a print run of the print menu
// (DlgStampa), whose fonts, pens, shade and page-head height it takes.

#include <string>
#include <vector>

namespace platform {
class Report;
}
class TformDlgStampa;
struct ScrittoriStampa;

class StampaEdificio {
public:
    // Fills the building report's entry of the print menu's bodies.
    static void Registra(ScrittoriStampa& scrittori);
    // Prints the report from the cursor; with more, ends with a new page. The plant that was
    // current is current again afterwards, also when an error ends the report.
    static void Stampa(platform::Report& r, bool more);

    // The notes' text: the three note lines of the job, then every line of the notes file
    // cut to 255 characters, each followed by CR LF. A missing notes file raises IoError.
    static std::string TestoNote();

private:
    StampaEdificio(platform::Report& r, TformDlgStampa& dlg);
    void Esegui(bool more);
    void Titolo();
    void Identificazione();
    void RigaVuota(bool sopra, bool sotto);
    void Note();
    void FontNote();
    void NuovaPaginaNote();
    void Riepilogo();
    void ColonneRiepilogo(bool dati, int retino);
    void StampaTitoliRiepilogo();
    void NuovaPaginaRiepilogo();

    platform::Report& r_;
    TformDlgStampa& dlg_;
    double sx_ = 0, dx_ = 0, larghezza_ = 0;
    double yNote_ = 0;
    int box_ = 0;
    int retino_ = 0;
    std::string unitaPotenza_, unitaPrevalenza_;
    double colonne_[6] = {};
};
