// Lays a damaged job folder out from arbitrary bytes, with the journals the program finds at
// every start and open (a transfer's staging area, the plant command's "FUZZ.DGI", the
// element drawings' "FUZZ.DGE"), and runs their recoveries as the program does: the transfers'
// at the start, then the bills' and the drawings' at the open of the job. A recovery never
// ends in a crash or an escaping error, gives at most one message for each journal (the plant
// command's may add a notice that its ending cannot be told), never changes anything outside
// the jobs folder (whatever the journals or links name), and leaves a folder that a second
// recovery finds settled: unless it said it would try again, the second one changes nothing.
//
// Input: sections, each starting with "@@" and a header line, then the content; the line end
// before the next "@@" that starts a line ends the content and is not part of it:
//   "@@NAME"            a file NAME of the jobs folder holding the content
//   "@@NAME -> TARGET"  a symbolic link to TARGET
//   "@@NAME |"          a named pipe
//   "@@NAME /"          a folder
// NAME is a path of at most three parts inside the jobs folder ("FUZZ.DGI",
// ".salvataggio-FUZZ/nuovi/FUZZ.TVL"). In contents and link targets "$LAVORI" stands for the
// jobs folder and "$FUORI" for a folder beside it. Every file gets the same modification
// time, 1700000000 s, so a journal can name the stamps of the files it lists.
#include "model/Avvisi.h"
#include "model/CambioDisegni.h"
#include "model/DistinteImpianti.h"
#include "model/TrasferimentoLavoro.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kMomento = 1700000000;

struct Ambiente {
    std::string radice;
    std::string lavori; // the jobs folder, ending with '/'
    std::string fuori;  // beside it: nothing in it may change

    Ambiente() {
        // A memory file system keeps the runs fast: every recovery syncs what it moves.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string t = (base / "fuzz-giornali-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        radice = t + "/";
        lavori = radice + "Lavori/";
        fuori = radice + "fuori";
        fs::create_directories(fuori + "/cartella");
        for (const char* nome : {"FUZZ.TVL", "FUZZ.IMP", "FUZZ.001", "cartella/FUZZ.DGI"})
            std::ofstream(fuori + "/" + nome, std::ios::binary) << "di un altro lavoro " << nome;
        PrendiAvvisi();
    }
    ~Ambiente() {
        std::error_code ec;
        fs::remove_all(radice, ec);
    }
    static Ambiente& Stato() {
        static Ambiente a;
        return a;
    }
};

void Controlla(bool condizione) {
    if (!condizione) std::abort();
}

std::string Sostituisci(std::string testo, const Ambiente& a) {
    const std::pair<std::string_view, std::string> segni[] = {
        {"$LAVORI", a.lavori.substr(0, a.lavori.size() - 1)}, {"$FUORI", a.fuori}};
    for (const auto& [segno, valore] : segni)
        for (std::size_t da = 0; (da = testo.find(segno, da)) != std::string::npos;
             da += valore.size())
            testo.replace(da, segno.size(), valore);
    return testo;
}

// A path of at most three parts, each a plain name.
bool NomeAmmesso(std::string_view nome) {
    if (nome.empty() || nome.size() > 200) return false;
    int parti = 0;
    for (std::size_t da = 0; da <= nome.size();) {
        auto fine = nome.find('/', da);
        if (fine == std::string_view::npos) fine = nome.size();
        const std::string_view parte = nome.substr(da, fine - da);
        if (parte.empty() || parte == "." || parte == ".." || ++parti > 3) return false;
        for (const char c : parte)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\\') return false;
        da = fine + 1;
    }
    return true;
}

// Makes the folders of a name inside the jobs folder; false when something else has one of
// their names (a link above it would put the entry outside).
bool Cartelle(const std::string& lavori, std::string_view nome) {
    std::error_code ec;
    fs::path p = lavori;
    const fs::path relativo{std::string(nome)};
    for (auto it = relativo.begin(); it != relativo.end(); ++it) {
        if (std::next(it) == relativo.end()) return true;
        p /= *it;
        const fs::file_status st = fs::symlink_status(p, ec);
        if (!fs::exists(st)) {
            if (!fs::create_directory(p, ec)) return false;
        } else if (!fs::is_directory(st)) {
            return false;
        }
    }
    return true;
}

void Stampa(const std::string& percorso) {
    const timespec tempi[2] = {{kMomento, 0}, {kMomento, 0}};
    ::utimensat(AT_FDCWD, percorso.c_str(), tempi, AT_SYMLINK_NOFOLLOW);
}

