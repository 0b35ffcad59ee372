// The footer line and the furniture of every page, on the recording with fixed text measures
// (at 300 units per inch a unit is a dot; A4 is 2480 x 3508 dots). With the built-in options the
// section runs from x 200 (collated pages) to 2480 and from y 30 to 3508 - 45 = 3463; the
// page-head band is 240 high and the footer band 54, so the outer frame is the rectangle
// (200, 270)-(2480, 3409).

#include "Stampa.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ArredoPagina : public StampaProva {
protected:
    // Runs n empty pages through the furniture and returns them.
    platform::ReportDocument Pagine(TformDlgStampa& dlg, int n = 1) {
        platform::ReportRecorder r(metrics);
        dlg.MomentoFisso = DataOra{2026, 3, 7, 9, 5, 2};
        dlg.ImpostaPagina(r, nullptr);
        r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
        r.Start();
        for (int i = 1; i < n; ++i) r.NewPage();
        r.Finish();
        return r.Document();
    }

    static bool Contiene(const std::vector<std::string>& testi, const std::string& t) {
        return std::find(testi.begin(), testi.end(), t) != testi.end();
    }

    void ScriviBmp(const std::string& nome, const std::vector<std::uint8_t>& bytes) {
        platform::WriteFileAtomic(DriveTvl->DIR_TEMP + nome, bytes);
    }
};

TEST_F(ArredoPagina, FooterMacrosFollowTheirFixedOrderOnceEach) {
    struct Caso {
        const char* piede;
        const char* riga;
        bool logo;
        bool paginaDi;
    };
    const Caso casi[] = {
        {"", "", false, false},
        {"Studio Rossi", "Studio Rossi", false, false},
        // A, @File, B, @Data: A, the job name, B, the date.
        {"Lavoro @File del @Data", "Lavoro CASA del 07/03/2026", false, false},
        // The logo macro drops the text before it.
        {"sinistra@Logo destra", " destra", true, false},
        // @Data before @File stays as typed: the date is searched after the file macro.
        {"@Data x @File y", "@Data x CASA y", false, false},
        // Any letter case.
        {"@FILE @data @tImE @pgdi", "CASA 07/03/2026 09:05:02 ", false, true},
        // A second occurrence is printed as typed.
        {"@File-@File", "CASA-@File", false, false},
        {"fine @Pgdi pagina", "fine  pagina", false, true},
    };
    for (const Caso& c : casi) {
        Edificio->DatiEdificio.PiePagina = c.piede;
        TformDlgStampa dlg(metrics, 0);
        dlg.CostruisciPiede(DataOra{2026, 3, 7, 9, 5, 2});
        EXPECT_EQ(dlg.RigaPiede, c.riga) << c.piede;
        EXPECT_EQ(dlg.LogoPiede, c.logo) << c.piede;
        EXPECT_EQ(dlg.PaginaDi, c.paginaDi) << c.piede;
    }
}

TEST_F(ArredoPagina, FooterLineKeepsAtMost255Characters) {
    Edificio->DatiEdificio.PiePagina = std::string(250, 'x') + "@File";
    Nomina("LAVOROLUNGO");
    TformDlgStampa dlg(metrics, 0);
    dlg.CostruisciPiede({});
    EXPECT_EQ(dlg.RigaPiede, std::string(250, 'x') + "LAVOR");
}

TEST_F(ArredoPagina, PageNumberWithStartNumberAndTotal) {
    Edificio->DatiEdificio.PiePagina = "@Pgdi";
    {
        TformDlgStampa dlg(metrics, 0);
        const platform::ReportDocument d = Pagine(dlg, 12);
        ASSERT_EQ(d.pages.size(), 12u);
        EXPECT_TRUE(Contiene(Testi(d.pages[2]), "pag. 3/ 12"));
    }
    Edificio->DatiEdificio.PiePagina = "";
    TformDlgStampa dlg(metrics, 0);
    dlg.Opzioni.NumeroInizialePagina = 5;
    const platform::ReportDocument d = Pagine(dlg, 2);
    EXPECT_TRUE(Contiene(Testi(d.pages[0]), "pag. 5"));
    EXPECT_TRUE(Contiene(Testi(d.pages[1]), "pag. 6"));
    dlg.Opzioni.NumerazionePagine = 0;
    EXPECT_FALSE(Contiene(Testi(Pagine(dlg).pages[0]), "pag. 1"));
}

