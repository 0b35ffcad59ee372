/*
 * Converts a schematic node between its 48-byte record and the object in memory. Reading keeps a
 * copy of the whole record beside the decoded fields, and writing puts that copy down first and
 * the fields over it, so bytes without a field survive a round trip. The parent, components and
 * branches take no part in this.
 */
#include "model/NodoSchema.h"

using platform::Bytes;

namespace {

constexpr std::size_t kOffNumero = 4;
constexpr std::size_t kOffLink = 8;
constexpr std::size_t kOffNome = 12;
constexpr std::size_t kCapacitaNome = 5;
constexpr std::size_t kOffX = 20;
constexpr std::size_t kOffY = 24;
constexpr std::size_t kOffPerdita = 32;

} // namespace

std::unique_ptr<NodoSchema> NodoSchema::Nuovo(std::int32_t numero, std::string nome, std::int32_t x,
                                              std::int32_t y) {
    auto n = std::make_unique<NodoSchema>();
    n->Numero = numero;
    n->LinkRiservato = -1;
    n->Nome = std::move(nome);
    n->X = x;
    n->Y = y;
    return n;
}

std::unique_ptr<NodoSchema> NodoSchema::FromBytes(const Bytes& b, std::size_t off) {
    auto n = std::make_unique<NodoSchema>();
    n->Image = Bytes(b.Raw(off, Size));
    n->Numero = b.I32(off + kOffNumero);
    n->LinkRiservato = b.I32(off + kOffLink);
    n->Nome = b.ShortString(off + kOffNome, kCapacitaNome);
    n->X = b.I32(off + kOffX);
    n->Y = b.I32(off + kOffY);
    n->PerditaCarico = b.F64(off + kOffPerdita);
    return n;
}

void NodoSchema::ToBytes(Bytes& b, std::size_t off) const {
    // The image must go first: written after the fields, it would bring their old values back.
    b.SetRaw(off, Image.vector());
    b.SetI32(off + kOffNumero, Numero);
    b.SetI32(off + kOffLink, LinkRiservato);
    b.SetShortString(off + kOffNome, kCapacitaNome, Nome);
    b.SetI32(off + kOffX, X);
    b.SetI32(off + kOffY, Y);
    b.SetF64(off + kOffPerdita, PerditaCarico);
}

Bytes NodoSchema::ToBytes() const {
    Bytes b(Size);
    // The image covers the whole buffer, so none of its initial content remains.
    ToBytes(b, 0);
    return b;
}
