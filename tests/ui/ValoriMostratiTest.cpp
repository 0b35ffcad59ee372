// Values finer than the working window shows them (a mask's decimals, kcal/h or kPa): a page
// stored while a field of it was left alone, and a table cell whose edit ends on the text it
// opened with, keep the record's value to its last digit, in both unit systems.

#include "Banco.h"
#include "RecordSalvati.h"

#include "model/Collettore.h"
#include "model/Impianto.h"
#include "model/Tronchi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/TabellaRecord.h"

#include <QLineEdit>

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

// Schematic 7: node 1 holds manifold 1 and the riser to node 2.
NodoSchema& Nodo(std::size_t i) {
    return *Schema->Nodi.at(i);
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
