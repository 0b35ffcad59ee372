// The bill builder's counting, one element at a time: expansion vessels and safety valves of
// the generator, manifold counts by type, code, supply direction and outlets, the equipment,
// zone and inspection-box counters, branch and ring fittings, pipe sizes the tables do not
// know, and the 16-bit limit of the counters.
#include "LavoroDistinta.h"
#include "calc/Calcola1.h"
#include "calc/CalcolaAnello.h"

#include "model/Avvisi.h"
#include "model/Globali.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class ContaDistinta : public LavoroDistinta {
protected:
    void SetUp() override {
        LavoroDistinta::SetUp();
        g.ImpiantoLavoro.DatiImpianto.MaterialeDerivazioni = 'R';
        g.Azzera();
    }

    // A calculated plant with its own pump.
    static DatiImpianto Generatore(double volume, double taratura, const std::string& caldaia) {
        DatiImpianto d;
        d.PortataComplessiva = 1000.0;
        d.CodiceGeneratore = caldaia;
        d.CodicePompa = "PO002";
        d.MaterialePrincipale = 'A';
        d.DIPrincipale = 28.0;
        d.LeqPrincipale = 4.0;
        d.VolVaso = volume;
        d.PressioneValvola = taratura;
        return d;
    }

    // The vessel classes counted, as class -> count.
    std::map<int, int> Vasi() const {
        std::map<int, int> v;
        for (int c = 1; c <= 13; ++c)
            if (g.Vasi[static_cast<std::size_t>(c)] != 0)
                v[c] = g.Vasi[static_cast<std::size_t>(c)];
        return v;
    }
    // The safety-valve cells counted, as (power class, pressure position) -> count.
    static std::map<std::pair<int, int>, int> Valvole() {
        std::map<std::pair<int, int>, int> v;
        for (int c = 1; c <= 3; ++c)
            for (int e = 1; e <= 10; ++e)
                if (const int n = Calcolo2->ValvolaSicurezza(c, e).Conteggio; n != 0) v[{c, e}] = n;
        return v;
    }

    static TC_CollettoreBase Standard(char tipo, char verso, std::uint8_t codice,
                                      std::vector<DerivazioneProva> derivazioni) {
        TC_CollettoreBase c;
        c.DatiCollettore.TipoCollettore = tipo;
        c.DatiCollettore.VersoAlimentazione = verso;
        c.DatiCollettore.ValvolaNodo = codice;
        c.DatiCollettore.MaterialeNodo = 'A'; // steel: apart from the branch tables
        c.DatiCollettore.DiametroNodo = 16.0;
        c.DatiCollettore.LeqNodo = 1.0;
        for (const DerivazioneProva& s : derivazioni) {
            DerivazioneCollettore d;
            d.CodiceCorpo = s.Corpo;
            d.Elementi = s.Elementi;
            d.Valvola = s.Valvola;
            d.Diametro = s.Diametro;
            d.Lunghezza = s.Lunghezza;
            c.Derivazioni.push_back(d);
        }
        return c;
    }
    static TC_CollettoreBase Standard(char tipo, char verso, std::uint8_t codice, int uscite) {
        return Standard(tipo, verso, codice,
                        std::vector<DerivazioneProva>(static_cast<std::size_t>(uscite),
                                                      {"P004", 0, 1, 12, 5.0}));
    }

    static const VoceTabellaTubi& Tubo(int materiale, int misura) {
        return Calcolo2->Tubo(materiale, misura);
    }

    TC_CREADST g;
};

} // namespace

TEST_F(ContaDistinta, VesselVolumesAboveThreeHundredLitresAreSplit) {
    struct Caso {
        double Volume;
        std::map<int, int> Classi;
    };
    const Caso casi[] = {
        {0.0, {{1, 1}}},            // 0..4 l: class 1
        {7.35, {{2, 1}}},           // rounds to 7 l: class 2
        {300.0, {{13, 1}}},         // the largest standard vessel
        {300.5, {{13, 1}}},         // rounds to 300 (half to even)
        {301.0, {{13, 1}, {1, 1}}}, // one of 300 l and one for the 1 l left
        {600.0, {{13, 2}}},         // two full parts, nothing left
        {650.0, {{13, 2}, {7, 1}}}, // 2 x 300 and 50 l (class 7)
        {949.6, {{13, 3}, {7, 1}}}, // rounds to 950 = 3 x 300 + 50
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.Volume);
        g.Azzera();
        g.ContaGeneratore(Generatore(c.Volume, 3.0, "CA001"));
        EXPECT_EQ(Vasi(), c.Classi);
    }
}

