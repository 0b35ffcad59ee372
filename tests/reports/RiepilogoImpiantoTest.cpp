// The plant summary page on the recording.
#include "ImpiantoStampa.h"

#include "model/Avvisi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Riepilogo = ImpiantoStampa;

bool Contiene(const std::vector<std::string>& testi, const std::string& t) {
    return std::find(testi.begin(), testi.end(), t) != testi.end();
}

// The texts of the summary table: those printed before the schematic's generator label.
std::vector<std::string> TestiRiepilogo(const platform::ReportDocument& d) {
    std::vector<std::string> t = Testi(d.pages.front());
    t.erase(std::find(t.begin(), t.end(), "G"), t.end());
    return t;
}

TEST_F(Riepilogo, LabelsUnitsAndMasksInBothSystems) {
    struct Caso {
        std::uint8_t sistema;
        std::vector<std::string> presenti;
        std::vector<std::string> assenti;
    };
    // SI: 3000 mm / 101.972 = 29.42 kPa, head 4.35 m / 0.101972 = 42.66 kPa.
    // Technical: 16467 W x 0.85984523 = 14159 kcal/h, drops in mm with one decimal.
    const Caso casi[] = {
        {1,
         {"IMPIANTO 001",
          "Villetta di prova",
          "temperatura di mandata",
          "°C",
          "70",
          "POTENZA NETTA NECESSARIA",
          "W",
          "16467",
          "24000",
          "GENERATORE  CA001",
          "tubazione principale in RAME",
          "CONTENUTO D'ACQUA TOTALE",
          "95",
          "35.0/2.5",
          "perdita di carico circuito sfavorito",
          "kPa",
          "29.42",
          "11.77",
          "1.47",
          "PORTATA",
          "m³/h",
          "PREVALENZA",
          "42.66",
          "ELETTROPOMPA",
          "PO001",
          "1.6",
          "39.23"},
         {"kcal/h", "mm c.a", "m.c.a."}},
        {0,
         {"kcal/h", "14159", "20636", "mm c.a", "3000.0", "1200.0", "150.0", "m.c.a.", "4.3", "4.0",
          "35.0/2.5"},
         {"W", "kPa"}},
    };
    Registra();
    for (const Caso& c : casi) {
        Edificio->DatiEdificio.SistemaUnita = c.sistema;
        ImpostaFattoriUnita(c.sistema);
        TformDlgStampa dlg(metrics, 2);
        const std::vector<std::string> t = TestiRiepilogo(StampaRiepilogo(dlg));
        for (const std::string& s : c.presenti) EXPECT_TRUE(Contiene(t, s)) << s;
        for (const std::string& s : c.assenti) EXPECT_FALSE(Contiene(t, s)) << s;
    }
}

// Values large enough that a conversion factor wrong in its fifth digit changes the text.
// Power 1,234,567 W: × 0.85984523 = 1,061,536.55 kcal/h (0.85985523 would give 1,061,548.9).
// Disadvantaged circuit 98,765 mm c.a.: / 101.972 = 968.55 kPa (101.982: 968.46).
// Head 123.456 m: / 0.101972 = 1210.69 kPa (0.101982: 1210.57).
TEST_F(Riepilogo, LargeValuesShowEveryDigitOfTheConversion) {
    struct Caso {
        std::uint8_t sistema;
        std::vector<std::string> presenti;
    };
    const Caso casi[] = {
        {1, {"1234567", "968.55", "1210.69"}},
        {0, {"1061537", "98765.0", "123.5"}},
    };
    Registra();
    CambiaImpianto([](DatiImpianto& d) {
        d.PotNetta = 1234567;
        d.DpColSfav = 98765;
        d.PrevalenzaElettropompa = 123.456;
    });
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(c.sistema));
        Edificio->DatiEdificio.SistemaUnita = c.sistema;
        ImpostaFattoriUnita(c.sistema);
        TformDlgStampa dlg(metrics, 2);
        const std::vector<std::string> t = TestiRiepilogo(StampaRiepilogo(dlg));
        for (const std::string& s : c.presenti) EXPECT_TRUE(Contiene(t, s)) << s;
    }
}

TEST_F(Riepilogo, TitleOfPlantThree) {
    Registra();
    CambiaImpianto([](DatiImpianto& d) { d.NumeroImpianto = 3; });
    TformDlgStampa dlg(metrics, 2);
    EXPECT_EQ(TestiRiepilogo(StampaRiepilogo(dlg)).front(), "IMPIANTO 003");
}

