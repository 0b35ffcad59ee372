#include "DoppiaLinea.h"

#include "platform/Numbers.h"

#include <cmath>

namespace {

constexpr double kVerticale = 99999.0;
constexpr double kStessoPunto = 1e-6;

double Arrotonda4(double v) {
    return static_cast<double>(platform::Round(v / 0.0001)) * 0.0001;
}

bool Coincide(const TContornoRec& r, const PuntoReale& p) {
    return std::abs(r.X - p.x) < kStessoPunto && std::abs(r.Y - p.y) < kStessoPunto;
}

// Appends p unless it coincides with the last kept point.
void Aggiungi(std::vector<TContornoRec>& lista, const PuntoReale& p) {
    if (!lista.empty() && Coincide(lista.back(), p)) return;
    TContornoRec r;
    r.X = p.x;
    r.Y = p.y;
    lista.push_back(r);
}

// The two offset points at distance h on the perpendicular through the record's point, for a
// segment of the record's kind and slopes.
void Scosta(TContornoRec& r, double h) {
    switch (r.Tipo) {
    case TipoSegmento::Verticale:
        r.A = {r.X + h, r.Y};
        r.B = {r.X - h, r.Y};
        break;
    case TipoSegmento::Orizzontale:
        r.A = {r.X, r.Y - h};
        r.B = {r.X, r.Y + h};
        break;
    default: {
        const double p = r.PendenzaPerpendicolare;
        const double e = p * p + 1;
        const double b = -(2 * p * p * r.X + 2 * r.X);
        const double c = 4 * e * (r.X * r.X + r.X * r.X * p * p - h * h);
        const double s = b * b > c ? std::sqrt(b * b - c) : 0.0;
        r.A.x = (s - b) / (2 * e);
        r.A.y = r.Y + p * (r.A.x - r.X);
        r.B.x = (-b - s) / (2 * e);
        r.B.y = r.Y + p * (r.B.x - r.X);
        break;
    }
    }
}

void Segmento(TContornoRec& p, const TContornoRec& q) {
    if (p.X == q.X) {
        p.Tipo = TipoSegmento::Verticale;
        p.Pendenza = kVerticale;
        p.PendenzaPerpendicolare = 0;
    } else if (p.Y == q.Y) {
        p.Tipo = TipoSegmento::Orizzontale;
        p.Pendenza = 0;
        p.PendenzaPerpendicolare = kVerticale;
    } else {
        p.Tipo = TipoSegmento::Obliquo;
        p.Pendenza = (q.Y - p.Y) / (q.X - p.X);
        p.PendenzaPerpendicolare = -1 / p.Pendenza;
    }
}

// Where the line of slope v through a meets the line of slope w through b (y on the first).
PuntoReale Incrocio(const PuntoReale& a, double v, const PuntoReale& b, double w) {
    const double x = (a.y - b.y + w * b.x - v * a.x) / (w - v);
    return {x, a.y + v * (x - a.x)};
}

void Angoli(const TContornoRec& p, TContornoRec& q) {
    const double v = p.Pendenza;
    const double w = q.Pendenza;
    const bool pVert = p.Tipo == TipoSegmento::Verticale;
    const bool qVert = q.Tipo == TipoSegmento::Verticale;
    if (v != w && !pVert && !qVert) {
        q.Angoli[0] = Incrocio(p.A, v, q.A, w);
        q.Angoli[1] = Incrocio(p.A, v, q.B, w);
        q.Angoli[2] = Incrocio(p.B, v, q.B, w);
        q.Angoli[3] = Incrocio(p.B, v, q.A, w);
    } else if (qVert && !pVert) {
        q.Angoli[0] = {q.A.x, p.A.y + v * (q.A.x - p.A.x)};
        q.Angoli[1] = {q.B.x, p.A.y + v * (q.B.x - p.A.x)};
        q.Angoli[2] = {q.B.x, p.B.y + v * (q.B.x - p.B.x)};
        q.Angoli[3] = {q.A.x, p.B.y + v * (q.A.x - p.B.x)};
    } else if (pVert && !qVert) {
        q.Angoli[0] = {p.A.x, q.A.y + w * (p.A.x - q.A.x)};
        q.Angoli[1] = {p.A.x, q.B.y + w * (p.A.x - q.B.x)};
        q.Angoli[2] = {p.B.x, q.B.y + w * (p.B.x - q.B.x)};
        q.Angoli[3] = {p.B.x, q.A.y + w * (p.B.x - q.A.x)};
    } else {
        q.Angoli[0] = q.Angoli[1] = q.A;
        q.Angoli[2] = q.Angoli[3] = q.B;
    }
}

// Whether the outlines keep their sides at q (corners 1 and 3) or cross (corners 2 and 4),
// from the directions of the segments p-q and q-r.
bool Diritto(const TContornoRec& p, const TContornoRec& q, const TContornoRec& r) {
    const double x1 = p.X, y1 = p.Y, x2 = q.X, y2 = q.Y, x3 = r.X, y3 = r.Y;
    const double m1 = p.Pendenza, m2 = q.Pendenza;
    const bool pVert = p.Tipo == TipoSegmento::Verticale;
    const bool qVert = q.Tipo == TipoSegmento::Verticale;
    if (m1 >= 0 && m2 >= 0 && (m1 <= m2 || qVert)) {
        const bool avanti = x3 > x2 || (x3 == x2 && y3 > y2);
        return x1 < x2 ? avanti : !avanti;
    }
    if (m1 >= 0 && m2 >= 0) {
        if (x1 < x2) return x3 >= x2;
        if (x3 >= x2 && y1 >= y2) return false;
        if ((y1 <= y2 && x3 >= x1) || !pVert) return true;
        if (y3 > y2 || y1 <= y2) return false;
        return true;
    }
    if (m1 < 0 && m2 < 0) return x1 < x2 ? !(x3 < x2) : x3 < x2;
    if (m1 >= 0) { // m2 < 0
        if (x1 < x2) return x3 < x2;
        if (x3 >= x2 && !pVert) return true;
        if (y1 < y2 && x3 < x2 && pVert) return true;
        if (y3 >= y2 || y1 <= y2) return false;
        return true;
    }
    // m1 < 0, m2 >= 0
    if (x1 < x2) return qVert ? !(y3 > y2) : x3 < x2;
    return qVert ? y3 >= y2 : !(x3 < x2);
}

PuntoReale& Scelto1(TContornoRec& r) {
    return r.Angoli[r.Selettore1 == 2 ? 1 : 0];
}
PuntoReale& Scelto2(TContornoRec& r) {
    return r.Angoli[r.Selettore2 == 4 ? 3 : 2];
}

} // namespace

