#pragma once
// What exports and prints give each layer of a plant drawing, written once for every test
// that checks a written DXF file or a printed page:
// - the nine schematic layers of the DXF files: name, colour at creation, flags, linetype, and
//   the setting whose colour a sheet export gives the layer;
// - the layer an entity is written on, by its kind and the role of its molecule;
// - the figures that each of the six "opaque" settings fills, and with what;
// - per legend code, the offsets of its switches and text colour in the plan print options,
//   and the tags of its reference-number parts;
// and a reader of the DXF text that keeps every layer record and every entity's groups.
//
// A row wrong by one character in the code (a colour index, a name, supply and return
// swapped, an option offset) gives a file or a page that differs from these rows.

#include "drawing/Vettoriale.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "platform/Bytes.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// ----- The nine schematic layers -----

struct LivelloSchemaAtteso {
    int numero; // in the model's table and in the file's order
    const char* nome;
    std::int32_t colore; // AutoCAD colour index at creation
    std::int32_t flag;
    const char* tipoLinea;
    std::int32_t TDriveTvl::*impostazione; // its colour in a sheet export
};

inline const std::array<LivelloSchemaAtteso, 9> kLivelliSchema = {{
    {1, "Tal5-TuboAndata", 1, 0, "CONTINUOUS", &TDriveTvl::ClrAndataDXF},
    {2, "Tal5-TuboRitorno", 5, 0, "CONTINUOUS", &TDriveTvl::ClrRitornoDXF},
    {3, "Tal5-RiquadriLegende", 9, 0, "CONTINUOUS", &TDriveTvl::ClrRiquadroLegendeDXF},
    {4, "Tal5-TestoTerminali", 2, 0, "CONTINUOUS", &TDriveTvl::ClrTestoTerminaliDXF},
    {5, "Tal5-TestoLegende", 3, 0, "CONTINUOUS", &TDriveTvl::ClrTestoLegendeDXF},
    {6, "Tal5-Terminali", 3, 0, "CONTINUOUS", &TDriveTvl::ClrTerminaliDXF},
    {7, "Tal5-Collettore", 9, 0, "CONTINUOUS", &TDriveTvl::ClrCollettoreDXF},
    {8, "Tal5-Caldaia", 8, 0, "CONTINUOUS", &TDriveTvl::ClrCaldaiaDXF},
    {9, "Tal5-Valvole", 4, 0, "CONTINUOUS", &TDriveTvl::ClrValvoleDXF},
}};

// The name of schematic layer n (1..9).
inline std::string Schematico(int n) {
    return kLivelliSchema[static_cast<std::size_t>(n - 1)].nome;
}

// ----- The layer of each entity, by kind and role -----

// What the writer makes of a model entity, in the order the file holds the records.
enum class Scritta {
    LineaDaLineTo,       // LINE from a LINETO after a MOVETO or LINETO
    Linea,               // LINE from a LINEA
    PrimoLatoRettangolo, // the first side of an outlined RETTANGOLO, or its SOLID
    AltriLatiRettangolo, // its other three sides
    Cerchio,             // CIRCLE
    Figura,              // POLYLINE with its VERTEX records, SOLID or TRACE
    Testo,               // TEXT
    TuboAndata,          // the first (supply) POLYLINE of a LINEADOPPIA
    TuboRitorno,         // the second (return) POLYLINE
};

// The layer per role 0..8; nullptr is the molecule's own layer.
struct LivelliPerRuolo {
    Scritta scritta;
    std::array<const char*, 9> ruoli;
};

namespace livelli_esportati {
inline constexpr const char* P = nullptr; // own layer
inline constexpr const char* TA = "Tal5-TuboAndata";
inline constexpr const char* TR = "Tal5-TuboRitorno";
inline constexpr const char* RL = "Tal5-RiquadriLegende";
inline constexpr const char* TT = "Tal5-TestoTerminali";
inline constexpr const char* TL = "Tal5-TestoLegende";
inline constexpr const char* TE = "Tal5-Terminali";
inline constexpr const char* CO = "Tal5-Collettore";
inline constexpr const char* CA = "Tal5-Caldaia";
inline constexpr const char* VA = "Tal5-Valvole";
} // namespace livelli_esportati

