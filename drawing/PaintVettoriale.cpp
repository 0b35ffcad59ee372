// The painting control's state, properties, transform and the layer loop of the renderer.

#include "PaintVettoriale.h"

#include "PitturaVettoriale.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

using namespace platform;

// proprio_ is declared before modello_, so it already exists when its pointer is taken here;
// swapping the two members would read it before its construction.
TPaintVettoriale::TPaintVettoriale()
    : proprio_(std::make_unique<TC_VETTORIALE>()), modello_(proprio_.get()),
      lavagna_(std::make_unique<Lavagna>()) {
    AzzeraTrascinamento();
    ModoSelezione();
}

// Defined here, where Lavagna is a complete type, because the unique_ptr members have to delete
// it.
TPaintVettoriale::~TPaintVettoriale() = default;

void TPaintVettoriale::ImpostaDimensioni(int larghezza, int altezza) {
    // Negative sizes become 0, and at 0 Disegna returns without painting.
    larghezza_ = std::max(larghezza, 0);
    altezza_ = std::max(altezza, 0);
}

void TPaintVettoriale::ImpostaCursore(CursoreVettoriale cursore) {
    cursore_ = cursore;
    if (superficie_) superficie_->ImpostaCursore(cursore);
}

void TPaintVettoriale::CollegaModello(TC_VETTORIALE& modello) {
    modello_ = &modello;
    // The indexes are keyed by molecule address, so those of the former model must not outlive the
    // switch.
    DisegnoCambiato();
}

void TPaintVettoriale::ScollegaModello() {
    if (!proprio_) proprio_ = std::make_unique<TC_VETTORIALE>();
    modello_ = proprio_.get();
    DisegnoCambiato();
}

void TPaintVettoriale::SetPen(const platform::Pen& pen) {
    pen_ = pen;
    StyleChanged();
}

void TPaintVettoriale::SetBrush(const platform::Brush& brush) {
    brush_ = brush;
    StyleChanged();
}

void TPaintVettoriale::StyleChanged() {
    Disegna(kTuttiLivelli);
}

void TPaintVettoriale::SetShape(TPaintVettorialeType shape) {
    if (shape == shape_) return;
    shape_ = shape;
    // The shape is painted by Paint alone, and only while no drawing is loaded, so a new painting
    // is asked for instead of calling Disegna.
    if (superficie_) superficie_->Invalida();
}

void TPaintVettoriale::SetNomeFileGal(const std::string& nome) {
    if (nome == nomeFileGal_) return;
    nomeFileGal_ = nome;
    if (modello_->ApriArchivio(nome) != 0) mioMetaCaricato_ = false;
}

void TPaintVettoriale::SetRefFocus(std::int32_t valore) {
    if (valore == refFocus_) return;
    refFocus_ = valore;
    Disegna(kTuttiLivelli);
}

void TPaintVettoriale::SetZoom(double valore) {
    // A scale of 0, below 0 or not finite would put infinities into the model through every
    // division by the scale: refused whatever is pending.
    if (!std::isfinite(valore) || valore <= 0) return;
    // A change of up to 0.01 is no change; below a scale of 1 (a plan in millimetres fitted
    // to the screen is at about 0.01 pixels a unit) the step shrinks with the scale, or
    // doubling and halving it would be refused.
    if (std::fabs(valore - zoom_) > 0.01 * std::min(zoom_, 1.0) || FRiadatta) {
        // At a zoom of 0.02 the step is 0.0002: 0.0203 is taken and 0.0201 refused, unless a refit
        // is pending. At a zoom of 5 the step stays 0.01.
        zoom_ = valore;
        if (!FBloccaRidisegno) Disegna(kTuttiLivelli);
    }
}

void TPaintVettoriale::ImpostaZoomSenzaRidisegno(double valore) {
    // ScegliScala sets the zoom from inside Disegna, where a repaint by SetZoom would call Disegna
    // again. The flag ends cleared, whatever it was before the call.
    FBloccaRidisegno = true;
    SetZoom(valore);
    FBloccaRidisegno = false;
}

void TPaintVettoriale::CaricaDisegno(int n) {
    // The loaded flag is down while the model changes, so a Disegna in the meantime returns at
    // once. Nothing is painted here; that is left to the caller.
    mioMetaCaricato_ = false;
    refFocus_ = -999;
    DisegnoCambiato();
    mioMetaCaricato_ = modello_->CaricaDisegno(n) == 0;
}

