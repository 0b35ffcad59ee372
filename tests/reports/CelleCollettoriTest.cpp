// Every printed cell of the manifold reports' tables in both unit systems, from hand-worked
// manifolds written to the work file and printed from it: the head block, the branch table and
// the materials list of a standard manifold; the branch table and the ring table (RTF) of a
// ring manifold.
//
// Display factors: TECNICO kcal/h = W x 0.85984523, pressures in mm c.a. as stored;
// INTERNAZIONALE W as stored, kPa = mm c.a. / 101.972.
#include "CelleStampate.h"
#include "LavoroCollettori.h"
#include "MetricheStrette.h"
#include "PostiEstremi.h"
#include "model/ColAnello.h"
#include "platform/ReportRecorder.h"
#include "platform/ReportRtf.h"
#include "reports/DlgStampa.h"
#include "reports/LettoreCollettori.h"
#include "reports/StampaCollettori.h"
#include "reports/StampaCollettoriAnelli.h"

#include <gtest/gtest.h>

namespace {

class CelleCollettori : public LavoroCollettori {
protected:
    // The manifold of CollettoreCalcolato with values that show every decimal and conversion.
    static void RiempiCollettore() {
        CollettoreCalcolato();
        DatiCollettore& h = ::Collettore->DatiCollettore;
        h.LeqNodo = 12.26;
        h.PerditaNodo = 1234.56;
        auto& d = ::Collettore->Derivazioni;
        d[0].TemperaturaAmbiente = 18.46;
        d[0].Potenza = 1234.4;
        d[0].Lunghezza = 14.37;
        d[0].Portata = 86.3;
        d[2].TemperaturaAmbiente = 22.04;
        d[2].Potenza = 850.6;
        d[2].Portata = 73;
        d[2].SaltoTermicoEffettivo = 7.26;
    }

    // A ring manifold of one ring: a sectional radiator, a panel radiator and a fan coil.
    static void RiempiColAnello() {
        CollettoreAnelliProva c{'E', 'O', 61, 'R', 19.0, 4.0, {}};
        c.Anelli = {
            {14, 123.44, {{"E002", 14, 8, 0, 0}, {"P002", 0, 8, 0, 0}, {"V002", 0, 9, 0, 0}}}};
        Carica(c, 7, 1);
        RecAnello& a = ::ColAnello->Anelli[0];
        a.TestoAnello = "Zona giorno";
        a.Potenza = 1234567.4;
        a.Portata = 7654321.2;
        a.Taratura = "2.5";
        const auto ramo = [](DerivazioneAnello& d, const char* codice, const char* nome, double ta,
                             double potenza, double nominale, std::uint16_t lunghezza,
                             double ingresso) {
            d.Etichetta = codice;
            d.Descrizione = nome;
            d.TemperaturaAmbiente = ta;
            d.Potenza = potenza;
            d.PotenzaNominale = nominale;
            d.LunghezzaCorpo = lunghezza;
            d.TemperaturaIngresso = ingresso;
        };
        auto& d = ::ColAnello->Derivazioni[0];
        ramo(d[0], "1", "Soggiorno", 18.46, 1234.4, 1250, 1120, 69.87);
        ramo(d[1], "", "Cucina", 20, 900, 230, 1000, 66.13);
        ramo(d[2], "", "Bagno", 22.04, 850.6, 1250, 0, 64.02);
    }

    // A ring manifold of three rings of one sectional radiator each; ring k + 1 has the wide
    // figures of RiempiColAnello's ring, the others small ones.
    static void TreAnelli(std::size_t largo) {
        CollettoreAnelliProva c{'E', 'O', 61, 'R', 19.0, 4.0, {}};
        for (std::size_t a = 0; a < kRecordMisurati; ++a)
            c.Anelli.push_back({14, a == largo ? 123.44 : 5.0, {{"E002", 14, 8, 0, 0}}});
        Carica(c, 7, 1);
        for (std::size_t a = 0; a < kRecordMisurati; ++a) {
            RecAnello& r = ::ColAnello->Anelli[a];
            const bool grande = a == largo;
            r.TestoAnello = grande ? "Zona giorno" : "Bagno";
            r.Potenza = grande ? 1234567.4 : 1000;
            r.Portata = grande ? 7654321.2 : 100;
            r.Taratura = "2.5";
            DerivazioneAnello& d = ::ColAnello->Derivazioni[a][0];
            d.Descrizione = "Camera";
            d.TemperaturaAmbiente = 20;
            d.Potenza = 500;
        }
    }

