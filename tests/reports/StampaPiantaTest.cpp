// The plan prints on jobs built in the test: the plan sheets of the project report and the
// manifold drawings of the manifold report, over the drawings the generator stores in the
// job's block store and a floor plan stored by the test; on both, each layer in the pens and
// brushes of the table of printed layers.

#include "LivelliEsportati.h"
#include "calc/Calcola1.h"
#include "calc/CollettoreEsempio.h"
#include "drawing/Costruttori.h"
#include "plan/LavoroPianta.h"
#include "reports/Stampa.h"

#include "drawing/PaintVettoriale1.h"
#include "model/CollettoreBase.h"
#include "model/ConfigurLpt.h"
#include "model/FileDisegniAperto.h"
#include "model/RandomFile.h"
#include "plan/MotoreCad2D.h"
#include "plan/SchemaSup.h"
#include "platform/Files.h"
#include "platform/ReportRecorder.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampaDisegniCollettori.h"
#include "reports/StampaTavolePianta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::Color;
using platform::Operation;
using platform::OperationKind;
using platform::Pen;

class StampaPianta : public LavoroPianta {
protected:
    void SetUp() override {
        LavoroPianta::SetUp();
        Edificio->Nuovo();
        ScriviArchiviSpediti(albero / "Archivi/");
#ifdef TALVO_WORKTREE_DIR
        std::filesystem::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                                   albero / "Archivi/GalleriaSimboli.brn");
#else
        GTEST_SKIP() << "the symbol gallery is built with the program";
#endif
    }

    // A plant on sheet 2: generator, a manifold of 3 and a run, drawn by the generator.
    void ImpiantoSuTavola(std::int32_t tavola = 2) {
        Costruttore& c = NuovoSchema();
        Collettore1(c.Radice(), 3, tavola);
        Tronco(c.Radice(), tavola);
        Registra(tavola);
        ASSERT_EQ(GeneraSchemi2D(false, true), 0);
        Impianto->Carica(1);
        ImpiantoCorrente = 1;
    }

    // The records of the plant's (last) run and manifold; -1 where there is none.
    std::pair<std::int32_t, std::int32_t> RecordDiProva() const {
        std::int32_t tronco = -1;
        std::int32_t collettore = -1;
        for (const auto& nodo : schema->Nodi) {
            for (const auto& r : nodo->Rami)
                if (r->RecordTronco >= 0) tronco = r->RecordTronco;
            for (const auto& c : nodo->Componenti)
                if (c->RecordCollettore >= 0) collettore = c->RecordCollettore;
        }
        return {tronco, collettore};
    }

    // A floor plan stored in the block store: a frame and the text "SFONDO".
    static std::pair<std::int32_t, std::int32_t> Sfondo() {
        TC_VETTORIALE v;
        TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(0, 0));
        TC_VETTORIALE::AggiungiEntita(
            *m, NuovaEntita(TipoEntita::Rettangolo, {{-300, -300}, {600, 300}}));
        TEntitaRec t = NuovaEntita(TipoEntita::TestoFont, {}, 0, 250);
        t.Testo = "SFONDO";
        TC_VETTORIALE::AggiungiEntita(*m, std::move(t));
        v.NomeFileTemp = DriveTvl->DIR_TEMP + "sfondo.tmp";
        v.SalvaDisegnoTemp(0);
        TC_RANDOM_FILE rdf(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
        std::int32_t primo = -1, ultimo = -1;
        EXPECT_EQ(rdf.ScriviFile(v.NomeFileTemp, primo, ultimo), 0);
        rdf.Chiudi();
        return {primo, ultimo};
    }

    static void Tavola(int n, std::pair<std::int32_t, std::int32_t> catena,
                       const std::string& dxf = "pianta.dxf") {
        TavolaCAD& t = Edificio->DatiEdificio.Tavole[static_cast<std::size_t>(n - 1)];
        t.PrimoBlocco = catena.first;
        t.UltimoBlocco = catena.second;
        t.FileDXF = dxf;
        Edificio->DatiEdificio.NumeroTavole = std::max<std::uint16_t>(
            Edificio->DatiEdificio.NumeroTavole, static_cast<std::uint16_t>(n));
    }

    // The print on a report whose page holds `prima` already, or nothing.
    platform::ReportDocument Tavole(const std::string& prima = {}) {
        platform::ReportRecorder r(metrics);
        r.Start();
        if (!prima.empty()) r.PrintXY(r.SectionLeft(), r.SectionTop() + 100, prima);
        StampaTavolePianta(r);
        r.Finish();
        EXPECT_EQ(FileDisegni, nullptr);
        return r.TakeDocument();
    }

    platform::ReportDocument Collettori(bool soloCorrente = false, const std::string& prima = {}) {
        platform::ReportRecorder r(metrics);
        r.Start();
        if (!prima.empty()) r.PrintXY(r.SectionLeft(), r.SectionTop() + 100, prima);
        StampaDisegniCollettori(r, soloCorrente);
        r.Finish();
        EXPECT_EQ(FileDisegni, nullptr);
        return r.TakeDocument();
    }

    // Lines and polylines drawn in the supply colour: the pipes.
    static std::size_t Tubi(const platform::ReportPage& p) {
        std::size_t n = 0;
        for (auto k : {OperationKind::Line, OperationKind::Polyline})
            for (const auto& o : Operazioni(p, k))
                if (o.pen.color == static_cast<platform::Color>(DriveTvl->ClrAndata)) ++n;
        return n;
    }

    // The first line of the manifold legend as the plan editor writes it for the plant's first
    // manifold (reading it moves the current branch).
    std::string DescrizioneEditor() {
        TC_CollettoreBase c;
        c.AssegnaFile();
        c.Leggi(schema->Nodi.at(0)->Componenti.at(0)->RecordCollettore);
        TC_VETTORIALE v;
        TC_SCHEMA_SUP::DatiSimboloCollettore(v, c, Impianto->DatiImpianto);
        EXPECT_FALSE(v.DatiLegenda.Descrizione.empty());
        return v.DatiLegenda.Descrizione;
    }

    static bool Contiene(const platform::ReportPage& p, const std::string& testo) {
        const auto t = Testi(p);
        return std::find(t.begin(), t.end(), testo) != t.end();
    }

    platform::FixedReportMetrics metrics;
};

