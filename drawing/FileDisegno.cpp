/*
 * Turns the byte stream of a drawing into lists of molecule records and appends single molecules
 * to such a stream. Both LeggiDisegno overloads wrap their source in a Lettore, which checks
 * bounds and tracks the position, and LettoreDisegno walks it: title, tags, molecules, entities.
 * Writing goes through ScriviMolecola, which filters the entities and emits each through a
 * Scrittore; the title, layer tags and end tag are left to its caller. Entity records carry no
 * length, so LeggiEntita and ScriviEntita must agree on the order and width of every field, or
 * everything after the mismatch is misread.
 */
#include "FileDisegno.h"

#include "platform/Cp1252.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

using platform::IoError;

namespace {

// The least that one file read asks for, unless the file ends sooner, so that fields of a few
// bytes do not each cost a read.
constexpr std::size_t kPezzoLettura = 64 * 1024;
// Whole field width: a length byte and 20 characters.
constexpr std::size_t kDimensioneNomeFont = 21;
// Whole field width again: a length byte and 25 characters.
constexpr std::size_t kDimensioneNomeBlocco = 26;
// Counts characters only, unlike the two widths above: the molecule name has no fixed field and
// takes as many bytes as its length byte says.
constexpr std::size_t kCapacitaNomeMolecola = 25;
// The 9 bytes of the pen, brush and fill records: the short string "00000000".
constexpr std::uint8_t kRiempitivo[9] = {8, '0', '0', '0', '0', '0', '0', '0', '0'};

// --- Reading ---

// Bytes of a drawing file from a memory image or from an open file, read in pieces.
class Lettore {
public:
    // The window is the whole image and starts at offset 0, and with file_ null Prendi never
    // refills it.
    Lettore(std::span<const std::uint8_t> dati, std::uint64_t inizio, std::string nome)
        : nome_(std::move(nome)), dimensione_(dati.size()), finestra_(dati), pos_(inizio) {}
    // The window starts empty at `inizio`, so the first Prendi of a byte or more loads it.
    Lettore(const platform::BinaryFile& file, std::uint64_t inizio)
        : nome_(file.path()), file_(&file), dimensione_(file.Size()), pos_(inizio),
          inizioFinestra_(inizio) {}

    std::uint64_t Posizione() const { return pos_; }
    // Gives 0 when the position is at or past the end, where a plain unsigned subtraction would
    // wrap to a huge count.
    std::uint64_t Rimanenti() const { return pos_ < dimensione_ ? dimensione_ - pos_ : 0; }

    [[noreturn]] void Errore(const std::string& motivo, std::uint64_t pos) const {
        throw IoError(nome_, "lettura del disegno",
                      motivo + " (posizione " + std::to_string(pos) + ")");
    }
    [[noreturn]] void Errore(const std::string& motivo) const { Errore(motivo, pos_); }

    // Returns a pointer to n contiguous bytes and moves past them. With a file the pointer lasts
    // only until a later call refills buffer_, so callers decode or copy at once.
    const std::uint8_t* Prendi(std::size_t n) {
        // Comes before any sum with pos_: once n fits in what remains, pos_ + n cannot overflow or
        // pass the end.
        if (n > Rimanenti()) Errore("disegno troncato");
        // The new window starts at the read position, so a field that straddles the old edge comes
        // out whole. In a 100,000-byte file with bytes 0..65535 loaded, 8 bytes wanted at 65,532
        // would end at 65,540, so the 34,468 bytes from 65,532 to the end are loaded.
        if (file_ && (pos_ < inizioFinestra_ || pos_ + n > inizioFinestra_ + finestra_.size())) {
            const std::size_t quanti = static_cast<std::size_t>(
                std::min<std::uint64_t>(std::max(n, kPezzoLettura), dimensione_ - pos_));
            buffer_.resize(quanti);
            file_->ReadAt(pos_, buffer_.data(), quanti);
            finestra_ = buffer_;
            inizioFinestra_ = pos_;
        }
        const std::uint8_t* p = finestra_.data() + (pos_ - inizioFinestra_);
        pos_ += n;
        return p;
    }

