// The bill builder on whole plants: golden bills of a small two-pipe plant and of a small ring
// plant worked by hand from the counting rules, the article tables, the shipped catalogue
// (data/archivi/CATALOGO.txt) and the shipped archives (data/archivi/*.txt); the global bill
// of all plants; the manifold report's lines; and what a build leaves untouched.
//
// The plants are laid out as the library plants: a riser from the boiler to a floor with two
// manifolds (two-pipe), a riser to a floor with one manifold (ring). The network calculation
// is not run: the fixture stores the records with the results a calculation would leave.
#include "LavoroDistinta.h"

#include "materials/MatTorb.h"
#include "model/Avvisi.h"
#include "model/Globali.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace {

// A row of a golden bill. A description that ends with "..." gives the beginning of the
// catalogue's text (its first line); any other is the whole description.
struct RigaAttesa {
    std::string Codice;
    std::string Descrizione;
    std::string Unita;
    std::uint16_t Quantita = 0;
    double Prezzo = 0.0;
    double Tempo = 0.0;
    std::uint8_t Tipo = 0;
    double Percentuale = 0.0;
};

constexpr std::uint8_t kCat = TipoRigaDistinta::Catalogo;
constexpr std::uint8_t kArc = TipoRigaDistinta::Archivio;
constexpr std::uint8_t kCorpo = TipoRigaDistinta::CorpoScaldante;
constexpr std::uint8_t kTitolo = TipoRigaDistinta::Titolo;

void Confronta(const std::vector<RecRigaDistinta>& righe, const std::vector<RigaAttesa>& attese) {
    ASSERT_EQ(righe.size(), attese.size());
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const RecRigaDistinta& r = righe[i];
        const RigaAttesa& a = attese[i];
        SCOPED_TRACE("riga " + std::to_string(i + 1) + " " + a.Codice);
        EXPECT_EQ(r.Codice, a.Codice);
        const std::string fine = "...";
        if (a.Descrizione.size() > 3 && a.Descrizione.ends_with(fine)) {
            const std::string inizio = a.Descrizione.substr(0, a.Descrizione.size() - 3);
            EXPECT_TRUE(r.Descrizione.starts_with(inizio)) << r.Descrizione;
        } else {
            EXPECT_EQ(r.Descrizione, a.Descrizione);
        }
        EXPECT_EQ(r.Unita, a.Unita);
        EXPECT_EQ(r.Quantita, a.Quantita);
        EXPECT_DOUBLE_EQ(r.PrezzoUnitario, a.Prezzo);
        EXPECT_DOUBLE_EQ(r.TempoUnitario, a.Tempo);
        EXPECT_EQ(r.Tipo, a.Tipo);
        EXPECT_DOUBLE_EQ(r.Percentuale, a.Percentuale);
    }
}

// The catalogue texts of the golden bills (the first line of each node's description).
const std::string kRaccordoRame =
    "Raccordo a compressione con ogiva metallica per tubo rame, dado e ogiva in...";
const std::string kRaccordoCollettore =
    "Raccordo di collegamento al collettore per tubo rame, a compressione con...";

class CreaDistinta : public LavoroDistinta {
protected:
    void SetUp() override {
        LavoroDistinta::SetUp();
        DatiEdificio& lavoro = Edificio->DatiEdificio;
        lavoro.RaccordiRame = 1;
        lavoro.ValvoleLatoCS = 1;
        lavoro.DistintaPersonale = 0;
        lavoro.ManodoperaDistinta = 1;
        lavoro.PrezzoManodopera = 32.5;
    }

    // Two manifolds on the floor above the boiler, copper branches.
    std::uint16_t ImpiantoDueTubi() {
        Edificio->DatiEdificio.TipoImpianto = 0;
        TC_SCHEMA_BASE schema;
        Costruttore c(schema);
        NodoSchema& piano = c.Ramo(c.Radice(), 0, -40);
        c.Componente(piano, 6);
        c.Componente(piano, 7);
        schema.Rinumera();

        DatiImpianto d = NuovoImpianto('R');
        d.Bilanciamento = 0;
        d.CodiceGeneratore = "CA001"; // 24 kW
        d.CodicePompa = "PO001";
        d.MaterialePrincipale = 'A';
        d.DIPrincipale = 22.0;
        d.LeqPrincipale = 6.0;
        d.VolVaso = 7.35;
        d.PressioneValvola = 3.0;
        d.PortataComplessiva = 1180.0;
        d.PortataElettropompa = 1.18;
        return AggiungiImpianto(d, schema, {Collettore1(), Collettore2()}, {{'A', 22.0, 7.0}});
    }
    static CollettoreProva Collettore1() {
        return {'A',
                'A',
                71,
                'R',
                16.0,
                3.0,
                {{"E001", 8, 1, 10, 8.0},
                 {"E001", 10, 1, 10, 10.0},
                 {"P004", 0, 2, 12, 12.0},
                 {"V002", 0, 3, 12, 14.0}}};
    }
    static CollettoreProva Collettore2() {
        return {'C',
                'O',
                0,
                'R',
                19.0,
                2.0,
                {{"E003", 12, 4, 10, 9.5}, {"E003", 6, 6, 10, 6.5}, {"P004", 0, 2, 14, 11.0}}};
    }

