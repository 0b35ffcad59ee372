#pragma once
// The drags of the plan editor on the elements of the current sheet: the whole schema, the
// active element, a molecule or a pipe vertex, with the elements linked to the dragged one
// following when the job's nodes are linked. Layer i of the painting control's model holds
// entry i-1 of the sheet's element index; the active element is the model's current layer.
//
// The rules that say which elements are linked to a connection molecule, and which elements
// lie downstream of a pipe run, are plain functions over the index and the schematic, so they
// are checked without a drawing.

#include "plan/RecElementoSchema.h"

#include <cstdint>
#include <vector>

class TC_SCHEMA_BASE;
class TC_SCHEMA_SUP;
class TPaintVettoriale;
class TC_VETTORIALE;

// An element linked to the dragged connection molecule: its 1-based position in the index
// (its layer), the molecule of its drawing that follows, and whether it moves (only the
// dragged element's plant moves; the others are only bound again).
struct ElementoCollegato {
    std::int32_t Posizione = 0;
    std::int32_t Molecola = 114;
    bool Sposta = false;
    friend bool operator==(const ElementoCollegato&, const ElementoCollegato&) = default;
};

// The elements of the list linked to entry `attivo` (0-based) when its molecule of role
// `ruolo` is dragged (2 the reference molecule, 4 the second reference), in list order:
// - the other elements at the same node, unless the reference molecule is dragged;
// - dragging the second reference: the pipe run that feeds the node (same record number,
//   the feeding reference being a pipe run, same plant) and the generator that feeds it;
// - dragging the reference: the elements at the node the element leads to.
std::vector<ElementoCollegato> ElementiCollegati(const std::vector<RecElementoSchema>& elenco,
                                                 std::int32_t attivo, std::uint8_t ruolo);

// The molecule of q's drawing that follows a drag of e's connection molecule: 100 (the end
// that feeds the next node) when q is the pipe run or generator that feeds e's node, else 114.
std::int32_t MolecolaCollegata(const RecElementoSchema& e, const RecElementoSchema& q);

// An element downstream of a pipe run: its record and kind (pipe run or manifold).
struct ElementoAValle {
    std::int32_t Record = -1;
    std::uint8_t Tipo = RecElementoSchema::Tronco;
    friend bool operator==(const ElementoAValle&, const ElementoAValle&) = default;
};

// The pipe run of that record and everything downstream of it in the schematic, depth first:
// each run followed by the manifolds of the node it leads to, then that node's runs. Empty
// when no branch of the schematic carries the record.
std::vector<ElementoAValle> RamoAValle(const TC_SCHEMA_BASE& schema, std::int32_t recordTronco);

// The placement and circuit links that layer `livello` of the model holds, as the element's
// record keeps them, over `base` (the fields the layer does not hold).
DatiPosizione PosizioneLivello(const TC_VETTORIALE& modello, int livello,
                               const DatiPosizione& base = {});

// Binds the current layer's circuits: branch count + 1, reference molecule 100, second
// reference 114; its pipes and terminals associated; the reference focus 0.
void LegaCircuitiLivello(TPaintVettoriale& controllo, std::int16_t derivazioni);

// The drag steps, on the painting control's model and the sheet's element index.
class TrascinamentoPianta {
public:
    // Tools that drag.
    static constexpr std::uint8_t StrumentoSeleziona = 0;
    static constexpr std::uint8_t StrumentoSchema = 1;
    static constexpr std::uint8_t StrumentoElemento = 8;

    TrascinamentoPianta(TPaintVettoriale& controllo, TC_SCHEMA_SUP& indice);

    // Move only the layers of the active element's plant in a schema drag.
    bool MuoviSoloAttivo = false;
    // Set by every step that changed a drawing; the editor clears it when it saves.
    bool Modificato = false;
    // The last mouse position: every step moves by the difference and then stores the point.
    std::int32_t UltimoX = 0;
    std::int32_t UltimoY = 0;

    // The active entry (the current layer less one); -1 when the sheet has no element.
    std::int32_t Attivo() const;

    // Makes layer `posizione` current and binds it to its entry's circuits and placement.
    void LegaElemento(std::int32_t posizione);

    // A step of a schema or element drag (tools 1 and 8, a Shift+left drag); nothing unless
    // `attivo` (the drag mark) is set.
    void TrascinaMovimento(bool attivo, std::uint8_t strumento, std::int32_t x, std::int32_t y);
    // A left-button step of the select tool: a vertex drag or a molecule drag, as the painting
    // control's marks say.
    void TrascinaSelezione(std::int32_t x, std::int32_t y);
    // The elements linked to the selected connection molecule of the active element follow by
    // the pixel delta.
    void TrascinaNodiCollegati(std::int32_t dx, std::int32_t dy);
    // The active pipe run and everything downstream of it on the sheet move by the delta; the
    // run keeps its molecule 114.
    void TrascinaRamoCollegato(std::int32_t dx, std::int32_t dy);
    // Every element layer of the active element's plant moves by the delta.
    void TraslaImpiantoAttivo(std::int32_t dx, std::int32_t dy);

private:
    // Selects the molecule of that number in the current layer.
    void Seleziona(std::int32_t numero);
    // Puts layer `livello` back as current and bound, with the molecule selected.
    struct Selezione;
    Selezione Ricorda() const;
    void Ripristina(const Selezione& s);

    TPaintVettoriale& controllo_;
    TC_SCHEMA_SUP& indice_;
};
