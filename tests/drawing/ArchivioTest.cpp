#include "drawing/FileDisegno.h"
#include "drawing/Vettoriale.h"

#include "ByteDisegno.h"
#include "Costruttori.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace platform;
using Dati = std::vector<std::uint8_t>;

namespace {

// An archive of hand-made bytes: the index (entry n -> offset, every other entry -1), then the
// drawings in the order of their numbers.
Dati Archivio(const std::map<int, Dati>& disegni) {
    ByteDisegno indice;
    std::map<int, std::int32_t> offset;
    std::int32_t pos = 4000;
    for (const auto& [n, d] : disegni) {
        offset[n] = pos;
        pos += static_cast<std::int32_t>(d.size());
    }
    for (int n = 1; n <= 1000; ++n) indice.I32(offset.contains(n) ? offset[n] : -1);
    for (const auto& [n, d] : disegni) indice.Accoda(d);
    return indice.b;
}

// A drawing of one molecule numbered `numero` in layer 0, and one of layer 3 after its tag.
Dati Disegno(std::int32_t numero, const std::string& titolo) {
    ByteDisegno d;
    d.Titolo(titolo).Molecola(1, 0, 0, numero).Entita(20, 0).R(1).R(2).FineMolecola();
    d.I32(-3).Molecola(1, 0, 0, numero + 1).FineMolecola().Fine();
    return d.b;
}

struct ArchivioProva {
    TempDir dir;
    std::string nome = dir / "GalleriaSimboli.brn";
    ArchivioProva() {
        WriteFileAtomic(nome, Archivio({{1, Disegno(10, "uno")}, {3, Disegno(30, "tre")}}));
    }
};

} // namespace

TEST(Archivio, OpensAndReadsTheIndexWithItsFreeSlots) {
    ArchivioProva a;
    TC_VETTORIALE v;
    EXPECT_EQ(v.ApriArchivio(a.nome), 0);
    EXPECT_EQ(v.NomeArchivio, a.nome);
    EXPECT_EQ(v.ArchivioInutilizzabile, 0);
    EXPECT_EQ(v.PercorsoFile, a.nome);
    EXPECT_EQ(v.FileEArchivio, 1);
    EXPECT_EQ(v.Indice[1], 4000);
    EXPECT_EQ(v.Indice[2], -1);
    EXPECT_GT(v.Indice[3], 4000);
    EXPECT_EQ(v.Indice[1000], -1);
    // The used slots stop at the first free one.
    EXPECT_EQ(v.SlotUsati, 1);

    EXPECT_EQ(v.CaricaDisegno(3), 0);
    EXPECT_EQ(v.NumeroDisegno, 3);
    EXPECT_EQ(v.Titolo[0], 't');
    ASSERT_EQ(v.Molecole(0).size(), 1u);
    EXPECT_EQ(v.Molecole(0).front().Numero, 30);
    EXPECT_EQ(v.Molecole(3).front().Numero, 31);
    EXPECT_EQ(v.LivelloMassimo, 3);
    EXPECT_EQ(static_cast<std::size_t>(v.PosizioneFine), ReadWholeFile(a.nome).size());

    // Drawing 1 ends where drawing 3 starts; loading it replaces drawing 3.
    v.CaricaDisegno(1);
    EXPECT_EQ(v.PosizioneFine, v.Indice[3]);
    EXPECT_EQ(v.Molecole(0).front().Numero, 10);
    EXPECT_EQ(v.Molecole(3).size(), 1u);
}

TEST(Archivio, FreeOrMissingEntriesAreErrorsThatKeepTheDrawing) {
    ArchivioProva a;
    TC_VETTORIALE v;
    v.ApriArchivio(a.nome);
    v.CaricaDisegno(1);
    for (int n : {2, 1001, -1}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(v.CaricaDisegno(n), IoError);
        EXPECT_THROW(v.AggiungiDisegno(n, 4), IoError);
        EXPECT_EQ(v.NumeroDisegno, 1);
        EXPECT_EQ(v.Molecole(0).front().Numero, 10);
        EXPECT_TRUE(v.Molecole(4).empty());
    }
}

