// Builds the symbol library "SIMBOLI.LBS" and the schematic library "Schemi.lbs" from their
// text descriptions, with the model's own writers:
//
//     talvo_build_librerie SIMBOLI.LBS.txt Schemi.lbs.txt SIMBOLI.LBS Schemi.lbs
//
// The formats are described at the top of each text file. Every schematic is built the way
// the editor builds one (symbols placed at scale 1, nodes at the far end of their runs, names
// and record links of new elements), written, read back and written again; any mistake in a
// description, or a schematic that does not come back identical, stops the build.

#include "model/ComponenteSchema.h"
#include "model/IntestazioneSchema.h"
#include "model/LibreriaSchemi.h"
#include "model/LibreriaSimboli.h"
#include "model/NodoSchema.h"
#include "model/RamoSchema.h"
#include "model/SchemaBase.h"
#include "model/SimboloLibreria.h"
#include "platform/Files.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Symbol codes run from 1 to kSimboli and are stored at index code - 1 throughout; the last code
// is the generator's symbol.
constexpr int kSimboli = LibreriaSimboli::NumeroSimboli;

class Errore : public std::runtime_error {
public:
    Errore(const std::string& file, int riga, const std::string& motivo)
        : std::runtime_error(file + ":" + std::to_string(riga) + ": " + motivo) {}
};

// One meaningful line of a description: its number in the file counted from 1, the count of
// leading spaces, and its words. LeggiRighe keeps no line without words, so parole[0] can be read
// unchecked.
struct Riga {
    int numero = 0;
    int rientro = 0;
    std::vector<std::string> parole;
};

// The lines with their indentation and words, comments and blank lines dropped.
std::vector<Riga> LeggiRighe(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": impossibile aprire il file");
    std::vector<Riga> righe;
    std::string testo;
    for (int numero = 1; std::getline(in, testo); ++numero) {
        // The comment is cut before the tab check, so a tab is accepted after '#' but refused
        // before it, where it would make the indentation ambiguous.
        if (const auto commento = testo.find('#'); commento != std::string::npos)
            testo.erase(commento);
        if (testo.find('\t') != std::string::npos)
            throw Errore(file, numero, "usare spazi, non tabulazioni");
        Riga r;
        r.numero = numero;
        // A line that is empty or holds only spaces gives npos here, but it has no words either
        // and is dropped below, so that value is never used.
        r.rientro = static_cast<int>(testo.find_first_not_of(' '));
        std::istringstream parole(testo);
        for (std::string p; parole >> p;) r.parole.push_back(p);
        if (!r.parole.empty()) righe.push_back(std::move(r));
    }
    return righe;
}

// Reads word i as a whole number, where word 0 is the keyword. The entire word must be consumed:
// "12x" stops after 2 of its 3 characters and is refused.
int Intero(const std::string& file, const Riga& r, std::size_t i) {
    if (i >= r.parole.size()) throw Errore(file, r.numero, "manca un numero");
    const std::string& p = r.parole[i];
    std::size_t usati = 0;
    int v = 0;
    try {
        v = std::stoi(p, &usati);
    } catch (const std::exception&) {
        // Text that is not a number, or one too large for an int, makes stoi throw; zero
        // characters used then fails the comparison below and gives the same error.
        usati = 0;
    }
    if (usati != p.size() || p.empty()) throw Errore(file, r.numero, "numero non valido: " + p);
    return v;
}

// The count n includes the keyword, so "punto 3 4" needs n = 3.
void Parole(const std::string& file, const Riga& r, std::size_t n) {
    if (r.parole.size() != n) throw Errore(file, r.numero, "numero di valori errato");
}

// Codes 19 to 58 are runs, which lead to a child node; 1 to 18 are manifolds and 59 is the
// generator.
bool Tronco(int codice) {
    return codice >= 19 && codice <= 58;
}

