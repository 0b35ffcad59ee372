#pragma once
// The colour palette of the drawing files: index to colour, both ways.

#include "platform/Canvas.h"

#include <array>
#include <cstdint>

struct VocePalette {
    std::int32_t indice;
    platform::Color colore;
};

inline constexpr std::array<VocePalette, 16> kPalette{{
    {0, 0xB3FFFF}, // pale yellow
    {1, platform::clMaroon},
    {2, platform::clGreen},
    {3, platform::clOlive},
    {4, platform::clNavy},
    {5, platform::clPurple},
    {6, platform::clTeal},
    {7, platform::clGray},
    {8, platform::clSilver},
    {9, platform::clRed},
    {10, platform::clLime},
    {11, platform::clBlue},
    {12, platform::clFuchsia},
    {13, platform::clAqua},
    {14, platform::clYellow},
    {-2, platform::clWhite},
}};
