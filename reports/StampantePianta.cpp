/*
 * Prepares the vector-drawing printer and supplies the fonts, measures, captions and layer loading
 * that plan prints share. Where a print menu is open its font and page heights are used, otherwise
 * the print configuration or fixed values. CaricaCatena relies on the temporary file name that
 * PreparaStampantePianta gives the model, so the printer is prepared first.
 */
#include "reports/StampantePianta.h"

#include "model/ConfigurLpt.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/RandomFile.h"
#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/Numbers.h"
#include "platform/Report.h"
#include "reports/DlgStampa.h"

#include <algorithm>

void PreparaStampantePianta(TLptVettoriale& lpt) {
    lpt.ColoreAndata = static_cast<platform::Color>(DriveTvl->ClrAndata);
    lpt.ColoreRitorno = static_cast<platform::Color>(DriveTvl->ClrRitorno);
    lpt.Opzioni = Edificio->DatiEdificio.OpzioniStampa2D;
    lpt.ImpostaNomeFile(DriveTvl->DIR_ARCHIVI + "GalleriaSimboli.brn");
    TC_VETTORIALE& v = lpt.Modello();
    v.NomeFileTemp = DriveTvl->DIR_TEMP + "layer.tmp";
    v.CurveArrotondate = lpt.Opzioni.CurveArrotondate;
    v.DiagonaliVentilconvettori = DriveTvl->DisegnoDiagonaliVentil ? 1 : 0;
}

void FontPianta(platform::Report& r) {
    r.SetLineHeightFromFont();
    const FontStampa& f = DlgStampa ? DlgStampa->FontLinee.Font[0] : ConfigurLpt->FontLinee.Font[0];
    if (DlgStampa) {
        DlgStampa->ImpostaFont(r, f);
        return;
    }
    platform::Font p = r.GetFont();
    // A slot without a positive size leaves the report's own font in force.
    if (f.Dimensione > 0) {
        p.name = f.Nome;
        p.size = f.Dimensione;
    }
    r.SetFont(p);
}

std::int32_t AltezzaIntestazionePianta() {
    return DlgStampa ? DlgStampa->AltezzaIntestazione : 0;
}

std::int32_t AltezzaPiedePianta() {
    return DlgStampa ? DlgStampa->AltezzaPiede : TformDlgStampa::AltezzaPiedeFissa;
}

std::uint16_t CoordinataPianta(double x) {
    // Written as a negation so that NaN also gives 0, along with negatives; 70000 becomes 65535.
    if (!(x > 0)) return 0;
    return static_cast<std::uint16_t>(std::min<std::int64_t>(platform::Round(x), 65535));
}

namespace {

// The first n characters (in the files' 1252 bytes) of a text.
std::string Tronca(const std::string& testo, std::size_t n) {
    // In 1252 each character is one byte, so the cut cannot split a UTF-8 sequence.
    std::string b = platform::Utf8To1252(testo);
    if (b.size() > n) b.resize(n);
    return platform::Utf8From1252(b);
}

} // namespace

std::string DidascaliaTavola(const TavolaCAD& tavola) {
    // An 11-character name takes 13 with its blanks and leaves 119 for the file name; a
    // 60-character name is cut to 52 and loses the blanks.
    return Tronca(Tronca(tavola.Nome + "  ", 52) + tavola.FileDXF, 132);
}

bool CaricaCatena(TC_VETTORIALE& modello, std::int32_t primo, std::int32_t ultimo, int livello) {
    if (FileDisegni->LeggiFile(modello.NomeFileTemp, primo, ultimo) != 0) return false;
    modello.RicaricaDisegnoTemp(livello);
    return true;
}
