/*
 * Reads, counts and writes the fixed-size records of archive files, and parses '|'-separated
 * source tables into checked fields. While an ArchiviInMemoria scope is open, reads are served
 * from one in-memory copy per path, kept by Contenuto; outside a scope they go to the file. The
 * two writers drop that copy and then replace the file as a whole. For a table,
 * LeggiTabellaSorgente makes the rows, the other Sorgente functions check and convert single
 * fields, and a bad field raises an error naming its line and position.
 */
#include "model/CorpoCSArchivi.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

using platform::BinaryFile;
using platform::IoError;

namespace {

std::int64_t Conta(const BinaryFile& file, std::size_t dimensione) {
    // Whole records only: 500 bytes with records of 216 count as 2, and the last 68 bytes are
    // ignored.
    return static_cast<std::int64_t>(file.Size() / dimensione);
}

std::string Trim(std::string_view s) {
    // The carriage return is trimmed too, so lines ending in CR LF parse the same as lines ending
    // in LF.
    const auto primo = s.find_first_not_of(" \t\r");
    if (primo == std::string_view::npos) return {};
    const auto ultimo = s.find_last_not_of(" \t\r");
    return std::string(s.substr(primo, ultimo - primo + 1));
}

[[noreturn]] void ErroreSorgente(const RigaSorgente& riga, std::size_t campo,
                                 const std::string& motivo) {
    throw std::runtime_error("riga " + std::to_string(riga.Linea) + ", campo " +
                             std::to_string(campo + 1) + ": " + motivo);
}

const std::string& Campo(const RigaSorgente& riga, std::size_t campo) {
    if (campo >= riga.Campi.size()) ErroreSorgente(riga, campo, "campo mancante");
    return riga.Campi[campo];
}

// The archive files read under the outermost ArchiviInMemoria, by path; null outside one.
std::map<std::string, std::vector<std::uint8_t>>* copie = nullptr;

// The bytes of an archive file: from its copy under a scope (reading the file the first
// time), otherwise from the file. A missing file raises IoError as an open would.
const std::vector<std::uint8_t>& Contenuto(const std::string& percorso,
                                           std::vector<std::uint8_t>& appoggio) {
    // The key is the path as written, so reader and writer must spell it alike to share a copy.
    if (copie) {
        const auto it = copie->find(percorso);
        if (it != copie->end()) return it->second;
    }
    const BinaryFile file(percorso, BinaryFile::Mode::ReadOnly);
    appoggio = file.ReadAt(0, static_cast<std::size_t>(file.Size()));
    if (!copie) return appoggio;
    // The move takes the bytes out of appoggio, so callers use the returned reference only. It
    // stays good while other files are added to the map, until Dimentica or the end of the scope;
    // outside a scope it refers to appoggio, which must outlive it.
    return copie->emplace(percorso, std::move(appoggio)).first->second;
}

// The copy of a file written to no longer holds; the next read takes the file again.
void Dimentica(const std::string& percorso) {
    if (copie) copie->erase(percorso);
}

} // namespace

// A scope opened inside another finds copie set, owns nothing and shares the outer copies; only
// the owner frees them.
ArchiviInMemoria::ArchiviInMemoria() : proprietario_(copie == nullptr) {
    if (proprietario_) copie = new std::map<std::string, std::vector<std::uint8_t>>();
}

ArchiviInMemoria::~ArchiviInMemoria() {
    if (!proprietario_) return;
    delete copie;
    copie = nullptr;
}

std::int64_t ContaRecordArchivio(const std::string& percorso, std::size_t dimensione) {
    if (!copie) return Conta(BinaryFile(percorso, BinaryFile::Mode::ReadOnly), dimensione);
    std::vector<std::uint8_t> appoggio;
    return static_cast<std::int64_t>(Contenuto(percorso, appoggio).size() / dimensione);
}

std::vector<platform::Bytes> LeggiRecordArchivio(const std::string& percorso,
                                                 std::size_t dimensione) {
    std::vector<std::uint8_t> appoggio;
    const std::vector<std::uint8_t>& tutto = Contenuto(percorso, appoggio);
    const auto n = static_cast<std::int64_t>(tutto.size() / dimensione);
    if (n == 0) return {};
    std::vector<platform::Bytes> records;
    records.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        const auto inizio = tutto.begin() + static_cast<std::ptrdiff_t>(i * dimensione);
        records.emplace_back(
            std::vector<std::uint8_t>(inizio, inizio + static_cast<std::ptrdiff_t>(dimensione)));
    }
    return records;
}

platform::Bytes LeggiRecordArchivio(const std::string& percorso, std::size_t dimensione,
                                    std::int64_t numero) {
    if (copie) {
        std::vector<std::uint8_t> appoggio;
        const std::vector<std::uint8_t>& tutto = Contenuto(percorso, appoggio);
        // Both branches refuse the same numbers with the same error; here the check also keeps the
        // iterators below inside the buffer.
        if (numero < 1 || numero > static_cast<std::int64_t>(tutto.size() / dimensione))
            throw IoError(percorso, "lettura",
                          "il record " + std::to_string(numero) + " non è nel file");
        const auto inizio = tutto.begin() + static_cast<std::ptrdiff_t>(
                                                static_cast<std::size_t>(numero - 1) * dimensione);
        return platform::Bytes(
            std::vector<std::uint8_t>(inizio, inizio + static_cast<std::ptrdiff_t>(dimensione)));
    }
    const BinaryFile file(percorso, BinaryFile::Mode::ReadOnly);
    if (numero < 1 || numero > Conta(file, dimensione))
        throw IoError(percorso, "lettura",
                      "il record " + std::to_string(numero) + " non è nel file");
    // Record 3 of 216 bytes starts at 2 * 216 = 432, and only its own bytes are asked for.
    return platform::Bytes(
        file.ReadAt(static_cast<std::uint64_t>(numero - 1) * dimensione, dimensione));
}

