// Extents and block inserts of the drawing model.

#include "Vettoriale.h"

#include "Geometria.h"

#include <algorithm>

namespace {

// These types keep their position in the entity's own X and Y, not in a vertex list. Saving,
// transforming and restoring a block sort types through this test and the two below, so the three
// passes must keep agreeing on the groups; a type transformed but not saved would come back with
// stale coordinates.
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

// Types whose every vertex a block transform turns (circles and arcs by angles apart).
bool TipoVertici(std::int16_t tipo) {
    return (tipo >= TipoEntita::Rettangolo && tipo <= TipoEntita::Poligono) ||
           (tipo >= TipoEntita::Polilinea && tipo <= TipoEntita::CurvaDati) ||
           tipo == TipoEntita::LineaDoppia ||
           (tipo >= TipoEntita::Linea && tipo <= TipoEntita::Ellisse) ||
           tipo == TipoEntita::BSpline || tipo == TipoEntita::Curva;
}

bool TipoArcoAngoli(std::int16_t tipo) {
    return tipo == TipoEntita::ArcoAngoli || tipo == TipoEntita::ArcoAngoli2;
}

} // namespace

// Grows the box by the point moved by (mx, my). PrimoPunto is the shared flag for "nothing
// measured yet": while it is set, the point replaces the box, so whatever the box held before has
// no influence. With the flag set, point (3, 4) and offset (10, 0) give a box whose corners are
// both (13, 4). Callers must set the flag before starting a new box.
void TC_VETTORIALE::EstendiBox(double x, double y, double mx, double my, double& minX, double& minY,
                               double& maxX, double& maxY) {
    const double px = x + mx;
    const double py = y + my;
    if (PrimoPunto) {
        minX = maxX = px;
        minY = maxY = py;
        PrimoPunto = 0;
        return;
    }
    minX = Minimo(minX, px);
    minY = Minimo(minY, py);
    maxX = Massimo(maxX, px);
    maxY = Massimo(maxY, py);
}

// Adds one entity to the box, with (mx, my) as the position of its molecule. Types that fall to
// the default add nothing and leave PrimoPunto as it was, so a layer made of them alone still
// counts as empty.
void TC_VETTORIALE::MisuraEntita(const TEntitaRec& e, double mx, double my, Box& box) {
    auto estendi = [&](double x, double y) {
        EstendiBox(x, y, mx, my, box.minX, box.minY, box.maxX, box.maxY);
    };
    switch (e.Tipo) {
    case TipoEntita::Rettangolo:
    case TipoEntita::Poligono:
    case TipoEntita::Polilinea:
    case TipoEntita::Bezier:
    case TipoEntita::CurvaDati:
    case TipoEntita::LineaDoppia:
    case TipoEntita::Linea:
    case TipoEntita::LineaTrasparente:
    case TipoEntita::Ellisse:
    case TipoEntita::BSpline:
    case TipoEntita::Curva:
        for (const TVerticeRec& v : e.Vertici) estendi(v.X, v.Y);
        break;
    case TipoEntita::Cerchio:
    case TipoEntita::ArcoAngoli:
    case TipoEntita::ArcoAngoli2: {
        // The first vertex carries the radius in X and the second is the centre, so both must
        // exist. Radius 2 around (5, 5) yields the four points that span 3 to 7 on both axes. For
        // arcs given by angles this is the box of the full circle.
        if (e.Vertici.size() < 2) break;
        const double r = e.Vertici.front().X;
        const TVerticeRec& c = *std::next(e.Vertici.begin());
        estendi(c.X + r, c.Y);
        estendi(c.X - r, c.Y);
        estendi(c.X, c.Y + r);
        estendi(c.X, c.Y - r);
        break;
    }
    case TipoEntita::MoveTo:
    case TipoEntita::LineTo:
    case TipoEntita::Punto:
        estendi(e.X, e.Y);
        break;
    case TipoEntita::TestoFont:
    case TipoEntita::Testo:
        estendi(e.X, e.Y);
        if (e.Font) box.maxY = Massimo(box.maxY, e.Font->Altezza + my);
        break;
    case TipoEntita::Arco:
    case TipoEntita::Corda:
        // The start and end points, not the corners of the ellipse's box.
        for (auto it = std::next(e.Vertici.begin(), std::min<std::size_t>(2, e.Vertici.size()));
             it != e.Vertici.end(); ++it)
            estendi(it->X, it->Y);
        break;
    case TipoEntita::Inserisci:
        // The block is measured once per cell, at the position the expansion has just given it. An
        // insert found inside the block adds nothing, because EspandiInserzione refuses to start
        // while another expansion is running.
        EspandiInserzione(e, [&](TMolecolaRec& blocco) {
            for (const TEntitaRec& be : blocco.Entita) MisuraEntita(be, blocco.X, blocco.Y, box);
        });
        break;
    default:
        break;
    }
}

