// Every column and field of the element pages against the unit rules, in both unit systems:
// the generator page, the pipe-run page with its manifold tables, the standard manifold page
// with its branch table, the ring manifold page with its ring and ring-branch tables. The
// expected texts are worked by hand from the factors (see VociPagina.h) and the masks; each
// entry's hand value has digits past its mask's decimals.

#include "PagineBanco.h"
#include "VociPagina.h"

#include "model/ColAnello.h"
#include "model/ComponenteSchema.h"

#include <QComboBox>
#include <QLabel>

using platform::qt::TabellaRecord;

namespace {

// The header and the node-manifold pipe panel of the manifold page, the same on both kinds
// of job.
std::vector<VocePagina> VociTestata(TFormElabora& e, std::function<TestataCollettore&()> h) {
    // The accessor h is copied into the closures and called afresh each time, so an entry reads
    // and writes the header in use at that moment, even after the round trip has selected the
    // manifold again. The widgets are bound once, as pointers taken from e, so the form must
    // outlive the list. Entries without numero or testo are compared as shown but left out of the
    // unchanged check.
    return {
        {.nome = "lbCoCT, manifold 1", .mostrato = Testo(e.lbCoCT), .si = "001", .tecnico = "001"},
        {.nome = "fldNCT",
         .riempi = [h] { h().Codice = "CT1"; },
         .mostrato = Testo(e.fldNCT),
         .si = "CT1",
         .tecnico = "CT1",
         .digitato = "CT9",
         .digita = DigitaCampo(e.fldNCT),
         .testo = [h] { return h().Codice; },
         .testoAtteso = "CT9",
         .rimostratoSI = "CT9",
         .rimostratoTecnico = "CT9"},
        {.nome = "fldDescrizCT",
         .riempi = [h] { h().Descrizione = "Piano terra"; },
         .mostrato = Testo(e.fldDescrizCT),
         .si = "Piano terra",
         .tecnico = "Piano terra",
         .digitato = "Primo piano",
         .digita = DigitaCampo(e.fldDescrizCT),
         .testo = [h] { return h().Descrizione; },
         .testoAtteso = "Primo piano",
         .rimostratoSI = "Primo piano",
         .rimostratoTecnico = "Primo piano"},
        // 1234.4 mm / 101.972 = 12.1053 kPa, "###.##"; technical "######". Typed 15.678, of
        // which the mask takes 15.67: 15.67 kPa x 101.972 = 1597.90124 mm; technical 1500 mm.
        {.nome = "fldDpiCT",
         .riempi = [h] { h().Dpi = 1234.4; },
         .mostrato = Testo(e.fldDpiCT),
         .si = "12.11",
         .tecnico = "1234",
         .unita = Testo(e.lbUmisDpiCT),
         .unitaSI = "(kPa)",
         .unitaTecnico = "(mm c.a.)",
         .digitato = "15.678",
         .digitatoTecnico = "1500",
         .digita = DigitaCampo(e.fldDpiCT),
         .numero = [h] { return h().Dpi; },
         .numeroSI = 1597.90124,
         .numeroTecnico = 1500.0,
         .rimostratoSI = "15.67",
         .rimostratoTecnico = "1500"},
        // l/h, "######". The results of a calculation that passed: a code that stopped one
        // before its branches (a fresh ring manifold's single ring) would leave them unshown.
        {.nome = "lbPortataCT",
         .riempi =
             [h] {
                 // 345.6 rounds up to 346, where cutting the decimals would show 345, and three
                 // blanks fill the mask's six places. The text is the same in both systems because
                 // no unit factor applies to this flow.
                 h().Portata = 345.6;
                 // Set on each fill, not once for the test: the F3 of an earlier typed entry may
                 // have left another code, and the page would then be drawn from that state.
                 h().CodiceErrore = 0;
             },
         .mostrato = Testo(e.lbPortataCT),
         .si = "   346",
         .tecnico = "   346"},
        // 3456.7 W x 0.85984523 = 2972.23 kcal/h, "######".
        {.nome = "lbPotenzaCT",
         .riempi = [h] { h().Potenza = 3456.7; },
         .mostrato = Testo(e.lbPotenzaCT),
         .si = "  3457",
         .tecnico = "  2972",
         .unita = Testo(e.lbUmisPotCT),
         .unitaSI = "Potenza(W):",
         .unitaTecnico = "Pot(kcal/h):"},
        {.nome = "lbCoCt2", .mostrato = Testo(e.lbCoCt2), .si = "001", .tecnico = "001"},
        {.nome = "lbCoNodo",
         .riempi = [h] { h().NumeroNodo = 4; },
         .mostrato = Testo(e.lbCoNodo),
         .si = "04",
         .tecnico = "04"},
        // m, "###.#".
        {.nome = "lbLeqNodo",
         .riempi = [h] { h().LeqNodo = 4.56; },
         .mostrato = Testo(e.lbLeqNodo),
         .si = "  4.6",
         .tecnico = "  4.6"},
        {.nome = "lbM_Nodo",
         .riempi = [h] { h().MaterialeNodo = 'R'; },
         .mostrato = Testo(e.lbM_Nodo),
         .si = "RAME",
         .tecnico = "RAME"},
        // mm, "###", forced.
        {.nome = "lbDiNodo",
         .riempi =
             [h] {
                 // 26.4 rounds down to 26 and is padded to the three places of the mask. The i
                 // follows those places, so the label holds four characters.
                 h().DiametroNodo = 26.4;
                 // This assignment replaces the whole flag, so the expected mark does not depend
                 // on what the last calculation left there.
                 h().FlagNodo = TestataCollettore::FlagDiametroForzato;
             },
         .mostrato = Testo(e.lbDiNodo),
         .si = " 26i",
         .tecnico = " 26i"},
        // 2345.6 mm / 101.972 = 23.0024 kPa, "###.##"; technical "######".
        {.nome = "lbDptNodo",
         .riempi = [h] { h().PerditaNodo = 2345.6; },
         .mostrato = Testo(e.lbDptNodo),
         .si = " 23.00",
         .tecnico = "  2346",
         .unita = Testo(e.lbDptUmisNodo),
         .unitaSI = "Dpt (kPa)",
         .unitaTecnico = "Dpt (mm c.a.)"},
    };
}

// The manifold pages' next steps: F3, a pipe run, the manifold again.
PaginaVoci PaginaCollettore(Banco& b) {
    // The first closure draws the page straight from memory, so the hand values reach the screen
    // without passing through a file; loading the manifold here could replace them. Both closures
    // hold b by reference, so the bench has to live until ControllaVoci returns, as it does in the
    // tests, where it is the first local.
    return {[&b] { b.E().MostraCollettore(1); },
            [&b] {
                // For a cell entry the editor opened by DigitaCella is still open at this point,
                // so this click is also the step that has to end the edit and take the text. If
                // the typed text were dropped here, the old value would stay in the record and the
                // check of the stored value would fail.
                b.E().btnCalcolaClick();
                // Going to another element makes the next selection a real change of page. If the
                // form stayed on the manifold, the typed text could still be on the screen without
                // ever having been stored.
                Tronco(b, 1, 1);
                // From here on the accessors in the lists reach the manifold as selected anew, so
                // the stored value, the text shown and the entries that must be unchanged are all
                // judged on what came back.
                Collettore_(b, 1, 1);
            }};
}

// Appends in place and keeps the order, which matters because the fills run from front to back: on
// a field written twice, the later entry would win. The list must be complete before ControllaVoci
// receives it, since that function tells the typed entry from the others by its address in the
// vector, and growing a vector can move its elements.
void Aggiungi(std::vector<VocePagina>& a, std::vector<VocePagina> b) {
    a.insert(a.end(), b.begin(), b.end());
}

} // namespace

