// The schematic records at their byte offsets: hand-made bytes in, fields out; fields in,
// exact bytes out, reserved bytes kept.

#include "model/AlberoLavoro.h"
#include "model/ComponenteSchema.h"
#include "model/IntestazioneSchema.h"
#include "model/NodoSchema.h"
#include "model/RamoSchema.h"
#include "model/SimboloLibreria.h"

#include <gtest/gtest.h>

using platform::Bytes;
using Dati = std::vector<std::uint8_t>;

namespace {

// A 216-byte symbol image with every field set and the reserved bytes marked, at an offset of
// a larger record.
void ScriviSimbolo(Dati& b, std::size_t off) {
    // A point takes 8 bytes, x then y, so eight points fill 64 bytes and the tables start at 0, 64
    // and 128. The last screen y, at i = 7, lands on 188..191, just before the elements at 192.
    for (int i = 0; i < 8; ++i) {
        PutI32(b, off + 0 + i * 8, 100 + i);      // first table x
        PutI32(b, off + 4 + i * 8, -(100 + i));   // first table y
        PutI32(b, off + 64 + i * 8, 200 + i);     // second table x
        PutI32(b, off + 68 + i * 8, -(200 + i));  // second table y
        PutI32(b, off + 128 + i * 8, 300 + i);    // screen x
        PutI32(b, off + 132 + i * 8, -(300 + i)); // screen y
    }
    // Elements are three single bytes with no padding. For i = 4 the bytes at 204..206 become 1 +
    // 4 % 3 = 2, 5 and 4, and the element count follows directly at 207.
    for (int i = 0; i < 5; ++i) {
        PutU8(b, off + 192 + i * 3, static_cast<std::uint8_t>(1 + i % 3));
        PutU8(b, off + 193 + i * 3, static_cast<std::uint8_t>(1 + i));
        PutU8(b, off + 194 + i * 3, static_cast<std::uint8_t>(8 - i));
    }
    PutU8(b, off + 207, 5);
    PutU8(b, off + 208, 8);
    PutU8(b, off + 209, 0xAB); // reserved
    // The cast stores -2 as 0xFFFE; the field must come back signed, or the check would see 65534.
    PutU16(b, off + 210, static_cast<std::uint16_t>(-2));
    PutU8(b, off + 212, 1);
    PutU8(b, off + 213, 0);
    PutU8(b, off + 214, 1);
    PutU8(b, off + 215, 0xCD); // reserved
}

// Expects exactly the values ScriviSimbolo wrote, so the two must be changed together. It cannot
// see the reserved bytes; the callers cover those by comparing the whole record with ToBytes.
void ControllaSimbolo(const SimboloLibreria& s) {
    for (std::size_t i = 0; i < 8; ++i) {
        const auto k = static_cast<std::int32_t>(i);
        EXPECT_EQ(s.Punti1[i], (PuntoSimbolo{100 + k, -(100 + k)}));
        EXPECT_EQ(s.Punti2[i], (PuntoSimbolo{200 + k, -(200 + k)}));
        EXPECT_EQ(s.PuntiSchermo[i], (PuntoSimbolo{300 + k, -(300 + k)}));
    }
    EXPECT_EQ(s.Elementi[0], (ElementoSimbolo{1, 1, 8}));
    EXPECT_EQ(s.Elementi[4], (ElementoSimbolo{2, 5, 4}));
    EXPECT_EQ(s.NumeroElementi, 5);
    EXPECT_EQ(s.NumeroPunti, 8);
    EXPECT_EQ(s.Inattivo, -2);
    EXPECT_EQ(s.Selezionato, 1);
    EXPECT_EQ(s.Marcato, 0);
    EXPECT_EQ(s.Evidenziato, 1);
    // The image is valid because its five elements refer to points within 1..8 and the counts fit
    // their tables.
    EXPECT_TRUE(s.Valido());
}

} // namespace

TEST(SchemaRecord, SimboloAtItsOffsets) {
    Dati b(SimboloLibreria::Size, 0);
    ScriviSimbolo(b, 0);
    const SimboloLibreria s = SimboloLibreria::FromBytes(Bytes(b));
    ControllaSimbolo(s);
    EXPECT_EQ(s.ToBytes().vector(), b);

    // Fields written over the image; the reserved bytes stay.
    SimboloLibreria t = s;
    t.Punti2[7] = {-1, 2};
    t.NumeroElementi = 2;
    t.Inattivo = 0;
    // The expected image starts from the original bytes, markers 0xAB and 0xCD included, so the
    // comparison fails if ToBytes zeroes what it does not interpret.
    Dati atteso = b;
    // Point 7 lies 7 * 8 = 56 bytes into its table: x at 120, y at 124.
    PutI32(atteso, 64 + 56, -1);
    PutI32(atteso, 68 + 56, 2);
    PutU8(atteso, 207, 2);
    PutU16(atteso, 210, 0);
    EXPECT_EQ(t.ToBytes().vector(), atteso);

    // A new symbol is all zeros.
    EXPECT_EQ(SimboloLibreria().ToBytes().vector(), Dati(216, 0));
}

