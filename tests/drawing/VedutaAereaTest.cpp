// The overview's rules without a screen: which mouse states pan, which draw a window, and the
// plan surface going before the overview.

#include "drawing/VedutaAerea.h"

#include "Costruttori.h"
#include "SuperficieRegistrata.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Members are destroyed in reverse order, so logica, declared last, goes before the view and the
// plan that it was built on. The plan sits behind a pointer so that a test can destroy it early.
struct Banco {
    std::unique_ptr<TPaint3D> piano = std::make_unique<TPaint3D>();
    SuperficieRegistrata sp;
    TPaintVedutaAerea veduta;
    SuperficieRegistrata sv;
    std::unique_ptr<VedutaAerea> logica;

    Banco() {
        piano->ImpostaSuperficie(&sp);
        piano->ImpostaDimensioni(400, 300);
        sp.Ridimensiona({400, 300});
        TC_VETTORIALE& v = piano->Modello();
        TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(0, 0));
        TC_VETTORIALE::AggiungiEntita(*m, NuovaEntita(TipoEntita::Linea, {{-100, -80}, {100, 80}}));
        piano->SetMioMetaCaricato(true);
        // The plan is loaded and drawn before the logic is built and tied to the model, so each
        // test starts from a plan that already holds a picture.
        piano->Disegna(TPaintVettoriale::kTuttiLivelli);
        veduta.ImpostaSuperficie(&sv);
        veduta.ImpostaDimensioni(200, 150);
        logica = std::make_unique<VedutaAerea>(veduta, *piano);
        logica->CollegaDisegno(v);
        // The visible window is half the line's extent each way, centred on it, which leaves room
        // for the rectangle to move in any direction.
        logica->ImpostaFinestra(-50, -40, 50, 40);
    }
};

TEST(VedutaAerea, MouseStatesThatPanAndThatDrawAWindow) {
    using V = VedutaAerea;
    struct Caso {
        const char* nome;
        std::uint8_t strumento;
        unsigned giu;   // state at the press
        unsigned muovi; // state while moving
        bool pan;       // the rectangle follows
        bool finestra;  // a window zoom is under way
    };
    const Caso casi[] = {
        {"pan tool, left", V::StrumentoPan, V::Sinistro, V::Sinistro, true, false},
        {"pan tool, middle", V::StrumentoPan, V::Centrale, V::Centrale, true, false},
        {"pan tool, ctrl left", V::StrumentoPan, V::Ctrl | V::Sinistro, V::Ctrl | V::Sinistro, true,
         false},
        {"pan tool, shift left: no rule", V::StrumentoPan, V::Shift | V::Sinistro,
         V::Shift | V::Sinistro, false, false},
        {"pan tool, shift alt left: a window", V::StrumentoPan, V::Shift | V::Alt | V::Sinistro,
         V::Shift | V::Alt | V::Sinistro, false, true},
        {"window tool, left: a window", V::StrumentoFinestra, V::Sinistro, V::Sinistro, false,
         true},
        {"window tool, middle: a window, no pan", V::StrumentoFinestra, V::Centrale, V::Centrale,
         false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new bench for each case keeps a pan or an open window zoom from leaking into the next
        // one.
        Banco b;
        b.logica->Strumento = c.strumento;
        // The start position is read before the press, because the checks compare shifts and not
        // absolute positions.
        const TPaintVedutaAerea::Rettangolo r0 = b.veduta.LeggiRettangolo();
        b.logica->MouseGiu(100, 70, c.giu);
        b.logica->MouseMuovi(110, 75, c.muovi);
        const TPaintVedutaAerea::Rettangolo r = b.veduta.LeggiRettangolo();
        // The mouse goes from (100, 70) to (110, 75), so a pan shifts the corner by exactly 10 and
        // 5 pixels, and any other case leaves it where it was.
        EXPECT_EQ(r.x1 - r0.x1, c.pan ? 10 : 0);
        EXPECT_EQ(r.y1 - r0.y1, c.pan ? 5 : 0);
        EXPECT_EQ(b.veduta.FZoomFinestra, c.finestra);
        EXPECT_EQ(b.veduta.FSecondoAngolo, c.finestra);
    }
}

TEST(VedutaAerea, TheSurfaceGoingFirstLetsTheModelGo) {
    Banco b;
    ASSERT_TRUE(b.veduta.ModelloPrestato());
    // The view borrows the plan's model, so destroying the plan must end the loan at once, or the
    // view would keep a dangling pointer.
    b.piano.reset();
    EXPECT_EQ(b.logica->Superficie(), nullptr);
    EXPECT_FALSE(b.veduta.ModelloPrestato());
    EXPECT_FALSE(b.veduta.MioMetaCaricato());
    // Nothing to drive any more.
    b.logica->MouseGiu(10, 10, VedutaAerea::Sinistro);
    b.logica->MouseSu();
    b.logica->ApplicaPan();
    // The overview going first takes its notice away from the surface.
    Banco c;
    // With the logic gone first, the loan has ended too, and the later destruction of the plan
    // must not call back into the dead object.
    c.logica.reset();
    EXPECT_FALSE(c.veduta.ModelloPrestato());
    c.piano.reset();
}

} // namespace