// Ties each widget of the generator page to a field of the plant record and hands the list to
// ControllaVoci for both unit systems. Some entries lean on another entry's fill: the boiler
// description needs the CA002 set by cld_lbpNom, the two pump ratings need the PO002 set by
// cld_lbpCoPompa, and the precharge in cld_lbVolumeVaso needs the 15.04 m set by
// cld_fldAltezzaIdrostatica. Changing one of those fills changes the texts expected for the
// entries that depend on it.
TEST(VociPagine, TheGeneratorPage) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    // Looks the record up through the global on each call. An address kept from before a round
    // trip might no longer be the record the page works on.
    auto p = [] { return &Impianto->DatiImpianto; };
    // The totals are given values that do not follow from their parts: 100.2 + 20.3 + 3.4 + 45.6
    // makes 169.5 l, yet cld_lbpTotAcqua expects 234 from the stored 234.4. The page therefore has
    // to show the stored total, and a label that added up the parts itself would fail. When
    // changing a hand value, keep it out of step with the related ones.
    const std::vector<VocePagina> voci = {
        {.nome = "cld_lbpCoImp", .mostrato = Testo(e.cld_lbpCoImp), .si = "001", .tecnico = "001"},
        {.nome = "cld_fldNomeImp",
         .riempi = [p] { p()->DescrizioneImpianto = "Villa Rossi"; },
         .mostrato = Testo(e.cld_fldNomeImp),
         .si = "Villa Rossi",
         .tecnico = "Villa Rossi",
         .digitato = "Casa Bianchi",
         .digita = DigitaCampo(e.cld_fldNomeImp),
         .testo = [p] { return p()->DescrizioneImpianto; },
         .testoAtteso = "Casa Bianchi",
         .rimostratoSI = "Casa Bianchi",
         .rimostratoTecnico = "Casa Bianchi"},
        // 12345.6 W x 0.85984523 = 10615.31 kcal/h, "#########". The results of a
        // recalculation that reached the network: no manifold recorded as stopping it.
        {.nome = "cld_lbpPotCT",
         .riempi =
             [p] {
                 // The value also fixes the order of converting and rounding. 12345.6 W converts
                 // to 10615.31 and shows 10615, but converting the already rounded 12346 W would
                 // give 10615.65 and show 10616.
                 p()->PotCollettori = 12345.6;
                 // The blank is the state without an error. It is put back together with the
                 // result because the first checks draw the page from these fields with no new
                 // calculation in between.
                 p()->TipoErrore = ' ';
             },
         .mostrato = Testo(e.cld_lbpPotCT),
         .si = "    12346",
         .tecnico = "    10615",
         .unita = Testo(e.lbUmisPotCaldaia),
         .unitaSI = "[W]",
         .unitaTecnico = "[kcal/h]"},
        // 1234.4 W x 0.85984523 = 1061.39 kcal/h. Typed 2500: W as typed, or 2500 kcal/h /
        // 0.85984523 = 2907.49999276 W.
        {.nome = "cld_fldUlterioriPot",
         .riempi = [p] { p()->UltFabbisogni = 1234.4; },
         .mostrato = Testo(e.cld_fldUlterioriPot),
         .si = "1234",
         .tecnico = "1061",
         .digitato = "2500",
         .digita = DigitaCampo(e.cld_fldUlterioriPot),
         .numero = [p] { return p()->UltFabbisogni; },
         .numeroSI = 2500.0,
         .numeroTecnico = 2907.49999276,
         .rimostratoSI = "2500",
         .rimostratoTecnico = "2500"},
        {.nome = "cld_fldIncInter",
         .riempi = [p] { p()->Aumento = 15; },
         .mostrato = Testo(e.cld_fldIncInter),
         .si = "15",
         .tecnico = "15",
         .digitato = "25",
         .digita = DigitaCampo(e.cld_fldIncInter),
         .numero = [p] { return p()->Aumento; },
         .numeroSI = 25,
         .numeroTecnico = 25,
         .rimostratoSI = "25",
         .rimostratoTecnico = "25"},
        // 9876.4 W x 0.85984523 = 8492.18 kcal/h.
        {.nome = "cld_lbpPotNetta",
         .riempi = [p] { p()->PotNetta = 9876.4; },
         .mostrato = Testo(e.cld_lbpPotNetta),
         .si = "     9876",
         .tecnico = "     8492"},
        // Boiler CA002 of the shipped archive, 28000 W x 0.85984523 = 24075.67 kcal/h.
        {.nome = "cld_lbpNom",
         .riempi = [p] { p()->CodiceGeneratore = "CA002"; },
         .mostrato = Testo(e.cld_lbpNom),
         .si = "    28000",
         .tecnico = "    24076"},
        {.nome = "cld_lbDescrizCaldaia",
         .mostrato = Testo(e.cld_lbDescrizCaldaia),
         .si = "CA002 Caldaia murale a condensazione 28 kW, a camera stagna, con produzione "
               "istantanea di acqua calda sanitaria",
         .tecnico = "CA002 Caldaia murale a condensazione 28 kW, a camera stagna, con produzione "
                    "istantanea di acqua calda sanitaria"},
        // m, "####.#": of 25.57 the mask takes 25.5.
        {.nome = "cld_fldLeq",
         .riempi = [p] { p()->LeqPrincipale = 12.34; },
         .mostrato = Testo(e.cld_fldLeq),
         .si = "12.3",
         .tecnico = "12.3",
         .digitato = "25.57",
         .digita = DigitaCampo(e.cld_fldLeq),
         .numero = [p] { return p()->LeqPrincipale; },
         .numeroSI = 25.5,
         .numeroTecnico = 25.5,
         .rimostratoSI = "25.5",
         .rimostratoTecnico = "25.5"},
        {.nome = "cld_cmbMat",
         .riempi = [p] { p()->MaterialePrincipale = 'R'; },
         .mostrato = Testo(e.cld_cmbMat),
         .si = "RAME",
         .tecnico = "RAME",
         .digitato = "POLIETILENE",
         .digita = Scegli(e.cld_cmbMat),
         .testo = [p] { return std::string(1, p()->MaterialePrincipale); },
         .testoAtteso = "P",
         .rimostratoSI = "POLIETILENE",
         .rimostratoTecnico = "POLIETILENE"},
        // mm, "###", forced.
        {.nome = "cld_lbpDI",
         .riempi =
             [p] {
                 p()->DIPrincipale = 26.4;
                 // This field is behind the i of the expected text: the diameter gives the three
                 // places of the mask, and the flag gives the mark after them.
                 p()->FlagImpianto = 2;
             },
         .mostrato = Testo(e.cld_lbpDI),
         .si = " 26i",
         .tecnico = " 26i"},
        // 2345.6 mm / 101.972 = 23.0024 kPa, "#####.##"; technical "########".
        {.nome = "cld_lbpDpTro",
         .riempi = [p] { p()->DpPrincipale = 2345.6; },
         .mostrato = Testo(e.cld_lbpDpTro),
         .si = "   23.00",
         .tecnico = "    2346",
         .unita = Testo(e.lbPerditeCarico),
         .unitaSI = "PERDITE DI CARICO [kPa]",
         .unitaTecnico = "PERDITE DI CARICO [mm c.a.]"},
        // 45678.9 mm / 101.972 = 447.955 kPa (a factor wrong in its fifth digit, 101.982,
        // would give 447.91).
        {.nome = "cld_lbpDPSFAV",
         .riempi = [p] { p()->DpColSfav = 45678.9; },
         .mostrato = Testo(e.cld_lbpDPSFAV),
         .si = "  447.96",
         .tecnico = "   45679"},
        // 3456.7 mm / 101.972 = 33.8985 kPa, "######.#". Typed 12.54, of which the mask takes
        // 12.5: 12.5 kPa x 101.972 = 1274.65 mm, or 12.5 mm.
        {.nome = "cld_fldUlterioriPerdite",
         .riempi = [p] { p()->UltPerdite = 3456.7; },
         .mostrato = Testo(e.cld_fldUlterioriPerdite),
         .si = "33.9",
         .tecnico = "3456.7",
         .digitato = "12.54",
         .digita = DigitaCampo(e.cld_fldUlterioriPerdite),
         .numero = [p] { return p()->UltPerdite; },
         .numeroSI = 1274.65,
         .numeroTecnico = 12.5,
         .rimostratoSI = "12.5",
         .rimostratoTecnico = "12.5"},
        // Boiler, pipes and emitters: 100.2 + 20.3 + 3.4 = 123.9 l, "########".
        {.nome = "cld_lbpContenutoAcqua",
         .riempi =
             [p] {
                 // The label adds three fields, and the values show when it rounds: the sum 123.9
                 // gives 124, while rounding each part first would give 100 + 20 + 3 = 123.
                 // Leaving out the smallest part would give 120.5, so a missing term shows as
                 // well.
                 p()->AcquaCaldaia = 100.2;
                 p()->AcquaTubi = 20.3;
                 p()->AcquaCorpi = 3.4;
             },
         .mostrato = Testo(e.cld_lbpContenutoAcqua),
         .si = "     124",
         .tecnico = "     124"},
        // l, "##########".
        {.nome = "cld_fldUlterioreAcqua",
         .riempi = [p] { p()->AcquaUlteriore = 45.6; },
         .mostrato = Testo(e.cld_fldUlterioreAcqua),
         .si = "46",
         .tecnico = "46",
         .digitato = "30",
         .digita = DigitaCampo(e.cld_fldUlterioreAcqua),
         .numero = [p] { return p()->AcquaUlteriore; },
         .numeroSI = 30,
         .numeroTecnico = 30,
         .rimostratoSI = "30",
         .rimostratoTecnico = "30"},
        {.nome = "cld_lbpTotAcqua",
         .riempi = [p] { p()->AcquaTotale = 234.4; },
         .mostrato = Testo(e.cld_lbpTotAcqua),
         .si = "     234",
         .tecnico = "     234"},
        // m, "###.#": of 18.54 the mask takes 18.5.
        {.nome = "cld_fldAltezzaIdrostatica",
         .riempi = [p] { p()->AltezzaIdrostatica = 15.04; },
         .mostrato = Testo(e.cld_fldAltezzaIdrostatica),
         .si = "15.0",
         .tecnico = "15.0",
         .digitato = "18.54",
         .digita = DigitaCampo(e.cld_fldAltezzaIdrostatica),
         .numero = [p] { return p()->AltezzaIdrostatica; },
         .numeroSI = 18.5,
         .numeroTecnico = 18.5,
         .rimostratoSI = "18.5",
         .rimostratoTecnico = "18.5"},
        // bar, "###.#": of 3.55 the mask takes 3.5.
        {.nome = "cld_fldPressioneTaratura",
         .riempi = [p] { p()->PressioneValvola = 2.96; },
         .mostrato = Testo(e.cld_fldPressioneTaratura),
         .si = "3.0",
         .tecnico = "3.0",
         .digitato = "3.55",
         .digita = DigitaCampo(e.cld_fldPressioneTaratura),
         .numero = [p] { return p()->PressioneValvola; },
         .numeroSI = 3.5,
         .numeroTecnico = 3.5,
         .rimostratoSI = "3.5",
         .rimostratoTecnico = "3.5"},
        // 12.34 l by "######.#", the precharge 15.04 m / 10 = 1.504 bar by "######.#".
        {.nome = "cld_lbVolumeVaso",
         .riempi = [p] { p()->VolVaso = 12.34; },
         .mostrato = Testo(e.cld_lbVolumeVaso),
         .si = "12.3/1.5",
         .tecnico = "12.3/1.5"},
        // l/h, "#########".
        {.nome = "cld_lbpPortataCT",
         .riempi = [p] { p()->PortataComplessiva = 1456.3; },
         .mostrato = Testo(e.cld_lbpPortataCT),
         .si = "     1456",
         .tecnico = "     1456"},
        {.nome = "cld_fldUlterioriPortate",
         .riempi = [p] { p()->UltPortata = 78.9; },
         .mostrato = Testo(e.cld_fldUlterioriPortate),
         .si = "79",
         .tecnico = "79",
         .digitato = "120",
         .digita = DigitaCampo(e.cld_fldUlterioriPortate),
         .numero = [p] { return p()->UltPortata; },
         .numeroSI = 120,
         .numeroTecnico = 120,
         .rimostratoSI = "120",
         .rimostratoTecnico = "120"},
        // m³/h, "######.#".
        {.nome = "cld_lbpTotPortata",
         .riempi = [p] { p()->PortataElettropompa = 1.234; },
         .mostrato = Testo(e.cld_lbpTotPortata),
         .si = "     1.2",
         .tecnico = "     1.2"},
        // 4.56 m / 0.101972 = 44.718 kPa, "######.#"; technical 4.56 m.
        {.nome = "cld_lbpTotPrevalenza",
         .riempi = [p] { p()->PrevalenzaElettropompa = 4.56; },
         .mostrato = Testo(e.cld_lbpTotPrevalenza),
         .si = "    44.7",
         .tecnico = "     4.6",
         .unita = Testo(e.lbUmisPrevalenzaCaldaia),
         .unitaSI = "[kPa]",
         .unitaTecnico = "[m c.a.]"},
        {.nome = "cld_lbpCoPompa",
         .riempi = [p] { p()->CodicePompa = "PO002"; },
         .mostrato = Testo(e.cld_lbpCoPompa),
         .si = "PO002",
         .tecnico = "PO002"},
        // PO002 of the shipped archive: 3.0 m³/h; 6.0 m / 0.101972 = 58.84 kPa.
        {.nome = "cld_lbpPortataPompa",
         .mostrato = Testo(e.cld_lbpPortataPompa),
         .si = "     3.0",
         .tecnico = "     3.0"},
        {.nome = "cld_lbpPrevalenzaPompa",
         .mostrato = Testo(e.cld_lbpPrevalenzaPompa),
         .si = "    58.8",
         .tecnico = "     6.0"},
    };
    // The pass in technical units starts from the records and files left by the SI pass, so no
    // entry may count on a fresh job; the fills put the hand values back before each step. The
    // entries not typed into are compared for exact equality after the trip, so storing the page
    // must not write back rounded texts: 1234.4 W shown as 1234 has to return as 1234.4.
    ControllaVoci(e,
                  {[&e] { e.MostraGeneratore(1); },
                   [&b] {
                       // F3 calculates the network; the generator selected again from a
                       // pipe run recalculates the plant.
                       b.E().btnCalcolaClick();
                       Tronco(b, 0, 1);
                       // After this selection p() gives the plant record that the checks read. For
                       // 2500 typed in kcal/h it has to hold 2907.49999276 W, which times
                       // 0.85984523 shows 2500 again.
                       Generatore(b);
                   }},
                  voci);
}

