#pragma once
// The split of a branch's power over two emitters, as the split dialog keeps it: by the
// first emitter's percentage or by its value, the second emitter taking the rest.

struct RipartizionePotenza {
    static constexpr int SezionePercentuale = 0;
    static constexpr int SezioneValore = 1;

    double Potenza = 0.0;
    double Valore = 0.0;
    double Percentuale = 0.0;
    double Resto = 0.0;
    double Percentuale2 = 0.0;
    // The column the user works in.
    int Sezione = SezionePercentuale;

    // Half and half of a power.
    static RipartizionePotenza Meta(double potenza);
    // Brings value, rest and percentages in line with the column worked in: a percentage is
    // kept within 0..100, a value within 0..the power (nothing changes while the power is not
    // above 0).
    void Aggiorna();
};
