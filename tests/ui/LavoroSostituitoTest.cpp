// Commands that put a job in the place of another: a new job over a job the user agreed to
// replace, and the unnamed job an earlier run left, kept under a name at the start. Each is
// stopped at every file operation in each fault mode; after the next start the jobs are as
// they were before the command or as it makes them, whole, and what was put right is said.

#include "../CamminoGuasti.h"
#include "Banco.h"

#include "model/Avvisi.h"
#include "model/DriveTvl.h"
#include "model/TrasferimentoLavoro.h"
#include "platform/Command.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/SalvaDlg.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

using platform::MessageAnswer;
using namespace cammino_guasti;

namespace {

namespace fs = std::filesystem;

bool DelSenzaNome(const std::string& percorso) {
    return fs::path(percorso).filename().string().rfind("$_NONE_$", 0) == 0;
}

// The jobs directory, temporaries aside, without the unnamed job's files, or with them only.
Immagine Lavori(Banco& b, bool senzaNome = false) {
    Immagine i = SenzaTemporanei(Fotografa(b.albero.Cartella(), {"Lavori"}));
    std::erase_if(i, [&](const auto& voce) { return DelSenzaNome(voce.first) != senzaNome; });
    return i;
}

// The unnamed job, its client set, saved under the name by "Salva"; then closed (saved).
void LavoroVecchio(Banco& b, const std::string& nome) {
    Edificio->DatiEdificio.Committente = "Rossi";
    b.dialoghi.Expect<TSalvaDlg>([nome](TSalvaDlg& d) {
        d.EditNuovo->setText(QString::fromStdString(nome));
        d.btnOK->click();
    });
    b.F().Salva1->trigger();
    ASSERT_EQ(Edificio->NomeProgetto, nome);
    b.F().ChiudiProgettoCorrente();
    b.albero.ScriviTesto("Lavori/" + nome + ".XYZ", "solo del vecchio");
}

std::string Committente(Banco& b, const std::string& file) {
    const std::vector<std::uint8_t> dati = b.albero.LeggiBytes("Lavori/" + file);
    if (dati.size() != DatiEdificio::Size) return "(" + std::to_string(dati.size()) + " byte)";
    return DatiEdificio::FromBytes(platform::Bytes(dati)).Committente;
}

} // namespace

