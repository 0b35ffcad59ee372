/*
 * Compiles a line-based catalogue text into the contents of four binary files and writes them.
 * LeggiSorgenteCatalogo checks the text and builds a list of nodes, CompilaCatalogo packs that
 * list into byte buffers, and ScriviCatalogo stores the buffers. The steps run in that order, and
 * the second relies on checks made in the first, such as a material number occurring once.
 * References between the files are byte offsets or record numbers taken from the buffer sizes
 * during packing, so the order of appending matters. Errors in the source are thrown as
 * std::runtime_error, nearly all with the line number in front.
 */
#include "materials/CatalogoSorgente.h"

#include "materials/MatTorb.h"
#include "materials/RecordCatalogo.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <limits>
#include <map>
#include <stdexcept>

namespace {

// Never returns, so callers may use a value straight after the check that would have called it.
[[noreturn]] void Errore(int linea, const std::string& testo) {
    throw std::runtime_error("riga " + std::to_string(linea) + ": " + testo);
}

// Returns a view into the caller's text, which must outlive it. Stripping the carriage return lets
// files with CRLF line ends read like the others.
std::string_view Rifila(std::string_view s) {
    const auto inizio = s.find_first_not_of(" \t\r");
    if (inizio == std::string_view::npos) return {};
    const auto fine = s.find_last_not_of(" \t\r");
    return s.substr(inizio, fine - inizio + 1);
}

// Empty pieces are kept, so the count is the number of bars plus one: "a||b" gives three fields
// and an empty text gives one. Callers rely on this to check how many fields a line has.
std::vector<std::string> Campi(std::string_view s) {
    std::vector<std::string> campi;
    std::size_t inizio = 0;
    while (true) {
        const std::size_t barra = s.find('|', inizio);
        // For the last piece barra is npos; the length is then larger than what remains, and
        // substr cuts it at the end of the text.
        campi.emplace_back(Rifila(s.substr(inizio, barra - inizio)));
        if (barra == std::string_view::npos) break;
        inizio = barra + 1;
    }
    return campi;
}

// A text the files can hold: Windows-1252 has every character of it (one it lacks would be
// written as '?').
void Rappresentabile(int linea, const std::string& testo, const char* cosa) {
    if (platform::Utf8From1252(platform::Utf8To1252(testo)) != testo)
        Errore(linea, std::string(cosa) + " con caratteri che il catalogo non può contenere: \"" +
                          testo + "\"");
}

// A text that must fit its field, counted in Windows-1252 bytes.
std::string Testo(int linea, const std::string& testo, std::size_t capacita, const char* cosa) {
    Rappresentabile(linea, testo, cosa);
    // The size is that of the converted text: a euro sign counts as one byte here, though it takes
    // three in UTF-8.
    if (platform::Utf8To1252(testo).size() > capacita)
        Errore(linea, std::string(cosa) + " più lungo di " + std::to_string(capacita) +
                          " caratteri: \"" + testo + "\"");
    return testo;
}

double Reale(int linea, const std::string& testo, const char* cosa) {
    const auto v = platform::ParseReal(testo);
    if (!v || *v < 0.0) Errore(linea, std::string(cosa) + " non valido: \"" + testo + "\"");
    return *v;
}

// The bounds passed in must lie within 0 to 65535, or the cast at the end would change the value.
std::uint16_t Intero(int linea, const std::string& testo, std::int64_t minimo, std::int64_t massimo,
                     const char* cosa) {
    const auto v = platform::ParseInteger(testo);
    if (!v || *v < minimo || *v > massimo)
        Errore(linea, std::string(cosa) + " non valido: \"" + testo + "\"");
    return static_cast<std::uint16_t>(*v);
}

// Records of one kind have a fixed size, so a record's number is its byte position divided by that
// size.
void Aggiungi(std::vector<std::uint8_t>& file, const platform::Bytes& record) {
    file.insert(file.end(), record.vector().begin(), record.vector().end());
}

} // namespace

