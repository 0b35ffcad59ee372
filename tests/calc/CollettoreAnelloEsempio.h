#pragma once
// A ring manifold of two rings worked by hand, and a single ring of three equal emitters on a
// given flow, over the plant of CollettoreEsempio.h (70/10 °C, copper, IT 0, DI_CT 10:
// TMEDIA 65, MM 364.45, KOR 0.992427) and the shipped emitter archives.

#include "model/ColAnello.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

// A ring manifold of the given shape built straight in memory: the rings numbered in order,
// every branch slot not stored.
inline void FormaColAnello(TC_ColAnello& c, std::initializer_list<int> corpiPerAnello) {
    c.Anelli.clear();
    for (auto& lista : c.Derivazioni) lista.clear();
    std::size_t a = 0;
    for (int n : corpiPerAnello) {
        RecAnello r;
        r.NumeroAnello = static_cast<std::uint8_t>(a + 1);
        r.NumeroDerivazioni = static_cast<std::uint8_t>(n);
        r.RecordDerivazioni.fill(-1);
        c.Anelli.push_back(r);
        c.Derivazioni[a].resize(static_cast<std::size_t>(n));
        ++a;
    }
    c.DatiColAnello.NumeroAnelli = static_cast<std::uint8_t>(a);
}

// One emitter of a ring as the user gives it: code, valve, room temperature and load.
struct CorpoAnelloEsempio {
    const char* codice;
    std::uint8_t valvola;
    double TA;
    double potenza;
};

inline void RiempiCorpo(DerivazioneAnello& d, const CorpoAnelloEsempio& e, int n) {
    d.Flag = 1;
    d.Etichetta = std::to_string(n);
    d.Descrizione = "Locale " + std::to_string(n);
    d.CodiceCorpo = e.codice;
    d.Valvola = e.valvola;
    d.TemperaturaAmbiente = e.TA;
    d.Potenza = e.potenza;
}

// The example: type C from above, DPI 2500; node pipe of copper, 5 m, zone valve (71).
// Ring 1 "Zona giorno", LEQ 20 m: E001 valve 8, 1200 W; P010 valve 8, 900 W; E003 valve 9,
// TA 22, 1000 W. Ring 2 "Zona notte", LEQ 15 m: P004 valve 7, TA 18, 500 W; E010 valve 8,
// 700 W. The emitter data are left to the calculation, which reads them from the archive.
inline constexpr CorpoAnelloEsempio kAnello1Esempio[] = {
    {"E001", 8, 20, 1200}, {"p010", 8, 20, 900}, {"E003", 9, 22, 1000}};
inline constexpr CorpoAnelloEsempio kAnello2Esempio[] = {{"P004", 7, 18, 500},
                                                         {"E010", 8, 20, 700}};

// Fills the example over a manifold of two rings of three and two branches.
inline void RiempiColAnelloEsempio(TC_ColAnello& c) {
    ::DatiColAnello& t = c.DatiColAnello;
    t.Codice = "AN1";
    t.Descrizione = "Alloggio piano terra";
    t.TipoCollettore = 'C';
    t.VersoAlimentazione = 'A';
    t.Dpi = 2500;
    t.Flag = 1;
    t.FlagNodo = 0;
    t.LeqNodo = 5;
    t.MaterialeNodo = 'R';
    t.ValvolaNodo = 71;
    t.KvAggiuntivo = 0;
    t.DiametroNodo = 0;
    c.Anelli.at(0).TestoAnello = "Zona giorno";
    c.Anelli.at(0).Lunghezza = 20;
    c.Anelli.at(1).TestoAnello = "Zona notte";
    c.Anelli.at(1).Lunghezza = 15;
    for (int i = 0; i < 3; ++i) RiempiCorpo(c.Derivazioni[0].at(i), kAnello1Esempio[i], i + 1);
    for (int i = 0; i < 2; ++i) RiempiCorpo(c.Derivazioni[1].at(i), kAnello2Esempio[i], i + 1);
}