bool TC_VETTORIALE::CalcolaEstensioni(int modo, int intervallo) {
    return CalcolaEstensioni(modo, intervallo, nullptr);
}

// Measures layer by layer, stores each box in the layer's record and joins the non-empty ones into
// the drawing's box. An intervallo of -2 starts from layer 1 and leaves the record of layer 0
// untouched. With a modo other than 0 or 1 the visited layers come out empty. The result is true
// when width and height are both zero, which covers an empty drawing and also one reduced to a
// single point.
bool TC_VETTORIALE::CalcolaEstensioni(int modo, int intervallo, MisureMolecole* misure) {
    const bool soloAlti = intervallo == -2;
    Box disegno;
    bool vuoto = true;
    for (int l = soloAlti ? 1 : 0; l <= UltimoLivelloUsato(); ++l) {
        TEstensioniLivelloRec& rec = EstensioniLivelli[l];
        Box box;
        PrimoPunto = 1;
        // A hidden layer is measured as empty: its box from an earlier computation must not
        // stay in its record or reach the drawing's box.
        if (LivelloVisibile(l) && (modo == 0 || modo == 1)) {
            for (TMolecolaRec& m : Livelli[l]) {
                if (m.Colore < 0) continue;
                if (modo == 1 && m.Codice == 26) continue;
                MisuraMolecola misura;
                bool tenuta = misure && misure->Trova(m, misura);
                if (!tenuta && misure && misure->DaTenere(m)) {
                    // Measured alone where it lies, then moved with the molecule: rounding
                    // keeps the order of the coordinates, so the box is the same.
                    const std::uint8_t primo = PrimoPunto;
                    // PrimoPunto belongs to the layer's box, so it is put aside while the molecule
                    // is measured into a box of its own and put back afterwards. Without this, the
                    // layer would lose track of whether it already has a point.
                    PrimoPunto = 1;
                    Box sola;
                    for (const TEntitaRec& e : m.Entita) MisuraEntita(e, 0, 0, sola);
                    misura = {sola.minX, sola.minY, sola.maxX, sola.maxY, !PrimoPunto};
                    PrimoPunto = primo;
                    misure->Tieni(m, misura);
                    tenuta = true;
                }
                if (!tenuta) {
                    for (const TEntitaRec& e : m.Entita) MisuraEntita(e, m.X, m.Y, box);
                    continue;
                }
                // A molecule that yielded no point has no meaningful corners; passing them on
                // would stretch the layer's box to its position.
                if (!misura.misurata) continue;
                // Two opposite corners are enough to extend an upright box. A kept box from (0, 0)
                // to (2, 1), with the molecule at (10, 5), adds (10, 5) and (12, 6).
                EstendiBox(misura.minX, misura.minY, m.X, m.Y, box.minX, box.minY, box.maxX,
                           box.maxY);
                EstendiBox(misura.maxX, misura.maxY, m.X, m.Y, box.minX, box.minY, box.maxX,
                           box.maxY);
            }
        }
        const bool misurato = !PrimoPunto;
        if (!misurato) box = {};
        rec.MinX = box.minX;
        rec.MinY = box.minY;
        rec.MaxX = box.maxX;
        rec.MaxY = box.maxY;
        if (!misurato) continue;
        // The first measured layer is copied rather than compared, so the initial content of the
        // drawing's box cannot widen the result.
        if (vuoto) {
            disegno = box;
            vuoto = false;
        } else {
            disegno.minX = Minimo(disegno.minX, box.minX);
            disegno.minY = Minimo(disegno.minY, box.minY);
            disegno.maxX = Massimo(disegno.maxX, box.maxX);
            disegno.maxY = Massimo(disegno.maxY, box.maxY);
        }
    }
    // Layer 0 got its own box in the loop; here its record is overwritten with the box of the
    // whole drawing.
    if (!soloAlti) {
        TEstensioniLivelloRec& zero = EstensioniLivelli[0];
        zero.MinX = disegno.minX;
        zero.MinY = disegno.minY;
        zero.MaxX = disegno.maxX;
        zero.MaxY = disegno.maxY;
    }
    Estensioni.MinX = disegno.minX;
    Estensioni.MinY = disegno.minY;
    Estensioni.MaxX = disegno.maxX;
    Estensioni.MaxY = disegno.maxY;
    Estensioni.Larghezza = disegno.maxX - disegno.minX;
    Estensioni.Altezza = disegno.maxY - disegno.minY;
    return Estensioni.Larghezza == 0 && Estensioni.Altezza == 0;
}

