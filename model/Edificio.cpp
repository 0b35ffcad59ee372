/*
 * Converts a heating job's fixed-size binary record to and from editable fields, and creates,
 * opens, checks and saves the job on disk. Each record class keeps the raw bytes it was read from
 * and writes its fields back over them, so bytes without a field survive a round trip. The job
 * object derives its paths from the project name, which must be assigned before a load or save.
 * Loading validates the main file, finishes interrupted operations, recounts the element files
 * into a temporary record, and only then replaces the open job and reports damage.
 */
#include "model/Edificio.h"

#include "model/Avvisi.h"
#include "model/CambioDisegni.h"
#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "model/DistinteImpianti.h"
#include "model/DriveTvl.h"
#include "model/FamigliaRecord.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/RandomFile.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;
using platform::Bytes;
using platform::IoError;

namespace {

// DatiEdificio offsets.
constexpr std::size_t kOffNote = 375;
// Offset 678 is 375 + 3 * 101, so the note area has room for exactly three lines; a fourth would
// run into the presentation lines.
constexpr std::size_t kOffPresentazione = 678;
// One length byte followed by 100 characters, hence a stride of 101 for a capacity of 100.
constexpr std::size_t kLungRiga = 101; // string[100]
constexpr std::size_t kOffStampa2D = 3576;
constexpr std::size_t kOffTavole = 3736;
// The four flag bytes end at 22140; the doubles start at 22144, a multiple of 8, and their 32
// bytes end at 22176, where DisegniPresenti is stored.
constexpr std::size_t kOffLeqAttivo = 22136;
constexpr std::size_t kOffLeqRisalite = 22144;

// Record sizes of the families whose free-list counts the job record keeps.
constexpr std::size_t kDimTronco = 424;
// The plant type decides which of the two collector families a job uses: this one for type 0, the
// ring collectors for every other type.
constexpr std::size_t kDimCollettore = 3352;
constexpr std::size_t kDimColAnello = 1672;
constexpr std::size_t kDimDerivazioneAnello = 160;

// A switch group is three consecutive bytes. In the print options the next field starts four bytes
// after the group, so the fourth byte is not read here and stays only in the record's Image.
DatiStampa2D::Interruttori LeggiInterruttori(const Bytes& b, std::size_t off) {
    return {b.U8(off), b.U8(off + 1), b.U8(off + 2)};
}

void ScriviInterruttori(Bytes& b, std::size_t off, const DatiStampa2D::Interruttori& v) {
    for (std::size_t i = 0; i < v.size(); ++i) b.SetU8(off + i, v[i]);
}

// Lines of one kind of fault: the first few, then how many more, so that a message about a
// damaged file stays short however large the damage.
class RigheLimitate {
public:
    static constexpr std::size_t Massimo = 5;
    // Holds a reference, so the vector must outlive this object. With eight lines added, the first
    // five go straight into the vector and the destructor appends "... e altre 3".
    explicit RigheLimitate(std::vector<std::string>& difetti) : difetti_(difetti) {}
    // A copy would carry the same count and add the closing line a second time.
    RigheLimitate(const RigheLimitate&) = delete;
    RigheLimitate& operator=(const RigheLimitate&) = delete;
    // The closing line is written when the scope ends, so the scope decides where it lands among
    // the other messages. Callers wrap each kind of fault in its own block for this reason.
    ~RigheLimitate() {
        if (contate_ > Massimo)
            difetti_.push_back("... e altre " + std::to_string(contate_ - Massimo));
    }
    void Aggiungi(std::string riga) {
        if (++contate_ <= Massimo) difetti_.push_back(std::move(riga));
    }

private:
    std::vector<std::string>& difetti_;
    std::size_t contate_ = 0;
};

// The text as its field will hold it: cut to the capacity in 1252 bytes.
std::string Tronca(const std::string& utf8, std::size_t capacita) {
    // The cut is made after conversion because field capacities count 1252 bytes, where each
    // character takes one byte: "è" is two bytes in UTF-8 but one here. Cutting the UTF-8 text
    // could split a character and would shorten accented text too much.
    std::string b = platform::Utf8To1252(utf8);
    if (b.size() > capacita) b.resize(capacita);
    return platform::Utf8From1252(b);
}

std::string Maiuscolo(std::string_view s) {
    return platform::UpperText1252(s);
}

// A job name is a plain file name inside DIR_LAVORI.
bool NomeFileValido(std::string_view nome) {
    // Separators and colons are refused because the name is simply appended to the directory; with
    // them the path could leave that directory. An empty name would turn every job file into a
    // bare extension.
    if (nome.empty() || nome == "." || nome == "..") return false;
    return nome.find_first_of("/\\:") == std::string_view::npos;
}

} // namespace

// DatiStampa2D

