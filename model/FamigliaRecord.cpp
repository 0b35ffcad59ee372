#include "FamigliaRecord.h"

#include "platform/Files.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

using platform::BinaryFile;
using platform::IoError;

namespace {

constexpr std::size_t kVoce = 2;

// The entries of an index or free-list file, never more than an index can hold: a file grown
// past that by damage is not read whole into memory.
std::vector<std::uint16_t> LeggiVoci(const BinaryFile& file) {
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>(file.Size() / kVoce, FamigliaRecord::MassimoVoci));
    const std::vector<std::uint8_t> bytes = file.ReadAt(0, n * kVoce);
    std::vector<std::uint16_t> voci(n);
    for (std::size_t i = 0; i < n; ++i)
        voci[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return voci;
}

std::vector<std::uint8_t> Immagine(const std::vector<std::uint16_t>& voci) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(voci.size() * kVoce);
    for (std::uint16_t v : voci) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return bytes;
}

// Appends at the entry boundary, so a trailing odd byte is overwritten, not built upon.
void AggiungiVoce(BinaryFile& file, std::uint16_t v) {
    const std::uint64_t fine = file.Size() / kVoce * kVoce;
    const std::uint8_t bytes[kVoce] = {static_cast<std::uint8_t>(v & 0xFF),
                                       static_cast<std::uint8_t>(v >> 8)};
    file.WriteAt(fine, bytes, kVoce);
}

// A file kept open under FileFamiglieAperti, and whether it was opened for writing.
struct FileTenuto {
    BinaryFile file;
    bool scrittura;
};

// The files held by the outermost FileFamiglieAperti, by path; null outside one.
std::map<std::string, FileTenuto>* tenuti = nullptr;

// An open file: owned and closed at the end of the operation, or borrowed from the scope.
class Aperto {
public:
    static Aperto Proprio(BinaryFile file) { return Aperto(std::move(file)); }
    static Aperto Prestato(BinaryFile& tenuto) { return Aperto(&tenuto); }
    Aperto(Aperto&& altro) noexcept
        : proprio_(std::move(altro.proprio_)), file_(proprio_ ? &*proprio_ : altro.file_) {}
    Aperto(const Aperto&) = delete;
    Aperto& operator=(const Aperto&) = delete;
    Aperto& operator=(Aperto&&) = delete;

    BinaryFile& operator*() const { return *file_; }
    BinaryFile* operator->() const { return file_; }

private:
    explicit Aperto(BinaryFile file) : proprio_(std::move(file)), file_(&*proprio_) {}
    explicit Aperto(BinaryFile* tenuto) : file_(tenuto) {}

    std::optional<BinaryFile> proprio_;
    BinaryFile* file_;
};

// Closes a held file before an operation deletes, replaces or recreates it.
void Chiudi(const std::string& path) {
    if (tenuti) tenuti->erase(path);
}

std::optional<Aperto> ApriSeEsiste(const std::string& path, BinaryFile::Mode mode) {
    const bool scrittura = mode != BinaryFile::Mode::ReadOnly;
    if (tenuti) {
        const auto it = tenuti->find(path);
        if (it != tenuti->end() && (it->second.scrittura || !scrittura))
            return Aperto::Prestato(it->second.file);
    }
    auto file = BinaryFile::OpenIfExists(path, mode);
    if (!file) {
        Chiudi(path);
        return std::nullopt;
    }
    if (!tenuti) return Aperto::Proprio(std::move(*file));
    FileTenuto& t =
        (*tenuti).insert_or_assign(path, FileTenuto{std::move(*file), scrittura}).first->second;
    return Aperto::Prestato(t.file);
}

Aperto Apri(const std::string& path, BinaryFile::Mode mode) {
    auto file = ApriSeEsiste(path, mode);
    if (!file) throw IoError(path, "apertura", platform::ErrnoText(ENOENT));
    return std::move(*file);
}

