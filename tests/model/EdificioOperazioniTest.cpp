// The job's operations on its files and plants: binding the file family, loading records by
// number, opening a plant with its schematic (and keeping the one shown when it cannot be
// read), and copying plants.

#include "model/Edificio.h"

#include "ImpiantoDaSchema.h"
#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Dati = std::vector<std::uint8_t>;

// Three plants of one, two and three manifolds on the riser's node.
class Impianti : public LavoroImpianti {
protected:
    // Plants are built in order, so the manifold records of plant n follow those of the plants
    // before it. On pass n = 3 the inner loop hangs three components on the one node below the
    // root, made with 6, 7 and 8.
    void SetUp() override {
        LavoroImpianti::SetUp();
        for (int n = 1; n <= 3; ++n) {
            TC_SCHEMA s;
            Costruttore k(s);
            NodoSchema& piano = k.Ramo(k.Radice(), 0, -40);
            for (int c = 0; c < n; ++c) k.Componente(piano, static_cast<std::uint8_t>(6 + c));
            ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
            // The stream comes from the schematic just built, the record from the global Impianto.
            // Both are taken before the next pass, which builds another plant through the same
            // global.
            stream.push_back(s.ComponiStream());
            record.push_back(Impianto->DatiImpianto.ToBytes());
        }
    }
    std::vector<Dati> stream;            // of plants 1..3, at [n - 1]
    std::vector<platform::Bytes> record; // the plant records
};

} // namespace

TEST_F(LavoroImpianti, AssegnaFileBindsTheWholeFamilyToTheJobsName) {
    Edificio->NomeProgetto = "ALTRO";
    Edificio->AssegnaFile();
    const std::string base = DriveTvl->DIR_LAVORI + "ALTRO";
    EXPECT_EQ(Edificio->FileLavoro(), base + ".TVL");
    EXPECT_EQ(Impianto->Famiglia().FileDati(), base + ".IMP");
    EXPECT_EQ(Impianto->FileSCI(), base + ".SCI");
    EXPECT_EQ(Tronchi->Famiglia().FileIndice(), base + ".ITR");
    EXPECT_EQ(Collettore->Famiglia().FileLiberi(), base + ".LCO");
    EXPECT_EQ(ColAnello->FamigliaCollettori().FileDati(), base + ".COA");
    EXPECT_EQ(ColAnello->FamigliaDerivazioni().FileDati(), base + ".DEA");

    // A name that is not a file name binds nothing.
    Edificio->NomeProgetto = "../FUORI";
    // The refusal comes before any family is rebound, so the plant family still points at the
    // files of ALTRO.
    EXPECT_THROW(Edificio->AssegnaFile(), platform::IoError);
    EXPECT_EQ(Impianto->Famiglia().FileDati(), base + ".IMP");
}

