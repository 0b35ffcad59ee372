// Shut-down: the exit question, the named job saved, the unnamed job asked about or deleted;
// and the start, which never overwrites an unnamed job that an earlier run left.

#include "Banco.h"

#include "drawing/view/FormViewBirds.h"
#include "model/DriveTvl.h"
#include "ui/FormFlashEs.h"
#include "ui/SalvaDlg.h"

#include <QPushButton>

#include <cstring>
#include <filesystem>

using platform::MessageAnswer;

namespace {

constexpr const char* kSalvare = "Il file non è stato salvato.\rVuoi salvarlo ora ?";
constexpr const char* kUscire = "Vuoi uscire dal programma?";

// The farewell, run out by the clock.
void AttendiCongedo(Banco& b) {
    // This only registers the handler, which runs while close() shows the form, so the call must
    // come before close(). The lambda holds b by reference, so the bench must outlive the wait.
    b.dialoghi.Expect<TFormFlashEs>([&b](TFormFlashEs&) { b.orologio.Advance(2000); });
}

// Makes the open job a named one, "Prova.TVL" in the jobs directory.
void DaiNome() {
    // The fields go in first: AssegnaFileLavoro takes no argument, so the name has to be in
    // Edificio by then. Nothing is saved here; the row answered No at the exit question still
    // expects no "Prova.TVL" on disk.
    Edificio->NomeProgetto = "Prova";
    Edificio->EstensioneProgetto = ".TVL";
    Edificio->ModoProgetto = 0;
    Edificio->AssegnaFileLavoro();
}

// The client of the job file as saved.
std::string Committente(Banco& b, const std::string& file) {
    const std::vector<std::uint8_t> dati = b.albero.LeggiBytes("Lavori/" + file);
    // A file of another length is not parsed. Its size comes back as text, such as "(7 byte)", so
    // a failed comparison with "Rossi" shows what was found.
    if (dati.size() != DatiEdificio::Size) return "(" + std::to_string(dati.size()) + " byte)";
    return DatiEdificio::FromBytes(platform::Bytes(dati)).Committente;
}

// The closing null is left out: "rimasto" gives 7 bytes, the same 7 that LeggiBytes must return if
// the file was left alone.
std::vector<std::uint8_t> Byte(const char* testo) {
    return std::vector<std::uint8_t>(testo, testo + std::strlen(testo));
}

} // namespace

