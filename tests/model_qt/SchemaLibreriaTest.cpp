// The shipped symbol and schematic libraries of the working tree: every symbol valid and of
// the shape its code means, every schematic loading and saving back byte for byte, and each
// drawn through the QPainter canvas into a picture in the build tree.

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/LibreriaSchemi.h"
#include "model/LibreriaSimboli.h"
#include "model/SchemaBase.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"
#include "platform/TempDir.h"
#include "platform/qt/QtCanvas.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using platform::Bytes;

namespace {

const std::string kArchivi = std::string(TALVO_WORKTREE_DIR) + "Archivi/";

// The settings of an empty directory, with the archives of the working tree.
class Librerie : public ::testing::Test {
protected:
    void SetUp() override {
        drive_ = std::make_unique<TDriveTvl>(cartella_.path());
        drive_->DIR_ARCHIVI = kArchivi;
        prima_ = DriveTvl;
        DriveTvl = drive_.get();
    }
    void TearDown() override { DriveTvl = prima_; }

    static std::vector<std::uint8_t> File(const std::string& nome) {
        return platform::ReadWholeFile(kArchivi + nome);
    }

private:
    TempDir cartella_;
    std::unique_ptr<TDriveTvl> drive_;
    TDriveTvl* prima_ = nullptr;
};

// Draws a schematic fitted to the picture, with labels, and writes it as a PNG.
void Fotografa(TC_SCHEMA_BASE& schema, const std::string& nome, int larghezza, int altezza) {
    QImage immagine(larghezza, altezza, QImage::Format_RGB32);
    immagine.fill(Qt::white);
    {
        platform::qt::QtCanvas tela(immagine);
        schema.Etichette = true;
        schema.DisegnaSu(larghezza, altezza, tela);
        schema.CalcolaScala(1, 1.0);
        schema.Disegna();
    }
    QDir().mkpath(TALVO_PICTURES_DIR);
    const QString percorso = QString(TALVO_PICTURES_DIR) + QString::fromStdString(nome);
    ASSERT_TRUE(immagine.save(percorso, "PNG")) << percorso.toStdString();
}

} // namespace

TEST_F(Librerie, EverySymbolIsValidAndHasTheShapeOfItsCode) {
    EXPECT_EQ(File(LibreriaSimboli::NomeFile).size(), 59u * 216u);
    SimboloLibreria s;
    TC_SCHEMA_BASE schema;
    for (int codice = 1; codice <= 59; ++codice) {
        SCOPED_TRACE(codice);
        schema.LeggiSimbolo(codice, s);
        ASSERT_TRUE(s.Valido());
        ASSERT_GT(s.NumeroElementi, 0);
        // Every symbol starts at its node, which the editor's overlap test relies on.
        EXPECT_EQ(s.Punti1[0], (PuntoSimbolo{0, 0}));
        EXPECT_EQ(s.Elementi[0].Primo, 1);
        EXPECT_EQ(s.Elementi[0].Tipo, SimboloLibreria::Linea);
        int etichette = 0;
        for (std::size_t i = 0; i < s.NumeroElementi; ++i)
            etichette += s.Elementi[i].Tipo == SimboloLibreria::Rettangolo;
        // Manifolds and the generator have one label box; pipe runs none.
        EXPECT_EQ(etichette, codice >= 19 && codice <= 58 ? 0 : 1);
        const bool conArrivo = s.Punti2[s.NumeroPunti - 1U] != PuntoSimbolo{};
        EXPECT_EQ(conArrivo, codice >= 19 && codice <= 58);
    }

    // Where each pipe run leads: medium base shapes and their reversals, the sizes (large
    // doubles the medium run and small halves it; corner runs always climb one floor), and
    // the four crossing runs.
    const std::vector<std::pair<int, PuntoSimbolo>> arrivi = {
        {19, {0, -60}},   {20, {80, 0}},   {21, {80, -60}}, {22, {-80, -60}}, {23, {80, 60}},
        {24, {-80, 60}},  {25, {0, 60}},   {26, {-80, 0}},  {27, {-80, 60}},  {28, {80, 60}},
        {29, {-80, -60}}, {30, {80, -60}}, {31, {0, -120}}, {32, {160, 0}},   {33, {160, -60}},
        {38, {-160, 0}},  {43, {0, -30}},  {44, {40, 0}},   {45, {40, -60}},  {50, {-40, 0}},
        {54, {40, -60}},  {55, {80, 0}},   {56, {-80, 0}},  {57, {0, -60}},   {58, {0, 60}},
    };
    for (const auto& [codice, arrivo] : arrivi) {
        schema.LeggiSimbolo(codice, s);
        EXPECT_EQ(s.Punti2[s.NumeroPunti - 1U], arrivo) << codice;
    }
}

