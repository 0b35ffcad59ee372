#pragma once
// A painting control's surface kept as recordings: the picture and its kept background are
// lists of drawing operations.

#include "drawing/SuperficieVettoriale.h"

#include "platform/RecordingCanvas.h"

#include <optional>
#include <vector>

class SuperficieRegistrata : public SuperficieVettoriale {
public:
    void Ridimensiona(platform::Size dimensioni) override {
        immagine = platform::RecordingCanvas(dimensioni);
        sfondo.reset();
    }
    // A painting covers the whole picture, unless it starts from the background.
    platform::Canvas& IniziaPittura() override {
        ++pitture;
        if (!daSfondo) immagine.Clear();
        daSfondo = false;
        return immagine;
    }
    void FinePittura() override {}
    void SalvaSfondo() override { sfondo = immagine.Operations(); }
    bool RipristinaSfondo() override {
        if (!sfondo) return false;
        immagine.Clear();
        platform::Replay(*sfondo, immagine);
        daSfondo = true;
        return true;
    }
    void Mostra() override { ++mostrate; }
    void Invalida() override { ++invalidate; }
    void AggiornaSovrapposizioni() override { ++sovrapposizioni; }
    void ImpostaCursore(CursoreVettoriale c) override { cursore = c; }

    const std::vector<platform::Operation>& Operazioni() const { return immagine.Operations(); }

    platform::RecordingCanvas immagine;
    std::optional<std::vector<platform::Operation>> sfondo;
    bool daSfondo = false;
    int pitture = 0;
    int mostrate = 0;
    int invalidate = 0;
    int sovrapposizioni = 0;
    CursoreVettoriale cursore = CursoreVettoriale::Predefinito;
};
