/*
 * Turns the counters of a bill into lists of article numbers with quantities, one function for
 * each group of articles. The index functions translate letters and codes into table slots, and
 * the counter methods read those slots, giving 0 for combinations that do not exist so that the
 * formulas can sum freely. Quantities are summed in 64 bits, and rows with quantity 0 stay in the
 * lists. Some numbers occur in more than one row or table, so a row's number alone does not
 * identify it.
 */
#include "materials/TabelleArticoli.h"

#include "calc/Calcolo2.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace {

// Held as a signed 64-bit value so that it compares directly with the sums, which may be negative.
constexpr std::int64_t kMassimo = std::numeric_limits<std::uint16_t>::max();

// Converts plain ASCII letters and passes other characters through, whatever the locale.
char Maiuscola(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The sum of X over the listed counts, for one type and supply direction.
std::int64_t SommaX(const ContatoriDistinta& c, char tipo, char verso,
                    std::initializer_list<int> conteggi) {
    std::int64_t s = 0;
    for (const int n : conteggi) s += c.X(tipo, n, verso);
    return s;
}

// Even and odd counts are kept apart because AccessoriCollettori assigns them different articles.
// A new outlet count must go into each list it belongs to.
constexpr std::initializer_list<int> kTutti = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::initializer_list<int> kPari = {2, 4, 6, 8, 10};
constexpr std::initializer_list<int> kDispari = {3, 5, 7, 9, 11};
constexpr std::initializer_list<int> kDaTre = {3, 4, 5, 6, 7, 8, 9, 10, 11};

// Pipe-table counters of a material at size s: [1] Raccordi2, [2] Raccordi3, [3] Raccordi4,
// [4] TubiRame.
std::int64_t Contatore(const TC_CALCOLO2& t, int materiale, int s, int quale) {
    return t.Tubo(materiale, s).Contatori[static_cast<std::size_t>(quale)];
}
// Positions in a pipe size's Contatori array, to be passed as `quale`; they must follow that
// array's order.
constexpr int kRaccordi2 = 1;
constexpr int kRaccordi3 = 2;
constexpr int kRaccordi4 = 3;
constexpr int kTubiRame = 4;

} // namespace

// Case does not matter: 'c' gives 2 and 'I' gives 8. Other characters give -1, which must be
// tested before it is used as an index.
int IndiceTipo(char tipo) {
    const char t = Maiuscola(tipo);
    return t >= 'A' && t <= 'I' ? t - 'A' : -1;
}

// The result is the last index of the manifold tables, so this order fixes their layout.
int IndiceVerso(char verso) {
    switch (Maiuscola(verso)) {
    case 'A':
        return 0;
    case 'B':
        return 1;
    case 'O':
        return 2;
    default:
        return -1;
    }
}

// The search starts at 1 because 0 is the answer for a code that is not in the table.
int IndiceEquipaggiamento(std::uint8_t codice) {
    for (int v = 1; v < static_cast<int>(CodiciEquipaggiamento.size()); ++v)
        if (CodiciEquipaggiamento[static_cast<std::size_t>(v)] == codice) return v;
    return 0;
}

bool CodiceZona(std::uint8_t codice) {
    return codice == 61 || codice == 71 || codice == 81 || codice == 91;
}

// Type G and unknown letters fall to 0.
int ClasseEquipaggiamento(char tipo) {
    switch (Maiuscola(tipo)) {
    case 'A':
    case 'C':
    case 'H':
        return 1;
    case 'B':
    case 'D':
    case 'E':
    case 'I':
        return 2;
    case 'F':
        return 3;
    default:
        return 0;
    }
}

// Adds with saturation: 65530 plus 10 is stored as 65535 and raises Limitato. The sum is formed in
// 64 bits, so the 16-bit counter cannot wrap before the test.
void ContatoriDistinta::Aggiungi(Conteggio& contatore, std::uint64_t k) {
    const std::uint64_t somma = contatore + k;
    if (somma > static_cast<std::uint64_t>(kMassimo)) {
        contatore = static_cast<Conteggio>(kMassimo);
        Limitato = true;
    } else {
        contatore = static_cast<Conteggio>(somma);
    }
}

