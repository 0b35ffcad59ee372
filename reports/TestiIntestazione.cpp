/*
 * Brings header texts into their stored form, working on UTF-8 bytes. TitoliPresentazione first
 * unifies the line breaks with TestoMemo, so that it can split on "\r\n" alone, then passes each
 * title line through NormalizzaTitolo, which cuts it with TagliaTesto.
 */
#include "reports/TestiIntestazione.h"

std::string TagliaTesto(std::string_view testo, std::size_t n) {
    std::size_t caratteri = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        // Each character starts at a byte that is not a continuation byte.
        if ((static_cast<unsigned char>(testo[i]) & 0xC0) != 0x80) {
            // Stops where character n + 1 begins, so a multi-byte character is kept whole or
            // dropped whole.
            if (caratteri == n) return std::string(testo.substr(0, i));
            ++caratteri;
        }
    }
    return std::string(testo);
}

std::string TestoMemo(std::string_view testo) {
    std::string out;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const char c = testo[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            // Skips the "\n" of a pair, which would otherwise count as a second break.
            if (c == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string NormalizzaTitolo(std::string_view riga) {
    std::string out;
    bool spazio = false;
    for (const char c : riga) {
        if (c == ' ' || c == '\t') {
            spazio = true;
            continue;
        }
        if (spazio) out += ' ';
        spazio = false;
        out += c;
    }
    // Outer runs shrink to one blank but are not trimmed: "  a \t b " becomes " a b ".
    if (spazio) out += ' ';
    return TagliaTesto(out, 100);
}

std::array<std::string, 2> TitoliPresentazione(std::string_view memo) {
    std::array<std::string, 2> titoli;
    const std::string testo = TestoMemo(memo);
    std::size_t inizio = 0;
    // Equality is allowed: after a closing break the next line starts at the very end and is
    // empty.
    for (std::size_t k = 0; k < 2 && inizio <= testo.size(); ++k) {
        const std::size_t fine = testo.find("\r\n", inizio);
        const std::string_view riga = std::string_view(testo).substr(
            inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
        titoli[k] = NormalizzaTitolo(riga);
        if (fine == std::string::npos) break;
        inizio = fine + 2;
    }
    return titoli;
}
