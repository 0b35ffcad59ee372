/*
 * Moves the plan options between a 72-byte block and typed fields. PerOgniCampo walks one table of
 * offsets and hands each field to a functor, whose overload for the field's type sets the width
 * read or written.
 */
#include "model/OpzioniPianta.h"

#include "platform/Bytes.h"

#include <stdexcept>

namespace {

// Fields arrive by reference so that they can be assigned. An int32 field at offset 20 takes bytes
// 20 to 23.
struct Lettore {
    const platform::Bytes& b;
    void operator()(std::size_t off, std::uint8_t& v) const { v = b.U8(off); }
    void operator()(std::size_t off, std::int32_t& v) const { v = b.I32(off); }
    void operator()(std::size_t off, double& v) const { v = b.F64(off); }
};

// Values are taken by copy because ToBytes is const and passes const fields.
struct Scrittore {
    platform::Bytes& b;
    void operator()(std::size_t off, std::uint8_t v) const { b.SetU8(off, v); }
    void operator()(std::size_t off, std::int32_t v) const { b.SetI32(off, v); }
    void operator()(std::size_t off, double v) const { b.SetF64(off, v); }
};

} // namespace

void OpzioniPianta::Default() {
    LegendaDatiTerminale = 1;
    LegendaDatiTubo = 1;
    LegendaNrAmbiente = 1;
    LegendaTitoloAmbiente = 1;
    TipoLegendaTerminale = 1;
    Valore8 = 0;
    ModoAssociazione = 0;
    ByteAssociazione = 1;
    NodiAttaccoVisibili = 0;
    ByteAssociazione2 = 1;
    ColoreTavola = 0xC0C0C0; // clSilver
    Rotazione3D = 345;
    Elevazione3D = 345;
    Prospettiva3D = 15;
    TerzoAngolo3D = 0;
    Pittore3D = 1;
    Valore44 = 1;
    MuoviSoloImpiantoAttivo = 0;
    TubazioneFluttuante = 0;
    Valore47 = 0;
    Valore48 = 0;
    TubazioneRigida = 1;
    VerticiAncorati = 2;
    QuadratinoSelezione = 1.75;
}

OpzioniPianta OpzioniPianta::FromBytes(const platform::Bytes& b) {
    // The last field ends at byte 71, so a shorter block could not fill the table.
    if (b.size() != Size)
        throw std::invalid_argument("OpzioniPianta: immagine di dimensione errata");
    OpzioniPianta o;
    o.Image = b;
    PerOgniCampo(o, Lettore{b});
    return o;
}

platform::Bytes OpzioniPianta::ToBytes() const {
    // Working on a copy leaves the object unchanged and carries over gaps such as bytes 5 to 7.
    platform::Bytes b = Image;
    PerOgniCampo(*this, Scrittore{b});
    return b;
}
