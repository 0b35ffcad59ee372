#pragma once
// The bill options dialog: before a bill is built ("Genera distinta", mode 0) it asks which
// bill (the global bill or the current plant's), the valve side, the copper fittings, the
// labour row and rate and whether to add the personal list; to revise a bill ("Revisione
// distinta", mode 1) it asks only which bill, with a note that plant changes are not carried
// into a stored bill.

#include "platform/qt/RadioGroup.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;

namespace platform::qt {
class CampoNumero;
}

// What the dialog is given and gives back.
struct ArgomentiDistintaDlg {
    std::uint8_t Modo = 0;            // 0 build a bill, 1 revise one
    std::uint16_t NumeroImpianti = 0; // below 2 the choice of bill is fixed
    // Out: 0 the global bill, 1 the current plant's.
    std::uint16_t Scelta = 1;
    // In and out: the job's bill options.
    std::uint8_t ValvoleLatoCS = 0; // 0 3/8", 1 1/2"
    bool DistintaPersonale = false;
    double PrezzoManodopera = 0.0;
    bool ManodoperaDistinta = false;
    std::uint8_t RaccordiRame = 0;
    std::uint8_t RaccordiPolietilene = 0; // returned as it came
};

class TDistintaDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDistintaDlg(QWidget* parent = nullptr);

    // Lays the dialog out for the mode and presets every control.
    void Prepara(const ArgomentiDistintaDlg& a);
    // The controls' values; the polyethylene fittings as they came.
    void Leggi(ArgomentiDistintaDlg& a) const;

    // The OK button sets Tag 1.
    int Tag = 0;

    platform::qt::RadioGroup* radDistinta;
    platform::qt::RadioGroup* radDnValvoleLatoCS;
    platform::qt::RadioGroup* radRaccordi;
    platform::qt::RadioGroup* RadRaccordiPolietilene;
    QCheckBox* ckManodopera;
    platform::qt::CampoNumero* fldManodopera;
    QLabel* lbManodopera;
    QCheckBox* ckDstPersonale;
    QLabel* Label1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void OKBtnClick();
    QWidget* gruppoManodopera_;
    std::uint8_t modo_ = 0;
};

// Runs the dialog. OK gives true with the choice and the options in `a` and, in mode 0,
// stores the labour rate and flag into the design defaults (written at once). Cancel gives
// false and leaves `a` and the design defaults untouched.
bool EseguiDistintaDlg(ArgomentiDistintaDlg& a, QWidget* parent = nullptr);
