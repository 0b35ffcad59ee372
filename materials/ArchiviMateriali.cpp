/*
 * Drives the material archives from one table: a row gives each archive its code, captions, number
 * masks and record offsets, and generic routines read or write a record image through it. A caller
 * gets a row from Trova, then passes its fields to TestoColonna or TestoCampo for display and to
 * ScriviCampo for storing, which checks a number before it touches the image. RigaRiporto uses the
 * same row to turn a record into a bill row. The routines keep no state between calls, so the
 * offsets in the table are the one link to the record layout, and a wrong one reads or overwrites
 * a neighbouring value.
 */
#include "materials/ArchiviMateriali.h"

#include "model/AltroMat.h"
#include "model/Stringhe.h"
#include "platform/Numbers.h"

#include <cmath>

namespace {

using T = TipoCampoArchivio;

// With its length byte the description fills bytes 0 to 127; the lowest offset used in the table
// below is 128.
constexpr std::size_t kCapacitaDescrizione = 127;

// Keeps the place of an unused panel or column: it reads as empty text, and ScriviCampo leaves the
// record alone.
constexpr CampoArchivio Nessuno{};
constexpr CampoArchivio R(const char* didascalia, std::size_t offset,
                          const char* maschera = "#########.##") {
    return {didascalia, T::Reale, offset, maschera, 1, 0};
}
// The scale lets an integer carry decimals: with scale 10, a shown 12.5 is stored as 125.
constexpr CampoArchivio I16(const char* didascalia, std::size_t offset, const char* maschera,
                            int scala = 1) {
    return {didascalia, T::Intero16, offset, maschera, scala, 0};
}
// The capacity leaves out the length byte: the 15 characters at offset 152 end just before the
// number at 168, as do the 7 characters at 160.
constexpr CampoArchivio S(const char* didascalia, std::size_t offset, std::size_t capacita) {
    return {didascalia, T::Testo, offset, "", 1, capacita};
}
// The offset is fixed because both archives with this field, pipes and insulation, keep the
// material byte at 145.
constexpr CampoArchivio M(const char* didascalia) {
    return {didascalia, T::Materiale, 145, "", 1, 0};
}

// Price and time of the emitters and of the other materials.
constexpr CampoArchivio kPrezzoCorpi = R(" Prezzo (€uro)", 144);
constexpr CampoArchivio kTempoCorpi = R(" Tempi di montaggio (ore)", 136);
// The two record classes differ here: offset 136 is the time of an emitter but the price of
// another material, and 128 is the water content of an emitter but the time of another material.
// The constants must not be swapped between them.
constexpr CampoArchivio kPrezzoAltri = R(" Prezzo (€uro)", 136);
constexpr CampoArchivio kTempoAltri = R(" Tempi di montaggio (ore)", 128);

constexpr CampoArchivio kQn = R(" Potenza termica nominale (W)", 168);
constexpr CampoArchivio kEsponente = R(" Esponente n", 176, "####.###");
constexpr CampoArchivio kLeq = R(" Lunghezza equivalente (m)", 184);
constexpr CampoArchivio kAcqua = R(" Contenuto acqua (l)", 128);
constexpr CampoArchivio kSigla = S(" Sigla disegno", 152, 15);
constexpr CampoArchivio kMateriale = M(" Materiale del tubo [A,R,P,M]");

// Rows must stay in code order without gaps, because Trova uses the code minus 100 as the index.
// The position in the list of six fields selects the panel, so an unused one needs Nessuno rather
// than being left out. Column cells repeat the offset of a page field but have their own, mostly
// shorter, mask.
const std::array<ArchivioMateriali, 9> kArchivi{{
    {100,
     "elementi",
     "E",
     true,
     0,
     216,
     "NE",
     {"Potenza", "W"},
     {"n", ""},
     {"", T::Reale, 168, "######"},
     {"", T::Reale, 176, "###.##"},
     {kQn, kEsponente, I16(" Spessore mozzo (mm)", 194, "######"), kLeq, kAcqua, kSigla},
     kPrezzoCorpi,
     kTempoCorpi},
    {101,
     "piastre",
     "P",
     true,
     1,
     216,
     "N.",
     {"Potenza", "W"},
     {"n", ""},
     {"", T::Reale, 168, "######"},
     {"", T::Reale, 176, "###.##"},
     {kQn, kEsponente, I16(" Lunghezza corpo scaldante (mm)", 194, "######"), kLeq, kAcqua, kSigla},
     kPrezzoCorpi,
     kTempoCorpi},
    {102,
     "ventilconvettori",
     "V",
     true,
     2,
     216,
     "N.",
     {"Pot. risc.", "W"},
     {"Pot. frig.", "W"},
     {"", T::Reale, 168, "######"},
     {"", T::Reale, 200, "######"},
     {kQn, R(" Potenza frigorifera nominale (W)", 200), Nessuno,
      R(" kv della batteria [F3 Calcola]", 208), kAcqua, kSigla},
     kPrezzoCorpi,
     kTempoCorpi},
    {103,
     "tubi",
     "TU",
     false,
     0,
     192,
     "m.",
     {"materiale", ""},
     {"di", "mm"},
     {"", T::Materiale, 145, ""},
     {"", T::Reale, 152, "####.#"},
     {kMateriale, R(" Diametro interno (mm)", 152), S(" Designazione commerciale", 160, 7),
      R(" Massa (kg)", 184), Nessuno, Nessuno},
     kPrezzoAltri,
     kTempoAltri},
    {104,
     "isolamenti",
     "IS",
     false,
     1,
     192,
     "m.",
     {"materiale", ""},
     {"de", "mm"},
     {"", T::Materiale, 145, ""},
     {"", T::Reale, 152, "####.#"},
     {kMateriale, R(" Diametro esterno del tubo (mm)", 152),
      S(" Spessore/conducibilità isolante", 160, 7), Nessuno, Nessuno, Nessuno},
     kPrezzoAltri,
     kTempoAltri},
    {105,
     "caldaie",
     "CA",
     false,
     2,
     192,
     "N.",
     {"Potenza", "W"},
     {"acqua", "l"},
     {"", T::Reale, 160, "######"},
     {"", T::Reale, 152, "######"},
     {R(" Potenza nominale (W)", 160), R(" Contenuto acqua (l)", 152),
      I16(" Produzione A.C.S. (l/min)", 168, "######.#", 10), R(" Lunghezza equivalente (m)", 176),
      Nessuno, Nessuno},
     kPrezzoAltri,
     kTempoAltri},
    {106,
     "pompe",
     "PO",
     false,
     3,
     192,
     "N.",
     {"Portata", "m³/h"},
     {"Prevalenza", "m c.a."},
     {"", T::Reale, 152, "#####.#"},
     {"", T::Reale, 160, "####.##"},
     {R(" Portata m³/h", 152), R(" Prevalenza (m c.a.)", 160),
      I16(" Alimentazione (V)", 168, "######"), R(" Potenza assorbita (kW)", 176), Nessuno,
      Nessuno},
     kPrezzoAltri,
     kTempoAltri},
    {107,
     "opere",
     "OP",
     false,
     4,
     192,
     "N.",
     {"", ""},
     {"", ""},
     Nessuno,
     Nessuno,
     {Nessuno, Nessuno, Nessuno, Nessuno, Nessuno, Nessuno},
     kPrezzoAltri,
     kTempoAltri},
    {108,
     "vari",
     "VA",
     false,
     5,
     192,
     "N.",
     {"", ""},
     {"", ""},
     Nessuno,
     Nessuno,
     {Nessuno, Nessuno, Nessuno, Nessuno, Nessuno, Nessuno},
     kPrezzoAltri,
     kTempoAltri},
}};

// Trimming drops the blanks that fill the mask, so the text can go into a cell or a message as it
// is.
std::string Numero(const char* maschera, double valore) {
    return TrimSpazi(FormattaNumero(maschera, valore));
}

// The caption without its leading blank, for messages.
std::string Nome(const CampoArchivio& c) {
    return TrimSpazi(c.Didascalia);
}

} // namespace

