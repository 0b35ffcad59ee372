#include "model/LeggiCardoFile.h"

#include "platform/Bytes.h"

#include <span>

using platform::Bytes;

namespace {

// .CRD offsets.
constexpr std::size_t kOffVocePiano = 8; // + 2e for floor entry e
constexpr std::size_t kOffNumeroVoci = 210;
constexpr std::size_t kOffCarico1 = 215;
constexpr std::size_t kOffCarico2 = 227;
constexpr std::size_t kOffValore239 = 239;
constexpr std::size_t kOffStruttura = 3554;
// .PIA offsets.
constexpr std::size_t kOffAppartamento = 70; // + 2a
constexpr std::size_t kOffNumeroAppartamenti = 270;
// .APA offsets.
constexpr std::size_t kOffAmbiente = 76; // + 4r
constexpr std::size_t kOffNumeroAmbienti = 120;

// One of the record files of a job, with the name its messages use.
class FileRecord {
public:
    FileRecord(const FileLavoroCardo& lavoro, const std::optional<std::vector<std::uint8_t>>& dati,
               const char* estensione, std::size_t dimensione)
        : lavoro_(lavoro), dati_(dati), nome_(lavoro.Nome + estensione), dimensione_(dimensione) {
        if (dati_ && dati_->size() % dimensione_ != 0)
            Errore("il file " + nome_ + " è troncato: " + std::to_string(dati_->size()) +
                   " byte non fanno un numero intero di record da " + std::to_string(dimensione_) +
                   " byte");
    }

    // Record r, which must lie whole in the file; chi names what refers to it.
    Bytes Record(std::int64_t r, const std::string& chi) const {
        if (!dati_) Errore(chi + " rimanda al file " + nome_ + ", che non esiste");
        const std::size_t numero = dati_->size() / dimensione_;
        if (r < 0 || static_cast<std::uint64_t>(r) >= numero)
            Errore(chi + " rimanda al record " + std::to_string(r) + " del file " + nome_ +
                   ", che ne ha " + std::to_string(numero));
        const auto inizio = dati_->begin() + static_cast<std::ptrdiff_t>(r) *
                                                 static_cast<std::ptrdiff_t>(dimensione_);
        return Bytes(
            std::vector<std::uint8_t>(inizio, inizio + static_cast<std::ptrdiff_t>(dimensione_)));
    }

    const std::string& Nome() const { return nome_; }

    [[noreturn]] void Errore(const std::string& motivo) const {
        throw ErroreLavoroCardo("Il lavoro CARDO10 \"" + lavoro_.Nome +
                                "\" non può essere importato: " + motivo + ".");
    }

private:
    const FileLavoroCardo& lavoro_;
    const std::optional<std::vector<std::uint8_t>>& dati_;
    std::string nome_;
    std::size_t dimensione_;
};

} // namespace

