#pragma once
// The report bodies the print menu runs, each given the report and whether more sections
// follow (a body asked for more ends with a new page). A writer fills its entry when it is
// part of the program; a report kind or composition item whose body is missing is offered
// disabled and skipped.

#include <cstdint>
#include <functional>

namespace platform {
class Report;
}
class T_DISTINTA;

struct ScrittoriStampa {
    // The maker's catalogue listing.
    std::function<void(platform::Report&)> Catalogo;
    // The heat-emitter and the other-materials archive listings.
    std::function<void(platform::Report&)> ArchivioCorpi;
    std::function<void(platform::Report&)> ArchivioAltriMateriali;
    // The building report: presentation and notes.
    std::function<void(platform::Report&, bool more)> Edificio;
    // The plant report of plant ImpiantoCorrente, which loads that plant itself.
    std::function<void(platform::Report&, bool more)> RiepilogoImpianto;
    // The standard- and ring-manifold reports.
    std::function<void(platform::Report&, bool more, bool soloCorrente, bool materiali)> Collettori;
    std::function<void(platform::Report&, bool more, bool soloCorrente, bool materiali)>
        CollettoriAnello;
    // The plan drawings of the manifolds that the manifold report has printed (all of the
    // current plant, or the current one only).
    std::function<void(platform::Report&, bool soloCorrente)> DisegniCollettori;
    // A loaded bill of materials.
    std::function<void(platform::Report&, T_DISTINTA& distinta, bool more)> Distinta;
    // The plan sheets of the job.
    std::function<void(platform::Report&)> TavolePianta;
};

// The bodies of the program; tests put stand-ins in and take them out.
ScrittoriStampa& Scrittori();
// The bodies that are part of the program, which Scrittori() starts with.
ScrittoriStampa ScrittoriDelProgramma();
