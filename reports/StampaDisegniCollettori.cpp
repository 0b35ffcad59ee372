/*
 * Prints one page for each manifold of the plant's schematic that has a drawing. A single vector
 * model is emptied and refilled for each: the floor plan of the manifold's sheet first, then its
 * own drawing on layer 1, then the legends and circuit links. The model is printed into a band
 * between head and foot, white masks cover what fell outside, and the captions come last so that
 * the masks cannot hide them.
 */
#include "reports/StampaDisegniCollettori.h"

#include "model/CollettoreBase.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/FileDisegniAperto.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/SchemaBase.h"
#include "model/Stringhe.h"
#include "model/Vocabolario.h"
#include "plan/SchemaSup.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Report.h"
#include "reports/LptVettoriale.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampantePianta.h"

namespace {

double Intero(double x) {
    return static_cast<double>(platform::Round(x));
}

// The placement block of a manifold's drawing: its 14 circuit pairs, placement word and
// pivot offsets.
TBloccoAssegnazioni Blocco(const DatiCollettore& d) {
    TBloccoAssegnazioni b;
    for (int k = 1; k <= 14; ++k) {
        // The pairs lie flat in the record and are counted from 1 in the block: pair 1 takes
        // entries 0 and 1, pair 14 entries 26 and 27.
        const auto j = static_cast<std::size_t>(2 * (k - 1));
        b.Coppie[k] = {d.CollegamentiCircuiti[j], d.CollegamentiCircuiti[j + 1]};
    }
    b.ValoreMemorizzato = d.ValoreMemorizzato;
    b.ScostamentoPernoX = d.ScostamentoPernoX;
    b.ScostamentoPernoY = d.ScostamentoPernoY;
    return b;
}

// White rectangles over what the drawing put outside its band.
void Maschera(platform::Report& r, double x1, double y1, double x2, double y2) {
    // Uses the pen and brush set on the report, so the caller must make both white first.
    r.Rectangle(x1, y1, x2, y2);
}

} // namespace

