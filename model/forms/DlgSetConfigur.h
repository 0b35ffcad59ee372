#pragma once
// The dialog "Default": edits the design defaults of new jobs, plants and manifolds (plant
// type, flow temperature, design temperature drop, pipe choice index, branch pipe material
// and minimum diameter, supply direction, manifold type) and saves them on OK.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TCONFIGURAZIONI;

namespace platform::qt {
class RadioGroup;
}

class TDlgSetConfigur : public QDialog {
    Q_OBJECT
public:
    // Presets the controls from the record of the defaults.
    explicit TDlgSetConfigur(TCONFIGURAZIONI& configurazioni, QWidget* parent = nullptr);

    // Fills the diameter list for a material index (0 copper, 1 polyethylene, 2 multilayer)
    // and selects its first item.
    void RiempiDiametri(int indiceMateriale);

    QComboBox* cmbTipoImpianto;
    QLineEdit* fldTMandata;
    QLineEdit* fldSaltoTermico;
    QLineEdit* fldIndiceTubi;
    platform::qt::RadioGroup* radM;
    QComboBox* cmbDiametri;
    platform::qt::RadioGroup* radVerso;
    platform::qt::RadioGroup* radCollettori;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void FormCreate();
    void OKBtnClick();
    // Reads a numeric field into valore, which holds the stored value it shows (kept when
    // the user left the field alone); when the value is refused, says so, focuses the field
    // and gives false.
    bool LeggiCampo(QLineEdit* campo, bool (*valido)(double), const std::string& avviso,
                    double& valore);

    TCONFIGURAZIONI& configurazioni_;
};

// Runs the dialog modally on the given defaults; true when the user confirmed (the record is
// then changed and its file rewritten), false when cancelled (nothing changed).
bool EseguiDlgSetConfigur(TCONFIGURAZIONI& configurazioni, QWidget* parent = nullptr);
