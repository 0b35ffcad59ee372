#pragma once
// The wait window of a plan print: the level being printed and a percentage meter, shown by
// the vector-drawing printer while it prints and closed when the printer is freed.

#include "drawing/FinestraAttesa.h"

#include <QWidget>

class QLabel;
class QProgressBar;

class TFormFinAttesaCAD : public QWidget, public FinestraAttesa {
    Q_OBJECT
public:
    explicit TFormFinAttesaCAD(QWidget* parent = nullptr);

    QProgressBar* OvcMeter1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;

protected:
    void MostraDidascalia(const std::string& testo) override;
    void MostraPercentuale(int percentuale) override;
    void MostraLivello(const std::string& testo) override;
};
