// The calculation log of the manifold calculations: whole log files against golden files
// checked line by line against the log's formats and the hand-worked examples, and the same
// results with the log on, off or suspended.
#include "calc/Calcola1.h"
#include "calc/CalcolaAnello.h"

#include "AmbienteCalcolo.h"
#include "CollettoreAnelloEsempio.h"
#include "CollettoreEsempio.h"
#include "LogGolden.h"
#include "calc/Calcolo2.h"
#include "calc/DimensionaAnello.h"
#include "calc/TubiDerivazioni.h"
#include "model/ColAnelloRecord.h"
#include "model/CollettoreBase.h"
#include "model/CorpoCS.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A calculation log of its own, opened on a file of a test directory; the previous log and
// manifold number come back at the end.
class LogCollettori : public ::testing::Test {
protected:
    void SetUp() override {
        ScriviArchiviSpediti(dir.path());
        ImpiantoEsempio(impianto);
        numeroPrima_ = CollettoreCorrente;
        CollettoreCorrente = 1;
    }
    void TearDown() override { CollettoreCorrente = numeroPrima_; }

    // Closes the log and gives its file's bytes.
    std::vector<std::uint8_t> FileLog() {
        log_->Chiudi();
        return platform::ReadWholeFile(log_->NomeFile());
    }
    // Turns the log on and opens its file from empty.
    void ApriLog() {
        log_ = std::make_unique<TParziali>(dir.path());
        log_->Attiva();
        log_->Apri();
        LogParziali = log_.get();
    }

    AmbienteCalcolo ambiente;
    TempDir dir;
    TC_CORPO_CS archivio{dir.path()};
    DatiImpianto impianto;
    TC_CALCOLO2 calcolo2;
    std::int16_t code = -1;

private:
    std::unique_ptr<TParziali> log_;
    std::uint16_t numeroPrima_ = 0;
};

} // namespace

// The example of CollettoreEsempio.h, whose working gives every number of the log: the fluid
// values, five branches (a fan coil among them), the change from type A to B and the node
// pipe.
TEST_F(LogCollettori, StandardManifoldWritesTheGoldenLog) {
    TC_CollettoreBase collettore;
    RiempiCollettoreEsempio(collettore.DatiCollettore, collettore.Derivazioni);
    collettore.DatiCollettore.Codice = "C1";
    collettore.DatiCollettore.Descrizione = "Alloggio piano primo";
    ApriLog();
    TC_CALCOLA1 calcola;
    ASSERT_EQ(calcola.Calcola(collettore, impianto, archivio, calcolo2, code), 0);
    ConfrontaConGolden(FileLog(), "collettore.txt");
}

// The ring manifold of CollettoreAnelloEsempio.h, whose working gives every number of the log.
TEST_F(LogCollettori, RingManifoldWritesTheGoldenLog) {
    TC_ColAnello collettore;
    FormaColAnello(collettore, {3, 2});
    RiempiColAnelloEsempio(collettore);
    ApriLog();
    TC_CALCOLA_ANE calcola;
    ASSERT_EQ(calcola.Calcola(collettore, impianto, archivio, calcolo2, code), 0);
    ConfrontaConGolden(FileLog(), "anelli.txt");
}

namespace {

// Each expected line is found in the golden file after the one before it.
void RigheInOrdine(const std::string& golden, const std::vector<std::string>& attese) {
    const std::vector<std::string> righe = RigheLog(LogGolden(golden));
    auto da = righe.begin();
    for (const std::string& a : attese) {
        const auto trovata = std::find(da, righe.end(), platform::Utf8To1252(a));
        ASSERT_NE(trovata, righe.end())
            << "\"" << a << "\" not found after line " << std::distance(righe.begin(), da);
        da = std::next(trovata);
    }
}

} // namespace