DatiStampa2D DatiStampa2D::FromBytes(const Bytes& b) {
    platform::CheckSize(b, Size, "DatiStampa2D");
    DatiStampa2D d;
    // The whole record is kept, not just the decoded fields, because some bytes, such as 104 to
    // 120, have no field and would otherwise be lost on the next save.
    d.Image = b;
    d.SpessoreContornoTerminale = b.U16(0);
    d.ColoreSfondoTerminale = b.I32(4);
    d.ColoreValvole = b.I32(8);
    d.ColoreTestoTerminale = b.I32(12);
    d.LegendaTerminale = LeggiInterruttori(b, 16);
    d.ColoreTestoLegTerminale = b.I32(20);
    d.SpessoreTubo = b.U16(24);
    d.DistanzaARTubo = b.F64(32);
    d.AndataRitornoTubo = b.U16(40);
    d.LungPienoTubo = b.U16(42);
    d.LungVuotoTubo = b.U16(44);
    d.LegendaTubo = LeggiInterruttori(b, 48);
    d.ColoreTestoLegTubo = b.I32(52);
    d.LegendaCollettore = LeggiInterruttori(b, 56);
    d.ColoreTestoLegCollettore = b.I32(60);
    d.ColoreSfondoCollettore = b.I32(64);
    d.LegendaNodo = LeggiInterruttori(b, 68);
    d.ColoreTestoLegNodo = b.I32(72);
    d.LegendaTronco = LeggiInterruttori(b, 76);
    d.ColoreTestoLegTronco = b.I32(80);
    d.LegendaCaldaia = LeggiInterruttori(b, 84);
    d.ColoreTestoLegCaldaia = b.I32(88);
    d.ColoreSfondoCaldaia = b.I32(92);
    d.LegendaAmbiente = LeggiInterruttori(b, 96);
    d.ColoreTestoLegAmbiente = b.I32(100);
    d.StampaTavolaxCT = b.U8(121);
    d.StampaTavola = b.U8(122);
    d.StampaLegendePerTavola = b.U8(123);
    d.ColoreSfondoLegenda = b.I32(124);
    d.ColoreSfondoPianta = b.I32(128);
    d.ForzaScala = b.F64(136);
    d.NodiCollegati = b.U8(144);
    d.CurveArrotondate = b.U8(145);
    return d;
}

Bytes DatiStampa2D::ToBytes() const {
    // Starts from the stored bytes and overlays the fields, so a field always wins over whatever
    // Image holds at its offset. Offsets and widths here must match FromBytes one for one; a new
    // field has to be added to both.
    Bytes b = Image;
    b.SetU16(0, SpessoreContornoTerminale);
    b.SetI32(4, ColoreSfondoTerminale);
    b.SetI32(8, ColoreValvole);
    b.SetI32(12, ColoreTestoTerminale);
    ScriviInterruttori(b, 16, LegendaTerminale);
    b.SetI32(20, ColoreTestoLegTerminale);
    b.SetU16(24, SpessoreTubo);
    b.SetF64(32, DistanzaARTubo);
    b.SetU16(40, AndataRitornoTubo);
    b.SetU16(42, LungPienoTubo);
    b.SetU16(44, LungVuotoTubo);
    ScriviInterruttori(b, 48, LegendaTubo);
    b.SetI32(52, ColoreTestoLegTubo);
    ScriviInterruttori(b, 56, LegendaCollettore);
    b.SetI32(60, ColoreTestoLegCollettore);
    b.SetI32(64, ColoreSfondoCollettore);
    ScriviInterruttori(b, 68, LegendaNodo);
    b.SetI32(72, ColoreTestoLegNodo);
    ScriviInterruttori(b, 76, LegendaTronco);
    b.SetI32(80, ColoreTestoLegTronco);
    ScriviInterruttori(b, 84, LegendaCaldaia);
    b.SetI32(88, ColoreTestoLegCaldaia);
    b.SetI32(92, ColoreSfondoCaldaia);
    ScriviInterruttori(b, 96, LegendaAmbiente);
    b.SetI32(100, ColoreTestoLegAmbiente);
    b.SetU8(121, StampaTavolaxCT);
    b.SetU8(122, StampaTavola);
    b.SetU8(123, StampaLegendePerTavola);
    b.SetI32(124, ColoreSfondoLegenda);
    b.SetI32(128, ColoreSfondoPianta);
    b.SetF64(136, ForzaScala);
    b.SetU8(144, NodiCollegati);
    b.SetU8(145, CurveArrotondate);
    return b;
}

// TavolaCAD

void TavolaCAD::Inizializza(std::size_t n) {
    char nome[16];
    // Tables are numbered from 1 but named from 00: n = 1 gives "TAVOLA 00" and n = 100 gives
    // "TAVOLA 99". The modulo keeps the number at two digits, so 101 would be "TAVOLA 00" again.
    std::snprintf(nome, sizeof nome, "TAVOLA %02u", static_cast<unsigned>((n - 1) % 100));
    Nome = nome;
    // Image is not touched by this reset, so bytes of the table record that have no field keep
    // their earlier content.
    PrimoBlocco = -1;
    UltimoBlocco = -1;
    Scala = 1.0;
    OrigineX = 0.0;
    OrigineY = 0.0;
    FileDXF = NessunDXF;
    Rotazione = 0.0;
}

TavolaCAD TavolaCAD::FromBytes(const Bytes& b) {
    platform::CheckSize(b, Size, "TavolaCAD");
    TavolaCAD t;
    // Kept for the same reason as in the other records: the gaps between fields, such as byte 51
    // after the 51-byte name, are written back unchanged.
    t.Image = b;
    t.Nome = b.ShortString(0, 50);
    t.PrimoBlocco = b.I32(52);
    t.UltimoBlocco = b.I32(56);
    t.Scala = b.F64(64);
    t.OrigineX = b.F64(72);
    t.OrigineY = b.F64(80);
    t.FileDXF = b.ShortString(88, 80);
    t.Rotazione = b.F64(176);
    return t;
}

