// Reading drawings from the archive or the temporary drawing file into the model, and writing
// the temporary drawing file.

#include "FileDisegno.h"
#include "Vettoriale.h"

#include "platform/Files.h"
#include "platform/Numbers.h"

#include <string>

using platform::IoError;

namespace {

// Reads drawing n of the model's bound file (0: the one at offset 0).
DisegnoLetto LeggiCollegato(const TC_VETTORIALE& modello, int n, int livello) {
    // Drawing 0 skips the index and is read from the start of the file. Other numbers must lie in
    // 1 to kDisegniArchivio and have a non-negative offset in the index; otherwise an IoError is
    // thrown before the file is opened.
    const std::string& percorso = modello.PercorsoFile;
    std::uint64_t inizio = 0;
    if (n != 0) {
        if (n < 1 || n > TC_VET_BASE::kDisegniArchivio)
            throw IoError(percorso, "lettura del disegno",
                          "il disegno " + std::to_string(n) + " non esiste nell'indice");
        if (modello.Indice[n] < 0)
            throw IoError(percorso, "lettura del disegno",
                          "il disegno " + std::to_string(n) + " non è nell'archivio");
        inizio = static_cast<std::uint64_t>(modello.Indice[n]);
    }
    const platform::BinaryFile file(percorso, platform::BinaryFile::Mode::ReadOnly);
    return LeggiDisegno(file, inizio, livello);
}

} // namespace

int TC_VETTORIALE::CaricaDisegno(int n) {
    // The read comes before Azzera: if it throws, the current drawing is still intact.
    DisegnoLetto letto = LeggiCollegato(*this, n, kTuttiLivelli);
    Azzera();
    NumeroDisegno = platform::ClampTo<std::int16_t>(n);
    LivelloMassimo = letto.LivelloMassimo;
    Titolo = letto.Titolo;
    // Splicing moves the molecules into the model's lists without copying them.
    for (int l = kPrimoLivello; l <= kUltimoLivello; ++l)
        Livelli[l].splice(Livelli[l].end(), letto.Livelli[l]);
    PosizioneFine = platform::ClampTo<std::int32_t>(static_cast<std::int64_t>(letto.Fine));
    return 0;
}

// With kTuttiLivelli the drawing read replaces the model; with a single layer its molecules are
// appended to those already present. The title is taken over in both cases. An invalid layer
// returns before the file is touched.
void TC_VETTORIALE::AggiungiDisegno(int n, int livello) {
    if (livello != kTuttiLivelli && !LivelloValido(livello)) return;
    DisegnoLetto letto = LeggiCollegato(*this, n, livello);
    if (livello == kTuttiLivelli) {
        Azzera();
        NumeroDisegno = platform::ClampTo<std::int16_t>(n);
        LivelloMassimo = letto.LivelloMassimo;
    }
    Titolo = letto.Titolo;
    for (int l = kPrimoLivello; l <= kUltimoLivello; ++l)
        Livelli[l].splice(Livelli[l].end(), letto.Livelli[l]);
    AnnullaSelezione();
}

// Same append for a drawing held in memory, limited to one layer.
void TC_VETTORIALE::AggiungiDisegnoDaDati(std::span<const std::uint8_t> dati, std::uint64_t inizio,
                                          int livello, std::string_view nome) {
    if (!LivelloValido(livello)) return;
    DisegnoLetto letto = LeggiDisegno(dati, inizio, livello, nome);
    Titolo = letto.Titolo;
    Livelli[livello].splice(Livelli[livello].end(), letto.Livelli[livello]);
    AnnullaSelezione();
}

// The drawing is fully encoded before the file write starts.
void TC_VETTORIALE::SalvaDisegnoTemp(int livello) {
    platform::WriteFileAtomic(NomeFileTemp, CodificaDisegno(livello));
}

void TC_VETTORIALE::RicaricaDisegnoTemp(int livello) {
    // Switches the model back to the archive file even when the read throws; otherwise later reads
    // would go to the temporary file.
    struct RitornoArchivio {
        TC_VETTORIALE& modello;
        ~RitornoArchivio() { modello.FileSuArchivio(); }
    };
    FileSuTemp();
    RitornoArchivio ritorno{*this};
    // Number 0 because the temporary file holds its drawing at offset 0, without an index.
    AggiungiDisegno(0, livello);
}

// Writes the title, then the molecules in layer order, then four zero bytes. An invalid layer
// gives just the title and the zeros.
std::vector<std::uint8_t> TC_VETTORIALE::CodificaDisegno(int livello) const {
    std::vector<std::uint8_t> out(Titolo.begin(), Titolo.end());
    // Without normalisation nothing is subtracted, whatever the extents hold.
    const bool normalizza = NormalizzazioneSalvataggio != 0;
    // The offsets come from the stored extents, so CalcolaEstensioni must have run on the current
    // content when normalisation is on. With a factor of 1, MinX 20 and MaxY 300 give offsets 20
    // and 300.
    const OpzioniScrittura opzioni{ScalaSalvataggioX, ScalaSalvataggioY,
                                   normalizza ? NormalizzazioneSalvataggio * Estensioni.MinX : 0.0,
                                   normalizza ? NormalizzazioneSalvataggio * Estensioni.MaxY : 0.0};
    auto scrivi = [&](int l) {
        for (const TMolecolaRec& m : Livelli[l]) ScriviMolecola(out, m, opzioni);
    };
    if (livello == kTuttiLivelli) {
        for (int l = kPrimoLivello; l <= UltimoLivelloUsato(); ++l) scrivi(l);
    } else if (LivelloValido(livello)) {
        scrivi(livello);
    }
    out.insert(out.end(), 4, 0);
    return out;
}
