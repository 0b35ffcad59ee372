// The plan editor "Disegno dello schema in pianta" opened from "Disegno in pianta" on a named
// job: the deferred first load, the sheets, the element list and layers, the status options,
// save and leaving, the tools and the mouse gestures on the plan surface.

#include "EditorPiantaBanco.h"

#include "drawing/view/FormViewBirds.h"
#include "drawing/view/VistaVettoriale.h"
#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "model/OpzioniPianta.h"
#include "model/RandomFile.h"
#include "model/SchemaCostruzione.h"
#include "model/Tronchi.h"
#include "plan/forms/FormDlgGenerazioneSchema2D.h"
#include "plan/forms/FormDraw3D2D.h"
#include "plan/forms/FormVistaAerea.h"
#include "ui/FormFlashEs.h"
#include "ui/SalvaDlg.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <map>

using platform::MessageAnswer;

namespace {

// The carriage return is part of the text. The tests that leave the editor with unsaved changes
// all expect this question, so a change of wording in the editor has to be made here as well.
constexpr const char* kModificato = "Lo schema in pianta è stato modificato.\rVuoi salvare?";

// A plant whose schematic is a chain of pipe runs, every element on the sheet and none drawn.
void ImpiantoCatena(int tronchi, std::int32_t tavola) {
    // The schematic is built in memory first, while each pipe run goes straight to the job's pipe
    // file. Only the record numbers link the two, so the pipe file has to be assigned before the
    // loop starts.
    TC_SCHEMA_BASE schema;
    Costruttore c(schema);
    TC_TRONCHI t;
    t.AssegnaFile();
    NodoSchema* nodo = &c.Radice();
    for (int i = 0; i < tronchi; ++i) {
        // Each pass hangs one child under the current node and then moves down to it, so the
        // result is a single line without side branches. With tronchi = 2 the chain is root, run
        // 1, run 2: three elements counting the generator.
        NodoSchema& figlio = c.Ramo(*nodo, 0, -60);
        RecTronco r;
        t.TroncoPredefinito(r);
        // The run number is stored in one byte, so a chain longer than 255 would wrap back to 0.
        // The callers here ask for 100 and 2.
        r.NumeroTronco = static_cast<std::uint8_t>(i + 1);
        r.MaterialeTronco = 'R';
        r.DatiDisegno2D.Tavola = tavola;
        t.RecTronco = r;
        // The record number belongs on the branch just added to the parent, which is why this is
        // done before nodo moves on to the child. Setting it after the move would look for a
        // branch the child does not have yet.
        nodo->Rami.back()->RecordTronco = t.NuovoRecord();
        nodo = &figlio;
    }
    // The new plant takes the next free number: with one plant in the job it becomes 2, which is
    // why its generator is listed as "Imp.2 generatore".
    const auto numero = static_cast<std::uint16_t>(Edificio->DatiEdificio.ContaImpianti + 1);
    const std::string sci = Edificio->BaseLavoro() + ".SCI";
    // The schematic file is shared by the plants of the job. What is already there is read first
    // and kept in front, otherwise the rewrite below would wipe the other schematics. A missing
    // file just leaves the buffer empty.
    std::vector<std::uint8_t> file;
    if (platform::FileExists(sci)) file = platform::ReadWholeFile(sci);
    TC_IMPIANTO imp;
    imp.AssegnaFileProgetto();
    DatiImpianto d;
    imp.DatiDefault(numero, d);
    d.NumeroImpianto = numero;
    // The new stream starts where the old content ends. If the file holds 500 bytes, the position
    // is 500 and the streams before it keep their own offsets.
    d.PosizioneSCI = static_cast<std::int32_t>(file.size());
    d.DatiDisegno2D.Tavola = tavola;
    imp.DatiImpianto = d;
    // The plant record and the stream need each other: the stream's header carries the record
    // number, and the record carries the stream's length. So the record is created first without
    // its length and written again once the stream is composed.
    const std::int32_t record = imp.NuovoRecord();
    schema.Intestazione.RecordImpianto = record;
    const std::vector<std::uint8_t> stream = schema.ComponiStream();
    file.insert(file.end(), stream.begin(), stream.end());
    platform::WriteFileAtomic(sci, file);
    // The length is held in 16 signed bits, so the composed stream has to stay within 32767 bytes
    // for this value to be right.
    imp.DatiImpianto.LunghezzaSCI = static_cast<std::int16_t>(stream.size());
    imp.ScriviRecord(record);
    // The plant count is raised last, when both the record and its schematic are on disk. It is
    // changed in the open job's data, which is where the editor's later load finds the extra
    // plant.
    Edificio->DatiEdificio.ContaImpianti = numero;
}

// The job's files as they are on disk.
std::map<std::string, std::vector<std::uint8_t>> FileLavoro(Banco& b) {
    // Whole contents are kept under the file name, so two snapshots compare equal only if the same
    // files exist with the same bytes. The sorted map makes the comparison independent of the
    // order in which the directory is listed.
    std::map<std::string, std::vector<std::uint8_t>> file;
    for (const auto& f : std::filesystem::directory_iterator(b.Lavori("")))
        if (f.path().stem() == "pianta")
            file[f.path().filename().string()] = platform::ReadWholeFile(f.path().string());
    return file;
}

QStringList Schede(const QTabBar& t) {
    QStringList s;
    for (int i = 0; i < t.count(); ++i) s << t.tabText(i);
    return s;
}

// Panels are numbered from 1 in the tests and from 0 in the list: panel 4 is entry 3. Passing 0
// would run out of the list.
const QString& Pannello(Banco& b, int i) {
    return b.F().PanelBottom->Pannelli()[static_cast<std::size_t>(i - 1)].Testo;
}

// A drag on the plan surface with the left button (and the modifiers).
void Trascina(TFormDraw3D2D& f, QPoint da, QPoint a, Qt::MouseButton pulsante = Qt::LeftButton,
              Qt::KeyboardModifiers tasti = {}) {
    // Events go to the plan surface itself, so both points are in its own coordinates and not in
    // those of the form.
    QWidget* w = f.Vista;
    QTest::mousePress(w, pulsante, tasti, da);
    // The move is built by hand because QTest::mouseMove cannot carry a held button or modifiers.
    // As Qt expects of a move, the button that caused it is NoButton and the held one is in the
    // buttons field; without that the surface would see a hover and not a drag.
    QMouseEvent mossa(QEvent::MouseMove, a, w->mapToGlobal(a), Qt::NoButton, pulsante, tasti);
    QApplication::sendEvent(w, &mossa);
    QTest::mouseRelease(w, pulsante, tasti, a);
}

// Coordinates are compared exactly, with no tolerance. That suits checks that something did not
// move at all or came back from disk unchanged; for computed shifts the tests use EXPECT_NEAR on x
// instead.
struct Posizione {
    double x, y;
    bool operator==(const Posizione&) const = default;
};
// Takes the position of the layer's molecule 100 as the position of the whole element. Layers are
// numbered from 1 for elements, so element 0 is asked for with livello 1. If the molecule is
// missing the test is marked failed, and the zero position only avoids a null access.
Posizione Riferimento(TFormDraw3D2D& f, int livello) {
    const TMolecolaRec* m = f.PaintVettoriale1.Modello().CercaMolecola(100, livello);
    EXPECT_NE(m, nullptr);
    return m ? Posizione{m->X, m->Y} : Posizione{0, 0};
}

} // namespace

