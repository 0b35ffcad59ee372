#include "reports/LettoreCollettori.h"

#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <cmath>
#include <cstdlib>

namespace {

double Numero(const std::string& s) {
    std::string t = s;
    for (char& c : t)
        if (c == ',') c = '.';
    char* fine = nullptr;
    const double x = std::strtod(t.c_str(), &fine);
    return fine == t.c_str() || !std::isfinite(x) ? 0.0 : x;
}

// The value line split at blanks; the presetting label is what follows the blank after the
// tenth item, blanks included.
void Valori(const std::string& riga, DerivazioneStampa& d) {
    std::vector<std::string> voci;
    std::size_t i = 0;
    while (voci.size() < 10) {
        while (i < riga.size() && riga[i] == ' ') ++i;
        if (i >= riga.size()) break;
        const std::size_t inizio = i;
        while (i < riga.size() && riga[i] != ' ') ++i;
        voci.push_back(riga.substr(inizio, i - inizio));
    }
    voci.resize(10);
    d.Temperatura = Numero(voci[0]);
    d.Potenza = Numero(voci[1]);
    d.Lunghezza = Numero(voci[2]);
    d.CodiceCorpo = voci[3];
    d.Valvola = platform::TruncTo<int>(Numero(voci[4]));
    d.Portata = Numero(voci[5]);
    d.Diametro = Numero(voci[6]);
    d.PotenzaNominale = Numero(voci[7]);
    d.Terzo = Numero(voci[8]);
    d.LunghezzaCorpo = Numero(voci[9]);
    d.Taratura = i < riga.size() ? riga.substr(i + 1) : std::string();
}

} // namespace

LettoreCollettori::LettoreCollettori(const std::string& percorso) : origine_(percorso) {
    const std::vector<std::uint8_t> dati = platform::ReadWholeFile(percorso);
    const std::string testo = platform::Utf8From1252(
        std::string_view(reinterpret_cast<const char*>(dati.data()), dati.size()));
    std::size_t inizio = 0;
    while (inizio < testo.size()) {
        std::size_t fine = testo.find("\r\n", inizio);
        if (fine == std::string::npos) fine = testo.size();
        righe_.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + 2;
    }
}

LettoreCollettori::LettoreCollettori(std::vector<std::string> righe, std::string origine)
    : righe_(std::move(righe)), origine_(std::move(origine)) {}

const std::string& LettoreCollettori::Riga() {
    if (pos_ >= righe_.size())
        throw platform::IoError(origine_, "lettura",
                                "il file di lavoro della stampa collettori è incompleto");
    return righe_[pos_++];
}

BloccoCollettore LettoreCollettori::Leggi(bool materiali) {
    BloccoCollettore b;
    for (std::string& u : b.Unita) u = StrSinistra(Riga(), 7);
    b.Impianto = Riga();
    b.Nodo = Riga();
    b.Valvola = Riga();
    b.Leq = Riga();
    b.Materiale = Riga();
    b.Diametro = Riga();
    b.Perdita = Riga();
    const std::string tipo = Riga();
    b.Tipo = tipo.empty() ? ' ' : tipo[0];
    const std::string verso = Riga();
    b.Verso = verso.empty() ? ' ' : verso[0];
    b.Numero = Riga();
    b.CodiceDescrizione = Riga();
    b.DescrizioneTipo = Riga();
    b.DescrizioneVerso = Riga();
    b.Dpi = Riga();
    b.Portata = Riga();
    b.Potenza = Riga();
    const std::string conteggio = TrimSpazi(Riga());
    char* fine = nullptr;
    const long n = std::strtol(conteggio.c_str(), &fine, 10);
    if (fine == conteggio.c_str() || n < 0 || n > 255)
        throw platform::IoError(origine_, "lettura",
                                "numero di derivazioni non valido: \"" + conteggio + "\"");
    for (long j = 0; j < n; ++j) {
        DerivazioneStampa d;
        d.Codice = Riga();
        d.Descrizione = Riga();
        Valori(Riga(), d);
        d.Misura = StrSinistra(Riga(), 10);
        d.Sigla = StrSinistra(Riga(), 12);
        b.Derivazioni.push_back(std::move(d));
    }
    if (materiali) {
        for (;;) {
            MaterialeStampa m;
            m.Etichetta = Riga();
            if (m.Etichetta == "$") break;
            m.Codice = Riga();
            m.Descrizione = Riga();
            m.Quantita = Riga();
            b.Materiali.push_back(std::move(m));
        }
    }
    return b;
}