TEST(SchemaRecord, SimboloValidity) {
    SimboloLibreria s;
    // With both counts at zero there is nothing to check, so an empty symbol is valid. The steps
    // below build on one another, each starting from the state the previous one left.
    EXPECT_TRUE(s.Valido());
    s.NumeroPunti = 8;
    s.NumeroElementi = 5;
    for (auto& e : s.Elementi) e = {1, 1, 8};
    EXPECT_TRUE(s.Valido());
    // Point 9 of 8, in the fifth and last counted element.
    s.Elementi[4].Secondo = 9;
    EXPECT_FALSE(s.Valido());
    s.NumeroElementi = 4; // an element past the count is not looked at
    EXPECT_TRUE(s.Valido());
    // Point references start from 1, so 0 is refused even though it would be a legal array index.
    s.Elementi[0].Primo = 0;
    EXPECT_FALSE(s.Valido());
    s.Elementi[0].Primo = 1;
    s.NumeroElementi = 6;
    EXPECT_FALSE(s.Valido());
    s.NumeroElementi = 0;
    // With no elements counted, only the point count can be at fault: 9 against tables of eight.
    s.NumeroPunti = 9;
    EXPECT_FALSE(s.Valido());
}

TEST(SchemaRecord, IntestazioneAtItsOffsets) {
    Dati b(IntestazioneSchema::Size, 0);
    PutU8(b, 0, 59);
    PutU8(b, 1, 0x11); // reserved 1..3
    PutI32(b, 4, 4);
    PutI32(b, 8, -1);
    PutU8(b, 12, 0x22); // reserved
    PutU8(b, 43, 0x33); // reserved 13..43
    // The embedded symbol runs from 44 to 259, which puts the next field at 260 and the end of the
    // record at 264.
    ScriviSimbolo(b, 44);
    PutI32(b, 260, 7);

    const IntestazioneSchema h = IntestazioneSchema::FromBytes(Bytes(b));
    EXPECT_EQ(h.CodiceSimbolo, 59);
    EXPECT_EQ(h.NumeroGeneratore, 4);
    EXPECT_EQ(h.RecordImpianto, -1);
    ControllaSimbolo(h.Simbolo);
    EXPECT_EQ(h.Tavola, 7);
    EXPECT_EQ(h.ToBytes().vector(), b);

    // A new header is not all zeros: besides the code, it carries -1 for no plant record and 1 at
    // offset 260.
    const IntestazioneSchema n = IntestazioneSchema::Nuovo();
    Dati atteso(IntestazioneSchema::Size, 0);
    PutU8(atteso, 0, 59);
    PutI32(atteso, 8, -1);
    PutI32(atteso, 260, 1);
    EXPECT_EQ(n.ToBytes().vector(), atteso);
}

TEST(SchemaRecord, NodoAtItsOffsets) {
    Dati b(NodoSchema::Size, 0);
    PutU8(b, 0, 0x44); // reserved 0..3
    PutI32(b, 4, 12);
    PutI32(b, 8, -1);
    // The name is a length byte at 12 followed by room for five characters, up to 17; here 3, then
    // N13.
    PutStr(b, 12, "N13");
    PutU8(b, 18, 0x55); // reserved 18..19
    PutI32(b, 20, -80);
    PutI32(b, 24, 120);
    PutU8(b, 28, 0x66); // reserved 28..31
    PutF64(b, 32, 1234.5);
    PutU8(b, 47, 0x77); // reserved 40..47

    const auto n = NodoSchema::FromBytes(Bytes(b));
    EXPECT_EQ(n->Numero, 12);
    EXPECT_EQ(n->LinkRiservato, -1);
    EXPECT_EQ(n->Nome, "N13");
    EXPECT_EQ(n->X, -80);
    EXPECT_EQ(n->Y, 120);
    // Exact comparison is fine, since 1234.5 has an exact binary form and the eight bytes are only
    // copied.
    EXPECT_EQ(n->PerditaCarico, 1234.5);
    // The record holds no parent or branch list. Those links exist in memory only and are set when
    // a whole stream is loaded.
    EXPECT_EQ(n->Padre, nullptr);
    EXPECT_TRUE(n->Rami.empty());
    EXPECT_EQ(n->ToBytes().vector(), b);

    const auto nuovo = NodoSchema::Nuovo(3, "N4", 10, -20);
    Dati atteso(NodoSchema::Size, 0);
    PutI32(atteso, 4, 3);
    PutI32(atteso, 8, -1);
    PutStr(atteso, 12, "N4");
    PutI32(atteso, 20, 10);
    PutI32(atteso, 24, -20);
    EXPECT_EQ(nuovo->ToBytes().vector(), atteso);
}

