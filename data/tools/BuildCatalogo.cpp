// Builds the shipped catalogue files from their readable source:
//   talvo_build_catalogo <source file> <archives directory>
// The source becomes "ASSOCIA.TRB", "OTL.TRB", "DESCRI.TRB" and "TAGLIE.TRB"; every material
// number of the source is then read back through the catalogue object as the program reads
// it, so a file the program cannot use never reaches the working tree.
#include "materials/CatalogoSorgente.h"
#include "materials/MatTorb.h"
#include "platform/Files.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "uso: talvo_build_catalogo <sorgente> <cartella archivi>\n";
        return 2;
    }
    const std::string sorgente = argv[1];
    std::string archivi = argv[2];
    if (!archivi.empty() && archivi.back() != '/' && archivi.back() != '\\') archivi += '/';
    try {
        const std::vector<std::uint8_t> testo = platform::ReadWholeFile(sorgente);
        const std::vector<NodoSorgente> nodi =
            LeggiSorgenteCatalogo(std::string(testo.begin(), testo.end()));
        ScriviCatalogo(CompilaCatalogo(nodi), archivi);

        TC_MATTORB catalogo(archivi);
        std::size_t articoli = 0;
        for (const NodoSorgente& nodo : nodi)
            for (const TagliaSorgente& taglia : nodo.Taglie)
                for (const std::uint16_t m : taglia.Materiali) {
                    std::string descrizione;
                    std::string codice;
                    double prezzo = 0.0;
                    double tempo = 0.0;
                    if (!catalogo.LeggiArticolo(m, descrizione, 255, codice, prezzo, tempo) ||
                        codice != taglia.Codice)
                        throw std::runtime_error("il materiale " + std::to_string(m) +
                                                 " non si rilegge dal catalogo scritto");
                    ++articoli;
                }
        std::cout << "Catalogo: " << nodi.size() << " voci, " << articoli << " materiali\n";
    } catch (const std::exception& e) {
        std::cerr << sorgente << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
