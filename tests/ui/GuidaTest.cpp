// The help pages the build lays out in the utilities directory: every help context that the
// program's code opens has its page, every link and picture of every page resolves, the help
// window shows the pictures and follows the links, and the calculation-error page lists every
// code the calculation can leave.

#include "support_qt/Failures.h"

#include "calc/Calcolo2.h"
#include "calc/CentraleTermica.h"
#include "calc/DimensionaAnello.h"
#include "calc/DimensionaDerivazione.h"
#include "calc/DimensionaDerivazioneCircuito.h"
#include "calc/ErroriCalcolo.h"
#include "platform/Messaggi.h"
#include "platform/qt/QtHelp.h"

#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSorgenti = TALVO_SOURCE_DIR;
const fs::path kCartellaUtil = fs::path(TALVO_WORKTREE_DIR) / "Util";
const fs::path kGuida = kCartellaUtil / "help";

std::string Leggi(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream testo;
    testo << in.rdbuf();
    return testo.str();
}

// The value of a constant NAME defined in text as "NAME = <number>;" or "NAME{<number>}".
std::optional<int> CercaCostante(const std::string& testo, const std::string& nome) {
    const std::regex definizione("\\b" + nome + "\\s*(?:=\\s*|\\{\\s*)(\\d+)\\s*[;}]");
    std::smatch m;
    if (std::regex_search(testo, m, definizione)) return std::stoi(m[1]);
    return std::nullopt;
}

// Where a help context passed by name is defined: the file itself, the files of the same name
// beside it (header and source), then the project headers it includes.
std::optional<int> RisolviContesto(const fs::path& file, const std::string& testo,
                                   const std::string& nome) {
    if (auto v = CercaCostante(testo, nome)) return v;
    for (const char* estensione : {".h", ".cpp"}) {
        fs::path accanto = file;
        accanto.replace_extension(estensione);
        if (accanto != file && fs::exists(accanto))
            if (auto v = CercaCostante(Leggi(accanto), nome)) return v;
    }
    static const std::regex inclusione("#include\\s+\"([^\"]+)\"");
    for (std::sregex_iterator i(testo.begin(), testo.end(), inclusione), fine; i != fine; ++i) {
        const fs::path incluso = kSorgenti / (*i)[1].str();
        if (fs::exists(incluso))
            if (auto v = CercaCostante(Leggi(incluso), nome)) return v;
    }
    return std::nullopt;
}

// Every context the program's code opens, through ShowHelp (its first argument) or the F1 key
// of a window (TastoAiuto, its last), with the place that opens it. A call whose context this
// scan cannot read fails the test, so a new way of opening help is noticed.
std::map<int, std::string> ContestiNelCodice() {
    std::map<int, std::string> contesti;
    const std::regex chiamate[] = {std::regex("\\bShowHelp\\s*\\(\\s*([^(),]*?)\\s*[,)]"),
                                   std::regex("\\bTastoAiuto\\s*\\([^(),]*,\\s*([^(),]*?)\\s*\\)")};
    for (const char* cartella :
         {"app", "calc", "drawing", "materials", "model", "plan", "platform", "reports", "ui"}) {
        for (const auto& voce : fs::recursive_directory_iterator(kSorgenti / cartella)) {
            const fs::path& file = voce.path();
            if (file.extension() != ".cpp" && file.extension() != ".h") continue;
            const std::string testo = Leggi(file);
            for (const std::regex& chiamata : chiamate) {
                for (std::sregex_iterator i(testo.begin(), testo.end(), chiamata), fine; i != fine;
                     ++i) {
                    const std::string argomento = (*i)[1];
                    // The services' own declarations and definitions.
                    if (std::regex_match(argomento, std::regex("(int\\s+)?(context|contesto)")))
                        continue;
                    const std::string dove = fs::relative(file, kSorgenti).string();
                    if (std::regex_match(argomento, std::regex("\\d+"))) {
                        contesti.emplace(std::stoi(argomento), dove);
                        continue;
                    }
                    const std::string nome =
                        std::regex_replace(argomento, std::regex("^.*::"), std::string());
                    const auto valore = RisolviContesto(file, testo, nome);
                    EXPECT_TRUE(valore.has_value())
                        << dove << ": help context " << argomento << " that this test cannot read";
                    if (valore) contesti.emplace(*valore, dove);
                }
            }
        }
    }
    return contesti;
}