// Checks the run's own fields, the pressure losses at its two ends and one table of manifolds for
// each end: tableTRO1 for the far node, tableTRO2 for the node where the run starts. The two loss
// labels go against their names, as tro_lbpDpIniziale shows node 2 and tro_lbpDpfinale shows node
// 1. The hand values differ between the ends, 3456.1 and 5678.9 mm, so a swap of nodes or tables
// shows. The fills write to the run record, the schematic's nodes and the manifold files, and the
// page draws on all three.
TEST(VociPagine, ThePipeRunPageAndItsManifoldTables) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    // Set before the run is selected and written to the plant's record by the next line, so memory
    // and file agree. With the change in memory alone, a later load of the plant would bring back
    // the value stored before.
    Impianto->DatiImpianto.Bilanciamento = 1;
    Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
    // Run 1, from node 1 (manifold 1) to node 2 (manifolds 2 and 3).
    Tronco(b, 1, 1);
    // The run in hand, looked up on each call, so that after the round trip the checks read what
    // the selection has put into RecTronco.
    auto t = [] { return &Tronchi->RecTronco; };
    // A manifold's outlet values in the schematic, its flow in its file.
    auto uscita = [](std::size_t nodo, double portata, double dpc, double dpv, double kv,
                     double reg, std::uint8_t valvola) {
        // Takes the node's first component, which has to be a manifold. At node 2, which holds
        // manifolds 2 and 3, that is manifold 2, as the expected 002 requires. The reference
        // matters: with a copy, the assignments below would never reach the schematic. A node
        // without components makes at() throw.
        ComponenteSchema& c = *Nodo(nodo).Componenti.at(0);
        // The total loss feeds the dpc column and the circuit loss of the next line the dpv
        // column. For manifold 2 they are 2345.6 and 234.3 mm, shown in SI as 23.00 and 2.30, so
        // exchanging the two fields changes both cells.
        c.PerditaTotale = dpc;
        c.PerditaCircuito = dpv;
        c.KvRichiesto = kv;
        c.PortataPreregolazione = reg;
        // This is a kind number, not a diameter: the DN column has to turn 3 into 20 and 5 into
        // 32, so a cell that showed the raw field would fail.
        c.TipoValvola = valvola;
        // Loads the saved manifold, changes its flow alone and writes it back under the same
        // record number, so the rest of its data stays as it was. Writing a manifold built from
        // nothing would lose that data, and another record number would overwrite a different
        // manifold. The change has to reach the file within this call, because m is a local that
        // ends with it.
        TC_Collettore m = CollettoreSalvato(c.RecordCollettore);
        m.DatiCollettore.Portata = portata;
        m.Scrivi(c.RecordCollettore);
    };
    // The entries look at row 0 of each table, the row of the component that uscita writes.
    // Manifold 3, which also stands at node 2, is neither filled nor checked.
    TabellaRecord* t1 = e.tableTRO1;
    TabellaRecord* t2 = e.tableTRO2;
    // Shown values are rounded, but typed ones are cut where the mask stops taking keys: 12.346
    // shows as 12.35, while typing 4.756 stores 4.75. Two texts are typed with a comma, 9,504 and
    // 1,603, and one with a point, so the fields have to accept both signs and show the point
    // again. In each table the fill of the first entry supplies the whole row, which is why the
    // cells after it have none; removing the nc entry would leave them without their values.
    const std::vector<VocePagina> voci = {
        {.nome = "tro_lbCO",
         .mostrato = Testo(e.tro_lbCO),
         .si = "01:01-02",
         .tecnico = "01:01-02"},
        {.nome = "tro_cmbMAT",
         .riempi = [t] { t()->MaterialeTronco = 'A'; },
         .mostrato = Testo(e.tro_cmbMAT),
         .si = "ACCIAIO",
         .tecnico = "ACCIAIO",
         .digitato = "RAME",
         .digita = Scegli(e.tro_cmbMAT),
         .testo = [t] { return std::string(1, t()->MaterialeTronco); },
         .testoAtteso = "R",
         .rimostratoSI = "RAME",
         .rimostratoTecnico = "RAME"},
        // m, "########.##": of 9.504 the mask takes 9.50, and of 4.756 4.75, of 1.603 1.60.
        {.nome = "tro_fldLeq",
         .riempi = [t] { t()->Leq = 12.346; },
         .mostrato = Testo(e.tro_fldLeq),
         .si = "12.35",
         .tecnico = "12.35",
         .digitato = "9,504",
         .digita = DigitaCampo(e.tro_fldLeq),
         .numero = [t] { return t()->Leq; },
         .numeroSI = 9.5,
         .numeroTecnico = 9.5,
         .rimostratoSI = "9.50",
         .rimostratoTecnico = "9.50"},
        {.nome = "tro_fldAltreLeq",
         .riempi = [t] { t()->AltreLeq = 3.214; },
         .mostrato = Testo(e.tro_fldAltreLeq),
         .si = "3.21",
         .tecnico = "3.21",
         .digitato = "4.756",
         .digita = DigitaCampo(e.tro_fldAltreLeq),
         .numero = [t] { return t()->AltreLeq; },
         .numeroSI = 4.75,
         .numeroTecnico = 4.75,
         .rimostratoSI = "4.75",
         .rimostratoTecnico = "4.75"},
        {.nome = "tro_fldUltKv",
         .riempi = [t] { t()->Kv = 2.503; },
         .mostrato = Testo(e.tro_fldUltKv),
         .si = "2.50",
         .tecnico = "2.50",
         .digitato = "1,603",
         .digita = DigitaCampo(e.tro_fldUltKv),
         .numero = [t] { return t()->Kv; },
         .numeroSI = 1.6,
         .numeroTecnico = 1.6,
         .rimostratoSI = "1.60",
         .rimostratoTecnico = "1.60"},
        // l/h, "#######".
        {.nome = "tro_lbpPortata",
         .riempi = [t] { t()->PortataTronco = 1234.56; },
         .mostrato = Testo(e.tro_lbpPortata),
         .si = "   1235",
         .tecnico = "   1235"},
        // mm, "#####", forced.
        {.nome = "tro_lbpDI",
         .riempi =
             [t] {
                 // 20.4 gives 20 in five places, and the i of a forced diameter follows as a sixth
                 // character. The mask is wider than the one for the generator's pipe, so the
                 // expected texts of the two labels cannot be exchanged.
                 t()->DITronco = 20.4;
                 t()->FlagTronco = RecTronco::FlagDiametroForzato;
             },
         .mostrato = Testo(e.tro_lbpDI),
         .si = "   20i",
         .tecnico = "   20i"},
        // 876.7 mm / 101.972 = 8.5975 kPa, "###.##"; technical "######".
        {.nome = "tro_lbpDP",
         .riempi = [t] { t()->DpTronco = 876.7; },
         .mostrato = Testo(e.tro_lbpDP),
         .si = "  8.60",
         .tecnico = "   877",
         .unita = Testo(e.lbUmisDpTronco),
         .unitaSI = "(kPa)",
         .unitaTecnico = "(mm c.a.)"},
        // The far node: 3456.1 mm / 101.972 = 33.8926 kPa.
        {.nome = "tro_lbpDpIniziale",
         .riempi = [] { Nodo(2).PerditaCarico = 3456.1; },
         .mostrato = Testo(e.tro_lbpDpIniziale),
         .si = " 33.89",
         .tecnico = "  3456"},
        // The node where the run starts: 5678.9 mm / 101.972 = 55.6908 kPa.
        {.nome = "tro_lbpDpfinale",
         .riempi = [] { Nodo(1).PerditaCarico = 5678.9; },
         .mostrato = Testo(e.tro_lbpDpfinale),
         .si = " 55.69",
         .tecnico = "  5679"},

        // Manifold 2 at the far node: 456.7 l/h; dpc 2345.6 mm / 101.972 = 23.0024 kPa; dpv
        // 234.3 mm / 101.972 = 2.2977 kPa; valve kind 3 is DN 20.
        {.nome = "tableTRO1 nc",
         .riempi = [uscita] { uscita(2, 456.7, 2345.6, 234.3, 1.234, 2.567, 3); },
         .mostrato = InCella(t1, 0, 0),
         .si = "002",
         .tecnico = "002"},
        {.nome = "tableTRO1 portata",
         .mostrato = InCella(t1, 0, 1),
         .si = "  457",
         .tecnico = "  457"},
        {.nome = "tableTRO1 dpc",
         .mostrato = InCella(t1, 0, 2),
         .si = " 23.00",
         .tecnico = "  2346"},
        {.nome = "tableTRO1 dpv",
         .mostrato = InCella(t1, 0, 3),
         .si = "  2.30",
         .tecnico = "   234"},
        {.nome = "tableTRO1 kv", .mostrato = InCella(t1, 0, 4), .si = " 1.23", .tecnico = " 1.23"},
        {.nome = "tableTRO1 reg", .mostrato = InCella(t1, 0, 5), .si = " 2.57", .tecnico = " 2.57"},
        {.nome = "tableTRO1 DN", .mostrato = InCella(t1, 0, 6), .si = "20", .tecnico = "20"},
        // Manifold 1 at the starting node: 654.3 l/h; dpc 1111.1 mm / 101.972 = 10.8961 kPa;
        // dpv 543.2 mm / 101.972 = 5.3270 kPa; valve kind 5 is DN 32.
        {.nome = "tableTRO2 nc",
         .riempi = [uscita] { uscita(1, 654.3, 1111.1, 543.2, 0.876, 3.456, 5); },
         .mostrato = InCella(t2, 0, 0),
         .si = "001",
         .tecnico = "001"},
        {.nome = "tableTRO2 portata",
         .mostrato = InCella(t2, 0, 1),
         .si = "  654",
         .tecnico = "  654"},
        {.nome = "tableTRO2 dpc",
         .mostrato = InCella(t2, 0, 2),
         .si = " 10.90",
         .tecnico = "  1111"},
        {.nome = "tableTRO2 dpv",
         .mostrato = InCella(t2, 0, 3),
         .si = "  5.33",
         .tecnico = "   543"},
        {.nome = "tableTRO2 kv", .mostrato = InCella(t2, 0, 4), .si = " 0.88", .tecnico = " 0.88"},
        {.nome = "tableTRO2 reg", .mostrato = InCella(t2, 0, 5), .si = " 3.46", .tecnico = " 3.46"},
        {.nome = "tableTRO2 DN", .mostrato = InCella(t2, 0, 6), .si = "32", .tecnico = "32"},
    };
    // MostraTronco needs the node losses, the outlet values and the saved flows to be in place
    // when it runs. ControllaVoci sees to that by running the fills of the whole list before it
    // shows the page, so an entry may rely on a fill that stands further down.
    ControllaVoci(e,
                  {[&e] { e.MostraTronco(1); },
                   [&b] {
                       // The calculation may replace the flows, losses and diameters that the
                       // fills put in, so those entries carry neither numero nor testo. The
                       // unchanged check covers what the user enters on this page: the material,
                       // the two lengths and Kv.
                       b.E().btnCalcolaClick();
                       Collettore_(b, 1, 1);
                       // Selecting the run again after the manifold page is what lets t() and the
                       // fields show the stored run and not the text left from typing.
                       Tronco(b, 1, 1);
                   }},
                  voci);
}

