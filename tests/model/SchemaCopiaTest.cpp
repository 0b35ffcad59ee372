// The copy of a plant: new manifold, ring-branch, pipe-run and plant records of its own, its
// schematic appended to .SCI, its drawings copied through the drawing engine, and a failure
// that leaves the schematic and the current plant in memory as they were.

#include "model/Schema.h"

#include "LavoroAperto.h"
#include "SchemaCostruzione.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/CollettoreDisegno.h"
#include "model/RandomFile.h"
#include "model/Tronchi.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

using Dati = std::vector<std::uint8_t>;

std::uint16_t U16(const Dati& f, std::size_t off) {
    return static_cast<std::uint16_t>(f.at(off) | (f.at(off + 1) << 8));
}

// The drawing engine's part, standing in: a moved drawing gets " mosso" at its end.
class DisegnoFinto : public CollettoreDisegno {
public:
    void SpostaOggetti(const std::string& file, const std::string&, double dx, double dy) override {
        Dati b = platform::ReadWholeFile(file);
        const std::string m = " mosso " + std::to_string(static_cast<int>(dx)) + " " +
                              std::to_string(static_cast<int>(dy));
        b.insert(b.end(), m.begin(), m.end());
        platform::WriteFileAtomic(file, b);
        ++spostati;
    }
    int spostati = 0;
};

// A plant as the builder leaves it: the root with a manifold and a run up to node 1, which
// has two manifolds and a run up to node 2. Three manifolds, two runs, one plant, its
// schematic at the start of .SCI.
class CopiaLavoro : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        Nomina("COPIA");
        Edificio->Nuovo();
    }

    void Costruisci(std::uint8_t tipoImpianto) {
        ::DatiEdificio& lavoro = Edificio->DatiEdificio;
        lavoro.TipoImpianto = tipoImpianto;
        Collettore->AssegnaFile();
        ColAnello->AssegnaFile();
        Tronchi->AssegnaFile();
        Costruttore k(s);
        k.Componente(k.Radice(), 6);
        NodoSchema& n1 = k.Ramo(k.Radice(), 0, -60);
        k.Componente(n1, 6);
        k.Componente(n1, 7);
        k.Ramo(n1, 0, -60);
        s.Rinumera();
        for (auto& n : s.Nodi) {
            for (auto& c : n->Componenti) {
                const auto numero = static_cast<std::uint16_t>(c->Numero);
                if (tipoImpianto == 1) {
                    ColAnello->NuovoCollettore(numero, static_cast<std::int16_t>(n->Numero));
                    ColAnello->AggiungiDerivazione();
                    ColAnello->AggiungiAnello();
                    ColAnello->AggiungiDerivazione();
                    c->RecordCollettore = ColAnello->NuovoRecord();
                } else {
                    Collettore->NuovoCollettore(numero, static_cast<std::int16_t>(n->Numero));
                    Collettore->DatiCollettore.Descrizione = "Collettore " + std::to_string(numero);
                    c->RecordCollettore = Collettore->NuovoRecord();
                }
                ++lavoro.ContaCollettori;
            }
            for (auto& r : n->Rami) {
                Tronchi->TroncoPredefinito(Tronchi->RecTronco);
                Tronchi->RecTronco.NumeroTronco = static_cast<std::uint8_t>(r->Numero);
                r->RecordTronco = Tronchi->NuovoRecord();
                ++lavoro.ContaTronchi;
            }
        }
        Impianto->DatiDefault(1, Impianto->DatiImpianto);
        Impianto->DatiImpianto.DescrizioneImpianto = "Villa";
        const std::int32_t r = Impianto->NuovoRecord();
        lavoro.ContaImpianti = 1;
        s.Intestazione.RecordImpianto = r;
        ASSERT_EQ(s.ApriFileSchemaInCoda(Impianto->FileSCI()), 0);
        s.Salva();
        Impianto->DatiImpianto.PosizioneSCI = 0;
        Impianto->DatiImpianto.LunghezzaSCI = static_cast<std::int16_t>(s.PosizioneFileSchema());
        s.ChiudiFileSchema();
        Impianto->ScriviRecord(r);
        Edificio->Salva();
        s.MemorizzaContatori();
        schemaSorgente = s.ComponiStream();
    }

    Dati File(const std::string& estensione) const {
        return albero.LeggiBytes("Lavori/COPIA" + estensione);
    }
    std::size_t Voci(const std::string& indice) const { return File(indice).size() / 2; }

    std::vector<std::int32_t> Collettori(const TC_SCHEMA_BASE& schema) const {
        std::vector<std::int32_t> out;
        for (const auto& n : schema.Nodi)
            for (const auto& c : n->Componenti) out.push_back(c->RecordCollettore);
        return out;
    }
    std::vector<std::int32_t> Tronchi_(const TC_SCHEMA_BASE& schema) const {
        std::vector<std::int32_t> out;
        for (const auto& n : schema.Nodi)
            for (const auto& r : n->Rami) out.push_back(r->RecordTronco);
        return out;
    }
    // The schematic stored at an offset of .SCI.
    void Leggi(TC_SCHEMA_BASE& schema, std::int32_t offset) const {
        schema.Svuota();
        ASSERT_EQ(schema.Carica(3, 0, offset, DriveTvl->DIR_LAVORI + "COPIA.SCI"), 0);
    }

    TC_SCHEMA s;
    Dati schemaSorgente;
};

