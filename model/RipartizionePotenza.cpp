/*
 * Derives the share not being entered from the one that is, so Sezione, Potenza and the driving
 * field must be set before Aggiorna runs.
 */
#include "model/RipartizionePotenza.h"

RipartizionePotenza RipartizionePotenza::Meta(double potenza) {
    RipartizionePotenza r;
    r.Potenza = potenza;
    r.Valore = potenza / 2.0;
    r.Percentuale = 50.0;
    r.Aggiorna();
    return r;
}

void RipartizionePotenza::Aggiorna() {
    if (Sezione == SezionePercentuale) {
        if (Percentuale < 0.0) Percentuale = 0.0;
        if (Percentuale > 100.0) Percentuale = 100.0;
        Valore = Percentuale * Potenza / 100.0;
        Resto = Potenza - Valore;
        Percentuale2 = 100.0 - Percentuale;
        return;
    }
    // The negated test also returns for a NaN power and keeps the division below from a zero
    // divisor.
    if (!(Potenza > 0.0)) return;
    if (Valore > Potenza) Valore = Potenza;
    if (Valore < 0.0) Valore = 0.0;
    Resto = Potenza - Valore;
    Percentuale = Valore / Potenza * 100.0;
    Percentuale2 = 100.0 - Percentuale;
}
