// The tables of the drawing-script language and the interpreter of script lines.

#include "InterpreteCopione.h"

#include "Curve.h"

#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/Numbers.h"

#include <cmath>

using namespace platform;

namespace {

namespace T = TipoEntita;

std::string Maiuscolo(std::string_view s) {
    return UpperText1252(s);
}

bool Uguale(std::string_view a, std::string_view b) {
    return Maiuscolo(a) == Maiuscolo(b);
}

// A real of the script: 0 and the value, or the 1-based position of the first character that
// cannot belong to a number (one past the end when the text as a whole is no number, or one
// that the range of reals cannot hold).
int ConvertiReale(std::string_view testo, double& valore) {
    // Positions count in the trimmed text, not in the caller's line. "12a4" stops at the letter
    // and gives 3; "1e999" has only permitted characters but no finite value, so it gives 6.
    // valore is written on success only.
    const std::string t = TrimSpazi(testo);
    if (const auto v = ParseReal(t); v && std::isfinite(*v)) {
        valore = *v;
        return 0;
    }
    for (std::size_t i = 0; i < t.size(); ++i)
        if (std::string_view("0123456789.,+-eE").find(t[i]) == std::string_view::npos)
            return static_cast<int>(std::min<std::size_t>(i + 1, 1u << 30));
    return static_cast<int>(std::min<std::size_t>(t.size() + 1, 1u << 30));
}

// "-key=value": the key trimmed, the value as it stands.
bool Attributo(std::string_view riga, std::string& chiave, std::string& valore) {
    const std::string t = TrimCtrlSinistra(riga);
    // A leading minus is not enough to make an attribute: "-3 5" has no equals sign, is refused
    // here and can still be read as a point.
    if (t.empty() || t[0] != '-') return false;
    const std::size_t uguale = t.find('=');
    if (uguale == std::string::npos) return false;
    // The first equals sign splits the line, so "-titolo=a=b" has the key "titolo" and the value
    // "a=b". It sits at index 1 or later because index 0 is the minus, so the length cannot go
    // below zero.
    chiave = TrimSpazi(std::string_view(t).substr(1, uguale - 1));
    valore = t.substr(uguale + 1);
    return true;
}

// Colour and number keys are compared from the part after their point on.
std::string_view Ridotta(std::string_view chiave) {
    // Cuts at the last point: "penna.colore" becomes "colore", and a key without a point is
    // returned whole.
    const std::size_t punto = chiave.rfind('.');
    return punto == std::string_view::npos ? chiave : chiave.substr(punto + 1);
}

// Finds the value's position in a name table, ignoring case and outer blanks. The first equal name
// wins; when none matches, i is left at N, one past the table, so callers may use it only after a
// result of 0.
template <std::size_t N>
int Nome(std::string_view valore, const std::array<std::string_view, N>& nomi, std::size_t& i) {
    const std::string v = Maiuscolo(TrimSpazi(valore));
    for (i = 0; i < N; ++i)
        if (Maiuscolo(nomi[i]) == v) return 0;
    return InterpreteCopione::kErrore;
}

template <std::size_t N>
int LeggiNome(std::string_view riga, std::string_view chiave,
              const std::array<std::string_view, N>& nomi, std::size_t& i) {
    std::string k;
    std::string v;
    // The whole key must match here, unlike the colour and number readers: "penna.stile" is not
    // accepted for "stile".
    if (!Attributo(riga, k, v) || !Uguale(k, chiave)) return InterpreteCopione::kErrore;
    return Nome(v, nomi, i);
}

// A text value under one of two keys.
int LeggiTesto(std::string_view riga, std::string_view chiave1, std::string_view chiave2,
               std::string& testo) {
    std::string k;
    std::string v;
    if (!Attributo(riga, k, v) || !(Uguale(k, chiave1) || Uguale(k, chiave2)))
        return InterpreteCopione::kErrore;
    testo = std::string(v);
    return 0;
}

bool IniziaConLettera(std::string_view t) {
    // Four bytes are enough for the longest UTF-8 sequence, and only the first decoded character
    // is tested.
    const std::u32string c = DecodeUtf8(t.substr(0, std::min<std::size_t>(t.size(), 4)));
    return !c.empty() && IsLetter1252(c.front());
}

// Entities made at the command line, by parse class.
bool CreaSubito(std::uint8_t classe) {
    // The classes left out here build their entity later, once their argument lines have supplied
    // the points or the block number. Classes 9 and 10 are listed, but EseguiRiga starts those
    // entities outside the molecule.
    switch (classe) {
    case 4:
    case 7:
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 20:
    case 21:
    case 22:
        return true;
    default:
        return false;
    }
}

// The first n characters: the capacity of a short text.
std::string Tronca(std::string_view testo, std::size_t n) {
    // Counts decoded characters rather than bytes, so a character of several bytes is never split
    // at the limit.
    const std::u32string c = DecodeUtf8(testo);
    return c.size() <= n ? std::string(testo) : EncodeUtf8(std::u32string_view(c).substr(0, n));
}

} // namespace

