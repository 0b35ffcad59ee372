#pragma once
// The in-memory vector drawing: 102 layers numbered -1 to 100, each a list of molecules made of
// entities with their vertices. Layer -1 ("BLOCCHI") holds the block definitions that inserts
// place; layer 0 holds the sheet background; plant elements take the layers from 1 up.
//
// Ownership and references. Each layer owns its molecules in a std::list, a molecule its
// entities and an entity its vertices, so appending is O(1) and a pointer to a molecule,
// entity or vertex stays valid while the element lives, whatever else is added or removed.
// The model's own references (the selection, the layers' reference molecules, the circuit
// slots and associations) are cleared by every operation that frees their target, so none of
// them ever points at a freed element. Hosts that keep pointers of their own must drop them
// when they free what they point at.
//
// Layer numbers outside -1..100 are ignored: operations on them do nothing and searches find
// nothing. Loops over the layers stop at the highest layer in use (at most 100).

#include "Circuiti.h"
#include "DoppiaLinea.h"
#include "Entita.h"
#include "FinestraAttesa.h"
#include "Legende.h"
#include "Livello.h"
#include "Molecola.h"
#include "RangeArray.h"
#include "VetBase.h"

#include "model/CollettoreLegenda.h"
#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <span>
#include <vector>

// The box of the whole drawing, in model units.
struct TEstensioniDisegno {
    double Larghezza = 0;
    double Altezza = 0;
    double MinX = 0;
    double MinY = 0;
    double MaxX = 0;
    double MaxY = 0;
};

// A drawing takes a manifold's legend data (CollettoreLegenda) into its current layer.
class TC_VETTORIALE : public TC_VET_BASE, public CollettoreLegenda {
public:
    static constexpr int kPrimoLivello = -1;
    static constexpr int kUltimoLivello = 100;
    static constexpr int kLivelloBlocchi = -1;
    // Array cells of one insert: each count is taken in 1..kMaxCelleLato, so that no insert
    // read from a file can take unbounded time.
    static constexpr int kMaxCelleLato = 100;

    // Empty layers with their table entries ("BLOCCHI" for -1, else the layer's number;
    // colour 256, flags 0, "CONTINUOUS"), the circuit slots and associations at their initial
    // values, the nine schematic layers and the default options; layer 0 current and highest.
    TC_VETTORIALE();
    ~TC_VETTORIALE() override;
    // The model holds references into itself.
    TC_VETTORIALE(const TC_VETTORIALE&) = delete;
    TC_VETTORIALE& operator=(const TC_VETTORIALE&) = delete;

    static constexpr bool LivelloValido(int livello) {
        return livello >= kPrimoLivello && livello <= kUltimoLivello;
    }
    // The molecules of a layer. Throws std::out_of_range outside -1..100.
    std::list<TMolecolaRec>& Molecole(int livello) { return Livelli[livello]; }
    const std::list<TMolecolaRec>& Molecole(int livello) const { return Livelli[livello]; }
    // The highest layer that loops reach: the highest layer in use, at most 100.
    int UltimoLivelloUsato() const;

    // --- Creation and release ---

    // Empties every layer; end position 0, first point 1, drawing number 1, current layer 0,
    // extents 0, no selection. The highest layer, the layer table, the archive index and the
    // circuit data stay (their references to freed molecules are cleared). The archive side
    // is reset by TC_VET_BASE::Azzera.
    void Azzera();
    // Empties the layers from the highest down to 1 and clears the selection.
    void SvuotaLivelliAlti();
    // Empties one layer.
    void SvuotaLivello(int livello);
    // Frees the contents of every molecule of the layer (its entities); the molecules stay.
    void LiberaLivello(int livello);
    // Frees the contents of every entity of the molecule (vertices, pen, brush, font, insert)
    // and the molecule's handles; the entities stay. Nothing happens without a molecule.
    void LiberaMolecola(TMolecolaRec* molecola);
    // Gives the molecule the entities of the list (which takes the old ones); every reference
    // into the old entities and the molecule's handles are cleared.
    void SostituisciEntita(TMolecolaRec& molecola, std::list<TEntitaRec>& entita);
    // Removes the molecule from its layer (the current layer is searched first) and clears the
    // reference. Always true; nothing happens without a molecule.
    bool CancellaMolecola(TMolecolaRec*& molecola);

