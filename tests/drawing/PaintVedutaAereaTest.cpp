// The overview painter: its rectangle over the picture, and a borrowed model whose screen
// fields stay those of the painter that owns it.

#include "drawing/PaintVedutaAerea.h"

#include "Costruttori.h"
#include "SuperficieRegistrata.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

TEST(PaintVedutaAerea, TheRectangleShowsOnceGivenAndMovesWithItsOffsets) {
    TPaintVedutaAerea p;
    SuperficieRegistrata s;
    p.ImpostaSuperficie(&s);
    RecordingCanvas sopra({100, 100});
    auto rettangoli = [&] {
        sopra.Clear();
        p.DisegnaSovrapposizioni(sopra);
        return sopra.Operations();
    };
    // Nothing given: nothing shown.
    p.DisegnaRettangolo();
    EXPECT_FALSE(p.RettangoloVisibile);
    EXPECT_TRUE(rettangoli().empty());

    p.ImpostaRettangolo(10, 20, 50, 60);
    EXPECT_TRUE(p.RettangoloImpostato);
    EXPECT_FALSE(p.RettangoloVisibile);
    EXPECT_TRUE(rettangoli().empty());
    const int aggiornamenti = s.sovrapposizioni;
    p.DisegnaRettangolo();
    EXPECT_EQ(s.sovrapposizioni, aggiornamenti + 1);
    std::vector<Operation> r = rettangoli();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].kind, OperationKind::Rectangle);
    EXPECT_EQ(r[0].rect, (Rect{10, 20, 50, 60}));
    EXPECT_EQ(r[0].pen, (platform::Pen{clAqua, 3, PenStyle::Solid, PenMode::Not}));
    EXPECT_EQ(r[0].brush.style, BrushStyle::Clear);

    // Given again, it stays where it was shown until it is drawn.
    p.ImpostaRettangolo(0, 0, 30, 30);
    EXPECT_EQ(rettangoli()[0].rect, (Rect{10, 20, 50, 60}));
    p.SpostaRettangolo(5, -3);
    EXPECT_EQ(p.LeggiRettangolo(), (TPaintVedutaAerea::Rettangolo{5, -3, 35, 27}));
    EXPECT_EQ(rettangoli()[0].rect, (Rect{5, -3, 35, 27}));

    p.NascondiRettangolo();
    EXPECT_TRUE(rettangoli().empty());
    // A full painting shows it again.
    p.Paint();
    EXPECT_TRUE(p.RettangoloVisibile);
    EXPECT_EQ(rettangoli().size(), 1u);
}

// A plan surface and an overview of another size painting one model: the overview leaves the
// screen fields that the plan surface's picks read as the plan surface stored them.
TEST(PaintVedutaAerea, ABorrowedModelKeepsTheOwnersScreenFields) {
    TPaintVettoriale piano;
    SuperficieRegistrata sp;
    piano.ImpostaSuperficie(&sp);
    piano.ImpostaDimensioni(600, 400);
    sp.Ridimensiona({600, 400});
    piano.SetMioMetaCaricato(true);
    TC_VETTORIALE& v = piano.Modello();
    TMolecolaRec* terminale = v.AggiungiMolecola(0, NuovaMolecola(40, 30, 101));
    terminale->Ruolo = RuoloMolecola::Terminale;
    TC_VETTORIALE::AggiungiEntita(*terminale,
                                  NuovaEntita(TipoEntita::Rettangolo, {{-5, -5}, {5, 5}}));
    TC_VETTORIALE::AggiungiEntita(*terminale, NuovaEntita(TipoEntita::Cerchio, {{3, 0}, {0, 0}}));
    TMolecolaRec* altro = v.AggiungiMolecola(0, NuovaMolecola(-40, -30));
    TC_VETTORIALE::AggiungiEntita(*altro, NuovaEntita(TipoEntita::Linea, {{0, 0}, {10, 10}}));
    piano.Disegna(TPaintVettoriale::kTuttiLivelli);

    struct Campi {
        std::vector<std::int32_t> valori;
        explicit Campi(TC_VETTORIALE& v) {
            for (TMolecolaRec& m : v.Molecole(0)) {
                valori.push_back(m.XSchermo);
                valori.push_back(m.YSchermo);
                for (TEntitaRec& e : m.Entita)
                    for (TVerticeRec& vr : e.Vertici) {
                        valori.push_back(vr.XSchermo);
                        valori.push_back(vr.YSchermo);
                    }
            }
        }
    };
    const Campi delPiano(v);

    TPaintVedutaAerea veduta;
    SuperficieRegistrata sv;
    veduta.ImpostaSuperficie(&sv);
    veduta.ImpostaDimensioni(150, 100);
    sv.Ridimensiona({150, 100});
    veduta.CollegaModello(v);
    EXPECT_TRUE(veduta.ModelloPrestato());
    veduta.SetMioMetaCaricato(true);
    veduta.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_FALSE(sv.Operazioni().empty());
    EXPECT_NE(veduta.FScalaX, piano.FScalaX);
    EXPECT_EQ(Campi(v).valori, delPiano.valori);

    // The plan surface still picks the terminal where it shows it.
    int x = 0, y = 0;
    piano.ModelloASchermo(terminale->X, terminale->Y, x, y);
    EXPECT_TRUE(piano.SelezionaInPunto(x + 2, y + 2, 0));
    EXPECT_EQ(v.MolecolaSelezionata, terminale);

    // Let go, the overview paints a model of its own and its own fields again.
    veduta.ScollegaModello();
    EXPECT_FALSE(veduta.ModelloPrestato());
    EXPECT_NE(&veduta.Modello(), &v);
}

} // namespace
