// Reads arbitrary bytes as a schematic stream. A stream that is accepted must write back a
// stream that reads into the same bytes, of the size its counts give, and must scale, paint,
// answer hit tests and lose leaf nodes without fault whatever geometry it holds.
#include "model/SchemaBase.h"

#include "platform/Files.h"
#include "platform/RecordingCanvas.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TC_SCHEMA_BASE s;
    std::size_t usati = 0;
    try {
        usati = s.CaricaStream(std::span(data, size), "fuzz");
    } catch (const platform::IoError&) {
        // A refused stream leaves the schematic empty.
        if (!s.Nodi.empty()) std::abort();
        return 0;
    }
    if (usati == 0 || usati > size || data[usati - 1] != TC_SCHEMA_BASE::TagFine) std::abort();

    const std::vector<std::uint8_t> primo = s.ComponiStream();
    if (primo.size() != s.Dimensione()) std::abort();
    TC_SCHEMA_BASE riletto;
    try {
        if (riletto.CaricaStream(primo, "fuzz") != primo.size()) std::abort();
    } catch (const platform::IoError&) {
        std::abort();
    }
    if (riletto.ComponiStream() != primo) std::abort();

    // The flags from the first byte, so that every painting path is taken.
    const std::uint8_t f = data[0];
    s.Etichette = f & 1;
    s.EtichettePrefisso = f & 2;
    s.ColoriStato = f & 4;
    s.VistaTavole = f & 8;
    s.ModificaNodi = f & 16;
    s.NodoCorrente = s.Nodi.back().get();
    s.NodoEvidenziato = s.Nodi.front().get();
    platform::RecordingCanvas tela({320, 240});
    s.DisegnaSu(320, 240, tela);
    s.CalcolaScala(0, 2.0);
    s.Disegna();
    s.CalcolaScala(1, 1.0);
    s.Disegna();
    s.ElementoInPunto(160, 120);
    s.NodoInPunto(160, 120);

    // Remove the leaves one by one from the end of the list; the tree must stay writable.
    for (std::size_t i = s.Nodi.size(); i-- > 1;) {
        NodoSchema& n = *s.Nodi[i];
        if (n.Rami.empty()) s.EliminaFoglia(n);
    }
    const std::vector<std::uint8_t> ridotto = s.ComponiStream();
    TC_SCHEMA_BASE ultimo;
    try {
        ultimo.CaricaStream(ridotto, "fuzz");
    } catch (const platform::IoError&) {
        std::abort();
    }
    return 0;
}