    // Records as the model creates them. The caller appends them (below).
    static void InizializzaMolecola(std::uint16_t codice, std::int32_t numero, double x, double y,
                                    TMolecolaRec& rec);
    // A pen for type 6, a brush for type 7, a font for types 8, 25 and 80.
    static void InizializzaEntita(std::int32_t tag, std::int16_t tipo, double x, double y,
                                  TEntitaRec& rec);
    static void InizializzaVertice(TVerticeRec& rec, double x, double y);
    // The fields of a new double line: offset 1, flag 1, both lines colour 0 width 1.
    static void InizializzaLineaDoppia(TEntitaRec* entita);
    // Order 3 of a new B-spline.
    static void InizializzaParametro(TEntitaRec* entita);
    static void InizializzaInserzione(TInserzioneBloccoRec& rec);

    // Appends to a layer; nullptr for a layer outside -1..100.
    TMolecolaRec* AggiungiMolecola(int livello, TMolecolaRec molecola);
    // Appends an entity, refusing (nullptr) one that lacks what its type reads
    // (EntitaCompleta): an arc with one point, a line with none, a pen entity without a pen.
    static TEntitaRec* AggiungiEntita(TMolecolaRec& molecola, TEntitaRec entita);
    static TVerticeRec& AggiungiVertice(TEntitaRec& entita, double x, double y);

    // --- Searches: the first match, or nullptr ---

    TMolecolaRec* CercaMolecola(std::int32_t numero, int livello);
    TMolecolaRec* CercaMolecolaPerCodice(std::int32_t codice, int livello);
    TMolecolaRec* CercaMolecolaCodice(int livello, std::int32_t codice, std::int32_t numero);
    static TEntitaRec* CercaEntita(TMolecolaRec* molecola, std::int32_t tag);
    // A legend (role 6) with texts, all of them blank, such as the title label of a room
    // without a title: it has nothing to show, and is neither painted, printed nor exported.
    static bool LegendaVuota(const TMolecolaRec& molecola);
    // The molecule, entity or vertex of the layer that has the id (NuovoIdDisegno); nullptr
    // when the layer holds none, as after the element was freed, or for id 0.
    TMolecolaRec* CercaMolecolaId(std::uint64_t id, int livello);
    TEntitaRec* CercaEntitaId(std::uint64_t id, int livello);
    TVerticeRec* CercaVerticeId(std::uint64_t id, int livello);

    // --- Extents ---

    // Computes the box of each visible layer of the range (-2: layers 1 to the highest; any
    // other value: 0 to the highest; layer -1 is never measured) and the drawing's box, the
    // union of those boxes. Mode 0 measures every visible molecule, mode 1 all but those of
    // code 26, any other mode none. A hidden or empty layer gets an empty box and adds nothing.
    // Unless the range is -2, layer 0's record holds the drawing's box. True when the drawing's
    // width and height are both 0.
    bool CalcolaEstensioni(int modo, int intervallo);
    // The box of a molecule's entities relative to its position, when any is measured.
    struct MisuraMolecola {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool misurata = false;
    };
    // Where a painter keeps the measures of large molecules while they keep their entities.
    class MisureMolecole {
    public:
        virtual ~MisureMolecole() = default;
        // The measure kept for the molecule; false when there is none.
        virtual bool Trova(TMolecolaRec& m, MisuraMolecola& misura) = 0;
        // Whether the molecule's measure is to be kept: only for molecules whose entities are
        // measured where they lie (no block inserts).
        virtual bool DaTenere(TMolecolaRec& m) = 0;
        virtual void Tieni(TMolecolaRec& m, const MisuraMolecola& misura) = 0;
    };
    // The same, with the measures of the molecules kept there taken from there (and those to be
    // kept measured alone and kept).
    bool CalcolaEstensioni(int modo, int intervallo, MisureMolecole* misure);
    // Adds (x + mx, y + my) to the box; while the first-point flag is set the box becomes that
    // point and the flag is cleared.
    void EstendiBox(double x, double y, double mx, double my, double& minX, double& minY,
                    double& maxX, double& maxY);
    static double Massimo(double a, double b) { return a > b ? a : b; }
    static double Minimo(double a, double b) { return a < b ? a : b; }