void TPaintVettoriale::LiberaFinestraAttesa() {
    modello_->FinestraStampa.reset();
}

// --- Transform ---

void TPaintVettoriale::OrigineMolecola(TMolecolaRec& m) {
    // The product is rounded before the offsets are added, so a pan moves each origin by exactly
    // its whole pixels. The shifted background in Disegna relies on this to meet the newly painted
    // strips without a seam.
    const int sx = SX(m.X), sy = SY(m.Y);
    if (!ModelloPrestato()) {
        m.XSchermo = sx;
        m.YSchermo = sy;
    }
    FOrigineX = scostaX_ + FCentroX + sx;
    FOrigineY = scostaY_ + FCentroY + sy;
}

bool TPaintVettoriale::SchermoAModello(int x, int y, double& mx, double& my) const {
    if (FScalaX == 0 || FScalaY == 0) return false;
    // With a scale of 0.5 and offset plus centre of 20, pixel 70 gives (70 - 20) / 0.5 = 100, and
    // ModelloASchermo takes 100 back to 50 + 20 = 70. The offsets are subtracted as doubles, so
    // large ones do not overflow.
    mx = (x - static_cast<double>(scostaX_) - FCentroX) / FScalaX;
    my = (y - static_cast<double>(scostaY_) - FCentroY) / FScalaY;
    return true;
}

bool TPaintVettoriale::ModelloASchermo(double mx, double my, int& x, int& y) const {
    // A scale of 0 is not refused here as it is in SchermoAModello: each point then lands on
    // offset plus centre.
    x = SX(mx) + scostaX_ + FCentroX;
    y = SY(my) + scostaY_ + FCentroY;
    return true;
}

// --- Painting ---

void TPaintVettoriale::Paint() {
    if (!superficie_) return;
    superficie_->Ridimensiona({larghezza_, altezza_});
    // The kept background belongs to the former size. Forgetting its view and the waiting pan
    // makes the next painting a full one.
    panPendente_ = false;
    vistaSfondo_.reset();
    if (mioMetaCaricato_) {
        Disegna(kTuttiLivelli);
        return;
    }
    Canvas& c = superficie_->IniziaPittura();
    c.pen = pen_;
    c.brush = platform::Brush{clWhite, BrushStyle::Solid};
    c.FillRect({0, 0, larghezza_, altezza_});
    c.brush = brush_;
    c.font = font_;
    DisegnaShape(c);
    superficie_->FinePittura();
    superficie_->Mostra();
}

void TPaintVettoriale::DisegnaShape(Canvas& c) const {
    const int pw = c.pen.width;
    // The box is drawn in by half the pen, so that a thick outline stays inside the control: at a
    // width of 65, a pen of 3 gives x = 1 and w = 65 - 3 + 1 = 63, and a pen of 1 the full 65.
    const int x = pw / 2, y = pw / 2;
    const int w = larghezza_ - pw + (pw > 0 ? 1 : 0);
    const int h = altezza_ - pw + (pw > 0 ? 1 : 0);
    const int s = std::min(w, h);
    Rect box{x, y, x + w, y + h};
    if (shape_ == TPaintVettorialeType::stSquare || shape_ == TPaintVettorialeType::stRoundSquare ||
        shape_ == TPaintVettorialeType::stCircle) {
        box.left = x + (w - s) / 2;
        box.top = y + (h - s) / 2;
        box.right = box.left + s;
        box.bottom = box.top + s;
    }
    switch (shape_) {
    case TPaintVettorialeType::stRectangle:
    case TPaintVettorialeType::stSquare:
        c.Rectangle(box);
        break;
    case TPaintVettorialeType::stRoundRect:
    case TPaintVettorialeType::stRoundSquare: {
        // The canvas has no rounded rectangle: the corners of size s / 4 as Bezier quarters.
        const int r = s / 4 / 2;
        const int l = box.left, t = box.top, rr = box.right - 1, b = box.bottom - 1;
        // One clockwise loop from the top edge, holding the ends of the sides and the points of
        // the curves. Both control points of a quarter sit on the corner of the box. The right and
        // bottom edges are taken 1 pixel in, since the box excludes them.
        const Point p[] = {{l + r, t},  {rr - r, t}, {rr, t},    {rr, t},     {rr, t + r},
                           {rr, b - r}, {rr, b},     {rr, b},    {rr - r, b}, {l + r, b},
                           {l, b},      {l, b},      {l, b - r}, {l, t + r},  {l, t},
                           {l, t},      {l + r, t}};
        const Point lati[] = {p[0], p[1], p[4], p[5], p[8], p[9], p[12], p[13]};
        c.Lines(lati);
        const Point curve[][4] = {{p[1], p[2], p[3], p[4]},
                                  {p[5], p[6], p[7], p[8]},
                                  {p[9], p[10], p[11], p[12]},
                                  {p[13], p[14], p[15], p[16]}};
        for (const auto& q : curve) c.PolyBezier(q);
        break;
    }
    case TPaintVettorialeType::stEllipse:
    case TPaintVettorialeType::stCircle:
        c.Ellipse(box);
        break;
    }
}

