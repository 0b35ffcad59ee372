#pragma once
// "Seleziona uno schema (click sx mouse)": spider or rake for the new drawing of a manifold,
// each shown from its gallery symbol with the manifold's circuits bound.

#include "drawing/PaintVettoriale.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class VistaVettoriale;

class TDlgTipoSchema : public QDialog {
    Q_OBJECT
public:
    TDlgTipoSchema(std::int16_t derivazioni, std::int16_t ragno, std::int16_t rastrello,
                   QWidget* parent = nullptr);
    ~TDlgTipoSchema() override;

    // Selects a side as a press on its preview or panel does: 1 spider, 2 rake.
    void Seleziona(std::int16_t scelta);

    std::int16_t Scelta = 1;

    QLabel* PanelRagno;
    QLabel* PanelRastrello;
    // Each preview stands in a frame whose background shows the choice around it.
    QFrame* CorniceRagno;
    QFrame* CorniceRastrello;
    VistaVettoriale* VistaRagno;
    VistaVettoriale* VistaRastrello;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    std::unique_ptr<TPaintVettoriale> PaintRagno;
    std::unique_ptr<TPaintVettoriale> PaintRastrello;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Colora();
};

// Runs the dialog: true on OK with the choice (1 spider, 2 rake); false when cancelled.
bool EseguiTipoSchema(std::int16_t derivazioni, std::int16_t ragno, std::int16_t rastrello,
                      std::int16_t& scelta, QWidget* parent = nullptr);
