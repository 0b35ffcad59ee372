#pragma once
// The branch-pipe sizes that the branches of standard manifolds and the rings of ring
// manifolds are chosen from: for copper, polyethylene and multilayer, the inner diameter and
// the nominal flow each size carries. Steel has no branch pipes.

#include <array>
#include <cstdint>
#include <span>

struct VoceTuboDerivazione {
    double DI = 0.0;  // inner diameter, mm
    double QN0 = 0.0; // nominal flow, l/h
};

class TubiDerivazioni {
public:
    // Factor indices of the materials (TC_CALCOLO2::MaterialeTabella).
    static constexpr std::uint8_t Rame = 0;
    static constexpr std::uint8_t Polietilene = 1;
    static constexpr std::uint8_t Multistrato = 2;
    static constexpr int NumeroMateriali = 3;
    static constexpr int MassimoVoci = 6;

    TubiDerivazioni();

    // Sizes in use per material, by factor index.
    std::array<std::uint8_t, NumeroMateriali> NumeroVoci{6, 4, 5};

    // The sizes of a material by factor index, smallest first; empty for steel (3) and any
    // other index.
    std::span<const VoceTuboDerivazione> Voci(std::uint8_t materialeTabella) const;
    // The sizes of a material letter: 'R' copper, 'P' polyethylene, 'M' multilayer; empty for
    // any other letter.
    std::span<const VoceTuboDerivazione> VociMateriale(char lettera) const;

private:
    std::array<std::array<VoceTuboDerivazione, MassimoVoci>, NumeroMateriali> voci_{};
};
