/*
 * Turns the text of the rule file into two ordered rule lists and finds the first rule that fits a
 * room. LeggiTestoCopione splits the text into lines and hands those of a section to
 * LeggiRegolaAssegnamento or LeggiRegolaSdoppia, which clean the fields, read the common start
 * with Testa and then their own last fields. A line that fails becomes a message in Errori and the
 * reading goes on. Both CercaRegola overloads run the same template search, so list order decides
 * between rules that fit the same room.
 */
#include "model/Copione.h"

#include "model/Stringhe.h"
#include "platform/Numbers.h"

#include <cmath>

namespace {

constexpr const char* kAssegnamenti = "[Assegnamenti]";
constexpr const char* kSdoppia = "[Sdoppia]";

// Blanks and control characters off both ends, then the quotes of a quoted field, whose
// doubled quotes stand for one.
std::string Pulisci(std::string_view campo) {
    std::string c = TrimCtrlSinistra(TrimCtrlDestra(campo));
    if (c.size() >= 2 && c.front() == '"' && c.back() == '"') {
        std::string dentro;
        for (std::size_t i = 1; i + 1 < c.size(); ++i) {
            // The first quote of a pair is kept and the second skipped: "a""b" gives a"b. The i +
            // 2 bound keeps the closing quote from counting as half of a pair.
            dentro += c[i];
            if (c[i] == '"' && i + 2 < c.size() && c[i + 1] == '"') ++i;
        }
        c = TrimCtrlSinistra(TrimCtrlDestra(dentro));
    }
    return c;
}

// The fields of a rule line, or none when it has fewer than n.
bool Campi(std::string_view riga, std::size_t n, std::vector<std::string>& campi,
           std::string& errore) {
    std::vector<std::string> grezzi;
    SeparaCampi(riga, ",", U'"', grezzi, true);
    // Testa and the two rule readers index the fields without a check of their own, so this count
    // has to come first; fields beyond n are accepted and not used.
    if (grezzi.size() < n) {
        errore = "la regola ha " + std::to_string(grezzi.size()) +
                 (grezzi.size() == 1 ? " campo" : " campi") + ", ne servono " + std::to_string(n);
        return false;
    }
    campi.clear();
    for (const std::string& g : grezzi) campi.push_back(Pulisci(g));
    return true;
}

bool Reale(const std::string& testo, const char* nome, double& valore, std::string& errore) {
    if (testo.empty()) {
        valore = 0.0;
        return true;
    }
    const std::optional<double> v = platform::ParseReal(testo);
    // A NaN threshold would make the comparison in Cerca false whatever the room's power, so
    // values that are not finite are refused here.
    if (!v || !std::isfinite(*v)) {
        errore = std::string(nome) + " \"" + testo + "\" non è un numero";
        return false;
    }
    valore = *v;
    return true;
}

// The three texts and the threshold that both kinds of rule begin with.
template <typename Regola>
bool Testa(const std::vector<std::string>& campi, Regola& r, std::string& errore) {
    r.CodiceZona = StrSinistra(campi[0], 4);
    r.NomeZona = StrSinistra(campi[1], 50);
    r.NomeAmbiente = StrSinistra(campi[2], 50);
    return Reale(campi[3], "la soglia", r.Soglia, errore);
}

template <typename Regola>
const Regola* Cerca(const std::vector<Regola>& regole, std::string_view codiceZona,
                    std::string_view nomeZona, std::string_view nomeAmbiente, double potenza) {
    const auto testo = [](const std::string& regola, std::string_view valore) {
        return regola.empty() || regola == valore;
    };
    for (const Regola& r : regole) {
        // Without this test a blank rule would fit each room and hide the rules after it.
        if (r.CodiceZona.empty() && r.NomeZona.empty() && r.NomeAmbiente.empty() && r.Soglia == 0.0)
            continue;
        // The threshold is exclusive: 1500 does not fit a room of 1500 W but fits one of 1500.5 W.
        // The pointer returned refers into the caller's vector and holds only while that vector is
        // unchanged.
        if (testo(r.CodiceZona, codiceZona) && testo(r.NomeZona, nomeZona) &&
            testo(r.NomeAmbiente, nomeAmbiente) && (r.Soglia == 0.0 || r.Soglia < potenza))
            return &r;
    }
    return nullptr;
}

} // namespace