// Narrows a computed quantity to a counter: 70000 becomes 65535 and raises Limitato, while a
// negative value becomes 0 without raising it.
ContatoriDistinta::Conteggio ContatoriDistinta::Quantita(std::int64_t q) {
    if (q > kMassimo) {
        Limitato = true;
        return static_cast<Conteggio>(kMassimo);
    }
    return q < 0 ? 0 : static_cast<Conteggio>(q);
}

// An unknown type or direction, or an outlet count outside 2 to MassimoUscite, yields 0 instead of
// reading outside the table.
std::int64_t ContatoriDistinta::X(char tipo, int n, char verso) const {
    const int t = IndiceTipo(tipo);
    const int k = IndiceVerso(verso);
    if (t < 0 || k < 0 || n < 2 || n > MassimoUscite) return 0;
    return ContaCollettori[static_cast<std::size_t>(t)][static_cast<std::size_t>(n)]
                          [static_cast<std::size_t>(k)];
}

std::int64_t ContatoriDistinta::X(char tipo, int n) const {
    return X(tipo, n, 'A') + X(tipo, n, 'B') + X(tipo, n, 'O');
}

// Only types E and F have this second table; other types yield 0. The result sums the three
// entries for that outlet count.
std::int64_t ContatoriDistinta::Y(char tipo, int n) const {
    const char t = Maiuscola(tipo);
    if ((t != 'E' && t != 'F') || n < 2 || n > MassimoUscite) return 0;
    const auto& riga =
        (t == 'E' ? ContaCollettoriE : ContaCollettoriF)[static_cast<std::size_t>(n)];
    return std::int64_t{riga[0]} + riga[1] + riga[2];
}

// Picks a class from the manifold's type, equipment code, supply direction and outlet count. Class
// 0 is a valid answer, so callers must test for -1 and not for zero.
int ClasseCassetta(char tipo, std::uint8_t codice, char verso, int n) {
    const char t = Maiuscola(tipo);
    const char k = Maiuscola(verso);
    // After this check the direction is A, B or O, which lets the branches below treat the last
    // one as the remaining case.
    if (n < 2 || IndiceVerso(k) < 0) return -1;
    const bool nessuno = codice == 0 || codice == 60 || codice == 70 || codice == 80;

    if (t == 'A' || t == 'B' || t == 'H' || t == 'I') {
        // These four types have no class for direction O, so past this line "not A" means B.
        if (k == 'O') return -1;
        const bool alto = k == 'A';
        if (nessuno) {
            if (alto) return n <= 8 ? 1 : n <= 10 ? 2 : 0;
            return n <= 6 ? 1 : n <= 8 ? 2 : 0;
        }
        // These codes reach the next class at fewer outlets: with direction A, 5 outlets give
        // class 1 without equipment and class 2 here.
        if (codice == 61 || codice == 71 || codice == 81) {
            if (alto) return n <= 4 ? 1 : n <= 8 ? 2 : 0;
            return n <= 2 ? 1 : n <= 6 ? 2 : 0;
        }
        if (codice == 90) return 0;
        // Only direction B with 9 or more outlets leaves class 0.
        if (codice == 91) return !alto && n >= 9 ? 10 : 0;
        return -1;
    }
    // For the same outlets the direction alone can change the class: with no equipment, 7 outlets
    // give 8 for A, 9 for B and 4 for O.
    if (t == 'C' || t == 'D') {
        if (nessuno) {
            if (k == 'A') return n <= 5 ? 7 : n <= 8 ? 8 : n <= 10 ? 9 : 10;
            if (k == 'B') return n <= 3 ? 7 : n <= 6 ? 8 : n <= 8 ? 9 : 10;
            return n <= 5 ? 6 : n <= 9 ? 4 : 3;
        }
        if (CodiceZona(codice)) {
            if (k != 'O') return 10;
            return n <= 5 ? 4 : 3;
        }
        if (codice == 90) {
            if (k != 'O') return 10;
            return n <= 5 ? 6 : n <= 10 ? 4 : 3;
        }
        return -1;
    }
    // Here the direction only has to be valid; it does not affect the class. Five outlets give 4
    // both without equipment and with a zone code, but 6 outlets give 4 and 3.
    if (t == 'E' || t == 'F') {
        if (nessuno || codice == 90) return n <= 4 ? 6 : n <= 7 ? 4 : 3;
        if (CodiceZona(codice)) return n <= 5 ? 4 : n <= 10 ? 3 : 5;
        return -1;
    }
    return -1;
}

