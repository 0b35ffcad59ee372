/*
 * Translates the three ring-manifold records between named fields and fixed byte positions, and
 * builds new ones from the defaults. FromBytes checks the size, keeps the whole input as Image and
 * then picks out the fields; ToBytes starts from a copy of that Image and writes the fields over
 * it. Bytes that have no field, such as 35 to 37 of a ring, therefore survive a load and save
 * unchanged. An offset or length changed in one direction must change in the other too, or a saved
 * record reads back wrongly.
 */
#include "model/ColAnelloRecord.h"

#include <stdexcept>

using platform::Bytes;

namespace {} // namespace

// DatiColAnello

DatiColAnello DatiColAnello::Nuovo(std::uint16_t numero, std::int16_t nodo, std::int16_t impianto,
                                   const DefaultCollettori& def) {
    DatiColAnello d;
    d.ImpostaNuova(d.Image, numero, nodo, impianto, def);
    const char tipo = def.TipoCollettore;
    // The next statement tests the letter chosen here, not the default: a default of 'G' gives C
    // with the default supply direction, while 'E' stays E and forces 'O'.
    d.TipoCollettore = (tipo == 'C' || tipo == 'D' || tipo == 'E' || tipo == 'F') ? tipo : 'C';
    d.VersoAlimentazione =
        (d.TipoCollettore == 'E' || d.TipoCollettore == 'F') ? 'O' : def.VersoAlimentazione;
    d.Dpi = def.DpiAnello;
    d.NumeroAnelli = 0;
    return d;
}

DatiColAnello DatiColAnello::FromBytes(const Bytes& b) {
    platform::CheckSize(b, Size, "DatiColAnello");
    DatiColAnello d;
    d.Image = b;
    d.LeggiTestata(b);
    d.NumeroAnelli = b.U8(100);
    return d;
}

Bytes DatiColAnello::ToBytes() const {
    Bytes b = Image;
    ScriviTestata(b);
    b.SetU8(100, NumeroAnelli);
    return b;
}

// RecAnello

RecAnello RecAnello::Nuovo(std::uint8_t n, const DefaultCollettori& def) {
    RecAnello a;
    a.NumeroDerivazioni = 0;
    // The member's own initial value is 0, which is not the mark of a slot without a record, hence
    // the fill.
    a.RecordDerivazioni.fill(-1);
    a.NumeroAnello = n;
    a.Lunghezza = def.LunghezzaAnello;
    return a;
}

RecAnello RecAnello::FromBytes(const Bytes& b) {
    platform::CheckSize(b, Size, "RecAnello");
    RecAnello a;
    a.Image = b;
    a.NumeroDerivazioni = b.U8(0);
    // Slots are 4-byte numbers from offset 4: i = 0 is read at 4 and i = 6 at 28, ending at byte
    // 31 just before Flag.
    for (std::size_t i = 0; i < NumeroSlot; ++i) a.RecordDerivazioni[i] = b.I32(4 + 4 * i);
    a.Flag = b.U8(32);
    a.CodiceErrore = b.U8(33);
    a.NumeroAnello = b.U8(34);
    // A short string takes a length byte plus its capacity, so this one fills 38 to 95 and Potenza
    // follows at 96.
    a.TestoAnello = b.ShortString(38, 57);
    a.Potenza = b.F64(96);
    a.Lunghezza = b.F64(104);
    a.Portata = b.F64(120);
    a.SaltoTermicoEffettivo = b.F64(128);
    a.PerditaTubo = b.F64(136);
    a.PerditaTotale = b.F64(144);
    a.PerditaValvole = b.F64(152);
    a.Diametro = b.U16(160);
    a.Taratura = b.ShortString(162, 3);
    return a;
}

Bytes RecAnello::ToBytes() const {
    Bytes b = Image;
    b.SetU8(0, NumeroDerivazioni);
    for (std::size_t i = 0; i < NumeroSlot; ++i) b.SetI32(4 + 4 * i, RecordDerivazioni[i]);
    b.SetU8(32, Flag);
    b.SetU8(33, CodiceErrore);
    b.SetU8(34, NumeroAnello);
    b.SetShortString(38, 57, TestoAnello);
    b.SetF64(96, Potenza);
    b.SetF64(104, Lunghezza);
    b.SetF64(120, Portata);
    b.SetF64(128, SaltoTermicoEffettivo);
    b.SetF64(136, PerditaTubo);
    b.SetF64(144, PerditaTotale);
    b.SetF64(152, PerditaValvole);
    b.SetU16(160, Diametro);
    b.SetShortString(162, 3, Taratura);
    return b;
}

// DerivazioneAnello

DerivazioneAnello DerivazioneAnello::Nuova(const DefaultCollettori& def) {
    DerivazioneAnello d;
    d.Flag = 1;
    d.Etichetta = "  ";
    d.TemperaturaAmbiente = def.TemperaturaAmbiente;
    d.CodiceCorpo = def.CodiceCorpo;
    d.Valvola = def.ValvolaDerivazioneAnello;
    // These blanks have no field of their own, so they go straight into Image; ToBytes leaves 108
    // to 111 alone and so carries them into the record.
    d.Image.SetShortString(108, 3, "   ");
    return d;
}

DerivazioneAnello DerivazioneAnello::FromBytes(const Bytes& b) {
    platform::CheckSize(b, Size, "DerivazioneAnello");
    DerivazioneAnello d;
    d.Image = b;
    d.Flag = b.U8(0);
    d.CodiceErrore = b.I16(2);
    d.Etichetta = b.ShortString(10, 2);
    d.Descrizione = b.ShortString(13, 50);
    d.TemperaturaAmbiente = b.F64(64);
    d.Potenza = b.F64(72);
    d.TemperaturaIngresso = b.F64(80);
    d.CodiceCorpo = b.ShortString(88, 4);
    d.Valvola = b.U8(93);
    d.PotenzaNominale = b.F64(96);
    d.Elementi = b.U8(104);
    d.LunghezzaCorpo = b.U16(106);
    d.QnCorpo = b.F64(112);
    d.EsponenteCorpo = b.F64(120);
    d.LeqCorpo = b.F64(128);
    d.TipoCorpo = b.U8(136);
    d.SpessoreElemento = b.U16(138);
    d.PotenzaFrigorifera = b.F64(144);
    d.KvCorpo = b.F64(152);
    return d;
}

Bytes DerivazioneAnello::ToBytes() const {
    Bytes b = Image;
    b.SetU8(0, Flag);
    b.SetI16(2, CodiceErrore);
    b.SetShortString(10, 2, Etichetta);
    b.SetShortString(13, 50, Descrizione);
    b.SetF64(64, TemperaturaAmbiente);
    b.SetF64(72, Potenza);
    b.SetF64(80, TemperaturaIngresso);
    b.SetShortString(88, 4, CodiceCorpo);
    b.SetU8(93, Valvola);
    b.SetF64(96, PotenzaNominale);
    b.SetU8(104, Elementi);
    b.SetU16(106, LunghezzaCorpo);
    b.SetF64(112, QnCorpo);
    b.SetF64(120, EsponenteCorpo);
    b.SetF64(128, LeqCorpo);
    b.SetU8(136, TipoCorpo);
    b.SetU16(138, SpessoreElemento);
    b.SetF64(144, PotenzaFrigorifera);
    b.SetF64(152, KvCorpo);
    return b;
}
