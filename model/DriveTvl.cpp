/*
 * Builds the program's working directories and settings once, when a TDriveTvl is constructed. The
 * directories come first, since DIR_UTIL and DIR_ARCHIVI say where TVL.INI is looked for; an older
 * TVL.INI is then moved into place, and only after that are the settings read. Each value passes
 * through a small filter on its way to a member: text is cut to a capacity, relative paths are
 * bound to the executable's directory, and byte and word values out of range give way to their
 * default. A fault in the files does not stop the construction where it is caught here: built-in
 * values stand in and Avvisa tells the user.
 */
#include "model/DriveTvl.h"

#include "model/Avvisi.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

#include <optional>

namespace {

// Counted in characters, not bytes, and applied to the value as the file gives it, before Risolvi
// puts the executable's directory in front; the resolved path may therefore be longer.
constexpr std::size_t kCapacitaCartella = 255;

// The first capacity characters of a text, as a short string of that capacity keeps it.
std::string Tronca(const std::string& testo, std::size_t capacita) {
    // The cut is made on code points, because cutting the UTF-8 bytes could split an accented
    // letter: "è" is two bytes but counts as one character here.
    const std::u32string caratteri = platform::DecodeUtf8(testo);
    if (caratteri.size() <= capacita) return testo;
    return platform::EncodeUtf8(std::u32string_view(caratteri).substr(0, capacita));
}

// The empty test must come first, since back() on an empty view is undefined. Both separators
// count, so a path ending in a backslash does not get a slash added.
bool FinisceConSeparatore(std::string_view p) {
    return !p.empty() && (p.back() == '/' || p.back() == '\\');
}

// An absolute path, or one bound to a drive ("C:..."), which is taken as the user wrote it.
bool Assoluto(std::string_view p) {
    // Guards the front() calls below. The drive test further down needs a letter before the colon,
    // so "C:Lavori" is taken as bound to a drive, while "1:x" is relative.
    if (p.empty()) return false;
    if (p.front() == '/' || p.front() == '\\') return true;
    const char c = p.front();
    return p.size() >= 2 && p[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

// Relative directories are relative to the executable's directory, whatever the current
// directory is when the program starts.
std::string Risolvi(const std::string& cartellaEseguibile, const std::string& valore) {
    // An empty value stays empty instead of becoming the executable's directory. The join adds no
    // separator, so cartellaEseguibile must already end with one: "C:/Talvo/" and "Util\" give
    // "C:/Talvo/Util\".
    if (valore.empty() || Assoluto(valore)) return valore;
    return cartellaEseguibile + valore;
}

// "$" + text read as a hexadecimal integer; a value of up to 32 bits wraps like a colour.
std::optional<std::int32_t> LeggiEsadecimale(const std::string& testo) {
    const auto v = platform::ParseInteger("$" + testo);
    // The range runs from the lowest signed to the highest unsigned 32-bit value, so "FFFFFFFF" is
    // accepted and becomes -1, while "100000000" is one digit too long and gives nullopt. The
    // bounds are checked on the wider number, before the casts could drop its high bits.
    if (!v || *v < INT32_MIN || *v > static_cast<std::int64_t>(UINT32_MAX)) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*v));
}

} // namespace

TDriveTvl::TDriveTvl() : TDriveTvl(platform::ExecutableDirectory()) {}

// The order matters: LeggiCartelle fills the directories that SpostaTvlIni uses, and the move must
// precede the existence test so that a file just moved is read in this same run.
TDriveTvl::TDriveTvl(std::string_view cartellaEseguibile) : CartellaEseguibile(cartellaEseguibile) {
    if (!FinisceConSeparatore(CartellaEseguibile)) CartellaEseguibile += '/';
    LeggiCartelle();
    SpostaTvlIni();
    const std::string tvl = DIR_UTIL + "TVL.INI";
    // Without TVL.INI, DIR_LAVORI_CARDO becomes DIR_LAVORI, whatever the directories file gave for
    // it. With TVL.INI, the value of the directories file stands unless DirCardo replaces it.
    if (platform::FileExists(tvl))
        LeggiImpostazioni(tvl);
    else
        DIR_LAVORI_CARDO = DIR_LAVORI;
}

