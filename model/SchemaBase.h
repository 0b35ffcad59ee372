#pragma once
// One plant schematic in memory: a tree that starts at the generator (the header) and the
// root node, whose nodes carry up to three elements, components (manifolds) and branches
// (pipe runs to child nodes). It reads and writes the tagged schematic stream, holds the
// selection and the drawing state, and paints itself on any canvas.
//
// The stream: "I" and the 264-byte header; the tree in depth-first preorder, each node as "N"
// and its 48 bytes, then its components ("C", 280 bytes each), then for each branch "T", its
// 244 bytes and at once the subtree of its child node; "F" at the end. Writing renumbers the
// nodes (from 0), components (from 1) and branches (from 0) in that order. Reading trusts
// nothing: a stream that is truncated, names a node that does not exist, puts more than
// three elements on a node or holds an unknown tag is refused with platform::IoError and the
// schematic keeps what it held. Bytes before the first tag are skipped.
//
// Drawing: the screen points of a symbol are its points, plus the node's position, times
// the scales; the offsets centre the drawing in the paint box. Fitting measures the drawing
// in schematic units, so that the scale it gives does not depend on earlier zooms.

#include "model/IntestazioneSchema.h"
#include "model/NodoSchema.h"
#include "platform/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace platform {
class BinaryFile;
}

class TC_SCHEMA_BASE {
public:
    // Tags of the stream.
    static constexpr std::uint8_t TagIntestazione = 'I';
    static constexpr std::uint8_t TagNodo = 'N';
    static constexpr std::uint8_t TagComponente = 'C';
    static constexpr std::uint8_t TagRamo = 'T';
    static constexpr std::uint8_t TagFine = 'F';

    // The counts are 16-bit, and so are the node numbers a branch stores.
    static constexpr std::size_t MaxNodi = 0xFFFF;
    static constexpr std::size_t MaxComponenti = 0xFFFF;
    static constexpr std::size_t MaxRami = 0xFFFF;

    // Where the stream of the current plant lies: the job's .SCI file and the offset its
    // plant record holds.
    struct PosizioneSchema {
        std::string File;
        std::int32_t Offset = -1;
    };
    // Source of mode 2 of Carica in place of the current plant. Unset, mode 2 reads the .SCI
    // file bound to the global Impianto at its record's PosizioneSCI, and raises IoError when
    // there is no plant with its files bound.
    static std::function<PosizioneSchema()> SchemaImpiantoCorrente;

    // Selection kinds.
    static constexpr std::uint8_t SelezioneNessuna = 0;
    static constexpr std::uint8_t SelezioneNodo = 1; // the generator or a node
    static constexpr std::uint8_t SelezioneComponente = 2;
    static constexpr std::uint8_t SelezioneRamo = 3;

    // The first element read or created.
    using Elemento = std::variant<std::monostate, NodoSchema*, ComponenteSchema*, RamoSchema*>;

    // A drawn element found at a point: kind as the selection kinds (1 the generator), the
    // node that carries it and its 1-based index among the node's components or branches.
    struct ElementoTrovato {
        std::uint8_t Tipo = SelezioneNessuna;
        NodoSchema* Nodo = nullptr;
        std::uint8_t Indice = 0;
        friend bool operator==(const ElementoTrovato&, const ElementoTrovato&) = default;
    };

    // Empty: no nodes, no first element, counts 0, selection empty, drawing flags off.
    TC_SCHEMA_BASE();
    virtual ~TC_SCHEMA_BASE();
    TC_SCHEMA_BASE(const TC_SCHEMA_BASE&) = delete;
    TC_SCHEMA_BASE& operator=(const TC_SCHEMA_BASE&) = delete;

    // --- The tree ---

    IntestazioneSchema Intestazione;
    // Nodes in creation or reading order; the root first.
    std::vector<std::unique_ptr<NodoSchema>> Nodi;
    Elemento PrimoElemento;
    // The tag of the first element: 'N', 'C', 'T', or 0 when there is none.
    std::uint8_t TagPrimoElemento() const;

    std::uint16_t ContaComponenti = 0;
    std::uint16_t ContaRami = 0;
    std::uint16_t ContaNodi = 0;
    // The same counts as stored at the last load.
    std::uint16_t ComponentiMemorizzati = 0;
    std::uint16_t RamiMemorizzati = 0;
    std::uint16_t NodiMemorizzati = 0;

    // Work position used to place a new node.
    std::int32_t PosizioneLavoroX = 0;
    std::int32_t PosizioneLavoroY = 0;