// The results worked by hand.
//
// Ring 1: POTENZA_AN = 1200 + 900 + 1000 = 3100 W; LeqRadAne = 2 + 2.5 + 2 = 6.5 m.
//   Flow 3.6 × 3100 / (10 × 4.186816) = 266.55 l/h: 10 mm (208) is too small, 12 mm (330)
//   carries it: DI 12. AA = (20 + 3 + 6.5) × 364.45 = 10751.275.
//   Position 1: DPTUBI = 10751.275 × 266.551^1.79 / 12^4.83 = 1449.31; ring valve on C,
//   KV 2.21 alone: (26.6551/2.21)² × 0.992427 = 144.37; emitter valves, each carrying the
//   whole flow: 2 × (26.6551/2.15)² + (26.6551/1.84)² = 153.70 + 153.70 + 209.86 = 517.26;
//   DPTOT = 2110.94 < 0.95 × 2500 = 2375. Positions 2, 3, 4 (KV 1.83, 1.48, 1.18) give
//   2177.13, 2288.49, 2472.98: not below 2375, not above 2500: position 4, label " 4 ".
//   Rebalancing: Kt = 26.6551 / 1449.31^(1/1.79) = 0.456845; Kv = 26.6551 / sqrt(506.40 +
//   517.26) = 0.833108; X = (266.551/0.456845)^1.79 + (266.551/0.833108)² = 191730.37;
//   n = log10(191730.37 / 2472.98) = 1.889471; Q' = 266.551 × (2500/2472.98)^(1/1.889471) =
//   268.09 l/h; DPTUBI = (26.8089/0.456845)^1.79 = 1464.31; Dpkv = (26.8089/0.833108)² =
//   1035.51; DPTOT = 2499.82. DTE = 3.6 × 3100 / (4.186816 × 268.0886) = 9.94 K.
//   Along the ring, with Q' × 4.187 / 3.6 = 311.80 W/K:
//   E001: Ting = 70; Tmed = 70 - 1200 / (2 × 0.5 × 311.80) = 66.15;
//     PN = 1200 / ((66.15 - 20)/60)^1.33 = 1200 / 0.705383 = 1701.20 W;
//     NE = round(1701.20/121 + 0.3) = round(14.36) = 14; LCS = 14 × 80 = 1120 mm.
//   P010: Ting = 70 - 1200/311.80 = 66.15; Tmed = 66.15 - 900 / 311.80 = 63.26;
//     PN = 900 / ((63.26 - 20)/60)^1.30 = 900 / 0.653703 = 1376.77 W; length 1000 mm.
//   E003: Ting = 66.15 - 900/311.80 = 63.26; Tmed = 63.26 - 1000 / (2 × 0.35 × 311.80) =
//     58.68; PN = 1000 / ((58.68 - 22)/60)^1.33 = 1000 / 0.519759 = 1923.97 W;
//     NE = round(13.84 + 0.3) = 14, LCS 1120 mm.
// Ring 2: POTENZA_AN = 1200 W; LeqRadAne = 2.5 + 2 = 4.5 m; flow 103.18 l/h: DI 10.
//   AA = (15 + 3 + 4.5) × 364.45 = 8200.125. Position 1: DPTUBI 487.71, ring valve 21.63,
//   emitter valves (10.3181/2)² + (10.3181/2.15)² = 26.62 + 23.03 = 49.65; DPTOT 558.99.
//   Positions 2..6 (KV 1.83 .. 0.37) give 568.91, 585.60, 613.24, 715.56, 1309.14; position 7
//   (KV 0.14) gives 5928.02 > 2500: back to 6, label " 2 ".
//   Rebalancing: Kt 0.324962, Kv 0.360010, n 1.933064; Q' = 144.19 l/h; DPTUBI 887.82,
//   Dpkv 1604.18, DPTOT 2491.99; DTE = 3.6 × 1200 / (4.186816 × 144.1918) = 7.16 K.
//   Along the ring, Q' × 4.187 / 3.6 = 167.70 W/K:
//   P004 (valve 7, all the flow): Ting = 70; 70 - 500 / (2 × 1 × 167.70) = 68.51, less than 2
//     below Ting: Tmed = 68; PN = 500 / ((68 - 18)/60)^1.30 = 500 / 0.788977 = 633.73 W.
//   E010: Ting = 70 - 500/167.70 = 67.02; Tmed = 67.02 - 700 / (2 × 0.5 × 167.70) = 62.84;
//     PN = 700 / ((62.84 - 20)/60)^1.27 = 700 / 0.652011 = 1073.60 W;
//     NE = round(21.91 + 0.3) = 22; LCS = 22 × 45 = 990 mm.
// Manifold: POTENZA_CT = 4300 W; PORTATA_CT = 268.09 + 144.19 = 412.28 l/h ≤ 930: type C
//   stays. Node pipe, copper from 12 mm (330) to 14 mm (470): DI 14; LEQ = 5 + 4 = 9;
//   DPTUBO = 9 × 364.45 × 412.28^1.79 / 14^4.83 = 3280.05 × 47994.89 / 343398.51 = 458.43.
//   Valve 71 on C: KV = KVZONA = 5.5, (41.228/5.5)² × 0.992427 = 55.76; zone label:
//   u = round(100 × 412.28 / (10 × sqrt(2500))) = 82: "1.5".
//   DPTO_NODO = 458.43 + 55.76 + 2500 = 3014.20.
struct RisultatoAnello {
    std::uint16_t DI;
    const char* taratura;
    double portata;
    double perditaTubo;
    double perditaValvole;
    double perditaTotale;
    double DTE;
};
inline constexpr RisultatoAnello kRisultatiAnelli[] = {
    {12, " 4 ", 268.09, 1464.31, 1035.51, 2499.82, 9.94},
    {10, " 2 ", 144.19, 887.82, 1604.18, 2491.99, 7.16},
};
struct RisultatoCorpoAnello {
    double Ting;
    double PN;
    std::uint8_t NE;
    std::uint16_t LCS;
};
inline constexpr RisultatoCorpoAnello kCorpiAnello1[] = {
    {70.00, 1701.20, 14, 1120}, {66.15, 1376.77, 0, 1000}, {63.26, 1923.97, 14, 1120}};
