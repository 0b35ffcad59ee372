#pragma once
// The working directories and the program settings.
//
// The directories come from "TALVO5.INI" next to the executable (section CARTELLE), the
// settings from "TVL.INI" in DIR_UTIL. Both are read once, at construction; dialogs change a
// few settings in memory and nothing writes the files back.

#include <cstdint>
#include <string>
#include <string_view>

class TDriveTvl {
public:
    // Reads from the directory of the running executable.
    TDriveTvl();
    // Reads from the given directory as if the executable lay there.
    explicit TDriveTvl(std::string_view cartellaEseguibile);

    // The directory-settings file beside the executable.
    static constexpr const char* NomeFileCartelle = "TALVO5.INI";

    // The six directories of [CARTELLE] of "TALVO5.INI" in a directory, read without a
    // word to the user and without writing anything. A directory that the file does not give
    // (the file missing, unreadable, or the key missing or empty) is the built-in one beside
    // the executable ("Archivi\", "Util\", "Lavori\", "Dxf\", "Temp\", "Cardo\"); Difetto
    // then says in Italian what was wrong with the file.
    struct Cartelle {
        std::string FileImpostazioni;
        std::string DIR_ARCHIVI, DIR_UTIL, DIR_LAVORI, DIR_DXF, DIR_TEMP, DIR_LAVORI_CARDO;
        std::string Difetto; // empty when the file gave every directory
    };
    static Cartelle LeggiCartelleDa(std::string_view cartellaEseguibile);

    // Reads the six directories as LeggiCartelleDa does; a fault of the file is told through
    // Avvisa, naming it.
    void LeggiCartelle();

    // The value when it lies in 0..255 (as an unsigned 32-bit number), else the default.
    static std::uint8_t LimitaByte(std::int32_t valore, std::uint8_t def);
    // The value when it lies in 0..10000, else the default.
    static std::uint16_t LimitaWord(std::int32_t valore, std::uint16_t def);

    // The notes font size to give a font: FontNoteSize, or the INI default 10 when the
    // setting is 0 (its value when "TVL.INI" is missing). FontNoteSize keeps what was read.
    std::uint8_t DimensioneFontNote() const;

    // The executable's directory, ending with a separator.
    std::string CartellaEseguibile;

    // Working directories: prefixes to which file names are appended as they are. A relative
    // value is taken from the executable's directory; a missing one is the built-in directory
    // beside the executable, never the current directory.
    std::string DIR_ARCHIVI;
    std::string DIR_UTIL;
    std::string DIR_LAVORI;
    std::string DIR_DXF;
    std::string DIR_TEMP;
    std::string DIR_LAVORI_CARDO;

    // Settings. The initial values are those used when "TVL.INI" is missing.
    // [Varie]
    std::string DirCardo;
    bool EmulazioneDosInvio = true;
    std::uint8_t Flash = 1;
    bool Default = true;
    bool ToolParzialiDer = false;
    bool CtrlIndici = false;
    bool DelDisegnoPianta = false;
    bool DlgApri2 = false;
    // [Stampa]
    std::string MaskData = "DD/MM/yyyy";
    std::string MaskTime = "hh:mm:ss";
    std::string MaskPagDi = "/";
    std::string StrPag = "pag. ";
    std::int32_t fattoreScalaLpt = 300;
    std::int32_t margsxFascicola = 200;
    std::int32_t margsxNotFascicola = 150;
    std::int32_t inteV1 = 10;
    std::int32_t inteV3 = 10;
    std::int32_t incHLine = 20;
    std::int32_t ofsMarg = 12;
    std::int32_t incTitolo = 50;
    std::uint8_t menoLinee = 1;
    std::int32_t ofsMargTesto = 10;
    std::uint8_t lptAneNewPageElenco = 15;
    std::uint8_t lptCTDecPerRetino = 2;
    std::uint8_t lptAneNewPageCSAnelli = 12;
    std::uint8_t lptLineeSeparazioneTabellaDisegnoAnello = 1;
    std::uint8_t lptAltezzaLineaCT = 48;
    std::uint8_t lptHLineaTabNodi = 45;
    std::uint8_t lptSizeNodoSchema = 8;
    std::uint8_t lptPREDecPerRetino = 6;
    std::uint16_t lptInizioPRE = 300;
    std::uint16_t lptAltezzaLineaRiepIMP = 350;
    std::uint8_t lptMenoLineeRiepIMP = 1;
    std::uint8_t lptLineePerSaltoInizialeRiepIMP = 60;
    std::uint8_t lptMargineDx = 0;
    std::uint8_t lptMargineBot = 45;
    std::uint8_t lptMargineTop = 30;
    std::string FontNoteName;
    std::uint8_t FontNoteSize = 0;
    bool InitNote2Pag = false;
    // [Schema]
    std::uint8_t MinSizeFont = 3;
    std::uint8_t bloccoSche_NrColonne = 2;
    std::uint8_t bloccoSche_NrRigheCT = 6;
    std::uint8_t bloccoSche_VersoCT = 0;
    std::uint8_t bloccoSche_LatoCT = 0;
    std::uint8_t bloccoSche_InizioTRO = 1;
    std::uint8_t bloccoSche_AggancioTRO = 1;
    bool bloccoSche_AnteprimaIstantanea = true;
    bool VersoAscensori = true;
    bool LeggiCardoTurbo = false;
    // [Distinta]
    bool CelleCostoVuote = false;
    // [Pianta]
    std::int32_t lptCT_MrgTop = 200;
    std::int32_t lptCT_MrgRiduciTop = 50;
    std::int32_t lptCT_MrgBot = 100;
    std::int32_t lptCT_MrgEstendiBot = 50;
    std::int32_t lptCT_MrgFuoriDx = 200;
    std::int32_t lptCT_MrgFuoriFondo = 500;
    bool lptCT_EstendiSx = false;
    bool lptCT_EstendiDx = false;
    double FattoreDXF_TextAltezza = 0.7;
    double FattoreDXF_TextLarghezza = 0.7;
    // The six ...TrasparentiDXF members hold the negation of their key: true means the
    // element is written opaque (filled) in DXF output. Without "TVL.INI" every key counts
    // as 1 (transparent), so all six are false.
    bool FigureTrasparentiDXF = false;
    bool CaldaieTrasparentiDXF = false;
    bool TerminaliTrasparentiDXF = false;
    bool CollettoriTrasparentiDXF = false;
    bool ValvoleTrasparentiDXF = false;
    bool LegendeTrasparentiDXF = false;
    std::int32_t ClrAndataDXF = 1;
    std::int32_t ClrRitornoDXF = 5;
    std::int32_t ClrRiquadroLegendeDXF = 9;
    std::int32_t ClrTestoTerminaliDXF = 2;
    std::int32_t ClrTestoLegendeDXF = 3;
    std::int32_t ClrTerminaliDXF = 6;
    std::int32_t ClrCollettoreDXF = 9;
    std::int32_t ClrCaldaiaDXF = 8;
    std::int32_t ClrValvoleDXF = 4;
    std::int32_t ClrAndata = 0x0000FF;
    std::int32_t ClrRitorno = 0xFFFF00;
    bool DisegnoDiagonaliVentil = true;
    bool DlgSetText = false;
    bool DlgSetRect = false;
    bool SganciaTesto = false;

private:
    void SpostaTvlIni();
    void LeggiImpostazioni(const std::string& percorso);
};