void StampaDisegniCollettori(platform::Report& r, bool soloCorrente) {
    FontPianta(r);
    // Reading a manifold moves the current branch: the working window's selection comes back.
    const SelezioneCollettoriSalvata selezione;
    FileDisegniAperto store;
    TLptVettoriale lpt(r);
    PreparaStampantePianta(lpt);
    TC_SCHEMA_BASE schema;
    // With soloCorrente no page is printed, though the plan font and the printer have already been
    // set up.
    if (soloCorrente) return;

    const TDriveTvl& dt = *DriveTvl;
    const DatiEdificio& de = Edificio->DatiEdificio;
    TC_VETTORIALE& v = lpt.Modello();
    TC_CollettoreBase collettore;
    collettore.AssegnaFile();
    const std::int32_t posizione = Impianto->DatiImpianto.PosizioneSCI;
    if (posizione >= 0) {
        if (schema.Carica(3, 0, posizione, Impianto->FileSCI()) != 0)
            throw platform::IoError(Impianto->FileSCI(), "lettura",
                                    "il file degli schemi non esiste");
    }
    const double inc = dt.incHLine;
    const double testa = AltezzaIntestazionePianta();
    const double piede = AltezzaPiedePianta();

    for (const auto& nodo : schema.Nodi)
        for (const auto& c : nodo->Componenti) {
            if (c->RecordCollettore < 0) continue;
            collettore.Leggi(c->RecordCollettore);
            // A reference into the one reused object: the next Leggi changes what it shows.
            const DatiCollettore& d = collettore.DatiCollettore;
            // A manifold never drawn has nothing to print and gets no page.
            if (d.PrimoBlocco == -1 && d.UltimoBlocco == -1 && d.DerivazioniDisegnate == -1)
                continue;
            // The break comes before a drawing and after the skip tests, so skipped manifolds
            // leave no empty page, a fresh first page is used as it is, and none trails the last
            // drawing.
            if (!r.PageBlank()) r.NewPage();
            v.Azzera();
            // The sheet's floor plan behind the manifold; a sheet outside the job's, or one
            // without a floor plan, gives archive drawing 1.
            const bool tavolaValida =
                d.Tavola >= 1 && d.Tavola <= de.NumeroTavole &&
                d.Tavola <= static_cast<std::int32_t>(DatiEdificio::NumeroVociTavole);
            // Sheets count from 1, so sheet 3 is Tavole[2]. The number must fit both the job's
            // sheet count and the size of the array. A null here also leaves the caption at the
            // foot empty.
            const TavolaCAD* tavola =
                tavolaValida ? &de.Tavole[static_cast<std::size_t>(d.Tavola - 1)] : nullptr;
            bool sfondo = false;
            if (lpt.Opzioni.StampaTavolaxCT != 0 && tavola)
                sfondo = CaricaCatena(v, tavola->PrimoBlocco, tavola->UltimoBlocco, 0);
            // The chain went straight into the model, so lpt has to be told that a drawing is
            // loaded; otherwise it loads one itself.
            if (sfondo)
                lpt.ImpostaCaricato(true);
            else
                lpt.CaricaDisegno(1);

            // Set before the associations below, which read LivelloCorrente to know the layer they
            // work on.
            v.LivelloMassimo = 1;
            v.LivelloCorrente = 1;
            // An empty chain leaves layer 1 empty.
            CaricaCatena(v, d.PrimoBlocco, d.UltimoBlocco, 1);
            // The legends take the data and the forms the plan editor gives them.
            TC_SCHEMA_SUP::DatiSimboloCollettore(v, collettore, Impianto->DatiImpianto);
            const int n = static_cast<int>(collettore.Derivazioni.size());
            // Both calls take one more than the number of branches: 6 branches give 7.
            v.ImpostaCircuiti(n + 1, 100, 114);
            v.AssociaDerivazioni(n + 1, v.LivelloCorrente);
            v.AssociaSchema(TC_VETTORIALE::kSchemaCollettore, Blocco(d), true);

            // The margins are added after rounding. With the section top at 100, a head of 200,
            // inc 50 and a top margin of 10, y1 is 360. At the foot, fondo is kept apart from y2
            // because the sheet's caption is printed there, below the band.
            const double x1 = Intero(r.SectionLeft() + inc);
            const double y1 = Intero(r.SectionTop() + testa + inc) + dt.lptCT_MrgTop;
            const double x2 = Intero(r.SectionRight() - inc);
            const double fondo = Intero(r.SectionBottom() - piede - inc);
            const double y2 = fondo - dt.lptCT_MrgBot;
            lpt.Stampa(r, CoordinataPianta(x1), CoordinataPianta(y1), CoordinataPianta(x2),
                       CoordinataPianta(y2), 1, false, 0, true);

            // The pen is white as well, or each mask would leave its outline on the page.
            r.SetBrush({platform::clWhite, platform::BrushStyle::Solid});
            r.SetPen({platform::clWhite, 1, platform::PenStyle::Solid, platform::PenMode::Copy});
            const double destra = x2 + dt.lptCT_MrgFuoriDx;
            const double basso = y2 + dt.lptCT_MrgBot + dt.lptCT_MrgFuoriFondo;
            // Reaches from the top of the page to just above the band: with y1 at 360 and a
            // reduction of 20 it ends at 340. The next mask does the same below the band.
            Maschera(r, 0, 0, destra, y1 - dt.lptCT_MrgRiduciTop);
            Maschera(r, 0, y2 + dt.lptCT_MrgEstendiBot, destra, basso);
            // The side masks start at the section's edges and are left out on a side where the
            // settings let the drawing run into the margin.
            if (!dt.lptCT_EstendiDx)
                Maschera(r, Intero(r.SectionRight()), 0,
                         Intero(r.SectionRight()) + dt.lptCT_MrgFuoriDx, basso);
            if (!dt.lptCT_EstendiSx) Maschera(r, 0, 0, Intero(r.SectionLeft()), basso);

            const double x = r.SectionLeft() + 20;
            const double y = Intero(r.SectionTop() + testa + inc) + 50;
            r.PrintXY(x, y,
                      "(Impianto " + FormattaNumero("@#", Impianto->DatiImpianto.NumeroImpianto) +
                          ") Collettore " + FormattaNumero("@## ", d.NumeroCollettore) +
                          d.Descrizione);
            r.PrintXY(x, y + 50,
                      DescrizioneCollettore(static_cast<unsigned char>(d.TipoCollettore)) +
                          "   Equipaggio: " + DescrizioneValvola(d.ValvolaNodo));
            r.PrintXY(x, fondo, tavola ? DidascaliaTavola(*tavola) : std::string());
        }
}

namespace DisegniCollettori {
void Registra(ScrittoriStampa& s) {
    s.DisegniCollettori = StampaDisegniCollettori;
}
} // namespace DisegniCollettori
