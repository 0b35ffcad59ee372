/*
 * Translates the fixed byte layouts of the manifold header, its branches and the design defaults
 * into named fields and back. A load keeps the whole source image beside the fields, and a save
 * starts from a copy of that image and lays the fields over it, so bytes without a field pass
 * through unchanged. The header does this in two steps, the shared leading part first and then its
 * own fields. New records get their values from the defaults, which are taken out of the program
 * configuration. Each offset appears in a reader and in a writer, and the two must change
 * together.
 */
#include "model/CollettoreRecord.h"

#include "model/Configurazioni.h"
#include "model/Globali.h"

#include <stdexcept>
#include <vector>

using platform::Bytes;

namespace {

// Each array holds 28 numbers of 4 bytes, 112 bytes in all: the first fills 208..319, the second
// 320..431, and the drawn branch count follows at 432.
constexpr std::size_t kOffCollegamentiDisegno = 208;
constexpr std::size_t kOffCollegamentiCircuiti = 320;

} // namespace

// DefaultCollettori

DefaultCollettori DefaultCollettori::Da(const DatiConfigurazioni& cfg) {
    // The manifold and branch defaults have no named fields of their own in the record.
    const Bytes& im = cfg.Image;
    DefaultCollettori d;
    // Offsets count from the start of the whole design-defaults record, not from the block: the
    // first value lies at 1096 and the last, at 1176, ends at 1183, which closes the 88 bytes.
    d.LeqNodo = im.F64(1096);
    d.MaterialeNodo = im.Letter(1104);
    d.ValvolaNodo = im.U8(1105);
    d.Bilanciamento = cfg.Bilanciamento;
    d.MaterialeTronco = cfg.MaterialeTronco;
    d.LeqTronco = cfg.LeqTronco;
    d.AltreLeqTronco = cfg.AltreLeqTronco;
    d.TipoCollettore = cfg.TipoCollettore;
    d.VersoAlimentazione = cfg.VersoAlimentazione;
    d.DpiCollettore = im.F64(1128);
    d.DpiAnello = im.F64(1136);
    d.CodiceCorpo = cfg.CodiceCorpo;
    d.LunghezzaAnello = im.F64(1152);
    d.LunghezzaDerivazione = im.F64(1160);
    d.ValvolaDerivazione = im.U8(1168);
    d.ValvolaDerivazioneAnello = im.U8(1169);
    d.TemperaturaAmbiente = im.F64(1176);
    return d;
}

void DefaultCollettori::Scrivi(DatiConfigurazioni& cfg) const {
    Bytes& im = cfg.Image;
    // The split is the same as in Da: values with a field in DatiConfigurazioni go to that field,
    // the others straight into the image. A value moved from one side to the other must move in
    // both methods, or a later Da reads the old place.
    im.SetF64(1096, LeqNodo);
    im.SetU8(1104, static_cast<std::uint8_t>(MaterialeNodo));
    im.SetU8(1105, ValvolaNodo);
    cfg.Bilanciamento = Bilanciamento;
    cfg.MaterialeTronco = MaterialeTronco;
    cfg.LeqTronco = LeqTronco;
    cfg.AltreLeqTronco = AltreLeqTronco;
    im.SetF64(1128, DpiCollettore);
    im.SetF64(1136, DpiAnello);
    cfg.CodiceCorpo = CodiceCorpo;
    im.SetF64(1152, LunghezzaAnello);
    im.SetF64(1160, LunghezzaDerivazione);
    im.SetU8(1168, ValvolaDerivazione);
    im.SetU8(1169, ValvolaDerivazioneAnello);
    im.SetF64(1176, TemperaturaAmbiente);
    cfg.TipoCollettore = TipoCollettore;
    cfg.VersoAlimentazione = VersoAlimentazione;
}