// Row order matters, because the search stops at the first match: "LT" stands in two rows and
// selects LINETO, so LINEATRATTEGGIATA is reached by its full name. Rows with the same Classe,
// such as LINETO and PUNTO, share their argument reading and differ in Tipo only.
const std::array<VoceComando, 23> InterpreteCopione::Comandi{{
    {"LINEA", "LN", T::Linea, 3},
    {"POLILINEA", "PL", T::Polilinea, 4},
    {"CERCHIO", "CE", T::Cerchio, 8},
    {"POLIGONO", "PO", T::Poligono, 7},
    {"PENNA", "PE", T::Penna, 16},
    {"BRUSH", "BR", T::Brush, 17},
    {"RETTANGOLO", "RT", T::Rettangolo, 6},
    {"MOVETO", "MT", T::MoveTo, 0},
    {"LINETO", "LT", T::LineTo, 1},
    {"PUNTO", "PT", T::Punto, 1},
    {"LINEATRASPARENTE", "LE", T::LineaTrasparente, 5},
    {"ARCO", "AR", T::Arco, 9},
    {"CORDA", "CO", T::Corda, 10},
    {"ELLISSE", "EL", T::Ellisse, 11},
    {"LINEADOPPIA", "LD", T::LineaDoppia, 13},
    {"LINEATRATTEGGIATA", "LT", T::LineaTratteggiata, 14},
    {"BEZIER", "BZ", T::Bezier, 12},
    {"FONT", "FT", T::Font, 18},
    {"TESTO", "TE", T::Testo, 15},
    {"INSERISCI", "IN", T::Inserisci, 19},
    {"CURVA", "CU", T::Curva, 20},
    {"FLOODFILL", "FF", T::FloodFill, 21},
    {"BSPLINE", "BS", T::BSpline, 22},
}};

// The number is the palette index handed to ColoreDaIndice, not the row's place: the table starts
// at -2, so "rosso" in row 11 has index 9.
const std::array<InterpreteCopione::VoceColore, 17> InterpreteCopione::Colori{{
    {"bianco", -2},
    {"nero", -1},
    {"default", 0},
    {"marrone", 1},
    {"verde", 2},
    {"oliva", 3},
    {"blu scuro", 4},
    {"porpora", 5},
    {"teal", 6},
    {"grigio", 7},
    {"argento", 8},
    {"rosso", 9},
    {"lime", 10},
    {"blue", 11},
    {"fucsia", 12},
    {"azzurro", 13},
    {"giallo", 14},
}};

// A name's place is cast straight to PenMode, so the order must follow that enumeration. The
// default ModoPenna of 4 is the place of "pmCopy".
const std::array<std::string_view, 16> InterpreteCopione::ModiPenna{
    "pmBlack",       "pmWhite",      "pmNop",         "pmNot",        "pmCopy",  "pmNotCopy",
    "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge",
    "pmMask",        "pmNotMask",    "pmXor",         "pmNotXor"};