// ----- Plan sheets -----

TEST_F(StampaPianta, SoloLaTavolaUnoNonStampaNulla) {
    ImpiantoSuTavola(1);
    Edificio->DatiEdificio.NumeroTavole = 1;
    const auto doc = Tavole();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.pages[0].items.empty());
}

// Sheets 2 and 4 have a background, sheet 3 none: a page for each of the two, none for sheet
// 3; the first sheet takes the page the run is on while nothing is on it, and starts a page of
// its own after what an earlier section printed.
TEST_F(StampaPianta, UnaPaginaPerTavolaConSfondo) {
    ImpiantoSuTavola(2);
    const auto sfondo = Sfondo();
    Tavola(2, sfondo);
    Tavola(3, {-1, -1});
    Tavola(4, sfondo, "secondo.dxf");
    const std::uint16_t impianto = ImpiantoCorrente;
    const std::string descrizione = DescrizioneEditor();
    DerivazioneCorrente = 4;
    for (const std::string prima : {"", "Distinta"}) {
        SCOPED_TRACE(prima);
        const auto doc = Tavole(prima);
        EXPECT_EQ(DerivazioneCorrente, 4);
        const std::size_t t = prima.empty() ? 0 : 1;
        ASSERT_EQ(doc.pages.size(), t + 2);
        if (t) EXPECT_EQ(Testi(doc.pages[0]), std::vector<std::string>{prima});
        EXPECT_TRUE(Contiene(doc.pages[t], "SFONDO"));
        EXPECT_GT(Tubi(doc.pages[t]), 0u);
        EXPECT_TRUE(Contiene(doc.pages[t + 1], "SFONDO"));
        // Sheet 4 holds no element: its floor plan alone.
        EXPECT_EQ(Tubi(doc.pages[t + 1]), 0u);
        // The manifold's legend with the plan editor's data.
        EXPECT_TRUE(Contiene(doc.pages[t], descrizione));
        // The caption: name, two blanks, the DXF file, at the left of the footer band.
        EXPECT_TRUE(Contiene(doc.pages[t], "TAVOLA 01  pianta.dxf"));
        EXPECT_TRUE(Contiene(doc.pages[t + 1], "TAVOLA 03  secondo.dxf"));
        EXPECT_EQ(ImpiantoCorrente, impianto);
    }
}

