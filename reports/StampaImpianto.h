#pragma once
// The plant report: the summary page "IMPIANTO" of the current plant with its design data and
// calculated results, its schematic (on that page or on a page of its own), then the tables
// of the manifolds hanging on the schematic's nodes ("NODI  -  COLLETTORI") and of the pipe
// runs between the nodes ("TRONCHI") in columns half a page wide.
//
// The tables pass through the work file "noditmp.lpt" in DIR_UTIL, written from the schematic
// and read back line by line. Manifolds and pipe runs are read into objects of the writer's
// own, so the working window's current manifold, pipe run, branch and ring stay as they were.
// It runs only inside a print run of the print menu (DlgStampa).

#include <cstdint>
#include <string>

namespace platform {
class Report;
}
class TC_IMPIANTO;
class TC_SCHEMA_BASE;
class TformDlgStampa;

class StampaImpianto {
public:
    // Name of the work file in the utilities directory.
    static constexpr const char* NomeFileNodi = "noditmp.lpt";
    static std::string FileNodi();

    explicit StampaImpianto(TC_IMPIANTO& impianto);

    // Reads plant ImpiantoCorrente into the plant and prints its pages; with more, ends with
    // a new page.
    void Stampa(platform::Report& r, bool more);

    // Writes the work file from the schematic's node list and returns the number of manifold
    // lines and of pipe-run lines written. A manifold or pipe-run record that cannot be read
    // ends the writing with its error.
    void ScriviTabellaNodi(const TC_SCHEMA_BASE& schema, std::uint16_t& righeNodi,
                           std::uint16_t& righeTronchi) const;
    // The work file's text as ScriviTabellaNodi writes it (UTF-8, CR LF line ends).
    std::string TestoTabellaNodi(const TC_SCHEMA_BASE& schema, std::uint16_t& righeNodi,
                                 std::uint16_t& righeTronchi) const;

    // Prints both tables from the work file, the left edge at x; righeTronchi 0: no pipe-run
    // table.
    void StampaNodiTronchi(platform::Report& r, const std::string& file, std::uint16_t righeTronchi,
                           double x);
    // The two title lines of a table at the current column.
    void StampaTitoliNodi(platform::Report& r);
    void StampaTitoliTronchi(platform::Report& r);

    // The column of the tables: -1 under the summary, then 0 the left and 1 the right half of a
    // page.
    int Colonna() const { return colonna_; }

private:
    // The print menu of the running print; a logic error outside a print run.
    static TformDlgStampa& Contesto();
    void Titoli(platform::Report& r, bool nodi);
    void SaltoColonna(platform::Report& r, bool nodi);
    double OrigineColonna() const;

    TC_IMPIANTO& impianto_;
    // Working values of a table run.
    int colonna_ = -1;
    double x_ = 0;
    double y0_ = 0;
    double passo_ = 0;
    double larghezzaColonna_ = 0;
    std::string unitaNodi_[3];
    std::string unitaTronchi_[4];
    double largNodi_[8] = {};
    double largTronchi_[7] = {};
    bool righeBox_ = true;
    int retinoTitoli_ = 0;
};

// The body of the plant summary of the print menu: plant ImpiantoCorrente of the global plant.
void StampaRiepilogoImpianto(platform::Report& r, bool more);