// "Il file esiste già!.\rVuoi sovrascrivere?" answered Yes, then the gallery's OK: the new job
// replaces the old one's files whole, or the old job stays as it was.
TEST(LavoroSostituito, ANewJobOverAnotherIsWholeOrTheOldOneStaysAtAnyOperation) {
    Banco b;
    b.AvviaFinoAlLavoro();
    LavoroVecchio(b, "Vecchio");
    const std::string lavori = b.albero / "Lavori/";
    const Immagine prima = Fotografa(b.albero.Cartella(), {"Lavori"});
    const auto prepara = [&] {
        Ripristina(b.albero.Cartella(), {"Lavori"}, prima);
        PrendiAvvisi();
        DriveTvl->DIR_LAVORI = lavori;
        Edificio->ModoProgetto = TC_Edificio::ModoNessunLavoro;
    };
    const auto azione = [&] { b.F().CreaProgetto(2, {}, "VECCHIO", 4); };
    prepara();
    azione();
    const Immagine dopo = Lavori(b);
    EXPECT_EQ(Edificio->NomeProgetto, "VECCHIO");
    EXPECT_EQ(Edificio->FileLavoro(), lavori + "VECCHIO.TVL");
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
    // None of the old job's files is left, whatever the letter case of their names.
    for (const auto& [nome, bytes] : dopo) EXPECT_EQ(nome.rfind("Lavori/VECCHIO.", 0), 0u) << nome;
    EXPECT_TRUE(dopo.count("Lavori/VECCHIO.TVL"));
    EXPECT_NE(Committente(b, "VECCHIO.TVL"), "Rossi");

    const std::uint64_t operazioni = Percorri(prepara, azione, [&](Esito esito, const Guasto& m) {
        const Immagine fermo = Lavori(b);
        // The next start.
        const std::vector<std::string> messaggi = RecuperaTrasferimenti(lavori);
        const Immagine stato = Lavori(b);
        // The notes are the one file a new job is made without: that is said.
        Immagine senzaNote = dopo;
        senzaNote.erase("Lavori/VECCHIO.NOT");
        const std::vector<std::string> avvisi = PrendiAvvisi();
        const bool noteDette = std::any_of(avvisi.begin(), avvisi.end(), [](const std::string& a) {
            return a.rfind("Le note del lavoro non sono state create", 0) == 0;
        });
        const bool comePrima = stato == prima,
                   comeDopo = stato == dopo || (noteDette && stato == senzaNote);
        ASSERT_TRUE(comePrima || comeDopo)
            << "né prima né dopo:" << Differenze(prima, stato) << " |" << Differenze(dopo, stato);
        if (esito == Esito::Fatto) EXPECT_TRUE(comeDopo);
        if (esito == Esito::Errore) {
            EXPECT_TRUE(comePrima) << "un errore ha sostituito il lavoro";
            // The unnamed job is open in its place, unless the disk takes nothing more.
            if (m.Modo == platform::faults::Mode::Fail) {
                EXPECT_EQ(Edificio->ModoProgetto, TC_Edificio::ModoSenzaNome);
                EXPECT_EQ(Edificio->NomeProgetto, TC_Edificio::NomeSenzaNome);
            }
        }
        if (fermo != stato) {
            ASSERT_EQ(messaggi.size(), 1u);
            EXPECT_NE(messaggi[0].find(comeDopo ? "completato" : "non è stato fatto"),
                      std::string::npos)
                << messaggi[0];
        }
    });
    // The new job's record, notes, drawing store, plant and schematic files are all written
    // inside the walk.
    EXPECT_GT(operazioni, 20u);
}

// The unnamed job an earlier run left, kept as "SenzaNome1" when the next run starts: it is
// there whole under the name, or still whole as the unnamed job.
TEST(LavoroSostituito, TheUnnamedJobKeptAtTheStartIsWholeUnderItsNameOrLeftAtAnyOperation) {
    Banco b;
    b.AvviaFinoAlLavoro();
    Edificio->DatiEdificio.Committente = "Rossi";
    Edificio->SalvaProgetto();
    b.albero.ScriviTesto("Lavori/$_NONE_$.XYZ", "solo del vecchio");
    const std::string lavori = b.albero / "Lavori/";
    const Immagine prima = Fotografa(b.albero.Cartella(), {"Lavori"});
    ASSERT_TRUE(Lavori(b).empty());
    // The kept job: each file of the unnamed job under the name, its record file as ".TVL".
    Immagine conservato;
    for (const auto& [nome, bytes] : prima) {
        const std::string coda = fs::path(nome).filename().string().substr(8);
        conservato["Lavori/SenzaNome1" + (coda == ".$T$" ? std::string(".TVL") : coda)] = bytes;
    }
    ASSERT_TRUE(conservato.count("Lavori/SenzaNome1.TVL"));
    const auto prepara = [&] {
        Ripristina(b.albero.Cartella(), {"Lavori"}, prima);
        PrendiAvvisi();
        DriveTvl->DIR_LAVORI = lavori;
        b.messaggi.ExpectContaining("Vuoi conservarlo con il nome \"SenzaNome1\"",
                                    MessageAnswer::Yes);
    };
    const auto azione = [&] { b.F().CreaProgetto(7, {}, {}, TC_Edificio::ModoSenzaNome); };
    prepara();
    azione();
    EXPECT_EQ(Lavori(b), conservato) << Differenze(conservato, Lavori(b));
    EXPECT_EQ(Committente(b, "SenzaNome1.TVL"), "Rossi");
    EXPECT_EQ(Committente(b, "$_NONE_$.$T$"), "");

    Percorri(prepara, azione, [&](Esito esito, const Guasto&) {
        const Immagine fermo = Fotografa(b.albero.Cartella(), {"Lavori"});
        const std::vector<std::string> messaggi = RecuperaTrasferimenti(lavori);
        const Immagine nominato = Lavori(b);
        if (nominato.empty()) {
            // Not kept: the unnamed job is as the earlier run left it, and no job is open.
            EXPECT_EQ(Fotografa(b.albero.Cartella(), {"Lavori"}), prima);
            EXPECT_NE(esito, Esito::Fatto);
            if (esito == Esito::Errore)
                EXPECT_EQ(Edificio->ModoProgetto, TC_Edificio::ModoNessunLavoro);
        } else {
            // Kept whole; the unnamed job's files are then the new job's, made or not.
            EXPECT_EQ(nominato, conservato) << Differenze(conservato, nominato);
        }
        // The recovery removes the temporaries a kill left beside their targets without a
        // word; whatever else it changes, it says.
        if (SenzaTemporanei(fermo) != SenzaTemporanei(Fotografa(b.albero.Cartella(), {"Lavori"}))) {
            ASSERT_EQ(messaggi.size(), 1u);
            EXPECT_NE(messaggi[0].find("\"SenzaNome1\""), std::string::npos) << messaggi[0];
        }
    });
}

