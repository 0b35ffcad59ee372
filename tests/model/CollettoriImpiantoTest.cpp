// A two-pipe plant and a ring plant given manifolds and emitters from the shipped emitter
// archives, stored, read back and stored again without a byte changing.
#include "model/ColAnello.h"
#include "model/Collettore.h"

#include "LavoroAperto.h"
#include "SchemaCostruzione.h"
#include "model/CorpoCS.h"
#include "model/CorpoCSSorgente.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

namespace {

// Reads a shipped text table from the source tree, not from the test's working tree, and returns
// its bytes unchanged as a string for the parser.
std::string Tabella(const std::string& nome) {
    const auto b = platform::ReadWholeFile(std::string(TALVO_SOURCE_DIR) + "/data/archivi/" + nome);
    return std::string(b.begin(), b.end());
}

// Prepares the emitter archives and a scheme of three components before each test. Collettore and
// ColAnello hold one manifold at a time, so a test has to store the current one before it starts
// or reads the next.
class CollettoriImpianto : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        // Each emitter type gets one binary archive, made by joining the bytes of its records in
        // the order of the text table. The archives must exist before Corpo looks up a code.
        for (int t = 0; t < TC_CORPO_CS::NumeroTipi; ++t) {
            const std::string nome = "CORPISCA." + std::string(TC_CORPO_CS::Estensioni[t]);
            std::vector<std::uint8_t> file;
            for (const RecCorpoCS& r : LeggiSorgenteCorpiCS(t, Tabella(nome + ".txt"))) {
                const platform::Bytes b = r.ToBytes();
                file.insert(file.end(), b.vector().begin(), b.vector().end());
            }
            albero.ScriviBytes("Archivi/" + nome, file);
        }
        Nomina("IMPIANTI");
        Edificio->Nuovo();
        Collettore->AssegnaFile();
        ColAnello->AssegnaFile();
        // The layout of a library plant: a riser to a floor with two manifolds and a further
        // riser to a floor with one.
        Costruttore c(schema);
        NodoSchema& piano1 = c.Ramo(c.Radice(), 0, -40);
        c.Componente(piano1, 6);
        c.Componente(piano1, 7);
        NodoSchema& piano2 = c.Ramo(piano1, 0, -40);
        c.Componente(piano2, 6);
        // Numbering comes after the whole scheme is built, because the tests copy the node and
        // component numbers into the manifolds and compare them again after reading.
        schema.Rinumera();
    }
    std::vector<std::uint8_t> File(const std::string& estensione) const {
        return albero.LeggiBytes("Lavori/IMPIANTI" + estensione);
    }
    // The archive data of an emitter, loaded into a branch as the sizing does.
    template <typename D> static void Corpo(D& d, const std::string& codice, double potenza) {
        std::string c = codice;
        // A failed assertion leaves just this function. The calling test goes on, with the branch
        // still lacking its emitter data.
        ASSERT_TRUE(CorpoCS->Esiste(c)) << codice;
        d.CodiceCorpo = c;
        d.Potenza = potenza;
        d.QnCorpo = CorpoCS->Qn(c);
        // The letter of a code picks the emitter type and the digits give its number: "E012"
        // becomes type 0, element 12, with the leading zero dropped by stoi.
        const int n = std::stoi(c.substr(1));
        switch (c[0]) {
        case 'E':
            d.TipoCorpo = 0;
            d.SpessoreElemento = CorpoCS->SpessoreElemento(n);
            d.EsponenteCorpo = CorpoCS->EsponenteElemento(n);
            d.LeqCorpo = CorpoCS->LeqElemento(n);
            break;
        case 'P':
            d.TipoCorpo = 1;
            d.LunghezzaCorpo = CorpoCS->LunghezzaPiastra(n);
            d.EsponenteCorpo = CorpoCS->EsponentePiastra(n);
            d.LeqCorpo = CorpoCS->LeqPiastra(n);
            break;
        // Letters other than E and P end up here. The tests reach it with "V002", which becomes
        // type 2, number 2.
        default:
            d.TipoCorpo = 2;
            d.KvCorpo = CorpoCS->KvVentilconvettore(n);
            d.PotenzaFrigorifera = CorpoCS->PotenzaFrigorifera(n);
        }
    }

    TC_SCHEMA_BASE schema;
};

} // namespace

