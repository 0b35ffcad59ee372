#pragma once
// "Parziali derivazione": a small tool window that shows the partial results of the branch or
// ring the user is on in a manifold page. It stands inside the frame, beside the table whose
// rows it describes, and stays above the frame only: the dialogs the program opens come above
// it. The program creates, closes and frees it through the functions below; a close by the
// user is remembered, so that moving through the branches does not bring it back until the
// menu item asks for it again.

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;

// The mean water velocity in m/s of a flow in l/h through an inner diameter in mm, as the
// window shows it ("#######.##"); empty for a diameter of 0, where no velocity exists.
std::string TestoVelocitaParziali(double diametro, double portata);

class TFormToolParzialiDerivazione : public QWidget {
    Q_OBJECT
public:
    explicit TFormToolParzialiDerivazione(QWidget* parent = nullptr);
    // Freed with its parent too: the global then forgets it.
    ~TFormToolParzialiDerivazione() override;

    // 1 once the window was closed, by the user or by the program (Chiudi undoes the latter).
    std::uint8_t ChiusaDaUtente = 0;

    QLabel* lbpDpTubo;
    QLabel* lbpDpVal;
    QLabel* lbpDpTot;
    QLabel* lbpDte;
    QLabel* lbpV;

    // Global rectangles of what the window describes (the table) and of the part of the frame
    // it may stand in; set by its owner. Unset, the window stays where it is.
    std::function<QRect()> Descritto;
    std::function<QRect()> Area;

    // Where a window whose frame (title bar included) has the given size stands beside the
    // rectangle it describes within the area: above its right end, else below it, else at the
    // area's bottom; its frame rectangle.
    static QRect PosizioneAccanto(QSize cornice, const QRect& descritto, const QRect& area);
    // The size that shows the title and every value whole.
    QSize DimensioneAdatta() const;
    // Shows the window, placed beside what it describes.
    void Mostra();
    // Places the window beside what it describes.
    void Posiziona();

    // Hides the window without counting it as the user's close; returns the flag.
    std::uint8_t Chiudi();
    // Diameter (mm), flow (l/h), temperature drop (K), total, valve and pipe pressure drops
    // (mm of water column, shown in the job's units); shows the window when hidden.
    void MostraParziali(double diametro, double portata, double salto, double dpTotale,
                        double dpValvola, double dpTubo);
    // No values: the manifold's last calculation stopped before its results.
    void MostraSenzaRisultati();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    QLabel* unita_[3];
};

// The window while it exists, else null.
extern TFormToolParzialiDerivazione* FormToolParzialiDerivazione;

void CreaToolParzialiDerivazione(QWidget* parent);
void DistruggiToolParzialiDerivazione();
// What most commands run first: hides the window when it exists.
void ChiudiToolParzialiDerivazione();
