// A sheet exported as DXF at every file operation, in each way a disk or the program can fail
// there: the file is the old export or the new one, whole, and the message that names it is
// shown only when it was written.

#include "../CamminoGuasti.h"
#include "LavoroPianta.h"
#include "drawing/Vettoriale.h"
#include "model/DriveTvl.h"
#include "plan/TavoleCAD.h"
#include "platform/Messaggi.h"

#include <gtest/gtest.h>

namespace {

using namespace cammino_guasti;

class EsportaTavolaInterrotta : public LavoroPianta {};

TEST_F(EsportaTavolaInterrotta, TheExportIsOldOrNewWholeAtAnyOperation) {
    Nomina("ABC");
    Edificio->InizializzaTavole();
    Edificio->InizializzaFileDisegni();
    Edificio->DatiEdificio.NumeroTavole = 3;
    Edificio->DatiEdificio.Tavole[2].Scala = 0.2;
    TC_VETTORIALE modello;
    TMolecolaRec m;
    TC_VETTORIALE::InizializzaMolecola(0, -1, 0, 0, m);
    TMolecolaRec* p = modello.AggiungiMolecola(1, std::move(m));
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(0, TipoEntita::Linea, 0, 0, e);
    TC_VETTORIALE::AggiungiVertice(e, 0, 0);
    TC_VETTORIALE::AggiungiVertice(e, 40, 20);
    TC_VETTORIALE::AggiungiEntita(*p, std::move(e));
    modello.LivelloMassimo = 1;
    modello.LivelloCorrente = 1;
    TavoleCAD tavole(modello, *Edificio, *DriveTvl);
    const std::string file = tavole.NomeFileDXF(3);
    const fs::path radice = fs::path(platform::NativePath(file)).parent_path();
    const std::vector<std::string> dove = {"."};
    // An earlier export of the sheet is there.
    for (const auto& f : fs::directory_iterator(radice))
        if (f.is_regular_file()) fs::remove(f.path());
    albero.ScriviTesto("Lavori/ABC-T02.dxf", "0\r\nSECTION\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
    const Immagine prima = Fotografa(radice, dove);

    // Every box is recorded; which ones came is checked after each run.
    platform::ScriptedMessages messaggi([](const std::string&) {});
    std::size_t visti = 0;
    const auto prepara = [&] {
        Ripristina(radice, dove, prima);
        visti = messaggi.Shown().size();
    };
    const auto esporta = [&] { tavole.EsportaDXF(3); };
    prepara();
    esporta();
    const Immagine dopo = Fotografa(radice, dove);
    ASSERT_NE(dopo, prima);
    Percorri(prepara, esporta, [&](Esito esito, const Guasto&) {
        const Immagine stato = SenzaTemporanei(Fotografa(radice, dove));
        EXPECT_TRUE(stato == prima || stato == dopo)
            << Differenze(prima, stato) << " |" << Differenze(dopo, stato);
        // The message that names the file only when the export is done.
        const std::size_t nuovi = messaggi.Shown().size() - visti;
        if (esito == Esito::Fatto) {
            EXPECT_EQ(stato, dopo);
            ASSERT_EQ(nuovi, 1u);
            EXPECT_NE(messaggi.Shown().back().text.find("esportato"), std::string::npos);
        } else {
            EXPECT_EQ(nuovi, 0u);
        }
    });
}

} // namespace
