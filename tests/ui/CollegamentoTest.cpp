// The rooms of a sibling job linked to the manifolds of the schematic editor: the drop kinds,
// the link command and its limits, unlinking, rings, deletion, link all, and the drag.

#include "EditorProva.h"

#include "model/DriveTvl.h"
#include "model/ScrittoreCardo.h"

#include <QMouseEvent>
#include <QToolButton>

using platform::MessageAnswer;

namespace {

// A zone with n rooms, "R01".. of 100 W each.
AppartamentoProva Zona(const std::string& codice, int n) {
    // The zone's power is the sum of its rooms. Zona("PT01", 2) gives 200 W with rooms "PT0101"
    // and "PT0102". The number is padded to two digits, so the codes keep one length up to 99
    // rooms.
    AppartamentoProva a{codice, "Zona " + codice, 100.0 * n, {}};
    for (int i = 1; i <= n; ++i) {
        const std::string c = codice + (i < 10 ? "0" : "") + std::to_string(i);
        a.ambienti.push_back({c, "Stanza " + std::to_string(i), "20", 100.0});
    }
    return a;
}

// The start job of the given plant type with the sibling job "PROVA" in the sibling-job
// directory, and the editor in mode 2 on library schematic schema.
TFormImpianto& Apri(Banco& b, std::uint8_t tipo, int schema, const LavoroProva& lavoro) {
    // The start comes first, because it builds the job whose plant type is then replaced. Type,
    // directory and sibling file must all be in place before ApriEditore, which builds the
    // outlines from them: type 1 gives each manifold a ring line, type 0 does not.
    b.AvviaFinoAlLavoro();
    Edificio->DatiEdificio.TipoImpianto = tipo;
    DriveTvl->DIR_LAVORI_CARDO = b.albero / "Cardo/";
    std::filesystem::create_directories(b.albero / "Cardo");
    ScriviFileProva(ScriviLavoroProva(lavoro), b.albero / "Cardo/PROVA");
    return ApriEditore(b, 2, schema, "PROVA");
}

// One floor with the given zones.
LavoroProva UnPiano(std::vector<AppartamentoProva> zone) {
    LavoroProva l;
    l.struttura = 'A';
    l.piani = {{"PT", "Piano terra", 1000.0, std::move(zone)}};
    return l;
}

// The zone or room line of a full code; a job of one floor has no floor lines and its zones
// go by the last two characters of their code.
std::size_t Riga(const OutlineAmbienti& o, const std::string& codice) {
    // Lines without data are passed over before the code is compared, and floors (Tipo 0) are
    // skipped. With one floor, zone "PT01" is found as "01", while its rooms keep the full
    // "PT0101". An unknown code throws, so a wrong test stops at the lookup and not at some later
    // index.
    for (std::size_t i = 0; i < o.NumeroLinee(); ++i)
        if (o[i].Dati && o[i].Dati->CodiceLungo == codice && o[i].Dati->Tipo != 0) return i;
    throw std::runtime_error("no line " + codice);
}

// Returns the first line with this text, so it suits labels that occur once and not the repeated
// "......". Linking changes the text: "C3" must be looked up as "C3 <--- P101" afterwards.
std::size_t Riga(const OutlineCollettori& o, const std::string& testo) {
    for (std::size_t i = 0; i < o.NumeroLinee(); ++i)
        if (o[i].Testo == testo) return i;
    throw std::runtime_error("no line " + testo);
}

void Collega(TFormImpianto& e, std::size_t crd, std::size_t ct) {
    e.SelezionaCRD(crd);
    e.SelezionaCT(ct);
    e.btnGancioCRD->click();
}

std::string LimiteDerivazioni(int n, const char* cosa) {
    return "Al massimo si possono avere \r" + std::to_string(n) + " derivazioni per " + cosa;
}

} // namespace