// A pump of the archive shows its flow and head beside the required ones; any other pump code
// leaves those cells empty, and a code the archive lacks shows no message.
TEST_F(Riepilogo, PumpAndBoilerCodes) {
    struct Caso {
        std::string pompa, caldaia;
        bool elettropompa, valoriPompa, valoreCaldaia;
    };
    const Caso casi[] = {{"PO001", "CA001", true, true, true},
                         {"int.", "", false, false, false},
                         {"PO009", "CA007", true, false, false},
                         {"", "XX1", false, false, false}};
    Registra();
    for (const Caso& c : casi) {
        CambiaImpianto([&](DatiImpianto& d) {
            d.CodicePompa = c.pompa;
            d.CodiceGeneratore = c.caldaia;
        });
        TformDlgStampa dlg(metrics, 2);
        const std::vector<std::string> t = TestiRiepilogo(StampaRiepilogo(dlg));
        EXPECT_EQ(Contiene(t, "ELETTROPOMPA"), c.elettropompa) << c.pompa;
        EXPECT_EQ(Contiene(t, "1.6"), c.valoriPompa) << c.pompa;
        EXPECT_EQ(Contiene(t, "39.23"), c.valoriPompa) << c.pompa;
        EXPECT_EQ(Contiene(t, "24000"), c.valoreCaldaia) << c.caldaia;
        EXPECT_TRUE(Contiene(t, "GENERATORE  " + c.caldaia)) << c.caldaia;
        EXPECT_TRUE(PrendiAvvisi().empty()) << c.pompa;
    }
}

// Lines of the given pen width on a page.
std::size_t Linee(const platform::ReportPage& p, int spessore) {
    const auto linee = Operazioni(p, platform::OperationKind::Line);
    return static_cast<std::size_t>(std::count_if(
        linee.begin(), linee.end(), [&](const auto& o) { return o.pen.width == spessore; }));
}

// Draft, or a table line width of 0, leaves out the box lines and the emphasis boxes of the
// five key values; the next print has them again.
TEST_F(Riepilogo, DraftAndLineWidthZeroWithoutBoxes) {
    // One manifold: no tables below the summary; the schematic on a page of its own.
    schema.Nodi.back()->Componenti.clear();
    Registra();
    Configurazioni->Dati.DoveSchemaImpianto = 1;
    struct Caso {
        std::uint8_t bozza;
        std::int32_t spessore;
        bool righe;
    };
    const Caso casi[] = {{1, 3, false}, {0, 3, true}, {0, 0, false}, {0, 3, true}};
    for (const Caso& c : casi) {
        TformDlgStampa dlg(metrics, 2);
        dlg.Opzioni.Bozza = c.bozza;
        dlg.Opzioni.SpessoreTabella = c.spessore;
        const platform::ReportDocument d = StampaRiepilogo(dlg);
        ASSERT_EQ(d.pages.size(), 2u);
        EXPECT_EQ(Linee(d.pages[0], 6), c.righe ? 20u : 0u) << int(c.bozza) << c.spessore;
        EXPECT_EQ(Linee(d.pages[0], 3) > 0, c.righe) << int(c.bozza) << c.spessore;
    }
}

// The schematic on a landscape page of its own, and portrait again after it, also when the
// drawing fails.
TEST_F(Riepilogo, LandscapeSchematicPage) {
    Registra();
    Configurazioni->Dati.DoveSchemaImpianto = 2;
    {
        TformDlgStampa dlg(metrics, 2);
        const platform::ReportDocument d = StampaRiepilogo(dlg, true);
        ASSERT_EQ(d.pages.size(), 3u);
        EXPECT_EQ(d.pages[0].orientation, platform::Orientation::Portrait);
        EXPECT_EQ(d.pages[1].orientation, platform::Orientation::Landscape);
        EXPECT_EQ(d.pages[2].orientation, platform::Orientation::Portrait);
        // The schematic without its frame, with its labels and node numbers.
        const std::vector<std::string> t = Testi(d.pages[1]);
        EXPECT_TRUE(Contiene(t, "G"));
        EXPECT_TRUE(Contiene(t, "04"));
        EXPECT_FALSE(Contiene(Testi(d.pages[0]), "G"));
    }
    // The second reading of the schematic, for its own page, fails.
    int letture = 0;
    TC_SCHEMA_BASE::SchemaImpiantoCorrente = [&] {
        TC_SCHEMA_BASE::PosizioneSchema p{Impianto->FileSCI(), 0};
        if (++letture == 2) p.Offset = 1;
        return p;
    };
    TformDlgStampa dlg(metrics, 2);
    platform::ReportRecorder r(strette);
    dlg.ImpostaPagina(r, nullptr);
    r.Start();
    EXPECT_THROW(StampaImpianto(*Impianto).Stampa(r, false), platform::IoError);
    TC_SCHEMA_BASE::SchemaImpiantoCorrente = nullptr;
    EXPECT_EQ(letture, 2);
    EXPECT_EQ(r.NextOrientation(), platform::Orientation::Portrait);
}

// A print leaves the working window's plant, manifold, pipe run and selection as they were.
TEST_F(Riepilogo, CurrentRecordsUnchangedAfterARun) {
    Registra();
    Collettore->Leggi(1);
    Tronchi->LeggiTronco(2);
    const DatiCollettore collettore = Collettore->DatiCollettore;
    const RecTronco tronco = Tronchi->RecTronco;
    DerivazioneCorrente = 2;
    AnelloCorrente = 1;
    TformDlgStampa dlg(metrics, 2);
    StampaRiepilogo(dlg);
    EXPECT_EQ(ImpiantoCorrente, 1);
    EXPECT_EQ(Collettore->DatiCollettore.ToBytes(), collettore.ToBytes());
    EXPECT_EQ(Tronchi->RecTronco.ToBytes(), tronco.ToBytes());
    EXPECT_EQ(DerivazioneCorrente, 2);
    EXPECT_EQ(AnelloCorrente, 1);
}

} // namespace
