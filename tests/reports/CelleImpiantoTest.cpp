// Every printed cell of the plant report's tables in both unit systems, from one hand-worked
// plant: the summary's rows (label, unit, value and the chosen boiler and pump beside them), the
// manifold table and the pipe-run table.
//
// Display factors: TECNICO kcal/h = W x 0.85984523, pressures in mm c.a. as stored, heads in m
// as stored; INTERNAZIONALE W as stored, kPa = mm c.a. / 101.972, head kPa = m / 0.101972.
#include "CelleStampate.h"
#include "ImpiantoStampa.h"

#include <gtest/gtest.h>

namespace {

class CelleImpianto : public ImpiantoStampa {
protected:
    // A plant whose values take every integer place of the masks they are printed by, wherever
    // the value then still fits its cell, so that a mask one place short shows stars; and digits
    // in every decimal place.
    void SetUp() override {
        ImpiantoStampa::SetUp();
        ScriviArchivio("CA", [](RecAltroMat& r) { r.SetPotenzaNominale(2500000); });
        ScriviArchivio("PO", [](RecAltroMat& r) {
            r.SetPortata(654321.2);
            r.SetPrevalenza(123.46);
        });
        // The second manifold, at the last node: every value cell of its row holds a number.
        ComponenteSchema& c = *schema.Nodi.back()->Componenti[0];
        c.PerditaTotale = 123456;
        c.PerditaCircuito = 98765.4;
        c.KvRichiesto = 12.347;
        c.PortataPreregolazione = 12.75;
        // The first pipe run's lengths fill "####.#".
        Tronchi->LeggiTronco(0);
        Tronchi->RecTronco.Leq = 1234.5;
        Tronchi->RecTronco.AltreLeq = 9876.5;
        Tronchi->ScriviTronco(0);
        Registra();
        CambiaImpianto([](DatiImpianto& d) {
            d.TMandata = 105;
            d.SaltoTermico = 100;
            d.PotCollettori = 1234567.4;
            d.UltFabbisogni = 1500000;
            d.Aumento = 12;
            d.PotNetta = 2345678;
            d.LeqPrincipale = 12345.6;
            d.MaterialePrincipale = 'A';
            d.DIPrincipale = 54321.2;
            d.AcquaCaldaia = 1000000;
            d.AcquaTubi = 200000.4;
            d.AcquaCorpi = 34566.9;
            d.AcquaUlteriore = 7654321;
            d.AcquaTotale = 8888888.4;
            d.AltezzaIdrostatica = 32.46;
            d.PressioneValvola = 7654321.4;
            d.VolVaso = 350;
            d.PortataComplessiva = 3456789;
            d.UltPortata = 4567890;
            d.DpPrincipale = 12345.6;
            d.DpColSfav = 98765.4;
            d.UltPerdite = 150;
            d.PortataElettropompa = 123456.7;
            d.PrevalenzaElettropompa = 123.456;
        });
    }

