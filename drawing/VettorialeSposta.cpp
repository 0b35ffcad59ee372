// Moving, rotating and mirroring drawn elements. Terminals, circuit ends and labels follow the
// element body; legends follow it too, keeping their upright texts in their lines; the trunk
// (14, 114) turns only on request.

#include "Vettoriale.h"

#include "Geometria.h"

#include "platform/Numbers.h"

#include <iterator>

namespace {

constexpr std::int32_t kTronco = 14;
constexpr std::int32_t kFineTronco = 114;

bool Tronco(const TMolecolaRec& m) {
    return m.Numero == kTronco || m.Numero == kFineTronco;
}

// Terminals, the second reference and circuit labels: they travel with the body.
bool SegueCorpo(const TMolecolaRec& m) {
    return m.Ruolo == RuoloMolecola::Terminale || m.Ruolo == RuoloMolecola::SecondoRiferimento ||
           m.Ruolo == RuoloMolecola::EtichettaCircuito;
}

// A double line's direction code after a quarter turn; other angles keep it.
std::uint8_t RuotaCodice(std::uint8_t codice, std::int64_t angolo) {
    if (angolo != 90 && angolo != 270) return codice;
    switch (codice) {
    case 0:
        return 2;
    case 1:
        return 3;
    case 2:
        return 1;
    case 3:
        return 0;
    default:
        return codice;
    }
}

// Types whose point moves with a transform.
bool TipoPunto(std::int16_t tipo) {
    switch (tipo) {
    case TipoEntita::MoveTo:
    case TipoEntita::LineTo:
    case TipoEntita::TestoFont:
    case TipoEntita::FloodFill:
    case TipoEntita::Punto:
    case TipoEntita::Testo:
        return true;
    default:
        return false;
    }
}

// Types whose every vertex moves with a transform.
bool TipoVertici(std::int16_t tipo) {
    switch (tipo) {
    case TipoEntita::Rettangolo:
    case TipoEntita::Poligono:
    case TipoEntita::Polilinea:
    case TipoEntita::Arco:
    case TipoEntita::Corda:
    case TipoEntita::Bezier:
    case TipoEntita::CurvaDati:
    case TipoEntita::LineaDoppia:
    case TipoEntita::Linea:
    case TipoEntita::LineaTrasparente:
    case TipoEntita::BSpline:
        return true;
    default:
        return false;
    }
}

void Trasforma(double& x, double& y, double angolo, double fx, double fy) {
    RuotaPunto(x, y, 1, angolo, fx, fy);
}

// The molecule's position transformed about the pivot.
void TrasformaAttorno(TMolecolaRec& m, double px, double py, double angolo, double fx, double fy) {
    double x = m.X - px;
    double y = m.Y - py;
    Trasforma(x, y, angolo, fx, fy);
    m.X = x + px;
    m.Y = y + py;
}

// Mirrors the molecule's entities about its origin. Texts of both types and B-splines follow
// as they do under rotation; circles mirror their centre; the other types stay.
void SpecchiaEntita(TMolecolaRec& m, double fx, double fy) {
    for (TEntitaRec& e : m.Entita) {
        if (TipoPunto(e.Tipo)) {
            Trasforma(e.X, e.Y, 0, fx, fy);
        } else if (TipoVertici(e.Tipo)) {
            for (TVerticeRec& v : e.Vertici) Trasforma(v.X, v.Y, 0, fx, fy);
        } else if (e.Tipo == TipoEntita::Cerchio && e.Vertici.size() >= 2) {
            TVerticeRec& centro = *std::next(e.Vertici.begin());
            Trasforma(centro.X, centro.Y, 0, fx, fy);
        }
    }
}

// The pivot of the current layer: its reference molecule less the pivot offsets.
bool Perno(TC_VETTORIALE& v, double& px, double& py) {
    if (!v.Associazioni.Contains(v.LivelloCorrente)) return false;
    const TMolecolaRec* riferimento = v.EstensioniLivelli[v.LivelloCorrente].Riferimento;
    if (!riferimento) return false;
    const TAssociazioniLivelloRec& a = v.Associazioni[v.LivelloCorrente];
    px = riferimento->X - a.ScostamentoPernoX;
    py = riferimento->Y - a.ScostamentoPernoY;
    return true;
}

} // namespace

void TC_VETTORIALE::SpostaDisegno(double d) {
    TraslaLivello(LivelloCorrente, d, -d);
}

void TC_VETTORIALE::TraslaLivello(int livello, double dx, double dy) {
    if (!LivelloValido(livello)) return;
    for (TMolecolaRec& m : Livelli[livello]) {
        m.X += dx;
        m.Y -= dy;
    }
}

void TC_VETTORIALE::RuotaDisegno(double angolo) {
    if (!LivelloValido(LivelloCorrente)) return;
    for (TMolecolaRec& m : Livelli[LivelloCorrente]) Trasforma(m.X, m.Y, angolo, 1, 1);
}

