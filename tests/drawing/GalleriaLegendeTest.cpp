// Every shipped gallery symbol takes the legends of a calculated plant, is turned and mirrored
// with them, and keeps them through the temporary drawing file. A build without the working
// tree (core only) skips these tests.

#include "drawing/CollettoreDisegnoVettoriale.h"
#include "drawing/Vettoriale.h"

#include "model/Vocabolario.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::string Galleria() {
    return ExecutableDirectory() + "../bin/Archivi/GalleriaSimboli.brn";
}

#define RICHIEDI_GALLERIA()                                                                        \
    if (!FileExists(Galleria())) GTEST_SKIP() << "galleria non costruita: " << Galleria()

enum class Tipo { Collettore, Generatore, Tronco };

struct Simbolo {
    int disegno;
    Tipo tipo;
    int derivazioni;
};

// The manifolds by branch count (spider, rake), the generators and the pipe runs.
std::vector<Simbolo> Simboli() {
    std::vector<Simbolo> s = {{48, Tipo::Generatore, 0},
                              {50, Tipo::Generatore, 0},
                              {47, Tipo::Tronco, 0},
                              {51, Tipo::Tronco, 0},
                              {52, Tipo::Collettore, 1}};
    const int ragno[] = {28, 27, 26, 25, 24, 23, 29, 30, 31, 32, 33, 34};
    for (int n = 2; n <= 13; ++n) {
        s.push_back({ragno[n - 2], Tipo::Collettore, n});
        s.push_back({33 + n, Tipo::Collettore, n});
    }
    return s;
}

// The legend data of a manifold as its sizing leaves them, in SI units: branch k serves a room
// of 800 + 50 k W with a temperature drop of 10 K, so its flow is (800 + 50 k) x 0.86 / 10 l/h;
// odd branches are radiators, even ones fan coils (power and size not shown). The manifold
// keeps 12 kPa available (1223.7 mm c.a.).
DatiLegendaCollettore CollettoreCalcolato(int rami) {
    DatiLegendaCollettore d;
    d.NumeroCollettore = 4;
    d.NumeroNodo = 2;
    d.Maschera = MascheraNumero(1) + " " + UnitaPressione(1);
    d.Pressione = 1223.664 / 101.972;
    d.TestoBreve = " 20";
    for (int k = 1; k <= rami; ++k) {
        const double potenza = 800 + 50 * k;
        CircuitoLegendaCollettore c;
        const bool ventil = k % 2 == 0;
        c.CodiceCorpo = ventil ? "V002" : "E001";
        c.NomeCorpo = ventil ? "Ventilconvettore" : "10Radiatore 600";
        c.Potenza = ventil ? -1 : potenza;
        c.Dimensione = ventil ? 0 : static_cast<std::int16_t>(800);
        c.Portata = potenza * 0.86 / 10;
        c.Regolazione = std::to_string(k % 4 + 1);
        c.DiametroTubo = "16x2";
        c.NomeLocale = "Locale " + std::to_string(k);
        c.CodiceLocale = std::to_string(k);
        c.CodiceAttacco = 2;
        d.Portata += c.Portata;
        d.Circuiti.push_back(c);
    }
    return d;
}

// Gives the symbol of the current model its legends; returns how many it made.
std::size_t Legende(TC_VETTORIALE& v, const Simbolo& s) {
    const std::size_t prima = v.Molecole(0).size();
    switch (s.tipo) {
    case Tipo::Collettore:
        v.ImpostaLegendaCollettore(CollettoreCalcolato(s.derivazioni));
        for (int j = 2; j <= s.derivazioni + 1; ++j)
            EXPECT_TRUE(v.AssegnaCircuito(v.Associazioni[0].Voci[j].Terminale, j - 1,
                                          {j % 2, true, true, true, true}));
        EXPECT_TRUE(v.CreaLegendaCollettore());
        EXPECT_TRUE(v.CreaLegendeNodo());
        break;
    case Tipo::Generatore:
        v.ImpostaLegendaGeneratore({"CALD24", 2064, 5.2, 26, 1, {}, true});
        EXPECT_TRUE(v.CreaLegendaCaldaia());
        break;
    case Tipo::Tronco:
        v.DatiLegenda = {1032, 0, "", 0, " 26", "1:2", {}};
        EXPECT_TRUE(v.CreaLegendaTronco());
        break;
    }
    return v.Molecole(0).size() - prima;
}