TEST_F(ContaDistinta, SafetyValveByBoilerPowerSetPressureAndVesselStamp) {
    // A boiler above 581.5 kW, beyond the shipped ones, as CA016.
    RecAltroMat grande;
    grande.SetDescrizione("Caldaia di prova 600 kW");
    grande.SetPotenzaNominale(600000.0);
    std::vector<std::uint8_t> caldaie = albero.LeggiBytes("Archivi/ALTRIMAT.CA");
    ASSERT_EQ(caldaie.size(), 15 * RecAltroMat::Size);
    caldaie.insert(caldaie.end(), grande.Image.vector().begin(), grande.Image.vector().end());
    albero.ScriviBytes("Archivi/ALTRIMAT.CA", caldaie);

    struct Caso {
        const char* Caldaia;
        double Volume;
        double Taratura;
        std::map<std::pair<int, int>, int> Celle; // (power class, pressure position) -> count
    };
    const Caso casi[] = {
        // 24 kW, class-2 vessel (stamp 5.4 bar): 3.0 bar is position 4, power class 1.
        {"CA001", 7.35, 3.0, {{{1, 4}, 1}}},
        // 2.6 bar is no standard pressure: the one below it, 2.5 (position 2).
        {"CA001", 7.35, 2.6, {{{1, 2}, 1}}},
        // A 40 l vessel (class 7) is stamped for 3.5 bar: 4.0 comes down to 3.5 (position 5).
        {"CA001", 40.0, 4.0, {{{1, 5}, 1}}},
        // 650 l: the last vessel counted is of 50 l (class 7), so 3.5 bar again.
        {"CA001", 650.0, 4.0, {{{1, 5}, 1}}},
        // 6.0 bar with a class-2 vessel: the stamp keeps it at 5.4 (position 9).
        {"CA001", 7.35, 6.0, {{{1, 9}, 1}}},
        // Above the highest standard pressure, or below the lowest: no valve.
        {"CA001", 7.35, 6.5, {}},
        {"CA001", 7.35, 2.0, {}},
        // 250 kW at 3.0 bar: class 1 serves 147.17 kW, class 2 294.81 kW.
        {"CA014", 7.35, 3.0, {{{2, 4}, 1}}},
        // 350 kW: class 3 (408.82 kW).
        {"CA015", 7.35, 3.0, {{{3, 4}, 1}}},
        // 350 kW at 2.25 bar: even class 3 serves only 331.37 kW there.
        {"CA015", 7.35, 2.25, {}},
        // 600 kW at 5.0 bar fits class 3 (606.42 kW) and takes two valves.
        {"CA016", 7.35, 5.0, {{{3, 8}, 2}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.Caldaia) + " " + std::to_string(c.Volume) + " l " +
                     std::to_string(c.Taratura) + " bar");
        g.Azzera();
        g.ContaGeneratore(Generatore(c.Volume, c.Taratura, c.Caldaia));
        EXPECT_EQ(Valvole(), c.Celle);
    }
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{});
}

