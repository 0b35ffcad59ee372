#pragma once
// The wait window that the printer of drawings keeps while a drawing is printed: a level label,
// a caption and a percentage meter. The printer creates it and hands it to the drawing model,
// which frees it with itself.
//
// The counting lives here; a window shows it by overriding the hooks. The meter is told only
// when its percentage changes, so a printer that counts every entity costs the window one
// repaint per percent, not one per entity.

#include <cmath>
#include <cstdint>
#include <string>

class FinestraAttesa {
public:
    virtual ~FinestraAttesa() = default;

    // Total := totale, steps := 0, the caption by the mode (0 closing, 1 printing).
    void Inizia(int modo, std::int32_t totale) {
        Totale = totale;
        Passi = 0;
        Didascalia =
            modo == 0 ? "Chiusura Livello in corso ....." : "Stampa Livello in corso .....";
        MostraDidascalia(Didascalia);
    }
    // The meter at n of the total, in 0..100; nothing without a total.
    void ImpostaPercentuale(std::int32_t n) {
        if (Totale == 0) return;
        double p = std::round(static_cast<double>(n) / Totale * 100.0);
        if (!(p >= 0)) p = 0;
        if (p > 100) p = 100;
        const int percentuale = static_cast<int>(p);
        if (percentuale == Percentuale) return;
        Percentuale = percentuale;
        MostraPercentuale(Percentuale);
    }
    void Incrementa() { ImpostaPercentuale(++Passi); }
    // The level label shows the count, which then grows by one. The count is never reset, so
    // it runs on across the prints of one printer.
    void NuovoLivello() {
        Livello = "Livello " + std::to_string(NumeroLivelli);
        MostraLivello(Livello);
        ++NumeroLivelli;
    }

    std::int32_t NumeroLivelli = -1;
    std::int32_t Totale = 0;
    std::int32_t Passi = 0;
    int Percentuale = 0;
    std::string Didascalia = "Chiusura TAVOLA in corso ....";
    std::string Livello;

protected:
    virtual void MostraDidascalia(const std::string&) {}
    virtual void MostraPercentuale(int) {}
    virtual void MostraLivello(const std::string&) {}
};