//                                              roles 0   1   2   3   4   5   6   7   8
inline const std::array<LivelliPerRuolo, 9> kLivelliPerRuolo = [] {
    using namespace livelli_esportati;
    return std::array<LivelliPerRuolo, 9>{{
        {Scritta::LineaDaLineTo, {P, P, P, TE, P, VA, P, P, P}},
        {Scritta::Linea, {P, P, P, P, P, VA, P, P, P}},
        {Scritta::PrimoLatoRettangolo, {P, P, P, P, P, VA, P, P, P}},
        {Scritta::AltriLatiRettangolo, {P, P, P, P, P, VA, RL, P, P}},
        {Scritta::Cerchio, {P, P, P, P, P, VA, P, P, P}},
        {Scritta::Figura, {P, P, CO, TE, CA, VA, RL, P, P}},
        {Scritta::Testo, {TT, TT, TT, TT, TT, TT, TL, TT, TT}},
        {Scritta::TuboAndata, {TA, TA, TA, TA, TA, TA, TA, TA, TA}},
        {Scritta::TuboRitorno, {TR, TR, TR, TR, TR, TR, TR, TR, TR}},
    }};
}();

// The layer of what the writer makes of an entity of a molecule with the role, on a model
// layer of that name.
inline std::string LivelloAtteso(Scritta scritta, std::uint8_t ruolo, const std::string& proprio) {
    for (const LivelliPerRuolo& riga : kLivelliPerRuolo)
        if (riga.scritta == scritta) {
            const char* l = riga.ruoli.at(ruolo);
            return l ? std::string(l) : proprio;
        }
    ADD_FAILURE() << "no row";
    return {};
}

// ----- The "opaque" settings -----

// Each setting (held inverted: true means opaque) fills the four-corner polygons of the roles
// in its row: a SOLID on the layer the role gives figures, a TRACE for valves (role 5), and for
// legends a light ground (a SOLID of colour 254) under the outlined frame. The figures setting
// also fills rectangles outside legends, each a SOLID on its molecule's layer.
struct FiguraPiena {
    const char* impostazione;
    bool TDriveTvl::*opaca;
    std::vector<std::uint8_t> ruoli;
    bool rettangoli;
};

inline const std::array<FiguraPiena, 6> kFigurePiene = {{
    {"FigureTrasparentiDXF", &TDriveTvl::FigureTrasparentiDXF, {1, 2, 3, 4, 5}, true},
    {"CaldaieTrasparentiDXF", &TDriveTvl::CaldaieTrasparentiDXF, {4}, false},
    {"TerminaliTrasparentiDXF", &TDriveTvl::TerminaliTrasparentiDXF, {3}, false},
    {"CollettoriTrasparentiDXF", &TDriveTvl::CollettoriTrasparentiDXF, {2}, false},
    {"ValvoleTrasparentiDXF", &TDriveTvl::ValvoleTrasparentiDXF, {5}, false},
    {"LegendeTrasparentiDXF", &TDriveTvl::LegendeTrasparentiDXF, {6}, false},
}};

