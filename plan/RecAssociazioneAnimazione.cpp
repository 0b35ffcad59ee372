/*
 * Converts the circuit associations of one layer between the drawing model and a fixed-size
 * record. DalModello replaces the model's pointers with positions looked up in Posizioni, which
 * numbers the layer's molecules and entities once and serves the header and the entries alike.
 * FromBytes and ToBytes walk the same offset tables, so a field moved in a table moves for reading
 * and writing together. Image carries the bytes that no field covers from one to the other.
 */
#include "plan/RecAssociazioneAnimazione.h"

#include "drawing/FileDisegno.h"
#include "drawing/Vettoriale.h"

#include <stdexcept>
#include <unordered_map>

namespace {

using Rec = RecAssociazioneAnimazione;

// Each field once: its offset drives both directions.
struct CampoTestata {
    std::size_t offset;
    std::int32_t Rec::*campo;
};
constexpr CampoTestata kTestata[] = {
    {0, &Rec::NumeroElemento}, {4, &Rec::LegendaPrincipale}, {8, &Rec::SecondaLegenda},
    {12, &Rec::TerzaLegenda},  {16, &Rec::NumeroCircuiti},
};
// These three stand outside the table because its member pointers take only 32-bit integers;
// FromBytes and ToBytes must each name them.
constexpr std::size_t kValoreMemorizzato = 20;
constexpr std::size_t kPernoX = 24;
constexpr std::size_t kPernoY = 32;

struct CampoVoce {
    std::size_t offset;
    std::int32_t Rec::Voce::*campo;
};
// Offsets count from the start of the entry, not of the record. Thirteen 4-byte fields fill its 52
// bytes without a gap.
constexpr CampoVoce kVoce[] = {
    {0, &Rec::Voce::NumeroTubo},
    {4, &Rec::Voce::Tubo},
    {8, &Rec::Voce::Attacco},
    {12, &Rec::Voce::Terminale},
    {16, &Rec::Voce::TestoNumero},
    {20, &Rec::Voce::Diagonali},
    {24, &Rec::Voce::LegendaTerminale},
    {28, &Rec::Voce::LegendaTubo},
    {32, &Rec::Voce::EtichettaNomeLocale},
    {36, &Rec::Voce::EtichettaCodiceLocale},
    {40, &Rec::Voce::NumeroCircuito},
    {44, &Rec::Voce::PrimaEtichetta},
    {48, &Rec::Voce::SecondaEtichetta},
};

// Entries count from 1: j = 1 gives 40, j = 2 gives 92 and j = 14 gives 716.
constexpr std::size_t OffsetVoce(int j) {
    return Rec::DimensioneTestata + Rec::DimensioneVoce * static_cast<std::size_t>(j - 1);
}

// The entry after the last would start at 40 + 52 * 14 = 768, so the entries must end exactly
// where the record does.
static_assert(OffsetVoce(Rec::NumeroVoci + 1) == Rec::Size);

// The positions that name the molecules and entities of one layer, made on the first
// reference that needs them.
class Posizioni {
public:
    // Keeps a reference to the list and uses the addresses of its items as keys, so the list must
    // outlive this object and stay unchanged between lookups.
    explicit Posizioni(const std::list<TMolecolaRec>& molecole) : molecole_(molecole) {}

    std::int32_t Di(const TMolecolaRec* m) {
        if (!m) return 0;
        Prepara();
        const auto it = molecola_.find(m);
        return it == molecola_.end() ? 0 : it->second;
    }
    // The result counts within the entity's own molecule and does not tell which molecule that is.
    std::int32_t Di(const TEntitaRec* e) {
        if (!e) return 0;
        Prepara();
        const auto it = entita_.find(e);
        return it == entita_.end() ? 0 : it->second;
    }

private:
    void Prepara() {
        if (pronte_) return;
        // Set before the scan, so that a layer without molecules is not scanned again at each
        // reference.
        pronte_ = true;
        std::int32_t m = 0;
        for (const TMolecolaRec& molecola : molecole_) {
            // Every molecule takes a number, even one with no stored entity, while entity numbers
            // restart at 1 in each. Stored, skipped, stored gives 1, none, 2; the skipped one
            // later resolves to 0.
            molecola_.emplace(&molecola, ++m);
            // Only the entities the drawing stores count: the others are not in the file.
            std::int32_t e = 0;
            for (const TEntitaRec& entita : molecola.Entita)
                if (TipoEntitaNoto(entita.Tipo) && EntitaCompleta(entita))
                    entita_.emplace(&entita, ++e);
        }
    }

