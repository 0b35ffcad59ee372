// Runs arbitrary bytes as a drawing script (Windows-1252 text) into a molecule and paints the
// drawing on a recording surface, picking at a few pixels. A script that runs is written and
// run again: the second writing must give the same text.
#include "drawing/PaintVettoriale1.h"

#include "platform/Cp1252.h"
#include "platform/RecordingCanvas.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class Superficie : public SuperficieVettoriale {
public:
    void Ridimensiona(platform::Size d) override { canvas = platform::RecordingCanvas(d); }
    platform::Canvas& IniziaPittura() override {
        canvas.Clear();
        return canvas;
    }
    void FinePittura() override {}
    void SalvaSfondo() override {}
    bool RipristinaSfondo() override { return false; }
    void Mostra() override {}
    void Invalida() override {}
    void AggiornaSovrapposizioni() override {}
    void ImpostaCursore(CursoreVettoriale) override {}

    platform::RecordingCanvas canvas;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string testo =
        platform::Utf8From1252(std::string_view(reinterpret_cast<const char*>(data), size));
    TPaintVettoriale1 p;
    Superficie s;
    p.ImpostaSuperficie(&s);
    p.ImpostaDimensioni(300, 200);
    s.Ridimensiona({300, 200});
    int righe = 0;
    const int r = p.EseguiTesto(nullptr, testo, righe);
    if (righe < 0 || static_cast<std::size_t>(righe) > size + 1) std::abort();
    if (r != 0 && p.MolecolaCorrente() != nullptr) std::abort();

    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    for (const auto& [x, y] : {std::pair{150, 100}, {0, 0}, {299, 199}, {151, 101}})
        p.CercaElemento(x, y, 0);
    p.SetZoom(p.Zoom() * 3);

    if (r == 0) {
        const std::string primo = p.TestoCopione(false, false, p.MolecolaCorrente());
        TPaintVettoriale1 q;
        if (q.EseguiTesto(nullptr, primo, righe) != 0) std::abort();
        if (q.TestoCopione(false, false, q.MolecolaCorrente()) != primo) std::abort();
    }
    return 0;
}
