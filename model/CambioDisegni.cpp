#include "model/CambioDisegni.h"

#include "model/Avvisi.h"
#include "model/CollettoreBase.h"
#include "model/Edificio.h"
#include "model/Impianto.h"
#include "model/TrasferimentoLavoro.h"
#include "model/Tronchi.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

using platform::BinaryFile;
using platform::IoError;

namespace {

constexpr std::string_view kIntestazione = "TALVO-DISEGNI 1";
// The journal holds two images of each changed record in hex: a save of every element of the
// largest job stays far below this.
constexpr std::uint64_t kMassimoGiornale = std::uint64_t{256} << 20;

// The record files whose elements name drawings, by extension, with their record sizes.
struct FileElementi {
    const char* estensione;
    std::size_t dimensione;
};
constexpr FileElementi kFileElementi[] = {
    {".IMP", DatiImpianto::Size},
    {".COL", TC_CollettoreBase::DimensioneRecord},
    {".TRO", RecTronco::Size},
};

std::string Esadecimale(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kCifre[] = "0123456789ABCDEF";
    std::string t;
    t.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        t += kCifre[b >> 4];
        t += kCifre[b & 15];
    }
    return t;
}

std::optional<std::vector<std::uint8_t>> DaEsadecimale(std::string_view t) {
    if (t.size() % 2 != 0) return std::nullopt;
    const auto cifra = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> b;
    b.reserve(t.size() / 2);
    for (std::size_t i = 0; i < t.size(); i += 2) {
        const int alta = cifra(t[i]), bassa = cifra(t[i + 1]);
        if (alta < 0 || bassa < 0) return std::nullopt;
        b.push_back(static_cast<std::uint8_t>(alta * 16 + bassa));
    }
    return b;
}

// One record file of the switch: its extension, and each changed record before and after.
struct FamigliaGiornale {
    std::string estensione;
    std::size_t dimensione = 0;
    struct Record {
        std::int32_t numero;
        std::vector<std::uint8_t> prima;
        std::vector<std::uint8_t> dopo;
    };
    std::vector<Record> record;
};

std::string Componi(const std::vector<FamigliaGiornale>& famiglie) {
    std::string t = std::string(kIntestazione) + "\n";
    for (const FamigliaGiornale& f : famiglie) {
        t += "famiglia " + f.estensione + " " + std::to_string(f.dimensione) + "\n";
        for (const auto& r : f.record)
            t += "record " + std::to_string(r.numero) + " " + Esadecimale(r.prima) + " " +
                 Esadecimale(r.dopo) + "\n";
    }
    return t;
}

// The journal read; nullopt when it is not one this program writes: a family not of the
// elements' files, or of another size, a record number out of range, an image of another size.
std::optional<std::vector<FamigliaGiornale>> Interpreta(std::string_view testo) {
    const auto letto = RigheGiornale(testo);
    if (!letto || letto->empty() || letto->front() != kIntestazione) return std::nullopt;
    std::vector<FamigliaGiornale> famiglie;
    for (std::size_t i = 1; i < letto->size(); ++i) {
        const std::string_view r = (*letto)[i];
        const auto spazio = r.find(' ');
        const std::string_view chiave = r.substr(0, spazio);
        const std::string_view resto =
            spazio == std::string_view::npos ? std::string_view() : r.substr(spazio + 1);
        const auto secondo = resto.find(' ');
        if (secondo == std::string_view::npos) return std::nullopt;
        if (chiave == "famiglia") {
            const std::string estensione(resto.substr(0, secondo));
            const auto noto =
                std::find_if(std::begin(kFileElementi), std::end(kFileElementi),
                             [&](const FileElementi& f) { return estensione == f.estensione; });
            if (noto == std::end(kFileElementi) ||
                resto.substr(secondo + 1) != std::to_string(noto->dimensione) ||
                std::any_of(famiglie.begin(), famiglie.end(),
                            [&](const FamigliaGiornale& f) { return f.estensione == estensione; }))
                return std::nullopt;
            famiglie.push_back({estensione, noto->dimensione, {}});
        } else if (chiave == "record" && !famiglie.empty()) {
            FamigliaGiornale& f = famiglie.back();
            const std::string_view numero = resto.substr(0, secondo);
            const std::string_view immagini = resto.substr(secondo + 1);
            const auto terzo = immagini.find(' ');
            if (numero.empty() || numero.size() > 5 ||
                numero.find_first_not_of("0123456789") != std::string_view::npos ||
                terzo == std::string_view::npos)
                return std::nullopt;
            const long n = std::stol(std::string(numero));
            if (n > static_cast<long>(FamigliaRecord::MassimoRecord)) return std::nullopt;
            auto prima = DaEsadecimale(immagini.substr(0, terzo));
            auto dopo = DaEsadecimale(immagini.substr(terzo + 1));
            if (!prima || !dopo || prima->size() != f.dimensione || dopo->size() != f.dimensione)
                return std::nullopt;
            f.record.push_back({static_cast<std::int32_t>(n), std::move(*prima), std::move(*dopo)});
        } else {
            return std::nullopt;
        }
    }
    return famiglie;
}

