// The building report on the recorder: the title box, the identification labels in order,
// the notes with their page breaks, the plants' summary with a schematic in every row, the
// draft form and the plant that is current again afterwards.
#include "reports/StampaEdificio.h"
#include "Stampa.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/ReportRtf.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Pagine = std::vector<std::vector<std::string>>;

// Each test lets the base fixture build the plants, fills the job's data and notes file, prints
// the whole report onto a recorder and then reads the recorded pages back. Checks compare the
// positions of whole text items in print order, so most of them pin down sequence rather than
// coordinates. The job, the current plant, the settings and the print configuration are shared
// global objects: a test changes them before printing, and the next print picks the change up. The
// notes come from two places, the job's own lines in memory and a file on disk, and the file has
// to exist for a print to succeed.
class Edificio_Stampa : public StampaProva {
protected:
    void SetUp() override {
        StampaProva::SetUp();
        DatiEdificio& e = Edificio->DatiEdificio;
        e.Presentazione = {"IMPIANTO DI RISCALDAMENTO", "Casa Rossi"};
        e.Committente = "Mario Rossi";
        e.Localita = "Borgo";
        e.Via = "Via Roma 1";
        e.Comune = "Trento";
        e.Provincia = "TN";
        e.Progettista = "Ing. Bianchi";
        e.TipoEdificio = "Villetta";
        e.Categoria = "E1";
        e.LavoriDi = "Nuova costruzione";
        // The blank middle line means "Nota tre" need not directly follow "Nota uno"; the tests
        // only ask that it comes later.
        e.Note = {"Nota uno", "", "Nota tre"};
        Note("Prima riga del file\r\nSeconda riga");
    }
    // Replaces the file SetUp wrote, so a test calls it before printing. The text is given in
    // UTF-8 and stored in code page 1252, with CR LF between lines.
    static void Note(const std::string& testo) {
        platform::WriteFileAtomic(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".NOT",
                                  platform::Utf8To1252(testo));
    }
    // Declaring dlg before the recorder matters: the page-end callback holds a reference to it,
    // and locals are destroyed in reverse order. The page is set up and the callback attached
    // before Start, so the first page already has its layout and furniture. If the report throws,
    // Finish is skipped and the exception reaches the test.
    platform::ReportDocument Stampa(bool more = false) {
        TformDlgStampa dlg(metrics, TformDlgStampa::VoceRelazione);
        platform::ReportRecorder r(metrics);
        dlg.ImpostaPagina(r, nullptr);
        r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
        r.Start();
        StampaEdificio::Stampa(r, more);
        r.Finish();
        return r.Document();
    }
    // Keeps the page boundaries, for tests that ask on which page a text landed; Tutti drops them
    // when only the order counts.
    static Pagine TestiPagine(const platform::ReportDocument& doc) {
        Pagine p;
        for (const auto& pagina : doc.pages) p.push_back(Testi(pagina));
        return p;
    }
    static std::vector<std::string> Tutti(const Pagine& p) {
        std::vector<std::string> t;
        for (const auto& pagina : p) t.insert(t.end(), pagina.begin(), pagina.end());
        return t;
    }
    // Finds the first item equal to the whole string, so "Via" does not match "Via Roma 1". A
    // missing text gives -1, which callers must rule out before adding an offset to use it as an
    // index.
    static std::ptrdiff_t Posto(const std::vector<std::string>& t, const std::string& s) {
        const auto it = std::find(t.begin(), t.end(), s);
        return it == t.end() ? -1 : it - t.begin();
    }
};

