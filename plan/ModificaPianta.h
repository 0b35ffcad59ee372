#pragma once
// The editing operations of the plan editor on the active element of the current sheet, the
// element clipboard and the single-step undo. Layer l of the painting control's model holds
// index entry l - 1; the model's current layer is the active element's (0: none). Every
// operation that changes a drawing sets Modificato; the undoable ones record their step in the
// blackboard's undo record, naming molecules, entities and vertices by layer and id, so that an
// undo whose elements were freed since finds nothing and does nothing.
//
// The window calls these from its commands and mouse handlers and shows the result; what it
// lends (panels, its drag steps, the schema-type dialog) comes through OspitePianta.

#include "drawing/Legende.h"
#include "drawing/PaintVettoriale.h"
#include "model/Lavagna.h"
#include "plan/GestoPianta.h"
#include "plan/OspitePianta.h"
#include "plan/RecElementoSchema.h"
#include "plan/SchemaSup.h"

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>

class ModificaPianta {
public:
    // Undo kinds.
    static constexpr std::uint8_t AnnullaSchema = 1;
    static constexpr std::uint8_t AnnullaElemento = 2;
    static constexpr std::uint8_t AnnullaSelezione = 3;
    static constexpr std::uint8_t AnnullaNuovoSchema = 4;
    static constexpr std::uint8_t AnnullaIncolla = 5;
    static constexpr std::uint8_t AnnullaInserisciVertice = 7;
    static constexpr std::uint8_t AnnullaCancellaVertice = 8;
    static constexpr std::uint8_t AnnullaRuotaElemento = 9;
    static constexpr std::uint8_t AnnullaRuotaTerminale = 10;
    static constexpr std::uint8_t AnnullaSpecchia = 11;
    static constexpr std::uint8_t AnnullaAggancia = 14;
    static constexpr std::uint8_t AnnullaSgancia = 15;
    static constexpr std::uint8_t AnnullaEtichette = 18;
    static constexpr int NumeroPannelli = 13;
    // Said when "Inserisci vertice" finds no pipe segment where the menu was opened.
    static constexpr const char* kComeInserireVertice =
        "Per inserire un vertice fare clic con il tasto destro su un tratto del tubo\r"
        "e scegliere \"Inserisci vertice\".";

    ModificaPianta(TPaintVettoriale& paint, TC_SCHEMA_SUP& indice, T_LAVAGNA& lavagna,
                   OspitePianta& ospite);

    // Set by every operation that changes a drawing; the window clears it when it saves.
    bool Modificato = false;
    // The legends a branch takes when it is hooked (the status bar's options 7 to 10).
    TOpzioniLegendeCircuito OpzioniLegende;

    // The active element's layer, 0 when the sheet has none.
    int Livello() const;
    bool ElementoAttivo() const;

    // --- Rotations and mirrors ---

    // The angle of a rotation combo's text: text that is no number gives 0; nullopt for a
    // value no rotation can use (not finite, or so large that its radians are not).
    static std::optional<double> AngoloDaTesto(std::string_view testo);
    static bool AngoloUtilizzabile(double angolo);
    // Turns the active element about its reference (kind 9, the angle negated). The connection
    // molecules turn along only with linked nodes off or for the generator. False, and nothing
    // recorded, without an element or with an unusable angle.
    bool RuotaElemento(double angolo);
    bool RuotaElementoTesto(std::string_view testo);
    // Turns the selected terminal (or a circuit end's terminal) with its valves (kind 10); -1
    // is no angle. False without a selected molecule.
    bool RuotaTerminaleSelezionato(double angolo);
    bool RuotaTerminaleTesto(std::string_view testo);
    // "Specchio valvola": the selected terminal's valves turned by 180 degrees; nothing recorded.
    bool SpecchiaValvola();
    // Mirrors the active element: axis 1 left-right, -1 top-bottom (kind 11).
    bool SpecchiaElemento(int asse);

    // --- Pipe vertices, at the pop-up position (the painting control's insert point) ---

    bool InserisciVertice(); // kind 7
    bool CancellaVertice();  // kind 8; never the first vertex of a line

    // --- Branches ---

    // Whether branch b is hooked to a terminal of the active layer (its panel is greyed).
    bool DerivazioneAgganciata(int b) const;
    // Hooks branch b to the selected terminal when its circuit has no branch yet (kind 14).
    bool AgganciaDerivazione(int b);
    // "Sgancia derivazione": the selected circuit's branch unhooked (kind 15).
    bool SganciaDerivazione();
    // "Sgancia tutte le derivazioni": every branch of the layer unhooked; with the setting
    // SganciaTesto the plain, legend and pipe molecules go too. Nothing recorded.
    void SganciaTutteDerivazioni();

    // Dragging branch panel b onto the drawing. The press on a greyed panel starts nothing;
    // over the drawing the molecule under the mouse is picked with the tool and the answer
    // tells whether it is a terminal (the panel green, else red); the drop hooks the branch
    // onto the terminal picked there.
    bool InizioTrascinaPannello(int b);
    bool SopraDisegnoPannello(int x, int y, int strumento);
    bool RilasciaPannello(int x, int y, int strumento);
    void FineTrascinaPannello();
    int PannelloTrascinato() const { return pannello_; }

