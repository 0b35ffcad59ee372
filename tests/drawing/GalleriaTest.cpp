// The shipped symbol gallery, as the build lays it out in the working tree (bin/Archivi next to
// the tests' directory). A build without the working tree (core only) skips these tests.

#include "drawing/Vettoriale.h"

#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::string Galleria() {
    return ExecutableDirectory() + "../bin/Archivi/GalleriaSimboli.brn";
}

#define RICHIEDI_GALLERIA()                                                                        \
    if (!FileExists(Galleria())) GTEST_SKIP() << "galleria non costruita: " << Galleria()

struct Simbolo {
    int disegno;
    int derivazioni; // 0: a generator or a pipe run, one circuit
};

// The manifold symbols by branch count (spider, rake), the generators and the pipe runs.
std::vector<Simbolo> Simboli() {
    std::vector<Simbolo> s = {{48, 0}, {50, 0}, {47, 0}, {51, 0}, {52, 1}};
    const int ragno[] = {28, 27, 26, 25, 24, 23, 29, 30, 31, 32, 33, 34};
    for (int n = 2; n <= 13; ++n) {
        s.push_back({ragno[n - 2], n});
        s.push_back({33 + n, n});
    }
    return s;
}

} // namespace

TEST(Galleria, EveryDrawingLoadsAndTheOtherSlotsAreFree) {
    RICHIEDI_GALLERIA();
    TC_VETTORIALE v;
    ASSERT_EQ(v.ApriArchivio(Galleria()), 0);
    std::set<int> usati = {1, 2};
    for (const Simbolo& s : Simboli()) usati.insert(s.disegno);
    EXPECT_EQ(usati.size(), 31u);
    for (int n = 1; n <= 1000; ++n) {
        SCOPED_TRACE(n);
        if (!usati.contains(n)) {
            EXPECT_EQ(v.Indice[n], -1);
            continue;
        }
        ASSERT_NO_THROW(v.CaricaDisegno(n));
        EXPECT_FALSE(v.Molecole(0).empty());
    }

    // The base of a sheet without background: a molecule in layer 0 to take the frame.
    v.CaricaDisegno(1);
    EXPECT_EQ(v.Molecole(0).size(), 1u);

    // The samples: every entity type the files carry, and a block inserted three times.
    v.CaricaDisegno(2);
    std::set<int> tipi;
    for (const TMolecolaRec& m : v.Molecole(0))
        for (const TEntitaRec& e : m.Entita) tipi.insert(e.Tipo);
    EXPECT_EQ(tipi, (std::set<int>{1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12,  13,  15,
                                   19, 20, 21, 22, 23, 24, 25, 26, 30, 80, 100, 210, 211}));
    EXPECT_EQ(v.Molecole(-1).size(), 1u);
    EXPECT_EQ(v.LivelloMassimo, 0);
    EXPECT_FALSE(v.CalcolaEstensioni(0, 0));
    EXPECT_EQ(v.Estensioni.Larghezza, 420);
}

