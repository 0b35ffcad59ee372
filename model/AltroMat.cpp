/*
 * Turns a material code into a record position in one of the archive files, and the bytes stored
 * there into numbers and text. AnalizzaCodice splits the code, Posizione checks it against the
 * file's record count, and only then do Leggi or Salva move an image between the file and Record.
 * The getters by code and DescrizioneEstesa go through Leggi, so each call replaces Record; edits
 * to Record must reach Salva before the next such call. CaricaArchivio and ElencoArchivi skip the
 * codes and read whole files, where a record's place gives its number.
 */
#include "model/AltroMat.h"

#include "model/Avvisi.h"
#include "model/CorpoCS.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <stdexcept>
#include <utility>

namespace {

// A short string keeps its length in one leading byte, so 127 characters fill bytes 0 to 127 and
// end just before the time at 128.
constexpr std::size_t kCapacitaDescrizione = 127;
// With the length byte this takes bytes 160 to 167.
constexpr std::size_t kCapacitaTesto160 = 7;

// Kinds with value columns of their own; 4 and 5 fall to the default branches below. The numbers
// also index kTitoli and SigleArchiviAltriMat, so all three must keep one order.
constexpr int kTubi = 0;
constexpr int kIsolamenti = 1;
constexpr int kCaldaie = 2;
constexpr int kPompe = 3;

constexpr const char* kErroreLeggi = "Errore interno LEGGI ALTRIMAT";
constexpr const char* kErroreSalva = "Errore interno SALVA ALTRIMAT";

constexpr std::array<std::string_view, TC_ALTROMAT::NumeroTipi> kTitoli{
    "ARCHIVIO TUBI",  "ARCHIVIO ISOLAMENTI", "ARCHIVIO CALDAIE",
    "ARCHIVIO POMPE", "ARCHIVIO OPERE",      "ARCHIVIO VARI"};

// Titles of the five columns that depend on the archive, then time and price.
std::vector<std::string> TitoliColonne(int tipo) {
    // Every branch fills exactly five entries, with empty strings as placeholders, so time and
    // price land at indexes 5 and 6 whatever the archive.
    std::vector<std::string> t;
    switch (tipo) {
    case kTubi:
        t = {"f-Diam.", "", "di (mm)", "massa (kg)", ""};
        break;
    case kIsolamenti:
        t = {"Spess-Cond.", "", "de (mm)", "", ""};
        break;
    case kCaldaie:
        t = {"Pn (W)", "acqua (l)", "ACS (l/min.)", "", ""};
        break;
    case kPompe:
        t = {"portata (l/h)", "prev. (m c.a.)", "alim. (V)", "pot. (kW)", ""};
        break;
    default:
        t = {"", "", "", "", ""};
        break;
    }
    t.emplace_back("tempi (ore)");
    t.emplace_back("prezzo (€)");
    return t;
}

// Cells match TitoliColonne index by index; a column moved or added there has to change here too.
std::vector<std::string> Valori(int tipo, const RecAltroMat& r) {
    std::vector<std::string> v;
    switch (tipo) {
    case kTubi:
        v = {r.Designazione(), "", FormattaNumero("###.#", r.DiametroInterno()),
             FormattaNumero("#####.#", r.Massa()), ""};
        break;
    case kIsolamenti:
        v = {r.SpessoreConducibilita(), "", FormattaNumero("###.#", r.DiametroEsterno()), "", ""};
        break;
    case kCaldaie:
        // The hot water figure is a whole number of tenths; dividing by 10.0 rather than 10 keeps
        // the decimal, so a stored 125 is shown from 12.5.
        v = {FormattaNumero("######", r.PotenzaNominale()), FormattaNumero("######", r.Acqua()),
             FormattaNumero("######.#", r.ProduzioneACS() / 10.0), "", ""};
        break;
    case kPompe:
        v = {FormattaNumero("####.#", r.Portata()), FormattaNumero("####.#", r.Prevalenza()),
             FormattaNumero("####", r.Tensione()), FormattaNumero("###.##", r.PotenzaAssorbita()),
             ""};
        break;
    default:
        v = {"", "", "", "", ""};
        break;
    }
    v.push_back(FormattaNumero("####.##", r.Tempo()));
    v.push_back(FormattaNumero("#########.##", r.Prezzo()));
    return v;
}

} // namespace

