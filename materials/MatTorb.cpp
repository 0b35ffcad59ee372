/*
 * Resolves a material number into an article by following records across four files: the
 * association names an outline node and a size record, the node points to the description text,
 * and the size record gives code, price and time. Other methods read whole tables, one node's
 * sizes or the full listing, and ScriviTaglie replaces size records. Record numbers and spans
 * taken from the files are checked against the file size before they are used for reading. Faults
 * found this way pass through Segnala, whose flag is the only state that changes between calls.
 */
#include "materials/MatTorb.h"

#include "model/Avvisi.h"
#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <algorithm>
#include <utility>

using platform::BinaryFile;
using platform::Bytes;

namespace {

BinaryFile Apri(const std::string& percorso) {
    return BinaryFile(percorso, BinaryFile::Mode::ReadOnly);
}

// The number of whole records of a file; a trailing partial record does not count.
std::uint64_t ContaRecord(const BinaryFile& file, std::size_t dimensione) {
    return file.Size() / dimensione;
}

// Records are numbered from 0 here, and the range is not checked; callers compare the number with
// ContaRecord first.
Bytes LeggiRecord(const BinaryFile& file, std::uint64_t numero, std::size_t dimensione) {
    return Bytes(file.ReadAt(numero * dimensione, dimensione));
}

// The bytes of a description, at most massimo of them, when the run lies inside the file.
std::optional<std::string> LeggiDescrizione(const BinaryFile& file, const RecOtl& otl,
                                            std::size_t massimo) {
    const std::size_t lunghezza = std::min<std::size_t>(otl.LunghezzaDescrizione, massimo);
    // An empty description is valid whatever its offset, so this test comes before the offset
    // checks and gives an empty text, not a fault.
    if (lunghezza == 0) return std::string();
    // Negative offsets must go before the cast. As an unsigned value -1 is the largest number, and
    // adding a length of 5 would wrap round to 4 and pass the size test below.
    if (otl.OffsetDescrizione < 0) return std::nullopt;
    const auto offset = static_cast<std::uint64_t>(otl.OffsetDescrizione);
    if (offset + lunghezza > file.Size()) return std::nullopt;
    const std::vector<std::uint8_t> b = file.ReadAt(offset, lunghezza);
    return std::string(b.begin(), b.end());
}

// A text of 1252 bytes cut to limite bytes, in UTF-8.
std::string Tagliato(std::string bytes1252, std::size_t limite) {
    // The cut is made while one byte is still one character. Cutting after the conversion could
    // split a UTF-8 sequence, and limite would no longer count characters.
    if (bytes1252.size() > limite) bytes1252.resize(limite);
    return platform::Utf8From1252(bytes1252);
}

std::string Numero(std::uint64_t n) {
    return std::to_string(n);
}

} // namespace

TC_MATTORB::TC_MATTORB(std::string cartellaArchivi) : cartella_(std::move(cartellaArchivi)) {}

void TC_MATTORB::Segnala(const std::string& dettaglio) {
    // The flag is set before the message goes out and is shared by all methods of the object, so a
    // fault met in LeggiArticolo also silences a later one in the listing.
    if (segnalato_) return;
    segnalato_ = true;
    Avvisa("Il catalogo dei materiali è incompleto o danneggiato: " + dettaglio +
           ". Gli articoli interessati restano vuoti; altri difetti del catalogo non saranno "
           "segnalati.");
}

std::optional<RecAssocia> TC_MATTORB::LeggiAssociazione(std::uint16_t numero) {
    const BinaryFile file = Apri(Percorso(FileAssocia));
    // Material numbers start at 1 and records at 0: with 50 records, number 50 reads record 49 and
    // number 51 gives nullopt. Testing 0 first also keeps the subtraction below from wrapping.
    if (numero == 0 || numero > ContaRecord(file, RecAssocia::Size)) return std::nullopt;
    return RecAssocia::FromBytes(LeggiRecord(file, numero - 1u, RecAssocia::Size));
}

