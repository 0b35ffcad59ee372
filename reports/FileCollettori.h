#pragma once
// The work file of the manifold reports, "temptvl.lpt" in DIR_UTIL: one block of text lines
// for each manifold to print, the values already formatted for the page in the job's unit
// system. The report writes every block first, then reads them back one after the other
// (LettoreCollettori).
//
// A block is a head of 25 lines (units, plant and node, node valve and pipe, manifold data,
// branch or ring count), five lines for each branch (a ring manifold: five for each ring, then
// four for each branch of each ring) and, with the materials list, the four lines of each
// bill row followed by "$". Every value is the one the last calculation stored in the manifold
// records; the emitter archive gives only the designations. A manifold whose calculation stopped
// before its results has "E" and its code on the flow's line, and its results are not read. The
// file holds Windows-1252 with CR LF line ends; every text is kept on its own line (a CR or LF in a
// description becomes a blank).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CollettoreTubi;
struct RecAnello;
struct TestataCollettore;

class FileCollettori {
public:
    // Labels of the pipe sizes come from tubi, in the plant's branch material.
    explicit FileCollettori(const CollettoreTubi& tubi, bool materiali);

    // The block of the manifold held by the global Collettore: numero is the component
    // number written on line 18, tipoValvola and taratura the valve kind and balancing
    // presetting of its schematic component. With the materials list, the bill builder
    // GeneratoreDistinta lists the manifold's materials.
    void ScriviCollettore(std::uint16_t numero, std::uint8_t tipoValvola, double taratura);

    // The block of the ring manifold held by the global ColAnello, with the same arguments:
    // the head, the ring blocks in ring order, then ring by ring the branch blocks.
    void ScriviCollettoreAnelli(std::uint16_t numero, std::uint8_t tipoValvola, double taratura);

    // The 25 head lines, shared by the standard and the ring manifold blocks; n is the count
    // of branches or rings.
    void ScriviTestata(const TestataCollettore& t, int n, std::uint16_t numero, double taratura);

    // Writes the lines to the file, replacing it; raises platform::IoError.
    void Salva(const std::string& percorso) const;
    static std::string Percorso();

    const std::vector<std::string>& Righe() const { return righe_; }
    bool Materiali() const { return materiali_; }

    // Number forms of the file: x with d decimals, without leading blanks; an integer
    // right-aligned in w characters (longer values take the room they need).
    static std::string Reale(double x, int d);
    static std::string Intero(std::int64_t x, int w);
    // The pressure mask of the unit system (1 SI) and a pressure drop by it.
    static std::string Pressione(double mmCa, int sistemaUnita);
    // Emitter code in normalised form: kind letter and number by "@##", cut to 4.
    static std::string CodiceNormalizzato(std::string_view codice);
    // Oversize of a panel radiator, percent, within -99..99; 0 without a required power.
    static double Sovradimensionamento(double resa, double richiesta);
    // A ring's code, blanks and tabs removed: the two-character text at offset 35 of its
    // record, apart from the ring's text (its description), which follows at 38.
    static std::string CodiceAnello(const RecAnello& anello);

private:
    struct DatiCorpo {
        bool esiste = false;
        std::string sigla;
    };
    const DatiCorpo& Corpo(const std::string& codice);
    std::string Designazione(const std::string& codice, std::uint8_t elementi);
    void Materiali(std::uint8_t tipoValvola);
    void Riga(std::string_view testo);

    const CollettoreTubi& tubi_;
    bool materiali_;
    std::vector<std::string> righe_;
    // The archive is read once per emitter code in a run.
    std::map<std::string, DatiCorpo> corpi_;
};