enum class Ripresa { Completata, Cambiata };

// Writes the records of the journal that are still as before; Cambiata, writing nothing, when
// a record is neither as before nor as after. Throws IoError.
Ripresa Completa(std::string_view base, const std::vector<FamigliaGiornale>& famiglie) {
    std::vector<std::pair<FamigliaRecord, std::map<std::int32_t, platform::Bytes>>> daScrivere;
    for (const FamigliaGiornale& f : famiglie) {
        FamigliaRecord famiglia(f.dimensione);
        const std::string dati = std::string(base) + f.estensione;
        // Only the data file is written.
        famiglia.AssegnaFile(dati, {}, {});
        std::map<std::int32_t, platform::Bytes> record;
        const auto file = BinaryFile::OpenIfExists(dati, BinaryFile::Mode::ReadOnly);
        if (!file) return Ripresa::Cambiata;
        for (const auto& r : f.record) {
            const std::uint64_t da = std::uint64_t(r.numero) * f.dimensione;
            if (file->Size() < da + f.dimensione) return Ripresa::Cambiata;
            const std::vector<std::uint8_t> ora = file->ReadAt(da, f.dimensione);
            if (ora == r.dopo) continue;
            if (ora != r.prima) return Ripresa::Cambiata;
            record.insert_or_assign(r.numero, platform::Bytes(r.dopo));
        }
        if (!record.empty()) daScrivere.emplace_back(std::move(famiglia), std::move(record));
    }
    // A file made read-only since would stop the switch half way: nothing is written.
    for (const auto& daFare : daScrivere) platform::RefuseReadOnly(daFare.first.FileDati());
    for (auto& [famiglia, record] : daScrivere) famiglia.ScriviRecordInsieme(record);
    return Ripresa::Completata;
}

void Rimuovi(const std::string& file) {
    const int err = platform::RemoveFile(file);
    if (err != 0 && err != ENOENT) throw IoError(file, "cancellazione", platform::ErrnoText(err));
}

std::string Nome(std::string_view base) {
    const auto taglio = base.find_last_of("/\\");
    return std::string(taglio == std::string_view::npos ? base : base.substr(taglio + 1));
}

// Where a record file's elements name their drawing's chain.
struct DisegniDiFamiglia {
    const char* estensione;
    std::size_t dimensione;
    std::size_t primo;
    std::size_t ultimo;
};

// Adds the first and last record that every whole record of the data file names; false when
// the file is longer than any family's or cannot be read.
bool CateneDelFile(const std::string& percorso, const DisegniDiFamiglia& f,
                   std::vector<std::int32_t>& teste) {
    try {
        const auto file = BinaryFile::OpenIfExists(percorso, BinaryFile::Mode::ReadOnly);
        if (!file) return true;
        const std::uint64_t record = file->Size() / f.dimensione;
        if (record > FamigliaRecord::MassimoRecord + 1u) return false;
        constexpr std::uint64_t kPerLettura = 256;
        for (std::uint64_t da = 0; da < record; da += kPerLettura) {
            const std::uint64_t n = std::min(kPerLettura, record - da);
            const platform::Bytes b(
                file->ReadAt(da * f.dimensione, static_cast<std::size_t>(n * f.dimensione)));
            for (std::uint64_t i = 0; i < n; ++i) {
                const std::size_t off = static_cast<std::size_t>(i * f.dimensione);
                teste.push_back(b.I32(off + f.primo));
                teste.push_back(b.I32(off + f.ultimo));
            }
        }
        return true;
    } catch (const platform::IoError&) {
        return false;
    }
}

} // namespace

