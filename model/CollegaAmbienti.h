#pragma once
// The linking of a sibling job's zones and rooms (the rooms outline) to the manifolds, rings
// and branch lines of a schematic (the manifold outline), as the schematic editor does it: the
// drop kinds, the link command with its limits, unlinking, rings added and deleted with their
// renumbering, and linking everything at once. It works on the two outlines only; the window
// that shows them keeps the selection and follows their lines.
//
// A linked pair: the manifold-outline line's Link holds the rooms line's position, both
// Collegato flags are 1, and both lines read the line's name, " <--- " and the room.

#include "model/LeggiCardo.h"
#include "model/OutlineCollettori.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CollegaAmbienti {
public:
    static constexpr int MaxDerivazioniAnello = 7;
    static constexpr int MaxDerivazioniCollettore = 11;
    static constexpr int MaxAnelli = 9;

    // anelli: a plant of ring manifolds (single-pipe), else two-pipe.
    CollegaAmbienti(OutlineCollettori& ct, OutlineAmbienti& crd, bool anelli);

    // A limit reached: the message for the user, and a note naming the manifold and the room
    // (for a batch, which gathers them). Unset, nothing is told.
    std::function<void(const std::string& testo, const std::string& nota)> Limite;
    // The sibling job, named in the notes.
    std::string NomeCommessa;

    // Whether rooms line crd can be dragged: a zone or a room not linked.
    bool Trascinabile(std::size_t crd) const;
    // The drop of rooms line crd on line ct: 0 nothing, 1 a room, 2 a zone with its rooms.
    int TipoAggancio(std::size_t ct, std::size_t crd) const;
    // The link command; true when it added lines to the manifold outline.
    bool Collega(std::size_t ct, std::size_t crd);
    void AgganciaZona(std::size_t zona, std::size_t ct);
    // False when the target is full (the limit is told).
    bool AgganciaAmbiente(std::size_t ambiente, std::size_t ct);
    // Links a free pair (or relinks when rinomina), or unlinks the pair when both are linked
    // to each other; otherwise nothing.
    void CollegaRiga(bool rinomina, std::size_t ambiente, std::size_t ct);
    // Unlinks line ct from its room, when it has one.
    void SganciaRiga(std::size_t ct);
    // "sgancia": a manifold or ring line with its direct children, or a branch line.
    void Sgancia(std::size_t ct);
    void SganciaTutto();
    // Adds ring count + 1 with one branch line under manifold line ct; the ring line, none
    // for another kind of line or at the limit.
    std::optional<std::size_t> AggiungiAnello(std::size_t ct);
    // Deletes a ring line (while its manifold has another) or a branch line (while its parent
    // has another), renumbering; true when deleted.
    bool Cancella(std::size_t ct);
    // Whether there are as many manifolds as zones (two-pipe) or floors (rings), which
    // linking all needs; otherwise testo gets the message.
    bool ConteggiUguali(std::string& testo) const;
    // Links every zone (two-pipe) or every floor's zones (rings, a ring each) to the manifold
    // at the same place, on a fresh manifold outline. Each target is found by its place in the
    // outline, so a room refused at one manifold moves no later link.
    void AgganciaTutto();

    // The direct children of line ct of a kind.
    int ContaFigli(std::size_t ct, std::uint8_t tipo) const;
    // The name of a manifold-outline line: C1, C1.A2, C1.3 or C1.A2.3.
    std::string NomeLinea(std::size_t ct) const;
    // A rooms line as the reader shows it: short code, blank, name.
    std::string TestoAmbiente(std::size_t crd) const;

private:
    void Rietichetta(std::size_t ct);
    void RinumeraAnelli(std::size_t collettore);
    void RinumeraDerivazioni(std::size_t padre);
    void Avvisa(const std::string& testo, const std::string& nota) const;

    OutlineCollettori& ct_;
    OutlineAmbienti& crd_;
    bool anelli_;
};
