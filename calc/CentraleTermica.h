#pragma once
// The boiler room of the current plant (global Impianto with its schematic in the global
// Schema): totals of power, flow and water over every manifold, the net power, the main pipe
// from the generator to the first node (inner diameter, water, pressure drop), the total water
// content, the closed expansion vessel, the check of the safety valve's set pressure against
// the standard vessel and the valve models on offer, and the pump's flow and head. Results go
// into the plant record in memory; the network calculation stores it.
//
// The two safety-valve boxes go through platform::Messaggi.
#include <cstdint>
#include <string>

struct DatiImpianto;
class TC_IMPIANTO;
class TC_SCHEMA_BASE;

// Codes left in CodiceErrore (99 comes from the pipe sizing).
inline constexpr std::uint16_t ErroreCentraleLeq = 160;        // main-pipe Leq below 0
inline constexpr std::uint16_t ErroreCentraleAltezza = 161;    // P - H/10 not above 0
inline constexpr std::uint16_t ErroreCentralePressione = 162;  // P not above 0
inline constexpr std::uint16_t ErroreCentralePortata = 163;    // total flow below 0
inline constexpr std::uint16_t ErroreCentraleUltPortata = 164; // further flow below 0
inline constexpr std::uint16_t ErroreValvolaSicurezzaTaratura = 180;
inline constexpr std::uint16_t ErroreValvolaSicurezzaModello = 181;

// Stamp limits of the standard vessels, bar: classes 6 and 7, and every other class.
inline constexpr double BolloVasoPiccolo = 3.5;
inline constexpr double BolloVaso = 5.4;

// The boiler-room calculation of the global Impianto over the global Schema. Always 0;
// errors stay in CodiceErrore. Totali is cleared when the calculation reaches its end.
std::int16_t CalcolaCentrale(bool& Totali);

// Totals over the standard or the ring manifolds of the schematic; both set the plant's
// AcquaTronchi, the water of the pipe runs.
void SommaCollettori(TC_IMPIANTO& impianto, const TC_SCHEMA_BASE& schema, double& Potenza,
                     double& Portata, double& AcquaCorpi, double& AcquaTubi);
void SommaAnelli(TC_IMPIANTO& impianto, const TC_SCHEMA_BASE& schema, double& Potenza,
                 double& Portata, double& AcquaCorpi, double& AcquaTubi);

// (PotCollettori + UltFabbisogni) raised by Aumento per cent.
double PotenzaNetta(const DatiImpianto& d);
// Increase of the specific volume of water from 4 °C to T.
double VariazioneVolume(double T);
// Volume of the closed expansion vessel, l; 0 with code 162 (P ≤ 0) or 161 (P - H/10 ≤ 0).
double VolumeVaso(DatiImpianto& d);
// Class of the vessel that decides the stamp limit: volumes above 300 l are split into
// vessels of 300 l and the rest, which counts (class 13 when there is no rest).
std::uint8_t ClasseVasoVerifica(double VolVaso);
// Checks the set pressure against the vessel's stamp limit and the valve models; may show a
// box and set 180 or 181.
void VerificaValvolaSicurezza(DatiImpianto& d);
// The texts of the two boxes.
std::string MessaggioTaraturaValvola(double pressione);
std::string MessaggioValvolaNonDisponibile();
// PortataComplessiva + UltPortata, l/h.
double PortataPompa(const DatiImpianto& d);
// DpColSfav + DpPrincipale + UltPerdite, mm of water column.
double PrevalenzaPompa(const DatiImpianto& d);
// AcquaCaldaia of the boiler code, then boiler + pipes + emitters + further + pipe runs.
double ContenutoAcqua(TC_IMPIANTO& impianto);