RecAltroMat RecAltroMat::FromBytes(const platform::Bytes& b) {
    // The accessors use fixed offsets up to byte 191, so an image of another length is refused
    // before any of them can run on it.
    if (b.size() != Size) throw std::invalid_argument("RecAltroMat: immagine di dimensione errata");
    RecAltroMat r;
    r.Image = b;
    return r;
}

std::string RecAltroMat::Descrizione() const {
    return Image.ShortString(0, kCapacitaDescrizione);
}
void RecAltroMat::SetDescrizione(std::string_view t) {
    Image.SetShortString(0, kCapacitaDescrizione, t);
}
double RecAltroMat::Tempo() const {
    return Image.F64(128);
}
void RecAltroMat::SetTempo(double v) {
    Image.SetF64(128, v);
}
double RecAltroMat::Prezzo() const {
    return Image.F64(136);
}
void RecAltroMat::SetPrezzo(double v) {
    Image.SetF64(136, v);
}
std::uint8_t RecAltroMat::Materiale() const {
    return Image.U8(145);
}
void RecAltroMat::SetMateriale(std::uint8_t v) {
    Image.SetU8(145, v);
}

// Offset 152 is shared by the inner diameter, outer diameter, boiler water and pump flow. Nothing
// in the record tells which one applies, so the caller must know the archive it came from.
double RecAltroMat::DiametroInterno() const {
    return Image.F64(152);
}
void RecAltroMat::SetDiametroInterno(double v) {
    Image.SetF64(152, v);
}
// Bytes 160 to 167 are text for pipes and insulation but a double for boilers and pumps; a setter
// of the wrong kind overwrites the other meaning.
std::string RecAltroMat::Designazione() const {
    return Image.ShortString(160, kCapacitaTesto160);
}
void RecAltroMat::SetDesignazione(std::string_view t) {
    Image.SetShortString(160, kCapacitaTesto160, t);
}
double RecAltroMat::Massa() const {
    return Image.F64(184);
}
void RecAltroMat::SetMassa(double v) {
    Image.SetF64(184, v);
}

double RecAltroMat::DiametroEsterno() const {
    return Image.F64(152);
}
void RecAltroMat::SetDiametroEsterno(double v) {
    Image.SetF64(152, v);
}
std::string RecAltroMat::SpessoreConducibilita() const {
    return Image.ShortString(160, kCapacitaTesto160);
}
void RecAltroMat::SetSpessoreConducibilita(std::string_view t) {
    Image.SetShortString(160, kCapacitaTesto160, t);
}

double RecAltroMat::Acqua() const {
    return Image.F64(152);
}
void RecAltroMat::SetAcqua(double v) {
    Image.SetF64(152, v);
}
double RecAltroMat::PotenzaNominale() const {
    return Image.F64(160);
}
void RecAltroMat::SetPotenzaNominale(double v) {
    Image.SetF64(160, v);
}
std::uint16_t RecAltroMat::ProduzioneACS() const {
    return Image.U16(168);
}
void RecAltroMat::SetProduzioneACS(std::uint16_t v) {
    Image.SetU16(168, v);
}
double RecAltroMat::LeqGeneratore() const {
    return Image.F64(176);
}
void RecAltroMat::SetLeqGeneratore(double v) {
    Image.SetF64(176, v);
}

double RecAltroMat::Portata() const {
    return Image.F64(152);
}
void RecAltroMat::SetPortata(double v) {
    Image.SetF64(152, v);
}
double RecAltroMat::Prevalenza() const {
    return Image.F64(160);
}
void RecAltroMat::SetPrevalenza(double v) {
    Image.SetF64(160, v);
}
std::uint16_t RecAltroMat::Tensione() const {
    return Image.U16(168);
}
void RecAltroMat::SetTensione(std::uint16_t v) {
    Image.SetU16(168, v);
}
double RecAltroMat::PotenzaAssorbita() const {
    return Image.F64(176);
}
void RecAltroMat::SetPotenzaAssorbita(double v) {
    Image.SetF64(176, v);
}

std::string TestoTubo(int materiale) {
    switch (materiale) {
    case 0:
        return "ubo di rame";
    case 1:
        return "ubo di acciaio";
    case 2:
        return "ubo di polietilene";
    case 3:
        return "ubo multistrato";
    default:
        return {};
    }
}

