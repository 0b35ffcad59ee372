#pragma once
// The plan drawings of the manifold report: after the manifold pages, a page for every
// two-pipe manifold of the current plant, with its drawing as it stands on its plan sheet
// (optionally over the sheet's floor plan) fitted into the page, two caption lines at the top
// and the sheet's name at the foot, its legends with the plan editor's data. A manifold never
// drawn gets no page.

namespace platform {
class Report;
}
struct ScrittoriStampa;

// With soloCorrente nothing is printed. The job's block store is open in FileDisegni for the
// run and closed and cleared at its end, also when the run fails; the current plant, manifold
// and selection are left as they were.
void StampaDisegniCollettori(platform::Report& r, bool soloCorrente);

namespace DisegniCollettori {
// Puts the writer into the print menu's bodies.
void Registra(ScrittoriStampa& s);
} // namespace DisegniCollettori
