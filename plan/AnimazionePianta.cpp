#include "plan/AnimazionePianta.h"

#include "drawing/Vettoriale.h"
#include "model/RandomFile.h"
#include "plan/RecAssociazioneAnimazione.h"
#include "plan/SchemaSup.h"
#include "platform/Bytes.h"
#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using platform::IoError;

namespace {

enum class Tipo { Assente, Regolare, Collegamento };

// What lies at a path, the link itself and not its target.
Tipo TipoFile(const std::string& percorso) {
    std::error_code ec;
    const fs::file_status s = fs::symlink_status(fs::path(percorso), ec);
    if (ec || s.type() == fs::file_type::not_found) {
        if (ec && ec != std::errc::no_such_file_or_directory)
            throw IoError(percorso, "apertura", platform::ErrnoText(ec.value()));
        return Tipo::Assente;
    }
    if (s.type() == fs::file_type::symlink) return Tipo::Collegamento;
    if (s.type() == fs::file_type::regular) return Tipo::Regolare;
    throw IoError(percorso, "apertura", "non è un file regolare: l'animazione non vi è scritta");
}

std::uint64_t Dimensione(const std::string& percorso) {
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(fs::path(percorso), ec);
    if (ec) throw IoError(percorso, "lettura", platform::ErrnoText(ec.value()));
    return n;
}

} // namespace

AnimazionePianta::AnimazionePianta(TC_VETTORIALE& modello, TC_SCHEMA_SUP& indice,
                                   std::string dirUtil)
    : modello_(modello), indice_(indice), dir_(std::move(dirUtil)) {}

void AnimazionePianta::PreparaArchivio() const {
    // The two files are replaced whole, a link too; anything else at their names is refused
    // before the store grows.
    TipoFile(platform::ResolvePath(FileAssociazioni()));
    TipoFile(platform::ResolvePath(FileSeek()));
    const std::string rdf = platform::ResolvePath(BaseArchivio() + ".RDF");
    const std::string idf = platform::ResolvePath(BaseArchivio() + ".IDF");
    const Tipo tipoRdf = TipoFile(rdf);
    const Tipo tipoIdf = TipoFile(idf);
    if (tipoRdf != Tipo::Collegamento && tipoIdf != Tipo::Collegamento) return;
    // Without the link the store is made anew beside the other file: only when that file holds
    // nothing, or the store could not be opened and the link would be lost for nothing.
    if (tipoRdf == Tipo::Collegamento && tipoIdf == Tipo::Regolare &&
        Dimensione(idf) >= 2 * RecCatenaRDF::Size)
        throw IoError(rdf, "apertura",
                      "è un collegamento, mentre l'indice " + platform::NativePath(idf) +
                          " elenca dei pezzi dell'animazione");
    if (tipoIdf == Tipo::Collegamento && tipoRdf == Tipo::Regolare &&
        Dimensione(rdf) > TC_HEAP_FILE::DimensioneDirectory)
        throw IoError(idf, "apertura",
                      "è un collegamento, mentre il file " + platform::NativePath(rdf) +
                          " contiene dei disegni dell'animazione");
    for (const auto& [percorso, tipo] : {std::pair{rdf, tipoRdf}, std::pair{idf, tipoIdf}})
        if (tipo == Tipo::Collegamento) {
            const int err = platform::RemoveFile(percorso);
            if (err != 0) throw IoError(percorso, "cancellazione", platform::ErrnoText(err));
        }
}

int AnimazionePianta::Esporta() {
    // The associations as the model holds them now, before anything is written.
    std::vector<std::uint8_t> associazioni;
    associazioni.reserve(RecordAssociazioni * RecAssociazioneAnimazione::Size);
    for (int l = 0; l < RecordAssociazioni; ++l) {
        const platform::Bytes r = RecAssociazioneAnimazione::DalModello(modello_, l).ToBytes();
        associazioni.insert(associazioni.end(), r.vector().begin(), r.vector().end());
    }

    const int n = static_cast<int>(
        std::min<std::size_t>(indice_.Elementi.size(), TC_VETTORIALE::kUltimoLivello));
    platform::Bytes seek(DimensioneSeek * static_cast<std::size_t>(n + 1));
    std::int32_t ultimo = -1;
    PreparaArchivio();
    {
        TC_RANDOM_FILE archivio(BaseArchivio());
        for (int i = 1; i <= n; ++i) {
            indice_.SelezionaElemento(i - 1);
            modello_.SalvaDisegnoTemp(i);
            std::int32_t primo = -1;
            std::int32_t fine = -1;
            archivio.ScriviCatenaNuova(modello_.NomeFileTemp, primo, fine);
            const std::size_t off = DimensioneSeek * static_cast<std::size_t>(i);
            seek.SetI32(off, primo);
            seek.SetI32(off + 4, fine);
            if (fine != -1) ultimo = fine;
        }
        // The chains reach the disk before a file names them.
        archivio.Sincronizza();
        archivio.Chiudi();
    }
    seek.SetI32(0, n);
    seek.SetI32(4, ultimo);
    platform::WriteFileAtomic(FileAssociazioni(), associazioni);
    platform::WriteFileAtomic(FileSeek(), seek.vector());
    return n;
}