// Checks the shared manifold header and then the branch table, with one row for each kind of
// emitter, because the last columns change meaning with the kind. For a sectional radiator they
// hold the nominal power, the number of elements and the length. For a panel the middle one
// becomes the margin over the nominal power in percent. For a fan coil they hold the caption
// dte(K) =, a temperature difference and a blank, even though a length of 800 is in the record.
TEST(VociPagine, TheStandardManifoldPageAndItsBranchTable) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    // The manifold has to be in hand before the branches are added, as the command below extends
    // the branches of the open one.
    Collettore_(b, 1, 1);
    // Three branches: a sectional radiator, a panel radiator, a fan coil.
    e.AccodaNuovaDerivazione1->trigger();
    // Selecting the manifold leaves it with one branch, so two additions make the three rows that
    // the entries address.
    e.AccodaNuovaDerivazione1->trigger();
    // Ends the test here if the count is off. Without it, a missing branch would surface as an
    // exception from at() inside a fill, far from its cause.
    ASSERT_EQ(Collettore->Derivazioni.size(), 3u);
    // The pointer is taken anew for each use and should not be kept: adding branches or loading
    // the manifold again can move the elements of the vector.
    auto d = [](std::size_t i) { return &Collettore->Derivazioni.at(i); };
    TabellaRecord* t = e.tableInputDE;
    // The return type is spelled out because a lambda without it would return a copy of the
    // header. The entries have to write into the live header, and a copy could not bind to the
    // reference that VociTestata asks for.
    std::vector<VocePagina> voci =
        VociTestata(e, []() -> TestataCollettore& { return Collettore->DatiCollettore; });
    // Cells such as ta keep the leading blanks of their mask, " 18.5", while the entry field
    // fldDpiCT shows 12.11 without any, so the blanks in these texts are part of the check. The
    // conferma steps guard the hidden digits: 1234.4 W shows as 1061 in kcal/h, and reading that
    // text back would store 1233.94 W, so an edit ended unchanged must not convert at all.
    Aggiungi(
        voci,
        {
            {.nome = "Nr", .mostrato = InCella(t, 0, 0), .si = "01", .tecnico = "01"},
            {.nome = "Nr, third row", .mostrato = InCella(t, 2, 0), .si = "03", .tecnico = "03"},
            {.nome = "N",
             .riempi = [d] { d(0)->Etichetta = "A1"; },
             .mostrato = InCella(t, 0, 1),
             .si = "A1",
             .tecnico = "A1",
             .digitato = "B3",
             .digita = DigitaCella(t, 0, 1),
             .conferma = ConfermaCella(t, 0, 1),
             .testo = [d] { return d(0)->Etichetta; },
             .testoAtteso = "B3",
             .rimostratoSI = "B3",
             .rimostratoTecnico = "B3"},
            {.nome = "descrizione",
             .riempi = [d] { d(0)->Descrizione = "Soggiorno"; },
             .mostrato = InCella(t, 0, 2),
             .si = "Soggiorno",
             .tecnico = "Soggiorno",
             .digitato = "Cucina",
             .digita = DigitaCella(t, 0, 2),
             .conferma = ConfermaCella(t, 0, 2),
             .testo = [d] { return d(0)->Descrizione; },
             .testoAtteso = "Cucina",
             .rimostratoSI = "Cucina",
             .rimostratoTecnico = "Cucina"},
            // °C, "###.#": of 21.37 the mask takes 21.3.
            {.nome = "ta",
             .riempi = [d] { d(0)->TemperaturaAmbiente = 18.46; },
             .mostrato = InCella(t, 0, 3),
             .si = " 18.5",
             .tecnico = " 18.5",
             .unita = UnitaColonna(t, 3),
             .unitaSI = "°C",
             .unitaTecnico = "°C",
             .digitato = "21.37",
             .digita = DigitaCella(t, 0, 3),
             .conferma = ConfermaCella(t, 0, 3),
             .numero = [d] { return d(0)->TemperaturaAmbiente; },
             .numeroSI = 21.3,
             .numeroTecnico = 21.3,
             .rimostratoSI = " 21.3",
             .rimostratoTecnico = " 21.3"},
            // 1234.4 W x 0.85984523 = 1061.39 kcal/h, "######". Typed 1500: W as typed, or 1500
            // kcal/h / 0.85984523 = 1744.49999566 W.
            {.nome = "potenza",
             .riempi = [d] { d(0)->Potenza = 1234.4; },
             .mostrato = InCella(t, 0, 4),
             .si = "  1234",
             .tecnico = "  1061",
             .unita = UnitaColonna(t, 4),
             .unitaSI = "W",
             .unitaTecnico = "kcal/h",
             .digitato = "1500",
             .digita = DigitaCella(t, 0, 4),
             .conferma = ConfermaCella(t, 0, 4),
             .numero = [d] { return d(0)->Potenza; },
             .numeroSI = 1500.0,
             .numeroTecnico = 1744.49999566,
             .rimostratoSI = "  1500",
             .rimostratoTecnico = "  1500"},
            // m, "###.#": of 9.54 the mask takes 9.5.
            {.nome = "leq",
             .riempi = [d] { d(0)->Lunghezza = 12.34; },
             .mostrato = InCella(t, 0, 5),
             .si = " 12.3",
             .tecnico = " 12.3",
             .unita = UnitaColonna(t, 5),
             .unitaSI = "m",
             .unitaTecnico = "m",
             .digitato = "9.54",
             .digita = DigitaCella(t, 0, 5),
             .conferma = ConfermaCella(t, 0, 5),
             .numero = [d] { return d(0)->Lunghezza; },
             .numeroSI = 9.5,
             .numeroTecnico = 9.5,
             .rimostratoSI = "  9.5",
             .rimostratoTecnico = "  9.5"},
            // The three kinds of emitter, none in error (a calculation may have left one).
            {.nome = "Cs",
             .riempi =
                 [d] {
                     // The first letter of the code goes with the kind: E for the sectional
                     // radiator, P for the panel, V for the fan coil. The entries further down for
                     // rows 1 and 2 rely on these codes, since they decide what the last columns
                     // show. The typed E2 stays within the first kind, so the row keeps its
                     // meaning after the round trip.
                     d(0)->CodiceCorpo = "E1";
                     d(1)->CodiceCorpo = "P3";
                     d(2)->CodiceCorpo = "V1";
                     // The bound matches the count asserted above, and at() would throw beyond it.
                     // All three rows are cleared, not just the one typed into, because the other
                     // two are checked as well.
                     for (std::size_t i = 0; i < 3; ++i) d(i)->CodiceErrore = 0;
                 },
             .mostrato = InCella(t, 0, 6),
             .si = "E1",
             .tecnico = "E1",
             .digitato = "E2",
             .digita = DigitaCella(t, 0, 6),
             .conferma = ConfermaCella(t, 0, 6),
             .testo = [d] { return d(0)->CodiceCorpo; },
             .testoAtteso = "E2",
             .rimostratoSI = "E2",
             .rimostratoTecnico = "E2"},
            // "99": of 123 the mask takes 12.
            {.nome = "Val",
             .riempi = [d] { d(0)->Valvola = 7; },
             .mostrato = InCella(t, 0, 7),
             .si = "7",
             .tecnico = "7",
             .digitato = "123",
             .digita = DigitaCella(t, 0, 7),
             .conferma = ConfermaCella(t, 0, 7),
             .numero = [d] { return d(0)->Valvola; },
             .numeroSI = 12,
             .numeroTecnico = 12,
             .rimostratoSI = "12",
             .rimostratoTecnico = "12"},
            // l/h, "####".
            {.nome = "port.",
             .riempi = [d] { d(0)->Portata = 123.4; },
             .mostrato = InCella(t, 0, 8),
             .si = " 123",
             .tecnico = " 123",
             .unita = UnitaColonna(t, 8),
             .unitaSI = "l/h",
             .unitaTecnico = "l/h"},
            {.nome = "port., forced",
             .riempi =
                 [d] {
                     // 456.7 rounds to 457 in the four places of the mask, and the i of a forced
                     // flow is added after them.
                     d(2)->Portata = 456.7;
                     // The forced flow sits on the third branch because the first has its flag
                     // taken by the forced diameter. That keeps both cases in view at once: the
                     // first row's flow must appear without a mark, the third row's with one.
                     d(2)->Flag = DerivazioneCollettore::FlagPortataForzata;
                 },
             .mostrato = InCella(t, 2, 8),
             .si = " 457i",
             .tecnico = " 457i"},
            // mm, forced.
            {.nome = "di",
             .riempi =
                 [d] {
                     d(0)->Diametro = 14;
                     // This flag concerns the diameter alone, so in the same row the i must appear
                     // in the di cell and not in the flow cell, which expects a plain 123 after
                     // its blank.
                     d(0)->Flag = DerivazioneCollettore::FlagDiametroForzato;
                 },
             .mostrato = InCella(t, 0, 9),
             .si = "14i",
             .tecnico = "14i",
             .unita = UnitaColonna(t, 9),
             .unitaSI = "mm",
             .unitaTecnico = "mm"},
            // 1500.6 W x 0.85984523 = 1290.28 kcal/h, "######".
            {.nome = "PNom., sectional",
             .riempi = [d] { d(0)->PotenzaNominale = 1500.6; },
             .mostrato = InCella(t, 0, 10),
             .si = "  1501",
             .tecnico = "  1290",
             .unita = UnitaColonna(t, 10),
             .unitaSI = "W",
             .unitaTecnico = "kcal/h"},
            // 987.6 W x 0.85984523 = 849.18 kcal/h.
            {.nome = "PNom., panel",
             .riempi = [d] { d(1)->PotenzaNominale = 987.6; },
             .mostrato = InCella(t, 1, 10),
             .si = "   988",
             .tecnico = "   849"},
            {.nome = "PNom., fan coil",
             .mostrato = InCella(t, 2, 10),
             .si = "dte(K) =",
             .tecnico = "dte(K) ="},
            {.nome = "Ne, sectional",
             .riempi = [d] { d(0)->Elementi = 9; },
             .mostrato = InCella(t, 0, 11),
             .si = "9",
             .tecnico = "9"},
            // (1200 - 987.6) / 987.6 x 100 = 21.5 %, both in W whatever the units.
            {.nome = "Ne, panel",
             .riempi = [d] { d(1)->QnCorpo = 1200; },
             .mostrato = InCella(t, 1, 11),
             .si = "+22%",
             .tecnico = "+22%"},
            // K, "###.#".
            {.nome = "Ne, fan coil",
             .riempi = [d] { d(2)->SaltoTermicoEffettivo = 7.46; },
             .mostrato = InCella(t, 2, 11),
             .si = "  7.5",
             .tecnico = "  7.5"},
            // 1236 mm / 1000 = 1.236 m, "###.##".
            {.nome = "lcs, sectional",
             .riempi = [d] { d(0)->LunghezzaCorpo = 1236; },
             .mostrato = InCella(t, 0, 12),
             .si = "  1.24",
             .tecnico = "  1.24",
             .unita = UnitaColonna(t, 12),
             .unitaSI = "m",
             .unitaTecnico = "m"},
            // 600 mm = 0.6 m.
            {.nome = "lcs, panel",
             .riempi = [d] { d(1)->LunghezzaCorpo = 600; },
             .mostrato = InCella(t, 1, 12),
             .si = "  0.60",
             .tecnico = "  0.60"},
            {.nome = "lcs, fan coil",
             .riempi = [d] { d(2)->LunghezzaCorpo = 800; },
             .mostrato = InCella(t, 2, 12),
             .si = "",
             .tecnico = ""},
            {.nome = "reg",
             .riempi = [d] { d(0)->Taratura = "2.5"; },
             .mostrato = InCella(t, 0, 13),
             .si = "2.5",
             .tecnico = "2.5",
             .unita = UnitaColonna(t, 13),
             .unitaSI = "",
             .unitaTecnico = ""},
        });
    // The power column shows why the trip matters in technical units: 1500 typed as kcal/h is
    // stored as 1744.49999566 W and shows 1500 again. If the text were stored without conversion,
    // the record would hold 1500 W and the cell would come back as 1290.
    ControllaVoci(e, PaginaCollettore(b), voci);
}