// --- Block inserts ---

bool TC_VETTORIALE::ApriInserzione(const TInserzioneBloccoRec& inserzione,
                                   const TEntitaRec& entita) {
    InserzioneCorrente = inserzione;
    InserzioneCorrente.Colonne = std::clamp<std::int16_t>(inserzione.Colonne, 1, kMaxCelleLato);
    InserzioneCorrente.Righe = std::clamp<std::int16_t>(inserzione.Righe, 1, kMaxCelleLato);
    InserzioneX = entita.X;
    InserzioneY = entita.Y;
    InserzioneXCopia = entita.XCopia;
    InserzioneYCopia = entita.YCopia;
    return inserzione.BloccoIndice >= 0 &&
           static_cast<std::size_t>(inserzione.BloccoIndice) < Livelli[kLivelloBlocchi].size();
}

// Returns the stored block itself, not a copy, so changes made through the pointer alter the model
// until RipristinaBlocco undoes them.
TMolecolaRec* TC_VETTORIALE::MolecolaBlocco() {
    auto& blocchi = Livelli[kLivelloBlocchi];
    const std::int32_t indice = InserzioneCorrente.BloccoIndice;
    if (indice < 0 || static_cast<std::size_t>(indice) >= blocchi.size()) return nullptr;
    return &*std::next(blocchi.begin(), indice);
}

// Scales and turns the block in place, starting from its present coordinates. A second call
// without a restore in between would add up both transforms.
void TC_VETTORIALE::TrasformaBlocco(TMolecolaRec* molecola) {
    if (!molecola) return;
    const double s = InserzioneCorrente.Scala;
    const double a = InserzioneCorrente.Rotazione;
    const double fx = InserzioneCorrente.ScalaX;
    const double fy = InserzioneCorrente.ScalaY;
    for (TEntitaRec& e : molecola->Entita) {
        if (TipoPunto(e.Tipo)) {
            RuotaPunto(e.X, e.Y, s, a, fx, fy);
        } else if (TipoVertici(e.Tipo)) {
            bool primo = true;
            for (TVerticeRec& v : e.Vertici) {
                // A circle's radius turns by 1 degree only.
                const double angolo = primo && e.Tipo == TipoEntita::Cerchio ? 1.0 : a;
                RuotaPunto(v.X, v.Y, s, angolo, fx, fy);
                primo = false;
            }
        } else if (TipoArcoAngoli(e.Tipo)) {
            int i = 0;
            for (TVerticeRec& v : e.Vertici) {
                if (i == 0) {
                    RuotaPunto(v.X, v.Y, s, 1.0, fx, fy);
                } else if (i == 1) {
                    RuotaPunto(v.X, v.Y, s, a, fx, fy);
                } else {
                    // From the third vertex on, X and Y are angles, not coordinates, so the
                    // rotation is added: with a rotation of 30, the pair (0, 90) becomes (30,
                    // 120).
                    v.X += a;
                    v.Y += a;
                }
                ++i;
            }
        }
    }
}

