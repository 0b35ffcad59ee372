#pragma once
// "Rotazione": the tool window that turns the plan editor's selected terminal by a chosen
// angle. It does not block the editor.

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;

class TDlgRotazioneTerminale : public QDialog {
    Q_OBJECT
public:
    // ruota: the editor's rotation of its selected terminal by the angle in degrees (modified
    // flag and undo are the editor's).
    explicit TDlgRotazioneTerminale(std::function<void(int)> ruota, QWidget* parent = nullptr);

    // "Ruota terminale": the combo's text as an integer rotates the terminal; any other text
    // rotates nothing.
    void BtnRotateClick();

    QComboBox* cmbAngoloRotazione;
    QPushButton* BtnRotate;

private:
    std::function<void(int)> ruota_;
};
