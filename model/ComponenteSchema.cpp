/*
 * Creates schematic components and converts them to and from 280-byte slots at any offset of a
 * larger buffer. A load keeps the slot's own bytes, and a save writes them back before the named
 * fields, so bytes without a field survive.
 */
#include "model/ComponenteSchema.h"

using platform::Bytes;

namespace {

constexpr std::size_t kOffCodice = 0;
constexpr std::size_t kOffNumero = 4;
constexpr std::size_t kOffLinkOutline = 8;
constexpr std::size_t kOffRecordCollettore = 12;
constexpr std::size_t kOffNome = 16;
constexpr std::size_t kCapacitaNome = 5;
// The name takes a length byte and five characters, 16..21, so the symbol starts at 22.
constexpr std::size_t kOffSimbolo = 22;
constexpr std::size_t kOffPerditaTotale = 240;
constexpr std::size_t kOffPerditaCircuito = 248;
constexpr std::size_t kOffKvRichiesto = 256;
constexpr std::size_t kOffPortata = 264;
constexpr std::size_t kOffTipoValvola = 272;
constexpr std::size_t kOffTavola = 276;

} // namespace

std::unique_ptr<ComponenteSchema> ComponenteSchema::Nuovo(std::uint8_t codice, std::int32_t numero,
                                                          std::string nome,
                                                          const SimboloLibreria& simbolo) {
    auto c = std::make_unique<ComponenteSchema>();
    c->Codice = codice;
    c->Numero = numero;
    // The member starts at 0, so the mark for no manifold record must be set explicitly.
    c->RecordCollettore = -1;
    c->Nome = std::move(nome);
    c->Simbolo = simbolo;
    c->Tavola = 1;
    return c;
}

ComponenteSchema ComponenteSchema::FromBytes(const Bytes& b, std::size_t off) {
    ComponenteSchema c;
    // Holds this slot alone, counted from 0, while the reads below add off to reach the slot in
    // the buffer.
    c.Image = Bytes(b.Raw(off, Size));
    c.Codice = b.U8(off + kOffCodice);
    c.Numero = b.I32(off + kOffNumero);
    c.RecordCollettore = b.I32(off + kOffRecordCollettore);
    c.Nome = b.ShortString(off + kOffNome, kCapacitaNome);
    c.Simbolo = SimboloLibreria::FromBytes(b, off + kOffSimbolo);
    c.PerditaTotale = b.F64(off + kOffPerditaTotale);
    c.PerditaCircuito = b.F64(off + kOffPerditaCircuito);
    c.KvRichiesto = b.F64(off + kOffKvRichiesto);
    c.PortataPreregolazione = b.F64(off + kOffPortata);
    c.TipoValvola = b.U8(off + kOffTipoValvola);
    c.Tavola = b.I32(off + kOffTavola);
    return c;
}

void ComponenteSchema::ToBytes(Bytes& b, std::size_t off) const {
    // Must come first, as it covers the whole slot and would overwrite any field written earlier.
    b.SetRaw(off, Image.vector());
    b.SetU8(off + kOffCodice, Codice);
    b.SetI32(off + kOffNumero, Numero);
    // The image may still carry the number found in the file, so the zero is written over it at
    // each save.
    b.SetI32(off + kOffLinkOutline, 0);
    b.SetI32(off + kOffRecordCollettore, RecordCollettore);
    b.SetShortString(off + kOffNome, kCapacitaNome, Nome);
    Simbolo.ToBytes(b, off + kOffSimbolo);
    b.SetF64(off + kOffPerditaTotale, PerditaTotale);
    b.SetF64(off + kOffPerditaCircuito, PerditaCircuito);
    b.SetF64(off + kOffKvRichiesto, KvRichiesto);
    b.SetF64(off + kOffPortata, PortataPreregolazione);
    b.SetU8(off + kOffTipoValvola, TipoValvola);
    b.SetI32(off + kOffTavola, Tavola);
}

Bytes ComponenteSchema::ToBytes() const {
    Bytes b(Size);
    ToBytes(b, 0);
    return b;
}