struct Pagina {
    fs::path file;
    std::string testo;
};

std::vector<Pagina> PagineGuida() {
    std::vector<Pagina> pagine;
    for (const auto& voce : fs::directory_iterator(kGuida))
        if (voce.path().extension() == ".html") pagine.push_back({voce.path(), Leggi(voce.path())});
    return pagine;
}

// The values of one attribute (href, src) in a page.
std::vector<std::string> Attributi(const std::string& testo, const std::string& attributo) {
    std::vector<std::string> valori;
    const std::regex re("\\b" + attributo + "\\s*=\\s*\"([^\"]*)\"");
    for (std::sregex_iterator i(testo.begin(), testo.end(), re), fine; i != fine; ++i)
        valori.push_back((*i)[1]);
    return valori;
}

// Text as it stands in a page's HTML.
std::string InHtml(std::string testo) {
    std::string html;
    for (char c : testo) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        default:
            html += c;
        }
    }
    return html;
}

// The anchors a page offers (name= and id=).
std::set<std::string> Ancore(const std::string& testo) {
    std::set<std::string> ancore;
    for (const char* attributo : {"name", "id"})
        for (const std::string& a : Attributi(testo, attributo)) ancore.insert(a);
    return ancore;
}

} // namespace

TEST(Guida, EveryHelpContextOfTheCodeHasItsPageInTheWorkingTreeAndInData) {
    const auto contesti = ContestiNelCodice();
    // The scan finds the frame's, the working window's, the dialogs' (their buttons' and their
    // F1's) and the plan editor's.
    for (int atteso : {1, 10, 100, 104, 110, 205, 206, 500, 528})
        EXPECT_TRUE(contesti.count(atteso)) << "context " << atteso << " not found in the code";
    for (const auto& [contesto, dove] : contesti) {
        const std::string nome = std::to_string(contesto) + ".html";
        EXPECT_TRUE(fs::exists(kGuida / nome)) << nome << " (opened by " << dove << ")";
        EXPECT_TRUE(fs::exists(kSorgenti / "data/Util/help" / nome)) << nome << " not in data/";
    }
}

TEST(Guida, EveryLinkPictureAndAnchorOfEveryPageResolves) {
    const auto pagine = PagineGuida();
    ASSERT_GT(pagine.size(), 20u);
    std::map<fs::path, std::set<std::string>> ancore;
    for (const Pagina& p : pagine) ancore[fs::weakly_canonical(p.file)] = Ancore(p.testo);

    for (const Pagina& p : pagine) {
        SCOPED_TRACE(p.file.filename().string());
        std::vector<std::string> riferimenti = Attributi(p.testo, "href");
        for (const std::string& s : Attributi(p.testo, "src")) riferimenti.push_back(s);
        for (const std::string& r : riferimenti) {
            // Offline pages: nothing outside the working tree.
            EXPECT_EQ(r.find("://"), std::string::npos) << r;
            const auto cancelletto = r.find('#');
            const std::string percorso = r.substr(0, cancelletto);
            const fs::path bersaglio =
                percorso.empty() ? p.file : fs::weakly_canonical(p.file.parent_path() / percorso);
            if (!fs::exists(bersaglio)) {
                ADD_FAILURE() << r << " does not exist";
                continue;
            }
            if (cancelletto != std::string::npos) {
                const std::string ancora = r.substr(cancelletto + 1);
                EXPECT_TRUE(ancore[fs::weakly_canonical(bersaglio)].count(ancora)) << r;
            }
        }
    }
}

TEST(Guida, TheContentsPageLinksEveryOtherPage) {
    const std::string sommario = Leggi(kGuida / "1.html");
    std::set<std::string> collegate;
    for (const std::string& r : Attributi(sommario, "href"))
        collegate.insert(r.substr(0, r.find('#')));
    for (const Pagina& p : PagineGuida()) {
        const std::string nome = p.file.filename().string();
        if (nome != "1.html") EXPECT_TRUE(collegate.count(nome)) << nome;
    }
}