// Places are cast to PenStyle; inserting or moving a name would change what existing scripts
// select.
const std::array<std::string_view, 7> InterpreteCopione::StiliPenna{
    "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"};

// Places are cast to BrushStyle, under the same rule of order.
const std::array<std::string_view, 8> InterpreteCopione::StiliBrush{
    "bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
    "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};

const std::array<std::string_view, 4> InterpreteCopione::StiliFont{"neretto", "corsivo",
                                                                   "sottolineato", "barrato"};

// The second "no" is never matched when reading.
const std::array<std::string_view, 7> InterpreteCopione::Chiusure{
    "no", "finale", "iniziale", "totale", "circolare", "si", "no"};

// --- Attribute readers ---

int InterpreteCopione::LeggiPunto(std::string_view riga, double& x, double& y) {
    // Splits at the first blank and converts both halves. Without a blank the result is kErrore,
    // meaning the line is no point; a positive result means that one half is a bad number, counted
    // within that half: "10 2x" gives 2. x and y change only when both halves are good, so a
    // failed line leaves no half-read point.
    const std::string t = TrimCtrlSinistra(riga);
    const std::size_t spazio = t.find(' ');
    if (spazio == std::string::npos) return kErrore;
    double vx = 0, vy = 0;
    if (const int r = ConvertiReale(std::string_view(t).substr(0, spazio), vx)) return r;
    if (const int r = ConvertiReale(std::string_view(t).substr(spazio + 1), vy)) return r;
    x = vx;
    y = vy;
    return 0;
}

int InterpreteCopione::LeggiNumero(std::string_view riga, std::string_view chiave, double& valore) {
    std::string k;
    std::string v;
    // kErrore says the line is another attribute, while a positive result says the key fits but
    // its number does not. The key is shortened first, so "-penna.spessore=3" is read as
    // "spessore".
    if (!Attributo(riga, k, v) || !Uguale(Ridotta(k), chiave)) return kErrore;
    return ConvertiReale(v, valore);
}

int InterpreteCopione::LeggiColoreChiave(std::string_view riga, std::string_view chiave,
                                         Color& colore) {
    std::string k;
    std::string v;
    if (!Attributo(riga, k, v) || !Uguale(Ridotta(k), chiave)) return kErrore;
    // Only the outer blanks go, since a colour name may hold one inside, as "blu scuro" does. An
    // unknown name gives the same kErrore as a different key, so callers cannot tell the two
    // apart.
    const std::string nome = Maiuscolo(TrimSpazi(v));
    for (const VoceColore& c : Colori) {
        if (Maiuscolo(c.Nome) == nome) {
            colore = TC_VET_BASE::ColoreDaIndice(c.Indice);
            return 0;
        }
    }
    return kErrore;
}

int InterpreteCopione::LeggiColore(std::string_view riga, Color& colore) {
    return LeggiColoreChiave(riga, "colore", colore);
}

int InterpreteCopione::LeggiModoPenna(std::string_view riga, PenMode& modo) {
    std::size_t i = 0;
    const int r = LeggiNome(riga, "modo", ModiPenna, i);
    if (r == 0) modo = static_cast<PenMode>(i);
    return r;
}

int InterpreteCopione::LeggiStilePenna(std::string_view riga, PenStyle& stile) {
    std::size_t i = 0;
    const int r = LeggiNome(riga, "stile", StiliPenna, i);
    if (r == 0) stile = static_cast<PenStyle>(i);
    return r;
}

int InterpreteCopione::LeggiStileBrush(std::string_view riga, BrushStyle& stile) {
    std::size_t i = 0;
    const int r = LeggiNome(riga, "stile", StiliBrush, i);
    if (r == 0) stile = static_cast<BrushStyle>(i);
    return r;
}

int InterpreteCopione::LeggiTitolo(std::string_view riga, std::string& titolo) {
    std::string testo;
    const int r = LeggiTesto(riga, "titolo", "titolo", testo);
    // An entity's text holds up to 255 characters.
    if (r == 0) titolo = Tronca(testo, 255);
    return r;
}

int InterpreteCopione::LeggiNomeFont(std::string_view riga, std::string& nome) {
    // Both accepted forms are compared whole: another prefix before ".nome" is refused. The value
    // keeps its blanks.
    return LeggiTesto(riga, "nome", "font.nome", nome);
}

int InterpreteCopione::LeggiStileFont(std::string_view riga, std::string& stile) {
    return LeggiTesto(riga, "stile", "font.stile", stile);
}

int InterpreteCopione::LeggiChiusura(std::string_view riga, std::uint8_t& chiusura) {
    std::size_t i = 0;
    // The scan takes the first equal name, so "no" always gives 0 and "si" gives 5.
    const int r = LeggiNome(riga, "chiusura", Chiusure, i);
    if (r == 0) chiusura = static_cast<std::uint8_t>(i);
    return r;
}

void InterpreteCopione::ImpostaStileFont(FontEntita& font, std::string_view testo) {
    // Searches for each name anywhere in the text, so separators do not matter. All four flags are
    // assigned: "neretto, corsivo" turns those two on and the other two off, and an empty text
    // turns every style off.
    const std::string t = Maiuscolo(testo);
    auto c = [&](std::string_view s) { return t.find(Maiuscolo(s)) != std::string::npos; };
    font.Grassetto = c("neretto");
    font.Corsivo = c("corsivo");
    font.Sottolineato = c("sottolineato");
    font.Barrato = c("barrato");
}

// --- Entity builders ---

TEntitaRec* InterpreteCopione::NuovaEntita(TMolecolaRec& molecola, std::int16_t tipo) {
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(-1, tipo, 0, 0, e);
    return TC_VETTORIALE::AggiungiEntita(molecola, std::move(e));
}

TVerticeRec& InterpreteCopione::AggiungiVertice(TEntitaRec& entita, double x, double y) {
    return TC_VETTORIALE::AggiungiVertice(entita, x, y);
}

// Does not end the command, so each further point line adds one more entity: PUNTO followed by "1
// 2" and "3 4" makes two points.
int InterpreteCopione::AggiungiPunto(std::int16_t tipo, double x, double y) {
    if (!MolecolaCorrente) return kErrore;
    TEntitaRec* e = NuovaEntita(*MolecolaCorrente, tipo);
    if (!e) return kErrore;
    e->X = e->XCopia = x;
    e->Y = e->YCopia = y;
    return 0;
}

int InterpreteCopione::AggiungiSegmento(TMolecolaRec* molecola, double x1, double y1,
                                        std::int16_t tipo, double x2, double y2) {
    // The command ends before the molecule is checked, so it is over even when the entity cannot
    // be added. The coordinates arrive by value, and the next line must name a command again.
    AzzeraComando();
    if (!molecola) return kErrore;
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(-1, tipo, 0, 0, e);
    TC_VETTORIALE::AggiungiVertice(e, x1, y1);
    TC_VETTORIALE::AggiungiVertice(e, x2, y2);
    return TC_VETTORIALE::AggiungiEntita(*molecola, std::move(e)) ? 0 : kErrore;
}

int InterpreteCopione::AggiungiCerchio(TMolecolaRec* molecola, double cx, double cy,
                                       double raggio) {
    AzzeraComando();
    if (!molecola) return kErrore;
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(-1, T::Cerchio, 0, 0, e);
    // The radius goes in as the first vertex's X and the centre as the second vertex. IndiceEntita
    // relies on this order when it computes a circle's box.
    TC_VETTORIALE::AggiungiVertice(e, raggio, 0);
    TC_VETTORIALE::AggiungiVertice(e, cx, cy);
    return TC_VETTORIALE::AggiungiEntita(*molecola, std::move(e)) ? 0 : kErrore;
}

int InterpreteCopione::NuovoInserimento() {
    if (!MolecolaCorrente) return kErrore;
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(-1, Comando.Tipo, 0, 0, e);
    e.X = InserimentoX;
    e.Y = InserimentoY;
    e.Inserzione = std::make_unique<TInserzioneBloccoRec>();
    TC_VETTORIALE::InizializzaInserzione(*e.Inserzione);
    e.Inserzione->BloccoIndice = BloccoIndice;
    // Unlike a segment or circle, an insertion leaves its command active and becomes the current
    // entity, so that later lines can set its scales, rotation and counts.
    EntitaCorrente = TC_VETTORIALE::AggiungiEntita(*MolecolaCorrente, std::move(e));
    return EntitaCorrente ? 0 : kErrore;
}

// --- Interpreter ---

bool InterpreteCopione::CercaComando(std::string_view riga, VoceComando& voce) {
    // The trimmed line must equal a name as a whole, so "LINEA 0 0" is not a command. Only the
    // line is upper-cased, so table names must be stored in capitals. voce is untouched when
    // nothing matches.
    const std::string t = Maiuscolo(TrimSpazi(riga));
    for (const VoceComando& v : Comandi) {
        if (t == v.Nome || t == v.Breve) {
            voce = v;
            return true;
        }
    }
    return false;
}

void InterpreteCopione::AzzeraComando() {
    attivo_ = false;
    // Must come before the reset: EntitaCorrente may point into inSospeso_ and would be left
    // dangling. A pointer to an entity already in the molecule is kept.
    if (inSospeso_ && EntitaCorrente == &*inSospeso_) EntitaCorrente = nullptr;
    inSospeso_.reset();
    // Clearing these flags is what discards a half-read segment or circle; the stored coordinates
    // remain but are read afresh before use.
    PrimoLetto = SecondoLetto = false;
    CentroLetto = RaggioLetto = false;
    Spessore = 1;
    Colore = 0;
    ModoPenna = 4;
    StilePenna = 0;
    StileBrush = 0;
    BloccoIndice = -1;
    InserimentoX = InserimentoY = 0;
    PosizioneLetta = BloccoLetto = false;
}

int InterpreteCopione::FineComando() {
    int r = 0;
    // With three points the arc is dropped and the result is kErrore; with four it is moved into
    // the molecule. AzzeraComando runs in both cases, so a failure never leaves the command
    // active.
    if (inSospeso_) {
        // The model takes an arc or a chord with its four points only.
        TEntitaRec* e =
            MolecolaCorrente && inSospeso_->Vertici.size() >= 4
                ? TC_VETTORIALE::AggiungiEntita(*MolecolaCorrente, std::move(*inSospeso_))
                : nullptr;
        // Moves the pointer from the waiting entity to the one in the molecule, or to null, before
        // the reset destroys the former. The optional still holds its moved-from entity until
        // then.
        EntitaCorrente = e;
        if (!e) r = kErrore;
        inSospeso_.reset();
    }
    AzzeraComando();
    return r;
}

int InterpreteCopione::EseguiRiga(std::string_view riga) {
    const std::string t = TrimSpazi(riga);
    // A blank line succeeds without ending the active command.
    if (t.empty()) return 0;
    // Argument lines begin with a digit or a sign, so a leading letter marks a new command and
    // closes the one before. If that one was an arc short of points, its error is returned and
    // this line is not run. An arc that ends a script has no such line after it and needs a call
    // of FineComando to join the molecule.
    if (attivo_ && IniziaConLettera(t)) {
        if (const int r = FineComando()) return r;
    }
    if (!attivo_) {
        VoceComando voce;
        if (!CercaComando(t, voce)) return kErrore;
        Comando = voce;
        if (CreaSubito(voce.Classe)) {
            // An arc or chord starts even without a current molecule; that lack shows only in
            // FineComando. The other types made here fail at once and leave no command active.
            if (voce.Tipo == T::Arco || voce.Tipo == T::Corda) {
                inSospeso_.emplace();
                TC_VETTORIALE::InizializzaEntita(-1, voce.Tipo, 0, 0, *inSospeso_);
                EntitaCorrente = &*inSospeso_;
            } else {
                EntitaCorrente =
                    MolecolaCorrente ? NuovaEntita(*MolecolaCorrente, voce.Tipo) : nullptr;
                if (!EntitaCorrente) return kErrore;
                if (voce.Tipo == T::LineaDoppia)
                    TC_VETTORIALE::InizializzaLineaDoppia(EntitaCorrente);
                if (voce.Tipo == T::BSpline) TC_VETTORIALE::InizializzaParametro(EntitaCorrente);
            }
        }
        attivo_ = true;
        return 0;
    }
    // The line goes on untrimmed, because the readers trim what they need and the blanks ending a
    // text value must not be lost here.
    return Argomento(riga);
}

int InterpreteCopione::Argomento(std::string_view riga) {
    double x = 0, y = 0;
    // The classes of this first switch collect their values in the interpreter's own fields and
    // need no current entity. The second switch, after the null check, fills an entity that
    // already exists.
    switch (Comando.Classe) {
    case 0:
    case 1:
    case 2: {
        const int r = LeggiPunto(riga, x, y);
        return r ? r : AggiungiPunto(Comando.Tipo, x, y);
    }
    case 3:
    case 5:
    case 6:
    case 11: {
        // The first good point is only stored, and the second makes the entity. LINEA, "0 0", "10
        // 5" gives one line and ends the command; a bad first point leaves PrimoLetto false, so
        // the next line is again read as the first.
        if (!PrimoLetto) {
            const int r = LeggiPunto(riga, X1, Y1);
            PrimoLetto = r == 0;
            return r;
        }
        const int r = LeggiPunto(riga, X2, Y2);
        if (r) return r;
        return AggiungiSegmento(MolecolaCorrente, X1, Y1, Comando.Tipo, X2, Y2);
    }
    case 8: {
        // The centre comes first, then "-raggio=5". A bad radius keeps the centre, and the next
        // line may supply the radius again.
        if (!CentroLetto) {
            const int r = LeggiPunto(riga, CentroX, CentroY);
            CentroLetto = r == 0;
            return r;
        }
        const int r = LeggiNumero(riga, "raggio", Raggio);
        if (r) return r;
        RaggioLetto = true;
        return AggiungiCerchio(MolecolaCorrente, CentroX, CentroY, Raggio);
    }
    case 19:
        return ArgomentoInserimento(riga);
    default:
        break;
    }
    if (!EntitaCorrente) return kErrore;
    TEntitaRec& e = *EntitaCorrente;
    switch (Comando.Classe) {
    case 15:
        return ArgomentoTesto(riga, e, true);
    case 18:
        return ArgomentoTesto(riga, e, false);
    case 16: {
        if (!e.Penna) return kErrore;
        double v = 0;
        // The readers are tried in turn until one accepts the line. Each attempt overwrites r, so
        // a line that none accepts returns the last reader's error: "-spessore=3x" ends as -1 from
        // the style reader, not as a position.
        int r = LeggiNumero(riga, "spessore", v);
        if (r == 0) {
            Spessore = RoundTo<std::int32_t>(v);
            e.Penna->width = Spessore;
            return 0;
        }
        Color c = 0;
        if ((r = LeggiColore(riga, c)) == 0) {
            Colore = c;
            e.Penna->color = c;
            return 0;
        }
        PenMode modo{};
        if ((r = LeggiModoPenna(riga, modo)) == 0) {
            ModoPenna = static_cast<std::uint8_t>(modo);
            e.Penna->mode = modo;
            return 0;
        }
        PenStyle stile{};
        if ((r = LeggiStilePenna(riga, stile)) == 0) {
            StilePenna = static_cast<std::uint8_t>(stile);
            e.Penna->style = stile;
        }
        return r;
    }
    case 17: {
        if (!e.Pennello) return kErrore;
        Color c = 0;
        int r = LeggiColore(riga, c);
        if (r == 0) {
            e.Pennello->color = c;
            return 0;
        }
        BrushStyle stile{};
        if ((r = LeggiStileBrush(riga, stile)) == 0) {
            StileBrush = static_cast<std::uint8_t>(stile);
            e.Pennello->style = stile;
        }
        return r;
    }
    case 21:
        return ArgomentoRiempimento(riga, e);
    default:
        // Takes the remaining classes, whose entities are lists of vertices; for an arc or chord,
        // e is the one waiting in inSospeso_.
        return ArgomentoVertici(riga, e);
    }
}

// Serves both TESTO and FONT; conPunto is true for TESTO alone, which also has a position and a
// title.
int InterpreteCopione::ArgomentoTesto(std::string_view riga, TEntitaRec& e, bool conPunto) {
    if (!e.Font) return kErrore;
    int r = kErrore;
    double x = 0, y = 0;
    // A title with a blank reaches the point reader first: "-titolo=a b" has "-titolo=a" as its
    // first half, which fails at position 2, and the line passes on to the title reader.
    if (conPunto && (r = LeggiPunto(riga, x, y)) == 0) {
        e.X = e.XCopia = x;
        e.Y = e.YCopia = y;
        return 0;
    }
    std::string testo;
    if (conPunto && (r = LeggiTitolo(riga, testo)) == 0) {
        e.Testo = std::move(testo);
        return 0;
    }
    if ((r = LeggiNomeFont(riga, testo)) == 0) {
        e.Font->Nome = std::move(testo);
        return 0;
    }
    if ((r = LeggiStileFont(riga, testo)) == 0) {
        ImpostaStileFont(*e.Font, testo);
        return 0;
    }
    Color c = 0;
    if ((r = LeggiColore(riga, c)) == 0) {
        e.Font->Colore = c;
        return 0;
    }
    double v = 0;
    // The last attempt, so its result is the one returned: a bad height gives the position in the
    // number, an unknown key gives kErrore.
    if ((r = LeggiNumero(riga, "altezza", v)) == 0) e.Font->Altezza = RoundTo<std::int32_t>(v);
    return r;
}

int InterpreteCopione::ArgomentoVertici(std::string_view riga, TEntitaRec& e) {
    int r = kErrore;
    double v = 0;
    Color c = 0;
    if (e.Tipo == T::LineaDoppia) {
        // Parametro has a different meaning for each type: the offset of a double line, the
        // tangent of a curve, the order of a B-spline.
        if ((r = LeggiNumero(riga, "scostamento", v)) == 0) {
            e.Parametro = v;
            return 0;
        }
        for (auto [chiave, lato] : {std::pair{"colore1", &e.Linea1}, {"colore2", &e.Linea2}}) {
            if ((r = LeggiColoreChiave(riga, chiave, c)) == 0) {
                lato->Colore = static_cast<std::int32_t>(c);
                return 0;
            }
        }
        for (auto [chiave, lato] : {std::pair{"spessore1", &e.Linea1}, {"spessore2", &e.Linea2}}) {
            if ((r = LeggiNumero(riga, chiave, v)) == 0) {
                lato->Larghezza = RoundTo<std::int32_t>(v);
                return 0;
            }
        }
    }
    if (e.Tipo == T::Curva && (r = LeggiNumero(riga, "tangente", v)) == 0) {
        e.Parametro = v;
        return 0;
    }
    if ((e.Tipo == T::LineaDoppia || e.Tipo == T::Curva) &&
        (r = LeggiChiusura(riga, e.Chiusura)) == 0)
        return 0;
    if (e.Tipo == T::BSpline && (r = LeggiNumero(riga, "k", v)) == 0) {
        // An order is a small whole number; painting takes it in the same range.
        e.Parametro = OrdineBSpline(v);
        return 0;
    }
    double x = 0, y = 0;
    // The point comes last, after the attributes that the type allows. A line without a blank that
    // is no known attribute therefore returns kErrore and adds no vertex.
    if ((r = LeggiPunto(riga, x, y)) == 0) AggiungiVertice(e, x, y);
    return r;
}

int InterpreteCopione::ArgomentoInserimento(std::string_view riga) {
    // Arguments come in a fixed order: the position, then "-blocco=", then the optional
    // attributes. A failed position or block number leaves its flag false, so the next line is
    // tried for the same value.
    if (!PosizioneLetta) {
        const int r = LeggiPunto(riga, InserimentoX, InserimentoY);
        PosizioneLetta = r == 0;
        return r;
    }
    double v = 0;
    if (!BloccoLetto) {
        if (const int r = LeggiNumero(riga, "blocco", v)) return r;
        BloccoIndice = RoundTo<std::int32_t>(v);
        BloccoLetto = true;
        return NuovoInserimento();
    }
    if (!EntitaCorrente || !EntitaCorrente->Inserzione) return kErrore;
    TInserzioneBloccoRec& ins = *EntitaCorrente->Inserzione;
    int r = kErrore;
    // Keys are compared whole after shortening, so "f" cannot catch "fx" or "fy". The spacings are
    // crossed in the same way as the counts below: "dr" sets the column spacing and "dc" the row
    // spacing.
    for (auto [chiave, campo] : {std::pair{"fx", &ins.ScalaX},
                                 {"fy", &ins.ScalaY},
                                 {"f", &ins.Scala},
                                 {"Rotazione", &ins.Rotazione},
                                 {"dr", &ins.SpaziaturaColonne},
                                 {"dc", &ins.SpaziaturaRighe}}) {
        if ((r = LeggiNumero(riga, chiave, v)) == 0) {
            *campo = v;
            return 0;
        }
    }
    // "Righe" counts the columns and "Colonne" the rows.
    for (auto [chiave, campo] : {std::pair{"Righe", &ins.Colonne}, {"Colonne", &ins.Righe}}) {
        if ((r = LeggiNumero(riga, chiave, v)) == 0) {
            *campo = RoundTo<std::int16_t>(v);
            return 0;
        }
    }
    return r;
}

int InterpreteCopione::ArgomentoRiempimento(std::string_view riga, TEntitaRec& e) {
    std::string k;
    std::string valore;
    // Attributes are separated first, since "-colore=blu scuro" holds a blank and would otherwise
    // be taken for a point with a bad number. Keys are compared here with any prefix still on, so
    // "x.colore" counts as one of the ignored attributes.
    if (Attributo(riga, k, valore)) {
        // Other attributes are accepted and ignored, as they always were.
        if (Uguale(k, "colore")) {
            Color c = 0;
            const int r = LeggiColore(riga, c);
            if (r == 0) e.ColoreRiempimento = c;
            return r;
        }
        if (Uguale(k, "modo")) {
            double v = 0;
            const int r = LeggiNumero(riga, "modo", v);
            // The mode is reduced to a flag: 0 stays 0, and any other number, such as 2 or -1,
            // becomes 1.
            if (r == 0) e.ModoRiempimento = v != 0 ? 1 : 0;
            return r;
        }
        return 0;
    }
    double x = 0, y = 0;
    // LeggiPunto tells the two cases apart: "12" has no blank, gives kErrore and is ignored, while
    // "1 2x" gives 2, which is passed on as an error.
    const int r = LeggiPunto(riga, x, y);
    if (r == 0) {
        e.X = e.XCopia = x;
        e.Y = e.YCopia = y;
    }
    // A line that is no point at all is ignored; a point with a bad number is an error.
    return r == kErrore ? 0 : r;
}