// Works line by line, with the last node read as the current one: DESCR, TITOLI and TAGLIA lines
// apply to it until the next NODO. Within a node, descriptions come first, then one TITOLI, then
// the sizes. The first error ends the reading with an exception, so no partial list is returned.
std::vector<NodoSorgente> LeggiSorgenteCatalogo(std::string_view testo) {
    std::vector<NodoSorgente> nodi;
    std::map<std::uint16_t, int> materiali; // number -> line that gives it
    int linea = 0;
    std::size_t pos = 0;
    while (pos <= testo.size()) {
        // The min turns "no further line end" into the end of the text. Position then becomes size
        // + 1 and ends the loop; npos + 1 would wrap to 0 and start again.
        const std::size_t fine = std::min(testo.find('\n', pos), testo.size());
        const std::string_view riga = Rifila(testo.substr(pos, fine - pos));
        pos = fine + 1;
        ++linea;
        // The line is counted before this test, so blank and comment lines keep error messages in
        // step with the source. A '#' further along a line is ordinary text.
        if (riga.empty() || riga.front() == '#') continue;

        const std::size_t spazio = riga.find_first_of(" \t");
        const std::string_view parola = riga.substr(0, spazio);
        const std::string_view resto =
            spazio == std::string_view::npos ? std::string_view() : Rifila(riga.substr(spazio));

        if (parola == "NODO") {
            const std::vector<std::string> c = Campi(resto);
            if (c.size() < 2 || c.size() > 3)
                Errore(linea, "NODO vuole livello | testo [| contesto di aiuto]");
            NodoSorgente n;
            n.Linea = linea;
            n.Livello = Intero(linea, c[0], 0, RecOtl::LivelloMassimo, "livello");
            n.Testo = Testo(linea, c[1], RecOtl::CapacitaTesto, "testo della voce");
            // The text is the description of a node without DESCR lines; an empty one would
            // share its offset with the next node's, and the listing would skip that node.
            if (n.Testo.empty()) Errore(linea, "la voce non ha testo");
            if (c.size() == 3) n.Contesto = Intero(linea, c[2], 0, 65535, "contesto di aiuto");
            if (nodi.empty() && n.Livello != 0)
                Errore(linea, "la prima voce è la radice, di livello 0");
            if (!nodi.empty() && n.Livello == 0) Errore(linea, "solo la prima voce è di livello 0");
            // A node may go down one level at most, but may come back up by several: after level
            // 1, level 2 is accepted and 3 refused, while 1 may follow 3. Each node below the root
            // thus has its parent among the nodes before it.
            if (!nodi.empty() && n.Livello > nodi.back().Livello + 1)
                Errore(linea, "la voce scende di più di un livello");
            nodi.push_back(std::move(n));
            continue;
        }
        if (nodi.empty()) Errore(linea, "manca la prima NODO");
        // The reference is taken anew for each line, because adding a node to the vector can move
        // the earlier ones.
        NodoSorgente& nodo = nodi.back();

        if (parola == "DESCR") {
            if (!nodo.Taglie.empty() || nodo.HaTitoli)
                Errore(linea, "la descrizione va prima di TITOLI e TAGLIA");
            // The text is not split into fields, so a description may contain '|'. Its length is
            // checked when the lines are joined in CompilaCatalogo.
            Rappresentabile(linea, std::string(resto), "descrizione");
            nodo.Descrizione.emplace_back(resto);
        } else if (parola == "TITOLI") {
            const std::vector<std::string> c = Campi(resto);
            if (c.size() != 2) Errore(linea, "TITOLI vuole due titoli (\"!\" per nessuno)");
            if (nodo.HaTitoli) Errore(linea, "TITOLI già dato per questa voce");
            nodo.HaTitoli = true;
            nodo.Titolo1 = Testo(linea, c[0], RecTaglia::CapacitaCampo, "titolo");
            nodo.Titolo2 = Testo(linea, c[1], RecTaglia::CapacitaCampo, "titolo");
        } else if (parola == "TAGLIA") {
            // The titles take the record just before the sizes in the compiled file, so sizes
            // cannot stand without them.
            if (!nodo.HaTitoli) Errore(linea, "TAGLIA senza TITOLI");
            const std::vector<std::string> c = Campi(resto);
            if (c.size() < 5 || c.size() > 6)
                Errore(linea, "TAGLIA vuole codice | colonna 1 | colonna 2 | tempo | prezzo "
                              "[| materiali]");
            TagliaSorgente t;
            t.Linea = linea;
            t.Codice = Testo(linea, c[0], RecTaglia::CapacitaCampo, "codice");
            t.Colonna1 = Testo(linea, c[1], RecTaglia::CapacitaCampo, "colonna 1");
            t.Colonna2 = Testo(linea, c[2], RecTaglia::CapacitaCampo, "colonna 2");
            t.Tempo = Reale(linea, c[3], "tempo");
            t.Prezzo = Reale(linea, c[4], "prezzo");
            if (c.size() == 6 && !c[5].empty()) {
                // Outline node 0 stands for "no entry", so the root holds no article.
                if (nodi.size() == 1) Errore(linea, "la radice non può avere materiali");
                std::string elenco = c[5];
                // Commas become bars so that Campi can split and trim the list: "12, 13" gives 12
                // and 13.
                for (char& ch : elenco)
                    if (ch == ',') ch = '|';
                for (const std::string& m : Campi(elenco)) {
                    const std::uint16_t numero = Intero(linea, m, 1, 65535, "materiale");
                    // The map covers the whole catalogue, so a number repeated in the same list or
                    // under another node is found. emplace leaves an existing entry alone, and the
                    // message can name the line that used the number first.
                    const auto [it, nuovo] = materiali.emplace(numero, linea);
                    if (!nuovo)
                        Errore(linea, "il materiale " + m + " è già alla riga " +
                                          std::to_string(it->second));
                    t.Materiali.push_back(numero);
                }
            }
            nodo.Taglie.push_back(std::move(t));
        } else {
            Errore(linea, "parola sconosciuta \"" + std::string(parola) + "\"");
        }
    }
    if (nodi.empty()) throw std::runtime_error("il catalogo non ha voci");
    return nodi;
}

