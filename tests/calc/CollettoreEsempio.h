#pragma once
// The shipped emitter archives, written from their readable sources, and a standard manifold
// of five branches worked by hand, whose flow takes it from type A to type B.

#include "model/CollettoreRecord.h"
#include "model/CorpoCS.h"
#include "model/CorpoCSSorgente.h"
#include "model/Impianto.h"
#include "platform/Files.h"

#include <string>
#include <vector>

// Writes CORPISCA.ELE, .PIA and .VEN built from data/archivi/*.txt into a directory prefix.
inline void ScriviArchiviSpediti(const std::string& cartella) {
    for (int t = 0; t < TC_CORPO_CS::NumeroTipi; ++t) {
        const std::string nome = "CORPISCA." + std::string(TC_CORPO_CS::Estensioni[t]);
        const auto testo = platform::ReadWholeFile(std::string(TALVO_SOURCE_DIR) +
                                                   "/data/archivi/" + nome + ".txt");
        std::vector<std::uint8_t> file;
        for (const RecCorpoCS& r : LeggiSorgenteCorpiCS(
                 t, std::string_view(reinterpret_cast<const char*>(testo.data()), testo.size()))) {
            const auto b = r.ToBytes().vector();
            file.insert(file.end(), b.begin(), b.end());
        }
        platform::WriteFileAtomic(cartella + nome, file);
    }
}

// The plant: flow 70 °C, drop 10 K, IT 0, copper branches of at least 10 mm, no automatic
// balancing. TMEDIA = 65; MM = 1 × (238.1 + 1.33 × (160 - 65)) = 364.45;
// KOR = sqrt(1 - 65²/280000) = 0.992427.
inline void ImpiantoEsempio(DatiImpianto& d) {
    d.TMandata = 70;
    d.SaltoTermico = 10;
    d.IndiceTubi = 0;
    d.MaterialeDerivazioni = 'R';
    d.DiametroMinimo = 10;
    d.Bilanciamento = 0;
}

// One branch of the example: emitter code, valve, LEQ, TA and load.
struct DerivazioneEsempio {
    const char* codice;
    std::uint8_t valvola;
    double LEQ;
    double TA;
    double potenza;
    double portataData; // fan coil only; 0 none
};

// Type A from above, DPI 2500; node pipe of steel, 6 m, butterfly and zone valves (61), an
// additional Kv of 8.
inline constexpr DerivazioneEsempio kDerivazioniEsempio[] = {
    {"P016", 1, 12, 20, 2400, 0}, {"e001", 2, 8, 20, 1800, 0},    {"P011", 3, 15, 18, 2000, 0},
    {"E003", 1, 6, 22, 1600, 0},  {"V002", 4, 10, 20, 2350, 250},
};

// The header and branches of the example over a manifold's records as they are. The emitter
// data are left to the calculation, which reads them from the archive.
inline void RiempiCollettoreEsempio(::DatiCollettore& testata,
                                    std::vector<DerivazioneCollettore>& derivazioni) {
    testata.TipoCollettore = 'A';
    testata.VersoAlimentazione = 'A';
    testata.Dpi = 2500;
    testata.Flag = 1;
    testata.FlagNodo = 0;
    testata.LeqNodo = 6;
    testata.MaterialeNodo = 'A';
    testata.ValvolaNodo = 61;
    testata.KvAggiuntivo = 8;
    testata.DiametroNodo = 0;
    derivazioni.resize(std::size(kDerivazioniEsempio));
    for (std::size_t i = 0; i < derivazioni.size(); ++i) {
        const DerivazioneEsempio& e = kDerivazioniEsempio[i];
        DerivazioneCollettore& d = derivazioni[i];
        d.Flag = e.portataData > 0 ? 1 | DerivazioneCollettore::FlagPortataForzata : 1;
        d.Etichetta = std::to_string(i + 1);
        d.Descrizione = "Locale " + std::to_string(i + 1);
        d.CodiceCorpo = e.codice;
        d.Valvola = e.valvola;
        d.Lunghezza = e.LEQ;
        d.TemperaturaAmbiente = e.TA;
        d.Potenza = e.potenza;
        d.Portata = e.portataData;
    }
}

