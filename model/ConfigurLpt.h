#pragma once
// The print configuration: page margins, the page header and footer of new jobs, the print
// menu's choices, the print options, ten report fonts and the frame and table lines. It is
// kept in "TALVO.PRN" in DIR_ARCHIVI as three consecutive blocks, 5,001 bytes in all.
//
// Each block decodes its named fields from its image and writes them back onto it; bytes
// without a name here (reserved bytes and values only later report writers interpret) stay in
// the image as they were read.

#include "platform/Bytes.h"

#include <array>
#include <cstdint>
#include <string>

class TDriveTvl;

// A report font (268 bytes).
struct FontStampa {
    static constexpr std::size_t Size = 268;

    std::string Nome;            // string[255]
    std::int32_t Dimensione = 0; // points
    std::int32_t Colore = 0;
    std::uint8_t Grassetto = 0;
    std::uint8_t Corsivo = 0;
    std::uint8_t Sottolineato = 0;
    std::uint8_t Barrato = 0;

    platform::Bytes Image{Size};

    static FontStampa FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// Block 1 (880 bytes): general print data and the print menu's last choices.
struct DatiStampaGenerali {
    static constexpr std::size_t Size = 880;

    std::string NomeImpostazione; // string[255]
    std::int32_t MargineSx = 0;
    std::int32_t MargineTop = 0;
    std::int32_t MargineBot = 0;
    std::int32_t MargineDx = 0;
    std::string Intestazione; // string[255], page header of new jobs
    std::string PiePagina;    // string[255], page footer of new jobs
    std::int32_t Uscita = 0;  // 0 printer, 1 RTF file, 2 preview
    std::uint8_t PresentazioneNote = 0;
    std::uint8_t TuttiImpianti = 0;
    std::uint8_t RiepilogoImpianto = 0;
    std::uint8_t CollettoriDerivazioni = 0;
    std::uint8_t DistintaMateriali = 0;
    std::uint8_t MaterialiSingoloCollettore = 0;
    std::uint8_t DistintaGlobale = 0;
    std::uint8_t Schema2DPerCollettore = 0;
    std::uint8_t Schema2DPerTavola = 0;
    std::uint16_t CollettoriDaStampare = 0; // 0 all, 1 only the current one
    std::uint8_t ElencoMateriali = 0;
    // Bill report column positions, at offsets 816, 824, 840, 848, 856, 864.
    std::array<double, 6> ColonneDistinta{};
    std::uint8_t ColonnaNumeroRiga = 0;
    std::uint8_t ColonnaCodice = 0;
    std::uint8_t ColonnaCostoUnitario = 0;
    std::uint8_t ColonnaCostoTotale = 0;
    std::uint8_t OrientamentoDistinta = 0; // 0 portrait, 1 landscape

    platform::Bytes Image{Size};

    static DatiStampaGenerali FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// Block 2 (848 bytes): the values of the print options dialog.
struct DatiOpzioniStampa {
    static constexpr std::size_t Size = 848;

    std::uint8_t Tutto = 0;
    std::uint8_t Pagine = 0;
    std::uint8_t UsaColori = 0;
    std::uint8_t FascicolaPagine = 0;
    std::uint8_t NumerazionePagine = 0;
    std::uint8_t CorniceEsterna = 0;
    std::uint8_t Bozza = 0;
    std::uint8_t Intestazione = 0;
    std::uint8_t EtichettaProgetto = 0;
    std::uint8_t Logo = 0;
    std::int32_t NumeroInizialePagina = 0;
    std::int32_t NumeroCopie = 0;
    std::int32_t DaPagina = 0;
    std::int32_t APagina = 0;
    std::int32_t Retinatura = 0; // percent
    std::int32_t AltezzaIntestazione = 0;
    std::string TestoEtichettaProgetto; // string[255]
    std::string FileLogo;               // string[255]
    std::uint8_t AdattaLogo = 0;
    double LogoX1 = 0.0;
    double LogoY1 = 0.0;
    double LogoX2 = 0.0;
    double LogoY2 = 0.0;
    std::int32_t SpessoreCorniceEsterna = 0;
    std::int32_t SpessoreCorniceInterna = 0;
    std::int32_t SpessoreTabella = 0;
    std::uint8_t ImmagineSfondo = 0; // the background picture is printed
    std::string FileSfondo;          // string[255], background picture

    platform::Bytes Image{Size};

    static DatiOpzioniStampa FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// Block 3 (3,273 bytes): logo position, report fonts, frame and table lines.
struct DatiFontLinee {
    static constexpr std::size_t Size = 3273;
    static constexpr std::size_t NumeroFont = 10;

    // Font slots.
    static constexpr std::size_t FontTitoli = 0;
    static constexpr std::size_t FontSottotitoli1 = 1;
    static constexpr std::size_t FontSottotitoli2 = 2;
    static constexpr std::size_t FontContenuto = 3;
    static constexpr std::size_t FontIntestazione = 4;
    static constexpr std::size_t FontPiePagina = 5;
    static constexpr std::size_t FontNodiSchema = 8;

    std::int32_t PosizioneLogo = 0; // right, left, centre, custom
    std::array<FontStampa, NumeroFont> Font;
    std::int32_t ColoreCorniceEsterna = 0;
    std::int32_t ColoreCorniceInterna = 0;
    std::int32_t ColoreTabella = 0;
    std::string FileLogo;       // string[255], the footer logo
    std::uint8_t ScalaLogo = 0; // footer logo pixels to device dots
    std::int32_t ColorePennelloIntestazione = 0;
    std::uint8_t StilePennelloIntestazione = 0; // 0 solid, 1 clear
    std::int32_t ColorePennelloCornice = 0;
    std::uint8_t StilePennelloCornice = 0;
    std::string CartellaImmagini; // string[255]
    std::int32_t TipoCornice = 0; // 1 rectangle, 2 one line above the footer band
    // Background picture behind the page (not 0) or over it (0): the low byte of an int32,
    // whose other bytes stay in the image.
    std::uint8_t SfondoDietro = 0;
    // Banding of bill and listing rows: mode 0 none, 1 the odd rows shaded by RetinoBande
    // (percent), 2 odd and even rows filled with their colours.
    std::uint8_t ModoBande = 0;
    std::int32_t ColoreBandeDispari = 0;
    std::int32_t ColoreBandePari = 0;
    std::uint8_t RetinoBande = 0;

    platform::Bytes Image{Size};

    static DatiFontLinee FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

class TCONFIGURLPT {
public:
    static constexpr std::size_t DimensioneFile =
        DatiStampaGenerali::Size + DatiOpzioniStampa::Size + DatiFontLinee::Size;

    // Reads the settings of the global DriveTvl.
    TCONFIGURLPT();
    // With the setting Default on, builds the built-in blocks and writes the file; otherwise
    // loads the file (a missing, damaged or unreadable file is handled as for "TALVO.CFG").
    // Then the right, bottom and top margins take the settings lptMargineDx, lptMargineBot and
    // lptMargineTop, in memory only.
    explicit TCONFIGURLPT(const TDriveTvl& drive);

    // Writes the three blocks.
    void Salva();
    // Sets every field with a built-in value to it, then writes the file.
    void Default();

    const std::string& Percorso() const { return percorso_; }

    DatiStampaGenerali StampaGenerali;
    DatiOpzioniStampa OpzioniStampa;
    DatiFontLinee FontLinee;

private:
    void ImpostaDefault();
    void Carica();
    std::string percorso_;
};
