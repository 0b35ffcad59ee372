// The job's operations on its file family and its plants: binding the files, loading records
// by number, opening and copying plants, and the emitter rules of the rule file.

#include "model/Edificio.h"

#include "model/Avvisi.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/DistinteImpianti.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/RandomFile.h"
#include "model/Schema.h"
#include "model/Tronchi.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <stdexcept>

void TC_Edificio::AssegnaFile() {
    AssegnaFileLavoro();
    if (Impianto) Impianto->AssegnaFile(baseLavoro_);
    if (Tronchi) Tronchi->AssegnaFile(baseLavoro_);
    if (Collettore) Collettore->AssegnaFile(baseLavoro_);
    if (ColAnello) ColAnello->AssegnaFile(baseLavoro_);
}

void TC_Edificio::CaricaCollettore(std::int32_t k) {
    if (k == -1) return;
    if (DatiEdificio.TipoImpianto != 0) {
        if (!ColAnello) throw std::logic_error("TC_Edificio::CaricaCollettore senza ColAnello");
        ColAnello->CaricaCollettore(k);
    } else {
        if (!Collettore) throw std::logic_error("TC_Edificio::CaricaCollettore senza Collettore");
        Collettore->Leggi(k);
    }
}

void TC_Edificio::CaricaTronco(std::int32_t k) {
    if (k == -1) return;
    if (!Tronchi) throw std::logic_error("TC_Edificio::CaricaTronco senza Tronchi");
    Tronchi->LeggiTronco(k);
}

void TC_Edificio::CaricaRecordImpianto(std::int32_t k) {
    if (k == -1) return;
    if (!Impianto) throw std::logic_error("TC_Edificio::CaricaRecordImpianto senza Impianto");
    Impianto->LeggiRecord(k);
}

bool TC_Edificio::ApriImpianto(std::uint16_t n) {
    if (!Impianto) {
        ImpiantoCorrente = n;
        return true;
    }
    // A job whose first plant has not been made yet (no index, or one that lists nothing
    // yet) has no plant to read.
    if (Impianto->Famiglia().NumeroVoci() == 0) {
        ImpiantoCorrente = n;
        if (Schema) Schema->Svuota();
        return true;
    }

    // The plant and its schematic are both read before the plant shown before is let go.
    const ::DatiImpianto prima = Impianto->DatiImpianto;
    const std::uint16_t correntePrima = ImpiantoCorrente;
    std::string motivo;
    try {
        if (Impianto->Carica(n) != 0) {
            motivo = "manca il file " + platform::NativePath(Impianto->Famiglia().FileDati());
        } else if (Impianto->DatiImpianto.PosizioneSCI < 0) {
            // A listed plant always has a schematic: without one it would open as an empty
            // plant, as if it had lost everything.
            motivo = kSenzaSchema;
        } else if (Schema) {
            Schema->Carica(2, 0, 0, {});
        }
    } catch (const platform::IoError& e) {
        motivo = e.reason() +
                 (e.path().empty() ? std::string() : " (" + platform::NativePath(e.path()) + ")");
    }
    if (!motivo.empty()) {
        Impianto->DatiImpianto = prima;
        ImpiantoCorrente = correntePrima;
        std::string testo =
            "L'impianto " + std::to_string(n) + " non può essere aperto: " + motivo + ".";
        if (correntePrima != 0 && correntePrima != n)
            testo += " Resta aperto l'impianto " + std::to_string(correntePrima) + ".";
        Avvisa(testo);
        return false;
    }
    ImpiantoCorrente = n;
    return true;
}