    std::uint8_t U8() { return *Prendi(1); }
    std::int16_t I16() {
        const std::uint8_t* p = Prendi(2);
        // The bytes are joined as an int and then narrowed, which restores the sign: FE FF gives
        // 0xFFFE, that is -2.
        return static_cast<std::int16_t>(p[0] | p[1] << 8);
    }
    std::int32_t I32() {
        const std::uint8_t* p = Prendi(4);
        std::uint32_t v = 0;
        // Starts from the last byte, the most significant, so the result does not depend on the
        // byte order of the machine.
        for (int i = 3; i >= 0; --i) v = v << 8 | p[i];
        return static_cast<std::int32_t>(v);
    }
    double R() {
        const std::uint8_t* p = Prendi(8);
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
        return std::bit_cast<double>(v);
    }
    // A short string of at most `capacita` characters in a field of `campo` bytes (0: the
    // field is as long as the string).
    std::string Stringa(std::size_t capacita, std::size_t campo = 0) {
        // The length byte is not trusted beyond the field. In a 21-byte field a length of 200
        // still consumes 20 bytes and keeps 20 characters. Without a fixed field, a length of 40
        // with capacity 25 consumes all 40 bytes and keeps 25, so the next field is found in
        // either case.
        std::size_t lunghezza = U8();
        const std::size_t letti = campo ? campo - 1 : lunghezza;
        const std::uint8_t* p = Prendi(letti);
        lunghezza = std::min({lunghezza, capacita, letti});
        return platform::Utf8From1252(
            std::string_view(reinterpret_cast<const char*>(p), lunghezza));
    }
    // Goes through Prendi, so skipping past the end raises the same error as reading there.
    void Salta(std::size_t n) { Prendi(n); }

private:
    std::string nome_;
    const platform::BinaryFile* file_ = nullptr;
    std::uint64_t dimensione_ = 0;
    // Views either the caller's memory or buffer_, and must be set again after each resize of
    // buffer_, as Prendi does.
    std::span<const std::uint8_t> finestra_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t pos_ = 0;
    // File offset of the first byte of finestra_; pos_ minus this is the index into the window.
    std::uint64_t inizioFinestra_ = 0;
};

// Parser of one drawing over a borrowed Lettore, which must outlive it. Everything is built in
// local records, so an exception discards the partial drawing.
class LettoreDisegno {
public:
    LettoreDisegno(Lettore& in, int livello) : in_(in), livello_(livello) {}

    DisegnoLetto Leggi() {
        DisegnoLetto d;
        std::memcpy(d.Titolo.data(), in_.Prendi(kDimensioneTitolo), kDimensioneTitolo);
        // Stays fixed when a layer was asked for; otherwise it starts at layer 0 and follows the
        // tags.
        int destinazione = livello_ == kSeguiLivelli ? 0 : livello_;
        for (;;) {
            // Taken before the read, so that an error names the offset of the tag itself and not
            // the one after it.
            const std::uint64_t posTag = in_.Posizione();
            const std::int32_t tag = in_.I32();
            if (tag == 0) break;
            if (tag < 0) {
                // Converted even when a fixed layer makes the result unused, so an invalid layer
                // tag is refused in both modes.
                const int l = LivelloDaTag(tag, posTag);
                if (livello_ == kSeguiLivelli) {
                    destinazione = l;
                    if (l > d.LivelloMassimo) d.LivelloMassimo = l;
                }
                continue;
            }
            // Only the low 16 bits are the code: 65536 gives code 0 and 65541 gives code 5.
            LeggiMolecola(static_cast<std::uint16_t>(tag & 0xFFFF), d.Livelli[destinazione]);
        }
        d.Fine = in_.Posizione();
        return d;
    }

private:
    // Expects a negative tag. The block layer is tested first because -5555 would fail the range
    // test: -3 gives layer 3, while a tag below the negated last layer raises the error.
    int LivelloDaTag(std::int32_t tag, std::uint64_t pos) const {
        if (tag == kTagLivelloBlocchi) return TC_VETTORIALE::kLivelloBlocchi;
        if (tag >= -TC_VETTORIALE::kUltimoLivello) return -tag;
        in_.Errore("livello " + std::to_string(tag) + " fuori intervallo", pos);
    }

