// The plan editor's editing operations and their undo, on drawings the generator made.

#include "PiantaInModifica.h"

#include <cmath>

namespace {

// The fixture starts a test with the drawings generated, element 1 active and no step to undo. The
// tests then share one pattern: make an edit, read through Record() which inverse step was kept,
// call Annulla() and compare the geometry with a copy taken earlier. Since an undo records its own
// inverse, a second Annulla() acts as a redo.
class ModificaPiantaTest : public PiantaInModifica {
protected:
    void SetUp() override {
        PiantaInModifica::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the generation would still run.
        if (IsSkipped()) return;
        Genera();
        Apri(1);
    }
    // Returned by reference, so each call sees the step left by the latest edit or undo.
    const RecAnnullaPianta& Record() const { return lavagna.StatoPianta; }
};

// The other tests pick their elements by these indices, so a change to the generated job has to
// show up here first.
TEST_F(ModificaPiantaTest, IlLavoroHaGliElementiAttesi) {
    ASSERT_EQ(indice->Elementi.size(), 5u);
    EXPECT_EQ(indice->TipoElemento(0), RecElementoSchema::Generatore);
    EXPECT_EQ(indice->NumeroDerivazioniElemento(1), 4);
    EXPECT_EQ(indice->NumeroDerivazioniElemento(2), 4);
    EXPECT_EQ(indice->TipoElemento(3), RecElementoSchema::Tronco);
    EXPECT_EQ(indice->NumeroDerivazioniElemento(4), 3);
    EXPECT_EQ(L(), 2);
    EXPECT_FALSE(modifica->AnnullaDisponibile());
}

// The combo's text: the angle turned and the angle the undo keeps.
TEST_F(ModificaPiantaTest, AngoloDelCombo) {
    struct Caso {
        const char* testo;
        bool ruota;
        double registrato;
    };
    // The angle kept is the opposite of the one turned: " 45,5 ", with spaces and a decimal comma,
    // turns by 45.5 and keeps -45.5. Text that is no number counts as a turn of 0 and still
    // records a step. Infinite and NaN values are refused, and so is 1e308, although a double can
    // hold it.
    const Caso casi[] = {
        {"-90", true, 90}, {"90", true, -90},  {"180", true, -180}, {" 45,5 ", true, -45.5},
        {"abc", true, 0},  {"", true, 0},      {"1e308", false, 0}, {"1e400", false, 0},
        {"inf", false, 0}, {"-inf", false, 0}, {"nan", false, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        // Activating the element drops the step left by the previous case, so AnnullaDisponibile()
        // below answers for this case alone.
        Attiva(1);
        const auto prima = Geometria();
        EXPECT_EQ(modifica->RuotaElementoTesto(c.testo), c.ruota);
        EXPECT_EQ(modifica->AnnullaDisponibile(), c.ruota);
        for (double g : Geometria()) ASSERT_TRUE(std::isfinite(g));
        if (c.ruota) {
            EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaRuotaElemento);
            EXPECT_DOUBLE_EQ(Record().Angolo, c.registrato);
        } else {
            EXPECT_EQ(Geometria(), prima);
        }
        // Exact equality, with no tolerance: a turn by 0 must not disturb even the last digit of a
        // coordinate.
        if (c.registrato == 0) EXPECT_EQ(Geometria(), prima);
    }
}

// Rotation by 90, Undo (-90), Undo again (90): the drawing returns and turns again.
TEST_F(ModificaPiantaTest, RotazioneAnnullataERipristinata) {
    const auto inizio = Posizioni();
    ASSERT_TRUE(modifica->RuotaElemento(90));
    EXPECT_TRUE(modifica->Modificato);
    const auto ruotato = Posizioni();
    EXPECT_NE(ruotato, inizio);
    // The undo turns by the recorded -90 and records 90 in its place.
    modifica->Annulla();
    EXPECT_DOUBLE_EQ(Record().Angolo, 90);
    const auto tornato = Posizioni();
    ASSERT_EQ(tornato.size(), inizio.size());
    // Turning there and back goes through floating-point arithmetic, hence a tolerance and not
    // equality.
    for (std::size_t i = 0; i < inizio.size(); ++i) {
        EXPECT_NEAR(tornato[i].first, inizio[i].first, 1e-9);
        EXPECT_NEAR(tornato[i].second, inizio[i].second, 1e-9);
    }
    modifica->Annulla();
    EXPECT_DOUBLE_EQ(Record().Angolo, -90);
    const auto ancora = Posizioni();
    for (std::size_t i = 0; i < inizio.size(); ++i) {
        EXPECT_NEAR(ancora[i].first, ruotato[i].first, 1e-9);
        EXPECT_NEAR(ancora[i].second, ruotato[i].second, 1e-9);
    }
}

// The connection molecule 114 turns along only with linked nodes off or for the generator.
TEST_F(ModificaPiantaTest, IlTroncoGiraSoloANodiScollegati) {
    struct Caso {
        int elemento;
        std::uint8_t collegati;
        bool gira;
    };
    for (const Caso& c : {Caso{1, 1, false}, Caso{1, 0, true}, Caso{0, 1, true}}) {
        // The trace reads 11, 10 and 1 for the three cases: the element in the tens, the linked
        // flag in the units.
        SCOPED_TRACE(c.elemento * 10 + c.collegati);
        Attiva(c.elemento);
        Modello().NodiCollegati = c.collegati;
        const TMolecolaRec* tronco = Molecola(114);
        ASSERT_NE(tronco, nullptr);
        const double x = tronco->X, y = tronco->Y;
        ASSERT_TRUE(modifica->RuotaElemento(90));
        // Either coordinate may stay the same in a quarter turn, so a change in one of them is
        // enough. The pointer taken before the edit is read again here, which relies on the
        // rotation changing the molecule in place.
        EXPECT_EQ(tronco->X != x || tronco->Y != y, c.gira);
        modifica->Annulla();
        EXPECT_NEAR(tronco->X, x, 1e-9);
        EXPECT_NEAR(tronco->Y, y, 1e-9);
    }
}

// A mirror is its own inverse, so the undo mirrors again and leaves a mirror step behind it.
TEST_F(ModificaPiantaTest, SpecchioAnnullatoDaUnAltroSpecchio) {
    const auto inizio = Geometria();
    ASSERT_TRUE(modifica->SpecchiaElemento(-1));
    EXPECT_EQ(Record().AsseSpecchio, -1);
    EXPECT_NE(Geometria(), inizio);
    modifica->Annulla();
    const auto tornato = Geometria();
    ASSERT_EQ(tornato.size(), inizio.size());
    for (std::size_t i = 0; i < inizio.size(); ++i) EXPECT_NEAR(tornato[i], inizio[i], 1e-9);
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaSpecchia);
}