// The results worked by hand.
//
// Branch 1, P016 (Qn 1185, n 1.31, LEQRAD 2.5), valve 1, 12 m, TA 20, 2400 W:
//   flow 3.6 × 2400 / (10 × 4.186816) = 206.36 l/h; index 3 (10 mm), 208 ≥ 206.36: DI 10.
//   AA = (12 + 3 + 2.5) × 364.45 = 6377.875; position 1: DPTUBI = 6377.875 × 206.36^1.79 /
//   10^4.83 = 1311.79, DPVALV = (20.636/1.767767)² × 0.992427 = 135.24, DPTOT 1447.03;
//   positions 2..7 give 1472.56, 1517.41, 1580.42, 1698.98, 1901.17, 2379.71 (not above 2500
//   and not below 2375: the presetting stops at 7, label "2.0").
//   Rebalancing: Kt 0.373944, Kv 0.631480, n 1.896886; Q' = 211.80 l/h; DPTUBI 1374.27,
//   DPVALV 1124.92, DPTOT 2499.19; DTE = 3.6 × 2400 / (4.186816 × 211.80) = 9.74;
//   PN = 2400 / ((70 - 4.87 - 20)/50)^1.31 = 2744.95 W.
// Branch 2, E001 (Qn 121, n 1.33, LEQRAD 2, 80 mm), valve 2, 8 m, 1800 W: 154.77 l/h, DI 10;
//   position 1 DPTOT 1182.98, climbs to 8 (2430.66), label "1.5"; rebalanced Q' = 157.01 l/h,
//   DPTOT 2499.70, DTE 9.86; PN = 2066.40 W; NE = round(2066.40/121 + 0.3) = round(17.38) =
//   17; LCS = 17 × 80 = 1360 mm.
// Branch 3, P011 (Qn 1098, n 1.30), valve 3, 15 m, TA 18, 2000 W: 171.97 l/h, DI 10;
//   position 7 gives 1850.39 < 2375, 8 gives 2743.04 > 2500: back to 7, label "2.0";
//   Q' = 201.70 l/h, DPTOT 2495.37, DTE 8.53, PN 2124.12 W.
// Branch 4, E003 (Qn 139), valve 1, 6 m, TA 22, 1600 W: 137.57 l/h, DI 10; position 9 gives
//   3207.71 > 2500, back to 8 (1444.96), label "1.5"; Q' = 182.20 l/h, DPTOT 2494.27,
//   DTE 7.55, PN 1883.72 W, NE = round(13.55 + 0.3) = 14, LCS 1120 mm.
// Branch 5, V002 (Kv 1.2), valve 4, 10 m, given 250 l/h: DI 12, position 6, label "2.5",
//   DPTOT 2083.10, DTE 8.08 (not rebalanced).
// Manifold: POTENZA_CT = 2400 + 1800 + 2000 + 1600 + 2350 = 10150 W;
//   PORTATA_CT = 211.80 + 157.01 + 201.70 + 182.20 + 250 = 1002.71 l/h > 930 (type A), ≤ 1780
//   (type B): the type becomes B.
// Node pipe, steel: from 16 mm (450), 22 (930), 28 (1780 ≥ 1002.71): DI 28. LEQ = 6 + 4 = 10;
//   DPTUBO = 10 × 1.3 × 364.45 × 1002.71^1.79 / 28^4.83 = 4737.85 × 235561.17 / 9767272.21 =
//   114.26. Valve 61 on type B: KV = sqrt(1 / (2/22² + 1/6.8²)) = 6.230738,
//   (100.271/6.230738)² = 258.98, × KOR = 257.02; zone label: kv = 1002.71 / (10 × sqrt(2500))
//   = 2.005, u = 201, "3.5". Additional Kv: (100.271/8)² = 157.10.
//   DPTO_NODO = 114.26 + 257.02 + 157.10 + 2500 = 3028.38.
struct RisultatoDerivazione {
    std::uint16_t DI;
    const char* taratura;
    double portata;
    double perditaTotale;
    double DTE;
    double PN;
    std::uint8_t NE;
    std::uint16_t LCS;
};
inline constexpr RisultatoDerivazione kRisultatiEsempio[] = {
    {10, "2.0", 211.80, 2499.19, 9.74, 2744.95, 0, 1000},
    {10, "1.5", 157.01, 2499.70, 9.86, 2066.40, 17, 1360},
    {10, "2.0", 201.70, 2495.37, 8.53, 2124.12, 0, 1200},
    {10, "1.5", 182.20, 2494.27, 7.55, 1883.72, 14, 1120},
    {12, "2.5", 250.00, 2083.10, 8.08, 0, 0, 0},
};
inline constexpr double kPotenzaEsempio = 10150;
inline constexpr double kPortataEsempio = 1002.71;
inline constexpr double kDiametroNodoEsempio = 28;
inline constexpr double kPerditaNodoEsempio = 3028.38;
