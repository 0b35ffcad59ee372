/*
 * Keeps the general settings of "TALVO.CFG" in memory, converting between a fixed-offset byte
 * record and named fields. The constructor either builds the default record or goes through
 * Carica, which splits a four-byte header from the record, decodes it and replaces out-of-range
 * values. Bytes without a named field travel in Image: FromBytes keeps them and ToBytes lays the
 * fields over a copy, so the offsets in those two functions must stay in step. The free functions
 * at the end turn stored letters and diameters into list positions and back, and CorreggiValori
 * uses the same limits and diameter tables.
 */
#include "model/Configurazioni.h"

#include "model/Avvisi.h"
#include "model/DriveTvl.h"
#include "model/FileConfigurazione.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// Offsets in the record.
constexpr std::size_t kOffNote = 489;
constexpr std::size_t kOffPresentazione = 792;
// One length byte plus 100 characters. From 489, three such lines end exactly at 792, and two more
// from 792 end at 994, the next field; a longer line or an extra one would overwrite its
// neighbour.
constexpr std::size_t kLungRiga = 101; // string[100]
constexpr std::size_t kOffStampa2D = 1184;
// The 2D print block takes 152 bytes, 1184 to 1335. The four one-byte flags here end at 1339, and
// the doubles start at 1344, a multiple of eight.
constexpr std::size_t kOffLeqAttivo = 1336;
constexpr std::size_t kOffLeqRisalite = 1344;
constexpr std::size_t kOffPianta = OpzioniPianta::Offset;

char Lettera(const platform::Bytes& b, std::size_t off) {
    return static_cast<char>(b.U8(off));
}
void ImpostaLettera(platform::Bytes& b, std::size_t off, char c) {
    b.SetU8(off, static_cast<std::uint8_t>(c));
}

// Built-in 2D print options that new jobs copy.
void DefaultStampa2D(platform::Bytes& b) {
    // Offsets count from the start of the 2D block, not of the record: byte 16 here is record byte
    // 1184 + 16 = 1200. Bytes not set in this function keep what they held.
    b.SetU16(0, 2);
    b.SetI32(4, 0x808080);
    b.SetI32(8, 0xFFFF00);
    b.SetI32(12, 0);
    // Legend switches come in threes (legend, reference number, frame), each followed by the
    // legend's text colour: emitters, pipes, manifolds, nodes, pipe runs, generators, rooms.
    for (std::size_t off : {16, 48, 56, 68, 76, 84, 96}) {
        // For off = 16 the switches are bytes 16 to 18 and the colour bytes 20 to 23; byte 19 is
        // left alone. The groups are unevenly spaced because other values lie between them, such
        // as those at 24 to 45.
        b.SetU8(off, 1);
        b.SetU8(off + 1, 1);
        b.SetU8(off + 2, 1);
        b.SetI32(off + 4, 0);
    }
    b.SetU16(24, 10);
    b.SetF64(32, 0.5);
    b.SetU16(40, 1);
    b.SetU16(42, 8);
    b.SetU16(44, 3);
    b.SetI32(64, 0x00FFFF);
    b.SetI32(92, 0x0000FF);
    b.SetF64(104, 5.0);
    b.SetF64(112, 5.0);
    b.SetU8(120, 2);
    b.SetU8(121, 1);
    b.SetU8(122, 1);
    b.SetU8(123, 1);
    b.SetI32(124, 0xF0FBFF);
    b.SetI32(128, 0xC0C0C0);
    b.SetU8(132, 0);
    b.SetF64(136, 1.0);
    b.SetU8(144, 1);
    b.SetU8(145, 1);
}

