/*
 * Keeps the print settings as three fixed-layout blocks, stored one after the other in a single
 * file: general settings, print options, then fonts and lines. The constructor either sets the
 * defaults and has them saved or loads the file, and in both cases then replaces three margins
 * with those of the drive settings. Loading cuts the file into blocks and decodes each one, and
 * saving joins the encoded blocks in the same order. Each block keeps the image it was read from,
 * so bytes without a named field survive a load and a save.
 */
#include "model/ConfigurLpt.h"

#include "model/Avvisi.h"
#include "model/DriveTvl.h"
#include "model/FileConfigurazione.h"
#include "model/Globali.h"
#include "platform/Files.h"

#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t kCapacitaTesto = 255;
// The offsets are not evenly spaced: 832..839 lies between the second and third value and has no
// field. A position must therefore be looked up here and not computed from the index.
constexpr std::array<std::size_t, 6> kOffColonneDistinta{816, 824, 840, 848, 856, 864};
// The fonts follow the 4-byte PosizioneLogo. Ten fonts of 268 bytes fill 4..2683, and the first
// colour comes next at 2684.
constexpr std::size_t kOffFont = 4;

void ControllaDimensione(const platform::Bytes& b, std::size_t size, const char* nome) {
    // A longer image is refused as well as a shorter one, since the offsets hold for one exact
    // layout.
    if (b.size() != size)
        throw std::invalid_argument(std::string(nome) + ": immagine di dimensione errata");
}

platform::Bytes Parte(const std::vector<std::uint8_t>& bytes, std::size_t off, std::size_t n) {
    // Copies the range, so the block does not depend on the file buffer afterwards. The range is
    // not checked here: off + n must not exceed the size of the vector.
    return platform::Bytes(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(off),
                                                     bytes.begin() + static_cast<long>(off + n)));
}

} // namespace

FontStampa FontStampa::FromBytes(const platform::Bytes& b) {
    ControllaDimensione(b, Size, "FontStampa");
    FontStampa f;
    f.Image = b;
    f.Nome = b.ShortString(0, kCapacitaTesto);
    // The name takes a length byte and up to 255 characters, 0..255, which puts the size at 256.
    f.Dimensione = b.I32(256);
    f.Colore = b.I32(260);
    f.Grassetto = b.U8(264);
    f.Corsivo = b.U8(265);
    f.Sottolineato = b.U8(266);
    f.Barrato = b.U8(267);
    return f;
}

platform::Bytes FontStampa::ToBytes() const {
    platform::Bytes b = Image;
    b.SetShortString(0, kCapacitaTesto, Nome);
    b.SetI32(256, Dimensione);
    b.SetI32(260, Colore);
    b.SetU8(264, Grassetto);
    b.SetU8(265, Corsivo);
    b.SetU8(266, Sottolineato);
    b.SetU8(267, Barrato);
    return b;
}

DatiStampaGenerali DatiStampaGenerali::FromBytes(const platform::Bytes& b) {
    ControllaDimensione(b, Size, "DatiStampaGenerali");
    DatiStampaGenerali d;
    d.Image = b;
    d.NomeImpostazione = b.ShortString(0, kCapacitaTesto);
    d.MargineSx = b.I32(256);
    // The margins lie in the order left, top, bottom, right, which is easy to mix up when adding a
    // field.
    d.MargineTop = b.I32(260);
    d.MargineBot = b.I32(264);
    d.MargineDx = b.I32(268);
    // Each text takes 256 bytes: this one fills 276..531, the footer 532..787, and Uscita follows
    // at 788.
    d.Intestazione = b.ShortString(276, kCapacitaTesto);
    d.PiePagina = b.ShortString(532, kCapacitaTesto);
    d.Uscita = b.I32(788);
    d.PresentazioneNote = b.U8(792);
    d.TuttiImpianti = b.U8(793);
    d.RiepilogoImpianto = b.U8(794);
    d.CollettoriDerivazioni = b.U8(795);
    d.DistintaMateriali = b.U8(796);
    // The byte at 797 is skipped because it has no field; it stays in the image, and
    // ImpostaDefault sets it there.
    d.MaterialiSingoloCollettore = b.U8(798);
    d.DistintaGlobale = b.U8(799);
    d.Schema2DPerCollettore = b.U8(800);
    d.Schema2DPerTavola = b.U8(801);
    d.CollettoriDaStampare = b.U16(806);
    d.ElencoMateriali = b.U8(808);
    for (std::size_t i = 0; i < kOffColonneDistinta.size(); ++i)
        d.ColonneDistinta[i] = b.F64(kOffColonneDistinta[i]);
    d.ColonnaNumeroRiga = b.U8(872);
    d.ColonnaCodice = b.U8(873);
    // The bytes 874..876 have no field and are only carried along.
    d.ColonnaCostoUnitario = b.U8(877);
    d.ColonnaCostoTotale = b.U8(878);
    d.OrientamentoDistinta = b.U8(879);
    return d;
}