Bytes TavolaCAD::ToBytes() const {
    Bytes b = Image;
    b.SetShortString(0, 50, Nome);
    b.SetI32(52, PrimoBlocco);
    b.SetI32(56, UltimoBlocco);
    b.SetF64(64, Scala);
    b.SetF64(72, OrigineX);
    b.SetF64(80, OrigineY);
    b.SetShortString(88, 80, FileDXF);
    b.SetF64(176, Rotazione);
    return b;
}

// DatiEdificio

DatiEdificio DatiEdificio::FromBytes(const Bytes& b) {
    // The size is checked before any field is decoded, since every offset below assumes a complete
    // record.
    platform::CheckSize(b, Size, "DatiEdificio");
    DatiEdificio d;
    d.Image = b;
    d.Versione = b.ShortString(0, 7);
    // A string of capacity n takes n + 1 bytes because of its length byte: Comune fills 8 to 33,
    // so Provincia starts at 34 and, with the same capacity, ends just before 60.
    d.Comune = b.ShortString(8, 25);
    d.Provincia = b.ShortString(34, 25);
    d.TipoEdificio = b.ShortString(60, 50);
    d.Committente = b.ShortString(111, 50);
    d.Via = b.ShortString(162, 50);
    d.Localita = b.ShortString(213, 50);
    d.LavoriDi = b.ShortString(264, 50);
    d.Categoria = b.ShortString(315, 8);
    d.Progettista = b.ShortString(324, 50);
    for (std::size_t i = 0; i < d.Note.size(); ++i)
        d.Note[i] = b.ShortString(kOffNote + kLungRiga * i, 100);
    for (std::size_t i = 0; i < d.Presentazione.size(); ++i)
        d.Presentazione[i] = b.ShortString(kOffPresentazione + kLungRiga * i, 100);
    d.TipoImpianto = b.U8(883);
    d.LiberiDerivazioniAnello = b.U16(884);
    d.LiberiImpianti = b.U16(886);
    d.ContaTronchi = b.U16(888);
    d.LiberiTronchi = b.U16(890);
    d.LiberiCollettori = b.U8(892);
    d.ContaCollettori = b.U16(894);
    d.SistemaUnita = b.U8(896);
    d.RaccordiRame = b.U8(897);
    d.RaccordiPolietilene = b.U8(898);
    d.TMandata = b.U8(904);
    d.SaltoTermico = b.U8(905);
    d.IndiceTubi = b.F64(920);
    d.MaterialeDerivazioni = b.Letter(928);
    d.DiametroMinimo = b.U8(929);
    d.MaggiorazioneDistinta = b.F64(944);
    d.PrezzoManodopera = b.F64(952);
    d.ManodoperaDistinta = b.U8(960);
    d.CostoTotaleGenerale = b.U8(968);
    d.ContaImpianti = b.U16(976);
    d.CollettoreCorrente = b.U16(982);
    d.Intestazione = b.ShortString(1016, 255);
    d.PiePagina = b.ShortString(1272, 255);
    d.DistintaPersonale = b.U8(1528);
    d.ValvoleLatoCS = b.U8(1529);
    // The nested record gets its own copy of its slice, so it also carries its own Image with the
    // bytes that have no field.
    d.OpzioniStampa2D = DatiStampa2D::FromBytes(Bytes(b.Raw(kOffStampa2D, DatiStampa2D::Size)));
    d.NumeroTavole = b.U16(3728);
    for (std::size_t i = 0; i < d.Tavole.size(); ++i)
        d.Tavole[i] =
            TavolaCAD::FromBytes(Bytes(b.Raw(kOffTavole + TavolaCAD::Size * i, TavolaCAD::Size)));
    for (std::size_t i = 0; i < 4; ++i) {
        d.RicalcoloLeqAttivo[i] = b.U8(kOffLeqAttivo + i);
        d.RicalcoloLeqRisalite[i] = b.F64(kOffLeqRisalite + 8 * i);
    }
    d.DisegniPresenti = b.U8(22176);
    return d;
}