using Records = std::vector<std::int32_t>;

} // namespace

TEST_F(CopiaLavoro, ANewPlantGetsRecordsOfItsOwnAndItsSchematicAtTheEnd) {
    Costruisci(0);
    const Dati sciPrima = File(".SCI");
    DerivazioneCorrente = 5;
    AnelloCorrente = 3;

    ASSERT_EQ(s.CopiaImpianto(0), 0);

    const ::DatiEdificio& lavoro = Edificio->DatiEdificio;
    EXPECT_EQ(lavoro.ContaImpianti, 2);
    EXPECT_EQ(lavoro.ContaCollettori, 6);
    EXPECT_EQ(lavoro.ContaTronchi, 4);
    // The job record went to its file.
    const Dati job = albero.LeggiBytes("Lavori/COPIA.TVL");
    EXPECT_EQ(U16(job, 976), 2);
    EXPECT_EQ(U16(job, 894), 6);
    EXPECT_EQ(U16(job, 888), 4);
    EXPECT_EQ(Voci(".ICO"), 6u);
    EXPECT_EQ(Voci(".ITR"), 4u);
    EXPECT_EQ(Voci(".IIM"), 2u);
    EXPECT_EQ(DerivazioneCorrente, 5);
    EXPECT_EQ(AnelloCorrente, 3);

    // The schematic in memory is now the copy's, linked to the new records.
    EXPECT_EQ(Collettori(s), (Records{3, 4, 5}));
    EXPECT_EQ(Tronchi_(s), (Records{2, 3}));
    EXPECT_EQ(s.Intestazione.RecordImpianto, 1);
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(s.ComponentiMemorizzati, 3);
    EXPECT_EQ(s.NodiMemorizzati, 3);

    // .SCI: the source's schematic untouched, the copy's appended after it.
    const Dati sci = File(".SCI");
    ASSERT_EQ(sci.size(), 2 * sciPrima.size());
    EXPECT_TRUE(std::equal(sciPrima.begin(), sciPrima.end(), sci.begin()));
    ASSERT_EQ(Impianto->Carica(2), 0);
    const DatiImpianto& nuovo = Impianto->DatiImpianto;
    EXPECT_EQ(nuovo.NumeroImpianto, 2);
    EXPECT_EQ(nuovo.DescrizioneImpianto, "Villa");
    EXPECT_EQ(nuovo.PosizioneSCI, static_cast<std::int32_t>(sciPrima.size()));
    EXPECT_EQ(nuovo.LunghezzaSCI, static_cast<std::int16_t>(sciPrima.size()));
    ASSERT_EQ(Impianto->Carica(1), 0);
    EXPECT_EQ(Impianto->DatiImpianto.PosizioneSCI, 0);
    EXPECT_EQ(Impianto->DatiImpianto.NumeroImpianto, 1);

    TC_SCHEMA_BASE sorgente;
    Leggi(sorgente, 0);
    EXPECT_EQ(sorgente.ComponiStream(), schemaSorgente);
    TC_SCHEMA_BASE copia;
    Leggi(copia, static_cast<std::int32_t>(sciPrima.size()));
    EXPECT_EQ(Collettori(copia), (Records{3, 4, 5}));
    EXPECT_EQ(Tronchi_(copia), (Records{2, 3}));
    // Nodes, numbers and sheets as the source's.
    EXPECT_EQ(copia.Nodi.size(), sorgente.Nodi.size());
    EXPECT_EQ(copia.Nodi[1]->Componenti[1]->Numero, 3);

    // The copies hold the source's data, and a change to one leaves the source alone.
    Collettore->Leggi(4);
    EXPECT_EQ(Collettore->DatiCollettore.Descrizione, "Collettore 2");
    Collettore->DatiCollettore.Descrizione = "Cambiato";
    Collettore->Scrivi(4);
    Collettore->Leggi(1);
    EXPECT_EQ(Collettore->DatiCollettore.Descrizione, "Collettore 2");
    Tronchi->LeggiTronco(3);
    EXPECT_EQ(Tronchi->RecTronco.NumeroTronco, 1);
}