    // One ring manifold on the floor above the boiler, whose pump is its own.
    std::uint16_t ImpiantoAnelli() {
        Edificio->DatiEdificio.TipoImpianto = 1;
        TC_SCHEMA_BASE schema;
        Costruttore c(schema);
        NodoSchema& piano = c.Ramo(c.Radice(), 0, -40);
        c.Componente(piano, 6);
        schema.Rinumera();

        DatiImpianto d = NuovoImpianto('R');
        d.Bilanciamento = 0;
        d.CodiceGeneratore = "CA004";
        d.CodicePompa = "int.";
        d.MaterialePrincipale = 'A';
        d.DIPrincipale = 28.0;
        d.LeqPrincipale = 5.0;
        d.VolVaso = 12.0;
        d.PressioneValvola = 3.0;
        d.PortataComplessiva = 900.0;
        d.PortataElettropompa = 0.9;
        CollettoreAnelliProva col{'E', 'O', 61, 'R', 19.0, 4.0, {}};
        col.Anelli = {{12, 20.0, {{"E002", 10, 7, 0, 0}, {"P002", 0, 8, 0, 0}}},
                      {16, 25.0, {{"E002", 12, 9, 0, 0}, {"E002", 8, 9, 0, 0}}}};
        return AggiungiImpiantoAnelli(d, schema, {col}, {{'R', 25.0, 6.0}});
    }

