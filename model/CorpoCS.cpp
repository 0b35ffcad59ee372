/*
 * Reads and writes emitter records by code and lists the three archives. AnalizzaCodice splits a
 * code into kind and number, and Posizione checks them against the kind's file before Leggi or
 * Salva touches a record; a refused code is told through Avvisa. Leggi fills Record, from which
 * the getters take one field, so each getter call replaces the record that a later Salva would
 * write. CaricaArchivio and ElencoArchivi read whole files and leave Record alone.
 */
#include "model/CorpoCS.h"

#include "model/AltroMat.h"
#include "model/Avvisi.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <stdexcept>
#include <utility>

namespace {

// Together with one length byte these fill the space up to the next field: 0 + 1 + 127 = 128,
// where Acqua starts, and 152 + 1 + 15 = 168, where Qn starts.
constexpr std::size_t kCapacitaDescrizione = 127;
constexpr std::size_t kCapacitaSigla = 15;

// The kinds are also the indexes of Lettere, Estensioni and kTitoli, so all of them must keep one
// order.
constexpr int kElementi = 0;
constexpr int kPiastre = 1;
constexpr int kVentilconvettori = 2;

constexpr const char* kErroreLeggi = "Errore interno LEGGI CS";
constexpr const char* kErroreSalva = "Errore interno SALVA CS";

constexpr std::array<std::string_view, TC_CORPO_CS::NumeroTipi> kTitoli{
    "ARCHIVIO RADIATORI AD ELEMENTI", "ARCHIVIO RADIATORI A PIASTRA", "ARCHIVIO VENTILCONVETTORI"};

// The seven titles pair by position with the cells of Valori. A fan coil has Qf and kv where the
// radiators have n and leq; its fourth title and cell are empty, which keeps water, time and price
// in their columns.
std::vector<std::string> TitoliColonne(int tipo) {
    const bool ventil = tipo == kVentilconvettori;
    return {"Qn (W)",
            ventil ? "Qf (W)" : "n",
            ventil ? "kv" : "leq (m)",
            tipo == kElementi ? "spessore (mm)" : (tipo == kPiastre ? "lcs (mm)" : ""),
            "acqua (l)",
            "tempi (ore)",
            "prezzo (€)"};
}

std::vector<std::string> Valori(int tipo, const RecCorpoCS& r) {
    std::vector<std::string> v{FormattaNumero("######", r.Qn)};
    if (tipo == kVentilconvettori) {
        v.push_back(FormattaNumero("######", r.Qf));
        v.push_back(FormattaNumero("###.##", r.Kv));
        v.emplace_back();
    } else {
        v.push_back(FormattaNumero("##.##", r.Esponente));
        v.push_back(FormattaNumero("##.##", r.Leq));
        v.push_back(FormattaNumero("#####", r.SpessoreLunghezza));
    }
    v.push_back(FormattaNumero("####.##", r.Acqua));
    v.push_back(FormattaNumero("####.##", r.Tempo));
    v.push_back(FormattaNumero("#########.##", r.Prezzo));
    return v;
}

} // namespace

RecCorpoCS RecCorpoCS::FromBytes(const platform::Bytes& b) {
    if (b.size() != Size) throw std::invalid_argument("RecCorpoCS: immagine di dimensione errata");
    RecCorpoCS r;
    r.Image = b;
    r.Descrizione = b.ShortString(0, kCapacitaDescrizione);
    r.Acqua = b.F64(128);
    r.Tempo = b.F64(136);
    r.Prezzo = b.F64(144);
    r.Sigla = b.ShortString(152, kCapacitaSigla);
    r.Qn = b.F64(168);
    r.Esponente = b.F64(176);
    r.Leq = b.F64(184);
    // Bytes 192-193 and 196-199 belong to no named field; they survive a read and a write only
    // because ToBytes starts from Image.
    r.SpessoreLunghezza = b.U16(194);
    r.Qf = b.F64(200);
    r.Kv = b.F64(208);
    return r;
}

platform::Bytes RecCorpoCS::ToBytes() const {
    platform::Bytes b = Image;
    b.SetShortString(0, kCapacitaDescrizione, Descrizione);
    b.SetF64(128, Acqua);
    b.SetF64(136, Tempo);
    b.SetF64(144, Prezzo);
    b.SetShortString(152, kCapacitaSigla, Sigla);
    b.SetF64(168, Qn);
    b.SetF64(176, Esponente);
    b.SetF64(184, Leq);
    b.SetU16(194, SpessoreLunghezza);
    b.SetF64(200, Qf);
    b.SetF64(208, Kv);
    return b;
}