TEST_F(ModificaPiantaTest, TerminaleRuotatoEValvolaGirata) {
    TMolecolaRec* t = Seleziona(102);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Ruolo, RuoloMolecola::Terminale);
    const auto inizio = Geometria();
    // -1 is no angle.
    EXPECT_FALSE(modifica->RuotaTerminaleSelezionato(-1));
    EXPECT_FALSE(modifica->AnnullaDisponibile());
    ASSERT_TRUE(modifica->RuotaTerminaleTesto("90"));
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaRuotaTerminale);
    EXPECT_DOUBLE_EQ(Record().Angolo, -90);
    EXPECT_NE(Geometria(), inizio);
    // With the selection cleared, the undo has to find the terminal from its record.
    Modello().AnnullaSelezione();
    modifica->Annulla();
    const auto tornato = Geometria();
    for (std::size_t i = 0; i < inizio.size(); ++i) EXPECT_NEAR(tornato[i], inizio[i], 1e-9);
    // A turn of 1 degree is undone, although -1 is no angle to the command.
    const auto girato = Geometria();
    // Nothing is selected again by hand: the command needs a selected terminal, as the last check
    // of this test shows, and the undo above has left one.
    ASSERT_TRUE(modifica->RuotaTerminaleSelezionato(1));
    EXPECT_DOUBLE_EQ(Record().Angolo, -1);
    modifica->Annulla();
    const auto ancora = Geometria();
    for (std::size_t i = 0; i < girato.size(); ++i) EXPECT_NEAR(ancora[i], girato[i], 1e-9);
    // "Specchio valvola" records nothing.
    modifica->RendiIndisponibile();
    Seleziona(102);
    EXPECT_TRUE(modifica->SpecchiaValvola());
    EXPECT_FALSE(modifica->AnnullaDisponibile());
    Seleziona(100);
    EXPECT_FALSE(modifica->SpecchiaValvola());
    Modello().AnnullaSelezione();
    EXPECT_FALSE(modifica->RuotaTerminaleSelezionato(90));
}

