/*
 * Collects the export of a plant's manifolds as lines in memory and writes them to disk in one
 * step at the end. ScriviFileExp walks the components of the schematic, loads each manifold record
 * into the global Collettore or ColAnello and calls the matching block writer, which reads that
 * global. Each block starts with Testata, which also sets senzaRisultati_ for the manifold. R and
 * SiglaCalcolata depend on that flag, so the head has to be written before the branch lines.
 * Number formats come from the static helpers of FileCollettori.
 */
#include "reports/EsportaCollettori.h"

#include "calc/CalcolaRete.h"
#include "calc/CalcoloCollettore.h"
#include "calc/CollettoreTubiCalcolo.h"
#include "model/AltroMat.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/CollettoreTubi.h"
#include "model/CorpoCS.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/SchemaBase.h"
#include "model/Stringhe.h"
#include "model/Vocabolario.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "reports/FileCollettori.h"

#include <stdexcept>

namespace {

constexpr char kTab = '\t';

// A text field: a TAB, CR or LF would break the fields or the lines.
std::string Campo(std::string s) {
    // Characters are replaced one for one, so a CR LF pair inside a text becomes two blanks.
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return s;
}

// A factor of 0 means that none has been set; multiplying by it would write every power as 0.
double Fattore(double f) {
    return f == 0.0 ? 1.0 : f;
}

} // namespace

// Only a reference is kept, so the pipe tables must outlive the exporter.
EsportaCollettori::EsportaCollettori(const CollettoreTubi& tubi) : tubi_(tubi) {}

// The parts are joined without a separator, so DIR_LAVORI has to end with one. DriveTvl and
// Edificio are dereferenced untested.
std::string EsportaCollettori::Percorso() {
    return DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".exp";
}

void EsportaCollettori::EsportaDatiCollettori() {
    // The steps below dereference these globals without testing them, so a missing one must stop
    // the export here, before any file is written.
    if (!Calcolo2 || !Collettore || !ColAnello || !Impianto || !Edificio || !DriveTvl)
        throw std::logic_error("EsportaCollettori: nessun lavoro aperto");
    // A named local, because the exporter on the next line holds a reference to it for the whole
    // run.
    const CollettoreTubiCalcolo tubi(*Calcolo2);
    EsportaCollettori(tubi).ScriviFileExp(Percorso());
}

// The last line gets its CR LF too; without lines the text is empty.
std::string EsportaCollettori::Testo() const {
    std::string testo;
    for (const std::string& r : righe_) testo += r + "\r\n";
    return testo;
}

void EsportaCollettori::ScriviFileExp(const std::string& percorso) {
    // A second run on the same object starts afresh instead of appending to the lines of the
    // first.
    righe_.clear();
    {
        // These two guards put the window's manifold and ring back at the end of the inner block,
        // also when a read throws. The block closes before the file is written, so a failed write
        // finds the window's data already restored.
        const CollettoreFinestraSalvato<TC_Collettore> collettore(*Collettore);
        const CollettoreFinestraSalvato<TC_ColAnello> anello(*ColAnello);
        TC_SCHEMA_BASE schema;
        // A negative position skips the load without an error. A load that returns anything but 0
        // ends the export before the existing file is touched.
        const std::int32_t posizione = Impianto->DatiImpianto.PosizioneSCI;
        if (posizione >= 0 && schema.Carica(3, 0, posizione, Impianto->FileSCI()) != 0)
            throw platform::IoError(Impianto->FileSCI(), "lettura",
                                    "il file degli schemi non esiste");
        const bool anelli = Edificio->DatiEdificio.TipoImpianto != 0;
        for (const auto& nodo : schema.Nodi)
            for (const auto& c : nodo->Componenti) {
                // A negative record number marks a component without a manifold record, which has
                // nothing to export.
                if (c->RecordCollettore < 0) continue;
                const auto numero = static_cast<std::uint16_t>(c->Numero);
                if (anelli) {
                    // The record must be loaded first: the writer takes no record and reads
                    // whatever the global holds. The component's PortataPreregolazione travels
                    // along as the balancing presetting.
                    ColAnello->CaricaCollettore(c->RecordCollettore);
                    ScriviColAnelloExp(numero, c->TipoValvola, c->PortataPreregolazione);
                } else {
                    Collettore->Leggi(c->RecordCollettore);
                    ScriviCollettoreExp(numero, c->TipoValvola, c->PortataPreregolazione);
                }
            }
    }
    platform::WriteFileAtomic(percorso, platform::Utf8To1252(Testo()));
}

