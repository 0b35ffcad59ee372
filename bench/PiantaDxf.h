#pragma once
// The floor-plan-like DXF file of the reading benchmarks: 200,000 entities over 20 layers
// (about 34 MB), the same on every machine. The mirrored variant has every circle, arc, trace
// and solid mirrored (extrusion (0, 0, -1)), as door swings of mirrored blocks come.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace pianta_dxf {

constexpr int kEntita = 200000;
constexpr int kLivelli = 20;

// A small fixed generator, so that the file is the same on every machine.
class Casuale {
public:
    std::uint32_t Prossimo() {
        stato_ = stato_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(stato_ >> 33);
    }
    // A coordinate of a plan of 60 x 40 m in millimetres, with three decimals.
    double Coordinata(double massimo) {
        return static_cast<double>(Prossimo() % static_cast<std::uint32_t>(massimo * 1000)) /
               1000.0;
    }

private:
    std::uint64_t stato_ = 0x5EED;
};

class Generatore {
public:
    explicit Generatore(bool specchiata) : specchiata_(specchiata) {}

    std::string Genera() {
        Coppia(0, "SECTION");
        Coppia(2, "HEADER");
        Coppia(9, "$ACADVER");
        Coppia(1, "AC1015");
        Coppia(9, "$EXTMIN");
        Reale(10, 0);
        Reale(20, 0);
        Coppia(0, "ENDSEC");
        Coppia(0, "SECTION");
        Coppia(2, "TABLES");
        Coppia(0, "TABLE");
        Coppia(2, "LAYER");
        Intero(70, kLivelli);
        for (int l = 0; l < kLivelli; ++l) {
            Coppia(0, "LAYER");
            Coppia(2, Livello(l));
            Intero(70, 0);
            Intero(62, 1 + l % 9);
            Coppia(6, "CONTINUOUS");
        }
        Coppia(0, "ENDTAB");
        Coppia(0, "ENDSEC");
        Coppia(0, "SECTION");
        Coppia(2, "ENTITIES");
        for (int i = 0; i < kEntita; ++i) Entita();
        Coppia(0, "ENDSEC");
        Coppia(0, "EOF");
        return std::move(out_);
    }

private:
    static std::string Livello(int l) { return "PIANTA-STRATO-" + std::to_string(l); }

    void Codice(int c) {
        char b[8];
        std::snprintf(b, sizeof b, "%3d\r\n", c);
        out_ += b;
    }
    void Coppia(int c, const std::string& v) {
        Codice(c);
        out_ += v;
        out_ += "\r\n";
    }
    void Intero(int c, int v) { Coppia(c, std::to_string(v)); }
    void Reale(int c, double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.6f", v);
        Coppia(c, b);
    }
    void Testa(const char* nome) {
        Coppia(0, nome);
        Coppia(8, Livello(static_cast<int>(c_.Prossimo() % kLivelli)));
    }
    void Punto(int c, double x, double y) {
        Reale(c, x);
        Reale(c + 10, y);
    }
    void Estrusione() {
        if (specchiata_) Reale(230, -1);
    }

    void Entita() {
        const std::uint32_t tipo = c_.Prossimo() % 20;
        const double x = c_.Coordinata(60000), y = c_.Coordinata(40000);
        if (tipo < 10) {
            Testa("LINE");
            Punto(10, x, y);
            Punto(11, x + c_.Coordinata(5000), y + c_.Coordinata(5000));
        } else if (tipo < 12) {
            Testa("CIRCLE");
            Punto(10, x, y);
            Reale(40, c_.Coordinata(1000));
            Estrusione();
        } else if (tipo < 14) {
            Testa("ARC");
            Punto(10, x, y);
            Reale(40, c_.Coordinata(1000));
            Reale(50, c_.Coordinata(360));
            Reale(51, c_.Coordinata(360));
            Estrusione();
        } else if (tipo < 15) {
            Testa(tipo % 2 ? "SOLID" : "TRACE");
            for (int k = 0; k < 4; ++k) Punto(10 + k, x + k * 10, y + (k / 2) * 10);
            Estrusione();
        } else if (tipo < 16) {
            Testa("POINT");
            Punto(10, x, y);
        } else {
            Testa("POLYLINE");
            Intero(66, 1);
            Punto(10, 0, 0);
            Intero(70, 1);
            for (int k = 0; k < 4; ++k) {
                Testa("VERTEX");
                Punto(10, x + c_.Coordinata(3000), y + c_.Coordinata(3000));
            }
            Testa("SEQEND");
        }
    }

    const bool specchiata_;
    std::string out_;
    Casuale c_;
};

// Writes the plan to the path given.
inline void ScriviPianta(const std::filesystem::path& p, bool specchiata) {
    const std::string testo = Generatore(specchiata).Genera();
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(testo.data(), static_cast<std::streamsize>(testo.size()));
    if (!f) throw std::runtime_error("cannot write " + p.string());
}

// The plan in a file of this process in the temporary directory, removed when the process
// ends: benchmark programs running at the same time never write or read each other's.
class FileTemporaneo {
public:
    FileTemporaneo(const char* nome, bool specchiata)
        : percorso_((std::filesystem::temp_directory_path() /
                     (std::string(nome) + "-" + std::to_string(::getpid()) + ".dxf"))
                        .string()) {
        ScriviPianta(percorso_, specchiata);
    }
    ~FileTemporaneo() {
        std::error_code e;
        std::filesystem::remove(percorso_, e);
    }
    FileTemporaneo(const FileTemporaneo&) = delete;
    FileTemporaneo& operator=(const FileTemporaneo&) = delete;
    const std::string& Percorso() const { return percorso_; }

private:
    std::string percorso_;
};

// The plan, written once per process.
inline const std::string& FilePianta(bool specchiata) {
    static const FileTemporaneo piana("talvo_bench_pianta", false);
    static const FileTemporaneo specchio("talvo_bench_pianta_specchiata", true);
    return specchiata ? specchio.Percorso() : piana.Percorso();
}

} // namespace pianta_dxf
