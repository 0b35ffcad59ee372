#include "model/TrasferimentoLavoro.h"

#include "model/Avvisi.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/FolderHandle.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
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

// The names of the entries of a directory that are not directories (a link to one is not
// followed: it counts as a directory only when it is one itself).
std::vector<std::string> NomiFile(const fs::path& dir) {
    std::vector<std::string> nomi;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory) return nomi;
        ErroreCartella(dir, ec);
    }
    for (const fs::directory_iterator fine; it != fine; it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
        nomi.push_back(it->path().filename().string());
    }
    if (ec) ErroreCartella(dir, ec);
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

// What a directory entry is, the entry itself (a link is not followed).
enum class Tipo { Assente, File, Cartella, Altro };

Tipo TipoDi(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec || !fs::exists(st)) return Tipo::Assente;
    if (fs::is_regular_file(st)) return Tipo::File;
    if (fs::is_directory(st)) return Tipo::Cartella;
    return Tipo::Altro;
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

// A file a journal names, with the size and time it had.
struct Voce {
    std::string nome;
    platform::FileStamp impronta;
};

struct Giornale {
    bool fatto = false;    // the switch is done
    std::size_t nuovi = 0; // files staged
    bool sposta = false;
    std::string origine;  // the source's directory, when moved
    std::string sorgente; // the source job's name, when moved ("" in older journals)
    std::vector<Voce> fileOrigine;
    // The files staged, each as it was staged ("" in older journals, which give the count).
    std::vector<Voce> copie;
};

std::string RigaVoce(std::string_view chiave, const Voce& v) {
    return std::string(chiave) + " " + std::to_string(v.impronta.size) + " " +
           std::to_string(v.impronta.modifiedNs) + " " + Codifica(v.nome) + "\n";
}

std::string Componi(const Giornale& g) {
    std::string t = std::string(kIntestazione) + "\n";
    t += std::string("stato ") + (g.fatto ? "fatto" : "pronto") + "\n";
    t += "nuovi " + std::to_string(g.nuovi) + "\n";
    for (const Voce& v : g.copie) t += RigaVoce("nuovo", v);
    if (g.sposta) {
        t += "origine " + Codifica(g.origine) + "\n";
        t += "sorgente " + Codifica(g.sorgente) + "\n";
        for (const Voce& v : g.fileOrigine) t += RigaVoce("file", v);
    }
    return t;
}

// The longest file name and path a system gives: a journal naming longer ones was not written
// by a transfer, and its names are never quoted in a message.
constexpr std::size_t kNomeMassimo = 255;
constexpr std::size_t kPercorsoMassimo = 4096;