    // The pages of one block of the work file.
    template <class Pagine>
    void Stampa(platform::Report& r, const std::vector<std::string>& righe, bool materiali) {
        LettoreCollettori file(righe);
        TformDlgStampa dlg(metrics, TformDlgStampa::VoceCollettori);
        dlg.ImpostaPagina(r, nullptr);
        r.Start();
        Pagine pagine(r, materiali);
        pagine.StampaPagine(file, 1);
        r.Finish();
    }

    std::vector<RigaStampata> Standard(std::uint8_t sistema, bool materiali = false) {
        Unita(sistema);
        RiempiCollettore();
        platform::ReportRecorder r(metrics);
        Stampa<StampaCollettori>(r, Blocco(materiali), materiali);
        return RigheStampate(r.Document());
    }

    static std::vector<std::string> BloccoAnelli() {
        const CollettoreTubiCalcolo tubi(*Calcolo2);
        FileCollettori file(tubi, false);
        file.ScriviCollettoreAnelli(7, 0, 0.0);
        return file.Righe();
    }

    std::vector<RigaStampata> Anelli(std::uint8_t sistema) {
        Unita(sistema);
        RiempiColAnello();
        platform::ReportRecorder r(metrics);
        Stampa<StampaCollettoriAnelli>(r, BloccoAnelli(), false);
        return RigheStampate(r.Document());
    }

    // RTF output draws no diagram: the ring table stands in its place.
    std::vector<RigaStampata> AnelliRtf(std::uint8_t sistema) {
        Unita(sistema);
        RiempiColAnello();
        platform::ReportRtf r(metrics);
        Stampa<StampaCollettoriAnelli>(r, BloccoAnelli(), false);
        return RigheRtf(r.Text());
    }

