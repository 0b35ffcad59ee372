// The rules of the global data dialog and of the valve and manifold type dialogs: what the
// dialog reads and normalises, what it refuses, where it stores, and the lists, pictures and
// supply choices of the type dialogs.

#include "model/DatiGlobali.h"
#include "model/Configurazioni.h"
#include "model/Impianto.h"
#include "model/RipartizionePotenza.h"
#include "model/SceltaTipi.h"

#include <gtest/gtest.h>

namespace {

// Builds the starting state as a zeroed block of the full Size, because the tests address it by
// fixed byte offsets up to 1176. A value nobody wrote therefore reads back as 0, which the ring
// check at offset 1136 relies on.
DatiConfigurazioni Predefinito() {
    DatiConfigurazioni c;
    c.Image = platform::Bytes(DatiConfigurazioni::Size);
    return c;
}

// The plant the dialog is opened on. 75 with a drop of 15 passes Verifica, so a test that changes
// one input sees only the refusal of that input. The values also differ from those stored in the
// storage test, so a write that did not happen shows.
DatiImpianto Impianto75() {
    DatiImpianto d;
    d.TMandata = 75;
    d.SaltoTermico = 15;
    d.IndiceTubi = 0;
    d.MaterialeDerivazioni = 'R';
    d.DiametroMinimo = 8;
    d.Bilanciamento = 1;
    return d;
}

} // namespace

// Scrivi fills the typed block, ToBytes turns it into raw bytes, and the offsets are checked on
// those bytes, so a field shifted by one place fails even if Da and Scrivi agree with each other.
// The guard bytes 1106 and 1170 sit in gaps between written fields: 1105 and 1107 are written on
// either side of the first.
TEST(DatiGlobali, TheDefaultsBlockIsWrittenAtItsOffsetsOnly) {
    DatiConfigurazioni c = Predefinito();
    // Bytes of the block that the dialog does not edit stay.
    c.Image.SetU8(1106, 0x5A);
    c.Image.SetU8(1170, 0xA5);
    DefaultCollettori d;
    d.LeqNodo = 3.5;
    d.MaterialeNodo = 'A';
    d.ValvolaNodo = 91;
    d.Bilanciamento = 1;
    d.MaterialeTronco = 'P';
    d.LeqTronco = 8.5;
    d.AltreLeqTronco = 1.5;
    d.DpiCollettore = 2500;
    d.DpiAnello = 9000;
    d.CodiceCorpo = "P012";
    d.LunghezzaAnello = 2.5;
    d.LunghezzaDerivazione = 12;
    d.ValvolaDerivazione = 40;
    d.ValvolaDerivazioneAnello = 9;
    d.TemperaturaAmbiente = 18.5;
    d.TipoCollettore = 'E';
    d.VersoAlimentazione = 'O';
    d.Scrivi(c);
    const platform::Bytes b = c.ToBytes();
    EXPECT_DOUBLE_EQ(b.F64(1096), 3.5);
    EXPECT_EQ(b.U8(1104), 'A');
    EXPECT_EQ(b.U8(1105), 91);
    EXPECT_EQ(b.U8(1106), 0x5A);
    EXPECT_EQ(b.U8(1107), 1);
    EXPECT_EQ(b.U8(1108), 'P');
    EXPECT_DOUBLE_EQ(b.F64(1112), 8.5);
    EXPECT_DOUBLE_EQ(b.F64(1120), 1.5);
    EXPECT_DOUBLE_EQ(b.F64(1128), 2500);
    EXPECT_DOUBLE_EQ(b.F64(1136), 9000);
    // The emitter code whole: length byte 4, then "P012".
    EXPECT_EQ(b.U8(1144), 4);
    EXPECT_EQ(b.ShortString(1144, 4), "P012");
    EXPECT_DOUBLE_EQ(b.F64(1152), 2.5);
    EXPECT_DOUBLE_EQ(b.F64(1160), 12);
    EXPECT_EQ(b.U8(1168), 40);
    EXPECT_EQ(b.U8(1169), 9);
    EXPECT_EQ(b.U8(1170), 0xA5);
    EXPECT_DOUBLE_EQ(b.F64(1176), 18.5);
    // These two letters live well before the 1096..1183 range that holds the other values, so
    // Scrivi has to touch two separate areas of the block.
    EXPECT_EQ(b.U8(379), 'E');
    EXPECT_EQ(b.U8(376), 'O');
    // And read back the same.
    const DefaultCollettori r = DefaultCollettori::Da(DatiConfigurazioni::FromBytes(b));
    EXPECT_EQ(r.CodiceCorpo, "P012");
    EXPECT_EQ(r.ValvolaNodo, 91);
    EXPECT_DOUBLE_EQ(r.AltreLeqTronco, 1.5);
}