// No sheet with a background: nothing is printed and no page is started.
TEST_F(StampaPianta, SenzaSfondiNessunaPagina) {
    ImpiantoSuTavola(2);
    Tavola(3, {-1, -1});
    const auto doc = Tavole();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.pages[0].items.empty());
}

// A floor plan whose outer walls are a closed DXF polyline prints with all four walls: the
// closing side arrives with the import and goes through the block store to the page.
TEST_F(StampaPianta, IlContornoChiusoDiUnaPiantaDXFSiStampaChiuso) {
    ImpiantoSuTavola(2);
    std::string dxf;
    for (const char* r :
         {"0",  "SECTION", "2",  "ENTITIES", "0",  "POLYLINE", "66", "1",      "70", "1",
          "0",  "VERTEX",  "10", "0",        "20", "0",        "0",  "VERTEX", "10", "400",
          "20", "0",       "0",  "VERTEX",   "10", "400",      "20", "300",    "0",  "VERTEX",
          "10", "0",       "20", "300",      "0",  "SEQEND",   "0",  "ENDSEC", "0",  "EOF"})
        dxf += std::string(r) + "\r\n";
    const std::string file = DriveTvl->DIR_TEMP + "contorno.dxf";
    platform::WriteFileAtomic(file, dxf);
    TPaintVettoriale1 cad;
    ASSERT_TRUE(cad.ImportaDXF(file).Riuscita);
    TC_VETTORIALE& v = cad.Modello();
    v.NomeFileTemp = DriveTvl->DIR_TEMP + "contorno.tmp";
    v.SalvaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
    TC_RANDOM_FILE rdf(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
    std::int32_t primo = -1, ultimo = -1;
    ASSERT_EQ(rdf.ScriviFile(v.NomeFileTemp, primo, ultimo), 0);
    rdf.Chiudi();
    Tavola(2, {primo, ultimo});

    const auto doc = Tavole();
    ASSERT_EQ(doc.pages.size(), 1u);
    std::vector<std::vector<platform::Point>> contorni;
    for (const auto& o : Operazioni(doc.pages[0], OperationKind::Polyline))
        if (o.pen.color != static_cast<platform::Color>(DriveTvl->ClrAndata))
            contorni.push_back(o.points);
    ASSERT_EQ(contorni.size(), 1u);
    const auto& p = contorni.front();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p.front(), p.back());
    // Four walls of a 4 x 3 rectangle, the fourth back to the start.
    EXPECT_EQ(p[0].y, p[1].y);
    EXPECT_EQ(p[1].x, p[2].x);
    EXPECT_EQ(p[2].y, p[3].y);
    EXPECT_EQ(p[3].x, p[4].x);
    EXPECT_NE(p[0], p[2]);
}

TEST_F(StampaPianta, SenzaStampaTavolaLoSfondoELaGalleria) {
    ImpiantoSuTavola(2);
    Tavola(2, Sfondo());
    Edificio->DatiEdificio.OpzioniStampa2D.StampaTavola = 0;
    const auto doc = Tavole();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_FALSE(Contiene(doc.pages[0], "SFONDO"));
    EXPECT_GT(Tubi(doc.pages[0]), 0u);
}

TEST_F(StampaPianta, LegendeSpentePerTavola) {
    ImpiantoSuTavola(2);
    Tavola(2, Sfondo());
    Edificio->DatiEdificio.OpzioniStampa2D.StampaLegendePerTavola = 1;
    const auto con = Tavole();
    Edificio->DatiEdificio.OpzioniStampa2D.StampaLegendePerTavola = 0;
    const auto senza = Tavole();
    // Without legends only the floor plan's text, the circuit numbers and the caption stay.
    ASSERT_EQ(con.pages.size(), 1u);
    ASSERT_EQ(senza.pages.size(), 1u);
    EXPECT_LT(Testi(senza.pages[0]).size(), Testi(con.pages[0]).size());
    EXPECT_TRUE(Contiene(senza.pages[0], "SFONDO"));
}

