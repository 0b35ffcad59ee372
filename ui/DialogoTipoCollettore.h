#pragma once
// What the two manifold type dialogs share: the type list of the plant kind, the supply
// direction, the copper or brass choice of types A and B and the picture of the type chosen.
// The node dialog adds the data of the node that feeds the manifold.

#include <QDialog>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace platform::qt {
class CampoNumero;
class RadioGroup;
} // namespace platform::qt

class DialogoTipoCollettore : public QDialog {
    Q_OBJECT
public:
    QListWidget* ListBox1;
    platform::qt::RadioGroup* radVA;
    platform::qt::RadioGroup* radRameOttone;
    QWidget* Panel1;
    QLabel* Image1;
    QLabel* lbPanel1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    // The type and supply letters chosen, once confirmed.
    char Tipo() const { return tipo_; }
    char Verso() const { return verso_; }

    // The selected line, -1 with none.
    int Scelta() const;
    // Rebuilds the supply choices for the line selected and shows its picture.
    void AggiornaScelta();
    virtual void MostraFigura();

protected:
    DialogoTipoCollettore(bool anelli, bool nodo, char tipo, char verso, QWidget* parent);
    // The list and the presets of type, supply and copper or brass.
    void RiempiLista();
    virtual void Conferma();

    bool anelli_;
    bool nodo_;
    char tipo_;
    char verso_;
    // Where the dialogs put their own controls, above the buttons.
    QWidget* extra_;
};
