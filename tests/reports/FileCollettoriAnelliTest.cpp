// The work file of the ring-manifold report: the block of a ring manifold line by line in
// both unit systems, and the lines read back, also with more rings than a page shows.
#include "LavoroCollettori.h"
#include "calc/CalcolaAnello.h"
#include "model/ColAnello.h"
#include "reports/LettoreCollettori.h"

#include <gtest/gtest.h>

namespace {

class FileAnelli : public LavoroCollettori {
protected:
    // A calculated ring manifold: ring 1 of a sectional radiator, a panel radiator and a fan
    // coil, ring 2 of one sectional radiator.
    static void ColAnelloCalcolato() {
        ::ColAnello->NuovoCollettore(4, 3, 1);
        ::DatiColAnello& h = ::ColAnello->DatiColAnello;
        h.NumeroNodo = 3;
        h.TipoCollettore = 'E';
        h.VersoAlimentazione = 'O';
        h.ValvolaNodo = 60;
        h.MaterialeNodo = 'R';
        h.LeqNodo = 9;
        h.DiametroNodo = 14;
        h.PerditaNodo = 3014.2;
        h.Codice = "AN1";
        h.Descrizione = "Alloggio";
        h.Dpi = 2500;
        h.Portata = 412.28;
        h.Potenza = 4300;
        ::ColAnello->AggiungiAnello();
        auto& anelli = ::ColAnello->Anelli;
        anelli[0].Image.SetShortString(35, 2, " A");
        anelli[0].TestoAnello = "Zona giorno";
        anelli[0].Diametro = 12;
        anelli[0].Potenza = 3100;
        anelli[0].Portata = 268.09;
        anelli[0].Lunghezza = 26.5;
        anelli[0].SaltoTermicoEffettivo = 9.94;
        anelli[0].Taratura = " 4 ";
        anelli[1].TestoAnello = "Zona notte";
        anelli[1].Diametro = 0;
        anelli[1].Potenza = 1200;
        anelli[1].Portata = 144.19;
        anelli[1].Lunghezza = 22.5;
        anelli[1].Taratura = " 2 ";
        auto& r1 = ::ColAnello->Derivazioni[0];
        r1.resize(3);
        Derivazione(r1[0], "1", "Soggiorno", "E001", 8, 1200, 1701.2, 70);
        r1[0].Elementi = 14;
        r1[0].LunghezzaCorpo = 1120;
        Derivazione(r1[1], " B ", "Cucina", "P004", 8, 900, 230, 66.154);
        r1[1].LunghezzaCorpo = 1000;
        Derivazione(r1[2], "3", "Bagno", "V002", 9, 1000, 1923.97, 63.255);
        auto& r2 = ::ColAnello->Derivazioni[1];
        r2.resize(1);
        Derivazione(r2[0], "", "Camera", "E010", 7, 700, 1073.6, 67.02);
        r2[0].Elementi = 22;
        r2[0].LunghezzaCorpo = 990;
    }

    static void Derivazione(DerivazioneAnello& d, const char* codice, const char* nome,
                            const char* corpo, std::uint8_t valvola, double potenza,
                            double nominale, double ingresso) {
        d.Etichetta = codice;
        d.Descrizione = nome;
        d.CodiceCorpo = corpo;
        d.TipoCorpo = static_cast<std::uint8_t>(TipoCorpoDaCodice(corpo));
        d.QnCorpo = QnArchivio(corpo);
        d.Valvola = valvola;
        d.TemperaturaAmbiente = 20;
        d.Potenza = potenza;
        d.PotenzaNominale = nominale;
        d.TemperaturaIngresso = ingresso;
    }

    static std::vector<std::string> BloccoAnelli(bool materiali = false) {
        const CollettoreTubiCalcolo tubi(*Calcolo2);
        std::optional<TC_CREADST> generatore;
        if (materiali) {
            generatore.emplace();
            GeneratoreDistinta = &*generatore;
        }
        FileCollettori file(tubi, materiali);
        file.ScriviCollettoreAnelli(7, 0, 0.0);
        GeneratoreDistinta = nullptr;
        return file.Righe();
    }
};

std::vector<std::string> Da(const std::vector<std::string>& v, std::size_t da) {
    return {v.begin() + static_cast<std::ptrdiff_t>(da), v.end()};
}

} // namespace