// Named fields are set in the struct and reach the image only through ToBytes, while values
// without a field are written straight into Image. An offset that ToBytes also writes must be set
// through its field, or the old field value would replace it on saving. Image must already have
// its full size.
void DefaultRecord(DatiConfigurazioni& d) {
    platform::Bytes& im = d.Image;
    d.TipoImpianto = 0;
    im.SetShortString(1, 2, "NO");
    d.RaccordiRame = 0;
    im.SetU8(5, 0);
    d.Comune.clear();
    d.Provincia.clear();
    d.TipoEdificio.clear();
    d.Committente.clear();
    d.Via.clear();
    d.Localita.clear();
    d.LavoriDi.clear();
    d.Categoria.clear();
    // A neutral placeholder: the designer's name belongs to the user.
    d.Progettista = "PROGETTISTA";
    d.SistemaUnita = 1;
    d.TMandata = 75;
    d.SaltoTermico = 15;
    d.IndiceTubi = 0.0;
    d.VersoAlimentazione = 'A';
    d.MaterialeDerivazioni = 'R';
    // Must be a diameter listed for the material set just above: copper, 'R', offers 8, 10 and 12.
    // Changing one default may require changing the other.
    d.DiametroMinimo = 8;
    d.TipoCollettore = 'H';
    im.SetU8(384, 0);
    d.PrezzoManodopera = 25.0;
    d.ManodoperaDistinta = 1;
    d.MaggiorazioneDistinta = 10.0;
    d.CostoTotaleGenerale = 0;
    for (auto& riga : d.Note) riga.clear();
    for (auto& riga : d.Presentazione) riga.clear();
    d.RaccordiPolietilene = 24;
    d.DistintaPersonale = 1;
    d.DoveSchemaImpianto = 0;
    // Clears bytes 997 to 1094; the double at 1096 is set separately.
    im.SetRaw(997, std::vector<std::uint8_t>(98, 0));
    // Defaults of new manifold headers, manifolds and branches.
    im.SetF64(1096, 0.0);
    ImpostaLettera(im, 1104, 'R');
    ImpostaLettera(im, 1105, 'G');
    im.SetU8(1106, 1);
    d.Bilanciamento = 1;
    d.MaterialeTronco = 'R';
    d.LeqTronco = 7.0;
    d.AltreLeqTronco = 0.0;
    im.SetF64(1128, 1000.0);
    im.SetF64(1136, 2000.0);
    d.CodiceCorpo = "E001";
    im.SetF64(1152, 2.0);
    im.SetF64(1160, 10.0);
    im.SetU8(1168, 1);
    im.SetU8(1169, 7);
    im.SetF64(1176, 20.0);
    DefaultStampa2D(d.OpzioniStampa2D);
    // The two arrays pair up by position: the third flag is off although its value below is still
    // 1.0.
    d.RicalcoloLeqAttivo = {1, 1, 0, 1};
    d.RicalcoloLeqRisalite = {2.5, 1.0, 1.0, 1.0};
    d.OpzioniPianta.Default();
}

} // namespace

DatiConfigurazioni DatiConfigurazioni::FromBytes(const platform::Bytes& b) {
    // Every read below uses a fixed offset, so a record of another size is refused before any
    // field is decoded.
    if (b.size() != Size)
        throw std::invalid_argument("DatiConfigurazioni: immagine di dimensione errata");
    DatiConfigurazioni d;
    // The whole record is kept, so that ToBytes can give back the bytes that no field covers.
    d.Image = b;
    d.TipoImpianto = b.U8(0);
    d.RaccordiRame = b.U8(4);
    // A string of maximum length 25 takes 26 bytes with its length byte: 14 + 26 = 40, where the
    // next one starts. Changing a maximum therefore shifts into the following field.
    d.Comune = b.ShortString(14, 25);
    d.Provincia = b.ShortString(40, 25);
    d.TipoEdificio = b.ShortString(66, 50);
    d.Committente = b.ShortString(117, 50);
    d.Via = b.ShortString(168, 50);
    d.Localita = b.ShortString(219, 50);
    d.LavoriDi = b.ShortString(270, 50);
    d.Categoria = b.ShortString(321, 8);
    d.Progettista = b.ShortString(330, 25);
    d.SistemaUnita = b.U8(356);
    d.TMandata = b.U8(360);
    d.SaltoTermico = b.U8(361);
    d.IndiceTubi = b.F64(368);
    d.VersoAlimentazione = Lettera(b, 376);
    d.MaterialeDerivazioni = Lettera(b, 377);
    d.DiametroMinimo = b.U8(378);
    d.TipoCollettore = Lettera(b, 379);
    d.PrezzoManodopera = b.F64(464);
    d.ManodoperaDistinta = b.U8(472);
    d.MaggiorazioneDistinta = b.F64(480);
    d.CostoTotaleGenerale = b.U8(488);
    for (std::size_t i = 0; i < d.Note.size(); ++i)
        d.Note[i] = b.ShortString(kOffNote + kLungRiga * i, 100);
    for (std::size_t i = 0; i < d.Presentazione.size(); ++i)
        d.Presentazione[i] = b.ShortString(kOffPresentazione + kLungRiga * i, 100);
    d.RaccordiPolietilene = b.U8(994);
    d.DistintaPersonale = b.U8(995);
    d.DoveSchemaImpianto = b.U8(996);
    d.Bilanciamento = b.U8(1107);
    d.MaterialeTronco = Lettera(b, 1108);
    d.LeqTronco = b.F64(1112);
    d.AltreLeqTronco = b.F64(1120);
    d.CodiceCorpo = b.ShortString(1144, 4);
    d.OpzioniStampa2D = platform::Bytes(b.Raw(kOffStampa2D, 152));
    for (std::size_t i = 0; i < 4; ++i) {
        d.RicalcoloLeqAttivo[i] = b.U8(kOffLeqAttivo + i);
        d.RicalcoloLeqRisalite[i] = b.F64(kOffLeqRisalite + 8 * i);
    }
    d.OpzioniPianta =
        OpzioniPianta::FromBytes(platform::Bytes(b.Raw(kOffPianta, OpzioniPianta::Size)));
    return d;
}