Bytes DatiEdificio::ToBytes() const {
    // Bytes without a field come from Image, which is how the reserved values set by Nuovo reach
    // the file. Writing into Image at the offset of a decoded field has no effect, because the
    // field is written over it.
    Bytes b = Image;
    b.SetShortString(0, 7, Versione);
    b.SetShortString(8, 25, Comune);
    b.SetShortString(34, 25, Provincia);
    b.SetShortString(60, 50, TipoEdificio);
    b.SetShortString(111, 50, Committente);
    b.SetShortString(162, 50, Via);
    b.SetShortString(213, 50, Localita);
    b.SetShortString(264, 50, LavoriDi);
    b.SetShortString(315, 8, Categoria);
    b.SetShortString(324, 50, Progettista);
    for (std::size_t i = 0; i < Note.size(); ++i)
        b.SetShortString(kOffNote + kLungRiga * i, 100, Note[i]);
    for (std::size_t i = 0; i < Presentazione.size(); ++i)
        b.SetShortString(kOffPresentazione + kLungRiga * i, 100, Presentazione[i]);
    b.SetU8(883, TipoImpianto);
    b.SetU16(884, LiberiDerivazioniAnello);
    b.SetU16(886, LiberiImpianti);
    b.SetU16(888, ContaTronchi);
    b.SetU16(890, LiberiTronchi);
    b.SetU8(892, LiberiCollettori);
    b.SetU16(894, ContaCollettori);
    b.SetU8(896, SistemaUnita);
    b.SetU8(897, RaccordiRame);
    b.SetU8(898, RaccordiPolietilene);
    b.SetU8(904, TMandata);
    b.SetU8(905, SaltoTermico);
    b.SetF64(920, IndiceTubi);
    b.SetLetter(928, MaterialeDerivazioni);
    b.SetU8(929, DiametroMinimo);
    b.SetF64(944, MaggiorazioneDistinta);
    b.SetF64(952, PrezzoManodopera);
    b.SetU8(960, ManodoperaDistinta);
    b.SetU8(968, CostoTotaleGenerale);
    b.SetU16(976, ContaImpianti);
    b.SetU16(982, CollettoreCorrente);
    b.SetShortString(1016, 255, Intestazione);
    b.SetShortString(1272, 255, PiePagina);
    b.SetU8(1528, DistintaPersonale);
    b.SetU8(1529, ValvoleLatoCS);
    // The nested record writes its full slice, including bytes without a field, so for this range
    // its own Image counts and not the one of the job record. The same holds for the tables below.
    b.SetRaw(kOffStampa2D, OpzioniStampa2D.ToBytes().vector());
    b.SetU16(3728, NumeroTavole);
    for (std::size_t i = 0; i < Tavole.size(); ++i)
        b.SetRaw(kOffTavole + TavolaCAD::Size * i, Tavole[i].ToBytes().vector());
    for (std::size_t i = 0; i < 4; ++i) {
        b.SetU8(kOffLeqAttivo + i, RicalcoloLeqAttivo[i]);
        b.SetF64(kOffLeqRisalite + 8 * i, RicalcoloLeqRisalite[i]);
    }
    b.SetU8(22176, DisegniPresenti);
    return b;
}

// TC_Edificio

std::string TC_Edificio::Base() const {
    // With no DriveTvl object the directory is empty and the name is relative to the current
    // directory. Directory and name are joined as they are, so a non-empty DIR_LAVORI has to end
    // with its separator.
    const std::string dir = DriveTvl ? DriveTvl->DIR_LAVORI : std::string();
    if (!NomeFileValido(NomeProgetto))
        throw IoError(dir + NomeProgetto, "apertura", "nome di lavoro non valido");
    return dir + NomeProgetto;
}

void TC_Edificio::AssegnaFileLavoro() {
    // Both checks come before either member is assigned, so a refused name or extension leaves the
    // paths of the previous job in place. It must run again after NomeProgetto or
    // EstensioneProgetto changes, since Carica, Salva and the file checks use the stored paths.
    const std::string base = Base();
    if (EstensioneProgetto.find_first_of("/\\:") != std::string::npos)
        throw IoError(base + EstensioneProgetto, "apertura", "estensione non valida");
    baseLavoro_ = base;
    fileLavoro_ = base + EstensioneProgetto;
}