Aperto Crea(const std::string& path) {
    Chiudi(path);
    return Aperto::Proprio(
        BinaryFile(platform::ResolvePath(path), BinaryFile::Mode::CreateOrTruncate));
}

void Cancella(const std::string& path) {
    Chiudi(path);
    const int err = platform::RemoveFile(path);
    if (err != 0 && err != ENOENT) throw IoError(path, "cancellazione", platform::ErrnoText(err));
}

} // namespace

FileFamiglieAperti::FileFamiglieAperti() : proprietario_(tenuti == nullptr) {
    if (proprietario_) tenuti = new std::map<std::string, FileTenuto>();
}

FileFamiglieAperti::~FileFamiglieAperti() {
    if (!proprietario_) return;
    delete tenuti;
    tenuti = nullptr;
}

FamigliaRecord::FamigliaRecord(std::size_t dimensioneRecord) : dimensione_(dimensioneRecord) {
    if (dimensione_ == 0) throw std::invalid_argument("FamigliaRecord: record di dimensione 0");
}

void FamigliaRecord::AssegnaFile(std::string fileDati, std::string fileIndice,
                                 std::string fileLiberi) {
    fileDati_ = std::move(fileDati);
    fileIndice_ = std::move(fileIndice);
    fileLiberi_ = std::move(fileLiberi);
}

void FamigliaRecord::Controlla(const platform::Bytes& record) const {
    if (record.size() != dimensione_)
        throw std::invalid_argument("FamigliaRecord: record di dimensione errata");
}

std::uint64_t FamigliaRecord::Posizione(std::int32_t r) const {
    if (r < 0) throw IoError(fileDati_, "lettura", "numero di record non valido");
    return static_cast<std::uint64_t>(r) * dimensione_;
}

platform::Bytes FamigliaRecord::LeggiRecord(std::int32_t r) const {
    const std::uint64_t pos = Posizione(r);
    Aperto dati = Apri(fileDati_, BinaryFile::Mode::ReadOnly);
    if (pos + dimensione_ > dati->Size())
        throw IoError(fileDati_, "lettura",
                      "il record " + std::to_string(r) + " è oltre la fine del file");
    return platform::Bytes(dati->ReadAt(pos, dimensione_));
}

std::optional<platform::Bytes> FamigliaRecord::LeggiRecordSeEsiste(std::int32_t r) const {
    if (!ApriSeEsiste(fileDati_, BinaryFile::Mode::ReadOnly)) return std::nullopt;
    return LeggiRecord(r);
}

void FamigliaRecord::ScriviRecord(std::int32_t r, const platform::Bytes& record) {
    Controlla(record);
    const std::uint64_t pos = Posizione(r);
    Aperto dati = Apri(fileDati_, BinaryFile::Mode::ReadWrite);
    dati->WriteAt(pos, record.data(), record.size());
}

void FamigliaRecord::ScriviRecordInsieme(const std::map<std::int32_t, platform::Bytes>& record) {
    if (record.empty()) return;
    for (const auto& [r, immagine] : record) {
        Controlla(immagine);
        Posizione(r);
    }
    Chiudi(fileDati_);
    std::vector<std::uint8_t> dati =
        platform::ReadWholeFileUpTo(fileDati_, std::uint64_t{MassimoRecord + 1u} * dimensione_);
    for (const auto& [r, immagine] : record) {
        const std::uint64_t pos = Posizione(r);
        if (pos + dimensione_ > dati.size())
            throw IoError(fileDati_, "scrittura",
                          "il record " + std::to_string(r) + " è oltre la fine del file");
        std::copy(immagine.vector().begin(), immagine.vector().end(),
                  dati.begin() + static_cast<std::ptrdiff_t>(pos));
    }
    platform::WriteFileAtomic(fileDati_, dati);
}