TEST_F(FileAnelli, BlockOfARingManifoldInSiUnits) {
    ::Impianto->DatiImpianto.Bilanciamento = 0;
    ColAnelloCalcolato();
    const std::vector<std::string> b = BloccoAnelli();
    ASSERT_EQ(b.size(), 25u + 2 * 5 + 4 * 4);
    EXPECT_EQ(b[1], "W");
    EXPECT_EQ(b[24], " 2"); // the ring count
    const std::vector<std::string> atteso = {
        // Ring blocks in ring order: branch count, code without blanks, description, size
        // label (or "0"), then power, flow, length and presetting.
        " 3",
        "A",
        "Zona giorno",
        "14/12    ",
        "3100 268 26.5  4 ",
        " 1",
        "",
        "Zona notte",
        "0",
        "1200 144 22.5  2 ",
        // Ring 1's branches, then ring 2's: the inlet temperature with 2 decimals.
        "1",
        "Soggiorno",
        "20.0 1200 E001 8 1701 14 1120 70.00",
        "14 500/80",
        // Panel: stored output 460 W for 230 W required, clamped to 99.
        "B",
        "Cucina",
        "20.0 900 P004 8 230 99 1000 66.15",
        "P11 300x1000",
        // Fan coil: the ring's effective temperature drop.
        "3",
        "Bagno",
        "20.0 1000 V002 9 1924 9.9    0 63.26",
        "VC-M 2",
        "",
        "Camera",
        "20.0 700 E010 7 1074 22  990 67.02",
        "22B2 600",
    };
    EXPECT_EQ(Da(b, 25), atteso);
}

TEST_F(FileAnelli, TechnicalUnitsForRingsAndBranches) {
    Unita(0);
    ColAnelloCalcolato();
    const std::vector<std::string> b = BloccoAnelli();
    EXPECT_EQ(b[1], "kcal/h");
    EXPECT_EQ(b[7], "mm c.a.");
    // 3100 W x 0.85984523 = 2665.52; flows and lengths as they are.
    EXPECT_EQ(b[29], "2666 268 26.5  4 ");
    // 1200 W = 1031.8 kcal/h, 1701.2 W = 1462.8.
    EXPECT_EQ(b[37], "20.0 1032 E001 8 1463 14 1120 70.00");
}

TEST_F(FileAnelli, MaterialsEndWithTheMarkAndAreReadBack) {
    Edificio->DatiEdificio.TipoImpianto = 1;
    ColAnelloCalcolato();
    const std::vector<std::string> b = BloccoAnelli(true);
    EXPECT_EQ(b.back(), "$");
    EXPECT_EQ((b.size() - 25 - 10 - 16 - 1) % 4, 0u);

    LettoreCollettori l(b);
    const BloccoCollettore letto = l.LeggiAnelli(true);
    ASSERT_EQ(letto.Anelli.size(), 2u);
    const AnelloStampa& a = letto.Anelli[0];
    EXPECT_EQ(a.Codice, "A");
    EXPECT_EQ(a.Descrizione, "Zona giorno");
    EXPECT_EQ(a.Misura, "14/12    ");
    EXPECT_EQ(a.Potenza, 3100);
    EXPECT_EQ(a.Portata, 268);
    EXPECT_EQ(a.Lunghezza, 26.5);
    EXPECT_EQ(a.Taratura, " 4 ");
    ASSERT_EQ(a.Derivazioni.size(), 3u);
    EXPECT_EQ(a.Derivazioni[1].Codice, "B");
    EXPECT_EQ(a.Derivazioni[1].CodiceCorpo, "P004");
    EXPECT_EQ(a.Derivazioni[1].Terzo, 99);
    EXPECT_EQ(a.Derivazioni[1].TemperaturaIngresso, 66.15);
    EXPECT_EQ(a.Derivazioni[2].Valvola, 9);
    EXPECT_EQ(a.Derivazioni[2].Terzo, 9.9);
    EXPECT_EQ(letto.Anelli[1].Derivazioni.at(0).Sigla, "22B2 600");
    EXPECT_EQ(letto.Materiali.size(), (b.size() - 25 - 10 - 16 - 1) / 4);
}

