/*
 * Loads a bill from its file into a list of rows, creates new rows with the right percentage,
 * totals them and writes the list back. The constructors fix the file path, and Carica and Salva
 * then work on that path. A refused load leaves a mark that blocks Salva until a later Carica
 * clears it, so a file that isn't a bill is not overwritten. The print widths are a separate
 * look-up that needs no bill.
 */
#include "materials/Distinta.h"

#include "model/Avvisi.h"
#include "model/ConfigurLpt.h"
#include "model/DistinteImpianti.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Files.h"

#include <stdexcept>
#include <utility>

std::string NomeFileDistinta(std::string_view cartellaLavori, std::string_view nomeProgetto,
                             std::uint16_t impianto) {
    const std::string base = std::string(cartellaLavori) + std::string(nomeProgetto);
    // The name is appended to a directory prefix, so a separator, a colon or a dot entry could
    // point outside the jobs directory. The check runs before the plant number is added.
    if (nomeProgetto.empty() || nomeProgetto == "." || nomeProgetto == ".." ||
        nomeProgetto.find_first_of("/\\:") != std::string_view::npos)
        throw platform::IoError(base, "apertura", "nome di lavoro non valido");
    return FileDistinta(base, impianto);
}

T_DISTINTA::T_DISTINTA(std::string file, std::uint16_t numeroImpianto, double maggiorazione)
    : NumeroImpianto(numeroImpianto), MaggiorazioneNuoveRighe(maggiorazione),
      file_(std::move(file)) {}

T_DISTINTA::T_DISTINTA(std::uint16_t numeroImpianto, bool personale) {
    if (!DriveTvl || !Edificio)
        throw std::logic_error("T_DISTINTA prima della creazione degli oggetti globali");
    MaggiorazioneNuoveRighe = Edificio->DatiEdificio.MaggiorazioneDistinta;
    // From here on NuovaRiga follows the job's percentage as it changes; the value copied above
    // serves only when Edificio no longer exists.
    maggiorazioneDelLavoro_ = true;
    if (personale) {
        file_ = DriveTvl->DIR_ARCHIVI + FilePersonale;
    } else {
        NumeroImpianto = numeroImpianto;
        file_ = NomeFileDistinta(DriveTvl->DIR_LAVORI, Edificio->NomeProgetto, numeroImpianto);
    }
}

bool T_DISTINTA::Carica() {
    // Rows and refusal mark are reset before reading, so a second call starts afresh and doesn't
    // append to the earlier rows.
    Righe.clear();
    rifiutato_ = false;
    const auto bytes = platform::ReadFileIfExists(file_);
    if (!bytes) return true;
    // With rows of 312 bytes, a file of 624 bytes holds two, while one of 700 is refused whole
    // before a single row is decoded.
    if (bytes->size() % RecRigaDistinta::Size != 0) {
        rifiutato_ = true;
        Avvisa("Il file della distinta " + platform::NativePath(file_) +
               " non è valido: la sua dimensione (" + std::to_string(bytes->size()) +
               " byte) non è un multiplo di " + std::to_string(RecRigaDistinta::Size) +
               " byte. La distinta non è stata caricata e il file resta com'è.");
        return false;
    }
    if (bytes->empty()) {
        Righe.push_back(NuovaRiga());
        return true;
    }
    Righe.reserve(bytes->size() / RecRigaDistinta::Size);
    for (auto it = bytes->begin(); it != bytes->end(); it += RecRigaDistinta::Size)
        Righe.push_back(RecRigaDistinta::FromBytes(
            platform::Bytes(std::vector<std::uint8_t>(it, it + RecRigaDistinta::Size))));
    return true;
}

void T_DISTINTA::Salva() const {
    // After a refusal Righe is empty, so writing it would replace the user's file with nothing.
    if (rifiutato_)
        throw platform::IoError(file_, "scrittura",
                                "il file non è una distinta valida e non viene sovrascritto");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(Righe.size() * RecRigaDistinta::Size);
    // Rows are joined in memory first, and the file is replaced in one step at the end.
    for (const RecRigaDistinta& riga : Righe) {
        const platform::Bytes b = riga.ToBytes();
        bytes.insert(bytes.end(), b.vector().begin(), b.vector().end());
    }
    platform::WriteFileAtomic(file_, bytes);
}

RecRigaDistinta T_DISTINTA::NuovaRiga() const {
    RecRigaDistinta riga;
    riga.Percentuale = maggiorazioneDelLavoro_ && Edificio
                           ? Edificio->DatiEdificio.MaggiorazioneDistinta
                           : MaggiorazioneNuoveRighe;
    return riga;
}

double T_DISTINTA::Totale() const {
    double totale = 0.0;
    // Each row applies its own percentage, so the total can't be had by raising a plain sum by one
    // rate. An empty bill gives 0.
    for (const RecRigaDistinta& riga : Righe) totale += riga.ImportoConPercentuale();
    return totale;
}

double T_DISTINTA::LarghezzaColonna(const DatiStampaGenerali& stampa, int colonna) {
    // Widths at 816 + 8 x column; the description's width (832) has no named field.
    switch (colonna) {
    case 0:
        return stampa.ColonnaNumeroRiga ? stampa.ColonneDistinta[0] : 0.0;
    case 1:
        return stampa.ColonnaCodice ? stampa.ColonneDistinta[1] : 0.0;
    case 2:
        return stampa.Image.F64(832);
    case 3:
        return stampa.ColonneDistinta[2];
    case 4:
        return stampa.ColonneDistinta[3];
    case 5:
        return stampa.ColonnaCostoUnitario ? stampa.ColonneDistinta[4] : 0.0;
    case 6:
        return stampa.ColonnaCostoTotale ? stampa.ColonneDistinta[5] : 0.0;
    default:
        return 0.0;
    }
}
