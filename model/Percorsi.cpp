/*
 * Splits path texts into folder, file name and extension, and adds a closing backslash. Texts are
 * decoded to char32_t first, so that positions count characters and not UTF-8 bytes, and the
 * pieces cut out are encoded again.
 */
#include "model/Percorsi.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"

namespace {

bool IsSeparator(char32_t c) {
    return c == U'\\' || c == U':';
}

// Index of the last separator, or npos.
std::size_t LastSeparator(const std::u32string& s) {
    // The counter stays one above the index tested, so the unsigned value can stop at 0 without
    // wrapping.
    for (std::size_t i = s.size(); i > 0; --i)
        if (IsSeparator(s[i - 1])) return i - 1;
    return std::u32string::npos;
}

} // namespace

std::string NomeFileDaPercorso(std::string_view path) {
    const std::u32string s = platform::DecodeUtf8(path);
    const std::size_t k = LastSeparator(s);
    if (k == std::u32string::npos) return std::string(path);
    // A path that ends in a separator gives an empty name.
    return platform::EncodeUtf8(std::u32string_view(s).substr(k + 1));
}

bool PosizioneEstensione(std::string_view name, int& pos) {
    const std::u32string s = platform::DecodeUtf8(name);
    const std::size_t dot = s.rfind(U'.');
    if (dot == std::u32string::npos || s.find(U'\\', dot) != std::u32string::npos) {
        pos = 0;
        return false;
    }
    // For "X.TVL" the dot has index 1 and pos becomes 2, which is also the 0-based index of the
    // first extension character.
    pos = static_cast<int>(dot) + 1;
    return true;
}

std::string NomeFileSenzaEstensione(std::string_view path) {
    // Dropping the folder first keeps a dot in a folder name out of the search.
    const std::string name = NomeFileDaPercorso(path);
    int pos = 0;
    if (!PosizioneEstensione(name, pos)) return name;
    const std::u32string s = platform::DecodeUtf8(name);
    return platform::EncodeUtf8(
        std::u32string_view(s).substr(0, static_cast<std::size_t>(pos - 1)));
}

std::string EstensioneFile(std::string_view name) {
    int pos = 0;
    if (!PosizioneEstensione(name, pos)) return {};
    const std::u32string s = platform::DecodeUtf8(name);
    return platform::EncodeUtf8(std::u32string_view(s).substr(static_cast<std::size_t>(pos)));
}

std::string PercorsoDaNomeFile(std::string_view path) {
    const std::u32string s = platform::DecodeUtf8(path);
    const std::size_t k = LastSeparator(s);
    if (k == std::u32string::npos) return {};
    // This return also keeps s[k - 1] below within the text.
    if (k == 0) return platform::EncodeUtf8(std::u32string_view(s).substr(0, 1));
    // A '\' after a drive ("C:\") stays, so the result still names the root.
    const bool keep = s[k] == U':' || s[k - 1] == U':';
    // In "C:\X.TVL" k is 2 and a colon precedes it, so three characters stay; in "C:\ABC\X.TVL" k
    // is 6 and six stay.
    return platform::EncodeUtf8(std::u32string_view(s).substr(0, keep ? k + 1 : k));
}

std::string AggiungiBarra(std::string_view path) {
    const std::u32string s = platform::DecodeUtf8(path);
    // "AB" stays as it is, while "ABC" gains a backslash.
    const bool drive = s.size() == 2 && s.back() == U':';
    const bool folder = s.size() > 2 && s.back() != U'\\';
    std::string out(path);
    if (drive || folder) out += '\\';
    return out;
}

int CancellaFile(std::string_view name) {
    return platform::RemoveFile(name);
}
