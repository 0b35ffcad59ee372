#include "calc/Ricalcola.h"

#include "calc/Calcola1.h"
#include "calc/CalcolaAnello.h"
#include "calc/CalcolaRete.h"
#include "calc/Parziali.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/CorpoCSArchivi.h"
#include "model/Edificio.h"
#include "model/FamigliaRecord.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"

#include <functional>
#include <memory>

TC_CALCOLA1* CalcoloDerivazioni = nullptr;
TC_CALCOLA_ANE* CalcoloAnelli = nullptr;

namespace {

// The log suspended for the life of the scope.
class LogSospeso {
public:
    LogSospeso() {
        if (LogParziali) LogParziali->Sospendi();
    }
    ~LogSospeso() {
        if (LogParziali) LogParziali->Ripristina();
    }
    LogSospeso(const LogSospeso&) = delete;
    LogSospeso& operator=(const LogSospeso&) = delete;
};

// The files of a run kept at hand for its length: the archives read once, the record
// families' files open. What reaches the disk is the same as without.
struct FileDelCalcolo {
    ArchiviInMemoria archivi;
    FileFamiglieAperti famiglie;
};

// The calculator of the plant type in its global for the life of the scope; the current
// manifold number, which the calculation writes into the header, comes back at the end.
class Calcolatore {
public:
    Calcolatore() : collettoreCorrente_(CollettoreCorrente) {
        if (Anelli()) {
            anelli_ = std::make_unique<TC_CALCOLA_ANE>();
            CalcoloAnelli = anelli_.get();
        } else {
            derivazioni_ = std::make_unique<TC_CALCOLA1>();
            CalcoloDerivazioni = derivazioni_.get();
        }
    }
    ~Calcolatore() {
        CalcoloAnelli = nullptr;
        CalcoloDerivazioni = nullptr;
        CollettoreCorrente = collettoreCorrente_;
    }
    Calcolatore(const Calcolatore&) = delete;
    Calcolatore& operator=(const Calcolatore&) = delete;

    static bool Anelli() { return Edificio->DatiEdificio.TipoImpianto == 1; }

    // Calculates the manifold held by the manifold object of the plant type.
    std::int16_t Calcola(std::uint16_t numero) {
        CollettoreCorrente = numero;
        std::int16_t codice = 0;
        return anelli_ ? anelli_->Calcola(codice) : derivazioni_->Calcola(codice);
    }

private:
    std::uint16_t collettoreCorrente_;
    std::unique_ptr<TC_CALCOLA1> derivazioni_;
    std::unique_ptr<TC_CALCOLA_ANE> anelli_;
};

void Carica(std::int32_t k) {
    if (Calcolatore::Anelli())
        ColAnello->CaricaCollettore(k);
    else
        Collettore->Leggi(k);
}

void Salva(std::int32_t k) {
    if (Calcolatore::Anelli())
        ColAnello->SalvaCollettore(k);
    else
        Collettore->Scrivi(k);
}

std::uint8_t& ValvolaNodo() {
    return Calcolatore::Anelli() ? ColAnello->DatiColAnello.ValvolaNodo
                                 : Collettore->DatiCollettore.ValvolaNodo;
}

void PerOgniComponente(const std::function<void(ComponenteSchema&)>& f) {
    for (auto& nodo : Schema->Nodi)
        for (auto& c : nodo->Componenti) f(*c);
}

// Records a failed manifold and tells whether one failed.
bool Registra(std::int16_t risultato, const ComponenteSchema& c) {
    if (risultato == 0) return false;
    SegnalaErrore(Impianto->DatiImpianto, 'C', c.Numero);
    return true;
}

// The network when every manifold passed, else only the plant record.
void Rete(bool fallito) {
    if (fallito)
        Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
    else
        CalcolaRete();
}

} // namespace

void ValvolaNodoConBilanciamento(std::uint8_t& Codice) {
    switch (Codice) {
    case 0:
    case 60:
    case 70:
    case 80:
    case 90:
        Codice = 90;
        break;
    default:
        Codice = 91;
    }
}

std::int16_t CalcolaCollettori() {
    FileDelCalcolo file;
    Calcolatore calcolatore;
    bool fallito = false;
    const bool bilanciamento = Impianto->DatiImpianto.Bilanciamento != 0;
    PerOgniComponente([&](ComponenteSchema& c) {
        Carica(c.RecordCollettore);
        if (bilanciamento) ValvolaNodoConBilanciamento(ValvolaNodo());
        if (Registra(calcolatore.Calcola(static_cast<std::uint16_t>(c.Numero)), c)) fallito = true;
        Salva(c.RecordCollettore);
    });
    return fallito ? 1 : 0;
}

std::int16_t RicalcolaTutto() {
    FileDelCalcolo file;
    LogSospeso log;
    Rete(CalcolaCollettori() != 0);
    return 0;
}

std::int16_t RicalcolaAumentoPotenza(bool Singolo, double Percento) {
    FileDelCalcolo file;
    LogSospeso log;
    bool fallito = false;
    {
        Calcolatore calcolatore;
        auto aumenta = [&](ComponenteSchema& c) {
            if (Calcolatore::Anelli())
                ColAnello->MaggioraPotenze(Percento);
            else
                Collettore->MaggioraPotenze(Percento);
            if (Registra(calcolatore.Calcola(static_cast<std::uint16_t>(c.Numero)), c))
                fallito = true;
            Salva(c.RecordCollettore);
        };
        if (Singolo) {
            if (Schema->TipoSelezione == TC_SCHEMA_BASE::SelezioneComponente &&
                Schema->NodoSelezionato && Schema->IndiceComponente >= 1 &&
                Schema->IndiceComponente <= Schema->NodoSelezionato->Componenti.size())
                aumenta(*Schema->NodoSelezionato->Componenti[Schema->IndiceComponente - 1]);
        } else {
            PerOgniComponente([&](ComponenteSchema& c) {
                Carica(c.RecordCollettore);
                aumenta(c);
            });
        }
    }
    // A manifold that failed has no flow or drop the network could use.
    Rete(fallito);
    return 0;
}