// The legends take the elements' data of today, as the plan editor shows them: a pipe run's
// flow stored after its drawing was made, a manifold's flow too.
TEST_F(StampaPianta, LeLegendePrendonoIDatiAttuali) {
    ImpiantoSuTavola(2);
    Tavola(2, Sfondo());
    Edificio->DatiEdificio.OpzioniStampa2D.StampaLegendePerTavola = 1;
    const auto [tronco, collettore] = RecordDiProva();
    ASSERT_GE(tronco, 0);
    ASSERT_GE(collettore, 0);
    Tronchi->LeggiTronco(tronco);
    Tronchi->RecTronco.PortataTronco = 345;
    Tronchi->ScriviTronco(tronco);
    Collettore->Leggi(collettore);
    Collettore->DatiCollettore.Portata = 678;
    Collettore->Scrivi(collettore);
    const auto doc = Tavole();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(Contiene(doc.pages[0], "345 l/h"));
    EXPECT_TRUE(Contiene(doc.pages[0], "678 l/h"));
}

// Results of a calculation that stopped after a good one, or of a pipe run in error, are not
// printed on the sheet nor on the manifold's drawing: the manifold shows its code, a run its
// own or the plant's, the generator the plant's first error; the good results come back with
// a good calculation.
TEST_F(StampaPianta, LeLegendeNonStampanoRisultatiSuperati) {
    ImpiantoSuTavola(2);
    Tavola(2, Sfondo());
    Edificio->DatiEdificio.OpzioniStampa2D.StampaLegendePerTavola = 1;
    const auto [tronco, collettore] = RecordDiProva();
    ASSERT_GE(tronco, 0);
    ASSERT_GE(collettore, 0);
    const std::int32_t impianto = schema->Intestazione.RecordImpianto;
    struct Caso {
        const char* nome;
        std::int16_t codiceCollettore, codiceTronco;
        char tipoErrore;
        std::vector<std::string> presenti, assenti;     // on the sheet
        std::vector<std::string> presentiCT, assentiCT; // on the manifold's drawing
    };
    const Caso casi[] = {
        {"calculated",
         0,
         0,
         ' ',
         {"678 l/h", "345 l/h", "0.90 m³/h"},
         {"E106", "E : C1"},
         {"678 l/h"},
         {"E106"}},
        // Dpi out of its range: shown as 106.
        {"manifold stopped",
         TC_CALCOLA1::ErroreDpi,
         0,
         'C',
         {"E106", "E : C1"},
         {"678 l/h", "345 l/h", "0.90 m³/h"},
         {"E106"},
         {"678 l/h"}},
        {"run in error",
         0,
         103,
         'T',
         {"678 l/h", "E103", "E : T1"},
         {"345 l/h", "0.90 m³/h"},
         {"678 l/h"},
         {"E103"}},
        {"calculated again",
         0,
         0,
         ' ',
         {"678 l/h", "345 l/h", "0.90 m³/h"},
         {"E106", "E103"},
         {"678 l/h"},
         {"E106"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Tronchi->LeggiTronco(tronco);
        Tronchi->RecTronco.PortataTronco = 345;
        Tronchi->RecTronco.CodiceErroreTronco = c.codiceTronco;
        Tronchi->ScriviTronco(tronco);
        Collettore->Leggi(collettore);
        Collettore->DatiCollettore.Portata = 678;
        Collettore->DatiCollettore.CodiceErrore = c.codiceCollettore;
        Collettore->Scrivi(collettore);
        Impianto->LeggiRecord(impianto);
        Impianto->DatiImpianto.PortataComplessiva = 900;
        Impianto->DatiImpianto.TipoErrore = c.tipoErrore;
        Impianto->DatiImpianto.NumeroErrore = c.tipoErrore == ' ' ? "" : "1";
        Impianto->ScriviRecord(impianto);

        const auto doc = Tavole();
        ASSERT_EQ(doc.pages.size(), 1u);
        for (const std::string& t : c.presenti) EXPECT_TRUE(Contiene(doc.pages[0], t)) << t;
        for (const std::string& t : c.assenti) EXPECT_FALSE(Contiene(doc.pages[0], t)) << t;
        const auto ct = Collettori();
        ASSERT_EQ(ct.pages.size(), 1u);
        for (const std::string& t : c.presentiCT) EXPECT_TRUE(Contiene(ct.pages[0], t)) << t;
        for (const std::string& t : c.assentiCT) EXPECT_FALSE(Contiene(ct.pages[0], t)) << t;
    }
}

TEST_F(StampaPianta, RotazioneDi90RuotaITesti) {
    ImpiantoSuTavola(2);
    Tavola(2, Sfondo());
    Edificio->DatiEdificio.Tavole[1].Rotazione = 90;
    const auto doc = Tavole();
    ASSERT_EQ(doc.pages.size(), 1u);
    std::size_t ruotati = 0;
    std::vector<const platform::TextItem*> portate, pressioni;
    for (const auto& item : doc.pages[0].items)
        if (const auto* t = std::get_if<platform::TextItem>(&item)) {
            if (t->text == "TAVOLA 01  pianta.dxf") {
                EXPECT_EQ(t->font.rotation, 0);
            } else if (t->font.rotation == 900) {
                ++ruotati;
                if (t->text.ends_with(" l/h")) portate.push_back(t);
                if (t->text.ends_with(" kPa") || t->text.ends_with(" mm c.a."))
                    pressioni.push_back(t);
            }
        }
    EXPECT_GT(ruotati, 1u);
    // The element turns as a whole with its legends: the manifold legend's flow and pressure,
    // lines one under the other, come one beside the other on the turned page, left to right,
    // a line apart and level.
    // The pair nearest to each other is the manifold legend's.
    const platform::TextItem *portata = nullptr, *pressione = nullptr;
    const auto distanza = [](const platform::TextItem* a, const platform::TextItem* b) {
        return std::abs(a->origin.x - b->origin.x) + std::abs(a->origin.y - b->origin.y);
    };
    for (const platform::TextItem* a : portate)
        for (const platform::TextItem* b : pressioni)
            if (!portata || distanza(a, b) < distanza(portata, pressione)) {
                portata = a;
                pressione = b;
            }
    ASSERT_NE(portata, nullptr);
    EXPECT_LT(portata->origin.x + 5, pressione->origin.x);
    EXPECT_LT(std::abs(portata->origin.y - pressione->origin.y),
              std::abs(portata->origin.x - pressione->origin.x));
}

TEST_F(StampaPianta, UnErroreChiudeIlFileDeiDisegni) {
    ImpiantoSuTavola(2);
    // A chain that the store does not hold.
    Tavola(2, {9999, 9999});
    platform::ReportRecorder r(metrics);
    r.Start();
    EXPECT_THROW(StampaTavolePianta(r), platform::IoError);
    EXPECT_EQ(FileDisegni, nullptr);
}

// ----- Manifold drawings -----

TEST_F(StampaPianta, DisegniCollettoriConESenzaPianta) {
    ImpiantoSuTavola(2);
    Tavola(2, Sfondo());
    // The working window's manifold and selection stay as they are.
    Collettore->NuovoCollettore(9, 0, 1);
    CollettoreCorrente = 9;
    DerivazioneCorrente = 4;
    // After the manifold pages the drawing starts a page of its own.
    auto doc = Collettori(false, "Collettore 001");
    EXPECT_EQ(Collettore->DatiCollettore.NumeroCollettore, 9);
    EXPECT_EQ(CollettoreCorrente, 9);
    EXPECT_EQ(DerivazioneCorrente, 4);
    EXPECT_EQ(ImpiantoCorrente, 1);
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(Testi(doc.pages[0]), std::vector<std::string>{"Collettore 001"});
    EXPECT_TRUE(Contiene(doc.pages[1], "SFONDO"));
    EXPECT_GT(Tubi(doc.pages[1]), 0u);
    const auto testi = Testi(doc.pages[1]);
    ASSERT_GE(testi.size(), 3u);
    EXPECT_EQ(testi[testi.size() - 3].rfind("(Impianto 01) Collettore 001 ", 0), 0u);
    EXPECT_EQ(testi.back(), "TAVOLA 01  pianta.dxf");

    // The manifold's legend with the plan editor's data: its first line the manifold type.
    EXPECT_TRUE(Contiene(doc.pages[1], DescrizioneEditor()));

    Edificio->DatiEdificio.OpzioniStampa2D.StampaTavolaxCT = 0;
    doc = Collettori();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_FALSE(Contiene(doc.pages[0], "SFONDO"));
}

TEST_F(StampaPianta, UnCollettoreMaiDisegnatoNonHaPagina) {
    // Drawn on no sheet at all: the record says never drawn. After the manifold pages no page
    // is started for it.
    Costruttore& c = NuovoSchema();
    Collettore1(c.Radice(), 2);
    Collettore1(c.Radice(), 3);
    Registra();
    Impianto->Carica(1);
    ImpiantoCorrente = 1;
    const auto doc = Collettori(false, "Collettore 002");
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(Testi(doc.pages[0]), std::vector<std::string>{"Collettore 002"});
}

TEST_F(StampaPianta, UnaCatenaVuotaNonRileggeIlFileTemporaneoPrecedente) {
    ImpiantoSuTavola(2);
    Edificio->DatiEdificio.OpzioniStampa2D.StampaTavolaxCT = 0;
    // A manifold that counts as drawn while its chain is empty, and a work drawing left over
    // from an earlier print.
    TC_CollettoreBase c;
    c.AssegnaFile();
    const std::int32_t record = schema->Nodi.at(0)->Componenti.at(0)->RecordCollettore;
    c.Leggi(record);
    ASSERT_NE(c.DatiCollettore.DerivazioniDisegnate, -1);
    c.DatiCollettore.PrimoBlocco = -1;
    c.DatiCollettore.UltimoBlocco = -1;
    c.Scrivi(record);
    const auto sfondo = Sfondo();
    {
        FileDisegniAperto store;
        ASSERT_EQ(
            store.File().LeggiFile(DriveTvl->DIR_TEMP + "layer.tmp", sfondo.first, sfondo.second),
            0);
    }
    const auto doc = Collettori();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_FALSE(Contiene(doc.pages[0], "SFONDO"));
}

TEST_F(StampaPianta, UnaTavolaFuoriDalLavoroDaIlDisegnoUno) {
    ImpiantoSuTavola(2);
    Tavola(2, Sfondo());
    Edificio->DatiEdificio.NumeroTavole = 1; // sheet 2 is no longer the job's
    const auto doc = Collettori();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_FALSE(Contiene(doc.pages[0], "SFONDO"));
    EXPECT_GT(Tubi(doc.pages[0]), 0u);
}

TEST_F(StampaPianta, EstendiDxLasciaScopertoIlMargineDestro) {
    ImpiantoSuTavola(2);
    Tavola(2, Sfondo());
    const auto bianchi = [](const platform::ReportPage& p) {
        std::size_t n = 0;
        for (const auto& o : Operazioni(p, OperationKind::Rectangle))
            if (o.brush.color == platform::clWhite && o.pen.color == platform::clWhite) ++n;
        return n;
    };
    auto doc = Collettori();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(bianchi(doc.pages[0]), 4u);
    DriveTvl->lptCT_EstendiDx = true;
    doc = Collettori();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(bianchi(doc.pages[0]), 3u);
}

TEST_F(StampaPianta, SoloIlCollettoreCorrenteNonStampaDisegni) {
    ImpiantoSuTavola(2);
    const auto doc = Collettori(true);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.pages[0].items.empty());
}

TEST_F(StampaPianta, IlRapportoCollettoriRegistraIDisegni) {
    const ScrittoriStampa s = ScrittoriDelProgramma();
    EXPECT_TRUE(s.TavolePianta);
    EXPECT_TRUE(s.DisegniCollettori);
}

// ----- The layers of the printed drawings -----

constexpr platform::Color kAndata = 0x00123456;
constexpr platform::Color kRitorno = 0x00654321;

// What a printed drawing holds of each layer: its pipes, the brushes and pens of its
// figures by role, its legends' text colours, the floor plan's pen.
void ControllaPagina(const platform::ReportPage& p, bool generatore) {
    // Supply pipes one polyline each in the supply colour; return pipes dashed in the
    // return colour; both the pipe width.
    std::size_t andate = 0, ritorni = 0;
    for (const Operation& o : Operazioni(p, OperationKind::Polyline))
        if (o.pen.width == 7) {
            EXPECT_EQ(o.pen, (Pen{kAndata, 7}));
            ++andate;
        }
    for (const Operation& o : Operazioni(p, OperationKind::Line))
        if (o.pen.width == 7) {
            EXPECT_EQ(o.pen, (Pen{kRitorno, 7}));
            ++ritorni;
        }
    EXPECT_GT(andate, 0u);
    EXPECT_GT(ritorni, andate);

    // Figures by role: the body, terminals and boiler outlined by the terminal outline.
    const Pen contorno{platform::clBlack, 3};
    std::set<Color> pennelli;
    for (const Operation& o : Operazioni(p, OperationKind::Polygon)) {
        pennelli.insert(o.brush.color);
        EXPECT_EQ(o.brush.style, platform::BrushStyle::Solid);
        if (o.brush.color == C(OffsetStampa2D::ColoreTerminale) ||
            o.brush.color == C(OffsetStampa2D::ColoreCollettore) ||
            o.brush.color == C(OffsetStampa2D::ColoreCaldaia)) {
            EXPECT_EQ(o.pen, contorno);
        }
    }
    const std::set<Color> ammessi = {
        C(OffsetStampa2D::ColoreTerminale), C(OffsetStampa2D::ColoreCollettore),
        C(OffsetStampa2D::ColoreCaldaia),   C(OffsetStampa2D::ColoreLegenda),
        C(OffsetStampa2D::ColoreValvole),   platform::clWhite};
    for (const Color c : pennelli) EXPECT_TRUE(ammessi.contains(c)) << std::hex << c;
    std::set<Color> attesi = {C(OffsetStampa2D::ColoreTerminale),
                              C(OffsetStampa2D::ColoreCollettore),
                              C(OffsetStampa2D::ColoreLegenda)};
    if (generatore) attesi.insert(C(OffsetStampa2D::ColoreCaldaia));
    for (const Color c : attesi) EXPECT_TRUE(pennelli.contains(c)) << std::hex << c;

    // Legend texts in their legends' colours: the manifold's "C" number, the generator's
    // flow and its pipe's caption.
    std::size_t legende = 0;
    for (const platform::ReportItem& item : p.items) {
        const auto* t = std::get_if<platform::TextItem>(&item);
        if (!t) continue;
        Color atteso = 0;
        if (t->text == "C1")
            atteso = C(60);
        else if (t->text.ends_with(" m³/h"))
            atteso = C(88);
        else if (t->text == "Tubo CA")
            atteso = C(80);
        else
            continue;
        ++legende;
        EXPECT_EQ(t->font.color, atteso) << t->text;
    }
    EXPECT_EQ(legende, generatore ? 3u : 1u);

    // The floor plan's rectangle (a polygon once stored) in the floor-plan colour, 1 wide.
    std::size_t pianta = 0;
    for (const Operation& o : Operazioni(p, OperationKind::Polygon))
        if (o.pen == Pen{C(OffsetStampa2D::ColorePianta), 1}) ++pianta;
    EXPECT_EQ(pianta, 1u);
}

// The plant over its floor plan with the job's plan print options made at their offsets,
// every colour field its own colour, and supply and return colours of their own in the
// settings.
void OpzioniDeiLivelli() {
    Edificio->DatiEdificio.OpzioniStampa2D = DatiStampa2D::FromBytes(OpzioniStampaDiProva());
    DriveTvl->ClrAndata = static_cast<std::int32_t>(kAndata);
    DriveTvl->ClrRitorno = static_cast<std::int32_t>(kRitorno);
}

TEST_F(StampaPianta, LaTavolaStampaOgniStratoNelleSuePenne) {
    ImpiantoSuTavola(2);
    Tavola(2, Sfondo());
    OpzioniDeiLivelli();
    const auto doc = Tavole();
    ASSERT_EQ(doc.pages.size(), 1u);
    ControllaPagina(doc.pages[0], true);
}

TEST_F(StampaPianta, IlDisegnoDelCollettoreStampaOgniStratoNelleSuePenne) {
    ImpiantoSuTavola(2);
    Tavola(2, Sfondo());
    OpzioniDeiLivelli();
    const auto doc = Collettori();
    ASSERT_EQ(doc.pages.size(), 1u);
    ControllaPagina(doc.pages[0], false);
}

} // namespace