// "SIZE NS NAME".
std::optional<Voce> LeggiVoce(std::string_view resto) {
    const auto a = resto.find(' ');
    const auto b = resto.find(' ', a == std::string_view::npos ? a : a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    Voce v;
    v.impronta.size = std::stoull(std::string(resto.substr(0, a)));
    v.impronta.modifiedNs = std::stoll(std::string(resto.substr(a + 1, b - a - 1)));
    auto nome = Decodifica(resto.substr(b + 1));
    if (!nome || nome->size() > kNomeMassimo) return std::nullopt;
    v.nome = std::move(*nome);
    return v;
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
    const auto chiave = [](std::string_view r, std::string_view k) {
        return r.size() > k.size() && r.substr(0, k.size()) == k && r[k.size()] == ' ';
    };
    try {
        g.nuovi = std::stoul(std::string(righe[2].substr(6)));
        for (std::size_t i = 3; i < righe.size(); ++i) {
            const std::string_view r = righe[i];
            if (chiave(r, "origine")) {
                auto o = Decodifica(r.substr(8));
                if (!o || o->size() > kPercorsoMassimo) return std::nullopt;
                g.sposta = true;
                g.origine = *o;
            } else if (chiave(r, "sorgente")) {
                auto o = Decodifica(r.substr(9));
                if (!o || o->size() > kNomeMassimo) return std::nullopt;
                g.sorgente = *o;
            } else if (chiave(r, "file")) {
                auto v = LeggiVoce(r.substr(5));
                if (!v) return std::nullopt;
                g.fileOrigine.push_back(std::move(*v));
            } else if (chiave(r, "nuovo")) {
                auto v = LeggiVoce(r.substr(6));
                if (!v) return std::nullopt;
                g.copie.push_back(std::move(*v));
            } else {
                return std::nullopt;
            }
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!g.copie.empty() && g.copie.size() != g.nuovi) return std::nullopt;
    return g;
}

// --- The steps ---

struct Stato {
    fs::path area;     // the staging directory
    fs::path cartella; // the target's directory
    std::string base;  // the target's name
};

// A name of one file in its directory: no separator, and neither "." nor "..".
bool NomeSemplice(std::string_view nome) {
    return !nome.empty() && nome != "." && nome != ".." &&
           nome.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool StessoFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// Removals inside a staging area go through handles of its folders, each opened without
// following a link at its name: a folder swapped for a link after it was checked makes them
// fail, never reach outside.
using Maniglia = platform::FolderHandle;

void Rimuovi(const Maniglia& dir, std::string_view nome) {
    const int err = dir.Remove(nome);
    if (err != 0 && err != ENOENT)
        throw IoError(dir.PathOf(nome), "cancellazione", platform::ErrnoText(err));
}

void RimuoviCartella(const Maniglia& dir, std::string_view nome) {
    const int err = dir.RemoveDirectory(nome);
    if (err != 0 && err != ENOENT)
        throw IoError(dir.PathOf(nome), "cancellazione", platform::ErrnoText(err));
}

// Removes the entries of a staging subdirectory, each as an entry (a link as the link), and the
// subdirectory; a link standing for the subdirectory goes as a link, never followed.
void RimuoviSotto(const Maniglia& area, const char* sotto) {
    switch (area.KindOf(sotto)) {
    case Maniglia::Kind::Missing:
        return;
    case Maniglia::Kind::Directory:
        if (const std::optional<Maniglia> dir = area.OpenSub(sotto)) {
            for (const std::string& nome : dir->Names())
                if (dir->KindOf(nome) != Maniglia::Kind::Directory) Rimuovi(*dir, nome);
            dir->Sync();
        }
        RimuoviCartella(area, sotto);
        return;
    case Maniglia::Kind::File:
    case Maniglia::Kind::Other:
        Rimuovi(area, sotto);
        return;
    }
}

// Removes the staging directory; the journal goes last but one, once every other removal is on
// disk, so a removal interrupted before it is done again, and one interrupted after it is
// taken for a finished transfer. The directory itself goes by its name in the target's
// directory: a link put there is no directory and stays.
void RimuoviArea(const fs::path& area) {
    const std::optional<Maniglia> a = Maniglia::Open(area.string());
    if (!a) return;
    for (const char* sotto : {kNuovi, kVecchi}) RimuoviSotto(*a, sotto);
    for (const std::string& nome : a->Names())
        if (nome != kGiornale && a->KindOf(nome) != Maniglia::Kind::Directory) Rimuovi(*a, nome);
    a->Sync();
    Rimuovi(*a, kGiornale);
    RimuoviCartella(area);
    // On disk before the command ends: a switch that follows (the element drawings' after a
    // save that named the job) finds nothing of this one left unsynced in the folder.
    platform::SyncDirectory(area.parent_path().string());
}

// The staged files (temporaries of an interrupted copy aside).
std::vector<std::string> CopieInArea(const fs::path& area) {
    std::vector<std::string> nomi;
    for (const std::string& nome : NomiFile(area / kNuovi))
        if (!platform::IsTemporaryName(nome)) nomi.push_back(nome);
    return nomi;
}

// What a recovery or a rollback does to a staging area, decided before anything is moved.
struct Piano {
    std::vector<std::string> indietro; // target files to move back to the staging area
    std::vector<std::string> vecchi;   // old files to move back into the target
    std::vector<fs::path> daTogliere;  // source files to remove (a done move)
    bool origineAltrove = false;       // a done move whose source is in another directory
};

// Whether the staging area agrees with its journal and with the target's files; the reason,
// in Italian, when it does not. Nothing is acted on in an area that does not agree.
std::optional<std::string> Esamina(const Stato& s, const std::optional<Giornale>& g,
                                   std::uint64_t momentoGiornale, Piano& piano) {
    // The area holds its journal, the journal's temporaries and the two subdirectories.
    for (const std::string& nome : NomiFile(s.area)) {
        const Tipo t = TipoDi(s.area / nome);
        if (nome == kNuovi || nome == kVecchi) continue;
        if (t == Tipo::File && (nome == kGiornale ||
                                (platform::IsTemporaryName(nome) && nome.rfind(kGiornale, 0) == 0)))
            continue;
        return "vi si trova \"" + nome + "\", che il salvataggio non ha scritto";
    }
    std::error_code ec;
    for (fs::directory_iterator it(s.area, ec), fine; !ec && it != fine; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        if (nome != kNuovi && nome != kVecchi && TipoDi(it->path()) == Tipo::Cartella)
            return "vi si trova la cartella \"" + nome + "\", che il salvataggio non ha scritto";
    }
    for (const char* sotto : {kNuovi, kVecchi}) {
        const Tipo t = TipoDi(s.area / sotto);
        if (t == Tipo::Assente) continue;
        if (t != Tipo::Cartella) {
            // Without a journal nothing is moved through it: it goes as the entry it is.
            if (!g) continue;
            return "\"" + std::string(sotto) + "\" non è una cartella ma un collegamento o un file";
        }
        for (fs::directory_iterator it(s.area / sotto, ec), fine; !ec && it != fine;
             it.increment(ec))
            if (TipoDi(it->path()) == Tipo::Cartella)
                return "la cartella \"" + std::string(sotto) + "\" contiene una cartella";
    }
    const bool vecchiCartella = TipoDi(s.area / kVecchi) == Tipo::Cartella;
    const std::vector<std::string> vecchi =
        vecchiCartella ? NomiFile(s.area / kVecchi) : std::vector<std::string>{};
    if (!g) {
        // Before its journal a transfer has moved nothing of the target: old files aside
        // without one were not put there by it.
        for (const std::string& nome : vecchi)
            if (TipoDi(s.area / kVecchi / nome) == Tipo::File)
                return "vi sono file del lavoro messi da parte senza registro";
        return std::nullopt;
    }
    const std::vector<std::string> staged = CopieInArea(s.area);
    if (g->fatto) {
        if (!staged.empty())
            return "il registro dice che il salvataggio è fatto, ma vi restano copie da spostare";
        // A done switch left the saved job in place.
        if (FileDelLavoro(s.cartella.string(), s.base).empty())
            return "il registro dice che il salvataggio è fatto, ma il lavoro salvato non c'è";
        for (const Voce& v : g->copie)
            if (!NomeSemplice(v.nome) || TipoDi(s.cartella / v.nome) == Tipo::Assente)
                return "il registro dice che il salvataggio è fatto, ma manca il file \"" + v.nome +
                       "\" del lavoro salvato";
        if (!g->sposta) return std::nullopt;
        if (!StessoFile(Cartella(g->origine), s.cartella)) {
            // Files in another directory are never removed on a journal's word.
            piano.origineAltrove = true;
            return std::nullopt;
        }
        // The files named are of one job, the one moved: its name is in the journal, or in
        // older journals the first file's name up to its point (a job name holds none).
        const std::string sorgente =
            !g->sorgente.empty() || g->fileOrigine.empty()
                ? g->sorgente
                : g->fileOrigine.front().nome.substr(0, g->fileOrigine.front().nome.find('.'));
        for (const Voce& v : g->fileOrigine) {
            if (!NomeSemplice(v.nome) || !NomeSemplice(sorgente) || StessoNome(sorgente, s.base) ||
                !CodaDelLavoro(v.nome, sorgente))
                return "il registro nomina il file \"" + v.nome +
                       "\", che non è un file del lavoro salvato";
            const fs::path p = s.cartella / v.nome;
            if (TipoDi(p) == Tipo::File && platform::StampOf(p.string()) == v.impronta)
                piano.daTogliere.push_back(p);
        }
        return std::nullopt;
    }

    // Not done: what of the new files was moved into the target goes back, decided from what
    // is staged and from the names and stamps the journal kept.
    if (g->nuovi == 0) return "il registro non elenca alcuna copia";
    if (staged.size() > g->nuovi) return "vi sono più copie di quante il registro ne elenchi";
    std::vector<FileDiLavoro> bersaglio = FileDelLavoro(s.cartella.string(), s.base);
    const auto nelBersaglio = [&](const std::string& nome) {
        return std::find_if(bersaglio.begin(), bersaglio.end(), [&](const FileDiLavoro& f) {
            return fs::path(f.percorso).filename() == nome;
        });
    };
    if (!g->copie.empty()) {
        for (const std::string& nome : staged)
            if (std::none_of(g->copie.begin(), g->copie.end(),
                             [&](const Voce& v) { return v.nome == nome; }))
                return "vi è la copia \"" + nome + "\", che il registro non elenca";
        for (const Voce& v : g->copie) {
            if (std::find(staged.begin(), staged.end(), v.nome) != staged.end()) continue;
            const auto f = nelBersaglio(v.nome);
            if (!NomeSemplice(v.nome) || f == bersaglio.end() ||
                TipoDi(f->percorso) != Tipo::File || platform::StampOf(f->percorso) != v.impronta)
                return "la copia \"" + v.nome + "\" non è né tra le copie né nel lavoro come era";
            piano.indietro.push_back(v.nome);
        }
    } else if (staged.size() < g->nuovi) {
        // An older journal gives only the count: the files in the target are the new ones
        // moved in only when they are as many as are missing, none is a link, and none was
        // written after the journal.
        if (bersaglio.size() != g->nuovi - staged.size())
            return "le copie non corrispondono al loro numero nel registro";
        for (const FileDiLavoro& f : bersaglio) {
            const std::string nome = fs::path(f.percorso).filename().string();
            const auto impronta = platform::StampOf(f.percorso);
            if (TipoDi(f.percorso) != Tipo::File || !impronta ||
                static_cast<std::uint64_t>(impronta->modifiedNs) > momentoGiornale ||
                std::any_of(staged.begin(), staged.end(),
                            [&](const std::string& n) { return StessoNome(n, nome); }))
                return "il file \"" + nome + "\" del lavoro non è una delle copie";
            piano.indietro.push_back(nome);
        }
    }
    // The old files come back to names that are free once the new ones left: a name taken
    // again since the stop is never overwritten.
    std::erase_if(bersaglio, [&](const FileDiLavoro& f) {
        const std::string nome = fs::path(f.percorso).filename().string();
        return std::find(piano.indietro.begin(), piano.indietro.end(), nome) !=
               piano.indietro.end();
    });
    if (!piano.indietro.empty() && !bersaglio.empty())
        return "il nome del lavoro è stato preso di nuovo dal file \"" +
               fs::path(bersaglio.front().percorso).filename().string() + "\"";
    for (const std::string& nome : vecchi) {
        if (TipoDi(s.area / kVecchi / nome) != Tipo::File || !CodaDelLavoro(nome, s.base))
            return "vi è \"" + nome + "\", che non è un file del lavoro";
        if (std::any_of(bersaglio.begin(), bersaglio.end(), [&](const FileDiLavoro& f) {
                return StessoNome(fs::path(f.percorso).filename().string(), nome);
            }))
            return "il nome del file \"" + nome + "\" è stato preso di nuovo";
        piano.vecchi.push_back(nome);
    }
    return std::nullopt;
}

// Puts the target back as it was before the transfer, by a plan Esamina made. Without a
// journal nothing of the target was touched. With one, the new files moved in go back to the
// staging area before the old ones come back, so a rollback interrupted at any point finds the
// same state again.
void Indietro(const Stato& s, const std::optional<Giornale>& g, const Piano& piano) {
    if (g) {
        for (const std::string& nome : piano.indietro)
            Sposta(s.cartella / nome, s.area / kNuovi / nome, s.cartella / nome);
        for (const std::string& nome : piano.vecchi)
            Sposta(s.area / kVecchi / nome, s.cartella / nome, s.cartella / nome);
        platform::SyncDirectory(s.cartella.string());
        for (const char* sotto : {kNuovi, kVecchi})
            if (TipoDi(s.area / sotto) == Tipo::Cartella)
                platform::SyncDirectory((s.area / sotto).string());
        if (const std::optional<Maniglia> area = Maniglia::Open(s.area.string()))
            Rimuovi(*area, kGiornale);
    }
    RimuoviArea(s.area);
}

// Ends a switch that is done: the source's files, when moved, go (only those the copies were
// made from, unchanged since), then the old files with the staging area.
void Avanti(const Stato& s, const std::vector<fs::path>& daTogliere) {
    std::set<fs::path> cartelle;
    for (const fs::path& p : daTogliere) {
        Rimuovi(p);
        cartelle.insert(p.parent_path());
    }
    for (const fs::path& c : cartelle) platform::SyncDirectory(c.string());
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

std::uint64_t MomentoDi(const fs::path& p) {
    const auto impronta = platform::StampOf(p.string());
    return impronta ? static_cast<std::uint64_t>(impronta->modifiedNs) : 0;
}

std::string Descrivi(const Stato& s) {
    return "Il salvataggio del lavoro con il nome \"" + s.base + "\" (" +
           platform::NativePath(s.cartella.string()) + ")";
}

// Where a user finds what an area that cannot be recovered holds.
std::string DaControllare(const Stato& s) {
    return "il lavoro \"" + s.base +
           "\" non è stato toccato; quello che il salvataggio interrotto ha lasciato è nella "
           "cartella nascosta \"" +
           s.area.filename().string() + "\" accanto al lavoro, da controllare a mano.";
}

// A file error met inside the staging area names the job's file, not the area.
IoError NelLavoro(const Stato& s, const IoError& e) {
    const std::string area = s.area.string();
    const std::string percorso = platform::NativePath(e.path());
    if (percorso.rfind(area, 0) != 0) return e;
    return IoError((s.cartella / fs::path(percorso).filename()).string(), e.operation(),
                   e.reason());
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
        if (platform::IsTemporaryName(nome) || fs::is_directory(dir / nome, ec)) continue;
        if (auto coda = CodaDelLavoro(nome, base))
            trovati.push_back({(dir / nome).string(), std::move(*coda)});
    }
    return trovati;
}

namespace {

// Completes or rolls back one staging area, locked; its message, if any.
std::optional<std::string> Recupera(const Stato& s) {
    // A journal that is a pipe, a link or a directory is never opened, now or later.
    const Tipo giornale = TipoDi(s.area / kGiornale);
    if (giornale != Tipo::Assente && giornale != Tipo::File)
        return Descrivi(s) + " era stato interrotto, ma il suo registro non è un file normale: " +
               DaControllare(s);
    bool illeggibile = false;
    const std::optional<Giornale> g = LeggiGiornale(s.area, illeggibile);
    if (illeggibile)
        return Descrivi(s) +
               " era stato interrotto, ma il suo registro non è leggibile: " + DaControllare(s);
    Piano piano;
    if (const auto motivo = Esamina(s, g, MomentoDi(s.area / kGiornale), piano))
        return Descrivi(s) + " era stato interrotto, ma quello che ha lasciato non corrisponde " +
               "al suo registro (" + *motivo + "): " + DaControllare(s);
    if (g && g->fatto) {
        Avanti(s, piano.daTogliere);
        std::string testo = Descrivi(s) +
                            " era stato interrotto alla fine ed è stato completato: il lavoro \"" +
                            s.base + "\" è quello salvato.";
        if (piano.origineAltrove)
            testo += " I file del lavoro di partenza in \"" + platform::NativePath(g->origine) +
                     "\" non sono stati tolti: si possono cancellare a mano.";
        return testo;
    }
    // A staging area with neither journal nor copies is what a finished transfer leaves when
    // its last removal is interrupted.
    const bool copie = TipoDi(s.area / kNuovi) != Tipo::Assente;
    Indietro(s, g, piano);
    if (!g && !copie) return std::nullopt;
    std::string testo = Descrivi(s) +
                        " era stato interrotto: non è stato fatto e le copie incomplete sono "
                        "state tolte.";
    if (!FileDelLavoro(s.cartella.string(), s.base).empty())
        testo += " Il lavoro \"" + s.base + "\" è rimasto com'era prima.";
    return testo;
}

} // namespace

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
        if (TipoDi(it->path()) != Tipo::Cartella) continue;
        aree.push_back({it->path(), dir, nome.substr(kPrefisso.size())});
    }
    // What interrupted writes left beside their targets, once their writers are gone.
    platform::RemoveStaleTemporaries(dir.string());
    for (const Stato& s : aree) {
        try {
            // A transfer still running holds its area: it is left to finish.
            const std::optional<platform::DirectoryLock> blocco =
                platform::DirectoryLock::Lock(s.area.string());
            if (!blocco || !blocco->Holds(s.area.string())) continue;
            if (auto m = Recupera(s)) messaggi.push_back(std::move(*m));
        } catch (const IoError& e) {
            if (TipoDi(s.area) == Tipo::Assente) continue; // finished meanwhile by its owner
            messaggi.push_back(Descrivi(s) + " era stato interrotto e ora non può essere " +
                               "sistemato (" + e.reason() + "): sarà ritentato al prossimo avvio.");
        }
    }
    return messaggi;
}

namespace {

// A job name the transfer writes: a file name of the directory, with no point (the staging
// area's name and the job's extensions rely on it), no separator and no wildcard.
bool NomeDestinazioneAmmesso(std::string_view nome) {
    if (nome.empty() || nome.find_first_not_of(' ') == std::string_view::npos) return false;
    for (const char c : nome)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("/\\:*?.").find(c) != std::string_view::npos)
            return false;
    return true;
}

// A staging area created and locked for the life of a transfer.
struct AreaBloccata {
    Stato s;
    platform::DirectoryLock blocco;
};

// What every transfer into job `base` of `cartella` does first: the name is checked, earlier
// interrupted transfers into the directory are recovered, no staging area of this name may be
// left, and the transfer's own is made and locked.
AreaBloccata Prepara(const fs::path& cartella, const std::string& base) {
    const std::string destinazione = (cartella / base).string();
    if (!NomeDestinazioneAmmesso(base))
        throw IoError(destinazione, "salvataggio",
                      "\"" + base + "\" non è un nome di lavoro valido");
    if (base.size() > LunghezzaMassimaNomeLavoro)
        throw IoError(destinazione, "salvataggio",
                      "il nome del lavoro è troppo lungo (al massimo " +
                          std::to_string(LunghezzaMassimaNomeLavoro) + " caratteri)");
    for (const std::string& m : RecuperaTrasferimenti(cartella.string())) Avvisa(m);
    const Stato s{cartella / (std::string(kPrefisso) + base), cartella, base};
    switch (TipoDi(s.area)) {
    case Tipo::Assente:
        break;
    case Tipo::Cartella:
        if (!platform::DirectoryLock::Lock(s.area.string()))
            throw IoError(destinazione, "salvataggio",
                          "un altro salvataggio con questo nome è in corso");
        throw IoError(destinazione, "salvataggio",
                      "un salvataggio precedente interrotto non è ancora stato sistemato: "
                      "quello che ha lasciato è nella cartella nascosta \"" +
                          s.area.filename().string() + "\", da controllare a mano");
    case Tipo::File:
    case Tipo::Altro:
        throw IoError(destinazione, "salvataggio",
                      "al posto della cartella di lavoro del salvataggio c'è \"" +
                          platform::NativePath(s.area.string()) +
                          "\", un collegamento o un file che va tolto");
    }
    platform::MakeDirectories(s.area.string());
    std::optional<platform::DirectoryLock> blocco = platform::DirectoryLock::Lock(s.area.string());
    // Taken by another transfer, or removed by a recovery, before it was locked.
    if (!blocco || !blocco->Holds(s.area.string()))
        throw IoError(destinazione, "salvataggio",
                      "un altro salvataggio con questo nome è in corso");
    return {s, std::move(*blocco)};
}

// The target job's files, which the switch replaces: one the user made read-only is refused
// before anything is written.
std::vector<FileDiLavoro> DaSostituire(const Stato& s) {
    std::vector<FileDiLavoro> vecchi = FileDelLavoro(s.cartella.string(), s.base);
    for (const FileDiLavoro& f : vecchi) platform::RefuseReadOnly(f.percorso);
    return vecchi;
}

// Puts the target back after a failure. When even that fails the staging area stays for the
// next start, and a file error says so.
void Annulla(const Stato& s, const std::optional<Giornale>& g, const std::exception& errore) {
    try {
        Piano piano;
        if (const auto motivo = Esamina(s, g, std::numeric_limits<std::uint64_t>::max(), piano))
            throw IoError((s.cartella / s.base).string(), "ripristino", *motivo);
        Indietro(s, g, piano);
    } catch (const IoError&) {
        if (const auto* e = dynamic_cast<const IoError*>(&errore)) {
            const IoError nel = NelLavoro(s, *e);
            throw IoError(nel.path(), nel.operation(),
                          nel.reason() + "; il lavoro sarà rimesso com'era al prossimo avvio");
        }
        throw;
    }
}

// Stages the new files with `scrivi`, which puts them into the staging area's "nuovi" and
// gives their names (false: nothing is to be done), then switches them in. A failure before
// the switch is done leaves the target as it was (`scrivi` may add to the journal's record of
// the source). False when `scrivi` gave up. Every step of
// the journal comes after what it relies on is on disk.
bool Sostituisci(const AreaBloccata& a, Giornale& g,
                 const std::function<std::optional<std::vector<std::string>>()>& scrivi) {
    const Stato& s = a.s;
    std::optional<Giornale> scritto;
    try {
        const std::vector<FileDiLavoro> vecchi = DaSostituire(s);
        platform::MakeDirectories((s.area / kNuovi).string());
        const std::optional<std::vector<std::string>> nuovi = scrivi();
        if (!nuovi) {
            Indietro(s, std::nullopt, {});
            return false;
        }
        g.nuovi = nuovi->size();
        for (const std::string& nome : *nuovi) {
            const auto impronta = platform::StampOf((s.area / kNuovi / nome).string());
            if (!impronta)
                throw IoError((s.cartella / nome).string(), "copia", platform::ErrnoText(ENOENT));
            g.copie.push_back({nome, *impronta});
        }
        // The journal trusts the staged files whole: a new job's record files are written in
        // place by their families, and only a sync puts their contents on disk.
        for (const std::string& nome : *nuovi)
            if (auto file = platform::BinaryFile::OpenIfExists(
                    (s.area / kNuovi / nome).string(), platform::BinaryFile::Mode::ReadOnly))
                file->Flush();
        platform::SyncDirectory((s.area / kNuovi).string());
        platform::WriteFileAtomic((s.area / kGiornale).string(), Componi(g));
        scritto = g;
        platform::MakeDirectories((s.area / kVecchi).string());
        for (const FileDiLavoro& f : vecchi)
            Sposta(f.percorso, s.area / kVecchi / fs::path(f.percorso).filename(), f.percorso);
        for (const std::string& nome : *nuovi)
            Sposta(s.area / kNuovi / nome, s.cartella / nome, s.cartella / nome);
        platform::SyncDirectory(s.cartella.string());
        platform::SyncDirectory((s.area / kVecchi).string());
        platform::SyncDirectory((s.area / kNuovi).string());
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
        Annulla(s, scritto, e);
        if (const auto* io = dynamic_cast<const IoError*>(&e)) throw NelLavoro(s, *io);
        throw;
    }
    // The switch is done: what is left to remove is no part of either job.
    try {
        std::vector<fs::path> daTogliere;
        if (g.sposta)
            for (const Voce& v : g.fileOrigine) {
                const fs::path p = Cartella(g.origine) / v.nome;
                if (platform::StampOf(p.string()) == v.impronta) daTogliere.push_back(p);
            }
        Avanti(s, daTogliere);
    } catch (const IoError& e) {
        Avvisa("Il lavoro è stato salvato con il nome \"" + s.base +
               "\", ma alcuni file che non servono più non sono stati cancellati (" + e.reason() +
               "): saranno tolti al prossimo avvio.");
    }
    return true;
}

// A source name the transfer reads: one file name of its directory.
bool NomeOrigineAmmesso(std::string_view nome) {
    return NomeSemplice(nome) && nome.find(':') == std::string_view::npos;
}

} // namespace