void TC_Edificio::Nuovo() {
    // Directories, defaults and print texts come from these three objects, so they must exist
    // before a job can be built.
    if (!DriveTvl || !Configurazioni || !ConfigurLpt)
        throw std::logic_error("TC_Edificio::Nuovo prima della creazione degli oggetti globali");
    // Computed first so that an invalid name throws before any file is deleted or any field of the
    // open job changes.
    const std::string base = Base();
    // Only the unnamed job has its leftovers removed here; files of a job with a real name are not
    // deleted.
    if (NomeProgetto == NomeSenzaNome) CancellaFileSenzaNome();

    const DatiConfigurazioni& cfg = Configurazioni->Dati;
    ::DatiEdificio& d = DatiEdificio;
    // Carica compares the start of the file with this same constant, so a job saved with another
    // text here would be refused on opening.
    d.Versione = ::DatiEdificio::VersioneLavoro;
    // Cutting each text to its field's capacity now makes the job in memory equal to what would be
    // read back after a save.
    d.Comune = Tronca(cfg.Comune, 25);
    d.Provincia = Tronca(cfg.Provincia, 25);
    d.TipoEdificio = Tronca(cfg.TipoEdificio, 50);
    d.Committente = Tronca(cfg.Committente, 50);
    d.Via = Tronca(cfg.Via, 50);
    d.Localita = Tronca(cfg.Localita, 50);
    d.LavoriDi = Tronca(cfg.LavoriDi, 50);
    d.Categoria = Tronca(cfg.Categoria, 8);
    d.Progettista = Tronca(cfg.Progettista, 50);
    for (std::size_t i = 0; i < d.Note.size(); ++i) d.Note[i] = Tronca(cfg.Note[i], 100);
    for (std::size_t i = 0; i < d.Presentazione.size(); ++i)
        d.Presentazione[i] = Tronca(cfg.Presentazione[i], 100);
    d.TipoImpianto = cfg.TipoImpianto;
    d.SistemaUnita = cfg.SistemaUnita;
    d.RaccordiRame = cfg.RaccordiRame;
    d.RaccordiPolietilene = cfg.RaccordiPolietilene;
    d.TMandata = cfg.TMandata;
    d.SaltoTermico = cfg.SaltoTermico;
    d.IndiceTubi = cfg.IndiceTubi;
    d.MaterialeDerivazioni = cfg.MaterialeDerivazioni;
    d.DiametroMinimo = cfg.DiametroMinimo;
    d.MaggiorazioneDistinta = cfg.MaggiorazioneDistinta;
    d.PrezzoManodopera = cfg.PrezzoManodopera;
    d.ManodoperaDistinta = cfg.ManodoperaDistinta;
    d.CostoTotaleGenerale = cfg.CostoTotaleGenerale;
    d.DistintaPersonale = cfg.DistintaPersonale;
    // Decoding the configured block also brings along its bytes without a field, which then go
    // into the job through the nested Image.
    d.OpzioniStampa2D = DatiStampa2D::FromBytes(cfg.OpzioniStampa2D);
    d.RicalcoloLeqAttivo = cfg.RicalcoloLeqAttivo;
    d.RicalcoloLeqRisalite = cfg.RicalcoloLeqRisalite;
    d.Intestazione = Tronca(ConfigurLpt->StampaGenerali.Intestazione, 255);
    d.PiePagina = Tronca(ConfigurLpt->StampaGenerali.PiePagina, 255);

    // A new job owns no elements, so the counts and free-list counts start from zero whatever job
    // was open before; current numbers start from 1 instead.
    d.LiberiDerivazioniAnello = 0;
    d.LiberiImpianti = 0;
    d.ContaTronchi = 0;
    d.LiberiTronchi = 0;
    d.LiberiCollettori = 0;
    d.ContaCollettori = 0;
    d.ContaImpianti = 0;
    d.CollettoreCorrente = 1;
    d.ValvoleLatoCS = 1;
    d.DisegniPresenti = 0;
    // Reserved values a new job sets; the other reserved bytes keep what the record holds.
    Bytes& im = d.Image;
    im.SetF64(912, 0.0);
    im.SetI32(936, 0);
    im.SetRaw(961, std::vector<std::uint8_t>(5, 0));
    im.SetRaw(978, {0, 1, 0, 0});
    // These 32 bytes run from 984 to 1015 and stop just before Intestazione at 1016.
    im.SetRaw(984, std::vector<std::uint8_t>(4 * 8, 0));
    // 1023 * 2 is 2046 bytes, from 1530 up to 3575, so the block ends exactly where the 2D print
    // options begin. A longer block would be overwritten there by the nested record when saving.
    im.SetRaw(1530, std::vector<std::uint8_t>(1023 * 2, 0));

    InizializzaTavole();

    // Numbers of current elements count from 1. The global collector number is set as well as the
    // record's field because Salva copies the global over the field.
    ImpiantoCorrente = 1;
    ::CollettoreCorrente = 1;
    DerivazioneCorrente = 1;
    AnelloCorrente = 1;
    // Has to follow the assignment of SistemaUnita above, from which the factors are chosen.
    ImpostaUnitaMisura();

    // Needs TipoImpianto already set, as it selects the template. The main job record itself is
    // not written by Nuovo; that is left to Salva.
    CopiaNote(base + ".NOT");
    InizializzaFileDisegni();
}

void TC_Edificio::CancellaFileSenzaNome() const {
    // An empty directory setting stands for the current directory.
    const std::string& lavori = DriveTvl->DIR_LAVORI;
    const fs::path dir(lavori.empty() ? std::string(".") : platform::ResolvePath(lavori));
    std::error_code ec;
    // Without the directory there can be no leftovers, so this is not an error.
    if (!fs::is_directory(dir, ec)) return;
    // Every file of the unnamed job: its base name with any extension, and the temporary
    // files an interrupted save left beside them.
    const std::string prefisso = Maiuscolo(std::string(NomeSenzaNome) + ".");
    // Paths are collected first and deleted afterwards, because the standard leaves it open
    // whether a directory iterator notices files removed during the walk.
    std::vector<fs::path> lasciati;
    fs::directory_iterator it(dir, ec);
    if (ec) throw IoError(dir.string(), "lettura cartella", platform::ErrnoText(ec.value()));
    // A failed increment turns the iterator into the end one, so the loop just stops and the error
    // is picked up after it. The is_directory call shares ec, but the increment that follows
    // overwrites its result.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        const std::string maiuscolo = Maiuscolo(nome);
        // The prefix includes the dot, so a job whose name merely begins with the unnamed job's
        // name is kept. Both sides are compared in upper case to find files written in any case.
        if (maiuscolo != NomeSenzaNome && maiuscolo.rfind(prefisso, 0) != 0) continue;
        if (!it->is_directory(ec)) lasciati.push_back(it->path());
    }
    if (ec) throw IoError(dir.string(), "lettura cartella", platform::ErrnoText(ec.value()));
    for (const fs::path& p : lasciati) {
        const int err = platform::RemoveFile(p.string());
        // A file that has disappeared since the listing already has the wanted result; any other
        // failure stops the creation of the job.
        if (err != 0 && err != ENOENT)
            throw IoError(p.string(), "cancellazione", platform::ErrnoText(err));
    }
}