void CalcolaDoppiaLinea(int ancorati, const TEntitaRec& entita, const TEntitaRec* attacco,
                        double dx, double dy, std::vector<TContornoRec>& lista, double h,
                        bool chiusa) {
    lista.clear();
    // Points. Comparing the rounded point, as it will be kept, drops a vertex that would make
    // a zero-length segment however close to the rounding step it lies.
    const long long n = static_cast<long long>(entita.Vertici.size());
    long long i = 0;
    for (const TVerticeRec& v : entita.Vertici) {
        const bool ancorato = i > 0 && i >= n - ancorati;
        Aggiungi(lista, ancorato ? PuntoReale{Arrotonda4(v.X - dx), Arrotonda4(dy - v.Y)}
                                 : PuntoReale{Arrotonda4(v.X), Arrotonda4(-v.Y)});
        ++i;
    }
    // Connection point: only the first vertex of the connection entity.
    if (attacco && !attacco->Vertici.empty()) {
        const TVerticeRec& c = attacco->Vertici.front();
        Aggiungi(lista, {Arrotonda4(c.X - dx), Arrotonda4(dy - c.Y)});
    }
    // Closing: the path runs on through its first and second points. A path that already ends
    // on its first point only takes the second.
    const bool chiuso = chiusa && lista.size() > 2;
    if (chiuso) {
        const PuntoReale primo{lista[0].X, lista[0].Y};
        const PuntoReale secondo{lista[1].X, lista[1].Y};
        if (!Coincide(lista.back(), primo)) Aggiungi(lista, primo);
        Aggiungi(lista, secondo);
    }
    const std::size_t k = lista.size();
    if (k == 0) return;
    // Segments.
    for (std::size_t j = 0; j + 1 < k; ++j) {
        Segmento(lista[j], lista[j + 1]);
        Scosta(lista[j], h);
    }
    if (k > 1) {
        TContornoRec& ultimo = lista[k - 1];
        ultimo.Tipo = lista[k - 2].Tipo;
        ultimo.Pendenza = lista[k - 2].Pendenza;
        ultimo.PendenzaPerpendicolare = lista[k - 2].PendenzaPerpendicolare;
        Scosta(ultimo, h);
    }
    // Ends.
    for (TContornoRec* r : {&lista.front(), &lista.back()}) {
        r->Angoli[0] = r->Angoli[1] = r->A;
        r->Angoli[2] = r->Angoli[3] = r->B;
        r->Selettore1 = 1;
        r->Selettore2 = 4;
    }
    // Corners and sides.
    for (std::size_t j = 1; j + 1 < k; ++j) {
        Angoli(lista[j - 1], lista[j]);
        const bool diritto = Diritto(lista[j - 1], lista[j], lista[j + 1]);
        lista[j].Selettore1 = diritto ? 1 : 2;
        lista[j].Selettore2 = diritto ? 3 : 4;
    }
    // Uncrossing: where the two outline segments into a point are not parallel, the point's
    // outline corners are swapped.
    for (std::size_t j = 1; j < k; ++j) {
        TContornoRec& p = lista[j - 1];
        TContornoRec& q = lista[j];
        const PuntoReale p1 = Scelto1(p), p2 = Scelto2(p);
        PuntoReale& q1 = Scelto1(q);
        PuntoReale& q2 = Scelto2(q);
        if (p1.x != q1.x && p2.x != q2.x &&
            std::abs((q1.y - p1.y) / (q1.x - p1.x) - (q2.y - p2.y) / (q2.x - p2.x)) > 1e-4)
            std::swap(q1, q2);
    }
    // The closing point carries the corner at the first point.
    if (chiuso) {
        lista.pop_back();
        lista.front() = lista.back();
    }
}

double LunghezzaPolilinea(const TEntitaRec& entita, const TEntitaRec* attacco, double dx,
                          double dy) {
    std::vector<PuntoReale> punti;
    punti.reserve(entita.Vertici.size() + 1);
    for (const TVerticeRec& v : entita.Vertici) punti.push_back({v.X, -v.Y});
    if (attacco && !attacco->Vertici.empty()) {
        const TVerticeRec& c = attacco->Vertici.front();
        punti.push_back({c.X - dx, dy - c.Y});
    }
    double lunghezza = 0;
    for (std::size_t i = 1; i < punti.size(); ++i) {
        const double ax = punti[i].x - punti[i - 1].x;
        const double ay = punti[i].y - punti[i - 1].y;
        lunghezza += std::sqrt(ax * ax + ay * ay);
    }
    return lunghezza * 2 * 0.05;
}
