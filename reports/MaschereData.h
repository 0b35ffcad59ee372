#pragma once
// Dates and times of the page footer, written by picture masks.
//
// In a date mask "d" stands for the day, "m" for the month and "y" for the year; in a time mask
// "h" for the hours, "m" for the minutes and "s" for the seconds. Letters are matched in either
// case. A run of n equal letters writes the value in n digits with leading zeros (a year in
// fewer digits than it has keeps its last ones: "yy" writes 26 for 2026; other values are never
// cut). Every other character is copied as it stands.

#include <string>
#include <string_view>

// The moment a print run takes for its footer; the run is given it, so that tests fix it.
struct DataOra {
    int Anno = 2000;
    int Mese = 1;
    int Giorno = 1;
    int Ora = 0;
    int Minuto = 0;
    int Secondo = 0;

    // The present moment of the local clock.
    static DataOra Adesso();
};

std::string FormattaData(std::string_view maschera, const DataOra& momento);
std::string FormattaOra(std::string_view maschera, const DataOra& momento);
