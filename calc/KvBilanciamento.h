#pragma once
// Balancing valves of the manifold circuits: the Kv a circuit's valve needs to take up its
// excess pressure, and the presetting in turns of the handwheel for that Kv, from the curves
// of the valve kinds 2..5. Kinds by manifold type: A, C, H 3; F 5; G none (0); others 4.

#include <array>
#include <cstdint>

// Kv at 0.5, 1.0, ..., 4.0 turns for the kinds 2..5 (row kind - 2).
inline constexpr std::array<std::array<double, 8>, 4> CurveValvolaBilanciamento{{
    {0.127, 0.212, 0.314, 0.571, 0.877, 1.38, 1.98, 2.52},
    {0.511, 0.757, 1.19, 1.9, 2.8, 3.87, 4.75, 5.7},
    {0.6, 1.03, 2.1, 3.62, 5.3, 6.9, 8.0, 8.7},
    {1.14, 1.9, 3.1, 4.66, 7.1, 9.5, 11.8, 14.2},
}};

// Kv that lets Portata (l/h) through with the drop Dp (mm of water column) at the mean water
// temperature TMedia: (Portata / 10) / sqrt(Dp / K), K = CorrezioneDensita(TMedia). 0 when
// Dp ≤ 0.0001, or when K is 0 (no water temperature gives that).
double KvNecessario(double Portata, double Dp, double TMedia);
// The same at the current plant's temperatures: when Dp > 0.0001 the plant's TMedia first
// becomes TemperaturaMedia(TMandata, SaltoTermico) (0 °C with no current plant).
double KvNecessario(double Portata, double Dp);

// Presetting in turns (0.5..4.0) for the required Kv on a valve of kind Tipo. Giri := 0 for a
// kind outside 2..5 or a Kv below 0.01; 4.0 (fully open) for a Kv above the kind's largest.
// A small Kv steps the kind down (kind 5 below 2.0, kind 4 below 1.0, kind 3 below 0.5);
// then the turns are interpolated on the kind's curve, 0.5 at or below its first point.
void PosizioneTaratura(std::uint8_t& Tipo, double& Giri, double Kv);