TEST_F(ContaDistinta, GeneratorCountsOnlyForACalculatedPlantWithItsOwnPump) {
    // Built-in pump: boiler and main pipe, but no pump, vessel or safety valve.
    DatiImpianto d = Generatore(7.35, 3.0, "CA003");
    d.CodicePompa = "int.";
    g.ContaGeneratore(d);
    ASSERT_EQ(g.Caldaie.size(), 1u);
    EXPECT_EQ(g.Caldaie[0].Record, 3u);
    EXPECT_TRUE(g.Pompe.empty());
    EXPECT_EQ(Vasi(), (std::map<int, int>{}));
    EXPECT_EQ(Valvole(), (std::map<std::pair<int, int>, int>{}));
    EXPECT_DOUBLE_EQ(Tubo(TC_CALCOLO2::Acciaio, 4).Lunghezza, 4.0); // DI 28 = 1"

    // Boilers and pumps are listed by record number with their plants.
    for (const char* pompa : {"PO007", "PO002", "PO007"}) {
        d = Generatore(7.35, 3.0, "CA002");
        d.CodicePompa = pompa;
        g.ContaGeneratore(d);
    }
    ASSERT_EQ(g.Caldaie.size(), 2u);
    EXPECT_EQ(g.Caldaie[1].Record, 3u);
    EXPECT_EQ(g.Caldaie[0].Conteggio, 3);
    ASSERT_EQ(g.Pompe.size(), 2u);
    EXPECT_EQ(g.Pompe[0].Record, 2u);
    EXPECT_EQ(g.Pompe[1].Record, 7u);
    EXPECT_EQ(g.Pompe[1].Conteggio, 2);

    // A plant that was not calculated counts nothing of its generator.
    g.Azzera();
    d = Generatore(7.35, 3.0, "CA001");
    d.PortataComplessiva = 0.0;
    g.ContaGeneratore(d);
    EXPECT_TRUE(g.Caldaie.empty());
    EXPECT_TRUE(g.Pompe.empty());
    EXPECT_EQ(Vasi(), (std::map<int, int>{}));
    EXPECT_DOUBLE_EQ(Tubo(TC_CALCOLO2::Acciaio, 4).Lunghezza, 0.0);
}

TEST_F(ContaDistinta, ManifoldsByTypeOutletsAndSupplyDirection) {
    struct Caso {
        char Tipo;
        char Verso;
        int Uscite;
        bool Contato;
    };
    const Caso casi[] = {
        {'A', 'A', 4, true},  {'B', 'B', 2, true},  {'C', 'O', 11, true}, {'H', 'B', 10, true},
        {'F', 'A', 7, true},  {'I', 'A', 1, false}, // one outlet: not a manifold body
        {'G', 'A', 5, false},                       // type G counts nothing
        {'D', 'X', 3, false},                       // no such supply direction
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.Tipo) + c.Verso + std::to_string(c.Uscite));
        g.Azzera();
        g.ContaCollettore(Standard(c.Tipo, c.Verso, 0, c.Uscite), 0, false);
        std::int64_t tutti = 0;
        for (const auto& t : g.ContaCollettori)
            for (const auto& n : t)
                for (const auto k : n) tutti += k;
        EXPECT_EQ(tutti, c.Contato ? 1 : 0);
        EXPECT_EQ(g.X(c.Tipo, c.Uscite, c.Verso), c.Contato ? 1 : 0);
        // Every branch is a radiator, whatever the manifold.
        EXPECT_EQ(g.CorpiScaldanti, c.Uscite);
    }

    // Types E and F with a kind-6 branch count once more, once per manifold.
    g.Azzera();
    g.ContaCollettore(
        Standard('E', 'O', 0,
                 {{"E001", 5, 6, 12, 3.0}, {"E001", 5, 6, 12, 3.0}, {"E001", 5, 1, 12, 3.0}}),
        0, false);
    g.ContaCollettore(Standard('F', 'B', 0, {{"E001", 5, 6, 12, 3.0}, {"E001", 5, 1, 12, 3.0}}), 0,
                      false);
    g.ContaCollettore(Standard('C', 'O', 0, {{"E001", 5, 6, 12, 3.0}, {"E001", 5, 1, 12, 3.0}}), 0,
                      false);
    EXPECT_EQ(g.ContaCollettoriE[3][2], 1);
    EXPECT_EQ(g.ContaCollettoriF[2][1], 1);
    EXPECT_EQ(g.Y('E', 3) + g.Y('F', 2), 2);
    EXPECT_EQ(g.Valvole[6], 4);
}

