// Values finer than the working window shows them (a mask's decimals, kcal/h or kPa): a page
// stored while a field of it was left alone, and a table cell whose edit ends on the text it
// opened with, keep the record's value to its last digit, in both unit systems.

#include "PagineBanco.h"

#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Impianto.h"
#include "model/Tronchi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/TabellaRecord.h"

#include <QLineEdit>

#include <cerrno>
#include <functional>

using platform::qt::CampoNumero;
using platform::qt::TabellaRecord;

namespace {

constexpr std::uint8_t kSistemi[] = {0, 1};

const char* NomeSistema(std::uint8_t s) {
    return s == 0 ? "technical units" : "international units";
}

void Sistema(std::uint8_t s) {
    Edificio->DatiEdificio.SistemaUnita = s;
    Edificio->ImpostaUnitaMisura();
}

void Seleziona(Banco& b, std::size_t nodo, std::uint8_t componente, std::uint8_t ramo) {
    Schema->AzzeraStati(5);
    Schema->Seleziona(false, &Nodo(nodo), componente, ramo);
    b.E().MostraVideata(true);
}

// The page shown again from the records as written, as after a command.
void Ricarica(Banco& b) {
    b.E().ForzaAggiornamento = true;
    b.E().MostraVideata(false);
}

void Scrivi(QLineEdit* campo, const QString& testo) {
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, testo);
}

} // namespace

TEST(ValoriMostrati, EachPageStoredWithOneFieldTypedKeepsTheOthersExactly) {
    for (const std::uint8_t s : kSistemi) {
        SCOPED_TRACE(NomeSistema(s));
        Banco b;
        b.AvviaFinoAlLavoro();
        TFormElabora& e = b.E();
        Sistema(s);

        // The generator page: the description typed, every number left as shown.
        DatiImpianto& d = Impianto->DatiImpianto;
        d.UltFabbisogni = 1234.567;
        d.LeqPrincipale = 12.345;
        d.AcquaUlteriore = 1.5;
        d.UltPerdite = 123.456;
        d.AltezzaIdrostatica = 10.55;
        d.PressioneValvola = 3.05;
        d.UltPortata = 12.34;
        const DatiImpianto generatore = d;
        Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
        Ricarica(b);
        Scrivi(e.cld_fldNomeImp, QStringLiteral("Centrale termica"));
        Seleziona(b, 1, 1, 0);
        const DatiImpianto g = ImpiantoSalvato();
        EXPECT_EQ(g.DescrizioneImpianto, "Centrale termica");
        EXPECT_EQ(g.UltFabbisogni, generatore.UltFabbisogni);
        EXPECT_EQ(g.LeqPrincipale, generatore.LeqPrincipale);
        EXPECT_EQ(g.AcquaUlteriore, generatore.AcquaUlteriore);
        EXPECT_EQ(g.UltPerdite, generatore.UltPerdite);
        EXPECT_EQ(g.AltezzaIdrostatica, generatore.AltezzaIdrostatica);
        EXPECT_EQ(g.PressioneValvola, generatore.PressioneValvola);
        EXPECT_EQ(g.UltPortata, generatore.UltPortata);

        // The manifold page: the description typed, the Dpi left as shown.
        const std::int32_t k = Nodo(1).Componenti.at(0)->RecordCollettore;
        Collettore->DatiCollettore.Dpi = 2000.4;
        Collettore->Scrivi(k);
        Ricarica(b);
        Scrivi(e.fldDescrizCT, QStringLiteral("Bagni"));
        Seleziona(b, 1, 0, 1);
        const TC_Collettore m = CollettoreSalvato(k);
        EXPECT_EQ(m.DatiCollettore.Descrizione, "Bagni");
        EXPECT_EQ(m.DatiCollettore.Dpi, 2000.4);

        // The pipe-run page: the leq typed, the others left as shown.
        const std::int32_t n = Nodo(1).Rami.at(0)->RecordTronco;
        RecTronco& t = Tronchi->RecTronco;
        t.AltreLeq = 1.005;
        t.Kv = 2.125;
        Tronchi->ScriviTronco(n);
        Ricarica(b);
        Scrivi(e.tro_fldLeq, QStringLiteral("12.5"));
        Seleziona(b, 1, 1, 0);
        const RecTronco r = TroncoSalvato(n);
        EXPECT_EQ(r.Leq, 12.5);
        EXPECT_EQ(r.AltreLeq, 1.005);
        EXPECT_EQ(r.Kv, 2.125);
    }
}