    // Frees every node with its components and branches; no first element, counts 0, no
    // selected, current or highlighted node, selection kind and previous kind 0.
    void Svuota();

    // Tree building, for the editor and the data tool. Each keeps the counts and the first
    // element; a misuse (a second root, a full node, a node that is not in this schematic)
    // raises std::logic_error and changes nothing.
    NodoSchema& AggiungiRadice(std::unique_ptr<NodoSchema> radice);
    ComponenteSchema& AggiungiComponente(NodoSchema& nodo,
                                         std::unique_ptr<ComponenteSchema> componente);
    // Appends the branch at the parent and its child node to the list.
    RamoSchema& AggiungiRamo(NodoSchema& padre, std::unique_ptr<RamoSchema> ramo,
                             std::unique_ptr<NodoSchema> figlio);
    // Removes a leaf node other than the root with its components and the branch that leads
    // to it; the parent's later branches move down one place, and list indices follow.
    void EliminaFoglia(NodoSchema& nodo);

    // Numbers the tree as the writer does, without writing.
    void Rinumera();
    // Copies the counts to the stored counts.
    void MemorizzaContatori();

    // --- Stream and files ---

    // Loads a schematic, replacing what the schematic holds. Modes: 1 library entry n
    // (1..36) of DIR_ARCHIVI + "Schemi.lbs"; 2 the current plant's schematic (see
    // SchemaImpiantoCorrente); 3 the named file at the offset. 0, or 1 when mode 3 names a
    // file that does not exist. Afterwards the selection is kind 1 with no node, the scales
    // and zoom factor are 1.0 and the counts are stored. Failures raise platform::IoError and
    // leave the schematic as it was.
    int Carica(std::uint8_t modo, int voce, std::int32_t offset, const std::string& nomeFile);

    // Reads one stream from the bytes into the tree, replacing it; returns the bytes used.
    // origine names the source in errors.
    std::size_t CaricaStream(std::span<const std::uint8_t> dati, const std::string& origine);

    // The stream of the schematic, renumbering as it goes. A schematic without nodes raises
    // std::logic_error.
    std::vector<std::uint8_t> ComponiStream();

    // Writes the stream into the file opened by ApriFileSchema, at its position, which then
    // moves past it; the file stays open.
    void Salva();
    // Creates or replaces the named file with the stream alone.
    void Salva(const std::string& nomeFile);

    // Binds the schematic's file to rewrite a schematic at its own place: the file must exist
    // and is opened at the offset (0..its size). A missing file is refused with IoError and not
    // created: an offset of other plants would be written into a new file, where another plant
    // points.
    void ApriFileSchema(const std::string& percorso, std::int32_t offset);
    // Binds the schematic's file to add a schematic at its true end, creating the file when it
    // does not exist; returns the offset the schematic will take. A file too large for one
    // more offset is refused with IoError.
    std::int32_t ApriFileSchemaInCoda(const std::string& percorso);
    void ChiudiFileSchema();
    bool FileSchemaAperto() const;
    // Position of the next write in the bound file.
    std::uint64_t PosizioneFileSchema() const { return posizioneFile_; }

    // Symbol of object code n from DIR_ARCHIVI + "SIMBOLI.LBS".
    void LeggiSimbolo(int codice, SimboloLibreria& simbolo) const;

    // Stream size: 1 + 264 + 49 x nodes + 281 x components + 245 x branches + 1.
    static std::uint64_t DimensioneStream(std::uint64_t nodi, std::uint64_t componenti,
                                          std::uint64_t rami);
    std::uint64_t Dimensione() const;
    // A stream length as the 16-bit length field of the plant record can hold it: lengths
    // beyond 32767 are held as 32767 instead of wrapping.
    static std::int16_t LunghezzaRegistrabile(std::int64_t lunghezza);

    static int Minimo(int a, int b) { return a < b ? a : b; }
    static int Massimo(int a, int b) { return a > b ? a : b; }

    // --- Selection (used by navigation and hit tests) ---

    std::uint8_t TipoSelezione = SelezioneNessuna;
    NodoSchema* NodoSelezionato = nullptr;
    std::uint8_t IndiceRamo = 0;       // 1-based; 0 none
    std::uint8_t IndiceComponente = 0; // 1-based; 0 none
    bool FlagNodo = false;
    // The selected component (a manifold); null when the selection is no component.
    ComponenteSchema* ComponenteSelezionato() const;
    std::uint8_t TipoSelezionePrecedente = SelezioneNessuna;
    NodoSchema* NodoSelezionatoPrecedente = nullptr;
    std::uint8_t IndiceRamoPrecedente = 0;
    std::uint8_t IndiceComponentePrecedente = 0;
    bool FlagNodoPrecedente = false;
    NodoSchema* NodoEvidenziato = nullptr;
    NodoSchema* NodoCorrente = nullptr;

