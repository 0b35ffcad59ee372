// Jobs that survive an interrupted program and damaged or missing files: a scripted series of
// plant builds, a deletion, a reuse and a save stopped at every file operation (whole or with
// the write torn in half), and a table of family files missing or zero-filled. After each, the
// job is opened again: every plant opens to its own schematic and records or is reported, no
// two plants share a record or a schematic place, and a plant built afterwards shares none
// either.

#include "model/Edificio.h"

#include "../CamminoGuasti.h"
#include "ImpiantoDaSchema.h"
#include "ImpiantoDiProva.h"
#include "model/Configurazioni.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
namespace faults = platform::faults;
using Dati = std::vector<std::uint8_t>;

constexpr const char* kLavoro = "GUASTI";

// What one opened plant uses.
struct Uso {
    std::uint16_t impianto = 0;
    std::int64_t record = -1;
    std::int32_t posizioneSCI = -1;
    std::int32_t lunghezzaSCI = 0;
    std::vector<std::int32_t> collettori;
    std::vector<std::int32_t> tronchi;
    std::vector<std::int32_t> derivazioni; // ring branches of ring manifolds
};

class GuastiFile : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        faults::Disarm();
    }
    void TearDown() override {
        faults::Disarm();
        LavoroAperto::TearDown();
    }

    std::string Percorso(const std::string& estensione) const {
        return albero / (std::string("Lavori/") + kLavoro + estensione);
    }

    // Binds the job's files as opening it does.
    void Lega() {
        Nomina(kLavoro);
        Edificio->AssegnaFile();
    }

    // New job, three plants, plant 2 deleted, a fourth plant on its freed record, a save.
    // With `immagini`, the job file after each step.
    void Copione(std::vector<Dati>* immagini) {
        const auto passo = [&] {
            if (immagini && albero.Esiste(std::string("Lavori/") + kLavoro + ".TVL"))
                immagini->push_back(albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".TVL"));
        };
        Lega();
        Configurazioni->Dati.TipoImpianto = tipoImpianto_;
        Edificio->Nuovo();
        passo();
        for (int i = 0; i < 3; ++i) {
            CostruisciImpianto();
            passo();
        }
        ASSERT_TRUE(CancellaImpianto(2));
        passo();
        CostruisciImpianto();
        passo();
        Edificio->Salva();
        passo();
    }

    std::uint8_t tipoImpianto_ = 0; // of the job the series makes: 1 ring manifolds

    void SvuotaLavori() {
        for (const auto& f : fs::directory_iterator(albero / "Lavori")) fs::remove_all(f.path());
    }

    // Opens every plant of the job; a plant that does not open must have been reported.
    std::vector<Uso> ApriTutti() {
        std::vector<Uso> usi;
        const std::vector<std::uint16_t> indice = Impianto->Famiglia().LeggiIndice();
        for (std::uint16_t n = 1; n <= Edificio->DatiEdificio.ContaImpianti; ++n) {
            PrendiAvvisi();
            if (!Edificio->ApriImpianto(n)) {
                EXPECT_EQ(PrendiAvvisi().size(), 1u) << "impianto " << n;
                continue;
            }
            EXPECT_TRUE(PrendiAvvisi().empty());
            Uso u;
            u.impianto = n;
            u.record = n <= indice.size() ? indice[n - 1u] : -1;
            u.posizioneSCI = Impianto->DatiImpianto.PosizioneSCI;
            u.lunghezzaSCI = Impianto->DatiImpianto.LunghezzaSCI;
            for (const auto& nodo : Schema->Nodi) {
                for (const auto& c : nodo->Componenti) {
                    if (c->RecordCollettore < 0) continue;
                    u.collettori.push_back(c->RecordCollettore);
                    if (Edificio->DatiEdificio.TipoImpianto == 0) continue;
                    TC_ColAnello anello;
                    anello.AssegnaFile();
                    anello.CaricaCollettore(c->RecordCollettore);
                    for (const RecAnello& a : anello.Anelli)
                        for (std::size_t d = 0;
                             d < a.NumeroDerivazioni && d < RecAnello::NumeroSlot; ++d)
                            if (a.RecordDerivazioni[d] >= 0)
                                u.derivazioni.push_back(a.RecordDerivazioni[d]);
                }
                for (const auto& r : nodo->Rami)
                    if (r->RecordTronco >= 0) u.tronchi.push_back(r->RecordTronco);
            }
            usi.push_back(u);
        }
        return usi;
    }

    // No two plants share a plant record, a manifold, a pipe run or a schematic place.
    static void NessunaCondivisione(const std::vector<Uso>& usi) {
        std::map<std::int64_t, std::uint16_t> record;
        std::map<std::int32_t, std::uint16_t> collettori, tronchi, derivazioni;
        std::vector<std::pair<std::int64_t, std::int64_t>> posti;
        for (const Uso& u : usi) {
            SCOPED_TRACE("impianto " + std::to_string(u.impianto));
            EXPECT_TRUE(record.emplace(u.record, u.impianto).second) << "record " << u.record;
            for (std::int32_t c : u.collettori)
                EXPECT_TRUE(collettori.emplace(c, u.impianto).second) << "collettore " << c;
            for (std::int32_t t : u.tronchi)
                EXPECT_TRUE(tronchi.emplace(t, u.impianto).second) << "tronco " << t;
            for (std::int32_t d : u.derivazioni)
                EXPECT_TRUE(derivazioni.emplace(d, u.impianto).second) << "derivazione " << d;
            if (u.posizioneSCI >= 0) {
                const std::int64_t da = u.posizioneSCI, a = da + std::max(1, +u.lunghezzaSCI);
                for (const auto& [pda, pa] : posti)
                    EXPECT_TRUE(a <= pda || da >= pa) << "schema a " << da;
                posti.emplace_back(da, a);
            }
        }
    }

    // Opens the job again, checks it, builds one more plant and checks again.
    void RiapriEControlla(const std::vector<Dati>& immagini) {
        Riavvia();
        Lega();
        PrendiAvvisi();
        const std::string fileLavoro = std::string("Lavori/") + kLavoro + ".TVL";
        if (!albero.Esiste(fileLavoro)) return; // never saved: there is no job to open
        const Dati lavoro = albero.LeggiBytes(fileLavoro);
        EXPECT_NE(std::find(immagini.begin(), immagini.end(), lavoro), immagini.end())
            << "il file del lavoro non è né il precedente né il nuovo";
        ASSERT_TRUE(Edificio->Carica(1));
        NessunaCondivisione(ApriTutti());

        PrendiAvvisi();
        if (!Edificio->DifettiPerCostruire().empty()) return;
        CostruisciImpianto();
        PrendiAvvisi();
        Edificio->Salva();
        Riavvia();
        Lega();
        ASSERT_TRUE(Edificio->Carica(1));
        NessunaCondivisione(ApriTutti());
    }

    // The series stopped at each of its operations in the way given (the job emptied and the
    // program started again before each run), then the job opened and checked.
    void Percorri(faults::Mode modo) {
        std::vector<Dati> immagini;
        SvuotaLavori();
        faults::Disarm();
        Copione(&immagini);
        ASSERT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
        if (tipoImpianto_ == 1) {
            ASSERT_FALSE(albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".DEA").empty());
        }
        std::vector<cammino_guasti::Guasto> guasti;
        for (const cammino_guasti::Guasto& g : cammino_guasti::Guasti())
            if (g.Modo == modo) guasti.push_back(g);
        const std::uint64_t operazioni = cammino_guasti::Percorri(
            [&] {
                SvuotaLavori();
                Riavvia();
            },
            [&] { Copione(nullptr); },
            [&](cammino_guasti::Esito, const cammino_guasti::Guasto&) {
                RiapriEControlla(immagini);
            },
            guasti);
        EXPECT_GT(operazioni, 30u);
    }
};

} // namespace

