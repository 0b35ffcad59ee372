// The schematic tree, its stream and its files.

#include "model/SchemaBase.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/LibreriaSchemi.h"
#include "model/LibreriaSimboli.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

using platform::Bytes;
using platform::IoError;

// Carica in mode 2 asks this function, when it is set, for the file and offset of the plant's
// schematic, before it looks at the global Impianto.
std::function<TC_SCHEMA_BASE::PosizioneSchema()> TC_SCHEMA_BASE::SchemaImpiantoCorrente;

namespace {

std::string DirArchivi() {
    return DriveTvl ? DriveTvl->DIR_ARCHIVI : std::string();
}

// Tells CaricaStream which bytes may be skipped before the header. A stray byte that equals one of
// these tags is not skipped: unless it is the header's, it makes the load fail.
bool ETag(std::uint8_t b) {
    return b == TC_SCHEMA_BASE::TagIntestazione || b == TC_SCHEMA_BASE::TagNodo ||
           b == TC_SCHEMA_BASE::TagComponente || b == TC_SCHEMA_BASE::TagRamo ||
           b == TC_SCHEMA_BASE::TagFine;
}

// Each record is stored as its tag byte followed by its fixed-size bytes, with no length;
// CaricaStream relies on the tag alone to know how much to read.
void Accoda(std::vector<std::uint8_t>& out, std::uint8_t tag, const Bytes& record) {
    out.push_back(tag);
    out.insert(out.end(), record.vector().begin(), record.vector().end());
}

} // namespace

TC_SCHEMA_BASE::TC_SCHEMA_BASE() = default;

TC_SCHEMA_BASE::~TC_SCHEMA_BASE() = default;

// The cases follow the order of the alternatives in the PrimoElemento variant, so reordering them
// there would return wrong tags. 0 means that there is no first element yet.
std::uint8_t TC_SCHEMA_BASE::TagPrimoElemento() const {
    switch (PrimoElemento.index()) {
    case 1:
        return TagNodo;
    case 2:
        return TagComponente;
    case 3:
        return TagRamo;
    default:
        return 0;
    }
}

// The node list owns the nodes, so every pointer into it is cleared together with it. The header,
// the scales and the stored counts are left alone; Carica sets the scales and counts after a load.
void TC_SCHEMA_BASE::Svuota() {
    Nodi.clear();
    PrimoElemento = std::monostate{};
    ContaComponenti = 0;
    ContaRami = 0;
    ContaNodi = 0;
    TipoSelezione = SelezioneNessuna;
    NodoSelezionato = nullptr;
    IndiceRamo = 0;
    IndiceComponente = 0;
    TipoSelezionePrecedente = SelezioneNessuna;
    NodoSelezionatoPrecedente = nullptr;
    IndiceRamoPrecedente = 0;
    IndiceComponentePrecedente = 0;
    NodoEvidenziato = nullptr;
    NodoCorrente = nullptr;
}

// --- Tree building ---

namespace {

// The index is checked before the list is read, then the address is compared, so a node of another
// schematic cannot be changed through this one and upset its counts.
void ControllaNodo(const std::vector<std::unique_ptr<NodoSchema>>& nodi, const NodoSchema& nodo) {
    if (nodo.IndiceLista >= nodi.size() || nodi[nodo.IndiceLista].get() != &nodo)
        throw std::logic_error("TC_SCHEMA_BASE: node not in this schematic");
}

// Components and branches share the one limit of 3: a node with 1 component and 2 branches is full
// for both kinds.
void ControllaPosto(const NodoSchema& nodo) {
    if (nodo.NumeroElementi() >= NodoSchema::MaxElementi)
        throw std::logic_error("TC_SCHEMA_BASE: node already holds 3 elements");
}

} // namespace