TC_CORPO_CS::Codice TC_CORPO_CS::AnalizzaCodice(std::string_view codice) {
    Codice c;
    // Cutting comes before decoding the number: "v1234" becomes "v123" and gives kind 2, number
    // 123.
    const std::u32string primi = platform::DecodeUtf8(StrSinistra(codice, 4));
    if (primi.empty()) return c;
    const char32_t lettera = platform::Upper1252(primi.front());
    for (int t = 0; t < NumeroTipi; ++t)
        if (lettera == static_cast<char32_t>(Lettere[t])) c.Tipo = t;
    const auto numero = platform::ParseInteger(platform::EncodeUtf8(primi.substr(1)));
    c.Numero = numero.value_or(0);
    return c;
}

TC_CORPO_CS::TC_CORPO_CS() = default;

TC_CORPO_CS::TC_CORPO_CS(std::string cartellaArchivi)
    : cartellaFissa_(true), cartella_(std::move(cartellaArchivi)) {}

std::string TC_CORPO_CS::Cartella() const {
    if (cartellaFissa_) return cartella_;
    // The global is looked up at each call, so a change of DIR_ARCHIVI takes effect at the next
    // access.
    if (!DriveTvl) throw std::logic_error("TC_CORPO_CS: cartelle di lavoro non lette");
    return DriveTvl->DIR_ARCHIVI;
}

std::string TC_CORPO_CS::NomeFile(int tipo) const {
    if (tipo < 0 || tipo >= NumeroTipi)
        throw std::out_of_range("TC_CORPO_CS: tipo di archivio " + std::to_string(tipo));
    return Cartella() + "CORPISCA." + std::string(Estensioni[static_cast<std::size_t>(tipo)]);
}

void TC_CORPO_CS::CaricaArchivio(int tipo) {
    // The list is emptied before the file is read: if the read throws, no records of another
    // archive remain in it.
    Lista.clear();
    if (AltroMat) AltroMat->SvuotaLista();
    for (const platform::Bytes& b : LeggiRecordArchivio(NomeFile(tipo), RecCorpoCS::Size))
        Lista.push_back(RecCorpoCS::FromBytes(b));
}

// Why a code has no record, naming the code and the archive file it points into.
std::string TC_CORPO_CS::MotivoCodice(std::string_view codice, const Codice& c) const {
    const std::string nome = "il codice \"" + std::string(codice) + "\"";
    if (c.Tipo < 0) return nome + " non è un codice dell'archivio";
    const std::string file = platform::NativePath(NomeFile(c.Tipo));
    if (c.Numero == 0) return nome + " ha il numero 0, che non esiste nel file " + file;
    return nome + " non ha un record nel file " + file + " (ne contiene " +
           std::to_string(ContaRecordArchivio(NomeFile(c.Tipo), RecCorpoCS::Size)) + ")";
}

bool TC_CORPO_CS::Posizione(std::string_view codice, const char* messaggio, bool scrittura,
                            Codice& c) const {
    c = AnalizzaCodice(codice);
    // The kind is tested before the range because NumeroRecord gives 0 for an unknown kind, and a
    // write would then accept "X001" as the record after the last.
    bool valido = c.Tipo >= 0 && c.Numero != 0;
    if (valido) {
        // With 12 records a read accepts 1 to 12 and a write 1 to 13, where 13 appends.
        const std::int64_t ultimo = NumeroRecord(c.Tipo) + (scrittura ? 1 : 0);
        valido = c.Numero >= 1 && c.Numero <= ultimo;
    }
    if (!valido) Avvisa(std::string(messaggio) + ": " + MotivoCodice(codice, c));
    return valido;
}

bool TC_CORPO_CS::Leggi(std::string_view codice) {
    // Emptied first, so a refused code or a failed read leaves zeros and empty texts and not the
    // last emitter's data.
    Record = RecCorpoCS{};
    Codice c;
    if (!Posizione(codice, kErroreLeggi, false, c)) return false;
    Record =
        RecCorpoCS::FromBytes(LeggiRecordArchivio(NomeFile(c.Tipo), RecCorpoCS::Size, c.Numero));
    return true;
}

