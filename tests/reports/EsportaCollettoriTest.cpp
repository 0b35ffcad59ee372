// The manifold export: the block of a standard manifold in both unit systems, the stored
// emitter outputs, the node valve line, texts with TAB, CR and LF, the ring manifold block,
// the whole file of a plant and of a plant without manifolds, and the working window's
// manifold left as it was.
#include "reports/EsportaCollettori.h"
#include "LavoroCollettori.h"
#include "model/ColAnello.h"
#include "model/Schema.h"
#include "model/SchemaCostruzione.h"
#include "platform/Files.h"
#include "reports/FileCollettori.h"

#include <gtest/gtest.h>

namespace {

class Esporta : public LavoroCollettori {
protected:
    static std::vector<std::string> Blocco(double taratura = 0.0) {
        const CollettoreTubiCalcolo tubi(*Calcolo2);
        EsportaCollettori e(tubi);
        e.ScriviCollettoreExp(7, 0, taratura);
        return e.Righe();
    }
    static std::string Letto(const std::string& percorso) {
        const auto b = platform::ReadWholeFile(percorso);
        return std::string(b.begin(), b.end());
    }
};

TEST_F(Esporta, StandardManifoldInSiUnits) {
    ::Impianto->DatiImpianto.Bilanciamento = 0;
    CollettoreCalcolato();
    const std::vector<std::string> atteso = {
        "$ 001", "003", " 60", "12.2", "RAME", "16.0", "  12.11", "C", "B", "007", "C1 Piano terra",
        "Componibile semplice da 3/4\"", "dal BASSO", "  19.61", "812", "9500", " 3",
        // Sectional radiator: count and the stored output of one element, 121 W; the
        // designation after the count.
        "1\tSoggiorno\t20.0\t1000\t14.0\tE001\t1\t86\t12\t1250\t 9\t121\t 720 3.5",
        "14/12    \t 9 500/80",
        // Panel radiator: stored output 460 W for 230 W required, clamped to 99.
        "B\tCucina\t20.0\t1000\t9.5\tP004\t6\t86\t10\t230\t99\t-\t1000 3.5",
        "12/10    \tP11 300x1000",
        // Fan coil: the effective drop; diameter 0 gives the label "0" on the same line.
        "3\tBagno\t20.0\t1000\t7.0\tV002\t2\t86\t 0\t1250\t7.2\t-\t   0 3.5", "0\tVC-M 2"};
    EXPECT_EQ(Blocco(), atteso);
}

TEST_F(Esporta, TechnicalUnitsWriteKcalAndMillimetres) {
    Unita(0);
    ::Impianto->DatiImpianto.Bilanciamento = 0;
    CollettoreCalcolato();
    const std::vector<std::string> b = Blocco();
    EXPECT_EQ(b[6], "  1234");
    EXPECT_EQ(b[13], "  2000");
    EXPECT_EQ(b[15], "8169");
    EXPECT_EQ(b[17].substr(0, 36), "1\tSoggiorno\t20.0\t860\t14.0\tE001\t1\t86\t");
}

// The outputs are those the last calculation stored, not the archive's of today (E001 121 W,
// P004 460 W): one element of the sectional radiator times FattorePotenza, and the panel's
// oversize against its stored output.
TEST_F(Esporta, OutputsAreTheStoredOnesTimesTheUnitFactor) {
    ::Impianto->DatiImpianto.Bilanciamento = 0;
    CollettoreCalcolato();
    auto& d = ::Collettore->Derivazioni;
    d[0].Elementi = 17;
    d[0].QnCorpo = 118;
    d[1].QnCorpo = 345; // (345 - 230) / 230 = +50 %
    struct Caso {
        std::uint8_t sistema;
        const char* elemento;
    };
    // Technical units: 118 W x 0.85984523 = 101.46 kcal/h.
    for (const Caso& c : {Caso{1, "118"}, Caso{0, "101"}}) {
        SCOPED_TRACE(c.sistema);
        Unita(c.sistema);
        const std::vector<std::string> b = Blocco();
        const std::string e = b[17];
        EXPECT_EQ(e.substr(e.find("\t17\t")), std::string("\t17\t") + c.elemento + "\t 720 3.5");
        EXPECT_EQ(b[18].substr(b[18].find('\t')), "\t17 500/80");
        EXPECT_NE(b[19].find("\t50\t-\t"), std::string::npos) << b[19];
    }
}

TEST_F(Esporta, NodeValveLine) {
    struct Caso {
        std::uint8_t valvola;
        bool bilanciamento;
        double taratura;
        const char* riga;
    };
    for (const Caso& c : {Caso{60, false, 0.0, " 60"}, Caso{61, false, 0.0, " 61\t2.5"},
                          Caso{61, true, 4.0, " 61\t2.5\tA"}, Caso{90, true, 3.2, " 90\t 3.20"},
                          Caso{81, true, 0.0, " 81\t2.5\t 0.00"}}) {
        SCOPED_TRACE(c.riga);
        CollettoreCalcolato();
        ::Collettore->DatiCollettore.ValvolaNodo = c.valvola;
        ::Impianto->DatiImpianto.Bilanciamento = c.bilanciamento ? 1 : 0;
        EXPECT_EQ(Blocco(c.taratura)[2], c.riga);
    }
}

TEST_F(Esporta, TabsAndLineBreaksInTextsBecomeBlanks) {
    ::Impianto->DatiImpianto.Bilanciamento = 0;
    CollettoreCalcolato();
    ::Collettore->DatiCollettore.Descrizione = "Piano\tterra\r\nnord";
    ::Collettore->Derivazioni[0].Descrizione = "Sog\tgiorno\r\n";
    const std::vector<std::string> b = Blocco();
    ASSERT_EQ(b.size(), 23u);
    EXPECT_EQ(b[10], "C1 Piano terra  nord");
    EXPECT_EQ(b[17].substr(0, 16), "1\tSog giorno  \t2");
    for (const std::string& r : b) EXPECT_EQ(r.find_first_of("\r\n"), std::string::npos);
}

TEST_F(Esporta, PlantFilesWithManifoldsRingsAndNone) {
    // A plant of two manifolds on one node, multilayer branches.
    TC_SCHEMA_BASE schema;
    Costruttore c(schema);
    NodoSchema& piano = c.Ramo(c.Radice(), 0, -40);
    c.Componente(piano);
    c.Componente(piano);
    schema.Rinumera();
    DatiImpianto d = NuovoImpianto('M');
    d.Bilanciamento = 0;
    const CollettoreProva uno{'A', 'A', 60, 'R', 16.0, 3.0, {{"E001", 8, 1, 14, 8.0}}};
    const CollettoreProva due{'B', 'B', 0, 'R', 16.0, 3.0, {{"P004", 0, 2, 14, 8.0}}};
    const std::uint16_t n = AggiungiImpianto(d, schema, {uno, due}, {{'A', 22.0, 7.0}});
    ::Impianto->Carica(n);
    // The working window's manifold with branch 2 current.
    CollettoreCalcolato();
    DerivazioneCorrente = 2;

    const std::string percorso = EsportaCollettori::Percorso();
    EsportaCollettori::EsportaDatiCollettori();
    const std::string testo = Letto(percorso);
    EXPECT_EQ(testo.substr(0, 7), "$ 001\r\n");
    EXPECT_EQ(std::count(testo.begin(), testo.end(), '$'), 2);
    // Multilayer labels for the 14 mm branches.
    const CollettoreTubiCalcolo tubi(*Calcolo2);
    EXPECT_NE(testo.find("\r\n" + tubi.NomeTubo('M', 14) + "\t"), std::string::npos);
    // The working window's manifold and branch are as they were.
    EXPECT_EQ(::Collettore->DatiCollettore.Descrizione, "Piano terra");
    EXPECT_EQ(DerivazioneCorrente, 2);

    // A plant without manifolds gives an empty file.
    TC_SCHEMA_BASE vuoto;
    Costruttore cv(vuoto);
    vuoto.Rinumera();
    const std::uint16_t m = AggiungiImpianto(NuovoImpianto('R'), vuoto, {}, {});
    ::Impianto->Carica(m);
    EsportaCollettori::EsportaDatiCollettori();
    EXPECT_EQ(Letto(percorso), "");
}

TEST_F(Esporta, RingManifoldBlock) {
    Edificio->DatiEdificio.TipoImpianto = 1;
    TC_SCHEMA_BASE schema;
    Costruttore c(schema);
    NodoSchema& piano = c.Ramo(c.Radice(), 0, -40);
    c.Componente(piano);
    schema.Rinumera();
    DatiImpianto d = NuovoImpianto('P');
    d.Bilanciamento = 0;
    CollettoreAnelliProva anelli{'E', 'O', 0, 'R', 16.0, 3.0, {}};
    anelli.Anelli = {{14, 12.0, {{"E001", 10, 7, 0, 0.0}, {"P004", 0, 8, 0, 0.0}}}};
    const std::uint16_t n = AggiungiImpiantoAnelli(d, schema, {anelli}, {{'A', 22.0, 7.0}});
    ::Impianto->Carica(n);
    EsportaCollettori::EsportaDatiCollettori();
    const std::string testo = Letto(EsportaCollettori::Percorso());
    std::vector<std::string> righe;
    for (std::size_t i = 0; i < testo.size();) {
        const std::size_t f = testo.find("\r\n", i);
        righe.push_back(testo.substr(i, f - i));
        i = f + 2;
    }
    ASSERT_EQ(righe.size(), 17u + 1 + 2);
    EXPECT_EQ(righe[16], " 1"); // one ring
    const CollettoreTubiCalcolo tubi(*Calcolo2);
    // The ring line: branch count, code, description, label of 14 mm polyethylene, ...
    EXPECT_EQ(righe[17].substr(0, 3), " 2\t");
    EXPECT_NE(righe[17].find("\t" + tubi.NomeTubo('P', 14) + "\t"), std::string::npos);
    // Ring branches: 11 fields before the designation; a sectional radiator of 10 elements
    // with the stored output of one element, 121 W.
    EXPECT_EQ(std::count(righe[18].begin(), righe[18].end(), '\t'), 11);
    EXPECT_NE(righe[18].find("\t10\t121\t"), std::string::npos) << righe[18];
    std::string e001 = "E001";
    EXPECT_EQ(righe[18].substr(righe[18].rfind('\t') + 1), "10" + CorpoCS->Sigla(e001).substr(2));
}

// A ring's code and description as the manifold report takes them: the code from its own
// field, the description the whole ring text; the ring branches' outputs as stored.
TEST_F(Esporta, RingCodeDescriptionAndStoredOutputs) {
    Edificio->DatiEdificio.TipoImpianto = 1;
    ::Impianto->DatiImpianto.Bilanciamento = 0;
    ::ColAnello->NuovoCollettore(4, 3, 1);
    RecAnello& a = ::ColAnello->Anelli[0];
    a.Image.SetShortString(35, 2, " A");
    a.TestoAnello = "Zona giorno";
    a.Potenza = 3100;
    ::ColAnello->AggiungiDerivazione();
    auto& r = ::ColAnello->Derivazioni[0];
    ASSERT_EQ(r.size(), 2u);
    r[0].CodiceCorpo = "E001";
    r[0].Elementi = 12;
    r[0].QnCorpo = 118;
    r[1].CodiceCorpo = "P004";
    r[1].PotenzaNominale = 230;
    r[1].QnCorpo = 345;
    const CollettoreTubiCalcolo tubi(*Calcolo2);
    EsportaCollettori e(tubi);
    e.ScriviColAnelloExp(7, 0, 0.0);
    const std::vector<std::string>& b = e.Righe();
    ASSERT_EQ(b.size(), 17u + 1 + 2);
    EXPECT_EQ(b[17].substr(0, 19), " 2\tA\tZona giorno\t0\t");
    EXPECT_NE(b[18].find("\tE001\t"), std::string::npos) << b[18];
    EXPECT_NE(b[18].find("\t12\t118\t"), std::string::npos) << b[18];
    EXPECT_NE(b[19].find("\t230\t50\t-\t"), std::string::npos) << b[19];
}

// Type G (no manifold) says in the export and in the reports' work file what the manifold's
// page says: the ring text on a ring job, no supply direction on either kind of job.
TEST_F(Esporta, TypeTextAndDirectionAreThoseOfThePage) {
    struct Caso {
        bool anelli;
        char tipo;
        char verso;
        const char* testo;
        const char* testoVerso;
    };
    const Caso casi[] = {
        {true, 'G', 'B', "Nessun collettore; inserire non più di 1 anello", ""},
        {false, 'G', 'B', "Nessun collettore; inserire non più di 2 derivazioni", ""},
        {true, 'E', 'B', "Componibile semplice regolabile da 1\"", "dal BASSO"},
        {false, 'C', 'A', "Componibile semplice da 3/4\"", "dall'ALTO"},
    };
    const CollettoreTubiCalcolo tubi(*Calcolo2);
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.tipo) + (c.anelli ? " anelli" : ""));
        Edificio->DatiEdificio.TipoImpianto = c.anelli ? 1 : 0;
        ::Impianto->DatiImpianto.Bilanciamento = 0;
        if (c.anelli)
            ::ColAnello->NuovoCollettore(4, 3, 1);
        else
            CollettoreCalcolato();
        TestataCollettore& t = c.anelli
                                   ? static_cast<TestataCollettore&>(ColAnello->DatiColAnello)
                                   : static_cast<TestataCollettore&>(Collettore->DatiCollettore);
        t.TipoCollettore = c.tipo;
        t.VersoAlimentazione = c.verso;

        EsportaCollettori e(tubi);
        if (c.anelli)
            e.ScriviColAnelloExp(7, 0, 0.0);
        else
            e.ScriviCollettoreExp(7, 0, 0.0);
        ASSERT_GT(e.Righe().size(), 12u);
        EXPECT_EQ(e.Righe()[7], std::string(1, c.tipo));
        EXPECT_EQ(e.Righe()[11], c.testo);
        EXPECT_EQ(e.Righe()[12], c.testoVerso);

        FileCollettori f(tubi, false);
        if (c.anelli)
            f.ScriviCollettoreAnelli(7, 0, 0.0);
        else
            f.ScriviCollettore(7, 0, 0.0);
        ASSERT_GT(f.Righe().size(), 20u);
        EXPECT_EQ(f.Righe()[15], std::string(1, c.tipo));
        EXPECT_EQ(f.Righe()[19], c.testo);
        EXPECT_EQ(f.Righe()[20], c.testoVerso);
    }
}

} // namespace
