#pragma once
// The plan editor's options in the design defaults: the 72-byte block that the defaults record
// keeps at 1376, read and changed in place through named fields.

#include "platform/Bytes.h"

#include <cstdint>

class OpzioniEditorPianta {
public:
    static constexpr std::size_t Size = 72;

    // The block is borrowed; it must be Size bytes long.
    explicit OpzioniEditorPianta(platform::Bytes& blocco) : b_(blocco) {}

    // Legends given to a branch when it is hooked.
    bool DatiTerminale() const { return b_.U8(0) != 0; }
    void ImpostaDatiTerminale(bool v) { b_.SetU8(0, v ? 1 : 0); }
    bool LegendaTubo() const { return b_.U8(1) != 0; }
    void ImpostaLegendaTubo(bool v) { b_.SetU8(1, v ? 1 : 0); }
    bool LegendaNumero() const { return b_.U8(2) != 0; }
    void ImpostaLegendaNumero(bool v) { b_.SetU8(2, v ? 1 : 0); }
    bool LegendaTitolo() const { return b_.U8(3) != 0; }
    void ImpostaLegendaTitolo(bool v) { b_.SetU8(3, v ? 1 : 0); }
    // 0 "sigla - regolazione", 1 "sigla - Pnom - lcs - regolazione".
    std::uint8_t TipoLegendaTerminale() const { return b_.U8(4); }
    void ImpostaTipoLegendaTerminale(std::uint8_t v) { b_.SetU8(4, v); }

    // The association display values, passed to the drawing model as they are.
    std::int32_t ModoAssociazione() const { return b_.I32(12); }
    std::uint8_t MostraTronco() const { return b_.U8(16); }
    bool AttacchiVisibili() const { return b_.U8(17) != 0; }
    void ImpostaAttacchiVisibili(bool v) { b_.SetU8(17, v ? 1 : 0); }
    std::uint8_t Attenuazione() const { return b_.U8(18); }
    std::int32_t ColoreTavola() const { return b_.I32(20); }

    // The 3D view.
    std::int32_t Rotazione3D() const { return b_.I32(24); }
    std::int32_t Elevazione3D() const { return b_.I32(28); }
    std::int32_t Prospettiva3D() const { return b_.I32(32); }
    std::int32_t Inclinazione3D() const { return b_.I32(36); }
    bool Solidi3D() const { return b_.U8(40) != 0; }

    // Pipe editing and the schema drag.
    bool MuoviSoloAttivo() const { return b_.U8(45) != 0; }
    void ImpostaMuoviSoloAttivo(bool v) { b_.SetU8(45, v ? 1 : 0); }
    bool TuboFluttuante() const { return b_.U8(46) != 0; }
    void ImpostaTuboFluttuante(bool v) { b_.SetU8(46, v ? 1 : 0); }
    bool TuboRigido() const { return b_.U8(52) != 0; }
    void ImpostaTuboRigido(bool v) { b_.SetU8(52, v ? 1 : 0); }
    // 0..9.
    std::int32_t VerticiAncorati() const { return b_.I32(56); }
    void ImpostaVerticiAncorati(std::int32_t v) { b_.SetI32(56, v); }
    // The pick tolerance of the plan surface.
    double QuadratoSelezione() const { return b_.F64(64); }

private:
    platform::Bytes& b_;
};