void Prepara(const Ambiente& a, std::string_view ingresso) {
    std::error_code ec;
    fs::remove_all(a.lavori, ec);
    fs::create_directories(a.lavori);
    std::vector<std::string> file;
    for (std::size_t da = 0; da < ingresso.size();) {
        // The section's extent: up to the line end before the next "@@" that starts a line.
        std::size_t fine = ingresso.find("\n@@", da);
        if (fine == std::string_view::npos) fine = ingresso.size();
        const std::string_view sezione = ingresso.substr(da, fine - da);
        da = fine + 1;
        if (sezione.substr(0, 2) != "@@") continue;
        const auto a_capo = sezione.find('\n');
        std::string_view testata = sezione.substr(
            2, a_capo == std::string_view::npos ? std::string_view::npos : a_capo - 2);
        const std::string_view contenuto =
            a_capo == std::string_view::npos ? std::string_view() : sezione.substr(a_capo + 1);
        std::string_view verso;
        char tipo = 'f';
        if (const auto freccia = testata.find(" -> "); freccia != std::string_view::npos) {
            verso = testata.substr(freccia + 4);
            testata = testata.substr(0, freccia);
            tipo = 'l';
        } else if (testata.size() > 2 && (testata.substr(testata.size() - 2) == " |" ||
                                          testata.substr(testata.size() - 2) == " /")) {
            tipo = testata.back();
            testata.remove_suffix(2);
        }
        if (!NomeAmmesso(testata)) continue;
        const std::string percorso = a.lavori + std::string(testata);
        if (!Cartelle(a.lavori, testata)) continue;
        switch (tipo) {
        case 'l':
            fs::create_symlink(Sostituisci(std::string(verso), a), percorso, ec);
            break;
        case '|':
            ::mkfifo(percorso.c_str(), 0644);
            break;
        case '/':
            fs::create_directory(percorso, ec);
            break;
        default:
            if (fs::exists(fs::symlink_status(percorso, ec))) break;
            std::ofstream(percorso, std::ios::binary) << Sostituisci(std::string(contenuto), a);
            file.push_back(percorso);
        }
    }
    for (const std::string& f : file) Stampa(f);
}

// What a folder holds, its links not followed: every entry's kind and content (files) or
// target (links).
std::map<std::string, std::string> Fotografia(const std::string& cartella) {
    std::map<std::string, std::string> foto;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(cartella, ec), fine; !ec && it != fine;
         it.increment(ec)) {
        const fs::path p = it->path();
        const fs::file_status st = fs::symlink_status(p, ec);
        std::string cosa;
        if (fs::is_symlink(st)) {
            cosa = "L" + fs::read_symlink(p, ec).string();
        } else if (fs::is_regular_file(st)) {
            std::ifstream in(p, std::ios::binary);
            cosa = "F" + std::string(std::istreambuf_iterator<char>(in), {});
        } else if (fs::is_directory(st)) {
            cosa = "D";
        } else {
            cosa = "A";
        }
        foto[p.string()] = std::move(cosa);
    }
    return foto;
}

// The recoveries in the program's order; false when one said it will try again.
bool Recupera(const Ambiente& a) {
    std::vector<std::string> detti;
    for (std::string& m : RecuperaTrasferimenti(a.lavori)) detti.push_back(std::move(m));
    const std::string base = a.lavori + "FUZZ";
    const std::vector<std::string> distinte = RiprendiCambioDistinte(base, "FUZZ");
    const std::vector<std::string> avvisi = PrendiAvvisi();
    // One message about the plant command; and, when its ending could not be told, one notice
    // (which a failure to finish it may follow).
    Controlla(distinte.size() <= 1 && avvisi.size() <= 1);
    const std::vector<std::string> disegni = RiprendiCambioDisegni(base, "FUZZ");
    Controlla(disegni.size() <= 1);
    Controlla(PrendiAvvisi().empty());
    for (const auto* elenco : {&distinte, &avvisi, &disegni})
        detti.insert(detti.end(), elenco->begin(), elenco->end());
    bool sistemato = true;
    for (const std::string& m : detti) {
        Controlla(!m.empty());
        if (m.find("ritentato") != std::string::npos ||
            m.find("alla prossima apertura") != std::string::npos ||
            m.find("ora non può essere") != std::string::npos)
            sistemato = false;
    }
    return sistemato;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Ambiente& a = Ambiente::Stato();
    static const std::map<std::string, std::string> fuori = Fotografia(a.fuori);
    Prepara(a, std::string_view(reinterpret_cast<const char*>(data), size));
    const bool sistemato = Recupera(a);
    Controlla(Fotografia(a.fuori) == fuori);
    if (!sistemato) return 0;
    const auto dopo = Fotografia(a.lavori);
    Recupera(a);
    Controlla(Fotografia(a.lavori) == dopo);
    Controlla(Fotografia(a.fuori) == fuori);
    return 0;
}