    // --- Labels, legends and texts ---

    // "Inserisce/Cancella Etichetta elemento": toggles the active element's legends (kind 18).
    bool EtichettaElemento();
    // "Cancella legenda": the selected legend or text deleted; nothing recorded.
    bool CancellaLegenda();
    // A new text label "Nuovo testo" at the pixel position, in the active layer.
    bool InserisciTesto(int x, int y);

    // --- New schema ---

    // "Nuovo schema elemento": the active element copied into the emptied clipboard (its
    // state before, for the undo of kind 4), then drawn anew from its default gallery symbol,
    // standing where its reference stood. A manifold asks spider or rake: a cancelled choice
    // changes the drawing no further. The symbol is read before the drawing changes: a
    // missing gallery or symbol raises platform::IoError naming the gallery.
    bool NuovoSchemaElemento();

    // --- Element clipboard ---

    // "Copia elemento nella lavagna": the clipboard emptied, then the active element copied.
    bool CopiaElementoNellaLavagna();
    // Appends the active element (its placement kept in its index entry) to the clipboard and
    // writes its drawing to DIR_TEMP + "elemento" + n + ".tmp". The record is not written: its
    // placement changes only with its stored drawing, at "Salva".
    bool CopiaElemento();
    // "Incolla elemento dalla lavagna": the active element's present state appended to the
    // clipboard (what the undo pastes back), then the clipboard's first element pasted onto it
    // (kind 5 when it pasted). Without an element the message and nothing else.
    bool IncollaDallaLavagna();
    // The clipboard's first element pasted onto the active one; unless in place, its
    // reference lands where the old one stood.
    bool IncollaElemento(bool inPosto);
    // The paste itself: the first record's drawing read into the active layer and bound with
    // its placement. False when the clipboard is empty or its kind or circuit count differ
    // (with the message).
    bool IncollaElementoDaLavagna();

    // --- Save ---

    // "Salva": every element of the sheet stored, layer l's drawing as a new chain of the
    // job's block store (on the base baseDisegni) and its placement with it, both switched in
    // entry l - 1's record at one point per record file (CambioDisegni); then the old chains
    // are freed and every entry takes its record's values again. Throws platform::IoError:
    // each record file is then all old or all new, and the entries say which. The model's
    // current layer is left on the last element; the window activates its element again.
    void SalvaDisegni(const std::string& baseDisegni, const DatiEdificio& lavoro);

    // --- Undo ---

    // "Annulla/Ripristina": undoes the recorded step, recording its opposite. Nothing when
    // the record is unavailable; when what it names no longer exists the record becomes
    // unavailable and nothing changes.
    void Annulla();
    bool AnnullaDisponibile() const { return lavagna_.StatoPianta.Disponibile; }
    // At every activation of an element and at the press of a zoom or a pan.
    void RendiIndisponibile() { lavagna_.StatoPianta.Disponibile = false; }

    // The press, after the window has handled it: `trascinaSchema` when it set the drag mark
    // for a schema or element drag (Shift+left, tool 1 or tool 8 with an element on the sheet);
    // a vertex or molecule drag in tool 0 is read from the painting control's marks. What it
    // started, for the release.
    GestoPianta InizioGesto(bool trascinaSchema, int strumento, int x, int y) const;
    // Before each select-tool drag step: the marks and the selection the step starts from.
    void PassoGesto(GestoPianta& gesto) const;
    // The release records what the press started (kind 1, 2 or 3 with the end point and the
    // view's scales), and nothing for any other gesture nor for a drag released where it was
    // pressed.
    void FineGesto(const GestoPianta& gesto, int x, int y);

    // The layer's placement and circuit links as the element's record keeps them.
    DatiPosizione PosizioneLivello(int livello) const;
    // Binds the active layer's circuits: branch count + 1 circuits, 100 and 114 the references.
    void LegaCircuitiElemento();

private:
    TC_VETTORIALE& Modello() { return paint_.Modello(); }
    const TC_VETTORIALE& Modello() const { return paint_.Modello(); }
    int ModoSchema() const;
    bool ConTronco() const;
    // A step recorded: kind, layer, element kind and the model's selection; available.
    RecAnnullaPianta& Registra(std::uint8_t tipo);
    // The recorded selection, resolved in the recorded layer: false when a recorded id finds
    // nothing (the record then becomes unavailable).
    bool RisolviSelezione(bool vertice, bool entita);
    // The clipboard's last record (the state an undo brings back) moved to its head.
    void UltimoInTesta();
    // Replaces the active layer's molecules by these, bound by the placement block.
    void SostituisciDisegno(std::list<TMolecolaRec>& molecole, std::uint8_t tipo,
                            const DatiPosizione& blocco);
    // Moves the active layer so that its reference lands on (x, y).
    void SpostaSuRiferimento(double x, double y);
    bool PosizioneRiferimento(double& x, double& y);
    void AnnullaTrascinamento(RecAnnullaPianta& r);
    void AnnullaSelezioneTrascinata(RecAnnullaPianta& r);

    TPaintVettoriale& paint_;
    TC_SCHEMA_SUP& indice_;
    T_LAVAGNA& lavagna_;
    OspitePianta& ospite_;
    int pannello_ = 0;
};
