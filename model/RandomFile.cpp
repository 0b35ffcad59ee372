#include "RandomFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_set>
#include <vector>

using platform::BinaryFile;
using platform::Bytes;
using platform::IoError;

RecCatenaRDF RecCatenaRDF::Leggi(const Bytes& immagine) {
    RecCatenaRDF r;
    r.Blocco = immagine.I32(0);
    r.LunghezzaPezzo = immagine.U16(4);
    r.Successivo = immagine.I32(8);
    return r;
}

void RecCatenaRDF::Scrivi(Bytes& immagine) const {
    immagine.SetI32(0, Blocco);
    immagine.SetU16(4, LunghezzaPezzo);
    immagine.SetI32(8, Successivo);
}

namespace {

// LunghezzaPezzo of a record on the free list; a piece holds 1 to 1,024 bytes.
constexpr std::uint16_t kLibero = 0;

Bytes Intestazione(std::int32_t testaLiberi) {
    Bytes b(RecCatenaRDF::Size);
    RecCatenaRDF{testaLiberi, 0, 0}.Scrivi(b);
    return b;
}

} // namespace

std::optional<std::string> TC_RANDOM_FILE::DifettoFile(const std::string& base) {
    const std::string nomeRdf = base + ".RDF";
    const std::string nomeIdf = base + ".IDF";
    const auto rdf = BinaryFile::OpenIfExists(nomeRdf, BinaryFile::Mode::ReadOnly);
    const auto idf = BinaryFile::OpenIfExists(nomeIdf, BinaryFile::Mode::ReadOnly);
    // A data file with no block beyond its first directory, or an index with only its header,
    // holds no drawing: the missing partner may be made anew.
    if (rdf && !idf && rdf->Size() > TC_HEAP_FILE::DimensioneDirectory)
        return "manca il file indice " + platform::NativePath(nomeIdf) + ", mentre il file " +
               platform::NativePath(nomeRdf) + " contiene dei disegni";
    if (idf && !rdf && idf->Size() >= 2 * RecCatenaRDF::Size)
        return "manca il file " + platform::NativePath(nomeRdf) + ", mentre l'indice " +
               platform::NativePath(nomeIdf) + " elenca " +
               std::to_string(idf->Size() / RecCatenaRDF::Size - 1) + " pezzi di disegni";
    return std::nullopt;
}

TC_RANDOM_FILE::TC_RANDOM_FILE(std::string base)
    : base_(std::move(base)), nomeIdf_(base_ + ".IDF") {
    if (auto difetto = DifettoFile(base_)) throw IoError(base_, "apertura", *difetto);
    heap_.Apri(base_ + ".RDF");
    idf_ = BinaryFile::OpenIfExists(nomeIdf_, BinaryFile::Mode::ReadWrite);
    if (!idf_) {
        // Written whole before it is opened: an interruption leaves no index cut short. The
        // header lists no free record; the other fields are zero.
        platform::WriteFileAtomic(nomeIdf_, Intestazione(-1).vector());
        idf_.emplace(nomeIdf_, BinaryFile::Mode::ReadWrite);
    }
    if (idf_->Size() < RecCatenaRDF::Size)
        throw IoError(nomeIdf_, "lettura", "indice dei blocchi troppo corto");
}

TC_RANDOM_FILE::~TC_RANDOM_FILE() {
    try {
        Chiudi();
    } catch (...) {
    }
}

void TC_RANDOM_FILE::Chiudi() {
    idf_.reset();
    heap_.Chiudi();
}

BinaryFile& TC_RANDOM_FILE::Idf() {
    if (!idf_) throw std::logic_error("TC_RANDOM_FILE: archivio dei blocchi chiuso");
    return *idf_;
}

std::int32_t TC_RANDOM_FILE::NumeroRecord() {
    const std::uint64_t n = Idf().Size() / RecCatenaRDF::Size;
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(n, std::numeric_limits<std::int32_t>::max()));
}

Bytes TC_RANDOM_FILE::LeggiImmagine(std::int32_t record, const char* operazione) {
    if (record < 0 || record >= NumeroRecord())
        throw IoError(nomeIdf_, operazione,
                      "record " + std::to_string(record) + " della catena inesistente");
    return Bytes(
        Idf().ReadAt(static_cast<std::uint64_t>(record) * RecCatenaRDF::Size, RecCatenaRDF::Size));
}