// The root is the only node without a parent and takes list position 0. Rinumera starts from there
// and stops when it climbs past it, and EliminaFoglia refuses to remove it.
NodoSchema& TC_SCHEMA_BASE::AggiungiRadice(std::unique_ptr<NodoSchema> radice) {
    if (!radice) throw std::logic_error("TC_SCHEMA_BASE: no root given");
    if (!Nodi.empty()) throw std::logic_error("TC_SCHEMA_BASE: the schematic has a root");
    radice->Padre = nullptr;
    radice->IndiceIngresso = 0;
    radice->IndiceLista = 0;
    NodoSchema& nodo = *Nodi.emplace_back(std::move(radice));
    ContaNodi = 1;
    // The first element is set once, by whichever element comes first, and later additions leave
    // it as it is.
    if (PrimoElemento.index() == 0) PrimoElemento = &nodo;
    return nodo;
}

ComponenteSchema& TC_SCHEMA_BASE::AggiungiComponente(NodoSchema& nodo,
                                                     std::unique_ptr<ComponenteSchema> componente) {
    if (!componente) throw std::logic_error("TC_SCHEMA_BASE: no component given");
    ControllaNodo(Nodi, nodo);
    ControllaPosto(nodo);
    if (ContaComponenti >= MaxComponenti)
        throw std::logic_error("TC_SCHEMA_BASE: too many components");
    ComponenteSchema& c = *nodo.Componenti.emplace_back(std::move(componente));
    ++ContaComponenti;
    if (PrimoElemento.index() == 0) PrimoElemento = &c;
    return c;
}

// Everything that can be refused is tested before the first link is set, so a refusal leaves the
// tree unchanged. The branch only points at the child; the child itself is owned by the node list.
RamoSchema& TC_SCHEMA_BASE::AggiungiRamo(NodoSchema& padre, std::unique_ptr<RamoSchema> ramo,
                                         std::unique_ptr<NodoSchema> figlio) {
    if (!ramo || !figlio) throw std::logic_error("TC_SCHEMA_BASE: no branch or child given");
    ControllaNodo(Nodi, padre);
    ControllaPosto(padre);
    if (ContaRami >= MaxRami || Nodi.size() >= MaxNodi)
        throw std::logic_error("TC_SCHEMA_BASE: too many branches or nodes");
    figlio->Padre = &padre;
    // The entry index is the 1-based place of the branch in its parent, so it is taken before the
    // branch is appended: with 2 branches already there, the child gets 3.
    figlio->IndiceIngresso = static_cast<std::uint8_t>(padre.Rami.size() + 1);
    figlio->IndiceLista = static_cast<std::uint16_t>(Nodi.size());
    ramo->Figlio = figlio.get();
    // Room is made before the branch is attached, so that adding the child afterwards cannot fail
    // for lack of memory and leave a branch pointing at a destroyed node.
    Nodi.reserve(Nodi.size() + 1);
    RamoSchema& r = *padre.Rami.emplace_back(std::move(ramo));
    Nodi.push_back(std::move(figlio));
    ++ContaRami;
    ++ContaNodi;
    if (PrimoElemento.index() == 0) PrimoElemento = &r;
    return r;
}

