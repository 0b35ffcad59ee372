// The footer line and the furniture every recorded page gets when it ends.
#include "reports/DlgStampa.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Bmp.h"
#include "platform/Numbers.h"
#include "reports/TestiIntestazione.h"

#include <array>

namespace {

// Position of the macro in t, ignoring the letter case of the ASCII letters.
std::size_t Trova(const std::string& t, std::string_view macro) {
    // Only A to Z are folded, by hand and free of the locale; other bytes, accented letters
    // included, must match exactly.
    const auto minuscola = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (t.size() < macro.size()) return std::string::npos;
    for (std::size_t p = 0; p + macro.size() <= t.size(); ++p) {
        bool uguale = true;
        for (std::size_t k = 0; k < macro.size() && uguale; ++k)
            uguale = minuscola(t[p + k]) == minuscola(macro[k]);
        if (uguale) return p;
    }
    return std::string::npos;
}

} // namespace

// Builds the footer that FinePagina prints, so it has to run before the first page ends. The
// macros are sought in the array's order, one match for each, and the text is cut after each
// match: with project "Casa", "Prog. @File del @Data" becomes "Prog. Casa", then " del " and the
// date. A macro is therefore replaced only when it follows those matched before it.
void TformDlgStampa::CostruisciPiede(const DataOra& momento) {
    LogoPiede = false;
    PaginaDi = false;
    RigaPiede.clear();
    std::string t = Edificio->DatiEdificio.PiePagina;
    static constexpr std::array<std::string_view, 5> macro{"@Logo", "@File", "@Data", "@Time",
                                                           "@Pgdi"};
    for (std::size_t k = 0; k < macro.size(); ++k) {
        const std::size_t p = Trova(t, macro[k]);
        if (p == std::string::npos) continue;
        const std::string prima = t.substr(0, p);
        switch (k) {
        case 0:
            // The text before @Logo does not go into the line, unlike that before the other
            // macros.
            LogoPiede = true;
            break;
        case 1:
            RigaPiede += prima + Edificio->NomeProgetto;
            break;
        case 2:
            RigaPiede += prima + FormattaData(DriveTvl->MaskData, momento);
            break;
        case 3:
            RigaPiede += prima + FormattaOra(DriveTvl->MaskTime, momento);
            break;
        default:
            RigaPiede += prima;
            // The page count goes beside the page number in FinePagina, not into this line.
            PaginaDi = true;
            break;
        }
        t.erase(0, p + macro[k].size());
    }
    RigaPiede = TagliaTesto(RigaPiede + t, 255);

    // Reset first: in draft, or when the file gives no picture, the footer line starts at the left
    // edge.
    ScostamentoLogo = 0;
    BitmapLogo.reset();
    if (LogoPiede && !Opzioni.Bozza) {
        BitmapLogo = platform::ReadBmp(FontLinee.FileLogo);
        if (BitmapLogo) ScostamentoLogo = BitmapLogo->width * FontLinee.ScalaLogo;
    }
}