// Static and free of side effects on any object, so a caller can look at another installation's
// directories without building a TDriveTvl. Faults are returned in Difetto instead of being thrown
// or shown.
TDriveTvl::Cartelle TDriveTvl::LeggiCartelleDa(std::string_view cartellaEseguibile) {
    std::string eseguibile(cartellaEseguibile);
    if (!FinisceConSeparatore(eseguibile)) eseguibile += '/';
    Cartelle c;
    c.FileImpostazioni = eseguibile + NomeFileCartelle;
    // Stays empty when the file is missing or cannot be read, so each lookup below falls to its
    // built-in directory by the same path as a missing key.
    platform::IniFile ini;
    try {
        if (platform::FileExists(c.FileImpostazioni))
            ini = platform::IniFile(c.FileImpostazioni);
        else
            c.Difetto = "manca";
    } catch (const platform::IoError& e) {
        // Difetto is the predicate of a sentence whose subject, the file, is supplied by
        // LeggiCartelle; a new text must fit after the quoted file name.
        c.Difetto = "non può essere letto (" + e.reason() + ")";
    }
    // A directory the file does not give is the built-in one beside the executable, never the
    // current directory, which may be anywhere.
    const auto leggi = [&](std::string_view chiave, const char* predefinita) {
        // The empty default makes a missing key and an empty one look the same.
        std::string valore = Tronca(ini.ReadString("CARTELLE", chiave, ""), kCapacitaCartella);
        if (valore.empty()) {
            // The first fault is kept: when the file is missing, "manca" is not overwritten by the
            // absent keys that follow from it.
            if (c.Difetto.empty()) c.Difetto = "non indica tutte le cartelle di lavoro";
            valore = predefinita;
        }
        return Risolvi(eseguibile, valore);
    };
    c.DIR_ARCHIVI = leggi("DIR_ARCHIVI", "Archivi\\");
    c.DIR_UTIL = leggi("DIR_UTIL", "Util\\");
    c.DIR_LAVORI = leggi("DIR_LAVORI", "Lavori\\");
    c.DIR_DXF = leggi("DIR_DXF", "Dxf\\");
    c.DIR_TEMP = leggi("DIR_TEMP", "Temp\\");
    c.DIR_LAVORI_CARDO = leggi("DIR_LAVORI_CARDO", "Cardo\\");
    return c;
}

// Calling this again also resets DIR_LAVORI_CARDO to the directories file's value, dropping what
// the constructor or DirCardo had put there.
void TDriveTvl::LeggiCartelle() {
    const Cartelle c = LeggiCartelleDa(CartellaEseguibile);
    DIR_ARCHIVI = c.DIR_ARCHIVI;
    DIR_UTIL = c.DIR_UTIL;
    DIR_LAVORI = c.DIR_LAVORI;
    DIR_DXF = c.DIR_DXF;
    DIR_TEMP = c.DIR_TEMP;
    DIR_LAVORI_CARDO = c.DIR_LAVORI_CARDO;
    if (!c.Difetto.empty())
        Avvisa("Il file delle cartelle di lavoro \"" + platform::NativePath(c.FileImpostazioni) +
               "\" " + c.Difetto +
               ": per le cartelle mancanti il programma usa quelle predefinite accanto al "
               "programma (Archivi, Util, Lavori, Dxf, Temp, Cardo).");
}

// The cast to unsigned turns negatives into huge numbers, so one comparison rejects both sides: -1
// becomes 4294967295 and 256 is too large, and both give def. The value is replaced, not clamped
// to 255.
std::uint8_t TDriveTvl::LimitaByte(std::int32_t valore, std::uint8_t def) {
    return static_cast<std::uint32_t>(valore) <= 255 ? static_cast<std::uint8_t>(valore) : def;
}

// Both ends are accepted: 10000 is kept, while 10001 and -1 give def.
std::uint16_t TDriveTvl::LimitaWord(std::int32_t valore, std::uint16_t def) {
    return valore >= 0 && valore <= 10000 ? static_cast<std::uint16_t>(valore) : def;
}

std::uint8_t TDriveTvl::DimensioneFontNote() const {
    return FontNoteSize != 0 ? FontNoteSize : 10;
}

// A settings file left in the archives directory by an older installation moves to DIR_UTIL.
// The original is deleted only once the copy exists.
void TDriveTvl::SpostaTvlIni() {
    const std::string inUtil = DIR_UTIL + "TVL.INI";
    const std::string inArchivi = DIR_ARCHIVI + "TVL.INI";
    // A file already in DIR_UTIL wins and the older one is left where it is. This also covers both
    // directories being the same: the file is then found at its destination and is neither copied
    // onto itself nor deleted.
    if (platform::FileExists(inUtil) || !platform::FileExists(inArchivi)) return;
    try {
        platform::CopyFileKeepingDate(inArchivi, inUtil);
    } catch (const platform::IoError& e) {
        Avvisa("Non è stato possibile spostare il file delle impostazioni \"" +
               platform::NativePath(inArchivi) + "\" in \"" + platform::NativePath(inUtil) +
               "\" (" + e.reason() + "): il programma usa le impostazioni predefinite.");
        // Returning here leaves the original in place, so the next construction can try the move
        // again.
        return;
    }
    platform::RemoveFile(inArchivi);
}

