#pragma once
// The values of the plan editor's "OPZIONI" dialog, gathered from where they are kept: the
// plan options of the design defaults, the job's plan print options and the current sheet.

#include <cstdint>

struct DatiEdificio;
struct OpzioniPianta;

struct OpzioniAssociaDer {
    // Tab "LEGENDE".
    bool LegendaDatiTerminale = false;
    bool LegendaDatiTubo = false;
    bool LegendaNrAmbiente = false;
    bool LegendaTitoloAmbiente = false;
    std::uint8_t TipoLegendaTerminale = 0; // 0 "sigla - regolazione", 1 with Pnom and lcs
    // Kept with the options, shown by no control.
    std::int32_t ModoAssociazione = 0;
    std::uint8_t ByteAssociazione = 0;
    std::uint8_t ByteAssociazione2 = 0;
    // Tab "SCHEMA".
    bool NodiAttaccoVisibili = false;
    bool NodiCollegati = false;      // job
    std::uint8_t FormaTubazioni = 0; // job: 0 straight, 1 Bézier
    bool MuoviSoloImpiantoAttivo = false;
    bool TubazioneFluttuante = false;
    bool TubazioneRigida = false;
    std::int32_t VerticiAncorati = 0; // 0..9
    double QuadratinoSelezione = 0.0; // 1..99
    // Tab "TAVOLA".
    std::int32_t ColoreTavola = 0;
    double RotazioneTavola = 0.0; // the sheet's print rotation, degrees

    static constexpr int VerticiAncoratiMax = 9;
    static constexpr double QuadratinoMin = 1.0;
    static constexpr double QuadratinoMax = 99.0;

    // Sheet 1..100 of the job.
    static OpzioniAssociaDer Leggi(const OpzioniPianta& pianta, const DatiEdificio& lavoro,
                                   int tavola);
    void Scrivi(OpzioniPianta& pianta, DatiEdificio& lavoro, int tavola) const;

    friend bool operator==(const OpzioniAssociaDer&, const OpzioniAssociaDer&) = default;
};