void TC_Edificio::CopiaNote(const std::string& note) const {
    // Type 0 takes the "notetalv" template, every other type "notemono".
    const std::string modello =
        DriveTvl->DIR_ARCHIVI + (DatiEdificio.TipoImpianto == 0 ? "notetalv" : "notemono") + ".NOT";
    try {
        // Without a template the job has no notes; only a template that is not there counts
        // as missing.
        if (!platform::BinaryFile::OpenIfExists(modello, platform::BinaryFile::Mode::ReadOnly))
            return;
        platform::CopyFileKeepingDate(modello, note);
    } catch (const IoError& e) {
        // The job is usable without its notes: say so and go on.
        Avvisa("Le note del lavoro non sono state create dal modello " +
               platform::NativePath(modello) + ": " + e.reason());
    }
}

void TC_Edificio::InizializzaTavole() {
    DatiEdificio.NumeroTavole = 2;
    // All table slots are reset, not only the two counted as in use, so none keeps a name, scale
    // or drawing from the job opened before.
    for (std::size_t i = 0; i < DatiEdificio.Tavole.size(); ++i)
        DatiEdificio.Tavole[i].Inizializza(i + 1);
}

void TC_Edificio::InizializzaFileDisegni() {
    // Uses Base() and not baseLavoro_, so a new job's drawing files follow the current
    // NomeProgetto even if AssegnaFileLavoro has not run yet.
    TC_RANDOM_FILE store(Base());
    store.Chiudi();
}

void TC_Edificio::ImpostaUnitaMisura() {
    // The factors do not follow the record by themselves: this must be called whenever
    // SistemaUnita or the whole record is replaced, as Nuovo and Carica do.
    ImpostaFattoriUnita(DatiEdificio.SistemaUnita);
}

// Replaces the counts stored in the record with those found in the element files, working on the
// caller's record so that the open job is not involved. ContaTronchi and ContaCollettori are not
// recounted and stay as read.
void TC_Edificio::ContaDaiFile(::DatiEdificio& d) const {
    auto famiglia = [&](std::size_t dimensione, const char* dati, const char* indice,
                        const char* liberi) {
        FamigliaRecord f(dimensione);
        f.AssegnaFile(baseLavoro_ + dati, baseLavoro_ + indice, baseLavoro_ + liberi);
        return f;
    };
    const auto conta = [](std::size_t n) { return static_cast<std::int64_t>(n); };
    using platform::ClampTo;

    const FamigliaRecord impianti = famiglia(DatiImpianto::Size, ".IMP", ".IIM", ".LIM");
    d.ContaImpianti = ClampTo<std::uint16_t>(conta(impianti.NumeroVoci()));
    d.LiberiImpianti = ClampTo<std::uint16_t>(conta(impianti.ContaLiberi()));
    d.LiberiTronchi =
        ClampTo<std::uint16_t>(conta(famiglia(kDimTronco, ".TRO", ".ITR", ".LTR").ContaLiberi()));
    const FamigliaRecord collettori = d.TipoImpianto == 0
                                          ? famiglia(kDimCollettore, ".COL", ".ICO", ".LCO")
                                          : famiglia(kDimColAnello, ".COA", ".ICA", ".LCA");
    // This count has a one-byte field while the others have two, so its ceiling is 255 and not
    // 65535.
    d.LiberiCollettori = ClampTo<std::uint8_t>(conta(collettori.ContaLiberi()));
    // Counted for every plant type, unlike in Famiglie, which lists the ring branches only when
    // the type is not 0.
    d.LiberiDerivazioniAnello = ClampTo<std::uint16_t>(
        conta(famiglia(kDimDerivazioneAnello, ".DEA", ".IDA", ".LDA").ContaLiberi()));
}

// Pairs each family's display name, used in messages, with a handle on its data, index and
// free-list files. The type is a parameter because Carica needs the list for a record it has not
// yet made current. Paths come from baseLavoro_, so AssegnaFileLavoro must have run.
std::vector<std::pair<std::string, FamigliaRecord>>
TC_Edificio::Famiglie(std::uint8_t tipoImpianto) const {
    std::vector<std::pair<std::string, FamigliaRecord>> f;
    const auto aggiungi = [&](const char* nome, std::size_t dimensione, const char* dati,
                              const char* indice, const char* liberi) {
        FamigliaRecord famiglia(dimensione);
        famiglia.AssegnaFile(baseLavoro_ + dati, baseLavoro_ + indice, baseLavoro_ + liberi);
        f.emplace_back(nome, std::move(famiglia));
    };
    aggiungi("impianti", DatiImpianto::Size, ".IMP", ".IIM", ".LIM");
    aggiungi("tronchi", kDimTronco, ".TRO", ".ITR", ".LTR");
    if (tipoImpianto == 0) {
        aggiungi("collettori", kDimCollettore, ".COL", ".ICO", ".LCO");
    } else {
        aggiungi("collettori ad anello", kDimColAnello, ".COA", ".ICA", ".LCA");
        aggiungi("derivazioni degli anelli", kDimDerivazioneAnello, ".DEA", ".IDA", ".LDA");
    }
    return f;
}