// The first pass stores three manifolds of four branches and the second reads each one and writes
// it back to the same record. Since nothing is edited in between, a differing byte means that
// reading or writing lost something.
TEST_F(CollettoriImpianto, TwoPipePlantIsStoredAndReadBackByteIdentical) {
    const char* codici[] = {"E001", "P004", "V002", "E012"};
    int k = 0;
    for (const auto& nodo : schema.Nodi)
        for (const auto& comp : nodo->Componenti) {
            Collettore->NuovoCollettore(static_cast<std::uint16_t>(comp->Numero),
                                        static_cast<std::int16_t>(nodo->Numero), 1);
            Collettore->DatiCollettore.Descrizione = "Collettore " + std::to_string(comp->Numero);
            for (int b = 0; b < 4; ++b) {
                // A new manifold already has branch 0, so three additions give the four branches.
                // The reference below is taken after the addition, when index b exists.
                if (b > 0) {
                    ASSERT_EQ(Collettore->AggiungiDerivazione(), 0);
                }
                DerivazioneCollettore& d = Collettore->Derivazioni[b];
                d.Descrizione = "Locale " + std::to_string(++k);
                d.Etichetta = std::to_string(k);
                // The power differs by branch: 600, 650, 700 and 750 for b from 0 to 3.
                Corpo(d, codici[b], 600.0 + 50 * b);
            }
            // The record number kept in the component is the link that the second pass uses to
            // find this manifold again.
            comp->RecordCollettore = Collettore->NuovoRecord();
        }
    const std::vector<std::uint8_t> col = File(".COL");
    // Two components on the first floor and one on the second give three records. The four
    // branches add no records of their own to this file.
    ASSERT_EQ(col.size(), 3u * TC_CollettoreBase::DimensioneRecord);

    for (const auto& nodo : schema.Nodi)
        for (const auto& comp : nodo->Componenti) {
            Collettore->Leggi(comp->RecordCollettore);
            EXPECT_EQ(Collettore->DatiCollettore.NumeroCollettore, comp->Numero);
            EXPECT_EQ(Collettore->DatiCollettore.NumeroNodo, nodo->Numero);
            ASSERT_EQ(Collettore->Derivazioni.size(), 4u);
            EXPECT_EQ(Collettore->Derivazioni[2].CodiceCorpo, "V002");
            // The comparison is exact, so the archive value has to come back from the file without
            // rounding.
            EXPECT_EQ(Collettore->Derivazioni[2].KvCorpo, 1.2);
            EXPECT_EQ(Collettore->Derivazioni[1].LunghezzaCorpo, 1000);
            Collettore->Scrivi(comp->RecordCollettore);
        }
    EXPECT_EQ(File(".COL"), col);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(CollettoriImpianto, RingPlantIsStoredAndReadBackByteIdentical) {
    for (const auto& nodo : schema.Nodi)
        for (const auto& comp : nodo->Componenti) {
            ColAnello->NuovoCollettore(static_cast<std::uint16_t>(comp->Numero),
                                       static_cast<std::int16_t>(nodo->Numero), 1);
            for (int a = 0; a < 3; ++a) {
                // A new manifold starts with one ring, and a ring starts with one branch, so both
                // loops add from their second round on.
                if (a > 0) {
                    ASSERT_EQ(ColAnello->AggiungiAnello(), 0);
                }
                for (int b = 0; b < 3; ++b) {
                    if (b > 0) {
                        // The call takes no ring number, so the branches of ring a are completed
                        // before the next ring is added.
                        ASSERT_EQ(ColAnello->AggiungiDerivazione(), 0);
                    }
                    DerivazioneAnello& d = ColAnello->Derivazioni[a][b];
                    d.Descrizione = "Anello " + std::to_string(a + 1);
                    // Branch 1 of each ring is the P emitter and the power grows by ring: 500,
                    // 600, 700. That is why [2][1] is later expected to hold P002 at 700.
                    Corpo(d, b == 1 ? "P002" : "E003", 500.0 + 100 * a);
                }
            }
            comp->RecordCollettore = ColAnello->NuovoRecord();
        }
    const std::vector<std::uint8_t> coa = File(".COA");
    const std::vector<std::uint8_t> dea = File(".DEA");
    ASSERT_EQ(coa.size(), 3u * TC_ColAnello::DimensioneRecord);
    // Three manifolds with three rings of three branches make 27 branch records, kept in a file
    // apart from the manifolds.
    ASSERT_EQ(dea.size(), 27u * DerivazioneAnello::Size);

    for (const auto& nodo : schema.Nodi)
        for (const auto& comp : nodo->Componenti) {
            ColAnello->CaricaCollettore(comp->RecordCollettore);
            EXPECT_EQ(ColAnello->DatiColAnello.NumeroCollettore, comp->Numero);
            ASSERT_EQ(ColAnello->Anelli.size(), 3u);
            EXPECT_EQ(ColAnello->Derivazioni[2][1].CodiceCorpo, "P002");
            EXPECT_EQ(ColAnello->Derivazioni[2][1].Potenza, 700.0);
            ColAnello->SalvaCollettore(comp->RecordCollettore);
        }
    EXPECT_EQ(File(".COA"), coa);
    EXPECT_EQ(File(".DEA"), dea);
    // Two bytes for each of the 27 branches, 54 in all. Measured after the second save, it shows
    // that saving over existing records does not lengthen this file.
    EXPECT_EQ(File(".IDA").size(), 27u * 2);
    EXPECT_TRUE(PrendiAvvisi().empty());
}
