// The pipe-run record against its table, the new run, the record files, the outlets of the
// selected nodes and the reset of the run's plan drawing.

#include "model/Tronchi.h"

#include "LavoroAperto.h"
#include "SchemaCostruzione.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "model/Schema.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

using Dati = std::vector<std::uint8_t>;

TEST(RecTronco, FieldsLieAtTheirOffsetsAndReservedBytesSurvive) {
    Dati f(RecTronco::Size);
    // The fill gives neighbouring bytes different values (0, 7, 14 and so on, with byte 36
    // wrapping to 252 % 251 = 1), so a byte that is zeroed, dropped or shifted on the way through
    // the record shows up in the comparison of the whole image.
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i * 7 % 251);
    PutU8(f, 0, 2);
    PutU8(f, 1, 104);
    PutF64(f, 8, 12.5);
    PutF64(f, 16, 3.25);
    PutF64(f, 24, 1.6);
    PutU8(f, 33, 'A');
    PutF64(f, 40, 830.0);
    PutF64(f, 48, 20.4);
    PutF64(f, 56, 412.0);
    // Stored as the unsigned pattern 65533 and expected back as -3, so the error code has to be
    // read as a signed 16-bit value.
    PutU16(f, 64, static_cast<std::uint16_t>(-3));
    // The drawing block starts at 344, which puts these three at block offsets 0, 4 and 8, the
    // same offsets the position reset test uses.
    PutI32(f, 344, 4);
    PutI32(f, 348, 17);
    PutI32(f, 352, 19);

    const RecTronco r = RecTronco::FromBytes(platform::Bytes(f));
    EXPECT_EQ(r.FlagTronco, RecTronco::FlagDiametroForzato);
    EXPECT_EQ(r.NumeroTronco, 104);
    EXPECT_EQ(r.Leq, 12.5);
    EXPECT_EQ(r.AltreLeq, 3.25);
    EXPECT_EQ(r.Kv, 1.6);
    EXPECT_EQ(r.MaterialeTronco, 'A');
    EXPECT_EQ(r.PortataTronco, 830.0);
    EXPECT_EQ(r.DITronco, 20.4);
    EXPECT_EQ(r.DpTronco, 412.0);
    EXPECT_EQ(r.CodiceErroreTronco, -3);
    EXPECT_EQ(r.DatiDisegno2D.Tavola, 4);
    EXPECT_EQ(r.DatiDisegno2D.PrimoBlocco, 17);
    EXPECT_EQ(r.DatiDisegno2D.UltimoBlocco, 19);
    // Read and written back, every byte is as it was, byte 2 and the reserved ones included.
    EXPECT_EQ(r.ToBytes().vector(), f);

    // The copy carries along the bytes r was read from. Changing three fields may therefore alter
    // only bytes 8 to 15, 33 and 352 to 355, and the rest must still match f.
    RecTronco w = r;
    w.Leq = 0.5;
    w.MaterialeTronco = 'P';
    w.DatiDisegno2D.UltimoBlocco = -1;
    Dati g = f;
    PutF64(g, 8, 0.5);
    PutU8(g, 33, 'P');
    PutI32(g, 352, -1);
    EXPECT_EQ(w.ToBytes().vector(), g);
    EXPECT_THROW(RecTronco::FromBytes(platform::Bytes(423)), std::invalid_argument);
}

// The number is held in one byte, so 255 is the top of the range. Numbers below 10 get a leading
// zero, and nothing is cut off from 100 on.
TEST(RecTronco, TheRunNumberTakesThreeDigitsFrom100) {
    const std::pair<int, const char*> casi[] = {
        {0, "00"}, {7, "07"}, {99, "99"}, {100, "100"}, {255, "255"}};
    for (const auto& [n, testo] : casi)
        EXPECT_EQ(RecTronco::TestoNumero(static_cast<std::uint8_t>(n)), testo);
}

TEST(RecTronco, ResettingThePositionKeepsTheReservedBytes) {
    TC_TRONCHI t;
    // With 0xAB in the whole block, a byte the reset leaves alone can be told from one it sets to
    // zero.
    t.RecTronco.DatiDisegno2D = DatiDisegno2D::FromBytes(platform::Bytes(Dati(80, 0xAB)));
    t.AzzeraPosizione();
    const Dati b = t.RecTronco.ToBytes().Raw(344, 80);
    Dati atteso(80, 0);
    PutI32(atteso, 0, 1);
    PutI32(atteso, 4, -1);
    PutI32(atteso, 8, -1);
    // Block offsets 12 to 15 and 58 to 63 belong to no field, so they must come through the reset
    // unchanged. In the record they are bytes 356 to 359 and 402 to 407.
    for (std::size_t i : {12u, 13u, 14u, 15u, 58u, 59u, 60u, 61u, 62u, 63u}) atteso[i] = 0xAB;
    PutI32(atteso, 48, -1);
    PutI32(atteso, 52, -1);
    EXPECT_EQ(b, atteso);
}