// A piece record is any record after the header that the file holds.
void TC_RANDOM_FILE::ControllaPezzo(std::int32_t record, const char* operazione) {
    if (record < 1 || record >= NumeroRecord())
        throw IoError(nomeIdf_, operazione,
                      "record " + std::to_string(record) + " della catena inesistente");
}

std::int32_t TC_RANDOM_FILE::NuovoRecordIDF() {
    return NumeroRecord();
}

void TC_RANDOM_FILE::ScriviRecordIDF(std::int32_t record, std::int32_t handle,
                                     std::uint16_t lunghezza) {
    Bytes immagine(RecCatenaRDF::Size);
    if (record >= 1 && record == NumeroRecord()) {
        RecCatenaRDF{}.Scrivi(immagine);
    } else {
        ControllaPezzo(record, "scrittura");
        immagine = LeggiImmagine(record, "scrittura");
    }
    RecCatenaRDF r = RecCatenaRDF::Leggi(immagine);
    r.Blocco = handle;
    r.LunghezzaPezzo = lunghezza;
    r.Scrivi(immagine);
    Idf().WriteAt(static_cast<std::uint64_t>(record) * RecCatenaRDF::Size, immagine.vector());
}

void TC_RANDOM_FILE::LeggiRecordIDF(std::int32_t record, std::int32_t& handle,
                                    std::int32_t& successivo, std::uint16_t& lunghezza) {
    const RecCatenaRDF r = RecCatenaRDF::Leggi(LeggiImmagine(record, "lettura"));
    handle = r.Blocco;
    successivo = r.Successivo;
    lunghezza = r.LunghezzaPezzo;
}

void TC_RANDOM_FILE::ImpostaSuccessivo(std::int32_t record, std::int32_t successivo) {
    if (record == -1) return;
    ControllaPezzo(record, "scrittura");
    Bytes immagine = LeggiImmagine(record, "scrittura");
    RecCatenaRDF r = RecCatenaRDF::Leggi(immagine);
    r.Successivo = successivo;
    r.Scrivi(immagine);
    Idf().WriteAt(static_cast<std::uint64_t>(record) * RecCatenaRDF::Size, immagine.vector());
}

template <typename F> int TC_RANDOM_FILE::ConDirectory(F&& scrittura) {
    // Blocks allocated before a failure are already named by chain records: the directory
    // that marks them in use must reach the file whatever happens.
    int esito = 0;
    try {
        esito = scrittura();
    } catch (...) {
        try {
            heap_.SalvaDirectory();
        } catch (...) {
        }
        throw;
    }
    heap_.SalvaDirectory();
    return esito;
}

int TC_RANDOM_FILE::ScriviFile(std::string_view nomeEsterno, std::int32_t& primo,
                               std::int32_t& ultimo) {
    std::int32_t p = primo;
    std::int32_t u = ultimo;
    const int esito = ConDirectory([&] { return Scrivi(nomeEsterno, p, u); });
    primo = p;
    ultimo = u;
    return esito;
}

int TC_RANDOM_FILE::ScriviCatenaNuova(std::string_view nomeEsterno, std::int32_t& primo,
                                      std::int32_t& ultimo) {
    std::int32_t p = -1;
    std::int32_t u = -1;
    const int esito = ConDirectory([&] { return ScriviNuova(nomeEsterno, p, u); });
    primo = p;
    ultimo = u;
    return esito;
}

void TC_RANDOM_FILE::ScriviRecord(std::int32_t record, const RecCatenaRDF& r) {
    // A record inside the file keeps its spare bytes; one at the end starts from zeros.
    Bytes immagine(RecCatenaRDF::Size);
    if (record < NumeroRecord()) immagine = LeggiImmagine(record, "scrittura");
    r.Scrivi(immagine);
    Idf().WriteAt(static_cast<std::uint64_t>(record) * RecCatenaRDF::Size, immagine.vector());
}

void TC_RANDOM_FILE::ScriviTestaLiberi(std::int32_t testa) {
    Bytes immagine = LeggiImmagine(0, "scrittura");
    immagine.SetI32(0, testa);
    // The whole record: the head is never left half written by a short write.
    Idf().WriteAt(0, immagine.vector());
}

