#pragma once
// "Opzioni 3D": the tool window with the rotation and elevation of the plan editor's 3D view.
// Every change is stored in the plan options of the design defaults (written to TALVO.CFG by
// the next OK in "OPZIONI") and applied to the editor's view at once.

#include <QDialog>

#include <functional>

class QPushButton;
class QSpinBox;
struct OpzioniPianta;

class TFormOpzioni3D : public QDialog {
    Q_OBJECT
public:
    // applica: the editor's view set from the options (rotation, perspective = the third
    // value, elevation, third angle = the fourth value, painter flag), repainted, its labels
    // refreshed.
    TFormOpzioni3D(OpzioniPianta& opzioni, std::function<void(const OpzioniPianta&)> applica,
                   QWidget* parent = nullptr);

    void fldRotazioneChange();
    void btnDefaultClick();

    QSpinBox* fldRotazione;
    QSpinBox* fldElevazione;
    QPushButton* btnDefault;

private:
    void MostraValori();

    OpzioniPianta& opzioni_;
    std::function<void(const OpzioniPianta&)> applica_;
};