// Symbols may come in any order in the text: each fills the slot of its code, and the result is
// returned in code order once every slot is known to be filled.
std::vector<SimboloLibreria> LeggiSimboli(const std::string& file) {
    std::vector<std::optional<SimboloLibreria>> simboli(kSimboli);
    std::vector<int> righeSimbolo(kSimboli, 0);
    SimboloLibreria* corrente = nullptr;
    int codice = 0;
    bool conArrivo = false;

    // Checks the symbol just finished, when the next one begins and again at the end of the file.
    // It reads codice and conArrivo, so it has to run before they are changed for the new symbol.
    auto chiudi = [&]() {
        if (!corrente) return;
        const int riga = righeSimbolo[static_cast<std::size_t>(codice - 1)];
        if (corrente->NumeroElementi == 0) throw Errore(file, riga, "simbolo senza elementi");
        if (corrente->NumeroPunti == 0 || corrente->Punti1[0] != PuntoSimbolo{} ||
            corrente->Elementi[0].Primo != 1)
            throw Errore(file, riga, "il simbolo deve cominciare dal nodo (punto 1 = 0 0)");
        // Ramo relies on this: it takes the last point of a run as the offset to the child node.
        if (Tronco(codice) && !conArrivo)
            throw Errore(file, riga, "un tronco finisce con il punto di arrivo");
        // Elements may be written before the points they use, so their numbers are compared with
        // the final count only here. With two points, "linea 1 3" passes the 1..8 check below and
        // fails here.
        for (std::size_t i = 0; i < corrente->NumeroElementi; ++i) {
            const ElementoSimbolo& e = corrente->Elementi[i];
            if (e.Primo > corrente->NumeroPunti || e.Secondo > corrente->NumeroPunti)
                throw Errore(file, riga, "un elemento usa un punto che non c'è");
        }
    };

    for (const Riga& r : LeggiRighe(file)) {
        const std::string& chiave = r.parole[0];
        if (chiave == "simbolo") {
            chiudi();
            Parole(file, r, 2);
            codice = Intero(file, r, 1);
            if (codice < 1 || codice > kSimboli)
                throw Errore(file, r.numero, "codice fuori dall'intervallo 1..59");
            auto& posto = simboli[static_cast<std::size_t>(codice - 1)];
            if (posto) throw Errore(file, r.numero, "simbolo ripetuto");
            posto.emplace();
            // The vector has its full size from the start and never grows, so this pointer stays
            // valid while later symbols are read.
            corrente = &*posto;
            righeSimbolo[static_cast<std::size_t>(codice - 1)] = r.numero;
            conArrivo = false;
            continue;
        }
        if (!corrente) throw Errore(file, r.numero, "manca la riga \"simbolo\"");
        if (chiave == "punto" || chiave == "arrivo") {
            Parole(file, r, 3);
            // Refusing any point after the arrival keeps the arrival at index NumeroPunti - 1.
            if (conArrivo) throw Errore(file, r.numero, "il punto di arrivo è l'ultimo");
            if (corrente->NumeroPunti >= SimboloLibreria::MaxPunti)
                throw Errore(file, r.numero, "più di 8 punti");
            if (chiave == "arrivo" && !Tronco(codice))
                throw Errore(file, r.numero, "solo i tronchi hanno un punto di arrivo");
            const PuntoSimbolo p{Intero(file, r, 1), Intero(file, r, 2)};
            // The run's far end lies in the second table, as the offset to the child node.
            if (chiave == "arrivo") {
                // Both tables share one index: after "punto 0 0", an "arrivo 0 40" is written to
                // Punti2[1] and leaves Punti1[1] untouched.
                corrente->Punti2[corrente->NumeroPunti] = p;
                conArrivo = true;
            } else {
                corrente->Punti1[corrente->NumeroPunti] = p;
            }
            ++corrente->NumeroPunti;
        } else if (chiave == "linea" || chiave == "rettangolo" || chiave == "tratto") {
            Parole(file, r, 3);
            if (corrente->NumeroElementi >= SimboloLibreria::MaxElementi)
                throw Errore(file, r.numero, "più di 5 elementi");
            const int a = Intero(file, r, 1);
            const int b = Intero(file, r, 2);
            if (a < 1 || a > 8 || b < 1 || b > 8)
                throw Errore(file, r.numero, "i punti sono numerati da 1 a 8");
            const std::uint8_t tipo = chiave == "linea"        ? SimboloLibreria::Linea
                                      : chiave == "rettangolo" ? SimboloLibreria::Rettangolo
                                                               : SimboloLibreria::LineaLibera;
            corrente->Elementi[corrente->NumeroElementi++] = {tipo, static_cast<std::uint8_t>(a),
                                                              static_cast<std::uint8_t>(b)};
        } else {
            throw Errore(file, r.numero, "parola sconosciuta: " + chiave);
        }
    }
    // No "simbolo" line follows the last symbol, so it is checked here.
    chiudi();

    std::vector<SimboloLibreria> out;
    for (int c = 1; c <= kSimboli; ++c) {
        const auto& s = simboli[static_cast<std::size_t>(c - 1)];
        if (!s) throw Errore(file, 0, "manca il simbolo " + std::to_string(c));
        out.push_back(*s);
    }
    return out;
}

// Builds one schematic as the editor would and returns its stream.
class CostruttoreSchema {
public:
    // Only references to the file name and the symbols are kept, so both must outlive the builder.
    // The root node N1 sits at 0, 0, and its position is recorded at once so that no run can end
    // on it.
    CostruttoreSchema(const std::string& file, const std::vector<SimboloLibreria>& simboli)
        : file_(file), simboli_(simboli) {
        schema_.Intestazione = IntestazioneSchema::Nuovo();
        schema_.AggiungiRadice(NodoSchema::Nuovo(0, "N1", 0, 0));
        posizioni_.insert({0, 0});
    }