int TC_Edificio::CopiaImpianto(std::uint16_t a, std::uint16_t b, CollettoreDisegno* disegno) {
    if (!Impianto || !Schema) throw std::logic_error("TC_Edificio::CopiaImpianto senza impianto");
    if (b == 1) b = ImpiantoCorrente;
    // Nothing is copied over a deletion or copy still to be finished.
    FinisciCambioDistinte(Base());
    if (a == 0 || a > Impianto->NumeroImpianti()) {
        Avvisa("L'impianto " + std::to_string(a) + " non esiste: non è stato copiato.");
        return 1;
    }
    if (!ApriImpianto(a)) return 1;
    if (Schema->Nodi.empty()) {
        Avvisa("L'impianto " + std::to_string(a) + " non ha uno schema: non è stato copiato.");
        return 1;
    }
    // A copy over another plant makes it a new plant: the bill of the plant it replaces goes
    // at the copy's switch, and comes back when the copy does not switch.
    std::optional<CambioDistinte> cambio;
    if (b != 0 && b != a) {
        FamigliaRecord& impianti = Impianto->Famiglia();
        if (const std::optional<std::uint16_t> r = impianti.LeggiVoce(b - 1u))
            cambio = AvviaCopiaSopra(Base(), b, *r, impianti.LeggiRecord(*r).vector());
    }
    int esito = 1;
    try {
        TC_RANDOM_FILE fileDisegni(Base());
        esito = Schema->CopiaImpianto(b, &fileDisegni, disegno);
        fileDisegni.Chiudi();
    } catch (const std::exception&) {
        if (cambio) {
            try {
                ConcludiCambioDistinte(*cambio);
            } catch (const platform::IoError&) {
                // Left for the next open; the copy's own error is the one to tell.
            }
        }
        throw;
    }
    if (cambio) ConcludiCambioDistinte(*cambio);
    return esito;
}

bool TC_Edificio::LeggiCopione() {
    if (!DriveTvl) throw std::logic_error("TC_Edificio::LeggiCopione senza DriveTvl");
    const std::string file = DriveTvl->DIR_UTIL + NomeFileCopione;
    const std::vector<std::uint8_t> bytes = platform::ReadWholeFile(file);
    Copione copione = LeggiTestoCopione(platform::Utf8From1252(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    if (!copione.Errori.empty()) {
        std::string testo = "Le regole del file " + file + " non sono state lette:";
        for (const std::string& e : copione.Errori) testo += "\r" + e + ";";
        testo.back() = '.';
        Avvisa(testo + "\rLe regole in uso non sono cambiate.");
        return false;
    }
    RegoleAssegnamento = std::move(copione.Assegnamenti);
    RegoleSdoppia = std::move(copione.Sdoppia);
    return true;
}

bool TC_Edificio::AggiungiAssegnamento(std::string_view riga) {
    std::string errore;
    std::optional<RegolaAssegnamento> r = LeggiRegolaAssegnamento(riga, errore);
    if (!r) {
        Avvisa("Regola di assegnamento non valida: " + errore + ".");
        return false;
    }
    RegoleAssegnamento.push_back(std::move(*r));
    return true;
}

bool TC_Edificio::AggiungiSdoppia(std::string_view riga) {
    std::string errore;
    std::optional<RegolaSdoppia> r = LeggiRegolaSdoppia(riga, errore);
    if (!r) {
        Avvisa("Regola di sdoppiamento non valida: " + errore + ".");
        return false;
    }
    RegoleSdoppia.push_back(std::move(*r));
    return true;
}

bool TC_Edificio::CercaAssegnamento(std::string_view codiceZona, std::string_view nomeZona,
                                    std::string_view nomeAmbiente, double potenza,
                                    std::string& codiceCorpo, std::uint8_t& valore) const {
    const RegolaAssegnamento* r =
        CercaRegola(RegoleAssegnamento, codiceZona, nomeZona, nomeAmbiente, potenza);
    if (!r) return false;
    codiceCorpo = r->CodiceCorpo;
    valore = r->Valore;
    return true;
}

bool TC_Edificio::CercaSdoppia(std::string_view codiceZona, std::string_view nomeZona,
                               std::string_view nomeAmbiente, double potenza,
                               double& percentuale) const {
    const RegolaSdoppia* r =
        CercaRegola(RegoleSdoppia, codiceZona, nomeZona, nomeAmbiente, potenza);
    if (!r) return false;
    percentuale = r->Percentuale;
    return true;
}
