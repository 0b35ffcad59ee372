/*
 * Keeps a small overview and the plan surface in step over one borrowed model. Going out, two
 * pixel corners on the overview become model coordinates in EstensioniDa, which also writes them
 * into the shared model's extents, and then reach the plan surface as its saved extents. Coming
 * back, SeguiSuperficie turns the plan surface's corners into the rectangle. A drag runs MouseGiu,
 * MouseMuovi, MouseSu in that order, sharing UltimoX, UltimoY and the painter's drag flags.
 */
#include "VedutaAerea.h"

VedutaAerea::VedutaAerea(TPaintVedutaAerea& veduta, TPaint3D& superficie)
    : veduta_(veduta), superficie_(&superficie) {
    // The callback holds this object's address, so the destructor has to take it back while the
    // surface still lives. Nulling superficie_ here is what the later null tests rely on.
    superficie_->ImpostaAvvisoChiusura([this] {
        ScollegaDisegno();
        superficie_ = nullptr;
    });
}

VedutaAerea::~VedutaAerea() {
    ScollegaDisegno();
    if (superficie_) superficie_->ImpostaAvvisoChiusura({});
}

void VedutaAerea::CollegaDisegno(TC_VETTORIALE& modello) {
    TPaintVedutaAerea& p = veduta_;
    // This Superficie is the overview painter's own, not superficie_; it takes the painter's size
    // before anything is drawn.
    if (p.Superficie()) p.Superficie()->Ridimensiona({p.Width(), p.Height()});
    p.CollegaModello(modello);
    p.SetMioMetaCaricato(true);
    p.FDisegnoAttivo = true;
    p.FRiadatta = true;
    p.ImpostaZoomSenzaRidisegno(1);
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
}

void VedutaAerea::ScollegaDisegno() {
    TPaintVedutaAerea& p = veduta_;
    if (!p.ModelloPrestato()) return;
    p.ScollegaModello();
    p.SetMioMetaCaricato(false);
    if (p.Superficie()) p.Superficie()->Invalida();
}

void VedutaAerea::ImpostaFinestra(double sinistraX, double sopraY, double destraX, double sottoY) {
    FinestraVista = {sinistraX, sopraY, destraX, sottoY};
    veduta_.ImpostaRettangoloModello(sinistraX, sopraY, destraX, sottoY);
}

bool VedutaAerea::EstensioniDa(int x1, int y1, int x2, int y2, TPaintVettoriale::Estensioni& e) {
    TPaintVedutaAerea& p = veduta_;
    // Both corners are converted before the model is touched, so a failure leaves its extents as
    // they were, though e may be half filled.
    if (!p.ModelloPrestato() || !p.SchermoAModello(x1, y1, e.minX, e.minY) ||
        !p.SchermoAModello(x2, y2, e.maxX, e.maxY))
        return false;
    TEstensioniDisegno& estensioni = p.Modello().Estensioni;
    estensioni.MinX = e.minX;
    estensioni.MinY = e.minY;
    estensioni.MaxX = e.maxX;
    estensioni.MaxY = e.maxY;
    estensioni.Larghezza = e.maxX - e.minX;
    estensioni.Altezza = e.maxY - e.minY;
    return true;
}

void VedutaAerea::ApplicaPan() {
    if (!superficie_) return;
    const TPaintVedutaAerea::Rettangolo r = veduta_.LeggiRettangolo();
    TPaintVettoriale::Estensioni e;
    if (!EstensioniDa(r.x1, r.y1, r.x2, r.y2, e)) return;
    superficie_->FUsaEstensioniSalvate = true;
    superficie_->FZoomFinestra = true;
    superficie_->FEstensioniSalvate = e;
    superficie_->FRiadatta = true;
    superficie_->Disegna(TPaintVettoriale::kTuttiLivelli);
}

void VedutaAerea::Attivazione() {
    if (!GiaAttivato) {
        GiaAttivato = true;
        return;
    }
    SeguiSuperficie();
}

void VedutaAerea::SeguiSuperficie() {
    TPaintVedutaAerea& p = veduta_;
    if (!p.ModelloPrestato()) return;
    // The overview is refitted and drawn before the rectangle, which then lies over the new fit
    // instead of the old one.
    p.FRiadatta = true;
    p.ImpostaZoomSenzaRidisegno(1);
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    if (!superficie_) return;
    double sx = 0, sy = 0, dx = 0, dy = 0;
    // The corners (0, 0) and (Width, Height) span the plan surface; if either has no model point,
    // the old rectangle stays.
    if (!superficie_->SchermoAModello(0, 0, sx, sy) ||
        !superficie_->SchermoAModello(superficie_->Width(), superficie_->Height(), dx, dy))
        return;
    ImpostaFinestra(sx, sy, dx, dy);
    p.NascondiRettangolo();
    p.DisegnaRettangolo();
}

void VedutaAerea::MouseGiu(int x, int y, unsigned s) {
    TPaintVedutaAerea& p = veduta_;
    p.NascondiRettangolo();
    p.Disegna(TPaintVettoriale::kSoloCopia);
    UltimoX = x;
    UltimoY = y;
    // The state is compared as a whole set: Ctrl and Left give 4 + 8 = 12, while adding Shift
    // gives 13, which matches neither test. The tests are independent, so one press can start a
    // window and set the pan flag.
    if (s == (Shift | Alt | Sinistro) || Strumento == StrumentoFinestra) p.InizioFinestra(x, y);
    if (s == (Ctrl | Sinistro) || s == Centrale || Strumento == StrumentoPan) p.FPanInCorso = true;
}

void VedutaAerea::MouseMuovi(int x, int y, unsigned s) {
    TPaintVedutaAerea& p = veduta_;
    if (!p.FZoomFinestra && Strumento != StrumentoFinestra) {
        if (s == (Ctrl | Sinistro) || s == Centrale ||
            (s == Sinistro && Strumento == StrumentoPan)) {
            if (p.FPanInCorso) {
                p.SpostaRettangolo(x - UltimoX, y - UltimoY);
                // Each move counts from the last one: from x 100 to 103 shifts by 3, and the next
                // shift starts at 103.
                UltimoX = x;
                UltimoY = y;
            }
            if (PanTempoReale) ApplicaPan();
        }
    } else if (p.FZoomFinestra) {
        p.AggiornaFinestra(x, y);
    }
}

void VedutaAerea::MouseSu() {
    TPaintVedutaAerea& p = veduta_;
    if (p.ValutaFinestra()) {
        const TPaintVettoriale::Finestra f = p.FFinestra;
        TPaintVettoriale::Estensioni e;
        // The result is kept for later because the rectangle moves to the window even when the
        // conversion fails.
        const bool zoom = EstensioniDa(f.x1, f.y1, f.x2, f.y2, e);
        p.ImpostaRettangolo(f.x1, f.y1, f.x2, f.y2);
        p.AzzeraTrascinamento();
        if (zoom && superficie_) {
            superficie_->FUsaEstensioniSalvate = true;
            superficie_->FZoomFinestra = true;
            superficie_->FEstensioniSalvate = e;
            superficie_->Disegna(TPaintVettoriale::kTuttiLivelli);
        }
    } else if (p.FPanInCorso) {
        // In real-time mode the moves have already applied the pan.
        if (!PanTempoReale) ApplicaPan();
        p.AzzeraTrascinamento();
        p.FPanInCorso = false;
    }
    if (superficie_) superficie_->AzzeraTrascinamento();
    // The rectangle hidden when the button went down comes back where it now stands.
    if (!p.RettangoloVisibile) p.DisegnaRettangolo();
}