void TPaintVettoriale::Ricentra(int larghezza, int altezza) {
    const TEstensioniDisegno& e = modello_->Estensioni;
    // Brings the minimum to 0, then adds half the space left over. With MinX 100, Larghezza 200, a
    // scale of 2 and a control 500 wide: -200 + (500 - 400) / 2 = -150, so the drawing runs from
    // pixel 50 to pixel 450. The pan offset is not part of it.
    FCentroX = Arrotonda(-e.MinX * FScalaX + (larghezza - FScalaX * e.Larghezza) / 2);
    FCentroY = Arrotonda(-e.MinY * FScalaY + (altezza - FScalaY * e.Altezza) / 2);
}

bool TPaintVettoriale::ScegliScala(int w, int h) {
    int wu = w - FMargine;
    int hu = h - FMargine;
    // A control smaller than its margins fits the drawing to its own size.
    if (wu <= 0 || hu <= 0) {
        wu = w;
        hu = h;
    }
    bool riadatta = FZoomFinestra || FZoomDinamico;
    // During a pan or a vertex drag a pending refit is put off: the scale follows zoom_, the
    // drawing is centred and FRiadatta stays set. With neither a refit nor a fixed scale, the view
    // is left exactly as it is.
    if (!riadatta) {
        if (FRiadatta && !FPanInCorso && !FTrascinaVertice) {
            riadatta = true;
        } else if (FRiadatta || FScalaFissa) {
            FScalaX = FScalaY = zoom_;
            Ricentra(w, h);
            return true;
        } else {
            return true;
        }
    }
    TEstensioniDisegno& est = modello_->Estensioni;
    TEstensioniLivelloRec& zero = modello_->EstensioniLivelli[0];
    // A zoom window takes the place of the measured extents, in the drawing's record and in that
    // of layer 0 alike; the fit and Ricentra below then read it as if it were the whole drawing.
    auto imposta = [&](double minX, double minY, double maxX, double maxY) {
        est.MinX = zero.MinX = minX;
        est.MinY = zero.MinY = minY;
        est.MaxX = zero.MaxX = maxX;
        est.MaxY = zero.MaxY = maxY;
        est.Larghezza = maxX - minX;
        est.Altezza = maxY - minY;
    };
    if (FZoomFinestra) {
        if (FUsaEstensioniSalvate) {
            imposta(FEstensioniSalvate.minX, FEstensioniSalvate.minY, FEstensioniSalvate.maxX,
                    FEstensioniSalvate.maxY);
            // The window alone must set the scale. The fit below is multiplied by zoom_, which
            // still holds the scale of the last fit.
            ImpostaZoomSenzaRidisegno(1);
            FUsaEstensioniSalvate = false;
        } else if (std::abs(FFinestra.x2 - FFinestra.x1) >= 3 &&
                   std::abs(FFinestra.y2 - FFinestra.y1) >= 3) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            // The band is in pixels of the view on the screen, so it is converted before the
            // offsets are zeroed and the scale is replaced.
            if (!SchermoAModello(FFinestra.x1, FFinestra.y1, x1, y1) ||
                !SchermoAModello(FFinestra.x2, FFinestra.y2, x2, y2))
                return false;
            imposta(x1, y1, x2, y2);
            ImpostaZoomSenzaRidisegno(1);
        } else {
            return false;
        }
        scostaX_ = scostaY_ = 0;
        FZoomFinestra = false;
    } else if (modello_->CalcolaEstensioni(0, 0, &misure_)) {
        return false;
    }
    // The smaller of the two ratios wins. With 960 x 560 usable pixels, a drawing of 2000 x 1000
    // keeps 960 / 2000 = 0.48, as its height takes 480; one of 2000 x 1600 would need 768, so the
    // scale falls to 560 / 1600 = 0.35.
    double s = wu / est.Larghezza;
    if (hu < s * est.Altezza) s = hu / est.Altezza;
    // A window turned inside out or of no size gives no usable scale: the old one stays.
    if (!std::isfinite(s) || s <= 0) return false;
    FScalaX = FScalaY = s;
    if (!FZoomDinamico) {
        // Before this zoom_ is a factor on the fit; afterwards it holds the resulting scale
        // itself, in pixels per model unit. The other branches can therefore copy it straight into
        // FScalaX.
        FScalaX *= zoom_;
        FScalaY *= zoom_;
        ImpostaZoomSenzaRidisegno(FScalaX);
        // The writer refuses only what is not finite or not above 0, as the product can be.
        if (zoom_ != FScalaX) zoom_ = FScalaX;
    } else {
        // A dynamic zoom takes its scale from zoom_ directly; the fit above serves only to refuse
        // unusable extents.
        FScalaX = FScalaY = zoom_;
    }
    // Cleared only once a scale is set, so the failed returns above leave a pending refit for the
    // next painting. It also has to follow the zoom setter, which accepts any small change while
    // the flag is up.
    FRiadatta = false;
    Ricentra(w, h);
    return true;
}