// Leggi corrects the collector type and then offers a valve that its list holds. On rings a type
// without a ring equivalent becomes C, and an unlisted valve becomes 7; on two pipes the type
// stays and an unlisted valve becomes 1. For example B with valve 8 on rings gives C and keeps 8,
// since C's ring list holds it.
TEST(DatiGlobali, BranchValveAndTypeAreNormalisedForThePlantKind) {
    struct Caso {
        bool anelli;
        char tipo;
        std::uint8_t valvola;
        char tipoAtteso;
        std::uint8_t valvolaAttesa;
    };
    const Caso casi[] = {
        {false, 'A', 40, 'A', 40}, // in the list of type A
        {false, 'A', 7, 'A', 1},   // a ring valve on two-pipe data
        {false, 'A', 5, 'A', 1},   // E/F valve on type A
        {false, 'E', 3, 'E', 1},   // A..D valve on type E
        {false, 'F', 50, 'F', 50},
        {false, 'H', 40, 'H', 40}, // brass A takes A's list
        {true, 'C', 3, 'C', 7},    // a two-pipe valve on rings
        {true, 'B', 8, 'C', 8},    // rings have no coplanar type
        {true, 'H', 9, 'C', 9},
        // Codes the ring list does not have become 7 too.
        {true, 'D', 40, 'D', 7},
        {true, 'D', 50, 'D', 7},
        {true, 'D', 0, 'D', 7},
    };
    for (const Caso& k : casi) {
        DatiConfigurazioni c = Predefinito();
        c.TipoCollettore = k.tipo;
        // The stored valve has one byte for each plant kind, 1169 for rings and 1168 for two
        // pipes. Writing the other one would leave Leggi with a 0 and the case would test the
        // wrong thing.
        c.Image.SetU8(k.anelli ? 1169 : 1168, k.valvola);
        const DatiGlobali d = DatiGlobali::Leggi(Impianto75(), c, k.anelli);
        EXPECT_EQ(d.Blocco.TipoCollettore, k.tipoAtteso) << k.tipo << int(k.valvola);
        // The corrected valve is read from Valvola, the single field the dialog works with, and
        // not from the two stored valve fields of Blocco.
        EXPECT_EQ(d.Valvola, k.valvolaAttesa) << k.tipo << int(k.valvola);
    }
}

