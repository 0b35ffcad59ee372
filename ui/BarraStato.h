#pragma once
// The frame's status bar: in simple-text mode one text (the current hint); otherwise a row of
// panels of fixed widths, each with its text, which the plan editor switches by clicks.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class BarraStato : public QWidget {
    Q_OBJECT
public:
    struct Pannello {
        int Larghezza = 0;
        QString Testo;
    };
    // Only the first ten panels answer clicks.
    static constexpr int PannelliAttivi = 10;

    explicit BarraStato(QWidget* parent = nullptr);

    bool TestoSemplice() const { return testoSemplice_; }
    void ImpostaTestoSemplice(bool semplice);
    const QString& Testo() const { return testo_; }
    void ImpostaTesto(const QString& testo);

    const std::vector<Pannello>& Pannelli() const { return pannelli_; }
    void ImpostaPannelli(std::vector<Pannello> pannelli);
    // Panel i, from 1.
    void ImpostaTestoPannello(int i, const QString& testo);

    // The panel (from 1) that a click at x hits: walking from the first, the first whose
    // span from the sum of the widths before it to that sum plus its width holds x, borders
    // included, so a click on a border hits the left panel. 0 when none of the first ten does.
    static int PannelloInX(const std::vector<Pannello>& pannelli, int x);

    // Called on a click in panel mode with the panel hit (from 1) and the button.
    std::function<void(int pannello, Qt::MouseButton pulsante)> AlClic;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool testoSemplice_ = true;
    QString testo_;
    std::vector<Pannello> pannelli_;
};
