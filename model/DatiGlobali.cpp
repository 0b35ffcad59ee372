/*
 * Carries the global data of a plant from its record and the design defaults into an editable
 * copy, and back. Leggi fills the copy and normalises it, Verifica tests the values, and Scrivi
 * stores them without testing, so the caller has to run Verifica first. The Anelli flag selects
 * which half of the defaults block is read and later written, so it must not change between the
 * two.
 */
#include "model/DatiGlobali.h"

#include "model/Configurazioni.h"
#include "model/Impianto.h"
#include "model/Vocabolario.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

const std::vector<std::uint8_t>& ValvoleDerivazione(bool anelli, char tipo) {
    // The lists are function statics, so the returned reference stays valid after the call.
    static const std::vector<std::uint8_t> anello{7, 8, 9};
    static const std::vector<std::uint8_t> ef{1, 2, 5, 50, 6};
    static const std::vector<std::uint8_t> altri{1, 2, 3, 4, 40};
    if (anelli) return anello;
    return tipo == 'E' || tipo == 'F' ? ef : altri;
}

int SceltaValvolaNodo(std::uint8_t codice) {
    switch (codice) {
    case 0:
    case 60:
    case 61:
    case 70:
    case 71:
    case 80:
    case 81:
        return 0;
    case 90:
    case 91:
        return 1;
    default:
        return -1;
    }
}

bool ZonaValvolaNodo(std::uint8_t codice) {
    return codice == 61 || codice == 71 || codice == 81 || codice == 91;
}

std::uint8_t CodiceValvolaNodo(bool bilanciamento, bool zona) {
    // Codes are not kept through a round trip: 61 reads as shut-off with zone valve and is rebuilt
    // here as 71.
    return static_cast<std::uint8_t>((bilanciamento ? 90 : 70) + (zona ? 1 : 0));
}

DatiGlobali DatiGlobali::Leggi(const DatiImpianto& impianto, const DatiConfigurazioni& cfg,
                               bool anelli) {
    DatiGlobali d;
    d.TMandata = impianto.TMandata;
    d.SaltoTermico = impianto.SaltoTermico;
    d.IndiceTubi = impianto.IndiceTubi;
    d.MaterialeDerivazioni = impianto.MaterialeDerivazioni;
    d.DiametroMinimo = impianto.DiametroMinimo;
    d.Bilanciamento = impianto.Bilanciamento != 0;
    d.Blocco = DefaultCollettori::Da(cfg);
    d.Anelli = anelli;
    d.Valvola = anelli ? d.Blocco.ValvolaDerivazioneAnello : d.Blocco.ValvolaDerivazione;
    d.Dpi = anelli ? d.Blocco.DpiAnello : d.Blocco.DpiCollettore;
    d.LeqDerivazione = anelli ? d.Blocco.LunghezzaAnello : d.Blocco.LunghezzaDerivazione;
    // Comes last because it needs the plant kind, the valve code and the manifold type set above.
    d.Normalizza();
    return d;
}

void DatiGlobali::Normalizza() {
    char& tipo = Blocco.TipoCollettore;
    if (Anelli) {
        if (tipo == 'A' || tipo == 'B' || tipo == 'H' || tipo == 'I') tipo = 'C';
        if (Valvola < 7 || Valvola > 9) Valvola = 7;
        return;
    }
    // Type G takes no valve list of its own: its code is kept.
    if (tipo == 'G') {
        // Just the ring codes are replaced: 8 becomes 1, while 50 stays.
        if (Valvola >= 7 && Valvola <= 9) Valvola = 1;
        return;
    }
    const auto& lista = ValvoleDerivazione(false, tipo);
    if (std::find(lista.begin(), lista.end(), Valvola) == lista.end()) Valvola = 1;
}

std::string DatiGlobali::Verifica(int sistemaUnita) const {
    // Both limits are accepted, and the test below is a negated range so that a NaN, which fails
    // every comparison, is refused too.
    const double massimo = Anelli ? DpiMassimoAnelli : DpiMassimoCollettori;
    // The value as stored: the dialog's Dpi in mm of water column.
    if (!(Dpi >= DpiMinimo && Dpi <= massimo))
        return "Il valore Dpi deve essere compreso tra\r" +
               IntervalloPressione(DpiMinimo, massimo, sistemaUnita) + " " +
               UnitaPressione(sistemaUnita) + ".";
    if (!TMandataValida(TMandata))
        return "La temperatura di mandata deve essere compresa tra 5 e 90 °C.";
    if (!SaltoTermicoValido(SaltoTermico))
        return "Il salto termico deve essere compreso tra 4 e 30 K.";
    return {};
}

void DatiGlobali::Scrivi(DatiImpianto* impianto, DatiConfigurazioni& cfg) const {
    // Rounded once, so that the plant and the defaults receive the same whole degrees: 64.7 is
    // stored as 65 in both. This object keeps its unrounded values.
    const double tm = static_cast<double>(platform::Round(TMandata));
    const double dt = static_cast<double>(platform::Round(SaltoTermico));
    if (impianto) {
        impianto->TMandata = tm;
        impianto->SaltoTermico = dt;
        impianto->MaterialeDerivazioni = MaterialeDerivazioni;
        impianto->IndiceTubi = IndiceTubi;
        impianto->DiametroMinimo = DiametroMinimo;
        impianto->Bilanciamento = Bilanciamento ? 1 : 0;
    }
    // Works on a copy of the block as read, so the valve, pressure and length of the other plant
    // kind go back unchanged.
    DefaultCollettori b = Blocco;
    b.Bilanciamento = Bilanciamento ? 1 : 0;
    if (Anelli) {
        b.ValvolaDerivazioneAnello = Valvola;
        b.DpiAnello = Dpi;
        b.LunghezzaAnello = LeqDerivazione;
    } else {
        b.ValvolaDerivazione = Valvola;
        b.DpiCollettore = Dpi;
        b.LunghezzaDerivazione = LeqDerivazione;
    }
    b.Scrivi(cfg);
    cfg.TMandata = platform::RoundTo<std::uint8_t>(tm);
    cfg.SaltoTermico = platform::RoundTo<std::uint8_t>(dt);
    cfg.IndiceTubi = IndiceTubi;
    cfg.MaterialeDerivazioni = MaterialeDerivazioni;
    cfg.DiametroMinimo = DiametroMinimo;
}
