#pragma once
// The working window's schematic paint box: shows the off-screen picture of the schematic and
// hands its mouse events to the window. Painting only copies the picture.

#include <QImage>
#include <QWidget>

#include <functional>

class PaintBoxSchema : public QWidget {
    Q_OBJECT
public:
    explicit PaintBoxSchema(QWidget* parent = nullptr);

    // The picture to show; not owned.
    void ImpostaImmagine(const QImage* immagine) { immagine_ = immagine; }

    std::function<void(QMouseEvent*)> AlPremere;
    std::function<void(QMouseEvent*)> AlMuovere;
    std::function<void(QMouseEvent*)> AlRilasciare;
    std::function<void()> AlUscire;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    const QImage* immagine_ = nullptr;
};
