#pragma once
// The plan editor's options in the design defaults: a 72-byte block of DatiConfigurazioni
// (record offset 1376). Offsets below are within the block. Bytes no field names keep what
// the image holds.

#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>

struct OpzioniPianta {
    static constexpr std::size_t Size = 72;
    // The block's place in the design-defaults record.
    static constexpr std::size_t Offset = 1376;

    std::uint8_t LegendaDatiTerminale = 0;    // 0: "Dati terminale"
    std::uint8_t LegendaDatiTubo = 0;         // 1: "Dati tubo"
    std::uint8_t LegendaNrAmbiente = 0;       // 2: "Nr. ambiente"
    std::uint8_t LegendaTitoloAmbiente = 0;   // 3: "Titolo ambiente"
    std::uint8_t TipoLegendaTerminale = 0;    // 4: 0 short, 1 with rated power and length
    std::int32_t Valore8 = 0;                 // 8: an editor value without a control
    std::int32_t ModoAssociazione = 0;        // 12: association mode
    std::uint8_t ByteAssociazione = 0;        // 16: association value
    std::uint8_t NodiAttaccoVisibili = 0;     // 17
    std::uint8_t ByteAssociazione2 = 0;       // 18: association value
    std::int32_t ColoreTavola = 0;            // 20: 0x00BBGGRR
    std::int32_t Rotazione3D = 0;             // 24
    std::int32_t Elevazione3D = 0;            // 28
    std::int32_t Prospettiva3D = 0;           // 32
    std::int32_t TerzoAngolo3D = 0;           // 36
    std::uint8_t Pittore3D = 0;               // 40
    std::uint8_t Valore44 = 0;                // 44: an editor value without a control
    std::uint8_t MuoviSoloImpiantoAttivo = 0; // 45
    std::uint8_t TubazioneFluttuante = 0;     // 46: 1 floating, 0 anchored to the manifold
    std::uint8_t Valore47 = 0;                // 47: an editor value without a control
    std::int32_t Valore48 = 0;                // 48: an editor value without a control
    std::uint8_t TubazioneRigida = 0;         // 52: 1 rigid, 0 elastic
    std::int32_t VerticiAncorati = 0;         // 56: anchored pipe vertices, 0..9
    double QuadratinoSelezione = 0.0;         // 64: side of the vertex selection square

    // The image the block was read from; a new block starts from zeros.
    platform::Bytes Image{Size};

    // The built-in values (the rest of the image as it is).
    void Default();

    static OpzioniPianta FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;

    // One table of offset and field drives both directions: f(offset, field) for each field.
    template <class Self, class F> static void PerOgniCampo(Self& o, F&& f) {
        f(0, o.LegendaDatiTerminale);
        f(1, o.LegendaDatiTubo);
        f(2, o.LegendaNrAmbiente);
        f(3, o.LegendaTitoloAmbiente);
        f(4, o.TipoLegendaTerminale);
        f(8, o.Valore8);
        f(12, o.ModoAssociazione);
        f(16, o.ByteAssociazione);
        f(17, o.NodiAttaccoVisibili);
        f(18, o.ByteAssociazione2);
        f(20, o.ColoreTavola);
        f(24, o.Rotazione3D);
        f(28, o.Elevazione3D);
        f(32, o.Prospettiva3D);
        f(36, o.TerzoAngolo3D);
        f(40, o.Pittore3D);
        f(44, o.Valore44);
        f(45, o.MuoviSoloImpiantoAttivo);
        f(46, o.TubazioneFluttuante);
        f(47, o.Valore47);
        f(48, o.Valore48);
        f(52, o.TubazioneRigida);
        f(56, o.VerticiAncorati);
        f(64, o.QuadratinoSelezione);
    }
};