    // The bill of the two-pipe plant, worked by hand.
    //
    // Counting. Generator (flow 1180 l/h > 0): main pipe steel DI 22 = steel size 3, 6.0 m;
    // boiler CA001; pump PO001; vessel 7.35 l rounds to 7 l, class 2; safety valve: class 2
    // limits at 5.4 bar, the highest standard pressure not above 3.0 bar is 3.0 (position 4),
    // 24 kW fits power class 1 (147.17 kW) -> article 4100 + 0 + 3 = 4103.
    // Manifold 1, type A, supply A, 4 outlets, code 71: node pipe copper 16 = size 6, 3.0 m;
    // A(4,A) = 1; box: A with 71 from above, n <= 4 -> class 1; Equipaggiamento[4][1] = 1,
    // ZonaComplanare[1] = 1, ZonaTipo[A] = 1. Branches (copper): E001 8 el. valve 1 DI 10
    // (size 3) 8 m; E001 10 el. valve 1 size 3 10 m; P004 valve 2 DI 12 (size 4) 12 m; V002
    // (fan coil) valve 3 size 4 14 m. Each takes a manifold-side and an emitter-side
    // Raccordi2; all but the fan coil a TubiRame.
    // Manifold 2, type C, supply O, 3 outlets, no code: node pipe copper 19 = size 7, 2.0 m;
    // C(3,O) = 1; box: C without code, horizontal, n <= 5 -> class 6. Branches: E003 12 el.
    // valve 4 size 3 9.5 m; E003 6 el. valve 6 size 3 6.5 m; P004 valve 2 DI 14 (size 5) 11 m.
    // Pipe run: steel DI 22 = size 3, 7.0 m.
    // Totals: CorpiScaldanti 6, UnitaTerminali 1; Valvole[1] 2, [2] 2, [3] 1, [4] 1, [6] 1;
    // copper Raccordi2: size 3 = 4 branches x 2 = 8, size 4 = 2 x 2 = 4, size 5 = 2;
    // TubiRame: size 3 = 4, size 4 = 1, size 5 = 1; lengths: copper size 3 = 8 + 10 + 9.5 +
    // 6.5 = 34, size 4 = 12 + 14 = 26, size 5 = 11, size 6 = 3, size 7 = 2; steel size 3 =
    // 6 + 7 = 13. Zone code on type A: no bypass.
    static std::vector<RigaAttesa> BollettaDueTubi() {
        return {
            // Generator: archive rows, then the catalogue's vessel and valve.
            {"CA001",
             "Caldaia murale a condensazione 24 kW, a camera stagna, con produzione istantanea di "
             "acqua calda sanitaria",
             "N.", 1, 1850.00, 6.00, kArc},
            {"PO001", "Circolatore elettronico a rotore bagnato 25-40, attacchi filettati 1.1/2\"",
             "N.", 1, 245.00, 1.50, kArc},
            {"TV3-001-02",
             "Vaso di espansione chiuso a membrana fissa per impianti di riscaldamento,...", "N.",
             1, 27.90, 0.50, kCat},
            {"TV3-006-04",
             "Valvola di sicurezza a membrana per impianti di riscaldamento, attacchi 1/2\" x "
             "3/4\" "
             "F,...",
             "N.", 1, 24.60, 0.40, kCat},
            // Emitters: E001 8 + 10 elements, P004 twice, E003 12 + 6 elements; one fan coil.
            {"", "N°.   6 corpi scaldanti suddivisi come segue:", " ", 0, 0, 0, kTitolo},
            {"E001",
             "Radiatore in alluminio pressofuso, elemento interasse 500 mm, profondità 80 mm", "NE",
             18, 11.20, 0.10, kCorpo},
            {"P004",
             "Radiatore a piastra in acciaio tipo 11, altezza 300 mm, lunghezza 1000 mm, attacchi "
             "laterali",
             "N.", 2, 73.50, 1.00, kCorpo},
            {"E003",
             "Radiatore in alluminio pressofuso, elemento interasse 600 mm, profondità 80 mm", "NE",
             18, 12.80, 0.10, kCorpo},
            {"", "N°.   1 unità terminali suddivise come segue:", " ", 0, 0, 0, kTitolo},
            {"V002",
             "Ventilconvettore con mobile per installazione verticale o orizzontale, batteria a 3 "
             "ranghi, grandezza 2",
             "N.", 1, 430.00, 2.50, kCorpo},
            // Bodies: 41 = A(4,A) = 1; 50 = 2 x C(3) = 2.
            {"TV6-001-02",
             "Collettore complanare da 3/4\" in rame, mandata e ritorno in un corpo, "
             "derivazioni...",
             "N.", 1, 71.20, 0.90, kCat},
            {"TV6-005-02",
             "Elemento per collettore componibile semplice da 3/4\" in ottone, derivazioni...",
             "N.", 2, 18.90, 0.35, kCat},
            // Equipment: 14 = 2 x Equipaggiamento[4][1] = 2; 23 = ZonaTipo[A] = 1; 2023 = 1.
            {"TV6-018-01",
             "Valvola a sfera di intercettazione per collettore, con bocchettone a tenuta...", "N.",
             2, 9.40, 0.25, kCat},
            {"TV6-022-01",
             "Valvola di zona a due vie con comando elettrotermico, per montaggio diretto...", "N.",
             1, 52.40, 0.60, kCat},
            {"TV4-001-01",
             "Termostato ambiente elettronico da parete per il comando di una valvola di zona,...",
             "N.", 1, 38.60, 0.75, kCat},
            // Complanar zone valve: 1000 = 2 x ZonaComplanare[1].
            {"TV6-024-01",
             "Raccordo adattatore in ottone per il montaggio della valvola di zona sul...", "N.", 2,
             5.20, 0.10, kCat},
            // Accessories: 72 = 2 x C(3,O); 80 = 2 x A(4,A) (even); 65, 120, 82 = 2 x C(3,O);
            // 4000 = C(3,O).
            {"TV2-011-01",
             "Gruppo terminale con valvola di sfogo aria, rubinetto di scarico e termometro...",
             "N.", 2, 22.40, 0.30, kCat},
            {"TV6-030-01",
             "Tappo cieco in ottone con guarnizione per la chiusura di un'estremità del...", "N.",
             2, 2.10, 0.05, kCat},
            {"TV6-017-01",
             "Staffa di sostegno in acciaio zincato per collettori componibili, con...", "N.", 2,
             4.60, 0.15, kCat},
            {"TV6-032-01",
             "Valvola di sfogo aria automatica per collettore componibile, con rubinetto...", "N.",
             2, 11.60, 0.15, kCat},
            {"TV6-033-01",
             "Rubinetto di scarico orientabile con portagomma per collettore componibile....", "N.",
             2, 5.70, 0.10, kCat},
            {"TV6-034-01",
             "Kit di staffe e distanziali per il montaggio orizzontale dei collettori...", "N.", 1,
             12.90, 0.30, kCat},
            // Boxes: class 1 -> 801, class 6 -> 806.
            {"TV6-039-02",
             "Cassetta di ispezione da incasso in lamiera zincata con telaio e sportello...", "N.",
             1, 31.80, 0.70, kCat},
            {"TV6-039-07",
             "Cassetta di ispezione da incasso in lamiera zincata con telaio e sportello...", "N.",
             1, 38.40, 0.80, kCat},
            // Valves, 1/2" on the emitter side: 27 = V1 = 2; 29 = 2028 = V2 = 2; 31 = 2030 = V3
            // = 1; 32 = 2032 = V4 + V5 = 1; 37 = V1 + V2 + V3 + V4 = 6; 39 = 2 x V6 = 2.
            {"TV1-001-02",
             "Valvola termostatizzabile a squadra a semplice regolazione, corpo in ottone "
             "cromato,...",
             "N.", 2, 11.40, 0.30, kCat},
            {"TV1-007-02",
             "Corpo valvola termostatica a squadra in ottone cromato, con attacco per testa...",
             "N.", 2, 13.80, 0.30, kCat},
            {"TV1-011-01", "Testa termostatica con sensore a liquido incorporato,...", "N.", 2,
             16.90, 0.10, kCat},
            {"TV1-017-02",
             "Corpo valvola a squadra per comando elettrotermico, in ottone cromato,...", "N.", 1,
             14.60, 0.30, kCat},
            {"TV1-018-01",
             "Comando elettrotermico normalmente chiuso per valvole di corpi scaldanti,...", "N.",
             1, 34.50, 0.30, kCat},
            {"TV1-019-01",
             "Valvola elettrotermica a due vie da 1/2\" per ventilconvettore, con detentore...",
             "N.", 1, 28.70, 0.40, kCat},
            {"TV1-020-01",
             "Comando elettrotermico 230 V normalmente chiuso per valvole di ventilconvettore....",
             "N.", 1, 36.20, 0.30, kCat},
            {"TV1-023-02", "Detentore a squadra in ottone cromato con cappuccio di protezione,...",
             "N.", 6, 8.60, 0.25, kCat},
            {"TV1-027-01",
             "Bocchettone diritto in ottone cromato di collegamento al corpo scaldante,...", "N.",
             2, 4.90, 0.20, kCat},
            // Air vents: 1020 = CorpiScaldanti = 6.
            {"TV2-001-02",
             "Valvola di sfogo aria manuale per corpo scaldante, in ottone cromato,...", "N.", 6,
             1.90, 0.05, kCat},
            // Emitter-end fittings, metal compression: 205 = 2 x N2(3) = 16, 202 = 2 x N2(4) = 8,
            // 203 = 2 x N2(5) = 4.
            {"TV8-001-02", kRaccordoRame, "N.", 16, 1.50, 0.10, kCat},
            {"TV8-001-03", kRaccordoRame, "N.", 8, 1.70, 0.10, kCat},
            {"TV8-001-04", kRaccordoRame, "N.", 4, 1.90, 0.10, kCat},
            // Connections: 1031 = 2 x TubiRame(3) = 8, 1032 = 2 x TubiRame(4) = 2, 1033 = 2 x
            // TubiRame(5) = 2.
            {"TV8-006-02", kRaccordoCollettore, "N.", 8, 1.60, 0.10, kCat},
            {"TV8-006-03", kRaccordoCollettore, "N.", 2, 1.80, 0.10, kCat},
            {"TV8-006-04", kRaccordoCollettore, "N.", 2, 2.00, 0.10, kCat},
            // Pipes: copper TU03..TU07, steel size 3 = TU26; insulation of the steel IS26.
            {"TU03", "Tubo di rame 12x1 ricotto in rotoli, con rivestimento in PVC", "m.", 34, 5.70,
             0.20, kArc},
            {"TU04", "Tubo di rame 14x1 ricotto in rotoli, con rivestimento in PVC", "m.", 26, 6.60,
             0.22, kArc},
            {"TU05", "Tubo di rame 16x1 ricotto in rotoli, con rivestimento in PVC", "m.", 11, 7.50,
             0.23, kArc},
            {"TU06", "Tubo di rame 18x1 ricotto in rotoli, con rivestimento in PVC", "m.", 3, 8.40,
             0.25, kArc},
            {"TU07", "Tubo di rame 22x1.5 crudo in barre da 5 m", "m.", 2, 14.60, 0.27, kArc},
            {"TU26", "Tubo di acciaio nero senza saldatura filettabile 3/4\"", "m.", 13, 5.00, 0.49,
             kArc},
            {"IS26",
             "Coppelle isolanti in elastomero espanso con finitura in PVC per tubo di acciaio (de= "
             " "
             "27) ; (spess.-cond.: 30-0.04)",
             "m.", 13, 9.70, 0.21, kArc},
            // Labour: the hours of the rows above, quantity x time:
            // 6.00 + 1.50 + 0.50 + 0.40 (generator) + 1.80 + 2.00 + 1.80 + 2.50 (emitters)
            // + 0.90 + 0.70 + 0.50 + 0.60 + 0.75 + 0.20 (bodies, equipment, zone)
            // + 0.60 + 0.10 + 0.30 + 0.30 + 0.20 + 0.30 (accessories) + 0.70 + 0.80 (boxes)
            // + 0.60 + 0.60 + 0.20 + 0.30 + 0.30 + 0.40 + 0.30 + 1.50 + 0.40 (valves) + 0.30
            // + 1.60 + 0.80 + 0.40 + 0.80 + 0.20 + 0.20 (fittings)
            // + 6.80 + 5.72 + 2.53 + 0.75 + 0.54 + 6.37 + 2.73 (pipes, insulation) = 57.79 h,
            // billed as 58 whole hours.
            {"", "Manodopera", "h.", 58, 32.5, 0.0, TipoRigaDistinta::Manodopera},
        };
    }
};

} // namespace