TEST(SchemaRecord, ComponenteAtItsOffsetsWithoutItsOutlineLink) {
    Dati b(ComponenteSchema::Size, 0);
    PutU8(b, 0, 17);
    PutU8(b, 3, 0x88); // reserved 1..3
    PutI32(b, 4, 9);
    PutI32(b, 8, 0x12345678); // an outline link: a memory reference, meaningless on file
    PutI32(b, 12, 41);
    PutStr(b, 16, "12345");
    // The six-byte name field ends at 21, so the symbol starts at 22, unaligned, and ends at 237.
    // Two reserved bytes then bring the first double to 240.
    ScriviSimbolo(b, 22);
    PutU8(b, 238, 0x99); // reserved 238..239
    PutF64(b, 240, 1.5);
    PutF64(b, 248, 2.5);
    PutF64(b, 256, 3.5);
    PutF64(b, 264, 4.0);
    PutU8(b, 272, 5);
    PutU8(b, 275, 0xAA); // reserved 273..275
    PutI32(b, 276, 3);

    const ComponenteSchema c = ComponenteSchema::FromBytes(Bytes(b));
    EXPECT_EQ(c.Codice, 17);
    EXPECT_EQ(c.Numero, 9);
    EXPECT_EQ(c.LinkOutline, nullptr);
    EXPECT_EQ(c.RecordCollettore, 41);
    EXPECT_EQ(c.Nome, "12345");
    ControllaSimbolo(c.Simbolo);
    EXPECT_EQ(c.PerditaTotale, 1.5);
    EXPECT_EQ(c.PerditaCircuito, 2.5);
    EXPECT_EQ(c.KvRichiesto, 3.5);
    EXPECT_EQ(c.PortataPreregolazione, 4.0);
    EXPECT_EQ(c.TipoValvola, 5);
    EXPECT_EQ(c.Tavola, 3);

    // The link goes out as 0 whatever the component points at in memory.
    ComponenteSchema d = c;
    int riga = 0;
    // The integer only lends its address, giving the copy a non-null link that must not leak into
    // the bytes.
    d.LinkOutline = &riga;
    // Only the link differs from the bytes that were read: it is the one field that does not
    // survive a round trip.
    Dati atteso = b;
    PutI32(atteso, 8, 0);
    EXPECT_EQ(d.ToBytes().vector(), atteso);

    const auto nuovo = ComponenteSchema::Nuovo(6, 2, "2", SimboloLibreria());
    EXPECT_EQ(nuovo->RecordCollettore, -1);
    EXPECT_EQ(nuovo->Tavola, 1);
    Dati nuovoAtteso(ComponenteSchema::Size, 0);
    PutU8(nuovoAtteso, 0, 6);
    PutI32(nuovoAtteso, 4, 2);
    PutI32(nuovoAtteso, 12, -1);
    PutStr(nuovoAtteso, 16, "2");
    PutI32(nuovoAtteso, 276, 1);
    EXPECT_EQ(nuovo->ToBytes().vector(), nuovoAtteso);
}

TEST(SchemaRecord, RamoAtItsOffsets) {
    Dati b(RamoSchema::Size, 0);
    PutU8(b, 0, 44);
    PutU8(b, 2, 0xBB); // reserved 1..3
    PutI32(b, 4, 6);
    PutI32(b, 8, 70);
    PutStr(b, 12, "T7");
    // The largest 16-bit value shows that node numbers are unsigned; a signed read would give -1.
    PutU16(b, 18, 65535);
    PutU16(b, 20, 4);
    ScriviSimbolo(b, 22);
    PutU8(b, 239, 0xCC); // reserved 238..239
    PutI32(b, 240, 100);

    const RamoSchema r = RamoSchema::FromBytes(Bytes(b));
    EXPECT_EQ(r.Codice, 44);
    EXPECT_EQ(r.Numero, 6);
    EXPECT_EQ(r.RecordTronco, 70);
    EXPECT_EQ(r.Nome, "T7");
    EXPECT_EQ(r.NodoFiglio, 65535);
    EXPECT_EQ(r.NodoPadre, 4);
    ControllaSimbolo(r.Simbolo);
    EXPECT_EQ(r.Tavola, 100);
    // The bytes give the child as a number only; the pointer stays null until the stream loader
    // has read the child node.
    EXPECT_EQ(r.Figlio, nullptr);
    EXPECT_EQ(r.ToBytes().vector(), b);

    // Both node numbers stay 0 in a new branch, since they are filled in when the schematic is
    // numbered.
    const auto nuovo = RamoSchema::Nuovo(19, 0, "T1", SimboloLibreria());
    Dati atteso(RamoSchema::Size, 0);
    PutU8(atteso, 0, 19);
    PutI32(atteso, 8, -1);
    PutStr(atteso, 12, "T1");
    PutI32(atteso, 240, 1);
    EXPECT_EQ(nuovo->ToBytes().vector(), atteso);
}

TEST(SchemaRecord, NamesLongerThanTheirFieldAreClamped) {
    Dati b(NodoSchema::Size, 0);
    // Without the clamp, 200 characters from offset 13 would run to 212, far past the 48-byte
    // record. With it, the name stops at 17 and the reserved bytes after it are not taken in.
    b[12] = 200; // length byte beyond the capacity of 5
    for (int i = 0; i < 5; ++i) b[13 + i] = static_cast<std::uint8_t>('A' + i);
    EXPECT_EQ(NodoSchema::FromBytes(Bytes(b))->Nome, "ABCDE");
}