std::string EsportaCollettori::Sigla(const std::string& codice, std::uint8_t elementi) {
    std::string c = codice;
    // Only codes the archive holds are read: an unknown code gives no designation.
    const std::string sigla = CorpoCS && !c.empty() && CorpoCS->Esiste(c) ? CorpoCS->Sigla(c) : "";
    // For a sectional radiator the element count takes the place of the start of the archive's
    // designation, of which only the text from position 3 is used. The test looks at the first
    // letter in either case.
    if (!codice.empty() && (codice[0] == 'E' || codice[0] == 'e'))
        return FormattaNumero("##", elementi) + StrDaPosizione(sigla, 3);
    return sigla;
}

// The TAB is added by the callers outside this call, so a suppressed result leaves an empty field
// and the later fields keep their places.
std::string EsportaCollettori::R(std::string risultato) const {
    return senzaRisultati_ ? std::string() : risultato;
}

// Other emitters keep their designation even after a stopped calculation, since it comes from the
// archive alone.
std::string EsportaCollettori::SiglaCalcolata(const std::string& codice, std::uint8_t elementi) {
    // A sectional radiator's designation begins with its element count, a result.
    if (senzaRisultati_ && !codice.empty() && (codice[0] == 'E' || codice[0] == 'e')) return {};
    return Sigla(codice, elementi);
}

// Writes 17 lines in a fixed order. They carry no labels, so a reader knows them by position, and
// a value that is missing must still take its line.
void EsportaCollettori::Testata(std::uint16_t numero, double taratura, int n, bool anello) {
    // The casts give both branches the common base type; the conditional then yields a reference
    // to the global's own record, without a copy.
    const TestataCollettore& t =
        anello ? static_cast<const TestataCollettore&>(ColAnello->DatiColAnello)
               : static_cast<const TestataCollettore&>(Collettore->DatiCollettore);
    const int sistema = Edificio->DatiEdificio.SistemaUnita;
    Riga("$ " + FormattaNumero("@##", ImpiantoCorrente));
    Riga(FormattaNumero("@##", t.NumeroNodo));
    // A calculation that stopped left results of other data: their fields stay empty; the
    // balancing presetting is the network's.
    senzaRisultati_ = CalcoloFermatoPrimaDeiRisultati(t.CodiceErrore);
    // The balancing presetting needs both results: the manifold's own calculation must have got
    // through and the network's must still be current.
    const bool rete = !senzaRisultati_ && !RisultatiReteSuperati(Impianto->DatiImpianto);
    std::string valvola = FileCollettori::Intero(t.ValvolaNodo, 3);
    // The zone presetting is a field only for these four valve kinds, so the balancing field
    // moves. Valve 61 in a balanced plant gives three fields; another valve gives two, with the
    // balancing in second place; without balancing it gives one.
    if (t.ValvolaNodo == 61 || t.ValvolaNodo == 71 || t.ValvolaNodo == 81 || t.ValvolaNodo == 91)
        valvola += kTab + R(Campo(t.TaraturaZona));
    if (Impianto->DatiImpianto.Bilanciamento != 0)
        valvola += kTab + (!rete             ? std::string()
                           : taratura == 4.0 ? std::string("A")
                                             : FormattaNumero("##.##", taratura));
    Riga(valvola);
    Riga(FileCollettori::Reale(t.LeqNodo, 1));
    Riga(NomeMateriale(static_cast<unsigned char>(t.MaterialeNodo)));
    Riga(R(FileCollettori::Reale(t.DiametroNodo, 1)));
    Riga(R(FileCollettori::Pressione(t.PerditaNodo, sistema)));
    // A zero character becomes a blank, as otherwise a NUL byte would end up in the text file.
    Riga(std::string(1, t.TipoCollettore ? t.TipoCollettore : ' '));
    Riga(std::string(1, t.VersoAlimentazione ? t.VersoAlimentazione : ' '));
    Riga(FormattaNumero("@##", numero));
    // With a full code of 4 characters and the blank, 50 characters remain for the description.
    Riga(Campo(StrSinistra(StrSinistra(t.Codice, 4) + " " + t.Descrizione, 55)));
    Riga(DescrizioneTipoCollettore(static_cast<unsigned char>(t.TipoCollettore), anello));
    Riga(DescrizioneVersoCollettore(static_cast<unsigned char>(t.TipoCollettore),
                                    static_cast<unsigned char>(t.VersoAlimentazione)));
    Riga(FileCollettori::Pressione(t.Dpi, sistema));
    Riga(R(FileCollettori::Reale(t.Portata, 0)));
    Riga(R(FileCollettori::Reale(t.Potenza * Fattore(FattorePotenza), 0)));
    Riga(FileCollettori::Intero(n, 2));
}