    // --- Drawing ---

    platform::Canvas* Tela = nullptr;
    int LarghezzaBox = 0;
    int AltezzaBox = 0;
    double ScalaX = 1.0;
    double ScalaY = 1.0;
    double FattoreZoom = 1.0;
    int OffsetX = 0;
    int OffsetY = 0;
    int LarghezzaDisegno = 0;
    int AltezzaDisegno = 0;
    bool Disegnato = false;

    bool ModificaNodi = false;      // node-editing mode
    bool HitTestBloccati = false;   // during deletions and block insertion
    bool DisegnoSospeso = false;    // while a block is inserted
    bool Etichette = false;         // labels on
    bool ColoriStato = false;       // pens by element state
    bool EtichettePrefisso = false; // labels "g", "c", "t" + number, and sheet suffixes
    bool VistaTavole = false;       // plan-sheet view

    // Mode 1 with factor 1.0 fits the drawing into the paint box; mode 0 multiplies both
    // scales by the factor and, with factor 1.0, shrinks them once when the drawing does not
    // fit. Recomputes every screen point, the drawing size and the centring offsets.
    void CalcolaScala(int modo, double fattore);
    // The screen points of one symbol carried by a node at (x, y), at the current scales.
    void PosizionaSimbolo(SimboloLibreria& simbolo, std::int32_t x, std::int32_t y) const;

    // Keeps the canvas and the paint-box size, fits when the drawing is too large, paints.
    void DisegnaSu(int larghezza, int altezza, platform::Canvas& tela);
    // Background, generator, components, branches and labels, then the nodes, then in
    // node-editing mode the selection. Nothing while drawing is suspended or without canvas.
    virtual void Disegna();
    // The node circles and numbers.
    virtual void DisegnaNodi();
    // The highlighted and the current node, with state colours on.
    void DisegnaSelezione();

    // Sets one state on the header's and every component's and branch's symbol: kind 1
    // highlighted, 2 inactive (to the inactive value), 3 selected, 4 marked, 5 highlighted,
    // selected and marked; kinds 0 and 5 also set every node's visited mark to the value.
    void ImpostaStati(std::uint8_t tipo, std::uint8_t valore, std::int16_t valoreInattivo);
    // Clears that state (the inactive state to 0).
    void AzzeraStati(std::uint8_t tipo);

    // The first drawn element whose box (its two screen points plus the offsets, edges
    // included) holds the point: the generator first, then node by node in list order each
    // node's components, then its branches. A line's box is grown by MargineLinea pixels on
    // every side, so that a straight pipe run, one pixel wide on the screen, can be pointed
    // at. Tipo 0 when none.
    static constexpr int MargineLinea = 4;
    ElementoTrovato ElementoInPunto(int x, int y) const;
    // The first node in list order whose 7 x 7 square around its screen position holds the
    // point; none when there is none.
    NodoSchema* NodoInPunto(int x, int y) const;
    // Screen position of a node, offsets included.
    platform::Point PuntoNodo(const NodoSchema& nodo) const;

protected:
    // The pen and brush an element's state and plan sheet give.
    void ImpostaPenna(const SimboloLibreria& simbolo, std::int32_t tavola);
    // Draws the symbol's elements; the label box (kind 2) gets etichettaBox and the first
    // line etichettaLinea when they are not empty.
    void DisegnaSimbolo(const SimboloLibreria& simbolo, std::int32_t tavola,
                        const std::string& etichettaBox, const std::string& etichettaLinea);
    // Writes a label centred in the box, with labels on and a large enough font.
    void ScriviEtichetta(const std::string& testo, const platform::Rect& box, std::int32_t tavola);
    // Screen point n of a symbol, offsets included.
    platform::Point PuntoSchermo(const SimboloLibreria& simbolo, int n) const;
    // The font size below which labels are not written (setting MinSizeFont).
    static int MinSizeFont();

private:
    struct Estensione {
        std::int64_t MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    };
    // Places every symbol at the current scales and measures the drawing.
    Estensione PosizionaTutto();
    // The drawing's extent in schematic units (scale 1), from the origin.
    Estensione EstensioneUnitaria() const;
    // The writer's depth-first walk: numbers the tree and, with an output, writes the stream.
    void Rinumera(std::vector<std::uint8_t>* out);

    std::unique_ptr<platform::BinaryFile> fileSchema_;
    std::uint64_t posizioneFile_ = 0;
};
