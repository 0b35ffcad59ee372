/*
 * Decodes the schematic header into fields and writes it back, carrying the whole source block in
 * Image so that bytes no field covers pass through unchanged.
 */
#include "model/IntestazioneSchema.h"

using platform::Bytes;

namespace {

constexpr std::size_t kOffCodice = 0;
constexpr std::size_t kOffNumeroGeneratore = 4;
constexpr std::size_t kOffRecordImpianto = 8;
constexpr std::size_t kOffSimbolo = 44;
constexpr std::size_t kOffTavola = 260;

} // namespace

IntestazioneSchema IntestazioneSchema::Nuovo() {
    IntestazioneSchema h;
    h.CodiceSimbolo = CodiceGeneratore;
    h.RecordImpianto = -1;
    h.Tavola = 1;
    return h;
}

IntestazioneSchema IntestazioneSchema::FromBytes(const Bytes& b, std::size_t off) {
    IntestazioneSchema h;
    h.Image = Bytes(b.Raw(off, Size));
    h.CodiceSimbolo = b.U8(off + kOffCodice);
    h.NumeroGeneratore = b.I32(off + kOffNumeroGeneratore);
    h.RecordImpianto = b.I32(off + kOffRecordImpianto);
    h.Simbolo = SimboloLibreria::FromBytes(b, off + kOffSimbolo);
    h.Tavola = b.I32(off + kOffTavola);
    return h;
}

void IntestazioneSchema::ToBytes(Bytes& b, std::size_t off) const {
    // The image must go in before the fields, or its old values would overwrite them. Bytes 1 to 3
    // and 12 to 43, which have no field, come from it alone.
    b.SetRaw(off, Image.vector());
    b.SetU8(off + kOffCodice, CodiceSimbolo);
    b.SetI32(off + kOffNumeroGeneratore, NumeroGeneratore);
    b.SetI32(off + kOffRecordImpianto, RecordImpianto);
    Simbolo.ToBytes(b, off + kOffSimbolo);
    b.SetI32(off + kOffTavola, Tavola);
}

Bytes IntestazioneSchema::ToBytes() const {
    Bytes b(Size);
    ToBytes(b, 0);
    return b;
}
