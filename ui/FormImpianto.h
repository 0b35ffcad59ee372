#pragma once
// "costruzione dello schema dell'impianto": the child window in which the user builds or
// rebuilds the schematic of one plant on a schematic of its own (generator, nodes, manifold
// and pipe-run symbols), and turns it into the plant's records when generating or leaving.
// Opened on a job read from the sibling program (mode 2), it also shows the outline of the
// schematic's manifolds and that of the sibling job's rooms, in which rooms are hung on
// manifolds and rings before generating. The batch creation of plants drives it hidden.
//
// Split by concern: FormImpianto.cpp (controls, menus, keys, layout), FormImpiantoComandi.cpp
// (preparing, drawing, editing, view, save, generate, leave), FormImpiantoOutline.cpp (the
// two outlines and the linking of rooms to manifolds).

#include "model/CollegaAmbienti.h"
#include "model/LeggiCardo.h"
#include "model/OutlineCollettori.h"
#include "ui/FusioneMenu.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ModelloOutline;
class PaintBoxSchema;
class QAction;
class QMenu;
class QMouseEvent;
class QScrollBar;
class QSplitter;
class QToolButton;
class QTreeView;
class TC_IMPIANTO;
class TC_SCHEMA;

class TFormImpianto : public QWidget, public MenuFiglio {
    Q_OBJECT
public:
    // The base codes of the six pipe-run buttons, and the first code used as it is.
    static constexpr int PrimaBaseTronco = 19;
    static constexpr int PrimoTroncoSpeciale = 55;
    // The question asked before unsaved changes are dropped on leaving.
    static constexpr const char* DomandaUscita =
        "Lo schema è stato modificato e le modifiche non sono state salvate.\r"
        "Vuoi generare l'impianto prima di uscire?\r"
        "(No: le modifiche vanno perse)";

    // Hidden: the batch drives it without a window.
    explicit TFormImpianto(QWidget* parent = nullptr);
    ~TFormImpianto() override;

    // --- State ---

    int Tag = 0;
    std::unique_ptr<TC_SCHEMA> SchemaImp;
    std::unique_ptr<TC_IMPIANTO> ImpiantoImp;
    TC_LEGGI_CARDO LeggiCardo;
    OutlineCollettori DatiCT;
    OutlineAmbienti DatiCRD;
    // One flag per pipe-run button spdTRO1..6 (base codes 19..24).
    std::array<std::uint8_t, 6> VersoTronco{};
    // 0 medium, 1 large, 2 small.
    std::uint8_t ClasseLunghezza = 0;
    // 1 once the rooms outline has been filled.
    std::uint8_t ModoAmbienti = 0;
    // 1 while the batch drives the window: no end message, limits gathered.
    std::uint8_t Copione = 0;
    bool Inizializzato = false;
    bool ImpaginaConsentita = true;
    bool MantieniLink = false;
    std::array<std::int32_t, 2> LinkSalvati{0, -1};
    QPoint UltimoPunto;
    // The schematic or its links changed since they were last saved or built.
    bool Modificato = false;
    // The limit messages of a batch, for the frame to show once.
    std::vector<std::string> AvvisiLimiti;
    // Whether the last preparation in mode 2 read the sibling job's rooms.
    bool AmbientiLetti = false;

    // Run when the window leaves as a child window; the frame frees it.
    std::function<void()> Rilascia;

    // --- Controls ---

    QWidget* PanelToolBar;
    QToolButton* SpeedButton25; // Esci
    QToolButton* btnSalva;
    QToolButton* btnImportaSchema;
    QToolButton* btnNuovoSchema;
    QToolButton* btnCancella;
    QToolButton* btnGeneraSchema;
    QToolButton* btnSelOggetti;
    QToolButton* btnSelNodi;
    QToolButton* btnQuadraSchema;
    QToolButton* btnZommInSch;
    QToolButton* btnZommOutSch;
    QWidget* Panel1;
    // The palette: 18 manifold buttons (codes 1..18) then 10 pipe-run buttons.
    std::vector<QToolButton*> Tavolozza;
    std::array<QToolButton*, 6> spdTRO{};
    QToolButton* spdLungTROpiccola;
    QToolButton* spdLungTROmedia;
    QToolButton* spdLungTROgrande;
    QToolButton* btnScambiaVersoTronchi;
    QToolButton* btnBloccoSchema;
    QSplitter* SplitterCRD;
    QSplitter* SplitterSCH;
    QWidget* AreaDisegno;
    PaintBoxSchema* PaintSch;
    QScrollBar* ScrollHor;
    QScrollBar* ScrollVer;
    QWidget* Panel3;
    QTreeView* OutLineCT;
    QToolButton* btnOtlCTCollassa;
    QToolButton* btnOtlCTEspandi;
    QToolButton* btnOtlCTSgancia;
    QToolButton* btnSvuotaOtlCT;
    QToolButton* btnOtlCTCancella;
    QToolButton* btnOtlCTpiuAnello;
    QWidget* PannelloCRD;
    QWidget* Panel2;
    QTreeView* OutLineCRD;
    QToolButton* btnOtlCRDCollassa;
    QToolButton* btnOtlCRDEspandi;
    QToolButton* btnGancioCRD;
    QToolButton* btnAgganciaTutto;