// Removes a leaf, its components and the branch that leads to it. The caller's reference is dead
// on return, because erasing the list entry destroys the node. All refusals come before the first
// change.
void TC_SCHEMA_BASE::EliminaFoglia(NodoSchema& nodo) {
    ControllaNodo(Nodi, nodo);
    NodoSchema* padre = nodo.Padre;
    if (!padre) throw std::logic_error("TC_SCHEMA_BASE: the root cannot be removed");
    if (!nodo.Rami.empty()) throw std::logic_error("TC_SCHEMA_BASE: the node has branches");
    auto ingresso = std::find_if(padre->Rami.begin(), padre->Rami.end(),
                                 [&](const auto& r) { return r->Figlio == &nodo; });
    if (ingresso == padre->Rami.end())
        throw std::logic_error("TC_SCHEMA_BASE: the node is not its parent's child");

    // Nothing may keep pointing at what goes.
    auto rimosso = [&](const NodoSchema* n) { return n == &nodo; };
    if (rimosso(NodoSelezionato)) NodoSelezionato = nullptr;
    if (rimosso(NodoSelezionatoPrecedente)) NodoSelezionatoPrecedente = nullptr;
    if (rimosso(NodoEvidenziato)) NodoEvidenziato = nullptr;
    if (rimosso(NodoCorrente)) NodoCorrente = nullptr;
    // Whether the first element is among what goes must be settled here, while the node, its
    // components and its branch still exist to be compared by address.
    bool primoRimosso = false;
    if (auto* n = std::get_if<NodoSchema*>(&PrimoElemento)) {
        primoRimosso = *n == &nodo;
    } else if (auto* c = std::get_if<ComponenteSchema*>(&PrimoElemento)) {
        primoRimosso = std::any_of(nodo.Componenti.begin(), nodo.Componenti.end(),
                                   [&](const auto& k) { return k.get() == *c; });
    } else if (auto* r = std::get_if<RamoSchema*>(&PrimoElemento)) {
        primoRimosso = *r == ingresso->get();
    }

    // The node's components go with it, so their number leaves the total now, while the node can
    // still be asked for it.
    ContaComponenti = static_cast<std::uint16_t>(ContaComponenti - nodo.Componenti.size());
    ingresso = padre->Rami.erase(ingresso);
    // The branches after the erased one move down a place, and their children's entry indices
    // follow: when the first of 3 goes, 2 and 3 become 1 and 2.
    for (; ingresso != padre->Rami.end(); ++ingresso)
        if ((*ingresso)->Figlio) --(*ingresso)->Figlio->IndiceIngresso;
    --ContaRami;
    // The node is destroyed here, so nothing below may use it. The positions after it are then out
    // of date until the loop rewrites them, and ControllaNodo would refuse those nodes.
    Nodi.erase(Nodi.begin() + nodo.IndiceLista);
    --ContaNodi;
    for (std::size_t i = 0; i < Nodi.size(); ++i)
        Nodi[i]->IndiceLista = static_cast<std::uint16_t>(i);
    // The list cannot be empty here, since the root is never removed, so the root can take over as
    // first element.
    if (primoRimosso) PrimoElemento = Nodi.front().get();
}

// --- Numbering and the stream ---

void TC_SCHEMA_BASE::Rinumera() {
    Rinumera(nullptr);
}

// Walks the tree depth first without recursion, using each node's visited mark and branch cursor,
// and writes the records as it goes when out is given. Nodes and branches count from 0, components
// from 1. A root with one component and two leaf children gives header, node 0, component 1,
// branch 0, node 1, branch 1, node 2, end.
void TC_SCHEMA_BASE::Rinumera(std::vector<std::uint8_t>* out) {
    if (Nodi.empty() || Nodi.front()->Padre)
        throw std::logic_error("TC_SCHEMA_BASE: the schematic has no root");
    for (auto& n : Nodi) n->Visitato = 0;
    if (out) Accoda(*out, TagIntestazione, Intestazione.ToBytes());

    std::int32_t numeroNodo = 0;
    std::int32_t numeroComponente = 1;
    std::int32_t numeroRamo = 0;
    NodoSchema* nodo = Nodi.front().get();
    while (nodo) {
        // A node is reached once from its parent and again after each child. Only the first
        // arrival numbers and writes it; the later ones just go on with its next branch.
        if (!nodo->Visitato) {
            nodo->Numero = numeroNodo++;
            if (out) Accoda(*out, TagNodo, nodo->ToBytes());
            for (auto& c : nodo->Componenti) {
                c->Numero = numeroComponente++;
                if (out) Accoda(*out, TagComponente, c->ToBytes());
            }
            nodo->Visitato = 1;
            nodo->CursoreRami = 0;
        }
        // The cursor advances before going down, so that on the way back the node continues with
        // the following branch and does not enter the same child again.
        if (nodo->CursoreRami < nodo->Rami.size()) {
            RamoSchema& r = *nodo->Rami[nodo->CursoreRami++];
            if (!r.Figlio) throw std::logic_error("TC_SCHEMA_BASE: branch without child node");
            // The child is the next node to be numbered.
            r.NodoFiglio = platform::ClampTo<std::uint16_t>(numeroNodo);
            r.NodoPadre = platform::ClampTo<std::uint16_t>(nodo->Numero);
            r.Numero = numeroRamo++;
            if (out) Accoda(*out, TagRamo, r.ToBytes());
            nodo = r.Figlio;
        } else {
            // With its branches used up, the walk climbs to the parent; the root has none, and
            // that ends the loop.
            nodo = nodo->Padre;
        }
    }
    if (out) out->push_back(TagFine);
}

