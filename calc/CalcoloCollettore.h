#pragma once
// The manifold-level steps that the standard and the ring manifold calculations share: the
// fluid values of the plant, the flow limit of the manifold types with the change to the next
// size, and the pipe from the schematic node to the manifold with its valves. Each step writes
// its lines to the calculation log while the log is on; the results never depend on it.
//
// Units: flows l/h, pressure drops mm of water column, lengths m, diameters mm, °C.

#include <cstdint>
#include <string>
#include <string_view>

struct DatiImpianto;
struct TestataCollettore;
struct DerivazioneCollettore;
struct DerivazioneAnello;
class TC_CALCOLO2;
class TC_CORPO_CS;

// Manifold codes of these steps.
inline constexpr std::int16_t ErrorePortataCollettore = 1200; // flow above the type's limit
// The plant's design temperature drop is not above 0: no flow can be derived from a load.
inline constexpr std::int16_t ErroreSaltoTermico = 1460;

// Water properties of the calculation: the specific heat in kJ/(kg K) and the density and
// viscosity factors, both 1.
inline constexpr double CaloreSpecifico = 4.186816;
inline constexpr double Densita = 1.0;
inline constexpr double Viscosita = 1.0;

// The plant values of one manifold calculation and the factors derived from them.
struct ValoriCalcolo {
    double TM = 0.0;      // flow temperature
    double DT = 0.0;      // design temperature drop
    double TMEDIA = 0.0;  // mean water temperature
    double IT = 0.0;      // pipe choice index
    std::uint8_t DI_CT{}; // smallest branch inner diameter, mm
    char Materiale = 0;   // branch pipe material letter: 'R', 'P' or 'M'
    double KTUBO = 0.0;   // pipe factor of the current material of Calcolo2
    double COR = 0.0;     // friction correction (1 with the factors above)
    double MM = 0.0;      // pipe-friction factor of the branch pipes
    double KOR = 0.0;     // valve (density) correction
};

// The plant values: writes the fluid block to the log, makes the plant's branch material
// current in calcolo2 ('R', 'P', 'M'; any other letter leaves the current one), writes the
// mean temperature into the plant record and derives COR, MM and KOR.
ValoriCalcolo CalcolaValoriCalcolo(DatiImpianto& impianto, TC_CALCOLO2& calcolo2);

// The emitter kind letter of an emitter code, upper-cased: 'E' sectional radiator, 'P' panel
// radiator, 'V' fan coil; '\0' for an empty code.
char LetteraCorpo(std::string_view codice);

// Loads the emitter data of a branch (or ring branch) from the archive by the kind letter of
// its code, which Esiste upper-cases in the branch: Qn for every kind; sectional radiators
// kind 0, section thickness, exponent and connection length; panel radiators kind 1, panel
// length as the emitter length, exponent and connection length; fan coils kind 2, Kv and
// cooling power. false, with nothing loaded, when the code names no archive record.
bool CaricaCorpoScaldante(TC_CORPO_CS& archivio, DerivazioneCollettore& d);
bool CaricaCorpoScaldante(TC_CORPO_CS& archivio, DerivazioneAnello& d);

// Flow limit of a manifold type at the pipe choice index IT: 930 for A, C, H; 1780 for B, D,
// E, I; 3300 for F; each × (1 - 0.1 × IT); 0 for G and any other letter.
double PortataMaxCollettore(char tipo, double IT);

// Whether a manifold's code (standard or ring) stopped its calculation before it sized the
// branches or rings: a missing emitter, the configuration, the Dpi, the temperature drop. The
// results its records hold are then those of an earlier calculation, not of the data shown.
bool CalcoloFermatoPrimaDeiRisultati(std::int16_t codice);

// The flow-limit check of the header's flow against its type. Types B, D, F, I: a flow above
// the limit gives code ErrorePortataCollettore and flow 0. Types A, C, E, H: a flow above the
// limit moves the type to the next size (B, D, F, I) when that carries it, else fails as
// above. G and other letters have no limit. A flow equal to a limit passes. code is left as
// it is when the check passes.
void VerificaPortataCollettore(TestataCollettore& testata, double IT, std::int16_t& code);

// The node pipe of a manifold whose flow is above 0: sizes its inner diameter (a diameter
// the user fixed stays unless the sizing gives a larger one), then DPTO_NODO := pipe drop over
// the stored length + 4 m, + node-valve drop × KOR (none for the codes 0 and 70), + the
// drop of the additional Kv, + DPI. code takes the sizing's error code: false, with code
// TC_CALCOLO2::ErroreTuboInsufficiente and the node drop left as it was, when no node pipe of
// the material carries the flow. With automatic balancing only the zone valve counts.
bool CalcolaTuboNodo(TestataCollettore& testata, const ValoriCalcolo& valori, bool bilanciamento,
                     TC_CALCOLO2& calcolo2, std::int16_t& code);

// Log blocks of the manifold: the header (numero is the manifold number shown), and the
// manifold's power and flow after its branches or rings.
void ScriviTestataCollettore(const TestataCollettore& testata, const ValoriCalcolo& valori,
                             std::uint16_t numero);
void ScriviTotaliCollettore(const TestataCollettore& testata);

// Whether the calculation log is on, and one line for it.
bool ParzialiAttivi();
void ScriviParziale(std::string_view riga);
// A real in the log's exponent notation: a blank or '-', one digit, '.', one digit, 'E', the
// exponent's sign and four digits (70 gives " 7.0E+0001").
std::string LogEsponente(double x);