platform::Bytes DatiConfigurazioni::ToBytes() const {
    // Works on a copy, so Image itself does not take up the changed fields. Where a field covers a
    // byte, the field wins over whatever Image holds there.
    platform::Bytes b = Image;
    b.SetU8(0, TipoImpianto);
    b.SetU8(4, RaccordiRame);
    b.SetShortString(14, 25, Comune);
    b.SetShortString(40, 25, Provincia);
    b.SetShortString(66, 50, TipoEdificio);
    b.SetShortString(117, 50, Committente);
    b.SetShortString(168, 50, Via);
    b.SetShortString(219, 50, Localita);
    b.SetShortString(270, 50, LavoriDi);
    b.SetShortString(321, 8, Categoria);
    b.SetShortString(330, 25, Progettista);
    b.SetU8(356, SistemaUnita);
    b.SetU8(360, TMandata);
    b.SetU8(361, SaltoTermico);
    b.SetF64(368, IndiceTubi);
    ImpostaLettera(b, 376, VersoAlimentazione);
    ImpostaLettera(b, 377, MaterialeDerivazioni);
    b.SetU8(378, DiametroMinimo);
    ImpostaLettera(b, 379, TipoCollettore);
    b.SetF64(464, PrezzoManodopera);
    b.SetU8(472, ManodoperaDistinta);
    b.SetF64(480, MaggiorazioneDistinta);
    b.SetU8(488, CostoTotaleGenerale);
    for (std::size_t i = 0; i < Note.size(); ++i)
        b.SetShortString(kOffNote + kLungRiga * i, 100, Note[i]);
    for (std::size_t i = 0; i < Presentazione.size(); ++i)
        b.SetShortString(kOffPresentazione + kLungRiga * i, 100, Presentazione[i]);
    b.SetU8(994, RaccordiPolietilene);
    b.SetU8(995, DistintaPersonale);
    b.SetU8(996, DoveSchemaImpianto);
    b.SetU8(1107, Bilanciamento);
    ImpostaLettera(b, 1108, MaterialeTronco);
    b.SetF64(1112, LeqTronco);
    b.SetF64(1120, AltreLeqTronco);
    b.SetShortString(1144, 4, CodiceCorpo);
    b.SetRaw(kOffStampa2D, OpzioniStampa2D.vector());
    for (std::size_t i = 0; i < 4; ++i) {
        b.SetU8(kOffLeqAttivo + i, RicalcoloLeqAttivo[i]);
        b.SetF64(kOffLeqRisalite + 8 * i, RicalcoloLeqRisalite[i]);
    }
    b.SetRaw(kOffPianta, OpzioniPianta.ToBytes().vector());
    return b;
}

// Dereferences the global DriveTvl, which must therefore be set before an object is built this
// way.
TCONFIGURAZIONI::TCONFIGURAZIONI() : TCONFIGURAZIONI(*DriveTvl) {}

// The path is a plain concatenation, so DIR_ARCHIVI has to end with its separator. It is set
// before the body runs because both branches need it.
TCONFIGURAZIONI::TCONFIGURAZIONI(const TDriveTvl& drive)
    : percorso_(drive.DIR_ARCHIVI + "TALVO.CFG") {
    if (drive.Default) {
        // The record must be filled before the write, since Salva serialises whatever Dati holds
        // at that moment.
        Default();
        ScriviConfigurazioneAllAvvio(percorso_, [this] { Salva(); });
    } else {
        Carica();
    }
}