TEST_F(CopiaLavoro, RingBranchesOfTheCopyAreRecordsOfTheirOwn) {
    Costruisci(1);
    ASSERT_EQ(Voci(".IDA"), 12u);
    ASSERT_EQ(s.CopiaImpianto(0), 0);
    EXPECT_EQ(Voci(".ICA"), 6u);
    EXPECT_EQ(Voci(".IDA"), 24u);
    EXPECT_EQ(Collettori(s), (Records{3, 4, 5}));

    // No ring branch record is shared by a source manifold and its copy.
    std::set<std::int32_t> sorgente;
    std::set<std::int32_t> copia;
    for (std::int32_t k = 0; k < 6; ++k) {
        ColAnello->CaricaCollettore(k);
        for (const RecAnello& a : ColAnello->Anelli)
            for (std::size_t b = 0; b < a.NumeroDerivazioni; ++b)
                (k < 3 ? sorgente : copia).insert(a.RecordDerivazioni[b]);
    }
    EXPECT_EQ(sorgente.size(), 12u);
    EXPECT_EQ(copia.size(), 12u);
    for (std::int32_t r : copia) EXPECT_EQ(sorgente.count(r), 0u) << r;

    // A change to a branch of the copy leaves the source's branch as it was.
    ColAnello->CaricaCollettore(3);
    ColAnello->Derivazioni[0][0].Descrizione = "Bagno";
    ColAnello->SalvaCollettore(3);
    ColAnello->CaricaCollettore(0);
    EXPECT_NE(ColAnello->Derivazioni[0][0].Descrizione, "Bagno");
    ColAnello->CaricaCollettore(3);
    EXPECT_EQ(ColAnello->Derivazioni[0][0].Descrizione, "Bagno");
}

TEST_F(CopiaLavoro, AnExistingPlantTakesTheCopyAndKeepsItsData) {
    Costruisci(0);
    Impianto->DatiDefault(2, Impianto->DatiImpianto);
    Impianto->DatiImpianto.DescrizioneImpianto = "Bersaglio";
    const std::int32_t r2 = Impianto->NuovoRecord();
    Edificio->DatiEdificio.ContaImpianti = 2;
    Impianto->Carica(1);
    const Dati impianto1 = Impianto->Famiglia().LeggiRecord(0).vector();
    const std::size_t sciPrima = File(".SCI").size();

    ASSERT_EQ(s.CopiaImpianto(2), 0);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    EXPECT_EQ(Voci(".IIM"), 2u);
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(s.Intestazione.RecordImpianto, r2);
    EXPECT_EQ(Impianto->DatiImpianto.DescrizioneImpianto, "Bersaglio");
    EXPECT_EQ(Impianto->DatiImpianto.NumeroImpianto, 2);
    EXPECT_EQ(Impianto->DatiImpianto.PosizioneSCI, static_cast<std::int32_t>(sciPrima));
    EXPECT_EQ(Impianto->Famiglia().LeggiRecord(0).vector(), impianto1);
    Impianto->Carica(2);
    EXPECT_EQ(Impianto->DatiImpianto.PosizioneSCI, static_cast<std::int32_t>(sciPrima));
    EXPECT_EQ(Edificio->DatiEdificio.ContaCollettori, 6);
}

TEST_F(CopiaLavoro, APlantThatIsNotThereIsRefusedBeforeAnythingIsWritten) {
    Costruisci(0);
    const Dati col = File(".COL");
    const Dati sci = File(".SCI");
    EXPECT_THROW(s.CopiaImpianto(3), platform::IoError);
    EXPECT_EQ(File(".COL"), col);
    EXPECT_EQ(File(".SCI"), sci);
    EXPECT_EQ(s.ComponiStream(), schemaSorgente);
    EXPECT_EQ(Edificio->DatiEdificio.ContaCollettori, 3);
}