// Every legend of the layer: code, number and texts.
std::vector<std::string> TestiLegende(const TC_VETTORIALE& v) {
    std::vector<std::string> testi;
    for (const TMolecolaRec& m : v.Molecole(0)) {
        if (m.Codice < 1000 || m.Codice > 1009) continue;
        std::string riga = std::to_string(m.Codice) + "/" + std::to_string(m.Numero) + ":";
        for (const TEntitaRec& e : m.Entita)
            if (e.Tipo == TipoEntita::TestoFont) riga += " [" + e.Testo + "]";
        testi.push_back(riga);
    }
    return testi;
}

std::vector<double> Posizioni(const TC_VETTORIALE& v) {
    std::vector<double> p;
    for (const TMolecolaRec& m : v.Molecole(0)) {
        p.insert(p.end(), {m.X, m.Y});
        for (const TEntitaRec& e : m.Entita) {
            p.insert(p.end(), {e.X, e.Y});
            for (const TVerticeRec& x : e.Vertici) p.insert(p.end(), {x.X, x.Y});
        }
    }
    return p;
}

// The distance of each branch's legends from its terminal: a turn or a mirror keeps it.
std::vector<double> DistanzeLegende(const TC_VETTORIALE& v) {
    std::vector<double> d;
    for (const TAssociazioneRec& voce : v.Associazioni[0].Voci)
        for (const TMolecolaRec* l : {voce.LegendaTerminale, voce.LegendaTubo,
                                      voce.EtichettaNomeLocale, voce.EtichettaCodiceLocale})
            if (l && voce.Terminale)
                d.push_back(std::hypot(l->X - voce.Terminale->X, l->Y - voce.Terminale->Y));
    return d;
}

std::vector<double> PosizioniLegende(const TC_VETTORIALE& v) {
    std::vector<double> p;
    for (const TMolecolaRec& m : v.Molecole(0))
        if (m.Ruolo == RuoloMolecola::Legenda) p.insert(p.end(), {m.X, m.Y});
    return p;
}

} // namespace

