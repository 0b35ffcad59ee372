/*
 * Prints a loaded vector drawing on a report page, scaled to fit a given rectangle and centred in
 * it. Stampa works out one scale and one offset, then walks layers, molecules and entities;
 * StampaEntita turns each entity's coordinates into page units and draws it, handing texts and
 * double-line pipes to their own methods. The options decide the colours, the pens and which
 * legend parts appear. Each entity starts from the standard pen and brush, and screen positions
 * worked out on the way are stored back into the model. The archive and the drawing have to be
 * loaded before Stampa is called.
 */
#include "reports/LptVettoriale.h"

#include "drawing/Curve.h"
#include "drawing/DoppiaLinea.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Report.h"
#include "reports/PaginaReportStampa.h"

#include <cmath>
#include <utility>

using platform::Brush;
using platform::BrushStyle;
using platform::Color;
using platform::Pen;
using platform::PenMode;
using platform::PenStyle;
using platform::Point;

namespace {

// One factory serves all the printers of the process. Being a local static, it is built on first
// use and does not depend on the initialisation order of other files.
TLptVettoriale::FabbricaFinestraAttesa& Fabbrica() {
    static TLptVettoriale::FabbricaFinestraAttesa fabbrica;
    return fabbrica;
}

int Arrotonda(double x) {
    return platform::RoundTo<int>(x);
}

// Legend codes of the molecules and the tags of their reference-number parts.
constexpr std::int32_t kLegendaTerminale = 1000;
constexpr std::int32_t kLegendaLocaleCodice = 1005;
constexpr std::int32_t kLegendaLocaleNome = 1006;
constexpr std::int32_t kLegendaTroncoCaldaia = 1008;
constexpr std::int32_t kTagTestoTerminale = 999;

// The options of one legend kind: whether its switches exist (the generator's are not read),
// the three switches and the text colour.
struct OpzioniLegenda {
    // When false, the three queries below answer true whatever valori holds, so a legend without
    // switches is shown in full.
    bool interruttori = false;
    DatiStampa2D::Interruttori valori{};
    std::int32_t coloreTesto = 0;
    // The position in valori fixes the meaning: 0 shows the legend, 1 its reference number, 2 its
    // box.
    bool Mostrata() const { return !interruttori || valori[0] != 0; }
    bool Numero() const { return !interruttori || valori[1] != 0; }
    bool Riquadro() const { return !interruttori || valori[2] != 0; }
};

bool LegendaNota(std::int32_t codice) {
    return codice >= kLegendaTerminale && codice <= kLegendaTroncoCaldaia;
}

// Codes 1005 and 1006 share the room's switches and colour, and 1008 borrows the text colour of
// 1004. An unknown code gets the default record, which hides nothing; its text colour is not used,
// because StampaTesto asks LegendaNota first.
OpzioniLegenda Legenda(const DatiStampa2D& o, std::int32_t codice) {
    switch (codice) {
    case 1000:
        return {true, o.LegendaTerminale, o.ColoreTestoLegTerminale};
    case 1001:
        return {true, o.LegendaTubo, o.ColoreTestoLegTubo};
    case 1002:
        return {true, o.LegendaCollettore, o.ColoreTestoLegCollettore};
    case 1003:
        return {true, o.LegendaNodo, o.ColoreTestoLegNodo};
    case 1004:
        return {true, o.LegendaTronco, o.ColoreTestoLegTronco};
    case 1005:
    case 1006:
        return {true, o.LegendaAmbiente, o.ColoreTestoLegAmbiente};
    case 1007:
        return {false, {}, o.ColoreTestoLegCaldaia};
    case 1008:
        return {false, {}, o.ColoreTestoLegTronco};
    default:
        return {};
    }
}

// The tag of the reference-number text of legends 1000..1004.
std::int32_t TagNumeroTesto(std::int32_t codice) {
    // The table is indexed by code minus 1000, so 1002 gives 989. The caller must have checked the
    // range 1000 to 1004 first, as StampaTesto does in the same condition.
    constexpr std::int32_t tag[] = {985, 984, 989, 988, 987};
    return tag[codice - 1000];
}

// Keeps only the low 24 bits, so a stored value with something in its high byte, such as -1,
// becomes the plain colour 0xFFFFFF.
Color Colore(std::int32_t c) {
    return static_cast<Color>(c) & 0xFFFFFF;
}

const PuntoReale& Ritorno(const TContornoRec& r) {
    return r.PuntoContorno2();
}

} // namespace