// The test clock stands still until it is advanced, so the state between opening and loading can
// be examined at leisure. The first half checks that waiting state, the second half what the load
// switches on.
TEST(EditorPianta, OpensOnTavola01OneSecondAfterTheFirstActivation) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    EXPECT_TRUE(b.F().Disegno2DAperto);
    EXPECT_EQ(b.F().Modo, TForm1::ModoAnteprima);
    EXPECT_EQ(Edificio->DatiEdificio.DisegniPresenti, 1);
    EXPECT_EQ(b.MenuVisibili(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Modifica"),
                                             QStringLiteral("&Visualizza"), QStringLiteral("?")}));
    EXPECT_FALSE(b.F().PanelBottom->TestoSemplice());
    EXPECT_EQ(Pannello(b, 1), QStringLiteral("MUOVI IMP: tutti"));
    EXPECT_EQ(Pannello(b, 4), QStringLiteral("2"));
    EXPECT_EQ(Pannello(b, 7), QStringLiteral("LEGENDE: terminale (tutte)"));
    EXPECT_EQ(Pannello(b, 5), QStringLiteral("NODI: scollegati"));
    // Before the load every command waits: "Salva" (F4) does nothing.
    const auto prima = FileLavoro(b);
    // The action is both checked as disabled and triggered: a disabled action ignores trigger(),
    // and the unchanged snapshot confirms that nothing was written.
    EXPECT_FALSE(f.Salva1->isEnabled());
    f.Salva1->trigger();
    EXPECT_EQ(FileLavoro(b), prima);
    // "Salva Animazione" (hidden) waits too.
    f.SalvaAnimazione1->trigger();
    EXPECT_FALSE(platform::FileExists(DriveTvl->DIR_UTIL + "VetAnimazione.emy"));
    EXPECT_FALSE(f.PanelStrumenti->isEnabled());
    EXPECT_TRUE(f.BtnStrumento[TFormDraw3D2D::SpostaSchema]->isChecked());
    EXPECT_EQ(f.PaintVettoriale1.Cursore(), CursoreVettoriale::MuoviImpianto);
    // The two steps pin the delay from both sides: at 999 ms nothing is loaded, and the next
    // millisecond brings the load.
    b.orologio.Advance(999);
    EXPECT_FALSE(f.Caricato());
    b.orologio.Advance(1);
    ASSERT_TRUE(f.Caricato());
    EXPECT_TRUE(f.Salva1->isEnabled());
    EXPECT_TRUE(f.PanelStrumenti->isEnabled());
    // The editing, sheet and undo commands are on; "Salva Animazione" stays hidden.
    for (QAction* a : {f.Associa1, f.RuotaElemento1, f.Annulla1, f.ImportaTavolaDXF1, f.EsportaDXF1,
                       f.IncollaTavola1, f.Opzioni1, f.Rad90})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(f.SalvaAnimazione1->isVisible());
    // The first load opens the association window on the current plant.
    ASSERT_NE(f.FormVistaAerea, nullptr);
    EXPECT_TRUE(f.FormVistaAerea->isVisible());
    // TAVOLA 01: no element, the sheet's frame and title over the gallery's background.
    EXPECT_EQ(f.cmbPiani->currentText(), QStringLiteral("TAVOLA 01"));
    EXPECT_EQ(f.cmbPiani->count(), 2);
    // The job's elements are not on this sheet, so the list is empty, the list and the tabs are
    // disabled and the active layer falls back to 0, the background.
    EXPECT_EQ(f.cmbListaCT->count(), 0);
    EXPECT_FALSE(f.cmbListaCT->isEnabled());
    EXPECT_FALSE(f.TabSetLivelli->isEnabled());
    const TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    EXPECT_EQ(v.LivelloCorrente, 0);
    EXPECT_TRUE(TestoInLivello(v, 0, "TAVOLA 01"));
    EXPECT_FALSE(f.Pannelli[0]->isVisibleTo(&f));
    EXPECT_EQ(b.messaggi.Shown().size(), 0u);
}

