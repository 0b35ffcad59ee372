/*
 * Decodes a sibling job from its four files into LavoroCardo. LeggiLavoroCardo checks and reads
 * the job record first, then follows its record numbers to floors, from floors to apartments and
 * from apartments to rooms. Each record file is wrapped in a FileRecord, which checks the file
 * size once on construction and the record number on every access. Faults end in the free function
 * Errore, which puts the job's name before the reason and throws, so no partly read job is
 * returned.
 */
#include "model/LeggiCardoFile.h"

#include "platform/Bytes.h"

#include <memory>

using platform::Bytes;

namespace {

// .CRD offsets.
constexpr std::size_t kOffVocePiano = 8; // + 2e for floor entry e
// Follows the floor table directly: entry 2 lies at 12 and entry 100 at 208, whose two bytes end
// just before 210.
constexpr std::size_t kOffNumeroVoci = 210;
constexpr std::size_t kOffCarico1 = 215;
constexpr std::size_t kOffCarico2 = 227;
constexpr std::size_t kOffValore239 = 239;
constexpr std::size_t kOffStruttura = 3554;
// .PIA offsets.
constexpr std::size_t kOffAppartamento = 70; // + 2a
// Apartment 1 has its number at 72 and apartment 99 at 268, so the table ends where this count
// begins.
constexpr std::size_t kOffNumeroAppartamenti = 270;
// .APA offsets.
constexpr std::size_t kOffAmbiente = 76; // + 4r
// Room numbers take four bytes each, from 80 for room 1 to 116 for room 10, up to this count.
constexpr std::size_t kOffNumeroAmbienti = 120;

// The most records a record file can usefully hold: as many as the record numbers that name
// them can count (16-bit for floors and apartments, 32-bit for rooms), from 0.
constexpr std::uint64_t kMassimoRecord16 = std::uint64_t{1} << 15;
constexpr std::uint64_t kMassimoRecord32 = std::uint64_t{1} << 31;

[[noreturn]] void Errore(const FileLavoroCardo& lavoro, const std::string& motivo) {
    throw ErroreLavoroCardo("Il lavoro CARDO10 \"" + lavoro.Nome +
                            "\" non può essere importato: " + motivo + ".");
}

// One of the record files of a job, with the name its messages use. Its size is checked
// before anything of it is read.
class FileRecord {
public:
    FileRecord(const FileLavoroCardo& lavoro, const std::optional<FileCardo>& dati,
               const char* estensione, std::size_t dimensione, std::uint64_t massimo)
        : lavoro_(lavoro), dati_(dati), nome_(lavoro.Nome + estensione), dimensione_(dimensione) {
        // A missing file is no fault yet; it becomes one when Record is asked for something in it.
        if (!dati_) return;
        const std::uint64_t d = dati_->Dimensione;
        if (d % dimensione_ != 0)
            Errore("il file " + nome_ + " è troncato: " + std::to_string(d) +
                   " byte non fanno un numero intero di record da " + std::to_string(dimensione_) +
                   " byte");
        if (d / dimensione_ > massimo)
            Errore("il file " + nome_ + " è troppo grande: " + std::to_string(d) + " byte, " +
                   std::to_string(d / dimensione_) + " record, più dei " + std::to_string(massimo) +
                   " che il lavoro può indicare");
    }

    // Record r, which must lie whole in the file; chi names what refers to it.
    Bytes Record(std::int64_t r, const std::string& chi) const {
        if (!dati_) Errore(chi + " rimanda al file " + nome_ + ", che non esiste");
        // A .PIA file of 544 bytes holds 544 / 272 = 2 records, so 0 and 1 are accepted while 2
        // and -1 are refused.
        const std::uint64_t numero = dati_->Dimensione / dimensione_;
        if (r < 0 || static_cast<std::uint64_t>(r) >= numero)
            Errore(chi + " rimanda al record " + std::to_string(r) + " del file " + nome_ +
                   ", che ne ha " + std::to_string(numero));
        return Bytes(dati_->Leggi(static_cast<std::uint64_t>(r) * dimensione_, dimensione_));
    }

    const std::string& Nome() const { return nome_; }

    // The global qualifier is needed because this method's name hides the free function.
    [[noreturn]] void Errore(const std::string& motivo) const { ::Errore(lavoro_, motivo); }

private:
    // This and the next member are references, so the FileLavoroCardo must outlive the FileRecord.
    const FileLavoroCardo& lavoro_;
    const std::optional<FileCardo>& dati_;
    std::string nome_;
    std::size_t dimensione_;
};

} // namespace