void TrasferisciLavoro(const TrasferimentoLavoro& t) {
    const fs::path origine = Cartella(t.cartellaOrigine);
    const fs::path cartella = Cartella(t.cartellaDestinazione);
    if (!NomeOrigineAmmesso(t.baseOrigine))
        throw IoError((origine / t.baseOrigine).string(), "copia",
                      "\"" + t.baseOrigine + "\" non è un nome di lavoro valido");
    if (StessoNome(t.baseOrigine, t.baseDestinazione) && StessoFile(origine, cartella))
        throw IoError((cartella / t.baseDestinazione).string(), "salvataggio",
                      "è il nome del lavoro stesso");
    const AreaBloccata a = Prepara(cartella, t.baseDestinazione);
    const Stato& s = a.s;

    Giornale g;
    g.sposta = t.sposta;
    g.origine = origine.string();
    g.sorgente = t.baseOrigine;
    Sostituisci(a, g, [&] {
        const std::vector<FileDiLavoro> sorgenti = FileDelLavoro(t.cartellaOrigine, t.baseOrigine);
        if (sorgenti.empty())
            throw IoError((origine / t.baseOrigine).string(), "copia", "il lavoro non ha file");
        // The copies' names. Two sources that would give one name (an extension cut to its
        // length, or names differing in case only): the one that keeps its own extension wins.
        std::vector<std::pair<const FileDiLavoro*, std::string>> copie;
        for (const FileDiLavoro& f : sorgenti)
            copie.emplace_back(&f,
                               t.baseDestinazione + (t.estensione ? t.estensione(f.coda) : f.coda));
        std::stable_sort(copie.begin(), copie.end(), [&](const auto& x, const auto& y) {
            const bool propriaX =
                StessoNome(x.second.substr(t.baseDestinazione.size()), x.first->coda);
            const bool propriaY =
                StessoNome(y.second.substr(t.baseDestinazione.size()), y.first->coda);
            return propriaX && !propriaY;
        });
        std::set<std::string> presi;
        std::erase_if(copie, [&](const auto& c) {
            return !presi.insert(platform::UpperText1252(c.second)).second;
        });
        for (const FileDiLavoro& f : sorgenti)
            if (const auto impronta = platform::StampOf(f.percorso))
                g.fileOrigine.push_back({fs::path(f.percorso).filename().string(), *impronta});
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
    const AreaBloccata a = Prepara(Cartella(cartella), base);
    const Stato& s = a.s;
    Giornale g;
    return Sostituisci(a, g, [&]() -> std::optional<std::vector<std::string>> {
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
