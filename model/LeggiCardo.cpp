/*
 * Imports a job of the sibling program into the rooms outline. Leggi opens the job's files through
 * LeggiFile, has LeggiLavoroCardo decode and check them, and only then lets Riempi write to the
 * outline and the job record. Riempi walks floors, apartments and rooms, and the structure letter
 * decides which of these levels get a line of their own. LineaZona and LineaAppartamento carry the
 * current parent lines down that walk.
 */
#include "model/LeggiCardo.h"

#include "model/Avvisi.h"
#include "model/CollettoreRecord.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// A text cut to a short string's capacity, counted in Windows-1252 bytes.
std::string Tronca(const std::string& utf8, std::size_t capacita) {
    // The cut is made on the one-byte encoding, so it cannot split a UTF-8 sequence: "caffè"
    // counts as 5 here, though it is 6 bytes in UTF-8. A text that fits is returned untouched.
    std::string b = platform::Utf8To1252(utf8);
    if (b.size() <= capacita) return utf8;
    b.resize(capacita);
    return platform::Utf8From1252(b);
}

// Temperatura is left at 0; Riempi sets it for rooms.
std::unique_ptr<NodoAmbiente> Nodo(std::uint8_t tipo, const std::string& codiceLungo,
                                   const std::string& codiceBreve, const std::string& nome,
                                   double potenza) {
    auto n = std::make_unique<NodoAmbiente>();
    n->Tipo = tipo;
    n->CodiceLungo = Tronca(codiceLungo, 6);
    n->CodiceBreve = Tronca(codiceBreve, 4);
    n->Nome = Tronca(nome, 50);
    n->Potenza = potenza;
    return n;
}

// Separators and the colon are refused so that the name cannot lead out of the directory it is
// appended to.
bool NomeFileValido(const std::string& nome) {
    return !nome.empty() && nome != "." && nome != ".." &&
           nome.find_first_of("/\\:") == std::string::npos;
}

// A file of a sibling job, open for its records to be read where they are needed; nullopt
// when it does not exist and need not.
std::optional<FileCardo> FileSuDisco(const std::string& percorso, bool deveEsistere) {
    auto aperto =
        deveEsistere
            ? std::optional<platform::BinaryFile>(std::in_place, percorso,
                                                  platform::BinaryFile::Mode::ReadOnly)
            : platform::BinaryFile::OpenIfExists(percorso, platform::BinaryFile::Mode::ReadOnly);
    if (!aperto) return std::nullopt;
    auto file = std::make_shared<platform::BinaryFile>(std::move(*aperto));
    FileCardo f;
    f.Dimensione = file->Size();
    // The lambda shares ownership of the open file, which therefore stays open as long as a copy
    // of Leggi exists. A shared pointer is needed because std::function accepts only copyable
    // callables.
    f.Leggi = [file](std::uint64_t offset, std::size_t n) { return file->ReadAt(offset, n); };
    return f;
}

} // namespace

TC_LEGGI_CARDO::TC_LEGGI_CARDO() {
    if (Configurazioni) {
        const double t = DefaultCollettori::Correnti().TemperaturaAmbiente;
        // A default that is not finite is ignored and the initial 20 stays.
        if (std::isfinite(t)) TemperaturaPredefinita = t;
    }
}

FileLavoroCardo TC_LEGGI_CARDO::LeggiFile(const std::string& cartella, const std::string& nome) {
    if (!NomeFileValido(nome))
        throw platform::IoError(cartella + nome, "lettura", "nome di lavoro CARDO10 non valido");
    FileLavoroCardo f;
    f.Nome = nome;
    // The directory is joined as it stands, so it must already end with its separator.
    const std::string base = cartella + nome;
    // Dereferencing is fine here: with deveEsistere true the result always holds a file, since a
    // failed opening throws instead.
    f.Lavoro = *FileSuDisco(base + ".CRD", true);
    f.Piani = FileSuDisco(base + ".PIA", false);
    f.Appartamenti = FileSuDisco(base + ".APA", false);
    f.Ambienti = FileSuDisco(base + ".AMB", false);
    return f;
}

bool TC_LEGGI_CARDO::Leggi(bool soloNomi, OutlineAmbienti& outline) {
    if (!DriveTvl) throw std::logic_error("TC_LEGGI_CARDO::Leggi senza DriveTvl");
    if (!soloNomi && !Edificio) throw std::logic_error("TC_LEGGI_CARDO::Leggi senza lavoro");
    // This call stands outside the try block, so a bad name or a missing job file reaches the
    // caller as an exception and not as a message.
    const FileLavoroCardo file = LeggiFile(DriveTvl->DIR_LAVORI_CARDO, NomeLavoro);
    LavoroCardo lavoro;
    try {
        lavoro = LeggiLavoroCardo(file);
    } catch (const ErroreLavoroCardo& e) {
        Avvisa(e.what());
        return false;
    }
    if (lavoro.Piani.empty()) return false;
    Riempi(lavoro, soloNomi, outline, soloNomi ? nullptr : &Edificio->DatiEdificio);
    return true;
}

std::size_t TC_LEGGI_CARDO::AggiungiSotto(OutlineAmbienti& outline, std::int64_t padre,
                                          std::string testo,
                                          std::unique_ptr<NodoAmbiente> dati) const {
    // Any negative parent means the top level; the test must precede the cast, which would turn -1
    // into a huge index.
    if (padre < 0) return outline.Aggiungi(std::move(testo), std::move(dati));
    return outline.AggiungiFiglio(static_cast<std::size_t>(padre), std::move(testo),
                                  std::move(dati));
}