// One object serves all the rows: each pass overwrites the plant kind and the three checked
// values, so no row depends on the one before. The accepted ranges are 5..90 for the supply
// temperature, 4..30 for the drop, and a Dpi from 300 up to 7000 on two pipes or 15000 on rings.
TEST(DatiGlobali, RefusalsOfDpiTemperatureAndDrop) {
    DatiGlobali d = DatiGlobali::Leggi(Impianto75(), Predefinito(), false);
    d.Dpi = 2000;
    EXPECT_EQ(d.Verifica(), "");
    struct Caso {
        bool anelli;
        double dpi, tm, dt;
        // Only the start of the message is given, so a row can leave out the unit or the rest of
        // the text. An empty string stands for an accepted input.
        const char* inizio;
        // The default lets the rows for millimetres end early. It changes the wording only: Dpi
        // stays in millimetres of water column, and 7001 is refused in both systems, as 300..7000
        // or as 2.95..68.64 kPa.
        int sistema = 0; // 1: SI units
    };
    const Caso casi[] = {
        // 2 kPa are about 204 mm of water column.
        {false, 2 * 101.97, 75, 15, "Il valore Dpi deve essere compreso tra\r300..7000"},
        {false, 7001, 75, 15, "Il valore Dpi deve essere compreso tra\r300..7000"},
        // Both ends of each range are accepted, the values just past them refused.
        {false, 7000, 75, 15, ""},
        {false, 299.99, 75, 15, "Il valore Dpi deve essere compreso tra\r300..7000"},
        {true, 300, 75, 15, ""},
        {true, 299.99, 75, 15, "Il valore Dpi deve essere compreso tra\r300..15000"},
        {true, 15000.01, 75, 15, "Il valore Dpi deve essere compreso tra\r300..15000"},
        {true, 15000, 75, 15, ""},
        {true, 15001, 75, 15, "Il valore Dpi deve essere compreso tra\r300..15000"},
        // In SI units the dialog shows kPa: the range too, inside the one the calculation
        // takes (2.95 kPa is 300.8 mm, 68.64 kPa 6999.4 mm).
        {false, 7001, 75, 15, "Il valore Dpi deve essere compreso tra\r2.95..68.64 kPa.", 1},
        {true, 15001, 75, 15, "Il valore Dpi deve essere compreso tra\r2.95..147.09 kPa.", 1},
        {false, 7001, 75, 15, "Il valore Dpi deve essere compreso tra\r300..7000 mm c.a."},
        {false, 300, 4, 15, "La temperatura di mandata"},
        {false, 300, 91, 15, "La temperatura di mandata"},
        {false, 300, 90, 30, ""},
        {false, 300, 5, 4, ""},
        {false, 300, 75, 3, "Il salto termico"},
        {false, 300, 75, 31, "Il salto termico"},
        {false, 300, 75, 0, "Il salto termico"},
    };
    for (const Caso& k : casi) {
        d.Anelli = k.anelli;
        d.Dpi = k.dpi;
        d.TMandata = k.tm;
        d.SaltoTermico = k.dt;
        const std::string e = d.Verifica(k.sistema);
        EXPECT_EQ(e.substr(0, std::string(k.inizio).size()), k.inizio) << k.dpi << " " << k.tm;
        // Every message begins with the empty string, so the prefix check above would pass for an
        // accepted row even if Verifica complained. This second check demands no message at all.
        if (*k.inizio == '\0') EXPECT_EQ(e, "");
    }
}

// The same dialog data is stored twice, with a plant and without one. Every edited value differs
// from what Impianto75 and the zeroed block hold, except the balancing default, which is 0 in
// both.
TEST(DatiGlobali, WhatIsStoredWhereByMode) {
    DatiGlobali d = DatiGlobali::Leggi(Impianto75(), Predefinito(), false);
    d.TMandata = 60.5; // halves to even: 60
    d.SaltoTermico = 10;
    d.MaterialeDerivazioni = 'P';
    d.DiametroMinimo = 10;
    d.IndiceTubi = 2;
    d.Bilanciamento = false;
    d.Valvola = 2;
    d.Dpi = 2500;
    d.LeqDerivazione = 9;

    // "Dati globali": the plant and the design defaults.
    DatiImpianto impianto = Impianto75();
    DatiConfigurazioni c = Predefinito();
    // A plant pointer makes Scrivi fill both targets. The supply temperature is rounded on the
    // way, so 60.5 arrives as 60 in the plant and in the defaults; an exact half goes to the even
    // neighbour and not upwards.
    d.Scrivi(&impianto, c);
    EXPECT_DOUBLE_EQ(impianto.TMandata, 60);
    EXPECT_DOUBLE_EQ(impianto.SaltoTermico, 10);
    EXPECT_EQ(impianto.MaterialeDerivazioni, 'P');
    EXPECT_EQ(impianto.DiametroMinimo, 10);
    EXPECT_EQ(impianto.Bilanciamento, 0);
    EXPECT_EQ(c.TMandata, 60);
    EXPECT_EQ(c.SaltoTermico, 10);
    EXPECT_DOUBLE_EQ(c.IndiceTubi, 2);
    EXPECT_EQ(c.Bilanciamento, 0);
    const platform::Bytes b = c.ToBytes();
    // With Anelli false the dialog's Valvola, Dpi and LeqDerivazione go to the two-pipe places
    // 1168, 1128 and 1160. Their ring counterparts must not be overwritten, since the block keeps
    // both sets side by side.
    EXPECT_EQ(b.U8(1168), 2);
    EXPECT_DOUBLE_EQ(b.F64(1128), 2500);
    EXPECT_DOUBLE_EQ(b.F64(1160), 9);
    // The ring values stay.
    EXPECT_DOUBLE_EQ(b.F64(1136), 0);

    // The defaults mode leaves the plant as it was.
    DatiImpianto intatto = Impianto75();
    DatiConfigurazioni c2 = Predefinito();
    // A null plant is a valid argument and means that only the design defaults are written. They
    // get the same rounded temperature and material as in the first call.
    d.Scrivi(nullptr, c2);
    EXPECT_DOUBLE_EQ(intatto.TMandata, 75);
    EXPECT_EQ(intatto.MaterialeDerivazioni, 'R');
    EXPECT_EQ(c2.TMandata, 60);
    EXPECT_EQ(c2.MaterialeDerivazioni, 'P');
}

