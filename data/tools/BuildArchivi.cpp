// Builds the shipped archive files from their readable tables:
//   talvo_build_archivi <directory of the tables> <archives directory>
// Each table "<file>.txt" becomes "<file>" (CORPISCA.ELE, ..., ALTRIMAT.VA), written with the
// model's record writers and read back through the archive objects as the program reads it.
#include "model/AltroMat.h"
#include "model/AltroMatSorgente.h"
#include "model/CorpoCS.h"
#include "model/CorpoCSSorgente.h"
#include "platform/Files.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The bytes are taken as they are, with no change of encoding or line ends.
std::string LeggiTesto(const std::string& percorso) {
    const std::vector<std::uint8_t> b = platform::ReadWholeFile(percorso);
    return std::string(b.begin(), b.end());
}

// Keeps the order of the table, so a record's place in the list given to the writer is its place
// in the source.
template <typename Rec> std::vector<platform::Bytes> Immagini(const std::vector<Rec>& records) {
    std::vector<platform::Bytes> immagini;
    for (const Rec& r : records) immagini.push_back(r.ToBytes());
    return immagini;
}

// Compares the counts alone, not the contents; a mismatch throws and ends the build through the
// handler in main.
void Verifica(const std::string& nome, std::size_t scritti, std::size_t letti) {
    if (letti != scritti)
        throw std::runtime_error(nome + ": riletti " + std::to_string(letti) + " record su " +
                                 std::to_string(scritti));
}

} // namespace

// Archives are written one at a time and the first failure stops the run with 1, leaving those
// already written in place; wrong arguments give 2 before any file is touched.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "uso: talvo_build_archivi <cartella tabelle> <cartella archivi>\n";
        return 2;
    }
    const std::string sorgenti = argv[1];
    const std::string archivi = argv[2];
    // Declared outside the try so that the handler can still name the file being built when
    // something throws.
    std::string corrente;
    try {
        TC_CORPO_CS corpi(archivi);
        for (int tipo = 0; tipo < TC_CORPO_CS::NumeroTipi; ++tipo) {
            corrente = "CORPISCA." + std::string(TC_CORPO_CS::Estensioni[tipo]);
            const auto records = LeggiSorgenteCorpiCS(
                tipo, LeggiTesto(platform::JoinPath(sorgenti, corrente + ".txt")));
            ScriviArchivio(corpi.NomeFile(tipo), Immagini(records));
            // Must follow the write: the size of Lista after this load is what Verifica sets
            // against the number of records in the table.
            corpi.CaricaArchivio(tipo);
            Verifica(corrente, records.size(), corpi.Lista.size());
        }
        TC_ALTROMAT altri(archivi);
        for (int tipo = 0; tipo < TC_ALTROMAT::NumeroTipi; ++tipo) {
            corrente = "ALTRIMAT." + std::string(SigleArchiviAltriMat[tipo]);
            const auto records = LeggiSorgenteAltriMat(
                tipo, LeggiTesto(platform::JoinPath(sorgenti, corrente + ".txt")));
            ScriviArchivio(altri.NomeFile(tipo), Immagini(records));
            altri.CaricaArchivio(tipo);
            Verifica(corrente, records.size(), altri.Lista.size());
        }
    } catch (const std::exception& e) {
        std::cerr << "talvo_build_archivi: " << corrente << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