    // Reads one molecule after its tag, up to and including the zero type that ends its entities.
    // The record is filled in place in the list; position and number are read first because the
    // initialisation needs them.
    void LeggiMolecola(std::uint16_t codice, std::list<TMolecolaRec>& lista) {
        const double x = in_.R();
        const double y = in_.R();
        const std::int32_t numero = in_.I32();
        TMolecolaRec& m = lista.emplace_back();
        TC_VETTORIALE::InizializzaMolecola(codice, numero, x, y, m);
        m.Nome = in_.Stringa(kCapacitaNomeMolecola);
        m.Attributo = in_.U8();
        m.Colore = in_.I32();
        m.ValoreRiserva = in_.I32();
        // Negative numbers other than -1 load hidden.
        if (numero < -1) m.Colore = ColoreNascosto(m.Colore);
        // Must follow the hiding step, because visibility is taken from the sign of the final
        // colour.
        m.Visibile = m.Colore >= 0 ? 1 : 0;
        for (;;) {
            const std::uint64_t posTipo = in_.Posizione();
            const std::int16_t tipo = in_.I16();
            if (tipo == 0) break;
            // Checked before anything else of the entity is read: the length of an unknown type
            // cannot be known, so there is no way to skip it and go on.
            if (!TipoEntitaNoto(tipo))
                in_.Errore("tipo di entità " + std::to_string(tipo) + " sconosciuto", posTipo);
            const std::int32_t tag = in_.I32();
            m.Entita.push_back(LeggiEntita(tipo, tag));
        }
    }

    // A vertex count stored as a real: a whole number of vertices that the file can hold.
    std::size_t NumeroVertici(double valore, std::uint64_t pos) const {
        // Rounding absorbs small errors in the stored real: 3.0000001 counts as 3. The range test
        // is written as a negation so that NaN, which fails every comparison, is refused too.
        const double n = std::nearbyint(valore);
        if (!(n >= 0 && n <= std::numeric_limits<std::uint16_t>::max()))
            in_.Errore("numero di vertici non valido", pos);
        const auto conteggio = static_cast<std::size_t>(n);
        // Each vertex takes two 8-byte reals. A count of 1,000 needs 16,000 bytes still ahead, so
        // an impossible count is refused before any vertex is added. The product stays small
        // because the count is at most 65,535.
        if (conteggio * 16 > in_.Rimanenti())
            in_.Errore("numero di vertici oltre la fine del file", pos);
        return conteggio;
    }

    void Vertici(TEntitaRec& e, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            // Separate statements fix the order of the two reads; as arguments of one call they
            // could be evaluated in either order and swap x and y.
            const double vx = in_.R();
            const double vy = in_.R();
            TC_VETTORIALE::AggiungiVertice(e, vx, vy);
        }
    }
    // `pos` is where the count was stored. Some types have other fields between the count and the
    // vertices, so the current position would point an error at the wrong place.
    void VerticiContati(TEntitaRec& e, double valore, std::uint64_t pos) {
        Vertici(e, NumeroVertici(valore, pos));
    }

    // Fills a font that InizializzaEntita has already provided. Height and colour index are stored
    // as reals and rounded to integers; any nonzero style byte counts as true.
    void LeggiFont(FontEntita& f) {
        f.Nome = in_.Stringa(kDimensioneNomeFont - 1, kDimensioneNomeFont);
        f.Altezza = platform::RoundTo<std::int32_t>(in_.R());
        f.Colore = TC_VET_BASE::ColoreDaIndice(platform::RoundTo<std::int32_t>(in_.R()));
        f.Grassetto = in_.U8() != 0;
        f.Corsivo = in_.U8() != 0;
        f.Sottolineato = in_.U8() != 0;
        f.Barrato = in_.U8() != 0;
    }