// Checks how list, layers and tabs line up: layer 0 is the background, element i is on layer i +
// 1, and the tabs have "tutti" in front. With 5 elements there are layers 1 to 5 and 6 tabs.
TEST(EditorPianta, TavolaZeroHoldsTheElementsNotPlaced) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    Scegli(f.cmbPiani, 0);
    // No overflow warning on TAVOLA 00 (an unexpected box fails the test).
    const std::size_t n = f.Indice->Elementi.size();
    ASSERT_GT(n, 2u);
    EXPECT_EQ(f.cmbListaCT->count(), static_cast<int>(n));
    EXPECT_TRUE(f.cmbListaCT->isEnabled());
    EXPECT_EQ(f.cmbListaCT->itemText(0), QStringLiteral("generatore"));
    EXPECT_EQ(f.TabSetLivelli->tabText(0), QStringLiteral("tutti"));
    EXPECT_EQ(f.TabSetLivelli->count(), static_cast<int>(n) + 1);
    const TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    EXPECT_EQ(v.LivelloMassimo, static_cast<int>(n));
    for (int l = 1; l <= static_cast<int>(n); ++l) {
        EXPECT_FALSE(v.Molecole(l).empty()) << l;
        EXPECT_TRUE(v.LivelloVisibile(l)) << l;
    }
    // Element 0 is active at the end; a manifold shows its branch panels.
    EXPECT_EQ(v.LivelloCorrente, 1);
    EXPECT_TRUE(TestoInLivello(v, 0, "TAVOLA 00"));
    // The search keeps the last manifold of the sheet, not the first. The -1 start lets the
    // assertion below stop the test before the value is used as an index.
    int collettore = -1;
    for (std::size_t i = 0; i < n; ++i)
        if (f.Indice->Elementi[i].Tipo == RecElementoSchema::Collettore) collettore = int(i);
    ASSERT_GE(collettore, 0);
    Scegli(f.cmbListaCT, collettore);
    EXPECT_EQ(v.LivelloCorrente, collettore + 1);
    const int rami = f.Indice->Elementi[static_cast<std::size_t>(collettore)].NumeroDerivazioni;
    ASSERT_GT(rami, 0);
    EXPECT_TRUE(f.Pannelli[0]->isVisibleTo(&f));
    EXPECT_TRUE(f.EtichetteSopra[0]->text().startsWith(QStringLiteral("01  ")))
        << f.EtichetteSopra[0]->text().toStdString();
    EXPECT_TRUE(f.EtichetteSopra[0]->text().endsWith(QStringLiteral(" -->")));
    // Panels count from 0, so the one at index rami is the first past the last branch: with 3
    // branches, panels 0 to 2 belong to them and panel 3 must be hidden.
    EXPECT_FALSE(f.Pannelli[static_cast<std::size_t>(rami)]->isVisibleTo(&f));
}

TEST(EditorPianta, OverflowWarningAndElementsWithoutDrawing) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    // 101 elements on TAVOLA 01: a generator and 100 pipe runs, none drawn.
    ImpiantoCatena(100, 2);
    // The box comes up while the clock is being advanced, so it has to be expected beforehand. The
    // number in it is what exceeds the limit: 101 elements less 100 loaded leaves 1.
    b.messaggi.Expect("ATTENZIONE: superato limite di elementi per tavola.\r1 elementi non sono "
                      "stati caricati in questa TAVOLA.\r\rPer risolvere il problema "
                      "suddividerli su più TAVOLE");
    b.orologio.Advance(1000);
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    // Of the 101 elements the list holds exactly the 100 loaded ones; the one left out has neither
    // an entry nor a layer.
    EXPECT_EQ(f.cmbListaCT->count(), 100);
    const TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    EXPECT_EQ(v.LivelloMassimo, 100);
    // Without a drawing a layer stays empty: no other element's drawing shows in it.
    for (int l = 1; l <= 100; ++l) EXPECT_TRUE(v.Molecole(l).empty()) << l;
    EXPECT_EQ(f.cmbListaCT->itemText(0), QStringLiteral("Imp.2 generatore"));
}