TEST(Collegamento, TheEditorShowsBothOutlines) {
    Banco b;
    TFormImpianto& e = Apri(b, 0, 7, LavoroVilla());
    EXPECT_TRUE(e.OutLineCT->isVisibleTo(&e));
    EXPECT_TRUE(e.OutLineCRD->isVisibleTo(&e));
    EXPECT_FALSE(e.btnOtlCTpiuAnello->isVisibleTo(&e));
    EXPECT_EQ(e.ModoAmbienti, 1);
    EXPECT_EQ(Testi(e.DatiCT),
              (std::vector<std::string>{"C1", "......", "C2", "......", "C3", "......"}));
    // Two floors, three zones and seven rooms make the 12 lines. The models count top-level rows
    // only, hence 3 manifolds and 2 floors below.
    EXPECT_EQ(e.DatiCRD.NumeroLinee(), 12u);
    EXPECT_EQ(e.OutLineCT->model()->rowCount(), 3);
    EXPECT_EQ(e.OutLineCRD->model()->rowCount(), 2);
    // The sibling job's client is now the job's.
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Mario Rossi");
    // A click on a manifold line selects its symbol in the drawing.
    e.OutLineCTClick(2);
    ASSERT_NE(e.SchemaImp->ComponenteSelezionato(), nullptr);
    EXPECT_EQ(e.SchemaImp->ComponenteSelezionato()->Numero, 2);
}