// ----- Dashes -----

double DistanzaPunti(const PuntoReale& a, const PuntoReale& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

int LunghezzaTratto(bool pennaGiu, int tratto, int vuoto) {
    return pennaGiu ? tratto : vuoto;
}

// Walks the path and emits points whose flag tells the drawing code to move (true) or to draw a
// line (false). With dash 5 and gap 3, a straight segment of 12 gives 0 (move), 5 (line) and 8
// (move); the 4 units left are carried over, so the dash goes on for 1 more unit after the corner.
// The pattern thus runs on through the vertices instead of restarting at each one.
void SpezzaTratteggio(std::span<const PuntoReale> punti, int tratto, int vuoto,
                      std::vector<PuntoTratteggio>& uscita) {
    uscita.clear();
    if (punti.size() < 2) return;
    const auto emetti = [&uscita](const PuntoReale& p, bool inizio) {
        uscita.push_back({0, 0, p.x, p.y, inizio});
    };
    // Without a dash or a gap there is nothing to cut: the path is one solid line.
    if (tratto <= 0 || vuoto <= 0) {
        for (std::size_t i = 0; i < punti.size(); ++i) emetti(punti[i], i == 0);
        return;
    }
    bool pennaGiu = true;
    // Length of the current dash or gap already used up on earlier segments. It is subtracted from
    // the next step only, then set to zero.
    double riporto = 0;
    for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
        PuntoReale p = punti[i];
        const PuntoReale q = punti[i + 1];
        // A carry above zero means the vertex falls inside a dash or a gap: inside a dash the line
        // must go on to the vertex, inside a gap the pen only moves there. Without a carry a new
        // stretch begins, and the flag is the pen state itself.
        emetti(p, riporto > 0 ? !pennaGiu : pennaGiu);
        double d = DistanzaPunti(p, q);
        const bool verticale = std::abs(p.x - q.x) <= 1e-8;
        const double angolo = verticale ? 0.0 : std::atan((p.y - q.y) / (p.x - q.x));
        // The arctangent of the slope does not tell which way the segment runs, so the step takes
        // its size from the absolute cosine and sine, and its direction from these two signs.
        const double ux = q.x > p.x ? 1.0 : -1.0;
        const double uy = q.y > p.y ? 1.0 : -1.0;
        double precedente = d;
        bool oltre = false;
        for (double l = LunghezzaTratto(pennaGiu, tratto, vuoto); l - riporto <= d;
             l = LunghezzaTratto(pennaGiu, tratto, vuoto)) {
            if (d > precedente) {
                // The last step went past q: what is left counts towards the next segment.
                riporto = d;
                oltre = true;
                break;
            }
            const double passo = l - riporto;
            if (verticale)
                p.y += uy * (l - static_cast<double>(platform::Round(riporto)));
            else {
                p.x += ux * std::abs(std::cos(angolo) * passo);
                p.y += uy * std::abs(std::sin(angolo) * passo);
            }
            precedente = d;
            d = DistanzaPunti(p, q);
            riporto = 0;
            pennaGiu = !pennaGiu;
            // The pen state has just been flipped: if it is now down, a dash begins here and the
            // point is a move; if it is up, a dash has just ended and the point is a line.
            emetti(p, pennaGiu);
        }
        if (!oltre) riporto += d;
    }
    // Closes a dash cut short by the end of the path. If the path ends inside a gap, the point is
    // a move and draws nothing.
    emetti(punti.back(), riporto > 0 ? !pennaGiu : pennaGiu);
}

// ----- The printer -----

