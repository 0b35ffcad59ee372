#pragma once
// The hydraulic toolbox shared by every calculation: the pipe tables of the four pipe
// materials, the safety-valve table, pipe sizing by flow, pipe and node-valve pressure drops,
// the drop of a fully open balancing valve, the water content of a pipe and the class of a
// standard expansion vessel.
//
// Units: flows l/h, pressure drops mm of water column, lengths m, inner diameters mm,
// temperatures °C, safety-valve powers kW, pressures bar.
//
// The object remembers the pipe material of the last sizing or pressure-drop call
// (Materiale); IndiceTubo and NomeTubo look up diameters in that material. The operations
// with the short argument lists read the current plant (the global Impianto: pipe-choice
// index, mean temperature, automatic balancing); each has a twin that takes that value as an
// argument, for callers that hold it already; with no current plant those values are 0.
// While the calculation log (LogParziali) is on, the operations write their steps to it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One pipe size.
struct VoceTabellaTubi {
    double DI = 0.0;       // inner diameter, mm
    std::string Etichetta; // size label, blank-filled to 9 characters
    double QN0 = 0.0;      // nominal flow, l/h
    // Counters kept by the bill builder: [1] Raccordi2, [2] Raccordi3, [3] Raccordi4,
    // [4] TubiRame; [0] is only ever zeroed.
    std::array<std::int16_t, 5> Contatori{};
    double Lunghezza = 0.0; // pipe length of the size counted by the bill builder, m
};

// One safety valve.
struct VoceValvolaSicurezza {
    double PotenzaMassima = 0.0; // largest generator power the valve serves, kW
    std::uint16_t Articolo = 0;  // catalogue article
    std::uint16_t Conteggio = 0; // kept by the bill builder
};

// The plant's mean water temperature from its flow temperature and temperature drop: below
// 20 °C the plant cools and the return is warmer than the flow.
double TemperaturaMedia(double TMandata, double SaltoTermico);

// Density correction of the valve law, sqrt(1 - Tm²/280000); 0 when the root has no real
// value (far above any water temperature).
double CorrezioneDensita(double TMedia);

class TC_CALCOLO2 {
public:
    // Table indices of the materials; the table order.
    static constexpr std::uint8_t Rame = 0;
    static constexpr std::uint8_t Acciaio = 1;
    static constexpr std::uint8_t Polietilene = 2;
    static constexpr std::uint8_t Multistrato = 3;
    static constexpr int NumeroMateriali = 4;
    static constexpr int MassimoMisure = 20;
    static constexpr int NumeroPressioni = 10;
    static constexpr int MisureValvole = 3;

    // Pipe factor by factor index (MaterialeTabella): copper, polyethylene, multilayer,
    // steel.
    static constexpr std::array<double, NumeroMateriali> KTubo{1.0, 0.965, 0.965, 1.3};

    // Error code of DimensionaTubo when even the largest size is too small.
    static constexpr std::int16_t ErroreTuboInsufficiente = 99;

    // Builds the tables; the current material is copper.
    TC_CALCOLO2();

    // Number of sizes per material, in table order.
    std::array<std::uint8_t, NumeroMateriali> NumeroMisure{11, 20, 12, 7};
    // Table index of the current material (0..3). The bill builder sets it directly.
    std::uint8_t Materiale = Rame;
    // Rows per material; row r (1-based) is [r - 1]; rows past NumeroMisure stay zero.
    std::array<std::array<VoceTabellaTubi, MassimoMisure>, NumeroMateriali> TabellaTubi;
    // Safety valves by size (1..3) and set-pressure position (1..10), at [size-1][pos-1].
    std::array<std::array<VoceValvolaSicurezza, NumeroPressioni>, MisureValvole> ValvoleSicurezza;
    // Available set pressures, bar; position p (1-based) at [p - 1].
    std::array<double, NumeroPressioni> PressioniTaratura{};
    // Pipe factor of the last pressure drop computed by PerditaTubo.
    double MM = 0.0;

    // Row r (1..MassimoMisure) of material m (0..3); throws std::out_of_range otherwise.
    VoceTabellaTubi& Tubo(int m, int r);
    const VoceTabellaTubi& Tubo(int m, int r) const;
    // Safety valve of size c (1..3) at set-pressure position p (1..10); throws
    // std::out_of_range otherwise.
    VoceValvolaSicurezza& ValvolaSicurezza(int c, int p);
    // Set pressure at position p (1..10), bar; throws std::out_of_range otherwise.
    double PressioneTaratura(int p) const;