    // Reads the fields that follow the type and tag. InizializzaEntita must run before the
    // branches touch the pen, brush or font through their pointers; where it takes stored values,
    // those are read first.
    TEntitaRec LeggiEntita(std::int16_t tipo, std::int32_t tag) {
        using namespace TipoEntita;
        using platform::RoundTo;
        TEntitaRec e;
        switch (tipo) {
        case MoveTo:
        case LineTo:
        case Punto: {
            const double x = in_.R();
            const double y = in_.R();
            TC_VETTORIALE::InizializzaEntita(tag, tipo, x, y, e);
            break;
        }
        case Rettangolo:
        case Linea:
        case LineaTrasparente:
        case Ellisse:
            TC_VETTORIALE::InizializzaEntita(tag, tipo, 0, 0, e);
            Vertici(e, 2);
            if (tipo == Rettangolo) {
                // A rectangle becomes the polygon through its four corners.
                const TVerticeRec a = e.Vertici.front();
                const TVerticeRec b = e.Vertici.back();
                TVerticeRec angolo;
                // With corners (0,0) and (10,5) read, (10,0) goes between them and (0,5) at the
                // end, giving (0,0), (10,0), (10,5), (0,5). Appending both new corners would make
                // the outline cross itself.
                TC_VETTORIALE::InizializzaVertice(angolo, b.X, a.Y);
                e.Vertici.insert(std::next(e.Vertici.begin()), angolo);
                TC_VETTORIALE::AggiungiVertice(e, a.X, b.Y);
                // From here on the entity is written back as a polygon, with a vertex count and
                // four vertices.
                e.Tipo = Poligono;
            }
            break;
        case Cerchio: {
            TC_VETTORIALE::InizializzaEntita(tag, tipo, 0, 0, e);
            const double raggio = in_.R();
            // The radius is kept as the x of the first vertex, ahead of the point that follows;
            // the file holds only the one real, so the y is simply 0.
            TC_VETTORIALE::AggiungiVertice(e, raggio, 0);
            Vertici(e, 1);
            break;
        }
        case Poligono:
        case Polilinea: {
            TC_VETTORIALE::InizializzaEntita(tag, tipo, 0, 0, e);
            const std::uint64_t pos = in_.Posizione();
            VerticiContati(e, in_.R(), pos);
            break;
        }
        case Arco:
        case Corda:
            TC_VETTORIALE::InizializzaEntita(tag, tipo, 0, 0, e);
            Vertici(e, 4);
            break;
        case Penna: {
            const double larghezza = in_.R();
            const double colore = in_.R();
            TC_VETTORIALE::InizializzaEntita(tag, tipo, larghezza, colore, e);
            // The filler is stepped over without comparing its contents.
            in_.Salta(sizeof kRiempitivo);
            e.Penna->width = RoundTo<int>(larghezza);
            e.Penna->color = TC_VET_BASE::ColoreDaIndice(RoundTo<std::int32_t>(colore));
            // Mode and style are stored as numbers and mapped here; the writer maps them back with
            // ModoPennaIndice and StilePennaIndice.
            e.Penna->mode = TC_VET_BASE::ModoPenna(platform::Round(in_.R()));
            e.Penna->style = TC_VET_BASE::StilePenna(platform::Round(in_.R()));
            break;
        }
        case Brush: {
            const double stile = in_.R();
            const double colore = in_.R();
            TC_VETTORIALE::InizializzaEntita(tag, tipo, stile, colore, e);
            in_.Salta(sizeof kRiempitivo);
            // A real with no place in the record: it is dropped here and written as 0.
            in_.R();
            e.Pennello->style = TC_VET_BASE::StileBrush(platform::Round(stile));
            e.Pennello->color = TC_VET_BASE::ColoreDaIndice(RoundTo<std::int32_t>(colore));
            break;
        }
        case TestoFont:
        case Testo: {
            const double x = in_.R();
            const double y = in_.R();
            TC_VETTORIALE::InizializzaEntita(tag, tipo, x, y, e);
            e.Testo = in_.Stringa(255);
            LeggiFont(*e.Font);
            // Only this of the two text types has two more reals after the font. They are dropped,
            // but must be consumed to reach the next entity.
            if (tipo == TestoFont) {
                in_.R();
                in_.R();
            }
            break;
        }
        case Font:
            TC_VETTORIALE::InizializzaEntita(tag, tipo, 0, 0, e);
            LeggiFont(*e.Font);
            break;
        case Bezier:
        case CurvaDati:
        case BSpline:
        case Curva: {
            // The count comes first but is used last, once the fields particular to the type have
            // been read, so its value and offset are both kept until then.
            const std::uint64_t pos = in_.Posizione();
            const double n = in_.R();
            const double secondo = in_.R();
            TC_VETTORIALE::InizializzaEntita(tag, tipo, secondo, 0, e);
            // Curva carries a parameter and a closing byte, BSpline the parameter alone, and the
            // other two types neither.
            if (tipo == Curva) {
                e.Parametro = in_.R();
                e.Chiusura = in_.U8();
            } else if (tipo == BSpline) {
                e.Parametro = in_.R();
            }
            VerticiContati(e, n, pos);
            break;
        }
        case FloodFill: {
            const double x = in_.R();
            const double y = in_.R();
            TC_VETTORIALE::InizializzaEntita(tag, tipo, x, y, e);
            e.ColoreRiempimento = TC_VET_BASE::ColoreDaIndice(RoundTo<std::int32_t>(in_.R()));
            // Any nonzero real becomes 1, so the value written back is exactly 0 or 1.
            e.ModoRiempimento = in_.R() != 0 ? 1 : 0;
            in_.Salta(sizeof kRiempitivo);
            break;
        }
        case LineaDoppia: {
            TC_VETTORIALE::InizializzaEntita(tag, tipo, 0, 0, e);
            const std::uint64_t pos = in_.Posizione();
            const double n = in_.R();
            e.Parametro = in_.R();
            e.CodiciDirezione[0] = RoundTo<std::uint8_t>(in_.R());
            e.CodiciDirezione[1] = RoundTo<std::uint8_t>(in_.R());
            // The two sides are stored one after the other, each as colour index, width and a
            // 32-bit value; the writer loops in the same order.
            for (LineaDoppiaLato* lato : {&e.Linea1, &e.Linea2}) {
                lato->Colore = static_cast<std::int32_t>(
                    TC_VET_BASE::ColoreDaIndice(RoundTo<std::int32_t>(in_.R())));
                lato->Larghezza = RoundTo<std::int32_t>(in_.R());
                lato->Valore = in_.I32();
            }
            e.Chiusura = in_.U8();
            VerticiContati(e, n, pos);
            break;
        }
        case Inserisci: {
            const double x = in_.R();
            const double y = in_.R();
            TC_VETTORIALE::InizializzaEntita(tag, tipo, x, y, e);
            // The insertion record is allocated here, in this branch alone, and given its initial
            // values before the stored fields replace them.
            e.Inserzione = std::make_unique<TInserzioneBloccoRec>();
            TInserzioneBloccoRec& ins = *e.Inserzione;
            TC_VETTORIALE::InizializzaInserzione(ins);
            ins.BloccoIndice = in_.I32();
            ins.NomeBlocco = in_.Stringa(kDimensioneNomeBlocco - 1, kDimensioneNomeBlocco);
            ins.ScalaX = in_.R();
            ins.ScalaY = in_.R();
            ins.Scala = in_.R();
            ins.Rotazione = in_.R();
            ins.Colonne = in_.I16();
            ins.SpaziaturaColonne = in_.R();
            ins.Righe = in_.I16();
            ins.SpaziaturaRighe = in_.R();
            break;
        }
        case ArcoAngoli:
        case ArcoAngoli2: {
            TC_VETTORIALE::InizializzaEntita(tag, tipo, 0, 0, e);
            const double raggio = in_.R();
            // Same layout as the circle, the radius in the x of the first vertex, followed here by
            // two pairs; ScriviEntita scales the first of them but not the second.
            TC_VETTORIALE::AggiungiVertice(e, raggio, 0);
            Vertici(e, 2);
            break;
        }
        default: // the dashed-line keyword: type and tag only
            TC_VETTORIALE::InizializzaEntita(tag, tipo, 0, 0, e);
            break;
        }
        return e;
    }

