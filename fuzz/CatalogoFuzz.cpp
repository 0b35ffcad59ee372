// Feeds arbitrary bytes to the maker's catalogue and to the bill files: as the four catalogue
// files (articles, outline, listing, record round trips), as a bill file (load, totals, print
// texts, save and reload), and as the readable catalogue source compiled and read back the
// way the build does. The first byte picks what the rest is.
#include "materials/CatalogoSorgente.h"
#include "materials/Distinta.h"
#include "materials/MatTorb.h"
#include "materials/TestiStampaDistinta.h"
#include "model/Avvisi.h"
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ByteVec = std::vector<std::uint8_t>;

const std::string& Cartella() {
    static const std::string cartella = [] {
        // Memory-backed when the system has it: every run writes and reads the files.
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string modello = std::string(base) + "/fuzz-catalogo-XXXXXX";
            if (mkdtemp(modello.data())) return modello + "/";
        }
        std::abort();
    }();
    return cartella;
}

void Scrivi(const std::string& percorso, const ByteVec& file) {
    platform::BinaryFile f(percorso, platform::BinaryFile::Mode::CreateOrTruncate);
    if (!file.empty()) f.WriteAt(0, file);
}

template <typename Rec> void Ritorno(const ByteVec& file) {
    // Decoding and encoding settle after one pass (a length byte past its field's capacity
    // is written back clamped): a second pass changes nothing.
    for (std::size_t i = 0; i + Rec::Size <= file.size(); i += Rec::Size) {
        const platform::Bytes b(ByteVec(file.begin() + static_cast<std::ptrdiff_t>(i),
                                        file.begin() + static_cast<std::ptrdiff_t>(i + Rec::Size)));
        const platform::Bytes una = Rec::FromBytes(b).ToBytes();
        if (!(Rec::FromBytes(una).ToBytes() == una)) std::abort();
    }
}

// The rest splits into the four files: three 16-bit lengths, then the bytes.
void Catalogo(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return;
    ByteVec file[4];
    std::size_t pos = 6;
    for (int i = 0; i < 3; ++i) {
        const std::size_t n = std::min<std::size_t>(data[2 * i] | data[2 * i + 1] << 8, size - pos);
        file[i].assign(data + pos, data + pos + n);
        pos += n;
    }
    file[3].assign(data + pos, data + size);
    Scrivi(Cartella() + TC_MATTORB::FileAssocia, file[0]);
    Scrivi(Cartella() + TC_MATTORB::FileOtl, file[1]);
    Scrivi(Cartella() + TC_MATTORB::FileDescrizioni, file[2]);
    Scrivi(Cartella() + TC_MATTORB::FileTaglie, file[3]);
    Ritorno<RecAssocia>(file[0]);
    Ritorno<RecOtl>(file[1]);
    Ritorno<RecTaglia>(file[3]);

    TC_MATTORB catalogo(Cartella());
    const std::size_t materiali = file[0].size() / RecAssocia::Size;
    for (std::size_t m = 0; m <= materiali + 1 && m < 64; ++m) {
        std::string descrizione, codice;
        double prezzo = -1, tempo = -1;
        const bool trovato =
            catalogo.LeggiArticolo(static_cast<std::uint16_t>(m), descrizione,
                                   static_cast<std::size_t>(m * 7), codice, prezzo, tempo);
        if (!trovato && (!descrizione.empty() || !codice.empty() || prezzo != 0 || tempo != 0))
            std::abort();
        // At most 255 file characters, each at most three bytes of UTF-8.
        if (descrizione.size() > 3 * TC_MATTORB::LunghezzaMassimaDescrizione) std::abort();
    }
    (void)catalogo.LeggiOtl();
    for (const VoceStampaCatalogo& v : catalogo.VociStampaArchivio())
        if (v.Righe.size() > v.NumeroTaglie) std::abort();
}

// The rest is a bill file.
void Distinta(const ByteVec& bytes) {
    const std::string percorso = Cartella() + "FUZZ.001";
    Scrivi(percorso, bytes);
    T_DISTINTA d(percorso, 1, 0.0);
    if (!d.Carica()) {
        // Refused: the file is not written over.
        try {
            d.Salva();
            std::abort();
        } catch (const platform::IoError&) {
        }
        if (platform::ReadWholeFile(percorso) != bytes) std::abort();
        return;
    }
    (void)d.Totale();
    (void)TestiRigheDistinta(d.Righe, bytes.size() % 2);
    (void)TestiTotaleStampaDistinta(d.Totale(), true, false);
    d.Salva();
    const ByteVec una = platform::ReadWholeFile(percorso);
    if (una.size() != d.NumeroRighe() * RecRigaDistinta::Size) std::abort();
    // A second load and save changes nothing more.
    T_DISTINTA e(percorso, 1, 0.0);
    if (!e.Carica() || e.NumeroRighe() != d.NumeroRighe()) std::abort();
    e.Salva();
    if (platform::ReadWholeFile(percorso) != una) std::abort();
}

// The rest is a catalogue source: refused lines raise std::runtime_error; an accepted source
// gives files in which every material reads back with its code.
void Sorgente(const ByteVec& bytes) {
    std::vector<NodoSorgente> nodi;
    FileCatalogo f;
    try {
        nodi = LeggiSorgenteCatalogo(std::string(bytes.begin(), bytes.end()));
        f = CompilaCatalogo(nodi);
    } catch (const std::runtime_error&) {
        return;
    }
    if (f.Otl.size() != nodi.size() * RecOtl::Size) std::abort();
    ScriviCatalogo(f, Cartella());
    TC_MATTORB catalogo(Cartella());
    for (const NodoSorgente& n : nodi)
        for (const TagliaSorgente& t : n.Taglie)
            for (const std::uint16_t m : t.Materiali) {
                std::string descrizione, codice;
                double prezzo = 0, tempo = 0;
                if (!catalogo.LeggiArticolo(m, descrizione, 255, codice, prezzo, tempo) ||
                    codice != t.Codice || prezzo != t.Prezzo || tempo != t.Tempo)
                    std::abort();
            }
    if (catalogo.VociStampaArchivio().size() != nodi.size()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t scelta = data[0];
    ImpostaGestoreAvvisi([](const std::string&) {});
    switch (scelta % 3) {
    case 0:
        Catalogo(data + 1, size - 1);
        break;
    case 1:
        Distinta(ByteVec(data + 1, data + size));
        break;
    default:
        Sorgente(ByteVec(data + 1, data + size));
        break;
    }
    return 0;
}