// Later drawing lies over earlier, so the order of the steps counts. XCorpo, YCorpo and Retino are
// left set for the next page.
void TformDlgStampa::FinePagina(platform::Report& r) {
    const double sx = r.SectionLeft();
    const double su = r.SectionTop();
    const double dx = r.SectionRight();
    const double giu = r.SectionBottom();
    const double upi = r.UnitsPerInch();
    const auto daPunti = [&](double punti) { return punti * upi / platform::kReportDpi; };
    const bool bozza = Opzioni.Bozza != 0;
    // The picture is drawn once, in step 1 or in step 11, as SfondoDietro says.
    const bool sfondo = Opzioni.ImmagineSfondo && !bozza && sfondo_.has_value();

    // 1. The background picture behind the page: its white leaves the page as it is.
    if (sfondo && FontLinee.SfondoDietro != 0)
        r.StretchPicture(sx, su + AltezzaIntestazione, dx, giu - AltezzaPiede, *sfondo_,
                         platform::PictureMode::And);

    // 2. The page number on the section's last line, right-aligned.
    if (Opzioni.NumerazionePagine) {
        FontNormale(r);
        // With NumeroInizialePagina 5, PageNumber() 1 prints as 1 + 5 - 1 = 5.
        std::string testo =
            DriveTvl->StrPag + std::to_string(r.PageNumber() + Opzioni.NumeroInizialePagina - 1);
        if (PaginaDi)
            testo += TagliaTesto(DriveTvl->MaskPagDi + " ", 13) +
                     std::string(platform::Report::TotalPagesMacro());
        r.GotoLastLine();
        r.PrintRight(testo, dx);
    }

    // 3. and 4. The footer logo and the footer line.
    if (LogoPiede && !bozza && BitmapLogo)
        r.DrawPicture(sx, giu - AltezzaPiede, *BitmapLogo, FontLinee.ScalaLogo,
                      FontLinee.ScalaLogo);
    ImpostaFont(r, FontLinee.Font[DatiFontLinee::FontPiePagina]);
    r.PrintXY(sx + daPunti(ScostamentoLogo), giu, RigaPiede);

    // 5. Where the next page's body starts.
    XCorpo = sx;
    YCorpo = su + AltezzaIntestazione;
    Retino = bozza ? 0 : static_cast<std::uint8_t>(Opzioni.Retinatura & 0xFF);

    // 6. The page-head logo, and the width W it takes from the page-head box.
    double w = 0;
    // w stays 0 without a logo, and the page-head box and text then use the full width.
    if (Opzioni.Logo && !bozza && logo_) {
        if (Opzioni.AdattaLogo) {
            // Centimetres to whole report units: at 254 units per inch, 2 cm gives 200.
            const auto cm = [&](double c) {
                return static_cast<double>(platform::Round(c * upi / 2.54));
            };
            r.StretchPicture(sx + cm(Opzioni.LogoX1), su + cm(Opzioni.LogoY1),
                             sx + cm(Opzioni.LogoX2), su + cm(Opzioni.LogoY2), *logo_);
            w = cm(Opzioni.LogoX2) - cm(Opzioni.LogoX1);
        } else {
            // Here LogoX1 and LogoY1 are scale factors; in the branch above they are a corner in
            // centimetres. The picture ends at the right edge of the printable part of the page.
            w = daPunti(static_cast<double>(platform::Round(logo_->width * Opzioni.LogoX1)));
            const double alto = r.Unprintable().top + ConfigurLpt->StampaGenerali.MargineTop;
            r.DrawPicture(r.PageWidth() - r.Unprintable().right - w, alto, *logo_, Opzioni.LogoX1,
                          Opzioni.LogoY1);
        }
    }

    // 7. The page-head band.
    r.ClearTabs();
    ImpostaPenna(r, FontLinee.ColoreCorniceEsterna, Opzioni.SpessoreCorniceEsterna);
    ImpostaPennello(r, FontLinee.ColorePennelloIntestazione, FontLinee.StilePennelloIntestazione);
    ImpostaFont(r, FontLinee.Font[DatiFontLinee::FontTitoli]);
    r.SetLineHeightFromFont();
    // The title font must be set by now, as TextWidth measures with it; the box is one and a half
    // times the label's width, 150 for a label of 100.
    r.SetTab(
        XCorpo, platform::Justify::Left,
        static_cast<double>(platform::Round(r.TextWidth(Opzioni.TestoEtichettaProgetto) * 3 / 2)),
        10, platform::kBoxAll, Retino);
    // Taken in the title font and kept, since the font changes before lh is used for the text in
    // step 10.
    const double lh = static_cast<double>(platform::Round(r.TextHeight()));

    // 8. The project label in its box.
    if (Opzioni.EtichettaProgetto) {
        r.GotoXY(XCorpo, su + lh);
        r.PrintTab(Opzioni.TestoEtichettaProgetto);
        r.NewLine();
    }

    // 9. and 10. The page-head box and the job's page-head text.
    if (Opzioni.Intestazione && !bozza)
        r.Rectangle(sx, su + lh + DriveTvl->inteV1, dx - w, su + AltezzaIntestazione);
    // Draft output drops the box but keeps this text.
    if (Opzioni.Intestazione) {
        ImpostaFont(r, FontLinee.Font[DatiFontLinee::FontIntestazione]);
        r.SetLineHeightFromFont();
        const std::vector<std::string> righe =
            r.WrapText(Edificio->DatiEdificio.Intestazione, sx + 20, dx - 10 - w);
        // Lines after the eighth are not printed.
        for (std::size_t i = 0; i < righe.size() && i < 8; ++i)
            r.PrintXY(sx + 20, su + 2 * lh + 20 + static_cast<double>(i) * r.LineHeight(),
                      righe[i]);
    }

    // 11. The background picture over the page.
    if (sfondo && FontLinee.SfondoDietro == 0)
        r.StretchPicture(sx, su + AltezzaIntestazione, dx, giu - AltezzaPiede, *sfondo_);

    // 12. and 13. The outer frame.
    ImpostaPenna(r, FontLinee.ColoreCorniceEsterna, Opzioni.SpessoreCorniceEsterna);
    if (Opzioni.CorniceEsterna && !bozza) {
        ImpostaPennello(r, FontLinee.ColorePennelloCornice, FontLinee.StilePennelloCornice);
        // 1 frames the body on four sides, 2 draws just its lower edge, and other values draw
        // nothing.
        if (FontLinee.TipoCornice == 1) {
            r.Rectangle(sx, su + AltezzaIntestazione, dx, giu - AltezzaPiede);
        } else if (FontLinee.TipoCornice == 2) {
            r.MoveTo(sx, giu - AltezzaPiede);
            r.LineTo(dx, giu - AltezzaPiede);
        }
    }
}
