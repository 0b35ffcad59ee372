#include "model/DistinteImpianti.h"

#include "model/Avvisi.h"
#include "model/FamigliaRecord.h"
#include "model/Impianto.h"
#include "model/Stringhe.h"
#include "model/TrasferimentoLavoro.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <set>

using platform::IoError;

namespace {

constexpr std::string_view kIntestazione = "TALVO-DISTINTE 1";
constexpr std::string_view kCifre = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The journal holds two plant indexes in hex and a line for each bill: far below this.
constexpr std::uint64_t kMassimoGiornale = std::uint64_t{8} << 20;

// The job's name, the last part of its base, for the messages.
std::string Nome(std::string_view base) {
    const auto taglio = base.find_last_of("/\\");
    return std::string(taglio == std::string_view::npos ? base : base.substr(taglio + 1));
}

// The directory of the job's files, to put the renames on disk.
std::string Cartella(std::string_view base) {
    const auto taglio = base.find_last_of("/\\");
    return taglio == std::string_view::npos ? std::string(".")
                                            : std::string(base.substr(0, taglio + 1));
}

bool CodaMessa(std::string_view coda) {
    if (coda.size() != 4 || coda[0] != '.' || (coda[1] != 'Z' && coda[1] != 'z')) return false;
    const std::string alto = platform::UpperText1252(coda.substr(2));
    return kCifre.find(alto[0]) != std::string_view::npos &&
           kCifre.find(alto[1]) != std::string_view::npos;
}

bool StessaCoda(std::string_view a, std::string_view b) {
    return platform::UpperText1252(a) == platform::UpperText1252(b);
}

// The job's folder as a user reads it.
std::string CartellaDetta(std::string_view base) {
    std::string c = platform::NativePath(Cartella(base));
    if (c.size() > 1 && c.back() == '/') c.pop_back();
    return c;
}

// What another copy of the program is doing while it holds the job folder's lock.
constexpr std::string_view kInCorso =
    "un'altra copia del programma sta cancellando o copiando un impianto in questa cartella";

// The lock of the plant commands on the job's folder (the folder a link at its name leads to:
// the user's); nullopt when another copy of the program holds it. Throws platform::IoError when
// the folder cannot be opened.
std::optional<platform::DirectoryLock> Blocca(std::string_view base) {
    return platform::DirectoryLock::Lock(Cartella(base));
}

// The lock for a plant command, which is refused while another copy runs one.
platform::DirectoryLock BloccaPerComando(std::string_view base) {
    std::optional<platform::DirectoryLock> blocco = Blocca(base);
    if (!blocco)
        throw IoError(CartellaDetta(base), "modifica degli impianti",
                      std::string(kInCorso) +
                          ": riprovare fra qualche istante, quando avrà finito");
    return std::move(*blocco);
}

// The bills aside that are in the job's directory now, for a message.
std::string Messe(std::string_view base) {
    std::string elenco;
    const std::string nome = Nome(base);
    for (const FileDiLavoro& f : FileDelLavoro(Cartella(base), nome))
        if (CodaMessa(f.coda))
            elenco += (elenco.empty() ? "" : ", ") + platform::NativePath(f.percorso);
    return elenco;
}

void Rimuovi(const std::string& file) {
    const int err = platform::RemoveFile(file);
    if (err != 0 && err != ENOENT) throw IoError(file, "cancellazione", platform::ErrnoText(err));
}

// Puts on disk what the command wrote into the job's files, in place or whole: the journal's
// removal relies on it, since nothing decides the command's ending once the journal is gone.
void SincronizzaLavoro(std::string_view base) {
    for (const FileDiLavoro& f : FileDelLavoro(Cartella(base), Nome(base))) {
        if (CodaMessa(f.coda) || StessaCoda(f.coda, ".DGI")) continue;
        if (auto file = platform::BinaryFile::OpenIfExists(f.percorso,
                                                           platform::BinaryFile::Mode::ReadOnly))
            file->Flush();
    }
}

std::vector<std::uint8_t> Immagine(const std::vector<std::uint16_t>& voci) {
    std::vector<std::uint8_t> b;
    for (std::uint16_t v : voci) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return b;
}

std::string Esadecimale(const std::vector<std::uint8_t>& bytes) {
    std::string t;
    for (std::uint8_t b : bytes) {
        t += kCifre[b >> 4];
        t += kCifre[b & 15];
    }
    return t;
}

std::optional<std::vector<std::uint8_t>> DaEsadecimale(std::string_view t) {
    if (t.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> b;
    for (std::size_t i = 0; i < t.size(); i += 2) {
        const auto alta = kCifre.substr(0, 16).find(t[i]);
        const auto bassa = kCifre.substr(0, 16).find(t[i + 1]);
        if (alta == std::string_view::npos || bassa == std::string_view::npos) return std::nullopt;
        b.push_back(static_cast<std::uint8_t>(alta * 16 + bassa));
    }
    return b;
}

// --- The journal ---

std::string Componi(const CambioDistinte& c) {
    std::string t = std::string(kIntestazione) + "\n";
    t += c.comando == CambioDistinte::Comando::Cancellazione ? "cancellazione " : "copia ";
    t += std::to_string(c.impianto) + " " + std::to_string(c.record) + "\n";
    t += "prima " + Esadecimale(c.prima) + "\n";
    if (c.comando == CambioDistinte::Comando::Cancellazione)
        t += "dopo " + Esadecimale(c.dopo) + "\n";
    for (const CambioDistinte::Messa& m : c.messe)
        t += "distinta " + std::to_string(m.numero) + " " + m.coda + "\n";
    return t;
}

std::optional<std::uint16_t> Numero(std::string_view t) {
    if (t.empty() || t.size() > 5) return std::nullopt;
    std::uint32_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (n > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(n);
}

// The words of a line, split at single blanks.
std::vector<std::string_view> Parole(std::string_view riga) {
    std::vector<std::string_view> p;
    for (std::size_t da = 0;;) {
        const auto fine = riga.find(' ', da);
        p.push_back(riga.substr(da, fine == std::string_view::npos ? fine : fine - da));
        if (fine == std::string_view::npos) return p;
        da = fine + 1;
    }
}

std::optional<CambioDistinte> Interpreta(std::string_view testo, std::string_view base) {
    const auto letto = RigheGiornale(testo);
    if (!letto) return std::nullopt;
    const std::vector<std::string_view>& righe = *letto;
    if (righe.size() < 3 || righe[0] != kIntestazione) return std::nullopt;
    CambioDistinte c;
    c.base = std::string(base);
    const auto comando = Parole(righe[1]);
    if (comando.size() != 3) return std::nullopt;
    if (comando[0] == "copia")
        c.comando = CambioDistinte::Comando::CopiaSopra;
    else if (comando[0] != "cancellazione")
        return std::nullopt;
    const auto impianto = Numero(comando[1]);
    const auto record = Numero(comando[2]);
    if (!impianto || *impianto == 0 || !record) return std::nullopt;
    c.impianto = *impianto;
    c.record = *record;
    std::size_t i = 2;
    const auto esadecimale = [&](std::string_view chiave, std::vector<std::uint8_t>& out) {
        if (i >= righe.size() || righe[i].substr(0, chiave.size() + 1) != std::string(chiave) + " ")
            return false;
        auto b = DaEsadecimale(righe[i].substr(chiave.size() + 1));
        if (!b) return false;
        out = std::move(*b);
        ++i;
        return true;
    };
    if (!esadecimale("prima", c.prima)) return std::nullopt;
    if (c.comando == CambioDistinte::Comando::Cancellazione && !esadecimale("dopo", c.dopo))
        return std::nullopt;
    std::set<std::string> code;
    for (; i < righe.size(); ++i) {
        const auto p = Parole(righe[i]);
        if (p.size() != 3 || p[0] != "distinta" || !CodaMessa(p[2])) return std::nullopt;
        const auto numero = Numero(p[1]);
        if (!numero || !code.insert(platform::UpperText1252(p[2])).second) return std::nullopt;
        c.messe.push_back({*numero, std::string(p[2])});
    }
    return c;
}

// --- Deciding and finishing ---

CambioDistinte::Esito Decidi(const CambioDistinte& c) {
    using Esito = CambioDistinte::Esito;
    try {
        if (c.comando == CambioDistinte::Comando::Cancellazione) {
            // The index is replaced whole at the deletion's switch.
            const auto indice = platform::ReadFileIfExistsUpTo(c.base + ".IIM",
                                                               FamigliaRecord::MassimoVoci * 2 + 1);
            if (indice && *indice == c.prima) return Esito::NonFatto;
            if (indice && *indice == c.dopo) return Esito::Fatto;
            return Esito::Incerto;
        }
        // The copy switches the target to itself by pointing its record at the copy's
        // schematic, appended to the schematic file: a place the target never had.
        const auto dati = platform::BinaryFile::OpenIfExists(c.base + ".IMP",
                                                             platform::BinaryFile::Mode::ReadOnly);
        const std::uint64_t da =
            std::uint64_t{c.record} * DatiImpianto::Size + DatiImpianto::OffsetPosizioneSCI;
        if (!dati || dati->Size() < da + c.prima.size()) return Esito::Incerto;
        return dati->ReadAt(da, c.prima.size()) == c.prima ? Esito::NonFatto : Esito::Fatto;
    } catch (const IoError&) {
        // Too large to be the file it was: not the command's.
        return Esito::Incerto;
    }
}

// The deleted plant's record goes to the free list (unless there) and every plant takes its
// place in the index as its number, as the deletion leaves them.
void CompletaCancellazione(const CambioDistinte& c) {
    FamigliaRecord impianti(DatiImpianto::Size);
    impianti.AssegnaFile(c.base + ".IMP", c.base + ".IIM", c.base + ".LIM");
    std::uint16_t liberi = 0;
    impianti.Libera(c.record, liberi);
    const std::vector<std::uint16_t> voci = impianti.LeggiIndice();
    std::vector<bool> saltata(voci.size(), false);
    for (const auto& v : impianti.VociNonValide()) saltata[v.Posizione] = true;
    for (std::size_t k = 0; k < voci.size(); ++k) {
        if (saltata[k]) continue;
        const auto numero = static_cast<std::uint16_t>(k + 1);
        if (impianti.LeggiRecord(voci[k]).U16(DatiImpianto::OffsetNumeroImpianto) == numero)
            continue;
        impianti.ScriviCampo(
            voci[k], DatiImpianto::OffsetNumeroImpianto,
            {static_cast<std::uint8_t>(numero & 0xFF), static_cast<std::uint8_t>(numero >> 8)});
    }
}

// A bill aside to its name, or gone when it has none. A name taken again meanwhile keeps the
// newer of the two files, by their modification times.
void Rimetti(const CambioDistinte& c, const CambioDistinte::Messa& m,
             std::optional<std::uint16_t> numero) {
    const std::string messa = c.base + m.coda;
    if (!platform::FileExists(messa)) return;
    if (!numero) {
        Rimuovi(messa);
        return;
    }
    const std::string file = FileDistinta(c.base, *numero);
    if (platform::FileExists(file)) {
        // Two bills of one plant: the newer one keeps the name.
        const auto daParte = platform::StampOf(messa);
        const auto alNome = platform::StampOf(platform::ResolvePath(file));
        if (!daParte || !alNome || alNome->modifiedNs >= daParte->modifiedNs) {
            Rimuovi(messa);
            return;
        }
        platform::RenameFile(messa, platform::ResolvePath(file));
        return;
    }
    platform::RenameFile(messa, file);
}

std::string Comando(const CambioDistinte& c) {
    return c.comando == CambioDistinte::Comando::Cancellazione
               ? "La cancellazione dell'impianto " + std::to_string(c.impianto)
               : "La copia sull'impianto " + std::to_string(c.impianto);
}

// Writes the journal and puts the bills of the given plants aside; a failure undoes it.
CambioDistinte Metti(CambioDistinte c, std::uint16_t da, std::uint16_t a) {
    std::size_t prossima = 0;
    const auto coda = [&] {
        for (; prossima < kCifre.size() * kCifre.size(); ++prossima) {
            std::string t = ".Z";
            t += kCifre[prossima / kCifre.size()];
            t += kCifre[prossima % kCifre.size()];
            if (!platform::FileExists(c.base + t)) {
                ++prossima;
                return t;
            }
        }
        throw IoError(c.base + ".Z", "scrittura",
                      "troppe distinte da spostare: non ci sono nomi liberi per metterle da parte");
    };
    for (std::uint32_t n = da; n <= a; ++n) {
        const auto numero = static_cast<std::uint16_t>(n);
        if (platform::FileExists(FileDistinta(c.base, numero))) c.messe.push_back({numero, coda()});
    }
    platform::WriteFileAtomic(FileGiornaleDistinte(c.base), Componi(c));
    try {
        for (const CambioDistinte::Messa& m : c.messe)
            platform::RenameFile(FileDistinta(c.base, m.numero), c.base + m.coda);
        platform::SyncDirectory(Cartella(c.base));
    } catch (const std::exception&) {
        try {
            ConcludiCambioDistinte(c);
        } catch (const IoError&) {
            // The journal stays: the next open puts the bills back.
        }
        throw;
    }
    return c;
}

} // namespace

namespace {

std::vector<std::string> Riprendi(std::string_view base, std::string_view nome);

// FinisciCambioDistinte, with the folder locked.
void FinisciBloccato(std::string_view base) {
    const std::string giornale = FileGiornaleDistinte(base);
    if (!platform::FileExists(giornale)) return;
    for (const std::string& m : Riprendi(base, Nome(base))) Avvisa(m);
    if (platform::FileExists(giornale))
        throw IoError(giornale, "scrittura",
                      "un comando precedente sugli impianti, interrotto, non è ancora stato "
                      "sistemato");
}

} // namespace

void FinisciCambioDistinte(std::string_view base) {
    if (!platform::FileExists(FileGiornaleDistinte(base))) return;
    const platform::DirectoryLock blocco = BloccaPerComando(base);
    FinisciBloccato(base);
}

std::string FileDistinta(std::string_view base, std::uint16_t n) {
    return std::string(base) + "." + FormattaNumero("@##", n);
}

std::string FileGiornaleDistinte(std::string_view base) {
    return std::string(base) + ".DGI";
}

void TogliDistintaStantia(std::string_view base, std::uint16_t n) {
    if (base.empty()) return;
    FinisciCambioDistinte(base);
    const std::string file = FileDistinta(base, n);
    if (platform::FileExists(file)) Rimuovi(file);
}

CambioDistinte AvviaCancellazione(std::string_view base, std::uint16_t k,
                                  const std::vector<std::uint16_t>& indice) {
    if (k == 0 || k > indice.size())
        throw IoError(std::string(base) + ".IIM", "lettura",
                      "l'impianto " + std::to_string(k) + " non esiste");
    CambioDistinte c;
    c.blocco = std::make_shared<platform::DirectoryLock>(BloccaPerComando(base));
    FinisciBloccato(base);
    c.comando = CambioDistinte::Comando::Cancellazione;
    c.base = std::string(base);
    c.impianto = k;
    c.record = indice[k - 1u];
    c.prima = Immagine(indice);
    std::vector<std::uint16_t> dopo = indice;
    dopo.erase(dopo.begin() + (k - 1));
    c.dopo = Immagine(dopo);
    return Metti(std::move(c), k, static_cast<std::uint16_t>(indice.size()));
}

CambioDistinte AvviaCopiaSopra(std::string_view base, std::uint16_t k, std::uint16_t record,
                               const std::vector<std::uint8_t>& immagine) {
    CambioDistinte c;
    c.blocco = std::make_shared<platform::DirectoryLock>(BloccaPerComando(base));
    FinisciBloccato(base);
    c.comando = CambioDistinte::Comando::CopiaSopra;
    c.base = std::string(base);
    c.impianto = k;
    c.record = record;
    const auto posto = immagine.begin() + DatiImpianto::OffsetPosizioneSCI;
    c.prima.assign(posto, posto + 4);
    return Metti(std::move(c), k, k);
}

CambioDistinte::Esito ConcludiCambioDistinte(const CambioDistinte& c) {
    using Esito = CambioDistinte::Esito;
    const Esito esito = Decidi(c);
    try {
        const bool cancellazione = c.comando == CambioDistinte::Comando::Cancellazione;
        if (esito == Esito::Fatto) {
            // The bill of the plant deleted or replaced goes; a deletion's later ones move down.
            for (const CambioDistinte::Messa& m : c.messe)
                Rimetti(c, m,
                        cancellazione && m.numero > c.impianto
                            ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(m.numero - 1))
                            : std::nullopt);
            if (cancellazione) CompletaCancellazione(c);
        } else if (esito == Esito::NonFatto) {
            for (const CambioDistinte::Messa& m : c.messe) Rimetti(c, m, m.numero);
        } else {
            const std::string messe = Messe(c.base);
            Avvisa(Comando(c) + " del lavoro " + Nome(c.base) +
                   " era stata interrotta, ma i file degli impianti sono stati cambiati da "
                   "allora: non si può dire se sia stata fatta." +
                   (messe.empty() ? std::string()
                                  : " Le distinte dei materiali messe da parte restano nei file " +
                                        messe + ", da controllare a mano."));
        }
        SincronizzaLavoro(c.base);
        platform::SyncDirectory(Cartella(c.base));
        Rimuovi(FileGiornaleDistinte(c.base));
    } catch (const IoError& e) {
        throw IoError(e.path(), e.operation(),
                      e.reason() + "; gli impianti e le loro distinte dei materiali saranno "
                                   "sistemati alla prossima apertura del lavoro");
    }
    return esito;
}

std::vector<std::string> RiprendiCambioDistinte(std::string_view base, std::string_view nome,
                                                bool* inCorso) {
    if (inCorso) *inCorso = false;
    const std::string giornale = FileGiornaleDistinte(base);
    // No journal, nothing to wait for: a command of another copy on another job of the folder
    // keeps no open waiting.
    if (!platform::StampOf(giornale)) return {};
    std::optional<platform::DirectoryLock> blocco;
    try {
        blocco = Blocca(base);
    } catch (const IoError& e) {
        return {"Un comando sugli impianti del lavoro " + std::string(nome) +
                " era stato interrotto e ora non può essere sistemato (" + e.what() +
                "): sarà ritentato alla prossima apertura del lavoro."};
    }
    if (!blocco) {
        if (inCorso) *inCorso = true;
        return {"Il lavoro " + std::string(nome) +
                " non può essere aperto ora: " + std::string(kInCorso) + " (" +
                CartellaDetta(base) + "). Riprovare fra qualche istante, quando avrà finito."};
    }
    return Riprendi(base, nome);
}

namespace {

// RiprendiCambioDistinte, with the folder locked.
std::vector<std::string> Riprendi(std::string_view base, std::string_view nome) {
    const std::string giornale = FileGiornaleDistinte(base);
    const std::string lavoro = " del lavoro " + std::string(nome);
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = platform::ReadFileIfExistsUpTo(giornale, kMassimoGiornale);
    } catch (const IoError& e) {
        if (!platform::StampOf(giornale)) return {};
        // A folder, a pipe or a device at the journal's name is never opened: left alone
        // and named, as the command that would write the journal cannot either.
        if (!platform::FileExists(giornale))
            return {"Un comando sugli impianti" + lavoro +
                    " non può tenere il suo registro: " + platform::NativePath(giornale) +
                    " non è un file normale. Va tolto a mano, poi si controllino gli impianti."};
        return {"Un comando sugli impianti" + lavoro +
                " era stato interrotto, ma il suo registro " + platform::NativePath(giornale) +
                " non si può leggere (" + e.reason() +
                "): gli impianti e le loro distinte dei materiali vanno controllati a mano."};
    }
    if (!bytes) return {};
    const auto c = Interpreta(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), base);
    if (!c) {
        // Written whole or not at all, a journal that does not read was changed by hand: the
        // bills aside are named, and nothing else is decided on it.
        std::string testo = "Un comando sugli impianti" + lavoro +
                            " era stato interrotto, ma il suo registro " +
                            platform::NativePath(giornale) +
                            " non è leggibile ed è stato tolto: gli impianti vanno controllati a "
                            "mano.";
        const std::string messe = Messe(base);
        if (!messe.empty())
            testo += " Le distinte dei materiali messe da parte sono nei file " + messe + ".";
        try {
            Rimuovi(giornale);
        } catch (const IoError&) {
        }
        return {testo};
    }
    using Esito = CambioDistinte::Esito;
    Esito esito;
    try {
        esito = ConcludiCambioDistinte(*c);
    } catch (const IoError& e) {
        return {Comando(*c) + lavoro + " era stata interrotta e ora non può essere sistemata (" +
                e.what() + ")."};
    }
    const bool cancellazione = c->comando == CambioDistinte::Comando::Cancellazione;
    switch (esito) {
    case Esito::Fatto:
        return {Comando(*c) + lavoro + " era stata interrotta ed è stata completata: " +
                (cancellazione ? "gli impianti che la seguivano hanno preso il loro nuovo "
                                 "numero, ciascuno con la sua distinta dei materiali."
                               : "la distinta dei materiali dell'impianto sostituito è stata "
                                 "tolta.")};
    case Esito::NonFatto:
        return {Comando(*c) + lavoro + " era stata interrotta prima di essere fatta: " +
                (cancellazione ? "gli impianti sono rimasti com'erano, con le loro distinte dei "
                                 "materiali."
                               : "l'impianto " + std::to_string(c->impianto) +
                                     " è rimasto com'era, con la sua distinta dei materiali.")};
    case Esito::Incerto:
        break; // said by ConcludiCambioDistinte
    }
    return {};
}

} // namespace
