// Feeds arbitrary bytes to the material archives: as the archive files (loading, reading by
// code, getters, bill texts, listings, writing a record back) and as the readable tables the
// shipped archives are built from. The first byte picks what the rest is and the code read.
#include "model/AltroMat.h"
#include "model/AltroMatSorgente.h"
#include "model/Avvisi.h"
#include "model/CorpoCS.h"
#include "model/CorpoCSSorgente.h"
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

const std::string& Cartella() {
    static const std::string cartella = [] {
        // Memory-backed when the system has it: every run writes and reads the files.
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string modello = std::string(base) + "/fuzz-archivi-XXXXXX";
            if (mkdtemp(modello.data())) return modello + "/";
        }
        std::abort();
    }();
    return cartella;
}

template <typename Rec> void Ritorno(const platform::Bytes& b) {
    // Decoding and encoding settle after one pass: a second pass changes nothing.
    const platform::Bytes una = Rec::FromBytes(b).ToBytes();
    if (!(Rec::FromBytes(una).ToBytes() == una)) std::abort();
}

void Scrivi(const std::string& percorso, const std::vector<std::uint8_t>& file) {
    platform::BinaryFile f(percorso, platform::BinaryFile::Mode::CreateOrTruncate);
    if (!file.empty()) f.WriteAt(0, file);
}

void Archivi(std::uint8_t scelta, const std::vector<std::uint8_t>& file) {
    TC_CORPO_CS corpi(Cartella());
    TC_ALTROMAT altri(Cartella());
    const int numero = 1 + scelta % 8;
    const int tipoCorpi = (scelta >> 3) % TC_CORPO_CS::NumeroTipi;
    const int tipoAltri = (scelta >> 3) % TC_ALTROMAT::NumeroTipi;
    // The listings read every archive: only some runs write them all, to keep runs fast.
    const bool elenchi = scelta & 0x40;
    for (int t = 0; t < TC_CORPO_CS::NumeroTipi; ++t)
        if (elenchi || t == tipoCorpi) Scrivi(corpi.NomeFile(t), file);
    for (int t = 0; t < TC_ALTROMAT::NumeroTipi; ++t)
        if (elenchi || t == tipoAltri || t == 2 || t == 3) Scrivi(altri.NomeFile(t), file);

    corpi.CaricaArchivio(tipoCorpi);
    for (const RecCorpoCS& r : corpi.Lista) Ritorno<RecCorpoCS>(r.Image);
    const std::string codice =
        std::string(1, TC_CORPO_CS::Lettere[tipoCorpi]) + "00" + std::to_string(numero);
    std::string verifica = codice;
    const bool esiste = corpi.Esiste(verifica);
    if (esiste != corpi.Leggi(codice)) std::abort();
    (void)corpi.Qn(codice);
    (void)corpi.Sigla(codice);
    if (tipoCorpi == 0) (void)corpi.SpessoreElemento(numero);
    if (tipoCorpi == 2) (void)corpi.KvVentilconvettore(numero);
    if (esiste) {
        corpi.Leggi(codice);
        const platform::Bytes prima = corpi.Record.ToBytes();
        corpi.Salva(codice);
        corpi.Leggi(codice);
        if (!(corpi.Record.ToBytes() == prima)) std::abort();
    }
    if (elenchi) (void)corpi.ElencoArchivi();

    altri.CaricaArchivio(tipoAltri);
    for (const RecAltroMat& r : altri.Lista) Ritorno<RecAltroMat>(r.Image);
    const std::string codiceAltri =
        std::string(SigleArchiviAltriMat[tipoAltri]) + std::to_string(numero);
    std::string testo;
    double tempo = 0, prezzo = 0;
    altri.DescrizioneEstesa(codiceAltri, testo, tempo, prezzo, 1 + scelta);
    (void)altri.PotenzaNominale("CA" + std::to_string(numero));
    (void)altri.PortataPompa("PO" + std::to_string(numero));
    if (elenchi) (void)altri.ElencoArchivi();
    if (altri.Leggi(codiceAltri)) altri.Salva(codiceAltri);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t scelta = data[0];
    const std::vector<std::uint8_t> resto(data + 1, data + size);
    ImpostaGestoreAvvisi([](const std::string&) {});

    if (scelta & 0x80) {
        // A readable table: refused rows raise std::runtime_error, nothing else.
        const std::string testo(resto.begin(), resto.end());
        try {
            if (scelta & 0x40)
                (void)LeggiSorgenteAltriMat(scelta % TC_ALTROMAT::NumeroTipi, testo);
            else
                (void)LeggiSorgenteCorpiCS(scelta % TC_CORPO_CS::NumeroTipi, testo);
        } catch (const std::runtime_error&) {
        }
        return 0;
    }
    Archivi(scelta, resto);
    return 0;
}
