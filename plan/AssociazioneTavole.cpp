#include "plan/AssociazioneTavole.h"

#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Files.h"

#include <algorithm>
#include <limits>

namespace {

// Only the sheet field of the element's plan-drawing block is written: the record read at the
// click may be older than the plan editor's last save, whose drawing chain and placement it
// would otherwise put back.
void ScriviTavola(FamigliaRecord& famiglia, std::int32_t record, std::size_t disegno2D,
                  std::int32_t tavola) {
    platform::Bytes campo(4);
    campo.SetI32(0, tavola);
    famiglia.ScriviCampo(record, disegno2D + DatiDisegno2D::OffsetTavola, campo.vector());
}

} // namespace

AssociazioneTavole::AssociazioneTavole() {
    ImpiantoLavoro.AssegnaFileProgetto();
    TroncoLavoro.AssegnaFile();
    CollettoreLavoro.AssegnaFile();
    SchemaLavoro.EtichettePrefisso = true;
}

AssociazioneTavole::~AssociazioneTavole() {
    try {
        ScriviCopiePendenti();
    } catch (...) {
        // The records are written; only the schematic's copies of their sheets are lost.
        // Nothing leaves a destructor.
    }
}

bool AssociazioneTavole::CaricaImpianto(std::uint16_t n) {
    ScriviCopiePendenti();
    const SelezioneCorrenteSalvata fermi;
    const ::DatiImpianto prima = ImpiantoLavoro.DatiImpianto;
    try {
        if (ImpiantoLavoro.Carica(n) != 0) {
            ImpiantoLavoro.DatiImpianto = prima;
            return false;
        }
        const std::int32_t posizione = ImpiantoLavoro.DatiImpianto.PosizioneSCI;
        if (posizione < 0 || SchemaLavoro.Carica(3, 0, posizione, ImpiantoLavoro.FileSCI()) != 0) {
            ImpiantoLavoro.DatiImpianto = prima;
            return false;
        }
        impianto_ = n;
        posizioneSCI_ = posizione;
        recordImpianto_ = *ImpiantoLavoro.Famiglia().LeggiVoce(n - 1u);
    } catch (const platform::IoError&) {
        ImpiantoLavoro.DatiImpianto = prima;
        return false;
    }
    recordTronco_ = -1;
    SchemaLavoro.ModificaNodi = false;
    SchemaLavoro.AzzeraStati(5);
    NodoSchema* primo = SchemaLavoro.Nodi.empty() ? nullptr : SchemaLavoro.Nodi.front().get();
    SchemaLavoro.Seleziona(true, primo, 0, 0);
    return true;
}

void AssociazioneTavole::DopoSelezione() {
    if (impianto_ == 0) return;
    switch (SchemaLavoro.TipoSelezione) {
    case TC_SCHEMA_BASE::SelezioneNodo: {
        const std::int32_t r = SchemaLavoro.Intestazione.RecordImpianto;
        if (r >= 0) ImpiantoLavoro.LeggiRecord(r);
        break;
    }
    case TC_SCHEMA_BASE::SelezioneRamo: {
        NodoSchema* nodo = SchemaLavoro.NodoSelezionato;
        const std::uint8_t i = SchemaLavoro.IndiceRamo;
        if (!nodo || i < 1 || i > nodo->Rami.size()) break;
        const std::int32_t r = nodo->Rami[i - 1u]->RecordTronco;
        if (r < 0) break;
        TroncoLavoro.LeggiTronco(r);
        recordTronco_ = r;
        break;
    }
    default:
        break;
    }
}