// Each limit belongs to the lower article: 1750 gives 950, and anything just above it gives 951.
std::uint16_t ArticoloBypass(double portata) {
    if (portata <= 1750) return 950;
    if (portata <= 3500) return 951;
    if (portata <= 7000) return 952;
    return 953;
}

// Breaks manifolds down into the bodies they are assembled from. Each lambda holds the formulas of
// one family, and the calls below fix the order of the rows.
std::vector<VoceArticolo> CorpiCollettori(const ContatoriDistinta& contatori, bool plastica) {
    std::vector<VoceArticolo> v;
    const auto voce = [&v](int numero, std::int64_t q) {
        v.push_back({static_cast<std::uint16_t>(numero), q, {}});
    };
    // Complanar manifolds, types A and H (H: numbers + 1000 and no 44), from the counts X.
    const auto complanariAH = [&voce](const auto& X, char tipo) {
        // X is passed in because type H supplies regrouped counts, while type A reads the table
        // directly.
        const int piu = tipo == 'H' ? 1000 : 0;
        voce(40 + piu, X(2, 'A') + X(2, 'B') + X(3, 'A'));
        voce(41 + piu, X(3, 'B') + X(4, 'A') + X(4, 'B') + X(5, 'A'));
        // An 11-outlet manifold with direction B is made of two of these bodies, hence the factor
        // 2.
        voce(42 + piu, X(5, 'B') + X(6, 'A') + X(6, 'B') + X(7, 'A') + 2 * X(11, 'B'));
        voce(43 + piu, X(7, 'B') + X(8, 'A') + X(8, 'B') + X(9, 'A'));
        if (tipo == 'A') voce(44, X(9, 'B') + X(10, 'A') + X(10, 'B') + X(11, 'A'));
    };
    // Complanar manifolds, types B and I (I: numbers + 1000).
    const auto complanariBI = [&voce, &contatori](char tipo) {
        // An 11-outlet manifold with direction B again counts as two bodies of the second size.
        const auto X = [&contatori, tipo](int n, char k) { return contatori.X(tipo, n, k); };
        const int piu = tipo == 'I' ? 1000 : 0;
        voce(45 + piu,
             X(2, 'A') + X(2, 'B') + X(3, 'A') + X(3, 'B') + X(4, 'A') + X(4, 'B') + X(5, 'A'));
        voce(46 + piu, X(5, 'B') + X(6, 'A') + X(6, 'B') + X(7, 'A') + 2 * X(11, 'B'));
        voce(47 + piu, X(7, 'B') + X(8, 'A') + X(8, 'B') + X(9, 'A'));
        voce(48 + piu, X(9, 'B') + X(10, 'A') + X(10, 'B') + X(11, 'A'));
    };
    // Types C and D: modules of 2, 3 and 4 outlets, one for supply and one for return.
    const auto modulari = [&voce, &contatori](char tipo) {
        const auto X = [&contatori, tipo](int n) { return contatori.X(tipo, n); };
        const int base = tipo == 'C' ? 49 : 52;
        // The factor 2 covers supply and return. One 7-outlet manifold takes two 3-outlet and two
        // 4-outlet modules (3 + 4 on each side); one of 9 takes six 3-outlet modules (3 + 3 + 3).
        voce(base, 2 * (X(2) + X(5) + X(10)));
        voce(base + 1, 2 * (X(3) + X(5) + X(7) + X(11)) + 4 * X(6) + 6 * X(9));
        voce(base + 2, 2 * (X(4) + X(7)) + 4 * (X(8) + X(10) + X(11)));
    };
    const auto tutti = [&contatori](char tipo) {
        std::int64_t s = 0;
        for (const int n : kTutti) s += contatori.X(tipo, n);
        return s;
    };

    complanariAH([&contatori](int n, char k) { return contatori.X('A', n, k); }, 'A');
    complanariBI('B');
    modulari('C');
    modulari('D');
    {
        // Type E: a manifold with a kind-6 branch (Y) takes one module of the 1000 series in
        // place of one of its pair.
        const auto X = [&contatori](int n) { return contatori.X('E', n); };
        const auto Y = [&contatori](int n) { return contatori.Y('E', n); };
        // Plastic shifts the numbers by 3, so 55 to 57 become 58 to 60 and 1055 to 1057 become
        // 1058 to 1060.
        const int p = plastica ? 3 : 0;
        // Y must be a part of X, or the difference goes negative. One 5-outlet manifold with such
        // a branch gives one each of 55, 56, 1055 and 1056, still four modules in all.
        voce(55 + p, 2 * (X(2) + X(5) + X(10)) - (Y(2) + Y(5) + Y(10)));
        voce(56 + p, 2 * (X(3) + X(5) + X(7) + X(11)) + 4 * X(6) + 6 * X(9) -
                         (Y(3) + Y(5) + Y(7) + Y(11)) - 2 * Y(6) - 3 * Y(9));
        voce(57 + p, 2 * (X(4) + X(7)) + 4 * (X(8) + X(10) + X(11)) - (Y(4) + Y(7)) -
                         2 * (Y(8) + Y(10) + Y(11)));
        voce(1055 + p, Y(2) + Y(5) + Y(10));
        voce(1056 + p, Y(3) + Y(5) + Y(7) + Y(11) + 2 * Y(6) + 3 * Y(9));
        voce(1057 + p, Y(4) + Y(7) + 2 * (Y(8) + Y(10) + Y(11)));
        voce(65, 2 * tutti('E'));
    }
    {
        // Type F, the same way.
        const auto X = [&contatori](int n) { return contatori.X('F', n); };
        const auto Y = [&contatori](int n) { return contatori.Y('F', n); };
        const int p = plastica ? 2 : 0;
        // The first module serves 2 and 3 outlets alike. One 10-outlet manifold takes four of it
        // and two of the second; with a kind-6 branch, two and one of these move to the 1000
        // series.
        voce(61 + p, 2 * (X(2) + X(3) + X(7) + X(11)) + 4 * (X(5) + X(6) + X(10)) + 6 * X(9) -
                         (Y(2) + Y(3) + Y(7) + Y(11)) - 2 * (Y(5) + Y(6) + Y(10)) - 3 * Y(9));
        voce(62 + p, 2 * (X(4) + X(7) + X(10)) + 4 * (X(8) + X(11)) - (Y(4) + Y(7) + Y(10)) -
                         2 * (Y(8) + Y(11)));
        voce(1061 + p, Y(2) + Y(3) + Y(7) + Y(11) + 2 * (Y(5) + Y(6) + Y(10)) + 3 * Y(9));
        voce(1062 + p, Y(4) + Y(7) + Y(10) + 2 * (Y(8) + Y(11)));
        voce(66, 2 * tutti('F'));
    }
    // Type G counts nothing. Type H: a 9- to 11-outlet brass manifold is made of a 6-outlet
    // and a 4-outlet body. The regrouping belongs to this table alone: the other tables count
    // the manifolds as they are.
    complanariAH(
        [&contatori](int n, char k) {
            std::int64_t x = contatori.X('H', n, k);
            // Adding to both counts yields one body of each size: a 10-outlet manifold with
            // direction A raises 1041 and 1042 by one each. Without this it would appear nowhere,
            // since type H has no row for 44.
            if (n == 6 || n == 4)
                x += k == 'A' ? contatori.X('H', 10, 'A') + contatori.X('H', 11, 'A')
                              : contatori.X('H', 9, 'B') + contatori.X('H', 10, 'B');
            return x;
        },
        'H');
    complanariBI('I');
    return v;
}