// Composing the stream also renumbers the tree, so the numbers held in memory afterwards match the
// bytes. The room reserved is the stream's exact size.
std::vector<std::uint8_t> TC_SCHEMA_BASE::ComponiStream() {
    std::vector<std::uint8_t> out;
    out.reserve(Dimensione());
    Rinumera(&out);
    return out;
}

// Everything is read into local lists and installed only after the end tag, so a damaged stream
// raises IoError and leaves the present schematic untouched. The result is the number of bytes
// used, counting any skipped before the header; bytes after the end tag are not looked at.
std::size_t TC_SCHEMA_BASE::CaricaStream(std::span<const std::uint8_t> dati,
                                         const std::string& origine) {
    std::size_t pos = 0;
    auto errore = [&](std::size_t dove, const std::string& motivo) {
        return IoError(origine, "lettura",
                       "schema non valido al byte " + std::to_string(dove) + ": " + motivo);
    };
    auto record = [&](std::size_t dimensione) {
        // The position never passes the end of the data, so this difference cannot wrap around.
        if (dati.size() - pos < dimensione)
            throw IoError(origine, "lettura", "schema troncato: manca la fine dello schema");
        Bytes b(std::vector<std::uint8_t>(dati.begin() + static_cast<std::ptrdiff_t>(pos),
                                          dati.begin() +
                                              static_cast<std::ptrdiff_t>(pos + dimensione)));
        pos += dimensione;
        return b;
    };

    IntestazioneSchema intestazione;
    bool conIntestazione = false;
    std::vector<std::unique_ptr<NodoSchema>> nodi;
    std::size_t componenti = 0;
    std::size_t rami = 0;
    std::size_t ramiSenzaFiglio = 0;
    RamoSchema* ultimoRamo = nullptr;
    NodoSchema* padreUltimoRamo = nullptr;

    for (;;) {
        if (pos >= dati.size())
            throw IoError(origine, "lettura", "schema troncato: manca la fine dello schema");
        const std::size_t inizio = pos;
        const std::uint8_t tag = dati[pos++];
        // Stray bytes before the stream are skipped; once it has begun every byte counts.
        if (!conIntestazione && !ETag(tag)) continue;
        if (!conIntestazione && tag != TagIntestazione)
            throw errore(inizio, "lo schema non comincia con l'intestazione");

        if (tag == TagIntestazione) {
            if (conIntestazione) throw errore(inizio, "intestazione ripetuta");
            intestazione = IntestazioneSchema::FromBytes(record(IntestazioneSchema::Size));
            if (!intestazione.Simbolo.Valido())
                throw errore(inizio, "il simbolo del generatore non è valido");
            conIntestazione = true;
        } else if (tag == TagNodo) {
            if (nodi.size() >= MaxNodi) throw errore(inizio, "troppi nodi");
            auto nodo = NodoSchema::FromBytes(record(NodoSchema::Size));
            nodo->IndiceLista = static_cast<std::uint16_t>(nodi.size());
            if (!nodi.empty()) {
                // Every node after the root is the child of the branch read just before.
                if (!ultimoRamo || ultimoRamo->Figlio)
                    throw errore(inizio, "nodo senza un tronco che vi arrivi");
                nodo->Padre = padreUltimoRamo;
                // The branch is already in its parent's list, so the size is its 1-based place,
                // the same value AggiungiRamo computes before appending.
                nodo->IndiceIngresso = static_cast<std::uint8_t>(padreUltimoRamo->Rami.size());
                ultimoRamo->Figlio = nodo.get();
                --ramiSenzaFiglio;
            }
            nodi.push_back(std::move(nodo));
        } else if (tag == TagComponente) {
            if (nodi.empty()) throw errore(inizio, "componente prima di ogni nodo");
            if (componenti >= MaxComponenti) throw errore(inizio, "troppi componenti");
            // A component record names no node: it belongs to the node read last, so it must come
            // before the next node's record.
            NodoSchema& nodo = *nodi.back();
            if (nodo.NumeroElementi() >= NodoSchema::MaxElementi)
                throw errore(inizio, "il nodo " + std::to_string(nodi.size() - 1) +
                                         " ha più di 3 elementi");
            auto c = std::make_unique<ComponenteSchema>(
                ComponenteSchema::FromBytes(record(ComponenteSchema::Size)));
            if (!c->Simbolo.Valido())
                throw errore(inizio, "il simbolo del componente non è valido");
            nodo.Componenti.push_back(std::move(c));
            ++componenti;
        } else if (tag == TagRamo) {
            if (rami >= MaxRami) throw errore(inizio, "troppi tronchi");
            auto r = std::make_unique<RamoSchema>(RamoSchema::FromBytes(record(RamoSchema::Size)));
            // The parent is given by its position in reading order, which is also its list index.
            // It may be a node read much earlier, as happens when the walk has climbed back to
            // take another branch.
            if (r->NodoPadre >= nodi.size())
                throw errore(inizio, "il tronco parte dal nodo " + std::to_string(r->NodoPadre) +
                                         ", che non esiste");
            if (!r->Simbolo.Valido()) throw errore(inizio, "il simbolo del tronco non è valido");
            NodoSchema& padre = *nodi[r->NodoPadre];
            if (padre.NumeroElementi() >= NodoSchema::MaxElementi)
                throw errore(inizio,
                             "il nodo " + std::to_string(r->NodoPadre) + " ha più di 3 elementi");
            // The null child marks a branch still waiting for its node; the next node record fills
            // it in and would be refused if it were already taken.
            r->Figlio = nullptr;
            ultimoRamo = r.get();
            padreUltimoRamo = &padre;
            padre.Rami.push_back(std::move(r));
            ++rami;
            ++ramiSenzaFiglio;
        } else if (tag == TagFine) {
            if (nodi.empty()) throw errore(inizio, "schema senza nodi");
            // Two branch records in a row leave the first without a child for good, as only the
            // latest can receive one. For branch, branch, node the count goes 1, 2, 1, and the
            // stream is refused here.
            if (ramiSenzaFiglio > 0) throw errore(inizio, "tronco senza nodo di arrivo");
            break;
        } else {
            throw errore(inizio, "marcatore sconosciuto " + std::to_string(tag));
        }
    }

    // From here on nothing is refused. The old selection and node pointers are dropped together
    // with the old nodes before the new ones move in.
    Svuota();
    Intestazione = std::move(intestazione);
    Nodi = std::move(nodi);
    ContaNodi = static_cast<std::uint16_t>(Nodi.size());
    ContaComponenti = static_cast<std::uint16_t>(componenti);
    ContaRami = static_cast<std::uint16_t>(rami);
    // The stream begins with the root, so it is the first element read.
    PrimoElemento = Nodi.front().get();
    return pos;
}