TEST_F(CreaDistinta, TwoPipePlantGivesTheGoldenBill) {
    const std::uint16_t n = ImpiantoDueTubi();
    Costruisci(n);
    Confronta(LeggiDistinta(n), BollettaDueTubi());
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{});
    EXPECT_EQ(Edificio->DatiEdificio.RaccordiPolietilene, 24);
}

// The ring plant, worked by hand.
//
// Counting. Generator (flow 900 l/h): main pipe steel DI 28 = steel size 4, 5.0 m; boiler
// CA004; the pump "int." is built into the boiler: no pump, vessel or safety valve.
// Ring manifold, type E, horizontal, 2 rings, code 61: node pipe copper 19 = size 7, 4.0 m;
// E(2,O) = 1; box: E with a zone code, n <= 5 -> class 4; Equipaggiamento[2][2] = 1 (type E
// is of class 2); ZonaTipo[E] = 1 (rings: any equipment code).
// Ring 1, DI 12 (copper size 4), 20 m: manifold-side Raccordi2(4); E002 10 el. valve 7 and
// P002 valve 8, small ring: ValvoleAnello[7][small], [8][small]; emitter-side Raccordi2(4)
// each; TubiRame(4) each.
// Ring 2, DI 16 (size 6), 25 m: manifold-side Raccordi2(6); E002 12 el. and E002 8 el., both
// valve 9 on a ring above 14 mm: ValvoleAnello[9][large] = 2, Raccordi4(6) = 2, TubiRame(6) = 2.
// Pipe run: copper DI 25 = size 8, 6.0 m.
// Totals: CorpiScaldanti 4; E002 30 elements, P002 1; copper N2(4) = 3, N2(6) = 1, N4(6) = 2,
// TubiRame(4) = 2, TubiRame(6) = 2.
TEST_F(CreaDistinta, RingPlantGivesTheGoldenBillWithThePersonalList) {
    DatiEdificio& lavoro = Edificio->DatiEdificio;
    lavoro.RaccordiRame = 0; // DUMAX fittings
    lavoro.DistintaPersonale = 1;
    lavoro.PrezzoManodopera = 28.0;
    // The personal list: a heading, an empty row (dropped) and a row with its own surcharge.
    RecRigaDistinta titolo;
    titolo.Descrizione = "OPERE ACCESSORIE";
    titolo.Tipo = TipoRigaDistinta::Titolo;
    RecRigaDistinta vuota;
    vuota.Descrizione = "Riga senza quantità";
    vuota.PrezzoUnitario = 99.0;
    RecRigaDistinta opere;
    opere.Codice = "OP001";
    opere.Descrizione = "Assistenze murarie";
    opere.Unita = "h.";
    opere.Quantita = 2;
    opere.PrezzoUnitario = 25.0;
    opere.TempoUnitario = 0.5;
    opere.Percentuale = 10.0;
    ScriviPersonale({titolo, vuota, opere});

    const std::uint16_t n = ImpiantoAnelli();
    Costruisci(n);
    const std::string elementoComponibile =
        "Elemento per collettore componibile regolabile da 1\" in ottone, derivazioni...";
    Confronta(
        LeggiDistinta(n),
        {
            {"CA004", "Caldaia murale a condensazione 24 kW, a camera stagna, solo riscaldamento",
             "N.", 1, 1640.00, 5.00, kArc},
            {"", "N°.   4 corpi scaldanti suddivisi come segue:", " ", 0, 0, 0, kTitolo},
            {"E002",
             "Radiatore in alluminio pressofuso, elemento interasse 350 mm, profondità 80 mm", "NE",
             30, 9.60, 0.10, kCorpo},
            {"P002",
             "Radiatore a piastra in acciaio tipo 11, altezza 300 mm, lunghezza 600 mm, attacchi "
             "laterali",
             "N.", 1, 51.50, 1.00, kCorpo},
            // Bodies, copper: 55 = 2 x E(2) = 2; 65 = 2 x sum of E = 2.
            {"TV6-009-01", elementoComponibile, "N.", 2, 24.70, 0.35, kCat},
            {"TV6-017-01",
             "Staffa di sostegno in acciaio zincato per collettori componibili, con...", "N.", 2,
             4.60, 0.15, kCat},
            // Equipment: 2201, 4002 = ZonaTipo[D] + ZonaTipo[E] = 1, 4004 twice that; 2023 = 1.
            {"TV6-023-02", "Valvola di zona a due vie con comando elettrotermico per collettore...",
             "N.", 1, 61.30, 0.60, kCat},
            {"TV6-025-02",
             "Raccordo di collegamento in ottone tra valvola di zona e collettore componibile....",
             "N.", 1, 7.10, 0.10, kCat},
            {"TV6-026-02",
             "Nipplo di giunzione in ottone con O-ring per valvole di zona su collettore...", "N.",
             2, 2.90, 0.05, kCat},
            {"TV4-001-01",
             "Termostato ambiente elettronico da parete per il comando di una valvola di zona,...",
             "N.", 1, 38.60, 0.75, kCat},
            // 1014 = 2 x Equipaggiamento[2][2] (code 61, class 2).
            {"TV6-020-02",
             "Raccordo di testa a tre pezzi in ottone per il collegamento del collettore...", "N.",
             2, 6.30, 0.15, kCat},
            // Accessories: 72, 120, 82 = 2 x E(2,O).
            {"TV2-011-01",
             "Gruppo terminale con valvola di sfogo aria, rubinetto di scarico e termometro...",
             "N.", 2, 22.40, 0.30, kCat},
            {"TV6-032-01",
             "Valvola di sfogo aria automatica per collettore componibile, con rubinetto...", "N.",
             2, 11.60, 0.15, kCat},
            {"TV6-033-01",
             "Rubinetto di scarico orientabile con portagomma per collettore componibile....", "N.",
             2, 5.70, 0.10, kCat},
            // Box class 4 -> 804.
            {"TV6-039-05",
             "Cassetta di ispezione da incasso in lamiera zincata con telaio e sportello...", "N.",
             1, 44.30, 0.85, kCat},
            // Ring valves: 2102 = [7] small, 2111 = [8] small, 2123 = [9] large = 2, 2028 = [9]
            // small + large = 2.
            {"TV1-030-01",
             "Valvola monotubo a portata totale con sonda di prelievo, per anelli in serie;...",
             "N.", 1, 27.80, 0.50, kCat},
            {"TV1-031-01",
             "Valvola monotubo termostatizzabile con sonda di prelievo e by-pass regolabile....",
             "N.", 1, 31.60, 0.50, kCat},
            {"TV1-032-02",
             "Valvola monotubo termostatica con sonda di prelievo, attacco per testa a clip....",
             "N.", 2, 38.70, 0.55, kCat},
            {"TV1-011-01", "Testa termostatica con sensore a liquido incorporato,...", "N.", 2,
             16.90, 0.10, kCat},
            {"TV2-001-02",
             "Valvola di sfogo aria manuale per corpo scaldante, in ottone cromato,...", "N.", 4,
             1.90, 0.05, kCat},
            // DUMAX fittings: 602 = 2 x N2(4) = 6; 608 = 2 x (N2(6) + N4(6)) = 6; 501 = 2 x N2(6).
            {"TV8-003-03",
             "Raccordo a compressione con ogiva in gomma e anello di rinforzo per tubo rame....",
             "N.", 6, 1.90, 0.10, kCat},
            {"TV8-003-05",
             "Raccordo a compressione con ogiva in gomma e anello di rinforzo per tubo rame....",
             "N.", 6, 2.40, 0.10, kCat},
            {"TV8-002-01",
             "Adattatore in ottone per il collegamento del tubo rame Ø 18 ai raccordi da 3/4\"....",
             "N.", 2, 2.60, 0.05, kCat},
            // Ring connections: 2401 and 2701 = TubiRame(4) = 2 each; 1034 = TubiRame(6) = 2.
            {"TV8-007-02",
             "Raccordo a T in ottone per la derivazione del corpo scaldante dall'anello...", "N.",
             2, 3.70, 0.15, kCat},
            {"TV8-008-02",
             "Terminale di collegamento dell'anello monotubo in rame al collettore....", "N.", 2,
             2.40, 0.10, kCat},
            {"TV8-006-05", kRaccordoCollettore, "N.", 2, 2.30, 0.10, kCat},
            // Pipes: copper sizes 4 (20 m), 6 (25 m), 7 (4 m), 8 (6 m); steel size 4 = TU27.
            {"TU04", "Tubo di rame 14x1 ricotto in rotoli, con rivestimento in PVC", "m.", 20, 6.60,
             0.22, kArc},
            {"TU06", "Tubo di rame 18x1 ricotto in rotoli, con rivestimento in PVC", "m.", 25, 8.40,
             0.25, kArc},
            {"TU07", "Tubo di rame 22x1.5 crudo in barre da 5 m", "m.", 4, 14.60, 0.27, kArc},
            {"TU08", "Tubo di rame 28x1.5 crudo in barre da 5 m", "m.", 6, 18.60, 0.32, kArc},
            {"TU27", "Tubo di acciaio nero senza saldatura filettabile 1\"", "m.", 5, 6.70, 0.55,
             kArc},
            {"IS27",
             "Coppelle isolanti in elastomero espanso con finitura in PVC per tubo di acciaio (de= "
             " "
             "34) ; (spess.-cond.: 30-0.04)",
             "m.", 5, 10.50, 0.23, kArc},
            // The personal list as it stands, without its empty row.
            {"", "OPERE ACCESSORIE", "", 0, 0, 0, kTitolo},
            {"OP001", "Assistenze murarie", "h.", 2, 25.0, 0.5, TipoRigaDistinta::Nuova, 10.0},
            // Labour: 5.00 (boiler) + 3.00 + 1.00 (emitters) + 0.70 + 0.30 (bodies) + 0.60 +
            // 0.10 + 0.10 + 0.75 + 0.30 (equipment, zone) + 0.60 + 0.30 + 0.20 (accessories) +
            // 0.85 (box) + 0.50 + 0.50 + 1.10 + 0.20 (valves) + 0.20 (air vents) + 0.60 + 0.60 +
            // 0.10 + 0.30 + 0.20 + 0.20 (fittings) + 4.40 + 6.25 + 1.08 + 1.92 + 2.75 + 1.15
            // (pipes, insulation) + 1.00 (personal list) = 36.85 h -> 37; no surcharge of the
            // row before it.
            {"", "Manodopera", "h.", 37, 28.0, 0.0, TipoRigaDistinta::Manodopera},
        });
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{});
}

