/*
 * Walks the plants of the open job, clearing the drawing data in each plant record and then using
 * that plant's schematic as the list of manifold and pipe-run records to clear. AzzeraSchemi2D
 * runs this walk first, then deletes the two store files, and saves the job record last, once the
 * sheets have been reset.
 */
#include "plan/AzzeraCad2D.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Files.h"

TC_AZZERA_CAD2D::TC_AZZERA_CAD2D() {
    CollettoreLavoro.AssegnaFile();
    TroncoLavoro.AssegnaFile();
    ImpiantoLavoro.AssegnaFileProgetto();
}

void TC_AZZERA_CAD2D::Esegui() {
    const SelezioneCorrenteSalvata globali;
    // With another plant type the components' record numbers belong to a different record family,
    // so writing them through CollettoreLavoro would hit unrelated records.
    const bool collettori = Edificio->DatiEdificio.TipoImpianto == 0;
    for (std::uint16_t p = 1; p <= Edificio->DatiEdificio.ContaImpianti; ++p) {
        // The plant's own record, from the index: a plant without a schematic would otherwise
        // be written over the record of the plant before it.
        const std::optional<std::int32_t> recordImpianto = ImpiantoLavoro.CaricaRecord(p);
        if (!recordImpianto) continue;
        SchemaLavoro.Svuota();
        // A negative position means there is no schematic to load. The plant record is reset even
        // so; only its manifolds and runs, known through the schematic alone, are skipped.
        const bool conSchema = ImpiantoLavoro.DatiImpianto.PosizioneSCI >= 0 &&
                               SchemaLavoro.Carica(3, 0, ImpiantoLavoro.DatiImpianto.PosizioneSCI,
                                                   ImpiantoLavoro.FileSCI()) == 0;
        ImpiantoLavoro.AzzeraDisegno();
        ImpiantoLavoro.ScriviRecord(*recordImpianto);
        if (!conSchema) continue;
        for (const auto& nodo : SchemaLavoro.Nodi) {
            if (collettori)
                for (const auto& c : nodo->Componenti) {
                    if (c->RecordCollettore < 0) continue;
                    // Read, reset, write back: the rest of the record keeps its stored values.
                    CollettoreLavoro.Leggi(c->RecordCollettore);
                    CollettoreLavoro.AzzeraDisegno();
                    CollettoreLavoro.Scrivi(c->RecordCollettore);
                }
            for (const auto& r : nodo->Rami) {
                if (r->RecordTronco < 0) continue;
                TroncoLavoro.LeggiTronco(r->RecordTronco);
                TroncoLavoro.AzzeraPosizione();
                TroncoLavoro.ScriviTronco(r->RecordTronco);
            }
        }
    }
}

int AzzeraSchemi2D() {
    TC_AZZERA_CAD2D azzera;
    azzera.Esegui();
    const std::string base = DriveTvl->DIR_LAVORI + Edificio->NomeProgetto;
    platform::RemoveFile(base + ".RDF");
    platform::RemoveFile(base + ".IDF");
    Edificio->DatiEdificio.DisegniPresenti = 0;
    Edificio->InizializzaTavole();
    Edificio->InizializzaFileDisegni();
    // The job record follows, so the reset sheets and the mark are not lost.
    Edificio->Salva();
    return 0;
}