TEST(EditorPianta, LayerTabsIsolateTheChosenElement) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    // The plant is added after the editor opens but before its load, which is when the elements
    // are read. Two runs and their generator give the three entries checked below; sheet value 2
    // is the one shown as TAVOLA 01.
    ImpiantoCatena(2, 2);
    b.orologio.Advance(1000);
    ASSERT_EQ(f.cmbListaCT->count(), 3);
    EXPECT_EQ(Schede(*f.TabSetLivelli),
              (QStringList{QStringLiteral("tutti"), f.cmbListaCT->itemText(0),
                           f.cmbListaCT->itemText(1), f.cmbListaCT->itemText(2)}));
    // After a load element 0 is active, and since tab 0 is "tutti" its tab is number 1. Tab
    // numbers are therefore the same as layer numbers.
    EXPECT_EQ(f.TabSetLivelli->currentIndex(), 1);
    const TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    // Tab 2 stands for layer 2 and element 1. One change must move the isolated layer, the active
    // layer, the index's current element and the combo together, or commands would act on a
    // different element from the one shown.
    f.TabSetLivelli->setCurrentIndex(2);
    EXPECT_EQ(v.ModoIsolamento, 1);
    EXPECT_TRUE(v.LivelloVisibile(2));
    EXPECT_FALSE(v.LivelloVisibile(1));
    EXPECT_FALSE(v.LivelloVisibile(3));
    EXPECT_EQ(v.LivelloCorrente, 2);
    EXPECT_EQ(f.Indice->ElementoCorrente, 1);
    EXPECT_EQ(f.cmbListaCT->currentIndex(), 1);
    // Going back to "tutti" must bring back the layers hidden a moment ago, which is why layers 1
    // and 3 are the ones checked.
    f.TabSetLivelli->setCurrentIndex(0);
    EXPECT_EQ(v.ModoIsolamento, 0);
    EXPECT_TRUE(v.LivelloVisibile(1));
    EXPECT_TRUE(v.LivelloVisibile(3));
}

// The panel clicks are sent to the main window's handler by panel number. Each switch is then
// checked where it has to arrive: the panel's text, the drawing model, and the program's or the
// job's options.
TEST(EditorPianta, StatusPanelsAndVisibility) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    // Panel 4 wraps both ways.
    o.VerticiAncorati = 9;
    // The value runs from 0 to 9. From 9 a left click steps forward to 0, and the right click that
    // follows steps back from 0 to 9.
    b.F().PanelBottomMouseDown(4, Qt::LeftButton);
    EXPECT_EQ(Pannello(b, 4), QStringLiteral("0"));
    EXPECT_EQ(v.VerticiTrascinati, 0);
    b.F().PanelBottomMouseDown(4, Qt::RightButton);
    EXPECT_EQ(Pannello(b, 4), QStringLiteral("9"));
    EXPECT_EQ(o.VerticiAncorati, 9);
    // Panel 7 cycles off -> reduced -> full -> off.
    o.LegendaDatiTerminale = 0;
    // The texts are listed in the order the clicks produce them. The option was just set to 0, so
    // three clicks go through both legend sizes and end on "NO" again.
    const QString testi[] = {QStringLiteral("LEGENDE: terminale (ridotte)"),
                             QStringLiteral("LEGENDE: terminale (tutte)"),
                             QStringLiteral("LEGENDE: terminale (NO)")};
    for (const QString& t : testi) {
        b.F().PanelBottomMouseDown(7, Qt::LeftButton);
        EXPECT_EQ(Pannello(b, 7), t);
    }
    // The switches reach the model and the job.
    b.F().PanelBottomMouseDown(5, Qt::LeftButton);
    EXPECT_EQ(Pannello(b, 5), QStringLiteral("NODI: collegati"));
    EXPECT_EQ(v.NodiCollegati, 1);
    EXPECT_EQ(Edificio->DatiEdificio.OpzioniStampa2D.NodiCollegati, 1);
    b.F().PanelBottomMouseDown(1, Qt::LeftButton);
    EXPECT_EQ(Pannello(b, 1), QStringLiteral("MUOVI IMP: solo attivo"));
    b.F().PanelBottomMouseDown(2, Qt::LeftButton);
    EXPECT_EQ(Pannello(b, 2), QStringLiteral("TUBO: elastico"));
    EXPECT_EQ(v.TuboRigido, 0);
    b.F().PanelBottomMouseDown(8, Qt::LeftButton);
    EXPECT_EQ(Pannello(b, 8), QStringLiteral("tubo (NO)"));

    // "Tavola visibile/invisibile" always shows the background.
    f.btnOffPiano->click();
    EXPECT_FALSE(v.LivelloVisibile(0));
    f.TavolaVisibile1->trigger();
    EXPECT_TRUE(v.LivelloVisibile(0));
    // This second trigger finds the background already visible; a command that toggled would hide
    // it here.
    f.TavolaVisibile1->trigger();
    EXPECT_TRUE(v.LivelloVisibile(0));
    // Branches hidden and shown.
    f.btnNascondi->click();
    EXPECT_EQ(v.ModoVisibilita, 2);
    EXPECT_TRUE(f.btnNascondi->isChecked());
    f.btnVerde->click();
    EXPECT_EQ(v.ModoVisibilita, 0);
}

TEST(EditorPianta, TextAndRectangleCommandsFollowTheSettings) {
    // Each pass builds a new bench, because the settings text is handed over when the bench is
    // made. The first pass leaves the two keys out, so it also checks that the commands are off by
    // default.
    for (const bool acceso : {false, true}) {
        SCOPED_TRACE(acceso);
        Banco b(acceso ? "Flash=0\r\n[Pianta]\r\nDlgSetText=1\r\nDlgSetRect=1" : "Flash=0");
        Galleria(b);
        b.AvviaFinoAlLavoro();
        TFormDraw3D2D& f = ApriEditorPianta(b);
        b.orologio.Advance(1000);
        EXPECT_EQ(f.BtnStrumento[TFormDraw3D2D::Testo]->isVisibleTo(&f), acceso);
        EXPECT_EQ(f.ModificaTesto1->isVisible(), acceso);
        EXPECT_EQ(f.ModificaRettangolo1->isVisible(), acceso);
        EXPECT_EQ(f.ModificaTesto1->isEnabled(), acceso);
        EXPECT_EQ(f.ModificaRettangolo1->isEnabled(), acceso);
        // The pop-up's rectangle command is always offered.
        EXPECT_TRUE(f.Modificarettangolo2->isVisible());
        EXPECT_TRUE(f.Modificarettangolo2->isEnabled());
    }
}