TEST(GalleriaLegende, EverySymbolCarriesItsLegendsThroughTurnsMirrorsAndTheTemporaryFile) {
    RICHIEDI_GALLERIA();
    TempDir dir;
    for (const Simbolo& s : Simboli()) {
        SCOPED_TRACE(s.disegno);
        TC_VETTORIALE v;
        v.NomeFileTemp = dir / "layer.tmp";
        ASSERT_EQ(v.ApriArchivio(Galleria()), 0);
        v.CaricaDisegno(s.disegno);
        const int circuiti = s.derivazioni + 1;
        v.ImpostaCircuiti(circuiti, 100, 114);
        v.AssociaDerivazioni(circuiti, 0);
        v.Associazioni[0].ScostamentoPernoX = 2;
        v.Associazioni[0].ScostamentoPernoY = -1;

        const std::size_t attese = s.tipo == Tipo::Collettore   ? 4 * s.derivazioni + 3
                                   : s.tipo == Tipo::Generatore ? 2
                                                                : 1;
        ASSERT_EQ(Legende(v, s), attese);
        const std::vector<std::string> testi = TestiLegende(v);
        const std::vector<double> posizioni = Posizioni(v);
        const std::vector<double> distanze = DistanzeLegende(v);

        // Turned and mirrored, the legends keep their texts, and their place by their terminals
        // unless they were asked to stay; four quarter turns and two mirrors give everything
        // back.
        auto controlla = [&](const char* passo, const std::vector<double>& attese) {
            SCOPED_TRACE(passo);
            const std::vector<double> ora = DistanzeLegende(v);
            ASSERT_EQ(ora.size(), attese.size());
            for (std::size_t i = 0; i < ora.size(); ++i) EXPECT_NEAR(ora[i], attese[i], 1e-9);
            EXPECT_EQ(TestiLegende(v), testi);
        };
        auto ritorno = [&](const char* passo) {
            SCOPED_TRACE(passo);
            const std::vector<double> ora = Posizioni(v);
            ASSERT_EQ(ora.size(), posizioni.size());
            for (std::size_t i = 0; i < ora.size(); ++i) EXPECT_NEAR(ora[i], posizioni[i], 1e-9);
        };
        for (int i = 0; i < 4; ++i) {
            v.RuotaMolecole(true, false, 90);
            controlla("rotazione", distanze);
        }
        ritorno("quattro rotazioni");
        for (int i = 0; i < 4; ++i) {
            const std::vector<double> prima = PosizioniLegende(v);
            v.RuotaMolecole(true, true, 90);
            EXPECT_EQ(PosizioniLegende(v), prima);
        }
        ritorno("quattro rotazioni con le legende ferme");
        for (int asse : {1, 2}) {
            for (int i = 0; i < 2; ++i) {
                v.SpecchiaSchema(asse, true);
                controlla("specchio", distanze);
            }
            ritorno("due specchi");
        }

        // Written, moved as a paste moves it, and read back: the legends are found again by
        // code and number and the refresh gives the same texts.
        v.SalvaDisegnoTemp(0);
        CollettoreDisegnoVettoriale().SpostaOggetti(v.NomeFileTemp, Galleria(), 20, 20);
        TBloccoAssegnazioni blocco;
        for (int j = 1; j <= 14; ++j)
            blocco.Coppie[j].Circuito = v.Associazioni[0].Voci[j].NumeroCircuito;
        TC_VETTORIALE r;
        r.NomeFileTemp = v.NomeFileTemp;
        r.RicaricaDisegnoTemp(0);
        ASSERT_EQ(r.Molecole(0).size(), v.Molecole(0).size());
        EXPECT_EQ(r.Molecole(0).front().X, v.Molecole(0).front().X + 20);
        r.ImpostaCircuiti(circuiti, 100, 114);
        r.AssociaDerivazioni(circuiti, 0);
        r.DatiCircuiti = v.DatiCircuiti;
        r.DatiLegenda = v.DatiLegenda;
        r.Associazioni[0].NumeroElemento = v.Associazioni[0].NumeroElemento;
        const int modo = s.tipo == Tipo::Collettore   ? TC_VETTORIALE::kSchemaCollettore
                         : s.tipo == Tipo::Generatore ? TC_VETTORIALE::kSchemaGeneratore
                                                      : TC_VETTORIALE::kSchemaTronco;
        r.AssociaSchema(modo, blocco, true);
        EXPECT_EQ(TestiLegende(r), testi);
        for (int j = 2; j <= circuiti; ++j) {
            const TAssociazioneRec& voce = r.Associazioni[0].Voci[j];
            EXPECT_NE(voce.LegendaTerminale, nullptr) << j;
            EXPECT_NE(voce.LegendaTubo, nullptr) << j;
            EXPECT_NE(voce.EtichettaNomeLocale, nullptr) << j;
            EXPECT_NE(voce.EtichettaCodiceLocale, nullptr) << j;
        }
        if (s.tipo != Tipo::Tronco) {
            EXPECT_NE(r.Associazioni[0].LegendaPrincipale, nullptr);
        }
    }
}

TEST(GalleriaLegende, TheSheetBaseTakesTheFrame) {
    RICHIEDI_GALLERIA();
    TC_VETTORIALE v;
    ASSERT_EQ(v.ApriArchivio(Galleria()), 0);
    v.CaricaDisegno(1);
    ASSERT_TRUE(v.CreaCorniceTavola(3));
    EXPECT_EQ(v.Molecole(0).front().Entita.back().Testo, "TAVOLA 02");
    EXPECT_FALSE(v.CalcolaEstensioni(0, 0));
    EXPECT_EQ(v.Estensioni.Larghezza, 520);
}
