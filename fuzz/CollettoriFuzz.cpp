// Reads arbitrary bytes as the manifold files of a job (.COL, .COA and .DEA), then loads,
// edits, saves and reloads every record. A refused record must leave the manifold in memory
// as it was; a record that is read must come back the same after a save; editing with any
// current ring and branch must keep the lists within the limits of a record.
//
// Input: byte 0 the operations to run, bytes 1 and 2 the current branch and ring, then the
// .COL data (length in the next two bytes), the .COA data (likewise) and the .DEA data.
#include "model/Avvisi.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Voci = std::vector<std::uint8_t>;

struct Lettore {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t U8() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    std::uint16_t U16() { return static_cast<std::uint16_t>(U8() | (U8() << 8)); }
    Voci Parte(std::size_t k) {
        k = std::min(k, n);
        Voci out(p, p + k);
        p += k;
        n -= k;
        return out;
    }
};

struct Ambiente {
    std::string cartella;
    std::string base;

    Ambiente() {
        std::error_code ec;
        const std::filesystem::path radice = std::filesystem::is_directory("/dev/shm", ec)
                                                 ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path();
        std::string t = (radice / "fuzz-collettori-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        cartella = t + "/";
        for (const char* sub : {"Archivi", "Util", "Lavori", "Dxf", "Temp", "Cardo"})
            std::filesystem::create_directories(cartella + sub);
        platform::WriteFileAtomic(cartella + "TALVO5.INI",
                                  std::string("[CARTELLE]\r\nDIR_ARCHIVI=Archivi\\\r\n"
                                              "DIR_UTIL=Util\\\r\nDIR_LAVORI=Lavori\\\r\n"
                                              "DIR_DXF=Dxf\\\r\nDIR_TEMP=Temp\\\r\n"
                                              "DIR_LAVORI_CARDO=Cardo\\\r\n"));
        DriveTvl = new TDriveTvl(cartella);
        Configurazioni = new TCONFIGURAZIONI(*DriveTvl);
        base = DriveTvl->DIR_LAVORI + "FUZZ";
        PrendiAvvisi();
    }
    ~Ambiente() {
        std::error_code ec;
        std::filesystem::remove_all(cartella, ec);
    }
    static Ambiente& Stato() {
        static Ambiente a;
        return a;
    }
};

// The file holds the bytes; no bytes, no file.
void Prepara(const std::string& path, const Voci& bytes) {
    platform::RemoveFile(path);
    if (!bytes.empty()) platform::WriteFileAtomic(path, bytes);
}

void Controlla(bool condizione) {
    if (!condizione) std::abort();
}

// The edits of the working window, at the current ring and branch of the input.
void Modifica(TC_Collettore& c, std::uint8_t operazioni, std::uint8_t derivazione) {
    DerivazioneCorrente = derivazione;
    if (operazioni & 1) c.AggiungiDerivazione();
    DerivazioneCorrente = derivazione;
    if (operazioni & 2) c.EliminaDerivazione();
    DerivazioneCorrente = derivazione;
    if (operazioni & 4) c.InserisciDerivazione();
    DerivazioneCorrente = derivazione;
    if (operazioni & 8) c.SdoppiaDerivazione(600, 400);
    c.MaggioraPotenze(10);
    c.InvertiBilanciamento();
    Controlla(c.Derivazioni.size() <= TC_CollettoreBase::MassimoDerivazioni);
    Controlla(c.ComponiRecord().size() == TC_CollettoreBase::DimensioneRecord);
}

void Modifica(TC_ColAnello& c, std::uint8_t operazioni, std::uint8_t derivazione,
              std::uint8_t anello) {
    const auto corrente = [&] {
        AnelloCorrente = anello;
        DerivazioneCorrente = derivazione;
    };
    corrente();
    if (operazioni & 1) c.AggiungiAnello();
    corrente();
    if (operazioni & 2) c.EliminaAnello();
    corrente();
    if (operazioni & 4) c.InserisciAnello();
    corrente();
    if (operazioni & 8) c.AggiungiDerivazione();
    corrente();
    if (operazioni & 16) c.EliminaDerivazione();
    corrente();
    if (operazioni & 32) c.InserisciDerivazione();
    corrente();
    if (operazioni & 64) c.SdoppiaDerivazione(600, 400);
    c.MaggioraPotenze(10);
    Controlla(c.Anelli.size() <= TC_ColAnello::MassimoAnelli);
    for (std::size_t i = 0; i < TC_ColAnello::MassimoAnelli; ++i) {
        Controlla(c.Derivazioni[i].size() <= TC_ColAnello::MassimoDerivazioni);
        if (i >= c.Anelli.size()) Controlla(c.Derivazioni[i].empty());
    }
    Controlla(c.ComponiRecord().size() == TC_ColAnello::DimensioneRecord);
}

void Collettori(const std::string& base, std::uint8_t operazioni, std::uint8_t derivazione) {
    TC_Collettore c;
    c.AssegnaFile(base);
    c.NuovoCollettore(1, 0);
    const std::size_t record = c.Famiglia().NumeroVoci() + 2;
    for (std::size_t r = 0; r < record; ++r) {
        const auto k = static_cast<std::int32_t>(r);
        const platform::Bytes prima = c.ComponiRecord();
        try {
            c.Leggi(k);
        } catch (const platform::IoError&) {
            Controlla(c.ComponiRecord() == prima);
            continue;
        }
        const platform::Bytes letto = c.ComponiRecord();
        c.Scrivi(k);
        c.Leggi(k);
        Controlla(c.ComponiRecord() == letto);
        double portata = 0;
        std::uint8_t valvola = 0;
        c.LeggiDatiCollettore(k, portata, valvola);
        Controlla(valvola <= 5);
        Modifica(c, operazioni, derivazione);
        c.ImpostaStatoDisegno(k, 2);
    }
    try {
        c.ScriviDebug();
    } catch (const platform::IoError&) {
    }
}

// Saves record k; a manifold that was saved always reads back. The files of the input may
// make a save fail (a data file without its index), never a later read of what was saved.
bool Salva(TC_ColAnello& c, std::int32_t k) {
    try {
        c.SalvaCollettore(k);
    } catch (const platform::IoError&) {
        return false;
    }
    c.CaricaCollettore(k);
    return true;
}

void Anelli(const std::string& base, std::uint8_t operazioni, std::uint8_t derivazione,
            std::uint8_t anello) {
    TC_ColAnello c;
    c.AssegnaFile(base);
    c.NuovoCollettore(1, 0);
    const std::size_t record = c.FamigliaCollettori().NumeroVoci() + 2;
    for (std::size_t r = 0; r < record; ++r) {
        const auto k = static_cast<std::int32_t>(r);
        const platform::Bytes prima = c.ComponiRecord();
        try {
            c.CaricaCollettore(k);
        } catch (const platform::IoError&) {
            Controlla(c.ComponiRecord() == prima);
            continue;
        }
        const platform::Bytes letto = c.ComponiRecord();
        if (Salva(c, k)) Controlla(c.ComponiRecord() == letto);
        Modifica(c, operazioni, derivazione, anello);
        Salva(c, k);
        c.CopiaCollettore(k);
        c.AzzeraRecordDerivazioni();
        try {
            c.NuovoRecord();
        } catch (const platform::IoError&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Ambiente& a = Ambiente::Stato();
    Lettore in{data, size};
    const std::uint8_t operazioni = in.U8();
    const std::uint8_t derivazione = in.U8();
    const std::uint8_t anello = in.U8();
    const Voci col = in.Parte(in.U16());
    const Voci coa = in.Parte(in.U16());
    const Voci dea = in.Parte(in.n);

    // Each run starts from the input's files alone: indexes list the records the data hold.
    const auto indice = [](std::size_t n) {
        Voci out;
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(static_cast<std::uint8_t>(i & 0xFF));
            out.push_back(static_cast<std::uint8_t>(i >> 8));
        }
        return out;
    };
    for (const char* e : {".LCO", ".LCA", ".LDA"}) Prepara(a.base + e, {});
    Prepara(a.base + ".COL", col);
    Prepara(a.base + ".ICO", col.empty() ? Voci{} : indice(col.size() / 3352));
    Prepara(a.base + ".COA", coa);
    Prepara(a.base + ".ICA", coa.empty() ? Voci{} : indice(coa.size() / 1672));
    Prepara(a.base + ".DEA", dea);
    Prepara(a.base + ".IDA", dea.empty() ? Voci{} : indice(dea.size() / 160));

    Collettori(a.base, operazioni, derivazione);
    Anelli(a.base, static_cast<std::uint8_t>(operazioni >> 1), derivazione, anello);
    PrendiAvvisi();
    return 0;
}