void TLptVettoriale::ImpostaFabbricaFinestraAttesa(FabbricaFinestraAttesa fabbrica) {
    // Only printers constructed after this call use the new factory, since the constructor is
    // where it is asked for a window.
    Fabbrica() = std::move(fabbrica);
}

TLptVettoriale::TLptVettoriale(platform::Report& report)
    : pennaStandard_{platform::clBlack, 2, PenStyle::Solid, PenMode::Copy},
      pennelloStandard_{platform::clWhite, BrushStyle::Solid}, fontSalvato_(report.GetFont()),
      modello_(std::make_unique<TC_VETTORIALE>()) {
    Opzioni = DatiStampa2D::FromBytes(platform::Bytes(DatiStampa2D::Size));
    std::unique_ptr<FinestraAttesa> finestra;
    if (Fabbrica()) finestra = Fabbrica()();
    // Covers both a missing factory and one that returns null, so the model is never left without
    // a window object here.
    if (!finestra) finestra = std::make_unique<FinestraAttesa>();
    modello_->FinestraStampa = std::move(finestra);
}

TLptVettoriale::~TLptVettoriale() = default;

void TLptVettoriale::ImpostaNomeFile(const std::string& nome) {
    // Asking again for the current name keeps the open archive and the loaded drawing. The name is
    // stored before the archive is opened, so repeating it does not trigger another opening, even
    // after a failed one.
    if (nome == nomeArchivio_) return;
    nomeArchivio_ = nome;
    if (modello_->ApriArchivio(nome) != 0) caricato_ = false;
}

void TLptVettoriale::CaricaDisegno(int n) {
    // Cleared before the attempt, so the flag stays false whether the load returns an error code
    // or throws. Exceptions other than IoError go on to the caller.
    caricato_ = false;
    try {
        caricato_ = modello_->CaricaDisegno(n) == 0;
    } catch (const platform::IoError&) {
        // A drawing that cannot be read leaves the model as it was; the page prints that.
    }
}

// State of one print run, passed by reference to the entity methods. The origin changes with each
// molecule: it is the page offset plus the molecule's scaled position, and entity coordinates are
// relative to it.
struct TLptVettoriale::Contesto {
    platform::Report& r;
    double s = 1;
    int ox = 0; // x1 + offX
    int oy = 0;
    Point origine;
    bool senzaLegende = false;
    double rotazione = 0;
};