TEST_F(CreaDistinta, GlobalBillAddsUpEveryPlantAndLeavesTheSelectionAlone) {
    const std::uint16_t primo = ImpiantoDueTubi();
    const std::uint16_t secondo = ImpiantoDueTubi();
    ASSERT_EQ(secondo, 2);

    // The working window on plant 2, its first manifold and its third branch.
    ImpiantoCorrente = 2;
    ::Impianto->DatiImpianto.DescrizioneImpianto = "Impianto aperto";
    Carica(Collettore1(), 7, 2);
    DerivazioneCorrente = 3;
    CollettoreCorrente = 7;
    AnelloCorrente = 1;
    const platform::Bytes collettore = ::Collettore->ComponiRecord();

    Costruisci(0);

    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(CollettoreCorrente, 7);
    EXPECT_EQ(DerivazioneCorrente, 3);
    EXPECT_EQ(AnelloCorrente, 1);
    EXPECT_EQ(::Impianto->DatiImpianto.DescrizioneImpianto, "Impianto aperto");
    EXPECT_EQ(::Collettore->ComponiRecord().vector(), collettore.vector());
    EXPECT_EQ(GeneratoreDistinta, nullptr);

    // Two equal plants: every quantity doubles (pipe lengths are whole metres, so their
    // rounding does not move); the headings count 12 radiators and 2 fan coils; labour
    // 2 x 57.79 = 115.58 h -> 116.
    std::vector<RigaAttesa> globale = BollettaDueTubi();
    for (RigaAttesa& r : globale) r.Quantita = static_cast<std::uint16_t>(2 * r.Quantita);
    globale[4].Descrizione = "N°.  12 corpi scaldanti suddivisi come segue:";
    globale[8].Descrizione = "N°.   2 unità terminali suddivise come segue:";
    globale.back().Quantita = 116;
    Confronta(LeggiDistinta(0), globale);
    EXPECT_TRUE(albero.Esiste("Lavori/PROVA.000"));
    EXPECT_FALSE(albero.Esiste("Lavori/PROVA.001"));

    // One plant alone: its own file, its own bill.
    Costruisci(primo);
    Confronta(LeggiDistinta(primo), BollettaDueTubi());
}