void FamigliaRecord::ScriviCampo(std::int32_t r, std::size_t offset,
                                 const std::vector<std::uint8_t>& bytes) {
    if (offset > dimensione_ || bytes.size() > dimensione_ - offset)
        throw std::out_of_range("FamigliaRecord: campo fuori dal record");
    const std::uint64_t pos = Posizione(r);
    Aperto dati = Apri(fileDati_, BinaryFile::Mode::ReadWrite);
    // Only a record that exists is patched: a partial record past the end would be garbage.
    if (pos + dimensione_ > dati->Size())
        throw IoError(fileDati_, "scrittura",
                      "il record " + std::to_string(r) + " è oltre la fine del file");
    dati->WriteAt(pos + offset, bytes);
}

std::uint16_t FamigliaRecord::NuovoRecord(const platform::Bytes& record, std::uint16_t& liberi) {
    std::size_t n = liberi;
    const std::uint16_t r = Alloca([&](std::uint16_t) { return record; }, n);
    liberi = platform::ClampTo<std::uint16_t>(static_cast<std::int64_t>(n));
    return r;
}

std::uint16_t FamigliaRecord::NuovoRecord(const platform::Bytes& record, std::uint8_t& liberi) {
    std::size_t n = liberi;
    const std::uint16_t r = Alloca([&](std::uint16_t) { return record; }, n);
    liberi = platform::ClampTo<std::uint8_t>(static_cast<std::int64_t>(n));
    return r;
}

std::uint16_t
FamigliaRecord::NuovoRecord(std::uint16_t& liberi,
                            const std::function<platform::Bytes(std::uint16_t)>& completa) {
    std::size_t n = liberi;
    const std::uint16_t r = Alloca(completa, n);
    liberi = platform::ClampTo<std::uint16_t>(static_cast<std::int64_t>(n));
    return r;
}

void FamigliaRecord::RifiutaIndiceTroppoLungo(const BinaryFile& indice,
                                              const char* operazione) const {
    if (indice.Size() / kVoce > MassimoVoci)
        throw IoError(fileIndice_, operazione,
                      "l'indice elenca più elementi di quanti un indice ne possa contenere");
}