TEST(EditorPianta, SwitchingSheetSavesSilentlyAndNoOnLeavingKeepsTheLastSave) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    Scegli(f.cmbPiani, 0);
    // A schema drag with tool 1, then back to TAVOLA 01: saved without a question.
    const auto primaDelTrascinamento = FileLavoro(b);
    // The reference is taken before the drag, on layer 1. Tool 1 moves the whole schema, so any
    // element's layer would show the movement.
    const Posizione p0 = Riferimento(f, 1);
    Trascina(f, QPoint(100, 100), QPoint(130, 110));
    EXPECT_TRUE(f.Modificato());
    EXPECT_NE(Riferimento(f, 1), p0);
    // Changing sheet is itself a save: the files differ afterwards, the modified mark is cleared
    // and no box has appeared.
    Scegli(f.cmbPiani, 1);
    EXPECT_FALSE(f.Modificato());
    EXPECT_NE(FileLavoro(b), primaDelTrascinamento);
    EXPECT_EQ(b.messaggi.Shown().size(), 0u);

    // Back on TAVOLA 00 the drag is there.
    Scegli(f.cmbPiani, 0);
    // The sheet has been loaded again from the files, so a position different from p0 shows that
    // the drag was stored and not just left in memory.
    const Posizione p1 = Riferimento(f, 1);
    EXPECT_NE(p1, p0);
    const auto salvati = FileLavoro(b);
    // Tool 8 on the active element, then another element chosen: nothing reaches the files.
    f.BtnStrumento[TFormDraw3D2D::SpostaElemento]->click();
    Trascina(f, QPoint(100, 100), QPoint(90, 140));
    EXPECT_TRUE(f.Modificato());
    Scegli(f.cmbListaCT, 1);
    // Unlike a change of sheet, a change of element writes nothing. The move stays pending in
    // memory until it is saved or, as here, refused on leaving.
    EXPECT_EQ(FileLavoro(b), salvati);
    b.messaggi.Expect(kModificato, MessageAnswer::No);
    f.Esci1->trigger();
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    // One box in the whole test: the question on leaving. The sheet changes before it added none.
    EXPECT_EQ(b.messaggi.Shown().size(), 1u);
    EXPECT_EQ(FileLavoro(b), salvati);
    // The frame is back on the working window.
    EXPECT_FALSE(b.F().Disegno2DAperto);
    EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
    EXPECT_TRUE(b.F().PanelBottom->TestoSemplice());
    // Pending events are run first, so that a form whose deletion is still queued is gone before
    // the check. From here on f must not be used.
    QApplication::processEvents();
    EXPECT_EQ(b.F().FormDraw3D2D, nullptr);
}

TEST(EditorPianta, SavedDragsAreThereOnReopening) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    Scegli(f.cmbPiani, 0);
    // Entry 2 of the list is on layer 3, so the position is read from layer 3 both here and after
    // reopening.
    Scegli(f.cmbListaCT, 2);
    f.BtnStrumento[TFormDraw3D2D::SpostaElemento]->click();
    Trascina(f, QPoint(200, 200), QPoint(240, 180));
    const Posizione mosso = Riferimento(f, 3);
    f.Salva1->trigger();
    EXPECT_FALSE(f.Modificato());
    // Saved: leaving asks nothing.
    f.Esci1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(b.messaggi.Shown().size(), 0u);
    b.E().btn2d->click();
    // Reopening gives a form of its own, and the earlier reference f is no longer valid. The new
    // form waits for its own first load, so the clock has to be advanced another second before the
    // sheet can be chosen.
    auto* g = qobject_cast<TFormDraw3D2D*>(b.F().FormDraw3D2D.data());
    ASSERT_NE(g, nullptr);
    b.orologio.Advance(1000);
    Scegli(g->cmbPiani, 0);
    // The comparison is exact, so the coordinates have to survive the trip through the files
    // without any rounding.
    EXPECT_EQ(Riferimento(*g, 3), mosso);
}

