#pragma once
// The job files of the sibling program "CARDO10", read into plain structs: the job file .CRD
// (one 3,620-byte record), the floors .PIA (272-byte records), the apartments .APA (141) and
// the rooms .AMB (348). Reals are Turbo Pascal 6-byte reals; record numbers are 0-based.
//
// Nothing in the files is trusted: the job file must be exactly one record, the structure
// letter one of A, B, C, every count must fit the table of its record and every record number
// must name a whole record of its file. Any fault raises ErroreLavoroCardo with an Italian
// message naming the job, the file and the fault.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class ErroreLavoroCardo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AmbienteCardo {
    std::string Codice;      // string[6]
    std::string Nome;        // string[57]
    std::string TestoNumero; // string[20], the room temperature as text
    double Carico = 0.0;     // heat load, W
};

struct AppartamentoCardo {
    std::string Codice; // string[4]
    std::string Nome;   // string[50]
    double Carico = 0.0;
    std::vector<std::size_t> Ambienti; // positions in LavoroCardo::Ambienti
};

struct PianoCardo {
    std::string Codice; // string[2]
    std::string Nome;   // string[50]
    double Carico = 0.0;
    std::vector<std::size_t> Appartamenti; // positions in LavoroCardo::Appartamenti
};

struct LavoroCardo {
    static constexpr std::size_t DimensioneLavoro = 3620;
    static constexpr std::size_t DimensionePiano = 272;
    static constexpr std::size_t DimensioneAppartamento = 141;
    static constexpr std::size_t DimensioneAmbiente = 348;
    // The tables of the records: floor entries 2..100 of the job, apartments 1..99 of a
    // floor, rooms 1..10 of an apartment.
    static constexpr std::size_t MassimoPiani = 99;
    static constexpr std::size_t MassimoAppartamenti = 99;
    static constexpr std::size_t MassimoAmbienti = 10;

    std::uint8_t NumeroVoci = 0; // NP: floor entries + 1
    char Struttura = 0;          // 'A' floors, apartments, rooms; 'B' floors, rooms; 'C' one zone
    double Carico1 = 0.0;
    double Carico2 = 0.0;
    double Valore239 = 0.0;
    std::uint8_t Valore294 = 0;
    std::uint8_t Valore753 = 0;
    std::string TipoEdificio;
    std::string Committente;
    std::string Via;
    std::string Localita;
    std::string LavoriDi;
    std::string Categoria;
    std::string Progettista;
    std::string Comune;
    std::string Provincia;

    // Floor entries 2..NP in order, and the records they lead to (a record named twice is
    // read twice).
    std::vector<PianoCardo> Piani;
    std::vector<AppartamentoCardo> Appartamenti;
    std::vector<AmbienteCardo> Ambienti;
};

// One file of a sibling job: its size, and its bytes read where they are needed. The reader
// checks the size against what the file's format allows before it reads a byte, and then
// reads only the records the job names, so no file is ever read whole.
struct FileCardo {
    std::uint64_t Dimensione = 0;
    // Reads n bytes at an offset; the reader asks only for bytes inside the file.
    std::function<std::vector<std::uint8_t>(std::uint64_t offset, std::size_t n)> Leggi;

    FileCardo() = default;
    // A file held in memory.
    FileCardo(std::vector<std::uint8_t> bytes);
};

// The files of one sibling job; nullopt for a file that does not exist.
struct FileLavoroCardo {
    std::string Nome; // the job's name, for the messages
    FileCardo Lavoro;
    std::optional<FileCardo> Piani;
    std::optional<FileCardo> Appartamenti;
    std::optional<FileCardo> Ambienti;
};

// Reads a sibling job. A job with no floor entries (NP of 0 or 1) gives no floors and no
// error; its structure letter is not looked at. A file whose size its format does not allow
// (a job file of another size than its record, a record file cut inside a record or holding
// more records than the job's record numbers can name) is refused before it is read.
LavoroCardo LeggiLavoroCardo(const FileLavoroCardo& file);