std::optional<std::unordered_set<std::int32_t>> RecordNominati(TC_RANDOM_FILE& store,
                                                               const DatiEdificio& lavoro) {
    std::vector<std::int32_t> teste;
    for (const TavolaCAD& t : lavoro.Tavole) {
        teste.push_back(t.PrimoBlocco);
        teste.push_back(t.UltimoBlocco);
    }
    constexpr std::size_t kImpianto = DatiImpianto::OffsetDisegno2D;
    constexpr std::size_t kTronco = RecTronco::OffsetDisegno2D;
    const DisegniDiFamiglia famiglie[] = {
        {".IMP", DatiImpianto::Size, kImpianto + DatiDisegno2D::OffsetPrimoBlocco,
         kImpianto + DatiDisegno2D::OffsetUltimoBlocco},
        {".COL", TC_CollettoreBase::DimensioneRecord, DatiCollettore::OffsetPrimoBlocco,
         DatiCollettore::OffsetUltimoBlocco},
        {".TRO", RecTronco::Size, kTronco + DatiDisegno2D::OffsetPrimoBlocco,
         kTronco + DatiDisegno2D::OffsetUltimoBlocco},
    };
    for (const DisegniDiFamiglia& f : famiglie)
        if (!CateneDelFile(store.Base() + f.estensione, f, teste)) return std::nullopt;
    std::optional<std::unordered_set<std::int32_t>> nominati;
    try {
        nominati = store.RecordDelleCatene(teste);
    } catch (const platform::IoError&) {
        return std::nullopt;
    }
    if (nominati)
        for (const std::int32_t r : teste)
            if (r != -1) nominati->insert(r);
    return nominati;
}

std::size_t LiberaCateneNonNominate(TC_RANDOM_FILE& store, const DatiEdificio& lavoro,
                                    const std::vector<std::int32_t>& primi) {
    if (std::all_of(primi.begin(), primi.end(), [](std::int32_t p) { return p == -1; })) return 0;
    std::size_t liberate = 0;
    try {
        const auto nominati = RecordNominati(store, lavoro);
        if (!nominati) return 0;
        for (const std::int32_t p : primi)
            if (store.LiberaCatena(p, *nominati)) ++liberate;
    } catch (const platform::IoError&) {
    }
    return liberate;
}

std::string FileGiornaleDisegni(std::string_view base) {
    return std::string(base) + ".DGE";
}

std::vector<std::string> RiprendiCambioDisegni(std::string_view base, std::string_view nome) {
    const std::string giornale = FileGiornaleDisegni(base);
    const std::string chi =
        "Il salvataggio dei disegni degli elementi del lavoro " + std::string(nome);
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = platform::ReadFileIfExistsUpTo(giornale, kMassimoGiornale);
    } catch (const IoError& e) {
        return {chi + " era stato interrotto, ma il suo registro " +
                platform::NativePath(giornale) + " non si può leggere (" + e.reason() +
                "): i disegni degli elementi vanno controllati a mano."};
    }
    if (!bytes) return {};
    const auto famiglie =
        Interpreta(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    try {
        std::string testo;
        if (!famiglie) {
            testo = chi + " era stato interrotto, ma il suo registro " +
                    platform::NativePath(giornale) +
                    " non è leggibile ed è stato tolto: i disegni degli elementi vanno "
                    "controllati a mano.";
        } else if (Completa(base, *famiglie) == Ripresa::Cambiata) {
            testo = chi + " era stato interrotto, ma i file degli elementi sono stati cambiati da "
                          "allora: non è stato completato, e i disegni degli elementi vanno "
                          "controllati a mano.";
        } else {
            testo = chi + " era stato interrotto ed è stato completato: ogni elemento ha il "
                          "disegno e la posizione salvati.";
        }
        Rimuovi(giornale);
        return {testo};
    } catch (const IoError& e) {
        return {chi + " era stato interrotto e ora non può essere completato (" +
                platform::NativePath(e.path()) + ": " + e.reason() +
                "): sarà completato alla prossima apertura del lavoro."};
    }
}

