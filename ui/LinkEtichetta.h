#pragma once
// A text that works as a link: underlined, red while the mouse is over it, greyed when
// disabled; a left click on it emits clicked.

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
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void Colora(bool sopra);
};