// Lists the fittings that go with the manifolds' equipment. The text in each row names the
// equipment codes it covers.
std::vector<VoceArticolo> RaccordiEquipaggiamento(const ContatoriDistinta& c) {
    // The first index is the position IndiceEquipaggiamento returns, not the equipment code
    // itself.
    const auto E = [&c](int v, int d) {
        return std::int64_t{
            c.Equipaggiamento[static_cast<std::size_t>(v)][static_cast<std::size_t>(d)]};
    };
    // The index is not tested, so this may be called only with letters from A to I.
    const auto Z = [&c](char tipo) {
        return std::int64_t{c.ZonaTipo[static_cast<std::size_t>(IndiceTipo(tipo))]};
    };
    std::vector<VoceArticolo> v;
    for (int d = 1; d <= 3; ++d)
        v.push_back({static_cast<std::uint16_t>(13 + d),
                     2 * E(3, d) + 2 * E(4, d) + E(7, d) + E(8, d), "70,71"});
    for (int d = 1; d <= 3; ++d)
        v.push_back({static_cast<std::uint16_t>(16 + d), 2 * E(6, d) + 2 * E(5, d), "80,81"});
    // This row reads slot 0 of the second index, which the loops from 1 to 3 leave out.
    v.push_back({2601, E(7, 0), "90,91"});
    for (int d = 1; d <= 3; ++d)
        v.push_back({static_cast<std::uint16_t>(19 + d), E(7, d) + E(8, d), "90,91"});
    const std::string zona = "71,81,91";
    v.push_back({23, Z('A') + Z('H'), zona});
    v.push_back({24, Z('B') + Z('I'), zona});
    v.push_back({2200, Z('C'), zona});
    v.push_back({4001, Z('C'), zona});
    v.push_back({4003, 2 * Z('C'), zona});
    v.push_back({2201, Z('D') + Z('E'), zona});
    v.push_back({4002, Z('D') + Z('E'), zona});
    v.push_back({4004, 2 * (Z('D') + Z('E')), zona});
    v.push_back({25, Z('F'), zona});
    // Sums all slots of ZonaTipo, so this row also includes types without a row of their own
    // above.
    std::int64_t tutte = 0;
    for (const ContatoriDistinta::Conteggio z : c.ZonaTipo) tutte += z;
    v.push_back({2023, tutte, zona});
    return v;
}