TEST_F(CreaDistinta, ReportModeWritesFourLinesPerArticleOfTheCurrentManifold) {
    ImpiantoDueTubi();
    // The manifold report of manifold 1 of the plant, on the working window's objects.
    ::Impianto->DatiImpianto = NuovoImpianto('R');
    Carica(Collettore1(), 1, 1);

    TC_CREADST generatore;
    generatore.CreaDistinta(1, true, 0, false, false, 0.0);
    const std::vector<std::string>& l = generatore.RigheRapporto;
    ASSERT_EQ(l.size() % 4, 0u);
    EXPECT_TRUE(generatore.Righe.empty());
    EXPECT_FALSE(albero.Esiste("Lavori/PROVA.001"));

    std::vector<std::string> codici;
    for (std::size_t i = 1; i < l.size(); i += 4) codici.push_back(l[i]);
    // No generator rows and no headings; the manifold's emitters, its articles in their order.
    EXPECT_EQ(codici, (std::vector<std::string>{
                          "E001",       "P004",       "V002",       "TV6-001-02", "TV6-018-01",
                          "TV6-022-01", "TV4-001-01", "TV6-024-01", "TV6-030-01", "TV6-039-02",
                          "TV1-001-02", "TV1-007-02", "TV1-011-01", "TV1-017-02", "TV1-018-01",
                          "TV1-023-02", "TV2-001-02", "TV8-001-02", "TV8-001-03", "TV8-006-02",
                          "TV8-006-03", "TU03",       "TU04",       "TU06"}));

    const auto gruppo = [&l](std::size_t n) {
        return std::vector<std::string>(l.begin() + static_cast<std::ptrdiff_t>(4 * n),
                                        l.begin() + static_cast<std::ptrdiff_t>(4 * n + 4));
    };
    // Sectional radiators by elements ("el."), pieces without a unit.
    EXPECT_EQ(gruppo(0), (std::vector<std::string>{
                             "", "E001",
                             "Radiatore in alluminio pressofuso, elemento interasse 500 mm, "
                             "profondità 80 mm",
                             "   18 el."}));
    EXPECT_EQ(gruppo(2)[3], "    1 ");
    // A valve row: its callout label, then the description on one line with single blanks.
    const std::vector<std::string> valvola = gruppo(10);
    EXPECT_EQ(valvola[0], "1");
    EXPECT_TRUE(valvola[2].starts_with(
        "Valvola termostatizzabile a squadra a semplice regolazione, corpo in ottone cromato, "
        "predisposta"))
        << valvola[2];
    EXPECT_EQ(valvola[3], "    2 ");
    EXPECT_EQ(gruppo(4)[0], "70,71");
    EXPECT_EQ(gruppo(5)[0], "71,81,91");
    EXPECT_EQ(gruppo(15)[0], "1..4");
    EXPECT_EQ(gruppo(15)[3], "    4 "); // V1 + V2 + V3 = 2 + 1 + 1
    EXPECT_EQ(gruppo(3)[0], "");        // bodies have no label
    for (std::size_t i = 2; i < l.size(); i += 4) {
        EXPECT_EQ(l[i].find_first_of("\r\n^"), std::string::npos) << l[i];
        EXPECT_EQ(l[i].find("  "), std::string::npos) << l[i];
    }
    EXPECT_EQ(gruppo(21),
              (std::vector<std::string>{
                  "", "TU03", "Tubo di rame 12x1 ricotto in rotoli, con rivestimento in PVC",
                  "   18 m."}));
}