TEST(Guida, TheCalculationErrorPageExplainsEveryCodeTheCalculationLeaves) {
    // The numbers the error panel shows: those of the message table, and the codes that have
    // no message and are shown as they are.
    std::set<int> mostrati;
    for (const VoceErroreCalcolo& v : TabellaErroriCalcolo()) mostrati.insert(v.Mostrato);
    for (int codice :
         {int{ErroreDiametroNullo}, int{ErroreTuboDerivazione},
          int{TC_CALCOLO2::ErroreTuboInsufficiente},
          int{DimensionaDerivazione::ErroreValvolaFanCoil},
          int{DimensionaDerivazione::ErroreValvolaRadiatore}, int{DimensionaAnello::ErroreFanCoil},
          int{DimensionaAnello::ErroreValvola}, int{ErroreValvolaSicurezzaTaratura},
          int{ErroreValvolaSicurezzaModello}, int{DimensionaAnello::ErroreAnelloIncompleto},
          int{ErroreTroppiElementi}, int{DimensionaDerivazione::ErroreTemperaturaMedia}})
        mostrati.insert(codice);

    const std::string pagina = Leggi(kGuida / "100.html");
    const std::set<std::string> ancore = Ancore(pagina);
    for (int n : mostrati)
        EXPECT_TRUE(ancore.count("e" + std::to_string(n))) << "code " << n << " not on page 100";
    // The message of each code, as the status bar shows it, is on the page too.
    for (const VoceErroreCalcolo& v : TabellaErroriCalcolo()) {
        const std::string messaggio = InHtml(
            std::regex_replace(std::string(v.Messaggio), std::regex("^\\s+|\\s+$"), std::string()));
        EXPECT_NE(pagina.find(messaggio), std::string::npos) << v.Mostrato << ": " << messaggio;
    }
}

TEST(Guida, TheHelpWindowShowsEveryPageWithItsPicturesAndFollowsItsLinks) {
    platform::ScriptedMessages messages(FailTest);
    platform::qt::QtHelp help(kCartellaUtil.string() + "/");
    for (const Pagina& p : PagineGuida()) {
        const std::string nome = p.file.stem().string();
        if (!std::regex_match(nome, std::regex("\\d+"))) continue;
        SCOPED_TRACE(nome);
        help.ShowTopic(std::stoi(nome));
        QTextBrowser* browser = help.Browser();
        ASSERT_NE(browser, nullptr);
        const QUrl pagina = browser->source();
        EXPECT_TRUE(pagina.toLocalFile().endsWith(QString::fromStdString(nome) + ".html"));
        EXPECT_FALSE(browser->toPlainText().trimmed().isEmpty());
        // The document's title is the page's.
        EXPECT_FALSE(browser->documentTitle().isEmpty());

        for (const std::string& src : Attributi(p.testo, "src")) {
            const QVariant risorsa = browser->loadResource(QTextDocument::ImageResource,
                                                           QUrl(QString::fromStdString(src)));
            QImage immagine = risorsa.value<QImage>();
            if (immagine.isNull()) immagine = QImage::fromData(risorsa.toByteArray());
            EXPECT_FALSE(immagine.isNull()) << src;
        }
        for (const std::string& css : Attributi(p.testo, "href")) {
            if (css.size() < 4 || css.substr(css.size() - 4) != ".css") continue;
            EXPECT_FALSE(browser
                             ->loadResource(QTextDocument::StyleSheetResource,
                                            QUrl(QString::fromStdString(css)))
                             .toByteArray()
                             .isEmpty())
                << css;
        }
        for (const std::string& href : Attributi(p.testo, "href")) {
            if (href.size() >= 4 && href.substr(href.size() - 4) == ".css") continue;
            // What a click on the link does.
            const QUrl bersaglio = pagina.resolved(QUrl(QString::fromStdString(href)));
            browser->setSource(bersaglio);
            EXPECT_EQ(browser->source(), bersaglio) << href;
            EXPECT_FALSE(browser->toPlainText().trimmed().isEmpty()) << href;
            browser->setSource(pagina);
        }
    }
    EXPECT_TRUE(messages.Shown().empty());
}
