/*
 * Computes the Kv a balancing valve needs to absorb a pressure drop at a given flow, then places a
 * Kv on the valve curves to get kind and setting.
 */
#include "calc/KvBilanciamento.h"

#include "calc/Calcolo2.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Vocabolario.h"

#include <cmath>

namespace {

constexpr double kDpMinimo = 0.0001;
// A required Kv below the threshold of a kind (index kind - 2) leaves it for the kind below.
constexpr std::array<double, 4> kSogliaDiscesa{0.0, 0.5, 1.0, 2.0};

double GiriPunto(int punto) {
    return 0.5 * (punto + 1);
}

} // namespace

double KvNecessario(double Portata, double Dp, double TMedia) {
    // Written as a negation so that a NaN drop also returns 0.
    if (!(Dp > kDpMinimo)) return 0.0;
    const double k = CorrezioneDensita(TMedia);
    if (!(k > 0)) return 0.0;
    return (Portata / 10) / std::sqrt(Dp / k);
}

double KvNecessario(double Portata, double Dp) {
    if (!(Dp > kDpMinimo)) return 0.0;
    double tm = 0.0;
    if (Impianto) {
        DatiImpianto& d = Impianto->DatiImpianto;
        // Side effect: the plant's stored TMedia is refreshed. Without a plant the mean
        // temperature is 0.
        d.TMedia = TemperaturaMedia(d.TMandata, d.SaltoTermico);
        tm = d.TMedia;
    }
    return KvNecessario(Portata, Dp, tm);
}

void PosizioneTaratura(std::uint8_t& Tipo, double& Giri, double Kv) {
    Giri = 0.0;
    if (Tipo < 2 || Tipo > 5) return;
    if (Kv > CurveValvolaBilanciamento[Tipo - 2].back()) {
        Giri = 4.0;
        return;
    }
    if (Kv < 0.01) return;
    while (Tipo > 2 && Kv < kSogliaDiscesa[Tipo - 2]) --Tipo;
    // Read after the descent, which may have changed Tipo: 5 with Kv 0.7 goes to 4, then 3, and
    // stops since 0.7 is not below 0.5.
    const auto& curva = CurveValvolaBilanciamento[Tipo - 2];
    int i = 0;
    while (i < 7 && curva[i] < Kv) ++i;
    Giri = i == 0 ? 0.5 : Interpola(GiriPunto(i - 1), GiriPunto(i), curva[i - 1], curva[i], Kv);
}