std::vector<std::int32_t> TC_RANDOM_FILE::PrendiLiberi(std::size_t massimo, std::int32_t& resto) {
    std::vector<std::int32_t> presi;
    std::unordered_set<std::int32_t> visti;
    const std::int32_t record = NumeroRecord();
    std::int32_t r = RecCatenaRDF::Leggi(LeggiImmagine(0, "lettura")).Blocco;
    while (r != -1 && presi.size() < massimo) {
        // A list that leaves the file, loops or reaches a piece is not followed further: what
        // lies beyond it is lost to reuse, never handed out twice.
        if (r < 1 || r >= record || !visti.insert(r).second) {
            r = -1;
            break;
        }
        const RecCatenaRDF libero = RecCatenaRDF::Leggi(LeggiImmagine(r, "lettura"));
        if (libero.LunghezzaPezzo != kLibero) {
            r = -1;
            break;
        }
        presi.push_back(r);
        r = libero.Successivo;
    }
    resto = r;
    return presi;
}

bool TC_RANDOM_FILE::BlocchiDeiPezzi(std::unordered_set<std::int32_t>& blocchi) {
    constexpr std::int32_t kMassimo = 1 << 20;
    constexpr std::int32_t kPerLettura = 4096;
    const std::int32_t record = NumeroRecord();
    if (record > kMassimo) return false;
    for (std::int32_t da = 1; da < record; da += kPerLettura) {
        const std::int32_t n = std::min(kPerLettura, record - da);
        const Bytes b(Idf().ReadAt(static_cast<std::uint64_t>(da) * RecCatenaRDF::Size,
                                   static_cast<std::size_t>(n) * RecCatenaRDF::Size));
        for (std::size_t off = 0; off < b.size(); off += RecCatenaRDF::Size)
            if (b.U16(off + 4) != kLibero) blocchi.insert(b.I32(off));
    }
    return true;
}

std::vector<std::int32_t> TC_RANDOM_FILE::RecordLiberi() {
    std::int32_t resto = -1;
    return PrendiLiberi(static_cast<std::size_t>(NumeroRecord()), resto);
}

int TC_RANDOM_FILE::ScriviNuova(std::string_view nomeEsterno, std::int32_t& primo,
                                std::int32_t& ultimo) {
    const BinaryFile esterno(nomeEsterno, BinaryFile::Mode::ReadOnly);
    const std::uint64_t dimensione = esterno.Size();
    const std::uint64_t pezzi = (dimensione + DimensionePezzo - 1) / DimensionePezzo;
    if (pezzi == 0) {
        // An empty file has no piece to hold: nothing is stored.
        primo = -1;
        ultimo = -1;
        return 1;
    }
    const std::int32_t fine = NumeroRecord();
    if (pezzi > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max() - fine))
        throw IoError(nomeIdf_, "scrittura", "file troppo grande per l'archivio dei blocchi");

    // Every record of the new chain is known before the first is written, so each is written
    // once with its successor.
    std::int32_t resto = -1;
    const std::vector<std::int32_t> liberi = PrendiLiberi(static_cast<std::size_t>(pezzi), resto);
    if (!liberi.empty()) ScriviTestaLiberi(resto);
    std::vector<std::int32_t> record = liberi;
    for (std::int32_t nuovo = fine; record.size() < pezzi; ++nuovo) record.push_back(nuovo);
    // A free record's block is written only while no piece names it: a damaged list never
    // makes a new piece overwrite a stored one.
    std::unordered_set<std::int32_t> occupati;
    const bool riusa = !liberi.empty() && BlocchiDeiPezzi(occupati);

    for (std::size_t i = 0; i < record.size(); ++i) {
        const std::uint64_t offset = static_cast<std::uint64_t>(i) * DimensionePezzo;
        const auto n = static_cast<std::uint16_t>(
            std::min<std::uint64_t>(DimensionePezzo, dimensione - offset));
        std::vector<std::uint8_t> pezzo = esterno.ReadAt(offset, n);
        std::int32_t handle = -1;
        if (i < liberi.size()) {
            // A freed record's block takes a piece that fits, padded to the block's length;
            // the record's length says how much of it the piece is.
            const std::int32_t vecchio =
                RecCatenaRDF::Leggi(LeggiImmagine(record[i], "lettura")).Blocco;
            const std::optional<std::int32_t> spazio =
                riusa ? heap_.LunghezzaBloccoInUso(vecchio) : std::nullopt;
            if (spazio && *spazio >= n && occupati.insert(vecchio).second) {
                pezzo.resize(static_cast<std::size_t>(*spazio), 0);
                heap_.Riscrivi(vecchio, pezzo.data(), pezzo.size());
                handle = vecchio;
            }
        }
        if (handle == -1) handle = heap_.Alloca(pezzo.data(), n);
        const std::int32_t successivo = i + 1 < record.size() ? record[i + 1] : -1;
        ScriviRecord(record[i], RecCatenaRDF{handle, n, successivo});
    }
    primo = record.front();
    ultimo = record.back();
    return 0;
}

