#pragma once
// TC_DXF_READER: the state machine of the ASCII DXF reader. It is fed one line at a time,
// alternating group-code lines and value lines, and collects the values of the entity or layer
// entry being read into one accumulator per kind (LINE and 3DLINE, POINT, CIRCLE and ARC, TRACE
// and SOLID, POLYLINE, VERTEX, LAYER). When the next code-0 pair arrives the host asks which
// accumulator is complete (EntitaCompleta), takes its values and clears them (AzzeraEntita).
// It reads the ENTITIES section and the LAYER table; every other section, table and entity
// passes through without effect.
//
// LeggiRiga takes one line of that driving protocol, LeggiRighe a block of lines (the fast way
// through a file: the pairs of the plain forms are parsed where they lie in the block, their
// line ends found by the parse, without copying a line; every other line goes through the
// steps of LeggiRiga, with the same result). The reader does not open files and
// does not touch a drawing: LeggiTestoDXF and LeggiFileDXF (DxfLettura.h) drive it over a whole
// file and stop at the first malformed line with a message that names it.
//
// Every entity starts from the DXF defaults: layer "0" (a VERTEX keeps the layer of its
// POLYLINE), no flags. Circles, arcs, traces, solids and the vertices of 2D polylines are
// written in their object coordinate system, given by the extrusion direction (codes 210, 220,
// 230; (0, 0, 1) when absent): a completed record holds them in world coordinates, brought
// there by the arbitrary-axis rule, so a mirrored entity (extrusion (0, 0, -1)) lands where the
// CAD program that wrote it shows it.
//
// Texts: the text value keeps the bytes of the line as read; the names stored in the
// accumulators (entity layer, layer name, linetype) are UTF-8, converted from Windows-1252 or,
// when TestoUtf8 is set (a file with a byte-order mark or of a version that writes UTF-8),
// taken as UTF-8.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Keyword codes: the position of the keyword in the reader's table, 0 for a text that is none.
namespace ParolaChiaveDXF {
inline constexpr std::uint8_t Nessuna = 0;
inline constexpr std::uint8_t Section = 1;
inline constexpr std::uint8_t Endsec = 2;
inline constexpr std::uint8_t Eof = 3;
inline constexpr std::uint8_t Header = 4;
inline constexpr std::uint8_t Tables = 5;
inline constexpr std::uint8_t Table = 6;
inline constexpr std::uint8_t Endtab = 7;
inline constexpr std::uint8_t Ltype = 8;
inline constexpr std::uint8_t Layer = 9;
inline constexpr std::uint8_t Blocks = 13;
inline constexpr std::uint8_t Block = 14;
inline constexpr std::uint8_t Entities = 16;
inline constexpr std::uint8_t Line = 17;
inline constexpr std::uint8_t Line3D = 18;
inline constexpr std::uint8_t Point = 19;
inline constexpr std::uint8_t Circle = 20;
inline constexpr std::uint8_t Arc = 21;
inline constexpr std::uint8_t Trace = 22;
inline constexpr std::uint8_t Solid = 23;
inline constexpr std::uint8_t Text = 24;
inline constexpr std::uint8_t Insert = 26;
inline constexpr std::uint8_t Polyline = 28;
inline constexpr std::uint8_t Vertex = 29;
inline constexpr std::uint8_t Seqend = 30;
inline constexpr std::uint8_t AcadVer = 37;
inline constexpr int Numero = 57;
} // namespace ParolaChiaveDXF

// Type of the value that follows a group code.
enum class TipoValoreDXF : std::uint8_t { Nessuno = 0, Testo = 1, Reale = 2, Intero = 3, Byte = 4 };

// What LeggiCodice made of a group-code line.
enum class EsitoCodiceDXF : std::uint8_t {
    Accettato,       // a code the reader takes; its value type is set
    Rifiutato,       // a valid DXF code the reader does not take: its value is skipped
    FuoriIntervallo, // a number that is no DXF group code (below 0 or above 1071)
    NonNumerico,     // not an integer
};

// What one line of the driving protocol (LeggiRiga) came to.
enum class EsitoRigaDXF : std::uint8_t {
    Continua, // the line is taken; the next one follows
    // A record is complete: the host takes it from the accumulators (its keyword code is
    // RecordCompleto), then calls CompletaRiga.
    Record,
    FineFile,              // the EOF marker: nothing after it belongs to the drawing
    CodiceNonNumerico,     // a group-code line that is no integer (StatoValore: where)
    CodiceFuoriIntervallo, // a group-code line that is no DXF group code
};

