#pragma once
// The overview window ("Veduta aerea"): a small tool window, always on top, that shows the
// whole drawing of the plan surface with a rectangle around the part the surface shows.
// Dragging the rectangle pans the plan surface; a window drawn on the overview zooms it.
// The overview borrows the surface's model; the surface tells the window when it goes, and
// the window lets the model go first.

#include "drawing/Paint3D.h"
#include "drawing/PaintVedutaAerea.h"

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
    // Tools (the buttons' tags).
    static constexpr std::uint8_t StrumentoPan = 2;
    static constexpr std::uint8_t StrumentoFinestra = 4;

    // The plan surface the window drives.
    explicit TFormViewBirds(TPaint3D& superficie, QWidget* parent = nullptr);
    ~TFormViewBirds() override;

    // Shows the model (borrowed: never freed here), fitted to the window.
    void CollegaDisegno(TC_VETTORIALE& modello);
    // Lets the model go; the painter shows no drawing.
    void ScollegaDisegno();
    // The part the plan surface shows, in model coordinates: becomes the rectangle.
    void ImpostaFinestra(double sinistraX, double sopraY, double destraX, double sottoY);
    // The plan surface shows exactly the part under the rectangle.
    void ApplicaPan();
    void btnPanClick(int tag);
    // Every activation after the first fits the overview again and shows the rectangle of the
    // part the plan surface shows.
    void FormActivate();
    void FormClose();

    // Mouse on the painter, in its pixels; the state as sets of Shift, Alt, Ctrl, Left, Middle.
    void MouseGiu(int x, int y, Qt::MouseButtons tasti, Qt::KeyboardModifiers modificatori);
    void MouseMuovi(int x, int y, Qt::MouseButtons tasti, Qt::KeyboardModifiers modificatori);
    void MouseSu(int x, int y);

    // The plan surface; null once it has gone.
    TPaint3D* Superficie() const { return superficie_; }

    TPaintVedutaAerea PaintVedutaAerea1;
    VistaVettoriale* Vista;
    QWidget* Panel1;
    QToolButton* btnPan;
    QToolButton* btnFinestra;
    QToolButton* btnHelp;
    QCheckBox* ckPanTempoReale;

    std::int32_t UltimoX = 0;
    std::int32_t UltimoY = 0;
    std::uint8_t Strumento = StrumentoFinestra;
    bool GiaAttivato = false;
    struct {
        double sinistraX = 0, sopraY = 0, destraX = 0, sottoY = 0;
    } FinestraVista;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // The rectangle's corners in model coordinates, written into the shared model's extents.
    bool EstensioniDa(int x1, int y1, int x2, int y2, TPaintVettoriale::Estensioni& e);

    TPaint3D* superficie_;
};

// The open overview window; null while there is none.
extern QPointer<TFormViewBirds> FormViewBirds;
