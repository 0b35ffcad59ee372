// The writer of drawing scripts: names by value and the lines of each entity.

#include "InterpreteCopione.h"

#include "Curve.h"

#include "model/Stringhe.h"
#include "platform/Numbers.h"

#include <cmath>
#include <cstdio>

using namespace platform;

namespace {

namespace T = TipoEntita;

constexpr std::string_view kFineRiga = "\r\n";

// An index past the end takes the first name instead of reading outside the table. A negative enum
// value converts to a very large std::size_t and so ends there too. The table must hold at least
// one name.
template <std::size_t N>
std::string_view PerOrdinale(const std::array<std::string_view, N>& nomi, std::size_t i) {
    return i < N ? nomi[i] : nomi[0];
}

std::string Intero(std::int64_t v) {
    return std::to_string(v);
}

} // namespace

// TestoFont is answered before the table is searched, so it is written as TESTO whatever the table
// holds for it. A type with no entry gives an empty name, which ScriviEntita writes as an empty
// line.
std::string_view InterpreteCopione::NomeComando(std::int16_t tipo) {
    if (tipo == T::TestoFont) return "TESTO";
    for (const VoceComando& v : Comandi)
        if (v.Tipo == tipo) return v.Nome;
    return {};
}

// The colour is first reduced to an index, and the first entry with that index gives the name. A
// colour whose index has no entry is written as "nero", so its own value is not kept in the
// script.
std::string_view InterpreteCopione::NomeColore(Color colore) {
    const std::int32_t indice = TC_VETTORIALE::IndiceDaColore(colore);
    for (const VoceColore& c : Colori)
        if (c.Indice == indice) return c.Nome;
    return "nero";
}

// The names follow one another in a fixed order with nothing added between them; a font with no
// style set gives "[]".
std::string InterpreteCopione::NomeStileFont(const FontEntita& font) {
    std::string s = "[";
    if (font.Grassetto) s += StiliFont[0];
    if (font.Corsivo) s += StiliFont[1];
    if (font.Sottolineato) s += StiliFont[2];
    if (font.Barrato) s += StiliFont[3];
    return s + "]";
}

std::string_view InterpreteCopione::NomeModoPenna(PenMode modo) {
    return PerOrdinale(ModiPenna, static_cast<std::size_t>(modo));
}

std::string_view InterpreteCopione::NomeStilePenna(PenStyle stile) {
    return PerOrdinale(StiliPenna, static_cast<std::size_t>(stile));
}

std::string_view InterpreteCopione::NomeStileBrush(BrushStyle stile) {
    return PerOrdinale(StiliBrush, static_cast<std::size_t>(stile));
}

std::string_view InterpreteCopione::NomeChiusura(std::uint8_t chiusura) {
    // A code without a name reads back as 0, which paints as any other unnamed code.
    return PerOrdinale(Chiusure, chiusura);
}

std::string InterpreteCopione::TestoReale(double x) {
    // A value that is no number is written as such, so that reading it back fails at its line
    // instead of putting another value in its place.
    if (!std::isfinite(x)) return std::isnan(x) ? "nan" : (x > 0 ? "inf" : "-inf");
    // The largest double takes 309 digits before the point.
    char testo[400];
    // The format puts exactly three digits after the point, so the zeros removed below are
    // decimals, and those of 100 before the point stay.
    std::snprintf(testo, sizeof testo, "%.3f", x);
    std::string s(testo);
    while (s.back() == '0') s.pop_back();
    // 12.5 is printed as 12.500 and cut to 12.5; 3 is printed as 3.000, cut to "3." and loses its
    // point here.
    if (s.back() == '.') s.pop_back();
    // A small negative value such as -0.0004 prints as -0.000 and arrives here as "-0".
    if (s == "-0") s = "0";
    return s;
}

// An asterisk in the formatted text is taken to mean that the value did not fit the mask. The
// number is then written without the mask: rounded to an integer when the mask has no point, with
// up to three decimals when it has one.
std::string InterpreteCopione::TestoFormattato(std::string_view maschera, double x) {
    if (!std::isfinite(x)) return TestoReale(x);
    std::string s = FormattaNumero(maschera, x);
    if (s.find('*') == std::string::npos) return s;
    return maschera.find('.') == std::string_view::npos ? Intero(Round(x)) : TestoReale(x);
}

void InterpreteCopione::ScriviPunto(std::string& out, double x, double y) {
    out += "  ";
    out += TestoReale(x);
    out += ' ';
    out += TestoReale(y);
    out += kFineRiga;
}

void InterpreteCopione::ScriviAttributo(std::string& out, std::string_view chiave,
                                        std::string_view valore) {
    out += "  -";
    out += chiave;
    out += '=';
    out += valore;
    out += kFineRiga;
}