TEST_F(ContaDistinta, EquipmentAndZoneValvesByCode) {
    struct Caso {
        char Tipo;
        std::uint8_t Codice;
        bool Bilanciamento;
        std::uint8_t TipoValvola;
        int V, D;       // the Equipaggiamento cell counted; V 0: none
        int Complanare; // ZonaComplanare index, 0 none
        bool Zona;      // ZonaTipo of the type
    };
    const Caso casi[] = {
        {'A', 71, false, 0, 4, 1, 1, true},
        {'H', 61, false, 0, 2, 1, 1, true},
        {'I', 91, false, 0, 8, 2, 2, true},
        {'B', 80, false, 0, 5, 2, 0, false},
        {'D', 81, false, 0, 6, 2, 0, true},
        {'F', 60, false, 0, 1, 3, 0, false},
        {'C', 90, false, 0, 7, 1, 0, false},
        {'E', 0, false, 0, 0, 0, 0, false},
        {'G', 61, false, 0, 0, 0, 0, false}, // type G has no equipment and no zone valve
        {'A', 55, false, 0, 0, 0, 0, false}, // not an equipment code
        // Balancing valves on the nodes: the valve kind (2..5) counts in [7][kind - 2], the
        // code only for its zone valve.
        {'B', 71, true, 4, 7, 2, 0, true},
        {'H', 90, true, 2, 7, 0, 0, false},
        {'F', 61, true, 5, 7, 3, 0, true},
        {'A', 60, true, 0, 0, 0, 0, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.Tipo) + " " + std::to_string(c.Codice));
        g.Azzera();
        g.ContaCollettore(Standard(c.Tipo, 'A', c.Codice, 3), c.TipoValvola, c.Bilanciamento);
        for (int v = 0; v <= 8; ++v)
            for (int d = 0; d <= 3; ++d)
                EXPECT_EQ(
                    g.Equipaggiamento[static_cast<std::size_t>(v)][static_cast<std::size_t>(d)],
                    v == c.V && d == c.D && c.V != 0 ? 1 : 0)
                    << v << " " << d;
        EXPECT_EQ(g.ZonaComplanare[1], c.Complanare == 1 ? 1 : 0);
        EXPECT_EQ(g.ZonaComplanare[2], c.Complanare == 2 ? 1 : 0);
        const int t = IndiceTipo(c.Tipo);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(g.ZonaTipo[static_cast<std::size_t>(i)], c.Zona && i == t ? 1 : 0);
    }

    // A ring manifold takes the zone fittings of its type for any equipment code.
    TC_ColAnello anelli;
    anelli.DatiColAnello.TipoCollettore = 'E';
    anelli.DatiColAnello.VersoAlimentazione = 'O';
    anelli.DatiColAnello.ValvolaNodo = 60;
    g.Azzera();
    g.ContaColAnello(anelli, 0, false);
    EXPECT_EQ(g.ZonaTipo[static_cast<std::size_t>(IndiceTipo('E'))], 1);
    EXPECT_EQ(g.Equipaggiamento[1][2], 1);
}