bool TC_RANDOM_FILE::LiberaCatena(std::int32_t primo,
                                  const std::unordered_set<std::int32_t>& nominati) {
    if (primo == -1) return false;
    const std::int32_t record = NumeroRecord();
    std::vector<std::int32_t> catena;
    std::unordered_set<std::int32_t> visti;
    for (std::int32_t r = primo; r >= 1 && r < record && visti.insert(r).second;) {
        const RecCatenaRDF pezzo = RecCatenaRDF::Leggi(LeggiImmagine(r, "lettura"));
        if (pezzo.LunghezzaPezzo == kLibero || pezzo.LunghezzaPezzo > DimensionePezzo) break;
        catena.push_back(r);
        r = pezzo.Successivo;
    }
    if (catena.empty()) return false;
    for (const std::int32_t r : catena)
        if (nominati.count(r)) return false;
    const std::int32_t testa = RecCatenaRDF::Leggi(LeggiImmagine(0, "lettura")).Blocco;
    for (std::size_t i = 0; i < catena.size(); ++i) {
        RecCatenaRDF r = RecCatenaRDF::Leggi(LeggiImmagine(catena[i], "scrittura"));
        r.LunghezzaPezzo = kLibero;
        r.Successivo = i + 1 < catena.size() ? catena[i + 1] : testa;
        ScriviRecord(catena[i], r);
    }
    ScriviTestaLiberi(catena.front());
    return true;
}

std::optional<std::unordered_set<std::int32_t>>
TC_RANDOM_FILE::RecordDelleCatene(const std::vector<std::int32_t>& teste) {
    constexpr std::int32_t kMassimo = 1 << 20;
    constexpr std::int32_t kPerLettura = 4096;
    const std::int32_t record = NumeroRecord();
    if (record > kMassimo) return std::nullopt;
    // The whole index in memory once: each walk then costs only its own steps.
    std::vector<std::int32_t> successivo(static_cast<std::size_t>(record), -1);
    std::vector<bool> pezzo(static_cast<std::size_t>(record), false);
    for (std::int32_t da = 1; da < record; da += kPerLettura) {
        const std::int32_t n = std::min(kPerLettura, record - da);
        const Bytes b(Idf().ReadAt(static_cast<std::uint64_t>(da) * RecCatenaRDF::Size,
                                   static_cast<std::size_t>(n) * RecCatenaRDF::Size));
        for (std::int32_t i = 0; i < n; ++i) {
            const std::size_t off = static_cast<std::size_t>(i) * RecCatenaRDF::Size;
            const auto k = static_cast<std::size_t>(da + i);
            const std::uint16_t lunghezza = b.U16(off + 4);
            successivo[k] = b.I32(off + 8);
            pezzo[k] = lunghezza != kLibero && lunghezza <= DimensionePezzo;
        }
    }
    std::unordered_set<std::int32_t> raggiunti;
    for (std::int32_t r : teste) {
        // A record already reached has had its chain's rest walked from it.
        while (r >= 1 && r < record && pezzo[static_cast<std::size_t>(r)] &&
               raggiunti.insert(r).second)
            r = successivo[static_cast<std::size_t>(r)];
    }
    return raggiunti;
}

void TC_RANDOM_FILE::Sincronizza() {
    heap_.Sincronizza();
    Idf().Flush();
}

