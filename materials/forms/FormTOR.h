#pragma once
// The catalogue window: the outline of the maker's catalogue on top and, for the node
// selected, its description and its table of sizes with code, extra columns, price and
// fitting time. Prices and times can be corrected; the window writes the outline and the
// links of the material numbers as text listings, opens the maker's PDF documents, and as a
// picker (ScegliDaCatalogo, Tag 100) hands one size to the bill editor as a bill row.

#include "materials/OutlineCatalogo.h"
#include "materials/RecordCatalogo.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class CorniceMateriali;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class TFormTOR : public QDialog {
    Q_OBJECT
public:
    static constexpr int TagScelta = 100;
    // Table columns.
    enum Colonna { ColNumero, ColCodice, ColExtra1, ColExtra2, ColPrezzo, ColTempo };
    // Help context of the picker.
    static constexpr int ContestoAiuto = 201;
    // The maker's documents in the utilities directory.
    static constexpr const char* SchedeTecniche = "schede tecniche.pdf";
    static constexpr const char* Nomogrammi = "nomogrammi.pdf";
    static constexpr const char* Ingombro = "Dimensioni ingombro.pdf";

    // Reads the catalogue's outline (a missing file raises platform::IoError) and shows its
    // first node. As a child window of the frame (cornice not null) or as a picker (null).
    explicit TFormTOR(CorniceMateriali* cornice, QWidget* parent = nullptr);
    ~TFormTOR() override;

    // --- State ---

    int Tag = 0;
    bool Modificato = false;
    // The TAGLIE record of the shown span's titles; -1 when no span is shown.
    std::int64_t PrimaTaglia = -1;
    int AltezzaMassimaTabella = 0;

    // --- Controls ---

    QSplitter* Splitter1;
    QTreeWidget* Outline1;
    QWidget* PannelliCapitoli;
    QPlainTextEdit* Memo1;
    QTableWidget* OvcTable1;
    QPushButton* btnSchedeTecnichePDF;
    QPushButton* btnNomogrammiPDF;
    QPushButton* btnIngombro;
    QPushButton* btnRiporta;
    QPushButton* btnAnnulla;

    QMenu* mnuFile;
    QMenu* mnuVisualizza;
    QMenu* mnuIndice;
    QMenu* mnuDocumenti;
    QAction* Riportanelladistinta1;
    QAction* Salvalemodifiche1;
    QAction* Stampaindice1;
    QAction* Stampaagganci1;
    QAction* Stampa1;
    QAction* Esci1;
    QAction* Visualizzatutti1;
    QAction* Visualizzacapitoli1;
    QAction* Schedetecniche1;
    QAction* Nomogrammi1;
    QAction* Dimensioniingombro1;

    // --- Commands ---

    // Shows outline node n (its OTL record number): saves edited sizes first, silently.
    void MostraNodo(int n);
    // Jumps to node n; a number beyond the outline does nothing.
    void VaiANodo(int n);
    void SalvaModifiche();
    void StampaIndice();
    void StampaAgganci();
    void ApriDocumento(const char* nome);
    void Riporta();
    void Esci();
    void Stampa1Click();
    // Asks "Vuoi salvare le modifiche?" when sizes were edited and saves on Yes.
    void ChiediSalvataggio();

    // The node shown (-1 before any), the nodes, the description and sizes shown.
    int NodoMostrato() const { return nodo_; }
    int NumeroNodi() const { return static_cast<int>(otl_.size()); }
    QTreeWidgetItem* Voce(int n) const { return voci_.at(static_cast<std::size_t>(n)); }
    const std::string& Descrizione() const { return descrizione_; }
    const std::vector<RecTaglia>& Taglie() const { return taglie_; }

    std::vector<QMenu*> Menu() const { return {mnuFile, mnuVisualizza, mnuIndice, mnuDocumenti}; }

    // Runs the picker (see ScegliDaCatalogo).
    bool Scegli();

protected:
    void reject() override;

private:
    void CreaControlli();
    void CreaMenu();
    QWidget* CreaPannelli();
    void CostruisciOutline();
    void CellaModificata(QTableWidgetItem* cella);
    void FineModifica();
    void AdattaTabella();
    void Chiudi();

    CorniceMateriali* cornice_;
    std::vector<RecOtl> otl_;
    std::vector<QTreeWidgetItem*> voci_;
    int nodo_ = -1;
    std::string descrizione_;
    RecTaglia titoli_;
    std::vector<RecTaglia> taglie_;
    bool riempimento_ = false;
};

// Modal pick of one size of the catalogue for the bill editor; true when a size was taken
// (the row is the blackboard's transfer row).
bool ScegliDaCatalogo(QWidget* parent = nullptr);
