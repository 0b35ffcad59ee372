/*
 * Turns a report document into bytes and back. Writer and Reader handle the primitive values, and
 * the item functions build on them, so each Write function and its Read partner must keep the same
 * fields in the same order. Pen, brush and font are stored only where they change, which makes
 * both directions carry a State from item to item and start afresh on each page. Pictures come
 * before pages, so the decoder can check every picture index as it meets it. Any mismatch ends
 * decoding through Reader::Fail, which throws.
 */
#include "platform/ReportPageFile.h"

#include "platform/Files.h"

#include <cstring>
#include <string>

namespace platform {

namespace {

constexpr char kMagic[8] = {'T', 'A', 'L', 'V', 'O', 'R', 'P', 'P'};
constexpr std::uint8_t kPenFollows = 1;
constexpr std::uint8_t kBrushFollows = 2;
constexpr std::uint8_t kFontFollows = 4;
// Highest operation number the reader accepts. Operations are stored by their enum value, so
// renumbering them would change the meaning of existing files, and a kind placed after ResetClip
// would be refused.
constexpr std::uint8_t kLastOperation = static_cast<std::uint8_t>(OperationKind::ResetClip);

// Appends values byte by byte with shifts, lowest byte first, so the result doesn't depend on the
// byte order of the machine.
class Writer {
public:
    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v) {
        for (int i = 0; i < 2; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F64(double v) {
        std::uint64_t bits;
        // Copies the bit pattern, so the size comes back exactly, with no rounding through text.
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void Count(std::size_t n) { U32(static_cast<std::uint32_t>(n)); }
    void Str(std::string_view s) {
        Count(s.size());
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void RectV(const Rect& r) {
        I32(r.left);
        I32(r.top);
        I32(r.right);
        I32(r.bottom);
    }
    std::vector<std::uint8_t>& Bytes() { return out_; }

private:
    std::vector<std::uint8_t> out_;
};

// Walks a byte buffer from front to back. It keeps only a reference to the bytes and a view of the
// path, so both must outlive it. All reads go through Take, which holds the bounds check.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, std::string_view path)
        : bytes_(bytes), path_(path) {}

    [[noreturn]] void Fail(const std::string& reason) const {
        throw IoError(std::string(path_), "lettura", "file di anteprima non valido: " + reason);
    }
    std::size_t Left() const { return bytes_.size() - pos_; }
    const std::uint8_t* Take(std::size_t n) {
        // Compared with what is left, not by adding n to the position, since that sum could
        // overflow. pos_ therefore never passes the end.
        if (n > Left()) Fail("file troncato");
        const std::uint8_t* p = bytes_.data() + pos_;
        pos_ += n;
        return p;
    }
    std::uint8_t U8() { return *Take(1); }
    std::uint16_t U16() {
        const std::uint8_t* p = Take(2);
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    std::uint32_t U32() {
        const std::uint8_t* p = Take(4);
        // Widened before shifting: a byte of 128 or more moved up by 24 bits wouldn't fit a signed
        // int.
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    double F64() {
        const std::uint8_t* p = Take(8);
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // A count of items of at least itemSize bytes each, which the rest of the file must hold.
    std::size_t Count(std::size_t itemSize) {
        const std::size_t n = U32();
        // Dividing avoids the overflow a product could have. With 80 bytes left and 8 per item, at
        // most 10 passes, so a damaged count fails here before a caller sizes a vector by it.
        if (n > Left() / itemSize) Fail("conteggio oltre la fine del file");
        return n;
    }
    std::string Str() {
        const std::size_t n = Count(1);
        const std::uint8_t* p = Take(n);
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    Rect RectV() {
        Rect r;
        r.left = I32();
        r.top = I32();
        r.right = I32();
        r.bottom = I32();
        return r;
    }
    // Checks the number against the highest valid one before the caller casts it to an enum.
    std::uint8_t Enum(std::uint8_t last, const char* what) {
        const std::uint8_t v = U8();
        if (v > last) Fail(std::string(what) + " sconosciuto");
        return v;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::string_view path_;
    std::size_t pos_ = 0;
};

// The pen, brush and font in force while a page's items are written or read.
struct State {
    Pen pen;
    Brush brush;
    Font font;
};

// A null pen or brush means the item has none: its flag stays clear and the state keeps the last
// one. Two operations with the same pen and a text between them thus store that pen once.
void WriteState(Writer& w, State& state, const Pen* pen, const Brush* brush, const Font& font) {
    std::uint8_t flags = 0;
    if (pen && !(*pen == state.pen)) flags |= kPenFollows;
    if (brush && !(*brush == state.brush)) flags |= kBrushFollows;
    if (!(font == state.font)) flags |= kFontFollows;
    w.U8(flags);
    if (flags & kPenFollows) {
        w.U32(pen->color);
        w.I32(pen->width);
        w.U8(static_cast<std::uint8_t>(pen->style));
        w.U8(static_cast<std::uint8_t>(pen->mode));
        // Must follow the write, as the reader updates its copy at the same point; otherwise the
        // next comparison would use a pen the reader doesn't have.
        state.pen = *pen;
    }
    if (flags & kBrushFollows) {
        w.U32(brush->color);
        w.U8(static_cast<std::uint8_t>(brush->style));
        state.brush = *brush;
    }
    if (flags & kFontFollows) {
        w.Str(font.name);
        w.F64(font.size);
        // One bit per style: bold and italic give 1 + 2 = 3.
        w.U8(static_cast<std::uint8_t>((font.bold ? 1 : 0) | (font.italic ? 2 : 0) |
                                       (font.underline ? 4 : 0) | (font.strikeout ? 8 : 0)));
        w.U32(font.color);
        w.I32(font.rotation);
        state.font = font;
    }
}

void ReadState(Reader& r, State& state) {
    const std::uint8_t flags = r.U8();
    // An unknown flag would announce data of unknown length, and the rest of the item couldn't be
    // located.
    if (flags & ~(kPenFollows | kBrushFollows | kFontFollows)) r.Fail("stato sconosciuto");
    // Whatever isn't flagged keeps its value from the previous item, or the default at the start
    // of a page.
    if (flags & kPenFollows) {
        state.pen.color = r.U32();
        state.pen.width = r.I32();
        state.pen.style = static_cast<PenStyle>(r.Enum(6, "stile di penna"));
        state.pen.mode = static_cast<PenMode>(r.Enum(15, "modo di penna"));
    }
    if (flags & kBrushFollows) {
        state.brush.color = r.U32();
        state.brush.style = static_cast<BrushStyle>(r.Enum(7, "stile di pennello"));
    }
    if (flags & kFontFollows) {
        state.font.name = r.Str();
        state.font.size = r.F64();
        const std::uint8_t style = r.U8();
        if (style > 15) r.Fail("stile di carattere sconosciuto");
        state.font.bold = style & 1;
        state.font.italic = style & 2;
        state.font.underline = style & 4;
        state.font.strikeout = style & 8;
        state.font.color = r.U32();
        state.font.rotation = r.I32();
    }
}

void WriteItem(Writer& w, State& state, const ReportItem& item) {
    if (const auto* op = std::get_if<Operation>(&item)) {
        // The leading byte is the item's kind, which ReadItem switches on; the numbers 0, 1 and 2
        // must match its cases.
        w.U8(0);
        WriteState(w, state, &op->pen, &op->brush, op->font);
        w.U8(static_cast<std::uint8_t>(op->kind));
        w.RectV(op->rect);
        w.Count(op->points.size());
        for (const Point& p : op->points) {
            w.I32(p.x);
            w.I32(p.y);
        }
        w.Str(op->text);
        w.U32(op->color);
        w.U8(static_cast<std::uint8_t>(op->fillStyle));
    } else if (const auto* text = std::get_if<TextItem>(&item)) {
        w.U8(1);
        WriteState(w, state, nullptr, nullptr, text->font);
        w.I32(text->origin.x);
        w.I32(text->origin.y);
        w.Str(text->text);
    } else {
        // The only alternative left in the variant. Pictures carry no pen, brush or font, so the
        // state passes over them unchanged.
        const auto& picture = std::get<PictureItem>(item);
        w.U8(2);
        w.RectV(picture.dest);
        w.U32(picture.picture);
        w.U8(static_cast<std::uint8_t>(picture.mode));
    }
}

ReportItem ReadItem(Reader& r, State& state, std::size_t pictures) {
    switch (r.U8()) {
    case 0: {
        // Read ahead of the operation's kind because WriteItem stores it there. The state is then
        // complete, and the operation gets full copies.
        ReadState(r, state);
        Operation op;
        op.pen = state.pen;
        op.brush = state.brush;
        op.font = state.font;
        op.kind = static_cast<OperationKind>(r.Enum(kLastOperation, "disegno"));
        op.rect = r.RectV();
        // A point takes 8 bytes, two 32-bit coordinates.
        const std::size_t n = r.Count(8);
        op.points.resize(n);
        for (Point& p : op.points) {
            p.x = r.I32();
            p.y = r.I32();
        }
        op.text = r.Str();
        op.color = r.U32();
        op.fillStyle = static_cast<FillStyle>(r.Enum(1, "riempimento"));
        return op;
    }
    case 1: {
        ReadState(r, state);
        TextItem text;
        text.font = state.font;
        text.origin.x = r.I32();
        text.origin.y = r.I32();
        text.text = r.Str();
        return text;
    }
    case 2: {
        PictureItem picture;
        picture.dest = r.RectV();
        picture.picture = r.U32();
        // A decoded index always has its picture, so the document can be used without checking it
        // again.
        if (picture.picture >= pictures) r.Fail("immagine inesistente");
        picture.mode = static_cast<PictureMode>(r.Enum(1, "modo di immagine"));
        return picture;
    }
    default:
        // Fail doesn't return, so no path leaves the switch without an item.
        r.Fail("elemento sconosciuto");
    }
}

} // namespace

std::vector<std::uint8_t> EncodePageFile(const ReportDocument& document) {
    Writer w;
    for (char c : kMagic) w.U8(static_cast<std::uint8_t>(c));
    w.U16(kPageFileVersion);
    w.Count(document.pictures.size());
    for (const Picture& picture : document.pictures) {
        // An invalid picture is stored as 0 x 0 instead of being dropped, since items refer to
        // pictures by position and those after it would shift.
        const bool valid = picture.Valid();
        w.U32(valid ? static_cast<std::uint32_t>(picture.width) : 0);
        w.U32(valid ? static_cast<std::uint32_t>(picture.height) : 0);
        if (!valid) continue;
        for (Color c : picture.pixels) {
            w.U8(RedOf(c));
            w.U8(GreenOf(c));
            w.U8(BlueOf(c));
        }
    }
    w.Count(document.pages.size());
    for (const ReportPage& page : document.pages) {
        w.I32(page.paper.width);
        w.I32(page.paper.height);
        w.U8(static_cast<std::uint8_t>(page.orientation));
        w.Count(page.items.size());
        // A new state for each page lets its first item differ from the defaults only, whatever
        // the page before ended with.
        State state;
        for (const ReportItem& item : page.items) WriteItem(w, state, item);
    }
    // Moves the buffer out of the local writer, which isn't used afterwards, instead of copying
    // every byte.
    return std::move(w.Bytes());
}

ReportDocument DecodePageFile(const std::vector<std::uint8_t>& bytes, std::string_view path) {
    Reader r(bytes, path);
    // The length is tested first, so the comparison never reads past a short buffer.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        r.Fail("intestazione sconosciuta");
    r.Take(sizeof kMagic);
    const std::uint16_t version = r.U16();
    if (version != kPageFileVersion) r.Fail("versione " + std::to_string(version) + " sconosciuta");

    ReportDocument document;
    // The smallest picture is its two 32-bit sides with no pixels, 8 bytes.
    document.pictures.resize(r.Count(8));
    for (Picture& picture : document.pictures) {
        const std::uint32_t width = r.U32();
        const std::uint32_t height = r.U32();
        if (width == 0 || height == 0) {
            // Only 0 x 0 stands for an empty picture; 0 x 5 is refused.
            if (width != height) r.Fail("immagine vuota");
            continue;
        }
        // Each side must fit an int, and the product is taken in 64 bits so it can't wrap. A 2 x 2
        // picture needs 12 bytes, so it passes only if Left() / 3 is at least 4. All this precedes
        // the resize, which would otherwise trust the stored sides.
        if (width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
            static_cast<std::uint64_t>(width) * height > r.Left() / 3)
            r.Fail("immagine oltre la fine del file");
        picture.width = static_cast<int>(width);
        picture.height = static_cast<int>(height);
        picture.pixels.resize(static_cast<std::size_t>(width) * height);
        const std::uint8_t* p = r.Take(picture.pixels.size() * 3);
        for (Color& c : picture.pixels) {
            c = RgbColor(p[0], p[1], p[2]);
            p += 3;
        }
    }
    // A page without items takes 4 + 4 + 1 + 4 = 13 bytes.
    document.pages.resize(r.Count(13));
    for (ReportPage& page : document.pages) {
        page.paper.width = r.I32();
        page.paper.height = r.I32();
        page.orientation = static_cast<Orientation>(r.Enum(1, "orientamento"));
        // One byte per item is a loose lower bound, enough to tie the allocation to the file's
        // size.
        page.items.resize(r.Count(1));
        State state;
        for (ReportItem& item : page.items) item = ReadItem(r, state, document.pictures.size());
    }
    if (r.Left() != 0) r.Fail("dati dopo la fine");
    return document;
}

void WritePageFile(std::string_view path, const ReportDocument& document) {
    // The encoding is finished in memory before the file is written.
    WriteFileAtomic(path, EncodePageFile(document));
}

ReportDocument ReadPageFile(std::string_view path) {
    return DecodePageFile(ReadWholeFile(path), path);
}

} // namespace platform
