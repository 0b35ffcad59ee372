#pragma once
// The interactive schematic (global Schema, the working window's; the construction editor and
// the plan-sheet assignment window make their own): mouse positions to highlighted elements,
// clicks and the navigation commands to the selection, the editing of the construction
// editor, the growth test that decides how the schematic is stored, and the copy of a whole
// plant with its records.
//
// The selection tells which page the working window shows: kind 1 the generator (no node) or
// a node, kind 2 component IndiceComponente of NodoSelezionato, kind 3 its branch IndiceRamo.
// Every operation here keeps it pointing at an element that exists: a kind 2 or 3 selection
// never holds index 0 or an index past its list, and no selection, current, highlighted or
// previous node is ever a node that has been removed (SelezioneValida).
//
// The elements of a node are its components, in order, then its branches, in order; the walk
// takes the nodes in list order, which after loading is the depth-first order of the file.
//
// Repainting is asked of the window through Ridisegno, since the canvas of the last painting
// is not usable outside the window's own painting.
//
// Split by concern: Schema.cpp (state, growth test, record links, scrolling),
// SchemaNavigazione.cpp (selection, walk, hit tests), SchemaModifica.cpp (editing),
// SchemaCopia.cpp (the plant copy), SchemaCostruisci.cpp (the plant built from the schematic).

#include "model/SchemaBase.h"

#include <cstdint>
#include <functional>
#include <string>

class CollettoreDisegno;
class OutlineCollettori;
class SchemaOutline;
class TC_RANDOM_FILE;
struct NodoAmbiente;
template <typename Dato> class Outline;

class TC_SCHEMA : public TC_SCHEMA_BASE {
public:
    // Message of a plant copy refused because its drawings cannot be copied.
    static constexpr const char* MessaggioDisegniNonCopiabili =
        "I disegni dell'impianto non possono essere copiati: l'impianto non è stato copiato.";

    // No outline, outline sync on, labels and state colours on, not modified.
    TC_SCHEMA();

    // The construction editor's manifold outline; none in the working window.
    SchemaOutline* OutlineCT = nullptr;
    // The construction editor's rooms outline, kept by RiempiOutlineCT; none in the working
    // window.
    const Outline<NodoAmbiente>* OutlineSTM = nullptr;
    // Clicks on the outline select the component (SelezionaComponente).
    bool SincronizzaOutline = true;
    // Set by every structural edit; cleared once the schematic has been appended to the
    // plant's file.
    bool FlagModificato = false;
    // Last positions of the two scroll bars.
    int PosizioneVerticale = 0;
    int PosizioneOrizzontale = 0;
    // Asks the window to repaint the schematic; unset, nothing is repainted.
    std::function<void()> Ridisegno;

    // --- Selection and walk ---

    // Keeps the previous selection, makes the node selected and current, then the kind: 3
    // with a branch index, 2 with a component index, 1 with the node flag, the last rule
    // winning. Returns the node flag.
    bool Seleziona(bool flagNodo, NodoSchema* nodo, std::uint8_t indiceComponente,
                   std::uint8_t indiceRamo);
    // Copies the selection to the previous selection.
    void RicordaSelezione();
    // Clears every symbol state, selects the first node (kind 1), marks the generator
    // selected and repaints. For after every open, new, copy or deletion of a plant.
    void SelezionaInizio();
    // The next element in walk order, marked alone as selected; true when one was found.
    // Without one, a node selection moves to the last node and an element stays selected.
    bool SelezionaSuccessivo();
    // The previous element in walk order; before the first one, SelezionaInizio.
    void SelezionaPrecedente();
    // The last element: the last node's last branch, else its last component. A last node
    // without elements is selected as a node, or, when an element was selected, the last
    // element before it stays selected.
    void SelezionaFine();
    // With outline sync on, selects and marks component indice (1-based) of the node.
    void SelezionaComponente(NodoSchema& nodo, std::uint8_t indice);
    // With an outline, makes the line (when there is one) its selected line.
    void MostraInOutline(const void* linea);
    // Whether the selection, the previous selection and the current and highlighted nodes all
    // point at elements and nodes of this schematic.
    bool SelezioneValida() const;