TEST_F(GuastiFile, AKillAtAnyFileOperationLeavesEveryPlantItsOwnRecords) {
    Percorri(faults::Mode::Kill);
}

TEST_F(GuastiFile, AWriteTornInHalfLeavesEveryPlantItsOwnRecords) {
    Percorri(faults::Mode::TornKill);
}

TEST_F(GuastiFile, AKillLeavesEveryRingPlantItsOwnRecords) {
    tipoImpianto_ = 1;
    Percorri(faults::Mode::Kill);
}

// The fault of an interrupted allocation of the earlier write order: the index lists a plant
// whose record was never written. It is reported, never opened, and never handed out.
TEST_F(GuastiFile, AnIndexEntryPastTheDataIsReportedAndNeverOpened) {
    Copione(nullptr);
    Dati iim = albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".IIM");
    const std::size_t voci = iim.size() / 2;
    const std::size_t record =
        albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".IMP").size() / DatiImpianto::Size;
    iim.push_back(static_cast<std::uint8_t>(record));
    iim.push_back(0);
    albero.ScriviBytes(std::string("Lavori/") + kLavoro + ".IIM", iim);

    Riavvia();
    Lega();
    PrendiAvvisi();
    ASSERT_TRUE(Edificio->Carica(1));
    std::vector<std::string> avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("impianti, elemento " + std::to_string(voci + 1)), std::string::npos)
        << avvisi[0];
    EXPECT_NE(avvisi[0].find("oltre la fine"), std::string::npos) << avvisi[0];

    // A new plant goes past the bad entry's record, which stays a hole never opened.
    CostruisciImpianto();
    EXPECT_FALSE(Edificio->ApriImpianto(static_cast<std::uint16_t>(voci + 1)));
    avvisi = PrendiAvvisi();
    ASSERT_FALSE(avvisi.empty());
    EXPECT_NE(avvisi.back().find("non può essere aperto"), std::string::npos);
    NessunaCondivisione(ApriTutti());

    // Opened again, the entry now points at a record never written: still reported.
    Edificio->Salva();
    Riavvia();
    Lega();
    PrendiAvvisi();
    ASSERT_TRUE(Edificio->Carica(1));
    avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("non è mai stato scritto"), std::string::npos) << avvisi[0];
    NessunaCondivisione(ApriTutti());
}