// Writes two lines for each branch after the head, whose last line gives the number of branches.
// Three branches make 17 + 3 * 2 = 23 lines.
void EsportaCollettori::ScriviCollettoreExp(std::uint16_t numero, std::uint8_t /*tipoValvola*/,
                                            double taratura) {
    const TC_Collettore& c = *Collettore;
    const double fp = Fattore(FattorePotenza);
    const char materiale = Impianto->DatiImpianto.MaterialeDerivazioni;
    Testata(numero, taratura, static_cast<int>(c.Derivazioni.size()), false);
    for (const DerivazioneCollettore& d : c.Derivazioni) {
        // A branch without an emitter code gets a blank kind and so takes the last case below,
        // with the temperature drop. Each of the three cases adds exactly two fields, "-" filling
        // the unused one, which keeps the line at 13 fields whatever the emitter.
        const char tipo = d.CodiceCorpo.empty() ? ' ' : d.CodiceCorpo[0];
        std::string v = Campo(StrPulisci(d.Etichetta, kPulisciTuttiSpazi));
        v += kTab + Campo(d.Descrizione);
        v += kTab + FileCollettori::Reale(d.TemperaturaAmbiente, 1);
        v += kTab + FileCollettori::Reale(d.Potenza * fp, 0);
        v += kTab + FileCollettori::Reale(d.Lunghezza, 1);
        v += kTab + Campo(d.CodiceCorpo);
        v += kTab + FileCollettori::Intero(d.Valvola, 1);
        v += kTab + R(FileCollettori::Reale(d.Portata, 0));
        v += kTab + R(FileCollettori::Intero(d.Diametro, 2));
        v += kTab + R(FileCollettori::Reale(d.PotenzaNominale * fp, 0));
        // The emitter's nominal output as the last calculation stored it: per element for a
        // sectional radiator.
        if (tipo == 'E' || tipo == 'e')
            v += kTab + R(FileCollettori::Intero(d.Elementi, 2)) + kTab +
                 R(FileCollettori::Reale(d.QnCorpo * fp, 0));
        else if (tipo == 'P' || tipo == 'p')
            v += kTab +
                 R(FileCollettori::Reale(
                     FileCollettori::Sovradimensionamento(d.QnCorpo, d.PotenzaNominale), 0)) +
                 kTab + "-";
        else
            v += kTab + R(FileCollettori::Reale(d.SaltoTermicoEffettivo, 1)) + kTab + "-";
        // Length and presetting share this last field, parted by a blank, and disappear together
        // when the results are missing.
        v += kTab + R(FileCollettori::Intero(d.LunghezzaCorpo, 4) + " " + Campo(d.Taratura));
        Riga(v);
        // Diameter 0 means no pipe was chosen; it is written as "0" without asking the pipe table
        // for a name.
        Riga(R(d.Diametro == 0 ? std::string("0") : tubi_.NomeTubo(materiale, d.Diametro)) + kTab +
             Campo(SiglaCalcolata(d.CodiceCorpo, d.Elementi)));
    }
}

