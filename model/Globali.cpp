/*
 * Defines the shared object pointers, the current selection and the display factors, and switches
 * those factors between unit systems.
 */
#include "model/Globali.h"

TDriveTvl* DriveTvl = nullptr;
TCONFIGURAZIONI* Configurazioni = nullptr;
TCONFIGURLPT* ConfigurLpt = nullptr;
TParziali* LogParziali = nullptr;
TC_MATTORB* MatTorb = nullptr;
TC_CALCOLO2* Calcolo2 = nullptr;
TC_Collettore* Collettore = nullptr;
TC_ColAnello* ColAnello = nullptr;
TC_Edificio* Edificio = nullptr;
TC_TRONCHI* Tronchi = nullptr;
TC_IMPIANTO* Impianto = nullptr;
T_LAVAGNA* LavagnaMateriali = nullptr;
TC_CORPO_CS* CorpoCS = nullptr;
TC_ALTROMAT* AltroMat = nullptr;
TC_SCHEMA* Schema = nullptr;
T_DISTINTA* DistintaCorrente = nullptr;
TC_RANDOM_FILE* FileDisegni = nullptr;

std::uint16_t ImpiantoCorrente = 0;
std::uint16_t CollettoreCorrente = 0;
std::uint8_t DerivazioneCorrente = 0;
std::uint8_t AnelloCorrente = 0;

// Two of these are divisors, so ImpostaFattoriUnita must run before any pressure or head is shown.
double FattorePotenza = 0.0;
double FattorePressione = 0.0;
double FattorePrevalenza = 0.0;

void ImpostaFattoriUnita(std::uint8_t sistemaUnita) {
    if (sistemaUnita == 0) {
        // 1000 W is shown as about 859.85 kcal/h.
        FattorePotenza = 0.85984523;
        FattorePressione = 1.0;
        FattorePrevalenza = 1.0;
    } else {
        FattorePotenza = 1.0;
        FattorePressione = MmCaPerKPa;
        // The ratio of MmCaPerKPa in metres: a head of 1.01972 m gives 10 kPa.
        FattorePrevalenza = 0.101972;
    }
}
