/*
 * Turns the manifold held by the global Collettore or ColAnello into plain lines that a reader
 * finds by position, and saves them as Windows-1252 text. ScriviCollettore and
 * ScriviCollettoreAnelli each append the head, then the branches or rings, then the bill of
 * materials when it was asked for; Salva writes what has gathered in righe_. The manifold must be
 * loaded into its global before the call. The static formatting helpers hold no state, and
 * EsportaCollettori uses them too.
 */
#include "reports/FileCollettori.h"

#include "calc/CalcolaRete.h"
#include "calc/CalcoloCollettore.h"
#include "calc/ErroriCalcolo.h"
#include "materials/CreaDistinta.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/CollettoreTubi.h"
#include "model/CorpoCS.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Stringhe.h"
#include "model/Vocabolario.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// The display factors are 0 until a job sets them; values are then written as held.
double Fattore(double f) {
    return f != 0.0 ? f : 1.0;
}

} // namespace

FileCollettori::FileCollettori(const CollettoreTubi& tubi, bool materiali)
    : tubi_(tubi), materiali_(materiali) {}

// The name is fixed, so saving to this path replaces the file of the previous run.
std::string FileCollettori::Percorso() {
    return DriveTvl->DIR_UTIL + "temptvl.lpt";
}

// Formats with d decimals in two passes: the first snprintf only measures, the second fills a
// string of exactly that length. An infinite or undefined value is written as zero.
std::string FileCollettori::Reale(double x, int d) {
    if (!std::isfinite(x)) x = 0.0;
    const int n = std::snprintf(nullptr, 0, "%.*f", d, x);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(s.data(), s.size() + 1, "%.*f", d, x);
    if (s.empty()) return "0";
    // A value that rounds to zero is written without a sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// Pads on the left up to width w and never cuts: 7 in width 3 gives two blanks and the digit, 1234
// in width 3 stays whole. The size is cast to int so that the comparison with w is a signed one.
std::string FileCollettori::Intero(std::int64_t x, int w) {
    std::string s = std::to_string(x);
    if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
    return s;
}

// The pressure is divided by its display factor, whereas the powers are multiplied by theirs. Unit
// system 1 shows two decimals, the others none.
std::string FileCollettori::Pressione(double mmCa, int sistemaUnita) {
    return FormattaNumero(sistemaUnita == 1 ? "####.##" : "######",
                          mmCa / Fattore(FattorePressione));
}

// The first character is kept as written and the number is formatted afresh from the parsed code,
// so different spellings of one number come out alike. The result is cut to 4 characters.
std::string FileCollettori::CodiceNormalizzato(std::string_view codice) {
    const std::string lettera = StrSinistra(codice, 1);
    const TC_CORPO_CS::Codice c = TC_CORPO_CS::AnalizzaCodice(codice);
    return StrSinistra(lettera + FormattaNumero("@##", static_cast<double>(c.Numero)), 4);
}

// The code is taken from the record's raw image at position 35, so a change to that record's
// layout has to be followed here.
std::string FileCollettori::CodiceAnello(const RecAnello& anello) {
    return StrPulisci(anello.Image.ShortString(35, 2), kPulisciTuttiSpazi);
}

// The surplus of the output over the demand in percent: 1200 against 1000 gives 20, and 3000
// against 1000 gives 200, held at 99. The limits keep the number to two digits. The negated test
// also catches an undefined demand, not just zero and negative ones.
double FileCollettori::Sovradimensionamento(double resa, double richiesta) {
    if (!(richiesta > 0)) return 0.0;
    return std::clamp((resa - richiesta) / richiesta * 100.0, -99.0, 99.0);
}

void FileCollettori::Riga(std::string_view testo) {
    // Every text stays on its line, so that no later line shifts.
    righe_.push_back(StrTraduci(testo, "\r\n", "  "));
}

// Looks each code up in the archive once and keeps the answer, also for codes it does not hold, so
// a manifold with many equal emitters costs one read. A later change in the archive is not seen by
// this object.
const FileCollettori::DatiCorpo& FileCollettori::Corpo(const std::string& codice) {
    auto it = corpi_.find(codice);
    if (it != corpi_.end()) return it->second;
    DatiCorpo d;
    // Only codes the archive holds are read: an empty or unknown code gives no designation
    // and no output instead of an archive error.
    std::string c = codice;
    if (CorpoCS && !codice.empty() && CorpoCS->Esiste(c)) {
        d.esiste = true;
        d.sigla = CorpoCS->Sigla(c);
    }
    return corpi_.emplace(codice, std::move(d)).first->second;
}

// Writes 25 lines: 8 unit names, then 17 values of the manifold. An empty value still takes its
// line, as the reader counts lines.
void FileCollettori::ScriviTestata(const TestataCollettore& t, int n, std::uint16_t numero,
                                   double taratura) {
    const int sistema = Edificio->DatiEdificio.SistemaUnita;
    static const char* const si[] = {"°C", "W", "m", "l/h", "mm", "W", "mm", "kPa"};
    static const char* const tecnico[] = {"°C", "kcal/h", "m",  "l/h",
                                          "mm", "kcal/h", "mm", "mm c.a."};
    // The bound of 8 is the length of both tables, which must stay equal and in the same order of
    // quantities.
    for (int i = 0; i < 8; ++i) Riga(sistema == 1 ? si[i] : tecnico[i]);
    Riga(FormattaNumero("@##", ImpiantoCorrente));
    Riga(FormattaNumero("@##", t.NumeroNodo));

    // The presettings are results: of the manifold's calculation and of the network's.
    const bool fermato = CalcoloFermatoPrimaDeiRisultati(t.CodiceErrore);
    const bool rete = !fermato && Impianto && !RisultatiReteSuperati(Impianto->DatiImpianto);
    std::string valvola = Intero(t.ValvolaNodo, 3);
    // Unlike the export, this line carries labels, and they stay when the value is missing. Valve
    // 61 in a balanced plant with a current network result and taratura 4 gives " 61   RegZona= ",
    // the zone text, then " ;    RegBil= A".
    if (t.ValvolaNodo == 61 || t.ValvolaNodo == 71 || t.ValvolaNodo == 81 || t.ValvolaNodo == 91)
        valvola += "   RegZona= " + (fermato ? std::string() : t.TaraturaZona);
    if (Impianto && Impianto->DatiImpianto.Bilanciamento != 0)
        valvola += " ;    RegBil= " + (!rete             ? std::string()
                                       : taratura == 4.0 ? std::string("A")
                                                         : FormattaNumero("##.##", taratura));
    Riga(valvola);

    // A length of exactly 0 is shown as an empty line rather than as "0.0".
    Riga(t.LeqNodo == 0.0 ? std::string() : Reale(t.LeqNodo, 1));
    Riga(NomeMateriale(static_cast<unsigned char>(t.MaterialeNodo)));
    Riga(Reale(t.DiametroNodo, 1));
    Riga(Pressione(t.PerditaNodo, sistema));
    // An unset character is replaced by a blank to keep a NUL byte out of the file.
    Riga(std::string(1, t.TipoCollettore ? t.TipoCollettore : ' '));
    Riga(std::string(1, t.VersoAlimentazione ? t.VersoAlimentazione : ' '));
    Riga(FormattaNumero("@##", numero));
    Riga(StrSinistra(StrSinistra(t.Codice, 4) + " " + t.Descrizione, 55));
    Riga(DescrizioneTipoCollettore(static_cast<unsigned char>(t.TipoCollettore),
                                   Edificio->DatiEdificio.TipoImpianto == 1));
    Riga(DescrizioneVersoCollettore(static_cast<unsigned char>(t.TipoCollettore),
                                    static_cast<unsigned char>(t.VersoAlimentazione)));
    Riga(Pressione(t.Dpi, sistema));
    // A calculation that stopped left results of other data: its code takes the flow's place.
    Riga(CalcoloFermatoPrimaDeiRisultati(t.CodiceErrore) ? SiglaErroreCalcolo(t.CodiceErrore)
                                                         : Reale(t.Portata, 0));
    Riga(Reale(t.Potenza * Fattore(FattorePotenza), 0));
    Riga(Intero(n, 2));
}

// After the head each branch takes five lines: label, description, values, pipe and designation.
// Three branches make 25 + 3 * 5 = 40 lines before the materials.
void FileCollettori::ScriviCollettore(std::uint16_t numero, std::uint8_t tipoValvola,
                                      double taratura) {
    if (!Collettore || !Impianto || !Edificio)
        throw std::logic_error("FileCollettori: nessun collettore corrente");
    const TC_Collettore& c = *Collettore;
    const double fp = Fattore(FattorePotenza);
    const char materiale = Impianto->DatiImpianto.MaterialeDerivazioni;
    ScriviTestata(c.DatiCollettore, static_cast<int>(c.Derivazioni.size()), numero, taratura);

    for (const DerivazioneCollettore& d : c.Derivazioni) {
        Riga(StrPulisci(d.Etichetta, kPulisciTuttiSpazi));
        Riga(d.Descrizione);
        const char tipo = d.CodiceCorpo.empty() ? ' ' : d.CodiceCorpo[0];
        // The values share one line, parted by blanks. The description may hold blanks itself and
        // so has a line of its own, as otherwise it would shift the values.
        std::string v = Reale(d.TemperaturaAmbiente, 1);
        v += " " + Reale(d.Potenza * fp, 0);
        v += " " + Reale(d.Lunghezza, 1);
        v += " " + CodiceNormalizzato(d.CodiceCorpo);
        v += " " + Intero(d.Valvola, 1);
        v += " " + Reale(d.Portata, 0);
        v += " " + Intero(d.Diametro, 2);
        v += " " + Reale(d.PotenzaNominale * fp, 0);
        if (tipo == 'E')
            v += " " + Intero(d.Elementi, 2);
        else if (tipo == 'P')
            v += " " + Reale(Sovradimensionamento(d.QnCorpo, d.PotenzaNominale), 0);
        else
            v += " " + Reale(d.SaltoTermicoEffettivo, 1);
        v += " " + Intero(d.LunghezzaCorpo, 4);
        // The presetting is free text and stands last, where a blank inside it cannot move another
        // value.
        v += " " + d.Taratura;
        Riga(v);
        // Diameter 0 stands for no pipe and is not looked up in the table.
        Riga(d.Diametro == 0 ? std::string("0") : tubi_.NomeTubo(materiale, d.Diametro));
        Riga(Designazione(d.CodiceCorpo, d.Elementi));
    }
    Materiali(tipoValvola);
}

// For a sectional radiator the element count is put in front of the designation's text from
// position 3 on; other emitters show the archive's designation unchanged.
std::string FileCollettori::Designazione(const std::string& codice, std::uint8_t elementi) {
    const DatiCorpo& corpo = Corpo(codice);
    // A code the archive does not hold has no designation, not even the element count.
    if (!corpo.esiste) return {};
    const char tipo = codice.empty() ? ' ' : codice[0];
    return tipo == 'E' ? FormattaNumero("##", elementi) + StrDaPosizione(corpo.sigla, 3)
                       : corpo.sigla;
}

// Appends the bill's report lines and closes them with "$", which is written even when there are
// none, so the end can be recognised. With materials switched off not even the "$" appears.
void FileCollettori::Materiali(std::uint8_t tipoValvola) {
    if (!materiali_) return;
    if (!GeneratoreDistinta) throw std::logic_error("FileCollettori: nessun generatore distinta");
    GeneratoreDistinta->CreaDistinta(ImpiantoCorrente, true, tipoValvola,
                                     Impianto->DatiImpianto.Bilanciamento != 0, false, 0.0);
    for (const std::string& r : GeneratoreDistinta->RigheRapporto) Riga(r);
    Riga("$");
}

// Writes all the rings first, five lines each, and then all the branches, four lines each. Two
// rings with 3 and 1 branches make 25 + 2 * 5 + 4 * 4 = 51 lines before the materials.
void FileCollettori::ScriviCollettoreAnelli(std::uint16_t numero, std::uint8_t tipoValvola,
                                            double taratura) {
    if (!ColAnello || !Impianto || !Edificio)
        throw std::logic_error("FileCollettori: nessun collettore ad anello corrente");
    const TC_ColAnello& c = *ColAnello;
    const double fp = Fattore(FattorePotenza);
    const char materiale = Impianto->DatiImpianto.MaterialeDerivazioni;
    // The lists are the authority on the counts.
    const std::size_t anelli = std::min(c.Anelli.size(), c.Derivazioni.size());
    ScriviTestata(c.DatiColAnello, static_cast<int>(anelli), numero, taratura);

    for (std::size_t a = 0; a < anelli; ++a) {
        const RecAnello& r = c.Anelli[a];
        // No line marks where one ring's branches end, so a reader needs this count to share out
        // the branches of the second loop. It is the size of the list, not the record's stored
        // count.
        Riga(Intero(static_cast<std::int64_t>(c.Derivazioni[a].size()), 2));
        Riga(CodiceAnello(r));
        Riga(r.TestoAnello);
        Riga(r.Diametro == 0 ? std::string("0") : tubi_.NomeTubo(materiale, r.Diametro));
        Riga(Reale(r.Potenza * fp, 0) + " " + Reale(r.Portata, 0) + " " + Reale(r.Lunghezza, 1) +
             " " + r.Taratura);
    }
    for (std::size_t a = 0; a < anelli; ++a) {
        // The ring is needed again because its temperature drop is written on the branches that
        // are neither 'E' nor 'P'.
        const RecAnello& r = c.Anelli[a];
        for (const DerivazioneAnello& d : c.Derivazioni[a]) {
            Riga(StrPulisci(d.Etichetta, kPulisciTuttiSpazi));
            Riga(d.Descrizione);
            const char tipo = d.CodiceCorpo.empty() ? ' ' : d.CodiceCorpo[0];
            std::string v = Reale(d.TemperaturaAmbiente, 1);
            v += " " + Reale(d.Potenza * fp, 0);
            v += " " + CodiceNormalizzato(d.CodiceCorpo);
            v += " " + Intero(d.Valvola, 1);
            v += " " + Reale(d.PotenzaNominale * fp, 0);
            if (tipo == 'E')
                v += " " + Intero(d.Elementi, 2);
            else if (tipo == 'P')
                v += " " + Reale(Sovradimensionamento(d.QnCorpo, d.PotenzaNominale), 0);
            else
                v += " " + Reale(r.SaltoTermicoEffettivo, 1);
            v += " " + Intero(d.LunghezzaCorpo, 4);
            v += " " + Reale(d.TemperaturaIngresso, 2);
            Riga(v);
            Riga(Designazione(d.CodiceCorpo, d.Elementi));
        }
    }
    Materiali(tipoValvola);
}

// Each line is converted and closed with CR LF, and the whole text is handed over in one write.
// The lines stay in memory, so the same content can be saved again.
void FileCollettori::Salva(const std::string& percorso) const {
    std::string testo;
    for (const std::string& r : righe_) {
        testo += platform::Utf8To1252(r);
        testo += "\r\n";
    }
    platform::WriteFileAtomic(percorso, testo);
}
