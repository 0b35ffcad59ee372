#pragma once
// The archive window "Archivio materiali": browses and edits the nine material archives
// (sectional radiators, panel radiators, fan coils, pipes, insulation, boilers, pumps, works,
// various materials) in a read-only table and an editable record page. It runs as a child
// window of the frame (Tag 0), or modally as a picker (ScegliDaArchivio, Tag 100) that
// leaves the chosen pump, boiler or emitter, or a bill row, on the blackboard.
//
// A record of the page is written to its archive only when the user saves it, moves to
// another record or archive (silently), or answers Yes on leaving. A new record joins the
// archive's list only once it has been written.

#include "materials/ArchiviMateriali.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CorniceMateriali;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QWidget;

class TFormCorpiCS : public QDialog {
    Q_OBJECT
public:
    static constexpr int TagScelta = 100;
    // Notebook pages, also the Tag of the view buttons and menu items.
    static constexpr int VistaTabella = 1;
    static constexpr int VistaScheda = 2;

    // As a child window of the frame (cornice not null) or as a picker (null).
    explicit TFormCorpiCS(CorniceMateriali* cornice, QWidget* parent = nullptr);
    ~TFormCorpiCS() override;

    // --- State ---

    std::int16_t Archivio = 0;
    std::int32_t RecordCorrente = 0;
    bool NuovoInCorso = false;
    std::int32_t NumeroNuovo = 0;
    bool RegistrazioneAttiva = false;
    bool TabellaSospesa = false;
    std::int16_t ArchivioRichiesto = 0;
    int MaterialeMostrato = -1;
    // 100 in a pick, 0 as a child window; 1 when a pick took an item.
    int Tag = 0;

    // --- Controls ---

    QWidget* PanelToolBar;
    QToolButton* btnSalva;
    QToolButton* btnTabella;
    QToolButton* btnScheda;
    std::array<QToolButton*, 9> btnArchivi; // Tag 100..108
    QToolButton* btnNuovo;
    QToolButton* btnRiporta;
    QToolButton* btnAnnulla;
    QToolButton* btnEsci;
    QComboBox* cmbPompa;

    QStackedWidget* Notebook;
    QTableWidget* OvcTable1;
    QPlainTextEdit* Memo1;
    std::array<QWidget*, 8> pan;
    std::array<QLabel*, 8> lbl;
    std::array<QLineEdit*, 8> fld;
    QComboBox* cmb1;
    QLineEdit* fld3Str;
    QLabel* lbQn60;
    QToolButton* btnKv;
    QLabel* lbCodice;
    QLabel* panNuovo;

    QMenu* mnuFile;
    QMenu* mnuVisualizza;
    QAction* Riporta1;
    QAction* Nuovorecord1;
    QAction* Salva1;
    QAction* Stampa1;
    QAction* Ritornaedificio1;
    QAction* Primorecord1;
    QAction* Successivorecord1;
    QAction* Precedenterecord1;
    QAction* Ultimorecord1;
    QAction* Vistatabella1;
    QAction* Vistascheda1;
    QAction* CalcolaKv1;

    // --- Commands ---

    // First filling of a newly opened child window with the archive `codice`.
    void btnArchivioClick(int codice);
    // Switches to another archive (saving the page silently first).
    void CommutaArchivio(int codice);
    void CommutaVisione(int vista);
    void Vistatabella1Click(int vista);
    void BtnHomeClick();
    void BtnPrecClick();
    void BtnSuccClick();
    void BtnFineClick();
    void btnSalvaClick();
    void btnNuovoClick();
    void Riporta1Click();
    void Ritornaedificio1Click();
    void Stampa1Click();
    void btnKvClick();

    // Writes the page into its record when it changed or a new record is pending: silently,
    // or after "Vuoi salvare le modifiche?" (No drops the changes and a pending new record).
    // False when a field holds a value that cannot be stored: the user has been told and the
    // caller's action must not go on.
    bool SalvaSeModificato(bool chiedi);
    // Whether the page differs from the record shown, or a new record is pending.
    bool PaginaModificata() const;

    // The records of the shown archive.
    std::int32_t NumeroRecord() const;

    // The menus of the window, for the frame to merge while it is in front.
    std::vector<QMenu*> Menu() const { return {mnuFile, mnuVisualizza}; }

    // Runs a pick (see ScegliDaArchivio).
    bool Scegli(std::int16_t codice, const std::string& codiceIniziale);

protected:
    void reject() override;

private:
    void CreaControlli();
    void CreaMenu();
    void CaricaArchivio();
    // Puts down the button of an archive (0: none) and the others up.
    void PremiBottoneArchivio(int codice);
    void PreparaTabella();
    void PreparaScheda();
    void MostraRecord();
    void MostraCodice();
    void AggiornaQn60();
    void SelezionaRiga();
    void OvcTable1ActiveCellChanged(int riga);
    bool RegistraRecord();
    void Vai(std::int32_t numero);
    void Chiudi();
    platform::Bytes Immagine(std::int32_t numero) const;
    const ArchivioMateriali* Dati() const { return ArchiviMateriali::Trova(Archivio); }

    CorniceMateriali* cornice_;
    QMenuBar* barraMenu_ = nullptr;
    // Whether field i (with its text twin, for field 3) differs from what the last
    // MostraRecord showed.
    bool CampoCambiato(std::size_t i) const;

    // What the page showed at the last MostraRecord: the memo (the combo's is
    // MaterialeMostrato, the fields' are marked on them).
    QString memoMostrato_;
};

// Modal pick in the archive window: codice 99 any archive (for a bill row), 100 the emitters
// of two-pipe branches, 101 those of ring branches, 105 boilers, 106 pumps. True when an item
// was taken; it is on the blackboard (LavagnaMateriali).
bool ScegliDaArchivio(std::int16_t codice, const std::string& codiceIniziale,
                      QWidget* parent = nullptr);
