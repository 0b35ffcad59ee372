#include "model/CambioDisegni.h"

#include "model/CollettoreBase.h"
#include "model/Edificio.h"
#include "model/Impianto.h"
#include "model/Tronchi.h"
#include "platform/Files.h"

#include <algorithm>
#include <utility>

using platform::BinaryFile;

namespace {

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
    try {
        // The new chains on disk before any record names them.
        store_.Sincronizza();
        for (Famiglia& f : famiglie_) f.famiglia.ScriviRecordInsieme(f.record);
    } catch (...) {
        Libera();
        throw;
    }
    Libera();
}

void CambioDisegni::Libera() {
    if (liberato_) return;
    liberato_ = true;
    // Whatever the records on disk name now stays: after the switch the new chains, before
    // it (a failure, or no switch at all) the old ones. The rest is freed.
    LiberaCateneNonNominate(store_, lavoro_, catene_);
}
