#pragma once
// Golden calculation logs: the files in tests/calc/golden hold the expected log text in UTF-8
// with LF line ends; the log file holds Windows-1252 with CR LF.

#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A golden file as the log file holds it.
inline std::string LogGolden(const std::string& nome) {
    const auto bytes =
        platform::ReadWholeFile(std::string(TALVO_SOURCE_DIR) + "/tests/calc/golden/" + nome);
    std::string testo;
    for (std::uint8_t b : bytes) {
        if (b == '\n') testo += '\r';
        testo += static_cast<char>(b);
    }
    return platform::Utf8To1252(testo);
}

// The lines of a log file's text, without their CR LF.
inline std::vector<std::string> RigheLog(const std::string& testo) {
    std::vector<std::string> righe;
    std::size_t inizio = 0;
    for (std::size_t fine; (fine = testo.find("\r\n", inizio)) != std::string::npos;
         inizio = fine + 2)
        righe.push_back(testo.substr(inizio, fine - inizio));
    if (inizio < testo.size()) righe.push_back(testo.substr(inizio));
    return righe;
}

// The whole log file against the golden file; the first line that differs is named.
inline void ConfrontaConGolden(const std::vector<std::uint8_t>& bytes, const std::string& nome) {
    const std::string file(bytes.begin(), bytes.end());
    const std::string atteso = LogGolden(nome);
    const auto righe = RigheLog(file);
    const auto attese = RigheLog(atteso);
    for (std::size_t i = 0; i < std::min(righe.size(), attese.size()); ++i)
        if (righe[i] != attese[i]) {
            ADD_FAILURE() << nome << ", riga " << i + 1
                          << ":\n  scritta: " << platform::Utf8From1252(righe[i])
                          << "\n  attesa:  " << platform::Utf8From1252(attese[i]);
            break;
        }
    EXPECT_EQ(righe.size(), attese.size()) << nome;
    EXPECT_TRUE(file == atteso) << nome;
}
