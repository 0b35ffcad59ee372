#pragma once
// The start menu: open an existing job, create a new one, create one from a sibling
// program's job, or "Esci", which only closes the menu.

#include <QDialog>

class LinkEtichetta;
class QLabel;

class TFormDlgPartenza : public QDialog {
    Q_OBJECT
public:
    // Choices, as the form's Tag holds them.
    static constexpr int SceltaApri = 1;
    static constexpr int SceltaNuovo = 2;
    static constexpr int SceltaCardo = 3;

    explicit TFormDlgPartenza(QWidget* parent = nullptr);

    // 0 until a choice closes the form.
    int Tag = 0;

    QLabel* lbBenvenuti;
    QLabel* lbVer;
    LinkEtichetta* OvcURL1; // "Apri lavoro esistente"
    LinkEtichetta* OvcURL2; // "Crea nuovo lavoro"
    LinkEtichetta* OvcURL3; // "Crea nuovo lavoro da CARDO10"
    LinkEtichetta* OvcURL4; // "Esci"

    void btnApriClick();
    void btnNuovoClick();
    void btnCardoClick();
    void OvcURL4Click();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void Scegli(int scelta);
};

// Which of the three job choices the menu offers; a choice whose command is not available
// is shown disabled.
struct SceltePartenza {
    bool Apri = true;
    bool Nuovo = true;
    bool Cardo = true;
};

// Shows the start menu modally with today's date as its caption. True with the choice
// (1 open, 2 new, 3 new from a sibling job) when one was made; false with choice 0 for "Esci".
bool EseguiDlgPartenza(int& scelta, const SceltePartenza& attive = {}, QWidget* parent = nullptr);
