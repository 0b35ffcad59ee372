// The schematic's scaling, painting, element states and hit tests.

#include "model/SchemaBase.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cstdlib>

using platform::BrushStyle;
using platform::Canvas;
using platform::Point;
using platform::Rect;

namespace {

// Screen coordinates handed to the canvas stay well inside int, so that the few pixels added
// around a node or a label can never overflow, whatever a file holds.
constexpr std::int64_t kLimiteSchermo = std::int64_t{1} << 29;

// Clamps to plus or minus 2^29 before narrowing, so the cast cannot lose bits and a later p.x + 3
// or box edge stays inside int.
int Schermo(std::int64_t v) {
    return static_cast<int>(std::clamp(v, -kLimiteSchermo, kLimiteSchermo));
}

int Arrotonda(double x) {
    return platform::RoundTo<int>(x);
}

// Orders two opposite corners given in any order: (90, 20) and (10, 60) become left 10, top 20,
// right 90, bottom 60. Hit tests and label centring rely on left <= right and top <= bottom.
Rect Box(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Point numbers in an element are 1-based, so 0 is rejected along with anything past the array.
// Painting and hit tests call this before PuntoSchermo, which subtracts 1 and indexes without a
// check of its own. The limit is the array size, not NumeroPunti.
bool PuntiValidi(const ElementoSimbolo& e) {
    return e.Primo >= 1 && e.Primo <= SimboloLibreria::MaxPunti && e.Secondo >= 1 &&
           e.Secondo <= SimboloLibreria::MaxPunti;
}

// The stored count may exceed the array; capping it here keeps every loop over the elements inside
// bounds. Punti does the same for the points.
std::size_t Elementi(const SimboloLibreria& s) {
    return std::min<std::size_t>(s.NumeroElementi, SimboloLibreria::MaxElementi);
}

std::size_t Punti(const SimboloLibreria& s) {
    return std::min<std::size_t>(s.NumeroPunti, SimboloLibreria::MaxPunti);
}

} // namespace

// --- Scaling ---

void TC_SCHEMA_BASE::PosizionaSimbolo(SimboloLibreria& simbolo, std::int32_t x,
                                      std::int32_t y) const {
    // Places every slot, not just the first NumeroPunti, because PuntiValidi accepts an element
    // that names any slot up to MaxPunti, and that slot must hold current screen coordinates.
    for (std::size_t i = 0; i < SimboloLibreria::MaxPunti; ++i) {
        // Widened to 64 bits before adding, so that large file coordinates do not wrap. Scaling
        // comes after the sum: node 100, points 20 and 5, scale 0.5 give 125 * 0.5 = 62.5, rounded
        // once rather than per term.
        const std::int64_t px = std::int64_t{x} + simbolo.Punti1[i].X + simbolo.Punti2[i].X;
        const std::int64_t py = std::int64_t{y} + simbolo.Punti1[i].Y + simbolo.Punti2[i].Y;
        simbolo.PuntiSchermo[i] = {
            platform::RoundTo<std::int32_t>(static_cast<double>(px) * ScalaX),
            platform::RoundTo<std::int32_t>(static_cast<double>(py) * ScalaY)};
    }
}

// Refreshes the cached PuntiSchermo that painting and hit tests read, so it has to run again after
// any change of scale, node position or symbol points. The offsets are not included in these
// points; PuntoSchermo adds them on reading.
TC_SCHEMA_BASE::Estensione TC_SCHEMA_BASE::PosizionaTutto() {
    // The extent starts as 0..0 on both axes and can only grow, so the origin always counts:
    // points from x = 20 to 120 measure 120 wide, not 100.
    Estensione e;
    auto misura = [&](const SimboloLibreria& s) {
        for (std::size_t i = 0; i < Punti(s); ++i) {
            e.MinX = std::min<std::int64_t>(e.MinX, s.PuntiSchermo[i].X);
            e.MaxX = std::max<std::int64_t>(e.MaxX, s.PuntiSchermo[i].X);
            e.MinY = std::min<std::int64_t>(e.MinY, s.PuntiSchermo[i].Y);
            e.MaxY = std::max<std::int64_t>(e.MaxY, s.PuntiSchermo[i].Y);
        }
    };
    // The generator's symbol has no carrying node, so its points are taken relative to the origin.
    PosizionaSimbolo(Intestazione.Simbolo, 0, 0);
    misura(Intestazione.Simbolo);
    for (auto& n : Nodi) {
        for (auto& c : n->Componenti) {
            PosizionaSimbolo(c->Simbolo, n->X, n->Y);
            misura(c->Simbolo);
        }
        for (auto& r : n->Rami) {
            PosizionaSimbolo(r->Simbolo, n->X, n->Y);
            misura(r->Simbolo);
        }
    }
    LarghezzaDisegno = platform::ClampTo<int>(e.MaxX - e.MinX);
    AltezzaDisegno = platform::ClampTo<int>(e.MaxY - e.MinY);
    return e;
}

// Works from the stored points and node positions instead of PuntiSchermo, so neither the scales
// nor the rounding of screen points affect the result, and nothing in the schematic changes.
TC_SCHEMA_BASE::Estensione TC_SCHEMA_BASE::EstensioneUnitaria() const {
    Estensione e;
    auto misura = [&](const SimboloLibreria& s, std::int64_t x, std::int64_t y) {
        for (std::size_t i = 0; i < Punti(s); ++i) {
            const std::int64_t px = x + s.Punti1[i].X + s.Punti2[i].X;
            const std::int64_t py = y + s.Punti1[i].Y + s.Punti2[i].Y;
            e.MinX = std::min(e.MinX, px);
            e.MaxX = std::max(e.MaxX, px);
            e.MinY = std::min(e.MinY, py);
            e.MaxY = std::max(e.MaxY, py);
        }
    };
    misura(Intestazione.Simbolo, 0, 0);
    for (const auto& n : Nodi) {
        for (const auto& c : n->Componenti) misura(c->Simbolo, n->X, n->Y);
        for (const auto& r : n->Rami) misura(r->Simbolo, n->X, n->Y);
    }
    return e;
}

// Needs LarghezzaBox and AltezzaBox set beforehand. The factor is cumulative in mode 0: two calls
// with 2.0 quadruple the scales, while FattoreZoom keeps just the last factor. In mode 1 the
// factor is stored but does not enter the scale.
void TC_SCHEMA_BASE::CalcolaScala(int modo, double fattore) {
    FattoreZoom = fattore;
    if (modo == 0) {
        ScalaX *= fattore;
        ScalaY *= fattore;
    }
    // Needed even when no fitting follows: it brings the screen points up to the new scales and
    // gives the minimum that the offsets below start from.
    Estensione e = PosizionaTutto();

    // Fit and shrink measure the drawing in schematic units, with a margin of 10 units, so
    // that the scale they give is the same whatever the zoom before them.
    const Estensione u = EstensioneUnitaria();
    // The margin also keeps the divisors below at 10 or more, so an empty schematic does not
    // divide by zero.
    const double larghezza = static_cast<double>(u.MaxX - u.MinX) + 10;
    const double altezza = static_cast<double>(u.MaxY - u.MinY) + 10;
    // Only a factor of exactly 1.0 triggers the shrink, so an explicit zoom may exceed the paint
    // box. A drawing that already fits is not enlarged here.
    if (modo == 0 && fattore == 1.0) {
        bool cambiata = false;
        if (platform::Round(larghezza * ScalaX) > LarghezzaBox) {
            ScalaX = ScalaY = LarghezzaBox / larghezza;
            cambiata = true;
        }
        // Tested with the scale the width step may just have set. A 400 x 300 drawing, margin
        // included, in a 200 x 100 box at scale 1 first drops to 0.5; 300 * 0.5 = 150 is still
        // over 100, so the scale becomes 100 / 300, about 0.33, which also satisfies the width.
        if (platform::Round(altezza * ScalaY) > AltezzaBox) {
            ScalaX = ScalaY = AltezzaBox / altezza;
            cambiata = true;
        }
        // The points and e were computed at the old scale; without a second pass the drawing would
        // keep its old size and be centred wrongly.
        if (cambiata) e = PosizionaTutto();
    } else if (modo == 1) {
        // The smaller ratio satisfies both axes and keeps proportions. Unlike mode 0 it can
        // enlarge: 90 x 40 units plus margins in a 200 x 100 box give min(200 / 100, 100 / 50) =
        // 2.
        ScalaX = ScalaY = std::min(LarghezzaBox / larghezza, AltezzaBox / altezza);
        e = PosizionaTutto();
    }

    // Centre the drawing; its extent always includes the origin, so the minimum is <= 0.
    OffsetX = Arrotonda((static_cast<double>(LarghezzaBox) - LarghezzaDisegno) / 2 +
                        static_cast<double>(-e.MinX));
    // With a box 300 high and points from -40 to 60, the height is 100 and the offset (300 - 100)
    // / 2 + 40 = 140, so the drawing spans 100 to 200.
    OffsetY = Arrotonda((static_cast<double>(AltezzaBox) - AltezzaDisegno) / 2 +
                        static_cast<double>(-e.MinY));
}

// --- Painting ---

void TC_SCHEMA_BASE::DisegnaSu(int larghezza, int altezza, Canvas& tela) {
    // Only the pointer is kept, so the canvas must outlive any later call that paints through
    // Tela. The box size has to be stored before CalcolaScala, which reads it.
    Tela = &tela;
    LarghezzaBox = larghezza;
    AltezzaBox = altezza;
    tela.brush.style = BrushStyle::Clear;
    CalcolaScala(0, 1.0);
    Disegna();
    Disegnato = true;
}

int TC_SCHEMA_BASE::MinSizeFont() {
    // Falls back to 3 while no settings object exists.
    return DriveTvl ? DriveTvl->MinSizeFont : 3;
}

// n is 1-based and must already have passed PuntiValidi. The offset is added in 64 bits, then
// clamped for the canvas.
Point TC_SCHEMA_BASE::PuntoSchermo(const SimboloLibreria& simbolo, int n) const {
    const PuntoSimbolo& p = simbolo.PuntiSchermo[static_cast<std::size_t>(n - 1)];
    return {Schermo(std::int64_t{p.X} + OffsetX), Schermo(std::int64_t{p.Y} + OffsetY)};
}

// Computed from the live scales, whereas symbol points are cached. Changing ScalaX or ScalaY
// without CalcolaScala would therefore move the node circles away from their symbols.
Point TC_SCHEMA_BASE::PuntoNodo(const NodoSchema& nodo) const {
    return {Schermo(platform::Round(nodo.X * ScalaX) + OffsetX),
            Schermo(platform::Round(nodo.Y * ScalaY) + OffsetY)};
}

void TC_SCHEMA_BASE::ImpostaPenna(const SimboloLibreria& simbolo, std::int32_t tavola) {
    Canvas& t = *Tela;
    platform::Pen penna;
    platform::Brush pennello{platform::clWhite, BrushStyle::Clear};
    // Later tests override earlier ones, so the order is the priority: inactive, highlighted,
    // selected, marked, then the sheet. An element both selected and marked gets the blue pen. In
    // sheet view an element with a sheet below 1 keeps its state colours, and with ColoriStato off
    // the default pen applies to all.
    if (ColoriStato) {
        if (simbolo.Inattivo != 0) penna.color = platform::clSilver;
        if (simbolo.Evidenziato) penna = {platform::clGreen, 2};
        if (simbolo.Selezionato) penna = {platform::clRed, 2};
        if (simbolo.Marcato) {
            penna = {platform::clBlue, 1};
            // The solid white brush fills a marked box; the sheet cases below set it back to
            // clear.
            pennello.style = BrushStyle::Solid;
        }
        if (VistaTavole && tavola == 1) {
            penna = {platform::clBlue, 2};
            pennello.style = BrushStyle::Clear;
        }
        if (VistaTavole && tavola >= 2) {
            penna = {platform::clSilver, 1};
            pennello.style = BrushStyle::Clear;
        }
    }
    t.pen = penna;
    t.brush = pennello;
}

void TC_SCHEMA_BASE::ScriviEtichetta(const std::string& testo, const Rect& box,
                                     std::int32_t tavola) {
    if (!Etichette) return;
    Canvas& t = *Tela;
    std::string etichetta = testo;
    // The sheet of an element placed on a sheet, or in sheet view of one still to place.
    const bool conTavola =
        EtichettePrefisso && ((!VistaTavole && tavola > 1) || (VistaTavole && tavola == 1));
    // The number shown is one less than the stored sheet: 3 appears as 2, and the 1 accepted in
    // sheet view appears as 0.
    if (conTavola) etichetta += ":" + FormattaNumero("T@#", static_cast<double>(tavola) - 1);
    // Checked before the font is altered, so returning here leaves no underline or green behind.
    if (t.font.size < MinSizeFont()) return;
    if (conTavola) {
        t.font.underline = true;
        t.font.color = platform::clGreen;
    }
    // Centres the text by its own width: a box from 100 to 160 and a text 20 wide start at 100 +
    // 30 - 10 = 120. The height is taken from a fixed "E", so labels sit at the same level
    // whatever they contain.
    const int x = box.left + Arrotonda((static_cast<double>(box.right) - box.left) / 2) -
                  Arrotonda(t.TextWidth(etichetta) / 2.0);
    const int y = box.top + Arrotonda((static_cast<double>(box.bottom) - box.top) / 2) -
                  Arrotonda(t.TextHeight("E") / 2.0);
    t.TextOut({x, y}, etichetta);
    // The font belongs to the canvas and is shared by the labels that follow, so the sheet style
    // has to be undone here.
    t.font.underline = false;
    t.font.color = platform::clBlack;
}

void TC_SCHEMA_BASE::DisegnaSimbolo(const SimboloLibreria& simbolo, std::int32_t tavola,
                                    const std::string& etichettaBox,
                                    const std::string& etichettaLinea) {
    Canvas& t = *Tela;
    bool primaLinea = true;
    for (std::size_t i = 0; i < Elementi(simbolo); ++i) {
        const ElementoSimbolo& e = simbolo.Elementi[i];
        // An element with an unusable point number is skipped alone; the rest of the symbol is
        // still drawn.
        if (!PuntiValidi(e)) continue;
        const Point a = PuntoSchermo(simbolo, e.Primo);
        const Point b = PuntoSchermo(simbolo, e.Secondo);
        if (e.Tipo == SimboloLibreria::Linea || e.Tipo == SimboloLibreria::LineaLibera) {
            ImpostaPenna(simbolo, tavola);
            t.Line(a, b);
            if (primaLinea && !etichettaLinea.empty())
                ScriviEtichetta(etichettaLinea, Box(a, b), tavola);
            // Cleared after the first valid line even if no label was written, so a branch drawn
            // with several lines carries its label once.
            primaLinea = false;
        } else if (e.Tipo == SimboloLibreria::Rettangolo) {
            ImpostaPenna(simbolo, tavola);
            t.Rectangle(Box(a, b));
            if (!etichettaBox.empty()) ScriviEtichetta(etichettaBox, Box(a, b), tavola);
        }
    }
}

void TC_SCHEMA_BASE::Disegna() {
    if (DisegnoSospeso || !Tela) return;
    Canvas& t = *Tela;
    t.font = platform::Font{};
    t.font.name = "Arial";
    // Labels scale with the drawing and vanish when small: at scale 0.3 the size is 2.4, rounded
    // to 2, below the fallback minimum of 3.
    t.font.size = static_cast<double>(platform::Round(8 * ScalaX));
    t.font.color = platform::clBlack;
    t.brush = {platform::clWhite, BrushStyle::Solid};
    t.pen = {platform::clWhite, 1};
    t.FillRect({0, 0, LarghezzaBox, AltezzaBox});

    DisegnaSimbolo(
        Intestazione.Simbolo, Intestazione.Tavola,
        EtichettePrefisso
            ? FormattaNumero("g###", static_cast<double>(Intestazione.NumeroGeneratore) + 1)
            : std::string(),
        {});
    for (const auto& n : Nodi)
        for (const auto& c : n->Componenti)
            DisegnaSimbolo(c->Simbolo, c->Tavola,
                           StrPulisci(FormattaNumero(EtichettePrefisso ? "c###" : "###", c->Numero),
                                      kPulisciTuttiSpazi),
                           {});
    // A second pass over the nodes, so that branches are painted after every component, not just
    // after those of their own node.
    for (const auto& n : Nodi)
        for (const auto& r : n->Rami)
            DisegnaSimbolo(r->Simbolo, r->Tavola, {},
                           EtichettePrefisso ? FormattaNumero("t###", r->Numero) : std::string());
    // Nodes come last so that their filled circles cover the line ends that meet there.
    DisegnaNodi();
    if (ModificaNodi) DisegnaSelezione();
}

void TC_SCHEMA_BASE::DisegnaNodi() {
    if (!Tela) return;
    Canvas& t = *Tela;
    t.font = platform::Font{};
    t.font.name = "Arial";
    t.font.size = static_cast<double>(platform::Round(7 * ScalaX));
    t.font.color = platform::clBlue;
    t.brush = {platform::clWhite, BrushStyle::Solid};
    t.pen = {platform::clBlack, 1};
    // Decided once, since neither the font nor the scale changes within the loop. The circles are
    // drawn even when the numbers are not.
    const bool numeri = Etichette && t.font.size >= MinSizeFont();
    for (const auto& n : Nodi) {
        const Point p = PuntoNodo(*n);
        // The 3-pixel radius does not scale with the zoom and matches the tolerance of
        // NodoInPunto; change both together.
        t.Ellipse({p.x - 3, p.y - 3, p.x + 3, p.y + 3});
        if (!numeri) continue;
        const std::string s = FormattaNumero(n->Numero < 100 ? "@#" : "###", n->Numero);
        // The text starts half its own width to the right of the node's centre: 12 pixels wide, it
        // begins at p.x + 6.
        t.TextOut({p.x + Arrotonda(t.TextWidth(s) / 2.0), p.y - Arrotonda(t.TextHeight("E") / 2.0)},
                  s);
    }
}

void TC_SCHEMA_BASE::DisegnaSelezione() {
    if (!ColoriStato || !Tela) return;
    Canvas& t = *Tela;
    auto cerchio = [&](const NodoSchema& n, platform::Color colore, int raggio) {
        t.pen = {colore, 1};
        t.brush = {colore, BrushStyle::Solid};
        const Point p = PuntoNodo(n);
        t.Ellipse({p.x - raggio, p.y - raggio, p.x + raggio, p.y + raggio});
    };
    if (NodoEvidenziato) cerchio(*NodoEvidenziato, platform::clGreen, 3);
    // Drawn second and one pixel larger, so a node that is both highlighted and current shows red.
    if (NodoCorrente) cerchio(*NodoCorrente, platform::clRed, 4);
}

// --- States ---

void TC_SCHEMA_BASE::ImpostaStati(std::uint8_t tipo, std::uint8_t valore,
                                  std::int16_t valoreInattivo) {
    // Kind 2 alone takes valoreInattivo; the other kinds take valore. Kind 5 leaves Inattivo
    // untouched, and kind 0 changes no symbol, only the visited marks set in the loop below.
    auto imposta = [&](SimboloLibreria& s) {
        switch (tipo) {
        case 1:
            s.Evidenziato = valore;
            break;
        case 2:
            s.Inattivo = valoreInattivo;
            break;
        case 3:
            s.Selezionato = valore;
            break;
        case 4:
            s.Marcato = valore;
            break;
        case 5:
            s.Evidenziato = s.Selezionato = s.Marcato = valore;
            break;
        default:
            break;
        }
    };
    imposta(Intestazione.Simbolo);
    for (auto& n : Nodi) {
        for (auto& c : n->Componenti) imposta(c->Simbolo);
        for (auto& r : n->Rami) imposta(r->Simbolo);
        if (tipo == 0 || tipo == 5) n->Visitato = valore;
    }
}

void TC_SCHEMA_BASE::AzzeraStati(std::uint8_t tipo) {
    // Both values are 0 because kind 2 reads the third argument and the rest read the second.
    // Clearing kind 5 also resets every node's visited mark.
    ImpostaStati(tipo, 0, 0);
}

// --- Hit tests ---

TC_SCHEMA_BASE::ElementoTrovato TC_SCHEMA_BASE::ElementoInPunto(int x, int y) const {
    // Uses the cached screen points, so the answer matches the last CalcolaScala.
    auto contiene = [&](const SimboloLibreria& s) {
        for (std::size_t i = 0; i < Elementi(s); ++i) {
            const ElementoSimbolo& e = s.Elementi[i];
            if (e.Tipo < SimboloLibreria::Linea || e.Tipo > SimboloLibreria::LineaLibera ||
                !PuntiValidi(e))
                continue;
            const Rect b = Box(PuntoSchermo(s, e.Primo), PuntoSchermo(s, e.Secondo));
            // A horizontal line from (10, 50) to (90, 50) answers for x 6 to 94 and y 46 to 54. A
            // slanted line answers anywhere in its enclosing rectangle, not only near the stroke.
            // Being 64-bit, m also keeps the sums below from overflowing.
            const std::int64_t m = e.Tipo == SimboloLibreria::Rettangolo ? 0 : MargineLinea;
            if (x >= b.left - m && x <= b.right + m && y >= b.top - m && y <= b.bottom + m)
                return true;
        }
        return false;
    };
    // The generator is reported as kind 1 with a null node, so callers must test Nodo before using
    // it.
    if (contiene(Intestazione.Simbolo)) return {SelezioneNodo, nullptr, 0};
    for (const auto& n : Nodi) {
        for (std::size_t i = 0; i < n->Componenti.size(); ++i)
            if (contiene(n->Componenti[i]->Simbolo))
                return {SelezioneComponente, n.get(), static_cast<std::uint8_t>(i + 1)};
        for (std::size_t i = 0; i < n->Rami.size(); ++i)
            if (contiene(n->Rami[i]->Simbolo))
                return {SelezioneRamo, n.get(), static_cast<std::uint8_t>(i + 1)};
    }
    return {};
}

NodoSchema* TC_SCHEMA_BASE::NodoInPunto(int x, int y) const {
    for (const auto& n : Nodi) {
        const Point p = PuntoNodo(*n);
        // Subtracting in 64 bits matters because x and y may be any int, and the difference from a
        // clamped point could exceed 32 bits. Where squares overlap, the earlier node in the list
        // wins, not the nearest.
        if (std::abs(std::int64_t{x} - p.x) <= 3 && std::abs(std::int64_t{y} - p.y) <= 3)
            return n.get();
    }
    return nullptr;
}
