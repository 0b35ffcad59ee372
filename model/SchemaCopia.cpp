// The interactive schematic: the copy of a whole plant with its records and drawings.

#include "model/Schema.h"

#include "model/Avvisi.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/CollettoreDisegno.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Tronchi.h"
#include "platform/Files.h"

#include <limits>
#include <stdexcept>
#include <vector>

using platform::IoError;

namespace {

struct CopiaCollettore {
    ComponenteSchema* componente = nullptr;
    DatiCollettore testata;
    std::vector<DerivazioneCollettore> derivazioni;
};

struct CopiaColAnello {
    ComponenteSchema* componente = nullptr;
    DatiColAnello testata;
    std::vector<RecAnello> anelli;
    std::array<std::vector<DerivazioneAnello>, TC_ColAnello::MassimoAnelli> derivazioni;
};

struct CopiaTronco {
    RamoSchema* ramo = nullptr;
    RecTronco record;
};

bool ConDisegno(std::int32_t primoBlocco) {
    return primoBlocco != -1;
}

} // namespace

int TC_SCHEMA::CopiaImpianto(std::uint16_t a, TC_RANDOM_FILE* fileDisegni,
                             CollettoreDisegno* disegno) {
    if (!Impianto || !Edificio) throw std::logic_error("TC_SCHEMA::CopiaImpianto senza lavoro");
    if (Nodi.empty()) throw std::logic_error("TC_SCHEMA::CopiaImpianto: schema senza nodi");
    ::DatiEdificio& lavoro = Edificio->DatiEdificio;
    const bool anelli = lavoro.TipoImpianto == 1;
    const SelezioneCollettoriSalvata selezione;

    // Everything is read before anything is written, so that a plant that cannot be copied
    // leaves the files as they were.
    std::int32_t recordBersaglio = -1;
    if (a != 0) {
        const std::optional<std::uint16_t> voce = Impianto->Famiglia().LeggiVoce(a - 1u);
        if (!voce)
            throw IoError(Impianto->Famiglia().FileIndice(), "lettura",
                          "l'impianto " + std::to_string(a) + " non esiste");
        recordBersaglio = *voce;
    }
    const ::DatiImpianto impiantoPrima = Impianto->DatiImpianto;
    const std::uint16_t contaImpiantiPrima = lavoro.ContaImpianti;
    std::int32_t nuovoRecordImpianto = -1;
    const ::DatiImpianto bersaglio =
        a != 0 ? ::DatiImpianto::FromBytes(Impianto->Famiglia().LeggiRecord(recordBersaglio))
               : impiantoPrima;

    TC_Collettore collettore;
    TC_ColAnello colAnello;
    TC_TRONCHI tronchi;
    if (anelli)
        colAnello.AssegnaFile();
    else
        collettore.AssegnaFile();
    tronchi.AssegnaFile();

    std::vector<CopiaCollettore> collettori;
    std::vector<CopiaColAnello> collettoriAnello;
    std::vector<CopiaTronco> tronchiDaCopiare;
    bool disegni = ConDisegno(bersaglio.DatiDisegno2D.PrimoBlocco);
    for (auto& n : Nodi) {
        // A component or branch not built yet has no record to copy.
        for (auto& c : n->Componenti) {
            if (c->RecordCollettore < 0) continue;
            if (anelli) {
                colAnello.CaricaCollettore(c->RecordCollettore);
                collettoriAnello.push_back(
                    {c.get(), colAnello.DatiColAnello, colAnello.Anelli, colAnello.Derivazioni});
            } else {
                collettore.Leggi(c->RecordCollettore);
                collettori.push_back({c.get(), collettore.DatiCollettore, collettore.Derivazioni});
                disegni = disegni || ConDisegno(collettore.DatiCollettore.PrimoBlocco);
            }
        }
        for (auto& r : n->Rami) {
            if (r->RecordTronco < 0) continue;
            tronchi.LeggiTronco(r->RecordTronco);
            tronchiDaCopiare.push_back({r.get(), tronchi.RecTronco});
            disegni = disegni || ConDisegno(tronchi.RecTronco.DatiDisegno2D.PrimoBlocco);
        }
    }
    // Two elements must never share a drawing: without the means to copy one, no copy.
    if (disegni && (!fileDisegni || !disegno)) {
        Avvisa(MessaggioDisegniNonCopiabili);
        return 1;
    }
    auto copiaDisegno = [&](std::int32_t& primo, std::int32_t& ultimo) {
        if (!ConDisegno(primo)) return;
        const CollettoreDisegno::Catena copia = disegno->Copia(*fileDisegni, {primo, ultimo});
        primo = copia.Primo;
        ultimo = copia.Ultimo;
    };

    const std::string fileSCI = PercorsoSCI();
    std::uint64_t dimensioneSCI = 0;
    if (const auto f =
            platform::BinaryFile::OpenIfExists(fileSCI, platform::BinaryFile::Mode::ReadOnly))
        dimensioneSCI = f->Size();
    if (dimensioneSCI > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        throw IoError(fileSCI, "scrittura", "file degli schemi troppo grande per un altro schema");

    // The schematic and the current plant in memory come back as they were on a failure.
    std::vector<std::int32_t> linkCollettori;
    std::vector<std::int32_t> linkTronchi;
    for (const auto& n : Nodi) {
        for (const auto& c : n->Componenti) linkCollettori.push_back(c->RecordCollettore);
        for (const auto& r : n->Rami) linkTronchi.push_back(r->RecordTronco);
    }
    const std::int32_t recordImpiantoPrima = Intestazione.RecordImpianto;
    const std::uint16_t impiantoCorrentePrima = ImpiantoCorrente;
    const bool esisteSCIPrima = Impianto->EsisteSCI;

    try {
        for (CopiaCollettore& k : collettori) {
            ++lavoro.ContaCollettori;
            copiaDisegno(k.testata.PrimoBlocco, k.testata.UltimoBlocco);
            collettore.DatiCollettore = k.testata;
            collettore.Derivazioni = k.derivazioni;
            k.componente->RecordCollettore = collettore.NuovoRecord();
        }
        for (CopiaColAnello& k : collettoriAnello) {
            ++lavoro.ContaCollettori;
            colAnello.DatiColAnello = k.testata;
            colAnello.Anelli = k.anelli;
            colAnello.Derivazioni = k.derivazioni;
            // The copy's ring branches get records of their own.
            colAnello.AzzeraRecordDerivazioni();
            k.componente->RecordCollettore = colAnello.NuovoRecord();
        }
        for (CopiaTronco& t : tronchiDaCopiare) {
            ++lavoro.ContaTronchi;
            copiaDisegno(t.record.DatiDisegno2D.PrimoBlocco, t.record.DatiDisegno2D.UltimoBlocco);
            tronchi.RecTronco = t.record;
            t.ramo->RecordTronco = tronchi.NuovoRecord();
        }

        std::int32_t recordImpianto = recordBersaglio;
        if (a != 0) {
            Impianto->Carica(a);
            ::DatiDisegno2D& d = Impianto->DatiImpianto.DatiDisegno2D;
            copiaDisegno(d.PrimoBlocco, d.UltimoBlocco);
            Intestazione.RecordImpianto = recordImpianto;
            ScriviInCodaSCI();
            // The target switches to the copy with this one write of its record.
            Impianto->ScriviRecord(recordImpianto);
        } else {
            // The new plant's number is its place in the index.
            const auto n = static_cast<std::uint16_t>(Impianto->NumeroImpianti() + 1u);
            ::DatiImpianto copia = impiantoPrima;
            copia.NumeroImpianto = n;
            copiaDisegno(copia.DatiDisegno2D.PrimoBlocco, copia.DatiDisegno2D.UltimoBlocco);
            Impianto->DatiImpianto = copia;
            // Listed only once its schematic and record are written: an interruption before
            // leaves no plant without a schematic, only records that nothing lists.
            recordImpianto = Impianto->NuovoRecord([&](std::int32_t r) {
                Intestazione.RecordImpianto = r;
                ScriviInCodaSCI();
            });
            nuovoRecordImpianto = recordImpianto;
            lavoro.ContaImpianti = n;
            ImpiantoCorrente = n;
        }
        Intestazione.RecordImpianto = recordImpianto;
        Edificio->Salva();
        // The counts now describe the copy just written.
        MemorizzaContatori();
    } catch (...) {
        ChiudiFileSchema();
        // A new plant the failed copy listed is taken out of the index again, so that the
        // job never holds a plant the user was told was not made; its record is left unlisted
        // and the next allocation takes it.
        if (nuovoRecordImpianto >= 0) {
            try {
                if (Impianto->Famiglia().TogliUltimaVoce(
                        static_cast<std::uint16_t>(nuovoRecordImpianto)))
                    lavoro.ContaImpianti = contaImpiantiPrima;
            } catch (const IoError&) {
                // The plant stays listed: it is found on reopening, as the error box says the
                // copy did not finish.
            }
        }
        std::size_t ic = 0;
        std::size_t it = 0;
        for (auto& n : Nodi) {
            for (auto& c : n->Componenti) c->RecordCollettore = linkCollettori[ic++];
            for (auto& r : n->Rami) r->RecordTronco = linkTronchi[it++];
        }
        Intestazione.RecordImpianto = recordImpiantoPrima;
        Impianto->DatiImpianto = impiantoPrima;
        Impianto->EsisteSCI = esisteSCIPrima;
        ImpiantoCorrente = impiantoCorrentePrima;
        throw;
    }
    return 0;
}