// Why an entity of the ENTITIES section was left out. Such a fault is the entity's own: the
// reading goes on with the next one.
enum class MotivoScartoDXF : std::uint8_t {
    ValoreFuoriIntervallo, // a real beyond kMaxValoreEntita (its group code and value)
    ValoreNonValido,       // a value that does not convert for its code (its code and value)
    EstrusioneNonValida,   // an extrusion direction that is no unit vector
    RaggioMancante,        // a CIRCLE or ARC without radius
};

// An entity left out, as the report of an import names it.
struct ScartataDXF {
    std::int64_t Riga = 0; // the line that shows the fault
    std::string Tipo;      // the entity's keyword: LINE, CIRCLE, POLYLINE, VERTEX ...
    std::string Strato;    // its layer, UTF-8
    MotivoScartoDXF Motivo = MotivoScartoDXF::ValoreFuoriIntervallo;
    // ValoreFuoriIntervallo, ValoreNonValido: the group code of the value, and the value as
    // written (UTF-8, without the blanks around it), at most kMaxValoreScartato characters.
    std::int32_t Codice = 0;
    std::string Valore;
};

// Called with the keyword code of every record the reader completes (never 0); the record is
// read from the reader's accumulators.
using RecordDXF = std::function<void(std::uint8_t codice)>;

// How far LeggiRighe got through a block of lines.
struct AvanzamentoDXF {
    std::size_t Usati = 0; // bytes taken, up to the end of the last line read
    // Continua when every complete line was read; otherwise why the reading stopped: FineFile
    // or the malformation of the line Riga (which is then RigheLette).
    EsitoRigaDXF Esito = EsitoRigaDXF::Continua;
    std::string_view Riga;
};

struct PuntoDXF {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// The extrusion direction of an entity (codes 210, 220, 230), the normal of the plane of its
// object coordinate system.
struct EstrusioneDXF {
    double X = 0, Y = 0, Z = 1;
    bool Presente = false; // one of its codes was read
    std::int64_t Riga = 0; // the line of the last one
};

// LINE and 3DLINE.
struct AccumulatoreLineaDXF {
    bool Armato = false;
    bool Ha10 = false, Ha11 = false, Ha20 = false, Ha21 = false, Ha30 = false, Ha31 = false;
    PuntoDXF P1;
    PuntoDXF P2;
};

struct AccumulatorePuntoDXF {
    bool Armato = false;
    bool Ha10 = false, Ha20 = false, Ha30 = false;
    PuntoDXF P;
};

// CIRCLE and ARC.
struct AccumulatoreCerchioDXF {
    bool Armato = false;
    bool Ha10 = false, Ha20 = false, Ha30 = false;
    PuntoDXF Centro;
    double Raggio = 0;         // code 40
    double AngoloIniziale = 0; // code 50
    double AngoloFinale = 0;   // code 51
    bool Ha40 = false, Ha50 = false, Ha51 = false;
};

// TRACE and SOLID: points 1 to 4 are codes 10..13, 20..23, 30..33.
struct AccumulatoreTracciaDXF {
    bool Armato = false;
    bool HaX[4] = {};
    bool HaY[4] = {};
    bool HaZ[4] = {};
    PuntoDXF P[4];
};

struct AccumulatorePolilineaDXF {
    bool Armato = false;
    double LarghezzaIniziale = 0; // code 40
    double LarghezzaFinale = 0;   // code 41
    double Elevazione = 0;        // code 30: the z of a 2D polyline's vertices in its plane
    std::int32_t C66 = 0, C70 = 0, C71 = 0, C72 = 0, C75 = 0;
    bool Ha30 = false, Ha40 = false, Ha41 = false;
    bool Ha66 = false, Ha70 = false, Ha71 = false, Ha72 = false, Ha75 = false;
    // Flags (code 70) of polylines whose vertices are in world coordinates: 3D polylines,
    // polygon meshes, polyface meshes.
    static constexpr std::int32_t kVerticiMondo = 8 | 16 | 64;
};

struct AccumulatoreVerticeDXF {
    bool Armato = false;
    PuntoDXF P;
    bool Ha10 = false, Ha20 = false, Ha30 = false;
    double C40 = 0, C41 = 0;
    double Bulge = 0; // code 42
    double C50 = 0;
    std::int32_t C70 = 0;
    bool Ha40 = false, Ha41 = false, Ha42 = false, Ha50 = false, Ha70 = false;
};

// One entry of the LAYER table.
struct AccumulatoreLivelloDXF {
    // The linetype of an entry that names none.
    static constexpr std::string_view kTipoLineaPredefinito = "CONTIGUOS";