TEST_F(Impianti, RecordsLoadByNumberAndMinusOneLeavesThemAsTheyAre) {
    // These values exist in memory alone. If a load with -1 read a record, it would replace them
    // and the checks below would fail.
    Collettore->DatiCollettore.Descrizione = "in memoria";
    Tronchi->RecTronco.Leq = 99.0;
    Impianto->DatiImpianto.DescrizioneImpianto = "in memoria";
    Edificio->CaricaCollettore(-1);
    Edificio->CaricaTronco(-1);
    Edificio->CaricaRecordImpianto(-1);
    EXPECT_EQ(Collettore->DatiCollettore.Descrizione, "in memoria");
    EXPECT_EQ(Tronchi->RecTronco.Leq, 99.0);
    EXPECT_EQ(Impianto->DatiImpianto.DescrizioneImpianto, "in memoria");

    // Record numbers count from 0 across the plants: plant 1 holds record 0, plant 2 records 1 and
    // 2, plant 3 records 3 to 5. Record 2 is therefore the second manifold of plant 2, and number
    // 40 further down lies past the end.
    Edificio->CaricaCollettore(2);
    EXPECT_EQ(Collettore->DatiCollettore.NumeroCollettore, 2);
    EXPECT_EQ(Collettore->DatiCollettore.NumeroImpianto, 2);
    Edificio->CaricaTronco(1);
    // The expected length is asked of TroncoPredefinito, so the check follows the default if that
    // changes. It differs from the 99.0 set above, which shows that the record was really read.
    RecTronco predefinito;
    Tronchi->TroncoPredefinito(predefinito);
    EXPECT_EQ(Tronchi->RecTronco.Leq, predefinito.Leq);
    // Plant records also count from 0, so record 0 is plant 1.
    Edificio->CaricaRecordImpianto(0);
    EXPECT_EQ(Impianto->DatiImpianto.NumeroImpianto, 1);
    EXPECT_THROW(Edificio->CaricaCollettore(40), platform::IoError);

    // A job of ring manifolds reads its manifolds into ColAnello.
    Edificio->DatiEdificio.TipoImpianto = 1;
    // The standard family does have a record 0 at this point, so the exception shows that the
    // lookup went to the ring family.
    EXPECT_THROW(Edificio->CaricaCollettore(0), platform::IoError); // no ring manifold yet
    TC_SCHEMA s;
    Costruttore k(s);
    k.Componente(k.Radice());
    // Built while TipoImpianto is 1, this becomes plant 4, after the three of the fixture, and its
    // manifold is record 0 of the ring family.
    ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    Collettore->DatiCollettore.Descrizione = "in memoria";
    Edificio->CaricaCollettore(0);
    EXPECT_EQ(ColAnello->Anelli.size(), 1u);
    EXPECT_EQ(ColAnello->DatiColAnello.NumeroImpianto, 4);
    // The mark survives because a ring load leaves the standard manifold record alone.
    EXPECT_EQ(Collettore->DatiCollettore.Descrizione, "in memoria");
}

TEST_F(Impianti, APlantOpensWithItsSchematic) {
    ASSERT_TRUE(Edificio->ApriImpianto(2));
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(Impianto->DatiImpianto.ToBytes(), record[1]);
    EXPECT_EQ(Schema->ComponiStream(), stream[1]);
    ASSERT_TRUE(Edificio->ApriImpianto(1));
    EXPECT_EQ(Schema->ComponiStream(), stream[0]);

    // A listed plant without a place in .SCI (a copy or build cut short before the write
    // order made it impossible) is reported, never opened as an empty plant.
    Impianto->DatiDefault(4, Impianto->DatiImpianto);
    // Adds plant 4 to the index and the data file without building a schematic for it, which gives
    // exactly the listed plant with no place in .SCI.
    Impianto->NuovoRecord();
    // Plant 1 is the one on show, and the notice names the current number, so it is set here
    // before the refused opening.
    ImpiantoCorrente = 1;
    // Taking the notices also empties the list, so the comparison below sees just the one from the
    // refused opening.
    PrendiAvvisi();
    EXPECT_FALSE(Edificio->ApriImpianto(4));
    EXPECT_EQ(Schema->ComponiStream(), stream[0]);
    EXPECT_EQ(ImpiantoCorrente, 1);
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{
                                  "L'impianto 4 non può essere aperto: non ha uno schema nel file "
                                  "degli schemi (una copia o una costruzione interrotta). Resta "
                                  "aperto l'impianto 1."});
}

