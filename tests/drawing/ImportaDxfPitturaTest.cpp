// What a DXF import leaves for the first painting: a large plan arrives with the index of its
// molecule and the measure that the first fit takes from it already built.

#include "drawing/IndiceEntita.h"
#include "drawing/PaintVettoriale1.h"

#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The painter with its index of a molecule in reach.
struct Sonda : TPaintVettoriale1 {
    using TPaintVettoriale::Indice;
};

void Coppia(std::string& s, int codice, const std::string& valore) {
    s += std::to_string(codice) + "\r\n" + valore + "\r\n";
}

} // namespace

TEST(ImportaDxfPittura, ALargePlanArrivesWithItsIndexAndMeasureBuilt) {
    // 1,500 lines, more than a molecule needs for an index, from (0, 0) to (1499, 3000).
    std::string dxf;
    Coppia(dxf, 0, "SECTION");
    Coppia(dxf, 2, "ENTITIES");
    const int n = static_cast<int>(IndiceEntita::kMinimoEntita) + 500;
    for (int k = 0; k < n; ++k) {
        Coppia(dxf, 0, "LINE");
        Coppia(dxf, 8, "0");
        Coppia(dxf, 10, std::to_string(k));
        Coppia(dxf, 20, "0");
        Coppia(dxf, 11, std::to_string(k));
        Coppia(dxf, 21, std::to_string(k % 3 == 0 ? 3000 : 100));
    }
    Coppia(dxf, 0, "ENDSEC");
    Coppia(dxf, 0, "EOF");
    TempDir dir;
    const std::string nome = dir / "pianta.dxf";
    platform::WriteFileAtomic(nome, dxf);

    Sonda p;
    const EsitoLetturaDXF esito = p.ImportaDXF(nome);
    ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
    TC_VETTORIALE& v = p.Modello();
    ASSERT_EQ(v.Molecole(0).size(), 1u);
    TMolecolaRec& m = v.Molecole(0).front();
    ASSERT_EQ(m.Entita.size(), static_cast<std::size_t>(n));
    // Asking for the index builds none now: the one of the import is there, with the measure
    // of the whole plan (y flipped) that a refit would otherwise take by walking every vertex.
    const IndiceEntita* indice = p.Indice(m);
    ASSERT_NE(indice, nullptr);
    ASSERT_TRUE(indice->MisuraTenuta().has_value());
    const IndiceEntita::Misura& misura = *indice->MisuraTenuta();
    EXPECT_TRUE(misura.misurata);
    EXPECT_DOUBLE_EQ(misura.minX, 0);
    EXPECT_DOUBLE_EQ(misura.maxX, n - 1);
    EXPECT_DOUBLE_EQ(misura.minY, -3000);
    EXPECT_DOUBLE_EQ(misura.maxY, 0);
    EXPECT_DOUBLE_EQ(v.Estensioni.Larghezza, n - 1);
    EXPECT_DOUBLE_EQ(v.Estensioni.Altezza, 3000);
}
