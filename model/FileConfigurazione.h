#pragma once
// Reading of the fixed-size configuration files ("TALVO.CFG", "TALVO.PRN").
//
// A file is used only when it can be read whole and has exactly its size; it is never half
// read. Otherwise the caller takes its built-in values, writes them when told to, and then
// gives the user the message prepared here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct LetturaConfigurazione {
    // The file's bytes, when it is valid.
    std::optional<std::vector<std::uint8_t>> Dati;
    // The file is missing, or was damaged and is kept as <file>.bak: write the built-in values.
    bool Riscrivi = false;
    // The message for the user when Dati is empty.
    std::string Avviso;
};

LetturaConfigurazione LeggiFileConfigurazione(const std::string& percorso, std::size_t dimensione);

// Writes a configuration file at start-up. A write that fails (a full disk, a read-only
// directory) does not stop the program: the values stay in memory, the user is told once
// through Avvisa, and false is returned. On success `avvisoRiuscita`, when not empty, is told.
bool ScriviConfigurazioneAllAvvio(const std::string& percorso, const std::function<void()>& salva,
                                  const std::string& avvisoRiuscita = {});