// The golden log of the standard manifold holds the values worked by hand in
// CollettoreEsempio.h where a reader looks for them: for each branch the presetting, the
// rebalanced flow, effective drop and total drop, the nominal power and, for the sectional
// radiators, the elements and length; then the manifold's power and flow, the change to type B,
// the node pipe of 28 mm and its drops.
TEST(LogGoldenAMano, StandardManifold) {
    RigheInOrdine("collettore.txt",
                  {
                      " Regolazione valvola = 2.0",
                      " Ricalcolo        PORTATA_DE = 211.80",
                      " Ricalcolo dt effettivo  DTE = 9.74",
                      " DpTot  = 2499.19",
                      "    = 2744.95 W  ; potenza nominale",
                      " Regolazione valvola = 1.5",
                      " Ricalcolo        PORTATA_DE = 157.01",
                      " Ricalcolo dt effettivo  DTE = 9.86",
                      " DpTot  = 2499.70",
                      "    = 2066.40 W  ; potenza nominale",
                      "    = 17 ; numero di elementi",
                      "     = 1360 mm  ; lunghezza corpo scaldante",
                      " Regolazione valvola = 2.0",
                      " Ricalcolo        PORTATA_DE = 201.70",
                      " Ricalcolo dt effettivo  DTE = 8.53",
                      " DpTot  = 2495.37",
                      "    = 2124.12 W  ; potenza nominale",
                      " Regolazione valvola = 1.5",
                      " Ricalcolo        PORTATA_DE = 182.20",
                      " Ricalcolo dt effettivo  DTE = 7.55",
                      " DpTot  = 2494.27",
                      "    = 1883.72 W  ; potenza nominale",
                      "    = 14 ; numero di elementi",
                      "     = 1120 mm  ; lunghezza corpo scaldante",
                      " Regolazione valvola = 2.5",
                      " Ricalcolo        PORTATA_DE = 250.00",
                      " Ricalcolo dt effettivo  DTE = 8.08",
                      " DpTot  = 2083.10",
                      " POTENZA_CT = 10150.00 W       ; potenza collettore",
                      " PORTATA_CT = 1002.71 l/h ; portata collettore",
                      " 1002.71 > 930.00",
                      " 1002.71 < 1780.00 Quindi  TC = B",
                      " di nodo-->collettore  DI = 28.00",
                      "        = 114.26 mm c.a.",
                      "            = 258.98 mm c.a.", // before KOR: × 0.992427 = 257.02
                      " posizione di taratura = 3.5",
                      "  157.10",
                      "           = 114.26 + 414.12 + 2500.00", // 257.02 + 157.10 = 414.12
                      "           = 3028.38 mm.c.a.",
                  });
}

// The golden log of the ring manifold holds the values worked by hand in
// CollettoreAnelloEsempio.h: per ring its pipe, the drops of the chosen position, the label,
// the rebalanced flow and drops and each emitter's power; then the manifold and its node pipe.
TEST(LogGoldenAMano, RingManifold) {
    RigheInOrdine("anelli.txt", {
                                    " Dpi a monte collettore        DPI = 2500.00 mm c.a.",
                                    " diametro tubo anello   DI = 12",
                                    "        = 1449.31 mm c.a.",
                                    "        = 144.37 mm c.a.",
                                    "       = 2110.94 mm c.a.",
                                    "       = 2177.13 mm c.a.",
                                    "       = 2288.49 mm c.a.",
                                    "       = 2472.98 mm c.a.",
                                    " Regolazione valvola =  4 ",
                                    " Ricalcolo        PORTATA_AN = 268.09",
                                    " Ricalcolo dt effettivo  DTE = 9.94",
                                    " DpTot  = 2499.82",
                                    "    = 1701.20 W  ; potenza nominale",
                                    "    = 14 ; numero di elementi",
                                    "     = 1120 mm  ; lunghezza corpo scaldante",
                                    "    = 1376.77 W  ; potenza nominale",
                                    "    = 1923.97 W  ; potenza nominale",
                                    "    = 14 ; numero di elementi",
                                    " diametro tubo anello   DI = 10",
                                    "        = 487.71 mm c.a.",
                                    "        = 21.63 mm c.a.",
                                    "       = 558.99 mm c.a.",
                                    "       = 1309.14 mm c.a.",
                                    "       = 5928.02 mm c.a.",
                                    " Regolazione valvola =  2 ",
                                    " Ricalcolo        PORTATA_AN = 144.19",
                                    " Ricalcolo dt effettivo  DTE = 7.16",
                                    " DpTot  = 2491.99",
                                    "    = 633.73 W  ; potenza nominale",
                                    "    = 1073.60 W  ; potenza nominale",
                                    "    = 22 ; numero di elementi",
                                    "     = 990 mm  ; lunghezza corpo scaldante",
                                    " POTENZA_CT = 4300.00 W       ; potenza collettore",
                                    " PORTATA_CT = 412.28 l/h ; portata collettore",
                                    " di nodo-->collettore  DI = 14.00",
                                    "        = 458.43 mm c.a.",
                                    " posizione di taratura = 1.5",
                                    "           = 458.43 + 55.76 + 2500.00",
                                    "           = 3014.20 mm.c.a.",
                                });
}

