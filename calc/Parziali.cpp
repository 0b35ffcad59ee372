#include "Parziali.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <cstdio>

TParziali::TParziali(std::string_view dirUtil)
    : nomeFile_(platform::JoinPath(dirUtil, "CALCOLO.TXT")) {}

namespace {

// Lines are written when this much is gathered, and at the close.
constexpr std::size_t kPezzo = 64 * 1024;

} // namespace

TParziali::~TParziali() {
    // A log still open at the end keeps what was written to it, as far as it can.
    try {
        Chiudi();
    } catch (...) {
    }
}

void TParziali::Apri() {
    Chiudi();
    attesa_.clear();
    scritti_ = 0;
    file_.emplace(platform::ResolvePath(nomeFile_), platform::BinaryFile::Mode::CreateOrTruncate);
}

void TParziali::Scrivi(std::string_view riga) {
    if (!file_) throw platform::IoError(nomeFile_, "scrittura", "file non aperto");
    attesa_ += platform::Utf8To1252(riga);
    attesa_ += "\r\n";
    if (attesa_.size() >= kPezzo) Scarica();
}

void TParziali::Scarica() {
    if (attesa_.empty()) return;
    file_->WriteAt(scritti_, attesa_.data(), attesa_.size());
    scritti_ += attesa_.size();
    attesa_.clear();
}

void TParziali::Chiudi() {
    if (!file_) return;
    // Closed whatever happens: a failing write leaves no file open behind it.
    struct Chiusura {
        std::optional<platform::BinaryFile>& file;
        ~Chiusura() { file.reset(); }
    } chiusura{file_};
    Scarica();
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
