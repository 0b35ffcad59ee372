#pragma once
// A started program with a named job for the print windows: scripted boxes and dialogs, a
// stand-in body for the bill kind, and helpers for the windows' controls.

#include "support_qt/Failures.h"

#include "materials/Distinta.h"
#include "model/AlberoLavoro.h"
#include "model/ConfigurLpt.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/Report.h"
#include "platform/qt/DialogRunner.h"
#include "reports/ScrittoriStampa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

class MenuProva : public ::testing::Test {
protected:
    void SetUp() override {
        albero.ScriviTvl("[Varie]\r\nDefault=1\r\n");
        CreaOggettiGlobali(albero.Cartella());
        Edificio->NomeProgetto = "CASA";
        Edificio->EstensioneProgetto = ".TVL";
        Edificio->AssegnaFileLavoro();
        Edificio->Nuovo();
        Edificio->DatiEdificio.ContaImpianti = 1;
        ImpiantoCorrente = 1;
        // The bills exist (empty), so that none is built.
        for (const char* f : {"Lavori/CASA.000", "Lavori/CASA.001"}) albero.ScriviTesto(f, "");
        Scrittori() = {};
    }
    void TearDown() override {
        Scrittori() = {};
        LiberaOggettiGlobali();
        ImpiantoCorrente = 0;
    }

    // A body of the bill kind that writes a titled page.
    static void CorpoDiProva() {
        Scrittori().Distinta = [](platform::Report& r, T_DISTINTA&, bool) {
            r.SetFont({});
            r.GotoXY(r.SectionLeft() + 100, r.SectionTop() + 400);
            r.PrintLn("Distinta di prova");
            r.NewPage();
            r.GotoXY(r.SectionLeft() + 100, r.SectionTop() + 400);
            r.PrintLn("Seconda pagina");
        };
    }

    template <typename W> static W* Figlio(QWidget& w, const char* nome) {
        W* f = w.findChild<W*>(QString::fromUtf8(nome));
        EXPECT_NE(f, nullptr) << nome;
        return f;
    }
    static void Premi(QWidget& w, const char* bottone) {
        if (auto* b = Figlio<QAbstractButton>(w, bottone)) b->click();
    }

    AlberoLavoro albero;
    platform::ScriptedMessages messaggi{FailTest};
    platform::qt::ScriptedDialogs dialoghi{FailTest};
    platform::RecordingHelp aiuto;
};