std::optional<RegolaAssegnamento> LeggiRegolaAssegnamento(std::string_view riga,
                                                          std::string& errore) {
    std::vector<std::string> campi;
    RegolaAssegnamento r;
    if (!Campi(riga, 6, campi, errore) || !Testa(campi, r, errore)) return std::nullopt;
    r.CodiceCorpo = StrSinistra(campi[4], 4);
    if (!campi[5].empty()) {
        const std::optional<std::int64_t> v = platform::ParseInteger(campi[5]);
        if (!v) {
            errore = "il valore \"" + campi[5] + "\" non è un numero intero";
            return std::nullopt;
        }
        // The cast to unsigned makes the low byte well defined for negative numbers too: 300 gives
        // 44 and -1 gives 255.
        r.Valore = static_cast<std::uint8_t>(static_cast<std::uint64_t>(*v) & 0xFF);
    }
    return r;
}

std::optional<RegolaSdoppia> LeggiRegolaSdoppia(std::string_view riga, std::string& errore) {
    std::vector<std::string> campi;
    RegolaSdoppia r;
    if (!Campi(riga, 5, campi, errore) || !Testa(campi, r, errore)) return std::nullopt;
    const std::optional<double> p = platform::ParseReal(campi[4]);
    // Written as a negated range so that NaN, which fails both comparisons, is refused along with
    // 0 and 100 themselves.
    if (!p || !(*p > 0.0 && *p < 100.0)) {
        errore = "la percentuale \"" + campi[4] + "\" non è un numero tra 0 e 100";
        return std::nullopt;
    }
    r.Percentuale = *p;
    return r;
}

Copione LeggiTestoCopione(std::string_view testo) {
    std::vector<std::string> righe;
    for (std::size_t inizio = 0; inizio <= testo.size();) {
        std::size_t fine = testo.find('\n', inizio);
        if (fine == std::string_view::npos) fine = testo.size();
        std::string_view r = testo.substr(inizio, fine - inizio);
        if (!r.empty() && r.back() == '\r') r.remove_suffix(1);
        righe.emplace_back(r);
        inizio = fine + 1;
    }
    // A final line break does not open one more line.
    if (!righe.empty() && righe.back().empty() && !testo.empty() && testo.back() == '\n')
        righe.pop_back();

    Copione c;
    // Shared by both section reads: the second search starts where the first stopped, so the
    // headings must stand in the order of the calls below, and a missing first heading leaves no
    // lines for the second.
    std::size_t i = 0;
    // Finds the section from line i on and reads its rules up to the first empty line.
    const auto sezione = [&](const char* intestazione, auto leggi) {
        while (i < righe.size() && righe[i] != intestazione) ++i;
        if (i >= righe.size()) return;
        // The column header is skipped unread; when the heading is the last line, i passes the end
        // and the loop does not run.
        i += 2; // the section line and the column header after it
        for (; i < righe.size(); ++i) {
            if (TrimCtrlSinistra(righe[i]).empty()) {
                ++i;
                return;
            }
            std::string errore;
            if (!leggi(righe[i], errore))
                c.Errori.push_back("riga " + std::to_string(i + 1) + ": " + errore);
        }
    };
    sezione(kAssegnamenti, [&](const std::string& riga, std::string& errore) {
        auto r = LeggiRegolaAssegnamento(riga, errore);
        if (r) c.Assegnamenti.push_back(std::move(*r));
        return r.has_value();
    });
    sezione(kSdoppia, [&](const std::string& riga, std::string& errore) {
        auto r = LeggiRegolaSdoppia(riga, errore);
        if (r) c.Sdoppia.push_back(std::move(*r));
        return r.has_value();
    });
    return c;
}

const RegolaAssegnamento* CercaRegola(const std::vector<RegolaAssegnamento>& regole,
                                      std::string_view codiceZona, std::string_view nomeZona,
                                      std::string_view nomeAmbiente, double potenza) {
    return Cerca(regole, codiceZona, nomeZona, nomeAmbiente, potenza);
}

const RegolaSdoppia* CercaRegola(const std::vector<RegolaSdoppia>& regole,
                                 std::string_view codiceZona, std::string_view nomeZona,
                                 std::string_view nomeAmbiente, double potenza) {
    return Cerca(regole, codiceZona, nomeZona, nomeAmbiente, potenza);
}