TEST_F(ArredoPagina, FullPageCarriesLabelHeadBoxTextAndFrame) {
    Edificio->DatiEdificio.Intestazione = "Condominio Verdi\r\nVia Roma 1";
    Edificio->DatiEdificio.PiePagina = "Piede @File";
    TformDlgStampa dlg(metrics, 0);
    const platform::ReportPage p = Pagine(dlg).pages[0];
    const std::vector<std::string> testi = Testi(p);
    for (const char* t : {"Progetto:", "Condominio Verdi", "Via Roma 1", "Piede CASA", "pag. 1"})
        EXPECT_TRUE(Contiene(testi, t)) << t;
    const auto rett = Operazioni(p, platform::OperationKind::Rectangle);
    const platform::Rect cornice{200, 270, 2480, 3409};
    EXPECT_TRUE(std::any_of(rett.begin(), rett.end(),
                            [&](const platform::Operation& o) { return o.rect == cornice; }));
    // The page-head box reaches down to the band's bottom, 30 + 240.
    EXPECT_TRUE(std::any_of(rett.begin(), rett.end(), [](const platform::Operation& o) {
        return o.rect.left == 200 && o.rect.right == 2480 && o.rect.bottom == 270 &&
               o.rect.top > 30;
    }));
    EXPECT_EQ(dlg.XCorpo, 200);
    EXPECT_EQ(dlg.YCorpo, 270);
    EXPECT_EQ(dlg.Retino, 10);
}

TEST_F(ArredoPagina, DraftKeepsTextsAndDropsBoxesFramesAndPictures) {
    ScriviBmp("logo.bmp", BmpUnColore(4, 2, 0, 0, 255));
    Edificio->DatiEdificio.Intestazione = "Testata";
    Edificio->DatiEdificio.PiePagina = "@Logo piede";
    TformDlgStampa dlg(metrics, 0);
    dlg.FontLinee.FileLogo = DriveTvl->DIR_TEMP + "logo.bmp";
    dlg.Opzioni.Logo = 1;
    dlg.Opzioni.FileLogo = DriveTvl->DIR_TEMP + "logo.bmp";
    dlg.Opzioni.ImmagineSfondo = 1;
    dlg.Opzioni.FileSfondo = DriveTvl->DIR_TEMP + "logo.bmp";
    dlg.Opzioni.Bozza = 1;
    const platform::ReportPage p = Pagine(dlg).pages[0];
    const std::vector<std::string> testi = Testi(p);
    for (const char* t : {"Progetto:", "Testata", " piede", "pag. 1"})
        EXPECT_TRUE(Contiene(testi, t)) << t;
    EXPECT_TRUE(Immagini(p).empty());
    EXPECT_TRUE(Operazioni(p, platform::OperationKind::Rectangle).empty());
    EXPECT_EQ(dlg.Retino, 0);
    // The label's box is drawn as four lines, unshaded.
    EXPECT_EQ(Operazioni(p, platform::OperationKind::Line).size(), 4u);
    EXPECT_TRUE(Operazioni(p, platform::OperationKind::FillRect).empty());
}

TEST_F(ArredoPagina, FrameKinds) {
    for (const std::int32_t tipo : {1, 2, 3}) {
        TformDlgStampa dlg(metrics, 0);
        dlg.Opzioni.EtichettaProgetto = 0;
        dlg.Opzioni.Intestazione = 0;
        dlg.FontLinee.TipoCornice = tipo;
        const platform::ReportPage p = Pagine(dlg).pages[0];
        const auto rett = Operazioni(p, platform::OperationKind::Rectangle);
        const auto linee = Operazioni(p, platform::OperationKind::Line);
        EXPECT_EQ(rett.size(), tipo == 1 ? 1u : 0u) << tipo;
        ASSERT_EQ(linee.size(), tipo == 2 ? 1u : 0u) << tipo;
        if (tipo == 2) {
            EXPECT_EQ(linee[0].points[0], (platform::Point{200, 3409}));
            EXPECT_EQ(linee[0].points[1], (platform::Point{2480, 3409}));
        }
    }
}