std::uint16_t FamigliaRecord::Alloca(const std::function<platform::Bytes(std::uint16_t)>& completa,
                                     std::size_t& liberi) {
    auto dati = ApriSeEsiste(fileDati_, BinaryFile::Mode::ReadWrite);
    auto indice = ApriSeEsiste(fileIndice_, BinaryFile::Mode::ReadWrite);
    const std::size_t voci = indice ? static_cast<std::size_t>((*indice)->Size() / kVoce) : 0;
    if (!dati) {
        // Only a family with neither file is new: an index that lists elements without its data
        // file would lose them all if it were started again.
        if (voci > 0)
            throw IoError(fileDati_, "apertura",
                          "manca il file dei dati, mentre l'indice " +
                              platform::NativePath(fileIndice_) + " elenca " +
                              std::to_string(voci) + " elementi");
        // The empty index comes first, then record 0, then its entry: an interruption leaves
        // at most a record that nothing lists, which the next allocation takes again, never a
        // data file without its index. No entry ever points at nothing.
        if (!indice) indice.emplace(Crea(fileIndice_));
        const platform::Bytes record = completa(0);
        Controlla(record);
        {
            Aperto nuovo = Crea(fileDati_);
            nuovo->WriteAt(0, record.data(), record.size());
        }
        AggiungiVoce(**indice, 0);
        liberi = ContaLiberi();
        return 0;
    }
    if (!indice) {
        if ((*dati)->Size() >= dimensione_)
            throw IoError(fileIndice_, "apertura",
                          "manca il file indice, mentre il file dei dati " +
                              platform::NativePath(fileDati_) + " contiene " +
                              std::to_string((*dati)->Size() / dimensione_) + " record");
        indice.emplace(Crea(fileIndice_));
    }

    // Entries past the most an index can hold are never read: a record they list could be
    // handed out again.
    RifiutaIndiceTroppoLungo(**indice, "scrittura");
    const std::vector<std::uint16_t> vive = LeggiVoci(**indice);
    std::vector<bool> viva(MassimoRecord + 1, false);
    for (std::uint16_t v : vive) viva[v] = true;

    // The free list is what its file holds, whatever the count in memory says. Entries still
    // listed in the index (left by an interrupted allocation) are dropped, never handed out.
    std::optional<std::uint16_t> r;
    auto fileLiberi = ApriSeEsiste(fileLiberi_, BinaryFile::Mode::ReadWrite);
    std::vector<std::uint16_t> restanti;
    if (fileLiberi) {
        restanti = LeggiVoci(**fileLiberi);
        while (!restanti.empty() && !r) {
            const std::uint16_t c = restanti.back();
            restanti.pop_back();
            if (!viva[c]) r = c;
        }
    }

    if (!r) {
        // With an empty free list every record belongs to one element, so the next number is
        // the index length. When the files disagree, go past every record and every entry.
        std::size_t nuovo = vive.size();
        if (nuovo > MassimoRecord || viva[nuovo]) {
            const std::uint64_t record = ((*dati)->Size() + dimensione_ - 1) / dimensione_;
            const std::size_t oltre = *std::max_element(vive.begin(), vive.end()) + 1u;
            nuovo = std::max<std::size_t>(
                static_cast<std::size_t>(std::min<std::uint64_t>(record, MassimoRecord + 1u)),
                oltre);
        }
        if (nuovo > MassimoRecord)
            throw IoError(fileIndice_, "scrittura", "numero massimo di elementi raggiunto");
        r = static_cast<std::uint16_t>(nuovo);
    }

    // The record (and what completa writes elsewhere) is written before the index lists it,
    // and listed before the free list lets it go: an interruption at any step leaves either an
    // unlisted record, which the next allocation takes again, or a listed record still on the
    // free list, which it drops. An entry never points at a record that is missing or belongs
    // to a deleted element.
    const platform::Bytes record = completa(*r);
    Controlla(record);
    (*dati)->WriteAt(static_cast<std::uint64_t>(*r) * dimensione_, record.data(), record.size());
    AggiungiVoce(**indice, *r);
    // Once listed the element exists: a free list left longer by a failure here only names a
    // listed record, which the next allocation drops.
    try {
        if (fileLiberi) {
            if (restanti.empty()) {
                fileLiberi.reset();
                Cancella(fileLiberi_);
            } else {
                (*fileLiberi)->Truncate(restanti.size() * kVoce);
            }
        }
    } catch (const IoError&) {
    }
    liberi = restanti.size();
    return *r;
}

std::uint16_t FamigliaRecord::CancellaVoce(std::size_t posizione, std::uint16_t& liberi) {
    std::vector<std::uint16_t> voci;
    {
        Aperto indice = Apri(fileIndice_, BinaryFile::Mode::ReadOnly);
        // Rewritten from what was read, an index longer than that would lose its tail.
        RifiutaIndiceTroppoLungo(*indice, "scrittura");
        voci = LeggiVoci(*indice);
    }
    if (posizione >= voci.size())
        throw IoError(fileIndice_, "lettura",
                      "l'elemento " + std::to_string(posizione + 1) + " non esiste");
    const std::uint16_t r = voci[posizione];
    voci.erase(voci.begin() + static_cast<std::ptrdiff_t>(posizione));

    // The index is rewritten before the record is freed: an interruption in between leaks a
    // record instead of leaving it both live and free.
    Chiudi(fileIndice_);
    platform::WriteFileAtomic(fileIndice_, Immagine(voci));

    auto file = ApriSeEsiste(fileLiberi_, BinaryFile::Mode::ReadWrite);
    if (!file) file.emplace(Crea(fileLiberi_));
    AggiungiVoce(**file, r);
    liberi = platform::ClampTo<std::uint16_t>(static_cast<std::int64_t>((*file)->Size() / kVoce));
    return r;
}

