#include "model/TrasferimentoLavoro.h"

#include "model/Avvisi.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

namespace fs = std::filesystem;
using platform::IoError;

namespace {

// The staging directory of a transfer into job `base`: hidden, and never taken for a file of
// any job, since a job name holds no point.
constexpr std::string_view kPrefisso = ".salvataggio-";
constexpr const char* kGiornale = "giornale";
constexpr const char* kNuovi = "nuovi";
constexpr const char* kVecchi = "vecchi";
constexpr std::string_view kIntestazione = "TALVO-SALVATAGGIO 1";

fs::path Cartella(const std::string& cartella) {
    return cartella.empty() ? fs::path(".") : fs::path(platform::ResolvePath(cartella));
}

bool StessoNome(std::string_view a, std::string_view b) {
    return platform::UpperText1252(a) == platform::UpperText1252(b);
}

std::optional<std::string> CodaDelLavoro(const std::string& nome, const std::string& base) {
    if (base.empty() || nome.size() < base.size()) return std::nullopt;
    if (!StessoNome(std::string_view(nome).substr(0, base.size()), base)) return std::nullopt;
    std::string coda = nome.substr(base.size());
    if (!coda.empty() && coda.front() != '.') return std::nullopt;
    return coda;
}

[[noreturn]] void ErroreCartella(const fs::path& dir, const std::error_code& ec) {
    throw IoError(dir.string(), "lettura cartella", platform::ErrnoText(ec.value()));
}

// The names of the entries of a directory that are not directories.
std::vector<std::string> NomiFile(const fs::path& dir) {
    std::vector<std::string> nomi;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory) return nomi;
        ErroreCartella(dir, ec);
    }
    for (const fs::directory_iterator fine; it != fine; it.increment(ec)) {
        if (it->is_directory(ec)) continue;
        nomi.push_back(it->path().filename().string());
    }
    if (ec) ErroreCartella(dir, ec);
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

void Rimuovi(const fs::path& p) {
    const int err = platform::RemoveFile(p.string());
    if (err != 0 && err != ENOENT)
        throw IoError(p.string(), "cancellazione", platform::ErrnoText(err));
}

void RimuoviCartella(const fs::path& p) {
    const int err = platform::RemoveDirectory(p.string());
    if (err != 0 && err != ENOENT)
        throw IoError(p.string(), "cancellazione", platform::ErrnoText(err));
}

// A failure names the file of the job, not the staging area, which the user never sees.
void Sposta(const fs::path& da, const fs::path& a, const fs::path& nome) {
    try {
        platform::RenameFile(da.string(), a.string());
    } catch (const IoError& e) {
        throw IoError(nome.string(), e.operation(), e.reason());
    }
}

// --- The journal ---

// Names and directories may hold any byte but the line end: '%' and control bytes are
// written as %XX.
std::string Codifica(std::string_view testo) {
    static constexpr char kCifre[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : testo) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == '%' || b == 0x7F) {
            out += '%';
            out += kCifre[b >> 4];
            out += kCifre[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> Decodifica(std::string_view testo) {
    std::string out;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] != '%') {
            out += testo[i];
            continue;
        }
        if (i + 2 >= testo.size()) return std::nullopt;
        const auto cifra = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const int alta = cifra(testo[i + 1]), bassa = cifra(testo[i + 2]);
        if (alta < 0 || bassa < 0) return std::nullopt;
        out += static_cast<char>(alta * 16 + bassa);
        i += 2;
    }
    return out;
}

struct Giornale {
    bool fatto = false;    // the switch is done
    std::size_t nuovi = 0; // files staged
    bool sposta = false;
    std::string origine; // the source's directory, when moved
    std::vector<std::pair<std::string, platform::FileStamp>> fileOrigine;
};