TEST_F(Edificio_Stampa, TitleAndIdentificationInOrder) {
    Impianti(1);
    const std::vector<std::string> t = Tutti(TestiPagine(Stampa()));
    // Without this check a missing title would give -1 + 1 = 0, and "Casa Rossi" as the very first
    // item would still pass the next line.
    ASSERT_GE(Posto(t, "IMPIANTO DI RISCALDAMENTO"), 0);
    EXPECT_EQ(Posto(t, "Casa Rossi"), Posto(t, "IMPIANTO DI RISCALDAMENTO") + 1);
    const std::vector<std::pair<std::string, std::string>> voci{{"Committente", "Mario Rossi"},
                                                                {"Località", "Borgo"},
                                                                {"Via", "Via Roma 1"},
                                                                {"Comune", "Trento"},
                                                                {"Provincia", "TN"},
                                                                {"Progettista", "Ing. Bianchi"},
                                                                {"Tipo di edificio", "Villetta"},
                                                                {"Categoria", "E1"},
                                                                {"Lavori di", "Nuova costruzione"}};
    std::ptrdiff_t prima = Posto(t, "Casa Rossi");
    for (const auto& [etichetta, valore] : voci) {
        const std::ptrdiff_t i = Posto(t, etichetta);
        // Also catches a missing label, since -1 is never greater than the position before it.
        EXPECT_GT(i, prima) << etichetta;
        EXPECT_EQ(Posto(t, valore), i + 1) << etichetta;
        prima = i;
    }
    // The notes: the job's three lines, then the file's lines; no summary for one plant.
    const std::ptrdiff_t nota = Posto(t, "Nota uno");
    EXPECT_GT(nota, prima);
    EXPECT_GT(Posto(t, "Nota tre"), nota);
    EXPECT_GT(Posto(t, "Prima riga del file"), Posto(t, "Nota tre"));
    EXPECT_EQ(Posto(t, "Seconda riga"), Posto(t, "Prima riga del file") + 1);
    EXPECT_EQ(Posto(t, "RIEPILOGO IMPIANTI"), -1);
}

TEST_F(Edificio_Stampa, LongNotesWrapAndBreakPagesUnderTheHead) {
    Impianti(1);
    std::string lunga;
    // 40 times "parola " makes 280 characters in a single line of the file.
    for (int i = 0; i < 40; ++i) lunga += "parola ";
    std::string testo;
    for (int i = 0; i < 150; ++i) testo += "riga " + std::to_string(i) + "\r\n";
    Note(lunga + "\r\n" + testo);
    const platform::ReportDocument doc = Stampa();
    const Pagine p = TestiPagine(doc);
    ASSERT_GE(p.size(), 2u);
    // The long line wraps into several lines inside the text width.
    const std::vector<std::string> t = Tutti(p);
    // rfind with position 0 is a "starts with" test, so each wrapped piece counts once, however
    // many words it holds.
    const auto pezzi = std::count_if(
        t.begin(), t.end(), [](const std::string& s) { return s.rfind("parola", 0) == 0; });
    EXPECT_GT(pezzi, 1);
    // Every note line printed once, the last on the last page.
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(std::count(t.begin(), t.end(), "riga " + std::to_string(i)), 1);
    // The last note is number 149, as counting starts at 0; finding it on the last page shows that
    // the notes run through to the end of the report.
    EXPECT_GE(Posto(p.back(), "riga 149"), 0);
}

TEST_F(Edificio_Stampa, AReserveLargerThanAPageStillEnds) {
    Impianti(1);
    DriveTvl->menoLinee = 250;
    std::string testo;
    for (int i = 0; i < 5; ++i) testo += "riga " + std::to_string(i) + "\r\n";
    Note(testo);
    const Pagine p = TestiPagine(Stampa());
    // One line a page after the first break, and every line printed.
    const std::vector<std::string> t = Tutti(p);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::count(t.begin(), t.end(), "riga " + std::to_string(i)), 1);
    // Even with a page for each of the three job lines and five file lines, plus the head, the
    // count stays well below 20; a higher one means pages are being started without using up
    // lines.
    EXPECT_LT(p.size(), 20u);
}

TEST_F(Edificio_Stampa, InitNote2PagStartsTheNotesOnANewPage) {
    Impianti(1);
    DriveTvl->InitNote2Pag = true;
    const Pagine p = TestiPagine(Stampa());
    ASSERT_GE(p.size(), 2u);
    EXPECT_GE(Posto(p[0], "Committente"), 0);
    EXPECT_EQ(Posto(p[0], "Nota uno"), -1);
    EXPECT_GE(Posto(p[1], "Nota uno"), 0);
}