    void AnnullaSelezione();

    // --- Layer table ---

    bool LivelloVisibile(int livello) const;
    void MostraLivello(int livello);
    void NascondiLivello(int livello);
    // Leave isolation mode and copy the entries of layers -1 to the highest to (from) the
    // saved table.
    void SalvaTabellaLivelli();
    void RipristinaTabellaLivelli();
    void AttivaIsolamento() { ModoIsolamento = 1; }
    // In isolation mode only: hides layers -1 to the highest and shows the given one.
    void MostraSoloLivello(int livello);
    // MostraSoloLivello, then AggiornaLivelloZero.
    void SelezionaLivello(int livello);
    // Leaves isolation mode, shows layers -1 to the highest, then AggiornaLivelloZero.
    void MostraTuttiLivelli();
    // Layer 0 shown or hidden by the show-layer-0 option.
    void AggiornaLivelloZero();
    // True when layer -1 holds a molecule.
    bool LavagnaPiena() const { return !Livelli[kLivelloBlocchi].empty(); }

    // Role 6 to the molecules of the current layer with a legend code (1000 to 1009), role 7
    // to those with code 5555, role 8 to those with 5556. A stored drawing keeps no roles: its
    // legends are legends again, refreshed or not, so that turns and mirrors keep their texts
    // upright and in their lines, and the printer and the export treat them as legends.
    void AssegnaRuoliTestiLegende();

    // --- Block inserts ---

    // Copies the insert and the inserting entity's point into the current insert, with the
    // column and row counts taken in 1..kMaxCelleLato. True when the block index names a
    // molecule of layer -1.
    bool ApriInserzione(const TInserzioneBloccoRec& inserzione, const TEntitaRec& entita);
    // The molecule of layer -1 at the current block index; nullptr when there is none.
    TMolecolaRec* MolecolaBlocco();
    // Scales and turns the block molecule's entities in place by the current insert.
    void TrasformaBlocco(TMolecolaRec* molecola);
    // Moves to the next array cell, rows fastest. False when no cell is left (the counters
    // are then back at row 1 of the last column).
    bool CellaSuccessiva();
    // Counters back to 1; the molecule (when given) and its entities back to their copies.
    void RipristinaBlocco(TMolecolaRec* molecola);
    // Expands an insert entity: the block molecule is transformed, placed at each array cell
    // in turn (x = (column - 1) * column spacing + insertion x, y likewise by rows) and passed
    // to `cella`; afterwards the block and its entities are back where they were, also when
    // `cella` throws. An insert met while another is being expanded is not expanded, so a
    // block that inserts itself, directly or through other blocks, ends there. False when the
    // insert was not expanded.
    bool EspandiInserzione(const TEntitaRec& entita,
                           const std::function<void(TMolecolaRec&)>& cella);

    // --- Drawing files ---

    // The layer argument that stands for every layer (and, when reading, for the layers that
    // the file's layer tags name).
    static constexpr int kTuttiLivelli = -100;

    // Empties the model and reads drawing n of the bound file, following its layer tags: n = 0
    // reads the drawing at offset 0 (the temporary file's), any other n the one at index entry
    // n. The drawing number becomes n, the highest layer the highest ordinary layer that a
    // tag names (0 when none; the block layer's tag does not lower it), the end position the
    // file position after the drawing. Returns 0. A missing or unreadable file, a free index
    // entry or a damaged drawing raises platform::IoError and leaves the model as it was.
    int CaricaDisegno(int n);
    // Adds drawing n of the bound file. With kTuttiLivelli as CaricaDisegno, except the end
    // position. With a layer -1..100 nothing is emptied: every molecule goes to that layer
    // after what it holds, the layer tags are skipped and the highest layer stays. The title
    // is always read into Titolo and the selection is cleared. Any other layer does nothing.
    // Errors as for CaricaDisegno.
    void AggiungiDisegno(int n, int livello);
    // Adds the drawing that starts at inizio in dati (a drawing file's bytes held in memory) to
    // one layer -1..100, as AggiungiDisegno does; nome names the bytes in errors.
    void AggiungiDisegnoDaDati(std::span<const std::uint8_t> dati, std::uint64_t inizio,
                               int livello, std::string_view nome);
    // Writes the temporary drawing file (NomeFileTemp) anew with CodificaDisegno; the bound
    // file stays as it is.
    void SalvaDisegnoTemp(int livello);
    // Reads the temporary drawing file with AggiungiDisegno(0, livello) and binds the drawing
    // file to the archive afterwards, also when the read fails.
    void RicaricaDisegnoTemp(int livello);
    // The bytes of one drawing: the title, the molecules of the layer (kTuttiLivelli: of the
    // layers -1 to the highest, in order) without layer tags, then the end tag. A molecule at
    // (x, y) is written at ((x - F * min x) * ScalaSalvataggioX, (y - F * max y) *
    // ScalaSalvataggioY), F being NormalizzazioneSalvataggio and min x, max y the drawing's
    // extents; entity coordinates are only scaled. Any other layer gives an empty drawing.
    std::vector<std::uint8_t> CodificaDisegno(int livello) const;

