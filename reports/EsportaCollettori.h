#pragma once
// The export of the current plant's manifolds, two-pipe or ring, to the text file
// DIR_LAVORI + job name + ".exp" that other programs read: one value a line for each
// manifold's head, tab-separated lines for its branches and rings, the values stored by the
// last calculation formatted in the job's unit system (the archive gives only the emitters'
// designations); a manifold whose calculation stopped before its results has them empty.
// Windows-1252, CR LF line ends; a TAB, CR or LF inside a text becomes a blank so that it cannot
// break the fields or the lines.
//
// Each manifold record is read into the global Collettore or ColAnello, as the export is
// specified; the working window's manifold, branch and ring are put back afterwards.

#include <cstdint>
#include <string>
#include <vector>

class CollettoreTubi;

class EsportaCollettori {
public:
    explicit EsportaCollettori(const CollettoreTubi& tubi);

    // The file of the open job.
    static std::string Percorso();
    // Writes the export of the current plant to Percorso() (a temporary file renamed over
    // it); raises platform::IoError.
    static void EsportaDatiCollettori();

    // Writes the lines of every manifold of the current plant's schematic and then the file.
    void ScriviFileExp(const std::string& percorso);
    // The block of the manifold held by Collettore or ColAnello. The valve kind is not used:
    // line 3 takes the manifold record's own node valve.
    void ScriviCollettoreExp(std::uint16_t numero, std::uint8_t tipoValvola, double taratura);
    void ScriviColAnelloExp(std::uint16_t numero, std::uint8_t tipoValvola, double taratura);

    const std::vector<std::string>& Righe() const { return righe_; }
    // The whole text as the file holds it (UTF-8 here, CR LF line ends).
    std::string Testo() const;

private:
    void Testata(std::uint16_t numero, double taratura, int n, bool anello);
    void Riga(const std::string& testo) { righe_.push_back(testo); }
    std::string Sigla(const std::string& codice, std::uint8_t elementi);
    // A result's text, empty for a manifold whose calculation stopped before its results.
    std::string R(std::string risultato) const;
    std::string SiglaCalcolata(const std::string& codice, std::uint8_t elementi);

    const CollettoreTubi& tubi_;
    std::vector<std::string> righe_;
    bool senzaRisultati_ = false;
};