void TC_VETTORIALE::RuotaTutto(double angolo) {
    if (!LivelloValido(LivelloCorrente)) return;
    for (TMolecolaRec& m : Livelli[LivelloCorrente]) {
        Trasforma(m.X, m.Y, angolo, 1, 1);
        RuotaEntita(nullptr, &m, angolo);
    }
}

void TC_VETTORIALE::RuotaEntita(TEntitaRec* entita, TMolecolaRec* molecola, double angolo) {
    const std::int64_t quarto = platform::Round(angolo);
    if (entita && entita->Tipo == TipoEntita::LineaDoppia)
        entita->CodiciDirezione[0] = RuotaCodice(entita->CodiciDirezione[0], quarto);
    if (!molecola) return;
    for (TEntitaRec& e : molecola->Entita) {
        if (TipoPunto(e.Tipo)) {
            Trasforma(e.X, e.Y, angolo, 1, 1);
        } else if (TipoVertici(e.Tipo)) {
            if (e.Tipo == TipoEntita::LineaDoppia)
                e.CodiciDirezione[1] = RuotaCodice(e.CodiciDirezione[1], quarto);
            for (TVerticeRec& v : e.Vertici) Trasforma(v.X, v.Y, angolo, 1, 1);
        } else if (e.Tipo == TipoEntita::Cerchio || e.Tipo == TipoEntita::ArcoAngoli ||
                   e.Tipo == TipoEntita::ArcoAngoli2) {
            auto v = e.Vertici.begin();
            if (e.Vertici.size() < 2) continue;
            ++v; // the centre; the radius stays
            Trasforma(v->X, v->Y, angolo, 1, 1);
            if (e.Tipo != TipoEntita::Cerchio && ++v != e.Vertici.end()) {
                v->X += angolo; // start and end angles
                v->Y += angolo;
            }
        }
    }
}

void TC_VETTORIALE::RuotaSchema(double angolo) {
    if (!LivelloValido(LivelloCorrente)) return;
    auto& molecole = Livelli[LivelloCorrente];
    TMolecolaRec* corpo = nullptr;
    for (TMolecolaRec& m : molecole)
        if (m.Ruolo == RuoloMolecola::Collettore) {
            corpo = &m;
            break;
        }
    double sx = 0, sy = 0;
    if (corpo) {
        const double x = corpo->X, y = corpo->Y;
        Trasforma(corpo->X, corpo->Y, angolo, 1, 1);
        sx = x - corpo->X;
        sy = y - corpo->Y;
    }
    for (TMolecolaRec& m : molecole) {
        if (&m == corpo) continue;
        if (SegueCorpo(m)) {
            m.X -= sx;
            m.Y -= sy;
        } else {
            Trasforma(m.X, m.Y, angolo, 1, 1);
        }
    }
}

void TC_VETTORIALE::RuotaMolecole(bool conTronco, bool legendeFerme, double angolo) {
    double px = 0, py = 0;
    if (!Perno(*this, px, py)) return;
    for (TMolecolaRec& m : Livelli[LivelloCorrente]) {
        const bool legenda = m.Ruolo == RuoloMolecola::Legenda;
        if ((SegueCorpo(m) && m.Numero != kFineTronco) || (m.Numero == kFineTronco && conTronco) ||
            (!legendeFerme && legenda))
            TrasformaAttorno(m, px, py, angolo, 1, 1);
        // The trunk end is left whole like the trunk, as mirroring leaves it.
        if ((!legenda && !Tronco(m)) || (Tronco(m) && conTronco) || (legendeFerme && legenda))
            RuotaEntita(nullptr, &m, angolo);
    }
}

void TC_VETTORIALE::SpecchiaSchema(int asse, bool conTronco) {
    double px = 0, py = 0;
    if (!Perno(*this, px, py)) return;
    TAssociazioniLivelloRec& a = Associazioni[LivelloCorrente];
    const double fx = asse == 1 ? -1 : 1;
    const double fy = asse == 1 ? 1 : -1;
    // The body moves across the pivot, whose offset from it changes sign: the pivot stays.
    for (TMolecolaRec& m : Livelli[LivelloCorrente]) {
        if (m.Ruolo != RuoloMolecola::Collettore) continue;
        if (asse == 1) {
            m.X -= 2 * a.ScostamentoPernoX;
            a.ScostamentoPernoX = -a.ScostamentoPernoX;
        } else {
            m.Y -= 2 * a.ScostamentoPernoY;
            a.ScostamentoPernoY = -a.ScostamentoPernoY;
        }
    }
    Perno(*this, px, py);
    for (TMolecolaRec& m : Livelli[LivelloCorrente]) {
        const bool segue = SegueCorpo(m) || m.Ruolo == RuoloMolecola::Legenda;
        if ((segue && m.Numero != kFineTronco) || (m.Numero == kFineTronco && conTronco))
            TrasformaAttorno(m, px, py, 0, fx, fy);
        // A legend keeps its layout, as under turns: mirrored, its lines would come in the
        // reverse order and its number box on the other side.
        if (m.Ruolo != RuoloMolecola::Legenda && (!Tronco(m) || conTronco))
            SpecchiaEntita(m, fx, fy);
    }
}
