// The frame's splash phase, the end of it that makes the start job and the working window,
// the about box and the farewell.

#include "materials/forms/FormCorpiCS.h"
#include "ui/Form1.h"

#include "model/Avvisi.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Schema.h"
#include "model/TrasferimentoLavoro.h"
#include "platform/Clock.h"
#include "platform/Command.h"
#include "platform/Files.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/Massimizzata.h"
#include "ui/FormElabora.h"
#include "ui/FormFlashEs.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// The phase ends at the fourth tick of the frame's 3 s timer.
constexpr int kTickFine = 4;
// A press of the start button ends the phase at once when it is not the first thing that
// happens: the count jumps past the last tick.
constexpr int kTickSalto = 50;
constexpr int kMsInformazioni = 30000;
constexpr int kMsCongedo = 2000;

std::uint8_t Flash() {
    return DriveTvl ? DriveTvl->Flash : 1;
}

} // namespace

bool TForm1::FaseSplash() const {
    return !btnPartenza->isHidden();
}

void TForm1::panelEsResize() {
    // Shown once, when the frame first gets its size; a click only closes it after the phase.
    if (!FaseSplash() || splashMostrato_ || !FormFlashEs || !isVisible()) return;
    splashMostrato_ = true;
    FormFlashEs->Centra();
    FormFlashEs->show();
}

void TForm1::keyPressEvent(QKeyEvent* evento) {
    if (FaseSplash() && (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)) {
        btnPartenza->click();
        return;
    }
    QMainWindow::keyPressEvent(evento);
}

void TForm1::btnPartenzaClick() {
    if (!FaseSplash()) return;
    ++ContaTick;
    if (ContaTick > 1) {
        ContaTick = kTickSalto;
        Timer1Timer();
    }
}

void TForm1::Timer1Timer() {
    ++ContaTick;
    if (ContaTick < kTickFine) return;
    FineSplash();
}

void TForm1::FineSplash() {
    timer1_->Stop();
    btnPartenza->hide();
    // A sizeable window with system menu, minimise and maximise icons.
    platform::qt::MassimizzaAllaRiesposizione(*this);
    setWindowFlags(Qt::Window);
    panelEs->hide();
    PanelBottom->show();
    menuBar()->show();
    for (QMenu* m : {File1, BaseDati1, Aiuto}) m->menuAction()->setVisible(true);
    // The restored place is the frame's, title bar included (move, not setGeometry, which
    // places the client and may leave the window manager's title bar above the screen), and
    // its size leaves room for that bar.
    if (QScreen* schermo = QGuiApplication::primaryScreen()) {
        const QRect area = schermo->availableGeometry();
        resize(area.width(), std::max(area.height() - 40, 100));
        move(area.topLeft());
    }
    showMaximized();
    FormResize();
    if (PrimoAvvio) {
        PrimoAvvio = false;
        // A start job that cannot be made is reported; the working window still opens.
        platform::RunCommand([this] {
            // A save that an earlier run left half done is completed or rolled back first,
            // so the unnamed job found next is whole.
            for (const std::string& m : RecuperaTrasferimenti(DriveTvl->DIR_LAVORI)) Avvisa(m);
            // What writes killed in an earlier run left beside the program's other files
            // (the jobs folder's go with its recovery).
            for (const std::string& cartella :
                 {DriveTvl->DIR_UTIL, DriveTvl->DIR_ARCHIVI, platform::ExecutableDirectory()})
                platform::RemoveStaleTemporaries(cartella);
            CreaProgetto(SchemaIniziale, {}, {}, TC_Edificio::ModoSenzaNome);
        });
    }
    if (ElaboraCreata) return;
    ElaboraCreata = true;
    CreaElabora();
}

void TForm1::CreaElabora() {
    FormElabora = new TFormElabora(*this);
    FormElabora->Tag = TagElabora;
    // Boiler, pump and emitter picks run in the archive window.
    FormElabora->ImpostaSceltaArchivio([this](int codice, const std::string& iniziale) {
        return ScegliDaArchivio(static_cast<std::int16_t>(codice), iniziale, this);
    });
    Modo = ModoElabora;
    PanelToolBar->hide();
    MostraFiglio(FormElabora);
    FormElabora->DisegnaSchema();
    if (Schema) Schema->SelezionaInizio();
    FormElabora->ForzaAggiornamento = true;
    FormElabora->MostraVideata(false);
    AggiornaTitolo();
    AggiornaMenu();
    FormElabora->show();
    // The start menu follows once the window is up, whatever gets the focus.
    FormElabora->AvviaPartenza();
}

void TForm1::Informazioni1Click() {
    const std::uint8_t flash = Flash();
    if (flash == 2) FormFlashEs = std::make_unique<TFormFlashEs>(this);
    if (!FormFlashEs || FormFlashEs->isVisible()) return;
    FormFlashEs->RendiNormale();
    FormFlashEs->Timer1().Start(kMsInformazioni);
    platform::qt::RunDialog(*FormFlashEs);
    if (flash == 2) FormFlashEs.reset();
    if (FormElabora) FormElabora->RipristinaFuoco();
}

void TForm1::Congedo() {
    if (FormFlashEs && FormFlashEs->isVisible()) return;
    const std::uint8_t flash = Flash();
    if (flash == 2) FormFlashEs = std::make_unique<TFormFlashEs>(this);
    if (!FormFlashEs) return;
    // The farewell keeps its text for the whole time it is shown.
    FormFlashEs->Timer2().Stop();
    FormFlashEs->Timer1().Start(kMsCongedo);
    FormFlashEs->lbAutori->setText(QStringLiteral("Arrivederci"));
    FormFlashEs->IndiceCrediti = 1;
    platform::qt::RunDialog(*FormFlashEs);
    if (flash == 2) FormFlashEs.reset();
}
