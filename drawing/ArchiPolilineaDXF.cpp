// The arcs of a DXF 2D polyline's sides, as vertices on them.

#include "ArchiPolilineaDXF.h"

#include <cmath>
#include <numbers>

namespace {

// The largest angle one chord may span: 1 - cos(a / 2) is the chord's distance from the arc
// over the radius.
const double kPassoFine = 2 * std::acos(1 - ArchiPolilineaDXF::kScartoRelativo);
const double kPassoGrezzo = std::numbers::pi / 8;

} // namespace

void ArchiPolilineaDXF::Inizia(const EstrusioneDXF& normale, bool conArchi) {
    normale_ = normale;
    conArchi_ = conArchi;
    haVertice_ = false;
    bulge_ = 0;
    verticiPolilinea_ = 0;
}

const std::vector<PuntoDXF>& ArchiPolilineaDXF::Vertice(const PuntoDXF& p, double bulge) {
    punti_.clear();
    if (!haVertice_) {
        haVertice_ = true;
        primo_ = p;
    } else if (bulge_ != 0) {
        Arco(ultimo_, p);
    }
    ultimo_ = p;
    bulge_ = conArchi_ ? bulge : 0;
    verticiPolilinea_ += punti_.size() + 1;
    return punti_;
}

const std::vector<PuntoDXF>& ArchiPolilineaDXF::Chiusura() {
    punti_.clear();
    if (haVertice_ && bulge_ != 0) Arco(ultimo_, primo_);
    return punti_;
}

void ArchiPolilineaDXF::Arco(const PuntoDXF& a, const PuntoDXF& b) {
    // Room for the points and the vertex that ends the side.
    const auto entra = [&] { return verticiPolilinea_ + punti_.size() + 1 <= kVerticiPolilinea; };
    if (aggiunti_ < puntiFini_) {
        PuntiArco(a, b, bulge_, normale_, kPassoFine, punti_);
        if (entra()) {
            aggiunti_ += punti_.size();
            return;
        }
        punti_.clear();
    }
    ++approssimati_;
    if (aggiunti_ >= puntiFini_ + puntiGrezzi_) return;
    PuntiArco(a, b, bulge_, normale_, kPassoGrezzo, punti_);
    if (!entra()) punti_.clear();
    aggiunti_ += punti_.size();
}

void ArchiPolilineaDXF::PuntiArco(const PuntoDXF& a, const PuntoDXF& b, double bulge,
                                  const EstrusioneDXF& n, double passo,
                                  std::vector<PuntoDXF>& punti) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, dz = b.Z - a.Z;
    const double corda = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(corda > 0) || bulge == 0 || !std::isfinite(bulge)) return;
    const double angolo = 4 * std::atan(bulge); // counterclockwise about n when positive
    const int passi = static_cast<int>(std::ceil(std::fabs(angolo) / passo));
    if (passi < 2) return;
    // In the chord's frame: origin at its midpoint, u along it, w = n x u to its left. The
    // centre lies on w at h (1 - bulge^2) / (2 bulge), h half the chord.
    const double ux = dx / corda, uy = dy / corda, uz = dz / corda;
    const double wx = n.Y * uz - n.Z * uy, wy = n.Z * ux - n.X * uz, wz = n.X * uy - n.Y * ux;
    const double h = corda / 2;
    const double yc = h * (1 - bulge * bulge) / (2 * bulge);
    const double raggio = h * (1 + bulge * bulge) / (2 * std::fabs(bulge));
    const double inizio = std::atan2(-yc, -h);
    const double mx = (a.X + b.X) / 2, my = (a.Y + b.Y) / 2, mz = (a.Z + b.Z) / 2;
    for (int k = 1; k < passi; ++k) {
        const double f = inizio + angolo * k / passi;
        const double u = raggio * std::cos(f), w = yc + raggio * std::sin(f);
        punti.push_back({mx + u * ux + w * wx, my + u * uy + w * wy, mz + u * uz + w * wz});
    }
}