void TLptVettoriale::Stampa(platform::Report& r, std::uint16_t x1, std::uint16_t y1,
                            std::uint16_t x2, std::uint16_t y2, std::int16_t ultimoLivello,
                            bool senzaLegende, double rotazioneTesti, bool estensioniSalvate) {
    TC_VETTORIALE& v = *modello_;
    FinestraAttesa& attesa = Attesa();
    // Taken again at every print, so StampaTesto goes back to the font in force when this print
    // began and not to the one seen by the constructor.
    fontSalvato_ = r.GetFont();
    r.SetBrush({platform::clWhite, BrushStyle::Solid});
    pennaStandard_ = {platform::clBlack, 2, PenStyle::Solid, PenMode::Copy};
    r.SetPen(pennaStandard_);

    // Scale and offsets both come from the extents, so a nonzero result ends the print with
    // nothing drawn.
    if (v.CalcolaEstensioni(1, -1)) return;
    double minX = v.Estensioni.MinX, minY = v.Estensioni.MinY;
    double larghezza = v.Estensioni.Larghezza, altezza = v.Estensioni.Altezza;
    // The stored box of layer 1 replaces the computed one for scale and position. Content of other
    // layers lying outside that box can then reach beyond the rectangle.
    if (estensioniSalvate) {
        const TEstensioniLivelloRec& e = v.EstensioniLivelli[1];
        minX = e.MinX;
        minY = e.MinY;
        larghezza = e.MaxX - e.MinX;
        altezza = e.MaxY - e.MinY;
    }
    // A box of no width takes its scale from the height, and the other way round; a point has
    // no scale and prints nothing.
    if (!(larghezza > 0) && !(altezza > 0)) return;
    const double W = static_cast<double>(x2) - x1;
    const double H = static_cast<double>(y2) - y1;
    double s = 0;
    if (!(altezza > 0))
        s = W / larghezza;
    else if (!(larghezza > 0))
        s = H / altezza;
    else {
        s = W / larghezza;
        // The smaller of the two ratios wins, so both sides fit. For a drawing of 100 by 80 in a
        // rectangle of 1000 by 500, the width gives 10, but 800 exceeds 500, so the scale becomes
        // 6.25; the width is then 625 and restoX is 187.5.
        if (s * altezza > H) s = H / altezza;
    }
    if (!std::isfinite(s)) return;
    const double restoX = (W - larghezza * s) / 2;
    const double restoY = (H - altezza * s) / 2;
    // Brings the drawing's left edge onto the centring margin: with a minimum of -20 and a scale
    // of 2, the shift is 40 units plus restoX. The same holds for the vertical offset.
    const int offX =
        estensioniSalvate ? Arrotonda(-minX * s + restoX) : Arrotonda(std::abs(minX * s) + restoX);
    const int offY =
        estensioniSalvate ? Arrotonda(-minY * s + restoY) : Arrotonda(std::abs(minY * s) + restoY);

    Contesto c{r, s, x1 + offX, y1 + offY, {}, senzaLegende, rotazioneTesti};
    attesa.NuovoLivello();
    // The limit keeps a larger request from indexing layers that do not exist; a negative one
    // prints no layer.
    const int ultimo = std::min<int>(ultimoLivello, TC_VETTORIALE::kUltimoLivello);
    for (int livello = 0; livello <= ultimo; ++livello) {
        attesa.NuovoLivello();
        std::list<TMolecolaRec>& molecole = v.Molecole(livello);
        if (molecole.empty()) continue;
        attesa.Inizia(1, static_cast<std::int32_t>(molecole.front().Entita.size()));
        for (TMolecolaRec& m : molecole) {
            // The molecule's colour counts here only for its sign, a negative one leaving the
            // molecule out. The colours drawn come from the options.
            if (m.Colore < 0 || TC_VETTORIALE::LegendaVuota(m)) continue;
            // The molecule's position is rounded on its own and the rounded entity offsets are
            // added later. A molecule therefore keeps the same shape wherever it stands: at scale
            // 1, a position of 0.4 and an offset of 0.4 give 0, not 1.
            m.XSchermo = Arrotonda(m.X * s);
            m.YSchermo = Arrotonda(m.Y * s);
            c.origine = {c.ox + m.XSchermo, c.oy + m.YSchermo};
            for (TEntitaRec& e : m.Entita) {
                attesa.Incrementa();
                StampaEntita(c, m, e, livello);
            }
        }
    }
}