    QMenu* mnuFile;
    QMenu* mnuModifica;
    QMenu* mnuCollettori;
    QMenu* mnuTronchi;
    QMenu* mnuVisualizza;
    QAction* Nuovoschema1;
    QAction* Importaschema1;
    QAction* Salva1;
    QAction* Generaloschema1;
    QAction* Ritornaedificio1;
    QAction* Taglia1;
    QAction* Creablocco1;
    QAction* Commutadirezione1;
    QAction* Piccola1;
    QAction* Media1;
    QAction* Grande1;
    QAction* Centraschema1;
    QAction* Zoompiu1;
    QAction* Zoommeno1;
    QAction* Adestra1;
    QAction* Asinistra1;
    QAction* Insu1;
    QAction* Ingiu1;
    QAction* Etichette1;
    QAction* Evidenzianodi1;
    QAction* Evidenziatronchi1;
    QAction* Successivo1;
    QAction* Precedente1;
    // The symbol entries of "&Collettori" and "&Tronchi", with their codes as data.
    std::vector<QAction*> VociSimbolo;

    std::vector<MenuGruppo> MenuDaFondere() const override;

    // --- Preparing, drawing ---

    // Mode 0 schematic numero of the library, 1 the current plant's schematic, 2 schematic
    // numero with the rooms of the sibling job nomeLavoro.
    void Inizializza(int modo, int numero, const std::string& nomeLavoro);
    // The whole drawing made anew at the drawing's size, and painted.
    void Disegna();
    // The schematic drawn again on the picture as it is.
    void Ridisegna();
    // Lays the drawing and its scroll bars out in the splitters' panes.
    void Impagina();
    const QImage& Immagine() const { return bitmap_; }

    // --- Editing ---

    // The real object code of a palette tag: the bases 19..24 take their direction and the
    // length class, the others stand as they are.
    int CodiceOggetto(int tag) const;
    void btnAggiungiOggetto1Click(int tag);
    // Toggles the direction flag of pipe-run button k (0..5) and its glyph.
    void ImpostaGlifoTronco(int k);
    void btnScambiaVersoTronchiClick();
    // The length class of a length button's tag, with its menu entry ticked.
    void AggiornaDimensione(int tag);
    void btnSelOggettiClick(bool nodi);
    void Evidenzianodi1Click();
    void Evidenziatronchi1Click();
    void SuccessivoClick();
    void PrecedenteClick();
    void btnCancellaClick();
    void btnBloccoSchemaClick();
    void btnNuovoSchemaClick();
    void btnImportaSchemaClick();

    // --- View ---

    void btnQuadraSchemaClick();
    void Zoom(double fattore);
    void Sposta(int dx, int dy);
    void Etichette1Click();

    // --- Save, generate, leave ---

    // DIR_UTIL + the job's name + ". TP".
    std::string FileSalvataggio() const;
    void btnSalvaClick();
    void btnGeneraSchemaClick();
    void Ritornaedificio1Click();

    // --- The outlines (FormImpiantoOutline.cpp) ---

    // The selected lines of the two outlines.
    std::optional<std::size_t> LineaCT() const;
    std::optional<std::size_t> LineaCRD() const;
    void SelezionaCT(std::size_t linea);
    void SelezionaCRD(std::size_t linea);
    // The outline views follow the outlines' lines (after lines were added or removed) or
    // texts.
    void AggiornaOutline(bool struttura);
    // The linking over the two outlines, for the job's plant type.
    CollegaAmbienti Legami();
    // The selected rooms line is a zone or a room and not linked.
    bool AmbienteTrascinabile();
    // What dropping the selected rooms line on manifold line ct would do: 0 nothing, 1 link a
    // room, 2 link a zone with its rooms.
    int TipoAggancio(std::size_t ct);
    // Links the selected rooms line to the selected manifold-outline line.
    void btnGancioCRDClick();
    void btnOtlCTSganciaClick();
    void btnSvuotaOtlCTClick();
    void btnOtlCTpiuAnelloClick();
    void btnOtlCTCancellaClick();
    void btnAgganciaTuttoClick();
    // The direct children of line ct of a kind.
    int ContaFigli(std::size_t ct, std::uint8_t tipo);
    void OutLineCTClick(std::size_t ct);
    // Frees the schematic and both outlines with their data, for the batch's next job.
    void SvuotaTutto();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    void CreaMenu();
    void Collega();
    void PaintSchMouseDown(QMouseEvent* e);
    void PaintSchMouseMove(QMouseEvent* e);
    void PaintSchMouseUp(QMouseEvent* e);
    void ImpostaBarre();
    // The outlines while the editor holds a mode-2 schematic.
    void MostraOutline(bool mostra);
    // Selects the generator as preparing does, after a new or imported schematic.
    void SelezionaPartenza();
    // Frees the links and the lines of the manifold outline and fills it from the schematic.
    void RiempiCT();
    // Gives the front back to the working window after building or leaving.
    void Restituisci(bool costruito);
    // The drag of a rooms line onto the manifold outline.
    bool TrascinaCRD(QObject* oggetto, QEvent* evento);

    ModelloOutline* modelloCT_;
    ModelloOutline* modelloCRD_;
    QImage bitmap_;
    bool inDisegno_ = false;
    bool trascinaDisegno_ = false;
    bool mosso_ = false;
    // The drag from the rooms outline: pressed at, started.
    std::optional<QPoint> premutoCRD_;
    bool trascinaCRD_ = false;
};
