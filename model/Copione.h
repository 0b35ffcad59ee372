#pragma once
// The emitter rules of the rule file "Copione.txt": they give the rooms of a job imported from
// the sibling program an emitter and a valve value, and split a large room over two branches.
//
// The file holds Windows-1252 lines. A line reading exactly "[Assegnamenti]" opens the
// assignment rules: the line after it is the column header, then one rule per line up to the
// first empty (or blank) line. "[Sdoppia]", further down, opens the split rules the same way.
// A rule line holds comma-separated fields, each of which may be quoted with '"'; fields are
// unquoted and trimmed. Assignment: zone code, zone name, room name, power threshold (W),
// emitter code, value. Split: zone code, zone name, room name, threshold, percentage.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rule file's name, in the utilities directory.
inline constexpr const char* NomeFileCopione = "Copione.txt";

struct RegolaAssegnamento {
    std::string CodiceZona;   // up to 4 characters; empty: any zone code
    std::string NomeZona;     // up to 50; empty: any zone name
    std::string NomeAmbiente; // up to 50; empty: any room name
    double Soglia = 0.0;      // the rule applies above this power (W); 0: at any power
    std::string CodiceCorpo;  // up to 4
    std::uint8_t Valore = 0;  // the branch's valve value: the low byte of the integer read
};

struct RegolaSdoppia {
    std::string CodiceZona;
    std::string NomeZona;
    std::string NomeAmbiente;
    double Soglia = 0.0;
    double Percentuale = 0.0; // of the room's power, given to the first of the two branches
};

// One rule line. An empty threshold or value counts as 0. A line with fewer fields than its
// rule needs, a threshold that is not a number, a value that is not an integer or a
// percentage not strictly between 0 and 100 gives nullopt and the reason, in Italian.
std::optional<RegolaAssegnamento> LeggiRegolaAssegnamento(std::string_view riga,
                                                          std::string& errore);
std::optional<RegolaSdoppia> LeggiRegolaSdoppia(std::string_view riga, std::string& errore);

// The rules of a rule file, and the malformed lines as "riga N: reason" in file order.
struct Copione {
    std::vector<RegolaAssegnamento> Assegnamenti;
    std::vector<RegolaSdoppia> Sdoppia;
    std::vector<std::string> Errori;
};

// The rules in the text of a rule file, already in UTF-8.
Copione LeggiTestoCopione(std::string_view testo);

// The first rule, in list order, that applies to a room: each of the rule's three texts is
// empty or equal (case-sensitive) to the zone code, zone name and room name, and its
// threshold is 0 or below the room's power. A rule whose texts are all empty and whose
// threshold is 0 never applies. nullptr when no rule applies.
const RegolaAssegnamento* CercaRegola(const std::vector<RegolaAssegnamento>& regole,
                                      std::string_view codiceZona, std::string_view nomeZona,
                                      std::string_view nomeAmbiente, double potenza);
const RegolaSdoppia* CercaRegola(const std::vector<RegolaSdoppia>& regole,
                                 std::string_view codiceZona, std::string_view nomeZona,
                                 std::string_view nomeAmbiente, double potenza);
