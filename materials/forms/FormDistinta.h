#pragma once
// The bill editor "Distinta materiali": a child window of the frame over one bill (a plant's,
// the job's global bill or the personal list), which it holds in DistintaCorrente for its
// whole life. Its table edits the rows in memory; its commands insert, append, delete, copy,
// cut and paste rows, take rows from the archives and the catalogue, apply a percentage or
// an identical-plants multiplier, recompute the total, save, print and leave. Every command
// first ends an open cell edit, keeping the value typed. The row operations themselves are
// OperazioniDistinta's.

#include "materials/OperazioniDistinta.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CorniceDistinta;
class QAction;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;

namespace platform::qt {
class TabellaRecord;
}

class TFormDistinta : public QWidget {
    Q_OBJECT
public:
    static constexpr int ContestoAiuto = 203;
    enum Colonna {
        ColNumero,
        ColCodice,
        ColDescrizione,
        ColUnita,
        ColQuantita,
        ColPrezzo,
        ColPercentuale
    };
    static constexpr int FattoreAltezzaMassimo = 99;

    // As a child window of the frame (cornice not null) or alone (tests).
    explicit TFormDistinta(CorniceDistinta* cornice, QWidget* parent = nullptr);
    // Frees the bill; DistintaCorrente is null after.
    ~TFormDistinta() override;

    // Loads the bill of the plant (0: the global bill), or the personal list, into
    // DistintaCorrente and shows it; new percentages start from the job's.
    void Carica(std::uint16_t impianto, bool personale);

    // --- State ---

    // The column being edited in place; -1 none.
    int ColonnaInModifica = -1;
    // Rows are 20 pixels times this (1..99).
    int FattoreAltezza = 2;
    bool Modificato() const { return op_ && op_->Modificato; }
    // The bill and its operations; null before Carica.
    T_DISTINTA* Distinta() const { return distinta_.get(); }
    OperazioniDistinta* Operazioni() const { return op_.get(); }
    // The total shown.
    double TotaleMostrato() const { return totale_; }

    // The picks, replaceable by tests: the archive pick (any archive) and the catalogue pick.
    std::function<bool()> ScegliArchivio;
    std::function<bool()> ScegliCatalogo;

    // --- Controls ---

    QWidget* PanelToolBar;
    QToolButton* btnCalcola;
    QToolButton* btnSalva;
    QToolButton* btnStampa;
    QToolButton* btnPercentuale;
    QToolButton* btnRichiamaArchivi;
    QToolButton* bntRichiamaTRB;
    QToolButton* btnEsci;
    platform::qt::TabellaRecord* OvcTable1;
    QLabel* lbPrezzoTotale;
    QSpinBox* fldHRighe;

    QMenu* mnuFile;
    QMenu* mnuModifica;
    QMenu* mnuMateriali;
    QAction* Calcola1;
    QAction* Salva1;
    QAction* Stampa1;
    QAction* Esci1;
    QAction* InserisciRiga1;
    QAction* AccodaRiga1;
    QAction* CancellaRiga1;
    QAction* CopiaRighe1;
    QAction* TagliaRighe1;
    QAction* IncollaRighe1;
    QAction* Moltiplicatore1;
    QAction* Percentuale1;
    QAction* AltriMateriali1;
    QAction* ArchivioTorbello1;

    // The menus for the frame to merge while the window is in front.
    std::vector<QMenu*> Menu() const { return {mnuFile, mnuModifica, mnuMateriali}; }

    // --- Commands ---

    void CalcolaClick();
    void SalvaClick();
    void StampaClick();
    // Asks about a modified bill, then leaves.
    void EsciClick();
    // "Vuoi salvare le modifiche?" when the bill changed; Yes saves.
    void ChiediSalvataggio();
    void InserisciRigaClick();
    void AccodaRigaClick();
    void CancellaRigaClick();
    void CopiaRigheClick();
    void TagliaRigheClick();
    void IncollaRigheClick();
    void MoltiplicatoreClick();
    void PercentualeClick();
    void AltriMaterialiClick();
    void ArchivioTorbelloClick();
    void ImpostaFattoreAltezza(int fattore);

    // The row of the active cell (0 when none), and the selected rows as ranges.
    int RigaAttiva() const;
    std::vector<std::pair<int, int>> IntervalliSelezionati() const;
    // Lays the table out for the window's width and the row-height factor.
    void DisponiTabella();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void CreaControlli();
    void CreaMenu();
    void CreaTabella();
    // Runs a command: ends the cell edit first, keeping its value.
    void Comando(QAction* azione, std::function<void()> gestore);
    // The table after the rows changed, with the active cell on `riga`.
    void Ricarica(int riga);
    void MostraTotale();
    void InserisciScelta();
    bool TastoTabella(QKeyEvent* evento);
    void AggiornaVociSelezione();
    void Rilascia();

    CorniceDistinta* cornice_;
    std::unique_ptr<T_DISTINTA> distinta_;
    std::unique_ptr<OperazioniDistinta> op_;
    double totale_ = 0.0;
};
