/*
 * Shades or fills rows by odd and even number, from settings copied in the constructor; later
 * changes to them do not reach the object, but the dialog must outlive it, as Riempi sets the
 * brush through it.
 */
#include "reports/BandeRighe.h"

#include "reports/DlgStampa.h"

#include <algorithm>

BandeRighe::BandeRighe(const TformDlgStampa& dlg) : dlg_(dlg) {
    const DatiFontLinee& f = dlg.FontLinee;
    modo_ = dlg.Opzioni.Bozza ? 0 : f.ModoBande;
    retino_ = std::clamp<int>(f.RetinoBande, 0, 100);
    dispari_ = f.ColoreBandeDispari;
    pari_ = f.ColoreBandePari;
}

int BandeRighe::Retino(int n) const {
    return modo_ == 1 && n % 2 == 1 ? retino_ : 0;
}

void BandeRighe::Riempi(platform::Report& r, int n, double x1, double x2, int righe) const {
    if (modo_ != 2 || r.IsRtf() || righe < 1) return;
    const platform::Pen penna = r.GetPen();
    const platform::Brush pennello = r.GetBrush();
    // A clear pen leaves the band without an outline.
    platform::Pen senza = penna;
    senza.style = platform::PenStyle::Clear;
    r.SetPen(senza);
    dlg_.ImpostaPennello(r, n % 2 == 1 ? dispari_ : pari_, 0);
    r.Rectangle(x1, r.LineTop(), x2, r.LineTop() + righe * r.LineHeight());
    r.SetBrush(pennello);
    r.SetPen(penna);
}
