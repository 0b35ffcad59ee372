/*
 * Walks the job's plants and the nodes of their schematics, loads each drawn element's stored
 * drawing into one work model, measures a pipe in it and writes the length to the element's
 * record. Carica must succeed before Misura, which measures whatever the model holds at that
 * moment. The model and the work records are shared and overwritten by the next element, so a
 * record is written back before the walk moves on. An element with no drawing, still on sheet 1 or
 * impossible to measure keeps the length it had.
 */
#include "plan/MotoreLeq2D.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Files.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// A chain is named by its first and last block; -1 at either end means there is nothing to load.
bool Disegnato(std::int32_t primo, std::int32_t ultimo) {
    return primo != -1 && ultimo != -1;
}
// Elements still on sheet 1 carry the gallery's lengths, not a drawn path.
bool SuTavola(std::int32_t tavola) {
    return tavola >= 2;
}

} // namespace

// Edificio and DriveTvl are dereferenced here, so the job must be selected before an engine is
// built.
TC_MOTORE_LEQ2D::TC_MOTORE_LEQ2D(ProgressoCAD2D* progresso) : progresso_(progresso) {
    CollettoreLavoro.AssegnaFile();
    TroncoLavoro.AssegnaFile();
    ImpiantoLavoro.AssegnaFileProgetto();
    Modello.NomeFileTemp = DriveTvl->DIR_TEMP + "layer.tmp";
    fileDisegni_ = std::make_unique<TC_RANDOM_FILE>(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
}

TC_MOTORE_LEQ2D::~TC_MOTORE_LEQ2D() = default;

// A plant trunk or pipe run passes one circuit and no block; a manifold passes its branches plus
// one and the block of its own links.
bool TC_MOTORE_LEQ2D::Carica(std::int32_t primo, std::int32_t ultimo, int circuiti,
                             const TBloccoAssegnazioni* blocco) {
    Modello.LivelloCorrente = 0;
    // Emptied before the read, so a failed load cannot leave the previous element's drawing to be
    // measured in its place.
    Modello.SvuotaLivello(0);
    // Read from the block store straight into the model: a work file would cost a synced write
    // for every element measured.
    std::vector<std::uint8_t> dati;
    if (fileDisegni_->LeggiDati(primo, ultimo, dati) != 0) return false;
    Modello.AggiungiDisegnoDaDati(dati, 0, 0, Modello.NomeFileTemp);
    Modello.LivelloCorrente = 0;
    Modello.ImpostaCircuiti(circuiti, 100, 114);
    Modello.AssociaDerivazioni(circuiti, 0);
    if (blocco) Modello.AssociaSchema(TC_VETTORIALE::kSchemaCollettore, *blocco, false);
    return true;
}

// The callers use lunghezza only when this returns true; on false the record keeps its old value.
bool TC_MOTORE_LEQ2D::Misura(std::int32_t molecola, double alzata, double& lunghezza) {
    return Modello.LunghezzaTubo(Modello.CercaMolecola(molecola, 0), lunghezza, alzata);
}

int TC_MOTORE_LEQ2D::Ricalcola() {
    const DatiEdificio& de = Edificio->DatiEdificio;
    const auto attivo = [&](Voce v) { return de.RicalcoloLeqAttivo[v] != 0; };
    const auto& alzate = de.RicalcoloLeqRisalite;
    // Every riser is checked, even that of a kind switched off. The isfinite test is needed
    // because NaN would pass a < 0.
    for (double a : alzate)
        if (!std::isfinite(a) || a < 0)
            throw std::invalid_argument("Le alzate devono essere numeri non negativi.");
    const SelezioneCorrenteSalvata globali;
    Misurati = 0;
    // Manifolds are measured only when TipoImpianto is 0; main trunks and pipe runs do not depend
    // on it.
    const bool collettori = de.TipoImpianto == 0;
    if (progresso_) progresso_->Inizia(de.ContaImpianti);
    for (std::uint16_t p = 1; p <= de.ContaImpianti; ++p) {
        const std::optional<std::int32_t> recordImpianto = ImpiantoLavoro.CaricaRecord(p);
        // Emptied even when the plant fails to load, so the nodes of the plant before are not
        // walked again.
        SchemaLavoro.Svuota();
        const bool conSchema = recordImpianto && ImpiantoLavoro.DatiImpianto.PosizioneSCI >= 0 &&
                               SchemaLavoro.Carica(3, 0, ImpiantoLavoro.DatiImpianto.PosizioneSCI,
                                                   ImpiantoLavoro.FileSCI()) == 0;
        if (progresso_)
            progresso_->AvanzaImpianto(
                1, conSchema ? static_cast<int>(SchemaLavoro.Nodi.size()) : 0, "");
        DatiImpianto& di = ImpiantoLavoro.DatiImpianto;
        const DatiDisegno2D& dg = di.DatiDisegno2D;
        double l = 0;
        // The order of the tests matters: Carica fills the model that Misura reads, and neither
        // runs for an element that is switched off or not placed. This comes before the schematic
        // test, so a plant without a schematic still gets its main trunk.
        if (recordImpianto && attivo(Principale) && SuTavola(dg.Tavola) &&
            Disegnato(dg.PrimoBlocco, dg.UltimoBlocco) &&
            Carica(dg.PrimoBlocco, dg.UltimoBlocco, 1, nullptr) &&
            Misura(14, alzate[Principale], l)) {
            di.LeqPrincipale = l;
            ImpiantoLavoro.ScriviRecord(*recordImpianto);
            ++Misurati;
        }
        if (!conSchema) continue;
        for (const auto& nodo : SchemaLavoro.Nodi) {
            if (progresso_) progresso_->AvanzaNodo(1, static_cast<int>(nodo->NumeroElementi()), "");
            for (const auto& c : nodo->Componenti) {
                if (progresso_) progresso_->AvanzaElemento(1, "");
                if (!collettori || c->RecordCollettore < 0) continue;
                CollettoreLavoro.Leggi(c->RecordCollettore);
                DatiCollettore& d = CollettoreLavoro.DatiCollettore;
                const int n = d.NumeroDerivazioni;
                // Only a drawing made for the present branch count, placed on a sheet.
                if (!Disegnato(d.PrimoBlocco, d.UltimoBlocco) || d.DerivazioniDisegnate != n ||
                    !SuTavola(d.Tavola))
                    continue;
                TBloccoAssegnazioni blocco;
                // The stored links are a flat list from 0, the pairs count from 1: pair 1 takes
                // entries 0 and 1, pair 2 takes 2 and 3, pair 14 takes 26 and 27.
                for (int k = 1; k <= 14; ++k) {
                    const auto j = static_cast<std::size_t>(2 * (k - 1));
                    blocco.Coppie[k] = {d.CollegamentiCircuiti[j], d.CollegamentiCircuiti[j + 1]};
                }
                blocco.ValoreMemorizzato = d.ValoreMemorizzato;
                blocco.ScostamentoPernoX = d.ScostamentoPernoX;
                blocco.ScostamentoPernoY = d.ScostamentoPernoY;
                // One circuit more than the branches: with 3 branches the model gets 4, and the
                // branch links are read from pair 2 on.
                if (!Carica(d.PrimoBlocco, d.UltimoBlocco, n + 1, &blocco)) continue;
                bool cambiato = false;
                if (attivo(TroncoNodoCT) && Misura(14, alzate[TroncoNodoCT], l)) {
                    d.LeqNodo = l;
                    cambiato = true;
                    ++Misurati;
                }
                if (attivo(Derivazioni))
                    for (int j = 1; j <= n; ++j) {
                        // The pipe drawn as molecule j need not belong to branch j: pair j + 1
                        // says which one it serves. With 6 branches, if pair 3 holds circuit 5,
                        // the length of molecule 2 goes to Derivazioni[4].
                        const std::int32_t derivazione = blocco.Coppie[j + 1].Circuito;
                        // A link outside the manifold's branches writes nothing.
                        if (derivazione < 1 || derivazione > n ||
                            static_cast<std::size_t>(derivazione) >
                                CollettoreLavoro.Derivazioni.size())
                            continue;
                        if (!Misura(j, alzate[Derivazioni], l)) continue;
                        CollettoreLavoro.Derivazioni[static_cast<std::size_t>(derivazione - 1)]
                            .Lunghezza = l;
                        cambiato = true;
                        ++Misurati;
                    }
                // The node trunk and the branches share one record, so it is written once after
                // both, and not at all when nothing was measured.
                if (cambiato) CollettoreLavoro.Scrivi(c->RecordCollettore);
            }
            for (const auto& r : nodo->Rami) {
                if (progresso_) progresso_->AvanzaElemento(1, "");
                if (r->RecordTronco < 0 || !attivo(NodoNodo)) continue;
                TroncoLavoro.LeggiTronco(r->RecordTronco);
                const DatiDisegno2D& dt = TroncoLavoro.RecTronco.DatiDisegno2D;
                if (!SuTavola(dt.Tavola) || !Disegnato(dt.PrimoBlocco, dt.UltimoBlocco)) continue;
                // Leq is assigned only after both calls succeed, so a run whose drawing cannot be
                // read is not rewritten.
                if (Carica(dt.PrimoBlocco, dt.UltimoBlocco, 1, nullptr) &&
                    Misura(14, alzate[NodoNodo], l)) {
                    TroncoLavoro.RecTronco.Leq = l;
                    TroncoLavoro.ScriviTronco(r->RecordTronco);
                    ++Misurati;
                }
            }
        }
    }
    fileDisegni_->Chiudi();
    if (progresso_) progresso_->Chiudi();
    return 0;
}

// The engine ends with this call and its Misurati count with it; a caller that needs the count
// must hold a TC_MOTORE_LEQ2D itself.
int RicalcolaLeqDa2D(ProgressoCAD2D* progresso) {
    TC_MOTORE_LEQ2D motore(progresso);
    return motore.Ricalcola();
}