TEST_F(CreaDistinta, ThermostaticPlantGetsTheBypassOfItsPumpFlow) {
    // Every branch thermostatic (valve 2), no zone valve, pump flow 2.0 m³/h = 2000 l/h.
    Edificio->DatiEdificio.TipoImpianto = 0;
    TC_SCHEMA_BASE schema;
    Costruttore c(schema);
    c.Componente(c.Ramo(c.Radice(), 0, -40), 6);
    schema.Rinumera();
    DatiImpianto d = NuovoImpianto('R');
    d.Bilanciamento = 0;
    d.CodiceGeneratore = "CA001";
    d.CodicePompa = "PO001";
    d.MaterialePrincipale = 'A';
    d.DIPrincipale = 22.0;
    d.PortataComplessiva = 2000.0;
    d.PortataElettropompa = 2.0;
    const std::uint16_t n = AggiungiImpianto(
        d, schema,
        {{'A', 'A', 70, 'R', 16.0, 3.0, {{"P004", 0, 2, 12, 8.0}, {"P004", 0, 2, 12, 9.0}}}},
        {{'A', 22.0, 7.0}});
    Costruisci(n);
    int bypass = 0;
    for (const RecRigaDistinta& r : LeggiDistinta(n)) {
        if (r.Codice.starts_with("TV3-053")) {
            ++bypass;
            EXPECT_EQ(r.Codice, "TV3-053-02"); // 951: up to 3500 l/h
            EXPECT_EQ(r.Quantita, 1);
        }
    }
    EXPECT_EQ(bypass, 1);
}