TEST_F(CopiaLavoro, DrawingsAreCopiedAsNewChainsOrThePlantIsNotCopied) {
    Costruisci(0);
    const std::string esterno = DriveTvl->DIR_TEMP + "pianta.tmp";
    const std::string letto = DriveTvl->DIR_TEMP + "letto.tmp";
    platform::WriteFileAtomic(esterno, std::string("disegno"));
    CollettoreDisegno::Catena catena;
    {
        TC_RANDOM_FILE store(DriveTvl->DIR_LAVORI + "COPIA");
        store.ScriviFile(esterno, catena.Primo, catena.Ultimo);
        store.Chiudi();
    }
    // Manifold 2, run 1 and the plant are drawn, all on the same stored drawing.
    Collettore->Leggi(1);
    Collettore->DatiCollettore.PrimoBlocco = catena.Primo;
    Collettore->DatiCollettore.UltimoBlocco = catena.Ultimo;
    Collettore->Scrivi(1);
    Tronchi->LeggiTronco(1);
    Tronchi->RecTronco.DatiDisegno2D.PrimoBlocco = catena.Primo;
    Tronchi->RecTronco.DatiDisegno2D.UltimoBlocco = catena.Ultimo;
    Tronchi->ScriviTronco(1);
    Impianto->DatiImpianto.DatiDisegno2D.PrimoBlocco = catena.Primo;
    Impianto->DatiImpianto.DatiDisegno2D.UltimoBlocco = catena.Ultimo;
    Impianto->ScriviRecord(0);

    // Without the block store or the drawing engine: refused, nothing written.
    const Dati col = File(".COL");
    const Dati tro = File(".TRO");
    const Dati sci = File(".SCI");
    PrendiAvvisi();
    EXPECT_EQ(s.CopiaImpianto(0), 1);
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{TC_SCHEMA::MessaggioDisegniNonCopiabili});
    EXPECT_EQ(File(".COL"), col);
    EXPECT_EQ(File(".TRO"), tro);
    EXPECT_EQ(File(".SCI"), sci);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
    EXPECT_EQ(s.ComponiStream(), schemaSorgente);

    DisegnoFinto disegno;
    TC_RANDOM_FILE store(DriveTvl->DIR_LAVORI + "COPIA");
    ASSERT_EQ(s.CopiaImpianto(0, &store, &disegno), 0);
    EXPECT_EQ(disegno.spostati, 3);
    auto contenuto = [&](std::int32_t primo, std::int32_t ultimo) {
        EXPECT_EQ(store.LeggiFile(letto, primo, ultimo), 0);
        const Dati b = platform::ReadWholeFile(letto);
        return std::string(b.begin(), b.end());
    };
    Collettore->Leggi(4);
    const auto& t = Collettore->DatiCollettore;
    EXPECT_NE(t.PrimoBlocco, catena.Primo);
    EXPECT_EQ(contenuto(t.PrimoBlocco, t.UltimoBlocco), "disegno mosso 20 20");
    Tronchi->LeggiTronco(3);
    const DatiDisegno2D& d = Tronchi->RecTronco.DatiDisegno2D;
    EXPECT_NE(d.PrimoBlocco, catena.Primo);
    EXPECT_NE(d.PrimoBlocco, t.PrimoBlocco);
    EXPECT_EQ(contenuto(d.PrimoBlocco, d.UltimoBlocco), "disegno mosso 20 20");
    const DatiDisegno2D& p = Impianto->DatiImpianto.DatiDisegno2D;
    EXPECT_NE(p.PrimoBlocco, catena.Primo);
    EXPECT_EQ(contenuto(p.PrimoBlocco, p.UltimoBlocco), "disegno mosso 20 20");
    // The source keeps its drawing as it was; its manifolds without one stay without.
    EXPECT_EQ(contenuto(catena.Primo, catena.Ultimo), "disegno");
    Collettore->Leggi(3);
    EXPECT_EQ(Collettore->DatiCollettore.PrimoBlocco, -1);
}

TEST_F(CopiaLavoro, AFailureLeavesTheSchematicAndTheCurrentPlantAsTheyWere) {
    Costruisci(0);
    const Dati impianto = Impianto->DatiImpianto.ToBytes().vector();
    // The job file cannot be replaced: the last step of the copy fails.
    const fs::path job = albero / "Lavori/COPIA.TVL";
    fs::remove(job);
    fs::create_directories(job / "dentro");
    EXPECT_THROW(s.CopiaImpianto(0), platform::IoError);
    EXPECT_EQ(s.ComponiStream(), schemaSorgente);
    EXPECT_EQ(Collettori(s), (Records{0, 1, 2}));
    EXPECT_EQ(ImpiantoCorrente, 1);
    EXPECT_EQ(Impianto->DatiImpianto.ToBytes().vector(), impianto);
    EXPECT_FALSE(s.FileSchemaAperto());
    // The records made so far stay in their files, the copy's schematic among them; the new
    // plant points at it, never at the source's.
    EXPECT_EQ(Voci(".ICO"), 6u);
    EXPECT_EQ(Impianto->Famiglia().LeggiRecord(1).I32(504),
              static_cast<std::int32_t>(File(".SCI").size() / 2));
}