std::vector<VoceArticolo> ValvoleZonaComplanari(const ContatoriDistinta& c) {
    std::vector<VoceArticolo> v;
    v.push_back({1000, 2 * std::int64_t{c.ZonaComplanare[1]}, {}});
    v.push_back({1001, 2 * std::int64_t{c.ZonaComplanare[2]}, {}});
    // The three slots become articles 1013 to 1015, two for each unit of the summed equipment.
    for (std::size_t d = 1; d <= 3; ++d) {
        const std::int64_t q = std::int64_t{c.Equipaggiamento[1][d]} + c.Equipaggiamento[2][d] +
                               c.Equipaggiamento[7][d] + c.Equipaggiamento[8][d];
        v.push_back({static_cast<std::uint16_t>(1012 + d), 2 * q, {}});
    }
    return v;
}

// Each row sums manifolds over a set of types, one direction and a set of outlet counts, then
// multiplies by the pieces each takes.
std::vector<VoceArticolo> AccessoriCollettori(const ContatoriDistinta& c) {
    const auto S = [&c](std::initializer_list<char> tipi, char verso,
                        std::initializer_list<int> conteggi) {
        std::int64_t s = 0;
        for (const char t : tipi) s += SommaX(c, t, verso, conteggi);
        return s;
    };
    std::vector<VoceArticolo> v;
    v.push_back({70, 2 * S({'A', 'H', 'C'}, 'B', kTutti), {}});
    v.push_back({71, 2 * S({'B', 'I', 'D'}, 'B', kTutti), {}});
    v.push_back({72, 2 * (S({'C', 'D', 'E', 'F'}, 'O', kTutti) + S({'E', 'F'}, 'B', kTutti)), {}});
    // For types A and H with direction A, even counts go here and odd ones to 150, so each
    // manifold is counted once between the two.
    v.push_back({80, 2 * S({'A', 'H'}, 'A', kPari), {}});
    v.push_back({81, 2 * S({'B', 'I'}, 'A', {2, 3, 4, 6, 8, 10}), {}});
    v.push_back({91,
                 2 * S({'A', 'H'}, 'B', kDispari) +
                     4 * (S({'B', 'I'}, 'B', {2}) + S({'B', 'I'}, 'A', {2})) +
                     2 * (S({'B', 'I'}, 'A', {3}) + S({'B', 'I'}, 'B', {3, 5, 7, 9, 11})),
                 {}});
    // Types C and D enter from 3 outlets up, D here and C under 150; their 2-outlet manifolds with
    // direction A add to neither.
    v.push_back({101, 2 * (S({'B', 'I'}, 'A', {5, 7, 9, 11}) + S({'D'}, 'A', kDaTre)), {}});
    v.push_back({150, 2 * (S({'A', 'H'}, 'A', kDispari) + S({'C'}, 'A', kDaTre)), {}});
    v.push_back({65, 2 * S({'C', 'D'}, 'O', kTutti), {}});
    // Types C and D count only for direction O, types E and F for all three. Articles 120 and 82
    // share this sum.
    const std::int64_t orizzontali = 2 * (S({'C', 'D'}, 'O', kTutti) + S({'E', 'F'}, 'A', kTutti) +
                                          S({'E', 'F'}, 'B', kTutti) + S({'E', 'F'}, 'O', kTutti));
    v.push_back({120, orizzontali, {}});
    v.push_back({82, orizzontali, {}});
    v.push_back({4000, S({'C'}, 'O', kTutti), {}});
    return v;
}

