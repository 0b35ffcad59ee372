/*
 * Checks the byte layout of the three catalogue records, RecAssocia, RecOtl and RecTaglia, in both
 * directions. Each test builds an image by hand, decodes it with FromBytes and expects ToBytes to
 * give the same bytes back; a record filled field by field must encode to the image its helper
 * builds. The offsets written here are therefore a second statement of the file format, to be
 * changed only together with it.
 */
#include "materials/RecordCatalogo.h"

#include "CatalogoProva.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An image whose every byte carries a mark, so bytes no field covers show whether they
// survive a decode and an encode.
ByteVec Segnato(std::size_t size) {
    ByteVec b(size);
    // The marks cycle from A0 to A6 and are never zero, so a reserved byte that gets cleared, or
    // moved by one place, is noticed.
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(0xA0 + i % 7);
    return b;
}

} // namespace

TEST(RecordCatalogo, AssociaFieldsAtTheirOffsets) {
    // All four bytes differ, which exposes swapped fields or byte order, and FEDC would turn
    // negative if it were read as signed.
    const ByteVec b = RecordAssocia(0x1234, 0xFEDC);
    const RecAssocia r = RecAssocia::FromBytes(platform::Bytes(b));
    EXPECT_EQ(r.Otl, 0x1234);
    EXPECT_EQ(r.Taglia, 0xFEDC);
    EXPECT_EQ(r.ToBytes().vector(), b);

    RecAssocia nuovo;
    nuovo.Otl = 0x1234;
    nuovo.Taglia = 0xFEDC;
    EXPECT_EQ(nuovo.ToBytes().vector(), b);
}

TEST(RecordCatalogo, OtlFieldsAtTheirOffsetsAndReservedBytesSurvive) {
    ByteVec b = Segnato(RecOtl::Size);
    PutStr(b, 0, "Valvole");
    // The values are chosen to need their full width: -2 needs a sign, 300 more than one byte and
    // 70000 more than two.
    PutI32(b, 72, -2);
    PutU16(b, 76, 300);
    PutI32(b, 80, 70000);
    PutU16(b, 84, 11);
    PutU16(b, 86, 6);
    PutU16(b, 88, 201);

    const RecOtl r = RecOtl::FromBytes(platform::Bytes(b));
    EXPECT_EQ(r.Testo, "Valvole");
    EXPECT_EQ(r.OffsetDescrizione, -2);
    EXPECT_EQ(r.LunghezzaDescrizione, 300);
    EXPECT_EQ(r.PrimaTaglia, 70000);
    EXPECT_EQ(r.NumeroTaglie, 11);
    EXPECT_EQ(r.Livello, 6);
    EXPECT_EQ(r.Contesto, 201);
    // The reserved words at 78 and 90 and the text's slack come back as read.
    EXPECT_EQ(r.ToBytes().vector(), b);

    // A new record starts from zeros.
    RecOtl nuovo;
    // Contesto is not assigned here, so a new record must carry the 100 of the expected image by
    // itself.
    nuovo.Testo = "Valvole";
    nuovo.OffsetDescrizione = 7;
    nuovo.LunghezzaDescrizione = 3;
    nuovo.PrimaTaglia = 4;
    nuovo.NumeroTaglie = 2;
    nuovo.Livello = 1;
    EXPECT_EQ(nuovo.ToBytes().vector(), RecordOtl("Valvole", 7, 3, 4, 2, 1, 100));
}

TEST(RecordCatalogo, TagliaFieldsAtTheirOffsetsAndReservedBytesSurvive) {
    ByteVec b = Segnato(RecTaglia::Size);
    // Three text fields of 16 bytes each come first, then the two doubles at 48 and 56.
    PutStr(b, 0, "TV1-001-01");
    PutStr(b, 16, "3/8\"");
    PutStr(b, 32, "!");
    PutF64(b, 48, 9.8);
    PutF64(b, 56, 0.3);

    const RecTaglia r = RecTaglia::FromBytes(platform::Bytes(b));
    EXPECT_EQ(r.Codice, "TV1-001-01");
    EXPECT_EQ(r.Colonna1, "3/8\"");
    EXPECT_EQ(r.Colonna2, RecTaglia::ColonnaAssente);
    EXPECT_DOUBLE_EQ(r.Prezzo, 9.8);
    EXPECT_DOUBLE_EQ(r.Tempo, 0.3);
    EXPECT_EQ(r.ToBytes().vector(), b); // reserved 64..71 included

    RecTaglia nuovo;
    nuovo.Codice = "TV1-001-01";
    nuovo.Colonna1 = "3/8\"";
    nuovo.Colonna2 = "!";
    nuovo.Prezzo = 9.8;
    nuovo.Tempo = 0.3;
    EXPECT_EQ(nuovo.ToBytes().vector(), RecordTaglia("TV1-001-01", "3/8\"", "!", 9.8, 0.3));
}

TEST(RecordCatalogo, OverlongTextsAreCutToTheirFields) {
    RecTaglia t;
    t.Codice = std::string(40, 'C');
    const platform::Bytes b = t.ToBytes();
    EXPECT_EQ(b.size(), RecTaglia::Size);
    // Byte 0 holds the length: a 16-byte field keeps 15 characters, so 40 are cut to 15.
    EXPECT_EQ(b.U8(0), 15);
    EXPECT_EQ(b.U8(16), 0); // the next field is untouched

    ByteVec lungo(RecOtl::Size);
    lungo[0] = 200; // a length byte past the capacity is clamped
    for (std::size_t i = 1; i < 72; ++i) lungo[i] = 'x';
    EXPECT_EQ(RecOtl::FromBytes(platform::Bytes(lungo)).Testo, std::string(71, 'x'));
}

// Besides the empty image, the sizes lie one byte either side of the right ones, which are 4, 92
// and 72.
TEST(RecordCatalogo, ImagesOfAnotherSizeAreRefused) {
    for (std::size_t size : {0, 3, 5})
        EXPECT_THROW(RecAssocia::FromBytes(platform::Bytes(size)), std::invalid_argument);
    for (std::size_t size : {0, 91, 93})
        EXPECT_THROW(RecOtl::FromBytes(platform::Bytes(size)), std::invalid_argument);
    for (std::size_t size : {0, 71, 73})
        EXPECT_THROW(RecTaglia::FromBytes(platform::Bytes(size)), std::invalid_argument);
}