void TLptVettoriale::StampaEntita(Contesto& c, TMolecolaRec& m, TEntitaRec& e, int livello) {
    platform::Report& r = c.r;
    const double s = c.s;
    r.SetPen(pennaStandard_);
    r.SetBrush(pennelloStandard_);
    // This thin pen in the plan's colour stays in force for the entities of layer 0 whose case
    // sets no pen of its own.
    if (livello == 0)
        r.SetPen({Colore(Opzioni.ColoreSfondoPianta), 1, PenStyle::Solid, PenMode::Copy});

    const auto punto = [&](double x, double y) {
        return Point{c.origine.x + Arrotonda(x * s), c.origine.y + Arrotonda(y * s)};
    };
    // Unlike punto, it also writes the rounded position back into the vertex, relative to the
    // molecule's origin and not to the page.
    const auto vertice = [&](TVerticeRec& vr) {
        vr.XSchermo = Arrotonda(vr.X * s);
        vr.YSchermo = Arrotonda(vr.Y * s);
        return Point{c.origine.x + vr.XSchermo, c.origine.y + vr.YSchermo};
    };
    const auto ripristina = [&] {
        r.SetPen(pennaStandard_);
        r.SetBrush(pennelloStandard_);
    };

    const std::uint8_t ruolo = m.Ruolo;
    const bool legenda = ruolo == RuoloMolecola::Legenda;
    const OpzioniLegenda leg = Legenda(Opzioni, m.Codice);
    const bool legendaNota = LegendaNota(m.Codice);
    // Lines, rectangles and polygons: the legend, its reference-number parts, the room name's
    // box, every legend without legends, and free texts' frames are hidden.
    const auto nascosta = [&] {
        if (ruolo == RuoloMolecola::TestoLibero) return true;
        if (!legenda) return false;
        if (c.senzaLegende) return true;
        if (legendaNota && m.Codice <= kLegendaLocaleNome && !leg.Mostrata()) return true;
        // The frame of the reference number carries a tag tied to the legend code, for example
        // 2002 for code 1002. It goes when either the whole legend or just its number is switched
        // off.
        if (m.Codice >= 1000 && m.Codice <= 1004 && e.Tag == 2000 + (m.Codice - 1000) &&
            (!leg.Mostrata() || !leg.Numero()))
            return true;
        if (m.Codice == kLegendaLocaleNome && e.Tag == 2006 && (!leg.Mostrata() || !leg.Riquadro()))
            return true;
        return false;
    };
    const Pen pennaContorno{platform::clBlack, static_cast<int>(Opzioni.SpessoreContornoTerminale),
                            PenStyle::Solid, PenMode::Copy};
    // A legend without its box, or switched off, draws its lines white.
    const auto pennaLegenda = [&] {
        // Lines and polylines do not ask nascosta, so the white pen is what makes them disappear
        // on a white ground.
        if (legenda && m.Codice >= 1000 && m.Codice <= 1004 && (!leg.Mostrata() || !leg.Riquadro()))
            r.SetPen({platform::clWhite, 1, PenStyle::Solid, PenMode::Copy});
    };

    switch (e.Tipo) {
    // The pen position lasts from one entity to the next: this point is where a following LineTo
    // entity starts, so the order of the entities in the list matters.
    case TipoEntita::MoveTo: {
        const Point p = punto(e.X, e.Y);
        r.MoveTo(p.x, p.y);
        break;
    }
    case TipoEntita::LineTo: {
        const Point p = punto(e.X, e.Y);
        r.LineTo(p.x, p.y);
        r.SetPen(pennaStandard_);
        break;
    }
    case TipoEntita::Rettangolo:
    case TipoEntita::Linea: {
        // Both vertices are read without further checks below, so an incomplete entity is dropped
        // here.
        if (e.Vertici.size() < 2) break;
        if (ruolo == RuoloMolecola::Terminale) r.SetPen(pennaContorno);
        pennaLegenda();
        auto it = e.Vertici.begin();
        const Point a = vertice(*it++);
        const Point b = vertice(*it);
        if (e.Tipo == TipoEntita::Linea) {
            r.MoveTo(a.x, a.y);
            r.LineTo(b.x, b.y);
        } else if (!nascosta()) {
            r.Rectangle(a.x, a.y, b.x, b.y);
        }
        ripristina();
        break;
    }
    case TipoEntita::Cerchio: {
        if (e.Vertici.size() < 2) break;
        if (legenda) r.SetBrush({Colore(Opzioni.ColoreSfondoLegenda), BrushStyle::Solid});
        bool celato = false;
        if (legenda && m.Codice == kLegendaLocaleCodice) {
            if (!leg.Mostrata()) celato = true;
            if (e.Tag == 2005 && (!leg.Mostrata() || !leg.Numero())) celato = true;
        }
        auto it = e.Vertici.begin();
        // The first vertex is not a point: its X holds the radius, and the second vertex is the
        // centre. A radius of 2.5 at scale 4 gives 10, hence an ellipse box 20 units wide around
        // the centre.
        TVerticeRec& raggio = *it++;
        TVerticeRec& centro = *it;
        const int rr = Arrotonda(raggio.X * s);
        // Computed even for a hidden circle, because vertice also stores the centre's screen
        // position in the model.
        const Point cc = vertice(centro);
        if (!celato) r.Ellipse(cc.x - rr, cc.y - rr, cc.x + rr, cc.y + rr);
        ripristina();
        break;
    }
    case TipoEntita::Poligono:
    case TipoEntita::Polilinea: {
        if (e.Vertici.empty()) break;
        // The role chooses the fill and, for three of the roles, the outline pen. Roles not listed
        // keep the white brush and the current pen, which on layer 0 is the plan's.
        switch (ruolo) {
        case RuoloMolecola::Terminale:
            r.SetPen(pennaContorno);
            r.SetBrush({Colore(Opzioni.ColoreSfondoTerminale), BrushStyle::Solid});
            break;
        case RuoloMolecola::Collettore:
            r.SetPen(pennaContorno);
            r.SetBrush({Colore(Opzioni.ColoreSfondoCollettore), BrushStyle::Solid});
            break;
        case RuoloMolecola::SecondoRiferimento:
            r.SetPen(pennaContorno);
            r.SetBrush({Colore(Opzioni.ColoreSfondoCaldaia), BrushStyle::Solid});
            break;
        case RuoloMolecola::Legenda:
            r.SetBrush({Colore(Opzioni.ColoreSfondoLegenda), BrushStyle::Solid});
            break;
        case RuoloMolecola::EtichettaCircuito:
            r.SetBrush({Colore(Opzioni.ColoreValvole), BrushStyle::Solid});
            break;
        default:
            break;
        }
        pennaLegenda();
        punti_.clear();
        for (TVerticeRec& vr : e.Vertici) {
            const Point p = vertice(vr);
            // Polygons and polylines go straight to the page canvas, so their points need
            // converting from report units to device units. The buffer is a member shared with
            // StampaLineaDoppia and must be cleared before each use.
            punti_.push_back({r.XU2D(p.x), r.YU2D(p.y)});
        }
        if (e.Tipo == TipoEntita::Polilinea)
            r.PageCanvas().Polyline(punti_);
        else if (!nascosta())
            r.PageCanvas().Polygon(punti_);
        ripristina();
        break;
    }
    case TipoEntita::TestoFont:
        StampaTesto(c, m, e);
        break;
    case TipoEntita::Arco: {
        // An arc needs its box and its two end points.
        if (e.Vertici.size() < 4) break;
        Point q[4];
        int k = 0;
        for (auto it = e.Vertici.begin(); k < 4; ++it) q[k++] = vertice(*it);
        r.Arc(q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y);
        r.SetPen(pennaStandard_);
        break;
    }
    case TipoEntita::LineaDoppia:
        StampaLineaDoppia(c, m, e, livello);
        break;
    default:
        // Pens and brushes only last until the next entity; curves, fills, points and the
        // other kinds do not print.
        break;
    }
}

