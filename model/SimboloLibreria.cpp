/*
 * Converts a library symbol between its fixed-size byte record and its fields, and checks the
 * counts and point numbers it holds. Reading also keeps a copy of the whole record, and writing
 * starts from that copy, so bytes that belong to no field survive a round trip. Neither direction
 * checks the values, so Valido has to be called separately.
 */
#include "model/SimboloLibreria.h"

using platform::Bytes;

namespace {

// Offsets from the start of the record. Each point table takes 8 points of 8 bytes, hence the
// steps of 64. The elements have 15 bytes up to the count at 207, room for five of 3 bytes.
constexpr std::size_t kOffPunti1 = 0;
constexpr std::size_t kOffPunti2 = 64;
constexpr std::size_t kOffPuntiSchermo = 128;
constexpr std::size_t kOffElementi = 192;
constexpr std::size_t kOffNumeroElementi = 207;
constexpr std::size_t kOffNumeroPunti = 208;
constexpr std::size_t kOffInattivo = 210;
constexpr std::size_t kOffSelezionato = 212;
constexpr std::size_t kOffMarcato = 213;
constexpr std::size_t kOffEvidenziato = 214;

void LeggiPunti(const Bytes& b, std::size_t off, std::array<PuntoSimbolo, 8>& punti) {
    for (std::size_t i = 0; i < punti.size(); ++i) {
        // For the third point of the table at 64, X is read at 80 and Y at 84.
        punti[i].X = b.I32(off + i * 8);
        punti[i].Y = b.I32(off + i * 8 + 4);
    }
}

void ScriviPunti(Bytes& b, std::size_t off, const std::array<PuntoSimbolo, 8>& punti) {
    for (std::size_t i = 0; i < punti.size(); ++i) {
        b.SetI32(off + i * 8, punti[i].X);
        b.SetI32(off + i * 8 + 4, punti[i].Y);
    }
}

} // namespace

bool SimboloLibreria::Valido() const {
    // The counts come first, as the loop uses one of them to index Elementi. Slots beyond the
    // count are not examined.
    if (NumeroElementi > MaxElementi || NumeroPunti > MaxPunti) return false;
    for (std::size_t i = 0; i < NumeroElementi; ++i) {
        const ElementoSimbolo& e = Elementi[i];
        if (e.Primo < 1 || e.Primo > MaxPunti || e.Secondo < 1 || e.Secondo > MaxPunti)
            return false;
    }
    return true;
}

SimboloLibreria SimboloLibreria::FromBytes(const Bytes& b, std::size_t off) {
    SimboloLibreria s;
    s.Image = Bytes(b.Raw(off, Size));
    LeggiPunti(b, off + kOffPunti1, s.Punti1);
    LeggiPunti(b, off + kOffPunti2, s.Punti2);
    LeggiPunti(b, off + kOffPuntiSchermo, s.PuntiSchermo);
    for (std::size_t i = 0; i < MaxElementi; ++i) {
        s.Elementi[i].Tipo = b.U8(off + kOffElementi + i * 3);
        s.Elementi[i].Primo = b.U8(off + kOffElementi + i * 3 + 1);
        s.Elementi[i].Secondo = b.U8(off + kOffElementi + i * 3 + 2);
    }
    s.NumeroElementi = b.U8(off + kOffNumeroElementi);
    s.NumeroPunti = b.U8(off + kOffNumeroPunti);
    s.Inattivo = b.I16(off + kOffInattivo);
    s.Selezionato = b.U8(off + kOffSelezionato);
    s.Marcato = b.U8(off + kOffMarcato);
    s.Evidenziato = b.U8(off + kOffEvidenziato);
    return s;
}

void SimboloLibreria::ToBytes(Bytes& b, std::size_t off) const {
    // Must precede the fields: written last, it would put old bytes back over changed values such
    // as Selezionato.
    b.SetRaw(off, Image.vector());
    ScriviPunti(b, off + kOffPunti1, Punti1);
    ScriviPunti(b, off + kOffPunti2, Punti2);
    ScriviPunti(b, off + kOffPuntiSchermo, PuntiSchermo);
    for (std::size_t i = 0; i < MaxElementi; ++i) {
        b.SetU8(off + kOffElementi + i * 3, Elementi[i].Tipo);
        b.SetU8(off + kOffElementi + i * 3 + 1, Elementi[i].Primo);
        b.SetU8(off + kOffElementi + i * 3 + 2, Elementi[i].Secondo);
    }
    b.SetU8(off + kOffNumeroElementi, NumeroElementi);
    b.SetU8(off + kOffNumeroPunti, NumeroPunti);
    b.SetI16(off + kOffInattivo, Inattivo);
    b.SetU8(off + kOffSelezionato, Selezionato);
    b.SetU8(off + kOffMarcato, Marcato);
    b.SetU8(off + kOffEvidenziato, Evidenziato);
}

Bytes SimboloLibreria::ToBytes() const {
    Bytes b(Size);
    ToBytes(b, 0);
    return b;
}