// A ring whose emitter breaks a rule ends its block with the rule; the next ring's block
// follows. A ring whose flow is given as 0 ends with its own rule.
TEST_F(LogCollettori, BrokenRuleEndsTheRingBlock) {
    TC_ColAnello collettore;
    FormaColAnello(collettore, {3, 2});
    RiempiColAnelloEsempio(collettore);
    collettore.Derivazioni[0][1].Valvola = 2;
    collettore.Anelli[1].Flag = RecAnello::FlagPortataForzata;
    collettore.Anelli[1].Portata = 0;
    ApriLog();
    TC_CALCOLA_ANE calcola;
    EXPECT_EQ(calcola.Calcola(collettore, impianto, archivio, calcolo2, code), 1);
    const auto file = FileLog();
    const auto righe = RigheLog(std::string(file.begin(), file.end()));
    const std::vector<std::string> attese{
        std::string(39, '*'),
        "  1  Zona giorno",
        " leq anello (andata+ritorno)  LEQ = 20.0 m",
        "  1 POTENZA_DE = 1200.00  W",
        "  2 POTENZA_DE = 900.00  W",
        "****************** VINCOLO INSODDISFATTO",
        "codice valvola not in [7,8,9]",
        std::string(39, '*'),
        "  2  Zona notte",
        " leq anello (andata+ritorno)  LEQ = 15.0 m",
        "  1 POTENZA_DE = 500.00  W",
        "  2 POTENZA_DE = 700.00  W",
        "----------",
        " POTENZA_AN = 1200.0 W",
        " LEQRAD_ANE = 4.50 m",
        "",
        " PORTATA_AN = 3.6*POTENZA_AN/(DT*CALORE_SPECIFICO*DENSITA) =",
        "            = 3.6*1200.00/( 1.0E+0001*4.1868*   1) =",
        "            = 0.00 l/h",
        "****************** VINCOLO INSODDISFATTO",
        "PORTATA_AN<=0",
    };
    const auto inizio = std::find(righe.begin(), righe.end(), std::string(39, '*'));
    ASSERT_NE(inizio, righe.end());
    EXPECT_EQ(std::vector<std::string>(inizio, righe.end()), attese);
    EXPECT_EQ(collettore.Anelli[1].CodiceErrore, DimensionaAnello::ErrorePortataAnello);
}

// The calculations give the same records whether the log is on, off or suspended; while it is
// suspended nothing is written.
TEST_F(LogCollettori, ResultsDoNotDependOnTheLog) {
    auto anelli = [&] {
        TC_ColAnello c;
        FormaColAnello(c, {3, 2});
        RiempiColAnelloEsempio(c);
        TC_CALCOLA_ANE calcola;
        EXPECT_EQ(calcola.Calcola(c, impianto, archivio, calcolo2, code), 0);
        std::vector<std::vector<std::uint8_t>> record{c.ComponiRecord().vector()};
        for (const auto& lista : c.Derivazioni)
            for (const DerivazioneAnello& d : lista) record.push_back(d.ToBytes().vector());
        return record;
    };
    auto standard = [&] {
        TC_CollettoreBase c;
        RiempiCollettoreEsempio(c.DatiCollettore, c.Derivazioni);
        TC_CALCOLA1 calcola;
        EXPECT_EQ(calcola.Calcola(c, impianto, archivio, calcolo2, code), 0);
        return c.ComponiRecord();
    };

    const auto anelliSenzaLog = anelli();
    const auto standardSenzaLog = standard();
    ApriLog();
    EXPECT_EQ(anelli(), anelliSenzaLog);
    EXPECT_EQ(standard(), standardSenzaLog);
    EXPECT_FALSE(FileLog().empty());

    ApriLog();
    LogParziali->Sospendi();
    EXPECT_EQ(anelli(), anelliSenzaLog);
    EXPECT_EQ(standard(), standardSenzaLog);
    EXPECT_TRUE(LogParziali->Ripristina());
    EXPECT_TRUE(FileLog().empty());
}

