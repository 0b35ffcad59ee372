#pragma once
// "Determinazione TARATURA": measures the line picked on an imported drawing and turns the
// user's statement of its real length into drawing units per metre.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
struct TEntitaRec;

namespace platform::qt {
class CampoNumero;
}

class TFormDlgProprietaEntita : public QDialog {
    Q_OBJECT
public:
    static constexpr int ContestoAiuto = 511;
    // The choices of the group "TARATURA", in order.
    enum Scala { Scala11, Scala150, Scala1100, Scala11000, ScalaInput };

    explicit TFormDlgProprietaEntita(const TEntitaRec* entita, QWidget* parent = nullptr);

    // The length of the entity in drawing units: the distance between its first two vertices;
    // a circle's first vertex is its radius, so a circle gives its diameter. 0 without two
    // vertices.
    static double Lunghezza(const TEntitaRec* entita);
    // The metres the length stands for under a fixed scale choice.
    static double Metri(double lunghezza, Scala scala);

    void Scegli(Scala scala);
    double UnitaPerMetro() const { return L / M; }

    QLabel* lbpLungLinea;
    QRadioButton* radScala11;
    QRadioButton* radScala150;
    QRadioButton* radScala1100;
    QRadioButton* radScala11000;
    QRadioButton* radScalaInput;
    platform::qt::CampoNumero* fldMetri;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    double L = 0; // the measured length, drawing units
    double M = 0; // the metres it stands for

private:
    void OKBtnClick();
    Scala Scelta() const;
};

// Runs the dialog on the picked entity. True on OK with the drawing units per metre, always
// above 0: a line of no length or a length in metres of 0 or less is refused in the dialog.
bool EseguiProprietaEntita(const TEntitaRec* entita, double& unitaPerMetro,
                           QWidget* parent = nullptr);
