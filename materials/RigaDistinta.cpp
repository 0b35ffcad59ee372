/*
 * Converts a bill row between its fixed 312-byte image and its fields, keeping the image so that
 * bytes outside the fields survive. The description gets special handling on both sides because a
 * NUL ends it earlier than its length byte may say.
 */
#include "materials/RigaDistinta.h"

#include "platform/Cp1252.h"

#include <stdexcept>
#include <string_view>

using platform::Bytes;

RecRigaDistinta RecRigaDistinta::FromBytes(const Bytes& b) {
    if (b.size() != Size)
        throw std::invalid_argument("RecRigaDistinta: immagine di dimensione errata");
    RecRigaDistinta r;
    r.Image = b;
    r.Codice = b.ShortString(0, CapacitaCodice);
    // The editor works on the text up to its first NUL, so that is the description.
    const std::size_t lunghezza = b.U8(16);
    // The length byte caps the scan at 255, so it stays within bytes 17 to 271. A length of 10
    // with a NUL as the fifth character yields 4 characters.
    std::size_t fine = 0;
    while (fine < lunghezza && b.U8(17 + fine) != 0) ++fine;
    const auto inizio = b.vector().begin() + 17;
    r.Descrizione =
        platform::Utf8From1252(std::string(inizio, inizio + static_cast<std::ptrdiff_t>(fine)));
    r.Unita = b.ShortString(272, CapacitaUnita);
    r.Quantita = b.U16(276);
    r.PrezzoUnitario = b.F64(280);
    r.TempoUnitario = b.F64(288);
    r.Percentuale = b.F64(296);
    r.Tipo = b.U8(304);
    return r;
}

// When the description has no NUL, find returns npos and substr takes the whole text.
Bytes RecRigaDistinta::ToBytes() const {
    Bytes b = Image;
    b.SetShortString(0, CapacitaCodice, Codice);
    // As in memory, the description ends at its first NUL.
    b.SetShortString(16, CapacitaDescrizione,
                     std::string_view(Descrizione).substr(0, Descrizione.find('\0')));
    b.SetShortString(272, CapacitaUnita, Unita);
    b.SetU16(276, Quantita);
    b.SetF64(280, PrezzoUnitario);
    b.SetF64(288, TempoUnitario);
    b.SetF64(296, Percentuale);
    b.SetU8(304, Tipo);
    return b;
}