void TLptVettoriale::StampaTesto(Contesto& c, const TMolecolaRec& m, TEntitaRec& e) {
    platform::Report& r = c.r;
    const FontEntita f = e.Font.value_or(FontEntita{});
    platform::Font font;
    font.name = f.Nome;
    font.size = f.Altezza;
    font.color = platform::clBlack;
    if (e.Tag == kTagTestoTerminale) font.color = Colore(Opzioni.ColoreTestoTerminale);
    // Comes after the terminal's test so that the legend colour wins when a text satisfies both.
    if (LegendaNota(m.Codice)) font.color = Colore(Legenda(Opzioni, m.Codice).coloreTesto);
    r.SetFont(font);
    if (c.rotazione != 0) r.SetFontRotation(static_cast<double>(platform::Round(c.rotazione)));
    // Makes the text follow the drawing's scale: a height of 40 at scale 2.5 becomes 20. It has to
    // come after SetFont, whose height it reads, and before the width is measured for centring.
    r.SetFontHeight(r.FontHeight() * c.s / 5);
    const Point a{c.origine.x + Arrotonda(e.X * c.s), c.origine.y + Arrotonda(e.Y * c.s)};

    bool celato = false;
    if (m.Ruolo == RuoloMolecola::Legenda) {
        const OpzioniLegenda leg = Legenda(Opzioni, m.Codice);
        if (c.senzaLegende) celato = true;
        if (m.Codice >= 1000 && m.Codice <= kLegendaLocaleNome && !leg.Mostrata()) celato = true;
        if (m.Codice >= 1000 && m.Codice <= 1004 && e.Tag == TagNumeroTesto(m.Codice) &&
            (!leg.Mostrata() || !leg.Numero()))
            celato = true;
    }
    if (!celato) {
        // Centres the text on its anchor: with width 60 and height 12, it starts 30 units before
        // it in x and 4 after it in y. With a rotation the two measures swap axes, giving 4 in x
        // and 30 in y, which suits a quarter turn.
        const double larghezza = r.TextWidth(e.Testo);
        const double altezza = r.FontHeight();
        if (c.rotazione == 0)
            r.PrintXY(a.x - larghezza / 2, a.y + altezza / 3, e.Testo);
        else
            r.PrintXY(a.x + altezza / 3, a.y + larghezza / 2, e.Testo);
    }
    // Keeps the entity's font from leaking into whatever the report prints next.
    r.SetFont(fontSalvato_);
    if (c.rotazione != 0) r.SetFontRotation(static_cast<double>(platform::Round(c.rotazione)));
}