    NodoSchema& Radice() { return *schema_.Nodi.front(); }

    // Allowed once per schematic. The symbol is copied into the header and placed at the origin,
    // where the root node lies.
    void Generatore(int riga) {
        if (generatore_) throw Errore(file_, riga, "generatore ripetuto");
        generatore_ = true;
        schema_.Intestazione.Simbolo = simboli_[kSimboli - 1];
        schema_.PosizionaSimbolo(schema_.Intestazione.Simbolo, 0, 0);
    }

    // Adds a manifold to a node that still has room and has none of the same code.
    void Collettore(NodoSchema& nodo, int codice, int riga) {
        if (codice < 1 || codice > 18)
            throw Errore(file_, riga, "un collettore ha un codice da 1 a 18");
        Posto(nodo, riga);
        for (const auto& c : nodo.Componenti)
            if (c->Codice == codice)
                throw Errore(file_, riga, "due collettori dello stesso codice");
        // The new number is one more than the current count and also serves as the name: with two
        // manifolds present, the third is number 3, named "3".
        const std::int32_t numero = schema_.ContaComponenti + 1;
        auto c = ComponenteSchema::Nuovo(static_cast<std::uint8_t>(codice), numero,
                                         std::to_string(numero), Simbolo(codice));
        // Placed before the call below, which takes over ownership of the component.
        schema_.PosizionaSimbolo(c->Simbolo, nodo.X, nodo.Y);
        schema_.AggiungiComponente(nodo, std::move(c));
    }

    // Adds a run and the node at its far end, and returns that child so that the caller can hang
    // further elements on it.
    NodoSchema& Ramo(NodoSchema& nodo, int codice, int riga) {
        if (!Tronco(codice)) throw Errore(file_, riga, "un tronco ha un codice da 19 a 58");
        Posto(nodo, riga);
        for (const auto& r : nodo.Rami)
            if (r->Codice == codice) throw Errore(file_, riga, "due tronchi dello stesso codice");
        const SimboloLibreria& s = Simbolo(codice);
        // The last point of a run is its arrival. From a node at 10, 20 an arrival of 0, 40 puts
        // the child at 10, 60.
        const PuntoSimbolo arrivo = s.Punti2[s.NumeroPunti - 1U];
        const std::int32_t x = nodo.X + arrivo.X;
        const std::int32_t y = nodo.Y + arrivo.Y;
        // The insertion fails when the position is already taken, which also catches runs from
        // different branches that meet at one point.
        if (!posizioni_.insert({x, y}).second)
            throw Errore(file_, riga, "il nuovo nodo cade su un nodo esistente");
        // The record number is the count before the addition while the name is one higher: with no
        // runs yet, record 0 is named T1. The child node below is numbered the same way.
        auto ramo = RamoSchema::Nuovo(static_cast<std::uint8_t>(codice), schema_.ContaRami,
                                      "T" + std::to_string(schema_.ContaRami + 1), s);
        schema_.PosizionaSimbolo(ramo->Simbolo, nodo.X, nodo.Y);
        auto figlio =
            NodoSchema::Nuovo(schema_.ContaNodi, "N" + std::to_string(schema_.ContaNodi + 1), x, y);
        return *schema_.AggiungiRamo(nodo, std::move(ramo), std::move(figlio)).Figlio;
    }

    // Ends the schematic. The bytes are loaded into a fresh schema and composed again, and any
    // difference is an error reported on the "schema" line, since it belongs to the whole entry.
    std::vector<std::uint8_t> Stream(int riga) {
        if (!generatore_) throw Errore(file_, riga, "lo schema non ha il generatore");
        std::vector<std::uint8_t> stream = schema_.ComponiStream();
        TC_SCHEMA_BASE riletto;
        riletto.CaricaStream(stream, file_);
        if (riletto.ComponiStream() != stream)
            throw Errore(file_, riga, "lo schema riletto non è identico");
        return stream;
    }

private:
    // Manifolds and runs both pass through this check before they are added to a node.
    void Posto(const NodoSchema& nodo, int riga) const {
        if (nodo.NumeroElementi() >= NodoSchema::MaxElementi)
            throw Errore(file_, riga, "un nodo porta al massimo tre elementi");
    }
    const SimboloLibreria& Simbolo(int codice) const {
        return simboli_[static_cast<std::size_t>(codice - 1)];
    }