TEST_F(ContaDistinta, InspectionBoxesAreCountedPerManifoldOfMoreThanOneOutlet) {
    g.ContaCollettore(Standard('A', 'A', 71, 4), 0, false); // class 1
    g.ContaCollettore(Standard('C', 'O', 0, 3), 0, false);  // class 6
    g.ContaCollettore(Standard('C', 'A', 61, 3), 0, false); // class 10
    g.ContaCollettore(Standard('A', 'O', 0, 4), 0, false);  // horizontal A: none
    g.ContaCollettore(Standard('E', 'B', 0, 1), 0, false);  // one outlet: none
    g.ContaCollettore(Standard('G', 'A', 0, 4), 0, false);  // type G: none
    EXPECT_EQ(g.Cassette, (std::array<std::uint16_t, 11>{0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST_F(ContaDistinta, BranchFittingsPipesAndLengthsByTypeMaterialAndValve) {
    struct Caso {
        char Tipo;
        char Materiale; // the plant's branch material
        std::uint8_t Valvola;
        const char* Corpo;
        std::uint16_t Diametro;
        int Misura;
        std::array<int, 5> Contatori; // [1] Raccordi2, [2] Raccordi3, [3] Raccordi4, [4] TubiRame
    };
    const Caso casi[] = {
        // Both ends Raccordi2, and a copper branch pipe to a radiator.
        {'A', 'R', 1, "E001", 10, 3, {0, 2, 0, 0, 1}},
        // A fan coil has no copper branch pipe of the connection table.
        {'A', 'R', 1, "V001", 10, 3, {0, 2, 0, 0, 0}},
        // Types E and F with plastic branches take Raccordi3 at the manifold.
        {'E', 'P', 1, "E001", 16, 4, {0, 1, 1, 0, 0}},
        {'F', 'M', 1, "E001", 12, 2, {0, 1, 1, 0, 0}},
        {'E', 'R', 1, "E001", 12, 4, {0, 2, 0, 0, 1}},
        {'A', 'P', 1, "E001", 16, 4, {0, 2, 0, 0, 0}},
        // Valves 7..9 on pipes above 14 mm take Raccordi4 at the emitter.
        {'A', 'R', 8, "E001", 16, 6, {0, 1, 0, 1, 1}},
        {'A', 'R', 8, "E001", 14, 5, {0, 2, 0, 0, 1}},
        // Type G: no manifold-side fitting.
        {'G', 'R', 1, "E001", 10, 3, {0, 1, 0, 0, 1}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.Tipo) + c.Materiale + " " + c.Corpo + " " +
                     std::to_string(c.Diametro));
        g.ImpiantoLavoro.DatiImpianto.MaterialeDerivazioni = c.Materiale;
        g.Azzera();
        g.ContaCollettore(Standard(c.Tipo, 'A', 0, {{c.Corpo, 4, c.Valvola, c.Diametro, 7.5}}), 0,
                          false);
        const int m = TC_CALCOLO2::IndiceMaterialeTubo(c.Materiale);
        const VoceTabellaTubi& t = Tubo(m, c.Misura);
        for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(t.Contatori[i], c.Contatori[i]) << i;
        EXPECT_DOUBLE_EQ(t.Lunghezza, 7.5);
        EXPECT_FALSE(g.DatiIncompleti);
    }
}

TEST_F(ContaDistinta, RingsCountFittingsOncePerRingAndValvesByRingDiameter) {
    TC_ColAnello c;
    c.DatiColAnello.TipoCollettore = 'C';
    c.DatiColAnello.VersoAlimentazione = 'O';
    c.DatiColAnello.MaterialeNodo = 'R';
    c.DatiColAnello.DiametroNodo = 19.0;
    c.DatiColAnello.LeqNodo = 2.0;
    for (const std::uint16_t diametro : {std::uint16_t{14}, std::uint16_t{16}}) {
        RecAnello a;
        a.Diametro = diametro;
        a.Lunghezza = 10.0;
        c.Anelli.push_back(a);
    }
    for (const std::uint8_t valvola : {7, 9, 8}) {
        DerivazioneAnello d;
        d.CodiceCorpo = "E002";
        d.Elementi = 6;
        d.Valvola = valvola;
        c.Derivazioni[0].push_back(d);
        c.Derivazioni[1].push_back(d);
    }
    g.ContaColAnello(c, 0, false);

    EXPECT_EQ(g.X('C', 2, 'O'), 1); // two rings
    EXPECT_EQ(g.AnelliCD, 1);
    EXPECT_EQ(g.CorpiScaldanti, 6);
    ASSERT_EQ(g.CorpiScaldantiElenco.size(), 1u);
    EXPECT_EQ(g.CorpiScaldantiElenco[0].Unita, 6);
    EXPECT_EQ(g.CorpiScaldantiElenco[0].Elementi, 36);
    for (const int k : {7, 8, 9}) {
        EXPECT_EQ(g.ValvoleAnello[static_cast<std::size_t>(k)][0], 1) << k; // 14 mm: small
        EXPECT_EQ(g.ValvoleAnello[static_cast<std::size_t>(k)][1], 1) << k; // 16 mm: large
    }
    // 14 mm (copper size 5): one manifold-side and three emitter-side Raccordi2; 16 mm (size
    // 6): one Raccordi2 at the manifold and Raccordi4 at the three valves. A copper pipe to
    // each radiator; each ring's length once.
    EXPECT_EQ(Tubo(TC_CALCOLO2::Rame, 5).Contatori, (std::array<std::int16_t, 5>{0, 4, 0, 0, 3}));
    EXPECT_EQ(Tubo(TC_CALCOLO2::Rame, 6).Contatori, (std::array<std::int16_t, 5>{0, 1, 0, 3, 3}));
    EXPECT_DOUBLE_EQ(Tubo(TC_CALCOLO2::Rame, 5).Lunghezza, 10.0);
    EXPECT_DOUBLE_EQ(Tubo(TC_CALCOLO2::Rame, 6).Lunghezza, 10.0);
    EXPECT_DOUBLE_EQ(Tubo(TC_CALCOLO2::Rame, 7).Lunghezza, 2.0);
    EXPECT_FALSE(g.SoloTermostatiche);
    EXPECT_FALSE(g.DatiIncompleti);

    // A type-G ring manifold of more than one ring has no table of its own.
    g.Azzera();
    c.DatiColAnello.TipoCollettore = 'G';
    g.ContaColAnello(c, 0, false);
    EXPECT_TRUE(g.DatiIncompleti);
}

// A manifold whose last calculation stopped holds the sizes of an earlier one: none is
// counted, and the bill says its data are incomplete; the same manifold calculated counts.
TEST_F(ContaDistinta, AManifoldWhoseCalculationStoppedCountsNoSizes) {
    TC_ColAnello anello;
    anello.DatiColAnello.TipoCollettore = 'C';
    anello.DatiColAnello.VersoAlimentazione = 'O';
    anello.DatiColAnello.MaterialeNodo = 'R';
    anello.DatiColAnello.DiametroNodo = 19.0;
    anello.DatiColAnello.LeqNodo = 2.0;
    RecAnello a;
    a.Diametro = 14;
    a.Lunghezza = 10.0;
    anello.Anelli.push_back(a);
    DerivazioneAnello d;
    d.CodiceCorpo = "E002";
    d.Elementi = 6;
    d.Valvola = 7;
    anello.Derivazioni[0].push_back(d);
    TC_CollettoreBase standard = Standard('A', 'A', 0, {{"E001", 5, 1, 12, 6.0}});
    struct Caso {
        const char* nome;
        std::function<void(std::int16_t)> conta;
        std::int16_t fermato;
    };
    const Caso casi[] = {
        {"standard, Dpi",
         [&](std::int16_t codice) {
             standard.DatiCollettore.CodiceErrore = codice;
             g.ContaCollettore(standard, 0, false);
         },
         TC_CALCOLA1::ErroreDpi},
        {"ring, Dpi",
         [&](std::int16_t codice) {
             anello.DatiColAnello.CodiceErrore = codice;
             g.ContaColAnello(anello, 0, false);
         },
         TC_CALCOLA_ANE::ErroreDpi},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        g.Azzera();
        c.conta(0);
        EXPECT_FALSE(g.DatiIncompleti);
        g.Azzera();
        c.conta(c.fermato);
        EXPECT_TRUE(g.DatiIncompleti);
        for (int m = 0; m < TC_CALCOLO2::NumeroMateriali; ++m)
            for (int s = 1; s <= 12; ++s) EXPECT_EQ(Tubo(m, s).Lunghezza, 0.0) << m << " " << s;
        EXPECT_TRUE(g.CorpiScaldantiElenco.empty());
    }
}

TEST_F(ContaDistinta, PipeSizesTheTablesDoNotKnowCountNothingAndMarkTheDataIncomplete) {
    // Each case: one element whose pipe is of no size of its table.
    const std::vector<std::function<void()>> casi = {
        [&] {
            g.ContaCollettore(Standard('A', 'A', 0, {{"E001", 5, 1, 11, 6.0}}), 0, false);
        },
        [&] {
            TC_CollettoreBase c = Standard('A', 'A', 0, 2);
            c.DatiCollettore.DiametroNodo = 17.0;
            g.ContaCollettore(c, 0, false);
        },
        [&] {
            RecTronco t;
            t.MaterialeTronco = 'R';
            t.DITronco = 23.0;
            t.Leq = 5.0;
            g.ContaTronco(t);
        },
        [&] {
            RecTronco t;
            t.MaterialeTronco = 'X'; // no such material
            t.DITronco = 22.0;
            t.Leq = 5.0;
            g.ContaTronco(t);
        },
        [&] {
            DatiImpianto d = Generatore(7.35, 3.0, "CA001");
            d.DIPrincipale = 0.0;
            g.ContaGeneratore(d);
        },
        [&] {
            TC_ColAnello c;
            c.DatiColAnello.TipoCollettore = 'E';
            c.DatiColAnello.VersoAlimentazione = 'O';
            c.DatiColAnello.MaterialeNodo = 'R';
            c.DatiColAnello.DiametroNodo = 16.0;
            RecAnello a;
            a.Diametro = 13;
            a.Lunghezza = 9.0;
            c.Anelli.push_back(a);
            DerivazioneAnello d;
            d.CodiceCorpo = "E002";
            d.Valvola = 7;
            c.Derivazioni[0].push_back(d);
            g.ContaColAnello(c, 0, false);
        },
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(i);
        g.Azzera();
        casi[i]();
        EXPECT_TRUE(g.DatiIncompleti);
        // Nothing lands on the first size of a table, which an unknown size used to become.
        for (int m = 0; m < TC_CALCOLO2::NumeroMateriali; ++m) {
            EXPECT_EQ(Tubo(m, 1).Lunghezza, 0.0) << m;
            EXPECT_EQ(Tubo(m, 1).Contatori, (std::array<std::int16_t, 5>{})) << m;
        }
    }
    // A branch of unknown size still needs its radiator; its emitter and valve go unlisted.
    g.Azzera();
    g.ContaCollettore(Standard('A', 'A', 0, {{"E001", 5, 1, 11, 6.0}}), 0, false);
    EXPECT_EQ(g.CorpiScaldanti, 1);
    EXPECT_TRUE(g.CorpiScaldantiElenco.empty());
    EXPECT_EQ(g.Valvole[1], 0);
}

TEST_F(ContaDistinta, ThermostaticOnlyFollowsTheBranchValvesAndZoneCodes) {
    struct Caso {
        char Tipo;
        std::uint8_t Codice;
        std::uint8_t Valvola;
        bool Solo;
    };
    const Caso casi[] = {
        {'A', 0, 2, true},                       // all thermostatic, no zone valve
        {'A', 70, 2, true},                      // shut-off valves only
        {'A', 0, 1, false},                      // a valve that does not close by itself
        {'A', 71, 2, false},                     // a zone valve closes the whole manifold
        {'E', 91, 2, false}, {'F', 61, 1, true}, // type F with a zone valve has its own bypass
        {'G', 61, 2, true},                      // type G: the code is not read
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.Tipo) + " " + std::to_string(c.Codice));
        g.Azzera();
        g.ContaCollettore(Standard(c.Tipo, 'A', c.Codice, {{"P004", 0, c.Valvola, 12, 5.0}}), 0,
                          false);
        EXPECT_EQ(g.SoloTermostatiche, c.Solo);
    }
}

TEST_F(ContaDistinta, CountsStopAtTheSixteenBitLimitAndTheBuildSaysSo) {
    g.ContaCollettori[0][4][0] = 65535;
    g.ContaCollettore(Standard('A', 'A', 0, 4), 0, false);
    EXPECT_EQ(g.X('A', 4, 'A'), 65535);
    EXPECT_TRUE(g.Limitato);

    ContatoriDistinta c;
    EXPECT_EQ(c.Quantita(65535), 65535);
    EXPECT_FALSE(c.Limitato);
    EXPECT_EQ(c.Quantita(-3), 0);
    EXPECT_EQ(c.Quantita(131072), 65535); // not 0, as a wrap would give
    EXPECT_TRUE(c.Limitato);

    // A build whose pipe run is 70,000 m long bills 65,535 m and tells the user once.
    Edificio->DatiEdificio.TipoImpianto = 0;
    Edificio->DatiEdificio.ManodoperaDistinta = 0;
    TC_SCHEMA_BASE schema;
    Costruttore k(schema);
    k.Componente(k.Ramo(k.Radice(), 0, -40), 6);
    schema.Rinumera();
    DatiImpianto d = NuovoImpianto('R');
    const std::uint16_t n =
        AggiungiImpianto(d, schema, {{'A', 'A', 0, 'R', 16.0, 3.0, {{"P004", 0, 1, 12, 8.0}}}},
                         {{'A', 22.0, 70000.0}});
    PrendiAvvisi();
    Costruisci(n);
    bool trovato = false;
    for (const RecRigaDistinta& r : LeggiDistinta(n))
        if (r.Codice == "TU26") {
            trovato = true;
            EXPECT_EQ(r.Quantita, 65535);
        }
    EXPECT_TRUE(trovato);
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{TC_CREADST::AvvisoLimite});
}