DefaultCollettori DefaultCollettori::Correnti() {
    // The global must be set before new records are made from it. The result is a copy, so a later
    // change of the configuration does not reach defaults already taken.
    if (!Configurazioni) throw std::logic_error("DefaultCollettori senza Configurazioni");
    return Da(Configurazioni->Dati);
}

// TestataCollettore

void TestataCollettore::ImpostaNuova(Bytes& b, std::uint16_t numero, std::int16_t nodo,
                                     std::int16_t impianto, const DefaultCollettori& def) {
    FlagNodo = 0;
    // This text and the byte at 96 have no named field, so they are set in the image.
    // ScriviTestata writes neither, and they reach the record only because b is the new header's
    // own image.
    b.SetShortString(1, 3, "   ");
    // The value 1 leaves the bit FlagBilanciamento (8) clear, so a new manifold starts without
    // flow balancing.
    Flag = 1;
    CodiceErrore = 0;
    NumeroCollettore = numero;
    Codice.clear();
    Descrizione.clear();
    Dpi = 0.0;
    Portata = 0.0;
    Potenza = 0.0;
    b.SetU8(96, 0);
    NumeroNodo = nodo;
    NumeroImpianto = impianto;
    LeqNodo = def.LeqNodo;
    MaterialeNodo = def.MaterialeNodo;
    ValvolaNodo = def.ValvolaNodo;
    KvAggiuntivo = 0.0;
    DiametroNodo = 0.0;
    PerditaNodo = 0.0;
    TaraturaZona = "   ";
}

void TestataCollettore::LeggiTestata(const Bytes& b) {
    FlagNodo = b.U8(0);
    Flag = b.U8(5);
    CodiceErrore = b.I16(6);
    NumeroCollettore = b.U16(8);
    // A short string takes a length byte plus its capacity: Codice fills 10..14 and Descrizione
    // 15..65, which puts the type letter at 66.
    Codice = b.ShortString(10, 4);
    Descrizione = b.ShortString(15, 50);
    TipoCollettore = b.Letter(66);
    VersoAlimentazione = b.Letter(67);
    Dpi = b.F64(72);
    Portata = b.F64(80);
    Potenza = b.F64(88);
    NumeroNodo = b.I16(102);
    NumeroImpianto = b.I16(104);
    LeqNodo = b.F64(112);
    MaterialeNodo = b.Letter(120);
    ValvolaNodo = b.U8(121);
    KvAggiuntivo = b.F64(128);
    DiametroNodo = b.F64(136);
    PerditaNodo = b.F64(144);
    TaraturaZona = b.ShortString(152, 3);
}

void TestataCollettore::ScriviTestata(Bytes& b) const {
    // Touches the bytes of the named fields and no others; b must already hold the image, or the
    // gaps between the fields would lose their content.
    b.SetU8(0, FlagNodo);
    b.SetU8(5, Flag);
    b.SetI16(6, CodiceErrore);
    b.SetU16(8, NumeroCollettore);
    b.SetShortString(10, 4, Codice);
    b.SetShortString(15, 50, Descrizione);
    b.SetLetter(66, TipoCollettore);
    b.SetLetter(67, VersoAlimentazione);
    b.SetF64(72, Dpi);
    b.SetF64(80, Portata);
    b.SetF64(88, Potenza);
    b.SetI16(102, NumeroNodo);
    b.SetI16(104, NumeroImpianto);
    b.SetF64(112, LeqNodo);
    b.SetLetter(120, MaterialeNodo);
    b.SetU8(121, ValvolaNodo);
    b.SetF64(128, KvAggiuntivo);
    b.SetF64(136, DiametroNodo);
    b.SetF64(144, PerditaNodo);
    b.SetShortString(152, 3, TaraturaZona);
}

// DatiCollettore

