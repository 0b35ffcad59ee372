#pragma once
// "Ricalcola lunghezze equivalente ?": before the whole-plant calculation of a job with plan
// drawings, asks whether the equivalent lengths are to be measured on the drawings, which
// kinds of length, and the riser allowance added to each.

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QPushButton;

namespace platform::qt {
class CampoNumero;
}

class TFormDlgRicalcoloLeq : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgRicalcoloLeq(QWidget* parent = nullptr);

    // Presets the check boxes and the fields.
    void MostraValori(const std::array<std::uint8_t, 4>& attivi,
                      const std::array<double, 4>& alzate);
    // Reads them back; false (with a message and the field focused) when a riser is wrong.
    bool LeggiValori(std::array<std::uint8_t, 4>& attivi, std::array<double, 4>& alzate);

    QCheckBox* ckRicalcoloDerivazioni;
    QCheckBox* ckRicalcoloTroncoNodoCT;
    QCheckBox* ckRicalcoloNodoNodo;
    QCheckBox* ckRicalcoloTroncoPrincipale;
    platform::qt::CampoNumero* fldStacco;
    platform::qt::CampoNumero* fldAltreLeqTroncoNodoCT;
    platform::qt::CampoNumero* fldAltreLeqTroncoNodoNodo;
    platform::qt::CampoNumero* fldAltreLeqTroncoPrincipale;
    QPushButton* OKBtn;
    QPushButton* NoBtn;
    QPushButton* HelpBtn;

    // The values read on "&Si".
    std::array<std::uint8_t, 4> Attivi{};
    std::array<double, 4> Alzate{};

private:
    std::array<QCheckBox*, 4> caselle_;
    std::array<platform::qt::CampoNumero*, 4> campi_;
};

// Runs the dialog on the job's choices and risers; true on "&Si" with them read back, false
// otherwise with the arguments unchanged.
bool EseguiRicalcoloLeq(std::array<std::uint8_t, 4>& attivi, std::array<double, 4>& alzate,
                        QWidget* parent = nullptr);