TEST(ValoriMostrati, ACellEditEndedOnItsOwnTextKeepsTheBranchExactly) {
    for (const std::uint8_t s : kSistemi) {
        SCOPED_TRACE(NomeSistema(s));
        Banco b;
        b.AvviaFinoAlLavoro();
        Sistema(s);
        Seleziona(b, 1, 1, 0);
        TabellaRecord* t = b.E().tableInputDE;
        // 1000.3 W is 860 kcal/h to the cell: 860 back would be 1000.18 W.
        {
            DerivazioneCollettore& d = Collettore->Derivazioni.at(0);
            d.TemperaturaAmbiente = 20.125;
            d.Potenza = 1000.3;
            d.Lunghezza = 3.333;
        }
        const DerivazioneCollettore prima = Collettore->Derivazioni.at(0);
        const std::int32_t k = Nodo(1).Componenti.at(0)->RecordCollettore;
        Collettore->Scrivi(k);
        Ricarica(b);
        const DerivazioneCollettore& d = Collettore->Derivazioni.at(0);
        // F2 opens each number cell on its text; Enter ends the edit with nothing typed.
        t->setFocus();
        for (const int colonna : {3, 4, 5}) {
            SCOPED_TRACE(colonna);
            t->ImpostaCella(0, colonna);
            QTest::keyClick(t, Qt::Key_F2);
            ASSERT_TRUE(t->InModifica());
            QTest::keyClick(t->Editor(), Qt::Key_Return);
            ASSERT_FALSE(t->InModifica());
        }
        EXPECT_EQ(d.TemperaturaAmbiente, prima.TemperaturaAmbiente);
        EXPECT_EQ(d.Potenza, prima.Potenza);
        EXPECT_EQ(d.Lunghezza, prima.Lunghezza);
        // A cell typed still writes what was typed.
        t->ImpostaCella(0, 5);
        QTest::keyClick(t, Qt::Key_F2);
        static_cast<QLineEdit*>(t->Editor())->selectAll();
        QTest::keyClicks(t->Editor(), QStringLiteral("4.5"));
        QTest::keyClick(t->Editor(), Qt::Key_Return);
        EXPECT_EQ(d.Lunghezza, 4.5);
        // Left: the record as the file holds it.
        Seleziona(b, 1, 0, 1);
        const TC_Collettore m = CollettoreSalvato(k);
        EXPECT_EQ(m.Derivazioni.at(0).Potenza, prima.Potenza);
        EXPECT_EQ(m.Derivazioni.at(0).TemperaturaAmbiente, prima.TemperaturaAmbiente);
    }
}

