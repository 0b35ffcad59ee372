/*
 * Converts a pipe run between its stored 424-byte image and typed fields, moves it to and from its
 * record files, and gathers the outlets at the two ends of the selected branch. Reading, writing
 * and allocating share one current record: LeggiTronco replaces it, ScriviTronco and NuovoRecord
 * store it. AssegnaFile comes first, as the constructor binds no files. The outlet lists are
 * filled separately, from the schematic and the manifold objects, and stay in memory.
 */
#include "model/Tronchi.h"

#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Schema.h"
#include "model/Stringhe.h"
#include "platform/Numbers.h"

#include <stdexcept>

using platform::Bytes;

namespace {

// Byte offsets of the stored format: moving one would make existing files read wrongly. Bytes 2 to
// 7, 32, 34 to 39 and 66 to 343 have no field here and travel only in Image.
constexpr std::size_t kOffFlag = 0;
constexpr std::size_t kOffNumero = 1;
constexpr std::size_t kOffLeq = 8;
constexpr std::size_t kOffAltreLeq = 16;
constexpr std::size_t kOffKv = 24;
constexpr std::size_t kOffMateriale = 33;
constexpr std::size_t kOffPortata = 40;
constexpr std::size_t kOffDiametro = 48;
constexpr std::size_t kOffDp = 56;
constexpr std::size_t kOffErrore = 64;
constexpr std::size_t kOffDisegno2D = RecTronco::OffsetDisegno2D;
// The drawing data must end exactly at byte 424, so a change of either size stops the build.
static_assert(kOffDisegno2D + DatiDisegno2D::Size == RecTronco::Size);

} // namespace

// RecTronco

RecTronco RecTronco::FromBytes(const Bytes& b) {
    if (b.size() != Size) throw std::invalid_argument("RecTronco: immagine di dimensione errata");
    RecTronco r;
    // Kept whole so that ToBytes can give back the bytes no field covers.
    r.Image = b;
    r.FlagTronco = b.U8(kOffFlag);
    r.NumeroTronco = b.U8(kOffNumero);
    r.Leq = b.F64(kOffLeq);
    r.AltreLeq = b.F64(kOffAltreLeq);
    r.Kv = b.F64(kOffKv);
    r.MaterialeTronco = static_cast<char>(b.U8(kOffMateriale));
    r.PortataTronco = b.F64(kOffPortata);
    r.DITronco = b.F64(kOffDiametro);
    r.DpTronco = b.F64(kOffDp);
    r.CodiceErroreTronco = b.I16(kOffErrore);
    // The leading :: picks the type, since inside RecTronco the plain name is the member.
    r.DatiDisegno2D =
        ::DatiDisegno2D::FromBytes(Bytes(b.Raw(kOffDisegno2D, ::DatiDisegno2D::Size)));
    return r;
}

// Lays the fields over a copy of the image. Image itself is not updated and keeps the values last
// read.
Bytes RecTronco::ToBytes() const {
    Bytes b = Image;
    b.SetU8(kOffFlag, FlagTronco);
    b.SetU8(kOffNumero, NumeroTronco);
    b.SetF64(kOffLeq, Leq);
    b.SetF64(kOffAltreLeq, AltreLeq);
    b.SetF64(kOffKv, Kv);
    b.SetU8(kOffMateriale, static_cast<std::uint8_t>(MaterialeTronco));
    b.SetF64(kOffPortata, PortataTronco);
    b.SetF64(kOffDiametro, DITronco);
    b.SetF64(kOffDp, DpTronco);
    b.SetI16(kOffErrore, CodiceErroreTronco);
    b.SetRaw(kOffDisegno2D, DatiDisegno2D.ToBytes().vector());
    return b;
}

std::string RecTronco::TestoNumero(std::uint8_t numero) {
    return FormattaNumero(numero < 100 ? "@#" : "@##", numero);
}

// TC_TRONCHI

TC_TRONCHI::TC_TRONCHI() : famiglia_(::RecTronco::Size) {}

