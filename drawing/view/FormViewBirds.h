#pragma once
// The overview window ("Veduta aerea"): a small tool window of the plan window's, under any
// dialog, that shows the whole drawing of the plan surface with a rectangle around the part
// the surface shows. Dragging the rectangle pans the plan surface; a window drawn on the overview
// zooms it. The overview borrows the surface's model; the surface tells the window when it goes,
// and the window lets the model go first.

#include "drawing/Paint3D.h"
#include "drawing/PaintVedutaAerea.h"
#include "drawing/VedutaAerea.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QToolButton;
class VistaVettoriale;

class TFormViewBirds : public QWidget {
    Q_OBJECT
public:
    static constexpr int ContestoAiuto = 523;
    static constexpr std::uint8_t StrumentoPan = VedutaAerea::StrumentoPan;
    static constexpr std::uint8_t StrumentoFinestra = VedutaAerea::StrumentoFinestra;

    // The plan surface the window drives.
    explicit TFormViewBirds(TPaint3D& superficie, QWidget* parent = nullptr);
    ~TFormViewBirds() override;

    // Shows the model (borrowed: never freed here), fitted to the window.
    void CollegaDisegno(TC_VETTORIALE& modello);
    // Lets the model go; the painter shows no drawing.
    void ScollegaDisegno() { Logica.ScollegaDisegno(); }
    // The part the plan surface shows, in model coordinates: becomes the rectangle.
    void ImpostaFinestra(double sinistraX, double sopraY, double destraX, double sottoY) {
        Logica.ImpostaFinestra(sinistraX, sopraY, destraX, sottoY);
    }
    void ApplicaPan() { Logica.ApplicaPan(); }
    void btnPanClick(int tag);
    void FormActivate() { Logica.Attivazione(); }
    void FormClose() { Logica.ScollegaDisegno(); }

    // The plan surface; null once it has gone.
    TPaint3D* Superficie() const { return Logica.Superficie(); }

    TPaintVedutaAerea PaintVedutaAerea1;
    VedutaAerea Logica;
    VistaVettoriale* Vista;
    QWidget* Panel1;
    QToolButton* btnPan;
    QToolButton* btnFinestra;
    QToolButton* btnHelp;
    QCheckBox* ckPanTempoReale;

protected:
    // The mouse on the painter.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
};

// The open overview window; null while there is none.
extern QPointer<TFormViewBirds> FormViewBirds;
