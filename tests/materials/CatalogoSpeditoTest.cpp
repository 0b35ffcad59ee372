// The catalogue the program ships, compiled from data/archivi/CATALOGO.txt as the build does.
#include "materials/CatalogoSorgente.h"

#include "CatalogoProva.h"
#include "calc/Calcolo2.h"
#include "model/Avvisi.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Every catalogue number the bill builder asks for, by the step or table that asks.
const std::map<std::string, std::vector<std::uint16_t>>& NumeriDellaDistinta() {
    static const std::map<std::string, std::vector<std::uint16_t>> numeri = {
        {"vasi di espansione, classi 1..13", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"by-pass", {950, 951, 952, 953}},
        {"corpi dei collettori A, H", {40, 41, 42, 43, 44, 1040, 1041, 1042, 1043}},
        {"corpi dei collettori B, I", {45, 46, 47, 48, 1045, 1046, 1047, 1048}},
        {"corpi dei collettori C, D", {49, 50, 51, 52, 53, 54}},
        {"corpi dei collettori E",
         {55, 56, 57, 58, 59, 60, 1055, 1056, 1057, 1058, 1059, 1060, 65}},
        {"corpi dei collettori F", {61, 62, 63, 64, 1061, 1062, 1063, 1064, 66}},
        {"raccordi di equipaggiamento", {14, 15, 16,   17,   18,   19,   2601, 20,   21, 22,
                                         23, 24, 2200, 4001, 4003, 2201, 4002, 4004, 25, 2023}},
        {"valvole di zona su complanari", {1000, 1001, 1013, 1014, 1015}},
        {"accessori dei collettori", {70, 71, 72, 80, 81, 91, 101, 150, 65, 120, 82, 4000}},
        {"cassette di ispezione", {800, 801, 802, 803, 804, 805, 806, 2500, 2501, 2502}},
        {"valvole delle derivazioni",
         {26, 27, 28, 29, 2028, 30, 31, 2030, 32, 320, 2032, 35, 37, 39}},
        {"valvole degli anelli", {2102, 2111, 2121, 2103, 2113, 2123, 2028, 2300}},
        {"sfogo aria dei corpi scaldanti", {1020}},
        {"raccordi lato corpo scaldante, rame",
         {204, 205, 202, 203, 206, 501, 604, 605, 602, 603, 608, 6040, 6050, 6020, 6030, 6080}},
        {"raccordi lato corpo scaldante, polietilene", {700, 701, 702, 703, 704, 705, 706}},
        {"raccordi lato corpo scaldante, multistrato", {900, 901, 904, 903, 906}},
        {"raccordi di collegamento ai collettori",
         {1030, 1031, 1032, 1033, 1034, 1035, 1036, 2400, 2401, 2402, 2403, 2700, 2701, 2702,
          2703}},
    };
    return numeri;
}

class CatalogoSpedito : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cartella_ = new TempDir;
        const std::vector<std::uint8_t> testo =
            platform::ReadWholeFile(std::string(TALVO_SOURCE_DIR) + "/data/archivi/CATALOGO.txt");
        nodi_ = new std::vector<NodoSorgente>(
            LeggiSorgenteCatalogo(std::string(testo.begin(), testo.end())));
        ScriviCatalogo(CompilaCatalogo(*nodi_), cartella_->path());
    }
    static void TearDownTestSuite() {
        delete nodi_;
        delete cartella_;
    }
    void SetUp() override { PrendiAvvisi(); }
    void TearDown() override { PrendiAvvisi(); }

    static TC_MATTORB Catalogo() { return TC_MATTORB(cartella_->path()); }

    static TempDir* cartella_;
    static std::vector<NodoSorgente>* nodi_;
};

TempDir* CatalogoSpedito::cartella_ = nullptr;
std::vector<NodoSorgente>* CatalogoSpedito::nodi_ = nullptr;

} // namespace