    bool Armato = false;
    std::string Nome;                             // code 2, up to 255 characters
    std::int32_t Flag = 0;                        // code 70
    std::int32_t Colore = 0;                      // code 62
    std::string TipoLinea{kTipoLineaPredefinito}; // code 6, up to 255 characters
    bool HaNome = false, HaFlag = false, HaColore = false, HaTipoLinea = false;
};

class TC_DXF_READER {
public:
    // Texts keep at most this many characters; the entity layer at most kMaxStrato.
    static constexpr std::size_t kMaxTesto = 255;
    static constexpr std::size_t kMaxStrato = 50;
    // DXF group codes run from 0 to 1071; any other number is not a group code.
    static constexpr int kMaxCodiceGruppo = 1071;
    // Reals stored into entities are refused beyond this magnitude: no drawing reaches it, and
    // below it the geometry computed from them stays well inside the range of reals. The entity
    // that holds such a value is left out (Scartate).
    static constexpr double kMaxValoreEntita = 1e12;
    // How far the length of an extrusion direction may be from 1: enough for directions
    // written with six decimals.
    static constexpr double kTolleranzaEstrusione = 1e-4;

    // Empty state: a group code next, no value parsed yet (status -1), the counters at -1,
    // outside the ENTITIES section, every accumulator cleared, last polyline kind 1.
    TC_DXF_READER();

    // One line of the driving protocol: a group-code line is parsed (LeggiCodice); a value line
    // is parsed (LeggiValore) and, when it converted, a code-0 pair first reports the record
    // that the accumulators hold (EntitaCompleta) and the pair is then processed (CompletaRiga).
    // The reader toggles RigaValore itself. A value that does not convert for its code is not
    // stored: the entity it belongs to is left out (Scartate), and a value of anything else
    // has no effect. After a result other than Continua, Record or FineFile the file is
    // malformed at this line and the reading must stop.
    EsitoRigaDXF LeggiRiga(std::string_view riga);
    // Finishes a value line after the host has taken the record: at code 0 the accumulators are
    // cleared (AzzeraEntita); then the pair is processed (ElaboraCoppia) and the version
    // header variable read.
    EsitoRigaDXF CompletaRiga();

    // Feeds the reader the lines of a block, one at a time as LeggiRiga does, and hands every
    // complete record to `record`. A line ends at CR LF, LF or CR alone; unless `ultimo`, a
    // last line that may go on in the next block (no line end yet, or a CR as the last byte)
    // is left unread, and the caller passes it again at the start of the next block. Stops
    // after the EOF marker or at a malformed line.
    AvanzamentoDXF LeggiRighe(std::string_view blocco, bool ultimo, const RecordDXF& record);

    // Parses a group-code line (blanks around it are ignored). An accepted code sets the value
    // type; a refused one sets it to none, so that its value is skipped. On NonNumerico,
    // StatoValore holds the 1-based position of the first character that is not part of an
    // integer.
    EsitoCodiceDXF LeggiCodice(std::string_view riga);
    // Parses a value line by the current value type; the result goes to StatoValore as well:
    // 0 parsed, -1 no value type (nothing stored), otherwise the 1-based position of the first
    // character that is not part of the value. Texts are kept as read, up to kMaxTesto
    // characters, with their keyword code. Reals (decimal point, optional sign and exponent)
    // and integers are read between blanks; a non-finite real or an integer beyond 32 bits is
    // not a value.
    std::int32_t LeggiValore(std::string_view riga);
    // The keyword code of a text (trimmed, upper-cased), 0 when it is none of the keywords.
    static std::uint8_t CodiceParolaChiave(std::string_view testo);
    // The keyword code of the accumulator that holds a complete record (17 to 23, 28, 29, or 9
    // for a layer entry), 0 when none. Settles the polyline kind from the bits of code 70 (0,
    // open, when it is absent) and ends the layer entries after their table. A SOLID or TRACE
    // without its fourth corner takes the third as the fourth.
    std::uint8_t EntitaCompleta();
    // Brings the complete record of the given keyword code from its object coordinate system
    // to world coordinates. False, with RigaDifetto set, when its extrusion direction is no
    // unit vector.
    bool InCoordinateMondo(std::uint8_t codice);
    // Clears every accumulator; the polyline one survives when the value just read is VERTEX.
    // The entity layer and the armed keyword stay.
    void AzzeraEntita();
    // Processes the pair made of the current group code and the value just parsed. False when
    // a real meant for the entity being read lies beyond kMaxValoreEntita, or a value meant
    // for it did not convert: the value is then not stored, and the caller leaves the entity
    // out (ValoreScartato).
    bool ElaboraCoppia();