    // The plant report's rows in the unit system.
    std::vector<RigaStampata> Righe(std::uint8_t sistema) {
        Edificio->DatiEdificio.SistemaUnita = sistema;
        ImpostaFattoriUnita(sistema);
        TformDlgStampa dlg(metrics, 2);
        return RigheStampate(StampaRiepilogo(dlg));
    }
};

// The summary: label, unit and value of each row; an entry without a label is the next cell of
// the row above (the boiler and the pump of the archives, and their captions).
const std::vector<ColonnaStampata> kRiepilogo = {
    {"temperatura di mandata", {"°C", "°C"}, "###", {"105", "105"}},
    {"salto termico di progetto", {"K", "K"}, "###", {"100", "100"}},
    // 1234567.4 W x 0.85984523 = 1061536.89 kcal/h.
    {"potenza complessiva collettori", {"kcal/h", "W"}, "#######", {"1061537", "1234567"}},
    // 1500000 W x 0.85984523 = 1289767.85 kcal/h.
    {"ulteriori fabbisogni termici", {"kcal/h", "W"}, "#######", {"1289768", "1500000"}},
    // A percentage (a byte, it cannot fill its mask): no factor.
    {"incremento per intermittenza", {"%", "%"}, "#######", {"12", "12"}},
    // 2345678 W x 0.85984523 = 2016920.04 kcal/h; the archive's boiler 2500000 W x 0.85984523 =
    // 2149613.08 kcal/h.
    {"POTENZA NETTA NECESSARIA", {"kcal/h", "W"}, "#######", {"2016920", "2345678"}},
    {"", {"", ""}, "#######", {"2149613", "2500000"}},
    {"", {"", ""}, "", {"GENERATORE  CA001", "GENERATORE  CA001"}},
    {"lunghezza equivalente tubazione principale", {"m", "m"}, "#####.#", {"12345.6", "12345.6"}},
    {"tubazione principale in ACCIAIO", {"mm", "mm"}, "#####.#", {"54321.2", "54321.2"}},
    // 1000000 + 200000.4 + 34566.9 = 1234567.3 l.
    {"contenuto d'acqua (caldaia+tubi+corpi scaldanti)",
     {"l", "l"},
     "#######",
     {"1234567", "1234567"}},
    {"ulteriori contenuti", {"l", "l"}, "#######", {"7654321", "7654321"}},
    {"CONTENUTO D'ACQUA TOTALE", {"l", "l"}, "#######", {"8888888", "8888888"}},
    // The height feeds the vessel's pre-charge too, whose cell could not hold both parts full.
    {"altezza idrostatica", {"m", "m"}, "#######.#", {"32.5", "32.5"}},
    {"pressione taratura valvola sicurezza",
     {"bar", "bar"},
     "#######.#",
     {"7654321.4", "7654321.4"}},
    // 350 l over a pre-charge of 32.46 m / 10 = 3.246 bar.
    {"VOLUME VASO CHIUSO", {"l/bar", "l/bar"}, "######.#", {"350.0/3.2", "350.0/3.2"}},
    {"portata complessiva collettori", {"l/h", "l/h"}, "#######", {"3456789", "3456789"}},
    {"ulteriori portate", {"l/h", "l/h"}, "#######", {"4567890", "4567890"}},
    // 12345.6 mm / 101.972 = 121.069 kPa; 98765.4 / 101.972 = 968.554; 150 / 101.972 = 1.471.
    {"perdita carico generatore-tubazione principale",
     {"mm c.a", "kPa"},
     "#####.#|####.##",
     {"12345.6", "121.07"}},
    {"perdita di carico circuito sfavorito",
     {"mm c.a", "kPa"},
     "#####.#|####.##",
     {"98765.4", "968.55"}},
    {"ulteriori perdite di carico", {"mm c.a", "kPa"}, "#####.#|####.##", {"150.0", "1.47"}},
    // Pump flows in m³/h, not converted: the required one and the archive pump's.
    {"PORTATA", {"m³/h", "m³/h"}, "######.#", {"123456.7", "123456.7"}},
    {"", {"", ""}, "######.#", {"654321.2", "654321.2"}},
    {"", {"", ""}, "", {"ELETTROPOMPA", "ELETTROPOMPA"}},
    // Heads: 123.456 m / 0.101972 = 1210.685 kPa; the archive's pump 123.46 m / 0.101972 =
    // 1210.725 kPa.
    {"PREVALENZA", {"m.c.a.", "kPa"}, "#####.#|####.##", {"123.5", "1210.69"}},
    {"", {"", ""}, "#####.#|####.##", {"123.5", "1210.72"}},
    {"", {"", ""}, "", {"PO001", "PO001"}},
};

TEST_F(CelleImpianto, SummaryRows) {
    for (const std::uint8_t s : {kTecnico, kInternazionale})
        ControllaRighe(Righe(s), kRiepilogo, s);
}

// The manifold table. Row 1, the most disadvantaged manifold (node 1 after renumbering): 1002.71
// l/h, 11630 W x 0.85984523 = 10000.0 kcal/h, DpCT 2500 mm / 101.972 = 24.517 kPa with the mark
// of its fully open valve, no DpV nor Kv, setting 4 shown as "A".
const std::vector<ColonnaStampata> kNodi1 = {
    {"Nodo", {" ", " "}, "@#", {"01", "01"}},
    {"nrCT", {" ", " "}, "@##", {"001", "001"}},
    {"Portata", {"(l/h)", "(l/h)"}, "####", {"1003", "1003"}},
    {"Potenza", {"(kcal/h)", "(W)"}, "#####", {"10000", "11630"}},
    {"DpCT", {"(mm c.a.)", "(kPa)"}, "######|####.##", {"2500*", "24.52*"}},
    {"DpV", {"(mm c.a.)", "(kPa)"}, "######|####.##", {"---", "---"}},
    {"kv", {"bil", "bil"}, "##.##", {"---", "---"}},
    {"reg", {"bil", "bil"}, "##.##", {"A", "A"}},
};

// Row 2 (node 4): 244.21 l/h; 2840.4 W x 0.85984523 = 2442.30 kcal/h; DpCT 123456 mm fills the
// technical mask, / 101.972 = 1210.685 kPa fills the other; DpV 98765.4 mm / 101.972 = 968.554
// kPa; Kv 12.347 and the setting 12.75 by "##.##".
const std::vector<ColonnaStampata> kNodi2 =
    ConRiga(kNodi1, {"04", "002", "244", "2442", "123456", "98765", "12.35", "12.75"},
            {"04", "002", "244", "2840", "1210.69", "968.55", "12.35", "12.75"});

TEST_F(CelleImpianto, ManifoldTable) {
    for (const std::uint8_t s : {kTecnico, kInternazionale}) {
        const std::vector<RigaStampata> righe = Righe(s);
        ControllaColonne(righe, kNodi1, s);
        ControllaColonne(righe, kNodi2, s);
    }
}

// The pipe-run table; lengths keep the blanks of "####.#" (runs of blanks made one), Kv, inner
// diameter and flow are right-aligned in 2, 3 and 4 places, the pressure drop keeps its mask's.
// Run 1, generator to node 1: 1234.5 m + 9876.5 m, copper, 18 mm, 1246.92 l/h, 3456.7 mm c.a.
// (TECNICO by "######"), / 101.972 = 33.899 kPa (written with 2 decimals, then by "####.##").
const std::vector<ColonnaStampata> kTronchi1 = {
    {"Nodi", {" ", " "}, "@#", {"00-01", "00-01"}},
    {"Leq", {"(m)", "(m)"}, "####.#", {"1234.5 + 9876.5", "1234.5 + 9876.5"}},
    {"Kv", {" ", " "}, "##.##", {"0.00", "0.00"}},
    {"M", {" ", " "}, "", {"R", "R"}},
    {"Di", {"(mm)", "(mm)"}, "###", {" 18", " 18"}},
    {"Portata", {"(l/h)", "(l/h)"}, "####", {"1247", "1247"}},
    {"Dp", {"(mm.c.a.)", "(kPa)"}, "######|####.##", {"  3457", "  33.90"}},
};

// Run 3, node 2 to node 3: 6 m, polyethylene, its Kv 2.5, 14 mm, 244.21 l/h, 512.25 mm c.a.,
// / 101.972 = 5.023 kPa.
const std::vector<ColonnaStampata> kTronchi3 =
    ConRiga(kTronchi1, {"02-03", " 6.0", "2.50", "P", " 14", " 244", "   512"},
            {"02-03", " 6.0", "2.50", "P", " 14", " 244", "   5.02"});

TEST_F(CelleImpianto, PipeRunTable) {
    for (const std::uint8_t s : {kTecnico, kInternazionale}) {
        const std::vector<RigaStampata> righe = Righe(s);
        ControllaColonne(righe, kTronchi1, s);
        ControllaColonne(righe, kTronchi3, s);
    }
}

} // namespace