void TCONFIGURAZIONI::Carica() {
    LetturaConfigurazione lettura = LeggiFileConfigurazione(percorso_, DimensioneFile);
    if (lettura.Dati) {
        const std::vector<std::uint8_t>& file = *lettura.Dati;
        // The first four bytes go to TestataCFG, which Salva writes back unchanged; the rest must
        // be exactly one record, or FromBytes throws.
        TestataCFG =
            platform::Bytes(std::vector<std::uint8_t>(file.begin(), file.begin() + 4)).U32(0);
        Dati = DatiConfigurazioni::FromBytes(
            platform::Bytes(std::vector<std::uint8_t>(file.begin() + 4, file.end())));
        // Replacements are made in memory only; this path does not write the file, so the new
        // values reach it with the next Salva.
        const std::vector<std::string> corretti = CorreggiValori(Dati);
        if (!corretti.empty()) {
            std::string elenco;
            // Joins the names with a comma between them and none in front, for example "tipo di
            // impianto, salto termico".
            for (const std::string& c : corretti) elenco += (elenco.empty() ? "" : ", ") + c;
            Avvisa("Il file \"" + platform::NativePath(percorso_) +
                   "\" contiene valori fuori dai limiti (" + elenco +
                   "): sono stati sostituiti dai valori predefiniti.");
        }
        return;
    }
    // Reached when the read gave no data. Defaults come first, so that a rewrite stores them; when
    // Riscrivi is off only the message is given and this method leaves the file as it is.
    Default();
    if (lettura.Riscrivi)
        ScriviConfigurazioneAllAvvio(
            percorso_, [this] { Salva(); }, lettura.Avviso);
    else
        Avvisa(lettura.Avviso);
}

// Checks the fields one by one, overwrites each invalid one in d and returns the names of those
// replaced, in checking order. An empty result means nothing changed.
std::vector<std::string> TCONFIGURAZIONI::CorreggiValori(DatiConfigurazioni& d) {
    DatiConfigurazioni predefiniti;
    DefaultRecord(predefiniti);
    std::vector<std::string> corretti;
    const auto correggi = [&](bool valido, const char* nome, auto& campo, const auto& valore) {
        if (valido) return;
        campo = valore;
        corretti.emplace_back(nome);
    };
    correggi(d.TipoImpianto <= 1, "tipo di impianto", d.TipoImpianto, predefiniti.TipoImpianto);
    correggi(TMandataValida(d.TMandata), "temperatura di mandata", d.TMandata,
             predefiniti.TMandata);
    correggi(SaltoTermicoValido(d.SaltoTermico), "salto termico", d.SaltoTermico,
             predefiniti.SaltoTermico);
    // NaN and infinities count as invalid, as do values outside the limits.
    correggi(std::isfinite(d.IndiceTubi) && IndiceTubiValido(d.IndiceTubi),
             "indice di scelta dei tubi", d.IndiceTubi, predefiniti.IndiceTubi);
    const std::string materiali = "RPM";
    const bool materialeValido =
        d.MaterialeDerivazioni != 0 && materiali.find(d.MaterialeDerivazioni) != std::string::npos;
    correggi(materialeValido, "materiale delle derivazioni", d.MaterialeDerivazioni,
             predefiniti.MaterialeDerivazioni);
    // The material has to be corrected before this lookup, because the permitted diameters depend
    // on it.
    const std::vector<std::uint8_t>& diametri =
        DiametriMateriale(IndiceMaterialeDerivazioni(d.MaterialeDerivazioni));
    const bool diametroValido =
        std::find(diametri.begin(), diametri.end(), d.DiametroMinimo) != diametri.end();
    // The replacement is the first diameter of the material, not the general default of 8, which
    // multilayer pipe lacks. With 'M' and 8 stored the result is 10; with 'P' and 12 it is 8.
    correggi(diametroValido, "diametro minimo", d.DiametroMinimo,
             diametroValido ? d.DiametroMinimo : diametri.front());
    correggi(d.TipoCollettore >= 'A' && d.TipoCollettore < 'A' + NumeroTipiCollettore,
             "tipo di collettore", d.TipoCollettore, predefiniti.TipoCollettore);
    const std::string versi = "ABO";
    correggi(d.VersoAlimentazione != 0 && versi.find(d.VersoAlimentazione) != std::string::npos,
             "verso di alimentazione", d.VersoAlimentazione, predefiniti.VersoAlimentazione);
    return corretti;
}

void TCONFIGURAZIONI::Salva() {
    // Mirrors the split in Carica: header first, then the record, joined into one buffer and
    // handed over in a single write.
    platform::Bytes file(4);
    file.SetU32(0, TestataCFG);
    const platform::Bytes record = Dati.ToBytes();
    std::vector<std::uint8_t> bytes = file.vector();
    bytes.insert(bytes.end(), record.vector().begin(), record.vector().end());
    platform::WriteFileAtomic(percorso_, bytes);
}