FileCatalogo CompilaCatalogo(const std::vector<NodoSorgente>& nodi) {
    FileCatalogo f;
    std::map<std::uint16_t, RecAssocia> associazioni;
    for (std::size_t n = 0; n < nodi.size(); ++n) {
        const NodoSorgente& nodo = nodi[n];
        std::string descrizione;
        // CRLF goes between lines and not after the last: "a" and "b" take four bytes.
        for (std::size_t i = 0; i < nodo.Descrizione.size(); ++i)
            descrizione += (i ? "\r\n" : "") + nodo.Descrizione[i];
        // Every node gets a description of its own: nodes that share an offset print as one.
        if (descrizione.empty()) descrizione = nodo.Testo;
        // Converted before measuring, because the offset and length stored in the node count bytes
        // of the description file, not of the UTF-8 source.
        const std::string bytes = platform::Utf8To1252(descrizione);
        if (bytes.size() > std::numeric_limits<std::uint16_t>::max())
            Errore(nodo.Linea, "descrizione troppo lunga");
        // Checked before appending, so the running size still fits the signed 32-bit offset of
        // this node and of the next.
        if (f.Descrizioni.size() + bytes.size() >
            static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            Errore(nodo.Linea, "descrizioni troppo lunghe per DESCRI.TRB");

        RecOtl otl;
        otl.Testo = nodo.Testo;
        // The offset is the buffer size before this description is appended; reading it after the
        // insert would point past the text.
        otl.OffsetDescrizione = static_cast<std::int32_t>(f.Descrizioni.size());
        otl.LunghezzaDescrizione = static_cast<std::uint16_t>(bytes.size());
        otl.Livello = nodo.Livello;
        otl.Contesto = nodo.Contesto;
        f.Descrizioni.insert(f.Descrizioni.end(), bytes.begin(), bytes.end());

        if (nodo.HaTitoli) {
            const std::size_t primo = f.Taglie.size() / RecTaglia::Size;
            // The first test covers the stored count, which includes the title record. The second
            // covers the number of the last size, which an association keeps in 16 bits.
            if (nodo.Taglie.size() + 1 > std::numeric_limits<std::uint16_t>::max() ||
                primo + nodo.Taglie.size() > std::numeric_limits<std::uint16_t>::max())
                Errore(nodo.Linea, "troppe misure per TAGLIE.TRB");
            otl.PrimaTaglia = static_cast<std::int32_t>(primo);
            // With 10 records already written and 3 sizes, the title record is number 10, the
            // count is 4 and the sizes are numbers 11 to 13.
            otl.NumeroTaglie = static_cast<std::uint16_t>(nodo.Taglie.size() + 1);

            RecTaglia titoli;
            titoli.Colonna1 = nodo.Titolo1;
            titoli.Colonna2 = nodo.Titolo2;
            Aggiungi(f.Taglie, titoli.ToBytes());
            for (std::size_t t = 0; t < nodo.Taglie.size(); ++t) {
                const TagliaSorgente& s = nodo.Taglie[t];
                RecTaglia r;
                r.Codice = s.Codice;
                r.Colonna1 = s.Colonna1;
                r.Colonna2 = s.Colonna2;
                r.Tempo = s.Tempo;
                r.Prezzo = s.Prezzo;
                Aggiungi(f.Taglie, r.ToBytes());
                for (const std::uint16_t m : s.Materiali) {
                    // Tested only where a material refers to the node, since the association is
                    // what holds the node number in 16 bits.
                    if (n > std::numeric_limits<std::uint16_t>::max())
                        Errore(s.Linea, "troppe voci per un materiale");
                    RecAssocia a;
                    a.Otl = static_cast<std::uint16_t>(n);
                    a.Taglia = static_cast<std::uint16_t>(primo + 1 + t);
                    // A repeated number would replace the earlier entry here; the reader has
                    // already refused such a source.
                    associazioni[m] = a;
                }
            }
        }
        Aggiungi(f.Otl, otl.ToBytes());
    }
    // The file has no material numbers in it: material m is record m - 1, so gaps must be filled
    // with default records. Materials 1 and 4 alone give four records, the second and third being
    // defaults. The map is sorted, so its last key is the highest number.
    const std::size_t numeroMateriali = associazioni.empty() ? 0 : associazioni.rbegin()->first;
    for (std::size_t m = 1; m <= numeroMateriali; ++m) {
        const auto it = associazioni.find(static_cast<std::uint16_t>(m));
        Aggiungi(f.Associa,
                 it == associazioni.end() ? RecAssocia().ToBytes() : it->second.ToBytes());
    }
    return f;
}

// Folder and file name are joined as they are, with no separator added, so cartella must bring its
// own if one is needed.
void ScriviCatalogo(const FileCatalogo& file, const std::string& cartella) {
    platform::WriteFileAtomic(cartella + TC_MATTORB::FileAssocia, file.Associa);
    platform::WriteFileAtomic(cartella + TC_MATTORB::FileOtl, file.Otl);
    platform::WriteFileAtomic(cartella + TC_MATTORB::FileDescrizioni, file.Descrizioni);
    platform::WriteFileAtomic(cartella + TC_MATTORB::FileTaglie, file.Taglie);
}