void ScriviRecordArchivio(const std::string& percorso, std::int64_t numero,
                          const platform::Bytes& record) {
    // Dropped before the steps that can throw, so after a failed write the next read takes what
    // the file really holds.
    Dimentica(percorso);
    // The whole archive is written again through a temporary file: a record written in place
    // could be left half new by an interrupted write. Archives hold at most a few thousand
    // records, so this stays small.
    std::vector<std::uint8_t> tutto =
        platform::ReadWholeFileUpTo(percorso, std::uint64_t{0x10000} * record.size());
    // A record past the one after the last would leave a gap of undefined records.
    if (numero < 1 || numero > static_cast<std::int64_t>(tutto.size() / record.size()) + 1)
        throw IoError(percorso, "scrittura",
                      "il record " + std::to_string(numero) + " è oltre la fine del file");
    const std::size_t inizio = static_cast<std::size_t>(numero - 1) * record.size();
    // Appending record 13 to 12 records of 216 bytes grows the buffer from 2592 to 2808. An
    // incomplete tail after the last whole record is overwritten by the new one.
    if (tutto.size() < inizio + record.size()) tutto.resize(inizio + record.size());
    std::copy(record.vector().begin(), record.vector().end(),
              tutto.begin() + static_cast<std::ptrdiff_t>(inizio));
    platform::WriteFileAtomic(percorso, tutto);
}

std::vector<RigaSorgente> LeggiTabellaSorgente(std::string_view testo, std::size_t campi) {
    std::vector<RigaSorgente> righe;
    // A byte-order mark that an editor may put first is no field text.
    if (testo.substr(0, 3) == "\xEF\xBB\xBF") testo.remove_prefix(3);
    int linea = 0;
    while (!testo.empty()) {
        // Counted before blank and comment lines are skipped, so Linea is the line an editor
        // shows.
        ++linea;
        const auto fine = testo.find('\n');
        const std::string_view riga = testo.substr(0, fine);
        testo.remove_prefix(fine == std::string_view::npos ? testo.size() : fine + 1);

        const std::string pulita = Trim(riga);
        if (pulita.empty() || pulita.front() == '#') continue;
        RigaSorgente r;
        r.Linea = linea;
        std::string_view resto = pulita;
        while (true) {
            const auto sep = resto.find('|');
            // An empty field still counts: a||b gives three fields. There is no quoting, so a
            // field cannot contain '|'.
            r.Campi.push_back(Trim(resto.substr(0, sep)));
            if (sep == std::string_view::npos) break;
            resto.remove_prefix(sep + 1);
        }
        if (r.Campi.size() != campi)
            throw std::runtime_error("riga " + std::to_string(linea) + ": " +
                                     std::to_string(r.Campi.size()) + " campi invece di " +
                                     std::to_string(campi));
        righe.push_back(std::move(r));
    }
    return righe;
}

double RealeSorgente(const RigaSorgente& riga, std::size_t campo) {
    const auto v = platform::ParseReal(Campo(riga, campo));
    if (!v || !std::isfinite(*v)) ErroreSorgente(riga, campo, "numero non valido");
    return *v;
}

std::uint16_t InteroSorgente(const RigaSorgente& riga, std::size_t campo) {
    const auto v = platform::ParseInteger(Campo(riga, campo));
    // Checked before the cast, which would turn 65536 into 0.
    if (!v || *v < 0 || *v > 0xFFFF) ErroreSorgente(riga, campo, "intero non valido");
    return static_cast<std::uint16_t>(*v);
}

std::string TestoSorgente(const RigaSorgente& riga, std::size_t campo, std::size_t capacita) {
    const std::string& testo = Campo(riga, campo);
    const std::string cp1252 = platform::Utf8To1252(testo);
    // A character with no place in code page 1252 does not survive the round trip. The length
    // below is taken on the converted text, where è is one byte and not the two of UTF-8; the text
    // returned stays UTF-8.
    if (platform::Utf8From1252(cp1252) != testo)
        ErroreSorgente(riga, campo, "caratteri che il file non può contenere");
    if (cp1252.size() > capacita)
        ErroreSorgente(riga, campo,
                       "testo più lungo di " + std::to_string(capacita) + " caratteri");
    return testo;
}

void ControllaCodiceSorgente(const RigaSorgente& riga, std::string_view atteso) {
    // The comparison is exact, case included; Campo has already proved that Campi[0] exists when
    // the message is built.
    if (Campo(riga, 0) != atteso)
        ErroreSorgente(riga, 0, "codice " + riga.Campi[0] + " invece di " + std::string(atteso));
}

void ScriviArchivio(const std::string& percorso, const std::vector<platform::Bytes>& records) {
    // The records are joined without head or separator, so they must share one size for a number
    // to lead to its record; an empty list writes an empty file.
    std::vector<std::uint8_t> tutto;
    for (const platform::Bytes& r : records)
        tutto.insert(tutto.end(), r.vector().begin(), r.vector().end());
    Dimentica(percorso);
    platform::WriteFileAtomic(percorso, tutto);
}
