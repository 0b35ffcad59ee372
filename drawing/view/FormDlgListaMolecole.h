#pragma once
// "Lista molecole (visibilità)": the molecules of one layer with a visibility check box each.
// The check boxes edit the molecules' visible flags at once; "Applica" carries them into the
// colours the painter reads, and repaints.

#include "drawing/Molecola.h"

#include <QDialog>

#include <list>

class QPushButton;
class QTableWidget;
class TPaintVettoriale;

class TFormDlgListaMolecole : public QDialog {
    Q_OBJECT
public:
    // Tag once the table is filled, and after "conferma".
    static constexpr int kPreimpostato = 555;
    static constexpr int kConfermato = 1;

    TFormDlgListaMolecole(std::list<TMolecolaRec>& molecole, TPaintVettoriale& pittore,
                          QWidget* parent = nullptr);

    void btnApplicaClick();
    // Moves the molecule of the active row one place down ("molecola +") or up ("molecola -").
    void btnIncMolecolaClick() { Sposta(+1); }
    void btnDecMolecolaClick() { Sposta(-1); }

    int Tag = 0;
    QTableWidget* OvcTable1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnApplica;
    QPushButton* btnIncMolecola;
    QPushButton* btnDecMolecola;

private:
    void Riempi();
    void Sposta(int verso);
    TMolecolaRec* Molecola(int riga);

    std::list<TMolecolaRec>& molecole_;
    TPaintVettoriale& pittore_;
    bool riempimento_ = false;
};

// Runs the list of a layer's molecules; true when the user pressed "conferma".
bool EseguiListaMolecole(std::list<TMolecolaRec>& molecole, TPaintVettoriale& pittore,
                         QWidget* parent = nullptr);
