#include "DxfLettura.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The start of a binary DXF file.
constexpr std::string_view kSentinellaBinaria = "AutoCAD Binary DXF";
constexpr std::size_t kBlocco = std::size_t{1} << 20;
// Characters of a line quoted in a message.
constexpr std::size_t kMaxCitazione = 40;

std::string_view SenzaSpazi(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The end of the data without a last line that has no line end and holds only blanks: what is
// left of a line cut short (a group code is written after blanks), so that a file cut there
// is told as one cut at the line end before it.
std::string_view SenzaRigaTroncata(std::string_view dati) {
    const std::size_t fine = dati.find_last_of("\r\n");
    const std::size_t inizio = fine == std::string_view::npos ? 0 : fine + 1;
    if (inizio == dati.size() || !SenzaSpazi(dati.substr(inizio)).empty()) return dati;
    return dati.substr(0, inizio);
}

// Feeds the data to the reader block by block and tells why it stopped.
class Lettura {
public:
    Lettura(TC_DXF_READER& lettore, const RecordDXF& record) : L(lettore), record_(record) {}

    // The start of the data: a binary DXF is refused, a byte-order mark skipped. Returns the
    // bytes to skip, or npos when the reading has stopped.
    std::size_t Inizio(std::string_view testa) {
        if (testa.starts_with(kSentinellaBinaria)) {
            Ferma(0, "Il file è un DXF binario: per importarlo va salvato come DXF ASCII.");
            return std::string_view::npos;
        }
        if (testa.starts_with(kBom)) {
            L.TestoUtf8 = true;
            return kBom.size();
        }
        return 0;
    }

    // The lines of a block; returns the bytes used.
    std::size_t Blocco(std::string_view blocco, bool ultimo) {
        if (ultimo) blocco = SenzaRigaTroncata(blocco);
        const AvanzamentoDXF a = L.LeggiRighe(blocco, ultimo, record_);
        switch (a.Esito) {
        case EsitoRigaDXF::Continua:
        case EsitoRigaDXF::Record:
            break;
        case EsitoRigaDXF::FineFile:
            esito_.FineFile = true;
            break;
        default:
            Malformata(a.Esito, a.Riga);
            break;
        }
        return a.Usati;
    }

    // The end of the data.
    EsitoLetturaDXF Fine() {
        esito_.Righe = L.RigheLette;
        // The file ends between a group code, its last line, and its value.
        if (esito_.Riuscita && !esito_.FineFile && L.RigaValore && !StrutturaDXF()) NonDXF();
        if (esito_.Riuscita && !esito_.FineFile && L.RigaValore)
            Ferma(L.RigheLette, Inizio(L.RigheLette) + "il file finisce dopo il codice di gruppo " +
                                    std::to_string(L.CodiceGruppo) + ", senza il suo valore.");
        // The file ends at a line end without its EOF marker, in the middle of a section, a
        // table, a polyline or an entity whose record would be completed by the next pair:
        // what was read is not the whole drawing.
        if (esito_.Riuscita && !esito_.FineFile &&
            (L.SezioneAperta || L.ParolaArmata != 0 || L.DentroTabella() || L.DentroEntita() ||
             L.TipoPolilinea != 0))
            Ferma(L.RigheLette, "Il file DXF è incompleto: finisce alla riga " +
                                    std::to_string(L.RigheLette) +
                                    " senza la fine del disegno (EOF).");
        // Read to its end without a drawing: say so rather than show an empty one.
        if (esito_.Riuscita && !L.DentroEntita())
            Ferma(0, L.RigheLette == 0
                         ? std::string("Il file è vuoto: non contiene alcun disegno.")
                         : std::string("Il file non contiene alcun disegno: manca la sezione "
                                       "ENTITIES."));
        return std::move(esito_);
    }

    // Whether the reading has ended before the end of the data.
    bool Finita() const { return !esito_.Riuscita || esito_.FineFile; }

private:
    static std::string Inizio(std::int64_t riga) { return "Riga " + std::to_string(riga) + ": "; }

    // Whether what was read has the structure of a DXF file: a section, or the entities'
    // section name. A file that fails before either (a picture, random bytes, some other text)
    // is no DXF file with a fault at a line.
    bool StrutturaDXF() const { return L.SezioneIncontrata || L.DentroEntita(); }
    void NonDXF() { Ferma(0, "Il file non è un file DXF di testo: non può essere importato."); }

    void Malformata(EsitoRigaDXF e, std::string_view riga) {
        if (!StrutturaDXF()) {
            NonDXF();
            return;
        }
        const std::int64_t n = L.RigheLette;
        switch (e) {
        case EsitoRigaDXF::CodiceNonNumerico:
            if (SenzaSpazi(riga).empty())
                Ferma(n, Inizio(n) + "manca il codice di gruppo (la riga è vuota).");
            else
                Ferma(n, Inizio(n) + "il codice di gruppo \"" + Citazione(riga) +
                             "\" non è un numero intero.");
            break;
        case EsitoRigaDXF::CodiceFuoriIntervallo:
            Ferma(n, Inizio(n) + Citazione(SenzaSpazi(riga)) +
                         " non è un codice di gruppo DXF (vanno da 0 a 1071).");
            break;
        default:
            break;
        }
    }

    void Ferma(std::int64_t riga, std::string messaggio) {
        esito_.Riuscita = false;
        esito_.Riga = riga;
        esito_.Messaggio = std::move(messaggio);
    }

    // A line as shown in a message: UTF-8, at most kMaxCitazione characters.
    std::string Citazione(std::string_view riga) const {
        std::u32string testo =
            platform::DecodeUtf8(L.TestoUtf8 ? std::string(riga) : platform::Utf8From1252(riga));
        const bool lunga = testo.size() > kMaxCitazione;
        if (lunga) testo.resize(kMaxCitazione);
        return platform::EncodeUtf8(testo) + (lunga ? "..." : "");
    }

    TC_DXF_READER& L;
    const RecordDXF& record_;
    EsitoLetturaDXF esito_;
};

} // namespace