// Every plant that points into .SCI needs the file, long enough to hold its place: a new
// schematic is appended at the file's end, which would otherwise be that plant's place.
std::vector<std::string> TC_Edificio::DifettiSchemi() const {
    std::vector<std::string> difetti;
    FamigliaRecord impianti(DatiImpianto::Size);
    impianti.AssegnaFile(baseLavoro_ + ".IMP", baseLavoro_ + ".IIM", baseLavoro_ + ".LIM");
    // A broken plant family is already reported by both callers through Famiglie, so nothing is
    // added here and the index is not read.
    if (impianti.DifettoFile()) return difetti;
    const std::vector<std::uint16_t> voci = impianti.LeggiIndice();
    std::vector<bool> nonValida(voci.size(), false);
    // Posizione is a zero-based place in the index, not a record number; messages add 1 to it.
    for (const auto& v : impianti.VociNonValide()) nonValida[v.Posizione] = true;
    const std::string sci = baseLavoro_ + ".SCI";
    const auto file = platform::BinaryFile::OpenIfExists(sci, platform::BinaryFile::Mode::ReadOnly);
    const std::uint64_t dimensione = file ? file->Size() : 0;
    RigheLimitate righe(difetti);
    for (std::size_t i = 0; i < voci.size(); ++i) {
        if (nonValida[i]) continue;
        const DatiImpianto d = DatiImpianto::FromBytes(impianti.LeggiRecord(voci[i]));
        // A negative place means the plant has no schematic in .SCI; DifettiFile reports that case
        // separately.
        if (d.PosizioneSCI < 0) continue;
        const std::string impianto = "l'impianto " + std::to_string(i + 1);
        if (!file) {
            righe.Aggiungi("manca il file degli schemi " + platform::NativePath(sci) +
                           ", al quale " + impianto + " rimanda");
            continue;
        }
        // The sum is done in 64 bits so that a large place plus a length cannot overflow, and a
        // negative length counts as 0. With place 1000 and length 200 the end is 1200: a file of
        // 1200 bytes passes, one of 1199 does not.
        const auto fine = static_cast<std::uint64_t>(d.PosizioneSCI) +
                          static_cast<std::uint64_t>(std::max<std::int16_t>(d.LunghezzaSCI, 0));
        // substr(2) drops the leading "l'" so that "l'impianto 3" becomes "dell'impianto 3" in
        // this sentence.
        if (fine > dimensione)
            righe.Aggiungi("lo schema dell'" + impianto.substr(2) + " è oltre la fine del file " +
                           platform::NativePath(sci));
    }
    return difetti;
}

std::vector<std::string> TC_Edificio::DifettiFile() const {
    std::vector<std::string> difetti;
    for (const auto& [nome, famiglia] : Famiglie(DatiEdificio.TipoImpianto)) {
        // With the family's files unusable, the index checks below would have nothing to read, so
        // only this fault is reported and the next family follows.
        if (auto d = famiglia.DifettoFile()) {
            difetti.push_back(nome + ": " + *d);
            continue;
        }
        if (auto d = famiglia.DifettoLunghezzaIndice()) difetti.push_back(nome + ": " + *d);
        const std::vector<FamigliaRecord::VoceNonValida> nonValide = famiglia.VociNonValide();
        {
            // The inner block ends here on purpose: the "e altre" line has to follow its own group
            // before other kinds of fault are added.
            RigheLimitate righe(difetti);
            for (const auto& v : nonValide)
                righe.Aggiungi(nome + ", elemento " + std::to_string(v.Posizione + 1) + ": " +
                               v.Motivo);
        }
        // The plant family is recognised by its record size alone, which works only while no other
        // family's size (424, 3352, 1672 or 160) equals that of DatiImpianto.
        if (famiglia.DimensioneRecord() != DatiImpianto::Size) continue;
        // A plant record carries its plant's number: another number is the record of a deleted
        // plant listed again, or a deletion interrupted before the plants were renumbered. A
        // listed plant without a place in .SCI is a copy or build interrupted before the
        // order of its writes made that impossible.
        const std::vector<std::uint16_t> voci = famiglia.LeggiIndice();
        std::vector<bool> saltata(voci.size(), false);
        // Entries already reported as invalid are skipped below, since their record cannot be
        // relied on to be readable.
        for (const auto& v : nonValide) saltata[v.Posizione] = true;
        // Gathered during the loop and reported after it, so the two kinds of fault stay in
        // separate groups, each with its own limit of five lines.
        std::vector<std::size_t> senzaSchema;
        {
            RigheLimitate righe(difetti);
            for (std::size_t i = 0; i < voci.size(); ++i) {
                if (saltata[i]) continue;
                const Bytes record = famiglia.LeggiRecord(voci[i]);
                const std::uint16_t numero = record.U16(DatiImpianto::OffsetNumeroImpianto);
                // The index place counts from 0 and plant numbers from 1: the entry at place 2
                // must point to a record carrying number 3.
                if (numero != i + 1)
                    righe.Aggiungi("impianti, elemento " + std::to_string(i + 1) + ": il record " +
                                   std::to_string(voci[i]) + " porta il numero di impianto " +
                                   std::to_string(numero) +
                                   " (forse un impianto cancellato, o una cancellazione "
                                   "interrotta)");
                if (record.I32(DatiImpianto::OffsetPosizioneSCI) < 0) senzaSchema.push_back(i);
            }
        }
        RigheLimitate righe(difetti);
        for (std::size_t i : senzaSchema)
            righe.Aggiungi("l'impianto " + std::to_string(i + 1) + " " + kSenzaSchema);
    }
    for (std::string& d : DifettiSchemi()) difetti.push_back(std::move(d));
    if (auto d = TC_RANDOM_FILE::DifettoFile(baseLavoro_))
        difetti.push_back("archivio dei disegni: " + *d);
    return difetti;
}

