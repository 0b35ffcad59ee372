// The catalogue's size records and a bill saved at every file operation, in each way a disk
// or the program can fail there: the file is the old or the new one, whole.

#include "../PercorsoGuasti.h"
#include "CatalogoProva.h"
#include "materials/Distinta.h"
#include "model/Avvisi.h"

#include <gtest/gtest.h>

namespace {

using namespace percorso_guasti;

void Controlla(const fs::path& radice, const std::vector<std::string>& dove, const Immagine& prima,
               const Immagine& dopo, Esito esito) {
    const Immagine stato = SenzaTemporanei(Fotografa(radice, dove));
    EXPECT_TRUE(stato == prima || stato == dopo)
        << Differenze(prima, stato) << " |" << Differenze(dopo, stato);
    if (esito == Esito::Fatto) EXPECT_EQ(stato, dopo);
}

TEST(MaterialiInterrotti, TheCatalogueSizesSavedAreOldOrNewWholeAtAnyOperation) {
    CatalogoProva c;
    for (int i = 0; i < 4; ++i)
        CatalogoProva::Accoda(c.Taglie, RecordTaglia("T" + std::to_string(i), "1/2", "", 10, 1));
    c.Scrivi();
    const fs::path radice = c.cartella.path();
    const std::vector<std::string> dove = {"."};
    const Immagine prima = Fotografa(radice, dove);
    TC_MATTORB catalogo = c.Catalogo();
    std::vector<RecTaglia> taglie;
    for (const char* codice : {"N1", "N2"})
        taglie.push_back(
            RecTaglia::FromBytes(platform::Bytes(RecordTaglia(codice, "3/4", "", 99.5, 2))));
    const auto prepara = [&] { Ripristina(radice, dove, prima); };
    const auto salva = [&] { catalogo.ScriviTaglie(1, taglie); };
    prepara();
    salva();
    const Immagine dopo = Fotografa(radice, dove);
    ASSERT_NE(dopo, prima);
    Percorri(prepara, salva,
             [&](Esito esito, const Modo&) { Controlla(radice, dove, prima, dopo, esito); });
}

TEST(MaterialiInterrotti, ABillSavedIsOldOrNewWholeAtAnyOperation) {
    TempDir cartella;
    const fs::path radice = cartella.path();
    const std::string file = cartella / "CASA.001";
    const std::vector<std::string> dove = {"."};
    T_DISTINTA d(file, 1, 0.0);
    ASSERT_TRUE(d.Carica());
    for (int i = 0; i < 3; ++i) d.Righe.push_back(d.NuovaRiga());
    d.Righe[0].Descrizione = "Radiatore";
    d.Salva();
    const Immagine prima = Fotografa(radice, dove);
    d.Righe[1].Descrizione = "Valvola termostatica";
    d.Righe.push_back(d.NuovaRiga());
    const auto prepara = [&] { Ripristina(radice, dove, prima); };
    const auto salva = [&] { d.Salva(); };
    prepara();
    salva();
    const Immagine dopo = Fotografa(radice, dove);
    ASSERT_NE(dopo, prima);
    Percorri(prepara, salva,
             [&](Esito esito, const Modo&) { Controlla(radice, dove, prima, dopo, esito); });
    PrendiAvvisi();
}

} // namespace
