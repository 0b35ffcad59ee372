// The interactive schematic: its state, the growth test, the record links and scrolling.

#include "model/Schema.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "platform/Numbers.h"

#include <stdexcept>

TC_SCHEMA::TC_SCHEMA() {
    Etichette = true;
    ColoriStato = true;
}

void TC_SCHEMA::Ridisegna() {
    if (Ridisegno && !DisegnoSospeso) Ridisegno();
}

// The entry at the node's own index must be this very node, so a node of another schematic with
// the same index is refused. The index is read from the node itself, so a non-null pointer must
// still point at a live node.
bool TC_SCHEMA::InLista(const NodoSchema* nodo) const {
    return nodo && nodo->IndiceLista < Nodi.size() && Nodi[nodo->IndiceLista].get() == nodo;
}

// --- Storing ---

bool TC_SCHEMA::Modificato() const {
    // One grown count is enough, whatever the others did. With 5 components, 4 branches and 5
    // nodes stored, a schematic of 6, 3 and 4 counts as grown, while one of 4, 4 and 5 is neither
    // grown nor equal and goes on to the place test.
    const bool cresciuto = ContaComponenti > ComponentiMemorizzati || ContaRami > RamiMemorizzati ||
                           ContaNodi > NodiMemorizzati;
    const bool uguale = ContaComponenti == ComponentiMemorizzati && ContaRami == RamiMemorizzati &&
                        ContaNodi == NodiMemorizzati;
    if (cresciuto || uguale) return true;
    // The stored counts need not describe the copy in .SCI (a schematic imported, or appended
    // since its load): rewriting in place must never run past that copy's bytes.
    return !EntraNelPostoSCI();
}

bool TC_SCHEMA::EntraNelPostoSCI() const {
    if (!Impianto || Nodi.empty()) return false;
    const DatiImpianto& d = Impianto->DatiImpianto;
    if (d.PosizioneSCI < 0 || d.LunghezzaSCI <= 0) return false;
    // A recorded length stops at 32767, so a longer schematic is refused even the place it was
    // written to and has to be appended.
    return Dimensione() <= static_cast<std::uint64_t>(d.LunghezzaSCI);
}

std::string TC_SCHEMA::PercorsoSCI() const {
    if (Impianto && !Impianto->FileSCI().empty()) return Impianto->FileSCI();
    if (!DriveTvl || !Edificio) throw std::logic_error("TC_SCHEMA: file degli schemi senza lavoro");
    return DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".SCI";
}

void TC_SCHEMA::ApriFileSCI(std::int32_t offset) {
    ApriFileSchema(PercorsoSCI(), offset);
}

// The plant record is changed only after the write has succeeded and the file is closed, so a
// failure leaves it pointing at the old copy. The end position is taken before ChiudiFileSchema,
// which sets the position back to 0.
void TC_SCHEMA::ScriviInCodaSCI() {
    try {
        const std::int32_t posizione = ApriFileSchemaInCoda(PercorsoSCI());
        Salva();
        const std::uint64_t fine = PosizioneFileSchema();
        ChiudiFileSchema();
        Impianto->EsisteSCI = true;
        Impianto->DatiImpianto.PosizioneSCI = posizione;
        Impianto->DatiImpianto.LunghezzaSCI =
            LunghezzaRegistrabile(static_cast<std::int64_t>(fine) - posizione);
    } catch (...) {
        ChiudiFileSchema();
        throw;
    }
}

void TC_SCHEMA::AzzeraRiferimenti() {
    for (auto& n : Nodi) {
        for (auto& c : n->Componenti) {
            c->RecordCollettore = -1;
            c->LinkOutline = nullptr;
        }
        for (auto& r : n->Rami) r->RecordTronco = -1;
    }
}

// --- Scrolling ---

namespace {

// With direction 1, an offset of -30 and a bar going from 10 to 25 give -15; with direction -1
// they give -45. The sum is made in 64 bits, so extreme positions are clamped and do not overflow.
int Scorri(int offset, int& ultima, int posizione) {
    const std::int64_t verso = (!DriveTvl || DriveTvl->VersoAscensori) ? 1 : -1;
    const std::int64_t nuovo =
        std::int64_t{offset} + verso * (std::int64_t{posizione} - std::int64_t{ultima});
    ultima = posizione;
    return platform::ClampTo<int>(nuovo);
}

} // namespace

void TC_SCHEMA::ScorriVerticale(int posizione) {
    if (posizione == PosizioneVerticale) return;
    OffsetY = Scorri(OffsetY, PosizioneVerticale, posizione);
    Ridisegna();
}

void TC_SCHEMA::ScorriOrizzontale(int posizione) {
    if (posizione == PosizioneOrizzontale) return;
    OffsetX = Scorri(OffsetX, PosizioneOrizzontale, posizione);
    Ridisegna();
}