// Several stored codes share one choice: 60, 70 and 80 all read as choice 0, while 92 is unknown
// and gives -1. Going back, CodiceValvolaNodo yields 70 or 90 plus 1 for the zone flag, so a code
// such as 80 does not survive a trip through the dialog and comes back as 70.
TEST(DatiGlobali, NodeValveCodes) {
    for (int codice : {0, 60, 61, 70, 71, 80, 81}) EXPECT_EQ(SceltaValvolaNodo(codice), 0);
    EXPECT_EQ(SceltaValvolaNodo(90), 1);
    EXPECT_EQ(SceltaValvolaNodo(91), 1);
    EXPECT_EQ(SceltaValvolaNodo(92), -1);
    EXPECT_TRUE(ZonaValvolaNodo(61));
    EXPECT_TRUE(ZonaValvolaNodo(91));
    EXPECT_FALSE(ZonaValvolaNodo(90));
    EXPECT_EQ(CodiceValvolaNodo(false, false), 70);
    EXPECT_EQ(CodiceValvolaNodo(false, true), 71);
    EXPECT_EQ(CodiceValvolaNodo(true, false), 90);
    EXPECT_EQ(CodiceValvolaNodo(true, true), 91);
}

TEST(SceltaTipi, ValveListsAndPictures) {
    struct Caso {
        bool anelli;
        char tipo;
        std::uint8_t codice;
        int posizione;
        const char* figura1;
        const char* figura2;
    };
    const Caso casi[] = {
        {false, 'F', 50, 3, "v4", "v6"},
        {false, 'E', 6, 4, "", "v6"},
        {false, 'E', 1, 0, "v1", "d1"},
        {false, 'A', 40, 4, "v4", "d2"},
        {false, 'C', 3, 2, "v3", "d2"},
        {true, 'C', 9, 2, "v3mono", "148"},
        {true, 'D', 7, 0, "v1mono", ""},
        // Not in the list: nothing selected, no picture.
        {false, 'E', 3, -1, "", ""},
        {true, 'C', 1, -1, "", ""},
    };
    for (const Caso& k : casi) {
        const int p = PosizioneTipoValvola(k.anelli, k.tipo, k.codice);
        EXPECT_EQ(p, k.posizione) << k.tipo << int(k.codice);
        const auto [uno, due] = FigureTipoValvola(k.anelli, k.tipo, p);
        EXPECT_EQ(uno, k.figura1) << k.tipo << int(k.codice);
        EXPECT_EQ(due, k.figura2) << k.tipo << int(k.codice);
        // Code and position must be inverse for listed valves. A code that is not listed has
        // position -1, from which it cannot be recovered, so it is left out here.
        if (p >= 0) EXPECT_EQ(CodiceTipoValvola(k.anelli, k.tipo, p), k.codice);
    }
    // No selection gives code 0, so a caller may pass the -1 of a failed lookup straight on.
    EXPECT_EQ(CodiceTipoValvola(false, 'E', -1), 0);
    const auto voci = VociTipoValvola(false, 'F');
    // Stops the test when the length is wrong, since the unchecked indexing below would read past
    // the end of a shorter list.
    ASSERT_EQ(voci.size(), 5u);
    EXPECT_EQ(voci[0], " 1. Valvola termostatizzabile a semplice regolazione + detentore");
    EXPECT_EQ(voci[3], "50. Valvola elettrotermica per FANCOIL da 3/4\" (detentore incorporato "
                       "nel collettore)");
    EXPECT_EQ(VociTipoValvola(true, 'C').at(2), "9. Valvola termostatica");
}

