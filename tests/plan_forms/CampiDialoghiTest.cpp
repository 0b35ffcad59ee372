// Every field of the plan tools' data dialogs, one row each: "OPZIONI" (into the design
// defaults' file, the job and the sheet), the equivalent-length recalculation, the rectangle's
// vertices, the text label's text and frame, and the generation style. What the user gives one
// field alone is stored where that field belongs, no other field moves, Cancel stores nothing.

#include "FiguraMolecola.h"
#include "model/LavoroAperto.h"
#include "support_qt/CampiDialogo.h"
#include "support_qt/Failures.h"

#include "drawing/Vettoriale.h"
#include "model/Configurazioni.h"
#include "plan/forms/FormDlgGenerazioneSchema2D.h"
#include "plan/forms/FormDlgOpzioniAssociaDer.h"
#include "plan/forms/FormDlgRicalcoloLeq.h"
#include "plan/forms/FormDlgSetRettangolo.h"
#include "plan/forms/FormDlgSetTesto.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/CampoNumero.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using platform::qt::ScriptedDialogs;

namespace {

// Checks the plan tools' dialogs through tables of rows, one row for each field or picture. A test
// gives ControllaCampiDialogo a way to set the starting data, a call that opens the dialog and the
// rows; a row holds a label, the widget, the input, a reader of the stored value and the value
// expected. The readers are closures called after the table is built, so they must look at live
// data: the saved configuration file, the open job, or a molecule or flag local to the test. The
// starting values differ from the expected ones, otherwise a field that stored nothing would pass.
class CampiPianta : public LavoroAperto {
protected:
    void SetUp() override {
        // The base set-up comes first because the next line already works through Edificio, and
        // the options test needs its sheets to exist.
        LavoroAperto::SetUp();
        Edificio->InizializzaTavole();
    }
    // The design defaults' record as TALVO.CFG holds it, after its 4-byte head.
    static platform::Bytes Cfg() {
        // Reads the file again at each call, so a row sees what was saved and not merely what
        // changed in memory. Offsets given to the result count from after the head: record offset
        // 1376 is byte 1380 of the file. A file shorter than 4 bytes would break the iterator
        // range.
        const std::vector<std::uint8_t> f = platform::ReadWholeFile(Configurazioni->Percorso());
        return platform::Bytes(std::vector<std::uint8_t>(f.begin() + 4, f.end()));
    }