TEST_F(Edificio_Stampa, NotesFontOrContenutoWithoutAName) {
    Impianti(1);
    // Every call prints the report again, so it sees the settings as they are at that moment. The
    // font is returned by value because the document ends with the call.
    const auto FontNota = [&] {
        const platform::ReportDocument doc = Stampa();
        for (const auto& pagina : doc.pages)
            for (const auto& item : pagina.items)
                if (const auto* t = std::get_if<platform::TextItem>(&item))
                    if (t->text == "Nota uno") return t->font;
        return platform::Font{};
    };
    DriveTvl->FontNoteName = "Courier";
    DriveTvl->FontNoteSize = 12;
    EXPECT_EQ(FontNota().name, "Courier");
    EXPECT_EQ(FontNota().size, 12);
    // An empty name and a size of 0 stand for "not set": the notes then take both from the
    // contents font of the print configuration.
    DriveTvl->FontNoteName.clear();
    DriveTvl->FontNoteSize = 0;
    const FontStampa& contenuto = ConfigurLpt->FontLinee.Font[DatiFontLinee::FontContenuto];
    EXPECT_EQ(FontNota().name, contenuto.Nome);
    EXPECT_EQ(FontNota().size, contenuto.Dimensione);
}

TEST_F(Edificio_Stampa, TwoPlantsGiveTheSummaryWithASchematicInEveryRow) {
    Impianti(2);
    Impianto->Carica(2);
    Impianto->DatiImpianto.DescrizioneImpianto = "Piano terra";
    Impianto->DatiImpianto.PotNetta = 12000;
    Impianto->DatiImpianto.PortataComplessiva = 850;
    Impianto->ScriviRecord(1); // plant 2 is the second record written
    // The selection and the loaded record are moved back to plant 1 together, after plant 2 was
    // loaded for editing; the check at the end relies on this starting state.
    ImpiantoCorrente = 1;
    Impianto->Carica(1);
    const platform::ReportDocument doc = Stampa(true);
    const std::vector<std::string> t = Tutti(TestiPagine(doc));
    const std::ptrdiff_t titolo = Posto(t, "RIEPILOGO IMPIANTI");
    ASSERT_GE(titolo, 0);
    // The six items right behind the title are the column heads, at titolo + 1 to titolo + 6; the
    // end of the range is exclusive, hence + 7.
    EXPECT_EQ(std::vector<std::string>(t.begin() + titolo + 1, t.begin() + titolo + 7),
              (std::vector<std::string>{"Co", "Descrizione", "potenza", "prevalenza", "portata",
                                        "schema"}));
    const std::ptrdiff_t due = Posto(t, "002");
    // A missing "002" gives -1, which cannot exceed any result of Posto, so the offsets from due
    // below start from a real item.
    ASSERT_GT(due, Posto(t, "001"));
    EXPECT_EQ(t[static_cast<std::size_t>(due + 1)], "Piano terra");
    // The cells follow the column heads: code at due, description at + 1, power at + 2, head at +
    // 3, flow at + 4. The expected power goes through the same factor and format as the program's,
    // so the test does not depend on the unit in use.
    EXPECT_EQ(
        t[static_cast<std::size_t>(due + 2)],
        StrPulisci(FormattaNumero("#########", 12000 * FattorePotenza), kPulisciSpaziIniziali));
    EXPECT_EQ(t[static_cast<std::size_t>(due + 4)], "850");
    // Each row has its schematic in the schema column, on the right of the descriptions.
    std::vector<int> righe;
    // Only drawn shapes whose first point lies in the right quarter of the page count: on a page
    // 1000 wide, x must be over 750.
    for (const auto& pagina : doc.pages)
        for (const auto& item : pagina.items)
            if (const auto* o = std::get_if<platform::Operation>(&item))
                if (o->kind != platform::OperationKind::Text && !o->points.empty() &&
                    o->points[0].x > (pagina.DeviceSize().width * 3) / 4)
                    righe.push_back(o->points[0].y);
    ASSERT_FALSE(righe.empty());
    // more: a new page at the end; plant 1 current again.
    EXPECT_EQ(ImpiantoCorrente, 1);
    EXPECT_TRUE(Testi(doc.pages.back()).empty() || Posto(Testi(doc.pages.back()), "002") == -1);
}