TEST_F(Librerie, EveryEntryLoadsAndSavesBackByteForByte) {
    const std::vector<std::uint8_t> libreria = File(LibreriaSchemi::NomeFile);
    const Bytes testa(std::vector<std::uint8_t>(libreria.begin(), libreria.begin() + 144));
    std::size_t fine = 144;
    for (int voce = 1; voce <= LibreriaSchemi::NumeroVoci; ++voce) {
        SCOPED_TRACE(voce);
        const std::int32_t inizio = testa.I32(static_cast<std::size_t>(voce - 1) * 4);
        // The entries stand end to end after the head.
        ASSERT_EQ(static_cast<std::size_t>(inizio), fine);
        TC_SCHEMA_BASE schema;
        ASSERT_EQ(schema.Carica(1, voce, 0, ""), 0);
        const std::vector<std::uint8_t> stream = schema.ComponiStream();
        fine += stream.size();
        ASSERT_LE(fine, libreria.size());
        EXPECT_TRUE(std::equal(stream.begin(), stream.end(), libreria.begin() + inizio));

        // Ready-made plants: no record of any job behind them, nothing placed on a sheet.
        EXPECT_EQ(schema.Intestazione.CodiceSimbolo, 59);
        EXPECT_GT(schema.Intestazione.Simbolo.NumeroElementi, 0);
        EXPECT_EQ(schema.Intestazione.RecordImpianto, -1);
        EXPECT_EQ(schema.Intestazione.Tavola, 1);
        EXPECT_GE(schema.ContaComponenti, 1);
        for (const auto& n : schema.Nodi) {
            EXPECT_EQ(n->LinkRiservato, -1);
            for (const auto& c : n->Componenti) {
                EXPECT_EQ(c->RecordCollettore, -1);
                EXPECT_EQ(c->Tavola, 1);
                EXPECT_GE(c->Codice, 1);
                EXPECT_LE(c->Codice, 18);
            }
            for (const auto& r : n->Rami) {
                EXPECT_EQ(r->RecordTronco, -1);
                EXPECT_EQ(r->Tavola, 1);
                EXPECT_GE(r->Codice, 19);
                EXPECT_LE(r->Codice, 58);
            }
        }
    }
    EXPECT_EQ(fine, libreria.size());
}

TEST_F(Librerie, EntrySevenIsASmallPlant) {
    TC_SCHEMA_BASE schema;
    ASSERT_EQ(schema.Carica(1, 7, 0, ""), 0);
    EXPECT_EQ(schema.ContaComponenti, 3);
    EXPECT_EQ(schema.ContaRami, 2);
    EXPECT_EQ(schema.ContaNodi, 3);

    // Drawn with labels: the boiler's box and the three manifolds' boxes, each manifold's
    // number in its box, and the three node numbers.
    platform::RecordingCanvas tela({640, 480});
    schema.Etichette = true;
    schema.DisegnaSu(640, 480, tela);
    schema.CalcolaScala(1, 1.0);
    tela.Clear();
    schema.Disegna();
    std::vector<std::string> testi;
    int rettangoli = 0;
    for (const auto& op : tela.Operations()) {
        if (op.kind == platform::OperationKind::Text) testi.push_back(op.text);
        rettangoli += op.kind == platform::OperationKind::Rectangle;
    }
    EXPECT_EQ(testi, (std::vector<std::string>{"1", "2", "3", "00", "01", "02"}));
    EXPECT_EQ(rettangoli, 4);

    Fotografa(schema, "Schema07.png", 640, 480);
}

TEST_F(Librerie, EveryEntryDrawsThroughQPainter) {
    for (int voce = 1; voce <= LibreriaSchemi::NumeroVoci; ++voce) {
        TC_SCHEMA_BASE schema;
        ASSERT_EQ(schema.Carica(1, voce, 0, ""), 0);
        char nome[32];
        std::snprintf(nome, sizeof nome, "Libreria%02d.png", voce);
        Fotografa(schema, nome, 480, 360);
    }
}