TEST_F(FileAnelli, MoreRingsThanAPageShowsAreReadInStep) {
    // A block claiming 12 rings, the last of 9 branches, then a second block: every line of
    // the first is consumed, so the second is read as written.
    ColAnelloCalcolato();
    std::vector<std::string> righe = BloccoAnelli();
    std::vector<std::string> grande(righe.begin(), righe.begin() + 24);
    grande.push_back("12");
    for (int i = 1; i <= 12; ++i) {
        grande.push_back(i == 12 ? " 9" : " 0");
        grande.insert(grande.end(), {"", "Anello", "0", "100 10 1.0  1 "});
    }
    for (int j = 0; j < 9; ++j)
        grande.insert(grande.end(),
                      {"", "Locale", "20.0 100 E001 8 100  5  400 70.00", "5 500/80"});
    grande.insert(grande.end(), righe.begin(), righe.end());
    LettoreCollettori l(grande);
    const BloccoCollettore primo = l.LeggiAnelli(false);
    EXPECT_EQ(primo.Anelli.size(), 12u);
    EXPECT_EQ(primo.Anelli[11].Derivazioni.size(), 9u);
    const BloccoCollettore secondo = l.LeggiAnelli(false);
    ASSERT_EQ(secondo.Anelli.size(), 2u);
    EXPECT_EQ(secondo.Anelli[1].Descrizione, "Zona notte");
    EXPECT_THROW(l.LeggiAnelli(false), platform::IoError);
}

TEST_F(FileAnelli, RingSizesUnknownEmittersAndTheStoredPanelOutput) {
    ColAnelloCalcolato();
    ::ColAnello->Derivazioni[0][0].CodiceCorpo = "E999";
    ::ColAnello->Derivazioni[0][1].CodiceCorpo = "";
    const CollettoreTubiCalcolo tubi(*Calcolo2);
    std::vector<std::string> etichette;
    for (char m : {'R', 'P', 'M'}) {
        SCOPED_TRACE(m);
        ::Impianto->DatiImpianto.MaterialeDerivazioni = m;
        const std::vector<std::string> b = BloccoAnelli();
        // The same label as a standard branch of that diameter.
        EXPECT_EQ(b[28], tubi.NomeTubo(m, 12));
        etichette.push_back(b[28]);
        EXPECT_EQ(b[38], "");
        EXPECT_EQ(b[42], "");
        EXPECT_EQ(b[37], "20.0 1200 E999 8 1701 14 1120 70.00");
    }
    // A panel's oversize against the output the calculation stored, not the archive's of
    // today (460 W): 345 W for 230 W required is +50 %.
    ::ColAnello->Derivazioni[0][1].CodiceCorpo = "P004";
    ::ColAnello->Derivazioni[0][1].QnCorpo = 345;
    EXPECT_EQ(BloccoAnelli()[41], "20.0 900 P004 8 230 50 1000 66.15");
    // Three tables, three labels.
    EXPECT_NE(etichette[0], etichette[1]);
    EXPECT_NE(etichette[1], etichette[2]);
}

// A ring manifold whose calculation stopped (Dpi refused) after a good one: its code takes the
// flow's line, and the reader keeps none of the results the records still hold.
TEST_F(FileAnelli, AStoppedCalculationWritesItsCodeAndIsReadWithoutResults) {
    ColAnelloCalcolato();
    ::ColAnello->DatiColAnello.CodiceErrore = TC_CALCOLA_ANE::ErroreDpi;
    const std::vector<std::string> righe = BloccoAnelli();
    const std::string codice = "E107"; // the number the page shows for the Dpi of a ring
    EXPECT_EQ(righe[21], "  24.52");   // the Dpi, which the page shows
    EXPECT_EQ(righe[22], codice);
    const BloccoCollettore b = LettoreCollettori(righe).LeggiAnelli(false);
    EXPECT_EQ(b.Errore, codice);
    EXPECT_EQ(b.Dpi, "  24.52");
    for (const std::string* s : {&b.Portata, &b.Potenza, &b.Diametro, &b.Perdita})
        EXPECT_EQ(*s, "");
    ASSERT_EQ(b.Anelli.size(), 2u);
    for (const AnelloStampa& a : b.Anelli) {
        EXPECT_EQ(a.Misura, "");
        EXPECT_EQ(a.Taratura, "");
    }
    // A sectional radiator's designation holds its element count; the others' do not.
    EXPECT_EQ(b.Anelli[0].Derivazioni.at(0).Sigla, "");
    EXPECT_EQ(b.Anelli[0].Derivazioni.at(1).Sigla, "P11 300x1000");

    // Calculated again: the flow and the results are read.
    ::ColAnello->DatiColAnello.CodiceErrore = 0;
    const BloccoCollettore c = LettoreCollettori(BloccoAnelli()).LeggiAnelli(false);
    EXPECT_EQ(c.Errore, "");
    EXPECT_EQ(c.Portata, "412");
    EXPECT_EQ(c.Anelli[0].Misura, "14/12    ");
}