    MetricheStrette metrics;
};

// The head block: the node pipe's 12.26 m by one decimal; its drop 1234.56 mm c.a. by
// "######", / 101.972 = 12.107 kPa by "####.##"; the imposed 2000 mm c.a. = 19.613 kPa; 812.4
// l/h; 9500 W x 0.85984523 = 8168.53 kcal/h. Units as the block's labels 3, 8, 4 and 2.
TEST_F(CelleCollettori, HeadBlock) {
    const std::vector<std::vector<std::string>> testa[2] = {
        {{"IMPIANTO: 001", "NODO: 003", "Val:  60 ;    RegBil=  0.00"},
         {"Leq= 12.3 m", "", "Tubo di RAME", "di= 16.0", "Dpt=   1235 mm c.a.", ""},
         {"COLLETTORE: ", "007", "C1 Piano terra"},
         {"Componibile semplice da 3/4\"", "Verso alim:", "dal BASSO"},
         {"Diff. pressione imposta=   2000 mm c.a.", "", "Portata = 812", "l/h",
          "Potenza = ", "8169", "kcal/h"}},
        {{"IMPIANTO: 001", "NODO: 003", "Val:  60 ;    RegBil=  0.00"},
         {"Leq= 12.3 m", "", "Tubo di RAME", "di= 16.0", "Dpt=   12.11 kPa", ""},
         {"COLLETTORE: ", "007", "C1 Piano terra"},
         {"Componibile semplice da 3/4\"", "Verso alim:", "dal BASSO"},
         {"Diff. pressione imposta=   19.61 kPa", "", "Portata = 812", "l/h", "Potenza = ", "9500",
          "W"}},
    };
    for (const std::uint8_t s : {kTecnico, kInternazionale}) {
        SCOPED_TRACE(int(s));
        ControllaBlocco(Standard(s), testa[s]);
    }
}

// The branch table of a standard manifold. Branch 1, a sectional radiator: code 1 after its
// number; 18.46 °C; 1234.4 W x 0.85984523 = 1061.39 kcal/h; 14.37 m; valve 1; 86.3 l/h; 12 mm;
// nominal 1250 W x 0.85984523 = 1074.81 kcal/h; 9 elements; 720 mm; presetting 3.5.
const std::vector<ColonnaStampata> kDerivazioni = {
    {"Nr", {"", ""}, "@#", {"01-1", "01-1"}},
    {"Descrizione", {"", ""}, "", {"Soggiorno", "Soggiorno"}},
    {"ta", {"(°C)", "(°C)"}, "##.#", {"18.5", "18.5"}},
    {"potenza", {"(kcal/h)", "(W)"}, "####", {"1061", "1234"}},
    {"leq", {"(m)", "(m)"}, "##.#", {"14.4", "14.4"}},
    {"Cs", {" ", " "}, "", {"E001", "E001"}},
    {"Val", {" ", " "}, "##", {" 1", " 1"}},
    {"portata", {"(l/h)", "(l/h)"}, "###", {" 86", " 86"}},
    {"di", {"(mm)", "(mm)"}, "##", {"12", "12"}},
    {"PN", {"(kcal/h)", "(W)"}, "####", {"1075", "1250"}},
    {"Ne", {" ", " "}, "##", {" 9", " 9"}},
    {"lcs", {"(mm)", "(mm)"}, "####", {" 720", " 720"}},
    {"reg", {" ", " "}, "", {"3.5", "3.5"}},
};

// Branch 2, a panel radiator: no element count; 1000 W = 859.85 kcal/h; nominal 230 W = 197.76
// kcal/h; 1000 mm long.
const std::vector<ColonnaStampata> kPiastra = ConRiga(
    kDerivazioni,
    {"02-B", "Cucina", "20.0", " 860", "9.5", "P004", " 6", " 86", "10", " 198", "", "1000", "3.5"},
    {"02-B", "Cucina", "20.0", "1000", "9.5", "P004", " 6", " 86", "10", " 230", "", "1000",
     "3.5"});

// Branch 3, a fan coil: "dte=" and its temperature drop 7.26 K by one decimal in place of the
// nominal output and the element count; 850.6 W = 731.38 kcal/h; 73 l/h; no pipe size.
std::vector<ColonnaStampata> Ventilconvettore() {
    std::vector<ColonnaStampata> t = ConRiga(kDerivazioni,
                                             {"03-3", "Bagno", "22.0", " 731", "7.0", "V002", " 2",
                                              " 73", " 0", "dte=", "7.3", "", "3.5"},
                                             {"03-3", "Bagno", "22.0", " 851", "7.0", "V002", " 2",
                                              " 73", " 0", "dte=", "7.3", "", "3.5"});
    t[10].maschera = "#.#";
    return t;
}

TEST_F(CelleCollettori, BranchTable) {
    for (const std::uint8_t s : {kTecnico, kInternazionale}) {
        const std::vector<RigaStampata> righe = Standard(s);
        ControllaColonne(righe, kDerivazioni, s);
        ControllaColonne(righe, kPiastra, s);
        ControllaColonne(righe, Ventilconvettore(), s);
    }
}

// The materials list, the row found by its code: 14.37 m of branch 1's 12 mm copper pipe are
// 14 m of the 14x1 pipe by "##### " and the unit.
const std::vector<ColonnaStampata> kMateriali = {
    {"Val", {"", ""}, "", {"", ""}},
    {"Codice", {"", ""}, "", {"TU04", "TU04"}},
    {"Descrizione",
     {"", ""},
     "",
     {"Tubo di rame 14x1 ricotto in rotoli, con rivestimento in PVC",
      "Tubo di rame 14x1 ricotto in rotoli, con rivestimento in PVC"}},
    {"Q", {"", ""}, "#####", {"   14 m.", "   14 m."}},
};

TEST_F(CelleCollettori, MaterialsList) {
    for (const std::uint8_t s : {kTecnico, kInternazionale})
        ControllaColonne(Standard(s, true), kMateriali, s, false, 1);
}

// Every description of the list is printed whole: its wrapped lines, joined again, give it back,
// so no line is wider than its cell.
TEST_F(CelleCollettori, MaterialDescriptionsPrintWhole) {
    const std::vector<std::string> blocco = [&] {
        Unita(kInternazionale);
        RiempiCollettore();
        return Blocco(true);
    }();
    std::vector<std::string> attese;
    for (const MaterialeStampa& m : LettoreCollettori(blocco).Leggi(true).Materiali)
        attese.push_back(m.Descrizione);
    platform::ReportRecorder r(metrics);
    Stampa<StampaCollettori>(r, blocco, true);
    const std::vector<RigaStampata> righe = RigheStampate(r.Document());
    const auto titoli = std::find_if(righe.begin(), righe.end(), [](const RigaStampata& r) {
        return celle_stampate::Testi(r) ==
               std::vector<std::string>{"Val", "Codice", "Descrizione", "Q"};
    });
    ASSERT_NE(titoli, righe.end());
    std::vector<std::string> stampate;
    for (auto it = titoli + 1; it != righe.end() && it->size() == 4; ++it) {
        if (!(*it)[1].testo.empty())
            stampate.push_back((*it)[2].testo);
        else if (!stampate.empty())
            stampate.back() += " " + (*it)[2].testo;
    }
    EXPECT_EQ(stampate, attese);
}

// The branch table of a ring. Branch 1: 18.46 °C; 1234.4 W = 1061.39 kcal/h; valve 8; nominal
// 1250 W = 1074.81 kcal/h; 14 elements; 1120 mm; inlet 69.87 °C by one decimal.
const std::vector<ColonnaStampata> kRamiAnello = {
    {"Nr", {"", ""}, "@#", {"01-1", "01-1"}},
    {"Descrizione", {"", ""}, "", {"Soggiorno", "Soggiorno"}},
    {"ta", {"(°C)", "(°C)"}, "###.#", {"18.5", "18.5"}},
    {"potenza", {"(kcal/h)", "(W)"}, "####", {"1061", "1234"}},
    {"Cs", {" ", " "}, "", {"E002", "E002"}},
    {"Val", {" ", " "}, "##", {" 8", " 8"}},
    {"PN", {"(kcal/h)", "(W)"}, "####", {"1075", "1250"}},
    {"Ne", {" ", " "}, "##", {"14", "14"}},
    {"lcs", {"(mm)", "(mm)"}, "####", {"1120", "1120"}},
    {"ti", {"(°C)", "(°C)"}, "###.#", {"69.9", "69.9"}},
};

// Branch 2, a panel radiator without a code: 900 W = 773.86 kcal/h, nominal 230 W = 197.76
// kcal/h, no element count, inlet 66.13 °C. Branch 3, a fan coil: no element count, no length.
const std::vector<ColonnaStampata> kRamiAnello2 =
    ConRiga(kRamiAnello, {"02", "Cucina", "20.0", " 774", "P002", " 8", " 198", "", "1000", "66.1"},
            {"02", "Cucina", "20.0", " 900", "P002", " 8", " 230", "", "1000", "66.1"});
const std::vector<ColonnaStampata> kRamiAnello3 =
    ConRiga(kRamiAnello, {"03", "Bagno", "22.0", " 731", "V002", " 9", "1075", "", "   0", "64.0"},
            {"03", "Bagno", "22.0", " 851", "V002", " 9", "1250", "", "   0", "64.0"});

TEST_F(CelleCollettori, RingBranchTable) {
    for (const std::uint8_t s : {kTecnico, kInternazionale}) {
        const std::vector<RigaStampata> righe = Anelli(s);
        ControllaColonne(righe, kRamiAnello, s);
        ControllaColonne(righe, kRamiAnello2, s);
        ControllaColonne(righe, kRamiAnello3, s);
    }
}

// The ring table of the RTF output, its figures filling their masks or, for the length, wider
// than the column the layout gives it: ring 1 by "@#"; 1234567.4 W x 0.85984523 = 1061536.89
// kcal/h by "#######"; 123.44 m by "#####.#"; 7654321.2 l/h by "#######"; the pipe size of 14 mm
// in copper (its label's last blanks do not fit the cell); presetting 2.5.
const std::vector<ColonnaStampata> kAnelli = {
    {"Co", {"", ""}, "@#", {"01", "01"}},
    {"Descrizione ANELLI", {"", ""}, "", {"Zona giorno", "Zona giorno"}},
    {"potenza", {"(kcal/h)", "(W)"}, "#######", {"1061537", "1234567"}},
    {"leq", {"(m)", "(m)"}, "#####.#", {"123.4", "123.4"}},
    {"portata", {"(l/h)", "(l/h)"}, "#######", {"7654321", "7654321"}},
    {"de/di", {"mm", "mm"}, "", {"16/14  ", "16/14  "}},
    {"reg", {"", ""}, "", {"2.5", "2.5"}},
};

TEST_F(CelleCollettori, RingTableOnRtf) {
    for (const std::uint8_t s : {kTecnico, kInternazionale})
        ControllaColonne(AnelliRtf(s), kAnelli, s);
}

// The ring table's figure columns are sized from every ring: the wide ring first, in the middle
// or last prints its figures whole under their titles.
TEST_F(CelleCollettori, RingTableSizedFromEveryRing) {
    for (const PostoEstremo& posto : kPostiEstremi) {
        SCOPED_TRACE(posto.nome);
        const std::string co = "0" + std::to_string(posto.indice + 1);
        const std::vector<ColonnaStampata> riga =
            ConRiga(kAnelli, {co, "Zona giorno", "1061537", "123.4", "7654321", "16/14  ", "2.5"},
                    {co, "Zona giorno", "1234567", "123.4", "7654321", "16/14  ", "2.5"});
        for (const std::uint8_t s : {kTecnico, kInternazionale}) {
            Unita(s);
            TreAnelli(posto.indice);
            platform::ReportRtf r(metrics);
            Stampa<StampaCollettoriAnelli>(r, BloccoAnelli(), false);
            ControllaColonne(RigheRtf(r.Text()), riga, s);
        }
    }
}

} // namespace
