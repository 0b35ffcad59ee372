#pragma once
// The calculation log: while the user has it on, the single-element calculation rewrites
// "CALCOLO.TXT" in the utilities directory with the steps of the calculation, one line each.
// Whole-plant recalculations suspend it so that nothing is written while the file is closed.

#include "platform/Files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TParziali {
public:
    // Binds DIR_UTIL + "CALCOLO.TXT"; the switch starts off.
    explicit TParziali(std::string_view dirUtil);
    ~TParziali();
    TParziali(const TParziali&) = delete;
    TParziali& operator=(const TParziali&) = delete;

    void Attiva() { attivo_ = 1; }
    void Disattiva() { attivo_ = 0; }
    bool Attivo() const { return attivo_ != 0; }
    // Saves the switch and turns it off.
    void Sospendi() {
        salvato_ = attivo_;
        attivo_ = 0;
    }
    // Restores the switch saved by Sospendi (off when nothing was saved) and returns it.
    bool Ripristina() {
        attivo_ = salvato_;
        return attivo_ != 0;
    }

    const std::string& NomeFile() const { return nomeFile_; }

    // Rewrites the file from empty and keeps it open, through the platform's file layer (a
    // link at the name is replaced, never written through). Throws platform::IoError.
    void Apri();
    // Appends one line (UTF-8 in memory, Windows-1252 in the file) ended by CR LF. Lines are
    // gathered and written in pieces. Writing while the file is not open throws
    // platform::IoError, as any failed write does.
    void Scrivi(std::string_view riga);
    // Writes what is gathered and closes the file; closing a closed file does nothing.
    void Chiudi();
    bool Aperto() const { return file_.has_value(); }

private:
    void Scarica();

    std::uint8_t attivo_ = 0;
    std::uint8_t salvato_ = 0;
    std::string nomeFile_;
    std::optional<platform::BinaryFile> file_;
    std::string attesa_;        // lines not yet written
    std::uint64_t scritti_ = 0; // bytes already in the file
};

// Number pieces of the log lines: {x:w:d} is the real x with d decimals right-aligned in at
// least w characters; {n:w} the integer n right-aligned in at least w characters.
std::string LogReale(double x, int w, int d);
std::string LogIntero(long long n, int w);