DatiCollettore DatiCollettore::Nuovo(std::uint16_t numero, std::int16_t nodo, std::int16_t impianto,
                                     const DefaultCollettori& def) {
    DatiCollettore d;
    // Has to run first: it sets Dpi to 0, which would wipe the default assigned below.
    d.ImpostaNuova(d.Image, numero, nodo, impianto, def);
    d.TipoCollettore = def.TipoCollettore;
    d.VersoAlimentazione = def.VersoAlimentazione;
    d.Dpi = def.DpiCollettore;
    d.NumeroDerivazioni = 0;
    // Fills 504..506, beyond the range 472..501 that AzzeraDisegno clears, so the reset below
    // leaves it alone.
    d.Image.SetShortString(504, 2, "--");
    d.AzzeraDisegno();
    return d;
}

void DatiCollettore::AzzeraDisegno() {
    Tavola = 1;
    PrimoBlocco = -1;
    UltimoBlocco = -1;
    // Clears 176..207, the bytes right before the first link array; they have no field and can be
    // reset only in the image.
    Image.SetRaw(176, std::vector<std::uint8_t>(32, 0));
    CollegamentiDisegno.fill(-1);
    CollegamentiCircuiti.fill(-1);
    DerivazioniDisegnate = -1;
    ValoreMemorizzato = 0;
    ScostamentoPernoX = 0.0;
    ScostamentoPernoY = 0.0;
    Image.SetU8(456, 0);
    Image.SetRaw(472, std::vector<std::uint8_t>(30, 0));
}

DatiCollettore DatiCollettore::FromBytes(const Bytes& b) {
    // The fixed offsets below count on exactly 536 bytes, so the size is checked before anything
    // is read.
    platform::CheckSize(b, Size, "DatiCollettore");
    DatiCollettore d;
    d.Image = b;
    d.LeggiTestata(b);
    d.NumeroDerivazioni = b.U8(100);
    d.Tavola = b.I32(OffsetTavola);
    d.PrimoBlocco = b.I32(OffsetPrimoBlocco);
    d.UltimoBlocco = b.I32(OffsetUltimoBlocco);
    for (std::size_t i = 0; i < NumeroCollegamenti; ++i) {
        d.CollegamentiDisegno[i] = b.I32(kOffCollegamentiDisegno + 4 * i);
        d.CollegamentiCircuiti[i] = b.I32(kOffCollegamentiCircuiti + 4 * i);
    }
    d.DerivazioniDisegnate = b.I32(432);
    d.ValoreMemorizzato = b.I16(436);
    d.ScostamentoPernoX = b.F64(440);
    d.ScostamentoPernoY = b.F64(448);
    return d;
}

Bytes DatiCollettore::ToBytes() const {
    // The copy of the image comes first and the fields after it; the other way round the old bytes
    // would cover the new values.
    Bytes b = Image;
    ScriviTestata(b);
    // The count is written as it stands. Nothing here compares it with a branch list, so the owner
    // of the list must set it before saving.
    b.SetU8(100, NumeroDerivazioni);
    b.SetI32(OffsetTavola, Tavola);
    b.SetI32(OffsetPrimoBlocco, PrimoBlocco);
    b.SetI32(OffsetUltimoBlocco, UltimoBlocco);
    for (std::size_t i = 0; i < NumeroCollegamenti; ++i) {
        b.SetI32(kOffCollegamentiDisegno + 4 * i, CollegamentiDisegno[i]);
        b.SetI32(kOffCollegamentiCircuiti + 4 * i, CollegamentiCircuiti[i]);
    }
    b.SetI32(432, DerivazioniDisegnate);
    b.SetI16(436, ValoreMemorizzato);
    b.SetF64(440, ScostamentoPernoX);
    b.SetF64(448, ScostamentoPernoY);
    return b;
}

// DerivazioneCollettore