// Dimensione is declared before Leggi and so is set before the vector is moved away; swapping the
// two members would take the size of a moved-from vector. Copies of the FileCardo share one
// buffer.
FileCardo::FileCardo(std::vector<std::uint8_t> bytes)
    : Dimensione(bytes.size()), Leggi([b = std::make_shared<const std::vector<std::uint8_t>>(
                                           std::move(bytes))](std::uint64_t offset, std::size_t n) {
          // There is no bounds check here: the caller must keep offset + n within Dimensione.
          const auto inizio = b->begin() + static_cast<std::ptrdiff_t>(offset);
          return std::vector<std::uint8_t>(inizio, inizio + static_cast<std::ptrdiff_t>(n));
      }) {}

LavoroCardo LeggiLavoroCardo(const FileLavoroCardo& file) {
    const std::string crd = file.Nome + ".CRD";
    const std::uint64_t dimensione = file.Lavoro.Dimensione;
    // Only a size of exactly 3620 goes on; the two tests differ just in the message they give.
    if (dimensione < LavoroCardo::DimensioneLavoro)
        Errore(file, "il file " + crd + " è troncato: " + std::to_string(dimensione) +
                         " byte invece di " + std::to_string(LavoroCardo::DimensioneLavoro));
    if (dimensione > LavoroCardo::DimensioneLavoro)
        Errore(file, "il file " + crd +
                         " è di una versione sconosciuta: " + std::to_string(dimensione) +
                         " byte invece di " + std::to_string(LavoroCardo::DimensioneLavoro));
    const Bytes b(file.Lavoro.Leggi(0, LavoroCardo::DimensioneLavoro));

    LavoroCardo l;
    l.NumeroVoci = b.U8(kOffNumeroVoci);
    l.Carico1 = b.Real48(kOffCarico1);
    l.Carico2 = b.Real48(kOffCarico2);
    l.Valore239 = b.Real48(kOffValore239);
    l.Valore294 = b.U8(294);
    // A short string takes a length byte plus its capacity, so this one fills 295 to 345 and the
    // next starts at 346.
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
    // Returning here also leaves the sizes of the record files unchecked, and it keeps the
    // subtraction below from wrapping when the count is 0.
    if (l.NumeroVoci <= 1) return l;

    if (l.Struttura != 'A' && l.Struttura != 'B' && l.Struttura != 'C')
        Errore(file, "la struttura del lavoro (byte " + std::to_string(b.U8(kOffStruttura)) +
                         ") non è né A, né B, né C");
    const std::size_t piani = l.NumeroVoci - 1u;
    // This limit keeps every entry offset inside the floor table; a count byte of 255 would
    // otherwise run past it.
    if (piani > LavoroCardo::MassimoPiani)
        Errore(file, "il file " + crd + " dichiara " + std::to_string(piani) + " piani, più dei " +
                         std::to_string(LavoroCardo::MassimoPiani) + " che può elencare");

    // All three files are checked before the first record is read, so a file with a bad size
    // refuses the job even if no record of it is named.
    const FileRecord filePiani(file, file.Piani, ".PIA", LavoroCardo::DimensionePiano,
                               kMassimoRecord16);
    const FileRecord fileAppartamenti(file, file.Appartamenti, ".APA",
                                      LavoroCardo::DimensioneAppartamento, kMassimoRecord16);
    const FileRecord fileAmbienti(file, file.Ambienti, ".AMB", LavoroCardo::DimensioneAmbiente,
                                  kMassimoRecord32);

    // Entries are numbered from 2, but messages count floors from 1, so entry 2 is reported as "il
    // piano 1".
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
            // The first three characters, the article and its space, are cut off: "il piano 2"
            // gives "l'appartamento 1 del piano 2".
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
                // Dropping the leading l joins the phrases: "l'ambiente 3 dell'appartamento 1 del
                // piano 2".
                const Bytes am = fileAmbienti.Record(ap.I32(kOffAmbiente + 4 * r),
                                                     "l'ambiente " + std::to_string(r) + " dell" +
                                                         chiA.substr(1));
                AmbienteCardo amb;
                amb.Codice = am.ShortString(0, 6);
                amb.Nome = am.ShortString(7, 57);
                amb.TestoNumero = am.ShortString(65, 20);
                amb.Carico = am.Real48(86);
                // The position is taken before the push, so it is the index the room is about to
                // get. Indices stay valid when the vectors grow or the whole job is moved, where
                // pointers into a growing vector would not.
                app.Ambienti.push_back(l.Ambienti.size());
                l.Ambienti.push_back(std::move(amb));
            }
            piano.Appartamenti.push_back(l.Appartamenti.size());
            l.Appartamenti.push_back(std::move(app));
        }
        // Apartments and rooms are already in their own lists by now; the floor keeps only
        // positions into the apartment list.
        l.Piani.push_back(std::move(piano));
    }
    return l;
}
