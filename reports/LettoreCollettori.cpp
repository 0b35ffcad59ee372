/*
 * Turns the text lines of the work file back into print records, taking them strictly in sequence
 * through one cursor that Riga advances. Each block starts with the shared head, whose last line
 * gives the count that drives the branch or ring loops, and the bill rows follow if asked for. The
 * cursor is never realigned, so the caller must ask for the same block kind and the same materials
 * choice as the writer used, or later fields come from the wrong lines. A short file or a bad
 * count throws IoError, while an unreadable number in a value line becomes 0.
 */
#include "reports/LettoreCollettori.h"

#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <cmath>
#include <cstdlib>

namespace {

// Both decimal signs are accepted: "12,5" and "12.5" give 12.5. Text after the number is ignored,
// and empty, non-numeric or infinite input gives 0. The text must carry no thousands separator,
// since "1.234,5" would be read as 1.234.
double Numero(const std::string& s) {
    std::string t = s;
    for (char& c : t)
        if (c == ',') c = '.';
    char* fine = nullptr;
    const double x = std::strtod(t.c_str(), &fine);
    return fine == t.c_str() || !std::isfinite(x) ? 0.0 : x;
}

// The first n items of a value line, split at blanks (missing ones empty); resto is what
// follows the blank after the last of them, blanks included.
std::vector<std::string> Voci(const std::string& riga, std::size_t n, std::string& resto) {
    std::vector<std::string> voci;
    std::size_t i = 0;
    while (voci.size() < n) {
        while (i < riga.size() && riga[i] == ' ') ++i;
        if (i >= riga.size()) break;
        const std::size_t inizio = i;
        while (i < riga.size() && riga[i] != ' ') ++i;
        voci.push_back(riga.substr(inizio, i - inizio));
    }
    // Padding with empty texts lets the callers index every item without checking the count;
    // Numero then turns the missing ones into 0.
    voci.resize(n);
    resto = i < riga.size() ? riga.substr(i + 1) : std::string();
    return voci;
}

// The value line of a standard branch; the presetting label is what follows the tenth item.
void Valori(const std::string& riga, DerivazioneStampa& d) {
    const std::vector<std::string> voci = Voci(riga, 10, d.Taratura);
    d.Temperatura = Numero(voci[0]);
    d.Potenza = Numero(voci[1]);
    d.Lunghezza = Numero(voci[2]);
    d.CodiceCorpo = voci[3];
    d.Valvola = platform::TruncTo<int>(Numero(voci[4]));
    d.Portata = Numero(voci[5]);
    d.Diametro = Numero(voci[6]);
    d.PotenzaNominale = Numero(voci[7]);
    d.Terzo = Numero(voci[8]);
    d.LunghezzaCorpo = Numero(voci[9]);
}

} // namespace

LettoreCollettori::LettoreCollettori(const std::string& percorso) : origine_(percorso) {
    const std::vector<std::uint8_t> dati = platform::ReadWholeFile(percorso);
    const std::string testo = platform::Utf8From1252(
        std::string_view(reinterpret_cast<const char*>(dati.data()), dati.size()));
    std::size_t inizio = 0;
    while (inizio < testo.size()) {
        // Empty lines are kept because fields are known only by their position: "a", an empty line
        // and "b" give three entries. A last line without CR LF is kept too, and a final CR LF
        // adds no extra entry.
        std::size_t fine = testo.find("\r\n", inizio);
        if (fine == std::string::npos) fine = testo.size();
        righe_.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + 2;
    }
}

LettoreCollettori::LettoreCollettori(std::vector<std::string> righe, std::string origine)
    : righe_(std::move(righe)), origine_(std::move(origine)) {}

// Every call consumes a line, so the order of the calls in the readers is the file format itself.
// The reference stays valid because righe_ is not changed after construction.
const std::string& LettoreCollettori::Riga() {
    if (pos_ >= righe_.size())
        throw platform::IoError(origine_, "lettura",
                                "il file di lavoro della stampa collettori è incompleto");
    return righe_[pos_++];
}

// Accepts 0 to 255, where 0 simply means that the loops do not run. The text cosa serves only to
// name the count in the error message.
int LettoreCollettori::Conteggio(const std::string& cosa) {
    const std::string conteggio = TrimSpazi(Riga());
    char* fine = nullptr;
    const long n = std::strtol(conteggio.c_str(), &fine, 10);
    if (fine == conteggio.c_str() || n < 0 || n > 255)
        throw platform::IoError(origine_, "lettura",
                                "numero di " + cosa + " non valido: \"" + conteggio + "\"");
    return static_cast<int>(n);
}