    const std::string& file_;
    const std::vector<SimboloLibreria>& simboli_;
    TC_SCHEMA_BASE schema_;
    bool generatore_ = false;
    // Positions of all nodes so far, used to refuse two nodes at the same place.
    std::set<std::pair<std::int32_t, std::int32_t>> posizioni_;
};

// Returns one stream per library entry, at index entry - 1; an entry that is not described stays
// empty.
std::vector<std::vector<std::uint8_t>> LeggiSchemi(const std::string& file,
                                                   const std::vector<SimboloLibreria>& simboli) {
    std::vector<std::vector<std::uint8_t>> schemi(LibreriaSchemi::NumeroVoci);
    std::optional<CostruttoreSchema> schema;
    int voce = 0;
    int rigaSchema = 0;
    // The owners of the lines by indentation: the node that the items below belong to.
    std::vector<std::pair<int, NodoSchema*>> pila;

    // Stores the finished schematic under voce, so it must run before voce takes the next entry's
    // number.
    auto chiudi = [&]() {
        if (!schema) return;
        schemi[static_cast<std::size_t>(voce - 1)] = schema->Stream(rigaSchema);
        schema.reset();
    };

    for (const Riga& r : LeggiRighe(file)) {
        const std::string& chiave = r.parole[0];
        if (chiave == "schema") {
            chiudi();
            if (r.rientro != 0) throw Errore(file, r.numero, "\"schema\" sta a inizio riga");
            Parole(file, r, 2);
            voce = Intero(file, r, 1);
            if (voce < 1 || voce > LibreriaSchemi::NumeroVoci)
                throw Errore(file, r.numero, "voce fuori dall'intervallo 1..36");
            // A filled slot means the entry was already described, as the previous schematic was
            // stored by chiudi above.
            if (!schemi[static_cast<std::size_t>(voce - 1)].empty())
                throw Errore(file, r.numero, "voce ripetuta");
            schema.emplace(file, simboli);
            rigaSchema = r.numero;
            // The root has indentation 0 and the loop below never removes the last owner, so an
            // element always finds a node.
            pila.assign(1, {0, &schema->Radice()});
            continue;
        }
        if (!schema) throw Errore(file, r.numero, "manca la riga \"schema\"");
        if (r.rientro == 0) throw Errore(file, r.numero, "gli elementi vanno rientrati");
        while (pila.size() > 1 && pila.back().first >= r.rientro) pila.pop_back();
        // The owner is now the nearest run above with a smaller indentation. After a "tronco" at 2
        // and another at 4, a line at 4 drops the second and belongs to the first run's child; a
        // line at 6 would belong to the second's.
        NodoSchema& nodo = *pila.back().second;
        if (chiave == "generatore") {
            Parole(file, r, 1);
            // With only the root on the stack, the line is not nested under any run.
            if (pila.size() != 1) throw Errore(file, r.numero, "il generatore sta nel primo nodo");
            schema->Generatore(r.numero);
        } else if (chiave == "collettore") {
            Parole(file, r, 2);
            schema->Collettore(nodo, Intero(file, r, 1), r.numero);
        } else if (chiave == "tronco") {
            Parole(file, r, 2);
            NodoSchema& figlio = schema->Ramo(nodo, Intero(file, r, 1), r.numero);
            // Lines indented deeper than this run now attach to its far node.
            pila.push_back({r.rientro, &figlio});
        } else {
            throw Errore(file, r.numero, "parola sconosciuta: " + chiave);
        }
    }
    chiudi();
    // The gallery offers entries 1..30, and a new job takes entry 7.
    for (int v = 1; v <= 30; ++v)
        if (schemi[static_cast<std::size_t>(v - 1)].empty())
            throw Errore(file, 0, "manca lo schema " + std::to_string(v));
    // Entries 31 to 36 may still be empty here, as only the first thirty are required.
    return schemi;
}

} // namespace

// Returns 2 for a wrong argument count, 1 for any error in reading, building or writing, and 0
// when both libraries are written.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr
            << "uso: talvo_build_librerie SIMBOLI.LBS.txt Schemi.lbs.txt SIMBOLI.LBS Schemi.lbs\n";
        return 2;
    }
    try {
        const std::vector<SimboloLibreria> simboli = LeggiSimboli(argv[1]);
        // Both descriptions are read and checked before anything is written, so a mistake in
        // either leaves both output files as they were. The schematics come second because they
        // are built from the symbols.
        const std::vector<std::vector<std::uint8_t>> schemi = LeggiSchemi(argv[2], simboli);
        platform::WriteFileAtomic(argv[3], LibreriaSimboli::Componi(simboli));
        platform::WriteFileAtomic(argv[4], LibreriaSchemi::Componi(schemi));
    } catch (const platform::IoError& e) {
        std::cerr << e.path() << ": " << e.operation() << ": " << e.reason() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