inline constexpr RisultatoCorpoAnello kCorpiAnello2[] = {{70.00, 633.73, 0, 1000},
                                                         {67.02, 1073.60, 22, 990}};
inline constexpr double kPotenzaAnelli = 4300;
inline constexpr double kPortataAnelli = 412.28;
inline constexpr double kDiametroNodoAnelli = 14;
inline constexpr double kPerditaNodoAnelli = 3014.20;

// A ring of three emitters of 1000 W with valve 8 (half the flow through each) and a given
// flow of 300 l/h, LEQ 12 m, on type G (no manifold) with DPI 1500: E001, P010, E003, TA 20.
inline constexpr CorpoAnelloEsempio kAnelloTreCorpi[] = {
    {"E001", 8, 20, 1000}, {"P010", 8, 20, 1000}, {"E003", 8, 20, 1000}};

inline void RiempiAnelloTreCorpi(TC_ColAnello& c) {
    ::DatiColAnello& t = c.DatiColAnello;
    t.Codice = "G1";
    t.Descrizione = "Mansarda";
    t.TipoCollettore = 'G';
    t.VersoAlimentazione = 'A';
    t.Dpi = 1500;
    t.Flag = 1;
    t.FlagNodo = 0;
    t.LeqNodo = 3;
    t.MaterialeNodo = 'R';
    t.ValvolaNodo = 0;
    t.KvAggiuntivo = 0;
    t.DiametroNodo = 0;
    RecAnello& a = c.Anelli.at(0);
    a.TestoAnello = "Mansarda";
    a.Lunghezza = 12;
    a.Flag = RecAnello::FlagPortataForzata;
    a.Portata = 300;
    for (int i = 0; i < 3; ++i) RiempiCorpo(c.Derivazioni[0].at(i), kAnelloTreCorpi[i], i + 1);
}

