// Reads arbitrary bytes as the job file of an open job. A refused file must leave the open job
// as it was; a file that is read must give the same bytes at every later save and load.
//
// Inputs shorter than a job record are also laid over a new job's record at an offset taken
// from their first two bytes, so the decoding of every field is reached with short inputs too.
#include "model/Avvisi.h"
#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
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

struct Ambiente {
    std::string cartella;
    std::string fileLavoro;
    Voci nuovo; // a new job's record

    Ambiente() {
        // Every read and save syncs the job file: a memory file system keeps the runs fast.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string t = (base / "fuzz-job-XXXXXX").string();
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
        ConfigurLpt = new TCONFIGURLPT(*DriveTvl);
        Edificio = new TC_Edificio;
        Impianto = new TC_IMPIANTO;
        Edificio->NomeProgetto = "FUZZ";
        Edificio->EstensioneProgetto = ".TVL";
        Edificio->AssegnaFileLavoro();
        Impianto->AssegnaFileProgetto();
        Edificio->Nuovo();
        fileLavoro = Edificio->FileLavoro();
        nuovo = Edificio->DatiEdificio.ToBytes().vector();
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

// Reads the bytes as the job file; a refusal must change nothing.
bool Leggi(const Voci& file) {
    Ambiente& a = Ambiente::Stato();
    platform::WriteFileAtomic(a.fileLavoro, file);
    const platform::Bytes prima = Edificio->DatiEdificio.ToBytes();
    const double potenza = FattorePotenza;
    const bool letto = Edificio->Carica(1);
    const bool avvisato = !PrendiAvvisi().empty();
    if (letto == avvisato) std::abort();
    if (!letto && (Edificio->DatiEdificio.ToBytes() != prima || FattorePotenza != potenza))
        std::abort();
    return letto;
}

// What a read job saves is what the next read gives back.
void Stabile() {
    Ambiente& a = Ambiente::Stato();
    Edificio->Salva();
    const Voci primo = platform::ReadWholeFile(a.fileLavoro);
    if (!Edificio->Carica(1)) std::abort();
    Edificio->Salva();
    if (platform::ReadWholeFile(a.fileLavoro) != primo) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Ambiente& a = Ambiente::Stato();
    const Voci file(data, data + size);
    if (Leggi(file)) Stabile();

    if (size >= 2 && size < DatiEdificio::Size) {
        Voci sopra = a.nuovo;
        const std::size_t offset = (data[0] | (data[1] << 8)) % DatiEdificio::Size;
        const std::size_t n = std::min(size - 2, sopra.size() - offset);
        std::copy(data + 2, data + 2 + n, sopra.begin() + static_cast<std::ptrdiff_t>(offset));
        if (Leggi(sopra)) Stabile();
    }
    return 0;
}
