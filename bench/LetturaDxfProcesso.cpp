// The DXF reader alone as a whole process, for comparison with other programs' readers (see
// confronto_ezdxf.py): reads the file given once, from the bytes on disk to the completed
// records, and prints the records, the bytes and the milliseconds of the reading.
//   bench_dxf_processo FILE           reads FILE
//   bench_dxf_processo --genera FILE  writes the benchmark's plan (PiantaDxf.h) to FILE

#include "drawing/DxfLettura.h"

#include "PiantaDxf.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--genera") == 0) {
        pianta_dxf::ScriviPianta(std::filesystem::path(argv[2]), false);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s FILE | --genera FILE\n", argv[0]);
        return 2;
    }
    const auto inizio = std::chrono::steady_clock::now();
    TC_DXF_READER lettore;
    std::int64_t record = 0;
    const EsitoLetturaDXF esito = LeggiFileDXF(argv[1], lettore, [&](std::uint8_t) { ++record; });
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio)
            .count();
    if (!esito.Riuscita) {
        std::fprintf(stderr, "%s\n", esito.Messaggio.c_str());
        return 1;
    }
    std::printf("record %lld byte %llu ms %.3f\n", static_cast<long long>(record),
                static_cast<unsigned long long>(std::filesystem::file_size(argv[1])), ms);
    return 0;
}