    // The value type of a group code.
    static TipoValoreDXF TipoValore(int codice);
    // Whether the reader takes a group code.
    static bool CodiceAccettato(int codice);
    // The keyword of a code-0 pair: counts tables, arms the entity or layer entry.
    void ImpostaStato();
    // Code 2 with the value ENTITIES: entity collection on. True when it was that pair.
    bool SezioneEntita();
    // Stores the value of the current pair into the accumulator it belongs to. False as for
    // ElaboraCoppia.
    bool MemorizzaValore();
    // The value line `riga` held a real beyond kMaxValoreEntita, or a value that did not
    // convert, for the entity being read: the entity is left out when it ends, and its first
    // such value is the one told.
    void ValoreScartato(std::string_view riga);

    // Whether the reader is inside the ENTITIES section.
    bool DentroEntita() const { return FuoriEntita == 0; }
    // Whether a table is open (more TABLE than ENDTAB keywords met).
    bool DentroTabella() const { return ContaTabelle >= 0 && ContaFineTabelle != ContaTabelle; }

    // --- State ---

    std::uint8_t UltimoTipoPolilinea = 1; // the kind of the last POLYLINE completed
    bool RigaValore = false;              // the next line is a value
    std::int64_t RigheLette = 0;          // lines read by LeggiRighe
    TipoValoreDXF TipoValoreCorrente = TipoValoreDXF::Nessuno;
    std::int32_t StatoValore = -1;
    // As read (-1 or 1072 for a number below or above the group codes); only accepted codes
    // are acted on.
    std::int32_t CodiceGruppo = 0;
    bool CodiceValido = false; // the current group code is accepted
    // The value of the current pair.
    struct ValoreDXF {
        ValoreDXF() = default;
        ValoreDXF(const ValoreDXF& altro) { *this = altro; }
        ValoreDXF& operator=(const ValoreDXF& altro) {
            if (this == &altro) return *this;
            Reale = altro.Reale;
            Intero = altro.Intero;
            Byte = altro.Byte;
            ParolaChiave = altro.ParolaChiave;
            ImpostaTesto(altro.Testo());
            return *this;
        }
        // The text value: the line as read (file bytes), up to kMaxTesto characters. Read in
        // place by LeggiRighe, it lies in the block given, and is valid while the block is.
        std::string_view Testo() const { return testo_; }
        // A copy of the text, held by the value.
        void ImpostaTesto(std::string_view testo) {
            const std::size_t n = testo.size() < sizeof copia_ ? testo.size() : sizeof copia_;
            std::memcpy(copia_, testo.data(), n);
            testo_ = std::string_view(copia_, n);
        }
        // The text where it lies.
        void ImpostaVista(std::string_view testo) { testo_ = testo; }
        double Reale = 0;
        std::int32_t Intero = 0;
        std::uint8_t Byte = 0;
        std::uint8_t ParolaChiave = 0;

    private:
        std::string_view testo_;
        char copia_[kMaxTesto * 4] = {};
    } Valore;
    std::int32_t ContaTabelle = -1;
    std::int32_t ContaFineTabelle = -1;
    std::int32_t FuoriEntita = -1;  // 0 from the section name ENTITIES on
    bool SezioneAperta = false;     // a SECTION met and its ENDSEC not yet
    bool SezioneIncontrata = false; // a SECTION met: the file has the structure of a DXF
    std::uint8_t ParolaArmata = 0;
    // The line (of RigheLette) of the keyword of the entity being read.
    std::int64_t RigaEntita = 0;
    // The line that shows the fault of an entity (its extrusion's last line, its keyword's).
    std::int64_t RigaDifetto = 0;
    // The keyword code of the record LeggiRiga reported complete.
    std::uint8_t RecordCompleto = 0;
    // Kind of the POLYLINE being read, by the bits of code 70: 1 closed (bit 1, whatever else
    // is set but a mesh), 5 a polygon or polyface mesh (16, 64), then 4 a 3D polyline (8),
    // 3 spline-fit (4), 2 curve-fit (2), 6 closed in N (32 alone), 0 open; 0 after SEQEND.
    std::uint8_t TipoPolilinea = 0;
    std::int32_t ContaLivelli = -1;
    // The layer of the entity being read, UTF-8, up to kMaxStrato: its code 8, else "0" (a
    // VERTEX: its polyline's). HaStratoEntita is false until the first entity.
    std::string StratoEntita;
    bool HaStratoEntita = false;
    // Texts of the file are UTF-8 rather than Windows-1252.
    bool TestoUtf8 = false;