// The range test comes before the subtraction, so the index stays within the nine rows: 103 gives
// index 3. The pointer refers to the static table, and the caller must not free it.
const ArchivioMateriali* ArchiviMateriali::Trova(int codice) {
    if (codice < Primo || codice > Ultimo) return nullptr;
    return &kArchivi[static_cast<std::size_t>(codice - Primo)];
}

std::string ArchiviMateriali::CodiceRecord(const ArchivioMateriali& a, std::int64_t numero) {
    return a.Lettere + FormattaNumero("@##", static_cast<double>(numero));
}

std::string ArchiviMateriali::CodiceRiporto(const ArchivioMateriali& a, std::int64_t numero) {
    // Copied into a string because comparing the const char* with a literal would compare
    // addresses, not letters. For pipes, 5 gives "TU05" and 120 gives "TU120"; the other archives
    // use three digits throughout.
    const std::string lettere = a.Lettere;
    if (lettere == "TU" || lettere == "IS")
        return lettere + FormattaNumero(numero < 100 ? "@#" : "###", static_cast<double>(numero));
    return CodiceRecord(a, numero);
}

// Differs from TestoCampo in the material byte, which is shown by name here and by index there;
// the remaining kinds give the same text in both.
std::string ArchiviMateriali::TestoColonna(const CampoArchivio& c, const platform::Bytes& record) {
    switch (c.Tipo) {
    case T::Materiale:
        return TC_ALTROMAT::NomeMateriale(record.U8(c.Offset));
    case T::Reale:
        return Numero(c.Maschera, record.F64(c.Offset));
    default:
        return TestoCampo(c, record);
    }
}