bool TC_CORPO_CS::Salva(std::string_view codice) {
    Codice c;
    // Record stays as it is whether the write is done, refused or fails.
    if (!Posizione(codice, kErroreSalva, true, c)) return false;
    ScriviRecordArchivio(NomeFile(c.Tipo), c.Numero, Record.ToBytes());
    return true;
}

std::int64_t TC_CORPO_CS::NumeroRecord(int tipo) const {
    if (tipo < 0 || tipo >= NumeroTipi) return 0;
    return ContaRecordArchivio(NomeFile(tipo), RecCorpoCS::Size);
}

bool TC_CORPO_CS::Esiste(std::string& codice) const {
    std::u32string testo = platform::DecodeUtf8(codice);
    if (testo.empty()) return false;
    // The caller's text is changed even when the answer is false; unlike Posizione, this method
    // shows no message.
    testo.front() = platform::Upper1252(testo.front());
    codice = platform::EncodeUtf8(testo);

    const Codice c = AnalizzaCodice(codice);
    return c.Tipo >= 0 && c.Numero >= 1 && c.Numero <= NumeroRecord(c.Tipo);
}

double TC_CORPO_CS::Qn(std::string_view codice) {
    // The result is not checked: a refused code has already been reported and gives 0 from the
    // emptied Record.
    Leggi(codice);
    return Record.Qn;
}

double TC_CORPO_CS::GetAcqua(std::string_view codice) {
    Leggi(codice);
    return Record.Acqua;
}

std::string TC_CORPO_CS::Sigla(std::string_view codice) {
    Leggi(codice);
    return Record.Sigla;
}

std::string TC_CORPO_CS::Descrizione(std::string_view codice) {
    Leggi(codice);
    return Record.Descrizione;
}

const RecCorpoCS& TC_CORPO_CS::LeggiNumero(int tipo, int n) {
    // Number 7 of kind 0 becomes "E007". The reference is to Record, so the next read changes what
    // it shows; tipo must be 0 to 2, since Lettere is indexed unchecked.
    Leggi(std::string(1, Lettere[static_cast<std::size_t>(tipo)]) + FormattaNumero("@##", n));
    return Record;
}

std::uint16_t TC_CORPO_CS::SpessoreElemento(int n) {
    return LeggiNumero(kElementi, n).SpessoreLunghezza;
}

double TC_CORPO_CS::EsponenteElemento(int n) {
    return LeggiNumero(kElementi, n).Esponente;
}

double TC_CORPO_CS::LeqElemento(int n) {
    return LeggiNumero(kElementi, n).Leq;
}

std::uint16_t TC_CORPO_CS::LunghezzaPiastra(int n) {
    return LeggiNumero(kPiastre, n).SpessoreLunghezza;
}

double TC_CORPO_CS::EsponentePiastra(int n) {
    return LeggiNumero(kPiastre, n).Esponente;
}

double TC_CORPO_CS::LeqPiastra(int n) {
    return LeggiNumero(kPiastre, n).Leq;
}

double TC_CORPO_CS::KvVentilconvettore(int n) {
    return LeggiNumero(kVentilconvettori, n).Kv;
}

double TC_CORPO_CS::PotenzaFrigorifera(int n) {
    return LeggiNumero(kVentilconvettori, n).Qf;
}

std::vector<ElencoArchivio> TC_CORPO_CS::ElencoArchivi() const {
    std::vector<ElencoArchivio> elenco;
    for (int tipo = 0; tipo < NumeroTipi; ++tipo) {
        ElencoArchivio e;
        e.Titolo = std::string(kTitoli[static_cast<std::size_t>(tipo)]);
        e.TitoliColonne = TitoliColonne(tipo);
        const std::string estensione(Estensioni[static_cast<std::size_t>(tipo)]);
        int numero = 0;
        // Records go to locals, so the listing leaves Record and Lista as they were; a missing
        // file ends the whole listing with IoError.
        for (const platform::Bytes& b : LeggiRecordArchivio(NomeFile(tipo), RecCorpoCS::Size)) {
            const RecCorpoCS r = RecCorpoCS::FromBytes(b);
            // The count starts at 1 and the code uses the extension, so the first panel radiator
            // is listed as PIA001 and not as P001.
            e.Righe.push_back(
                {estensione + FormattaNumero("@##   ", ++numero), r.Descrizione, Valori(tipo, r)});
        }
        elenco.push_back(std::move(e));
    }
    return elenco;
}