// The gallery's build button: the new job is made for the schematic editor. Made, it has
// replaced the old job at once; when it cannot be made the old job stays, the error is shown
// and the unnamed job is open instead of the editor.
TEST(LavoroSostituito, ANewJobForTheEditorReplacesTheOldOneOrLeavesIt) {
    Banco b;
    b.AvviaFinoAlLavoro();
    LavoroVecchio(b, "Vecchio");
    const auto galleria = [&b] {
        b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) {
            QTest::mouseClick(d.PaintBox[2], Qt::LeftButton);
            d.btnCostruisci->click();
        });
    };
    // A file where the new job would be made: the message says it is to be removed.
    b.albero.ScriviTesto("Lavori/.salvataggio-VECCHIO", "di nessuno");
    const Immagine prima = Fotografa(b.albero.Cartella(), {"Lavori"});
    galleria();
    b.messaggi.ExpectContaining("un collegamento o un file che va tolto");
    EXPECT_FALSE(platform::RunCommand([&] { b.F().NuovoProgetto(4, "VECCHIO"); }));
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_FALSE(b.F().EditorSchemaAperto);
    EXPECT_EQ(Edificio->ModoProgetto, TC_Edificio::ModoSenzaNome);
    EXPECT_EQ(Lavori(b), SenzaTemporanei(prima));
    EXPECT_EQ(Committente(b, "Vecchio.TVL"), "Rossi");

    fs::remove(b.albero / "Lavori/.salvataggio-VECCHIO");
    b.F().ChiudiProgettoCorrente();
    galleria();
    b.F().NuovoProgetto(4, "VECCHIO");
    EXPECT_TRUE(b.F().EditorSchemaAperto);
    EXPECT_EQ(Edificio->FileLavoro(), DriveTvl->DIR_LAVORI + "VECCHIO.TVL");
    // The new job's notes and drawing store are in place; its plant and job file come from
    // the editor.
    const Immagine nuovo = Lavori(b);
    EXPECT_TRUE(nuovo.count("Lavori/VECCHIO.NOT"));
    EXPECT_TRUE(nuovo.count("Lavori/VECCHIO.RDF"));
    for (const auto& [nome, bytes] : nuovo) EXPECT_EQ(nome.rfind("Lavori/VECCHIO.", 0), 0u) << nome;
    EXPECT_FALSE(fs::exists(b.albero / "Lavori/.salvataggio-VECCHIO"));
}
