#pragma once
// The nine material archives as the archive window shows them: per archive its code (100..108,
// the Tag of its buttons and menu items), hint and code letters, the headings and cells of
// its table, the captioned fields of its record page with the record offsets behind them,
// and the take-over of a record into a bill row. Records are handled as their images, so one
// table drives both showing and writing a field.

#include "materials/RigaDistinta.h"
#include "platform/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What a field or a cell holds.
enum class TipoCampoArchivio : std::uint8_t {
    Nessuno,   // hidden
    Reale,     // 64-bit float
    Intero16,  // unsigned 16-bit, shown divided by the field's scale
    Testo,     // short string of the field's capacity
    Materiale, // the pipe material byte: the combo box on the page, its name in the table
};

struct CampoArchivio {
    const char* Didascalia = ""; // caption of the page's panel; begins with a blank
    TipoCampoArchivio Tipo = TipoCampoArchivio::Nessuno;
    std::size_t Offset = 0;
    const char* Maschera = ""; // picture of a number
    int Scala = 1;             // Intero16: stored value = shown value x scale
    std::size_t Capacita = 0;  // Testo: characters
};

struct ArchivioMateriali {
    std::int16_t Codice = 0;    // 100..108
    const char* Suggerimento;   // the hint of its button
    const char* Lettere;        // code letters
    bool Corpi = false;         // an emitter archive (else other materials)
    int Tipo = 0;               // kind within its archive class: 0..2 emitters, 0..5 others
    std::size_t Dimensione = 0; // record size
    const char* Unita;          // unit of a bill row taken from it
    std::array<const char*, 2> TitoloColonna2; // first and second heading row
    std::array<const char*, 2> TitoloColonna3;
    CampoArchivio Colonna2; // Nessuno: the column is hidden
    CampoArchivio Colonna3;
    std::array<CampoArchivio, 6> Campi; // pan1..pan6
    CampoArchivio Prezzo;               // pan7
    CampoArchivio Tempo;                // pan8
};

class ArchiviMateriali {
public:
    static constexpr std::int16_t Primo = 100;
    static constexpr std::int16_t Ultimo = 108;
    static constexpr std::int16_t Qualsiasi = 99; // a pick from any archive
    // Codes carry their number in three digits.
    static constexpr std::int64_t MassimoRecord = 999;
    // Characters of the description the page writes back.
    static constexpr std::size_t LunghezzaDescrizione = 120;
    // The materials of the pipe combo box, by index (the stored byte).
    static constexpr std::array<const char*, 4> Materiali{"RAME", "ACCIAIO", "POLIETILENE",
                                                          "MULTISTRATO"};

    // The archive of a code; nullptr outside 100..108.
    static const ArchivioMateriali* Trova(int codice);

    // The code of a record as the table and page show it: the letters and the number
    // formatted "@##" (three digits, zero-filled).
    static std::string CodiceRecord(const ArchivioMateriali& a, std::int64_t numero);
    // The code a take-over gives the item: the one the table shows (CodiceRecord), so that
    // the page, the reports and the bill show the same code as the archive; pipes and
    // insulation keep the two digits below 100 that the bill builder gives their rows ("TU05").
    static std::string CodiceRiporto(const ArchivioMateriali& a, std::int64_t numero);

    // The text of table column 2 or 3 for a record image; empty for a hidden column.
    static std::string TestoColonna(const CampoArchivio& c, const platform::Bytes& record);
    // The text a page field shows for a record image (the description is not a field).
    static std::string TestoCampo(const CampoArchivio& c, const platform::Bytes& record);
    // Writes what a page field holds into a record image. A number that does not convert, or
    // a 16-bit field outside its range, writes nothing and gives the message to show.
    static std::optional<std::string> ScriviCampo(const CampoArchivio& c, std::string_view testo,
                                                  platform::Bytes& record);

    // The description of a record image, and its writing (cut to 120 characters).
    static std::string Descrizione(const platform::Bytes& record);
    static void ScriviDescrizione(std::string_view testo, platform::Bytes& record);

    // The output at 60 K of a radiator from its output at 50 K and its exponent.
    static double Qn60(double qn, double n);

    // A bill row for record `numero` of the archive, as the bill editor receives it from a
    // pick: the row keeps the fields it already had except code, quantity 1, unit,
    // description, unit price and time, and kind (10 emitters, 20 other materials). The
    // description of another material is its bill text, given by the caller.
    static RecRigaDistinta RigaRiporto(const ArchivioMateriali& a, std::int64_t numero,
                                       const platform::Bytes& record,
                                       const std::string& descrizioneAltroMat,
                                       RecRigaDistinta riga);
};
