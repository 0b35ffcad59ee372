#pragma once
// A text that works as a link: underlined, red while the mouse is over it, greyed when
// disabled; a left click on it (press and release on it) emits clicked.

#include <QLabel>

class LinkEtichetta : public QLabel {
    Q_OBJECT
public:
    explicit LinkEtichetta(const QString& testo, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void Colora(bool sopra);
    // A release counts only after a press on the link: one that lands on it when a window
    // above closed under the held button is no click.
    bool premuto_ = false;
};