std::vector<VoceArticolo> CassetteIspezione(const ContatoriDistinta& c) {
    std::vector<VoceArticolo> v;
    // Article numbers are not contiguous: slots 0 to 6 become 800 to 806, and slots 7 to 9 become
    // 2500 to 2502.
    for (std::size_t i = 0; i <= 6; ++i)
        v.push_back({static_cast<std::uint16_t>(800 + i), c.Cassette[i], {}});
    for (std::size_t i = 7; i <= 9; ++i)
        v.push_back({static_cast<std::uint16_t>(2500 + i - 7), c.Cassette[i], {}});
    return v;
}

std::vector<VoceArticolo> ValvoleDerivazioni(const ContatoriDistinta& c, bool mezzoPollice) {
    const auto V = [&c](int k) { return std::int64_t{c.Valvole[static_cast<std::size_t>(k)]}; };
    // The half-inch variant is the next number up, as in 26 and 27; the pair 35 and 37 further
    // down is two apart and is chosen separately.
    const int lato = mezzoPollice ? 1 : 0;
    std::vector<VoceArticolo> v;
    v.push_back({static_cast<std::uint16_t>(26 + lato), V(1), "1"});
    v.push_back({static_cast<std::uint16_t>(28 + lato), V(2), "2"});
    v.push_back({2028, V(2), "2"});
    v.push_back({static_cast<std::uint16_t>(30 + lato), V(3), "3"});
    v.push_back({2030, V(3), "3"});
    // Valvole[5] is added to Valvole[4] here and for 2032, but not in the sum for 35 or 37.
    v.push_back({32, V(4) + V(5), "4"});
    v.push_back({320, c.Valvole34, "40,50"});
    v.push_back({2032, V(4) + V(5), "4"});
    v.push_back(
        {static_cast<std::uint16_t>(mezzoPollice ? 37 : 35), V(1) + V(2) + V(3) + V(4), "1..4"});
    v.push_back({39, 2 * V(6), "6"});

    // The second index picks the variant: 0 feeds 2102, 2111 and 2121, and 1 feeds 2103, 2113 and
    // 2123.
    const auto A = [&c](int k, int grande) {
        return std::int64_t{
            c.ValvoleAnello[static_cast<std::size_t>(k)][static_cast<std::size_t>(grande)]};
    };
    v.push_back({2102, A(7, 0), "7"});
    v.push_back({2111, A(8, 0), "8"});
    v.push_back({2121, A(9, 0), "9"});
    v.push_back({2103, A(7, 1), "7"});
    v.push_back({2113, A(8, 1), "8"});
    v.push_back({2123, A(9, 1), "9"});
    // Article 2028 already has a row for kind 2. The rows are not merged, so its full quantity is
    // the sum of both.
    v.push_back({2028, A(9, 0) + A(9, 1), "9"});
    v.push_back({2300, c.AnelliCD, "9"});
    return v;
}

