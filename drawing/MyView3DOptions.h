#pragma once
// The settings of the 3D picture of a drawing: the projection (oblique or rotated by three
// angles), its perspective and depth, and the offsets of the picture on the screen.

#include <cstdint>
#include <functional>

class TPaint3D;

class TMyView3DOptions {
public:
    explicit TMyView3DOptions(TPaint3D* proprietario = nullptr) : Proprietario(proprietario) {}

    std::int32_t ElevazioneVista = 345; // angle b, degrees
    std::int32_t ScostamentoX = 0;      // pixels
    bool Obliqua = false;
    std::int32_t AngoloObliquo = 45;    // degrees
    std::int32_t Prospettiva = 0;       // 0: none
    std::int32_t RotazioneVista = 345;  // angle a, degrees
    std::int32_t InclinazioneVista = 0; // angle c, degrees
    std::int32_t ScostamentoY = 0;      // pixels
    bool AttivaVista = true;
    // Called with the new depth before it changes.
    std::function<void(std::int32_t)> OnCambiaProfondita;
    TPaint3D* Proprietario = nullptr;

    std::int32_t Profondita() const { return profondita_; }
    // The depth (zoom) percentage.
    void SetProfondita(std::int32_t valore) {
        if (valore == profondita_) return;
        if (OnCambiaProfondita) OnCambiaProfondita(valore);
        profondita_ = valore;
        Cambiato();
    }
    // Change notification; nothing listens to it.
    void Cambiato() {}

private:
    std::int32_t profondita_ = 100;
};
