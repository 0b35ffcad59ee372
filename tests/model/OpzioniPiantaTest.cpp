/*
 * Checks how OpzioniPianta is turned into bytes and back, alone and inside the larger
 * DatiConfigurazioni record. One table gives the named fields with their place, width and test
 * value, and the first two tests run over it: Metti builds the expected bytes, while Leggi and
 * Imposta reach the same field in the structure. The third test leaves the table out and spells
 * the default block by offsets.
 */
#include "model/OpzioniPianta.h"
#include "model/Configurazioni.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Every named field with its record offset, width and a value that tells it apart.
struct Campo {
    std::size_t record; // offset in DatiConfigurazioni
    int larghezza;      // 1 byte, 4 int32, 8 float64
    // Held as a double for all three widths; integers of this size and 3.25 are exact in it, so
    // the tests can compare with EXPECT_EQ.
    double valore;
    // One of the three pointers is set in each row and must agree with larghezza: byte with 1,
    // intero with 4, reale with 8.
    double OpzioniPianta::*reale = nullptr;
    std::int32_t OpzioniPianta::*intero = nullptr;
    std::uint8_t OpzioniPianta::*byte = nullptr;
};

const Campo kCampi[] = {
    {1376, 1, 11, nullptr, nullptr, &OpzioniPianta::LegendaDatiTerminale},
    {1377, 1, 12, nullptr, nullptr, &OpzioniPianta::LegendaDatiTubo},
    {1378, 1, 13, nullptr, nullptr, &OpzioniPianta::LegendaNrAmbiente},
    {1379, 1, 14, nullptr, nullptr, &OpzioniPianta::LegendaTitoloAmbiente},
    {1380, 1, 15, nullptr, nullptr, &OpzioniPianta::TipoLegendaTerminale},
    {1384, 4, -1001, nullptr, &OpzioniPianta::Valore8, nullptr},
    {1388, 4, 1002, nullptr, &OpzioniPianta::ModoAssociazione, nullptr},
    {1392, 1, 16, nullptr, nullptr, &OpzioniPianta::ByteAssociazione},
    {1393, 1, 17, nullptr, nullptr, &OpzioniPianta::NodiAttaccoVisibili},
    {1394, 1, 18, nullptr, nullptr, &OpzioniPianta::ByteAssociazione2},
    {1396, 4, 0x123456, nullptr, &OpzioniPianta::ColoreTavola, nullptr},
    {1400, 4, 1003, nullptr, &OpzioniPianta::Rotazione3D, nullptr},
    {1404, 4, 1004, nullptr, &OpzioniPianta::Elevazione3D, nullptr},
    {1408, 4, 1005, nullptr, &OpzioniPianta::Prospettiva3D, nullptr},
    {1412, 4, -1006, nullptr, &OpzioniPianta::TerzoAngolo3D, nullptr},
    {1416, 1, 19, nullptr, nullptr, &OpzioniPianta::Pittore3D},
    {1420, 1, 20, nullptr, nullptr, &OpzioniPianta::Valore44},
    {1421, 1, 21, nullptr, nullptr, &OpzioniPianta::MuoviSoloImpiantoAttivo},
    {1422, 1, 22, nullptr, nullptr, &OpzioniPianta::TubazioneFluttuante},
    {1423, 1, 23, nullptr, nullptr, &OpzioniPianta::Valore47},
    {1424, 4, 1007, nullptr, &OpzioniPianta::Valore48, nullptr},
    {1428, 1, 24, nullptr, nullptr, &OpzioniPianta::TubazioneRigida},
    {1432, 4, 7, nullptr, &OpzioniPianta::VerticiAncorati, nullptr},
    {1440, 8, 3.25, &OpzioniPianta::QuadratinoSelezione, nullptr, nullptr},
};

