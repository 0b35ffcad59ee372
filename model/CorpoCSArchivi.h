#pragma once
// What the heat-emitter archive and the other-materials archive share: their files are plain
// sequences of fixed-size records without a head (record n - 1 holds item n), their listings
// are tables of the same shape, and their readable sources are tables of '|'-separated
// fields.

#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// While an object of this class lives, the archive reads below are served from a copy of each
// archive file read once, instead of opening the file on every access. Writes made through
// this module go to disk as before and replace the copy. Scopes nest: only the outermost one
// keeps the copies, and they are dropped when it ends.
class ArchiviInMemoria {
public:
    ArchiviInMemoria();
    ~ArchiviInMemoria();
    ArchiviInMemoria(const ArchiviInMemoria&) = delete;
    ArchiviInMemoria& operator=(const ArchiviInMemoria&) = delete;

private:
    bool proprietario_;
};

// One row of an archive listing.
struct RigaElencoArchivio {
    // The item's code as the listing prints it before the description.
    std::string Codice;
    std::string Descrizione;
    // The value columns, formatted; an empty text is an empty cell.
    std::vector<std::string> Valori;
};

// One archive of a listing: its title on its own line, the titles of the value columns
// (printed at the head of every page of the archive) and its rows in record order.
struct ElencoArchivio {
    std::string Titolo;
    std::vector<std::string> TitoliColonne;
    std::vector<RigaElencoArchivio> Righe;
};

// The number of whole records of an archive file; a trailing partial record does not count.
// A missing file, or a directory in its place, raises platform::IoError.
std::int64_t ContaRecordArchivio(const std::string& percorso, std::size_t dimensione);

// Every whole record of an archive file, in file order.
std::vector<platform::Bytes> LeggiRecordArchivio(const std::string& percorso,
                                                 std::size_t dimensione);

// Record number - 1 of an archive file; a number outside 1..count raises platform::IoError.
platform::Bytes LeggiRecordArchivio(const std::string& percorso, std::size_t dimensione,
                                    std::int64_t numero);

// Writes a record at number - 1 of an existing archive file: over a record, or appended when
// the number is count + 1. Any other number raises platform::IoError.
void ScriviRecordArchivio(const std::string& percorso, std::int64_t numero,
                          const platform::Bytes& record);

// Writes a whole archive file from its records, through a temporary file renamed over it.
void ScriviArchivio(const std::string& percorso, const std::vector<platform::Bytes>& records);

// The rows of a readable archive source: blank lines and lines starting with '#' are
// skipped, every other line is split at '|' into fields with the blanks around them trimmed.
// Each row must have the given number of fields. Errors raise std::runtime_error naming the
// line.
struct RigaSorgente {
    int Linea = 0; // 1-based line number in the source
    std::vector<std::string> Campi;
};
std::vector<RigaSorgente> LeggiTabellaSorgente(std::string_view testo, std::size_t campi);

// Field readers of a source row; errors raise std::runtime_error naming the line and field.
double RealeSorgente(const RigaSorgente& riga, std::size_t campo);
std::uint16_t InteroSorgente(const RigaSorgente& riga, std::size_t campo);
// A text field that must fit the capacity (in Windows-1252 characters).
std::string TestoSorgente(const RigaSorgente& riga, std::size_t campo, std::size_t capacita);
// The code field, which must be the expected code of the row's record.
void ControllaCodiceSorgente(const RigaSorgente& riga, std::string_view atteso);