TEST_F(CreaDistinta, UnknownPipeSizeEndsTheBillWithTheIncompleteDataRow) {
    Edificio->DatiEdificio.TipoImpianto = 0;
    TC_SCHEMA_BASE schema;
    Costruttore c(schema);
    c.Componente(c.Ramo(c.Radice(), 0, -40), 6);
    schema.Rinumera();
    DatiImpianto d = NuovoImpianto('R');
    d.Bilanciamento = 0;
    d.PortataComplessiva = 0.0; // not calculated: the generator is not counted
    // A branch of 11 mm, which no copper size has: neither its pipe nor its fittings count.
    const std::uint16_t n = AggiungiImpianto(
        d, schema,
        {{'A', 'A', 0, 'R', 16.0, 3.0, {{"P004", 0, 1, 11, 8.0}, {"P004", 0, 1, 12, 9.0}}}},
        {{'A', 22.0, 7.0}});
    Costruisci(n);
    const std::vector<RecRigaDistinta> righe = LeggiDistinta(n);
    ASSERT_GE(righe.size(), 3u);
    // Labour, then the incomplete-data row, which carries nothing of the rows before it.
    const RecRigaDistinta& manodopera = righe[righe.size() - 2];
    EXPECT_EQ(manodopera.Descrizione, "Manodopera");
    const RecRigaDistinta& ultima = righe.back();
    EXPECT_EQ(ultima.Codice, "????");
    EXPECT_EQ(ultima.Descrizione, "DATI INCOMPLETI");
    EXPECT_EQ(ultima.Unita, "");
    EXPECT_EQ(ultima.Quantita, 1);
    EXPECT_EQ(ultima.PrezzoUnitario, 0.0);
    EXPECT_EQ(ultima.TempoUnitario, 0.0);
    EXPECT_EQ(ultima.Tipo, TipoRigaDistinta::Nuova);
    // Only the 12 mm branch's pipe is billed: TU04 9 m, and no TU for 11 mm.
    int tubi = 0;
    for (const RecRigaDistinta& r : righe)
        if (r.Codice.starts_with("TU")) {
            ++tubi;
            if (r.Codice == "TU04") {
                EXPECT_EQ(r.Quantita, 9);
            }
        }
    EXPECT_EQ(tubi, 3); // TU04, TU06 (node pipe), TU26 (the run)
}

TEST_F(CreaDistinta, MissingPlantOrCatalogueEndsTheBuildAndKeepsTheOldBill) {
    const std::uint16_t n = ImpiantoDueTubi();
    Costruisci(n);
    const std::vector<std::uint8_t> prima = albero.LeggiBytes("Lavori/PROVA.001");
    ASSERT_FALSE(prima.empty());

    TC_CREADST generatore;
    EXPECT_THROW(generatore.CreaDistinta(5, false, 0, false, false, 0.0), platform::IoError);
    ASSERT_EQ(std::remove((albero / "Archivi/TAGLIE.TRB").c_str()), 0);
    EXPECT_THROW(generatore.CreaDistinta(n, false, 0, false, true, 30.0), platform::IoError);
    EXPECT_EQ(albero.LeggiBytes("Lavori/PROVA.001"), prima);
    EXPECT_EQ(GeneratoreDistinta, nullptr);
}
