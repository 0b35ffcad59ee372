#include "calc/CollettoreTubiCalcolo.h"

#include "calc/Calcolo2.h"
#include "platform/Numbers.h"

int CollettoreTubiCalcolo::Tabella(char materiale) {
    const int m = TC_CALCOLO2::IndiceMaterialeTubo(materiale);
    return m < 0 ? TC_CALCOLO2::Rame : m;
}

std::string CollettoreTubiCalcolo::NomeTubo(char materiale, std::uint16_t diametro) const {
    // The same search as TC_CALCOLO2::IndiceTubo, in the letter's table: the first row whose
    // rounded diameter matches, row 1 when none does.
    const int m = Tabella(materiale);
    const std::int64_t d = platform::Round(diametro);
    int riga = 1;
    for (int r = 1; r <= tabelle_.NumeroMisure[static_cast<std::size_t>(m)]; ++r)
        if (platform::Round(tabelle_.Tubo(m, r).DI) == d) {
            riga = r;
            break;
        }
    return tabelle_.Tubo(m, riga).Etichetta;
}