// Eight unit lines, sixteen single fields and the count make up the 25 lines of the head. Adding
// or moving a read here shifts everything after it.
int LettoreCollettori::LeggiTestata(BloccoCollettore& b, const std::string& cosa) {
    for (std::string& u : b.Unita) u = StrSinistra(Riga(), 7);
    b.Impianto = Riga();
    b.Nodo = Riga();
    b.Valvola = Riga();
    b.Leq = Riga();
    b.Materiale = Riga();
    b.Diametro = Riga();
    b.Perdita = Riga();
    const std::string tipo = Riga();
    b.Tipo = tipo.empty() ? ' ' : tipo[0];
    const std::string verso = Riga();
    b.Verso = verso.empty() ? ' ' : verso[0];
    b.Numero = Riga();
    b.CodiceDescrizione = Riga();
    b.DescrizioneTipo = Riga();
    b.DescrizioneVerso = Riga();
    b.Dpi = Riga();
    b.Portata = Riga();
    b.Potenza = Riga();
    // The writer puts the code of a stopped calculation in place of the flow.
    if (b.Portata.size() > 1 && b.Portata[0] == 'E' &&
        b.Portata.find_first_not_of("0123456789", 1) == std::string::npos) {
        // The code is saved before the fields are cleared, since it sits in Portata itself. All
        // the lines have been consumed by now, so a stopped manifold such as "E12" keeps the
        // cursor in step.
        b.Errore = b.Portata;
        for (std::string* s : {&b.Portata, &b.Potenza, &b.Diametro, &b.Perdita}) s->clear();
    }
    return Conteggio(cosa);
}

void LettoreCollettori::LeggiMateriali(BloccoCollettore& b) {
    for (;;) {
        MaterialeStampa m;
        m.Etichetta = Riga();
        // The end mark is looked for only where a label is due, so a "$" in one of the other three
        // fields does not end the list. Without the mark, Riga throws at the end of the lines.
        if (m.Etichetta == "$") break;
        m.Codice = Riga();
        m.Descrizione = Riga();
        m.Quantita = Riga();
        b.Materiali.push_back(std::move(m));
    }
}

BloccoCollettore LettoreCollettori::Leggi(bool materiali) {
    BloccoCollettore b;
    const int n = LeggiTestata(b, "derivazioni");
    for (int j = 0; j < n; ++j) {
        DerivazioneStampa d;
        d.Codice = Riga();
        d.Descrizione = Riga();
        Valori(Riga(), d);
        d.Misura = StrSinistra(Riga(), 10);
        d.Sigla = StrSinistra(Riga(), 12);
        // Pipe size, presetting and element count are results.
        if (!b.Errore.empty()) {
            d.Misura.clear();
            d.Taratura.clear();
            if (d.TipoCorpo() == 'E') d.Sigla.clear();
        }
        b.Derivazioni.push_back(std::move(d));
    }
    if (materiali) LeggiMateriali(b);
    return b;
}

// Needs two passes because the writer puts all the ring heads before the first branch. With rings
// of 2 and 3 branches, the first loop takes 10 lines and the second takes 20, using the counts
// stored by the first.
BloccoCollettore LettoreCollettori::LeggiAnelli(bool materiali) {
    BloccoCollettore b;
    const int n = LeggiTestata(b, "anelli");
    for (int i = 0; i < n; ++i) {
        AnelloStampa a;
        a.NumeroDerivazioni = Conteggio("derivazioni dell'anello");
        a.Codice = StrSinistra(Riga(), 2);
        a.Descrizione = StrSinistra(Riga(), 50);
        a.Misura = StrSinistra(Riga(), 10);
        std::string taratura;
        const std::vector<std::string> v = Voci(Riga(), 3, taratura);
        a.Potenza = Numero(v[0]);
        a.Portata = Numero(v[1]);
        a.Lunghezza = Numero(v[2]);
        a.Taratura = StrSinistra(taratura, 3);
        if (!b.Errore.empty()) {
            a.Misura.clear();
            a.Taratura.clear();
        }
        b.Anelli.push_back(std::move(a));
    }
    for (AnelloStampa& a : b.Anelli)
        for (int j = 0; j < a.NumeroDerivazioni; ++j) {
            DerivazioneAnelloStampa d;
            d.Codice = Riga();
            d.Descrizione = Riga();
            std::string resto;
            const std::vector<std::string> v = Voci(Riga(), 8, resto);
            d.Temperatura = Numero(v[0]);
            d.Potenza = Numero(v[1]);
            d.CodiceCorpo = v[2];
            d.Valvola = platform::TruncTo<int>(Numero(v[3]));
            d.PotenzaNominale = Numero(v[4]);
            d.Terzo = Numero(v[5]);
            d.LunghezzaCorpo = Numero(v[6]);
            d.TemperaturaIngresso = Numero(v[7]);
            d.Sigla = StrSinistra(Riga(), 12);
            if (!b.Errore.empty() && d.TipoCorpo() == 'E') d.Sigla.clear();
            a.Derivazioni.push_back(std::move(d));
        }
    if (materiali) LeggiMateriali(b);
    return b;
}