    // --- Plant circuits ---
    //
    // Entry 1 of a layer's associations is the trunk (pipe 14, terminal 114), entry j = 2..14
    // the branch j - 1 (pipe j - 1, terminal 100 + j - 1); circuit slot k = 0..13 belongs to
    // entry k + 1. A circuit number is the branch of the element that an entry shows: 1..13,
    // and any other value (0 and -1 among them) means none. Entries outside 1..14 and layers
    // outside 0..100 are never touched: operations given them do nothing.

    static constexpr std::int32_t kNessunCircuito = -1;
    static constexpr bool CircuitoValido(std::int32_t n) { return n >= 1 && n <= 13; }
    // Modes of AssociaSchema.
    static constexpr int kSchemaCollettore = 0;
    static constexpr int kSchemaTronco = 1;
    static constexpr int kSchemaGeneratore = 2;

    // Registers the first `numero` circuit slots (at most 14) on the current layer: each
    // slot's terminal (role 3) and circuit end (role 1) molecules, none for the other slots.
    // Molecule a becomes the element body (role 2) and the layer's reference molecule, b the
    // second reference (role 4); the layer's circuit count becomes `numero`.
    void ImpostaCircuiti(int numero, std::int32_t a, std::int32_t b);
    // Binds the first `numero` entries of the layer's associations: pipe, connection (the j-th
    // transparent line of the reference molecule), terminal (by the circuit slots) and the
    // two labels numbered pipe + 200 and -(pipe + 200) (role 5). The other entries lose their
    // pipe and connection.
    void AssociaDerivazioni(int numero, int livello);
    // The terminal of the first registered slot whose circuit end is n, and the circuit end of
    // the first whose terminal is n.
    TMolecolaRec* CercaCircuito(std::int32_t n);
    TMolecolaRec* CercaFineCircuito(std::int32_t n);
    // The j-th transparent line (type 22) of the layer's reference molecule, in entity order.
    TEntitaRec* CercaAttacco(int j, int livello);
    // The connection of the first of the layer's bound entries whose pipe is the molecule
    // number.
    TEntitaRec* CercaAssociazione(std::int32_t numero, int livello);
    // Binds the current layer's molecules to the element's circuits by the block: in the
    // manifold mode every entry takes its circuit from the block (none for an invalid one) and
    // finds its number text, fan-coil cross, four legends (role 6) and labels, and the layer
    // finds its main, second and third legend (codes 1002, 1004, 1003, number -1). In every
    // mode the stored value and the pivot offsets come from the block. With `aggiorna` the
    // legend texts are rewritten from the legend and circuit data: the manifold, node and
    // circuit legends in the manifold mode, the pipe-run legend in the pipe-run mode, the
    // generator legends in the generator mode. Then the text and legend roles.
    void AssociaSchema(int modo, const TBloccoAssegnazioni& blocco, bool aggiorna = false);
    // Gives the terminal's entry of the current layer the circuit n: the fan-coil cross when
    // circuit n is a fan coil, the number text (tag 999, Arial 4, black) at the terminal's
    // centre, the legends the options ask for (CreaLegendeCircuito at the terminal's position
    // + (10, 10)) and the labels by the circuit's connection code. False, and nothing done,
    // when n is no circuit or the molecule no entry's terminal.
    bool AssegnaCircuito(TMolecolaRec* terminale, std::int32_t n,
                         const TOpzioniLegendeCircuito& opzioni = {});
    // True when the terminal's entry has no circuit; false when no entry holds the terminal.
    bool CircuitoSenzaNumero(const TMolecolaRec* terminale);
    // Detaches the circuit of the selected terminal: its number in n and true; n = -1 and
    // false when the selection is no terminal with a circuit.
    bool SganciaDerivazione(std::int32_t& n);
    // Entry j of the current layer loses its circuit, its number text and cross (taken out of
    // the terminal) and its four legends (deleted).
    void SganciaSlot(int j);
    // Detaches every entry with a circuit; with `tutte` also deletes the current layer's
    // molecules of role 0, 6 or above 8.
    void SganciaTutteDerivazioni(bool tutte);
    // The entry (1..14) of the current layer whose terminal is the molecule; -1 when none.
    int SlotDiTerminale(const TMolecolaRec* molecola);
    // A drag of the selected terminal: the start remembers its entry, the end swaps the
    // circuits of the entries before and after and rewrites the circuit texts. A drag that did
    // not start on a terminal swaps nothing.
    void InizioSpostaTerminale();
    void FineSpostaTerminale();
    void ScambiaCircuiti();
    void ImpostaOpzioniAssociazione(std::int32_t modoAssociazione, std::uint8_t mostraTronco,
                                    std::uint8_t attacchiVisibili, std::uint8_t attenuazione,
                                    platform::Color coloreAttenuato, std::uint8_t nodiCollegati,
                                    std::uint8_t curveArrotondate);
    // Shows and hides the current layer's molecules by the visibility mode (0..3), the
    // association mode and the show-trunk option, then the labels.
    void ImpostaVisibilita(int modo);
    // Dims all but the selected molecule and, when it is a terminal or the second reference
    // of an entry, that entry's circuit (pipe, legends, labels), with the layer's main legend.
    void EvidenziaCircuito();
    // By the connection code of circuit n: 1 shows the second label and hides the first; 2, 3,
    // 4 and 40 the other way round; any other code hides both. Nothing without both labels or
    // without a circuit.
    void MostraEtichetteCircuito(TMolecolaRec* prima, TMolecolaRec* seconda, std::int32_t n);
    // With the fan-coil diagonals option, appends to the terminal a polyline with the tag
    // through its polygon vertices 1, 3, 2 and 4 and returns it; nullptr when the option is
    // off or the terminal has fewer than four polygon vertices.
    TEntitaRec* CreaDiagonali(TMolecolaRec* terminale, std::int32_t tag);
    // The k-th vertex (from 1) over the molecule's polygons, in order; false when fewer.
    static bool VerticePoligono(int k, const TMolecolaRec* molecola, double& x, double& y);
    // The terminal's cross (tag 1234) follows circuit n: made once for a fan coil, taken out
    // otherwise.
    void AggiornaDiagonali(TMolecolaRec* terminale, std::int32_t n);
    // The length in metres of the pipe drawn by the molecule's first double line up to its
    // connection on the reference molecule, plus `extra`. False, and length 0, without the
    // molecule, its double line or the current layer's reference molecule.
    bool LunghezzaTubo(const TMolecolaRec* molecola, double& lunghezza, double extra);
    // The centre of the molecule's first rectangle (vertices 1 and 2) or polygon (vertices 1
    // and 3); (0, 0) when there is none.
    static void CentroMolecola(const TMolecolaRec* molecola, double& cx, double& cy);

