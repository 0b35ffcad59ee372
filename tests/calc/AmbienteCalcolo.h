#pragma once
// The globals a calculation reads, for one test: a plant of its own as the current plant and,
// when asked, an open calculation log in a temporary directory. The previous globals come
// back at the end.

#include "calc/Parziali.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <memory>
#include <string>
#include <vector>

class AmbienteCalcolo {
public:
    AmbienteCalcolo() : impiantoPrima_(Impianto), logPrima_(LogParziali) {
        Impianto = &impianto_;
        LogParziali = nullptr;
    }
    ~AmbienteCalcolo() {
        Impianto = impiantoPrima_;
        LogParziali = logPrima_;
    }
    AmbienteCalcolo(const AmbienteCalcolo&) = delete;
    AmbienteCalcolo& operator=(const AmbienteCalcolo&) = delete;

    DatiImpianto& Dati() { return impianto_.DatiImpianto; }

    // Turns the log on and opens its file from empty.
    void ApriLog() {
        log_ = std::make_unique<TParziali>(dir_.path());
        log_->Attiva();
        log_->Apri();
        LogParziali = log_.get();
    }
    // Closes the log and gives its lines; the log is off afterwards.
    std::vector<std::string> RigheLog() {
        log_->Chiudi();
        log_->Disattiva();
        const auto bytes = platform::ReadWholeFile(log_->NomeFile());
        const std::string testo = platform::Utf8From1252(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        std::vector<std::string> righe;
        std::size_t inizio = 0;
        for (std::size_t fine; (fine = testo.find("\r\n", inizio)) != std::string::npos;
             inizio = fine + 2)
            righe.push_back(testo.substr(inizio, fine - inizio));
        return righe;
    }

private:
    TC_IMPIANTO impianto_;
    TC_IMPIANTO* impiantoPrima_;
    TParziali* logPrima_;
    TempDir dir_;
    std::unique_ptr<TParziali> log_;
};