platform::Bytes DatiStampaGenerali::ToBytes() const {
    // Starting from the image keeps the skipped bytes; a block built from zeros would lose them at
    // the first save.
    platform::Bytes b = Image;
    b.SetShortString(0, kCapacitaTesto, NomeImpostazione);
    b.SetI32(256, MargineSx);
    b.SetI32(260, MargineTop);
    b.SetI32(264, MargineBot);
    b.SetI32(268, MargineDx);
    b.SetShortString(276, kCapacitaTesto, Intestazione);
    b.SetShortString(532, kCapacitaTesto, PiePagina);
    b.SetI32(788, Uscita);
    b.SetU8(792, PresentazioneNote);
    b.SetU8(793, TuttiImpianti);
    b.SetU8(794, RiepilogoImpianto);
    b.SetU8(795, CollettoriDerivazioni);
    b.SetU8(796, DistintaMateriali);
    b.SetU8(798, MaterialiSingoloCollettore);
    b.SetU8(799, DistintaGlobale);
    b.SetU8(800, Schema2DPerCollettore);
    b.SetU8(801, Schema2DPerTavola);
    b.SetU16(806, CollettoriDaStampare);
    b.SetU8(808, ElencoMateriali);
    for (std::size_t i = 0; i < kOffColonneDistinta.size(); ++i)
        b.SetF64(kOffColonneDistinta[i], ColonneDistinta[i]);
    b.SetU8(872, ColonnaNumeroRiga);
    b.SetU8(873, ColonnaCodice);
    b.SetU8(877, ColonnaCostoUnitario);
    b.SetU8(878, ColonnaCostoTotale);
    b.SetU8(879, OrientamentoDistinta);
    return b;
}

DatiOpzioniStampa DatiOpzioniStampa::FromBytes(const platform::Bytes& b) {
    ControllaDimensione(b, Size, "DatiOpzioniStampa");
    DatiOpzioniStampa d;
    d.Image = b;
    d.Tutto = b.U8(0);
    d.Pagine = b.U8(1);
    d.UsaColori = b.U8(2);
    d.FascicolaPagine = b.U8(3);
    d.NumerazionePagine = b.U8(4);
    d.CorniceEsterna = b.U8(5);
    d.Bozza = b.U8(6);
    d.Intestazione = b.U8(7);
    d.EtichettaProgetto = b.U8(8);
    d.Logo = b.U8(9);
    // This block is packed: the 32-bit numbers start at 10 and the doubles at 547, with no
    // alignment gaps. It has to be read field by field, as an ordinary struct laid over the bytes
    // would not match.
    d.NumeroInizialePagina = b.I32(10);
    d.NumeroCopie = b.I32(14);
    d.DaPagina = b.I32(18);
    d.APagina = b.I32(22);
    d.Retinatura = b.I32(26);
    d.AltezzaIntestazione = b.I32(30);
    // The two texts fill 34..289 and 290..545, so AdattaLogo lies at 546.
    d.TestoEtichettaProgetto = b.ShortString(34, kCapacitaTesto);
    d.FileLogo = b.ShortString(290, kCapacitaTesto);
    d.AdattaLogo = b.U8(546);
    d.LogoX1 = b.F64(547);
    d.LogoY1 = b.F64(555);
    d.LogoX2 = b.F64(563);
    d.LogoY2 = b.F64(571);
    d.SpessoreCorniceEsterna = b.I32(579);
    d.SpessoreCorniceInterna = b.I32(583);
    d.SpessoreTabella = b.I32(587);
    d.ImmagineSfondo = b.U8(591);
    d.FileSfondo = b.ShortString(592, kCapacitaTesto);
    return d;
}