void TC_Edificio::RiprendiPrimaCostruzione(std::uint8_t tipoImpianto) const {
    std::string ripresi;
    for (auto& [nome, famiglia] : Famiglie(tipoImpianto)) {
        try {
            // False means there was nothing to resume; only families actually completed are named
            // in the notice.
            if (!famiglia.RiprendiPrimoElemento()) continue;
        } catch (const IoError&) {
            // Left as it is: opening says the index is missing.
            continue;
        }
        ripresi += (ripresi.empty() ? "" : ", ") + nome;
    }
    if (!ripresi.empty())
        Avvisa("La costruzione del primo impianto del lavoro " + NomeProgetto +
               " era stata interrotta prima di scrivere gli indici dei suoi file: sono stati "
               "scritti ora (" +
               ripresi + "), e ciò che era stato costruito è di nuovo nel lavoro.");
}

// A shorter check than DifettiFile: it covers unusable family files and schematics out of reach,
// while single bad index entries, wrong plant numbers and the drawing archive are not looked at.
std::vector<std::string> TC_Edificio::DifettiPerCostruire() const {
    std::vector<std::string> difetti;
    for (const auto& [nome, famiglia] : Famiglie(DatiEdificio.TipoImpianto))
        if (auto d = famiglia.DifettoFile()) difetti.push_back(nome + ": " + *d);
    for (std::string& d : DifettiSchemi()) difetti.push_back(std::move(d));
    return difetti;
}

// Returns false when the job is refused after a warning, with the open job unchanged; a missing
// file assignment or a read failure throws instead.
bool TC_Edificio::Carica(std::uint16_t n) {
    if (fileLavoro_.empty())
        throw IoError(NomeProgetto, "lettura", "file del lavoro non assegnato");
    Bytes immagine;
    {
        const platform::BinaryFile file(fileLavoro_, platform::BinaryFile::Mode::ReadOnly);
        const std::uint64_t dimensione = file.Size();
        // The record has one fixed length, so a shorter or longer file is refused before anything
        // is decoded.
        if (dimensione != ::DatiEdificio::Size) {
            Avvisa("Il file " + platform::NativePath(fileLavoro_) +
                   " non è un lavoro valido: è di " + std::to_string(dimensione) +
                   " byte invece di " + std::to_string(::DatiEdificio::Size) + ".");
            return false;
        }
        immagine = Bytes(file.ReadAt(0, ::DatiEdificio::Size));
    }
    const std::string versione(::DatiEdificio::VersioneLavoro);
    // The stored version is a length byte followed by its text, so one byte more than the text is
    // read. Comparing raw bytes also rejects a longer version that merely begins the same way.
    const std::vector<std::uint8_t> testata = immagine.Raw(0, 1 + versione.size());
    if (testata[0] != versione.size() ||
        !std::equal(versione.begin(), versione.end(), testata.begin() + 1)) {
        Avvisa("Il file " + platform::NativePath(fileLavoro_) +
               " non è un lavoro valido: manca l'intestazione \"" + versione + "\".");
        return false;
    }

    // Read into a temporary; the open job changes only once everything has been read.
    ::DatiEdificio letto = ::DatiEdificio::FromBytes(immagine);
    // A plant command interrupted with its bills is finished before the plants are counted.
    // One another copy of the program is running has its plant files half switched: the job
    // is not opened until it ends.
    bool inCorso = false;
    for (const std::string& m : RiprendiCambioDistinte(baseLavoro_, NomeProgetto, &inCorso))
        Avvisa(m);
    if (inCorso) return false;
    // So is a save of element drawings, whose records then all name the new drawings.
    for (const std::string& m : RiprendiCambioDisegni(baseLavoro_, NomeProgetto)) Avvisa(m);
    // Must precede the count, because it may write the indexes that the count reads. It takes the
    // type from the temporary record, as DatiEdificio still describes the previous job.
    RiprendiPrimaCostruzione(letto.TipoImpianto);
    ContaDaiFile(letto);
    DatiEdificio = std::move(letto);
    ImpostaUnitaMisura();
    // What cannot be used is said once, on opening; nothing else is changed or repaired.
    const std::vector<std::string> difetti = DifettiFile();
    if (!difetti.empty()) {
        std::string testo = "Alcuni file del lavoro " + NomeProgetto +
                            " sono danneggiati o mancano; gli elementi coinvolti non saranno "
                            "aperti:";
        for (const std::string& d : difetti) testo += "\r- " + d;
        Avvisa(testo);
    }
    // Comes last, when record, counts and unit factors all belong to the new job.
    ApriImpianto(n);
    return true;
}

void TC_Edificio::Salva() {
    if (fileLavoro_.empty())
        throw IoError(NomeProgetto, "scrittura", "file del lavoro non assegnato");
    // The global holds the working value while the job is open, so the field is refreshed just
    // before the record is built.
    DatiEdificio.CollettoreCorrente = ::CollettoreCorrente;
    Bytes immagine = DatiEdificio.ToBytes();
    platform::WriteFileAtomic(fileLavoro_, immagine.vector());
    // Image is updated only after the write has succeeded, so it matches the bytes on disk; if the
    // write throws, it keeps its earlier content and the edited fields are still in memory for
    // another attempt.
    DatiEdificio.Image = std::move(immagine);
}

void TC_Edificio::SalvaProgetto() {
    Salva();
}