TEST(EditorPianta, GesturesByTool) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    TPaint3D& p = f.PaintVettoriale1;

    // Tool 9 on a sheet without elements warns and adds nothing.
    f.SelectBtnClick(TFormDraw3D2D::Testo);
    b.messaggi.Expect("ATTENZIONE: Selezionare un elemento della Tavola\rper poter inserire "
                      "una etichetta testuale!");
    QTest::mouseClick(f.Vista, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    // The refused click does not drop the tool: text insertion stays selected, so the user can
    // choose an element and try again.
    EXPECT_EQ(f.Strumento, TFormDraw3D2D::Testo);

    Scegli(f.cmbPiani, 0);
    const TC_VETTORIALE& v = p.Modello();
    // Collects one reference position per element layer, so a single comparison tells whether any
    // element of the sheet has moved.
    const auto posizioni = [&] {
        std::vector<Posizione> r;
        for (int l = 1; l <= v.LivelloMassimo; ++l) r.push_back(Riferimento(f, l));
        return r;
    };
    // Ctrl+left and the middle button pan in every tool but 3, 4 and 9; nothing moves.
    for (const int strumento : {0, 1, 2, 6, 8, 10}) {
        for (const bool centrale : {false, true}) {
            // The trace number joins tool and button: 61 means tool 6 with the middle button, 60
            // the same tool with Ctrl and the left one.
            SCOPED_TRACE(strumento * 10 + centrale);
            f.SelectBtnClick(strumento);
            const auto prima = posizioni();
            // The offset is read again on each pass because the pans add up. Dragging from 300 to
            // 320 must add exactly 20 pixels to it, whatever it was before.
            const int x0 = p.ScostaX();
            if (centrale)
                Trascina(f, QPoint(300, 300), QPoint(320, 310), Qt::MiddleButton);
            else
                Trascina(f, QPoint(300, 300), QPoint(320, 310), Qt::LeftButton,
                         Qt::ControlModifier);
            EXPECT_EQ(p.ScostaX(), x0 + 20);
            EXPECT_EQ(posizioni(), prima);
            EXPECT_FALSE(f.Modificato());
        }
    }
    for (const int strumento : {3, 4}) {
        SCOPED_TRACE(strumento);
        // The view is centred first, since the passes above have left it panned well away from its
        // starting place.
        f.btnCentraSchemaClick();
        f.SelectBtnClick(strumento);
        const int x0 = p.ScostaX();
        Trascina(f, QPoint(300, 300), QPoint(320, 310), Qt::LeftButton, Qt::ControlModifier);
        EXPECT_EQ(p.ScostaX(), x0);
    }

    // A window zoom ends in tool 0 with "Seleziona" down.
    f.btnCentraSchemaClick();
    f.SelectBtnClick(TFormDraw3D2D::ZoomFinestra);
    const double scala = p.FScalaX;
    Trascina(f, QPoint(100, 100), QPoint(250, 200));
    EXPECT_EQ(f.Strumento, TFormDraw3D2D::Seleziona);
    EXPECT_TRUE(f.BtnStrumento[TFormDraw3D2D::Seleziona]->isChecked());
    EXPECT_NE(p.FScalaX, scala);

    // Tool 10 (the pop-up's "Modifica rettangolo") only picks.
    f.btnCentraSchemaClick();
    f.Modificarettangolo2->trigger();
    EXPECT_EQ(f.Strumento, TFormDraw3D2D::Rettangolo);
    const auto prima = posizioni();
    // The drags run diagonally over the surface, from (50,25) to (90,55), then (75,37) to (115,67)
    // and so on, 22 in all. Wherever one happens to pick something, no element may move.
    for (int x = 50; x < 600; x += 25) Trascina(f, QPoint(x, x / 2), QPoint(x + 40, x / 2 + 30));
    EXPECT_EQ(posizioni(), prima);
    EXPECT_FALSE(f.Modificato());

    // The right button opens the pop-up where it was clicked, on the screen.
    QTest::mousePress(f.Vista, Qt::RightButton, {}, QPoint(40, 60));
    EXPECT_TRUE(f.PopupMenu1->isVisible());
    // The insertion point keeps the click in the surface's own coordinates, while the menu is
    // placed in screen coordinates; the two must not be mixed.
    EXPECT_EQ(p.FPuntoInserimentoX, 40);
    EXPECT_EQ(f.PopupMenu1->pos(), f.Vista->mapToGlobal(QPoint(40, 60)));
    f.PopupMenu1->hide();
    QTest::mouseRelease(f.Vista, Qt::RightButton, {}, QPoint(40, 60));
}

TEST(EditorPianta, TerminalSwapWithTool6) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    // The first manifold with three branches, drawn so.
    Collettore->Leggi(0);
    while (Collettore->Derivazioni.size() < 3) Collettore->AggiungiDerivazione();
    // The stored branch count is set along with the list and written back before the editor opens,
    // so that its load finds a manifold with branches to swap.
    Collettore->DatiCollettore.NumeroDerivazioni = 3;
    Collettore->Scrivi(0);
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    Scegli(f.cmbPiani, 0);
    // Only a manifold with at least two branches will do, since the swap needs two terminals. If
    // several qualify, the last one is used.
    int collettore = -1;
    for (std::size_t i = 0; i < f.Indice->Elementi.size(); ++i)
        if (f.Indice->Elementi[i].Tipo == RecElementoSchema::Collettore &&
            f.Indice->Elementi[i].NumeroDerivazioni >= 2)
            collettore = int(i);
    ASSERT_GE(collettore, 0);
    Scegli(f.cmbListaCT, collettore);
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    const int l = v.LivelloCorrente;
    auto& voci = v.Associazioni[l].Voci;
    // Entries 2 and 3 of the layer's associations provide the two terminals. They are given
    // circuits 1 and 2 here, so that the swap starts from known values whatever the load assigned.
    TMolecolaRec* a = voci[2].Terminale;
    TMolecolaRec* c = voci[3].Terminale;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(v.AssegnaCircuito(a, 1));
    ASSERT_TRUE(v.AssegnaCircuito(c, 2));
    f.BtnStrumento[TFormDraw3D2D::ScambiaTerminali]->click();
    EXPECT_TRUE(f.ModoScambio);
    EXPECT_EQ(f.PaintVettoriale1.Cursore(), CursoreVettoriale::Scambia);
    // Pressed and released on the same terminal: nothing changes.
    v.MolecolaSelezionata = a;
    // The handlers are called directly with the picked molecule already set, so the test does not
    // depend on where the terminals are drawn. The press takes the selected terminal as the start,
    // the release takes whichever is selected by then as the target.
    f.MouseDown(10, 10, TFormDraw3D2D::Sinistro);
    f.MouseUp(10, 10);
    EXPECT_EQ(voci[2].NumeroCircuito, 1);
    EXPECT_EQ(voci[3].NumeroCircuito, 2);
    // From A to B: the branches swap.
    v.MolecolaSelezionata = a;
    f.MouseDown(10, 10, TFormDraw3D2D::Sinistro);
    v.MolecolaSelezionata = c;
    f.MouseUp(20, 20);
    // The terminals stay in their entries and only the circuit numbers change places: 1 and 2
    // become 2 and 1.
    EXPECT_EQ(voci[2].NumeroCircuito, 2);
    EXPECT_EQ(voci[3].NumeroCircuito, 1);
    EXPECT_TRUE(f.Modificato());
    // Another tool: the release swaps nothing.
    f.SelectBtnClick(TFormDraw3D2D::Seleziona);
    EXPECT_FALSE(f.ModoScambio);
    v.MolecolaSelezionata = a;
    // The start of a swap is recorded by hand, as a press with tool 6 would do. With a start and a
    // different target both present, the release must still leave the numbers alone because swap
    // mode is off.
    v.InizioSpostaTerminale();
    v.MolecolaSelezionata = c;
    f.MouseUp(20, 20);
    EXPECT_EQ(voci[2].NumeroCircuito, 2);
}