// The defaults given here serve keys absent from an existing file, and some differ from the member
// initialisers that hold when there is no file: Flash is 0 here but 1 there. Changing a default
// may need both places looked at.
void TDriveTvl::LeggiImpostazioni(const std::string& percorso) {
    const platform::IniFile ini(percorso);
    auto testo = [&](std::string_view sezione, std::string_view chiave, std::string_view def,
                     std::size_t capacita) {
        return Tronca(ini.ReadString(sezione, chiave, def), capacita);
    };
    auto intero = [&](std::string_view sezione, std::string_view chiave, std::int32_t def) {
        return ini.ReadInteger(sezione, chiave, def);
    };
    auto booleano = [&](std::string_view sezione, std::string_view chiave, bool def) {
        return ini.ReadBool(sezione, chiave, def);
    };
    auto byte = [&](std::string_view sezione, std::string_view chiave, std::uint8_t def) {
        // def serves twice, for a missing key and for a number out of range: lptMargineBot=300 is
        // read as 45.
        return LimitaByte(ini.ReadInteger(sezione, chiave, def), def);
    };
    auto word = [&](std::string_view sezione, std::string_view chiave, std::uint16_t def) {
        return LimitaWord(ini.ReadInteger(sezione, chiave, def), def);
    };

    // "-" stands for no directory given, and then DIR_LAVORI_CARDO keeps its earlier value.
    DirCardo = testo("Varie", "DirCardo", "-", kCapacitaCartella);
    if (DirCardo != "-") DIR_LAVORI_CARDO = Risolvi(CartellaEseguibile, DirCardo);
    EmulazioneDosInvio = booleano("Varie", "EmulazioneDosInvio", true);
    Flash = byte("Varie", "Flash", 0);
    Default = booleano("Varie", "Default", true);
    ToolParzialiDer = booleano("Varie", "ToolParzialiDer", true);
    CtrlIndici = booleano("Varie", "CtrlIndici", false);
    DelDisegnoPianta = booleano("Varie", "DelDisegnoPianta", false);
    DlgApri2 = booleano("Varie", "DlgApri2", false);

    MaskData = testo("Stampa", "MaskData", "DD/MM/yyyy", 12);
    MaskTime = testo("Stampa", "MaskTime", "hh:mm:ss", 12);
    MaskPagDi = testo("Stampa", "MaskPagDi", "/", 12);
    StrPag = testo("Stampa", "StrPag", "pag. ", 80);
    fattoreScalaLpt = intero("Stampa", "fattoreScalaLpt", 300);
    margsxFascicola = intero("Stampa", "margsxFascicola", 200);
    margsxNotFascicola = intero("Stampa", "margsxNotFascicola", 150);
    inteV1 = intero("Stampa", "inteV1", 10);
    inteV3 = intero("Stampa", "inteV3", 10);
    incHLine = intero("Stampa", "incHLine", 20);
    ofsMarg = intero("Stampa", "ofsMarg", 12);
    incTitolo = intero("Stampa", "incTitolo", 50);
    menoLinee = byte("Stampa", "menoLinee", 1);
    ofsMargTesto = intero("Stampa", "ofsMargTesto", 10);
    lptAneNewPageElenco = byte("Stampa", "lptAneNewPageElenco", 15);
    lptCTDecPerRetino = byte("Stampa", "lptCTDecPerRetino", 2);
    lptAneNewPageCSAnelli = byte("Stampa", "lptAneNewPageCSAnelli", 12);
    lptLineeSeparazioneTabellaDisegnoAnello =
        byte("Stampa", "lptLineeSeparazioneTabellaDisegnoAnello", 1);
    lptAltezzaLineaCT = byte("Stampa", "lptAltezzaLineaCT", 48);
    lptHLineaTabNodi = byte("Stampa", "lptHLineaTabNodi", 45);
    lptSizeNodoSchema = byte("Stampa", "lptSizeNodoSchema", 8);
    lptPREDecPerRetino = byte("Stampa", "lptPREDecPerRetino", 6);
    lptInizioPRE = word("Stampa", "lptInizioPRE", 300);
    lptAltezzaLineaRiepIMP = word("Stampa", "lptAltezzaLineaRiepIMP", 350);
    lptMenoLineeRiepIMP = byte("Stampa", "lptMenoLineeRiepIMP", 1);
    lptLineePerSaltoInizialeRiepIMP = byte("Stampa", "lptLineePerSaltoInizialeRiepIMP", 60);
    lptMargineDx = byte("Stampa", "lptMargineDx", 0);
    lptMargineBot = byte("Stampa", "lptMargineBot", 45);
    lptMargineTop = byte("Stampa", "lptMargineTop", 30);
    FontNoteName = testo("Stampa", "FontNoteName", "Courier", 40);
    // A 0 written in the file is kept as it is; DimensioneFontNote turns it into 10 when a font
    // needs a size.
    FontNoteSize = byte("Stampa", "FontNoteSize", 10);
    InitNote2Pag = booleano("Stampa", "InitNote2Pag", false);

    MinSizeFont = byte("Schema", "MinSizeFont", 3);
    bloccoSche_NrColonne = byte("Schema", "bloccoSche_NrColonne", 2);
    bloccoSche_NrRigheCT = byte("Schema", "bloccoSche_NrRigheCT", 6);
    bloccoSche_VersoCT = byte("Schema", "bloccoSche_VersoCT", 0);
    bloccoSche_LatoCT = byte("Schema", "bloccoSche_LatoCT", 0);
    bloccoSche_InizioTRO = byte("Schema", "bloccoSche_InizioTRO", 1);
    bloccoSche_AggancioTRO = byte("Schema", "bloccoSche_AggancioTRO", 1);
    bloccoSche_AnteprimaIstantanea = booleano("Schema", "bloccoSche_AnteprimaIstantanea", true);
    VersoAscensori = booleano("Schema", "VersoAscensori", true);
    LeggiCardoTurbo = booleano("Schema", "LeggiCardoTurbo", false);

    CelleCostoVuote = booleano("Distinta", "CelleCostoVuote", false);

    lptCT_MrgTop = intero("Pianta", "lptCT_MrgTop", 200);
    lptCT_MrgRiduciTop = intero("Pianta", "lptCT_MrgRiduciTop", 50);
    lptCT_MrgBot = intero("Pianta", "lptCT_MrgBot", 100);
    lptCT_MrgEstendiBot = intero("Pianta", "lptCT_MrgEstendiBot", 50);
    lptCT_MrgFuoriDx = intero("Pianta", "lptCT_MrgFuoriDx", 200);
    lptCT_MrgFuoriFondo = intero("Pianta", "lptCT_MrgFuoriFondo", 500);
    lptCT_EstendiSx = booleano("Pianta", "lptCT_EstendiSx", false);
    lptCT_EstendiDx = booleano("Pianta", "lptCT_EstendiDx", false);
    FattoreDXF_TextAltezza = ini.ReadFloat("Pianta", "FattoreDXF_TextAltezza", 0.7);
    FattoreDXF_TextLarghezza = ini.ReadFloat("Pianta", "FattoreDXF_TextLarghezza", 0.7);
    // Keys say transparent and members say opaque, hence the negation: a key of 1 gives false. A
    // missing key gives false for the first three members and true for the last three, whose
    // default is the opposite.
    FigureTrasparentiDXF = !booleano("Pianta", "FigureTrasparentiDXF", true);
    CaldaieTrasparentiDXF = !booleano("Pianta", "CaldaieTrasparentiDXF", true);
    TerminaliTrasparentiDXF = !booleano("Pianta", "TerminaliTrasparentiDXF", true);
    CollettoriTrasparentiDXF = !booleano("Pianta", "CollettoriTrasparentiDXF", false);
    ValvoleTrasparentiDXF = !booleano("Pianta", "ValvoleTrasparentiDXF", false);
    LegendeTrasparentiDXF = !booleano("Pianta", "LegendeTrasparentiDXF", false);
    ClrAndataDXF = intero("Pianta", "ClrAndataDXF", 1);
    ClrRitornoDXF = intero("Pianta", "ClrRitornoDXF", 5);
    ClrRiquadroLegendeDXF = intero("Pianta", "ClrRiquadroLegendeDXF", 255);
    ClrTestoTerminaliDXF = intero("Pianta", "ClrTestoTerminaliDXF", 6);
    ClrTestoLegendeDXF = intero("Pianta", "ClrTestoLegendeDXF", 250);
    ClrTerminaliDXF = intero("Pianta", "ClrTerminaliDXF", 6);
    ClrCollettoreDXF = intero("Pianta", "ClrCollettoreDXF", 2);
    ClrCaldaiaDXF = intero("Pianta", "ClrCaldaiaDXF", 8);
    ClrValvoleDXF = intero("Pianta", "ClrValvoleDXF", 4);
    // There are two fallbacks: a missing key gives the text "0000FF", read as 255, while text that
    // is not a hexadecimal number of up to 32 bits gives 0. ClrRitorno works alike, with 16776960
    // and 32768.
    ClrAndata = LeggiEsadecimale(ini.ReadString("Pianta", "ClrAndata", "0000FF")).value_or(0);
    ClrRitorno = LeggiEsadecimale(ini.ReadString("Pianta", "ClrRitorno", "FFFF00")).value_or(32768);
    DisegnoDiagonaliVentil = booleano("Pianta", "DisegnoDiagonaliVentil", true);
    DlgSetText = booleano("Pianta", "DlgSetText", false);
    DlgSetRect = booleano("Pianta", "DlgSetRect", false);
    SganciaTesto = booleano("Pianta", "SganciaTesto", false);
}
