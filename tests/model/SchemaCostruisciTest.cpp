// Building a plant from its schematic: the records of a new plant, the rooms hung on the
// manifold outline with the emitter and split rules, what cannot be placed told to the user,
// rebuilding in place or at the end of .SCI, and ring manifolds.

#include "model/Schema.h"

#include "ImpiantoDaSchema.h"
#include "model/Configurazioni.h"
#include "model/Impianto.h"
#include "platform/Messaggi.h"

#include <gtest/gtest.h>

namespace {

using Dati = std::vector<std::uint8_t>;

std::uint16_t U16(const Dati& f, std::size_t off) {
    return static_cast<std::uint16_t>(f.at(off) | (f.at(off + 1) << 8));
}

// A schematic not built yet: a riser from the root to node 1, which holds the manifolds.
void UnPiano(TC_SCHEMA& s, int collettori = 1) {
    Costruttore k(s);
    NodoSchema& n1 = k.Ramo(k.Radice(), 0, -40);
    for (int i = 0; i < collettori; ++i) k.Componente(n1, static_cast<std::uint8_t>(6 + i));
    s.FlagModificato = true;
}

class Costruisci : public LavoroImpianti {
protected:
    void SetUp() override {
        LavoroImpianti::SetUp();
        ASSERT_TRUE(Edificio->AggiungiAssegnamento(",,SOGGIORNO,0,E04,1"));
        ASSERT_TRUE(Edificio->AggiungiAssegnamento(",,W.C.,0,E03,3"));
        ASSERT_TRUE(Edificio->AggiungiAssegnamento("PT01,,CUCINA,0,P02,2"));
        ASSERT_TRUE(Edificio->AggiungiSdoppia(",,SOGGIORNO,1400,40"));
    }

    // A new plant of one manifold on whose outline the rooms hang, the first on the
    // placeholder; the manifold as read back.
    TC_Collettore ConAmbienti(const std::vector<NodoAmbiente>& ambienti,
                              const NodoAmbiente* zona = nullptr) {
        TC_SCHEMA s;
        UnPiano(s);
        OutlineAmbienti stm;
        OutlineCollettori ct;
        s.RiempiOutlineCT(&ct, &stm);
        if (zona) {
            const std::size_t z = Riga(stm, *zona);
            ct[LineaC(ct, 1)].Dati->Link = static_cast<std::int32_t>(z);
        }
        for (const NodoAmbiente& a : ambienti) AgganciaAmbiente(ct, LineaC(ct, 1), Riga(stm, a));
        EXPECT_EQ(s.CostruisciImpianto(&ct, &stm, false), 0);
        return Collettore_(*s.Nodi[1]->Componenti[0]);
    }
};

std::vector<std::string> Etichette(const TC_Collettore& c) {
    std::vector<std::string> e;
    for (const DerivazioneCollettore& d : c.Derivazioni) e.push_back(d.Etichetta);
    return e;
}

std::vector<double> Potenze(const TC_Collettore& c) {
    std::vector<double> p;
    for (const DerivazioneCollettore& d : c.Derivazioni) p.push_back(d.Potenza);
    return p;
}

} // namespace

