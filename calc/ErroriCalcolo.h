#pragma once
// The calculation error codes: every code a calculation leaves in a branch, ring, manifold,
// pipe run or plant, with its Italian message and the number the error panel shows for it;
// and the texts the working window shows for a code and for the emitter of a branch. The
// window puts these texts on screen; nothing here touches a window.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct DatiImpianto;
class TC_CORPO_CS;

// Codes Da..A (one code when equal) with their message and the number shown for them.
struct VoceErroreCalcolo {
    std::uint16_t Da = 0;
    std::uint16_t A = 0;
    std::uint16_t Mostrato = 0;
    std::string_view Messaggio;
};

// Every code that has a message, in increasing order.
std::span<const VoceErroreCalcolo> TabellaErroriCalcolo();
// The row of a code; null for codes without a message (0 included).
const VoceErroreCalcolo* CercaErroreCalcolo(std::uint16_t Codice);

// The message of Codice (empty for a code without a row); Codice becomes the number shown
// for it (unchanged for a code without a row).
std::string TestoErroreCalcolo(std::uint16_t& Codice);

// "E" and the number shown for a code, as tables and reports print an element in error.
std::string SiglaErroreCalcolo(std::int16_t Codice);

// What the working window's error panel shows.
struct PannelloErrore {
    bool Visibile = false;
    std::string Didascalia;   // the caption while shown; empty when hidden
    std::string Suggerimento; // the window's hint: "|" followed by the message
};

// The panel for an element's code. Modo: 0 and 1 the manifold pages, 2 the pipe-run page
// (the element's own code), 3 the generator page (the plant's CodiceErrore), where the
// plant's first recorded error (" E : " + letter + number) takes precedence while its show
// flag is set. Otherwise a non-zero code shows " E : " and its shown number; code 0 hides it.
// The message gives pressures in the unit the pages show them in, by the job's unit system
// (1 SI, any other technical units, as the pages take it).
PannelloErrore PannelloErroreCalcolo(std::int16_t Codice, std::int16_t Modo,
                                     const DatiImpianto& impianto, std::uint8_t sistemaUnita = 0);

// TestoErroreCalcolo with its pressures in the unit of the unit system: the range of the
// imposed pressure difference in kPa in SI units (rounded inwards, so that every value of the
// range as the field shows it is one the calculation takes).
std::string TestoErroreCalcolo(std::uint16_t& Codice, std::uint8_t sistemaUnita);

// Whether a text (blanks around it and a leading '|' aside) is the message of a code, in
// either unit system: what an error panel put in the status bar.
bool MessaggioErroreCalcolo(std::string_view testo);

// The four texts of the emitter panel for one branch.
struct TestiCorpoScaldante {
    std::string Testo;              // description and rated data, or "Nuovo da costruire"
    std::string Codice;             // emitter code, kind letter upper-cased
    std::string CodiceValvola;      // valve code as decimal text, at most 2 characters
    std::string DescrizioneValvola; // valve text, empty for a code without one
};

// The emitter panel's texts for a branch with emitter code CodiceCS (first 4 characters) and
// valve code Valvola, on a ring manifold (Anelli) or on a standard manifold of type
// TipoCollettore. Reads the emitter archive.
TestiCorpoScaldante DescriviCorpoScaldante(TC_CORPO_CS& archivio, std::string_view CodiceCS,
                                           std::uint8_t Valvola, bool Anelli, char TipoCollettore);
