// The plant report's work file "noditmp.lpt", byte for byte.
#include "ImpiantoStampa.h"

#include "model/ColAnello.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

namespace {

using FileNodi = ImpiantoStampa;

std::string Scrivi(const TC_SCHEMA_BASE& schema, std::uint16_t& nodi, std::uint16_t& tronchi) {
    StampaImpianto(*Impianto).ScriviTabellaNodi(schema, nodi, tronchi);
    const std::vector<std::uint8_t> b = platform::ReadWholeFile(StampaImpianto::FileNodi());
    return std::string(b.begin(), b.end());
}

// Manifold 1 at node 7: 1002.71 l/h -> 1003, DpCT 2500 mm / 101.972 = 24.52 kPa, fully open
// (4.00). Manifold 2 at node 123: 2840.4 W -> 2840, 1800 mm = 17.65 kPa, 700 mm = 6.86 kPa.
// Runs: 12 m plus 2.5 m other lengths, 3456.7 mm = 33.90 kPa; 980 mm = 9.61; 512.25 mm = 5.02;
// 430 mm = 4.22.
TEST_F(FileNodi, InternationalUnits) {
    std::uint16_t nodi = 0, tronchi = 0;
    EXPECT_EQ(Scrivi(schema, nodi, tronchi),
              "l/h\r\nW\r\nkPa\r\n"
              "\r\n07\r\n  1 1003 11630   24.52    0.00   0.00 4.00\r\n"
              "\r\n123\r\n  2 244 2840   17.65    6.86   1.23 2.50\r\n"
              "$\r\nm\r\nmm\r\nl/h\r\nkPa\r\n"
              "00-07\r\n 12.0 + 2.5\r\nR 0.00 18 1247 33.90\r\n"
              "07-09\r\n 12.0\r\nA 0.00 16 244 9.61\r\n"
              "09-10\r\n 6.0\r\nP 2.50 14 244 5.02\r\n"
              "10-123\r\n 8.4\r\nR 0.00 13 244 4.22\r\n"
              "$\r\n");
    EXPECT_EQ(nodi, 2);
    EXPECT_EQ(tronchi, 4);
}

// Technical units: powers in kcal/h (11630 W x 0.85984523 = 10000), drops in mm of water.
TEST_F(FileNodi, TechnicalUnits) {
    Edificio->DatiEdificio.SistemaUnita = 0;
    ImpostaFattoriUnita(0);
    std::uint16_t nodi = 0, tronchi = 0;
    EXPECT_EQ(Scrivi(schema, nodi, tronchi),
              "l/h\r\nkcal/h\r\nmm c.a.\r\n"
              "\r\n07\r\n  1 1003 10000   2500      0   0.00 4.00\r\n"
              "\r\n123\r\n  2 244 2442   1800    700   1.23 2.50\r\n"
              "$\r\nm\r\nmm\r\nl/h\r\nmm.c.a.\r\n"
              "00-07\r\n 12.0 + 2.5\r\nR 0.00 18 1247 3456.70\r\n"
              "07-09\r\n 12.0\r\nA 0.00 16 244 980.00\r\n"
              "09-10\r\n 6.0\r\nP 2.50 14 244 512.25\r\n"
              "10-123\r\n 8.4\r\nR 0.00 13 244 430.00\r\n"
              "$\r\n");
}

// A job of ring manifolds reads its manifolds from the ring-manifold files.
TEST_F(FileNodi, RingManifolds) {
    Edificio->DatiEdificio.TipoImpianto = 1;
    ColAnello->AssegnaFile();
    const double valori[][2] = {{500.4, 6000}, {120, 1500}};
    int i = 0;
    for (const auto& n : schema.Nodi)
        for (const auto& c : n->Componenti) {
            ColAnello->NuovoCollettore(static_cast<std::uint16_t>(c->Numero), 0, 1);
            ColAnello->DatiColAnello.Portata = valori[i][0];
            ColAnello->DatiColAnello.Potenza = valori[i][1];
            c->RecordCollettore = ColAnello->NuovoRecord();
            ++i;
        }
    std::uint16_t nodi = 0, tronchi = 0;
    const std::string testo = Scrivi(schema, nodi, tronchi);
    EXPECT_NE(testo.find("\r\n07\r\n  1 500 6000   24.52"), std::string::npos) << testo;
    EXPECT_NE(testo.find("\r\n123\r\n  2 120 1500   17.65"), std::string::npos) << testo;
}

TEST_F(FileNodi, GeneratorNodeAlone) {
    TC_SCHEMA_BASE solo;
    Costruttore c(solo);
    std::uint16_t nodi = 9, tronchi = 9;
    EXPECT_EQ(Scrivi(solo, nodi, tronchi),
              "l/h\r\nW\r\nkPa\r\n$\r\nm\r\nmm\r\nl/h\r\nkPa\r\n$\r\n");
    EXPECT_EQ(nodi, 0);
    EXPECT_EQ(tronchi, 0);
}

// A record that cannot be read ends the writing with its error: no row carries the values of
// the record read before it.
TEST_F(FileNodi, UnreadableRecordEndsTheRun) {
    schema.Nodi.back()->Componenti.front()->RecordCollettore = 99;
    std::uint16_t nodi = 0, tronchi = 0;
    EXPECT_THROW(StampaImpianto(*Impianto).ScriviTabellaNodi(schema, nodi, tronchi),
                 platform::IoError);
    schema.Nodi.back()->Componenti.front()->RecordCollettore = 1;
    schema.Nodi[2]->Rami.front()->RecordTronco = -1;
    EXPECT_THROW(StampaImpianto(*Impianto).ScriviTabellaNodi(schema, nodi, tronchi),
                 platform::IoError);
}

// The writer reads into objects of its own: the working window's current manifold, pipe run,
// branch and ring stay as they were.
TEST_F(FileNodi, CurrentRecordsUnchanged) {
    Collettore->Leggi(0);
    Collettore->DatiCollettore.Descrizione = "in modifica";
    Tronchi->LeggiTronco(0);
    Tronchi->RecTronco.Leq = 77;
    DerivazioneCorrente = 3;
    AnelloCorrente = 2;
    std::uint16_t nodi = 0, tronchi = 0;
    Scrivi(schema, nodi, tronchi);
    EXPECT_EQ(Collettore->DatiCollettore.Descrizione, "in modifica");
    EXPECT_EQ(Tronchi->RecTronco.Leq, 77);
    EXPECT_EQ(DerivazioneCorrente, 3);
    EXPECT_EQ(AnelloCorrente, 2);
}

} // namespace
