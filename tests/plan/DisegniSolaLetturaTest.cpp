// The element drawings' save over a record file the user made read-only: refused before its
// journal, naming the file, with every record file as it was; the next open has nothing to
// finish, and once the file is writable again the same save goes through.

#include "PiantaInModifica.h"
#include "model/CambioDisegni.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Dati = std::vector<std::uint8_t>;

class DisegniSolaLettura : public PiantaInModifica {
protected:
    void SetUp() override {
        PiantaInModifica::SetUp();
        if (IsSkipped()) return;
        Edificio->Nuovo();
        Genera();
        Edificio->Salva();
    }

    // Each element's drawing moved and its placement changed in the editor.
    void Modifica() {
        for (int e = 0; e < 5; ++e) {
            Attiva(e);
            Modello().TraslaLivello(e + 1, 10.0 + e, 5.0);
            Modello().Associazioni[e + 1].ScostamentoPernoX += 3.0 + e;
        }
    }
};

} // namespace

TEST_F(DisegniSolaLettura, AReadOnlyRecordFileIsRefusedBeforeTheSwitchNamingIt) {
    const std::vector<std::string> record = {"Lavori/PIANTA.IMP", "Lavori/PIANTA.COL",
                                             "Lavori/PIANTA.TRO"};
    for (const std::string& solaLettura : record) {
        SCOPED_TRACE(solaLettura);
        ASSERT_TRUE(RiapriLavoro("PIANTA"));
        Apri(0);
        Modifica();
        std::map<std::string, Dati> prima;
        for (const std::string& r : record) prima[r] = albero.LeggiBytes(r);
        fs::permissions(albero / solaLettura, fs::perms::owner_read | fs::perms::group_read);
        try {
            Salva();
            ADD_FAILURE() << "salvato";
        } catch (const platform::IoError& e) {
            EXPECT_EQ(fs::path(platform::NativePath(e.path())).filename(),
                      fs::path(solaLettura).filename());
            EXPECT_NE(std::string(e.what()).find(fs::path(solaLettura).filename().string()),
                      std::string::npos)
                << e.what();
            EXPECT_NE(e.reason().find("sola lettura"), std::string::npos) << e.reason();
        }
        EXPECT_FALSE(albero.Esiste("Lavori/PIANTA.DGE"));
        for (const std::string& r : record) EXPECT_EQ(albero.LeggiBytes(r), prima[r]) << r;
        // Opening again finds nothing to finish.
        ASSERT_TRUE(RiapriLavoro("PIANTA"));
        EXPECT_TRUE(avvisi.empty()) << avvisi.front();
        // Writable again, the save goes through.
        fs::permissions(albero / solaLettura, fs::perms::owner_read | fs::perms::owner_write);
        Apri(0);
        Modifica();
        Salva();
        EXPECT_FALSE(albero.Esiste("Lavori/PIANTA.DGE"));
        EXPECT_NE(albero.LeggiBytes("Lavori/PIANTA.COL"), prima["Lavori/PIANTA.COL"]);
    }
}
