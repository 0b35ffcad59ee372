// The numeric fields of the plant record and of its plan-drawing block at the offsets and
// widths of their layout tables.

#include "CampiNumerici.h"
#include "model/Impianto.h"

#include <gtest/gtest.h>

// Each test hands ControllaCampiNumerici a table with one row per field: its name, byte offset,
// width, and how to set and read it. Numero and Lettera build a row from a member pointer, while
// the two nested fields spell out the row with a pair of lambdas. The offsets are literals, not
// taken from the record's own code, so a field that moves must be moved here by hand. The first
// table covers the whole plant record, and the second covers its drawing block alone, counted from
// the block's start.
TEST(CampiNumerici, PlantRecord) {
    using R = DatiImpianto;
    using L = Larghezza;
    // The gaps between rows belong partly to text fields checked with the text records:
    // CodicePompa takes 496 to 501, and NumeroErrore takes 511 to 522, just before SegnalaErrori
    // at 523. F64 rows sit on multiples of 8, so Aumento at 328 is followed by PotNetta at 336. A
    // member pointer cannot name a member of a nested struct, hence the lambdas for the block at
    // 704; its ScostamentoPernoY lands at 704 + 72 = 776.
    ControllaCampiNumerici<R>({
        Numero<R>("FlagImpianto", 0, L::U8, &R::FlagImpianto),
        Numero<R>("TMandata", 8, L::F64, &R::TMandata),
        Numero<R>("SaltoTermico", 16, L::F64, &R::SaltoTermico),
        Numero<R>("TMedia", 24, L::F64, &R::TMedia),
        Numero<R>("IndiceTubi", 32, L::F64, &R::IndiceTubi),
        Lettera<R>("MaterialeDerivazioni", 40, &R::MaterialeDerivazioni),
        Numero<R>("DiametroMinimo", 41, L::U8, &R::DiametroMinimo),
        Numero<R>("Bilanciamento", 42, L::U8, &R::Bilanciamento),
        Numero<R>("CodiceErrore", 304, L::U16, &R::CodiceErrore),
        Numero<R>("NumeroImpianto", 306, L::U16, &R::NumeroImpianto),
        Numero<R>("PotCollettori", 312, L::F64, &R::PotCollettori),
        Numero<R>("UltFabbisogni", 320, L::F64, &R::UltFabbisogni),
        Numero<R>("Aumento", 328, L::U8, &R::Aumento),
        Numero<R>("PotNetta", 336, L::F64, &R::PotNetta),
        Numero<R>("LeqPrincipale", 352, L::F64, &R::LeqPrincipale),
        Lettera<R>("MaterialePrincipale", 360, &R::MaterialePrincipale),
        Numero<R>("DIPrincipale", 368, L::F64, &R::DIPrincipale),
        Numero<R>("AcquaCaldaia", 376, L::F64, &R::AcquaCaldaia),
        Numero<R>("AcquaTubi", 384, L::F64, &R::AcquaTubi),
        Numero<R>("AcquaCorpi", 392, L::F64, &R::AcquaCorpi),
        Numero<R>("AcquaUlteriore", 400, L::F64, &R::AcquaUlteriore),
        Numero<R>("AcquaTotale", 408, L::F64, &R::AcquaTotale),
        Numero<R>("AltezzaIdrostatica", 416, L::F64, &R::AltezzaIdrostatica),
        Numero<R>("PressioneValvola", 424, L::F64, &R::PressioneValvola),
        Numero<R>("VolVaso", 432, L::F64, &R::VolVaso),
        Numero<R>("PortataComplessiva", 440, L::F64, &R::PortataComplessiva),
        Numero<R>("UltPortata", 448, L::F64, &R::UltPortata),
        Numero<R>("DpColSfav", 456, L::F64, &R::DpColSfav),
        Numero<R>("DpPrincipale", 464, L::F64, &R::DpPrincipale),
        Numero<R>("UltPerdite", 472, L::F64, &R::UltPerdite),
        Numero<R>("PortataElettropompa", 480, L::F64, &R::PortataElettropompa),
        Numero<R>("PrevalenzaElettropompa", 488, L::F64, &R::PrevalenzaElettropompa),
        Numero<R>("PosizioneSCI", 504, L::I32, &R::PosizioneSCI),
        Numero<R>("LunghezzaSCI", 508, L::I16, &R::LunghezzaSCI),
        Lettera<R>("TipoErrore", 510, &R::TipoErrore),
        Numero<R>("SegnalaErrori", 523, L::U8, &R::SegnalaErrori),
        // The plan-drawing block at 704.
        {"DatiDisegno2D.Tavola", 704, L::I32,
         [](R& r, double v) { r.DatiDisegno2D.Tavola = static_cast<std::int32_t>(v); },
         [](const R& r) { return static_cast<double>(r.DatiDisegno2D.Tavola); }},
        {"DatiDisegno2D.ScostamentoPernoY", 704 + 72, L::F64,
         [](R& r, double v) { r.DatiDisegno2D.ScostamentoPernoY = v; },
         [](const R& r) { return r.DatiDisegno2D.ScostamentoPernoY; }},
    });
}

TEST(CampiNumerici, PlanDrawingBlock) {
    using D = DatiDisegno2D;
    using L = Larghezza;
    // Offsets here are relative to the block: add 704 for the place in the plant record.
    // ValoreMemorizzato ends at 58, and the next F64 starts at 64.
    ControllaCampiNumerici<D>({
        Numero<D>("Tavola", 0, L::I32, &D::Tavola),
        Numero<D>("PrimoBlocco", 4, L::I32, &D::PrimoBlocco),
        Numero<D>("UltimoBlocco", 8, L::I32, &D::UltimoBlocco),
        Numero<D>("ValoreMemorizzato", 56, L::I16, &D::ValoreMemorizzato),
        Numero<D>("ScostamentoPernoX", 64, L::F64, &D::ScostamentoPernoX),
        Numero<D>("ScostamentoPernoY", 72, L::F64, &D::ScostamentoPernoY),
    });
}