// Two-pipe copper and brass types share a line: A and H are both position 0, and the last argument
// of TipoCollettoreDaPosizione picks the letter. From position 2 on there is no brass twin, so the
// flag is ignored and C comes back.
TEST(SceltaTipi, TypeListsSupplyChoicesAndPictures) {
    const auto due = VociTipoCollettore(false, true);
    ASSERT_EQ(due.size(), 7u);
    EXPECT_EQ(due[0], "A. Complanare da 3/4\" (RAME)   ; H. ...(OTTONE)");
    EXPECT_EQ(VociTipoCollettore(true, false).at(4),
              "G. Nessun collettore; inserire non più di 2 derivazioni");
    EXPECT_EQ(VociTipoCollettore(true, true).at(4),
              "G. Nessun collettore; inserire non più di 1 anello");
    EXPECT_EQ(PosizioneTipoCollettore(false, 'H'), 0);
    EXPECT_EQ(PosizioneTipoCollettore(true, 'A'), -1);
    EXPECT_EQ(TipoCollettoreDaPosizione(false, 0, true), 'H');
    EXPECT_EQ(TipoCollettoreDaPosizione(false, 1, true), 'I');
    EXPECT_EQ(TipoCollettoreDaPosizione(false, 2, true), 'C');

    using G = GruppoVerso;
    struct Caso {
        bool anelli, nodo;
        char tipo;
        GruppoVerso gruppo;
    };
    // The supply-direction table: defaults and node dialog, two-pipe and rings.
    const Caso casi[] = {
        {false, false, 'A', G::DueScelte}, {false, false, 'C', G::TreScelte},
        {false, false, 'E', G::Forzato},   {false, false, 'G', G::Nascosto},
        {true, false, 'C', G::DueScelte},  {true, false, 'F', G::Forzato},
        {true, false, 'G', G::TreScelte},  {false, true, 'B', G::DueScelte},
        {false, true, 'D', G::Forzato},    {false, true, 'F', G::Forzato},
        {false, true, 'G', G::Nascosto},   {true, true, 'C', G::Forzato},
        {true, true, 'E', G::Forzato},     {true, true, 'G', G::Nascosto},
    };
    for (const Caso& k : casi)
        EXPECT_EQ(
            GruppoVersoAlimentazione(k.anelli, k.nodo, PosizioneTipoCollettore(k.anelli, k.tipo)),
            k.gruppo)
            << k.anelli << k.nodo << k.tipo;
    // Losing "ORIZZONTALE": from above on the first two lines, from below after them.
    EXPECT_EQ(VersoDopoCambio(false, false, 0, 2), 0);
    EXPECT_EQ(VersoDopoCambio(false, true, 6, 2), 1);
    // Two-pipe position 2 is type C, whose group without the node flag offers three choices, so
    // choice 2 can stay. The call after it has the node flag set and turns choice 1 into 2.
    EXPECT_EQ(VersoDopoCambio(false, false, 2, 2), 2);
    EXPECT_EQ(VersoDopoCambio(false, true, 2, 1), 2);

    // Pictures.
    EXPECT_EQ(FiguraTipoCollettore(true, false, PosizioneTipoCollettore(true, 'G'), 0, 0), "col8");
    EXPECT_EQ(FiguraTipoCollettore(false, false, 1, 0, 0), "col1");
    EXPECT_EQ(FiguraTipoCollettore(false, false, 4, 2, 0), "col5");
    // With the node flag the name is built from the supply direction and the last argument:
    // direction 1 and 3 give b4, 0 and 0 give a1. Position 2 does not follow that count, as its
    // last argument 0 gives c4, and position 6 uses a plain collector picture.
    EXPECT_EQ(FiguraTipoCollettore(false, true, 0, 1, 3), "equip_b4");
    EXPECT_EQ(FiguraTipoCollettore(false, true, 0, 0, 0), "equip_a1");
    EXPECT_EQ(FiguraTipoCollettore(false, true, 2, 2, 0), "equip_c4");
    EXPECT_EQ(FiguraTipoCollettore(true, true, 3, 2, 3), "equip_f1");
    EXPECT_EQ(FiguraTipoCollettore(false, true, 6, 2, 0), "col7");
    EXPECT_EQ(FiguraTipoCollettore(false, true, -1, 0, 0), "");
}