std::string ArchiviMateriali::TestoCampo(const CampoArchivio& c, const platform::Bytes& record) {
    switch (c.Tipo) {
    case T::Nessuno:
        return {};
    case T::Reale:
        return Numero(c.Maschera, record.F64(c.Offset));
    case T::Intero16:
        // The division is done in double, so a stored 125 with scale 10 shows as 12.5 and not 12.
        return Numero(c.Maschera, static_cast<double>(record.U16(c.Offset)) / c.Scala);
    case T::Testo:
        return record.ShortString(c.Offset, c.Capacita);
    case T::Materiale:
        return std::to_string(record.U8(c.Offset));
    }
    return {};
}

// An empty result means success and a string is the message to show. Each check precedes the write
// of its field, so a refused number leaves the record as it was.
std::optional<std::string> ArchiviMateriali::ScriviCampo(const CampoArchivio& c,
                                                         std::string_view testo,
                                                         platform::Bytes& record) {
    if (c.Tipo == T::Nessuno) return std::nullopt;
    if (c.Tipo == T::Testo) {
        record.SetShortString(c.Offset, c.Capacita, testo);
        return std::nullopt;
    }
    // Trimmed first, so that a field holding only blanks counts as empty and stores 0.
    const std::string pulito = TrimSpazi(testo);
    // An empty numeric field holds 0.
    const std::optional<double> valore =
        pulito.empty() ? std::optional<double>(0.0) : platform::ParseReal(pulito);
    // Infinity and NaN must stop here, since the cases below round the value to an integer.
    if (!valore || !std::isfinite(*valore))
        return "Il campo \"" + Nome(c) + "\" deve contenere un numero.";
    switch (c.Tipo) {
    case T::Reale:
        record.SetF64(c.Offset, *valore);
        break;
    case T::Intero16: {
        const double scalato = *valore * c.Scala;
        // The range is checked after scaling and rounding, on the number that will be stored. With
        // scale 10, 6553.5 becomes 65535 and is accepted, while 6553.6 becomes 65536 and is
        // refused. A slightly negative -0.4 rounds to 0 and is stored as 0.
        const std::int64_t intero = platform::Round(scalato);
        if (scalato < -0.5 || intero < 0 || intero > 65535) {
            const double massimo = 65535.0 / c.Scala;
            return "Il campo \"" + Nome(c) + "\" deve essere compreso tra 0 e " +
                   Numero(c.Scala == 1 ? "#####" : "#####.#", massimo) + ".";
        }
        record.SetU16(c.Offset, static_cast<std::uint16_t>(intero));
        break;
    }
    case T::Materiale: {
        // Valid indexes are 0 to 3, the positions in Materiali; 1.4 rounds to 1. Adding a material
        // there widens this range too.
        const std::int64_t m = platform::Round(*valore);
        if (m < 0 || m >= static_cast<std::int64_t>(Materiali.size()))
            return "Il campo \"" + Nome(c) + "\" non indica un materiale.";
        record.SetU8(c.Offset, static_cast<std::uint8_t>(TC_ALTROMAT::TipoMateriale(int(m))));
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

std::string ArchiviMateriali::Descrizione(const platform::Bytes& record) {
    return record.ShortString(0, kCapacitaDescrizione);
}

// Writing stops at 120 characters although the field holds 127 and Descrizione reads them all, so
// a longer stored text is shortened once it is written back.
void ArchiviMateriali::ScriviDescrizione(std::string_view testo, platform::Bytes& record) {
    record.SetShortString(0, kCapacitaDescrizione,
                          StrSinistra(testo, static_cast<int>(LunghezzaDescrizione)));
}

// The factor is (60/50)^n, the ratio of the two temperature differences raised to the exponent:
// 1000 W with n = 1.3 gives about 1267 W.
double ArchiviMateriali::Qn60(double qn, double n) {
    return qn * std::pow(1.2, n);
}

// The row is taken by value, so the caller's own row changes only if it assigns the result. Price
// and time come through the offsets of the archive's row, which is why emitters and other
// materials need no separate branch for them.
RecRigaDistinta ArchiviMateriali::RigaRiporto(const ArchivioMateriali& a, std::int64_t numero,
                                              const platform::Bytes& record,
                                              const std::string& descrizioneAltroMat,
                                              RecRigaDistinta riga) {
    riga.Codice = StrSinistra(CodiceRiporto(a, numero), 6);
    riga.Quantita = 1;
    riga.Unita = a.Unita;
    riga.Descrizione = a.Corpi ? Descrizione(record) : descrizioneAltroMat;
    riga.PrezzoUnitario = record.F64(a.Prezzo.Offset);
    riga.TempoUnitario = record.F64(a.Tempo.Offset);
    riga.Tipo = a.Corpi ? TipoRigaDistinta::CorpoScaldante : TipoRigaDistinta::Archivio;
    return riga;
}