TEST(Galleria, EverySymbolBindsItsCircuitsAndMeasuresItsPipes) {
    RICHIEDI_GALLERIA();
    TC_VETTORIALE v;
    ASSERT_EQ(v.ApriArchivio(Galleria()), 0);
    for (const Simbolo& s : Simboli()) {
        SCOPED_TRACE(s.disegno);
        v.CaricaDisegno(s.disegno);
        const int circuiti = s.derivazioni + 1;
        v.ImpostaCircuiti(circuiti, 100, 114);
        v.AssociaDerivazioni(circuiti, 0);
        ASSERT_NE(v.EstensioniLivelli[0].Riferimento, nullptr);
        EXPECT_EQ(v.EstensioniLivelli[0].Riferimento->Ruolo, RuoloMolecola::Collettore);
        EXPECT_EQ(v.CercaMolecola(114, 0)->Ruolo, RuoloMolecola::SecondoRiferimento);
        // Exactly the terminals of its branches (114 is the trunk's), and one connection each
        // besides the trunk's.
        if (circuiti < 14) {
            EXPECT_EQ(v.CercaMolecola(100 + circuiti, 0), nullptr);
        }
        EXPECT_EQ(v.CercaAttacco(circuiti + 1, 0), nullptr);
        for (int j = 1; j <= circuiti; ++j) {
            SCOPED_TRACE(j);
            const TAssociazioneRec& voce = v.Associazioni[0].Voci[j];
            ASSERT_NE(voce.Tubo, nullptr);
            ASSERT_NE(voce.Attacco, nullptr);
            ASSERT_NE(voce.Terminale, nullptr);
            EXPECT_EQ(voce.Terminale->Numero, j == 1 ? 114 : 100 + j - 1);
            if (s.derivazioni > 0) {
                ASSERT_NE(voce.PrimaEtichetta, nullptr);
                ASSERT_NE(voce.SecondaEtichetta, nullptr);
                EXPECT_LT(voce.SecondaEtichetta->Colore, 0); // the lockshield is hidden
            }
            double lunghezza = 0;
            ASSERT_TRUE(v.LunghezzaTubo(voce.Tubo, lunghezza, 0));
            EXPECT_GT(lunghezza, 1.0);
            EXPECT_LT(lunghezza, 20.0);
        }
        // Every terminal takes its circuit and shows its number at its centre.
        for (int j = 2; j <= circuiti; ++j)
            EXPECT_TRUE(v.AssegnaCircuito(v.Associazioni[0].Voci[j].Terminale, j - 1));
    }
}

TEST(Galleria, PipeLengthsWorkedByHand) {
    RICHIEDI_GALLERIA();
    TC_VETTORIALE v;
    ASSERT_EQ(v.ApriArchivio(Galleria()), 0);
    struct Caso {
        int disegno;
        int circuiti;
        std::int32_t tubo;
        double metri;
    };
    // Rake of 2 branches, branch 1: from the emitter (-10, -57) down to -8, right to -2, down
    // to the connection (-2, -3): 49 + 8 + 5 = 62 units. Its trunk: (0, 27) to (0, 3), 24.
    // Generator (grid): (47, 0) to its connection (12, 0), 35. Pipe run (grid): (58, 0) to
    // (2, 0), 56. Pipe run (linked): (0, 98) to (0, 2), 96. Supply and return at 20 units a
    // metre: units x 0.1.
    for (const Caso& c : {Caso{35, 3, 1, 6.2}, Caso{35, 3, 14, 2.4}, Caso{48, 1, 14, 3.5},
                          Caso{47, 1, 14, 5.6}, Caso{51, 1, 14, 9.6}}) {
        SCOPED_TRACE(c.disegno);
        v.CaricaDisegno(c.disegno);
        v.ImpostaCircuiti(c.circuiti, 100, 114);
        v.AssociaDerivazioni(c.circuiti, 0);
        double lunghezza = 0;
        ASSERT_TRUE(v.LunghezzaTubo(v.CercaMolecola(c.tubo, 0), lunghezza, 0.5));
        EXPECT_NEAR(lunghezza, c.metri + 0.5, 1e-9);
    }
}

TEST(Galleria, ASymbolTravelsThroughTheTemporaryFileAsTheArchiveHoldsIt) {
    RICHIEDI_GALLERIA();
    TempDir dir;
    const std::vector<std::uint8_t> archivio = ReadWholeFile(Galleria());
    TC_VETTORIALE v;
    v.NomeFileTemp = dir / "layer.tmp";
    ASSERT_EQ(v.ApriArchivio(Galleria()), 0);
    for (int n : {1, 40, 48, 52}) {
        SCOPED_TRACE(n);
        v.CaricaDisegno(n);
        v.SalvaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
        const auto inizio = archivio.begin() + v.Indice[n];
        const auto fine = archivio.begin() + v.PosizioneFine;
        EXPECT_EQ(ReadWholeFile(v.NomeFileTemp), std::vector<std::uint8_t>(inizio, fine));
    }
}