// The offset is passed apart from the row because the same field sits at c.record in the whole
// record, and lower by OpzioniPianta::Offset in the block alone.
void Metti(platform::Bytes& b, const Campo& c, std::size_t off) {
    if (c.larghezza == 1) b.SetU8(off, static_cast<std::uint8_t>(c.valore));
    if (c.larghezza == 4) b.SetI32(off, static_cast<std::int32_t>(c.valore));
    if (c.larghezza == 8) b.SetF64(off, c.valore);
}

double Leggi(const OpzioniPianta& o, const Campo& c) {
    if (c.byte) return o.*c.byte;
    if (c.intero) return o.*c.intero;
    return o.*c.reale;
}

void Imposta(OpzioniPianta& o, const Campo& c) {
    if (c.byte) o.*c.byte = static_cast<std::uint8_t>(c.valore);
    if (c.intero) o.*c.intero = static_cast<std::int32_t>(c.valore);
    if (c.reale) o.*c.reale = c.valore;
}

} // namespace

TEST(OpzioniPianta, EachFieldIsReadFromItsOffsetInTheDesignDefaults) {
    platform::Bytes record(DatiConfigurazioni::Size);
    // All the fields are laid down before any is read, so a row overlapping another would spoil
    // its value and show below.
    for (const Campo& c : kCampi) Metti(record, c, c.record);
    const DatiConfigurazioni d = DatiConfigurazioni::FromBytes(record);
    for (const Campo& c : kCampi) EXPECT_EQ(Leggi(d.OpzioniPianta, c), c.valore) << c.record;
}

TEST(OpzioniPianta, EachFieldIsWrittenAtItsOffsetAndUnnamedBytesSurvive) {
    // Every byte of the block set to something: the gaps (5..7, 19, 41..43, 53..55, 57..63)
    // must come back as they were.
    platform::Bytes immagine(OpzioniPianta::Size);
    // Byte 19 gets 0xB3, for example, and its neighbours other values, so a gap byte lost or moved
    // is noticed.
    for (std::size_t i = 0; i < immagine.size(); ++i)
        immagine.SetU8(i, static_cast<std::uint8_t>(0xA0 + i));
    OpzioniPianta o = OpzioniPianta::FromBytes(immagine);
    EXPECT_EQ(o.ToBytes(), immagine);

    platform::Bytes atteso = immagine;
    for (const Campo& c : kCampi) {
        Imposta(o, c);
        // Table offsets count from the record's start: Valore44 at 1420 goes to byte 44 of the
        // block, which begins at 1376.
        Metti(atteso, c, c.record - OpzioniPianta::Offset);
    }
    EXPECT_EQ(o.ToBytes(), atteso);

    DatiConfigurazioni d;
    d.OpzioniPianta = o;
    const platform::Bytes record = d.ToBytes();
    EXPECT_EQ(record.Raw(OpzioniPianta::Offset, OpzioniPianta::Size), atteso.vector());
}

TEST(OpzioniPianta, BuiltInValues) {
    OpzioniPianta o;
    o.Default();
    const platform::Bytes b = o.ToBytes();
    // The built-in block as bytes: legends on, type 1, association bytes 1, silver sheet,
    // the 3D view 345 / 345 / 15 / 0 with the painter flag, 1420 set, rigid pipes, 2 anchored
    // vertices, a square of 1.75.
    platform::Bytes atteso(OpzioniPianta::Size);
    for (std::size_t off : {0, 1, 2, 3, 4, 16, 18, 40, 44, 52}) atteso.SetU8(off, 1);
    atteso.SetI32(20, 0xC0C0C0);
    atteso.SetI32(24, 345);
    atteso.SetI32(28, 345);
    atteso.SetI32(32, 15);
    atteso.SetI32(56, 2);
    atteso.SetF64(64, 1.75);
    // Bytes not set above are expected as a new buffer has them, among them Valore8 at 8,
    // ModoAssociazione at 12 and the last view number at 36.
    EXPECT_EQ(b, atteso);
}