// Example: "ca012" gives the letters "CA", hence kind 2, and the digits "012", hence number 12. In
// "TU1234" the cut to five characters leaves "123".
TC_ALTROMAT::Codice TC_ALTROMAT::AnalizzaCodice(std::string_view codice) {
    Codice c;
    // Decoded to code points so that the positions below count characters and not UTF-8 bytes.
    const std::u32string primi = platform::DecodeUtf8(StrSinistra(codice, 5));
    if (primi.size() >= 2) {
        const std::u32string lettere{platform::Upper1252(primi[0]), platform::Upper1252(primi[1])};
        for (int t = 0; t < NumeroTipi; ++t)
            if (platform::EncodeUtf8(lettere) == SigleArchiviAltriMat[static_cast<std::size_t>(t)])
                c.Tipo = t;
    }
    // A code of two letters alone skips this and keeps number 0, the same result as digits that do
    // not convert; Posizione rejects both.
    if (primi.size() > 2)
        c.Numero = platform::ParseInteger(platform::EncodeUtf8(primi.substr(2))).value_or(0);
    return c;
}

TC_ALTROMAT::TC_ALTROMAT() = default;

TC_ALTROMAT::TC_ALTROMAT(std::string cartellaArchivi)
    : cartellaFissa_(true), cartella_(std::move(cartellaArchivi)) {}

std::string TC_ALTROMAT::Cartella() const {
    // A folder given to the constructor wins; otherwise DriveTvl must be set before the first file
    // access.
    if (cartellaFissa_) return cartella_;
    if (!DriveTvl) throw std::logic_error("TC_ALTROMAT: cartelle di lavoro non lette");
    return DriveTvl->DIR_ARCHIVI;
}

std::string TC_ALTROMAT::NomeFile(int tipo) const {
    // Also stops the kind -1 of an unknown code from indexing the letters table.
    if (tipo < 0 || tipo >= NumeroTipi)
        throw std::out_of_range("TC_ALTROMAT: tipo di archivio " + std::to_string(tipo));
    // Joined without a separator, so the folder must already end with one.
    return Cartella() + "ALTRIMAT." +
           std::string(SigleArchiviAltriMat[static_cast<std::size_t>(tipo)]);
}

void TC_ALTROMAT::CaricaArchivio(int tipo) {
    // Emptied before the read, so a read that throws leaves no records of the previous archive.
    // Element i of the list is material i + 1.
    Lista.clear();
    if (CorpoCS) CorpoCS->SvuotaLista();
    for (const platform::Bytes& b : LeggiRecordArchivio(NomeFile(tipo), RecAltroMat::Size))
        Lista.push_back(RecAltroMat::FromBytes(b));
}

// Why a code has no record, naming the code and the archive file it points into.
std::string TC_ALTROMAT::MotivoCodice(std::string_view codice, const Codice& c) const {
    const std::string nome = "il codice \"" + std::string(codice) + "\"";
    // Tested first because NomeFile throws for kind -1.
    if (c.Tipo < 0) return nome + " non è un codice dell'archivio";
    const std::string file = platform::NativePath(NomeFile(c.Tipo));
    if (c.Numero == 0) return nome + " ha il numero 0, che non esiste nel file " + file;
    return nome + " non ha un record nel file " + file + " (ne contiene " +
           std::to_string(ContaRecordArchivio(NomeFile(c.Tipo), RecAltroMat::Size)) + ")";
}

// The check shared by Leggi and Salva; c is filled in even when the result is false, and the
// message is built from it.
bool TC_ALTROMAT::Posizione(std::string_view codice, const char* messaggio, bool scrittura,
                            Codice& c) const {
    c = AnalizzaCodice(codice);
    bool valido = c.Tipo >= 0 && c.Numero != 0;
    if (valido) {
        // With 12 records a read accepts 1 to 12 and a write 1 to 13, so an archive grows by one
        // record at a time and never gets a gap.
        const std::int64_t ultimo =
            ContaRecordArchivio(NomeFile(c.Tipo), RecAltroMat::Size) + (scrittura ? 1 : 0);
        valido = c.Numero >= 1 && c.Numero <= ultimo;
    }
    if (!valido) Avvisa(std::string(messaggio) + ": " + MotivoCodice(codice, c));
    return valido;
}

bool TC_ALTROMAT::Esiste(std::string_view codice) const {
    const Codice c = AnalizzaCodice(codice);
    if (c.Tipo < 0 || c.Numero < 1) return false;
    const std::string file = NomeFile(c.Tipo);
    // Checked before counting, since a missing file has to answer false here instead of raising an
    // error.
    if (!platform::FileExists(file)) return false;
    return c.Numero <= ContaRecordArchivio(file, RecAltroMat::Size);
}