// Mode 1 takes entry voce of the schematic library, mode 2 the current plant's schematic, mode 3 a
// named file at the offset. Only a missing file in mode 3 returns 1; other failures are thrown.
// The selection and scales are reset only after the stream has been accepted.
int TC_SCHEMA_BASE::Carica(std::uint8_t modo, int voce, std::int32_t offset,
                           const std::string& nomeFile) {
    std::string percorso;
    std::int64_t posizione = 0;
    switch (modo) {
    case 1:
        percorso = DirArchivi() + LibreriaSchemi::NomeFile;
        posizione = LibreriaSchemi::Posizione(percorso, voce);
        break;
    case 2: {
        PosizioneSchema p;
        if (SchemaImpiantoCorrente) {
            p = SchemaImpiantoCorrente();
        } else if (Impianto && !Impianto->FileSCI().empty()) {
            p = {Impianto->FileSCI(), Impianto->DatiImpianto.PosizioneSCI};
        } else {
            throw IoError("", "lettura", "nessun impianto corrente di cui leggere lo schema");
        }
        percorso = p.File;
        posizione = p.Offset;
        break;
    }
    case 3:
        if (!platform::FileExists(nomeFile)) return 1;
        percorso = nomeFile;
        posizione = offset;
        break;
    default:
        throw std::invalid_argument("TC_SCHEMA_BASE::Carica: unknown mode");
    }

    const platform::BinaryFile file(percorso, platform::BinaryFile::Mode::ReadOnly);
    const std::uint64_t dimensione = file.Size();
    // An offset equal to the size is refused too, which also rules out an empty file, so at least
    // one byte is there to read and its first byte can be tested below.
    if (posizione < 0 || static_cast<std::uint64_t>(posizione) >= dimensione)
        throw IoError(percorso, "lettura",
                      "lo schema dovrebbe cominciare al byte " + std::to_string(posizione) +
                          ", fuori dal file");
    const auto inizio = static_cast<std::uint64_t>(posizione);
    // No more than the largest stream the counts allow (with room for stray bytes before
    // it) is read, however large the file.
    const std::uint64_t massimo = DimensioneStream(MaxNodi, MaxComponenti, MaxRami) + 0x10000;
    const std::vector<std::uint8_t> dati =
        file.ReadAt(inizio, static_cast<std::size_t>(std::min(dimensione - inizio, massimo)));
    // A plant's schematic begins exactly at its place: skipping stray bytes there would walk
    // through a zero-filled place into the schematic of another plant stored after it.
    if (modo == 2 && dati.front() != TagIntestazione)
        throw IoError(percorso, "lettura",
                      "al byte " + std::to_string(posizione) +
                          " non comincia uno schema: il file degli schemi è danneggiato");
    CaricaStream(dati, percorso);

    // The node kind with no node stands for the generator, so a freshly loaded schematic starts
    // there.
    TipoSelezione = SelezioneNodo;
    NodoSelezionato = nullptr;
    IndiceRamo = 0;
    IndiceComponente = 0;
    FlagNodo = false;
    NodoEvidenziato = nullptr;
    NodoCorrente = nullptr;
    ScalaX = 1.0;
    ScalaY = 1.0;
    FattoreZoom = 1.0;
    // The counts just read become the baseline for Modificato, which sees growth only from this
    // point on.
    MemorizzaContatori();
    return 0;
}