// The ring of three emitters worked by hand.
//   The given 300 l/h stays (no flow formula): 10 mm (208) < 300 ≤ 330: DI 12.
//   AA = (12 + 3 + 2 + 2.5 + 2) × 364.45 = 7835.675.
//   Position 1: DPTUBI = 7835.675 × 300^1.79 / 12^4.83 = 1305.20; ring valve on G, KV of
//   2.61 and 2.61 in series = 1.845549: (30/1.845549)² × 0.992427 = 262.23; emitter valves
//   3 × (30/2.15)² = 584.10; DPTOT = 2151.54 > 1.03 × 1500 = 1545: the pipe grows to 14 mm,
//   DPTUBI = 7835.675 × 300^1.79 / 14^4.83 = 619.90, DPTOT 1466.24, not below 0.95 × 1500 =
//   1425: position 1, label " A ".
//   Rebalancing, also of a given flow: Kt = 30 / 619.90^(1/1.79) = 0.826348; Kv = 30 /
//   sqrt(262.23 + 584.10) = 1.031218; X = (300/0.826348)^1.79 + (300/1.031218)² = 122856.43;
//   n = log10(122856.43 / 1466.24) = 1.923193; Q' = 300 × (1500/1466.24)^(1/1.923193) =
//   303.57 l/h; DPTUBI = (30.3572/0.826348)^1.79 = 633.18; Dpkv = (30.3572/1.031218)² =
//   866.61; DPTOT = 1499.79. DTE = 3.6 × 3000 / (4.186816 × 303.5722) = 8.50 K.
//   The cascade, with Q' × 4.187 / 3.6 = 303.5722 × 1.163056 = 353.07 W/K, each emitter
//   taking half the flow (Tmed = Ting - 1000 / (2 × 0.5 × 353.07) = Ting - 2.83):
//   E001: Ting 70; Tmed 67.17; PN = 1000 / (47.17/60)^1.33 = 1000 / 0.726117 = 1377.19 W;
//     NE = round(11.38 + 0.3) = 12, LCS 960 mm.
//   P010: Ting = 70 - 1000/353.07 = 67.17; Tmed 64.34; PN = 1000 / (44.34/60)^1.30 =
//     1000 / 0.674807 = 1481.91 W.
//   E003: Ting = 67.17 - 2.83 = 64.34; Tmed 61.50; PN = 1000 / (41.50/60)^1.33 = 1000 /
//     0.612500 = 1632.65 W; NE = round(11.75 + 0.3) = 12, LCS 960 mm.
//   As a manifold: no limit on G. Node pipe, copper, 12 mm (330 ≥ 303.57); LEQ 3 + 4 = 7;
//   DPTUBO = 7 × 364.45 × 303.57^1.79 / 12^4.83 = 2551.15 × 27749.10 / 163096.79 = 434.05; no
//   valve: DPTO_NODO = 434.05 + 1500 = 1934.05.
inline constexpr RisultatoCorpoAnello kCorpiTreCorpi[] = {
    {70.00, 1377.19, 12, 960}, {67.17, 1481.91, 0, 1000}, {64.34, 1632.65, 12, 960}};

// The emitters of a ring against their results worked by hand.
inline void VerificaCorpi(const std::vector<DerivazioneAnello>& corpi,
                          std::span<const RisultatoCorpoAnello> attesi) {
    ASSERT_EQ(corpi.size(), attesi.size());
    for (std::size_t i = 0; i < corpi.size(); ++i) {
        SCOPED_TRACE("corpo " + std::to_string(i + 1));
        const DerivazioneAnello& d = corpi[i];
        EXPECT_EQ(d.CodiceErrore, 0);
        EXPECT_NEAR(d.TemperaturaIngresso, attesi[i].Ting, 0.005);
        EXPECT_NEAR(d.PotenzaNominale, attesi[i].PN, 0.005);
        EXPECT_EQ(d.Elementi, attesi[i].NE);
        EXPECT_EQ(d.LunghezzaCorpo, attesi[i].LCS);
    }
}
