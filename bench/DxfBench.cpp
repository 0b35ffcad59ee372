// The DXF reader on a floor-plan-like file of 200,000 entities over 20 layers (about 34 MB),
// from the bytes on disk to the completed records. The file is generated once into the
// temporary directory; the figure to read is bytes_per_second. A second file is the same plan
// with every circle, arc, trace and solid mirrored (extrusion (0, 0, -1)), as door swings of
// mirrored blocks come: the price of bringing them to world coordinates. The import runs the
// same plan from the file into the script painter's drawing.

#include "drawing/DxfLettura.h"
#include "drawing/PaintVettoriale1.h"

#include <benchmark/benchmark.h>

#include "PiantaDxf.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using pianta_dxf::FilePianta;

void Lettura(benchmark::State& state, bool specchiata) {
    const std::string& percorso = FilePianta(specchiata);
    const auto dimensione = std::filesystem::file_size(percorso);
    std::int64_t record = 0;
    for (auto _ : state) {
        TC_DXF_READER lettore;
        record = 0;
        const EsitoLetturaDXF esito =
            LeggiFileDXF(percorso, lettore, [&](std::uint8_t) { ++record; });
        if (!esito.Riuscita) {
            state.SkipWithError(esito.Messaggio.c_str());
            return;
        }
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(dimensione));
    state.counters["MB"] = static_cast<double>(dimensione) / 1e6;
    state.counters["record"] = static_cast<double>(record);
}
void LetturaPianta(benchmark::State& state) {
    Lettura(state, false);
}
void LetturaPiantaSpecchiata(benchmark::State& state) {
    Lettura(state, true);
}
BENCHMARK(LetturaPianta)->Unit(benchmark::kMillisecond);
BENCHMARK(LetturaPiantaSpecchiata)->Unit(benchmark::kMillisecond);

void ImportazionePianta(benchmark::State& state) {
    const std::string& percorso = FilePianta(false);
    TPaintVettoriale1 pittore;
    std::size_t entita = 0;
    for (auto _ : state) {
        const EsitoLetturaDXF esito = pittore.ImportaDXF(percorso);
        if (!esito.Riuscita) {
            state.SkipWithError(esito.Messaggio.c_str());
            return;
        }
        entita = pittore.Modello().Molecole(0).front().Entita.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(percorso)));
    state.counters["entita"] = static_cast<double>(entita);
}
BENCHMARK(ImportazionePianta)->Unit(benchmark::kMillisecond);

} // namespace