    // The entities of the ENTITIES section that the reader does not take (TEXT, INSERT,
    // LWPOLYLINE ...; a VIEWPORT is no part of the drawing), counted by kind (upper-cased, up
    // to kMaxTipoNonLetto characters) in the order first met. Beyond kMaxTipiNonLetti kinds
    // the entities of further kinds are counted in AltreNonLette.
    struct NonLettaDXF {
        std::string Tipo;
        std::int64_t Numero = 0;
    };
    static constexpr std::size_t kMaxTipiNonLetti = 32;
    static constexpr std::size_t kMaxTipoNonLetto = 40;
    std::vector<NonLettaDXF> NonLette;
    std::int64_t AltreNonLette = 0;

    // The entities of the ENTITIES section left out for a fault of their own, none of which
    // is reported as a record: the first kMaxScartateElencate of them, and how many in all. A
    // POLYLINE left out takes its vertices with it; a VERTEX left out leaves the rest of its
    // polyline.
    static constexpr std::size_t kMaxScartateElencate = 5;
    static constexpr std::size_t kMaxValoreScartato = 40;
    std::vector<ScartataDXF> Scartate;
    std::int64_t NumeroScartate = 0;

    AccumulatoreLineaDXF Linea;
    AccumulatorePuntoDXF Punto;
    AccumulatoreCerchioDXF Cerchio;
    AccumulatoreTracciaDXF Traccia;
    AccumulatorePolilineaDXF Polilinea;
    AccumulatoreVerticeDXF Vertice;
    AccumulatoreLivelloDXF Livello;
    // The extrusion direction of the CIRCLE, ARC, TRACE, SOLID or POLYLINE being read; like the
    // polyline accumulator it lasts through the polyline's vertices.
    EstrusioneDXF Estrusione;

private:
    // The fast steps of LeggiRighe, on the pair at p of a block that goes on for at least
    // kMargine bytes. CodiceInPosto reads a group-code line of up to four blanks and four
    // digits as LeggiCodice does, and moves p past it; any other line it leaves to the general
    // step. ValoreInPosto reads a value line of the plain forms (a real without exponent or
    // blanks, an integer of up to nine digits, a text, a value skipped) as LeggiRiga does,
    // with its result in `esito` and its content in `testo`; false, with nothing read, for a
    // line it leaves to the general step.
    void CodiceInPosto(const char*& p);
    void ImpostaCodiceInPosto(const char*& p, const char* dopo, unsigned codice);
    bool ValoreInPosto(const char*& p, const char* fine, std::string_view& testo,
                       EsitoRigaDXF& esito);
    static std::uint8_t ParolaChiaveInPosto(std::string_view testo);
    // The steps of LeggiRiga after a value parsed without fault.
    EsitoRigaDXF ValoreLetto();
    // The steps of LeggiRiga after a value that did not convert: nothing is stored, and the
    // entity it was meant for is left out.
    [[gnu::noinline]] EsitoRigaDXF ValoreNonConvertito();
    bool nonConvertito_ = false; // the value of the current pair did not convert
    // The text value as UTF-8, at most `massimo` characters, into `out` (its capacity reused).
    void TestoInUtf8(std::size_t massimo, std::string& out) const;
    bool MemorizzaEntita();
    // Whether the accumulator of the armed keyword is armed: the values that follow belong to
    // an entity the reader collects.
    bool AccumulatoreArmato() const;
    // At the code-0 pair that ends an entity with a fault, or a vertex of a polyline left out:
    // notes the entity among Scartate (not a vertex of such a polyline). True when the record
    // is withheld.
    [[gnu::noinline]] bool Trattieni();
    // Notes the entity being read among Scartate, for the reason given, at line `riga`.
    void Scarta(MotivoScartoDXF motivo, std::int64_t riga);
    ScartataDXF scarto_;             // the first fault of the entity being read
    bool scartoPresente_ = false;    // and whether it has one
    bool polilineaScartata_ = false; // the polyline whose vertices are being read is left out
    std::string_view rigaValore_;    // the value line LeggiRiga is reading
    void AzzeraLivello();
    // AzzeraEntita of the accumulators written since the last clearing.
    void AzzeraScritte();
    bool polilineaScritta_ = false; // a POLYLINE armed since the polyline accumulator's clearing
    // Versions from AC1021 on write their texts in UTF-8.
    void LeggiVersione();
    bool variabileVersione_ = false; // the last pair was the header variable $ACADVER
    bool sezioneEntita_ = false;     // inside the ENTITIES section, up to its ENDSEC
    [[gnu::noinline]] void ContaNonLetta();
    // The entity being read has its code 8; otherwise it takes layer "0" when it completes.
    bool stratoLetto_ = true;
    [[gnu::noinline]] void StratoPredefinito();
};