// Only kinds 2 to 5 have a size; the kinds on either side, and the largest byte value, give 0. The
// outlets test relies on this mapping, for instance kind 5 giving 32.
TEST(RecTronco, ValveSizeOfTheValveKind) {
    const std::pair<int, int> casi[] = {{0, 0},  {1, 0},  {2, 15}, {3, 20},
                                        {4, 25}, {5, 32}, {6, 0},  {255, 0}};
    for (const auto& [tipo, dimensione] : casi)
        EXPECT_EQ(TC_TRONCHI::DimensioneValvola(static_cast<std::uint8_t>(tipo)), dimensione);
}

namespace {

// Opens a job named RETE with a new building, and gives Tronchi its files last. File() builds its
// path from the same name, so the two must change together.
class TronchiLavoro : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        Nomina("RETE");
        Edificio->Nuovo();
        Tronchi->AssegnaFile();
    }
    // Reads the bytes from disk, so a test can check what was really written and not just the
    // record in memory.
    Dati File(const std::string& estensione) const {
        return albero.LeggiBytes("Lavori/RETE" + estensione);
    }
};

} // namespace

TEST_F(TronchiLavoro, ANewRunHasTheDesignDefaultsAndNoDrawing) {
    RecTronco r;
    r.Image = platform::Bytes(Dati(RecTronco::Size, 0xEE)); // the whole record is set
    Tronchi->TroncoPredefinito(r);
    // Unlike the position reset, which keeps the reserved bytes, a new run clears them: everything
    // not set below must be zero despite the 0xEE fill.
    Dati atteso(RecTronco::Size, 0);
    PutU8(atteso, 1, 1);
    PutF64(atteso, 8, 7.0);
    PutU8(atteso, 33, 'R');
    PutI32(atteso, 344, 1);
    PutI32(atteso, 348, -1);
    PutI32(atteso, 352, -1);
    PutI32(atteso, 344 + 48, -1);
    PutI32(atteso, 344 + 52, -1);
    EXPECT_EQ(r.ToBytes().vector(), atteso);

    // The defaults are taken from the configuration at the time of the call. The 7.0 and 'R'
    // expected above therefore depend on the configuration the set-up leaves behind.
    Configurazioni->Dati.LeqTronco = 12.0;
    Configurazioni->Dati.AltreLeqTronco = 1.5;
    Configurazioni->Dati.MaterialeTronco = 'A';
    Tronchi->TroncoPredefinito(r);
    EXPECT_EQ(r.Leq, 12.0);
    EXPECT_EQ(r.AltreLeq, 1.5);
    EXPECT_EQ(r.MaterialeTronco, 'A');
}

TEST_F(TronchiLavoro, RunsAreAllocatedReadAndWritten) {
    // A job without runs cannot read one.
    EXPECT_THROW(Tronchi->LeggiTronco(0), platform::IoError);

    Tronchi->TroncoPredefinito(Tronchi->RecTronco);
    EXPECT_EQ(Tronchi->NuovoRecord(), 0);
    // Each run adds two bytes to the index file, its record number with the low byte first: record
    // 0 gives 0, 0 and record 1 gives 1, 0.
    EXPECT_EQ(File(".ITR"), (Dati{0, 0}));
    Tronchi->RecTronco.NumeroTronco = 2;
    Tronchi->RecTronco.DpTronco = 150.0;
    // The run in memory is still the first one with two fields changed; NuovoRecord appends it as
    // it stands and returns the new record's number.
    EXPECT_EQ(Tronchi->NuovoRecord(), 1);
    EXPECT_EQ(File(".ITR"), (Dati{0, 0, 1, 0}));
    EXPECT_EQ(File(".TRO").size(), 2 * RecTronco::Size);
    EXPECT_EQ(Edificio->DatiEdificio.LiberiTronchi, 0);

    EXPECT_EQ(Tronchi->LeggiTronco(0), 0);
    EXPECT_EQ(Tronchi->RecTronco.NumeroTronco, 1);
    Tronchi->RecTronco.Leq = 22.0;
    EXPECT_EQ(Tronchi->ScriviTronco(0), 0);
    // Reading record 1 in between replaces the run in memory, so the 22.0 found afterwards must
    // come from the file.
    Tronchi->LeggiTronco(1);
    EXPECT_EQ(Tronchi->RecTronco.DpTronco, 150.0);
    Tronchi->LeggiTronco(0);
    EXPECT_EQ(Tronchi->RecTronco.Leq, 22.0);
    // A record beyond the file: an error, and the run in memory stays.
    EXPECT_THROW(Tronchi->LeggiTronco(2), platform::IoError);
    EXPECT_EQ(Tronchi->RecTronco.Leq, 22.0);
}