DerivazioneCollettore DerivazioneCollettore::Nuova(const DefaultCollettori& def) {
    DerivazioneCollettore d;
    d.Flag = 1;
    d.Etichetta = "  ";
    d.TemperaturaAmbiente = def.TemperaturaAmbiente;
    d.Lunghezza = def.LunghezzaDerivazione;
    d.CodiceCorpo = def.CodiceCorpo;
    // Takes the valve default of standard manifolds; rings have their own,
    // ValvolaDerivazioneAnello.
    d.Valvola = def.ValvolaDerivazione;
    d.Taratura = "   ";
    const int tipo = TipoCorpoDaCodice(d.CodiceCorpo);
    // An unknown or empty code gives -1, which would become 255 in the unsigned byte, so it is
    // stored as 0, the sectional kind. A code starting with P gives 1.
    d.TipoCorpo = static_cast<std::uint8_t>(tipo < 0 ? 0 : tipo);
    return d;
}

DerivazioneCollettore DerivazioneCollettore::FromBytes(const Bytes& b) {
    platform::CheckSize(b, Size, "DerivazioneCollettore");
    DerivazioneCollettore d;
    d.Image = b;
    d.Flag = b.U8(0);
    d.CodiceErrore = b.I16(2);
    d.Etichetta = b.ShortString(10, 2);
    d.Descrizione = b.ShortString(13, 50);
    d.TemperaturaAmbiente = b.F64(64);
    d.Potenza = b.F64(72);
    d.Lunghezza = b.F64(80);
    d.CodiceCorpo = b.ShortString(88, 4);
    d.Valvola = b.U8(93);
    d.Portata = b.F64(96);
    d.Diametro = b.U16(104);
    d.PotenzaNominale = b.F64(112);
    d.Elementi = b.U8(120);
    d.LunghezzaCorpo = b.U16(122);
    d.Taratura = b.ShortString(124, 3);
    d.SaltoTermicoEffettivo = b.F64(128);
    d.PerditaTubo = b.F64(136);
    d.PerditaTotale = b.F64(144);
    d.PerditaValvola = b.F64(152);
    d.QnCorpo = b.F64(160);
    d.EsponenteCorpo = b.F64(168);
    d.LeqCorpo = b.F64(176);
    // The bytes 184..231 before this one have no field and travel in Image alone.
    d.TipoCorpo = b.U8(232);
    d.SpessoreElemento = b.U16(234);
    d.PotenzaFrigorifera = b.F64(240);
    d.KvCorpo = b.F64(248);
    return d;
}

Bytes DerivazioneCollettore::ToBytes() const {
    Bytes b = Image;
    b.SetU8(0, Flag);
    b.SetI16(2, CodiceErrore);
    b.SetShortString(10, 2, Etichetta);
    b.SetShortString(13, 50, Descrizione);
    b.SetF64(64, TemperaturaAmbiente);
    b.SetF64(72, Potenza);
    b.SetF64(80, Lunghezza);
    b.SetShortString(88, 4, CodiceCorpo);
    b.SetU8(93, Valvola);
    b.SetF64(96, Portata);
    b.SetU16(104, Diametro);
    b.SetF64(112, PotenzaNominale);
    b.SetU8(120, Elementi);
    b.SetU16(122, LunghezzaCorpo);
    b.SetShortString(124, 3, Taratura);
    b.SetF64(128, SaltoTermicoEffettivo);
    b.SetF64(136, PerditaTubo);
    b.SetF64(144, PerditaTotale);
    b.SetF64(152, PerditaValvola);
    b.SetF64(160, QnCorpo);
    b.SetF64(168, EsponenteCorpo);
    b.SetF64(176, LeqCorpo);
    b.SetU8(232, TipoCorpo);
    b.SetU16(234, SpessoreElemento);
    b.SetF64(240, PotenzaFrigorifera);
    b.SetF64(248, KvCorpo);
    return b;
}

int TipoCorpoDaCodice(const std::string& codice) {
    if (codice.empty()) return -1;
    // Only the first character counts and the rest is not checked: "V7" and "vx" both give 2.
    switch (codice[0]) {
    case 'E':
    case 'e':
        return 0;
    case 'P':
    case 'p':
        return 1;
    case 'V':
    case 'v':
        return 2;
    default:
        return -1;
    }
}