void TC_SCHEMA_BASE::MemorizzaContatori() {
    ComponentiMemorizzati = ContaComponenti;
    RamiMemorizzati = ContaRami;
    NodiMemorizzati = ContaNodi;
}

// Writes at the current position and moves it on only after the write has succeeded, so a second
// call would put its stream right after the first. It needs a file bound by ApriFileSchema or
// ApriFileSchemaInCoda.
void TC_SCHEMA_BASE::Salva() {
    if (!fileSchema_) throw std::logic_error("TC_SCHEMA_BASE::Salva: no schematic file open");
    const std::vector<std::uint8_t> stream = ComponiStream();
    fileSchema_->WriteAt(posizioneFile_, stream);
    posizioneFile_ += stream.size();
}

// The named file becomes this one schematic, starting at byte 0; the file bound for the other
// Salva and its position are not involved.
void TC_SCHEMA_BASE::Salva(const std::string& nomeFile) {
    platform::WriteFileAtomic(nomeFile, ComponiStream());
}

// A missing file is an error here and is not created. An offset equal to the size is accepted and
// means writing at the end. The previous binding is replaced only once both checks have passed.
void TC_SCHEMA_BASE::ApriFileSchema(const std::string& percorso, std::int32_t offset) {
    auto esistente =
        platform::BinaryFile::OpenIfExists(percorso, platform::BinaryFile::Mode::ReadWrite);
    if (!esistente)
        throw IoError(percorso, "scrittura",
                      "manca il file degli schemi: lo schema non viene scritto");
    if (offset < 0 || static_cast<std::uint64_t>(offset) > esistente->Size())
        throw IoError(percorso, "apertura",
                      "posizione " + std::to_string(offset) + " fuori dal file degli schemi");
    fileSchema_ = std::make_unique<platform::BinaryFile>(std::move(*esistente));
    posizioneFile_ = static_cast<std::uint64_t>(offset);
}