    // --- Legends, labels and sheet texts ---
    //
    // Legends are molecules of role 6 in the current layer; their frames and texts are placed
    // relative to the molecule, a text's point being its centre. Texts are type 8, "Arial",
    // black, height 4 unless stated. Each operation tolerates missing pieces: a legend without
    // its anchor molecule is not built, a refresh skips legends and texts that are not there.

    // Appends a text entity (type 8) with the tag, point, text and font to the molecule, its
    // colour from the palette index; nullptr without a molecule.
    static TEntitaRec* AggiungiTesto(TMolecolaRec* molecola, std::int32_t tag, double x, double y,
                                     const std::string& testo, const std::string& font,
                                     std::int32_t altezza, std::int32_t indiceColore,
                                     bool grassetto, bool corsivo, bool sottolineato, bool barrato);
    // Builds in the layer the terminal legend (1000, at (x, y)) and the pipe legend (1001, at
    // (x + 20, y)) of circuit n that the options ask for, each replacing the one the reference
    // held, then the room labels of entry `voce` with a text to show (CreaEtichetteLocale at
    // (x, y + 25); at (x, y - 22), the name label above the code label, when the first place
    // would cover the element's symbol or its main legend and the second would not).
    void CreaLegendeCircuito(int voce, int livello, TMolecolaRec*& legendaTubo,
                             TMolecolaRec*& legendaTerminale,
                             const TOpzioniLegendeCircuito& opzioni, std::int32_t n, double x,
                             double y);
    // Builds the room name label (1006; `passo` units lower when the code label is made too)
    // and the room code label (1005, at (x, y)) of circuit n, as asked, into entry `voce` of
    // the current layer. A label whose text is blank is not made.
    void CreaEtichetteLocale(int voce, std::int32_t n, bool nome, bool codice, double x, double y,
                             double passo = 10);
    // Toggles. Each deletes its legends when the layer has them (false), and otherwise builds
    // them (true): the manifold legend 1002 at the reference molecule + (22, 0), as the main
    // legend; the node legends 1003 and 1004 at the trunk terminal + (12, 0) and + (12, 20), as
    // the third and second legend; the generator legends 1007 at the second reference +
    // (22, 0) and 1008 at the trunk terminal + (12, 20), as the main and second legend; the
    // pipe-run legend 1009 at the trunk terminal + (12, 0). False when nothing was built.
    bool CreaLegendaCollettore();
    bool CreaLegendeNodo();
    bool CreaLegendaCaldaia();
    bool CreaLegendaTronco();
    // The position of the trunk terminal (the terminal of entry 1); false without one.
    bool PosizioneAttaccoTronco(double& x, double& y);
    // Deletes: the main legend; the second and third legend; the molecule of code 1009; the
    // molecules of codes 1007 and 1008 (and clears the main and second legend). True when
    // something was deleted.
    bool CancellaLegendaCollettore();
    bool CancellaLegendeTuboNodoCT();
    bool CancellaLegendaTronco();
    bool CancellaLegendeCaldaia();
    // Deletes the selected molecule when it is a legend held by the layer's associations or a
    // text molecule (role 7 or 8), and clears the selection: true. Otherwise false.
    bool CancellaSelezionata();
    // Rewrite the texts of existing legends from the circuit and legend data. The circuit
    // refresh also numbers each entry's legends with the entry's circuit, so that after a
    // terminal drag they are found again by code and number when the drawing is reloaded.
    void AggiornaTestiCircuiti();
    void AggiornaTestiCollettore();
    void AggiornaTestiCaldaia();
    void AggiornaTestiTronco();
    // A free text molecule (code 5556, number 0, role 8) at the point of the current layer:
    // the frame (-30, -6)-(30, 6) and "Nuovo testo" of height 10. nullptr outside -1..100.
    TMolecolaRec* NuovoTesto(double x, double y);
    // Appends the sheet frame and the title "TAVOLA " + n - 1 in two digits to the first
    // molecule of layer 0; false, and nothing done, when layer 0 is empty.
    bool CreaCorniceTavola(int tavola);
    // Stores a manifold's legend data: the manifold number as the current layer's element
    // number, flow, pressure, its picture and the node-pipe text in the legend data (no
    // description), and circuit n's data from branch n (the circuits beyond the branches are
    // emptied).
    void ImpostaLegendaCollettore(const DatiLegendaCollettore& dati) override;
    // Stores a generator's legend data, converting to the units its legend shows: the flow
    // from l/h to m³/h, the pump head from metres of water to mm c.a. or kPa with the picture
    // of that unit.
    void ImpostaLegendaGeneratore(const DatiLegendaGeneratore& dati);
    // Stores a pipe run's legend data: the flow in l/h, the pressure drop in the job's
    // pressure unit with the picture of that unit, the diameter as "###" and the description.
    // The node number is left as it is.
    void ImpostaLegendaTronco(const DatiLegendaTronco& dati);