TEST_F(TronchiLavoro, TheOutletsAreTheManifoldsOfBothEndsOfTheSelectedRun) {
    Collettore->AssegnaFile();
    for (double portata : {100.0, 200.0, 300.0}) {
        Collettore->NuovoCollettore(1, 0);
        // The flow is set between the two calls because NuovoCollettore prepares the manifold in
        // memory and NuovoRecord stores it. The three flows end up in records 0, 1 and 2.
        Collettore->DatiCollettore.Portata = portata;
        Collettore->NuovoRecord();
    }
    // The root: one manifold (record 2), a run to node 1 with three manifolds (records 0,
    // 1 and none yet).
    TC_SCHEMA& s = *Schema;
    Costruttore k(s);
    ComponenteSchema& c0 = k.Componente(k.Radice());
    c0.RecordCollettore = 2;
    c0.TipoValvola = 5;
    c0.PerditaTotale = 1.0;
    c0.PerditaCircuito = 2.0;
    c0.KvRichiesto = 3.0;
    c0.PortataPreregolazione = 4.0;
    NodoSchema& n1 = k.Ramo(k.Radice(), 0, -60);
    // A record of -1 means no manifold is stored yet; its outlet is still listed, with a flow of
    // 0.
    const std::int32_t record[] = {0, 1, -1};
    for (int i = 0; i < 3; ++i) {
        ComponenteSchema& c = k.Componente(n1, static_cast<std::uint8_t>(5 + i));
        c.RecordCollettore = record[i];
        c.TipoValvola = static_cast<std::uint8_t>(2 + i);
    }
    s.Rinumera();

    // The run selected: the root's manifold, then node 1's.
    s.Seleziona(false, &k.Radice(), 0, 1);
    // Without an argument the shared Schema is used, which is what s refers to here.
    Tronchi->CopiaUsciteNodo();
    ASSERT_EQ(Tronchi->NumeroUsciteNodo, 1);
    const UscitaNodo& u = Tronchi->UsciteNodo[0];
    EXPECT_EQ(u.Numero, 1);
    EXPECT_EQ(u.PerditaTotale, 1.0);
    EXPECT_EQ(u.PerditaCircuito, 2.0);
    EXPECT_EQ(u.KvRichiesto, 3.0);
    EXPECT_EQ(u.PortataPreregolazione, 4.0);
    EXPECT_EQ(u.DimensioneValvola, 32);
    EXPECT_EQ(u.PortataCollettore, 300.0);
    ASSERT_EQ(Tronchi->NumeroUsciteNodoFinale, 3);
    const double portate[] = {100.0, 200.0, 0.0};
    const int valvole[] = {15, 20, 25};
    for (int i = 0; i < 3; ++i) {
        // Outlet numbers run on through the scheme: the root's outlet is 1, so node 1's three are
        // 2, 3 and 4.
        EXPECT_EQ(Tronchi->UsciteNodoFinale[i].Numero, 2 + i);
        EXPECT_EQ(Tronchi->UsciteNodoFinale[i].PortataCollettore, portate[i]);
        EXPECT_EQ(Tronchi->UsciteNodoFinale[i].DimensioneValvola, valvole[i]);
    }

    // A manifold selected: no run, so no far end.
    s.Seleziona(false, &k.Radice(), 1, 0);
    Tronchi->CopiaUsciteNodo(s);
    EXPECT_EQ(Tronchi->NumeroUsciteNodo, 1);
    EXPECT_EQ(Tronchi->NumeroUsciteNodoFinale, 0);
    // The generator: no node at all.
    s.Seleziona(true, nullptr, 0, 0);
    Tronchi->CopiaUsciteNodo(s);
    EXPECT_EQ(Tronchi->NumeroUsciteNodo, 0);
    EXPECT_EQ(Tronchi->NumeroUsciteNodoFinale, 0);
    // The entry held number 1 after the previous call, so a call must clear old entries as well as
    // the counts.
    EXPECT_EQ(Tronchi->UsciteNodo[0].Numero, 0);
    // This is the shared scheme, so the nodes built here have to be removed before other tests use
    // it.
    s.Svuota();
}

TEST_F(TronchiLavoro, ARingPlantReadsTheFlowOfItsRingManifold) {
    // Plant type 1 makes the record number refer to the ring manifolds, so the flow of 55 comes
    // from ColAnello and not from Collettore.
    Edificio->DatiEdificio.TipoImpianto = 1;
    ColAnello->AssegnaFile();
    ColAnello->NuovoCollettore(1, 0);
    ColAnello->DatiColAnello.Portata = 55.0;
    const std::int32_t k0 = ColAnello->NuovoRecord();
    TC_SCHEMA s;
    Costruttore k(s);
    k.Componente(k.Radice()).RecordCollettore = k0;
    // The first argument is true here as in the generator case, but a node is given, so its outlet
    // is still copied.
    s.Seleziona(true, &k.Radice(), 0, 0);
    Tronchi->CopiaUsciteNodo(s);
    ASSERT_EQ(Tronchi->NumeroUsciteNodo, 1);
    EXPECT_EQ(Tronchi->UsciteNodo[0].PortataCollettore, 55.0);
}
