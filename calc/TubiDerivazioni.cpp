/*
 * Fills the table of branch-pipe sizes once, in the constructor, then gives read-only views of it
 * by factor index or material letter. The views point into the object, so they must not outlive
 * it.
 */
#include "calc/TubiDerivazioni.h"

#include <initializer_list>

TubiDerivazioni::TubiDerivazioni() {
    // A list may hold at most MassimoVoci sizes, in ascending order: neither is checked here.
    auto riempi = [this](std::uint8_t m, std::initializer_list<VoceTuboDerivazione> misure) {
        std::size_t i = 0;
        for (const VoceTuboDerivazione& v : misure) voci_[m][i++] = v;
        NumeroVoci[m] = static_cast<std::uint8_t>(i);
    };
    riempi(Rame, {{6, 55}, {8, 115}, {10, 208}, {12, 330}, {14, 470}, {16, 650}});
    riempi(Polietilene, {{8, 115}, {10, 208}, {13, 400}, {16, 650}});
    riempi(Multistrato, {{10, 208}, {12, 330}, {14, 470}, {15, 550}, {16, 650}});
}

std::span<const VoceTuboDerivazione> TubiDerivazioni::Voci(std::uint8_t materialeTabella) const {
    if (materialeTabella >= NumeroMateriali) return {};
    // Cut to the sizes in use, so polyethylene shows 4 entries and not the 2 zeroed ones after
    // them.
    return std::span<const VoceTuboDerivazione>(voci_[materialeTabella].data(),
                                                NumeroVoci[materialeTabella]);
}

std::span<const VoceTuboDerivazione> TubiDerivazioni::VociMateriale(char lettera) const {
    switch (lettera) {
    case 'R':
        return Voci(Rame);
    case 'P':
        return Voci(Polietilene);
    case 'M':
        return Voci(Multistrato);
    default:
        return {};
    }
}