bool TC_MATTORB::LeggiArticolo(std::uint16_t numero, std::string& descrizione, std::size_t limite,
                               std::string& codice, double& prezzo, double& tempo) {
    // The outputs are cleared before any check and filled only after the last one, so a caller
    // that ignores the result gets either a whole article or an empty one, not a mixture.
    descrizione.clear();
    codice.clear();
    prezzo = 0.0;
    tempo = 0.0;
    if (numero == 0) return false;

    const std::optional<RecAssocia> associa = LeggiAssociazione(numero);
    // Number 0 has already returned, so what arrives here is a number past the end of the
    // association file, which counts as a fault.
    if (!associa) {
        const std::string percorso = Percorso(FileAssocia);
        Segnala("il materiale n. " + Numero(numero) + " non ha una voce in " + percorso);
        return false;
    }
    // Node 0 means that the number has no article. This is an ordinary case and returns without a
    // message.
    if (associa->Otl == 0) return false;

    const BinaryFile otlFile = Apri(Percorso(FileOtl));
    const std::uint64_t nodi = ContaRecord(otlFile, RecOtl::Size);
    // Node numbers count from 0, so a file of 200 nodes accepts up to 199. The number of whole
    // records is used, which also rules out a partial record at the end.
    if (associa->Otl >= nodi) {
        Segnala("il materiale n. " + Numero(numero) + " rimanda alla voce n. " +
                Numero(associa->Otl) + " di " + otlFile.path() + ", che ne contiene " +
                Numero(nodi));
        return false;
    }
    const RecOtl otl = RecOtl::FromBytes(LeggiRecord(otlFile, associa->Otl, RecOtl::Size));

    // At most 255 bytes are read here, whatever length the node declares; the caller's own,
    // possibly smaller, limit is applied at the end.
    const std::optional<std::string> testo =
        LeggiDescrizione(Apri(Percorso(FileDescrizioni)), otl, LunghezzaMassimaDescrizione);
    if (!testo) {
        Segnala("la descrizione della voce n. " + Numero(associa->Otl) + " esce da " +
                Percorso(FileDescrizioni));
        return false;
    }

    const BinaryFile taglieFile = Apri(Percorso(FileTaglie));
    const std::uint64_t taglie = ContaRecord(taglieFile, RecTaglia::Size);
    // The size record comes from the association and not from the node's own span, so only its
    // presence in the file is checked, not whether it belongs to that node.
    if (associa->Taglia >= taglie) {
        Segnala("il materiale n. " + Numero(numero) + " rimanda alla misura n. " +
                Numero(associa->Taglia) + " di " + taglieFile.path() + ", che ne contiene " +
                Numero(taglie));
        return false;
    }
    const RecTaglia taglia =
        RecTaglia::FromBytes(LeggiRecord(taglieFile, associa->Taglia, RecTaglia::Size));

    descrizione = Tagliato(*testo, std::min(limite, LunghezzaMassimaDescrizione));
    codice = taglia.Codice;
    prezzo = taglia.Prezzo;
    tempo = taglia.Tempo;
    return true;
}

std::vector<RecOtl> TC_MATTORB::LeggiOtl() {
    const BinaryFile file = Apri(Percorso(FileOtl));
    const std::uint64_t nodi = ContaRecord(file, RecOtl::Size);
    // One read covers the whole table. The length comes from the record count, so bytes of a
    // partial last record are left out and each slice below is complete.
    const std::vector<std::uint8_t> tutto = file.ReadAt(0, nodi * RecOtl::Size);
    std::vector<RecOtl> otl;
    otl.reserve(nodi);
    for (std::uint64_t i = 0; i < nodi; ++i) {
        const auto inizio = tutto.begin() + static_cast<std::ptrdiff_t>(i * RecOtl::Size);
        otl.push_back(
            RecOtl::FromBytes(Bytes(std::vector<std::uint8_t>(inizio, inizio + RecOtl::Size))));
    }
    return otl;
}