TEST_F(Impianti, APlantThatCannotBeReadIsReportedAndTheOneShownStays) {
    // Intact copies of both files. The loop writes them back before each case, which also restores
    // a file that the previous case removed.
    const Dati imp = File(".IMP");
    const Dati sci = File(".SCI");
    const DatiImpianto uno = DatiImpianto::FromBytes(record[0]);
    const auto scrivi = [&](const std::string& ext, const Dati& d) {
        platform::WriteFileAtomic(albero / ("Lavori/IMPIANTI" + ext), d);
    };
    struct Caso {
        const char* caso;
        std::uint16_t impianto;
        std::function<void()> guasto;
        const char* motivo;
    };
    // Each case damages the files through guasto, then asks for a plant and looks for motivo in
    // the notice. In the shortened data file, 800 bytes hold the first 784-byte record and 16
    // bytes of the second, so the record of plant 3, which starts at 1568, is missing.
    const std::vector<Caso> casi = {
        {"past the index", 4, [] {}, "L'impianto 4 non può essere aperto: "},
        {"plant 0", 0, [] {}, "L'impianto 0 non può essere aperto: "},
        {"no data file", 1, [&] { platform::RemoveFile(albero / "Lavori/IMPIANTI.IMP"); },
         "manca il file"},
        {"record past the data file", 3,
         [&] { scrivi(".IMP", Dati(imp.begin(), imp.begin() + 800)); },
         "L'impianto 3 non può essere aperto: "},
        {"no schematic file", 1, [&] { platform::RemoveFile(albero / "Lavori/IMPIANTI.SCI"); },
         "IMPIANTI.SCI"},
        {"schematic past the file", 1,
         [&] {
             Dati d = imp;
             // Offset 504 falls in the first record, that of plant 1. The value 1 << 20 puts its
             // schematic 1 MiB into .SCI, far beyond the end.
             PutI32(d, 504, 1 << 20);
             scrivi(".IMP", d);
         },
         "fuori dal file"},
        {"damaged schematic", 1,
         [&] {
             Dati d = sci;
             // Overwrites the first byte of the schematic of plant 1, at the position its own
             // record gives.
             d.at(static_cast<std::size_t>(uno.PosizioneSCI)) = 'X';
             scrivi(".SCI", d);
         },
         "IMPIANTI.SCI"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        scrivi(".IMP", imp);
        scrivi(".SCI", sci);
        // Plant 2 is opened while the files are still whole; the damage comes after. What must
        // survive the failed opening is then known: number, record and schematic of plant 2.
        ASSERT_TRUE(Edificio->ApriImpianto(2));
        c.guasto();
        EXPECT_FALSE(Edificio->ApriImpianto(c.impianto));
        const std::vector<std::string> avvisi = PrendiAvvisi();
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_NE(avvisi[0].find(c.motivo), std::string::npos) << avvisi[0];
        EXPECT_NE(avvisi[0].find("Resta aperto l'impianto 2."), std::string::npos) << avvisi[0];
        EXPECT_EQ(ImpiantoCorrente, 2);
        EXPECT_EQ(Impianto->DatiImpianto.ToBytes(), record[1]);
        EXPECT_EQ(Schema->ComponiStream(), stream[1]);
    }
}

TEST_F(Impianti, APlantIsCopiedOverTheCurrentOneOrIntoANewOne) {
    // Plant 3 is current; target 1 writes plant 2 over it, which keeps its own plant data.
    ASSERT_TRUE(Edificio->ApriImpianto(3));
    Impianto->DatiImpianto.DescrizioneImpianto = "Terzo";
    // Record 2 is plant 3. The description has to reach the disk, since the plant is opened again
    // after the copy and read from there.
    Impianto->ScriviRecord(2);
    const std::size_t collettori = Record(".COL", TC_CollettoreBase::DimensioneRecord);
    EXPECT_EQ(Edificio->CopiaImpianto(2, 1), 0);
    EXPECT_EQ(ImpiantoCorrente, 3);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
    // The file grows by two records, one for each manifold of plant 2.
    EXPECT_EQ(Record(".COL", TC_CollettoreBase::DimensioneRecord), collettori + 2);
    ASSERT_TRUE(Edificio->ApriImpianto(3));
    EXPECT_EQ(Impianto->DatiImpianto.DescrizioneImpianto, "Terzo");
    EXPECT_EQ(Schema->ContaComponenti, 2);
    // Record 1 is the first manifold of plant 2. Sharing it would let a change in one plant alter
    // the other.
    EXPECT_NE(Schema->Nodi[1]->Componenti[0]->RecordCollettore, 1); // records of its own

    // Target 0 makes plant ContaImpianti + 1.
    EXPECT_EQ(Edificio->CopiaImpianto(1, 0), 0);
    EXPECT_EQ(ImpiantoCorrente, 4);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 4);
    ASSERT_TRUE(Edificio->ApriImpianto(4));
    EXPECT_EQ(Schema->ContaComponenti, 1);
    EXPECT_TRUE(PrendiAvvisi().empty());

    // A plant that is not there is not copied.
    EXPECT_EQ(Edificio->CopiaImpianto(9, 0), 1);
    EXPECT_EQ(PrendiAvvisi(),
              std::vector<std::string>{"L'impianto 9 non esiste: non è stato copiato."});
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 4);
}