    Lettore& in_;
    int livello_;
};

// Common end of both LeggiDisegno overloads. The destination is checked before any byte is read,
// because LettoreDisegno uses it directly as an index into the layers.
DisegnoLetto Leggi(Lettore& in, int livello) {
    if (livello != kSeguiLivelli && !TC_VETTORIALE::LivelloValido(livello))
        in.Errore("livello di destinazione " + std::to_string(livello) + " non valido");
    return LettoreDisegno(in, livello).Leggi();
}

// --- Writing ---

class Scrittore {
public:
    explicit Scrittore(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t v) { out_.push_back(v); }
    void I16(std::int16_t v) { Intero(static_cast<std::uint16_t>(v), 2); }
    void I32(std::int32_t v) { Intero(static_cast<std::uint32_t>(v), 4); }
    void R(double v) { Intero(std::bit_cast<std::uint64_t>(v), 8); }
    // A short string of at most `capacita` characters; with `campo` the field is that long
    // and padded with zeros, otherwise it is as long as the string.
    void Stringa(std::string_view utf8, std::size_t capacita, std::size_t campo = 0) {
        // Converted before it is cut, so the limit counts Windows-1252 characters and cannot split
        // a UTF-8 sequence. The capacity must not exceed 255, the most a length byte can say, nor
        // campo - 1, or the padding count would wrap. "Arial" in a 21-byte field gives 1 length
        // byte, 5 characters and 15 zeros.
        std::string b = platform::Utf8To1252(utf8);
        if (b.size() > capacita) b.resize(capacita);
        out_.push_back(static_cast<std::uint8_t>(b.size()));
        out_.insert(out_.end(), b.begin(), b.end());
        if (campo) out_.insert(out_.end(), campo - 1 - b.size(), 0);
    }
    void Byte(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }

private:
    // Low byte first: 0x1234 in 2 bytes becomes 34 12. n may be at most 8, the size of the local
    // buffer.
    void Intero(std::uint64_t v, int n) {
        std::uint8_t b[8];
        for (int i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
        out_.insert(out_.end(), b, b + n);
    }

    std::vector<std::uint8_t>& out_;
};

// Colours go to the file as an index held in a real; the reader rounds it and maps it back with
// ColoreDaIndice.
double IndiceColore(platform::Color colore) {
    return static_cast<double>(TC_VETTORIALE::IndiceDaColore(colore));
}

// Mirrors LeggiFont field by field. The height follows the vertical scale and may be written with
// a fraction: 11 at scale 1.2 is stored as 13.2 and read back as 13.
void ScriviFont(Scrittore& w, const FontEntita& f, double sy) {
    w.Stringa(f.Nome, kDimensioneNomeFont - 1, kDimensioneNomeFont);
    w.R(f.Altezza * sy);
    w.R(IndiceColore(f.Colore));
    w.U8(f.Grassetto ? 1 : 0);
    w.U8(f.Corsivo ? 1 : 0);
    w.U8(f.Sottolineato ? 1 : 0);
    w.U8(f.Barrato ? 1 : 0);
}

// Expects an entity that passed TipoEntitaNoto and EntitaCompleta, as ScriviMolecola ensures: it
// follows the pen, brush, font and insertion pointers and takes the first vertices without testing
// them.
void ScriviEntita(Scrittore& w, const TEntitaRec& e, double sx, double sy) {
    using namespace TipoEntita;
    // Writes at most `quanti` vertices and does not pad a shorter list. The types with a fixed
    // number store no count, so they depend on the vertices being there.
    auto vertici = [&](std::size_t quanti) {
        std::size_t i = 0;
        for (auto it = e.Vertici.begin(); it != e.Vertici.end() && i < quanti; ++it, ++i) {
            w.R(it->X * sx);
            w.R(it->Y * sy);
        }
    };
    auto tutti = [&] { vertici(e.Vertici.size()); };
    // Always the size of the whole list, so it has to be paired with tutti() and not with a
    // partial vertici().
    auto conteggio = [&] { w.R(static_cast<double>(e.Vertici.size())); };

    w.I16(e.Tipo);
    w.I32(e.Tag);
    switch (e.Tipo) {
    case MoveTo:
    case LineTo:
    case Punto:
        w.R(e.X * sx);
        w.R(e.Y * sy);
        break;
    // Two opposite corners are enough for a rectangle here, since the reader rebuilds the other
    // two.
    case Rettangolo:
    case Linea:
    case LineaTrasparente:
    case Ellisse:
        vertici(2);
        break;
    case Cerchio: {
        // A radius has a single value, so only the horizontal factor applies: with sx = 2 and sy =
        // 1 the circle doubles its radius and stays a circle.
        w.R(e.Vertici.front().X * sx);
        const TVerticeRec& c = *std::next(e.Vertici.begin());
        w.R(c.X * sx);
        w.R(c.Y * sy);
        break;
    }
    case Poligono:
    case Polilinea:
        conteggio();
        tutti();
        break;
    case Arco:
    case Corda:
        vertici(4);
        break;
    case Penna:
        // The width is written as it is, so a scaled drawing keeps its pen thickness.
        w.R(e.Penna->width);
        w.R(IndiceColore(e.Penna->color));
        w.Byte(kRiempitivo);
        w.R(TC_VETTORIALE::ModoPennaIndice(e.Penna->mode));
        w.R(TC_VETTORIALE::StilePennaIndice(e.Penna->style));
        break;
    case Brush:
        w.R(static_cast<double>(e.Pennello->style));
        w.R(IndiceColore(e.Pennello->color));
        w.Byte(kRiempitivo);
        w.R(0.0);
        break;
    case TestoFont:
    case Testo:
        w.R(e.X * sx);
        w.R(e.Y * sy);
        w.Stringa(e.Testo, 255);
        ScriviFont(w, *e.Font, sy);
        if (e.Tipo == TestoFont) {
            w.R(0.0);
            w.R(0.0);
        }
        break;
    case Font:
        ScriviFont(w, *e.Font, sy);
        break;
    case Bezier:
    case CurvaDati:
    case BSpline:
    case Curva:
        conteggio();
        // Fills the place of the second real, which the reader hands to InizializzaEntita.
        w.R(e.Riserva1);
        if (e.Tipo == Curva) {
            w.R(e.Parametro);
            w.U8(e.Chiusura);
        } else if (e.Tipo == BSpline) {
            w.R(e.Parametro);
        }
        tutti();
        break;
    case FloodFill:
        w.R(e.X * sx);
        w.R(e.Y * sy);
        w.R(IndiceColore(e.ColoreRiempimento));
        w.R(e.ModoRiempimento ? 1.0 : 0.0);
        w.Byte(kRiempitivo);
        break;
    case LineaDoppia:
        conteggio();
        // Scaled horizontally like a length, unlike the parameter of the curves above, which is
        // written unchanged.
        w.R(e.Parametro * sx);
        w.R(e.CodiciDirezione[0]);
        w.R(e.CodiciDirezione[1]);
        for (const LineaDoppiaLato* lato : {&e.Linea1, &e.Linea2}) {
            w.R(IndiceColore(static_cast<platform::Color>(lato->Colore)));
            w.R(lato->Larghezza);
            w.I32(lato->Valore);
        }
        w.U8(e.Chiusura);
        tutti();
        break;
    case Inserisci: {
        const TInserzioneBloccoRec& ins = *e.Inserzione;
        w.R(e.X);
        w.R(e.Y);
        w.I32(ins.BloccoIndice);
        w.Stringa(ins.NomeBlocco, kDimensioneNomeBlocco - 1, kDimensioneNomeBlocco);
        w.R(ins.ScalaX);
        w.R(ins.ScalaY);
        w.R(ins.Scala);
        w.R(ins.Rotazione);
        w.I16(ins.Colonne);
        w.R(ins.SpaziaturaColonne);
        w.I16(ins.Righe);
        w.R(ins.SpaziaturaRighe);
        break;
    }
    case ArcoAngoli:
    case ArcoAngoli2: {
        auto it = e.Vertici.begin();
        w.R(it->X * sx);
        ++it;
        w.R(it->X * sx);
        w.R(it->Y * sy);
        ++it;
        // The last pair is not a position and does not depend on the scale, so it is copied
        // unchanged.
        w.R(it->X);
        w.R(it->Y);
        break;
    }
    // The dashed-line type ends here: its type and tag, already written, are its whole record.
    default:
        break;
    }
}

} // namespace

