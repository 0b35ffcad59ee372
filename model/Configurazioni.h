#pragma once
// The design defaults: the values new jobs, plants, manifolds, branches and pipe runs start
// from, kept in "TALVO.CFG" in DIR_ARCHIVI as a 4-byte head followed by the record.

#include "model/OpzioniPianta.h"
#include "platform/Bytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TDriveTvl;

// The 1,448-byte design-defaults record. Named fields are decoded from the image and written
// back onto it; every other byte (reserved bytes and the unnamed defaults of new manifolds,
// branches and the global data dialog) stays in Image as it was read.
struct DatiConfigurazioni {
    static constexpr std::size_t Size = 1448;

    std::uint8_t TipoImpianto = 0;
    std::uint8_t RaccordiRame = 0;
    std::string Comune;       // string[25]
    std::string Provincia;    // string[25]
    std::string TipoEdificio; // string[50]
    std::string Committente;  // string[50]
    std::string Via;          // string[50]
    std::string Localita;     // string[50]
    std::string LavoriDi;     // string[50]
    std::string Categoria;    // string[8]
    std::string Progettista;  // string[25]
    std::uint8_t SistemaUnita = 0;
    std::uint8_t TMandata = 0;
    std::uint8_t SaltoTermico = 0;
    double IndiceTubi = 0.0;
    char VersoAlimentazione = 0;   // 'A' from above, 'B' from below, 'O' horizontal
    char MaterialeDerivazioni = 0; // 'R' copper, 'P' polyethylene, 'M' multilayer
    std::uint8_t DiametroMinimo = 0;
    char TipoCollettore = 0; // 'A'..'I'
    double PrezzoManodopera = 0.0;
    std::uint8_t ManodoperaDistinta = 0;
    double MaggiorazioneDistinta = 0.0;
    std::uint8_t CostoTotaleGenerale = 0;
    std::array<std::string, 3> Note;          // string[100] each
    std::array<std::string, 2> Presentazione; // string[100] each
    std::uint8_t RaccordiPolietilene = 0;
    std::uint8_t DistintaPersonale = 0;
    std::uint8_t DoveSchemaImpianto = 0;
    std::uint8_t Bilanciamento = 0;
    char MaterialeTronco = 0;
    double LeqTronco = 0.0;
    double AltreLeqTronco = 0.0;
    std::string CodiceCorpo; // string[4]
    platform::Bytes OpzioniStampa2D{152};
    std::array<std::uint8_t, 4> RicalcoloLeqAttivo{};
    std::array<double, 4> RicalcoloLeqRisalite{};
    ::OpzioniPianta OpzioniPianta;

    // The image the record was read from; a new record starts from zeros.
    platform::Bytes Image{Size};

    static DatiConfigurazioni FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

class TCONFIGURAZIONI {
public:
    // Size of "TALVO.CFG": the head and the record.
    static constexpr std::size_t DimensioneFile = 4 + DatiConfigurazioni::Size;

    // Reads the settings of the global DriveTvl.
    TCONFIGURAZIONI();
    // With the setting Default on, builds the built-in record and writes the file; otherwise
    // loads the file. A file that is missing or of the wrong size is rebuilt from the built-in
    // values (a damaged one is first kept as "TALVO.CFG.bak"); a file that cannot be read
    // leaves the built-in values in memory and the file untouched; values out of the dialog's
    // limits take their built-in values. A write that fails leaves the built-in values in
    // memory and the program goes on. Each case is told through Avvisa.
    explicit TCONFIGURAZIONI(const TDriveTvl& drive);

    // Writes the head and the record.
    void Salva();
    // Sets every field with a built-in value to it; other bytes keep what the record holds.
    void Default();

    // Full path of the file.
    const std::string& Percorso() const { return percorso_; }

    std::uint32_t TestataCFG = 0;
    DatiConfigurazioni Dati;

    // Sets every value outside the limits the "Default" dialog enforces (plant type, flow
    // temperature, drop, pipe index, branch material and its minimum diameter, manifold type,
    // feed direction) to its built-in value; the names of the values replaced, in Italian.
    static std::vector<std::string> CorreggiValori(DatiConfigurazioni& dati);

private:
    void Carica();
    std::string percorso_;
};

// Choices and limits of the "Default" dialog, shared by the dialog and the tests.

// Limits of the fields, as the dialog's labels show them; both ends are accepted.
inline constexpr int TMandataMin = 5;
inline constexpr int TMandataMax = 90;
inline constexpr int SaltoTermicoMin = 4;
inline constexpr int SaltoTermicoMax = 30;
inline constexpr double IndiceTubiMin = -10.0;
inline constexpr double IndiceTubiMax = 6.0;

// The temperatures are stored rounded to integers: these check the rounded value. A design
// temperature drop of 0 would later divide a flow, so it is refused with the rest.
bool TMandataValida(double valore);
bool SaltoTermicoValido(double valore);
bool IndiceTubiValido(double valore);

// Combo "talvo" / "monotubo": item index = TipoImpianto.
const std::vector<std::string>& VociTipoImpianto();

// Radio group "Materiale tubo derivazione": 0 'R', 1 'P', 2 'M'.
const std::vector<std::string>& VociMaterialeDerivazioni();
int IndiceMaterialeDerivazioni(char materiale); // 'M' 2, 'P' 1, anything else 0
char MaterialeDerivazioniDaIndice(int indice);  // 1 'P', 2 'M', anything else 'R'

// The minimum diameters offered for a material index: copper 8, 10, 12; polyethylene 8, 10;
// multilayer 10, 12.
const std::vector<std::uint8_t>& DiametriMateriale(int indiceMateriale);
// The list item to select for a stored diameter; always an item of the material's list
// (polyethylene 12 selects 10, the largest it has).
int IndiceDiametro(int indiceMateriale, std::uint8_t diametro);
// The diameter of a list item; an index outside the list takes the nearest end.
std::uint8_t DiametroDaIndice(int indiceMateriale, int indice);

// Radio group "Verso alimentazione": 'A' 0, 'B' 1, anything else 2; back 0 'A', 1 'B', else 'O'.
const std::vector<std::string>& VociVersoAlimentazione();
int IndiceVersoAlimentazione(char verso);
char VersoAlimentazioneDaIndice(int indice);

// "Tipo collettore:": nine items, letters 'A'..'I'. A stored letter outside them selects the
// nearest end, so the dialog never stores a letter that is not a manifold type.
inline constexpr int NumeroTipiCollettore = 9;
int IndiceTipoCollettore(char tipo);
char TipoCollettoreDaIndice(int indice);
