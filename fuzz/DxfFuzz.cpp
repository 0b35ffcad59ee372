// Feeds arbitrary bytes to the DXF reader: as one text, split in two blocks where the first
// byte says, as the file reader does, and line by line through the reader's general step
// alone, which the pairs read in place must match. All readings must agree.
#include "drawing/DxfLettura.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Touches every field of a completed record, as a host that builds entities does.
void Usa(const TC_DXF_READER& r, std::uint8_t codice, std::string& traccia) {
    traccia += static_cast<char>(codice);
    traccia += r.StratoEntita;
    double somma = r.Linea.P1.X + r.Linea.P2.Y + r.Punto.P.X + r.Cerchio.Raggio +
                   r.Cerchio.AngoloFinale + r.Traccia.P[3].Y + r.Vertice.P.X + r.Vertice.Bulge;
    somma += r.Cerchio.Centro.Y + r.Cerchio.AngoloIniziale + r.Traccia.P[0].X + r.Vertice.P.Y;
    somma += r.Polilinea.C70 + r.TipoPolilinea + r.Livello.Colore + r.Livello.Flag;
    traccia += std::to_string(somma);
    traccia += r.Livello.Nome;
    traccia += r.Livello.TipoLinea;
}

// The entities the reader left out, as the report of an import names them.
std::string Scarti(const TC_DXF_READER& r) {
    std::string s = std::to_string(r.NumeroScartate);
    for (const ScartataDXF& e : r.Scartate)
        s += "|" + std::to_string(e.Riga) + e.Tipo + e.Strato +
             std::to_string(static_cast<int>(e.Motivo)) + std::to_string(e.Codice) + e.Valore;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view testo(reinterpret_cast<const char*>(data), size);

    TC_DXF_READER a;
    std::string tracciaA;
    const EsitoLetturaDXF esito =
        LeggiTestoDXF(testo, a, [&](std::uint8_t c) { Usa(a, c, tracciaA); });
    if (!esito.Riuscita && esito.Messaggio.empty()) std::abort();

    // The same bytes in two blocks, without the start-of-file checks of LeggiTestoDXF.
    if (size == 0 || testo.starts_with("AutoCAD Binary DXF") || testo.starts_with("\xEF\xBB\xBF"))
        return 0;
    const std::size_t taglio = data[0] % (size + 1);
    TC_DXF_READER b;
    std::string tracciaB;
    const RecordDXF record = [&](std::uint8_t c) { Usa(b, c, tracciaB); };
    const AvanzamentoDXF primo = b.LeggiRighe(testo.substr(0, taglio), false, record);
    if (primo.Usati > taglio) std::abort();
    if (primo.Esito == EsitoRigaDXF::Continua)
        b.LeggiRighe(testo.substr(primo.Usati), true, record);
    if (esito.Riuscita &&
        (tracciaA != tracciaB || a.RigheLette != b.RigheLette || Scarti(a) != Scarti(b)))
        std::abort();

    // Line by line: a line ends at LF, at CR LF or at CR alone.
    TC_DXF_READER c;
    std::string tracciaC;
    for (std::size_t i = 0; i < size;) {
        std::size_t f = i;
        while (f < size && testo[f] != '\n' && testo[f] != '\r') ++f;
        const std::string_view riga = testo.substr(i, f - i);
        // A last line without line end of blanks only is what is left of a line cut short:
        // the file's reading leaves it out.
        if (f == size && riga.find_first_not_of(" \t") == std::string_view::npos) break;
        i = f == size                                                  ? size
            : testo[f] == '\r' && f + 1 < size && testo[f + 1] == '\n' ? f + 2
                                                                       : f + 1;
        ++c.RigheLette;
        EsitoRigaDXF e = c.LeggiRiga(riga);
        if (e == EsitoRigaDXF::Record) {
            Usa(c, c.RecordCompleto, tracciaC);
            e = c.CompletaRiga();
        }
        if (e != EsitoRigaDXF::Continua) break;
    }
    if (tracciaA != tracciaC || a.RigheLette != c.RigheLette || Scarti(a) != Scarti(c))
        std::abort();
    return 0;
}