// Runs the same header entries as the standard manifold test on a ring manifold, then checks its
// two tables, one for the rings and one for the branches. The header list is shared, so the two
// kinds of manifold must show and store the header alike; what differs is the accessor handed to
// it. The branch rows cover a sectional and a panel radiator, with no fan coil.
TEST(VociPagine, TheRingManifoldPageAndItsRingAndBranchTables) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // Has to come before the manifold is selected: from here on the page works on ColAnello, and
    // the accessors below read that object and not Collettore.
    LavoroAnelli(b);
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    // Ring 1 with two branches: a sectional and a panel radiator.
    e.AccodaNuovaDerivazione1->trigger();
    // Like the next line, this stops the test before an accessor could run into a missing element.
    // The single addition above goes to the ring already there, giving one ring with two branches.
    ASSERT_EQ(ColAnello->Anelli.size(), 1u);
    ASSERT_EQ(ColAnello->Derivazioni.at(0).size(), 2u);
    // Fetched through the global on each call, as the round trip selects the manifold again and
    // the vector of rings may then hold new elements.
    auto a = [] { return &ColAnello->Anelli.at(0); };
    // Branches are kept in one list per ring: the first index picks the ring, here fixed to the
    // first, and i picks the branch within it. The branch table's rows 0 and 1 correspond to these
    // two branches.
    auto d = [](std::size_t i) { return &ColAnello->Derivazioni.at(0).at(i); };
    TabellaRecord* ta = e.tableAnelli;
    TabellaRecord* td = e.TableDerivAnelli;
    // Passing the ring manifold's own header as a reference lets the shared entries write into it
    // directly. Handing over the header of Collettore by mistake would fill a record that this
    // page does not show.
    std::vector<VocePagina> voci =
        VociTestata(e, []() -> TestataCollettore& { return ColAnello->DatiColAnello; });
    // Several masks are narrower here than in the standard branch table, so expected texts cannot
    // be copied across: the temperature has four places and not five, "20.0" beside " 18.5", and
    // the power five and not six. Val takes one digit, so typing 95 leaves 9, while the other
    // table takes two and leaves 12 of 123.
    Aggiungi(
        voci,
        {
            {.nome = "rings: Co", .mostrato = InCella(ta, 0, 0), .si = "01", .tecnico = "01"},
            {.nome = "rings: Anelli",
             .riempi = [a] { a()->TestoAnello = "Zona giorno"; },
             .mostrato = InCella(ta, 0, 1),
             .si = "Zona giorno",
             .tecnico = "Zona giorno",
             .digitato = "Zona notte",
             .digita = DigitaCella(ta, 0, 1),
             .conferma = ConfermaCella(ta, 0, 1),
             .testo = [a] { return a()->TestoAnello; },
             .testoAtteso = "Zona notte",
             .rimostratoSI = "Zona notte",
             .rimostratoTecnico = "Zona notte"},
            // m, "##.#": of 15.53 the mask takes 15.5.
            {.nome = "rings: leq",
             .riempi = [a] { a()->Lunghezza = 23.46; },
             .mostrato = InCella(ta, 0, 2),
             .si = "23.5",
             .tecnico = "23.5",
             .digitato = "15.53",
             .digita = DigitaCella(ta, 0, 2),
             .conferma = ConfermaCella(ta, 0, 2),
             .numero = [a] { return a()->Lunghezza; },
             .numeroSI = 15.5,
             .numeroTecnico = 15.5,
             .rimostratoSI = "15.5",
             .rimostratoTecnico = "15.5"},
            // mm, forced; the ring not in error.
            {.nome = "rings: DI",
             .riempi =
                 [a] {
                     // The diameter shows as its two digits with the i after them and no padding.
                     a()->Diametro = 18;
                     a()->Flag = RecAnello::FlagDiametroForzato;
                     // Clears the ring's own code, which is separate from the codes of its
                     // branches; those are cleared in the fill of the CS entry.
                     a()->CodiceErrore = 0;
                 },
             .mostrato = InCella(ta, 0, 3),
             .si = "18i",
             .tecnico = "18i"},
            {.nome = "rings: reg",
             .riempi = [a] { a()->Taratura = "1.5"; },
             .mostrato = InCella(ta, 0, 4),
             .si = "1.5",
             .tecnico = "1.5"},
            // l/h, "####".
            {.nome = "rings: port.",
             .riempi = [a] { a()->Portata = 234.6; },
             .mostrato = InCella(ta, 0, 5),
             .si = " 235",
             .tecnico = " 235"},
            // 2345.6 W x 0.85984523 = 2016.85 kcal/h, "#####".
            {.nome = "rings: pot.",
             .riempi = [a] { a()->Potenza = 2345.6; },
             .mostrato = InCella(ta, 0, 6),
             .si = " 2346",
             .tecnico = " 2017"},

            {.nome = "branches: Co", .mostrato = InCella(td, 1, 0), .si = "02", .tecnico = "02"},
            {.nome = "branches: N",
             .riempi = [d] { d(0)->Etichetta = "C1"; },
             .mostrato = InCella(td, 0, 1),
             .si = "C1",
             .tecnico = "C1",
             .digitato = "D4",
             .digita = DigitaCella(td, 0, 1),
             .conferma = ConfermaCella(td, 0, 1),
             .testo = [d] { return d(0)->Etichetta; },
             .testoAtteso = "D4",
             .rimostratoSI = "D4",
             .rimostratoTecnico = "D4"},
            {.nome = "branches: Derivazioni",
             .riempi = [d] { d(0)->Descrizione = "Bagno"; },
             .mostrato = InCella(td, 0, 2),
             .si = "Bagno",
             .tecnico = "Bagno",
             .digitato = "Studio",
             .digita = DigitaCella(td, 0, 2),
             .conferma = ConfermaCella(td, 0, 2),
             .testo = [d] { return d(0)->Descrizione; },
             .testoAtteso = "Studio",
             .rimostratoSI = "Studio",
             .rimostratoTecnico = "Studio"},
            // °C, "##.#": of 22.56 the mask takes 22.5.
            {.nome = "branches: ta",
             .riempi = [d] { d(0)->TemperaturaAmbiente = 20.04; },
             .mostrato = InCella(td, 0, 3),
             .si = "20.0",
             .tecnico = "20.0",
             .digitato = "22.56",
             .digita = DigitaCella(td, 0, 3),
             .conferma = ConfermaCella(td, 0, 3),
             .numero = [d] { return d(0)->TemperaturaAmbiente; },
             .numeroSI = 22.5,
             .numeroTecnico = 22.5,
             .rimostratoSI = "22.5",
             .rimostratoTecnico = "22.5"},
            // 876.4 W x 0.85984523 = 753.57 kcal/h, "#####". Typed 650: W as typed, or 650
            // kcal/h / 0.85984523 = 755.94999812 W.
            {.nome = "branches: potenza",
             .riempi = [d] { d(0)->Potenza = 876.4; },
             .mostrato = InCella(td, 0, 4),
             .si = "  876",
             .tecnico = "  754",
             .digitato = "650",
             .digita = DigitaCella(td, 0, 4),
             .conferma = ConfermaCella(td, 0, 4),
             .numero = [d] { return d(0)->Potenza; },
             .numeroSI = 650.0,
             .numeroTecnico = 755.94999812,
             .rimostratoSI = "  650",
             .rimostratoTecnico = "  650"},
            // Two kinds of emitter, none in error (a calculation may have left one).
            {.nome = "branches: CS",
             .riempi =
                 [d] {
                     // As in the standard table, the codes decide what the nominal power and Ne
                     // columns mean, so the panel entries of row 1 need this P2. It is written in
                     // the fill of a row 0 entry, so removing that entry would affect both rows.
                     d(0)->CodiceCorpo = "E3";
                     d(1)->CodiceCorpo = "P2";
                     // Both branches are cleared on each fill, because the F3 of the previous
                     // typed entry has run on a different set of data and may have marked either
                     // one.
                     d(0)->CodiceErrore = d(1)->CodiceErrore = 0;
                 },
             .mostrato = InCella(td, 0, 5),
             .si = "E3",
             .tecnico = "E3",
             .digitato = "E4",
             .digita = DigitaCella(td, 0, 5),
             .conferma = ConfermaCella(td, 0, 5),
             .testo = [d] { return d(0)->CodiceCorpo; },
             .testoAtteso = "E4",
             .rimostratoSI = "E4",
             .rimostratoTecnico = "E4"},
            // "9": of 95 the mask takes 9.
            {.nome = "branches: Val",
             .riempi = [d] { d(0)->Valvola = 8; },
             .mostrato = InCella(td, 0, 6),
             .si = "8",
             .tecnico = "8",
             .digitato = "95",
             .digita = DigitaCella(td, 0, 6),
             .conferma = ConfermaCella(td, 0, 6),
             .numero = [d] { return d(0)->Valvola; },
             .numeroSI = 9,
             .numeroTecnico = 9,
             .rimostratoSI = "9",
             .rimostratoTecnico = "9"},
            // 1100.4 W x 0.85984523 = 946.17 kcal/h, "######".
            {.nome = "branches: PNom., sectional",
             .riempi = [d] { d(0)->PotenzaNominale = 1100.4; },
             .mostrato = InCella(td, 0, 7),
             .si = "  1100",
             .tecnico = "   946"},
            // 500 W x 0.85984523 = 429.92 kcal/h.
            {.nome = "branches: PNom., panel",
             .riempi = [d] { d(1)->PotenzaNominale = 500; },
             .mostrato = InCella(td, 1, 7),
             .si = "   500",
             .tecnico = "   430"},
            {.nome = "branches: Ne, sectional",
             .riempi = [d] { d(0)->Elementi = 11; },
             .mostrato = InCella(td, 0, 8),
             .si = "11",
             .tecnico = "11"},
            // (640 - 500) / 500 x 100 = 28 %.
            {.nome = "branches: Ne, panel",
             .riempi = [d] { d(1)->QnCorpo = 640; },
             .mostrato = InCella(td, 1, 8),
             .si = "+28%",
             .tecnico = "+28%"},
            // 1437 mm / 1000 = 1.437 m, "###.##".
            {.nome = "branches: lcs",
             .riempi = [d] { d(0)->LunghezzaCorpo = 1437; },
             .mostrato = InCella(td, 0, 9),
             .si = "  1.44",
             .tecnico = "  1.44"},
            // °C, "###.##".
            {.nome = "branches: ti",
             .riempi = [d] { d(0)->TemperaturaIngresso = 68.456; },
             .mostrato = InCella(td, 0, 10),
             .si = " 68.46",
             .tecnico = " 68.46"},
        });
    // In technical units the unchanged edits are the sharpest check here: 876.4 W shows as 754,
    // and taking that text back would store 876.90 W. The record has to keep 876.4, compared
    // without any tolerance, whereas a typed value is allowed a relative error of one part in a
    // thousand million.
    ControllaVoci(e, PaginaCollettore(b), voci);
}