void TC_LEGGI_CARDO::Riempi(const LavoroCardo& lavoro, bool soloNomi, OutlineAmbienti& outline,
                            ::DatiEdificio* dati) {
    const bool completo = !soloNomi;
    if (completo && dati) {
        dati->Comune = Tronca(lavoro.Comune, 25);
        dati->Provincia = Tronca(lavoro.Provincia, 25);
        dati->TipoEdificio = Tronca(lavoro.TipoEdificio, 50);
        dati->Committente = Tronca(lavoro.Committente, 50);
        dati->Via = Tronca(lavoro.Via, 50);
        dati->Localita = Tronca(lavoro.Localita, 50);
        dati->LavoriDi = Tronca(lavoro.LavoriDi, 50);
        dati->Categoria = Tronca(lavoro.Categoria, 8);
        dati->Progettista = Tronca(lavoro.Progettista, 50);
        // The four reserved reals of the job record keep these values of the sibling job.
        dati->Image.SetF64(984, lavoro.Valore753);
        dati->Image.SetF64(992, lavoro.Valore294);
        dati->Image.SetF64(1000, lavoro.Valore239);
        dati->Image.SetF64(1008, lavoro.Carico1 + lavoro.Carico2);
    }
    // Drops the node in names-only mode, so zone and unit lines then carry no data.
    const auto dato = [&](std::unique_ptr<NodoAmbiente> n) {
        return completo ? std::move(n) : nullptr;
    };

    const char k = lavoro.Struttura;
    // NumeroVoci is the floor count plus one, so 3 or more means at least two floors. With a
    // single floor, 'A' and 'B' jobs get no zone line and their contents go to the top level.
    const bool piuPiani = lavoro.NumeroVoci > 2;
    LineaZona = -1;
    for (std::size_t i = 0; i < lavoro.Piani.size(); ++i) {
        const PianoCardo& piano = lavoro.Piani[i];
        // A 'C' job gets one line, made on its first floor. LineaZona then keeps its value, so the
        // rooms of later floors land under the same line.
        if (k == 'C' && i == 0) {
            LineaZona = static_cast<std::int64_t>(outline.Aggiungi(
                TestoZonaUnica,
                dato(Nodo(NodoAmbiente::Unita, {}, {}, {}, lavoro.Carico1 + lavoro.Carico2))));
        } else if ((k == 'A' || k == 'B') && piuPiani) {
            LineaZona = static_cast<std::int64_t>(
                outline.Aggiungi(piano.Codice + " " + piano.Nome,
                                 dato(Nodo(k == 'A' ? NodoAmbiente::Zona : NodoAmbiente::Unita,
                                           piano.Codice, piano.Codice, piano.Nome, piano.Carico))));
        }
        for (const std::size_t a : piano.Appartamenti) {
            const AppartamentoCardo& app = lavoro.Appartamenti[a];
            // Outside 'A' jobs the apartment has no line, and its rooms hang directly under the
            // zone line, or at the top level when that is -1.
            LineaAppartamento = LineaZona;
            if (k == 'A') {
                // Without a zone line the floor part of the code is dropped: 0102 is shown as 02.
                const std::string codice = piuPiani ? app.Codice : StrCopia(app.Codice, 3, 2);
                LineaAppartamento = static_cast<std::int64_t>(AggiungiSotto(
                    outline, LineaZona, codice + " " + app.Nome,
                    dato(Nodo(NodoAmbiente::Unita, codice, codice, app.Nome, app.Carico))));
            }
            for (const std::size_t r : app.Ambienti) {
                const AmbienteCardo& amb = lavoro.Ambienti[r];
                std::string breve;
                std::string lungo;
                std::string nome;
                // The room code is cut to suit the levels shown. For 010203, 'A' gives the short
                // code 03 and the long code 010203, 'B' gives 02 and 0102, and 'C' gives 01 for
                // both. In 'B' the name comes from the apartment record, in 'C' from the floor.
                switch (k) {
                case 'A':
                    breve = StrCopia(amb.Codice, 5, 2);
                    nome = amb.Nome;
                    lungo = amb.Codice;
                    break;
                case 'B':
                    breve = StrCopia(amb.Codice, 3, 2);
                    nome = app.Nome;
                    lungo = StrCopia(amb.Codice, 1, 4);
                    break;
                default:
                    breve = StrCopia(amb.Codice, 1, 2);
                    nome = piano.Nome;
                    lungo = breve;
                    break;
                }
                if (soloNomi) {
                    AggiungiSotto(outline, LineaAppartamento, breve + " " + nome, nullptr);
                    continue;
                }
                auto n = Nodo(NodoAmbiente::Ambiente, lungo, breve, nome, amb.Carico);
                n->Temperatura =
                    platform::ParseReal(amb.TestoNumero).value_or(TemperaturaPredefinita);
                // Text can also parse to a value that is not finite, which gets the same default
                // as unreadable text.
                if (!std::isfinite(n->Temperatura)) n->Temperatura = TemperaturaPredefinita;
                AggiungiSotto(outline, LineaAppartamento, ".....  " + breve + " " + nome,
                              std::move(n));
            }
        }
    }
}