// Stored codes are reduced to the choices on offer. 61 is shown like 71 and 80 like 70, while
// codes outside the table, such as 5, fall back to choice 0. With balancing only two lines remain,
// so 70 and 71 move to choice 1, the one that 90 has without it.
TEST(SceltaTipi, EquipmentChoicesByCodeAndBalancing) {
    struct Caso {
        std::uint8_t codice;
        bool bilanciamento;
        int scelta;
    };
    const Caso casi[] = {{91, false, 0},
                         {90, false, 1},
                         {71, false, 2},
                         {70, false, 3},
                         {61, false, 2},
                         {80, false, 3},
                         {0, false, 0},
                         {5, false, 0},
                         // With automatic balancing the shut-off choices are not offered.
                         {70, true, 1},
                         {71, true, 1},
                         {91, true, 0}};
    for (const Caso& k : casi)
        EXPECT_EQ(SceltaEquipaggio(k.codice, k.bilanciamento), k.scelta) << int(k.codice);
    EXPECT_EQ(VociEquipaggio(true).size(), 2u);
    EXPECT_EQ(VociEquipaggio(false).size(), 4u);
    // The way back gives one code for each choice, so 80, shown as choice 3, would be stored as
    // 70. No selection gives 0.
    EXPECT_EQ(CodiceEquipaggio(3), 70);
    EXPECT_EQ(CodiceEquipaggio(0), 91);
    EXPECT_EQ(CodiceEquipaggio(-1), 0);
}

// Aggiorna takes the column named by Sezione as the input, limits it and recomputes the other
// three fields. After Meta that column is the percentage, so 30 of 1000 gives 300 with 700 and 70
// left over.
TEST(RipartizionePotenza, ByPercentageAndByValue) {
    RipartizionePotenza r = RipartizionePotenza::Meta(1000);
    EXPECT_DOUBLE_EQ(r.Valore, 500);
    EXPECT_DOUBLE_EQ(r.Percentuale, 50);
    EXPECT_DOUBLE_EQ(r.Resto, 500);
    EXPECT_DOUBLE_EQ(r.Percentuale2, 50);
    r.Percentuale = 30;
    r.Aggiorna();
    EXPECT_DOUBLE_EQ(r.Valore, 300);
    EXPECT_DOUBLE_EQ(r.Resto, 700);
    EXPECT_DOUBLE_EQ(r.Percentuale2, 70);
    for (auto [p, atteso] : {std::pair{-5.0, 0.0}, std::pair{150.0, 100.0}}) {
        r.Percentuale = p;
        r.Aggiorna();
        EXPECT_DOUBLE_EQ(r.Percentuale, atteso);
    }
    // From here the value drives the result. 1200 exceeds the total of 1000 and is cut to it,
    // which leaves 100 percent on this side and nothing on the other.
    r.Sezione = RipartizionePotenza::SezioneValore;
    r.Valore = 1200;
    r.Aggiorna();
    EXPECT_DOUBLE_EQ(r.Valore, 1000);
    EXPECT_DOUBLE_EQ(r.Percentuale, 100);
    EXPECT_DOUBLE_EQ(r.Resto, 0);
    EXPECT_DOUBLE_EQ(r.Percentuale2, 0);
    // With no power the value column changes nothing.
    RipartizionePotenza zero = RipartizionePotenza::Meta(0);
    // A value cannot be expressed as a percentage of a total of 0, so Aggiorna leaves the fields
    // alone. The 5 stays as typed and is not cut down to the total.
    zero.Sezione = RipartizionePotenza::SezioneValore;
    zero.Valore = 5;
    zero.Aggiorna();
    EXPECT_DOUBLE_EQ(zero.Valore, 5);
}