// Works in one of three ways: it copies the finished picture, shifts the kept background for a
// pan, or paints in full. Both a pan and a painting of all layers save the picture after layers -1
// and 0, before the layers from 1 up go on top, so that a later call for those layers can start
// from it.
void TPaintVettoriale::Disegna(int livello) {
    ++FContaDisegni;
    if (!mioMetaCaricato_ || !FDisegnoAttivo || !superficie_ || larghezza_ <= 0 || altezza_ <= 0)
        return;
    if (livello == kSoloCopia) {
        superficie_->Mostra();
        return;
    }
    const int w = static_cast<std::int16_t>(larghezza_);
    const int h = static_cast<std::int16_t>(altezza_);
    const Rect tutto{0, 0, w, h};

    // A pan of an unchanged view moves the kept background and paints only what it uncovers.
    Vista primaDelPan = VistaCorrente();
    // Taking the waiting pan off the present view must give the view of the kept background. If
    // that was painted at x = 120, pans of 5 and 10 make the view 135 and panX_ 15, and 135 - 15
    // matches; a change of scale or centring in between does not, and leads to a full painting.
    primaDelPan.x -= panX_;
    primaDelPan.y -= panY_;
    // The pan way never calls ScegliScala, so every state in which that would change the scale or
    // the centre is ruled out here. A pan as long as the control leaves nothing of the old picture
    // to reuse.
    const bool pan = panPendente_ && livello == kTuttiLivelli && PitturaVeloce && !FRiadatta &&
                     !FScalaFissa && !FZoomFinestra && !FZoomDinamico &&
                     vistaSfondo_ == primaDelPan && std::abs(panX_) < w && std::abs(panY_) < h;
    if (pan && superficie_->Trasla(panX_, panY_) && superficie_->RipristinaSfondo()) {
        panPendente_ = false;
        Rect strisce[2];
        int n = 0;
        // In a picture of 800 x 600, a pan of (15, -10) uncovers {0, 0, 15, 600} on the left and
        // {0, 590, 800, 600} at the bottom. The corner they share is painted twice, each time on
        // fresh white.
        if (panX_ > 0) strisce[n++] = {0, 0, std::min(panX_, w), h};
        if (panX_ < 0) strisce[n++] = {std::max(w + panX_, 0), 0, w, h};
        if (panY_ > 0) strisce[n++] = {0, 0, w, std::min(panY_, h)};
        if (panY_ < 0) strisce[n++] = {0, std::max(h + panY_, 0), w, h};
        panX_ = panY_ = 0;
        Canvas& c = superficie_->IniziaPittura();
        {
            Pittura p(c, *this);
            for (int i = 0; i < n; ++i) {
                c.SetClipRect(strisce[i]);
                // The clip bounds the pixels, while this tells the painting which entities are
                // worth visiting; the two must name the same strip.
                p.visibile = strisce[i];
                c.pen = platform::Pen{};
                c.font = font_;
                c.brush = platform::Brush{clWhite, BrushStyle::Solid};
                c.FillRect(tutto);
                c.pen = platform::Pen{};
                DisegnaLivelli(p, -1);
                DisegnaLivelli(p, 0);
                // Lines still waiting in the batch belong to this strip and must be drawn before
                // the clip moves to the next one.
                p.Svuota();
            }
            c.ResetClip();
            p.visibile = tutto;
            // The background is whole again and is saved before the layers from 1 up cover it. The
            // restored picture held none of those, so they are painted over the full surface and
            // not just in the strips.
            superficie_->SalvaSfondo();
            vistaSfondo_ = VistaCorrente();
            c.pen = platform::Pen{};
            DisegnaLivelli(p, 1);
            p.Svuota();
        }
        AssociaLivelloCorrente();
        superficie_->FinePittura();
        superficie_->Mostra();
        return;
    }
    panPendente_ = false;
    panX_ = panY_ = 0;

    // Plant layers over the background keep the picture as it stood after layer 0.
    const bool suSfondo = livello > 0 && superficie_->RipristinaSfondo();
    Canvas& c = superficie_->IniziaPittura();
    c.pen = platform::Pen{};
    c.font = font_;
    if (!suSfondo) {
        c.brush = platform::Brush{clWhite, BrushStyle::Solid};
        c.FillRect(tutto);
    }
    c.pen = platform::Pen{};
    if (ScegliScala(w, h)) {
        Pittura p(c, *this);
        p.visibile = tutto;
        if (livello == kTuttiLivelli) {
            DisegnaLivelli(p, -1);
            DisegnaLivelli(p, 0);
            p.Svuota();
            superficie_->SalvaSfondo();
            // The view is recorded with the saved picture; a later pan compares against it to
            // decide whether the picture can be shifted.
            vistaSfondo_ = VistaCorrente();
            DisegnaLivelli(p, 1);
        } else {
            DisegnaLivelli(p, livello == 0 ? 0 : 1);
        }
        p.Svuota();
        AssociaLivelloCorrente();
    }
    superficie_->FinePittura();
    superficie_->Mostra();
}

