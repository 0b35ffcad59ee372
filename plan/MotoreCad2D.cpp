/*
 * Draws a symbol for the generators, manifolds and pipes of the building that still need one and
 * stores each drawing as a block chain of the job's file. Genera walks plants, nodes, components
 * and branches; Disegna builds one drawing in layer 0 of the shared model and Memorizza hands it
 * to the CambioDisegni, with which Genera registers the updated record. ApriGalleria has to run
 * first, because Disegna copies symbols from the gallery bytes it loads. The running offsets
 * ScostaX and ScostaY carry the placement from one element to the next.
 */
#include "plan/MotoreCad2D.h"

#include "calc/CollettoreTubiCalcolo.h"
#include "drawing/FileDisegno.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Files.h"

#include <optional>
#include <set>
#include <utility>

namespace {

std::string NomeGalleria() {
    return DriveTvl->DIR_ARCHIVI + "GalleriaSimboli.brn";
}

} // namespace

// DriveTvl and Edificio must already be set: the paths are composed here, and the drawings file is
// that of the project named at this moment.
TC_MOTORE_CAD2D::TC_MOTORE_CAD2D(ProgressoCAD2D* progresso) : progresso_(progresso) {
    CollettoreLavoro.AssegnaFile();
    TroncoLavoro.AssegnaFile();
    ImpiantoLavoro.AssegnaFileProgetto();
    Modello.NomeFileTemp = DriveTvl->DIR_TEMP + "layer.tmp";
    fileDisegni_ = std::make_unique<TC_RANDOM_FILE>(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
}

TC_MOTORE_CAD2D::~TC_MOTORE_CAD2D() = default;

int TC_MOTORE_CAD2D::GeneraSeparati(bool ragno) {
    return Genera(false, ragno);
}
int TC_MOTORE_CAD2D::GeneraNodiCollegati(bool ragno) {
    return Genera(true, ragno);
}

void TC_MOTORE_CAD2D::ApriGalleria(bool collegati, bool ragno) {
    const std::string nome = NomeGalleria();
    // A missing gallery and one that does not open end in the same error, so the caller handles a
    // single case.
    if (!platform::FileExists(nome) || Modello.ApriArchivio(nome) != 0)
        throw platform::IoError(nome, "apertura", "impossibile aprire la galleria dei simboli");
    // The gallery stays in memory for the whole run; Disegna takes each symbol from these bytes
    // instead of reading the file again for every element.
    galleria_ = platform::ReadWholeFile(nome);
    // Every symbol the run may need must be there before anything is written.
    std::set<int> simboli = {collegati ? SimboloGeneratoreCollegato : SimboloGeneratore,
                             collegati ? SimboloTroncoCollegato : SimboloTronco};
    // Every branch count from 1 to the maximum is tried, not just those the building uses, so one
    // absent manifold symbol stops the run whatever the job contains.
    for (int n = 1; n <= static_cast<int>(TC_CollettoreBase::MassimoDerivazioni); ++n)
        simboli.insert(Indice.SimboloCollettore(n, ragno));
    for (int s : simboli) {
        try {
            // Emptied before each trial, otherwise the molecules of the previous symbol would hide
            // an empty one from the check below.
            Modello.SvuotaLivello(0);
            Modello.AggiungiDisegno(s, 0);
        } catch (const platform::IoError&) {
            throw platform::IoError(nome, "lettura",
                                    "manca il simbolo " + std::to_string(s) + " nella galleria");
        }
        // A symbol can be read without an exception and still hold no molecules; that counts as
        // missing too.
        if (Modello.Molecole(0).empty())
            throw platform::IoError(nome, "lettura",
                                    "manca il simbolo " + std::to_string(s) + " nella galleria");
    }
    Modello.SvuotaLivello(0);
}

// Tells two failures apart. A record of -1 means the plant has no record and is skipped; false
// with a valid record means there is no loadable schema, and the generator can still be drawn. The
// schema is emptied before the checks so that the nodes of the previous plant do not remain.
bool TC_MOTORE_CAD2D::CaricaImpianto(std::uint16_t p, std::int32_t& record) {
    record = ImpiantoLavoro.CaricaRecord(p).value_or(-1);
    SchemaLavoro.Svuota();
    if (record < 0 || ImpiantoLavoro.DatiImpianto.PosizioneSCI < 0) return false;
    return SchemaLavoro.Carica(3, 0, ImpiantoLavoro.DatiImpianto.PosizioneSCI,
                               ImpiantoLavoro.FileSCI()) == 0;
}

// Position of molecule 100 in a stored drawing, read into a separate model so that the working one
// is not touched. Without a readable chain or without that molecule the result is nullopt, and
// Disegna falls back to the running offset.
std::optional<std::pair<double, double>> TC_MOTORE_CAD2D::Riferimento(std::int32_t primo,
                                                                      std::int32_t ultimo) {
    const std::string file = DriveTvl->DIR_TEMP + "vecchio.tmp";
    if (fileDisegni_->LeggiFile(file, primo, ultimo) != 0) return std::nullopt;
    TC_VETTORIALE vecchio;
    vecchio.NomeFileTemp = file;
    vecchio.RicaricaDisegnoTemp(0);
    const TMolecolaRec* corpo = vecchio.CercaMolecola(100, 0);
    if (!corpo) return std::nullopt;
    return std::make_pair(corpo->X, corpo->Y);
}

void TC_MOTORE_CAD2D::CompilaLegendaImpianto() {
    TC_SCHEMA_SUP::DatiSimboloGeneratore(Modello, ImpiantoLavoro.DatiImpianto);
}

void TC_MOTORE_CAD2D::CompilaLegendaTronco(std::int32_t nodo, std::int32_t nodoFinale) {
    TC_SCHEMA_SUP::DatiSimboloTronco(Modello, TroncoLavoro.RecTronco, ImpiantoLavoro.DatiImpianto,
                                     nodo, nodoFinale);
}

// Fills rows of six places, 200 apart. From column 0 and ScostaX 0, five calls lead to column 5
// and ScostaX 1000; the sixth starts the next row at ScostaX 0 with ScostaY lowered by 200.
void TC_MOTORE_CAD2D::AvanzaPosizione() {
    if (Colonna < 5) {
        ++Colonna;
        ScostaX += 200;
    } else {
        ++Riga;
        ScostaY -= 200;
        ScostaX = 0;
        Colonna = 0;
    }
}

// primo and ultimo refer to fields of the caller's record: they receive the new chain, so the
// caller must serialise the record after this call. The returned value is the former chain, which
// the caller passes on to Registra.
CatenaRDF TC_MOTORE_CAD2D::Disegna(CambioDisegni& cambio, int simbolo, int circuiti, int modo,
                                   double angolo, std::int32_t& primo, std::int32_t& ultimo,
                                   const TBloccoAssegnazioni* blocco,
                                   std::optional<std::pair<double, double>> riferimento,
                                   const std::function<void()>& legende) {
    Modello.LivelloCorrente = 0;
    Modello.SvuotaLivello(0);
    // The symbol into layer 0, as the archive gives it, from the gallery read at the start.
    Modello.AggiungiDisegnoDaDati(galleria_, static_cast<std::uint64_t>(Modello.Indice[simbolo]), 0,
                                  Modello.PercorsoFile);
    Modello.ImpostaCircuiti(circuiti, 100, 114);
    Modello.AssociaDerivazioni(circuiti, 0);
    if (blocco) Modello.AssociaSchema(modo, *blocco, false);
    // The legends are made before the layer is moved, so they travel with the symbol.
    if (legende) legende();
    if (angolo != 0) Modello.RuotaMolecole(false, false, angolo);
    // Looked up after the rotation, since the shift must start from where the reference stands
    // now.
    const TMolecolaRec* corpo = Modello.CercaMolecola(100, 0);
    // The vertical shift has the opposite sign to the molecules' Y. With the old reference at
    // (300, 50) and the new one at (100, 20) the layer is moved by (200, -30).
    if (riferimento && corpo)
        Modello.TraslaLivello(0, riferimento->first - corpo->X, -(riferimento->second - corpo->Y));
    else
        Modello.TraslaLivello(0, ScostaX, -ScostaY);
    // Copied before the two references are overwritten below.
    const CatenaRDF vecchia{primo, ultimo};
    const CatenaRDF nuova = Memorizza(cambio);
    primo = nuova.Primo;
    ultimo = nuova.Ultimo;
    ++Disegnati;
    return vecchia;
}

CatenaRDF TC_MOTORE_CAD2D::Memorizza(CambioDisegni& cambio) {
    // The work file is copied into the block store at once: it is written in place, without
    // the sync of a saved file and without emptying it first, since emptying and refilling a
    // file makes the file system flush it at every element.
    const std::vector<std::uint8_t> dati = Modello.CodificaDisegno(0);
    if (!fileLavoro_) {
        fileLavoro_ = platform::BinaryFile::OpenIfExists(Modello.NomeFileTemp,
                                                         platform::BinaryFile::Mode::ReadWrite);
        if (!fileLavoro_)
            fileLavoro_.emplace(Modello.NomeFileTemp, platform::BinaryFile::Mode::CreateOrTruncate);
        lunghezzaLavoro_ = fileLavoro_->Size();
    }
    fileLavoro_->WriteAt(0, dati);
    // Cuts the tail of a longer predecessor: after 5000 bytes, a drawing of 3000 would otherwise
    // be stored with 2000 bytes of the previous one behind it.
    if (lunghezzaLavoro_ > dati.size()) fileLavoro_->Truncate(dati.size());
    lunghezzaLavoro_ = dati.size();
    return cambio.Memorizza(Modello.NomeFileTemp);
}

// Returns 0 when it reaches the end; a missing gallery or symbol leaves by exception, before the
// change set is created.
int TC_MOTORE_CAD2D::Genera(bool collegati, bool ragno) {
    const SelezioneCorrenteSalvata globali;
    Disegnati = 0;
    ApriGalleria(collegati, ragno);
    CambioDisegni cambio(*fileDisegni_, Edificio->DatiEdificio);
    const auto impianti = Edificio->DatiEdificio.ContaImpianti;
    // Restricts the manifolds alone: generators and pipes are drawn for any plant type.
    const bool collettori = Edificio->DatiEdificio.TipoImpianto == 0;
    if (progresso_) progresso_->Inizia(impianti);
    for (std::uint16_t p = 1; p <= impianti; ++p) {
        std::int32_t recordImpianto = -1;
        const bool conSchema = CaricaImpianto(p, recordImpianto);
        if (progresso_)
            progresso_->AvanzaImpianto(
                1, conSchema ? static_cast<int>(SchemaLavoro.Nodi.size()) : 0, "");
        if (recordImpianto < 0) continue;
        DatiDisegno2D& dg = ImpiantoLavoro.DatiImpianto.DatiDisegno2D;
        // A generator that already has a chain is left alone, so a repeated run does not draw it
        // twice.
        if (dg.PrimoBlocco == -1 && dg.UltimoBlocco == -1) {
            const CatenaRDF vecchia =
                Disegna(cambio, collegati ? SimboloGeneratoreCollegato : SimboloGeneratore, 1,
                        TC_VETTORIALE::kSchemaGeneratore, 0, dg.PrimoBlocco, dg.UltimoBlocco,
                        nullptr, std::nullopt, [this] {
                            CompilaLegendaImpianto();
                            Modello.CreaLegendaCaldaia();
                        });
            cambio.Registra(ImpiantoLavoro.Famiglia(), recordImpianto,
                            ImpiantoLavoro.DatiImpianto.ToBytes(), vecchia,
                            {dg.PrimoBlocco, dg.UltimoBlocco});
            if (!collegati) AvanzaPosizione();
        }
        // Linked layout: the next plant goes on below this one rather than over it.
        if (!conSchema) continue;
        for (const auto& nodo : SchemaLavoro.Nodi) {
            if (progresso_) progresso_->AvanzaNodo(1, static_cast<int>(nodo->NumeroElementi()), "");
            for (std::size_t i = 0; i < nodo->Componenti.size(); ++i) {
                if (progresso_) progresso_->AvanzaElemento(1, "");
                const ComponenteSchema& c = *nodo->Componenti[i];
                if (!collettori || c.RecordCollettore < 0) continue;
                CollettoreLavoro.Leggi(c.RecordCollettore);
                DatiCollettore& d = CollettoreLavoro.DatiCollettore;
                const std::int32_t n = d.NumeroDerivazioni;
                // -1 stands for no recorded count. A manifold drawn with 4 branches that now has 6
                // gives true and is redrawn.
                const bool altroNumero =
                    d.DerivazioniDisegnate != -1 && d.DerivazioniDisegnate != n;
                const bool disegnato = d.PrimoBlocco != -1 || d.UltimoBlocco != -1;
                // Without a drawing it takes the next place; a redrawn one keeps its own.
                const bool nuovo = !disegnato && (d.DerivazioniDisegnate == -1 || altroNumero);
                const bool cambiato = disegnato && altroNumero;
                if (!nuovo && !cambiato) continue;
                // A redrawn manifold lands where its old drawing's reference stood.
                std::optional<std::pair<double, double>> riferimento;
                // Must be read before Disegna, which replaces the block numbers in the record with
                // those of the new chain.
                if (cambiato) riferimento = Riferimento(d.PrimoBlocco, d.UltimoBlocco);
                // Linked layout: component 1 stands 70 to the left and is turned by -90, any other
                // index 70 to the right and turned by 90.
                if (collegati) ScostaX = i == 1 ? -70 : 70;
                // Goes into the record with the new chain, so the next run finds equal counts and
                // leaves this manifold as it is.
                d.DerivazioniDisegnate = n;
                CollettoreLavoro.AzzeraRiferimentiDisegno();
                TBloccoAssegnazioni blocco;
                // Pairs count from 1, the stored array from 0: pair 1 takes elements 0 and 1, pair
                // 14 elements 26 and 27.
                for (int k = 1; k <= 14; ++k) {
                    const auto j = static_cast<std::size_t>(2 * (k - 1));
                    blocco.Coppie[k] = {d.CollegamentiCircuiti[j], d.CollegamentiCircuiti[j + 1]};
                }
                blocco.ValoreMemorizzato = d.ValoreMemorizzato;
                blocco.ScostamentoPernoX = d.ScostamentoPernoX;
                blocco.ScostamentoPernoY = d.ScostamentoPernoY;
                const double angolo = collegati ? (i == 1 ? -90.0 : 90.0) : 0.0;
                const CatenaRDF vecchia =
                    Disegna(cambio, Indice.SimboloCollettore(n, ragno), n + 1,
                            TC_VETTORIALE::kSchemaCollettore, angolo, d.PrimoBlocco, d.UltimoBlocco,
                            &blocco, riferimento, [this] {
                                // Without calculation results the manifold is still drawn and
                                // stored, just without its legend.
                                if (!Calcolo2) return;
                                const CollettoreTubiCalcolo tubi(*Calcolo2);
                                DatiLegendaCollettore dati = CollettoreLavoro.DatiLegenda(tubi);
                                TC_SCHEMA_SUP::SenzaRisultatiFermati(
                                    dati, CollettoreLavoro.DatiCollettore.CodiceErrore);
                                Modello.ImpostaLegendaCollettore(dati);
                                Modello.CreaLegendaCollettore();
                            });
                cambio.Registra(CollettoreLavoro.Famiglia(), c.RecordCollettore,
                                CollettoreLavoro.ComponiRecord(), vecchia,
                                {d.PrimoBlocco, d.UltimoBlocco});
                // A redrawn manifold uses up no place in the grid, even when others are new.
                if (!cambiato && !collegati) AvanzaPosizione();
            }
            // One step down per node: its pipes, at ScostaX 0, share the height of the next node's
            // manifolds, which stand to either side at 70.
            if (collegati) ScostaY -= 200;
            for (const auto& r : nodo->Rami) {
                if (progresso_) progresso_->AvanzaElemento(1, "");
                if (r->RecordTronco < 0) continue;
                TroncoLavoro.LeggiTronco(r->RecordTronco);
                DatiDisegno2D& dt = TroncoLavoro.RecTronco.DatiDisegno2D;
                if (dt.PrimoBlocco != -1 || dt.UltimoBlocco != -1) continue;
                if (collegati) ScostaX = 0;
                // 0 tells the legend that the branch ends in no further node.
                const std::int32_t finale = r->Figlio ? r->Figlio->Numero : 0;
                const CatenaRDF vecchia =
                    Disegna(cambio, collegati ? SimboloTroncoCollegato : SimboloTronco, 1,
                            TC_VETTORIALE::kSchemaTronco, 0, dt.PrimoBlocco, dt.UltimoBlocco,
                            nullptr, std::nullopt, [this, &nodo, finale] {
                                CompilaLegendaTronco(nodo->Numero, finale);
                                Modello.CreaLegendaTronco();
                            });
                cambio.Registra(TroncoLavoro.Famiglia(), r->RecordTronco,
                                TroncoLavoro.RecTronco.ToBytes(), vecchia,
                                {dt.PrimoBlocco, dt.UltimoBlocco});
                if (!collegati) AvanzaPosizione();
            }
        }
    }
    fileLavoro_.reset();
    // Comes before Chiudi, because the change set works on the drawings file it was given.
    cambio.Concludi();
    fileDisegni_->Chiudi();
    if (progresso_) progresso_->Chiudi();
    return 0;
}

// Each call builds its own engine, so placement and work files start afresh; the result is 0 and
// failures arrive as exceptions.
int GeneraSchemi2D(bool collegati, bool ragno, ProgressoCAD2D* progresso) {
    TC_MOTORE_CAD2D motore(progresso);
    return collegati ? motore.GeneraNodiCollegati(ragno) : motore.GeneraSeparati(ragno);
}