TEST_F(GuastiFile, ADuplicateIndexEntryIsReportedAndNeverOpened) {
    Copione(nullptr);
    Dati iim = albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".IIM");
    iim.push_back(iim[2]);
    iim.push_back(iim[3]);
    albero.ScriviBytes(std::string("Lavori/") + kLavoro + ".IIM", iim);
    Riavvia();
    Lega();
    PrendiAvvisi();
    ASSERT_TRUE(Edificio->Carica(1));
    const std::vector<std::string> avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("ripete il record"), std::string::npos) << avvisi[0];
    EXPECT_FALSE(Edificio->ApriImpianto(4));
    EXPECT_EQ(PrendiAvvisi().back(), "L'impianto 4 non può essere aperto: ripete il record " +
                                         std::to_string(iim[2]) + " dell'elemento 2 (" +
                                         platform::NativePath(Percorso(".IIM")) +
                                         "). Resta aperto l'impianto 1.");
    CostruisciImpianto();
    NessunaCondivisione(ApriTutti());

    // The plant shown cannot be read again: the message names it once.
    ASSERT_TRUE(Edificio->ApriImpianto(1));
    fs::remove(Percorso(".SCI"));
    EXPECT_FALSE(Edificio->ApriImpianto(1));
    const std::string avviso = PrendiAvvisi().back();
    EXPECT_EQ(avviso.find("Resta aperto"), std::string::npos) << avviso;
    EXPECT_EQ(avviso.rfind("L'impianto 1 non può essere aperto: ", 0), 0u) << avviso;
}

