#pragma once
// One bill of materials bound to its file: a plant's bill, the global bill of all plants of
// the job, or the user's personal list "DISTINTA.PER" that the builder can append to every
// bill. A bill file is a plain sequence of 312-byte rows with no header.

#include "materials/RigaDistinta.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DatiStampaGenerali;

// The bill file of a plant of a job: the jobs directory (a prefix, as DIR_LAVORI), the job
// name, "." and the plant number in three digits ("CASA.012"; the global bill is plant 0,
// "CASA.000"). A job name that is not a plain file name raises platform::IoError.
std::string NomeFileDistinta(std::string_view cartellaLavori, std::string_view nomeProgetto,
                             std::uint16_t impianto);

class T_DISTINTA {
public:
    static constexpr const char* FilePersonale = "DISTINTA.PER";
    // Print columns: row number, code, description, unit, quantity, unit cost, row total.
    static constexpr int NumeroColonne = 7;

    // A bill bound to the given file; new rows take the given percentage. Nothing is read.
    T_DISTINTA(std::string file, std::uint16_t numeroImpianto, double maggiorazione);
    // The personal list when personale is true, otherwise the bill of the plant (0: the
    // global bill) of the open job; new rows take the job's MaggiorazioneDistinta as it is
    // when they are made. Needs the global DriveTvl and Edificio.
    T_DISTINTA(std::uint16_t numeroImpianto, bool personale);

    const std::string& File() const { return file_; }

    // Reads the whole file into Righe, in file order. A missing file gives an empty bill and
    // no message; an empty file gives one new row. A file whose size is not a multiple of
    // 312 bytes is refused: the Italian message naming it goes to Avvisa, the bill stays empty,
    // the result is false and Salva will not write over the file. Any other failure raises
    // platform::IoError.
    bool Carica();

    // Writes every row in list order, through a temporary file renamed over the bill file.
    // After a refused Carica it raises platform::IoError and leaves the file as it is.
    void Salva() const;

    // A new row: texts empty, quantity, price and time 0, kind 0, the percentage for new
    // rows (the job's, for a bill bound to the job). The caller adds it to the list.
    RecRigaDistinta NuovaRiga() const;

    // The sum over all rows of quantity x unit price with each row's percentage.
    double Totale() const;

    std::size_t NumeroRighe() const { return Righe.size(); }

    // The print width of a column (0..6) from the bill block of the print configuration, or
    // 0 when the column is switched off (description, unit and quantity are always on).
    static double LarghezzaColonna(const DatiStampaGenerali& stampa, int colonna);

    std::uint16_t NumeroImpianto = 0; // 0: the global bill or the personal list
    std::vector<RecRigaDistinta> Righe;
    double PercentualeCorrente = 0.0;     // the editor's percentage command
    double MaggiorazioneNuoveRighe = 0.0; // percentage of the rows NuovaRiga makes

private:
    std::string file_;
    bool maggiorazioneDelLavoro_ = false; // NuovaRiga reads the job's current percentage
    bool rifiutato_ = false;
};