std::vector<RecAssocia> TC_MATTORB::LeggiAssociazioni() {
    const BinaryFile file = Apri(Percorso(FileAssocia));
    const std::uint64_t n = ContaRecord(file, RecAssocia::Size);
    // Position i of the result belongs to material i + 1, because the records stay in file order
    // and none is skipped.
    const std::vector<std::uint8_t> tutto = file.ReadAt(0, n * RecAssocia::Size);
    std::vector<RecAssocia> associa;
    associa.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        const auto inizio = tutto.begin() + static_cast<std::ptrdiff_t>(i * RecAssocia::Size);
        associa.push_back(RecAssocia::FromBytes(
            Bytes(std::vector<std::uint8_t>(inizio, inizio + RecAssocia::Size))));
    }
    return associa;
}

std::string TC_MATTORB::DescrizioneNodo(const RecOtl& otl) {
    const BinaryFile file = Apri(Percorso(FileDescrizioni));
    // Passing the node's own length as the limit turns the cut off, so texts over 255 bytes come
    // back whole, unlike in LeggiArticolo.
    const std::optional<std::string> testo = LeggiDescrizione(file, otl, otl.LunghezzaDescrizione);
    if (!testo) {
        Segnala("la descrizione \"" + otl.Testo + "\" esce da " + file.path());
        return {};
    }
    return platform::Utf8From1252(*testo);
}

std::vector<RecTaglia> TC_MATTORB::LeggiTaglie(const RecOtl& otl) {
    std::vector<RecTaglia> taglie;
    // This return comes before the file is opened, and it keeps the last index below from falling
    // before the first.
    if (otl.NumeroTaglie == 0) return taglie;
    const BinaryFile file = Apri(Percorso(FileTaglie));
    const std::int64_t primo = otl.PrimaTaglia;
    // The sum is done in signed 64 bits so that a negative start can still be recognised. A span
    // that starts at 40 with 5 records ends at 44 and needs a file of at least 45.
    const std::int64_t ultimo = primo + otl.NumeroTaglie - 1;
    if (primo < 0 || static_cast<std::uint64_t>(ultimo) >= ContaRecord(file, RecTaglia::Size)) {
        Segnala("le misure di \"" + otl.Testo + "\" escono da " + file.path());
        return taglie;
    }
    const std::vector<std::uint8_t> tutto =
        file.ReadAt(static_cast<std::uint64_t>(primo) * RecTaglia::Size,
                    std::size_t(otl.NumeroTaglie) * RecTaglia::Size);
    for (std::size_t i = 0; i < otl.NumeroTaglie; ++i) {
        const auto inizio = tutto.begin() + static_cast<std::ptrdiff_t>(i * RecTaglia::Size);
        taglie.push_back(RecTaglia::FromBytes(
            Bytes(std::vector<std::uint8_t>(inizio, inizio + RecTaglia::Size))));
    }
    return taglie;
}

// The file is read whole, changed in memory and written back whole. Nothing on disk changes until
// the last call, so an exception on the way leaves the old sizes in place.
void TC_MATTORB::ScriviTaglie(std::int64_t primo, const std::vector<RecTaglia>& taglie) {
    const std::string percorso = Percorso(FileTaglie);
    std::vector<std::uint8_t> tutto = platform::ReadWholeFile(percorso);
    const std::uint64_t numero = tutto.size() / RecTaglia::Size;
    // With 100 records, writing two from record 98 is accepted and writing three is refused, since
    // the file may not grow here. The sign is tested first because the cast would hide it.
    if (primo < 0 || static_cast<std::uint64_t>(primo) + taglie.size() > numero)
        throw platform::IoError(percorso, "scrittura",
                                "le misure da scrivere escono dal file (" + Numero(numero) +
                                    " record)");
    // Only the bytes of the given records are replaced. The rest of the buffer, including a
    // partial record at the end, goes back to the file as it was read.
    for (std::size_t i = 0; i < taglie.size(); ++i) {
        const Bytes b = taglie[i].ToBytes();
        std::copy(b.vector().begin(), b.vector().end(),
                  tutto.begin() + static_cast<std::ptrdiff_t>(
                                      (static_cast<std::uint64_t>(primo) + i) * RecTaglia::Size));
    }
    platform::WriteFileAtomic(percorso, tutto);
}

