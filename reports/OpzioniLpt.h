#pragma once
// The checks of the print options dialog before it confirms.

#include <string>

struct DatiOpzioniStampa;

// Empty when the options may be stored, else the Italian reason they may not: no copies, or
// a page range that ends before it starts.
std::string ControllaOpzioniLpt(const DatiOpzioniStampa& opzioni);