// Chooses the fittings by pipe material, two for each counted connection. An unknown material
// gives an empty list, as does an unknown fitting system for copper.
std::vector<VoceArticolo> RaccordiCorpi(const TC_CALCOLO2& t, char materiale,
                                        std::uint8_t raccordiRame) {
    std::vector<VoceArticolo> v;
    const auto voce = [&v](int numero, std::int64_t q) {
        v.push_back({static_cast<std::uint16_t>(numero), q, {}});
    };
    switch (Maiuscola(materiale)) {
    case 'R': {
        const auto N2 = [&t](int s) { return Contatore(t, TC_CALCOLO2::Rame, s, kRaccordi2); };
        const auto N4 = [&t](int s) { return Contatore(t, TC_CALCOLO2::Rame, s, kRaccordi4); };
        // Numbers of the sizes 2, 3, 4, 5 and 6 by fitting system.
        std::array<int, 5> numeri{};
        switch (raccordiRame) {
        case 1: // "a compressione metallica"
            numeri = {204, 205, 202, 203, 206};
            break;
        case 0:
            numeri = {604, 605, 602, 603, 608};
            break;
        case 2:
            numeri = {6040, 6050, 6020, 6030, 6080};
            break;
        default:
            return v;
        }
        for (int s = 2; s <= 5; ++s) voce(numeri[static_cast<std::size_t>(s - 2)], 2 * N2(s));
        // Size 6 also takes the kRaccordi4 counter under the same article, which is why it stays
        // outside the loop.
        voce(numeri[4], 2 * (N2(6) + N4(6)));
        voce(501, 2 * N2(6));
        break;
    }
    case 'P': {
        const auto N = [&t](int s, int quale) {
            return Contatore(t, TC_CALCOLO2::Polietilene, s, quale);
        };
        voce(700, 2 * N(1, kRaccordi2));
        voce(701, 2 * N(2, kRaccordi2));
        voce(702, 2 * N(3, kRaccordi4));
        voce(703, 2 * N(1, kRaccordi3));
        voce(704, 2 * N(2, kRaccordi3));
        voce(705, 2 * N(3, kRaccordi3));
        voce(706, 2 * N(4, kRaccordi3));
        break;
    }
    case 'M': {
        const auto N = [&t](int s, int quale) {
            return Contatore(t, TC_CALCOLO2::Multistrato, s, quale);
        };
        voce(900, 2 * N(1, kRaccordi2));
        voce(901, 2 * N(2, kRaccordi2));
        // Numbers do not follow the sizes here: 904 belongs to size 2 and 903 to size 3.
        voce(904, 2 * N(2, kRaccordi3));
        voce(903, 2 * N(3, kRaccordi3));
        voce(906, 2 * N(4, kRaccordi3));
        break;
    }
    default:
        break;
    }
    return v;
}

// Without rings, sizes 2 to 8 map to articles 1030 to 1036, two for each pipe. With rings, sizes 3
// to 6 are listed, one of each article for each pipe.
std::vector<VoceArticolo> RaccordiCollettori(const TC_CALCOLO2& t, bool anelli) {
    const auto TR = [&t](int s) { return Contatore(t, TC_CALCOLO2::Rame, s, kTubiRame); };
    std::vector<VoceArticolo> v;
    const auto voce = [&v](int numero, std::int64_t q) {
        v.push_back({static_cast<std::uint16_t>(numero), q, {}});
    };
    if (!anelli) {
        for (int s = 2; s <= 8; ++s) voce(1028 + s, 2 * TR(s));
        return v;
    }
    voce(2400, TR(3));
    voce(2700, TR(3));
    voce(2401, TR(4));
    voce(2701, TR(4));
    voce(2402, TR(5));
    voce(2702, TR(5));
    // The same article as size 6 without rings (1028 + 6), but counted once instead of twice.
    voce(1034, TR(6));
    // As the table has it: the 2403 and 2703 fittings are taken with the size-5 pipes too.
    voce(2403, TR(5));
    voce(2703, TR(5));
    return v;
}