    // gtest builds a new fixture for each test, so scripts left by one test cannot reach the next.
    ScriptedDialogs dialoghi{FailTest};
    platform::ScriptedMessages messaggi{FailTest};
};

TEST_F(CampiPianta, OptionsEveryFieldIntoTheDefaultsFileTheJobAndTheSheet) {
    using D = TFormDlgOpzioniAssociaDer;
    DatiEdificio& lavoro = Edificio->DatiEdificio;
    // The built-in options, saved; the job's linked nodes on, straight pipes, sheet 2 unturned.
    auto prepara = [&lavoro] {
        // The file is written straight after the reset because most rows read it through Cfg().
        // The three job values that follow are not in that file, so they are set by hand, each to
        // something other than its row expects.
        Configurazioni->Default();
        Configurazioni->Salva();
        lavoro.OpzioniStampa2D.NodiCollegati = 1;
        lavoro.OpzioniStampa2D.CurveArrotondate = 0;
        lavoro.Tavole[1].Rotazione = 0;
    };
    // Makes a reader for a one-byte option. The offset is captured by value because the returned
    // closure outlives this call; the file is opened only when the reader runs.
    auto byte = [](std::size_t o) { return [o] { return Testo(Cfg().U8(o)); }; };
    // Two kinds of reader share this table: Cfg() for the options kept in the defaults' file,
    // Letto for the values kept in the job. Choices are given by their caption and stored as a
    // number: "elastica" must give 0, "fluttuante" 1. The sheet is number 2 in the call but index
    // 1 in Tavole.
    ControllaCampiDialogo(
        dialoghi,
        {.prepara = prepara,
         .esegui = [&lavoro] { return ModificaOpzioniAssociaDer(*Configurazioni, lavoro, 2); },
         .conferma = {&D::OKBtn},
         .annulla = &D::CancelBtn,
         // A square side finer than its two decimals, a turn finer than whole degrees.
         .fini =
             [&lavoro] {
                 Configurazioni->Dati.OpzioniPianta.QuadratinoSelezione = 2.125;
                 // Without this save the finer side would exist only in memory, and Cfg() would
                 // still read the old one. A dialog that wrote back its displayed text would turn
                 // 2.125 into a two-decimal number, and 12.5 into a whole one.
                 Configurazioni->Salva();
                 lavoro.Tavole[1].Rotazione = 12.5;
             }},
        {// LEGENDE
         {"Dati terminale", &D::ckDatiTerminale, "0", byte(1376), "0"},
         {"Dati tubo", &D::ckDatiTubo, "0", byte(1377), "0"},
         {"Nr. ambiente", &D::ckNrAmbiente, "0", byte(1378), "0"},
         {"Titolo ambiente", &D::ckTitoloAmbiente, "0", byte(1379), "0"},
         {"tipo legenda terminale", &D::rgTipoLegendaTerminale, "sigla - regolazione", byte(1380),
          "0"},
         // SCHEMA
         {"vertici ancorati", &D::fldVerticiAncorati, "4", [] { return Testo(Cfg().I32(1432)); },
          "4"},
         {"quadratino di selezione", &D::fldQuadratino, "3.5",
          [] { return Testo(Cfg().F64(1440)); }, "3.5"},
         {"nodi di attacco visibili", &D::ckNodiAttacco, "1", byte(1393), "1"},
         {"nodi collegati", &D::ckNodiCollegati, "0", Letto(&lavoro.OpzioniStampa2D.NodiCollegati),
          "0"},
         {"forma delle tubazioni", &D::rgFormaTubazioni, "tratti raccordati",
          Letto(&lavoro.OpzioniStampa2D.CurveArrotondate), "1"},
         {"muovi solo impianto attivo", &D::ckMuoviSoloImpianto, "1", byte(1421), "1"},
         {"tubazione fluttuante", &D::rgFluttuante, "fluttuante", byte(1422), "1"},
         {"tubazione rigida", &D::rgRigida, "elastica", byte(1428), "0"},
         // TAVOLA
         {"colore tavola", &D::cmbColoreTavola, "Bianco",
          [] { return TestoColore(Cfg().I32(1396)); }, "FFFFFF"},
         {"rotazione della tavola 2", &D::fldRotazione, "90", Letto(&lavoro.Tavole[1].Rotazione),
          "90"}});
}

TEST_F(CampiPianta, EquivalentLengthRecalculationIntoTheJob) {
    DatiEdificio& d = Edificio->DatiEdificio;
    auto prepara = [&d] {
        // Three flags start on and one off, and each row asks for the opposite, so the check
        // covers switching in both directions.
        d.RicalcoloLeqAttivo = {1, 1, 0, 1};
        d.RicalcoloLeqRisalite = {2.5, 1.0, 1.0, 1.0};
    };
    // Letto receives the element's address while the table is built, before the starting data are
    // assigned. The assignment must therefore leave the elements where they are in memory.
    auto attivo = [&d](std::size_t i) { return Letto(&d.RicalcoloLeqAttivo[i]); };
    auto alzata = [&d](std::size_t i) { return Letto(&d.RicalcoloLeqRisalite[i]); };
    ControllaCampiDialogo(
        dialoghi,
        {.prepara = prepara,
         .esegui =
             [&d] { return EseguiRicalcoloLeq(d.RicalcoloLeqAttivo, d.RicalcoloLeqRisalite); },
         .annulla = "NoBtn",
         .invio = true,
         // The fields show two decimals.
         .fini =
             [&d] {
                 // 0.3333 and 1/3 both show as 0.33, so a value rebuilt from the displayed text
                 // would no longer equal the one stored here.
                 d.RicalcoloLeqRisalite = {2.505, 1.125, 0.3333, 1.0 / 3.0};
             }},
        {{"derivazioni", "ckRicalcoloDerivazioni", "0", attivo(0), "0"},
         {"tronco nodo-collettore", "ckRicalcoloTroncoNodoCT", "0", attivo(1), "0"},
         {"tronco da nodo a nodo", "ckRicalcoloNodoNodo", "1", attivo(2), "1"},
         {"tronco principale", "ckRicalcoloTroncoPrincipale", "0", attivo(3), "0"},
         {"alzate derivazioni", "fldStacco", "3.25", alzata(0), "3.25"},
         {"alzate tronco nodo-collettore", "fldAltreLeqTroncoNodoCT", "1.5", alzata(1), "1.5"},
         {"alzate tronco da nodo a nodo", "fldAltreLeqTroncoNodoNodo", "2", alzata(2), "2"},
         {"alzate tronco principale", "fldAltreLeqTroncoPrincipale", "0.75", alzata(3), "0.75"}});
}

// Steps from the beginning with std::next, which does not require the list to offer indexing.
// Nothing checks the index: i must be below the number of vertices.
const TVerticeRec& Vertice(const TEntitaRec& e, std::size_t i) {
    return *std::next(e.Vertici.begin(), static_cast<std::ptrdiff_t>(i));
}

TEST_F(CampiPianta, RectangleEveryVertexCoordinateWithYUpwards) {
    TMolecolaRec m;
    // Still null while the rows are built, and set again each time the figures are rebuilt. The
    // readers therefore capture the pointer by reference; a copy would stay null.
    TEntitaRec* p = nullptr;
    // A line first, which the pairs skip, then a polygon of five vertices.
    auto prepara = [&] {
        m = {};
        Figura(m, TipoEntita::Linea, {{100, 100}, {200, 200}});
        // The polygon is added last, so no later insertion can disturb the address kept in p.
        p = &Figura(m, TipoEntita::Poligono, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    };
    std::vector<CampoDialogo> campi;
    // Widget names count from 1, vertices from 0. For i = 0 the rows type 10 into fldX1 and 20.5
    // into fldY1, and expect 10 and -20.5. The eight numbers differ from each other, so a value
    // stored in the wrong vertex shows up.
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        // X as typed; Y typed upwards positive, kept downwards positive.
        campi.push_back({"X" + n, ("fldX" + n).c_str(), QString::number(10 + i),
                         [&p, i] { return Testo(Vertice(*p, i).X); }, std::to_string(10 + i)});
        campi.push_back({"Y" + n, ("fldY" + n).c_str(), QString::number(20 + i) + ".5",
                         [&p, i] { return Testo(Vertice(*p, i).Y); },
                         "-" + std::to_string(20 + i) + ".5"});
    }
    ControllaCampiDialogo(dialoghi,
                          {.prepara = prepara,
                           .esegui = [&m] { return EseguiSetRettangolo(&m); },
                           .conferma = {&TFormDlgSetRettangolo::OKBtn},
                           .annulla = &TFormDlgSetRettangolo::CancelBtn,
                           .invio = true,
                           .fini =
                               [&p] {
                                   // Thirds and sevenths have no finite decimal form, so no text
                                   // in a field can hold these coordinates exactly: 1 becomes
                                   // 1.333..., which reading back would cut short.
                                   for (TVerticeRec& v : p->Vertici) {
                                       v.X += 1.0 / 3.0;
                                       v.Y -= 2.0 / 7.0;
                                   }
                               }},
                          campi);
    // The fifth vertex stays as it is, and the line before the polygon.
    EXPECT_EQ(Vertice(*p, 4).X, 5);
    // The shift by thirds and sevenths moves the fifth vertex too, so 5 is found here only when
    // the last run started from freshly built figures.
    EXPECT_EQ(Vertice(*p, 4).Y, 5);
    EXPECT_EQ(Vertice(m.Entita.front(), 0).X, 100);
}

TEST_F(CampiPianta, TextLabelTextAndFrame) {
    using D = TFormDlgSetTesto;
    TMolecolaRec m;
    auto prepara = [&m] {
        // Emptied first, since the two figures are added again at each preparation and would
        // otherwise pile up.
        m = {};
        TC_VETTORIALE::InizializzaMolecola(D::CodiceIncorniciato, 0, 0, 0, m);
        m.Ruolo = RuoloMolecola::TestoIncorniciato;
        Figura(m, TipoEntita::Rettangolo, {{-30, -6}, {30, 6}});
        // The text goes in after the frame because the row for it reads the last entity.
        Figura(m, TipoEntita::TestoFont, {{0, 0}}).Testo = "Nuovo testo";
    };
    ControllaCampiDialogo(
        dialoghi,
        {.prepara = prepara,
         .esegui = [&m] { return EseguiSetTesto(&m); },
         .conferma = {&D::OKBtn},
         .annulla = &D::CancelBtn,
         .invio = true},
        {{"testo", &D::fldTesto, "Soggiorno", [&m] { return m.Entita.back().Testo; }, "Soggiorno"},
         {"riquadro", &D::ckRiquadro, "0",
          [&m] {
              // Role and code are joined in one string, so the row fails if unticking the frame
              // changes one without the other. It starts framed, "1/" and the framed code, and
              // must end as "0/5556".
              return Testo(m.Ruolo == RuoloMolecola::TestoIncorniciato) + "/" + Testo(m.Codice);
          },
          "0/5556"}});
}

TEST_F(CampiPianta, GenerationStyleByItsPictures) {
    bool collegati = false, ragno = false;
    // Both flags are read together, the linked one first: "0/1" means not linked, spider.
    auto scelta = [&] { return Testo(collegati) + "/" + Testo(ragno); };
    // A picture takes no typed text, so the rows pass this click as their last entry. Neither
    // table names a confirming button.
    auto clic = [](QDialog&, QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton); };
    {
        // Starts at 1/1 and must end at 0/0: choosing the rake also clears the linked flag.
        SCOPED_TRACE("the rake from linked spiders");
        ControllaCampiDialogo(
            dialoghi,
            {.prepara = [&] { collegati = ragno = true; },
             .esegui = [&] { return EseguiGenerazioneSchema2D(collegati, ragno); }},
            {{"rastrello", "ImgRastrello", "", scelta, "0/0", clic}});
    }
    {
        // The opposite start needs its own preparation, hence a second table. It goes from 1/0 to
        // 0/1, so the linked flag is cleared here as well.
        SCOPED_TRACE("the spider from linked rakes");
        ControllaCampiDialogo(
            dialoghi,
            {.prepara =
                 [&] {
                     collegati = true;
                     ragno = false;
                 },
             .esegui = [&] { return EseguiGenerazioneSchema2D(collegati, ragno); }},
            {{"ragno", "ImgRagno", "", scelta, "0/1", clic}});
    }
}

} // namespace