bool TC_ALTROMAT::Leggi(std::string_view codice) {
    // Cleared before the check, so a refused code or a read that throws cannot leave the previous
    // material in place.
    Record = RecAltroMat{};
    Codice c;
    if (!Posizione(codice, kErroreLeggi, false, c)) return false;
    Record =
        RecAltroMat::FromBytes(LeggiRecordArchivio(NomeFile(c.Tipo), RecAltroMat::Size, c.Numero));
    return true;
}

// Writes whatever Record holds, without checking that its fields suit the code's archive. A
// refused write leaves Record as it was.
bool TC_ALTROMAT::Salva(std::string_view codice) {
    Codice c;
    if (!Posizione(codice, kErroreSalva, true, c)) return false;
    ScriviRecordArchivio(NomeFile(c.Tipo), c.Numero, Record.ToBytes());
    return true;
}

// Leggi's result can be ignored because a failed read leaves a blank record to take the value
// from. The code must be a boiler's: for a pump the same offset holds the head.
double TC_ALTROMAT::PotenzaNominale(std::string_view codice) {
    Leggi(codice);
    return Record.PotenzaNominale();
}

double TC_ALTROMAT::AcquaCaldaia(std::string_view codice) {
    Leggi(codice);
    return Record.Acqua();
}

double TC_ALTROMAT::LeqGeneratore(std::string_view codice) {
    Leggi(codice);
    return Record.LeqGeneratore();
}

double TC_ALTROMAT::PortataPompa(std::string_view codice) {
    Leggi(codice);
    return Record.Portata();
}

double TC_ALTROMAT::PrevalenzaPompa(std::string_view codice) {
    Leggi(codice);
    return Record.Prevalenza();
}

std::string TC_ALTROMAT::Descrizione(std::string_view codice) {
    Leggi(codice);
    return Record.Descrizione();
}

void TC_ALTROMAT::DescrizioneEstesa(std::string_view codice, std::string& testo, double& tempo,
                                    double& prezzo, int lunghezzaMassima) {
    testo.clear();
    tempo = 0.0;
    prezzo = 0.0;
    // Past this point the code has at least its two letters, so front() below is valid.
    if (!Leggi(codice)) return;

    std::string t;
    if (codice.front() == 'I')
        t = Record.Descrizione() + " per t" + TestoTubo(Record.Materiale()) +
            FormattaNumero(" (de= ###) ; ", Record.DiametroEsterno()) +
            "(spess.-cond.: " + Record.SpessoreConducibilita() + ")";
    else if (codice.front() == 'T')
        t = "T" + TestoTubo(Record.Materiale()) + " " + Record.Descrizione();
    else
        t = Record.Descrizione();
    // The cut applies to the finished text, so a long insulation entry loses its thickness part
    // first.
    testo = StrSinistra(t, lunghezzaMassima);
    tempo = Record.Tempo();
    prezzo = Record.Prezzo();
}

std::string TC_ALTROMAT::NomeMateriale(int materiale) {
    switch (materiale) {
    case 0:
        return "RAME";
    case 1:
        return "ACCIAIO";
    case 2:
        return "POLIETILENE";
    case 3:
        return "MULTISTRATO";
    default:
        return {};
    }
}

int TC_ALTROMAT::TipoArchivio(int n) {
    // Kind 0 is the pipes, so -1 or 6 falls back to them and the result is always accepted by
    // NomeFile.
    return n >= 1 && n <= 5 ? n : 0;
}

int TC_ALTROMAT::TipoMateriale(int m) {
    return m;
}

std::vector<ElencoArchivio> TC_ALTROMAT::ElencoArchivi() const {
    std::vector<ElencoArchivio> elenco;
    for (int tipo = 0; tipo < NumeroTipi; ++tipo) {
        const std::string sigla(SigleArchiviAltriMat[static_cast<std::size_t>(tipo)]);
        ElencoArchivio e;
        e.Titolo = std::string(kTitoli[static_cast<std::size_t>(tipo)]);
        e.TitoliColonne = TitoliColonne(tipo);
        // Restarts for each archive; counting in file order gives each row the number under which
        // Leggi finds that record.
        int numero = 0;
        for (const platform::Bytes& b : LeggiRecordArchivio(NomeFile(tipo), RecAltroMat::Size)) {
            const RecAltroMat r = RecAltroMat::FromBytes(b);
            e.Righe.push_back(
                {sigla + FormattaNumero("@##", ++numero), r.Descrizione(), Valori(tipo, r)});
        }
        elenco.push_back(std::move(e));
    }
    return elenco;
}
