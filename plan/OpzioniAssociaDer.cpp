/*
 * Gathers the dialog's options from the design defaults and the job record into one value, and
 * puts them back. Leggi and Scrivi mirror each other, so an option added to one needs its line in
 * the other. The linked nodes, the pipe shape and the sheet's rotation live in the job, the rest
 * in the defaults. Both work on the structures in memory; saving them is left to the caller.
 */
#include "plan/OpzioniAssociaDer.h"

#include "model/Edificio.h"
#include "model/OpzioniPianta.h"

#include <stdexcept>
#include <string>

namespace {

// Sheets count from 1 and the table from 0, so sheet 1 gives entry 0; 0 or a number past the table
// throws.
std::size_t Voce(int tavola) {
    if (tavola < 1 || tavola > static_cast<int>(DatiEdificio::NumeroVociTavole))
        throw std::out_of_range("OpzioniAssociaDer: tavola " + std::to_string(tavola));
    return static_cast<std::size_t>(tavola - 1);
}

} // namespace

OpzioniAssociaDer OpzioniAssociaDer::Leggi(const OpzioniPianta& p, const DatiEdificio& lavoro,
                                           int tavola) {
    OpzioniAssociaDer o;
    o.LegendaDatiTerminale = p.LegendaDatiTerminale != 0;
    o.LegendaDatiTubo = p.LegendaDatiTubo != 0;
    o.LegendaNrAmbiente = p.LegendaNrAmbiente != 0;
    o.LegendaTitoloAmbiente = p.LegendaTitoloAmbiente != 0;
    o.TipoLegendaTerminale = p.TipoLegendaTerminale;
    o.ModoAssociazione = p.ModoAssociazione;
    o.ByteAssociazione = p.ByteAssociazione;
    o.ByteAssociazione2 = p.ByteAssociazione2;
    o.NodiAttaccoVisibili = p.NodiAttaccoVisibili != 0;
    o.NodiCollegati = lavoro.OpzioniStampa2D.NodiCollegati != 0;
    o.FormaTubazioni = lavoro.OpzioniStampa2D.CurveArrotondate;
    o.MuoviSoloImpiantoAttivo = p.MuoviSoloImpiantoAttivo != 0;
    o.TubazioneFluttuante = p.TubazioneFluttuante != 0;
    o.TubazioneRigida = p.TubazioneRigida != 0;
    o.VerticiAncorati = p.VerticiAncorati;
    o.QuadratinoSelezione = p.QuadratinoSelezione;
    o.ColoreTavola = p.ColoreTavola;
    o.RotazioneTavola = lavoro.Tavole[Voce(tavola)].Rotazione;
    return o;
}

void OpzioniAssociaDer::Scrivi(OpzioniPianta& p, DatiEdificio& lavoro, int tavola) const {
    // Resolved before the first assignment, so a wrong sheet number throws with both structures
    // unchanged.
    const std::size_t voce = Voce(tavola);
    // A byte switch keeps its stored value when the dialog leaves it as it was, so a
    // confirmation without changes rewrites the same bytes.
    auto interruttore = [](std::uint8_t& byte, bool valore) {
        // A stored 255 reads as true: left on it stays 255, switched off it becomes 0, and
        // switched on again it becomes 1.
        if ((byte != 0) != valore) byte = valore ? 1 : 0;
    };
    interruttore(p.LegendaDatiTerminale, LegendaDatiTerminale);
    interruttore(p.LegendaDatiTubo, LegendaDatiTubo);
    interruttore(p.LegendaNrAmbiente, LegendaNrAmbiente);
    interruttore(p.LegendaTitoloAmbiente, LegendaTitoloAmbiente);
    // Values that are not switches are copied as they are, here and below, so the ranges given in
    // the header must already hold.
    p.TipoLegendaTerminale = TipoLegendaTerminale;
    p.ModoAssociazione = ModoAssociazione;
    p.ByteAssociazione = ByteAssociazione;
    p.ByteAssociazione2 = ByteAssociazione2;
    interruttore(p.NodiAttaccoVisibili, NodiAttaccoVisibili);
    interruttore(lavoro.OpzioniStampa2D.NodiCollegati, NodiCollegati);
    lavoro.OpzioniStampa2D.CurveArrotondate = FormaTubazioni;
    interruttore(p.MuoviSoloImpiantoAttivo, MuoviSoloImpiantoAttivo);
    interruttore(p.TubazioneFluttuante, TubazioneFluttuante);
    interruttore(p.TubazioneRigida, TubazioneRigida);
    p.VerticiAncorati = VerticiAncorati;
    p.QuadratinoSelezione = QuadratinoSelezione;
    p.ColoreTavola = ColoreTavola;
    lavoro.Tavole[voce].Rotazione = RotazioneTavola;
}