// Each ring gives one line of 8 fields, followed at once by one line for each of its branches. Two
// rings with 3 and 2 branches make 17 + 1 + 3 + 1 + 2 = 24 lines.
void EsportaCollettori::ScriviColAnelloExp(std::uint16_t numero, std::uint8_t /*tipoValvola*/,
                                           double taratura) {
    const TC_ColAnello& c = *ColAnello;
    const double fp = Fattore(FattorePotenza);
    const char materiale = Impianto->DatiImpianto.MaterialeDerivazioni;
    Testata(numero, taratura, static_cast<int>(c.Anelli.size()), true);
    for (std::size_t i = 0; i < c.Anelli.size(); ++i) {
        const RecAnello& a = c.Anelli[i];
        std::string v = FileCollettori::Intero(a.NumeroDerivazioni, 2);
        v += kTab + Campo(FileCollettori::CodiceAnello(a));
        v += kTab + Campo(a.TestoAnello);
        v += kTab + R(a.Diametro == 0 ? std::string("0") : tubi_.NomeTubo(materiale, a.Diametro));
        v += kTab + R(FileCollettori::Reale(a.Potenza * fp, 0));
        v += kTab + R(FileCollettori::Reale(a.Portata, 0));
        v += kTab + FileCollettori::Reale(a.Lunghezza, 1);
        v += kTab + R(Campo(a.Taratura));
        Riga(v);
        // Derivazioni runs parallel to Anelli: entry i holds the branches of ring i.
        for (const DerivazioneAnello& d : c.Derivazioni[i]) {
            const char tipo = d.CodiceCorpo.empty() ? ' ' : d.CodiceCorpo[0];
            std::string b = Campo(StrPulisci(d.Etichetta, kPulisciTuttiSpazi));
            b += kTab + Campo(d.Descrizione);
            b += kTab + FileCollettori::Reale(d.TemperaturaAmbiente, 1);
            b += kTab + FileCollettori::Reale(d.Potenza * fp, 0);
            b += kTab + Campo(d.CodiceCorpo);
            b += kTab + FileCollettori::Intero(d.Valvola, 1);
            b += kTab + R(FileCollettori::Reale(d.PotenzaNominale * fp, 0));
            // As in the two-pipe block, every case adds two fields, here for a line of 12. The
            // temperature drop is taken from the ring, not from the branch, as are flow and pipe,
            // which stand on the ring's line.
            if (tipo == 'E' || tipo == 'e')
                b += kTab + R(FileCollettori::Intero(d.Elementi, 2)) + kTab +
                     R(FileCollettori::Reale(d.QnCorpo * fp, 0));
            else if (tipo == 'P' || tipo == 'p')
                b += kTab +
                     R(FileCollettori::Reale(
                         FileCollettori::Sovradimensionamento(d.QnCorpo, d.PotenzaNominale), 0)) +
                     kTab + "-";
            else
                b += kTab + R(FileCollettori::Reale(a.SaltoTermicoEffettivo, 1)) + kTab + "-";
            b += kTab + R(FileCollettori::Intero(d.LunghezzaCorpo, 4));
            b += kTab + R(FileCollettori::Reale(d.TemperaturaIngresso, 2));
            // The designation closes the branch's own line here, while the two-pipe block puts it
            // on a second line beside the pipe name.
            b += kTab + Campo(SiglaCalcolata(d.CodiceCorpo, d.Elementi));
            Riga(b);
        }
    }
}