    const std::list<TMolecolaRec>& molecole_;
    bool pronte_ = false;
    std::unordered_map<const TMolecolaRec*, std::int32_t> molecola_;
    std::unordered_map<const TEntitaRec*, std::int32_t> entita_;
};

} // namespace

RecAssociazioneAnimazione RecAssociazioneAnimazione::DalModello(const TC_VETTORIALE& modello,
                                                                int livello) {
    const TAssociazioniLivelloRec& a = modello.Associazioni[livello];
    Posizioni p(modello.Molecole(livello));
    Rec r;
    r.NumeroElemento = a.NumeroElemento;
    r.LegendaPrincipale = p.Di(a.LegendaPrincipale);
    r.SecondaLegenda = p.Di(a.SecondaLegenda);
    r.TerzaLegenda = p.Di(a.TerzaLegenda);
    r.NumeroCircuiti = a.NumeroCircuiti;
    r.ValoreMemorizzato = a.ValoreMemorizzato;
    r.ScostamentoPernoX = a.ScostamentoPernoX;
    r.ScostamentoPernoY = a.ScostamentoPernoY;
    for (int j = 1; j <= NumeroVoci; ++j) {
        const TAssociazioneRec& v = a.Voci[j];
        Voce& w = r.Voci[j];
        w.NumeroTubo = v.NumeroTubo;
        w.Tubo = p.Di(v.Tubo);
        w.Attacco = p.Di(v.Attacco);
        w.Terminale = p.Di(v.Terminale);
        w.TestoNumero = p.Di(v.TestoNumero);
        w.Diagonali = p.Di(v.Diagonali);
        w.LegendaTerminale = p.Di(v.LegendaTerminale);
        w.LegendaTubo = p.Di(v.LegendaTubo);
        w.EtichettaNomeLocale = p.Di(v.EtichettaNomeLocale);
        w.EtichettaCodiceLocale = p.Di(v.EtichettaCodiceLocale);
        w.NumeroCircuito = v.NumeroCircuito;
        w.PrimaEtichetta = p.Di(v.PrimaEtichetta);
        w.SecondaEtichetta = p.Di(v.SecondaEtichetta);
    }
    return r;
}

RecAssociazioneAnimazione RecAssociazioneAnimazione::FromBytes(const platform::Bytes& b) {
    platform::CheckSize(b, Size, "RecAssociazioneAnimazione");
    Rec r;
    // Keeps the whole image, filler included, for ToBytes to start from.
    r.Image = b;
    for (const CampoTestata& c : kTestata) r.*c.campo = b.I32(c.offset);
    r.ValoreMemorizzato = b.I16(kValoreMemorizzato);
    r.ScostamentoPernoX = b.F64(kPernoX);
    r.ScostamentoPernoY = b.F64(kPernoY);
    for (int j = 1; j <= NumeroVoci; ++j)
        for (const CampoVoce& c : kVoce) r.Voci[j].*c.campo = b.I32(OffsetVoce(j) + c.offset);
    return r;
}

platform::Bytes RecAssociazioneAnimazione::ToBytes() const {
    // Writes over a copy of the image, so the bytes at 22 and 23, which no table entry covers,
    // come out as they were read.
    platform::Bytes b = Image;
    for (const CampoTestata& c : kTestata) b.SetI32(c.offset, this->*c.campo);
    b.SetI16(kValoreMemorizzato, ValoreMemorizzato);
    b.SetF64(kPernoX, ScostamentoPernoX);
    b.SetF64(kPernoY, ScostamentoPernoY);
    for (int j = 1; j <= NumeroVoci; ++j)
        for (const CampoVoce& c : kVoce) b.SetI32(OffsetVoce(j) + c.offset, Voci[j].*c.campo);
    return b;
}