// Rows advance first, then columns. For 2 rows and 2 columns the (row, column) order is (1,1),
// (2,1), (1,2), (2,2), and the next call returns false.
bool TC_VETTORIALE::CellaSuccessiva() {
    if (RigaBlocco < InserzioneCorrente.Righe) {
        ++RigaBlocco;
        return true;
    }
    RigaBlocco = 1;
    if (ColonnaBlocco >= InserzioneCorrente.Colonne) return false;
    ++ColonnaBlocco;
    return true;
}

// Copies the saved coordinates back instead of applying the inverse transform, so no rounding
// error builds up over repeated expansions. The cell counters are reset even without a block.
void TC_VETTORIALE::RipristinaBlocco(TMolecolaRec* molecola) {
    RigaBlocco = 1;
    ColonnaBlocco = 1;
    if (!molecola) return;
    molecola->X = molecola->XCopia;
    molecola->Y = molecola->YCopia;
    for (TEntitaRec& e : molecola->Entita) {
        if (TipoPunto(e.Tipo)) {
            e.X = e.XCopia;
            e.Y = e.YCopia;
        } else if (TipoVertici(e.Tipo) || TipoArcoAngoli(e.Tipo)) {
            for (TVerticeRec& v : e.Vertici) {
                v.X = v.XCopia;
                v.Y = v.YCopia;
            }
        }
    }
}

// Must run before TrasformaBlocco and before the position is changed, since these copies are what
// the restore relies on.
void TC_VETTORIALE::SalvaCopieBlocco(TMolecolaRec& molecola) {
    molecola.XCopia = molecola.X;
    molecola.YCopia = molecola.Y;
    for (TEntitaRec& e : molecola.Entita) {
        if (TipoPunto(e.Tipo)) {
            e.XCopia = e.X;
            e.YCopia = e.Y;
        } else if (TipoVertici(e.Tipo) || TipoArcoAngoli(e.Tipo)) {
            for (TVerticeRec& v : e.Vertici) {
                v.XCopia = v.X;
                v.YCopia = v.Y;
            }
        }
    }
}

// Calls cella once per cell with the transformed block placed there. The reference is to one
// shared molecule that is moved between calls and restored at the end, so a callback must copy
// what it wants to keep. False means that cella was not called.
bool TC_VETTORIALE::EspandiInserzione(const TEntitaRec& entita,
                                      const std::function<void(TMolecolaRec&)>& cella) {
    // A nested expansion would overwrite the current insert and the counters the outer loop is
    // still using.
    if (espansioneInCorso_ || !entita.Inserzione) return false;
    if (!ApriInserzione(*entita.Inserzione, entita)) return false;
    TMolecolaRec* blocco = MolecolaBlocco();
    if (!blocco) return false;

    // The destructor restores the block and frees the flag on leaving the function, including when
    // cella throws.
    struct Ripristino {
        TC_VETTORIALE& modello;
        TMolecolaRec* blocco;
        ~Ripristino() {
            modello.RipristinaBlocco(blocco);
            modello.espansioneInCorso_ = false;
        }
    };
    espansioneInCorso_ = true;
    SalvaCopieBlocco(*blocco);
    Ripristino ripristino{*this, blocco};
    TrasformaBlocco(blocco);
    RigaBlocco = 1;
    ColonnaBlocco = 1;
    do {
        // Counters start at 1, so the first cell sits on the insertion point. With spacing 50 and
        // InserzioneX 100, column 3 lands at 200.
        blocco->X = (ColonnaBlocco - 1) * InserzioneCorrente.SpaziaturaColonne + InserzioneX;
        blocco->Y = (RigaBlocco - 1) * InserzioneCorrente.SpaziaturaRighe + InserzioneY;
        cella(*blocco);
    } while (CellaSuccessiva());
    return true;
}
