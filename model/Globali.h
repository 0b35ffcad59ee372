#pragma once
// The process-wide model objects, the selection variables and the unit-system display
// factors.
//
// CreaOggettiGlobali creates the long-lived objects in a fixed order, each reading what it
// needs from those before it; LiberaOggettiGlobali destroys them in the reverse order, so a
// destructor may still use every object created before its own. Each reference is null
// before start-up and after shut-down.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TDriveTvl;
class TCONFIGURAZIONI;
class TCONFIGURLPT;
class TParziali;
class TC_MATTORB;
class TC_CALCOLO2;
class TC_Collettore;
class TC_ColAnello;
class TC_Edificio;
class TC_TRONCHI;
class TC_IMPIANTO;
class T_LAVAGNA;
class TC_CORPO_CS;
class TC_ALTROMAT;
class T_DISTINTA;
class TC_SCHEMA;
class TC_RANDOM_FILE;

extern TDriveTvl* DriveTvl;
extern TCONFIGURAZIONI* Configurazioni;
extern TCONFIGURLPT* ConfigurLpt;
extern TParziali* LogParziali;
extern TC_MATTORB* MatTorb;
extern TC_CALCOLO2* Calcolo2;
extern TC_Collettore* Collettore;
extern TC_ColAnello* ColAnello;
extern TC_Edificio* Edificio;
extern TC_TRONCHI* Tronchi;
extern TC_IMPIANTO* Impianto;
// The shared blackboard.
extern T_LAVAGNA* LavagnaMateriali;
extern TC_CORPO_CS* CorpoCS;
extern TC_ALTROMAT* AltroMat;
// The working window's schematic.
extern TC_SCHEMA* Schema;
// The bill open in the bill editor, null while none is open; the editor owns it.
extern T_DISTINTA* DistintaCorrente;
// The open job's block store of element and sheet drawings, null except while an operation
// that reads or writes the stored drawings has it open (see FileDisegniAperto).
extern TC_RANDOM_FILE* FileDisegni;

// Selection: current plant (from 1), manifold, branch and ring; 0 at program start.
extern std::uint16_t ImpiantoCorrente;
extern std::uint16_t CollettoreCorrente;
extern std::uint8_t DerivazioneCorrente;
extern std::uint8_t AnelloCorrente;

// Puts the current branch and ring back when it goes out of scope: work that reads manifolds
// of its own moves them, and must leave the working window's selection as it found it.
class SelezioneCollettoriSalvata {
public:
    SelezioneCollettoriSalvata() : derivazione_(DerivazioneCorrente), anello_(AnelloCorrente) {}
    ~SelezioneCollettoriSalvata() {
        DerivazioneCorrente = derivazione_;
        AnelloCorrente = anello_;
    }
    SelezioneCollettoriSalvata(const SelezioneCollettoriSalvata&) = delete;
    SelezioneCollettoriSalvata& operator=(const SelezioneCollettoriSalvata&) = delete;

private:
    std::uint8_t derivazione_;
    std::uint8_t anello_;
};

// Puts a working-window manifold object (standard or ring), the current manifold number and the
// current branch and ring back when it goes out of scope, also after an error.
template <class T> class CollettoreFinestraSalvato {
public:
    explicit CollettoreFinestraSalvato(T& oggetto)
        : oggetto_(oggetto), copia_(oggetto), numero_(CollettoreCorrente) {}
    ~CollettoreFinestraSalvato() {
        oggetto_ = copia_;
        CollettoreCorrente = numero_;
    }
    CollettoreFinestraSalvato(const CollettoreFinestraSalvato&) = delete;
    CollettoreFinestraSalvato& operator=(const CollettoreFinestraSalvato&) = delete;

private:
    SelezioneCollettoriSalvata selezione_;
    T& oggetto_;
    T copia_;
    std::uint16_t numero_;
};

// Puts the current plant and manifold back too, for work that loads plants of its own.
class SelezioneCorrenteSalvata {
public:
    SelezioneCorrenteSalvata() : impianto_(ImpiantoCorrente), collettore_(CollettoreCorrente) {}
    ~SelezioneCorrenteSalvata() {
        ImpiantoCorrente = impianto_;
        CollettoreCorrente = collettore_;
    }
    SelezioneCorrenteSalvata(const SelezioneCorrenteSalvata&) = delete;
    SelezioneCorrenteSalvata& operator=(const SelezioneCorrenteSalvata&) = delete;

private:
    std::uint16_t impianto_;
    std::uint16_t collettore_;
    SelezioneCollettoriSalvata collettori_;
};

// Display factors of the unit system; 0 at program start. Powers (W) are multiplied by
// FattorePotenza; pressure drops (mm of water) are divided by FattorePressione and pump heads
// (m of water) by FattorePrevalenza.
extern double FattorePotenza;
extern double FattorePressione;
extern double FattorePrevalenza;
// mm of water in one kPa: FattorePressione in SI units.
inline constexpr double MmCaPerKPa = 101.972;

// Sets the three factors for a unit system: 0 technical units (kcal/h, mm c.a.), any other
// value SI (W, kPa).
void ImpostaFattoriUnita(std::uint8_t sistemaUnita);

// The two procedures are built above every core library (app/OggettiGlobali.cpp), since the
// objects of the calculation and the catalogue take their places in the same order.

// Creates the global objects, reading the directories next to the running executable, or next
// to the given directory as if the executable lay there. A constructor that fails leaves the
// objects created before it in place; LiberaOggettiGlobali frees them.
void CreaOggettiGlobali();
void CreaOggettiGlobali(std::string_view cartellaEseguibile);

// Destroys the global objects that exist, in the reverse order of creation.
void LiberaOggettiGlobali();

// Observer of creation and destruction: the name of the reference and true when the object
// was just created, false when it was just destroyed. Empty: no observer.
using TracciaOggettiGlobali = std::function<void(std::string_view nome, bool creato)>;
void ImpostaTracciaOggettiGlobali(TracciaOggettiGlobali traccia);
