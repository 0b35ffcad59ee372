// Results that are not of the data shown: a manifold calculation stopped after a good one, a
// pipe run in error. Every reader of those results (the pipe-run page, the generator page, the
// plant summary and its tables, the manifold report, the export, the bill) shows the error or
// nothing, never the values of the calculation before. Schematic 7 of the shipped library:
// node 1 with manifold 1, node 2 with manifolds 2 and 3, runs 00-01 and 01-02.
#include "Banco.h"
#include "CollettoriSalvati.h"
#include "EditorPiantaBanco.h"

#include "calc/Calcola1.h"
#include "calc/CalcolaRete.h"
#include "materials/CreaDistinta.h"
#include "model/Collettore.h"
#include "model/ConfigurLpt.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Impianto.h"
#include "model/Stringhe.h"
#include "model/Tronchi.h"
#include "plan/SchemaSup.h"
#include "plan/forms/FormDlgRicalcoloLeq.h"
#include "platform/ReportPageFile.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TabellaRecord.h"
#include "reports/DlgStampa.h"
#include "reports/EsportaCollettori.h"
#include "reports/FileCollettori.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampaCollettori.h"
#include "reports/forms/FormDlgStampa.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

namespace {

using namespace collettori_salvati;

// Every manifold gets a second branch; manifold 1 powers of its own (2,530 and 1,710 W), so
// that its flows are found nowhere else, the others 1,200 and 800 W.
void Prepara() {
    for (std::size_t n : {1u, 2u})
        for (std::uint8_t i = 1; i <= Nodo(n).Componenti.size(); ++i) {
            TC_Collettore c = CollettoreSalvato(RecordCollettore(n, i));
            ASSERT_EQ(c.AggiungiDerivazione(), 0);
            const bool primo = n == 1;
            c.Derivazioni.at(0).Potenza = primo ? 2530 : 1200;
            c.Derivazioni.at(1).Potenza = primo ? 1710 : 800;
            c.Scrivi(RecordCollettore(n, i));
        }
}

void Collettore_(Banco& b, std::size_t nodo, std::uint8_t indice) {
    Schema->AzzeraStati(5);
    Schema->Seleziona(false, &Nodo(nodo), indice, 0);
    b.E().MostraVideata(true);
}

void Tronco_(Banco& b, std::size_t nodo, std::uint8_t ramo) {
    Schema->AzzeraStati(5);
    Schema->Seleziona(false, &Nodo(nodo), 0, ramo);
    b.E().MostraVideata(true);
}

std::string Pulito(const QString& s) {
    return s.trimmed().toStdString();
}

// A row of a manifold table of the pipe-run page.
std::vector<std::string> RigaUscite(platform::qt::TabellaRecord* t, int riga) {
    std::vector<std::string> celle;
    for (int c = 0; c < 7; ++c)
        celle.push_back(Pulito(t->model()->index(riga, c).data().toString()));
    return celle;
}

// The texts of the pages of the preview file, trimmed, in order.
std::vector<std::string> TestiAnteprima() {
    std::vector<std::string> testi;
    for (const auto& pagina : platform::ReadPageFile(TformDlgStampa::FilePagine()).pages)
        for (const auto& item : pagina.items)
            if (const auto* t = std::get_if<platform::TextItem>(&item))
                testi.push_back(Pulito(QString::fromStdString(t->text)));
    return testi;
}

// An entry of the print menu ("&3." is 2, "&4." is 3) to the preview; its texts.
std::vector<std::string> Stampa(Banco& b, int voce) {
    b.dialoghi.Expect<FormDlgStampa>([voce](FormDlgStampa& d) {
        d.radMenu->Button(voce)->click();
        d.cmbTipoStampa->setCurrentIndex(2);
        d.btnConferma->click();
    });
    b.F().Stampa1->trigger();
    return TestiAnteprima();
}

// The words of the texts.
std::set<std::string> Parole(const std::vector<std::string>& testi) {
    std::set<std::string> parole;
    for (const std::string& t : testi) {
        std::istringstream in(t);
        for (std::string p; in >> p;) parole.insert(p);
    }
    return parole;
}

bool Contiene(const std::vector<std::string>& testi, const std::string& cercato) {
    for (const std::string& t : testi)
        if (t.find(cercato) != std::string::npos) return true;
    return false;
}

std::string Intero(double x) {
    return FileCollettori::Reale(x, 0);
}

// The Dpi typed on the manifold page of manifold 1, then Ctrl+F3.
void DpiERicalcolo(Banco& b, const char* testo) {
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    e.fldDpiCT->setFocus();
    e.fldDpiCT->selectAll();
    QTest::keyClicks(e.fldDpiCT, QString::fromUtf8(testo));
    QTest::keyClick(e.fldDpiCT, Qt::Key_Tab);
    e.btnCalcolaTutto->click();
}

class RisultatiSuperati : public ::testing::Test {
protected:
    void TearDown() override { Scrittori() = ScrittoriDelProgramma(); }
    void SetUp() override {
        Scrittori() = ScrittoriDelProgramma();
        StampaCollettori::Registra(Scrittori());
        // The shipped archives: emitters, boilers and pumps, and the bill's.
        for (const auto& f :
             std::filesystem::directory_iterator(std::string(TALVO_WORKTREE_DIR) + "Archivi/"))
            b.albero.ScriviBytes("Archivi/" + f.path().filename().string(),
                                 platform::ReadWholeFile(f.path().string()));
        b.AvviaFinoAlLavoro();
        ConfigurLpt->StampaGenerali.Schema2DPerCollettore = 0;
        ASSERT_TRUE(b.Attiva());
        ASSERT_EQ(Schema->Nodi.size(), 3u);
        Edificio->DatiEdificio.SistemaUnita = 1;
        Edificio->ImpostaUnitaMisura();
        Prepara();
        DpiERicalcolo(b, "9.81");
        ASSERT_TRUE(SenzaErrore(Impianto->DatiImpianto));
    }
    Banco b;
};

// Manifold 1 calculated with a good Dpi, then with Dpi 100 kPa (E 106): one table over every
// reader of its results. None reads a flow, size or drop of the good calculation as current.
TEST_F(RisultatiSuperati, AManifoldStoppedAfterAGoodCalculationShowsNoOldResultsAnywhere) {
    TFormElabora& e = b.E();
    const TC_Collettore buono = CollettoreSalvato(RecordCollettore(1, 1));
    ASSERT_EQ(buono.DatiCollettore.CodiceErrore, 0);
    // The values of the good calculation, as the readers write them.
    std::set<std::string> vecchi = {Intero(buono.DatiCollettore.Portata)};
    for (const DerivazioneCollettore& d : buono.Derivazioni) vecchi.insert(Intero(d.Portata));
    // The balancing presetting the network gave manifold 1 ("A" is not a value of its own).
    const double taratura = Nodo(1).Componenti.at(0)->PortataPreregolazione;
    if (Impianto->DatiImpianto.Bilanciamento != 0 && taratura != 4.0)
        vecchi.insert(Pulito(QString::fromStdString(FormattaNumero("##.##", taratura))));
    const DatiImpianto primo = Impianto->DatiImpianto;
    ASSERT_GT(primo.PortataComplessiva, 0.0);
    const std::string totale = Intero(primo.PortataComplessiva);
    const std::string netta = Intero(primo.PotNetta);
    Tronco_(b, 0, 1);
    ASSERT_EQ(RigaUscite(e.tableTRO1, 0)[1], Intero(buono.DatiCollettore.Portata));
    ASSERT_FALSE(RigaUscite(e.tableTRO1, 0)[2].empty());

    DpiERicalcolo(b, "100");
    ASSERT_EQ(e.lbErrore->text(), " E : C1");
    // The record says so: its error code, its results as they were.
    const TC_Collettore fermato = CollettoreSalvato(RecordCollettore(1, 1));
    ASSERT_EQ(fermato.DatiCollettore.CodiceErrore, TC_CALCOLA1::ErroreDpi); // shown as 106
    ASSERT_DOUBLE_EQ(fermato.DatiCollettore.Portata, buono.DatiCollettore.Portata);

    struct Lettore {
        const char* nome;
        std::function<std::vector<std::string>()> testi;
        std::vector<std::string> attesi; // what shows the error
        std::set<std::string> assenti;   // words of the old results
    };
    const Lettore lettori[] = {
        {"pipe-run page, manifolds at the far node",
         [&] {
             Tronco_(b, 0, 1);
             return RigaUscite(e.tableTRO1, 0);
         },
         {"001", "E106"},
         vecchi},
        {"pipe-run page, manifolds at the starting node",
         [&] {
             Tronco_(b, 1, 1);
             return RigaUscite(e.tableTRO2, 0);
         },
         {"001", "E106"},
         vecchi},
        {"generator page",
         [&] {
             e.Primoelemento1->trigger();
             return std::vector<std::string>{Pulito(e.cld_lbpPortataCT->text()),
                                             Pulito(e.cld_lbpPotNetta->text()),
                                             Pulito(e.lbErrore->text())};
         },
         {"E : C1"},
         {totale, netta}},
        {"3. Riepilogo impianto and its tables",
         [&] { return Stampa(b, 2); },
         {"E : C1 - calcolo non completato: risultati non disponibili", "E106"},
         {totale, netta}},
        {"4. Collettori-derivazioni",
         [&] { return Stampa(b, 3); },
         {"Diff. pressione imposta=", "100.00 kPa", "E106"},
         vecchi},
        {"manifold export",
         [&] {
             EsportaCollettori::EsportaDatiCollettori();
             const auto bytes = platform::ReadWholeFile(EsportaCollettori::Percorso());
             std::vector<std::string> righe;
             std::istringstream in(std::string(bytes.begin(), bytes.end()));
             for (std::string r; std::getline(in, r);) righe.push_back(r);
             // Manifold 1's block comes first: its head, then a line a branch and its pipe.
             EXPECT_EQ(righe.at(0), "$ 001\r");
             for (int i : {5, 6, 14, 15}) EXPECT_EQ(righe.at(i), "\r") << i;
             righe.resize(17 + 2 * buono.Derivazioni.size());
             std::vector<std::string> campi;
             for (const std::string& r : righe) {
                 std::istringstream c(r);
                 for (std::string f; std::getline(c, f, '\t');) campi.push_back(f);
             }
             return campi;
         },
         {"$ 001\r"},
         vecchi},
    };
    // F3 on the generator does not run the network on the stopped manifold, and says so.
    e.Primoelemento1->trigger();
    e.Quadrocorrente1->trigger();
    EXPECT_EQ(e.lbErrore->text(), " E : C1");
    EXPECT_TRUE(e.cld_lbpPortataCT->text().isEmpty());

    for (const Lettore& l : lettori) {
        SCOPED_TRACE(l.nome);
        const std::vector<std::string> testi = l.testi();
        for (const std::string& a : l.attesi) EXPECT_TRUE(Contiene(testi, a)) << a;
        const std::set<std::string> parole = Parole(testi);
        for (const std::string& v : l.assenti) EXPECT_FALSE(parole.contains(v)) << v;
    }

    // The bill counts no pipe of the sizes the good calculation chose: its data are incomplete.
    TC_CREADST distinta;
    distinta.CreaDistinta(ImpiantoCorrente, false, 0, false, false, 0.0);
    EXPECT_TRUE(distinta.DatiIncompleti);

    // A good Dpi again: every reader has results once more.
    DpiERicalcolo(b, "9.81");
    Tronco_(b, 0, 1);
    EXPECT_EQ(RigaUscite(e.tableTRO1, 0)[1], Intero(buono.DatiCollettore.Portata));
    TC_CREADST dopo;
    dopo.CreaDistinta(ImpiantoCorrente, false, 0, false, false, 0.0);
    EXPECT_FALSE(dopo.DatiIncompleti);
}

// Run 00-01 with leq 1 m (E 103): the calculation keeps its old drop; the pipe-run page does
// not show it, the generator page shows no network totals beside "E : T0", and the plant
// summary prints neither.
TEST_F(RisultatiSuperati, APipeRunInErrorShowsNoOldDropAndNoTotalsBuiltOnIt) {
    TFormElabora& e = b.E();
    Tronco_(b, 0, 1);
    const RecTronco buono = Tronchi->RecTronco;
    ASSERT_EQ(buono.CodiceErroreTronco, 0);
    ASSERT_GT(buono.DpTronco, 0.0);
    ASSERT_FALSE(Pulito(e.tro_lbpDP->text()).empty());
    ASSERT_FALSE(Pulito(e.tro_lbpDpfinale->text()).empty());
    // The power needed rests on the network only (the total flow is also run 00-01's own).
    const std::string netta = Intero(Impianto->DatiImpianto.PotNetta);

    e.tro_fldLeq->setFocus();
    e.tro_fldLeq->selectAll();
    QTest::keyClicks(e.tro_fldLeq, QStringLiteral("1"));
    QTest::keyClick(e.tro_fldLeq, Qt::Key_Tab);
    e.btnCalcolaTutto->click();
    EXPECT_EQ(e.lbErrore->text(), " E : T0");
    for (const QLabel* l :
         {e.cld_lbpPotCT, e.cld_lbpPotNetta, e.cld_lbpDpTro, e.cld_lbpDPSFAV, e.cld_lbpTotAcqua,
          e.cld_lbpPortataCT, e.cld_lbpTotPortata, e.cld_lbpTotPrevalenza})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();

    Tronco_(b, 0, 1);
    EXPECT_EQ(Tronchi->RecTronco.CodiceErroreTronco, 103);
    // The record keeps the drop the network still uses, but the page does not show it.
    EXPECT_DOUBLE_EQ(Tronchi->RecTronco.DpTronco, buono.DpTronco);
    EXPECT_TRUE(e.panErrore->isVisibleTo(&e));
    EXPECT_EQ(e.lbErrore->text(), " E : 103");
    EXPECT_TRUE(e.tro_lbpDP->text().isEmpty());
    EXPECT_FALSE(e.tro_lbpPortata->text().trimmed().isEmpty());
    // The node drops and the balancing rest on the network, which did not run.
    EXPECT_TRUE(e.tro_lbpDpfinale->text().isEmpty());
    EXPECT_TRUE(e.tro_lbpDpIniziale->text().isEmpty());
    const std::vector<std::string> riga = RigaUscite(e.tableTRO1, 0);
    EXPECT_FALSE(riga[1].empty());
    for (int c = 2; c < 7; ++c) EXPECT_TRUE(riga[static_cast<std::size_t>(c)].empty()) << c;

    const std::vector<std::string> testi = Stampa(b, 2);
    EXPECT_TRUE(Contiene(testi, "E : T0 - calcolo non completato: risultati non disponibili"));
    EXPECT_TRUE(Contiene(testi, "E103"));
    EXPECT_FALSE(Parole(testi).contains(netta));

    // A good length again: the drop and the totals are back.
    Tronco_(b, 0, 1);
    e.tro_fldLeq->setFocus();
    e.tro_fldLeq->selectAll();
    QTest::keyClicks(e.tro_fldLeq, QStringLiteral("12"));
    QTest::keyClick(e.tro_fldLeq, Qt::Key_Tab);
    e.btnCalcolaTutto->click();
    EXPECT_FALSE(e.panErrore->isVisibleTo(&e));
    EXPECT_FALSE(e.cld_lbpPortataCT->text().trimmed().isEmpty());
    Tronco_(b, 0, 1);
    EXPECT_FALSE(e.tro_lbpDP->text().trimmed().isEmpty());
    EXPECT_FALSE(Contiene(Stampa(b, 2), "calcolo non completato"));
}

// The plan editor after each calculation: the legends of manifold 1, of run 00-01 and of the
// generator, written anew from the records when the editor loads, and manifold 1's branch
// panels. A stopped manifold calculation shows its code and none of its old numbers, the runs
// and the generator the plant's first error; a run in error (leq 1 m, E 103) its code, its
// size of its flow kept, and the generator no totals built on its old drop.
TEST_F(RisultatiSuperati, ThePlanEditorShowsNoOldResultsInItsLegends) {
    Galleria(b);
    const auto flusso = [](double lh) {
        return TrimSpazi(FormattaNumero("########", lh)) + " l/h";
    };
    const auto metriCubi = [](double lh) {
        return TrimSpazi(FormattaNumero("########.##", lh / 1000)) + " m³/h";
    };
    const std::int32_t recordCollettore = RecordCollettore(1, 1);
    const std::int32_t recordTronco = Nodo(0).Rami.at(0)->RecordTronco;
    const TC_Collettore buono = CollettoreSalvato(recordCollettore);
    Tronco_(b, 0, 1);
    const RecTronco troncoBuono = Tronchi->RecTronco;
    const DatiImpianto impiantoBuono = Impianto->DatiImpianto;
    ASSERT_GT(troncoBuono.PortataTronco, 0.0);
    // What the editor shows: the texts of each element's layer, the branch panels.
    struct Vista {
        std::vector<std::string> collettore, tronco, generatore, pannelli;
    };
    bool primaVolta = true;
    const auto apri = [&]() -> Vista {
        TFormDraw3D2D* f = nullptr;
        if (primaVolta) {
            f = &ApriEditorPianta(b);
            primaVolta = false;
        } else {
            b.E().btn2d->click();
            f = qobject_cast<TFormDraw3D2D*>(b.F().FormDraw3D2D.data());
        }
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        b.orologio.Advance(1000);
        Scegli(f->cmbPiani, 0);
        const TC_VETTORIALE& v = f->PaintVettoriale1.Modello();
        const auto testi = [&v](int livello) {
            std::vector<std::string> t;
            for (const TMolecolaRec& m : v.Molecole(livello))
                for (const TEntitaRec& e : m.Entita)
                    if (!e.Testo.empty()) t.push_back(e.Testo);
            return t;
        };
        Vista vista;
        int collettore = -1;
        for (std::size_t i = 0; i < f->Indice->Elementi.size(); ++i) {
            const RecElementoSchema& e = f->Indice->Elementi[i];
            const int l = static_cast<int>(i) + 1;
            if (e.Tipo == RecElementoSchema::Collettore && e.NumeroRecord == recordCollettore)
                collettore = static_cast<int>(i);
            if (e.Tipo == RecElementoSchema::Tronco && e.NumeroRecord == recordTronco)
                vista.tronco = testi(l);
            if (e.Tipo == RecElementoSchema::Generatore && e.Impianto == ImpiantoCorrente)
                vista.generatore = testi(l);
        }
        EXPECT_GE(collettore, 0);
        if (collettore >= 0) {
            // Its branch panels show when it is the active element.
            Scegli(f->cmbListaCT, collettore);
            vista.collettore = testi(collettore + 1);
            for (std::size_t k = 0; k < buono.Derivazioni.size(); ++k) {
                EXPECT_TRUE(f->Pannelli[k]->isVisibleTo(f)) << k;
                vista.pannelli.push_back(f->EtichetteSopra[k]->text().toStdString());
                vista.pannelli.push_back(f->EtichetteSotto[k]->text().toStdString());
            }
        }
        f->Salva1->trigger();
        f->Esci1->trigger();
        QApplication::processEvents();
        return vista;
    };
    // With the plan drawn, Ctrl+F3 asks whether to measure the lengths again: "No".
    const auto senzaRimisurare = [this] {
        b.dialoghi.Expect<TFormDlgRicalcoloLeq>([](TFormDlgRicalcoloLeq& d) { d.NoBtn->click(); });
    };
    const auto ha = [](const std::vector<std::string>& t, const std::string& s) {
        return std::find(t.begin(), t.end(), s) != t.end();
    };

    const Vista prima = apri();
    ASSERT_TRUE(ha(prima.collettore, flusso(buono.DatiCollettore.Portata)));
    ASSERT_TRUE(ha(prima.tronco, flusso(troncoBuono.PortataTronco)));
    ASSERT_TRUE(ha(prima.generatore, metriCubi(impiantoBuono.PortataComplessiva)));
    ASSERT_FALSE(prima.pannelli.empty());

    senzaRimisurare();
    DpiERicalcolo(b, "100");
    ASSERT_EQ(b.E().lbErrore->text(), " E : C1");
    const Vista fermato = apri();
    EXPECT_TRUE(ha(fermato.collettore, "E106"));
    EXPECT_TRUE(ha(fermato.collettore, "100.00 kPa"));
    EXPECT_FALSE(ha(fermato.collettore, flusso(buono.DatiCollettore.Portata)));
    EXPECT_TRUE(ha(fermato.tronco, "E : C1"));
    EXPECT_FALSE(ha(fermato.tronco, flusso(troncoBuono.PortataTronco)));
    EXPECT_TRUE(ha(fermato.generatore, "E : C1"));
    EXPECT_FALSE(ha(fermato.generatore, metriCubi(impiantoBuono.PortataComplessiva)));
    // The panels show the branches' data (emitter and room), which the stop did not change.
    EXPECT_EQ(fermato.pannelli, prima.pannelli);

    // A good Dpi, then run 00-01 with leq 1 m.
    senzaRimisurare();
    DpiERicalcolo(b, "9.81");
    ASSERT_TRUE(SenzaErrore(Impianto->DatiImpianto));
    Tronco_(b, 0, 1);
    TFormElabora& e = b.E();
    e.tro_fldLeq->setFocus();
    e.tro_fldLeq->selectAll();
    QTest::keyClicks(e.tro_fldLeq, QStringLiteral("1"));
    QTest::keyClick(e.tro_fldLeq, Qt::Key_Tab);
    senzaRimisurare();
    e.btnCalcolaTutto->click();
    ASSERT_EQ(e.lbErrore->text(), " E : T0");
    const Vista tronco = apri();
    EXPECT_TRUE(ha(tronco.collettore, flusso(buono.DatiCollettore.Portata)));
    EXPECT_TRUE(ha(tronco.tronco, "E103"));
    EXPECT_TRUE(ha(tronco.tronco, FormattaNumero("###", troncoBuono.DITronco)));
    EXPECT_TRUE(ha(tronco.generatore, "E : T0"));
    EXPECT_FALSE(ha(tronco.generatore, metriCubi(impiantoBuono.PortataComplessiva)));
}

} // namespace