platform::Bytes DatiOpzioniStampa::ToBytes() const {
    platform::Bytes b = Image;
    b.SetU8(0, Tutto);
    b.SetU8(1, Pagine);
    b.SetU8(2, UsaColori);
    b.SetU8(3, FascicolaPagine);
    b.SetU8(4, NumerazionePagine);
    b.SetU8(5, CorniceEsterna);
    b.SetU8(6, Bozza);
    b.SetU8(7, Intestazione);
    b.SetU8(8, EtichettaProgetto);
    b.SetU8(9, Logo);
    b.SetI32(10, NumeroInizialePagina);
    b.SetI32(14, NumeroCopie);
    b.SetI32(18, DaPagina);
    b.SetI32(22, APagina);
    b.SetI32(26, Retinatura);
    b.SetI32(30, AltezzaIntestazione);
    b.SetShortString(34, kCapacitaTesto, TestoEtichettaProgetto);
    b.SetShortString(290, kCapacitaTesto, FileLogo);
    b.SetU8(546, AdattaLogo);
    b.SetF64(547, LogoX1);
    b.SetF64(555, LogoY1);
    b.SetF64(563, LogoX2);
    b.SetF64(571, LogoY2);
    b.SetI32(579, SpessoreCorniceEsterna);
    b.SetI32(583, SpessoreCorniceInterna);
    b.SetI32(587, SpessoreTabella);
    b.SetU8(591, ImmagineSfondo);
    b.SetShortString(592, kCapacitaTesto, FileSfondo);
    return b;
}

DatiFontLinee DatiFontLinee::FromBytes(const platform::Bytes& b) {
    ControllaDimensione(b, Size, "DatiFontLinee");
    DatiFontLinee d;
    d.Image = b;
    d.PosizioneLogo = b.I32(0);
    // Font i starts at 4 + 268 x i, for example 540 for i = 2. Each one is cut out as its own
    // image and goes through the size check of FontStampa.
    for (std::size_t i = 0; i < NumeroFont; ++i)
        d.Font[i] = FontStampa::FromBytes(
            platform::Bytes(b.Raw(kOffFont + FontStampa::Size * i, FontStampa::Size)));
    d.ColoreCorniceEsterna = b.I32(2684);
    d.ColoreCorniceInterna = b.I32(2688);
    d.ColoreTabella = b.I32(2692);
    d.FileLogo = b.ShortString(2696, kCapacitaTesto);
    d.ScalaLogo = b.U8(2952);
    // From here the block has no alignment gaps: the 4-byte colour at 2953 directly follows the
    // byte at 2952.
    d.ColorePennelloIntestazione = b.I32(2953);
    d.StilePennelloIntestazione = b.U8(2957);
    d.ColorePennelloCornice = b.I32(2958);
    d.StilePennelloCornice = b.U8(2962);
    d.CartellaImmagini = b.ShortString(2963, kCapacitaTesto);
    // The folder path ends at 3218. The 17 bytes 3219..3235 before this number have no field and
    // are filled by ImpostaDefault in the image.
    d.TipoCornice = b.I32(3236);
    d.SfondoDietro = b.U8(3240);
    d.ModoBande = b.U8(3257);
    d.ColoreBandeDispari = b.I32(3261);
    d.ColoreBandePari = b.I32(3265);
    d.RetinoBande = b.U8(3269);
    return d;
}

platform::Bytes DatiFontLinee::ToBytes() const {
    platform::Bytes b = Image;
    b.SetI32(0, PosizioneLogo);
    // Writes each font as a whole image, so bytes of a font without a field are kept too.
    for (std::size_t i = 0; i < NumeroFont; ++i)
        b.SetRaw(kOffFont + FontStampa::Size * i, Font[i].ToBytes().vector());
    b.SetI32(2684, ColoreCorniceEsterna);
    b.SetI32(2688, ColoreCorniceInterna);
    b.SetI32(2692, ColoreTabella);
    b.SetShortString(2696, kCapacitaTesto, FileLogo);
    b.SetU8(2952, ScalaLogo);
    b.SetI32(2953, ColorePennelloIntestazione);
    b.SetU8(2957, StilePennelloIntestazione);
    b.SetI32(2958, ColorePennelloCornice);
    b.SetU8(2962, StilePennelloCornice);
    b.SetShortString(2963, kCapacitaTesto, CartellaImmagini);
    b.SetI32(3236, TipoCornice);
    b.SetU8(3240, SfondoDietro);
    b.SetU8(3257, ModoBande);
    b.SetI32(3261, ColoreBandeDispari);
    b.SetI32(3265, ColoreBandePari);
    b.SetU8(3269, RetinoBande);
    return b;
}