IndiceEntita* TPaintVettoriale::Indice(TMolecolaRec& m) {
    if (!IndiceEntita::Adatta(m)) return nullptr;
    // unordered_map keeps its elements in place when it grows, so a pointer returned here holds
    // until DisegnoCambiato clears the map. An index that proves unusable stays in the map, though
    // nullptr is returned for it.
    IndiceEntita& i = indici_[&m];
    if (!i.Valido(m)) i.Costruisci(m);
    return i.Usabile() ? &i : nullptr;
}

void TPaintVettoriale::PreparaDisegno() {
    TC_VETTORIALE& v = *modello_;
    bool grandi = false;
    // The call to Indice stands before grandi in the condition on purpose: the other way round,
    // the first large molecule would short-circuit the rest and leave their indexes unbuilt.
    for (int l = TC_VETTORIALE::kPrimoLivello; l <= v.UltimoLivelloUsato(); ++l)
        for (TMolecolaRec& m : v.Molecole(l)) grandi = Indice(m) != nullptr || grandi;
    // The measures are kept with the indexes: without one, the refit measures anyway.
    if (grandi) v.CalcolaEstensioni(0, 0, &misure_);
}

// A large molecule of figures keeps its measure with its index, for the next refit.
bool TPaintVettoriale::Misure::Trova(TMolecolaRec& m, TC_VETTORIALE::MisuraMolecola& misura) {
    const IndiceEntita* i = controllo.Indice(m);
    // False when the molecule has no usable index, when the index covers more than figures, or
    // when no measure has been stored in it yet.
    if (!i || !i->SoloFigure() || !i->MisuraTenuta()) return false;
    const IndiceEntita::Misura& t = *i->MisuraTenuta();
    misura = {t.minX, t.minY, t.maxX, t.maxY, t.misurata};
    return true;
}

