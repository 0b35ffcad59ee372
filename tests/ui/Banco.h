#pragma once
// The bench the window tests run on: a temporary working tree with the shipped schematic and
// symbol libraries, a manual clock, scripted message boxes and dialogs, recorded help, and the
// frame window started on it under the offscreen platform. Every box and dialog a test does
// not script fails it.

#include "support_qt/Failures.h"

#include "model/AlberoLavoro.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Schema.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/qt/DialogRunner.h"
#include "ui/Form1.h"
#include "ui/FormDlgPartenza.h"
#include "ui/FormElabora.h"
#include "ui/LinkEtichetta.h"
#include "ui/PaintBoxSchema.h"

#include <QApplication>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class Banco {
public:
    // The settings file's section [Varie]; the splash setting Flash among them.
    explicit Banco(const std::string& varie = "Flash=0") {
        // The shipped libraries, archives and pictures.
        for (const char* nome :
             {"Schemi.lbs", "SIMBOLI.LBS", "notetalv.NOT", "notemono.NOT", "CORPISCA.ELE",
              "CORPISCA.PIA", "CORPISCA.VEN", "ALTRIMAT.TU", "ALTRIMAT.IS", "ALTRIMAT.CA",
              "ALTRIMAT.PO", "ALTRIMAT.OP", "ALTRIMAT.VA"})
            albero.ScriviBytes(
                std::string("Archivi/") + nome,
                platform::ReadWholeFile(std::string(TALVO_WORKTREE_DIR) + "Archivi/" + nome));
        for (const auto& f :
             std::filesystem::directory_iterator(std::string(TALVO_WORKTREE_DIR) + "Util"))
            if (f.path().extension() == ".bmp")
                albero.ScriviBytes("Util/" + f.path().filename().string(),
                                   platform::ReadWholeFile(f.path().string()));
        albero.ScriviTvl("[Varie]\r\n" + varie + "\r\n");
    }

    ~Banco() {
        form.reset();
        LiberaOggettiGlobali();
    }

    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    // Starts the model and shows the frame: the splash phase begins.
    void Avvia() {
        CreaOggettiGlobali(albero.Cartella());
        form = std::make_unique<TForm1>();
        form->show();
        QApplication::processEvents();
    }

    // Lets the splash phase run out: four ticks of 3 s.
    void FineSplash() { orologio.Advance(12000); }

    // The start menu, one second after the working window is shown: the script picks a link.
    void RispondiPartenza(const char* link = "OvcURL4") {
        dialoghi.Expect<TFormDlgPartenza>([link](TFormDlgPartenza& dlg) {
            auto* l = dlg.findChild<LinkEtichetta*>(QString::fromUtf8(link));
            ASSERT_NE(l, nullptr) << link;
            QTest::mouseClick(l, Qt::LeftButton);
        });
        orologio.Advance(1000);
    }

    // Start, end of the splash, "Esci" in the start menu: the working window on the unnamed
    // job, every command open.
    void AvviaFinoAlLavoro() {
        Avvia();
        FineSplash();
        RispondiPartenza();
    }

    // Makes the frame the active window, as the user's click would, for keys and focus.
    bool Attiva() {
        form->activateWindow();
        // The platform may already hold the frame's window as focused and report no change.
        QApplication::setActiveWindow(form.get());
        return QTest::qWaitForWindowActive(form.get()) && form->isActiveWindow();
    }

    TForm1& F() { return *form; }
    TFormElabora& E() { return *form->FormElabora; }

    // The unnamed job's files and others of the jobs directory.
    std::string Lavori(const std::string& nome) const { return albero / ("Lavori/" + nome); }
    bool EsisteLavoro(const std::string& nome) const { return albero.Esiste("Lavori/" + nome); }

    // The centre of an element's label box (the first rectangle of its symbol), or of its
    // first line for a pipe run, in the paint box.
    static QPoint Centro(const SimboloLibreria& s) {
        std::size_t k = 0;
        for (std::size_t i = 0; i < s.NumeroElementi; ++i)
            if (s.Elementi[i].Tipo == SimboloLibreria::Rettangolo) {
                k = i;
                break;
            }
        const PuntoSimbolo a = s.PuntiSchermo[s.Elementi[k].Primo - 1u];
        const PuntoSimbolo b = s.PuntiSchermo[s.Elementi[k].Secondo - 1u];
        return {(a.X + b.X) / 2 + Schema->OffsetX, (a.Y + b.Y) / 2 + Schema->OffsetY};
    }

    // The texts of the menus in the frame's bar, visible ones only.
    QStringList MenuVisibili() {
        QStringList testi;
        for (QAction* a : form->menuBar()->actions())
            if (a->isVisible()) testi << a->text();
        return testi;
    }

    AlberoLavoro albero;
    platform::ManualClock orologio;
    platform::ScriptedMessages messaggi{FailTest};
    platform::qt::ScriptedDialogs dialoghi{FailTest};
    platform::RecordingHelp aiuto;
    std::unique_ptr<TForm1> form;
};