// The global DriveTvl must be set before this constructor runs.
TCONFIGURLPT::TCONFIGURLPT() : TCONFIGURLPT(*DriveTvl) {}

TCONFIGURLPT::TCONFIGURLPT(const TDriveTvl& drive) : percorso_(drive.DIR_ARCHIVI + "TALVO.PRN") {
    // With Default set, Carica is not called: the defaults are set in memory and their saving is
    // passed on as a callback.
    if (drive.Default) {
        ImpostaDefault();
        ScriviConfigurazioneAllAvvio(percorso_, [this] { Salva(); });
    } else {
        Carica();
    }
    // Runs after both branches, so these three margins never stay as the file or the defaults gave
    // them; the left margin does. The values are in memory only and reach the file with the next
    // Salva.
    StampaGenerali.MargineDx = drive.lptMargineDx;
    StampaGenerali.MargineBot = drive.lptMargineBot;
    StampaGenerali.MargineTop = drive.lptMargineTop;
}

void TCONFIGURLPT::Carica() {
    LetturaConfigurazione lettura = LeggiFileConfigurazione(percorso_, DimensioneFile);
    if (lettura.Dati) {
        const std::vector<std::uint8_t>& file = *lettura.Dati;
        // The blocks are cut in the order in which Salva joins them, each starting at the sum of
        // the sizes before it. A new block or a changed size must be handled in both methods.
        StampaGenerali = DatiStampaGenerali::FromBytes(Parte(file, 0, DatiStampaGenerali::Size));
        OpzioniStampa = DatiOpzioniStampa::FromBytes(
            Parte(file, DatiStampaGenerali::Size, DatiOpzioniStampa::Size));
        FontLinee = DatiFontLinee::FromBytes(
            Parte(file, DatiStampaGenerali::Size + DatiOpzioniStampa::Size, DatiFontLinee::Size));
        return;
    }
    // Without usable data the defaults take over in memory. Riscrivi then decides about the file:
    // either it is written anew and the notice goes along, or the notice alone is given and
    // nothing is written here.
    ImpostaDefault();
    if (lettura.Riscrivi)
        ScriviConfigurazioneAllAvvio(
            percorso_, [this] { Salva(); }, lettura.Avviso);
    else
        Avvisa(lettura.Avviso);
}

void TCONFIGURLPT::Salva() {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(DimensioneFile);
    // The order in this list is the file layout.
    for (const platform::Bytes& blocco :
         {StampaGenerali.ToBytes(), OpzioniStampa.ToBytes(), FontLinee.ToBytes()})
        bytes.insert(bytes.end(), blocco.vector().begin(), blocco.vector().end());
    // The blocks are joined first and written in one call, so the file is not built up piece by
    // piece.
    platform::WriteFileAtomic(percorso_, bytes);
}

void TCONFIGURLPT::Default() {
    // Also puts the right, bottom and top margins back to 0, 45 and 30; the values of the drive
    // settings are not applied again here.
    ImpostaDefault();
    Salva();
}