TEST(EditorPianta, ClosingTheProgramAsksOnceAndSaves) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    Scegli(f.cmbPiani, 0);
    Trascina(f, QPoint(100, 100), QPoint(130, 110));
    const auto prima = FileLavoro(b);
    // The questions are expected in this order: first whether to quit, then whether to save the
    // plan. Yes to both lets close() succeed with the drag written to disk.
    b.messaggi.Expect("Vuoi uscire dal programma?", MessageAnswer::Yes);
    b.messaggi.Expect(kModificato, MessageAnswer::Yes);
    // The closing screen waits on the test clock, so its handler advances it by 2000 ms while the
    // dialog is up.
    b.dialoghi.Expect<TFormFlashEs>([&b](TFormFlashEs&) { b.orologio.Advance(2000); });
    EXPECT_TRUE(b.F().close());
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_EQ(b.messaggi.Shown().size(), 2u);
    EXPECT_NE(FileLavoro(b), prima);
    EXPECT_FALSE(b.F().Disegno2DAperto);
}

TEST(EditorPianta, ViewCommandsTextAndHelp) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    Scegli(f.cmbPiani, 0);
    TPaint3D& p = f.PaintVettoriale1;
    TC_VETTORIALE& v = p.Modello();

    // Help while the editor is open: its context.
    b.F().Aiuto1->trigger();
    EXPECT_EQ(b.aiuto.Topics(), std::vector<int>{TFormDraw3D2D::ContestoAiuto});

    // Zoom + and - double and halve the scale; "Centra" fits again.
    f.btnCentraSchemaClick();
    const double scala = p.FScalaX;
    f.btnZoomIn->click();
    EXPECT_NEAR(p.FScalaX, 2 * scala, 1e-9);
    // The scale was doubled just above, so two halvings bring it to half the fitted one: s, 2s, s,
    // s/2. Centring must then return it to s and the offset to 0.
    f.ZoomMeno1->trigger();
    f.ZoomMeno1->trigger();
    EXPECT_NEAR(p.FScalaX, scala / 2, 1e-9);
    f.Centra1->trigger();
    EXPECT_NEAR(p.FScalaX, scala, 1e-9);
    EXPECT_EQ(p.ScostaX(), 0);

    // Shift+left in tool 0 drags the whole schema, as tool 1 does.
    f.SelectBtnClick(TFormDraw3D2D::Seleziona);
    const Posizione p1 = Riferimento(f, 1), p2 = Riferimento(f, 2);
    Trascina(f, QPoint(20, 20), QPoint(60, 20), Qt::LeftButton, Qt::ShiftModifier);
    // A drag is measured in pixels and the model in its own units, so the shift is divided by the
    // scale: 40 pixels at scale 2 are 20 units. Both layers must move by the same amount, which
    // shows that the whole schema was dragged.
    EXPECT_NEAR(Riferimento(f, 1).x - p1.x, 40 / p.FScalaX, 1e-6);
    EXPECT_NEAR(Riferimento(f, 2).x - p2.x, 40 / p.FScalaX, 1e-6);
    EXPECT_TRUE(f.Modificato());

    // Tool 9 adds "Nuovo testo" to the active element's layer and goes back to tool 0.
    f.SelectBtnClick(TFormDraw3D2D::Testo);
    const std::size_t molecole = v.Molecole(v.LivelloCorrente).size();
    QTest::mouseClick(f.Vista, Qt::LeftButton, {}, QPoint(70, 80));
    EXPECT_EQ(v.Molecole(v.LivelloCorrente).size(), molecole + 1);
    const TMolecolaRec& testo = v.Molecole(v.LivelloCorrente).back();
    EXPECT_EQ(testo.Codice, 5556);
    double mx = 0, my = 0;
    // The expected place is the click converted by the surface's own mapping. It has to be
    // computed before the view is zoomed or panned, or the same pixel would mean another point of
    // the model.
    ASSERT_TRUE(p.SchermoAModello(70, 80, mx, my));
    EXPECT_DOUBLE_EQ(testo.X, mx);
    EXPECT_DOUBLE_EQ(testo.Y, my);
    EXPECT_TRUE(TestoInLivello(v, v.LivelloCorrente, "Nuovo testo"));
    EXPECT_EQ(f.Strumento, TFormDraw3D2D::Seleziona);

    // The bird's-eye view: opened once, marked in the frame, gone with the editor.
    f.VedutaAerea1->trigger();
    ASSERT_NE(FormViewBirds, nullptr);
    EXPECT_TRUE(b.F().VistaAereaAperta);
    // The pointer to the first window is kept, to show that the button reuses the open view and
    // does not create a second one.
    TFormViewBirds* aerea = FormViewBirds;
    f.btnVistaBird->click();
    EXPECT_EQ(FormViewBirds, aerea);
    b.messaggi.Expect(kModificato, MessageAnswer::No);
    f.btnEsci->click();
    // As the editor closes it takes the bird's-eye view with it. Pending events are run before the
    // checks so that queued deletions have been carried out.
    QApplication::processEvents();
    EXPECT_EQ(FormViewBirds, nullptr);
    EXPECT_FALSE(b.F().VistaAereaAperta);
}