// Each family file missing or zero-filled: opening says so, building a plant either is
// refused or builds one sharing nothing, and no file is cut or overwritten.
TEST_F(GuastiFile, MissingOrZeroFilledFilesAreReportedAndNothingIsTruncated) {
    struct Caso {
        const char* estensione;
        bool azzerato;     // zero-filled instead of deleted
        bool rifiutato;    // building a plant is refused
        const char* testo; // in the message on opening
    };
    const std::vector<Caso> casi = {
        {".IIM", false, true, "manca il file indice"},
        {".IMP", false, true, "manca il file"},
        {".COL", false, true, "manca il file"},
        {".ICO", false, true, "manca il file indice"},
        {".SCI", false, true, "manca il file degli schemi"},
        {".TRO", false, true, "manca il file"},
        {".IMP", true, false, "non è mai stato scritto"},
        {".COL", true, false, "non è mai stato scritto"},
        {".TRO", true, false, "non è mai stato scritto"},
        {".IIM", true, false, "ripete il record"},
        {".SCI", true, false, "non può essere aperto"},
    };
    const std::vector<std::string> famiglie = {".IMP", ".IIM", ".COL", ".ICO",
                                               ".TRO", ".ITR", ".SCI"};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.estensione) + (c.azzerato ? " azzerato" : " mancante"));
        SvuotaLavori();
        Riavvia();
        Copione(nullptr);
        std::map<std::string, Dati> prima;
        for (const std::string& e : famiglie) prima[e] = albero.LeggiBytes("Lavori/GUASTI" + e);
        if (c.azzerato)
            albero.ScriviBytes("Lavori/GUASTI" + std::string(c.estensione),
                               Dati(prima[c.estensione].size(), 0));
        else
            fs::remove(Percorso(c.estensione));

        Riavvia();
        Lega();
        PrendiAvvisi();
        ASSERT_TRUE(Edificio->Carica(1));
        std::vector<std::string> avvisi = PrendiAvvisi();
        ASSERT_FALSE(avvisi.empty());
        EXPECT_NE(avvisi[0].find(c.testo), std::string::npos) << avvisi[0];

        CostruisciImpianto();
        avvisi = PrendiAvvisi();
        if (c.rifiutato) {
            ASSERT_EQ(avvisi.size(), 1u);
            EXPECT_NE(avvisi[0].find("non può essere costruito"), std::string::npos) << avvisi[0];
        }
        for (const std::string& e : famiglie) {
            if (e == c.estensione) continue;
            const Dati dopo = albero.LeggiBytes("Lavori/GUASTI" + e);
            if (c.rifiutato) {
                EXPECT_EQ(dopo, prima[e]) << e;
            } else {
                ASSERT_GE(dopo.size(), prima[e].size()) << e;
                EXPECT_TRUE(std::equal(prima[e].begin(), prima[e].end(), dopo.begin())) << e;
            }
        }
        EXPECT_EQ(albero.Esiste("Lavori/GUASTI" + std::string(c.estensione)), c.azzerato);
        NessunaCondivisione(ApriTutti());
    }
}

// A job file the user made read-only is not replaced: the save is refused with a reason.
TEST_F(GuastiFile, AReadOnlyJobFileIsNotReplaced) {
    Copione(nullptr);
    const Dati prima = albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".TVL");
    fs::permissions(Percorso(".TVL"), fs::perms::owner_read | fs::perms::group_read);
    Edificio->DatiEdificio.Committente = "ALTRO";
    try {
        Edificio->Salva();
        FAIL() << "il lavoro di sola lettura è stato sostituito";
    } catch (const platform::IoError& e) {
        EXPECT_NE(e.reason().find("sola lettura"), std::string::npos) << e.reason();
    }
    EXPECT_EQ(albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".TVL"), prima);
    fs::permissions(Percorso(".TVL"), fs::perms::owner_read | fs::perms::owner_write);
}

// A job file the user made private (0600) stays private after a save, and a save that fails
// at any of its file operations leaves the job file's bytes and permissions as they were.
TEST_F(GuastiFile, ASaveKeepsAPrivateJobFilePrivateAndWholeOnFailure) {
    Copione(nullptr);
    const std::string nome = std::string("Lavori/") + kLavoro + ".TVL";
    const auto privato = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(Percorso(".TVL"), privato, fs::perm_options::replace);
    const Dati prima = albero.LeggiBytes(nome);
    Edificio->DatiEdificio.Committente = "ALTRO";
    std::vector<Dati> visti;
    bool salvato = false;
    for (std::uint64_t passo = 1; !salvato && passo < 20; ++passo) {
        SCOPED_TRACE(passo);
        platform::faults::Disarm();
        platform::faults::Arm(passo, platform::faults::Mode::Fail, ENOSPC);
        try {
            Edificio->Salva();
            salvato = true;
        } catch (const platform::IoError&) {
        }
        const std::uint64_t operazioni = platform::faults::Count();
        platform::faults::Disarm();
        if (salvato) {
            EXPECT_LT(operazioni, passo) << "the save succeeded although an operation failed";
            break;
        }
        // The old file, or (a failure after the rename) the new one whole: never a mix.
        visti.push_back(albero.LeggiBytes(nome));
        EXPECT_EQ(fs::status(Percorso(".TVL")).permissions(), privato);
    }
    ASSERT_TRUE(salvato);
    EXPECT_EQ(fs::status(Percorso(".TVL")).permissions(), privato);
    const Dati dopo = albero.LeggiBytes(nome);
    ASSERT_FALSE(visti.empty());
    EXPECT_EQ(visti.front(), prima);
    for (const Dati& visto : visti) EXPECT_TRUE(visto == prima || visto == dopo);
    ASSERT_EQ(dopo.size(), prima.size());
    // Committente, string[50] at 111.
    EXPECT_EQ(dopo[111], 5);
    EXPECT_EQ(std::string(dopo.begin() + 112, dopo.begin() + 117), "ALTRO");
}