    // --- Moving, rotating and mirroring ---
    //
    // Angles in degrees; RuotaPunto with unit factors turns clockwise on the y-down screen. The
    // operations work on the current layer unless a layer is passed, and change positions and
    // entity coordinates in place.

    // Adds d to x and y of every molecule position.
    void SpostaDisegno(double d);
    // In the layer: x + dx and y - dy for every molecule position.
    void TraslaLivello(int livello, double dx, double dy);
    // Turns every molecule position about the origin; entities stay.
    void RuotaDisegno(double angolo);
    // Turns every molecule position about the origin and its entities about the molecule.
    void RuotaTutto(double angolo);
    // Turns the element about the origin: the body is turned, the terminals, second reference
    // and labels move with it without turning, every other position is turned. Entities stay.
    void RuotaSchema(double angolo);
    // Turns the element about its pivot (reference molecule less the pivot offsets): the
    // positions of terminals and labels, the trunk end only `conTronco`, the legends unless
    // `legendeFerme`; the entities of every molecule but the legends and the trunk (14, 114),
    // the trunk's with `conTronco`, the legends' with `legendeFerme`. Nothing without a
    // reference molecule.
    void RuotaMolecole(bool conTronco, bool legendeFerme, double angolo);
    // Turns the molecule's entities about its origin and remaps double-line direction codes
    // for quarter turns: the entity's first code, and the second code of each double line of
    // the molecule. Circles and arcs by angles turn their centre (the arcs' angles grow by the
    // angle); ellipses, fonts, curves and inserts stay.
    static void RuotaEntita(TEntitaRec* entita, TMolecolaRec* molecola, double angolo);
    // Mirrors the element about its pivot, left-right for axis 1 and top-bottom otherwise: the
    // body moves across the pivot and its offset changes sign, terminals, labels and legends
    // (the trunk end only `conTronco`) move across it, and the entities of every molecule but
    // the legends and the trunk (14, 114; those too `conTronco`) are mirrored about their
    // molecule: a legend keeps its upright lines in their order. Nothing without a reference
    // molecule.
    void SpecchiaSchema(int asse, bool conTronco);