TEST(Collegamento, DropKinds) {
    // The order matters: on ring plants the value is used directly as the line number, with C1 at
    // 0, A1 at 1 and the branch at 2.
    enum Linea { Collettore, Anello, Derivazione };
    struct Case {
        const char* name;
        std::uint8_t tipo; // plant type
        Linea linea;
        bool ambiente; // a room, else a zone
        bool liberoCRD, liberoCT;
        // 0 refuses the drop, 1 takes a single room, 2 takes a zone together with its rooms.
        int atteso;
    };
    // A linked manifold or ring refuses a second zone but still accepts single rooms, each on a
    // branch of its own. A branch holds one room, so there a link already made means refusal. On
    // ring plants the manifold line itself takes nothing.
    const Case cases[] = {
        {"two-pipe: zone on a free manifold", 0, Collettore, false, true, true, 2},
        {"two-pipe: linked zone on a manifold", 0, Collettore, false, false, true, 0},
        {"two-pipe: zone on a linked manifold", 0, Collettore, false, true, false, 0},
        {"two-pipe: room on a manifold", 0, Collettore, true, true, true, 1},
        {"two-pipe: room on a linked manifold", 0, Collettore, true, true, false, 1},
        {"two-pipe: linked room on a manifold", 0, Collettore, true, false, true, 0},
        {"two-pipe: zone on a branch", 0, Derivazione, false, true, true, 0},
        {"two-pipe: room on a free branch", 0, Derivazione, true, true, true, 1},
        {"two-pipe: room on a linked branch", 0, Derivazione, true, true, false, 0},
        {"rings: zone on a manifold", 1, Collettore, false, true, true, 0},
        {"rings: room on a manifold", 1, Collettore, true, true, true, 0},
        {"rings: zone on a free ring", 1, Anello, false, true, true, 2},
        {"rings: zone on a linked ring", 1, Anello, false, true, false, 0},
        {"rings: room on a linked ring", 1, Anello, true, true, false, 1},
        {"rings: linked room on a ring", 1, Anello, true, false, true, 0},
        {"rings: room on a free branch", 1, Derivazione, true, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        TFormImpianto& e = Apri(b, c.tipo, 7, LavoroVilla());
        // C1, then its ring A1 on ring plants, then its branch line.
        const std::size_t ct =
            c.tipo == 0 ? (c.linea == Collettore ? 0 : 1) : static_cast<std::size_t>(c.linea);
        const std::size_t crd = Riga(e.DatiCRD, c.ambiente ? "PT0101" : "PT01");
        // The flags are set by hand, without a real link, so each row tests just the decision and
        // the outlines keep their starting lines.
        e.DatiCRD[crd].Dati->Collegato = c.liberoCRD ? 0 : 1;
        e.DatiCT[ct].Dati->Collegato = c.liberoCT ? 0 : 1;
        e.SelezionaCRD(crd);
        // Whether a drag may start depends on the room or zone alone; the state of the target
        // enters only in TipoAggancio.
        EXPECT_EQ(e.AmbienteTrascinabile(), c.liberoCRD);
        EXPECT_EQ(e.TipoAggancio(ct), c.atteso);
    }
    // A floor is never dragged.
    Banco b;
    TFormImpianto& e = Apri(b, 0, 7, LavoroVilla());
    e.SelezionaCRD(0);
    EXPECT_FALSE(e.AmbienteTrascinabile());
    EXPECT_EQ(e.TipoAggancio(0), 0);
}

TEST(Collegamento, AZoneOnATwoPipeManifoldTakesItsRoomsAndOnARingPlantNothing) {
    for (const std::uint8_t tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        Banco b;
        TFormImpianto& e = Apri(b, tipo, 7, LavoroVilla());
        const auto prima = Testi(e.DatiCT);
        Collega(e, Riga(e.DatiCRD, "PT01"), 0);
        // On a ring plant zones belong on rings, so the click on the manifold line must leave the
        // outline exactly as it was.
        if (tipo == 1) {
            EXPECT_EQ(Testi(e.DatiCT), prima);
            continue;
        }
        // The free branch of C1 is reused for the first room and two lines are added for the
        // others, which makes 8 lines out of 6.
        EXPECT_EQ(Testi(e.DatiCT),
                  (std::vector<std::string>{"C1 <--- PT01", "C1.1 <--- PT0101", "C1.2 <--- PT0102",
                                            "C1.3 <--- PT0103", "C2", "......", "C3", "......"}));
        EXPECT_EQ(e.DatiCRD[Riga(e.DatiCRD, "PT01")].Testo, "C1 <--- PT01 Appartamento Rossi");
        EXPECT_EQ(e.DatiCRD[Riga(e.DatiCRD, "PT0103")].Testo, "C1.3 <--- 03 W.C.");
        EXPECT_EQ(e.DatiCT[3].Dati->Link, static_cast<std::int32_t>(Riga(e.DatiCRD, "PT0103")));
        EXPECT_EQ(e.OutLineCT->model()->rowCount(e.OutLineCT->model()->index(0, 0)), 3);
    }
}

TEST(Collegamento, LimitsOfBranchesAndRings) {
    {
        SCOPED_TRACE("a twelfth room on a two-pipe manifold");
        Banco b;
        // Ten rooms come in with the first zone and PT0201 is the eleventh, still accepted. PT0202
        // is the twelfth and must bring up the message, leaving both outlines unchanged.
        TFormImpianto& e = Apri(b, 0, 1, UnPiano({Zona("PT01", 10), Zona("PT02", 2)}));
        Collega(e, Riga(e.DatiCRD, "01"), 0);
        Collega(e, Riga(e.DatiCRD, "PT0201"), 0);
        EXPECT_EQ(e.ContaFigli(0, DatoOutlineCT::LineaDerivazione), 11);
        b.messaggi.Expect(LimiteDerivazioni(11, "collettore!"));
        Collega(e, Riga(e.DatiCRD, "PT0202"), 0);
        EXPECT_EQ(e.ContaFigli(0, DatoOutlineCT::LineaDerivazione), 11);
        EXPECT_EQ(e.DatiCRD[Riga(e.DatiCRD, "PT0202")].Dati->Collegato, 0);
        EXPECT_EQ(e.DatiCT[11].Testo, "C1.11 <--- PT0201");
    }
    {
        SCOPED_TRACE("an eighth room on a ring");
        Banco b;
        TFormImpianto& e = Apri(b, 1, 1, UnPiano({Zona("PT01", 8)}));
        b.messaggi.Expect(LimiteDerivazioni(7, "anello!"));
        Collega(e, Riga(e.DatiCRD, "01"), 1);
        EXPECT_EQ(e.ContaFigli(1, DatoOutlineCT::LineaDerivazione), 7);
        EXPECT_EQ(e.DatiCT[8].Testo, "C1.A1.7 <--- PT0107");
    }
    {
        SCOPED_TRACE("a tenth ring");
        Banco b;
        TFormImpianto& e = Apri(b, 1, 1, UnPiano({Zona("PT01", 1)}));
        EXPECT_TRUE(e.btnOtlCTpiuAnello->isVisibleTo(&e));
        e.SelezionaCT(0);
        // The manifold starts with one ring, so eight clicks bring it to the limit of nine.
        for (int i = 0; i < 8; ++i) e.btnOtlCTpiuAnello->click();
        EXPECT_EQ(e.ContaFigli(0, DatoOutlineCT::LineaAnello), 9);
        // Each new ring comes with a free branch below it, so the last ring is the line before the
        // last.
        EXPECT_EQ(e.DatiCT[e.DatiCT.NumeroLinee() - 2].Testo, "A9");
        b.messaggi.Expect("Al massimo si possono avere \r9 anelli per collettore!");
        e.btnOtlCTpiuAnello->click();
        EXPECT_EQ(e.ContaFigli(0, DatoOutlineCT::LineaAnello), 9);
    }
}

TEST(Collegamento, UnlinkRingsAndDeletion) {
    Banco b;
    TFormImpianto& e = Apri(b, 1, 1, UnPiano({Zona("PT01", 2), Zona("PT02", 1), Zona("PT03", 1)}));
    // Rings A1..A3 on C1, a zone on each of A2 and A3.
    e.SelezionaCT(0);
    e.btnOtlCTpiuAnello->click();
    e.SelezionaCT(0);
    e.btnOtlCTpiuAnello->click();
    EXPECT_EQ(Testi(e.DatiCT),
              (std::vector<std::string>{"C1", "A1", "......", "A2", "......", "A3", "......"}));
    Collega(e, Riga(e.DatiCRD, "01"), 3);
    Collega(e, Riga(e.DatiCRD, "02"), Riga(e.DatiCT, "A3"));
    EXPECT_EQ(Testi(e.DatiCT), (std::vector<std::string>{
                                   "C1", "A1", "......", "C1.A2 <--- 01", "C1.A2.1 <--- PT0101",
                                   "C1.A2.2 <--- PT0102", "C1.A3 <--- 02", "C1.A3.1 <--- PT0201"}));
    // Deleting A1 renumbers the rings and relabels their linked lines.
    e.SelezionaCT(1);
    // A1 takes its free branch with it, so 8 lines become 6. The old A2 and A3 become A1 and A2,
    // and the labels in the rooms outline must follow, as PT0102 shows.
    e.btnOtlCTCancella->click();
    EXPECT_EQ(Testi(e.DatiCT), (std::vector<std::string>{
                                   "C1", "C1.A1 <--- 01", "C1.A1.1 <--- PT0101",
                                   "C1.A1.2 <--- PT0102", "C1.A2 <--- 02", "C1.A2.1 <--- PT0201"}));
    EXPECT_EQ(e.DatiCRD[Riga(e.DatiCRD, "PT0102")].Testo, "C1.A1.2 <--- 02 Stanza 2");
    // A branch line goes only while its ring has another: the linked room is freed.
    e.SelezionaCT(2);
    e.btnOtlCTCancella->click();
    EXPECT_EQ(Testi(e.DatiCT),
              (std::vector<std::string>{"C1", "C1.A1 <--- 01", "C1.A1.1 <--- PT0102",
                                        "C1.A2 <--- 02", "C1.A2.1 <--- PT0201"}));
    EXPECT_EQ(e.DatiCRD[Riga(e.DatiCRD, "PT0101")].Dati->Collegato, 0);
    // The same line now holds the ring's last branch, so the second deletion must change nothing
    // and 5 lines remain.
    e.SelezionaCT(2);
    e.btnOtlCTCancella->click();
    EXPECT_EQ(e.DatiCT.NumeroLinee(), 5u);
    // The link command on a linked branch line with its own room unlinks the pair.
    Collega(e, Riga(e.DatiCRD, "PT0102"), 2);
    EXPECT_EQ(e.DatiCT[2].Testo, "......");
    EXPECT_EQ(e.DatiCRD[Riga(e.DatiCRD, "PT0102")].Testo, ".....  02 Stanza 2");
    // "sgancia" on a ring frees it and its branch lines.
    e.SelezionaCT(3);
    e.btnOtlCTSgancia->click();
    EXPECT_EQ(e.DatiCT[3].Testo, "A2");
    EXPECT_EQ(e.DatiCT[4].Testo, "......");
    EXPECT_EQ(e.DatiCRD[Riga(e.DatiCRD, "02")].Testo, "02 Zona PT02");
    EXPECT_EQ(e.DatiCRD[Riga(e.DatiCRD, "PT0201")].Dati->Collegato, 0);
    // The only ring of a manifold stays; a manifold line is never deleted.
    e.SelezionaCT(1);
    e.btnOtlCTCancella->click();
    e.SelezionaCT(1);
    e.btnOtlCTCancella->click();
    EXPECT_EQ(e.ContaFigli(0, DatoOutlineCT::LineaAnello), 1);
    e.SelezionaCT(0);
    e.btnOtlCTCancella->click();
    EXPECT_EQ(e.DatiCT[0].Testo, "C1");
}

TEST(Collegamento, LinkAllFindsEachTargetByItsPlaceSoARefusedRoomShiftsNothing) {
    // Two floors on two ring manifolds; the first zone has one room more than a ring takes.
    LavoroProva l;
    l.struttura = 'A';
    l.piani = {{"PT", "Piano terra", 1000.0, {Zona("PT01", 8), Zona("PT02", 1)}},
               {"P1", "Primo piano", 1000.0, {Zona("P101", 2)}}};
    Banco b;
    TFormImpianto& e = Apri(b, 1, 2, l);
    // One message is expected for the whole command: PT0108 is refused, and the linking goes on
    // with the next zone.
    b.messaggi.Expect(LimiteDerivazioni(7, "anello!"));
    e.btnAgganciaTutto->click();
    std::vector<std::string> atteso{"C1", "C1.A1 <--- PT01"};
    // The rooms are numbered up to 7, the limit of a ring. PT02 must still land on A2 and P101 on
    // C2, so the missing eighth branch does not move the later targets.
    for (int i = 1; i <= 7; ++i)
        atteso.push_back("C1.A1." + std::to_string(i) + " <--- PT010" + std::to_string(i));
    for (const char* t : {"C1.A2 <--- PT02", "C1.A2.1 <--- PT0201", "C2", "C2.A1 <--- P101",
                          "C2.A1.1 <--- P10101", "C2.A1.2 <--- P10102"})
        atteso.push_back(t);
    EXPECT_EQ(Testi(e.DatiCT), atteso);
    EXPECT_EQ(e.DatiCRD[Riga(e.DatiCRD, "PT0108")].Dati->Collegato, 0);
}

TEST(Collegamento, LinkAllOnRingsAndWhenTheCountsDiffer) {
    {
        SCOPED_TRACE("two floors, two manifolds, rings added for the second zone of a floor");
        Banco b;
        TFormImpianto& e = Apri(b, 1, 2, LavoroVilla());
        // On ring plants floors go to manifolds and zones to rings. PT01 and PT02 share the ground
        // floor, so C1 gets a second ring, while P101 goes to C2.
        e.btnAgganciaTutto->click();
        EXPECT_EQ(Testi(e.DatiCT),
                  (std::vector<std::string>{"C1", "C1.A1 <--- PT01", "C1.A1.1 <--- PT0101",
                                            "C1.A1.2 <--- PT0102", "C1.A1.3 <--- PT0103",
                                            "C1.A2 <--- PT02", "C1.A2.1 <--- PT0201",
                                            "C1.A2.2 <--- PT0202", "C2", "C2.A1 <--- P101",
                                            "C2.A1.1 <--- P10101", "C2.A1.2 <--- P10102"}));
    }
    {
        SCOPED_TRACE("three zones, two manifolds");
        Banco b;
        // On a two-pipe plant each zone needs a manifold of its own. With three zones and two
        // manifolds the command stops before the first link, and the outline stays as it was.
        TFormImpianto& e = Apri(b, 0, 2, LavoroVilla());
        b.messaggi.Expect("L'operazione di aggancio completo automatico è\rpossibile solo se il "
                          "numerodi collettori è uguale al\rnumero di zone (appartamenti)");
        e.btnAgganciaTutto->click();
        EXPECT_EQ(Testi(e.DatiCT), (std::vector<std::string>{"C1", "......", "C2", "......"}));
    }
}

TEST(Collegamento, DragAndCtrlClick) {
    Banco b;
    TFormImpianto& e = Apri(b, 0, 7, LavoroVilla());
    QWidget* crd = e.OutLineCRD->viewport();
    QWidget* ct = e.OutLineCT->viewport();
    // The index is built from the parent down: row 0 is the ground floor and its child 1 is the
    // second zone.
    const QModelIndex zona =
        e.OutLineCRD->model()->index(1, 0, e.OutLineCRD->model()->index(0, 0)); // PT02
    const QPoint da = e.OutLineCRD->visualRect(zona).center();
    const QPoint a = e.OutLineCT->visualRect(e.OutLineCT->model()->index(1, 0)).center(); // C2
    ASSERT_FALSE(da.isNull());
    // Each event goes to the rooms viewport, wherever the pointer is, as with a grabbed mouse.
    // sendEvent delivers at once, so the outlines can be checked right after each call.
    const auto invia = [&](QEvent::Type tipo, QPoint p, Qt::MouseButton bottone,
                           Qt::MouseButtons premuti, Qt::KeyboardModifiers tasti = {}) {
        QMouseEvent ev(tipo, p, crd->mapToGlobal(p), bottone, premuti, tasti);
        QApplication::sendEvent(crd, &ev);
    };
    invia(QEvent::MouseButtonPress, da, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(e.LineaCRD(), Riga(e.DatiCRD, "PT02"));
    // Over the manifold outline, in the rooms outline's coordinates (the mouse is grabbed).
    const QPoint sopra = crd->mapFromGlobal(ct->mapToGlobal(a));
    // The drag is made of two moves: a short one near the starting point, then the jump to C2.
    invia(QEvent::MouseMove, da + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
    invia(QEvent::MouseMove, sopra, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(e.LineaCT(), 2u);
    EXPECT_EQ(crd->cursor().shape(), Qt::DragLinkCursor);
    // Qt reports the button states after the event, so on release the left button is named as the
    // cause but is no longer among those pressed.
    invia(QEvent::MouseButtonRelease, sopra, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(e.DatiCT[2].Testo, "C2 <--- PT02");
    EXPECT_EQ(crd->cursor().shape(), Qt::ArrowCursor);
    // A drag that ends outside the manifold outline links nothing.
    const std::size_t p1 = Riga(e.DatiCRD, "P101");
    // Selecting the line first makes it the current index, from which its place on screen is
    // taken.
    e.SelezionaCRD(p1);
    const QPoint daP1 = e.OutLineCRD->visualRect(e.OutLineCRD->currentIndex()).center();
    invia(QEvent::MouseButtonPress, daP1, Qt::LeftButton, Qt::LeftButton);
    invia(QEvent::MouseMove, daP1 + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    invia(QEvent::MouseButtonRelease, daP1 + QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(e.DatiCRD[p1].Dati->Collegato, 0);
    // Ctrl+click links the line under the mouse to the selected manifold line at once.
    e.SelezionaCT(Riga(e.DatiCT, "C3"));
    // The press alone must make the link; no move or release follows.
    invia(QEvent::MouseButtonPress, daP1, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(e.DatiCRD[p1].Dati->Collegato, 1);
    // p1 is still valid: linking changes the texts in the rooms outline but adds no lines to it,
    // unlike in the manifold outline.
    EXPECT_EQ(e.DatiCT[Riga(e.DatiCT, "C3 <--- P101")].Dati->Link, static_cast<std::int32_t>(p1));
}
