#pragma once
// The program's version text, shown by the splash window and the start menu.

inline constexpr const char* VersioneProgramma = "Versione 5.00";