bool FamigliaRecord::Libera(std::uint16_t r, std::uint16_t& liberi) {
    const auto presente = [r](const std::vector<std::uint16_t>& v) {
        return std::find(v.begin(), v.end(), r) != v.end();
    };
    std::vector<std::uint16_t> voci;
    if (const auto file = ApriSeEsiste(fileLiberi_, BinaryFile::Mode::ReadOnly))
        voci = LeggiVoci(**file);
    const bool aggiungi = !presente(voci) && !presente(LeggiIndice());
    if (aggiungi) {
        auto file = ApriSeEsiste(fileLiberi_, BinaryFile::Mode::ReadWrite);
        if (!file) file.emplace(Crea(fileLiberi_));
        AggiungiVoce(**file, r);
    }
    liberi = platform::ClampTo<std::uint16_t>(static_cast<std::int64_t>(ContaLiberi()));
    return aggiungi;
}

bool FamigliaRecord::TogliUltimaVoce(std::uint16_t r) {
    auto indice = ApriSeEsiste(fileIndice_, BinaryFile::Mode::ReadWrite);
    if (!indice) return false;
    const std::uint64_t voci = (*indice)->Size() / kVoce;
    if (voci == 0) return false;
    const std::vector<std::uint8_t> b = (*indice)->ReadAt((voci - 1) * kVoce, kVoce);
    if (static_cast<std::uint16_t>(b[0] | (b[1] << 8)) != r) return false;
    (*indice)->Truncate((voci - 1) * kVoce);
    return true;
}

std::size_t FamigliaRecord::NumeroVoci() const {
    const auto indice = ApriSeEsiste(fileIndice_, BinaryFile::Mode::ReadOnly);
    return indice ? static_cast<std::size_t>((*indice)->Size() / kVoce) : 0;
}

std::vector<std::uint16_t> FamigliaRecord::LeggiIndice() const {
    const auto indice = ApriSeEsiste(fileIndice_, BinaryFile::Mode::ReadOnly);
    return indice ? LeggiVoci(**indice) : std::vector<std::uint16_t>{};
}