int TC_RANDOM_FILE::Scrivi(std::string_view nomeEsterno, std::int32_t& primo,
                           std::int32_t& ultimo) {
    const BinaryFile esterno(nomeEsterno, BinaryFile::Mode::ReadOnly);
    const std::uint64_t dimensione = esterno.Size();
    const bool riscrittura = primo != -1;
    if (riscrittura) ControllaPezzo(primo, "scrittura");

    // Old records are reused in chain order, each at most once, and only while the old chain
    // stays inside the file: a damaged old chain ends the reuse and the rest is appended.
    const std::int32_t vecchi = NumeroRecord();
    std::vector<bool> usato(static_cast<std::size_t>(vecchi), false);
    std::int32_t corrente = riscrittura ? primo : -1;
    std::int32_t precedente = -1;
    std::int32_t nuovoPrimo = -1;

    for (std::uint64_t offset = 0; offset < dimensione; offset += DimensionePezzo) {
        const auto n = static_cast<std::uint16_t>(
            std::min<std::uint64_t>(DimensionePezzo, dimensione - offset));
        const std::vector<std::uint8_t> pezzo = esterno.ReadAt(offset, n);
        std::int32_t r = 0;
        if (corrente >= 1 && corrente < vecchi && !usato[static_cast<std::size_t>(corrente)]) {
            r = corrente;
            usato[static_cast<std::size_t>(r)] = true;
            std::int32_t handle = -1;
            std::uint16_t lunghezza = 0;
            LeggiRecordIDF(r, handle, corrente, lunghezza);
            if (lunghezza == n && heap_.LunghezzaBloccoInUso(handle) == n)
                heap_.Riscrivi(handle, pezzo.data(), n);
            else
                ScriviRecordIDF(r, heap_.Alloca(pezzo.data(), n), n);
        } else {
            r = NuovoRecordIDF();
            ScriviRecordIDF(r, heap_.Alloca(pezzo.data(), n), n);
            ImpostaSuccessivo(precedente, r);
            corrente = -1;
        }
        if (precedente == -1) nuovoPrimo = r;
        precedente = r;
    }

    if (precedente == -1) {
        // An empty file has no piece to hold: nothing is stored.
        primo = -1;
        ultimo = -1;
        return 1;
    }
    // The final piece ends the chain, also when it ends exactly on a piece boundary and the
    // old chain went on.
    std::int32_t handle = -1;
    std::int32_t successivo = -1;
    std::uint16_t lunghezza = 0;
    LeggiRecordIDF(precedente, handle, successivo, lunghezza);
    if (successivo != -1) ImpostaSuccessivo(precedente, -1);
    primo = nuovoPrimo;
    ultimo = precedente;
    return 0;
}

int TC_RANDOM_FILE::LeggiFile(std::string_view nomeEsterno, std::int32_t primo,
                              std::int32_t ultimo) {
    std::vector<std::uint8_t> dati;
    if (LeggiDati(primo, ultimo, dati) != 0) return 1;
    platform::WriteFileAtomic(nomeEsterno, dati);
    return 0;
}

int TC_RANDOM_FILE::LeggiDati(std::int32_t primo, std::int32_t ultimo,
                              std::vector<std::uint8_t>& dati) {
    dati.clear();
    if (primo == -1 || ultimo == -1) return 1;
    const std::int32_t record = NumeroRecord();
    std::int32_t corrente = primo;
    // A chain visits each piece record at most once; more steps mean it loops.
    std::int32_t passi = 0;
    while (corrente != -1) {
        ControllaPezzo(corrente, "lettura");
        if (++passi >= record) throw IoError(nomeIdf_, "lettura", "catena dei blocchi ciclica");
        std::int32_t handle = -1;
        std::int32_t successivo = -1;
        std::uint16_t lunghezza = 0;
        LeggiRecordIDF(corrente, handle, successivo, lunghezza);
        if (lunghezza == 0 || lunghezza > DimensionePezzo)
            throw IoError(nomeIdf_, "lettura",
                          "pezzo " + std::to_string(corrente) + " di lunghezza non valida");
        const std::vector<std::uint8_t> blocco = heap_.Leggi(handle);
        if (blocco.size() < lunghezza)
            throw IoError(nomeIdf_, "lettura",
                          "pezzo " + std::to_string(corrente) + " più lungo del suo blocco");
        dati.insert(dati.end(), blocco.begin(), blocco.begin() + lunghezza);
        corrente = successivo;
    }
    return 0;
}