    // --- Colours ---

    // Palette index of a colour; -1 for a colour outside the palette.
    static std::int32_t IndiceDaColore(platform::Color colore);
    static double ModoPennaIndice(platform::PenMode modo) { return static_cast<double>(modo); }
    static double StilePennaIndice(platform::PenStyle stile) { return static_cast<double>(stile); }

    // --- Fields ---

    std::int16_t NumeroCircuiti = 0;
    std::int32_t VoceAssociazionePrima = 0;
    std::int32_t VoceAssociazioneDopo = 0;
    std::uint8_t PrimoPunto = 1;
    std::int16_t NumeroDisegno = 1;
    std::int32_t PosizioneFine = 0;
    // The header of the drawing last read, written back unchanged.
    std::array<std::uint8_t, 256> Titolo{};
    RangeArray<std::list<TMolecolaRec>, kPrimoLivello, kUltimoLivello> Livelli;
    RangeArray<TLivelloRec, kPrimoLivello, kUltimoLivello> TabellaLivelli;
    RangeArray<TLivelloRec, kPrimoLivello, kUltimoLivello> TabellaLivelliSalvata;
    // Layer descriptions used by the DXF export of plant drawings.
    RangeArray<TLivelloRec, 1, 9> LivelliSchema;
    std::int32_t LivelloMassimo = 0;
    std::int32_t LivelloCorrente = 0;
    RangeArray<TSlotCircuitoRec, 0, 13> SlotCircuiti;
    RangeArray<TAssociazioniLivelloRec, 0, kUltimoLivello> Associazioni;
    TEstensioniDisegno Estensioni;
    std::int32_t NumeroCollettore = 0;
    std::int32_t NumeroSecondoRiferimento = 0;
    TMolecolaRec* MolecolaSelezionata = nullptr;
    TVerticeRec* VerticeSelezionato = nullptr;
    TEntitaRec* EntitaSelezionata = nullptr;
    RangeArray<TEstensioniLivelloRec, 0, kUltimoLivello> EstensioniLivelli;
    RangeArray<TDatiCircuitoRec, 1, 13> DatiCircuiti;
    // Work list of CalcolaDoppiaLinea for the painters.
    std::vector<TContornoRec> ListaContorno;
    TDatiLegendaRec DatiLegenda;
    std::uint8_t TrascinamentoTerminaleAttivo = 0;
    std::uint8_t TrascinamentoTerminaleAvviato = 0;
    std::int16_t VerticiTrascinati = 0; // 0..9
    // Applied by the temporary-file writer.
    double ScalaSalvataggioX = 1.0;
    double ScalaSalvataggioY = 1.0;
    std::int32_t NormalizzazioneSalvataggio = 0;
    std::uint8_t ModoIsolamento = 0;
    // The array cell of the insert being expanded.
    std::int16_t RigaBlocco = 1;
    std::int16_t ColonnaBlocco = 1;
    // The insert being expanded and the inserting entity's point.
    TInserzioneBloccoRec InserzioneCorrente;
    double InserzioneX = 0;
    double InserzioneY = 0;
    double InserzioneXCopia = 0;
    double InserzioneYCopia = 0;