LavoroCardo LeggiLavoroCardo(const FileLavoroCardo& file) {
    const std::optional<std::vector<std::uint8_t>> crd(file.Lavoro);
    const FileRecord lavoro(file, crd, ".CRD", 1);
    const std::size_t dimensione = file.Lavoro.size();
    if (dimensione < LavoroCardo::DimensioneLavoro)
        lavoro.Errore("il file " + lavoro.Nome() + " è troncato: " + std::to_string(dimensione) +
                      " byte invece di " + std::to_string(LavoroCardo::DimensioneLavoro));
    if (dimensione > LavoroCardo::DimensioneLavoro)
        lavoro.Errore("il file " + lavoro.Nome() +
                      " è di una versione sconosciuta: " + std::to_string(dimensione) +
                      " byte invece di " + std::to_string(LavoroCardo::DimensioneLavoro));
    const Bytes b(file.Lavoro);

    LavoroCardo l;
    l.NumeroVoci = b.U8(kOffNumeroVoci);
    l.Carico1 = b.Real48(kOffCarico1);
    l.Carico2 = b.Real48(kOffCarico2);
    l.Valore239 = b.Real48(kOffValore239);
    l.Valore294 = b.U8(294);
    l.TipoEdificio = b.ShortString(295, 50);
    l.Committente = b.ShortString(346, 50);
    l.Via = b.ShortString(397, 50);
    l.Localita = b.ShortString(448, 50);
    l.LavoriDi = b.ShortString(499, 50);
    l.Categoria = b.ShortString(601, 8);
    l.Progettista = b.ShortString(610, 50);
    l.Comune = b.ShortString(699, 25);
    l.Provincia = b.ShortString(725, 25);
    l.Valore753 = b.U8(753);
    l.Struttura = static_cast<char>(b.U8(kOffStruttura));
    if (l.NumeroVoci <= 1) return l;

    if (l.Struttura != 'A' && l.Struttura != 'B' && l.Struttura != 'C')
        lavoro.Errore("la struttura del lavoro (byte " + std::to_string(b.U8(kOffStruttura)) +
                      ") non è né A, né B, né C");
    const std::size_t piani = l.NumeroVoci - 1u;
    if (piani > LavoroCardo::MassimoPiani)
        lavoro.Errore("il file " + lavoro.Nome() + " dichiara " + std::to_string(piani) +
                      " piani, più dei " + std::to_string(LavoroCardo::MassimoPiani) +
                      " che può elencare");

    const FileRecord filePiani(file, file.Piani, ".PIA", LavoroCardo::DimensionePiano);
    const FileRecord fileAppartamenti(file, file.Appartamenti, ".APA",
                                      LavoroCardo::DimensioneAppartamento);
    const FileRecord fileAmbienti(file, file.Ambienti, ".AMB", LavoroCardo::DimensioneAmbiente);

    for (std::size_t e = 2; e <= l.NumeroVoci; ++e) {
        const std::string chi = "il piano " + std::to_string(e - 1);
        const Bytes p = filePiani.Record(b.I16(kOffVocePiano + 2 * e), chi);
        PianoCardo piano;
        piano.Codice = p.ShortString(0, 2);
        piano.Nome = p.ShortString(3, 50);
        piano.Carico = p.Real48(54);
        const std::size_t na = p.U8(kOffNumeroAppartamenti);
        if (na > LavoroCardo::MassimoAppartamenti)
            filePiani.Errore(chi + " dichiara " + std::to_string(na) + " appartamenti, più dei " +
                             std::to_string(LavoroCardo::MassimoAppartamenti) +
                             " che il suo record può elencare");
        for (std::size_t a = 1; a <= na; ++a) {
            const std::string chiA =
                "l'appartamento " + std::to_string(a) + " del " + chi.substr(3);
            const Bytes ap = fileAppartamenti.Record(p.I16(kOffAppartamento + 2 * a), chiA);
            AppartamentoCardo app;
            app.Codice = ap.ShortString(0, 4);
            app.Nome = ap.ShortString(5, 50);
            app.Carico = ap.Real48(56);
            const std::size_t nr = ap.U8(kOffNumeroAmbienti);
            if (nr > LavoroCardo::MassimoAmbienti)
                fileAppartamenti.Errore(chiA + " dichiara " + std::to_string(nr) +
                                        " ambienti, più dei " +
                                        std::to_string(LavoroCardo::MassimoAmbienti) +
                                        " che il suo record può elencare");
            for (std::size_t r = 1; r <= nr; ++r) {
                const Bytes am = fileAmbienti.Record(ap.I32(kOffAmbiente + 4 * r),
                                                     "l'ambiente " + std::to_string(r) + " dell" +
                                                         chiA.substr(1));
                AmbienteCardo amb;
                amb.Codice = am.ShortString(0, 6);
                amb.Nome = am.ShortString(7, 57);
                amb.TestoNumero = am.ShortString(65, 20);
                amb.Carico = am.Real48(86);
                app.Ambienti.push_back(l.Ambienti.size());
                l.Ambienti.push_back(std::move(amb));
            }
            piano.Appartamenti.push_back(l.Appartamenti.size());
            l.Appartamenti.push_back(std::move(app));
        }
        l.Piani.push_back(std::move(piano));
    }
    return l;
}