    // --- Hit tests ---

    // Mouse move: highlights the first element under the point (the generator, then node by
    // node its components and its branches); true when that changed the highlight. Nothing
    // while hit tests are locked; in node-editing mode, EvidenziaNodo.
    bool EvidenziaPunto(int x, int y);
    // Node-editing mode: the first node whose 7 x 7 square holds the point is highlighted.
    bool EvidenziaNodo(int x, int y);
    // Mouse click: the highlighted element becomes the selection; true when it changed. In
    // node-editing mode the highlighted node becomes current.
    bool SelezionaEvidenziato();
    // The next or previous node of the list becomes current; nothing at the ends.
    void NodoSuccessivo();
    void NodoPrecedente();

    // --- Scrolling ---

    // Moves the drawing by the change of the scroll-bar position, in the direction of the
    // setting VersoAscensori, and repaints; nothing when the position did not change.
    void ScorriVerticale(int posizione);
    void ScorriOrizzontale(int posizione);

    // --- Storing ---

    // True unless the schematic only shrank since its counts were stored (no count grew and
    // one fell), and also when it would not fit the place its plant's copy holds in .SCI
    // (EntraNelPostoSCI). False means it may be rewritten in place.
    bool Modificato() const;
    // Whether the schematic's stream fits the place of the current plant's schematic in .SCI,
    // as long as the plant record gives (its length; 32767 may stand for more). A plant
    // without a schematic, or one whose length is not known, has no place.
    bool EntraNelPostoSCI() const;
    // Binds the schematic's file to the job's .SCI: an existing file is opened at the offset
    // (0..its size), a missing one created.
    void ApriFileSCI(std::int32_t offset);
    // Every component's manifold record to -1 and outline link to none, every branch's
    // pipe-run record to -1: for a schematic imported from another file or plant.
    void AzzeraRiferimenti();

    // Copies the current plant, whose schematic this is, with new manifold, ring-branch and
    // pipe-run records of its own: into a new plant for a = 0 (which becomes current), else
    // into the existing plant a, which keeps its plant data. The schematic is appended to
    // .SCI and afterwards is the copy's, linked to the copy's records. The drawings of the
    // elements and of the plant are copied as new chains of the open block store through the
    // drawing engine; a plant with drawings and no block store or engine is refused with
    // MessaggioDisegniNonCopiabili before anything is written. 0 copied, 1 refused. A file
    // failure raises platform::IoError, leaving the records written so far in their files and
    // this schematic and the current plant as they were.
    int CopiaImpianto(std::uint16_t a, TC_RANDOM_FILE* fileDisegni = nullptr,
                      CollettoreDisegno* disegno = nullptr);

    // --- Editing ---

