#include "Parziali.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <cerrno>
#include <cstring>

TParziali::TParziali(std::string_view dirUtil)
    : nomeFile_(platform::JoinPath(dirUtil, "CALCOLO.TXT")) {}

TParziali::~TParziali() {
    if (file_) std::fclose(file_);
}

void TParziali::Apri() {
    Chiudi();
    const std::string path = platform::ResolvePath(nomeFile_);
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw platform::IoError(nomeFile_, "creazione", platform::ErrnoText(errno));
}

void TParziali::Scrivi(std::string_view riga) {
    if (!file_) throw platform::IoError(nomeFile_, "scrittura", "file non aperto");
    std::string bytes = platform::Utf8To1252(riga);
    bytes += "\r\n";
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throw platform::IoError(nomeFile_, "scrittura", platform::ErrnoText(errno));
}

void TParziali::Chiudi() {
    if (!file_) return;
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0)
        throw platform::IoError(nomeFile_, "chiusura", platform::ErrnoText(errno));
}

std::string LogReale(double x, int w, int d) {
    if (w < 0) w = 0;
    if (d < 0) d = 0;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%*.*f", w, d, x);
    return buf;
}

std::string LogIntero(long long n, int w) {
    if (w < 0) w = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*lld", w, n);
    return buf;
}