std::string Componi(const Giornale& g) {
    std::string t = std::string(kIntestazione) + "\n";
    t += std::string("stato ") + (g.fatto ? "fatto" : "pronto") + "\n";
    t += "nuovi " + std::to_string(g.nuovi) + "\n";
    if (g.sposta) {
        t += "origine " + Codifica(g.origine) + "\n";
        for (const auto& [nome, s] : g.fileOrigine)
            t += "file " + std::to_string(s.size) + " " + std::to_string(s.modifiedNs) + " " +
                 Codifica(nome) + "\n";
    }
    return t;
}

std::optional<Giornale> Interpreta(std::string_view testo) {
    const auto letto = RigheGiornale(testo);
    if (!letto) return std::nullopt;
    const std::vector<std::string_view>& righe = *letto;
    if (righe.size() < 3 || righe[0] != kIntestazione) return std::nullopt;
    Giornale g;
    if (righe[1] == "stato fatto")
        g.fatto = true;
    else if (righe[1] != "stato pronto")
        return std::nullopt;
    if (righe[2].substr(0, 6) != "nuovi ") return std::nullopt;
    try {
        g.nuovi = std::stoul(std::string(righe[2].substr(6)));
        for (std::size_t i = 3; i < righe.size(); ++i) {
            const std::string_view r = righe[i];
            if (r.substr(0, 8) == "origine ") {
                auto o = Decodifica(r.substr(8));
                if (!o) return std::nullopt;
                g.sposta = true;
                g.origine = *o;
            } else if (r.substr(0, 5) == "file ") {
                const std::string_view resto = r.substr(5);
                const auto a = resto.find(' ');
                const auto b = resto.find(' ', a == std::string_view::npos ? a : a + 1);
                if (b == std::string_view::npos) return std::nullopt;
                platform::FileStamp s;
                s.size = std::stoull(std::string(resto.substr(0, a)));
                s.modifiedNs = std::stoll(std::string(resto.substr(a + 1, b - a - 1)));
                auto nome = Decodifica(resto.substr(b + 1));
                if (!nome) return std::nullopt;
                g.fileOrigine.emplace_back(*nome, s);
            } else {
                return std::nullopt;
            }
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return g;
}

// --- The steps ---

struct Stato {
    fs::path area;     // the staging directory
    fs::path cartella; // the target's directory
    std::string base;  // the target's name
};

// Removes the staging directory; the journal goes last but one, so a removal interrupted
// before it is done again, and one interrupted after it is taken for a finished transfer.
void RimuoviArea(const fs::path& area) {
    for (const char* sotto : {kNuovi, kVecchi}) {
        const fs::path dir = area / sotto;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (const std::string& nome : NomiFile(dir)) Rimuovi(dir / nome);
        RimuoviCartella(dir);
    }
    for (const std::string& nome : NomiFile(area))
        if (nome != kGiornale) Rimuovi(area / nome);
    Rimuovi(area / kGiornale);
    RimuoviCartella(area);
}

std::size_t ContaNuovi(const fs::path& area) {
    std::size_t n = 0;
    for (const std::string& nome : NomiFile(area / kNuovi))
        if (!platform::IsTemporaryName(nome)) ++n;
    return n;
}

// Puts the target back as it was before the transfer. Without a journal nothing of the
// target was touched. With one, the new files moved in (then every file of the target is a
// new one, since the old ones all left first) go back to the staging area before the old ones
// come back, so a rollback interrupted at any point finds the same state again.
void Indietro(const Stato& s, const std::optional<Giornale>& g) {
    if (g) {
        if (ContaNuovi(s.area) < g->nuovi)
            for (const FileDiLavoro& f : FileDelLavoro(s.cartella.string(), s.base))
                Sposta(f.percorso, s.area / kNuovi / fs::path(f.percorso).filename(), f.percorso);
        for (const std::string& nome : NomiFile(s.area / kVecchi))
            Sposta(s.area / kVecchi / nome, s.cartella / nome, s.cartella / nome);
        platform::SyncDirectory(s.cartella.string());
        Rimuovi(s.area / kGiornale);
    }
    RimuoviArea(s.area);
}

// Ends a switch that is done: the source's files, when moved, go (only those the copies were
// made from, unchanged since), then the old files with the staging area.
void Avanti(const Stato& s, const Giornale& g) {
    if (g.sposta) {
        const fs::path origine = Cartella(g.origine);
        for (const auto& [nome, impronta] : g.fileOrigine) {
            const fs::path p = origine / nome;
            if (platform::StampOf(p.string()) == impronta) Rimuovi(p);
        }
    }
    RimuoviArea(s.area);
}

std::optional<Giornale> LeggiGiornale(const fs::path& area, bool& illeggibile) {
    illeggibile = false;
    const auto bytes =
        platform::ReadFileIfExistsUpTo((area / kGiornale).string(), std::uint64_t{1} << 20);
    if (!bytes) return std::nullopt;
    auto g =
        Interpreta(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    illeggibile = !g;
    return g;
}

std::string Descrivi(const Stato& s) {
    return "Il salvataggio del lavoro con il nome \"" + s.base + "\" (" +
           platform::NativePath(s.cartella.string()) + ")";
}

} // namespace

std::optional<std::vector<std::string_view>> RigheGiornale(std::string_view testo) {
    std::vector<std::string_view> righe;
    while (!testo.empty()) {
        const auto fine = testo.find('\n');
        if (fine == std::string_view::npos) return std::nullopt;
        righe.push_back(testo.substr(0, fine));
        testo.remove_prefix(fine + 1);
    }
    return righe;
}

std::vector<FileDiLavoro> FileDelLavoro(const std::string& cartella, const std::string& base) {
    std::vector<FileDiLavoro> trovati;
    const fs::path dir = Cartella(cartella);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return trovati;
    for (const std::string& nome : NomiFile(dir)) {
        if (platform::IsTemporaryName(nome)) continue;
        if (auto coda = CodaDelLavoro(nome, base))
            trovati.push_back({(dir / nome).string(), std::move(*coda)});
    }
    return trovati;
}

std::vector<std::string> RecuperaTrasferimenti(const std::string& cartella) {
    std::vector<std::string> messaggi;
    const fs::path dir = Cartella(cartella);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return messaggi;
    std::vector<Stato> aree;
    for (const fs::directory_iterator fine; it != fine; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        if (nome.rfind(kPrefisso, 0) != 0 || nome.size() == kPrefisso.size()) continue;
        if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
        aree.push_back({it->path(), dir, nome.substr(kPrefisso.size())});
    }
    for (const Stato& s : aree) {
        try {
            bool illeggibile = false;
            const std::optional<Giornale> g = LeggiGiornale(s.area, illeggibile);
            if (illeggibile) {
                messaggi.push_back(Descrivi(s) + " era stato interrotto, ma il suo registro \"" +
                                   platform::NativePath((s.area / kGiornale).string()) +
                                   "\" non è leggibile: i file in \"" +
                                   platform::NativePath(s.area.string()) +
                                   "\" vanno controllati a mano.");
                continue;
            }
            if (g && g->fatto) {
                Avanti(s, *g);
                messaggi.push_back(Descrivi(s) +
                                   " era stato interrotto alla fine ed è stato completato: il "
                                   "lavoro \"" +
                                   s.base + "\" è quello salvato.");
                continue;
            }
            // A staging area with neither journal nor copies is what a finished transfer
            // leaves when its last removal is interrupted.
            const bool copie = fs::is_directory(s.area / kNuovi, ec);
            Indietro(s, g);
            if (!g && !copie) continue;
            std::string testo = Descrivi(s) +
                                " era stato interrotto: non è stato fatto e le copie incomplete "
                                "sono state tolte.";
            if (!FileDelLavoro(dir.string(), s.base).empty())
                testo += " Il lavoro \"" + s.base + "\" è rimasto com'era prima.";
            messaggi.push_back(testo);
        } catch (const IoError& e) {
            messaggi.push_back(Descrivi(s) +
                               " era stato interrotto e ora non può essere "
                               "sistemato (" +
                               e.what() + "): sarà ritentato al prossimo avvio.");
        }
    }
    return messaggi;
}

namespace {

// What every transfer into job `base` of `cartella` does first: the name's length is checked,
// earlier interrupted transfers into the directory are recovered, and no staging area of
// this name may be left.
Stato Prepara(const fs::path& cartella, const std::string& base) {
    const std::string destinazione = (cartella / base).string();
    if (base.size() > LunghezzaMassimaNomeLavoro)
        throw IoError(destinazione, "salvataggio",
                      "il nome del lavoro è troppo lungo (al massimo " +
                          std::to_string(LunghezzaMassimaNomeLavoro) + " caratteri)");
    for (const std::string& m : RecuperaTrasferimenti(cartella.string())) Avvisa(m);
    const Stato s{cartella / (std::string(kPrefisso) + base), cartella, base};
    std::error_code ec;
    if (fs::exists(fs::symlink_status(s.area, ec)))
        throw IoError(s.area.string(), "salvataggio",
                      "un salvataggio precedente interrotto non è ancora stato sistemato");
    return s;
}

// The target job's files, which the switch replaces: one the user made read-only is refused
// before anything is written.
std::vector<FileDiLavoro> DaSostituire(const Stato& s) {
    std::vector<FileDiLavoro> vecchi = FileDelLavoro(s.cartella.string(), s.base);
    std::error_code ec;
    for (const FileDiLavoro& f : vecchi) {
        const auto stato = fs::symlink_status(f.percorso, ec);
        if (!ec && fs::is_regular_file(stato) &&
            (stato.permissions() & (fs::perms::owner_write | fs::perms::group_write |
                                    fs::perms::others_write)) == fs::perms::none)
            throw IoError(f.percorso, "scrittura",
                          "il file è di sola lettura e non viene sostituito");
    }
    return vecchi;
}

// Puts the target back after a failure. When even that fails the staging area stays for the
// next start, and a file error says so.
void Annulla(const Stato& s, bool scritto, std::size_t nuovi, const std::exception& errore) {
    try {
        std::optional<Giornale> g;
        if (scritto) {
            g.emplace();
            g->nuovi = nuovi;
        }
        Indietro(s, g);
    } catch (const IoError&) {
        if (const auto* e = dynamic_cast<const IoError*>(&errore))
            throw IoError(e->path(), e->operation(),
                          e->reason() + "; il lavoro sarà rimesso com'era al prossimo avvio");
        throw;
    }
}

// Stages the new files with `scrivi`, which puts them into the staging area's "nuovi" and
// gives their names (false: nothing is to be done), then switches them in. A failure before
// the switch is done leaves the target as it was. False when `scrivi` gave up.
bool Sostituisci(const Stato& s, Giornale g,
                 const std::function<std::optional<std::vector<std::string>>()>& scrivi) {
    const std::vector<FileDiLavoro> vecchi = DaSostituire(s);
    bool scritto = false;
    platform::MakeDirectories((s.area / kNuovi).string());
    try {
        const std::optional<std::vector<std::string>> nuovi = scrivi();
        if (!nuovi) {
            Indietro(s, std::nullopt);
            return false;
        }
        g.nuovi = nuovi->size();
        platform::WriteFileAtomic((s.area / kGiornale).string(), Componi(g));
        scritto = true;
        platform::MakeDirectories((s.area / kVecchi).string());
        for (const FileDiLavoro& f : vecchi)
            Sposta(f.percorso, s.area / kVecchi / fs::path(f.percorso).filename(), f.percorso);
        for (const std::string& nome : *nuovi)
            Sposta(s.area / kNuovi / nome, s.cartella / nome, s.cartella / nome);
        platform::SyncDirectory(s.cartella.string());
        g.fatto = true;
        try {
            platform::WriteFileAtomic((s.area / kGiornale).string(), Componi(g));
        } catch (const IoError&) {
            // Failing after its rename (syncing the directory), the journal says the switch
            // is done: so it is, and it is not undone.
            bool illeggibile = false;
            const auto scrittoOra = LeggiGiornale(s.area, illeggibile);
            if (!scrittoOra || !scrittoOra->fatto) throw;
        }
    } catch (const std::exception& e) {
        Annulla(s, scritto, g.nuovi, e);
        throw;
    }
    // The switch is done: what is left to remove is no part of either job.
    try {
        Avanti(s, g);
    } catch (const IoError& e) {
        Avvisa("Il lavoro è stato salvato con il nome \"" + s.base +
               "\", ma alcuni file che non servono più non sono stati cancellati (" + e.what() +
               "): saranno tolti al prossimo avvio.");
    }
    return true;
}

} // namespace

void TrasferisciLavoro(const TrasferimentoLavoro& t) {
    const fs::path origine = Cartella(t.cartellaOrigine);
    const fs::path cartella = Cartella(t.cartellaDestinazione);
    std::error_code ec;
    if (StessoNome(t.baseOrigine, t.baseDestinazione) && fs::equivalent(origine, cartella, ec))
        throw IoError((cartella / t.baseDestinazione).string(), "salvataggio",
                      "è il nome del lavoro stesso");
    const Stato s = Prepara(cartella, t.baseDestinazione);

    const std::vector<FileDiLavoro> sorgenti = FileDelLavoro(t.cartellaOrigine, t.baseOrigine);
    if (sorgenti.empty())
        throw IoError((origine / t.baseOrigine).string(), "copia", "il lavoro non ha file");

    // The copies' names. Two sources that would give one name (an extension cut to its
    // length, or names differing in case only): the one that keeps its own extension wins.
    std::vector<std::pair<const FileDiLavoro*, std::string>> copie;
    for (const FileDiLavoro& f : sorgenti)
        copie.emplace_back(&f, t.baseDestinazione + (t.estensione ? t.estensione(f.coda) : f.coda));
    std::stable_sort(copie.begin(), copie.end(), [&](const auto& a, const auto& b) {
        const bool propriaA = StessoNome(a.second.substr(t.baseDestinazione.size()), a.first->coda);
        const bool propriaB = StessoNome(b.second.substr(t.baseDestinazione.size()), b.first->coda);
        return propriaA && !propriaB;
    });
    std::set<std::string> presi;
    std::erase_if(copie, [&](const auto& c) {
        return !presi.insert(platform::UpperText1252(c.second)).second;
    });

    Giornale g;
    g.sposta = t.sposta;
    g.origine = origine.string();
    for (const FileDiLavoro& f : sorgenti)
        if (const auto impronta = platform::StampOf(f.percorso))
            g.fileOrigine.emplace_back(fs::path(f.percorso).filename().string(), *impronta);

    Sostituisci(s, g, [&] {
        std::vector<std::string> nomi;
        for (const auto& [f, nome] : copie) {
            platform::CopyFileKeepingDate(f->percorso, (s.area / kNuovi / nome).string());
            nomi.push_back(nome);
        }
        return std::optional(nomi);
    });
}

bool CreaLavoroAlPosto(const std::string& cartella, const std::string& base,
                       const std::function<bool(const std::string& cartellaNuova)>& costruisci) {
    const Stato s = Prepara(Cartella(cartella), base);
    return Sostituisci(s, Giornale{}, [&]() -> std::optional<std::vector<std::string>> {
        const fs::path nuovi = s.area / kNuovi;
        if (!costruisci(nuovi.string() + "/")) return std::nullopt;
        // Only the new job's own files are switched in: anything else written there goes
        // with the staging area, so that the files counted there are the job's alone.
        std::vector<std::string> nomi;
        for (const FileDiLavoro& f : FileDelLavoro(nuovi.string(), base))
            nomi.push_back(fs::path(f.percorso).filename().string());
        for (const std::string& nome : NomiFile(nuovi))
            if (std::find(nomi.begin(), nomi.end(), nome) == nomi.end()) Rimuovi(nuovi / nome);
        if (nomi.empty())
            throw IoError((s.cartella / base).string(), "creazione", "il nuovo lavoro non ha file");
        return nomi;
    });
}
