// RicalcolaTutto on a plant of 1,000 standard manifolds of 11 branches in a temporary job:
// every manifold read, calculated and written, then every pipe run, the boiler room and the
// network with the schematic and plant record stored. The plant is a riser of 500 floors,
// each with two manifolds and the run up to the next floor; steel runs and main pipe, since
// the trunk carries about 190 m³/h.

#include "ImpiantoBench.h"
#include "calc/CalcolaRete.h"
#include "calc/Ricalcola.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using bench::Prepara;

void Verifica(benchmark::State& state) {
    const DatiImpianto& d = Impianto->DatiImpianto;
    if (!SenzaErrore(d) || d.CodiceErrore != 0)
        state.SkipWithError(("the plant failed: " + std::string(1, d.TipoErrore) + d.NumeroErrore +
                             ", code " + std::to_string(d.CodiceErrore))
                                .c_str());
    state.counters["PortataComplessiva"] = d.PortataComplessiva;
}

void BM_RicalcolaTutto(benchmark::State& state) {
    Prepara();
    for (auto _ : state) {
        AzzeraErroreSegnala(Impianto->DatiImpianto);
        RicalcolaTutto();
    }
    Verifica(state);
}
BENCHMARK(BM_RicalcolaTutto)->Unit(benchmark::kMillisecond);

// Its two halves: the manifolds, and the network with the boiler room.
void BM_CalcolaCollettori(benchmark::State& state) {
    Prepara();
    for (auto _ : state) CalcolaCollettori();
}
BENCHMARK(BM_CalcolaCollettori)->Unit(benchmark::kMillisecond);

void BM_CalcolaRete(benchmark::State& state) {
    Prepara();
    for (auto _ : state) {
        AzzeraErroreSegnala(Impianto->DatiImpianto);
        CalcolaRete();
    }
    Verifica(state);
}
BENCHMARK(BM_CalcolaRete)->Unit(benchmark::kMillisecond);

} // namespace
