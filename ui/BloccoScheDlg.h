#pragma once
// "Crea Blocco": the schematic editor's dialog that inserts a whole block of risers and
// manifolds at the current node, with a preview of the block built in a schematic of its own.
// The values start from the settings and, confirmed, go back into them for the rest of the
// run (they are not written to the settings file).

#include "platform/qt/DialogoDati.h"

#include <QImage>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QToolButton;
class QWidget;
class TC_SCHEMA;

// The six values of a block, in the dialog's order.
struct ValoriBlocco {
    int Colonne = 2;
    std::uint8_t Lato = 0;
    int Righe = 6;
    std::uint8_t Aggancio = 1;
    std::uint8_t Inizio = 1;
    std::uint8_t Verso = 1;
};

class TBloccoScheDlg : public platform::qt::DialogoDati {
    Q_OBJECT
public:
    explicit TBloccoScheDlg(QWidget* parent = nullptr);
    ~TBloccoScheDlg() override;

    // 0 created, 3 preset (previews allowed), 1 confirmed.
    int Tag = 0;
    // The preview follows every change (the setting); otherwise only btnAnteprima redraws.
    bool AnteprimaIstantanea = true;
    // The values the last preview was built from.
    ValoriBlocco Valori;
    // Previews drawn so far.
    int Anteprime = 0;

    QSpinBox* fldColonne;
    QSpinBox* fldRighe;
    QComboBox* cmbVerso;
    QComboBox* cmbLato;
    QComboBox* cmbAggancio;
    QCheckBox* ckPartenza;
    QToolButton* SpeedButton1; // OK
    QToolButton* SpeedButton2; // cancel
    QToolButton* btnAiuto;
    QToolButton* btnAnteprima;
    QWidget* PaintAnteprima;

    // The preview schematic: an empty schematic with the block inserted at its root.
    TC_SCHEMA& SchemaAnteprima() { return *anteprima_; }
    const QImage& Immagine() const { return bitmap_; }

    void Preimposta(const ValoriBlocco& v);
    ValoriBlocco LeggiControlli() const;
    void AnteprimaBlocco();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void CambioCampo();

    std::unique_ptr<TC_SCHEMA> anteprima_;
    QImage bitmap_;
    bool primaAnteprima_ = true;
};

// Runs the dialog with the block values of the settings (out of range: the defaults); enter
// mode 1 takes Enter as Tab, 0 lets the dialog keys have it first. Confirmed: the values
// come back and are kept in the settings, and the result is true.
bool EseguiBloccoSchema(bool invio, ValoriBlocco& valori, QWidget* parent = nullptr);