TEST_F(ArredoPagina, LogosAndBackgroundPicture) {
    ScriviBmp("logo.bmp", BmpUnColore(10, 5, 255, 0, 0));
    Edificio->DatiEdificio.PiePagina = "@Logo piede";
    TformDlgStampa dlg(metrics, 0);
    const std::string file = DriveTvl->DIR_TEMP + "logo.bmp";
    dlg.FontLinee.FileLogo = file;
    dlg.Opzioni.Logo = 1;
    dlg.Opzioni.FileLogo = file;
    dlg.Opzioni.ImmagineSfondo = 1;
    dlg.Opzioni.FileSfondo = file;
    const platform::ReportPage p = Pagine(dlg).pages[0];
    const std::vector<platform::PictureItem> im = Immagini(p);
    ASSERT_EQ(im.size(), 3u);
    // Behind the page, in AND: the body rectangle.
    EXPECT_EQ(im[0].mode, platform::PictureMode::And);
    EXPECT_EQ(im[0].dest, (platform::Rect{200, 270, 2480, 3409}));
    // The footer logo at the footer band, scale 2; the footer line moved right by 10 x 2.
    EXPECT_EQ(im[1].dest, (platform::Rect{200, 3409, 220, 3419}));
    EXPECT_EQ(dlg.ScostamentoLogo, 20);
    // The page-head logo fitted into X1..X2, Y1..Y2 cm: 14 cm = 1654 dots, 18 cm = 2126,
    // 1 cm = 118, 6 cm = 709.
    EXPECT_EQ(im[2].dest, (platform::Rect{200 + 1654, 30 + 118, 200 + 2126, 30 + 709}));

    // In front of the page: copied over it, after the page-head text.
    dlg.FontLinee.SfondoDietro = 0;
    const std::vector<platform::PictureItem> davanti = Immagini(Pagine(dlg).pages[0]);
    ASSERT_EQ(davanti.size(), 3u);
    EXPECT_EQ(davanti[2].mode, platform::PictureMode::Copy);
    EXPECT_EQ(davanti[2].dest, (platform::Rect{200, 270, 2480, 3409}));

    // A missing file is skipped.
    dlg.Opzioni.FileSfondo = DriveTvl->DIR_TEMP + "manca.bmp";
    EXPECT_EQ(Immagini(Pagine(dlg).pages[0]).size(), 2u);
}

TEST_F(ArredoPagina, UnfittedLogoStandsAtTheRightScaled) {
    ScriviBmp("logo.bmp", BmpUnColore(10, 5, 255, 0, 0));
    TformDlgStampa dlg(metrics, 0);
    dlg.Opzioni.Logo = 1;
    dlg.Opzioni.FileLogo = DriveTvl->DIR_TEMP + "logo.bmp";
    dlg.Opzioni.AdattaLogo = 0;
    dlg.Opzioni.LogoX1 = 3;
    dlg.Opzioni.LogoY1 = 2;
    const std::vector<platform::PictureItem> im = Immagini(Pagine(dlg).pages[0]);
    ASSERT_EQ(im.size(), 1u);
    EXPECT_EQ(im[0].dest, (platform::Rect{2480 - 30, 30, 2480, 40}));
}

TEST_F(ArredoPagina, NoColoursPrintsTheFooterBlack) {
    TformDlgStampa dlg(metrics, 0);
    dlg.FontLinee.Font[DatiFontLinee::FontPiePagina].Colore =
        static_cast<std::int32_t>(platform::clRed);
    Edificio->DatiEdificio.PiePagina = "rosso";
    for (const std::uint8_t colori : {1, 0}) {
        dlg.Opzioni.UsaColori = colori;
        const platform::ReportPage p = Pagine(dlg).pages[0];
        int trovati = 0;
        for (const platform::ReportItem& item : p.items) {
            const auto* t = std::get_if<platform::TextItem>(&item);
            if (!t || t->text != "rosso") continue;
            ++trovati;
            EXPECT_EQ(t->font.color, colori ? platform::clRed : platform::clBlack);
        }
        EXPECT_EQ(trovati, 1);
    }
}

} // namespace
