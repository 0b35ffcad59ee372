// Every field of the print menu's data dialogs, one row each: the print options, the plan
// print options (into the job and by "Default" into the design defaults) and the page header
// (likewise). Each value given alone is stored by its dialog's confirm where that field
// belongs, at the offset its block gives it; no other field moves; Cancel stores nothing.

#include "Menu.h"

#include "support_qt/CampiDialogo.h"

#include "model/Configurazioni.h"
#include "model/Schema.h"
#include "reports/forms/FormDlgOpzioni2DLpt.h"
#include "reports/forms/FormDlgStampa.h"
#include "reports/forms/FormIntesta.h"
#include "reports/forms/FormOpzioniLpt.h"

namespace {

using CampiStampa = MenuProva;

// EseguiOpzioniLpt gets f and o by reference, so the dialog works on these two local blocks and
// ConfigurLpt only supplies their starting values. The rows read o through its serialized bytes,
// which checks a field's place in the layout as well as its value.
TEST_F(CampiStampa, PrintOptionsEveryFieldAtItsOffset) {
    DatiOpzioniStampa o;
    DatiFontLinee f = ConfigurLpt->FontLinee;
    const DatiOpzioniStampa iniziali = ConfigurLpt->OpzioniStampa;
    // Kept as bytes for two uses: prepara rebuilds f from them, and the last check compares f
    // against them.
    const platform::Bytes font = f.ToBytes();
    // The range chosen, so that its fields take a value.
    auto prepara = [&] {
        // Each start value set below differs from the one its row enters: copies go from 1 to 3,
        // Bozza from 0 to 1, the text from "Progetto:" to "Cantiere:". A row whose value was never
        // stored therefore can't pass by chance.
        o = iniziali;
        o.Tutto = 0;
        o.Pagine = 1;
        o.FascicolaPagine = o.NumerazionePagine = o.CorniceEsterna = 1;
        o.Bozza = 0;
        o.Intestazione = o.EtichettaProgetto = 1;
        o.NumeroInizialePagina = 1;
        o.NumeroCopie = 1;
        // The range 2 to 5 stays in order when one end changes alone: 3 to 5 for "Da", 2 to 9 for
        // "A". A backward range would be refused at confirm and the row would store nothing.
        o.DaPagina = 2;
        o.APagina = 5;
        o.Retinatura = 10;
        o.AltezzaIntestazione = 240;
        o.TestoEtichettaProgetto = "Progetto:";
        f = DatiFontLinee::FromBytes(font);
    };
    // The readers keep a reference to o and serialize it again at each call, so they see what the
    // last run stored. The offset is captured by value because the inner function outlives the
    // call that makes it.
    auto u8 = [&](std::size_t off) { return [&o, off] { return Testo(o.ToBytes().U8(off)); }; };
    auto i32 = [&](std::size_t off) { return [&o, off] { return Testo(o.ToBytes().I32(off)); }; };
    // A row gives a label, the control's name, the value to enter, a reader of the stored value
    // and the text expected from it. "Tutto" reads bytes 0 and 1 together, because choosing it
    // must also clear "Pagine": the pair goes from 0/1 to 1/0.
    ControllaCampiDialogo(
        dialoghi,
        {.prepara = prepara,
         .esegui = [&] { return EseguiOpzioniLpt(false, f, o); },
         .conferma = {"btnConferma"},
         .annulla = "btnAnnulla",
         .invio = true},
        {// The range's fields before "Tutto", which disables them.
         {"Da", "fldDaPag", "3", i32(18), "3"},
         {"A", "fldAPag", "9", i32(22), "9"},
         {"Tutto", "radTutto", "1",
          [&o] { return Testo(o.ToBytes().U8(0)) + "/" + Testo(o.ToBytes().U8(1)); }, "1/0"},
         {"Fascicola pagine", "ckFascicola", "0", u8(3), "0"},
         {"Numerazione Pag", "ckNumerazionePag", "0", u8(4), "0"},
         {"Cornice esterna", "ckCornice", "0", u8(5), "0"},
         {"Bozza", "ckBozza", "1", u8(6), "1"},
         {"Intestazione", "ckIntestazione", "0", u8(7), "0"},
         {"etichetta progetto", "ckProgetto", "0", u8(8), "0"},
         {"Numero iniziale di pagina", "fldNrIniPag", "7", i32(10), "7"},
         {"Numero di copie", "fldNrCopie", "3", i32(14), "3"},
         {"Retinature", "fldRetino", "25", i32(26), "25"},
         {"Altezza intestazione", "fldHIntesta", "300", i32(30), "300"},
         {"testo progetto", "fldProgetto",
          "Cantiere:", [&o] { return o.ToBytes().ShortString(34, 255); }, "Cantiere:"}});
    // The font block went through every run unchanged.
    EXPECT_EQ(f.ToBytes(), font);
}

// The values of this one dialog are kept in four places: the file TALVO.PRN, the job's record,
// Configurazioni and DriveTvl. Each row therefore brings a reader for its own place instead of
// sharing one block.
TEST_F(CampiStampa, PrintMenuOptionsByDefaultIntoThePrintConfigurationTheJobAndTheDefaults) {
    // Every report kind offered, so that every entry of the composition list can be ticked;
    // the selected element a manifold, so that the manifold choice shows.
    ScrittoriStampa& s = Scrittori();
    // Empty bodies are enough, since the rows only set options and press Default and Annulla.
    s.Edificio = s.RiepilogoImpianto = [](platform::Report&, bool) {};
    s.Collettori = s.CollettoriAnello = [](platform::Report&, bool, bool, bool) {};
    s.DisegniCollettori = [](platform::Report&, bool) {};
    s.Distinta = [](platform::Report&, T_DISTINTA&, bool) {};
    s.TavolePianta = [](platform::Report&) {};
    ASSERT_NE(Schema, nullptr);
    Schema->TipoSelezione = TC_SCHEMA_BASE::SelezioneComponente;
    // Block 1 of TALVO.PRN, at the offsets of its layout.
    auto prn = [this] { return platform::Bytes(albero.LeggiBytes("Archivi/TALVO.PRN")); };
    // The starting state is edited as raw bytes, at the same offsets the rows later read in the
    // file. It has to be saved with Salva, because those readers look at TALVO.PRN on disk and not
    // at the block in memory.
    auto prepara = [] {
        platform::Bytes b = ConfigurLpt->StampaGenerali.ToBytes();
        // Clears every composition flag, 797 included, so that a single ticked entry shows as a
        // change from 0 to 1.
        for (std::size_t o = 792; o <= 801; ++o) b.SetU8(o, 0);
        b.SetI32(788, 0);
        b.SetU16(806, 0);
        b.SetU8(808, 1);
        // These bytes, like 808 above, start at 1 because their rows untick the box and expect 0.
        // Bytes 788, 806 and 879 start at 0 because their rows expect 1.
        for (std::size_t o : {872, 873, 877, 878}) b.SetU8(o, 1);
        b.SetU8(879, 0);
        ConfigurLpt->StampaGenerali = DatiStampaGenerali::FromBytes(b);
        ConfigurLpt->Salva();
        // The flag lives both in the job and in the defaults. Both start at 0, so the row's "1/1"
        // is reached only if both were written.
        Edificio->DatiEdificio.CostoTotaleGenerale = 0;
        Configurazioni->Dati.CostoTotaleGenerale = 0;
        Configurazioni->Dati.DoveSchemaImpianto = 0;
        DriveTvl->CelleCostoVuote = false;
    };
    // The reader holds a copy of prn, and prn reads the file anew at each call. A row passes only
    // once its value has reached the disk.
    auto u8 = [prn](std::size_t o) { return [prn, o] { return Testo(prn().U8(o)); }; };
    // Rows for radio groups and the combo box name the choice by its caption and expect the number
    // stored for it: "solo quello corrente" gives 1, "pagina nuova orizzontale" gives 2.
    std::vector<CampoDialogo> campi = {
        {"elenco materiali", "ckElencoMat", "0", u8(808), "0"},
        {"collettori", "radCollettore", "solo quello corrente",
         [prn] { return Testo(prn().U16(806)); }, "1"},
        {"numero di riga", "ckNumeroRiga", "0", u8(872), "0"},
        {"codice", "ckCodice", "0", u8(873), "0"},
        {"costo unitario", "ckCostoUnitario", "0", u8(877), "0"},
        {"costo totale", "ckCostoTotale", "0", u8(878), "0"},
        {"orientamento", "radOrientamento", "Orizzontale", u8(879), "1"},
        {"costo totale generale", "ckCostoTotaleGenerale", "1",
         [] {
             // The job's value comes first, the defaults' second.
             return Testo(Edificio->DatiEdificio.CostoTotaleGenerale) + "/" +
                    Testo(Configurazioni->Dati.CostoTotaleGenerale);
         },
         "1/1"},
        {"celle costo vuote", "ckCelleCostoVuote", "1", Letto(&DriveTvl->CelleCostoVuote), "1"},
        {"dove stampare lo schema", "radDoveSchemaImpianto", "pagina nuova orizzontale",
         Letto(&Configurazioni->Dati.DoveSchemaImpianto), "2"},
        {"percorso", "cmbTipoStampa", "Genera file RTF", [prn] { return Testo(prn().I32(788)); },
         "1"}};
    // The composition list: each entry's own flag byte (797 has no entry).
    const std::size_t flag[] = {792, 793, 794, 795, 796, 798, 799, 800, 801};
    // The nine entries share one control, so each row brings its own setter and leaves the value
    // text empty. The index skips the byte without an entry: entry 4 reads 796, entry 5 reads 798.
    // The setter runs after the loop has ended, so it must capture i by value.
    for (int i = 0; i < 9; ++i)
        campi.push_back({"composizione " + std::to_string(i), "ckListComposizione", "", u8(flag[i]),
                         "1", [i](QDialog&, QWidget& w) {
                             QListWidgetItem* voce = static_cast<QListWidget&>(w).item(i);
                             // Setting the check state from code works on a disabled item too. The
                             // assertion keeps the row to what a user could really tick.
                             ASSERT_TRUE(voce->flags() & Qt::ItemIsEnabled);
                             voce->setCheckState(Qt::Checked);
                         }});
    // Default stores the values but leaves the dialog open, so Annulla has to close it. The call
    // then returns 0, which is why confermato is false although the values were stored.
    ControllaCampiDialogo(dialoghi,
                          {.prepara = prepara,
                           .esegui = [] { return EseguiMenuStampa(5) != 0; },
                           .conferma = {"btnDefault", "btnAnnulla"},
                           .annulla = "btnAnnulla",
                           .confermato = false},
                          campi);
    Scrittori() = {};
}

// The rows of the plan print options, reading the block that bytes() gives.
std::vector<CampoDialogo> Campi2D(std::function<platform::Bytes()> bytes) {
    // Each reader takes its own copy of bytes, since the rows are used after this function has
    // returned. Passing the source in lets one table serve both the job's block and the defaults.
    auto u8 = [bytes](std::size_t off) { return [bytes, off] { return Testo(bytes().U8(off)); }; };
    auto u16 = [bytes](std::size_t off) {
        return [bytes, off] { return Testo(bytes().U16(off)); };
    };
    // Colours are 32-bit values with blue in the high byte and red in the low one, so the expected
    // texts read blue, green, red: "Blu" is FF0000 and "Giallo", red plus green, is 00FFFF.
    auto colore = [bytes](std::size_t off) {
        return [bytes, off] { return TestoColore(bytes().I32(off)); };
    };
    // The widths matter as much as the offsets: thicknesses and lengths are 16-bit, the distance
    // is an 8-byte floating value at 32. The 1.5 entered for it fits the field's single decimal.
    std::vector<CampoDialogo> campi = {
        // Terminale
        {"spessore contorno terminale", "fldSpessoreContornoTerminale", "5", u16(0), "5"},
        {"colore terminale", "cmbColoreSfondoTerminale", "Verde", colore(4), "008000"},
        {"colore valvole", "cmbColoreValvole", "Porpora", colore(8), "800080"},
        {"colore testo terminale", "clrTestoTerminale", "Blu marino", colore(12), "800000"},
        {"colore testo legenda terminale", "clrTestoLegTerminale", "Oliva", colore(20), "008080"},
        // Tubo
        {"spessore tubo", "fldSpessoreTubo", "12", u16(24), "12"},
        {"distanza andata/ritorno", "fldDistanzaARTubo", "1.5",
         [bytes] { return Testo(bytes().F64(32)); }, "1.5"},
        {"andata e ritorno", "radAndataRitornoTubo", "in nero", u16(40), "2"},
        {"lunghezza tratto pieno", "fldLungPienoTubo", "12", u16(42), "12"},
        {"lunghezza tratto vuoto", "fldLungVuotoTubo", "5", u16(44), "5"},
        {"colore testo legenda tubo", "clrTestoLegTubo", "Marrone", colore(52), "000080"},
        // Collettore
        {"colore testo legenda collettore", "clrTestoLegCollettore", "Verde acqua", colore(60),
         "808000"},
        {"colore collettore", "cmbColoreSfondoCollettore", "Lime", colore(64), "00FF00"},
        // Nodo, Tronco
        {"colore testo legenda nodo", "clrTestoLegNodo", "Fucsia", colore(72), "FF00FF"},
        {"colore testo legenda tronco", "clrTestoLegTronco", "Grigio medio", colore(80), "A4A0A0"},
        // Generatore
        {"colore testo legenda generatore", "clrTestoLegCaldaia", "Verde denaro", colore(88),
         "C0DCC0"},
        {"colore generatore", "cmbColoreSfondoCaldaia", "Blu", colore(92), "FF0000"},
        // Ambiente
        {"colore testo legenda ambiente", "clrTestoLegAmbiente", "Celeste", colore(100), "F0CAA6"},
        // PIANTA
        {"stampa della tavola per collettore", "ckStampaTavolaxCT", "0", u8(121), "0"},
        {"stampa delle legende per tavola", "ckStampaLegendePerTavola", "0", u8(123), "0"},
        {"colore legende", "cmbColoreSfondoLegenda", "Bianco", colore(124), "FFFFFF"},
        {"colore pianta", "cmbColoreSfondoPianta", "Giallo", colore(128), "00FFFF"},
    };
    // The legend groups of the seven element pages: shown, reference number, box.
    const std::pair<const char*, std::size_t> legende[] = {
        {"Terminale", 16}, {"Tubo", 48},       {"Collettore", 56}, {"Nodo", 68},
        {"Tronco", 76},    {"Generatore", 84}, {"Ambiente", 96}};
    // Row p here belongs to entry p of legende, and the three names follow the order of voci, so
    // the three tables must be changed together. The names are written out because they follow no
    // single pattern: "ckLegendaTerminale" but "ckLegTubo".
    const char* const nomi[][3] = {{"ckLegendaTerminale", "ckNrLegTerminale", "ckRiqLegTerminale"},
                                   {"ckLegTubo", "ckNrLegTubo", "ckRiqLegTubo"},
                                   {"ckLegCollettore", "ckNrLegCollettore", "ckRiqLegCollettore"},
                                   {"ckLegNodo", "ckNrLegNodo", "ckRiqLegNodo"},
                                   {"ckLegTronco", "ckNrLegTronco", "ckRiqLegTronco"},
                                   {"ckLegGeneratore", "ckNrLegGeneratore", "ckRiqLegGeneratore"},
                                   {"ckLegAmbiente", "ckNrLegAmbiente", "ckRiqLegAmbiente"}};
    const char* const voci[] = {"legenda", "n° di riferimento", "riquadro"};
    // A group's three flags are consecutive bytes from its base: for "Collettore", base 56, the
    // rows read 56, 57 and 58.
    for (std::size_t p = 0; p < std::size(legende); ++p)
        for (std::size_t k = 0; k < 3; ++k)
            campi.push_back({std::string(voci[k]) + " " + legende[p].first, nomi[p][k], "0",
                             u8(legende[p].second + k), "0"});
    return campi;
}

// Returns a reference, so assigning through it changes the job's own record. Edificio is looked up
// at each call; a kept reference would dangle once the global objects are freed.
DatiStampa2D& Blocco() {
    return Edificio->DatiEdificio.OpzioniStampa2D;
}

// The same rows run twice, and only the buttons and the block they read differ. The job holds a
// DatiStampa2D while the defaults hold its bytes, hence the conversions between the two.
TEST_F(CampiStampa, PlanPrintOptionsEveryFieldIntoTheJobAndByDefaultIntoTheDefaults) {
    // The shipped defaults: every legend shown, colours of the table.
    const platform::Bytes iniziale = Configurazioni->Dati.OpzioniStampa2D;
    auto prepara = [&] {
        // Job and defaults both go back to the same bytes, so values stored in one pass don't
        // carry over into the next.
        Blocco() = DatiStampa2D::FromBytes(iniziale);
        Configurazioni->Dati.OpzioniStampa2D = iniziale;
    };
    // A distance finer than the field's one decimal, a colour outside the boxes' table.
    auto fini = [] {
        // A dialog that wrote every control back on confirm would change these two: 0.25 can't be
        // held with one decimal, and no named colour equals 0x123456.
        Blocco().DistanzaARTubo = 0.25;
        Blocco().ColoreSfondoLegenda = 0x123456;
        // Taken after both assignments, so that job and defaults hold the same two values.
        Configurazioni->Dati.OpzioniStampa2D = Blocco().ToBytes();
    };
    {
        SCOPED_TRACE("the job, by OK");
        ControllaCampiDialogo(dialoghi,
                              {.prepara = prepara,
                               .esegui = [] { return EseguiOpzioni2DLpt(); },
                               .conferma = {"btnOK"},
                               .annulla = "btnAnnulla",
                               .fini = fini},
                              Campi2D([] { return Blocco().ToBytes(); }));
    }
    {
        SCOPED_TRACE("the design defaults, by Default then Annulla");
        // The dialog ends through Annulla, so the call returns false, while the rows look for the
        // values in Configurazioni and not in the job.
        ControllaCampiDialogo(dialoghi,
                              {.prepara = prepara,
                               .esegui = [] { return EseguiOpzioni2DLpt(); },
                               .conferma = {"btnDefault", "btnAnnulla"},
                               .annulla = "btnAnnulla",
                               .confermato = false,
                               .fini = fini},
                              Campi2D([] { return Configurazioni->Dati.OpzioniStampa2D; }));
    }
}

// Default splits the header between two owners: heading and footer go to
// ConfigurLpt->StampaGenerali, the two titles to Configurazioni->Dati.
TEST_F(CampiStampa, PageHeaderIntoTheJobAndByDefaultIntoTheDefaults) {
    auto prepara = [] {
        DatiEdificio& e = Edificio->DatiEdificio;
        // Job and defaults start from the same old texts, all different from those entered. The
        // second title starts empty, so its arrival shows too.
        e.Intestazione = ConfigurLpt->StampaGenerali.Intestazione = "Testata di prima";
        e.Presentazione = Configurazioni->Dati.Presentazione = {"Titolo di prima", ""};
        e.PiePagina = ConfigurLpt->StampaGenerali.PiePagina = "Piede di prima";
    };
    // The separator shows which title landed in which slot; plain joining would hide a shifted
    // split.
    auto righe = [](const std::array<std::string, 2>& p) { return p[0] + "|" + p[1]; };
    {
        SCOPED_TRACE("the job, by Conferma");
        const DatiEdificio& e = Edificio->DatiEdificio;
        // The heading's line breaks are stored as CR LF. In the titles a run of blanks or a tab
        // becomes one blank, and each line of the memo fills one slot. The footer's "@File @Pgdi"
        // is stored as typed, not expanded.
        ControllaCampiDialogo(
            dialoghi,
            {.prepara = prepara,
             .esegui = [] { return EseguiIntestazione(false); },
             .conferma = {"btnConferma"},
             .annulla = "btnAnnulla"},
            {{"intestazione", "memoIntesta", "Riga uno\nRiga due", Letto(&e.Intestazione),
              "Riga uno\r\nRiga due"},
             {"presentazione", "MemoPresentaz", "Impianto   di\triscaldamento\nSecondo titolo",
              [&] { return righe(e.Presentazione); }, "Impianto di riscaldamento|Secondo titolo"},
             {"piè pagina", "fldPiede", "@File @Pgdi", Letto(&e.PiePagina), "@File @Pgdi"}});
    }
    {
        SCOPED_TRACE("the defaults, by Default then Annulla");
        const DatiStampaGenerali& g = ConfigurLpt->StampaGenerali;
        // The texts entered and expected are those of the first pass; only the places read change.
        ControllaCampiDialogo(
            dialoghi,
            {.prepara = prepara,
             .esegui = [] { return EseguiIntestazione(false); },
             .conferma = {"btnDefault", "btnAnnulla"},
             .annulla = "btnAnnulla",
             .confermato = false},
            {{"intestazione", "memoIntesta", "Riga uno\nRiga due", Letto(&g.Intestazione),
              "Riga uno\r\nRiga due"},
             {"presentazione", "MemoPresentaz", "Impianto   di\triscaldamento\nSecondo titolo",
              [] {
                  return Configurazioni->Dati.Presentazione[0] + "|" +
                         Configurazioni->Dati.Presentazione[1];
              },
              "Impianto di riscaldamento|Secondo titolo"},
             {"piè pagina", "fldPiede", "@File @Pgdi", Letto(&g.PiePagina), "@File @Pgdi"}});
    }
}

} // namespace
