#pragma once
// The project report's plan sheets: a page for every sheet from 2 on that has a background,
// the background with every element placed on it as the plan editor shows them (legends with
// the editor's data), fitted into the page by the vector-drawing printer, and the sheet's
// caption at the foot. A sheet without a background gets no page, and the first sheet printed
// takes the report's current page when nothing is on it yet.

namespace platform {
class Report;
}
struct ScrittoriStampa;

// The job's block store is open in FileDisegni for the run and closed and cleared at its end,
// also when the run fails. The current plant and records are left as they were.
void StampaTavolePianta(platform::Report& r);

namespace StampaTavole {
// Puts the writer into the print menu's bodies.
void Registra(ScrittoriStampa& s);
} // namespace StampaTavole
