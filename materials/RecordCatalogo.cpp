/*
 * Maps the catalogue records between byte images and fields at fixed offsets. FromBytes checks the
 * size, keeps the whole image and then reads the fields; ToBytes copies that image and overwrites
 * the same offsets. The two methods of a record must therefore change together.
 */
#include "materials/RecordCatalogo.h"

#include <stdexcept>
#include <string>

using platform::Bytes;

namespace {} // namespace

RecAssocia RecAssocia::FromBytes(const Bytes& b) {
    platform::CheckSize(b, Size, "RecAssocia");
    RecAssocia r;
    r.Image = b;
    r.Otl = b.U16(0);
    r.Taglia = b.U16(2);
    return r;
}

Bytes RecAssocia::ToBytes() const {
    Bytes b = Image;
    b.SetU16(0, Otl);
    b.SetU16(2, Taglia);
    return b;
}

// The text takes bytes 0 to 71, its length byte included. Bytes 78, 79, 90 and 91 belong to no
// field and travel in the image.
RecOtl RecOtl::FromBytes(const Bytes& b) {
    platform::CheckSize(b, Size, "RecOtl");
    RecOtl r;
    r.Image = b;
    r.Testo = b.ShortString(0, CapacitaTesto);
    r.OffsetDescrizione = b.I32(72);
    r.LunghezzaDescrizione = b.U16(76);
    r.PrimaTaglia = b.I32(80);
    r.NumeroTaglie = b.U16(84);
    r.Livello = b.U16(86);
    r.Contesto = b.U16(88);
    return r;
}

Bytes RecOtl::ToBytes() const {
    Bytes b = Image;
    b.SetShortString(0, CapacitaTesto, Testo);
    b.SetI32(72, OffsetDescrizione);
    b.SetU16(76, LunghezzaDescrizione);
    b.SetI32(80, PrimaTaglia);
    b.SetU16(84, NumeroTaglie);
    b.SetU16(86, Livello);
    b.SetU16(88, Contesto);
    return b;
}

// Each text has a 16-byte slot, one length byte plus 15 characters. Bytes 64 to 71 are carried
// only by the image.
RecTaglia RecTaglia::FromBytes(const Bytes& b) {
    platform::CheckSize(b, Size, "RecTaglia");
    RecTaglia r;
    r.Image = b;
    r.Codice = b.ShortString(0, CapacitaCampo);
    r.Colonna1 = b.ShortString(16, CapacitaCampo);
    r.Colonna2 = b.ShortString(32, CapacitaCampo);
    r.Prezzo = b.F64(48);
    r.Tempo = b.F64(56);
    return r;
}

Bytes RecTaglia::ToBytes() const {
    Bytes b = Image;
    b.SetShortString(0, CapacitaCampo, Codice);
    b.SetShortString(16, CapacitaCampo, Colonna1);
    b.SetShortString(32, CapacitaCampo, Colonna2);
    b.SetF64(48, Prezzo);
    b.SetF64(56, Tempo);
    return b;
}