std::string TC_MATTORB::TitoloStampaArchivio() {
    return "ARCHIVIO MATERIALI - CATALOGO DEI COMPONENTI PER IMPIANTI DI RISCALDAMENTO";
}

// Builds the listing node by node. A fault in a description or span empties only that part of the
// entry, and the loop goes on, so one damaged node doesn't stop the printing.
std::vector<VoceStampaCatalogo> TC_MATTORB::VociStampaArchivio() {
    const std::vector<RecOtl> nodi = LeggiOtl();
    const BinaryFile descrizioni = Apri(Percorso(FileDescrizioni));
    const BinaryFile taglieFile = Apri(Percorso(FileTaglie));
    const std::uint64_t taglie = ContaRecord(taglieFile, RecTaglia::Size);

    std::vector<VoceStampaCatalogo> voci;
    for (std::size_t n = 0; n < nodi.size(); ++n) {
        // The comparison below is with the node just before, even if that one was itself skipped:
        // three neighbours with one offset give one entry, but the same offset found again further
        // on gives another. Testing n first keeps nodi[n - 1] inside the list.
        const RecOtl& otl = nodi[n];
        // Nodes that share the previous node's description are printed with it.
        if (n > 0 && otl.OffsetDescrizione == nodi[n - 1].OffsetDescrizione) continue;

        VoceStampaCatalogo voce;
        voce.Nodo = n;
        voce.NumeroTaglie = otl.NumeroTaglie;
        const std::optional<std::string> testo =
            LeggiDescrizione(descrizioni, otl, otl.LunghezzaDescrizione);
        if (testo)
            voce.Descrizione = platform::Utf8From1252(*testo);
        else
            Segnala("la descrizione della voce n. " + Numero(n) + " esce da " + descrizioni.path());

        // A node without sizes skips this block and is still listed, with its description and no
        // table.
        if (otl.NumeroTaglie > 0) {
            const std::int64_t primo = otl.PrimaTaglia;
            const std::int64_t ultimo = primo + otl.NumeroTaglie - 1;
            if (primo < 0 || static_cast<std::uint64_t>(ultimo) >= taglie) {
                Segnala("le misure della voce n. " + Numero(n) + " escono da " + taglieFile.path());
            } else {
                // Keeps the first record of the span, whose two extra columns are headings; the
                // rows after it consult them to know which columns exist.
                RecTaglia titoli;
                for (std::int64_t t = primo; t <= ultimo; ++t) {
                    const RecTaglia r = RecTaglia::FromBytes(
                        LeggiRecord(taglieFile, static_cast<std::uint64_t>(t), RecTaglia::Size));
                    // A size's extra column is printed only if the titles record has a heading for
                    // it; otherwise the cell stays empty whatever the size record holds. On the
                    // first pass titoli isn't filled yet, hence the separate case for t == primo.
                    const bool c1 = t == primo || titoli.Colonna1 != RecTaglia::ColonnaAssente;
                    const bool c2 = t == primo || titoli.Colonna2 != RecTaglia::ColonnaAssente;
                    // The first record supplies only the two extra headings; the other four are
                    // fixed texts, and its code, time and price are not printed.
                    if (t == primo) {
                        titoli = r;
                        voce.Righe.push_back(
                            {"nr", "CODICE",
                             r.Colonna1 == RecTaglia::ColonnaAssente ? "" : r.Colonna1,
                             r.Colonna2 == RecTaglia::ColonnaAssente ? "" : r.Colonna2, "tempi",
                             "prezzo (€)"});
                        continue;
                    }
                    // Since the titles take position 0 of the span, the difference numbers the
                    // sizes from 1: with primo 40, record 41 is printed as number 1.
                    voce.Righe.push_back({FormattaNumero("@#", static_cast<double>(t - primo)),
                                          r.Codice, c1 ? r.Colonna1 : "", c2 ? r.Colonna2 : "",
                                          FormattaNumero("###.##", r.Tempo),
                                          FormattaNumero("#########.##", r.Prezzo)});
                }
            }
        }
        voci.push_back(std::move(voce));
    }
    return voci;
}