TEST(Archivio, AddingADrawingToALayerSkipsItsLayerTags) {
    ArchivioProva a;
    TC_VETTORIALE v;
    v.ApriArchivio(a.nome);
    v.AggiungiDisegno(1, 4);
    v.AggiungiDisegno(3, 4);
    std::vector<int> numeri;
    for (const TMolecolaRec& m : v.Molecole(4)) numeri.push_back(m.Numero);
    EXPECT_EQ(numeri, (std::vector<int>{10, 11, 30, 31}));
    EXPECT_EQ(v.LivelloMassimo, 0);
    EXPECT_EQ(v.Titolo[0], 't');
    // With every layer the model is emptied first and the tags are followed.
    v.AggiungiDisegno(1, TC_VETTORIALE::kTuttiLivelli);
    EXPECT_TRUE(v.Molecole(4).empty());
    EXPECT_EQ(v.Molecole(3).front().Numero, 11);
    EXPECT_EQ(v.LivelloMassimo, 3);
    EXPECT_EQ(v.NumeroDisegno, 1);
    // A layer outside the model does nothing.
    v.AggiungiDisegno(3, 101);
    EXPECT_EQ(v.Molecole(0).size(), 1u);
}

TEST(Archivio, AShortArchiveKeepsTheEntriesItHolds) {
    TempDir dir;
    const std::string nome = dir / "corto.brn";
    WriteFileAtomic(nome, ByteDisegno().I32(4000).I32(5000).U8(1).U8(2).b);
    TC_VETTORIALE v;
    EXPECT_EQ(v.ApriArchivio(nome), 2);
    EXPECT_EQ(v.ArchivioInutilizzabile, 1);
    EXPECT_EQ(v.Indice[1], 4000);
    EXPECT_EQ(v.Indice[2], 5000);
    EXPECT_EQ(v.Indice[3], -1);
    EXPECT_EQ(v.SlotUsati, 2);
    EXPECT_THROW(v.CaricaDisegno(1), IoError);
}

TEST(Archivio, AMissingArchiveLeavesNoIndexBehind) {
    ArchivioProva a;
    TC_VETTORIALE v;
    ASSERT_EQ(v.ApriArchivio(a.nome), 0);
    const std::string altro = a.dir / "manca.brn";
    EXPECT_EQ(v.ApriArchivio(altro), 1);
    EXPECT_EQ(v.NomeArchivio, altro);
    EXPECT_EQ(v.PercorsoFile, altro);
    EXPECT_EQ(v.ArchivioInutilizzabile, 1);
    for (int n : {1, 3}) EXPECT_EQ(v.Indice[n], -1) << n;
    // Copying the old archive under the new name does not bring the old index back.
    CopyFileKeepingDate(a.nome, altro);
    EXPECT_THROW(v.CaricaDisegno(1), IoError);
    EXPECT_EQ(v.ApriArchivio(altro), 0);
    // Opened again, the copy gives drawing 1: title "uno", molecule 10 in layer 0, 11 in 3.
    EXPECT_EQ(v.CaricaDisegno(1), 0);
    EXPECT_EQ(v.NumeroDisegno, 1);
    EXPECT_EQ(std::string(v.Titolo.begin(), v.Titolo.begin() + 3), "uno");
    ASSERT_EQ(v.Molecole(0).size(), 1u);
    EXPECT_EQ(v.Molecole(0).front().Numero, 10);
    ASSERT_EQ(v.Molecole(3).size(), 1u);
    EXPECT_EQ(v.Molecole(3).front().Numero, 11);
}

TEST(Archivio, TheFileBindingFollowsTheCalls) {
    TC_VETTORIALE v;
    EXPECT_EQ(v.PercorsoFile, "<SenzaNome>");
    v.NomeFileTemp = "/tmp/x/layer.tmp";
    v.FileSuTemp();
    EXPECT_EQ(v.PercorsoFile, "/tmp/x/layer.tmp");
    EXPECT_EQ(v.FileEArchivio, 0);
    v.FileSuArchivio();
    EXPECT_EQ(v.PercorsoFile, "<SenzaNome>");
    EXPECT_EQ(v.FileEArchivio, 1);
    // Nothing is bound that exists: reading is an error.
    EXPECT_THROW(v.CaricaDisegno(1), IoError);
}

TEST(Archivio, TheTemporaryFileIsReadFromOffsetZeroWhateverTheIndex) {
    TempDir dir;
    TC_VETTORIALE v;
    v.NomeFileTemp = dir / "layer.tmp";
    WriteFileAtomic(v.NomeFileTemp, Disegno(70, "tmp"));
    v.FileSuTemp();
    EXPECT_EQ(v.CaricaDisegno(0), 0);
    EXPECT_EQ(v.NumeroDisegno, 0);
    EXPECT_EQ(v.Molecole(0).front().Numero, 70);
    EXPECT_EQ(v.Molecole(3).front().Numero, 71);
}