// A build that fails on a disk error: before the plant record exists nothing of the new plant
// is current and the next plant takes its number from the index; after it exists, a failed
// job save leaves the new plant current and shown, and it is the plant found on reopening.
TEST_F(GuastiFile, APlantBuildThatFailsLeavesNoHiddenPlant) {
    Copione(nullptr);
    ASSERT_EQ(Impianto->NumeroImpianti(), 3);
    ASSERT_TRUE(Edificio->ApriImpianto(2));
    const platform::Bytes secondo = Impianto->DatiImpianto.ToBytes();

    // A full disk from the first write of the build on.
    faults::Arm(1, faults::Mode::FailFrom, ENOSPC);
    EXPECT_THROW(CostruisciImpianto(), platform::IoError);
    faults::Disarm();
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(Impianto->DatiImpianto.ToBytes(), secondo);
    EXPECT_EQ(Impianto->NumeroImpianti(), 3);
    CostruisciImpianto();
    EXPECT_EQ(ImpiantoCorrente, 4);
    EXPECT_EQ(Impianto->DatiImpianto.NumeroImpianto, 4);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 4);

    // The job file cannot be replaced: the build is done but the job not saved.
    fs::permissions(Percorso(".TVL"), fs::perms::owner_read);
    TC_SCHEMA s;
    Costruttore k(s);
    k.Componente(k.Ramo(k.Radice(), 0, -40), 6);
    EXPECT_THROW(s.CostruisciImpianto(nullptr, nullptr, false), platform::IoError);
    fs::permissions(Percorso(".TVL"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ImpiantoCorrente, 5);
    EXPECT_EQ(Impianto->DatiImpianto.NumeroImpianto, 5);
    const Dati schema = s.ComponiStream();

    Riavvia();
    Lega();
    ASSERT_TRUE(Edificio->Carica(5));
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 5);
    EXPECT_EQ(Schema->ComponiStream(), schema);
    NessunaCondivisione(ApriTutti());
}

// A copy into a new plant that fails at its end (the job file cannot be replaced) takes the
// new plant out of the index again: the error box and the job agree that it was not made.
TEST_F(GuastiFile, ACopyThatFailsLeavesNoNewPlant) {
    Copione(nullptr);
    ASSERT_TRUE(Edificio->ApriImpianto(1));
    const Dati indice = albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".IIM");
    fs::permissions(Percorso(".TVL"), fs::perms::owner_read);
    EXPECT_THROW(Edificio->CopiaImpianto(1, 0), platform::IoError);
    fs::permissions(Percorso(".TVL"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".IIM"), indice);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
    EXPECT_EQ(ImpiantoCorrente, 1);

    // The copy made afterwards takes the next number and shares nothing.
    EXPECT_EQ(Edificio->CopiaImpianto(1, 0), 0);
    EXPECT_EQ(ImpiantoCorrente, 4);
    EXPECT_EQ(Impianto->DatiImpianto.NumeroImpianto, 4);
    Riavvia();
    Lega();
    ASSERT_TRUE(Edificio->Carica(1));
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 4);
    NessunaCondivisione(ApriTutti());
}

// The record of a deleted plant listed again (its free-list entry lost and the index grown by
// hand, as an allocation of the earlier write order left it): opening says so.
TEST_F(GuastiFile, ADeletedPlantListedAgainIsReported) {
    Lega();
    Edificio->Nuovo();
    for (int i = 0; i < 3; ++i) CostruisciImpianto();
    ASSERT_TRUE(CancellaImpianto(2));
    fs::remove(Percorso(".LIM"));
    Dati iim = albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".IIM");
    iim.push_back(1);
    iim.push_back(0);
    albero.ScriviBytes(std::string("Lavori/") + kLavoro + ".IIM", iim);
    Riavvia();
    Lega();
    PrendiAvvisi();
    ASSERT_TRUE(Edificio->Carica(1));
    const std::vector<std::string> avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("impianti, elemento 3: il record 1 porta il numero di impianto 2"),
              std::string::npos)
        << avvisi[0];
    NessunaCondivisione(ApriTutti());
}
