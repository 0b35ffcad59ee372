#include "reports/StampaTavolePianta.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/FileDisegniAperto.h"
#include "model/Globali.h"
#include "plan/SchemaSup.h"
#include "platform/Numbers.h"
#include "platform/Report.h"
#include "reports/LptVettoriale.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampantePianta.h"

#include <algorithm>

namespace {

int ModoSchema(std::uint8_t tipo) {
    switch (tipo) {
    case RecElementoSchema::Tronco:
        return TC_VETTORIALE::kSchemaTronco;
    case RecElementoSchema::Generatore:
        return TC_VETTORIALE::kSchemaGeneratore;
    default:
        return TC_VETTORIALE::kSchemaCollettore;
    }
}

} // namespace

void StampaTavolePianta(platform::Report& r) {
    FontPianta(r);
    const double m = DriveTvl->incHLine;
    const double h = AltezzaIntestazionePianta();
    const double f = AltezzaPiedePianta();

    FileDisegniAperto store;
    TC_SCHEMA_SUP indice;
    TLptVettoriale lpt(r);
    PreparaStampantePianta(lpt);
    TC_VETTORIALE& v = lpt.Modello();
    const DatiEdificio& de = Edificio->DatiEdificio;
    const int tavole =
        std::min<int>(de.NumeroTavole, static_cast<int>(DatiEdificio::NumeroVociTavole));

    for (int i = 2; i <= tavole; ++i) {
        const TavolaCAD& tavola = de.Tavole[static_cast<std::size_t>(i - 1)];
        // A sheet without a background has nothing to print and gets no page; the first one
        // printed takes the page the report is on when nothing is on it yet.
        if (tavola.PrimoBlocco == -1 && tavola.UltimoBlocco == -1) continue;
        if (!r.PageBlank()) r.NewPage();
        indice.CreaElenco(0, i);
        v.Azzera();
        bool sfondo = false;
        if (lpt.Opzioni.StampaTavola != 0)
            sfondo = CaricaCatena(v, tavola.PrimoBlocco, tavola.UltimoBlocco, 0);
        if (sfondo)
            lpt.ImpostaCaricato(true);
        else
            lpt.CaricaDisegno(1);
        const double rotazione = tavola.Rotazione;
        if (rotazione != 0) {
            v.LivelloCorrente = 0;
            v.RuotaTutto(rotazione);
        }

        v.LivelloMassimo = 0;
        for (std::size_t k = 0; k < indice.Elementi.size(); ++k) {
            if (v.LivelloMassimo >= TC_VETTORIALE::kUltimoLivello) break;
            const int livello = ++v.LivelloMassimo;
            v.LivelloCorrente = livello;
            const RecElementoSchema e = indice.Elementi[k];
            // An element without a drawing chain leaves its layer empty.
            CaricaCatena(v, e.PrimoBlocco, e.UltimoBlocco, livello);
            const std::uint8_t tipo = indice.SelezionaElemento(static_cast<std::int32_t>(k));
            const int n = indice.NumeroDerivazioniElemento(static_cast<std::int32_t>(k));
            // The element's data of today, in the forms the plan editor gives its legends.
            indice.CompilaDatiSimbolo(v);
            v.ImpostaCircuiti(n + 1, 100, 114);
            v.AssociaDerivazioni(n + 1, livello);
            v.AssociaSchema(ModoSchema(tipo), indice.DatiElementoCorrente(), true);
            // A turned sheet turns each element as a whole with its background, its legends
            // included, since its texts print turned too: a legend keeps its lines one under
            // the other across the turned page.
            if (rotazione != 0) v.RuotaTutto(rotazione);
        }

        const double ultimaRiga = static_cast<double>(platform::Round(r.SectionBottom() - f - m));
        lpt.Stampa(r, CoordinataPianta(r.SectionLeft() + m),
                   CoordinataPianta(r.SectionTop() + h + m), CoordinataPianta(r.SectionRight() - m),
                   CoordinataPianta(ultimaRiga - 50), static_cast<std::int16_t>(v.LivelloMassimo),
                   lpt.Opzioni.StampaLegendePerTavola == 0, rotazione, false);
        r.SetFontRotation(0);
        r.PrintXY(r.SectionLeft() + 20, ultimaRiga, DidascaliaTavola(tavola));
    }
}

namespace StampaTavole {
void Registra(ScrittoriStampa& s) {
    s.TavolePianta = StampaTavolePianta;
}
} // namespace StampaTavole