// Inserting a vertex at the pop-up position, Undo deletes it, Undo again puts it back at the
// same index.
TEST_F(ModificaPiantaTest, VerticeInseritoCancellatoERimesso) {
    TMolecolaRec* tubo = Molecola(2);
    ASSERT_NE(tubo, nullptr);
    TEntitaRec* linea = nullptr;
    for (TEntitaRec& e : tubo->Entita)
        if (e.Tipo == TipoEntita::LineaDoppia) linea = &e;
    ASSERT_NE(linea, nullptr);
    ASSERT_GE(linea->Vertici.size(), 2u);
    const std::size_t n = linea->Vertici.size();
    // The pop-up position: the middle of the first segment.
    const TVerticeRec& a = linea->Vertici.front();
    const TVerticeRec& b = *std::next(linea->Vertici.begin());
    int px = 0, py = 0;
    // Vertices are stored relative to their molecule, so its position is added before converting
    // to screen pixels.
    paint->ModelloASchermo(tubo->X + (a.X + b.X) / 2, tubo->Y + (a.Y + b.Y) / 2, px, py);
    paint->FPuntoInserimentoX = px;
    paint->FPuntoInserimentoY = py;
    Modello().AnnullaSelezione();
    Modello().MolecolaSelezionata = tubo;
    Modello().EntitaSelezionata = linea;
    ASSERT_TRUE(modifica->InserisciVertice());
    ASSERT_EQ(linea->Vertici.size(), n + 1);
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaInserisciVertice);
    EXPECT_EQ(Record().IndiceVertice, 1);
    // A copy, because the undo removes this vertex from the list and a reference would dangle.
    const TVerticeRec inserito = *std::next(linea->Vertici.begin());
    modifica->Annulla();
    EXPECT_EQ(linea->Vertici.size(), n);
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaCancellaVertice);
    // The deletion keeps the index it removed, so the next undo can put the vertex back between
    // the same two neighbours.
    EXPECT_EQ(Record().IndiceVertice, 1);
    modifica->Annulla();
    ASSERT_EQ(linea->Vertici.size(), n + 1);
    const TVerticeRec& rimesso = *std::next(linea->Vertici.begin());
    EXPECT_DOUBLE_EQ(rimesso.X, inserito.X);
    EXPECT_DOUBLE_EQ(rimesso.Y, inserito.Y);
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaInserisciVertice);
    modifica->Annulla();
    EXPECT_EQ(linea->Vertici.size(), n);
}

TEST_F(ModificaPiantaTest, IlPrimoVerticeNonSiCancella) {
    TMolecolaRec* tubo = Molecola(1);
    ASSERT_NE(tubo, nullptr);
    TEntitaRec* linea = nullptr;
    for (TEntitaRec& e : tubo->Entita)
        if (e.Tipo == TipoEntita::LineaDoppia) linea = &e;
    ASSERT_NE(linea, nullptr);
    const std::size_t n = linea->Vertici.size();
    Modello().MolecolaSelezionata = tubo;
    Modello().EntitaSelezionata = linea;
    Modello().VerticeSelezionato = &linea->Vertici.front();
    // A refused deletion must leave no trace: neither a step to undo nor the modified flag.
    EXPECT_FALSE(modifica->CancellaVertice());
    EXPECT_EQ(linea->Vertici.size(), n);
    EXPECT_FALSE(modifica->AnnullaDisponibile());
    EXPECT_FALSE(modifica->Modificato);
    // The last one goes, and its undo puts it back at the end.
    const TVerticeRec ultimo = linea->Vertici.back();
    Modello().VerticeSelezionato = &linea->Vertici.back();
    ASSERT_TRUE(modifica->CancellaVertice());
    EXPECT_EQ(linea->Vertici.size(), n - 1);
    // Indices count from 0. With 3 vertices the last is index 2; after the deletion 2 remain, so
    // index 2 is the end of the list and the undo has to append there.
    EXPECT_EQ(Record().IndiceVertice, static_cast<int>(n - 1));
    modifica->Annulla();
    ASSERT_EQ(linea->Vertici.size(), n);
    EXPECT_DOUBLE_EQ(linea->Vertici.back().X, ultimo.X);
    EXPECT_DOUBLE_EQ(linea->Vertici.back().Y, ultimo.Y);
}

} // namespace