bool TPaintVettoriale::Misure::DaTenere(TMolecolaRec& m) {
    const IndiceEntita* i = controllo.Indice(m);
    return i && i->SoloFigure();
}

void TPaintVettoriale::Misure::Tieni(TMolecolaRec& m, const TC_VETTORIALE::MisuraMolecola& misura) {
    // The measure lives inside the index, so DisegnoCambiato drops both together.
    if (IndiceEntita* i = controllo.Indice(m))
        i->TieniMisura({misura.minX, misura.minY, misura.maxX, misura.maxY, misura.misurata});
}

TPaintVettoriale::Vista TPaintVettoriale::VistaCorrente() const {
    // Offset and centre are added up because only their sum places the picture: a shift from one
    // to the other is no change of view.
    return {FScalaX, FScalaY, scostaX_ + FCentroX, scostaY_ + FCentroY};
}

void TPaintVettoriale::SpostaVista(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    scostaX_ += dx;
    scostaY_ += dy;
    // The pan is added up and not just set, because Disegna can return before painting, as with
    // FDisegnoAttivo off; the next full painting then covers the whole distance.
    panX_ += dx;
    panY_ += dy;
    panPendente_ = true;
    Disegna(kTuttiLivelli);
}

void TPaintVettoriale::AssociaLivelloCorrente() {
    const int corrente = modello_->LivelloCorrente;
    // DisegnaLivelli calls AssociaDerivazioni for one layer after another, so the call for the
    // current layer is repeated last. Layers 0 and below are left out.
    if (corrente > 0 && corrente <= TC_VETTORIALE::kUltimoLivello)
        modello_->AssociaDerivazioni(modello_->EstensioniLivelli[corrente].NumeroCircuiti,
                                     corrente);
}

void TPaintVettoriale::DisegnaLivelli(Pittura& p, int da) {
    // -1 and 0 paint that layer alone; 1 paints layers 1 to the highest.
    const int a = da <= 0 ? da : modello_->UltimoLivelloUsato();
    for (int l = da; l <= a; ++l) {
        // A negative colour hides the layer, as it does a single molecule below; a hidden layer's
        // associations are not refreshed either.
        if (modello_->TabellaLivelli[l].Colore < 0) continue;
        if (l != TC_VETTORIALE::kLivelloBlocchi)
            modello_->AssociaDerivazioni(modello_->EstensioniLivelli[l].NumeroCircuiti, l);
        for (TMolecolaRec& m : modello_->Molecole(l)) {
            if (m.Colore < 0 || TC_VETTORIALE::LegendaVuota(m)) continue;
            DisegnaMolecola(p, m, l);
        }
    }
}

void TPaintVettoriale::RipristinaStrumenti(Canvas& c) const {
    c.pen = pen_;
    c.brush = brush_;
}

// --- Overlays ---

Rect TPaintVettoriale::Elastico() const {
    // FFinestra keeps its corners in the order they were dragged, in any direction; sorting is
    // done on this copy only.
    return {std::min(FFinestra.x1, FFinestra.x2), std::min(FFinestra.y1, FFinestra.y2),
            std::max(FFinestra.x1, FFinestra.x2), std::max(FFinestra.y1, FFinestra.y2)};
}

void TPaintVettoriale::DisegnaSovrapposizioni(Canvas& c) const {
    if (FElasticoVisibile) {
        c.brush = platform::Brush{clWhite, BrushStyle::Clear};
        c.pen = platform::Pen{clSilver, 1, PenStyle::Dot, PenMode::Not};
        c.Rectangle(Elastico());
    }
    if (!mirini_.empty()) {
        // NotXor leaves the pen blue over white and turns it yellow over black, so the lines show
        // on both. Two positions with the same x or y cancel each other along the shared line.
        c.pen = platform::Pen{clBlue, 1, PenStyle::Solid, PenMode::NotXor};
        for (const Point& m : mirini_) {
            c.Line({m.x, 1}, {m.x, altezza_ - 1});
            c.Line({1, m.y}, {larghezza_ - 1, m.y});
        }
    }
}
