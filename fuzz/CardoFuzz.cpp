// Reads arbitrary bytes as the four files of a sibling job. A job that is refused says why in
// an Italian message; a job that is read fills the outline in both modes without fault, one
// line for each zone, dwelling unit and room it holds, nested no deeper than rooms, and the
// job record's texts fit their fields.
//
// Input: byte 0 tells which of .PIA, .APA and .AMB exist (bits 0, 1, 2); then the lengths of
// .CRD, .PIA and .APA as little-endian uint16; then the files one after the other, .AMB taking
// what is left. Lengths past the end of the input are cut.
#include "model/Edificio.h"
#include "model/LeggiCardo.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Voci = std::vector<std::uint8_t>;

bool EntraNelCampo(const std::string& testo, std::size_t capacita) {
    return platform::Utf8To1252(testo).size() <= capacita;
}

// The number of lines the job gives, by its structure.
std::size_t LineeAttese(const LavoroCardo& l) {
    std::size_t n = 0;
    const bool piuPiani = l.NumeroVoci > 2;
    for (std::size_t i = 0; i < l.Piani.size(); ++i) {
        if (l.Struttura == 'C' ? i == 0 : piuPiani) ++n;
        for (const std::size_t a : l.Piani[i].Appartamenti) {
            if (l.Struttura == 'A') ++n;
            n += l.Appartamenti[a].Ambienti.size();
        }
    }
    return n;
}

void Controlla(const LavoroCardo& l, bool soloNomi) {
    TC_LEGGI_CARDO lettore;
    OutlineAmbienti o;
    DatiEdificio d;
    lettore.Riempi(l, soloNomi, o, &d);
    if (o.NumeroLinee() != LineeAttese(l)) std::abort();
    for (std::size_t i = 0; i < o.NumeroLinee(); ++i) {
        if (o[i].Livello > 2 || (o[i].Dati != nullptr) == soloNomi) std::abort();
        if (!o[i].Dati) continue;
        const NodoAmbiente& n = *o[i].Dati;
        if (!EntraNelCampo(n.CodiceLungo, 6) || !EntraNelCampo(n.CodiceBreve, 4) ||
            !EntraNelCampo(n.Nome, 50) || n.Tipo > NodoAmbiente::Ambiente)
            std::abort();
    }
    if (soloNomi) return;
    if (!EntraNelCampo(d.Comune, 25) || !EntraNelCampo(d.Provincia, 25) ||
        !EntraNelCampo(d.Committente, 50) || !EntraNelCampo(d.Categoria, 8) ||
        !EntraNelCampo(d.Progettista, 50))
        std::abort();
    if (d.ToBytes().size() != DatiEdificio::Size) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 7) return 0;
    const std::uint8_t presenti = data[0];
    std::size_t pos = 7;
    const auto prendi = [&](std::size_t lunghezza) {
        const std::size_t n = std::min(lunghezza, size - pos);
        Voci v(data + pos, data + pos + n);
        pos += n;
        return v;
    };
    const auto lunghezza = [&](int i) {
        return static_cast<std::size_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
    };
    FileLavoroCardo f;
    f.Nome = "FUZZ";
    f.Lavoro = prendi(lunghezza(0));
    Voci pia = prendi(lunghezza(1));
    Voci apa = prendi(lunghezza(2));
    Voci amb = prendi(size - pos);
    if (presenti & 1) f.Piani = std::move(pia);
    if (presenti & 2) f.Appartamenti = std::move(apa);
    if (presenti & 4) f.Ambienti = std::move(amb);

    LavoroCardo l;
    try {
        l = LeggiLavoroCardo(f);
    } catch (const ErroreLavoroCardo& e) {
        if (std::string(e.what()).rfind("Il lavoro CARDO10 \"FUZZ\" non può essere importato: ",
                                        0) != 0)
            std::abort();
        return 0;
    }
    Controlla(l, true);
    Controlla(l, false);
    return 0;
}