CambioDisegni::CambioDisegni(TC_RANDOM_FILE& store, const DatiEdificio& lavoro)
    : store_(store), lavoro_(lavoro) {}

CambioDisegni::~CambioDisegni() {
    try {
        Libera();
    } catch (...) {
        // Nothing leaves a destructor; what was not freed is only lost space.
    }
}

CatenaRDF CambioDisegni::Memorizza(std::string_view file) {
    CatenaRDF c;
    store_.ScriviCatenaNuova(file, c.Primo, c.Ultimo);
    return c;
}

void CambioDisegni::Registra(const FamigliaRecord& famiglia, std::int32_t record,
                             platform::Bytes immagine, CatenaRDF vecchia, CatenaRDF nuova) {
    auto f = std::find_if(famiglie_.begin(), famiglie_.end(), [&](const Famiglia& g) {
        return g.famiglia.FileDati() == famiglia.FileDati();
    });
    if (f == famiglie_.end()) f = famiglie_.insert(famiglie_.end(), Famiglia{famiglia, {}});
    f->record.insert_or_assign(record, std::move(immagine));
    catene_.push_back(vecchia.Primo);
    catene_.push_back(nuova.Primo);
}

void CambioDisegni::Concludi() {
    const std::string base = store_.Base();
    const std::string giornale = FileGiornaleDisegni(base);
    std::vector<FamigliaGiornale> registro;
    bool giornaleScritto = false;
    try {
        // A switch an earlier save left unfinished is finished before this one is written.
        if (platform::FileExists(giornale)) {
            for (const std::string& m : RiprendiCambioDisegni(base, Nome(base))) Avvisa(m);
            if (platform::FileExists(giornale))
                throw IoError(giornale, "scrittura",
                              "un salvataggio precedente dei disegni, interrotto, non è ancora "
                              "stato completato");
        }
        // A record file the user made read-only would stop the switch half way: refused
        // before the journal, with every file as it was.
        for (const Famiglia& f : famiglie_) platform::RefuseReadOnly(f.famiglia.FileDati());
        for (const Famiglia& f : famiglie_) {
            FamigliaGiornale g;
            g.estensione = platform::UpperText1252(
                std::filesystem::path(f.famiglia.FileDati()).extension().string());
            g.dimensione = f.famiglia.DimensioneRecord();
            for (const auto& [r, immagine] : f.record)
                g.record.push_back({r, f.famiglia.LeggiRecord(r).vector(), immagine.vector()});
            registro.push_back(std::move(g));
        }
        // The new chains on disk before any record names them.
        store_.Sincronizza();
        giornaleScritto = !registro.empty();
        if (giornaleScritto) platform::WriteFileAtomic(giornale, Componi(registro));
    } catch (const std::exception&) {
        // A journal that failed only once written (putting its directory on disk) would make
        // the next open switch to the new chains: it goes before they are freed, or they stay.
        if (giornaleScritto) {
            try {
                Rimuovi(giornale);
            } catch (const IoError&) {
                liberato_ = true;
                throw;
            }
        }
        Libera();
        throw;
    }
    if (registro.empty()) {
        Libera();
        return;
    }
    // Switched: the records follow the journal, and only once it is gone do the old chains go;
    // whatever stops the switch before that frees nothing, since the journal names new chains.
    liberato_ = true;
    try {
        for (Famiglia& f : famiglie_) f.famiglia.ScriviRecordInsieme(f.record);
        Rimuovi(giornale);
    } catch (const IoError& e) {
        // Once more now, from the journal; or at the next open.
        try {
            if (Completa(base, registro) == Ripresa::Completata) {
                Rimuovi(giornale);
                liberato_ = false;
                Libera();
                return;
            }
        } catch (const IoError&) {
        }
        throw IoError(e.path(), e.operation(),
                      e.reason() + "; il salvataggio dei disegni degli elementi sarà completato "
                                   "alla prossima apertura del lavoro");
    }
    liberato_ = false;
    Libera();
}

void CambioDisegni::Libera() {
    if (liberato_) return;
    liberato_ = true;
    // Whatever the records on disk name now stays: after the switch the new chains, before
    // it (a failure, or no switch at all) the old ones. The rest is freed.
    LiberaCateneNonNominate(store_, lavoro_, catene_);
}
