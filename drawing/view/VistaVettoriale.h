#pragma once
// The widget that shows a painting control: the off-screen picture is an image painted through
// the QPainter canvas and copied to the widget in its paint event, with the rubber band and
// the cross-hair over it. It follows the widget's size and refits the drawing when resized.
// The fast painting of the control goes to the image in bands, one a core the process may run
// on, painted by workers kept for the life of the widget.
// It has no mouse handling: mouse events go on to the host window, which calls the control's
// operations.

#include "drawing/PaintVettoriale.h"
#include "drawing/SuperficieVettoriale.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

namespace platform::qt {
class PainterPool;
class QtCanvasParallelo;
} // namespace platform::qt

class VistaVettoriale : public QWidget, public SuperficieVettoriale {
    Q_OBJECT
public:
    // The control is not owned; it must outlive the widget.
    explicit VistaVettoriale(TPaintVettoriale& controllo, QWidget* parent = nullptr);
    ~VistaVettoriale() override;

    TPaintVettoriale& Controllo() { return controllo_; }
    // The picture as the last painting left it.
    const QImage& Immagine() const { return immagine_; }
    // The picture with the band and the cross-hair over it, as the widget shows it.
    QImage Schermata() const;
    // The cursor shown for a control cursor.
    static QCursor CursoreQt(CursoreVettoriale cursore);
    // The bands of the fast painting (and its painters, this thread included); between
    // paintings.
    void ImpostaFasce(int fasce);
    int Fasce() const { return fasce_; }

    void Ridimensiona(platform::Size dimensioni) override;
    platform::Canvas& IniziaPittura() override;
    void FinePittura() override;
    void SalvaSfondo() override;
    bool RipristinaSfondo() override;
    bool Trasla(int dx, int dy) override;
    int Registratori() override;
    platform::Canvas* Registratore(int k) override;
    void InParallelo(int n, const std::function<void(int)>& lavoro) override;
    void Accoda(int k) override;
    void Mostra() override;
    void Invalida() override;
    void AggiornaSovrapposizioni() override;
    void ImpostaCursore(CursoreVettoriale cursore) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TPaintVettoriale& controllo_;
    QImage immagine_;
    QImage sfondo_;
    QImage spostata_;
    bool sfondoValido_ = false;
    bool daDipingere_ = true;
    int fasce_ = 1;
    // Declared before the canvas, which it must outlive. The second pool fills the recorders.
    std::unique_ptr<platform::qt::PainterPool> pool_;
    std::unique_ptr<platform::qt::PainterPool> poolRegistri_;
    std::unique_ptr<platform::Canvas> canvas_;
    std::vector<std::unique_ptr<platform::qt::QtCanvasParallelo>> registratori_;
    // canvas_ when it paints in bands on worker threads.
    platform::qt::QtCanvasParallelo* parallelo_ = nullptr;
};