    // Table index of a material letter: 'R' 0, 'A' 1, 'P' 2, 'M' 3; -1 for any other.
    static int IndiceMaterialeTubo(char lettera);
    // Makes the letter's material current; any other letter changes nothing and gives false.
    bool ImpostaMateriale(char lettera);

    // Inner diameter (whole mm) of the smallest admissible size of the material for the
    // flow, searching from the material's starting size (copper 12, steel 16, polyethylene
    // 16, multilayer 14 mm) up; a row fits when QN0 × (1 - 0.1 × IT) is not below the flow.
    // Makes the material current (an unknown letter sizes in the current material).
    // Errore := 0, or ErroreTuboInsufficiente with result 0 past the last row.
    double DimensionaTubo(char materiale, std::int16_t& Errore, double Portata, double IT);
    // The same with IT the current plant's pipe-choice index.
    double DimensionaTubo(char materiale, std::int16_t& Errore, double Portata);

    // Row (1-based) of the current material whose rounded inner diameter equals the rounded
    // DI; 1 when none does.
    std::uint8_t IndiceTubo(double DI) const;
    // The label (9 characters) of the row IndiceTubo gives for DI.
    std::string NomeTubo(std::uint16_t DI) const;

    // Pressure drop of a pipe of equivalent length Leq at mean water temperature TMedia:
    // Leq × MM × Portata^1.79 / DI^4.83, MM = KTubo × CoefficienteTubo(TMedia). 0, with
    // nothing changed, unless Portata, Leq and DI are all above 0. Makes the letter's
    // material current; an unknown letter keeps the current one.
    double PerditaTubo(char materiale, double Portata, double Leq, double DI, double TMedia);
    // The same at the current plant's mean temperature.
    double PerditaTubo(char materiale, double Portata, double Leq, double DI);
    // The temperature part of the pipe factor: (160 - Tm) × 1.33 + 238.1 above 50 °C,
    // 499.21 - (Tm - 7) × 2.67 up to 50 °C; both give 384.4 at 50 °C.
    static double CoefficienteTubo(double TMedia);

    // Pressure drop of the valves on a manifold's node pipe, (Portata/10/Kv)² with the
    // equivalent Kv of the node-valve code on the manifold type; 0 when DPI ≤ 0 or the Kv is
    // 0. With automatic balancing only the zone valve counts. For the zone codes 61, 71, 81,
    // 91 on types other than F and G, also writes the zone valve's presetting label.
    double PerditaValvole(char TipoCollettore, std::uint8_t CodiceValvola, double Portata,
                          double DPI, std::string& EtichettaZona, bool Bilanciamento);
    // The same with the current plant's automatic-balancing switch.
    double PerditaValvole(char TipoCollettore, std::uint8_t CodiceValvola, double Portata,
                          double DPI, std::string& EtichettaZona);

    // Kv of a fully open balancing valve of kind 3, 4 or 5; 0 for any other kind.
    static double KvBilanciamentoAperta(std::uint8_t Tipo);
    // Pressure drop of a fully open balancing valve of kind 3, 4 or 5; 0 for any other.
    double DpValvolaBilAperta(std::uint8_t Tipo, double Portata) const;

    // Water content of a pipe, litres.
    double ContenutoAcquaTubo(double Leq, double DI) const;

    // Class 1..13 of the standard expansion vessel for 0..300 l; 0 above 300 l, which no
    // standard vessel holds (callers split larger volumes into parts of 300 l).
    static std::uint8_t ClasseVaso(std::uint16_t Volume);

    // Zeroes the bill builder's counters and lengths of every used row.
    void AzzeraTotali();

    // Factor index of the current material: copper 0, steel 3, polyethylene 1, multilayer 2.
    std::uint8_t MaterialeTabella() const;
    std::uint8_t MaterialeCorrente() const { return Materiale; }

private:
    // The current material; a value set from outside beyond 0..3 counts as copper.
    std::uint8_t MaterialeValido() const { return Materiale < NumeroMateriali ? Materiale : Rame; }
    static std::uint8_t IndiceInMateriale(const std::array<VoceTabellaTubi, MassimoMisure>& righe,
                                          std::uint8_t misure, double DI);
    void ScriviTabella(std::uint8_t m) const;
};