// Gate for both directions: the reader refuses other types and the writer leaves them out. A new
// type with fields needs a case here and in both entity switches; added here alone, it would fall
// into their default branches, and its stored fields would be read as the next entity.
bool TipoEntitaNoto(std::int16_t tipo) {
    using namespace TipoEntita;
    switch (tipo) {
    case MoveTo:
    case LineTo:
    case Rettangolo:
    case Cerchio:
    case Poligono:
    case Penna:
    case Brush:
    case TestoFont:
    case Polilinea:
    case Arco:
    case Corda:
    case Bezier:
    case CurvaDati:
    case FloodFill:
    case LineaDoppia:
    case Punto:
    case Linea:
    case LineaTrasparente:
    case Ellisse:
    case LineaTratteggiata:
    case Font:
    case BSpline:
    case Curva:
    case Testo:
    case Inserisci:
    case ArcoAngoli:
    case ArcoAngoli2:
        return true;
    default:
        return false;
    }
}

DisegnoLetto LeggiDisegno(std::span<const std::uint8_t> dati, std::uint64_t inizio, int livello,
                          std::string_view nome) {
    Lettore in(dati, inizio, std::string(nome));
    return Leggi(in, livello);
}

// Errors name the file by its own path, so no name is asked for.
DisegnoLetto LeggiDisegno(const platform::BinaryFile& file, std::uint64_t inizio, int livello) {
    Lettore in(file, inizio);
    return Leggi(in, livello);
}

void ScriviMolecola(std::vector<std::uint8_t>& out, const TMolecolaRec& m,
                    const OpzioniScrittura& o) {
    Scrittore w(out);
    // The mask keeps the tag from being negative, which would read as a layer tag; a code of 0 is
    // replaced because it would end the drawing.
    const std::int32_t codice = m.Codice & 0xFFFF;
    w.I32(codice == 0 ? kTagCodiceZero : codice);
    // The origin is removed before scaling: x = 110 with origin 10 and scale 2 is written as 200.
    w.R((m.X - o.OrigineX) * o.ScalaX);
    w.R((m.Y - o.OrigineY) * o.ScalaY);
    w.I32(m.Numero);
    w.Stringa(m.Nome, 255);
    w.U8(m.Attributo);
    w.I32(m.Colore);
    w.I32(m.ValoreRiserva);
    for (const TEntitaRec& e : m.Entita)
        if (TipoEntitaNoto(e.Tipo) && EntitaCompleta(e)) ScriviEntita(w, e, o.ScalaX, o.ScalaY);
    // A zero type closes the entity list, and is needed even when no entity was written.
    w.I16(0);
}