void TC_TRONCHI::AssegnaFile() {
    if (!DriveTvl || !Edificio) throw std::logic_error("TC_TRONCHI::AssegnaFile senza lavoro");
    // No separator is added here, so DIR_LAVORI has to bring its own.
    AssegnaFile(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
}

void TC_TRONCHI::AssegnaFile(std::string_view base) {
    const std::string b(base);
    famiglia_.AssegnaFile(b + ".TRO", b + ".ITR", b + ".LTR");
}

// Builds the run in a fresh local record, so nothing of the caller's old one, reserved bytes
// included, carries over.
void TC_TRONCHI::TroncoPredefinito(::RecTronco& record) const {
    if (!Configurazioni)
        throw std::logic_error("TC_TRONCHI::TroncoPredefinito senza Configurazioni");
    const DatiConfigurazioni& cfg = Configurazioni->Dati;
    ::RecTronco r;
    r.NumeroTronco = 1;
    r.Leq = cfg.LeqTronco;
    r.AltreLeq = cfg.AltreLeqTronco;
    r.MaterialeTronco = cfg.MaterialeTronco;
    r.DatiDisegno2D = ::DatiDisegno2D::Nuovo();
    record = std::move(r);
}

int TC_TRONCHI::LeggiTronco(std::int32_t k) {
    // The assignment comes last: an exception while reading or decoding leaves the current record
    // untouched.
    RecTronco = ::RecTronco::FromBytes(famiglia_.LeggiRecord(k));
    return 0;
}

int TC_TRONCHI::ScriviTronco(std::int32_t k) {
    famiglia_.ScriviRecord(k, RecTronco.ToBytes());
    return 0;
}

std::int32_t TC_TRONCHI::NuovoRecord() {
    std::uint16_t senzaLavoro = 0;
    // The allocation works on the open job's own count; with no job it gets a local zero that ends
    // with the call. The building's data are not written to disk here.
    std::uint16_t& liberi = Edificio ? Edificio->DatiEdificio.LiberiTronchi : senzaLavoro;
    return famiglia_.NuovoRecord(RecTronco.ToBytes(), liberi);
}

void TC_TRONCHI::AzzeraPosizione() {
    // Changes memory only; the file has it after ScriviTronco.
    RecTronco.DatiDisegno2D.Azzera();
}

std::uint8_t TC_TRONCHI::DimensioneValvola(std::uint8_t tipoValvola) {
    switch (tipoValvola) {
    case 2:
        return 15;
    case 3:
        return 20;
    case 4:
        return 25;
    case 5:
        return 32;
    default:
        return 0;
    }
}

std::uint8_t TC_TRONCHI::CopiaUscite(const NodoSchema* nodo, Uscite& uscite) {
    // Cleared first, so entries beyond the returned count are zeros and not leftovers of another
    // node.
    uscite = {};
    if (!nodo) return 0;
    // Plant type 1 looks its manifolds up in ColAnello, any other type in Collettore, with the
    // same record number field.
    const bool anelli = Edificio && Edificio->DatiEdificio.TipoImpianto == 1;
    std::uint8_t n = 0;
    for (const auto& c : nodo->Componenti) {
        if (n >= MassimoUscite) break;
        UscitaNodo& u = uscite[n++];
        u.Numero = platform::ClampTo<std::int16_t>(c->Numero);
        u.PerditaTotale = c->PerditaTotale;
        u.PerditaCircuito = c->PerditaCircuito;
        u.KvRichiesto = c->KvRichiesto;
        u.PortataPreregolazione = c->PortataPreregolazione;
        u.DimensioneValvola = DimensioneValvola(c->TipoValvola);
        // A manifold not built yet has no record and no flow.
        if (c->RecordCollettore < 0) continue;
        if (anelli) {
            // Without the manifold object the flow and error code stay 0, but the outlet still
            // counts.
            if (ColAnello) {
                u.PortataCollettore = ColAnello->PortataCollettore(c->RecordCollettore);
                u.CodiceErroreCollettore = ColAnello->CodiceErroreCollettore(c->RecordCollettore);
            }
        } else if (Collettore) {
            u.PortataCollettore = Collettore->PortataCollettore(c->RecordCollettore);
            u.CodiceErroreCollettore = Collettore->CodiceErroreCollettore(c->RecordCollettore);
        }
    }
    return n;
}

void TC_TRONCHI::CopiaUsciteNodo() {
    if (!Schema) throw std::logic_error("TC_TRONCHI::CopiaUsciteNodo senza Schema");
    CopiaUsciteNodo(*Schema);
}

void TC_TRONCHI::CopiaUsciteNodo(const TC_SCHEMA_BASE& schema) {
    const NodoSchema* nodo = schema.NodoSelezionato;
    // The far end of the selected branch, when a branch of the node is selected.
    const NodoSchema* finale = nullptr;
    // IndiceRamo counts from 1: 2 means Rami[1]. At 0 or beyond the last branch there is no far
    // node, and its list comes out empty.
    if (nodo && schema.IndiceRamo >= 1 && schema.IndiceRamo <= nodo->Rami.size())
        finale = nodo->Rami[schema.IndiceRamo - 1u]->Figlio;
    // Both lists are refilled on each call, as copies that do not follow later changes of the
    // schematic.
    NumeroUsciteNodo = CopiaUscite(nodo, UsciteNodo);
    NumeroUsciteNodoFinale = CopiaUscite(finale, UsciteNodoFinale);
}