TEST(Chiusura, QuestionsSavesAndDeletionsByWindowAndJob) {
    enum class Lavoro { SenzaNome, ConNome, ConNomeESenzaNomeRimasto };
    enum class Modifica { No, Videata, Progetto };
    // One row is one shut-down. risposta counts only where domanda is set, so the Ok in the other
    // rows is a filler. senzaNomeCancellato is checked only for the SenzaNome rows, because the
    // named rows make no claim about the four start files.
    struct Case {
        const char* name;
        // Goes into the frame's Modo just before closing. The rows with 0 expect no exit question;
        // those with 2 and 7 expect kUscire first.
        std::uint8_t modo;
        Lavoro lavoro;
        Modifica modifica;
        const char* domanda; // nullptr: no question
        MessageAnswer risposta;
        bool chiuso;
        bool senzaNomeSalvato;    // "$_NONE_$.$T$" written
        bool senzaNomeCancellato; // the unnamed job's files gone
        bool conNomeSalvato;      // "Prova.TVL" written
    };
    const Case cases[] = {
        {"unnamed, unchanged: deleted without a question", 0, Lavoro::SenzaNome, Modifica::No,
         nullptr, MessageAnswer::Ok, true, false, true, false},
        {"unnamed, page changed, No: deleted", 0, Lavoro::SenzaNome, Modifica::Videata, kSalvare,
         MessageAnswer::No, true, false, true, false},
        {"unnamed, job changed, Yes: saved", 0, Lavoro::SenzaNome, Modifica::Progetto, kSalvare,
         MessageAnswer::Yes, true, true, false, false},
        {"named: saved without a question", 0, Lavoro::ConNome, Modifica::No, nullptr,
         MessageAnswer::Ok, true, false, false, true},
        {"named, changed: saved without a question", 0, Lavoro::ConNome, Modifica::Progetto,
         nullptr, MessageAnswer::Ok, true, false, false, true},
        {"named beside an unnamed job's file: the named job is saved, the other left alone", 0,
         Lavoro::ConNomeESenzaNomeRimasto, Modifica::Progetto, nullptr, MessageAnswer::Ok, true,
         false, false, true},
        {"another child in front, No: nothing happens", 2, Lavoro::ConNome, Modifica::No, kUscire,
         MessageAnswer::No, false, false, false, false},
        {"another child in front, Yes: closes as usual", 2, Lavoro::ConNome, Modifica::No, kUscire,
         MessageAnswer::Yes, true, false, false, true},
        {"another child in front, Yes, unnamed unchanged: deleted", 7, Lavoro::SenzaNome,
         Modifica::No, kUscire, MessageAnswer::Yes, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        // The start job is built: its job file, plant and schematic are on disk.
        for (const char* file : {"$_NONE_$.NOT", "$_NONE_$.$T$", "$_NONE_$.SCI", "$_NONE_$.IMP"})
            ASSERT_TRUE(b.EsisteLavoro(file)) << file;
        // The job is renamed after the start has written its files, so the "$_NONE_$" files are
        // already on disk when the named job closes.
        if (c.lavoro != Lavoro::SenzaNome) DaiNome();
        // The start's own record is replaced by 7 known bytes. If closing the named job rewrote or
        // deleted that file, the comparison after close() would show it.
        if (c.lavoro == Lavoro::ConNomeESenzaNomeRimasto)
            b.albero.ScriviBytes("Lavori/$_NONE_$.$T$", Byte("rimasto"));
        // Two separate flags stand for the two kinds of change. For the unnamed job, either one
        // alone must bring up kSalvare.
        if (c.modifica == Modifica::Videata) b.E().Modificato = true;
        if (c.modifica == Modifica::Progetto) b.E().ProgettoModificato = true;
        b.F().Modo = c.modo;
        // Set in memory after the start wrote its files, so finding "Rossi" on disk proves that
        // close() did the writing. Neither change flag is raised by it, and the unchanged named
        // row still expects it to be saved.
        Edificio->DatiEdificio.Committente = "Rossi";
        if (c.domanda) b.messaggi.Expect(c.domanda, c.risposta);
        // Saving the unnamed job asks its name; cancelled, it stays saved as it is.
        if (c.senzaNomeSalvato)
            b.dialoghi.Expect<TSalvaDlg>([](TSalvaDlg& d) { d.btnCancel->click(); });
        if (c.chiuso) AttendiCongedo(b);

        // QWidget::close() returns false when the close event is refused, so the result tells
        // directly whether the program agreed to end.
        EXPECT_EQ(b.F().close(), c.chiuso);

        // An expected question that was never asked would still be pending here. The return value
        // alone could not show that.
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        EXPECT_EQ(b.F().isVisible(), !c.chiuso);
        if (c.lavoro == Lavoro::SenzaNome) {
            // Checked both ways: after a deletion none of the four files may remain, and after the
            // Yes row all four must still be there.
            for (const char* file :
                 {"$_NONE_$.NOT", "$_NONE_$.$T$", "$_NONE_$.SCI", "$_NONE_$.IMP"})
                EXPECT_EQ(!b.EsisteLavoro(file), c.senzaNomeCancellato) << file;
            // Deleting the unnamed job leaves mode 10. Saving it, with the name dialog cancelled,
            // leaves 255, the value that the start gives an unnamed job.
            EXPECT_EQ(Edificio->ModoProgetto, c.senzaNomeCancellato ? 10 : 255);
        }
        if (c.lavoro == Lavoro::ConNomeESenzaNomeRimasto) {
            EXPECT_EQ(b.albero.LeggiBytes("Lavori/$_NONE_$.$T$"), Byte("rimasto"));
        }
        EXPECT_EQ(b.EsisteLavoro("Prova.TVL"), c.conNomeSalvato);
        if (c.conNomeSalvato) {
            EXPECT_EQ(Committente(b, "Prova.TVL"), "Rossi");
        }
        if (c.senzaNomeSalvato) {
            EXPECT_EQ(Committente(b, "$_NONE_$.$T$"), "Rossi");
        }
    }
}

TEST(Chiusura, BeforeTheSplashEndsItAsksAndLeavesAnEarlierUnnamedJobAlone) {
    // The old file must survive both answers. Yes is the harder case, since the program then
    // really closes while an unnamed job lies on disk.
    for (const MessageAnswer risposta : {MessageAnswer::No, MessageAnswer::Yes}) {
        Banco b;
        // Written before Avvia(), so the program finds it at its start as something it did not
        // create.
        b.albero.ScriviBytes("Lavori/$_NONE_$.$T$", Byte("lavoro di ieri"));
        b.Avvia();
        b.messaggi.Expect(kUscire, risposta);
        // The splash is still up: no farewell.
        EXPECT_EQ(b.F().close(), risposta == MessageAnswer::Yes);
        EXPECT_EQ(b.dialoghi.Shown(), 0);
        EXPECT_EQ(b.albero.LeggiBytes("Lavori/$_NONE_$.$T$"), Byte("lavoro di ieri"));
    }
}

TEST(Chiusura, AFailingSaveIsShownAndKeepsTheProgramRunning) {
    Banco b;
    b.AvviaFinoAlLavoro();
    DaiNome();
    // The directory goes after the start, which needs it for its own files. The save of
    // "Prova.TVL" then has nowhere to write, and close() must return false.
    std::filesystem::remove_all(b.albero / "Lavori");
    b.messaggi.ExpectContaining("Prova.TVL");
    EXPECT_FALSE(b.F().close());
    EXPECT_TRUE(b.F().isVisible());
    EXPECT_EQ(b.dialoghi.Shown(), 1); // the start menu only: no farewell
}

TEST(Chiusura, AnUnnamedJobLeftByAnEarlierRunIsKeptOnlyWhenTheUserSaysSo) {
    struct Case {
        MessageAnswer risposta;
        bool giaPreso; // "SenzaNome1" is taken
        const char* nome;
    };
    // The rows differ in the name offered: with "SenzaNome1" free it is proposed, and with it
    // taken the number moves on to 2.
    for (const Case c : {Case{MessageAnswer::Yes, false, "SenzaNome1"},
                         Case{MessageAnswer::Yes, true, "SenzaNome2"},
                         Case{MessageAnswer::No, false, "SenzaNome1"}}) {
        SCOPED_TRACE(c.nome);
        Banco b;
        b.albero.ScriviBytes("Lavori/$_NONE_$.$T$", Byte("record"));
        // Lower case on purpose: the earlier job's files must be found whatever the case of their
        // names. The record gets the extension ".TVL" when kept, while this one keeps ".sci" as it
        // was.
        b.albero.ScriviBytes("Lavori/$_none_$.sci", Byte("schemi"));
        // A single ".not" file in lower case is enough to make the name taken, although no
        // "SenzaNome1.TVL" exists.
        if (c.giaPreso) b.albero.ScriviBytes("Lavori/senzanome1.not", Byte("note"));
        // Queued before the start, because the question comes up inside AvviaFinoAlLavoro().
        b.messaggi.ExpectContaining(std::string("Vuoi conservarlo con il nome \"") + c.nome + "\"",
                                    c.risposta);
        b.AvviaFinoAlLavoro();

        const std::string nome = c.nome;
        if (c.risposta == MessageAnswer::Yes) {
            EXPECT_EQ(b.albero.LeggiBytes("Lavori/" + nome + ".TVL"), Byte("record"));
            EXPECT_EQ(b.albero.LeggiBytes("Lavori/" + nome + ".sci"), Byte("schemi"));
        } else {
            EXPECT_FALSE(b.EsisteLavoro(nome + ".TVL"));
        }
        // Either way the earlier files are gone from the unnamed job, which is the new one.
        EXPECT_EQ(b.albero.LeggiBytes("Lavori/$_NONE_$.$T$").size(), DatiEdificio::Size);
        // The new job has its own "$_NONE_$.SCI", so the lower-case spelling is what singles out
        // the earlier file.
        EXPECT_FALSE(b.EsisteLavoro("$_none_$.sci"));
        EXPECT_EQ(Edificio->ModoProgetto, 255);
        EXPECT_EQ(Schema->ContaComponenti, 3);
    }
}

TEST(Chiusura, TheOverviewClosesWithTheFrameWhenItIsMarkedOpen) {
    for (const bool aperta : {false, true}) {
        SCOPED_TRACE(aperta);
        Banco b;
        b.AvviaFinoAlLavoro();
        DaiNome();
        // The form is built on this surface, so it is deleted by hand at the end of the pass,
        // before the surface goes out of scope.
        TPaint3D superficie;
        superficie.SetMioMetaCaricato(true);
        FormViewBirds = new TFormViewBirds(superficie);
        FormViewBirds->CollegaDisegno(superficie.Modello());
        FormViewBirds->show();
        // The form is visible in both passes; this flag alone decides whether closing the frame
        // closes it too.
        b.F().VistaAereaAperta = aperta;
        AttendiCongedo(b);
        EXPECT_TRUE(b.F().close());
        EXPECT_EQ(FormViewBirds->isVisible(), !aperta);
        // A closed overview must have given back the drawing's model lent by CollegaDisegno; one
        // left open still holds it.
        EXPECT_EQ(FormViewBirds->PaintVedutaAerea1.ModelloPrestato(), !aperta);
        delete FormViewBirds.data();
    }
}