    // An empty schematic: the generator's header, the root node "N1" current and first
    // element, node-editing mode on.
    void NuovoSchema();
    // Node-editing mode on; the first node becomes current.
    void AttivaModificaNodi();
    // Adds the object code's symbol at the current node: a component (1..18) or a branch
    // (19..58) with its child node. Refused (false) without a current node, at a node that
    // holds 3 elements, for a code the node already has, for 55..58 by their conflict table,
    // for the others when the symbol overlaps the drawing. A missing or damaged symbol
    // library raises platform::IoError.
    bool AggiungiOggetto(std::uint8_t codice);
    // Adds a block of columns of risers and manifolds at the current node: block type 0..2,
    // rows per column, column layout 0 (to the left), 1 (to the right) or 2 (both sides),
    // start 1 for a first riser, manifold side 0..2. The first refusal ends it.
    void InserisciBlocco(int colonne, std::uint8_t tipo, int righe, std::uint8_t disposizione,
                         std::uint8_t inizio, std::uint8_t lato);
    // One column of the block type's manifolds at the current node; true when whole.
    bool InserisciBloccoTipo(std::uint8_t tipo, std::uint8_t lato, int righe);
    // The child of the current node's last branch becomes current.
    void NodoFiglio();
    // Deletes the selected component of the current node.
    void CancellaComponente();
    // Deletes the current node when it is a leaf other than the root, with its components
    // and the branch that leads to it; the first node becomes selected.
    void CancellaNodo();
    // List indices of the nodes from a removed node's position on.
    void CorreggiIndiciNodi(std::uint16_t indice);
    // Whether the placed symbol would overlap the drawn schematic.
    bool SimboloSovrapposto(const SimboloLibreria& simbolo) const;
    // Adds a new component's lines to the manifold outline, when there is one, and keeps
    // its manifold line as the component's outline link.
    void AggiungiComponenteOutline(std::uint8_t indice, ComponenteSchema& componente,
                                   NodoSchema& nodo);

    // --- Building the plant (SchemaCostruisci.cpp) ---

    // Message of a plant built at the user's request.
    static constexpr const char* MessaggioCostruito = "Lo schema è stato costruito.";

    // Keeps both outlines and adds the lines of every component, node by node in list order.
    void RiempiOutlineCT(OutlineCollettori* outlineCT, const Outline<NodoAmbiente>* outlineSTM);
    // Turns the schematic into the plant's records after renumbering it: a manifold record
    // for every component without one, its branches (or rings and ring branches) from the
    // rooms hung on its lines of the manifold outline, with the job's emitter and split rules
    // on two-pipe branches; a pipe-run record for every branch without one; the back
    // references of the records that exist rewritten; a plant record for a new plant. The
    // schematic is appended to .SCI for a new plant, when it grew, and when it does not fit
    // its old place; otherwise it is rewritten there. The job is saved. Rooms that find no
    // place (a manifold full, a link to a line that no longer exists, an outline no longer
    // current) are told through Avvisa in one message; with mostraMessaggio the box
    // MessaggioCostruito follows. Returns 0. A file failure raises platform::IoError, leaving
    // the records written so far in their files. With a family's data or index file missing,
    // or the schematic file missing or shorter than a stored plant's place, nothing is built:
    // the faults are told through Avvisa and the result is 1.
    int CostruisciImpianto(const OutlineCollettori* outlineCT,
                           const Outline<NodoAmbiente>* outlineSTM, bool mostraMessaggio);

    // The object codes of the special pipe runs, tested by their conflict table.
    static bool TroncoSpeciale(std::uint8_t codice) { return codice >= 55 && codice <= 58; }

protected:
    void Ridisegna();
    bool InLista(const NodoSchema* nodo) const;
    // The symbol of element p (1-based: components, then branches) of a node.
    static SimboloLibreria& SimboloElemento(NodoSchema& nodo, std::size_t p);
    // Selects element p of the node as the walk does: it alone marked selected, repainted.
    void SelezionaElemento(NodoSchema& nodo, std::size_t p);
    // The walk position of the selection within its node: 0 before its first element.
    std::size_t PosizioneSelezione() const;

private:
    // The job's .SCI file.
    std::string PercorsoSCI() const;
    // Adds the schematic at the true end of .SCI (made when missing) and points the current
    // plant record in memory, Impianto->DatiImpianto, at it; the record is not written.
    void ScriviInCodaSCI();
    // A special pipe-run code that its conflict table refuses at the node.
    bool InConflitto(std::uint8_t codice, const NodoSchema& nodo) const;
    // The screen points of every symbol at the current scales.
    void PosizionaSimboli();
    // A column: a riser, its node, the block type's manifolds.
    bool Colonna(std::uint8_t tipo, std::uint8_t lato, int righe);
    // Makes the previous selection none.
    void DimenticaPrecedente();
};