void TCONFIGURLPT::ImpostaDefault() {
    // Changes memory only, and the callers do the saving. The existing blocks are filled in place,
    // so an image byte not named below keeps what an earlier load put there.
    DatiStampaGenerali& g = StampaGenerali;
    g.NomeImpostazione = "Default";
    g.MargineSx = 150;
    g.MargineTop = 30;
    g.MargineBot = 45;
    g.MargineDx = 0;
    g.Intestazione = "Intestazione ...";
    g.PiePagina.clear();
    g.Uscita = 0;
    g.PresentazioneNote = 1;
    g.TuttiImpianti = 0;
    g.RiepilogoImpianto = 1;
    g.CollettoriDerivazioni = 1;
    g.DistintaMateriali = 1;
    // No field covers this byte, so it is set in the image, from which ToBytes copies it.
    g.Image.SetU8(797, 1);
    g.MaterialiSingoloCollettore = 1;
    g.DistintaGlobale = 0;
    g.Schema2DPerCollettore = 1;
    g.Schema2DPerTavola = 0;
    // Cleared explicitly, as the image may come from a loaded file and hold other values.
    for (std::size_t off : {802, 803, 804, 810}) g.Image.SetU8(off, 0);
    g.CollettoriDaStampare = 0;
    g.ElencoMateriali = 1;
    // The values go to the offsets of kOffColonneDistinta by position: 82 to 816, 355 to 824, 115
    // to 840, and so on up to 335 at 864.
    g.ColonneDistinta = {82.0, 355.0, 115.0, 137.0, 310.0, 335.0};
    g.ColonnaNumeroRiga = 1;
    g.ColonnaCodice = 1;
    g.ColonnaCostoUnitario = 1;
    g.ColonnaCostoTotale = 1;
    g.OrientamentoDistinta = 0;

    DatiOpzioniStampa& o = OpzioniStampa;
    o.Tutto = 1;
    o.Pagine = 0;
    o.UsaColori = 1;
    o.FascicolaPagine = 1;
    o.NumerazionePagine = 1;
    o.CorniceEsterna = 1;
    o.Bozza = 0;
    o.Intestazione = 1;
    o.EtichettaProgetto = 1;
    o.Logo = 0;
    o.NumeroInizialePagina = 1;
    o.NumeroCopie = 1;
    o.DaPagina = 1;
    o.APagina = 2;
    o.Retinatura = 10;
    o.AltezzaIntestazione = 240;
    o.TestoEtichettaProgetto = "Progetto:";
    o.FileLogo.clear();
    o.AdattaLogo = 1;
    o.LogoX1 = 14.0;
    o.LogoY1 = 1.0;
    o.LogoX2 = 18.0;
    o.LogoY2 = 6.0;
    o.SpessoreCorniceEsterna = 1;
    o.SpessoreCorniceInterna = 1;
    o.SpessoreTabella = 1;
    o.ImmagineSfondo = 0;
    // No picture ships with the program: the picture paths start empty.
    o.FileSfondo.clear();

    DatiFontLinee& f = FontLinee;
    f.PosizioneLogo = 1;
    // Sizes by font index: 10 for fonts 0 to 3, 6 for font 6 and 8 for the others.
    constexpr std::array<std::int32_t, DatiFontLinee::NumeroFont> dimensioni{10, 10, 10, 10, 8,
                                                                             8,  6,  8,  8,  8};
    for (std::size_t i = 0; i < DatiFontLinee::NumeroFont; ++i) {
        FontStampa& font = f.Font[i];
        font.Nome = "Arial";
        font.Dimensione = dimensioni[i];
        font.Colore = 0;
        // Indexes count from 0, so the eighth and ninth fonts are bold, both of size 8.
        font.Grassetto = (i == 7 || i == 8) ? 1 : 0;
        font.Corsivo = 0;
        font.Sottolineato = 0;
        font.Barrato = 0;
    }
    f.ColoreCorniceEsterna = 0;
    f.ColoreCorniceInterna = 0;
    f.ColoreTabella = 0;
    f.FileLogo.clear();
    f.CartellaImmagini.clear();
    platform::Bytes& im = f.Image;
    f.ScalaLogo = 2;
    // White. The three colour bytes are equal here and in the band colours below, so their order
    // in the number makes no difference.
    f.ColorePennelloIntestazione = 0xFFFFFF;
    f.StilePennelloIntestazione = 1;
    f.ColorePennelloCornice = 0xFFFFFF;
    f.StilePennelloCornice = 1;
    // One byte and four 32-bit numbers, written without gaps, fill 3219..3235 exactly, between the
    // folder path and TipoCornice.
    im.SetU8(3219, 0);
    im.SetI32(3220, 0);
    im.SetI32(3224, 0);
    im.SetI32(3228, 400);
    im.SetI32(3232, 200);
    f.TipoCornice = 1;
    f.SfondoDietro = 1;
    f.ModoBande = 0;
    f.ColoreBandeDispari = 0xFFFFFF;
    f.ColoreBandePari = 0xC0C0C0;
    f.RetinoBande = 10;
}