    // Display and editing options.
    std::uint8_t MostraLivelloZero = 1;
    std::int32_t ModoVisibilita = 0; // 0..3
    std::int32_t ModoAssociazione = 0;
    std::uint8_t MostraTronco = 0;
    std::uint8_t AttacchiVisibili = 0;
    std::uint8_t Attenuazione = 0;
    platform::Color ColoreAttenuato = platform::clSilver;
    std::uint8_t NodiCollegati = 1;
    std::uint8_t CurveArrotondate = 1;
    std::uint8_t EstremoFluttuante = 0;
    std::uint8_t TrascinamentoSegue = 0;
    std::uint8_t TuboRigido = 1;
    std::uint8_t DiagonaliVentilconvettori = 1;
    std::int32_t CircuitoEvidenziato = -1;

    // Set by the printer of drawings while a drawing is printed; freed with the model.
    std::unique_ptr<FinestraAttesa> FinestraStampa;

private:
    struct Box {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    void MisuraEntita(const TEntitaRec& entita, double mx, double my, Box& box);
    // Copies the block's current coordinates into their copies, so that restoring after an
    // expansion returns exactly to them.
    static void SalvaCopieBlocco(TMolecolaRec& molecola);

    // What a release frees of a molecule: the molecule itself, its entities, or only their
    // vertices (and the molecule's handles).
    enum class Portata { Molecola, Entita, Vertici };
    // Calls f on every reference the model holds (TMolecolaRec*&, TEntitaRec*& or
    // TVerticeRec*&).
    template <typename F> void PerOgniRiferimento(F&& f);
    bool HaRiferimenti();
    // Clears every reference into what a release of the given molecules frees.
    void DimenticaMolecole(std::span<const TMolecolaRec* const> molecole, Portata portata);
    void DimenticaLivello(int livello, Portata portata);
    void DimenticaTutto();
    // Takes the entity out of the molecule, clearing every reference to it and its vertices
    // (the molecule's handles too, when one stands for such a vertex).
    void RimuoviEntita(TMolecolaRec& molecola, TEntitaRec* entita);
    // The associations of the current layer; nullptr outside 0..100.
    TAssociazioniLivelloRec* AssociazioniCorrenti();

    bool espansioneInCorso_ = false;
};

// Scale that fits the drawing's extents into width x height pixels: width / drawing width,
// or height / drawing height when the drawing is then too high. A drawing of width 0 gives
// height / drawing height, and one of no size +infinity.
double CalcolaScalaAdatta(const TC_VETTORIALE& modello, double larghezza, double altezza);

// Whether (px, py) lies in the box of the screen points of a and b shifted by the origin
// (borders included); the midpoint of the two screen points, without the origin, goes to
// medioX and medioY (0 when a vertex is missing, and the result is then false).
bool PuntoSuSegmento(std::int32_t px, std::int32_t py, std::int32_t origineX, std::int32_t origineY,
                     const TVerticeRec* a, const TVerticeRec* b, double& medioX, double& medioY);