// Draws a pipe as two paths taken from one contour list, each entry giving a point of the flow and
// a point of the return. The first pass draws the flow as a solid line; the second draws the
// return, solid or dashed according to the style and the rounding.
void TLptVettoriale::StampaLineaDoppia(Contesto& c, const TMolecolaRec& m, const TEntitaRec& e,
                                       int livello) {
    TC_VETTORIALE& v = *modello_;
    platform::Report& r = c.r;
    const TMolecolaRec* riferimento = v.EstensioniLivelli[livello].Riferimento;
    // A pipe is drawn from its layer's reference molecule: without one it is left out and the
    // rest of the drawing prints.
    if (!riferimento) return;
    const TEntitaRec* attacco = v.CercaAssociazione(m.Numero, livello);
    CalcolaDoppiaLinea(v.VerticiTrascinati, e, attacco, m.X - riferimento->X, m.Y - riferimento->Y,
                       v.ListaContorno, Opzioni.DistanzaARTubo, false);
    const std::vector<TContornoRec>& lista = v.ListaContorno;
    const double s = c.s;
    const Point o = c.origine;
    const auto pagina = [&](const PuntoReale& q) {
        // The contour's y is negated, unlike the entity coordinates in StampaEntita: at scale 10,
        // the point (3, 2) lands at 30 in x and -20 in y from the molecule's origin.
        return Point{o.x + Arrotonda(q.x * s), o.y + Arrotonda(-q.y * s)};
    };
    // Style 0 draws a straight-cornered return solid, and the other values dash it. Style 2 also
    // prints both pipes black instead of in the flow and return colours.
    const std::uint16_t stile = Opzioni.AndataRitornoTubo;
    const int tratto = Opzioni.LungPienoTubo;
    const int vuoto = Opzioni.LungVuotoTubo;
    const bool arrotondate = v.CurveArrotondate != 0;

    for (int passata = 1; passata <= 2; ++passata) {
        const bool andata = passata == 1;
        const Color colore = stile == 2 ? platform::clBlack : andata ? ColoreAndata : ColoreRitorno;
        r.SetPen({colore, static_cast<int>(Opzioni.SpessoreTubo), PenStyle::Solid, PenMode::Copy});
        std::vector<Point> pts;
        pts.reserve(lista.size());
        for (const TContornoRec& rc : lista)
            pts.push_back(pagina(andata ? rc.PuntoContorno1() : Ritorno(rc)));
        // The code below reads the first point directly, so an empty contour has to be skipped.
        if (pts.empty()) continue;
        const std::size_t n = pts.size();

        if (!arrotondate) {
            if (andata || stile == 0) {
                punti_.clear();
                for (const Point& p : pts) punti_.push_back({r.XU2D(p.x), r.YU2D(p.y)});
                r.PageCanvas().Polyline(punti_);
                continue;
            }
            // Here the dashes are cut in drawing units and scaled afterwards, so they grow with
            // the drawing: a dash of 10 at scale 4 prints 40 report units long. In the rounded
            // case below it stays 10.
            reali_.clear();
            for (const TContornoRec& rc : lista) reali_.push_back(Ritorno(rc));
            SpezzaTratteggio(reali_, tratto, vuoto, tratti_);
            TrattiSuPagina(r, tratti_, [&](const PuntoTratteggio& t) {
                return pagina({t.X, t.Y});
            });
            continue;
        }

        const auto medio = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
        if (andata) {
            PaginaReportStampa adattatore(r);
            r.MoveTo(pts[0].x, pts[0].y);
            // Each inner vertex serves as a double control point for a curve between the midpoints
            // of its two segments. For (0,0), (100,0), (100,100), a line runs to (50,0), a curve
            // bends to (100,50) and a line closes at (100,100). With two points the loop does not
            // run and the pipe is a plain line.
            for (std::size_t k = 1; k + 1 < n; ++k) {
                const Point da = medio(pts[k - 1], pts[k]);
                const Point a = medio(pts[k], pts[k + 1]);
                r.LineTo(da.x, da.y);
                const Point curva[] = {da, pts[k], pts[k], a};
                DisegnaBezierReport(adattatore, curva);
                // Sets the position to the curve's end explicitly, so that the next line starts
                // there wherever the curve drawing left the pen.
                r.MoveTo(a.x, a.y);
            }
            r.LineTo(pts[n - 1].x, pts[n - 1].y);
            continue;
        }
        // The rounded return is always dashed, in report units.
        reali_.clear();
        reali_.push_back({static_cast<double>(pts[0].x), static_cast<double>(pts[0].y)});
        for (std::size_t k = 1; k + 1 < n; ++k) {
            reali_.push_back({(pts[k - 1].x + pts[k].x) / 2.0, (pts[k - 1].y + pts[k].y) / 2.0});
            const Point curva[] = {medio(pts[k - 1], pts[k]), pts[k], pts[k],
                                   medio(pts[k], pts[k + 1])};
            // The curve is flattened into points because SpezzaTratteggio measures along straight
            // segments only; this lets the dashes run on evenly around the bend.
            for (const Point& q : CalcolaPuntiBezier(curva))
                reali_.push_back({static_cast<double>(q.x), static_cast<double>(q.y)});
        }
        // With a single point nothing is added, and SpezzaTratteggio then returns no strokes for
        // so short a path.
        if (n > 1)
            reali_.push_back(
                {static_cast<double>(pts[n - 1].x), static_cast<double>(pts[n - 1].y)});
        SpezzaTratteggio(reali_, tratto, vuoto, tratti_);
        // These points are already in page units, so they are only rounded, without the scaling
        // and the change of sign that the straight case needs.
        TrattiSuPagina(r, tratti_, [](const PuntoTratteggio& t) {
            return Point{Arrotonda(t.X), Arrotonda(t.Y)};
        });
    }
    r.SetPen(pennaStandard_);
}

// Replays the points of SpezzaTratteggio as moves and lines, with dove turning each into report
// units. That lets one routine serve both the straight return, cut in drawing units, and the
// rounded one, cut on the page.
void TLptVettoriale::TrattiSuPagina(
    platform::Report& r, const std::vector<PuntoTratteggio>& tratti,
    const std::function<platform::Point(const PuntoTratteggio&)>& dove) {
    bool primo = true;
    for (const PuntoTratteggio& t : tratti) {
        const Point p = dove(t);
        // The first point is a move whatever its flag says, since a line would start from wherever
        // the pen was last left.
        if (primo || t.InizioTratto)
            r.MoveTo(p.x, p.y);
        else
            r.LineTo(p.x, p.y);
        primo = false;
    }
}