EsitoLetturaDXF LeggiTestoDXF(std::string_view testo, TC_DXF_READER& lettore,
                              const RecordDXF& record) {
    Lettura lettura(lettore, record);
    const std::size_t salto = lettura.Inizio(testo);
    if (salto != std::string_view::npos) lettura.Blocco(testo.substr(salto), true);
    return lettura.Fine();
}

EsitoLetturaDXF LeggiFileDXF(std::string_view percorso, TC_DXF_READER& lettore,
                             const RecordDXF& record, const ProgressoLetturaDXF& progresso) {
    platform::BinaryFile file(percorso, platform::BinaryFile::Mode::ReadOnly);
    const std::uint64_t dimensione = file.Size();
    Lettura lettura(lettore, record);
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(
        kBlocco, std::max<std::uint64_t>(dimensione, kSentinellaBinaria.size()))));
    std::size_t pieno = 0; // bytes in the buffer: the unfinished line, then the new block
    std::uint64_t letti = 0;
    bool primo = true;
    while (true) {
        // A line longer than the buffer: the buffer grows to hold it.
        if (pieno == buffer.size()) buffer.resize(buffer.size() * 2);
        const std::size_t blocco = static_cast<std::size_t>(
            std::min<std::uint64_t>(buffer.size() - pieno, dimensione - letti));
        file.ReadAt(letti, buffer.data() + pieno, blocco);
        letti += blocco;
        pieno += blocco;
        const bool ultimo = letti == dimensione;
        std::size_t inizio = 0;
        if (primo) {
            primo = false;
            inizio = lettura.Inizio(std::string_view(buffer.data(), pieno));
            if (inizio == std::string_view::npos) break;
        }
        const std::size_t usati =
            inizio +
            lettura.Blocco(std::string_view(buffer.data() + inizio, pieno - inizio), ultimo);
        if (progresso) progresso(letti, dimensione);
        if (ultimo || lettura.Finita()) break;
        std::memmove(buffer.data(), buffer.data() + usati, pieno - usati);
        pieno -= usati;
    }
    return lettura.Fine();
}