bool AssociazioneTavole::AssegnaTavola(std::int32_t tavola) {
    if (impianto_ == 0) return false;
    NodoSchema* nodo = SchemaLavoro.NodoSelezionato;
    switch (SchemaLavoro.TipoSelezione) {
    case TC_SCHEMA_BASE::SelezioneNodo: {
        const std::int32_t r = SchemaLavoro.Intestazione.RecordImpianto;
        if (r < 0) return false;
        ImpiantoLavoro.DatiImpianto.DatiDisegno2D.Tavola = tavola;
        ScriviTavola(ImpiantoLavoro.Famiglia(), r, DatiImpianto::OffsetDisegno2D, tavola);
        SchemaLavoro.Intestazione.Tavola = tavola;
        break;
    }
    case TC_SCHEMA_BASE::SelezioneComponente: {
        ComponenteSchema* c = SchemaLavoro.ComponenteSelezionato();
        // Ring manifolds are not placed on sheets; their records are of another family.
        if (!nodo || !c || c->RecordCollettore < 0 || !Edificio ||
            Edificio->DatiEdificio.TipoImpianto != 0)
            return false;
        CollettoreLavoro.ImpostaStatoDisegno(c->RecordCollettore, tavola);
        c->Tavola = tavola;
        break;
    }
    case TC_SCHEMA_BASE::SelezioneRamo: {
        const std::uint8_t i = SchemaLavoro.IndiceRamo;
        if (!nodo || i < 1 || i > nodo->Rami.size()) return false;
        RamoSchema& ramo = *nodo->Rami[i - 1u];
        if (ramo.RecordTronco < 0) return false;
        // The record read at the click; read again when it belongs to another run, so that
        // the window shows this one's data.
        if (recordTronco_ != ramo.RecordTronco) {
            TroncoLavoro.LeggiTronco(ramo.RecordTronco);
            recordTronco_ = ramo.RecordTronco;
        }
        TroncoLavoro.RecTronco.DatiDisegno2D.Tavola = tavola;
        ScriviTavola(TroncoLavoro.Famiglia(), ramo.RecordTronco, RecTronco::OffsetDisegno2D,
                     tavola);
        ramo.Tavola = tavola;
        break;
    }
    default:
        return false;
    }
    copiePendenti_ = true;
    return true;
}

void AssociazioneTavole::ScriviSchema() {
    if (impianto_ == 0 || posizioneSCI_ < 0) return;
    // A schematic is only written over its own place in the existing file: the plant record
    // must still point there, and the place must hold it. Refused, the copies are dropped (the
    // records hold the sheets already); trying again would be refused again.
    const std::string& sci = ImpiantoLavoro.FileSCI();
    const std::string impianto = "lo schema dell'impianto " + std::to_string(impianto_);
    const auto rifiuta = [&](const std::string& motivo) {
        copiePendenti_ = false;
        throw platform::IoError(sci, "scrittura",
                                motivo + ": " + impianto + " non è stato scritto");
    };
    if (!platform::FileExists(sci)) rifiuta("manca il file degli schemi");
    const ::DatiImpianto d =
        ::DatiImpianto::FromBytes(ImpiantoLavoro.Famiglia().LeggiRecord(recordImpianto_));
    const std::uint64_t lunghezza = SchemaLavoro.Dimensione();
    if (d.PosizioneSCI != posizioneSCI_ ||
        (d.LunghezzaSCI < std::numeric_limits<std::int16_t>::max() &&
         lunghezza > static_cast<std::uint64_t>(std::max<std::int16_t>(d.LunghezzaSCI, 0))))
        rifiuta("l'impianto non occupa più quel posto nel file degli schemi");
    struct Chiusura {
        TC_SCHEMA& s;
        ~Chiusura() { s.ChiudiFileSchema(); }
    } chiusura{SchemaLavoro};
    SchemaLavoro.ApriFileSchema(sci, posizioneSCI_);
    SchemaLavoro.Salva();
    copiePendenti_ = false;
}

void AssociazioneTavole::ScriviCopiePendenti() {
    if (copiePendenti_) ScriviSchema();
}

void AssociazioneTavole::SoloNonAssociati(bool solo) {
    SchemaLavoro.VistaTavole = solo;
}

std::string AssociazioneTavole::Etichetta() const {
    if (impianto_ == 0) return {};
    return "Imp." + FormattaNumero("@#", impianto_) + " " +
           ImpiantoLavoro.DatiImpianto.DescrizioneImpianto;
}