// The ring valve of the nine-position types names KV1 before KV2. One P004 of 300 W, valve 8,
// LEQ 3 m, on type E at DPI 10000 (the working is in DimensionaAnelloTest.cpp): 25.80 l/h;
// at position 2, 1/2.45² = 0.166597 and 1/2.61² = 0.146798 make 0.313395, KV = sqrt(3.190863)
// = 1.786299 and DPVALV = (2.579526/1.786299)² × 0.992427 = 2.07.
// An emitter whose mean temperature is the room's writes its rule: plant 28/10 (TMEDIA 23,
// MM 456.49, KOR 0.999055), a P004 of 100 W with valve 7 in a room at 26 °C on type G at DPI
// 10000: 8.60 l/h, DI 10, the presetting climbs to 9 (DPTOT 9.02), the rebalancing gives
// Q' = 314.86 l/h; Tmed = 28 - 100 / (2 × 1 × 314.86 × 4.187/3.6) = 28 - 0.14 = 27.86, less
// than 2 below Ting: Tmed = 26, the room's temperature.
TEST_F(LogCollettori, RingValveAndEmitterRuleLines) {
    ApriLog();
    const ValoriCalcolo valori = CalcolaValoriCalcolo(impianto, calcolo2);
    const TubiDerivazioni tubi;
    DerivazioneAnello p004;
    p004.CodiceCorpo = "P004";
    p004.QnCorpo = 460;
    p004.EsponenteCorpo = 1.30;
    p004.LeqCorpo = 2.5;
    p004.TemperaturaAmbiente = 20;
    p004.Potenza = 300;
    p004.Valvola = 8;
    RecAnello anello;
    anello.Lunghezza = 3;
    std::vector<DerivazioneAnello> corpi{p004};
    const DimensionaAnello e(valori, tubi.VociMateriale('R'), calcolo2, 'E', 10000, false);
    ASSERT_TRUE(e.Dimensiona(anello, corpi));

    DatiImpianto freddo = impianto;
    freddo.TMandata = 28;
    const ValoriCalcolo valoriFreddo = CalcolaValoriCalcolo(freddo, calcolo2);
    p004.Potenza = 100;
    p004.Valvola = 7;
    p004.TemperaturaAmbiente = 26;
    corpi = {p004};
    const DimensionaAnello g(valoriFreddo, tubi.VociMateriale('R'), calcolo2, 'G', 10000, false);
    EXPECT_FALSE(g.Dimensiona(anello, corpi));

    const auto file = FileLog();
    const auto righe = RigheLog(std::string(file.begin(), file.end()));
    const auto posizione2 = std::find(righe.begin(), righe.end(), " Incrementa(I_TAB_VALV) =  2");
    ASSERT_NE(posizione2, righe.end());
    const std::vector<std::string> valvola{
        " Incrementa(I_TAB_VALV) =  2",
        "",
        " KV = sqrt(1/(1/sqr(KV1)+1/sqr(KV2))) = ",
        "    = sqrt(1/(1/sqr(2.45)+1/sqr(2.61))) = ",
        "    = sqrt(1/(0.17+0.15)) = ",
        "    = sqrt(1/0.31) = ",
        "    = sqrt(3.19) = ",
        "    = 1.786",
        "",
        " DPVALV = sqr(PORTATA_DE/10/KV)*KOR =",
        "        = sqr(25.80/10/1.79)*0.99 =",
        "        = sqr(1.44)*0.99 =",
        "        = 2.07 mm c.a.",
    };
    ASSERT_GE(righe.end() - posizione2, static_cast<std::ptrdiff_t>(valvola.size()));
    EXPECT_EQ(std::vector<std::string>(posizione2, posizione2 + std::ssize(valvola)), valvola);

    const std::vector<std::string> regola{
        " Ting=TM= 28.00",
        " rapporto alimentazione=1.00",
        " Tmed=Ting - (POTENZA_DE/(2*rapporto_alimentazione*PORTATA_AN*4.187/3.6))= ",
        "     =27.86",
        " (Ting-Tmed)<2",
        "     =26.00",
        "****************** VINCOLO INSODDISFATTO",
        "Tmed<=TA",
    };
    ASSERT_GE(righe.size(), regola.size());
    EXPECT_EQ(std::vector<std::string>(righe.end() - std::ssize(regola), righe.end()), regola);
}