// Changes memory only; a caller that wants the file updated must call Salva afterwards. TestataCFG
// and image bytes without a default keep their values.
void TCONFIGURAZIONI::Default() {
    DefaultRecord(Dati);
}

// The value is rounded before the comparison, so one that lies 0.4 beyond a whole-number limit is
// still accepted.
bool TMandataValida(double valore) {
    const std::int64_t v = platform::Round(valore);
    return v >= TMandataMin && v <= TMandataMax;
}

bool SaltoTermicoValido(double valore) {
    const std::int64_t v = platform::Round(valore);
    return v >= SaltoTermicoMin && v <= SaltoTermicoMax;
}

// Compared without rounding, limits included. NaN gives false because each comparison with it
// fails.
bool IndiceTubiValido(double valore) {
    return valore >= IndiceTubiMin && valore <= IndiceTubiMax;
}

const std::vector<std::string>& VociTipoImpianto() {
    static const std::vector<std::string> voci{"talvo", "monotubo"};
    return voci;
}

// The order must match the positions 0, 1 and 2 returned by IndiceMaterialeDerivazioni and the
// rows chosen in DiametriMateriale.
const std::vector<std::string>& VociMaterialeDerivazioni() {
    static const std::vector<std::string> voci{"RAME", "POLIETILENE", "MULTISTRATO"};
    return voci;
}

// Any letter other than 'M' or 'P' counts as copper, position 0.
int IndiceMaterialeDerivazioni(char materiale) {
    if (materiale == 'M') return 2;
    if (materiale == 'P') return 1;
    return 0;
}

char MaterialeDerivazioniDaIndice(int indice) {
    if (indice == 1) return 'P';
    if (indice == 2) return 'M';
    return 'R';
}

// The tables are static, so the returned reference stays valid after the call. None may be empty:
// callers take front() or size() - 1 without checking.
const std::vector<std::uint8_t>& DiametriMateriale(int indiceMateriale) {
    static const std::vector<std::uint8_t> rame{8, 10, 12};
    static const std::vector<std::uint8_t> polietilene{8, 10};
    static const std::vector<std::uint8_t> multistrato{10, 12};
    if (indiceMateriale == 1) return polietilene;
    if (indiceMateriale == 2) return multistrato;
    return rame;
}

int IndiceDiametro(int indiceMateriale, std::uint8_t diametro) {
    int indice;
    if (indiceMateriale == 2) {
        // Multilayer pipe has no 8, so 10 moves to position 0 and any other diameter gives 1.
        indice = diametro == 10 ? 0 : 1;
    } else {
        indice = diametro == 10 ? 1 : diametro == 12 ? 2 : 0;
    }
    const int ultimo = static_cast<int>(DiametriMateriale(indiceMateriale).size()) - 1;
    // Needed for polyethylene, whose list stops at 10: a diameter of 12 gives 2 above and is
    // brought down to 1.
    return std::min(indice, ultimo);
}

std::uint8_t DiametroDaIndice(int indiceMateriale, int indice) {
    const auto& diametri = DiametriMateriale(indiceMateriale);
    const int ultimo = static_cast<int>(diametri.size()) - 1;
    // A negative position gives the smallest diameter and one past the end the largest, so
    // position 2 for polyethylene yields 10.
    return diametri[static_cast<std::size_t>(std::clamp(indice, 0, ultimo))];
}

const std::vector<std::string>& VociVersoAlimentazione() {
    static const std::vector<std::string> voci{"dall'ALTO", "dal BASSO", "ORIZZONTALE"};
    return voci;
}

// Letters other than 'A' and 'B' fall to position 2, the horizontal entry; the reverse function
// likewise gives 'O' for any position but 0 and 1.
int IndiceVersoAlimentazione(char verso) {
    if (verso == 'A') return 0;
    if (verso == 'B') return 1;
    return 2;
}

char VersoAlimentazioneDaIndice(int indice) {
    if (indice == 0) return 'A';
    if (indice == 1) return 'B';
    return 'O';
}

int IndiceTipoCollettore(char tipo) {
    // Going through unsigned char keeps bytes above 127 positive, so they clamp to the last type
    // rather than the first. 'H' gives 72 - 65 = 7 before clamping, and a zero byte gives -65,
    // hence 0.
    return std::clamp(static_cast<int>(static_cast<unsigned char>(tipo)) - 'A', 0,
                      NumeroTipiCollettore - 1);
}

char TipoCollettoreDaIndice(int indice) {
    // Clamping first means the result is always a letter that CorreggiValori accepts.
    return static_cast<char>('A' + std::clamp(indice, 0, NumeroTipiCollettore - 1));
}