std::optional<std::uint16_t> FamigliaRecord::LeggiVoce(std::size_t posizione) const {
    const auto indice = ApriSeEsiste(fileIndice_, BinaryFile::Mode::ReadOnly);
    if (!indice) return std::nullopt;
    if (posizione >= (*indice)->Size() / kVoce)
        throw IoError(fileIndice_, "lettura",
                      "l'elemento " + std::to_string(posizione + 1) + " non esiste");
    const std::vector<std::uint8_t> b = (*indice)->ReadAt(posizione * kVoce, kVoce);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::size_t FamigliaRecord::ContaLiberi() const {
    const auto file = ApriSeEsiste(fileLiberi_, BinaryFile::Mode::ReadOnly);
    return file ? static_cast<std::size_t>((*file)->Size() / kVoce) : 0;
}

namespace {

bool TuttoZero(const std::vector<std::uint8_t>& b) {
    return std::all_of(b.begin(), b.end(), [](std::uint8_t c) { return c == 0; });
}

} // namespace

// The fault of an entry pointing at record r of a data file of `record` whole records; `primo`
// is the position of an earlier entry listing the same record.
std::optional<std::string> FamigliaRecord::Difetto(const BinaryFile& dati, std::uint64_t record,
                                                   std::uint16_t r,
                                                   std::optional<std::size_t> primo) const {
    if (primo)
        return "ripete il record " + std::to_string(r) + " dell'elemento " +
               std::to_string(*primo + 1);
    if (r >= record)
        return "il record " + std::to_string(r) + " è oltre la fine del file " +
               platform::NativePath(fileDati_);
    if (TuttoZero(dati.ReadAt(static_cast<std::uint64_t>(r) * dimensione_, dimensione_)))
        return "il record " + std::to_string(r) + " del file " + platform::NativePath(fileDati_) +
               " non è mai stato scritto";
    return std::nullopt;
}

std::vector<FamigliaRecord::VoceNonValida> FamigliaRecord::VociNonValide() const {
    std::vector<VoceNonValida> difetti;
    const std::vector<std::uint16_t> voci = LeggiIndice();
    if (voci.empty()) return difetti;
    // A missing data file is a fault of the family (DifettoFile), not of its entries.
    const auto dati = ApriSeEsiste(fileDati_, BinaryFile::Mode::ReadOnly);
    if (!dati) return difetti;
    const std::uint64_t record = (*dati)->Size() / dimensione_;
    std::vector<std::int64_t> prima(MassimoRecord + 1, -1);
    for (std::size_t i = 0; i < voci.size(); ++i) {
        const std::uint16_t r = voci[i];
        std::optional<std::size_t> primo;
        if (prima[r] >= 0)
            primo = static_cast<std::size_t>(prima[r]);
        else
            prima[r] = static_cast<std::int64_t>(i);
        if (auto motivo = Difetto(**dati, record, r, primo))
            difetti.push_back({i, r, std::move(*motivo)});
    }
    return difetti;
}

std::optional<std::string> FamigliaRecord::DifettoVoce(std::size_t posizione) const {
    const std::vector<std::uint16_t> voci = LeggiIndice();
    if (posizione >= voci.size()) return std::nullopt;
    const auto dati = ApriSeEsiste(fileDati_, BinaryFile::Mode::ReadOnly);
    if (!dati) return std::nullopt;
    const std::uint16_t r = voci[posizione];
    const auto primo =
        std::find(voci.begin(), voci.begin() + static_cast<std::ptrdiff_t>(posizione), r);
    std::optional<std::size_t> prima;
    if (primo != voci.begin() + static_cast<std::ptrdiff_t>(posizione))
        prima = static_cast<std::size_t>(primo - voci.begin());
    return Difetto(**dati, (*dati)->Size() / dimensione_, r, prima);
}

std::optional<std::string> FamigliaRecord::DifettoFile() const {
    const auto dati = ApriSeEsiste(fileDati_, BinaryFile::Mode::ReadOnly);
    const auto indice = ApriSeEsiste(fileIndice_, BinaryFile::Mode::ReadOnly);
    const std::size_t voci = indice ? static_cast<std::size_t>((*indice)->Size() / kVoce) : 0;
    if (!dati && voci > 0)
        return "manca il file " + platform::NativePath(fileDati_) + ", mentre l'indice " +
               platform::NativePath(fileIndice_) + " elenca " + std::to_string(voci) + " elementi";
    if (dati && !indice && (*dati)->Size() >= dimensione_)
        return "manca il file indice " + platform::NativePath(fileIndice_) + ", mentre il file " +
               platform::NativePath(fileDati_) + " contiene " +
               std::to_string((*dati)->Size() / dimensione_) + " record";
    if (voci > MassimoVoci)
        return "l'indice " + platform::NativePath(fileIndice_) + " elenca " + std::to_string(voci) +
               " elementi, più di quanti un indice ne possa contenere (" +
               std::to_string(MassimoVoci) + ")";
    return std::nullopt;
}

bool FamigliaRecord::RiprendiPrimoElemento() {
    {
        const auto dati = ApriSeEsiste(fileDati_, BinaryFile::Mode::ReadOnly);
        if (!dati || (*dati)->Size() != dimensione_) return false;
        if (ApriSeEsiste(fileIndice_, BinaryFile::Mode::ReadOnly)) return false;
    }
    Chiudi(fileIndice_);
    platform::WriteFileAtomic(fileIndice_, Immagine({0}));
    return true;
}

std::optional<std::string> FamigliaRecord::DifettoLunghezzaIndice() const {
    const auto indice = ApriSeEsiste(fileIndice_, BinaryFile::Mode::ReadOnly);
    if (!indice || (*indice)->Size() % kVoce == 0) return std::nullopt;
    return "l'indice " + platform::NativePath(fileIndice_) +
           " termina con un elemento incompleto: un elemento può essere andato perso";
}
