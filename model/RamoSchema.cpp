/*
 * Converts a schematic branch between its 244-byte record and the object in memory. The symbol
 * embedded in the record is left to SimboloLibreria, and bytes without a field travel in the
 * image. The record names its two nodes by number only, so Figlio is null after reading and has to
 * be set separately.
 */
#include "model/RamoSchema.h"

using platform::Bytes;

namespace {

constexpr std::size_t kOffCodice = 0;
constexpr std::size_t kOffNumero = 4;
constexpr std::size_t kOffRecordTronco = 8;
constexpr std::size_t kOffNome = 12;
constexpr std::size_t kCapacitaNome = 5;
constexpr std::size_t kOffNodoFiglio = 18;
constexpr std::size_t kOffNodoPadre = 20;
// The symbol's 216 bytes fill 22 to 237; bytes 238 and 239 belong to no field here.
constexpr std::size_t kOffSimbolo = 22;
constexpr std::size_t kOffTavola = 240;

} // namespace

std::unique_ptr<RamoSchema> RamoSchema::Nuovo(std::uint8_t codice, std::int32_t numero,
                                              std::string nome, const SimboloLibreria& simbolo) {
    // The node numbers stay 0 and Figlio stays null, so the caller has to link the branch.
    auto r = std::make_unique<RamoSchema>();
    r->Codice = codice;
    r->Numero = numero;
    r->RecordTronco = -1;
    r->Nome = std::move(nome);
    r->Simbolo = simbolo;
    r->Tavola = 1;
    return r;
}

RamoSchema RamoSchema::FromBytes(const Bytes& b, std::size_t off) {
    RamoSchema r;
    r.Image = Bytes(b.Raw(off, Size));
    r.Codice = b.U8(off + kOffCodice);
    r.Numero = b.I32(off + kOffNumero);
    r.RecordTronco = b.I32(off + kOffRecordTronco);
    r.Nome = b.ShortString(off + kOffNome, kCapacitaNome);
    r.NodoFiglio = b.U16(off + kOffNodoFiglio);
    r.NodoPadre = b.U16(off + kOffNodoPadre);
    r.Simbolo = SimboloLibreria::FromBytes(b, off + kOffSimbolo);
    r.Tavola = b.I32(off + kOffTavola);
    return r;
}

void RamoSchema::ToBytes(Bytes& b, std::size_t off) const {
    // The image replaces the whole record, so it has to precede the fields or it would undo them.
    b.SetRaw(off, Image.vector());
    b.SetU8(off + kOffCodice, Codice);
    b.SetI32(off + kOffNumero, Numero);
    b.SetI32(off + kOffRecordTronco, RecordTronco);
    b.SetShortString(off + kOffNome, kCapacitaNome, Nome);
    b.SetU16(off + kOffNodoFiglio, NodoFiglio);
    b.SetU16(off + kOffNodoPadre, NodoPadre);
    Simbolo.ToBytes(b, off + kOffSimbolo);
    b.SetI32(off + kOffTavola, Tavola);
}

Bytes RamoSchema::ToBytes() const {
    Bytes b(Size);
    ToBytes(b, 0);
    return b;
}