TEST_F(CatalogoSpedito, EveryNumberOfTheBillBuilderIsAPricedArticle) {
    TC_MATTORB catalogo = Catalogo();
    std::vector<std::uint16_t> numeri;
    for (const auto& [regola, elenco] : NumeriDellaDistinta())
        numeri.insert(numeri.end(), elenco.begin(), elenco.end());
    // The safety valves: the numbers the pipe tables keep with each cell.
    const TC_CALCOLO2 tabelle;
    for (const auto& misura : tabelle.ValvoleSicurezza)
        for (const VoceValvolaSicurezza& v : misura) numeri.push_back(v.Articolo);
    // 203 numbers; 65 and 2028 are asked for by two rules each.
    ASSERT_EQ(numeri.size(), 205u);

    std::set<std::string> codici;
    for (const std::uint16_t n : numeri) {
        SCOPED_TRACE(n);
        const Articolo a = Leggi(catalogo, n);
        EXPECT_TRUE(a.Trovato);
        EXPECT_FALSE(a.Codice.empty());
        EXPECT_GT(a.Prezzo, 0.0);
        EXPECT_GT(a.Tempo, 0.0);
        EXPECT_FALSE(a.Descrizione.empty());
        // Room for the callout label the manifold report puts before a description.
        EXPECT_LE(platform::Utf8To1252(a.Descrizione).size(), 240u);
        codici.insert(a.Codice);
    }
    // Distinct numbers name distinct sizes.
    EXPECT_EQ(codici.size(), 203u);
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{});
}

TEST_F(CatalogoSpedito, FirstLastAndMissingNumbers) {
    TC_MATTORB catalogo = Catalogo();
    const Articolo primo = Leggi(catalogo, 1); // the smallest expansion vessel
    EXPECT_TRUE(primo.Trovato);
    EXPECT_NE(primo.Descrizione.find("Vaso di espansione"), std::string::npos);

    const Articolo ultimo = Leggi(catalogo, 6080); // the highest number any rule asks for
    EXPECT_TRUE(ultimo.Trovato);
    EXPECT_FALSE(ultimo.Codice.empty());
    EXPECT_FALSE(catalogo.LeggiAssociazione(6081));

    // Numbers that no rule uses have no entry: an empty article, not a fault.
    for (const std::uint16_t n : {33, 100, 1044, 5000, 6079}) {
        SCOPED_TRACE(n);
        const Articolo a = Leggi(catalogo, n);
        EXPECT_FALSE(a.Trovato);
        EXPECT_EQ(a.Codice, "");
        EXPECT_EQ(a.Prezzo, 0.0);
    }
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{});
}

TEST_F(CatalogoSpedito, OutlineHasTheChaptersTheCatalogueWindowJumpsTo) {
    TC_MATTORB catalogo = Catalogo();
    const std::vector<RecOtl> otl = catalogo.LeggiOtl();
    ASSERT_GT(otl.size(), 486u);
    EXPECT_EQ(otl[0].Livello, 0);

    const std::pair<std::size_t, const char*> capitoli[] = {
        {1, "Valvole per corpi scaldanti"},
        {70, "Sfogo aria"},
        {95, "Componenti di centrale"},
        {162, "Regolazione e controlli"},
        {190, "Componenti per impianti sanitari"},
        {263, "Regolazione di zona e distribuzione"},
        {335, "Tubi polietilene reticolato"},
        {344, "Raccorderia"},
        {371, "Bilanciamento, misura e strumentazione"},
        {432, "Disconnettori"},
        {448, "Componenti linea gas e sicurezza"},
        {486, "Dispositivi impianti a gasolio"},
    };
    std::size_t livello1 = 0;
    for (const RecOtl& r : otl) livello1 += r.Livello == 1;
    EXPECT_EQ(livello1, std::size(capitoli));
    for (const auto& [nodo, titolo] : capitoli) {
        SCOPED_TRACE(nodo);
        EXPECT_EQ(otl[nodo].Livello, 1);
        EXPECT_EQ(otl[nodo].Testo, titolo);
    }
    // The nodes the chapter panels jump to head a section of their chapter.
    for (const std::size_t nodo : {159, 230, 286, 390, 441}) {
        SCOPED_TRACE(nodo);
        EXPECT_EQ(otl[nodo].Livello, 2);
    }

    // Only the root has level 0, and no node lies more than one level below the one
    // before it, so the window's outline builds as the file lays it out.
    for (std::size_t n = 1; n < otl.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_GE(otl[n].Livello, 1);
        EXPECT_LE(otl[n].Livello, otl[n - 1].Livello + 1);
    }
}

TEST_F(CatalogoSpedito, ListingPrintsEveryNodeWithoutFaults) {
    TC_MATTORB catalogo = Catalogo();
    const std::vector<VoceStampaCatalogo> voci = catalogo.VociStampaArchivio();
    EXPECT_EQ(voci.size(), nodi_->size());
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{});
    for (const VoceStampaCatalogo& v : voci) {
        SCOPED_TRACE(v.Nodo);
        EXPECT_FALSE(v.Descrizione.empty());
        // A titles row and at least one size, or no table at all.
        EXPECT_NE(v.Righe.size(), 1u);
    }
}