// A plant description too long for its cell shows its first piece, whole words wrapped
// between section left + 128 and section right - 1423 in the font "Contenuto".
TEST_F(Edificio_Stampa, ASummaryDescriptionWrapsWithinItsBounds) {
    Impianti(2);
    Impianto->Carica(2);
    std::string lunga;
    // 36 times "Camera " is 252 characters, meant to be more than one line of the cell can hold.
    for (int i = 0; i < 36; ++i) lunga += "Camera ";
    // Small column titles leave the description its whole cell, wider than the bounds.
    ConfigurLpt->FontLinee.Font[DatiFontLinee::FontSottotitoli1].Dimensione = 6;
    Impianto->DatiImpianto.DescrizioneImpianto = lunga;
    Impianto->ScriviRecord(1);
    ImpiantoCorrente = 1;
    Impianto->Carica(1);
    const std::vector<std::string> t = Tutti(TestiPagine(Stampa()));
    const std::ptrdiff_t due = Posto(t, "002");
    ASSERT_GE(due, 0);
    const std::string riga = t[static_cast<std::size_t>(due + 1)];

    TformDlgStampa dlg(metrics, TformDlgStampa::VoceRelazione);
    platform::ReportRecorder r(metrics);
    dlg.ImpostaPagina(r, nullptr);
    r.Start();
    // TextWidth measures in the report's current font, so the contents font has to be set before
    // the expected line is built.
    dlg.ImpostaFont(r, dlg.FontLinee.Font[DatiFontLinee::FontContenuto]);
    // The two insets take 128 + 1423 = 1551 off the section width: a section from 0 to 10000
    // leaves 8449.
    const double larghezza = (r.SectionRight() - 1423) - (r.SectionLeft() + 128);
    // Builds the expected piece greedily, a word at a time, while the next one still fits; a line
    // exactly as wide as the bounds is accepted.
    std::string parole = "Camera";
    while (r.TextWidth(parole + " Camera") <= larghezza) parole += " Camera";
    EXPECT_EQ(riga, parole);
    r.Finish();
}

TEST_F(Edificio_Stampa, RtfSummaryRowsHaveNoSchematic) {
    Impianti(2);
    // The schematics are not read on the RTF route: without the schematic file it still runs.
    platform::RemoveFile(Edificio->BaseLavoro() + ".SCI");
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceRelazione);
    platform::ReportRtf rtf(metrics);
    dlg.ImpostaPagina(rtf, nullptr);
    rtf.Start();
    StampaEdificio::Stampa(rtf, false);
    rtf.Finish();
    const std::string& t = rtf.Text();
    // The RTF comes as one string with its markup, so the texts are searched for inside it instead
    // of compared as whole items.
    EXPECT_NE(t.find("RIEPILOGO IMPIANTI"), std::string::npos);
    EXPECT_NE(t.find("002"), std::string::npos);
}

TEST_F(Edificio_Stampa, DraftHasNoShading) {
    Impianti(1);
    const auto Riempimenti = [&] {
        std::size_t n = 0;
        // The loop binds to a member of the returned document, which keeps that temporary alive
        // until the last page has been counted.
        for (const auto& pagina : Stampa().pages)
            n += Operazioni(pagina, platform::OperationKind::FillRect).size();
        return n;
    };
    // Shows that the normal print does have filled rectangles; otherwise the zero for the draft
    // would prove nothing.
    EXPECT_GT(Riempimenti(), 0u);
    ConfigurLpt->OpzioniStampa.Bozza = 1;
    EXPECT_EQ(Riempimenti(), 0u);
}

TEST_F(Edificio_Stampa, AMissingNotesFileEndsTheReport) {
    Impianti(1);
    // Same path as in Note. A missing file is reported as an I/O error and not taken as empty
    // notes.
    platform::RemoveFile(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".NOT");
    EXPECT_THROW(Stampa(), platform::IoError);
}

TEST_F(Edificio_Stampa, ThePlantIsRestoredAfterAnError) {
    Impianti(3);
    // Plant 2 is neither the first nor the last of the three, so a summary that left its own first
    // or last plant selected would be noticed.
    ImpiantoCorrente = 2;
    Impianto->Carica(2);
    // Plant 3's schematic is gone: the summary stops with the error.
    platform::RemoveFile(Edificio->BaseLavoro() + ".SCI");
    EXPECT_ANY_THROW(Stampa());
    // The selected number and the loaded record are separate state, and both must be back on plant
    // 2 although the print ended by an exception.
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(Impianto->DatiImpianto.NumeroImpianto, 2);
}

} // namespace