TEST_F(Costruisci, ANewPlantWithoutOutlineGetsOneDefaultBranchPerManifold) {
    albero.ScriviBytes("Lavori/IMPIANTI.SCI", Dati(100, 0xEE)); // another plant's schematic
    Configurazioni->Dati.Bilanciamento = 1;
    TC_SCHEMA s;
    UnPiano(s);
    platform::ScriptedMessages box([](const std::string& e) { ADD_FAILURE() << e; });
    box.Expect(TC_SCHEMA::MessaggioCostruito);
    EXPECT_EQ(s.CostruisciImpianto(nullptr, nullptr, true), 0);

    const ComponenteSchema& c = *s.Nodi[1]->Componenti[0];
    EXPECT_EQ(c.RecordCollettore, 0);
    EXPECT_EQ(c.Tavola, 1);
    const TC_Collettore k = Collettore_(c);
    ASSERT_EQ(k.Derivazioni.size(), 1u);
    EXPECT_EQ(k.DatiCollettore.NumeroCollettore, 1);
    EXPECT_EQ(k.DatiCollettore.NumeroNodo, 1);
    EXPECT_EQ(k.DatiCollettore.NumeroImpianto, 1);
    const RamoSchema& r = *s.Nodi[0]->Rami[0];
    EXPECT_EQ(r.RecordTronco, 0);
    EXPECT_EQ(r.Tavola, 1);
    EXPECT_EQ(Tronco(r).NumeroTronco, 0);

    // The plant: a new record, balancing off with one manifold, its schematic appended.
    EXPECT_EQ(s.Intestazione.RecordImpianto, 0);
    EXPECT_EQ(ImpiantoCorrente, 1);
    const DatiImpianto& d = Impianto->DatiImpianto;
    EXPECT_EQ(d.Bilanciamento, 0);
    EXPECT_EQ(d.PosizioneSCI, 100);
    EXPECT_EQ(static_cast<std::uint64_t>(d.LunghezzaSCI), s.Dimensione());
    EXPECT_EQ(File(".SCI").size(), 100 + s.Dimensione());
    EXPECT_FALSE(s.FlagModificato);
    const Dati tvl = File(".TVL"); // the job was saved
    EXPECT_EQ(U16(tvl, 976), 1);   // ContaImpianti
    EXPECT_EQ(U16(tvl, 888), 1);   // ContaTronchi
    EXPECT_EQ(U16(tvl, 894), 1);   // ContaCollettori

    // The plant opens with its schematic, as built.
    ASSERT_TRUE(Edificio->ApriImpianto(1));
    EXPECT_EQ(Schema->ComponiStream(), s.ComponiStream());

    // With two manifolds balancing stays as the defaults give it.
    TC_SCHEMA due;
    UnPiano(due, 2);
    EXPECT_EQ(due.CostruisciImpianto(nullptr, nullptr, false), 0);
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(Impianto->DatiImpianto.Bilanciamento, 1);
    EXPECT_EQ(Impianto->DatiImpianto.PosizioneSCI, static_cast<std::int32_t>(100 + s.Dimensione()));
    EXPECT_EQ(Collettore_(*due.Nodi[1]->Componenti[1]).DatiCollettore.NumeroImpianto, 2);
    EXPECT_EQ(Record(".COL", TC_CollettoreBase::DimensioneRecord), 3u);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(Costruisci, RoomsOnTheOutlineBecomeBranchesWithTheirEmitters) {
    // "C1", the placeholder left free, two rooms: branch 1 keeps the defaults.
    TC_SCHEMA s;
    UnPiano(s);
    OutlineAmbienti stm;
    const std::size_t zona = Riga(stm, Ambiente("PT01", "Appartamento Rossi", 2400.0, 0.0, 1));
    const std::size_t cucina = Riga(stm, Ambiente("02", "CUCINA", 900.0, 19.5));
    const std::size_t wc = Riga(stm, Ambiente("03", "W.C.", 300.0, 24.0));
    OutlineCollettori ct;
    s.RiempiOutlineCT(&ct, &stm);
    EXPECT_EQ(s.OutlineSTM, &stm);
    ASSERT_EQ(ct.NumeroLinee(), 2u);
    EXPECT_EQ(ct[0].Testo, "C1");
    EXPECT_EQ(ct[1].Testo, "......");
    const DatoOutlineCT* d = ct[1].Dati.get();
    for (const std::size_t a : {cucina, wc}) {
        auto riga = NuovoDatoOutlineCT(d->Nodo, 1, DatoOutlineCT::LineaDerivazione, 1, 2);
        riga->Link = static_cast<std::int32_t>(a);
        ct.AggiungiFiglio(0, "......", std::move(riga));
    }
    ct[0].Dati->Link = static_cast<std::int32_t>(zona);
    ASSERT_EQ(s.CostruisciImpianto(&ct, &stm, false), 0);

    const TC_Collettore k = Collettore_(*s.Nodi[1]->Componenti[0]);
    EXPECT_EQ(k.DatiCollettore.Codice, "PT01");
    EXPECT_EQ(k.DatiCollettore.Descrizione, "Appartamento Rossi");
    EXPECT_EQ(k.DatiCollettore.Potenza, 2400.0);
    ASSERT_EQ(k.Derivazioni.size(), 3u);
    const DerivazioneCollettore nuova = DerivazioneCollettore::Nuova(DefaultCollettori::Correnti());
    EXPECT_EQ(k.Derivazioni[0].ToBytes(), nuova.ToBytes());
    const DerivazioneCollettore& c = k.Derivazioni[1];
    EXPECT_EQ(c.Etichetta, "02");
    EXPECT_EQ(c.Descrizione, "CUCINA");
    EXPECT_EQ(c.TemperaturaAmbiente, 19.5);
    EXPECT_EQ(c.Potenza, 900.0);
    // The rule of the zone code PT01.
    EXPECT_EQ(c.CodiceCorpo, "P02");
    EXPECT_EQ(c.Valvola, 2);
    EXPECT_EQ(k.Derivazioni[2].CodiceCorpo, "E03");
    EXPECT_EQ(k.Derivazioni[2].Valvola, 3);
    EXPECT_TRUE(PrendiAvvisi().empty());

    // Without the zone, the rule of zone PT01 does not apply and the branch keeps its emitter.
    const TC_Collettore senza = ConAmbienti({Ambiente("02", "CUCINA", 900.0)});
    EXPECT_EQ(senza.Derivazioni[0].CodiceCorpo, nuova.CodiceCorpo);
    EXPECT_EQ(senza.Derivazioni[0].Valvola, nuova.Valvola);
}

TEST_F(Costruisci, SplitRoomsAndFullManifolds) {
    const auto piccoli = [](int n) {
        std::vector<NodoAmbiente> v;
        for (int i = 1; i <= n; ++i)
            v.push_back(Ambiente(std::to_string(i), "CAMERA " + std::to_string(i), 100.0 * i));
        return v;
    };
    const auto con = [](std::vector<NodoAmbiente> v, const NodoAmbiente& a) {
        v.push_back(a);
        return v;
    };
    const NodoAmbiente soggiorno = Ambiente("SG", "SOGGIORNO", 1500.0, 21.0);
    const std::string limite = TC_CollettoreBase::MessaggioLimiteDerivazioni();
    struct Caso {
        const char* caso;
        std::vector<NodoAmbiente> ambienti;
        std::vector<std::string> etichette; // of the last branches
        std::vector<double> potenze;
        std::vector<std::string> avvisi;
    };
    const std::vector<Caso> casi = {
        // 40 % of 1,500 W: 600 W on "1a" and 900 W on "1b", both with the room's emitter.
        {"40 % of 1500 W", {soggiorno}, {"1a", "1b"}, {600.0, 900.0}, {}},
        {"at the threshold no split", {Ambiente("SG", "SOGGIORNO", 1400.0)}, {"SG"}, {1400.0}, {}},
        {"after two rooms", con(piccoli(2), soggiorno), {"2", "3a", "3b"}, {200, 600, 900}, {}},
        // Branch 10 split: both halves in two characters, still apart.
        {"tenth branch", con(piccoli(9), soggiorno), {"9", "0a", "0b"}, {900, 600, 900}, {}},
        // No room for the second half: the room stays whole, and the user is told.
        {"eleventh branch",
         con(piccoli(10), soggiorno),
         {"10", "SG"},
         {1000, 1500},
         {"Alcuni ambienti non hanno trovato posto nell'impianto:\rC1: ambiente SG SOGGIORNO non "
          "sdoppiato: il collettore ha già 11 derivazioni"}},
        // The twelfth room finds no branch: the limit message, then the room is named.
        {"twelfth room",
         con(con(piccoli(10), Ambiente("11", "STUDIO", 700)), Ambiente("12", "BAGNO", 300)),
         {"10", "11"},
         {1000, 700},
         {limite, "Alcuni ambienti non hanno trovato posto nell'impianto:\rC1: ambiente 12 BAGNO "
                  "non collocato: il collettore ha già 11 derivazioni"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const TC_Collettore k = ConAmbienti(c.ambienti);
        const std::vector<std::string> e = Etichette(k);
        const std::vector<double> p = Potenze(k);
        ASSERT_GE(e.size(), c.etichette.size());
        EXPECT_EQ(std::vector<std::string>(
                      e.end() - static_cast<std::ptrdiff_t>(c.etichette.size()), e.end()),
                  c.etichette);
        EXPECT_EQ(
            std::vector<double>(p.end() - static_cast<std::ptrdiff_t>(c.potenze.size()), p.end()),
            c.potenze);
        EXPECT_EQ(PrendiAvvisi(), c.avvisi);
    }

    // Both halves take the room's name, temperature and emitter.
    const TC_Collettore k = ConAmbienti({soggiorno});
    ASSERT_EQ(k.Derivazioni.size(), 2u);
    for (const DerivazioneCollettore& d : k.Derivazioni) {
        EXPECT_EQ(d.Descrizione, "SOGGIORNO");
        EXPECT_EQ(d.TemperaturaAmbiente, 21.0);
        EXPECT_EQ(d.CodiceCorpo, "E04");
        EXPECT_EQ(d.Valvola, 1);
    }
}

TEST_F(Costruisci, LinksThatNoLongerHoldAreReported) {
    TC_SCHEMA s;
    UnPiano(s, 2);
    OutlineAmbienti stm;
    const std::size_t a = Riga(stm, Ambiente("01", "CAMERA", 800.0));
    const std::size_t b = Riga(stm, Ambiente("02", "STUDIO", 600.0));
    OutlineCollettori ct;
    s.RiempiOutlineCT(&ct, &stm);
    // C1: a room, and a line linked past the end of the rooms outline.
    AgganciaAmbiente(ct, LineaC(ct, 1), a);
    AgganciaAmbiente(ct, LineaC(ct, 1), 40);
    // C2's lines carry a number that is no longer current, as after an insertion before it.
    AgganciaAmbiente(ct, LineaC(ct, 2), b);
    const std::size_t c2 = LineaC(ct, 2);
    for (std::size_t i = c2; i < ct.NumeroLinee(); ++i) ct[i].Dati->NumeroCollettore = 7;
    ASSERT_EQ(s.CostruisciImpianto(&ct, &stm, false), 0);

    const TC_Collettore k1 = Collettore_(*s.Nodi[1]->Componenti[0]);
    ASSERT_EQ(k1.Derivazioni.size(), 2u);
    EXPECT_EQ(k1.Derivazioni[0].Descrizione, "CAMERA");
    EXPECT_EQ(k1.Derivazioni[1].Descrizione, "");
    // C2 is built as without an outline: one default branch.
    const TC_Collettore k2 = Collettore_(*s.Nodi[1]->Componenti[1]);
    ASSERT_EQ(k2.Derivazioni.size(), 1u);
    EXPECT_EQ(k2.Derivazioni[0].Descrizione, "");
    EXPECT_EQ(PrendiAvvisi(),
              std::vector<std::string>{
                  "Alcuni ambienti non hanno trovato posto nell'impianto:\r"
                  "C1: una riga è collegata alla riga 41 dell'elenco degli ambienti, che non c'è "
                  "più\r"
                  "C2: ambiente 02 STUDIO non collocato: l'elenco dei collettori non è aggiornato "
                  "(righe di C7)"});

    // Without a rooms outline every link is one that no longer holds.
    TC_SCHEMA t;
    UnPiano(t);
    OutlineCollettori ct2;
    t.RiempiOutlineCT(&ct2, nullptr);
    AgganciaAmbiente(ct2, 0, 0);
    ASSERT_EQ(t.CostruisciImpianto(&ct2, nullptr, false), 0);
    const std::vector<std::string> avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("alla riga 1 dell'elenco degli ambienti"), std::string::npos);
}

TEST_F(Costruisci, RebuildingRewritesInPlaceOnlyWhatFitsItsPlace) {
    TC_SCHEMA s;
    UnPiano(s);
    ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    const Dati sci = File(".SCI");
    const std::int32_t posizione = Impianto->DatiImpianto.PosizioneSCI;

    // Unchanged: rewritten in place, no new record.
    ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    EXPECT_EQ(File(".SCI"), sci);
    EXPECT_EQ(Impianto->DatiImpianto.PosizioneSCI, posizione);
    EXPECT_EQ(Record(".COL", TC_CollettoreBase::DimensioneRecord), 1u);
    EXPECT_EQ(Record(".TRO", RecTronco::Size), 1u);

    // A manifold added at the root: appended at the end, the old copy left where it was,
    // and the existing records take the numbers of the renumbered tree.
    s.AggiungiComponente(*s.Nodi[0], ComponenteSchema::Nuovo(5, 2, "2", SimboloCollettore()));
    s.FlagModificato = true;
    ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    const Dati cresciuto = File(".SCI");
    EXPECT_EQ(Dati(cresciuto.begin(), cresciuto.begin() + static_cast<std::ptrdiff_t>(sci.size())),
              sci);
    EXPECT_EQ(Impianto->DatiImpianto.PosizioneSCI, static_cast<std::int32_t>(sci.size()));
    EXPECT_EQ(cresciuto.size(), sci.size() + s.Dimensione());
    EXPECT_EQ(Record(".COL", TC_CollettoreBase::DimensioneRecord), 2u);
    EXPECT_EQ(Edificio->DatiEdificio.ContaCollettori, 2);
    const ComponenteSchema& radice = *s.Nodi[0]->Componenti[0];
    const ComponenteSchema& vecchio = *s.Nodi[1]->Componenti[0];
    EXPECT_EQ(radice.Numero, 1);
    EXPECT_EQ(Collettore_(radice).DatiCollettore.NumeroCollettore, 1);
    EXPECT_EQ(Collettore_(radice).DatiCollettore.NumeroNodo, 0);
    EXPECT_EQ(vecchio.RecordCollettore, 0);
    EXPECT_EQ(Collettore_(vecchio).DatiCollettore.NumeroCollettore, 2);
    // The plant record points at the new copy for the next start.
    Impianto->LeggiRecord(s.Intestazione.RecordImpianto);
    EXPECT_EQ(Impianto->DatiImpianto.PosizioneSCI, static_cast<std::int32_t>(sci.size()));

    // A schematic that only shrank is rewritten in its place.
    s.EliminaFoglia(*s.Nodi[1]);
    s.FlagModificato = true;
    const Dati prima = File(".SCI");
    ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    EXPECT_EQ(File(".SCI").size(), prima.size());
    EXPECT_EQ(Impianto->DatiImpianto.PosizioneSCI, static_cast<std::int32_t>(sci.size()));
    ASSERT_TRUE(Edificio->ApriImpianto(1));
    EXPECT_EQ(Schema->ComponiStream(), s.ComponiStream());
}

TEST_F(Costruisci, ASchematicThatOutgrewItsPlaceIsAppendedEvenWhenNotMarked) {
    TC_SCHEMA uno;
    UnPiano(uno);
    ASSERT_EQ(uno.CostruisciImpianto(nullptr, nullptr, false), 0);
    TC_SCHEMA due;
    UnPiano(due, 2);
    ASSERT_EQ(due.CostruisciImpianto(nullptr, nullptr, false), 0);
    const Dati streamDue = due.ComponiStream();

    // Plant 1 in the working window grows by a manifold that no edit marked.
    ASSERT_TRUE(Edificio->ApriImpianto(1));
    Schema->AggiungiComponente(*Schema->Nodi[1],
                               ComponenteSchema::Nuovo(7, 2, "2", SimboloCollettore()));
    ASSERT_FALSE(Schema->FlagModificato);
    const std::size_t fine = File(".SCI").size();
    ASSERT_EQ(Schema->CostruisciImpianto(nullptr, nullptr, false), 0);
    EXPECT_EQ(Impianto->DatiImpianto.PosizioneSCI, static_cast<std::int32_t>(fine));

    // Plant 2's schematic, which lies right after plant 1's old place, is whole.
    ASSERT_TRUE(Edificio->ApriImpianto(2));
    EXPECT_EQ(Schema->ComponiStream(), streamDue);
    ASSERT_TRUE(Edificio->ApriImpianto(1));
    EXPECT_EQ(Schema->ContaComponenti, 2);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(Costruisci, SpecialPipeRunsStartWithoutLengths) {
    TC_SCHEMA s;
    Costruttore k(s);
    NodoSchema& n1 = k.Ramo(k.Radice(), 0, -40, 19);
    k.Componente(n1);
    k.Ramo(k.Radice(), 40, 0, 55);
    ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    RecTronco normale;
    Tronchi->TroncoPredefinito(normale);
    const RecTronco a = Tronco(*s.Nodi[0]->Rami[0]);
    const RecTronco b = Tronco(*s.Nodi[0]->Rami[1]);
    EXPECT_EQ(a.Leq, normale.Leq);
    EXPECT_EQ(a.NumeroTronco, 0);
    EXPECT_EQ(b.Leq, 0.0);
    EXPECT_EQ(b.AltreLeq, 0.0);
    EXPECT_EQ(b.Kv, 0.0);
    EXPECT_EQ(b.NumeroTronco, 1);
}

class CostruisciAnelli : public LavoroImpianti {
protected:
    void SetUp() override {
        LavoroImpianti::SetUp();
        Edificio->DatiEdificio.TipoImpianto = 1;
    }
};

TEST_F(CostruisciAnelli, RingLinesBecomeRingsAndRoomsTheirBranches) {
    TC_SCHEMA s;
    UnPiano(s, 2);
    OutlineAmbienti stm;
    std::vector<std::size_t> a;
    for (int i = 1; i <= 9; ++i)
        a.push_back(Riga(stm, Ambiente("0" + std::to_string(i), "LOCALE " + std::to_string(i),
                                       100.0 * i, 18.0 + i)));
    OutlineCollettori ct;
    s.RiempiOutlineCT(&ct, &stm);
    ASSERT_EQ(ct.NumeroLinee(), 6u);
    EXPECT_EQ(ct[1].Testo, "A1");
    EXPECT_EQ(ct[2].Testo, "......");
    EXPECT_EQ(ct[2].Livello, 2u);
    // C1: "A1" with two rooms, "A2" with one.
    AgganciaAmbiente(ct, 1, a[0]);
    AgganciaAmbiente(ct, 1, a[1]);
    AgganciaAmbiente(ct, AggiungiAnello(ct, 0), a[2]);
    // C2: a ring of six rooms and a free branch line, and an eighth line whose room finds
    // no branch.
    const std::size_t anello = LineaC(ct, 2) + 1;
    for (std::size_t i = 3; i < 9; ++i) AgganciaAmbiente(ct, anello, a[i]);
    const NodoSchema* nodo = ct[anello].Dati->Nodo;
    ct.AggiungiFiglio(anello, "......",
                      NuovoDatoOutlineCT(nodo, 2, DatoOutlineCT::LineaDerivazione, 2, 7));
    auto ottava = NuovoDatoOutlineCT(nodo, 2, DatoOutlineCT::LineaDerivazione, 2, 8);
    ottava->Link = static_cast<std::int32_t>(Riga(stm, Ambiente("10", "DISPENSA", 50.0)));
    ct.AggiungiFiglio(anello, "......", std::move(ottava));
    ASSERT_EQ(s.CostruisciImpianto(&ct, &stm, false), 0);

    const TC_ColAnello k1 = ColAnello_(*s.Nodi[1]->Componenti[0]);
    ASSERT_EQ(k1.Anelli.size(), 2u);
    ASSERT_EQ(k1.Derivazioni[0].size(), 2u);
    ASSERT_EQ(k1.Derivazioni[1].size(), 1u);
    EXPECT_EQ(k1.Derivazioni[0][0].Descrizione, "LOCALE 1");
    EXPECT_EQ(k1.Derivazioni[0][1].Etichetta, "02");
    EXPECT_EQ(k1.Derivazioni[0][1].Potenza, 200.0);
    EXPECT_EQ(k1.Derivazioni[0][1].TemperaturaAmbiente, 20.0);
    EXPECT_EQ(k1.Derivazioni[1][0].Descrizione, "LOCALE 3");
    EXPECT_EQ(k1.DatiColAnello.NumeroImpianto, 1);

    const TC_ColAnello k2 = ColAnello_(*s.Nodi[1]->Componenti[1]);
    ASSERT_EQ(k2.Anelli.size(), 1u);
    ASSERT_EQ(k2.Derivazioni[0].size(), 7u);
    EXPECT_EQ(k2.Derivazioni[0][5].Descrizione, "LOCALE 9");
    EXPECT_EQ(PrendiAvvisi(),
              (std::vector<std::string>{
                  TC_ColAnello::MessaggioLimiteDerivazioni(),
                  "Alcuni ambienti non hanno trovato posto nell'impianto:\rC2: ambiente 10 "
                  "DISPENSA non collocato: l'anello 1 ha già 7 derivazioni"}));
}

TEST_F(CostruisciAnelli, WithoutOutlineEachManifoldHasOneRingOfOneBranch) {
    TC_SCHEMA s;
    UnPiano(s, 2);
    ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    for (const auto& c : s.Nodi[1]->Componenti) {
        const TC_ColAnello k = ColAnello_(*c);
        ASSERT_EQ(k.Anelli.size(), 1u);
        EXPECT_EQ(k.Derivazioni[0].size(), 1u);
    }
    EXPECT_EQ(Record(".COA", TC_ColAnello::DimensioneRecord), 2u);
    EXPECT_EQ(Record(".DEA", DerivazioneAnello::Size), 2u);
    // Rebuilding refreshes the ring manifolds in place.
    ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    EXPECT_EQ(Record(".COA", TC_ColAnello::DimensioneRecord), 2u);
    EXPECT_EQ(Record(".DEA", DerivazioneAnello::Size), 2u);
}