// A layer of molecules to fill: a plain molecule with a rectangle and a four-corner polygon,
// then one molecule of each role 1 to 6 with a four-corner polygon (the legend's code 1002).
inline void MolecoleDaRiempire(TC_VETTORIALE& v, int livello) {
    for (std::uint8_t ruolo = 0; ruolo <= 6; ++ruolo) {
        TMolecolaRec m;
        TC_VETTORIALE::InizializzaMolecola(ruolo == RuoloMolecola::Legenda ? 1002 : 1, -1,
                                           10.0 * ruolo, 0, m);
        m.Ruolo = ruolo;
        TMolecolaRec& mol = *v.AggiungiMolecola(livello, std::move(m));
        const auto figura = [&](std::int16_t tipo, std::vector<std::pair<double, double>> p) {
            TEntitaRec e;
            TC_VETTORIALE::InizializzaEntita(0, tipo, 0, 0, e);
            for (const auto& [x, y] : p) TC_VETTORIALE::AggiungiVertice(e, x, y);
            TC_VETTORIALE::AggiungiEntita(mol, std::move(e));
        };
        if (ruolo == RuoloMolecola::Semplice) figura(TipoEntita::Rettangolo, {{0, 0}, {4, 2}});
        figura(TipoEntita::Poligono, {{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    }
}

// The filled records the row gives the molecules of MolecoleDaRiempire, in file order:
// "SOLID <layer>", "TRACE <layer>", and the legend's ground with its colour.
inline std::vector<std::string> FigurePieneAttese(const FiguraPiena& f,
                                                  const std::string& proprio) {
    std::vector<std::string> attese;
    if (f.rettangoli) attese.push_back("SOLID " + proprio);
    for (std::uint8_t ruolo = 1; ruolo <= 6; ++ruolo) {
        if (std::find(f.ruoli.begin(), f.ruoli.end(), ruolo) == f.ruoli.end()) continue;
        attese.push_back(
            std::string(ruolo == RuoloMolecola::EtichettaCircuito ? "TRACE" : "SOLID") + " " +
            LivelloAtteso(Scritta::Figura, ruolo, proprio) +
            (ruolo == RuoloMolecola::Legenda ? " 254" : ""));
    }
    return attese;
}

// ----- Legends in the plan print options -----

// Offsets in the 152-byte plan print options: the legend's switches (on, reference number,
// box; -1 for legends without switches) and its text colour; the tags of its reference-number
// text and of its reference box (rectangle or circle; -1 none).
struct LegendaStampata {
    std::int32_t codice;
    int acceso, numero, riquadro, coloreTesto;
    std::int32_t tagNumero;
    std::int32_t tagRiquadro;
};

inline const std::array<LegendaStampata, 9> kLegendeStampate = {{
    {1000, 16, 17, 18, 20, 985, 2000}, // terminal
    {1001, 48, 49, 50, 52, 984, 2001}, // pipe
    {1002, 56, 57, 58, 60, 989, 2002}, // manifold
    {1003, 68, 69, 70, 72, 988, 2003}, // node
    {1004, 76, 77, 78, 80, 987, 2004}, // node pipe
    {1005, 96, 97, 98, 100, -1, 2005}, // room code (its circle)
    {1006, 96, 97, 98, 100, -1, 2006}, // room name (its box)
    {1007, -1, -1, -1, 88, -1, -1},    // generator
    {1008, -1, -1, -1, 80, -1, -1},    // generator pipe
}};

// Other offsets of the plan print options that the printer reads.
namespace OffsetStampa2D {
inline constexpr int SpessoreContornoTerminale = 0; // 16-bit
inline constexpr int ColoreTerminale = 4;
inline constexpr int ColoreValvole = 8;
inline constexpr int ColoreTestoTerminale = 12;
inline constexpr int SpessoreTubo = 24;   // 16-bit
inline constexpr int DistanzaARTubo = 32; // double
inline constexpr int StileTubo = 40;      // 16-bit
inline constexpr int LungPieno = 42;      // 16-bit
inline constexpr int LungVuoto = 44;      // 16-bit
inline constexpr int ColoreCollettore = 64;
inline constexpr int ColoreCaldaia = 92;
inline constexpr int StampaTavolaxCT = 121;
inline constexpr int StampaTavola = 122;
inline constexpr int StampaLegendePerTavola = 123;
inline constexpr int ColoreLegenda = 124;
inline constexpr int ColorePianta = 128;
inline constexpr int CurveArrotondate = 145;
} // namespace OffsetStampa2D

// A colour that tells its offset: each colour field of the options gets its own.
inline std::int32_t ColoreDiOffset(int offset) {
    return 0x00A05000 + offset;
}
inline platform::Color C(int offset) {
    return static_cast<platform::Color>(ColoreDiOffset(offset));
}

// Plan print options made at their offsets: every legend switch on, every colour field the
// colour of its offset, the terminal outline 3 wide and the pipe 7, supply and return 0.5
// apart with the return dashed (8 on, 3 off) on straight corners, the sheet, the sheet for each
// manifold and the legends of each sheet printed.
inline platform::Bytes OpzioniStampaDiProva() {
    platform::Bytes b(DatiStampa2D::Size);
    for (const LegendaStampata& l : kLegendeStampate) {
        for (const int o : {l.acceso, l.numero, l.riquadro})
            if (o >= 0) b.SetU8(static_cast<std::size_t>(o), 1);
        b.SetI32(static_cast<std::size_t>(l.coloreTesto), ColoreDiOffset(l.coloreTesto));
    }
    for (const int o : {OffsetStampa2D::ColoreTerminale, OffsetStampa2D::ColoreValvole,
                        OffsetStampa2D::ColoreTestoTerminale, OffsetStampa2D::ColoreCollettore,
                        OffsetStampa2D::ColoreCaldaia, OffsetStampa2D::ColoreLegenda,
                        OffsetStampa2D::ColorePianta})
        b.SetI32(static_cast<std::size_t>(o), ColoreDiOffset(o));
    b.SetU16(OffsetStampa2D::SpessoreContornoTerminale, 3);
    b.SetU16(OffsetStampa2D::SpessoreTubo, 7);
    b.SetF64(OffsetStampa2D::DistanzaARTubo, 0.5);
    b.SetU16(OffsetStampa2D::StileTubo, 1);
    b.SetU16(OffsetStampa2D::LungPieno, 8);
    b.SetU16(OffsetStampa2D::LungVuoto, 3);
    for (const int o : {OffsetStampa2D::StampaTavolaxCT, OffsetStampa2D::StampaTavola,
                        OffsetStampa2D::StampaLegendePerTavola})
        b.SetU8(static_cast<std::size_t>(o), 1);
    b.SetU8(OffsetStampa2D::CurveArrotondate, 0);
    return b;
}

// ----- A DXF text read back -----

struct VoceLivelloDXF {
    std::string nome;
    std::int32_t flag = 0;
    std::int32_t colore = 0;
    std::string tipoLinea;
    bool operator==(const VoceLivelloDXF&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const VoceLivelloDXF& v) {
    return os << v.nome << " flag " << v.flag << " colore " << v.colore << " " << v.tipoLinea;
}

struct EntitaDXF {
    std::string nome;
    std::string livello; // group 8; VERTEX and SEQEND included
    std::vector<std::pair<int, std::string>> gruppi;
    // The value of a group, when the entity has it.
    std::optional<std::string> Gruppo(int codice) const {
        for (const auto& [c, v] : gruppi)
            if (c == codice) return v;
        return std::nullopt;
    }
};

struct FileDXF {
    std::vector<VoceLivelloDXF> livelli; // the LAYER table in its order
    std::vector<EntitaDXF> entita;       // the ENTITIES section in its order
    // The entities without the VERTEX and SEQEND records that follow a POLYLINE.
    std::vector<EntitaDXF> Principali() const {
        std::vector<EntitaDXF> e;
        for (const EntitaDXF& x : entita)
            if (x.nome != "VERTEX" && x.nome != "SEQEND") e.push_back(x);
        return e;
    }
};

// Reads the group codes and values of a DXF text (CR LF lines; a group code may carry
// blanks). Only the LAYER records of the tables and the entities are kept.
inline FileDXF LeggiDXF(const std::string& testo) {
    std::vector<std::string> righe;
    for (std::size_t i = 0; i < testo.size();) {
        std::size_t f = testo.find("\r\n", i);
        if (f == std::string::npos) f = testo.size();
        righe.push_back(testo.substr(i, f - i));
        i = f + 2;
    }
    FileDXF file;
    enum { Fuori, Livello, Entita } dove = Fuori;
    bool entitaSezione = false;
    for (std::size_t k = 0; k + 1 < righe.size(); k += 2) {
        const std::string& c = righe[k];
        const std::size_t inizio = c.find_first_not_of(' ');
        const int codice = inizio == std::string::npos ? -1 : std::stoi(c.substr(inizio));
        const std::string& valore = righe[k + 1];
        if (codice == 2 && valore == "ENTITIES") entitaSezione = true;
        if (codice == 0) {
            dove = Fuori;
            if (valore == "ENDSEC") entitaSezione = false;
            if (valore == "LAYER") {
                file.livelli.push_back({});
                dove = Livello;
            } else if (entitaSezione && valore != "ENDSEC") {
                file.entita.push_back({valore, {}, {}});
                dove = Entita;
            }
            continue;
        }
        if (dove == Livello) {
            VoceLivelloDXF& v = file.livelli.back();
            if (codice == 2) v.nome = valore;
            if (codice == 70) v.flag = std::stoi(valore);
            if (codice == 62) v.colore = std::stoi(valore);
            if (codice == 6) v.tipoLinea = valore;
        } else if (dove == Entita) {
            EntitaDXF& e = file.entita.back();
            if (codice == 8) e.livello = valore;
            e.gruppi.emplace_back(codice, valore);
        }
    }
    return file;
}

// The layer records a file declares for the schematic layers, with the colours given.
inline std::vector<VoceLivelloDXF> VociSchema(const std::array<std::int32_t, 9>& colori) {
    std::vector<VoceLivelloDXF> v;
    for (const LivelloSchemaAtteso& l : kLivelliSchema)
        v.push_back({l.nome, l.flag, colori[static_cast<std::size_t>(l.numero - 1)], l.tipoLinea});
    return v;
}

inline std::vector<VoceLivelloDXF> VociSchema() {
    std::array<std::int32_t, 9> colori{};
    for (const LivelloSchemaAtteso& l : kLivelliSchema)
        colori[static_cast<std::size_t>(l.numero - 1)] = l.colore;
    return VociSchema(colori);
}

// Entities take their layer's colour and linetype: none carries a colour or linetype group,
// but the light ground of an opaque legend.
inline void ControllaSenzaAttributiPropri(const FileDXF& file) {
    for (const EntitaDXF& e : file.entita) {
        SCOPED_TRACE(e.nome + " on " + e.livello);
        EXPECT_FALSE(e.Gruppo(6).has_value()) << "a linetype of its own";
        const auto colore = e.Gruppo(62);
        if (!colore) continue;
        EXPECT_EQ(e.nome, "SOLID");
        EXPECT_EQ(e.livello, "Tal5-RiquadriLegende");
        EXPECT_EQ(*colore, "254");
    }
}

// The filled records of a file, as FigurePieneAttese writes them.
inline std::vector<std::string> FigurePieneScritte(const FileDXF& file) {
    std::vector<std::string> scritte;
    for (const EntitaDXF& e : file.entita) {
        if (e.nome != "SOLID" && e.nome != "TRACE") continue;
        const auto colore = e.Gruppo(62);
        scritte.push_back(e.nome + " " + e.livello + (colore ? " " + *colore : ""));
    }
    return scritte;
}