// Every field and cell of the pages that reads back only what the user changed: a value typed,
// stored by the page's calculation command (on a manifold page into memory only), then the
// text the field first showed typed back and stored again. Memory holds that text's value:
// the text that stands for the value in memory moves with every store, written or not. And
// on the pages whose command writes the record, once more with that first write failing (an
// error box, the user carries on): a good write marks every field anyway, a failed one does
// not.
TEST(ValoriMostrati, TheFirstTextTypedBackAfterAStoreIsTakenOnEveryMarkedField) {
    enum class Pagina { Generatore, Collettore, Tronco };
    struct Caso {
        const char* nome;
        bool anelli;
        Pagina pagina;
        // A page field, or else a table cell (row 0).
        CampoNumero* TFormElabora::*campo;
        TabellaRecord* TFormElabora::*tabella;
        int colonna;
        std::function<double()> memoria;
        // The typed value in memory's units.
        std::function<double(double)> inMemoria;
        const char* nuovo;
    };
    using E = TFormElabora;
    const auto uguale = [](double v) { return v; };
    const auto potenza = [](double v) { return v / FattorePotenza; };
    const auto pressione = [](double v) { return v * FattorePressione; };
    DatiImpianto* d = nullptr;
    auto der = [] { return &Collettore->Derivazioni.at(0); };
    auto derAnello = [] { return &ColAnello->Derivazioni.at(0).at(0); };
    const Caso casi[] = {
        {"ulteriori fabbisogni", false, Pagina::Generatore, &E::cld_fldUlterioriPot, nullptr, 0,
         [&] { return d->UltFabbisogni; }, potenza, "2500"},
        {"incremento intermittenza", false, Pagina::Generatore, &E::cld_fldIncInter, nullptr, 0,
         [&] { return static_cast<double>(d->Aumento); }, uguale, "15"},
        {"leq principale", false, Pagina::Generatore, &E::cld_fldLeq, nullptr, 0,
         [&] { return d->LeqPrincipale; }, uguale, "20.5"},
        {"ulteriore acqua", false, Pagina::Generatore, &E::cld_fldUlterioreAcqua, nullptr, 0,
         [&] { return d->AcquaUlteriore; }, uguale, "30"},
        {"altezza idrostatica", false, Pagina::Generatore, &E::cld_fldAltezzaIdrostatica, nullptr,
         0, [&] { return d->AltezzaIdrostatica; }, uguale, "12.5"},
        {"pressione taratura", false, Pagina::Generatore, &E::cld_fldPressioneTaratura, nullptr, 0,
         [&] { return d->PressioneValvola; }, uguale, "3"},
        {"ulteriori portate", false, Pagina::Generatore, &E::cld_fldUlterioriPortate, nullptr, 0,
         [&] { return d->UltPortata; }, uguale, "120"},
        {"ulteriori perdite", false, Pagina::Generatore, &E::cld_fldUlterioriPerdite, nullptr, 0,
         [&] { return d->UltPerdite; }, pressione, "5.5"},
        {"Dpi", false, Pagina::Collettore, &E::fldDpiCT, nullptr, 0,
         [] { return Collettore->DatiCollettore.Dpi; }, pressione, "20"},
        {"ta", false, Pagina::Collettore, nullptr, &E::tableInputDE, 3,
         [&] { return der()->TemperaturaAmbiente; }, uguale, "18"},
        {"potenza", false, Pagina::Collettore, nullptr, &E::tableInputDE, 4,
         [&] { return der()->Potenza; }, potenza, "1500"},
        {"leq", false, Pagina::Collettore, nullptr, &E::tableInputDE, 5,
         [&] { return der()->Lunghezza; }, uguale, "9.5"},
        {"Val", false, Pagina::Collettore, nullptr, &E::tableInputDE, 7,
         [&] { return static_cast<double>(der()->Valvola); }, uguale, "2"},
        {"leq tronco", false, Pagina::Tronco, &E::tro_fldLeq, nullptr, 0,
         [] { return Tronchi->RecTronco.Leq; }, uguale, "12"},
        {"altre leq", false, Pagina::Tronco, &E::tro_fldAltreLeq, nullptr, 0,
         [] { return Tronchi->RecTronco.AltreLeq; }, uguale, "3"},
        {"kv", false, Pagina::Tronco, &E::tro_fldUltKv, nullptr, 0,
         [] { return Tronchi->RecTronco.Kv; }, uguale, "4.5"},
        {"Dpi anelli", true, Pagina::Collettore, &E::fldDpiCT, nullptr, 0,
         [] { return ColAnello->DatiColAnello.Dpi; }, pressione, "40"},
        {"leq anello", true, Pagina::Collettore, nullptr, &E::tableAnelli, 2,
         [] { return ColAnello->Anelli.at(0).Lunghezza; }, uguale, "6.5"},
        {"ta anello", true, Pagina::Collettore, nullptr, &E::TableDerivAnelli, 3,
         [&] { return derAnello()->TemperaturaAmbiente; }, uguale, "22"},
        {"potenza anello", true, Pagina::Collettore, nullptr, &E::TableDerivAnelli, 4,
         [&] { return derAnello()->Potenza; }, potenza, "900"},
        {"Val anello", true, Pagina::Collettore, nullptr, &E::TableDerivAnelli, 6,
         [&] { return static_cast<double>(derAnello()->Valvola); }, uguale, "3"},
    };
    // Whether the first store's write fails, and the unit system.
    const std::pair<bool, std::uint8_t> giri[] = {{false, 0}, {false, 1}, {true, 0}, {true, 1}};
    for (const auto& [fallita, s] : giri) {
        for (const Caso& c : casi) {
            // The manifold page's command writes nothing.
            if (fallita && c.pagina == Pagina::Collettore) continue;
            SCOPED_TRACE(std::string(fallita ? "prima scrittura fallita, " : "") + NomeSistema(s) +
                         ", " + c.nome);
            Banco b;
            b.AvviaFinoAlLavoro();
            ASSERT_TRUE(b.Attiva());
            TFormElabora& e = b.E();
            if (c.anelli) LavoroAnelli(b);
            Sistema(s);
            d = &Impianto->DatiImpianto;
            switch (c.pagina) {
            case Pagina::Generatore:
                Collettore_(b, 1, 1);
                Generatore(b);
                break;
            case Pagina::Collettore:
                Collettore_(b, 1, 1);
                break;
            case Pagina::Tronco:
                Tronco(b, 1, 1);
                break;
            }
            Ricarica(b);
            CampoNumero* campo = c.campo ? e.*c.campo : nullptr;
            TabellaRecord* tabella = c.tabella ? e.*c.tabella : nullptr;
            const QString primo =
                campo ? campo->text()
                      : tabella->model()->index(0, c.colonna).data(Qt::EditRole).toString();
            ASSERT_FALSE(primo.isEmpty());
            const auto digita = [&](const QString& testo, bool scritturaFallita) {
                if (campo) {
                    Scrivi(campo, testo);
                    QTest::keyClick(campo, Qt::Key_Tab);
                } else {
                    Digita(tabella, 0, c.colonna, testo);
                    Tasto(tabella, Qt::Key_Return);
                }
                if (scritturaFallita) {
                    b.messaggi.ExpectContaining("Errore nell'accesso a un file");
                    platform::faults::Arm(1, platform::faults::Mode::FailFrom, EIO);
                }
                e.Quadrocorrente1->trigger();
                platform::faults::Disarm();
            };
            digita(QString::fromUtf8(c.nuovo), fallita);
            EXPECT_DOUBLE_EQ(c.memoria(), c.inMemoria(QString::fromUtf8(c.nuovo).toDouble()));
            digita(primo, false);
            EXPECT_DOUBLE_EQ(c.memoria(), c.inMemoria(QString(primo).replace(',', '.').toDouble()));
        }
    }
}