// Returns the offset at which the next Salva will write, 0 for a file just created. The start must
// fit in 32 bits, the type in which offsets are handed back and given to ApriFileSchema.
std::int32_t TC_SCHEMA_BASE::ApriFileSchemaInCoda(const std::string& percorso) {
    auto file = platform::BinaryFile::OpenIfExists(percorso, platform::BinaryFile::Mode::ReadWrite);
    if (!file) file.emplace(percorso, platform::BinaryFile::Mode::CreateOrTruncate);
    const std::uint64_t fine = file->Size();
    if (fine > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        throw IoError(percorso, "scrittura", "file degli schemi troppo grande per un altro schema");
    fileSchema_ = std::make_unique<platform::BinaryFile>(std::move(*file));
    posizioneFile_ = fine;
    return static_cast<std::int32_t>(fine);
}

void TC_SCHEMA_BASE::ChiudiFileSchema() {
    fileSchema_.reset();
    posizioneFile_ = 0;
}

bool TC_SCHEMA_BASE::FileSchemaAperto() const {
    return fileSchema_ != nullptr;
}

void TC_SCHEMA_BASE::LeggiSimbolo(int codice, SimboloLibreria& simbolo) const {
    simbolo = LibreriaSimboli::Leggi(DirArchivi() + LibreriaSimboli::NomeFile, codice);
}

// Each record costs one tag byte more than its size; the first 1 is the header's tag and the last
// is the end tag, which has no record.
std::uint64_t TC_SCHEMA_BASE::DimensioneStream(std::uint64_t nodi, std::uint64_t componenti,
                                               std::uint64_t rami) {
    return 1 + IntestazioneSchema::Size + (1 + NodoSchema::Size) * nodi +
           (1 + ComponenteSchema::Size) * componenti + (1 + RamoSchema::Size) * rami + 1;
}

// Counts what the lists really hold, not the running counters, so the result equals the length of
// what ComponiStream writes.
std::uint64_t TC_SCHEMA_BASE::Dimensione() const {
    std::uint64_t componenti = 0;
    std::uint64_t rami = 0;
    for (const auto& n : Nodi) {
        componenti += n->Componenti.size();
        rami += n->Rami.size();
    }
    return DimensioneStream(Nodi.size(), componenti, rami);
}

// The length is clamped to what 16 bits hold: 40000 is recorded as 32767 and a negative length as
// 0.
std::int16_t TC_SCHEMA_BASE::LunghezzaRegistrabile(std::int64_t lunghezza) {
    return platform::ClampTo<std::int16_t>(std::max<std::int64_t>(lunghezza, 0));
}

// The index is 1-based, so 2 gives the second entry of the list. Another selection kind, no node,
// index 0 or an index past the list gives null, which callers must expect.
ComponenteSchema* TC_SCHEMA_BASE::ComponenteSelezionato() const {
    if (TipoSelezione != SelezioneComponente || !NodoSelezionato) return nullptr;
    const std::uint8_t i = IndiceComponente;
    if (i < 1 || i > NodoSelezionato->Componenti.size()) return nullptr;
    return NodoSelezionato->Componenti[i - 1u].get();
}
