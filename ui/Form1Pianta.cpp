// The frame's plan editor: opening it, its status-bar panels and its leaving.

#include "ui/Form1.h"

#include "model/Globali.h"
#include "plan/forms/FormDraw3D2D.h"
#include "ui/DlgSeletImpianto.h"
#include "ui/FormElabora.h"
#include "ui/FormToolParzialiDerivazione.h"

#include <QMdiSubWindow>
#include <QMenu>

void TForm1::ApriDisegno2D() {
    ChiudiToolParzialiDerivazione();
    if (Disegno2DAperto) return;
    PanelToolBar->hide();
    BaseDati1->menuAction()->setVisible(false);
    PanelBottom->ImpostaTestoSemplice(false);
    PanelBottom->ImpostaPannelli(PannelliPianta());
    auto* editor = new TFormDraw3D2D(*this);
    FormDraw3D2D = editor;
    Modo = ModoAnteprima;
    Disegno2DAperto = true;
    // The callback keeps a bare pointer to the editor, so Disegno2DChiuso clears it before the
    // editor's window is scheduled for deletion.
    ComandoPannello = [editor](int pannello, int passo) {
        return editor->ComandoPannello(pannello, passo);
    };
    editor->AggiornaBarraStato();
    MostraFiglio(editor);
    editor->setFocus();
    AggiornaMenu();
}

void TForm1::ScriviBarraStato(const std::vector<QString>& testi) {
    // The shorter list sets the count: surplus texts are dropped, and panels without a text are
    // left untouched. Panels are numbered from 1, so three texts on five panels fill panels 1 to
    // 3.
    const int n = std::min<int>(static_cast<int>(testi.size()),
                                static_cast<int>(PanelBottom->Pannelli().size()));
    for (int i = 0; i < n; ++i)
        PanelBottom->ImpostaTestoPannello(i + 1, testi[static_cast<std::size_t>(i)]);
}

void TForm1::Disegno2DChiuso() {
    QWidget* editor = FormDraw3D2D;
    ComandoPannello = nullptr;
    PanelBottom->ImpostaTestoSemplice(true);
    FiglioChiuso(Disegno2DAperto, true);
    // deleteLater keeps the window alive until control returns to the event loop, so a call still
    // running inside the editor can finish.
    if (editor)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(editor->parentWidget())) sub->deleteLater();
    FormDraw3D2D = nullptr;
    RicaricaSchema();
    AggiornaMenu();
}

std::optional<std::uint16_t> TForm1::ScegliImpianto() {
    // The dialog works on a local copy, so neither a choice nor a cancel writes ImpiantoCorrente
    // here.
    std::uint16_t impianto = ImpiantoCorrente;
    std::uint16_t destinazione = 0;
    if (!EseguiSeletImpianto(0, impianto, destinazione, this)) return std::nullopt;
    return impianto;
}