// The command name goes on its own line, followed by the points and attributes of the type,
// appended to what out already holds. A type without a case below leaves only its name line.
void InterpreteCopione::ScriviEntita(std::string& out, const TEntitaRec& e) {
    out += NomeComando(e.Tipo);
    out += kFineRiga;
    // Writes at most n vertices from the front; a shorter list simply ends the loop early, so the
    // callers need not check the count.
    auto vertici = [&](std::size_t n) {
        for (const TVerticeRec& v : e.Vertici) {
            if (n-- == 0) break;
            ScriviPunto(out, v.X, v.Y);
        }
    };
    auto tutti = [&] { vertici(e.Vertici.size()); };
    auto reale = [&](std::string_view chiave, double v) {
        ScriviAttributo(out, chiave, TestoReale(v));
    };
    auto intero = [&](std::string_view chiave, double v) {
        ScriviAttributo(out, chiave, TestoFormattato("####", v));
    };
    auto colore = [&](std::string_view chiave, Color c) {
        ScriviAttributo(out, chiave, NomeColore(c));
    };

    switch (e.Tipo) {
    case T::MoveTo:
    case T::LineTo:
    case T::Punto:
        ScriviPunto(out, e.X, e.Y);
        break;
    case T::LineaDoppia:
        reale("scostamento", e.Parametro);
        colore("colore1", static_cast<Color>(e.Linea1.Colore));
        intero("spessore1", e.Linea1.Larghezza);
        colore("colore2", static_cast<Color>(e.Linea2.Colore));
        intero("spessore2", e.Linea2.Larghezza);
        ScriviAttributo(out, "chiusura", NomeChiusura(e.Chiusura));
        tutti();
        break;
    case T::Curva:
        ScriviAttributo(out, "tangente", TestoFormattato("#.##", e.Parametro));
        ScriviAttributo(out, "chiusura", NomeChiusura(e.Chiusura));
        tutti();
        break;
    case T::BSpline:
        ScriviAttributo(out, "k", TestoFormattato("##", OrdineBSpline(e.Parametro)));
        tutti();
        break;
    case T::Rettangolo:
    case T::Linea:
    case T::LineaTrasparente:
        vertici(2);
        break;
    case T::Arco:
    case T::Corda:
        vertici(4);
        break;
    case T::Poligono:
    case T::Polilinea:
    case T::Bezier:
    case T::Ellisse:
    case T::CurvaDati:
        tutti();
        break;
    case T::Cerchio:
        // The last vertex is the centre, and the one before it holds the radius in its X. Vertices
        // ending in (25, 0) and (100, 50) give the point "100 50" and raggio=25. With fewer than
        // two, std::prev would step before the beginning, so only the command name is written.
        if (e.Vertici.size() >= 2) {
            const TVerticeRec& centro = e.Vertici.back();
            ScriviPunto(out, centro.X, centro.Y);
            reale("raggio", std::prev(e.Vertici.end(), 2)->X);
        }
        break;
    case T::Penna:
        if (e.Penna) {
            intero("spessore", e.Penna->width);
            colore("colore", e.Penna->color);
            ScriviAttributo(out, "modo", NomeModoPenna(e.Penna->mode));
            ScriviAttributo(out, "stile", NomeStilePenna(e.Penna->style));
        }
        break;
    case T::Brush:
        if (e.Pennello) {
            colore("colore", e.Pennello->color);
            ScriviAttributo(out, "stile", NomeStileBrush(e.Pennello->style));
        }
        break;
    case T::TestoFont:
    case T::Testo:
        ScriviPunto(out, e.X, e.Y);
        ScriviAttributo(out, "titolo", e.Testo);
        if (e.Font) {
            ScriviAttributo(out, "font.nome", e.Font->Nome);
            colore("font.colore", e.Font->Colore);
            intero("font.altezza", e.Font->Altezza);
            ScriviAttributo(out, "font.stile", NomeStileFont(*e.Font));
        }
        break;
    case T::Font:
        if (e.Font) {
            ScriviAttributo(out, "nome", e.Font->Nome);
            colore("colore", e.Font->Colore);
            intero("altezza", e.Font->Altezza);
            ScriviAttributo(out, "stile", NomeStileFont(*e.Font));
        }
        break;
    case T::Inserisci:
        ScriviPunto(out, e.X, e.Y);
        if (e.Inserzione) {
            const TInserzioneBloccoRec& ins = *e.Inserzione;
            ScriviAttributo(out, "blocco", Intero(ins.BloccoIndice));
            reale("fx", ins.ScalaX);
            reale("fy", ins.ScalaY);
            reale("f", ins.Scala);
            reale("Rotazione", ins.Rotazione);
            // "Colonne" counts the rows and "Righe" the columns.
            ScriviAttributo(out, "Colonne", Intero(ins.Righe));
            ScriviAttributo(out, "Righe", Intero(ins.Colonne));
            // The spacings are crossed like the counts: dr takes the column spacing and dc the row
            // spacing.
            reale("dr", ins.SpaziaturaColonne);
            reale("dc", ins.SpaziaturaRighe);
        }
        break;
    case T::FloodFill:
        // The point, colour and mode, so that the fill reads back where it was.
        ScriviPunto(out, e.X, e.Y);
        colore("colore", e.ColoreRiempimento);
        ScriviAttributo(out, "modo", Intero(e.ModoRiempimento));
        break;
    default:
        break;
    }
}

void InterpreteCopione::ScriviMolecola(std::string& out, const TMolecolaRec& molecola) {
    // Entities keep their list order, which is the drawing order: a LineTo continues from the
    // entity before it. The molecule's own position and name are not written, and the coordinates
    // are not shifted by that position.
    for (const TEntitaRec& e : molecola.Entita) ScriviEntita(out, e);
}