TEST(EditorPianta, StoredBackgroundOfTheSheet) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    // TAVOLA 01 has a background of its own in the job's block store.
    {
        // The background is drawn in a separate model, saved to a temporary file and copied from
        // there into the job's store. All this happens before the clock is advanced, because the
        // sheet's background is read during the load.
        TC_VETTORIALE sfondo;
        sfondo.NomeFileTemp = DriveTvl->DIR_TEMP + "sfondo.tmp";
        TMolecolaRec m;
        TC_VETTORIALE::InizializzaMolecola(1, 1, 0, 0, m);
        TMolecolaRec* pm = sfondo.AggiungiMolecola(0, std::move(m));
        TC_VETTORIALE::AggiungiTesto(pm, 0, 10, 10, "PIANO TERRA", "Arial", 10, 0, false, false,
                                     false, false);
        sfondo.SalvaDisegnoTemp(0);
        TC_RANDOM_FILE archivio(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
        // The sheets are indexed from 0, so entry 1 is TAVOLA 01. This is a reference into the
        // open job's data: the block positions and the file name set through it are what the
        // editor sees.
        TavolaCAD& t = Edificio->DatiEdificio.Tavole[1];
        t.PrimoBlocco = t.UltimoBlocco = -1;
        ASSERT_EQ(archivio.ScriviFile(sfondo.NomeFileTemp, t.PrimoBlocco, t.UltimoBlocco), 0);
        // The archive is closed before the load, so the editor does not open the store while this
        // writer still holds it.
        archivio.Chiudi();
        t.FileDXF = "pianoterra.dxf";
    }
    b.orologio.Advance(1000);
    const TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    EXPECT_TRUE(TestoInLivello(v, 0, "PIANO TERRA"));
    EXPECT_FALSE(TestoInLivello(v, 0, "TAVOLA 01"));
    EXPECT_EQ(f.lblNomeDXF->text(), QStringLiteral("pianoterra.dxf"));
    // TAVOLA 00 has none: the frame and its title.
    Scegli(f.cmbPiani, 0);
    EXPECT_TRUE(TestoInLivello(v, 0, "TAVOLA 00"));
    EXPECT_FALSE(TestoInLivello(v, 0, "PIANO TERRA"));
}

TEST(EditorPianta, AJobWithOneSheetOpensOnIt) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    // The sheet count is lowered after the editor opens but before its load, when the combo is
    // filled. TAVOLA 01 is then not offered and the load has to settle on the one sheet left.
    Edificio->DatiEdificio.NumeroTavole = 1;
    b.orologio.Advance(1000);
    EXPECT_EQ(f.cmbPiani->count(), 1);
    EXPECT_EQ(f.cmbPiani->currentText(), QStringLiteral("TAVOLA 00"));
    EXPECT_EQ(f.TavolaCorrente(), 1);
    // The sheet shown is the combo's: the elements not placed.
    EXPECT_GT(f.cmbListaCT->count(), 0);
    EXPECT_TRUE(TestoInLivello(f.PaintVettoriale1.Modello(), 0, "TAVOLA 00"));
}

TEST(EditorPianta, ReloadingTheSheetAndTheDoubleClick) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    Scegli(f.cmbPiani, 0);
    const int n = f.cmbListaCT->count();
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    // The element list and layers again, the background kept; the last element is active.
    const std::size_t sfondo = v.Molecole(0).size();
    // A reload ends differently from choosing a sheet: the last element becomes active and not
    // element 0. With n elements that is list entry n - 1 on layer n.
    f.RicaricaElementiTavola();
    EXPECT_EQ(f.cmbListaCT->count(), n);
    EXPECT_EQ(f.cmbListaCT->currentIndex(), n - 1);
    EXPECT_EQ(v.LivelloCorrente, n);
    EXPECT_EQ(v.LivelloMassimo, n);
    EXPECT_EQ(v.Molecole(0).size(), sfondo);
    // A double click on a picked molecule shows its circuit alone: "derivazioni nascoste" down.
    v.MolecolaSelezionata = v.CercaMolecola(114, v.LivelloCorrente);
    // The double click needs a picked molecule, so the test stops here if the active layer has
    // none with this number.
    ASSERT_NE(v.MolecolaSelezionata, nullptr);
    f.SelectBtnClick(TFormDraw3D2D::Seleziona);
    // A double click arrives as a press with two flags set, the left button and the double mark.
    // Tool 0 is selected first, so the press is handled as a selection.
    f.MouseDown(10, 10, TFormDraw3D2D::Sinistro | TFormDraw3D2D::Doppio);
    EXPECT_TRUE(f.btnNascondi->isChecked());
    EXPECT_FALSE(f.btnVerde->isChecked());
}
