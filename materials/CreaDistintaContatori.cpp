// Counting: the generator, the manifolds with their rings and branches, and the pipe runs of
// the plants go into the builder's counters and the work tables of the pipe tables.

#include "calc/Calcolo2.h"
#include "calc/CalcoloCollettore.h"
#include "materials/CreaDistinta.h"
#include "model/AltroMat.h"
#include "model/ColAnello.h"
#include "model/CollettoreBase.h"
#include "model/CorpoCS.h"
#include "model/Globali.h"
#include "model/Tronchi.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

// Positions in the Contatori array of a pipe table row, passed to AggiungiRaccordo as its last
// argument.
constexpr int kRaccordi2 = 1;
constexpr int kRaccordi3 = 2;
constexpr int kRaccordi4 = 3;
constexpr int kTubiRame = 4;

// A diameter above this many millimetres takes the larger fittings of the ring valves.
constexpr double kDiametroPiccolo = 14.0;

// Above this boiler power a second safety valve is fitted.
constexpr double kPotenzaDueValvole = 581500.0;

// The counting methods can be called one by one, without the checks of CreaDistinta, so a missing
// table object is reported here instead of being dereferenced.
TC_CALCOLO2& Tabelle() {
    if (!Calcolo2) throw std::logic_error("TC_CREADST senza tabelle dei tubi");
    return *Calcolo2;
}

// Converts the letters a to z alone, whatever the locale; other characters pass unchanged, so
// codes compare the same on every machine.
char Maiuscola(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The record number in an archive code: the digits from its third character ("CA001" 1,
// "PO12" 12). None when they are not a whole number, as in "int.", the pump built into the
// boiler.
std::optional<std::uint32_t> NumeroCodice(std::string_view codice) {
    // A result of 0, as from "CA000", is not the same as none: callers count no article for 0, but
    // ContaGeneratore stops at a pump code that gives none.
    if (codice.size() < 3) return std::nullopt;
    std::string_view cifre = codice.substr(2);
    while (!cifre.empty() && cifre.back() == ' ') cifre.remove_suffix(1);
    // Nine digits reach at most 999999999, which fits in 32 bits, so the multiplication below
    // cannot overflow.
    if (cifre.empty() || cifre.size() > 9) return std::nullopt;
    std::uint32_t n = 0;
    for (const char c : cifre) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return n;
}

// Emitters whose code starts with V or v are counted as terminal units and take no copper pipe
// fitting; an empty code is not one of them.
bool Ventilconvettore(const std::string& codice) {
    return !codice.empty() && Maiuscola(codice[0]) == 'V';
}

} // namespace

// Both diameters are rounded before comparing, so 12.8 finds a row of 13.2, both being 13. The
// first matching row wins. Rows start at 1, which leaves 0 free for "none"; a zero, negative or
// NaN diameter and a material index out of range also give 0.
int TC_CREADST::MisuraTubo(const TC_CALCOLO2& tabelle, int materiale, double diametro) {
    if (materiale < 0 || materiale >= TC_CALCOLO2::NumeroMateriali || !(diametro > 0)) return 0;
    const std::int64_t d = platform::Round(diametro);
    const int misure = tabelle.NumeroMisure[static_cast<std::size_t>(materiale)];
    for (int r = 1; r <= misure; ++r)
        if (platform::Round(tabelle.Tubo(materiale, r).DI) == d) return r;
    return 0;
}

void TC_CREADST::Azzera() {
    // Assigns only the base class part, which resets every counter declared there, Limitato
    // included. The members that TC_CREADST declares itself are not touched by it and need their
    // own line below.
    static_cast<ContatoriDistinta&>(*this) = ContatoriDistinta{};
    Ore = 0.0;
    CorpiScaldantiElenco.clear();
    Caldaie.clear();
    Pompe.clear();
    DatiIncompleti = false;
    // Starts true because the branches counted later can only clear it; the zone valve code of a
    // manifold is then applied on top.
    SoloTermostatiche = true;
    PortataPompa = 0.0;
    TC_CALCOLO2& t = Tabelle();
    t.AzzeraTotali();
    // The tables belong to the global Calcolo2 and outlive the build, so old counts would be added
    // to the new ones. Only the count is cleared; the power limits stay.
    for (auto& misura : t.ValvoleSicurezza)
        for (VoceValvolaSicurezza& v : misura) v.Conteggio = 0;
}

// Adds a length to the table row of its size. When no row fits, the length is left out and
// DatiIncompleti records it; callers pass diameter 0 to get this on purpose.
void TC_CREADST::ContaTubo(char materiale, double diametro, double lunghezza) {
    TC_CALCOLO2& t = Tabelle();
    const int m = TC_CALCOLO2::IndiceMaterialeTubo(Maiuscola(materiale));
    const int s = MisuraTubo(t, m, diametro);
    if (s == 0) {
        DatiIncompleti = true;
        return;
    }
    t.Tubo(m, s).Lunghezza += lunghezza;
}

// These counters are signed 16-bit, so they stop at 32767 and not at 65535. The row must exist:
// callers check the result of MisuraTubo for 0 first.
void TC_CREADST::AggiungiRaccordo(int materiale, int misura, int quale) {
    std::int16_t& c = Tabelle().Tubo(materiale, misura).Contatori[static_cast<std::size_t>(quale)];
    if (c == std::numeric_limits<std::int16_t>::max())
        Limitato = true;
    else
        ++c;
}

// The binary search needs the list in ascending order, and inserting at the position it returns
// keeps it so: record 5 goes between 3 and 7. The method is static, hence the counters argument,
// whose Aggiungi does the limited increment.
void TC_CREADST::AggiungiVoce(std::vector<VoceConteggio>& elenco, std::uint32_t record,
                              ContatoriDistinta& contatori) {
    const auto it =
        std::lower_bound(elenco.begin(), elenco.end(), record,
                         [](const VoceConteggio& v, std::uint32_t r) { return v.Record < r; });
    if (it != elenco.end() && it->Record == record)
        contatori.Aggiungi(it->Conteggio);
    else
        elenco.insert(it, VoceConteggio{record, 1});
}

// The steps depend on each other: the pump code decides whether vessels and valve are counted at
// all, and the class of the last vessel is handed on to the choice of the safety valve.
void TC_CREADST::ContaGeneratore(const ::DatiImpianto& impianto) {
    if (!(impianto.PortataComplessiva > 0)) return;

    ContaTubo(impianto.MaterialePrincipale, impianto.DIPrincipale, impianto.LeqPrincipale);

    if (const auto caldaia = NumeroCodice(impianto.CodiceGeneratore); caldaia && *caldaia != 0)
        AggiungiVoce(Caldaie, *caldaia, *this);

    // A pump built into the boiler has no number: the boiler brings its own vessel and valve.
    const auto pompa = NumeroCodice(impianto.CodicePompa);
    // Main pipe and boiler are already counted at this point. A pump numbered 0 does not stop
    // here: it adds no pump, but its plant still gets a vessel and a valve.
    if (!pompa) return;
    if (*pompa != 0) AggiungiVoce(Pompe, *pompa, *this);

    // Expansion vessels: volumes above 300 l take vessels of 300 l and one for the rest.
    const std::int64_t volume = std::max<std::int64_t>(0, platform::Round(impianto.VolVaso));
    // A volume of 750 gives two vessels of 300 and one for the remaining 150, whose class is kept
    // in classe. A volume of 600 gives two and no remainder, so classe stays that of 300. A
    // negative volume is taken as 0 and still counts one vessel.
    int classe = 0;
    if (volume <= 300) {
        classe = TC_CALCOLO2::ClasseVaso(static_cast<std::uint16_t>(volume));
        Aggiungi(Vasi[static_cast<std::size_t>(classe)]);
    } else {
        const std::int64_t interi = volume / 300;
        const std::int64_t resto = volume - 300 * interi;
        classe = TC_CALCOLO2::ClasseVaso(300);
        Aggiungi(Vasi[static_cast<std::size_t>(classe)], static_cast<std::uint64_t>(interi));
        if (resto > 0) {
            classe = TC_CALCOLO2::ClasseVaso(static_cast<std::uint16_t>(resto));
            Aggiungi(Vasi[static_cast<std::size_t>(classe)]);
        }
    }
    ContaValvolaSicurezza(impianto, classe);
}

// Chooses a set pressure first and then the valve size for the boiler power; if either is not
// found, no valve is counted.
void TC_CREADST::ContaValvolaSicurezza(const ::DatiImpianto& impianto, int classeVaso) {
    TC_CALCOLO2& t = Tabelle();
    // The stamp of the smaller standard vessels limits the set pressure.
    const double limite = classeVaso == 6 || classeVaso == 7 ? 3.5 : 5.4;
    const double taratura = impianto.PressioneValvola;
    if (t.PressioneTaratura(TC_CALCOLO2::NumeroPressioni) < taratura) return;
    int e = 0;
    // Searching from the top gives the highest table pressure that exceeds neither the plant's
    // setting nor the vessel's limit, provided the table is ascending. With a setting of 5.0 and a
    // limit of 3.5 the limit decides.
    for (int p = TC_CALCOLO2::NumeroPressioni; p >= 1; --p)
        if (t.PressioneTaratura(p) <= taratura && t.PressioneTaratura(p) <= limite) {
            e = p;
            break;
        }
    if (e == 0) return;

    // Without a numbered boiler the power stays 0, which the first size with a limit of 0 or more
    // satisfies.
    double potenza = 0.0;
    if (const auto caldaia = NumeroCodice(impianto.CodiceGeneratore); caldaia && *caldaia != 0) {
        TC_ALTROMAT archivio;
        potenza = archivio.PotenzaNominale(impianto.CodiceGeneratore);
    }
    for (int c = 1; c <= TC_CALCOLO2::MisureValvole; ++c) {
        VoceValvolaSicurezza& v = t.ValvolaSicurezza(c, e);
        // The table limit is in thousandths of the power unit: 600000 looks for the first size
        // reaching 600 and, being above 581500, counts two of them. Sizes must therefore be in
        // ascending order.
        if (v.PotenzaMassima >= potenza / 1000.0) {
            Aggiungi(v.Conteggio, potenza > kPotenzaDueValvole ? 2 : 1);
            return;
        }
    }
}

// A code already listed gains one unit and its elements; a new one goes to the end, which keeps
// the order of first appearance.
void TC_CREADST::ContaCorpo(const std::string& codice, std::uint8_t elementi) {
    for (VoceCorpo& v : CorpiScaldantiElenco)
        if (v.Codice == codice) {
            Aggiungi(v.Unita);
            Aggiungi(v.Elementi, elementi);
            return;
        }
    VoceCorpo v;
    v.Codice = codice.substr(0, 4);
    const TC_CORPO_CS::Codice c = TC_CORPO_CS::AnalizzaCodice(v.Codice);
    // Record is 16 bits wide, so a number outside 1 to 65535 is not stored and Record stays 0.
    if (c.Numero > 0 && c.Numero <= 0xFFFF) v.Record = static_cast<std::uint16_t>(c.Numero);
    v.Unita = 1;
    v.Elementi = elementi;
    CorpiScaldantiElenco.push_back(std::move(v));
}

// Shared by both kinds of manifold: uscite is the number of branches for a standard one and the
// number of rings for a ring one. Called once per manifold.
void TC_CREADST::ContaTestata(char tipo, char verso, std::uint8_t codice, int uscite,
                              bool conValvola6, std::uint8_t tipoValvolaBil,
                              bool valvoleBilanciamento) {
    const char t = Maiuscola(tipo);
    const int it = IndiceTipo(t);
    const int k = IndiceVerso(verso);
    // The indexes can be negative for letters that are not known, so they are tested before the
    // casts, which would turn -1 into a huge subscript.
    if (t != 'G' && it >= 0 && k >= 0 && uscite > 1 && uscite <= MassimoUscite) {
        const auto n = static_cast<std::size_t>(uscite);
        const auto ik = static_cast<std::size_t>(k);
        Aggiungi(ContaCollettori[static_cast<std::size_t>(it)][n][ik]);
        // Counted in addition to the general table above, not in place of it.
        if (conValvola6 && t == 'E') Aggiungi(ContaCollettoriE[n][ik]);
        if (conValvola6 && t == 'F') Aggiungi(ContaCollettoriF[n][ik]);
    }
    if (uscite > 1) {
        const int cassetta = ClasseCassetta(t, codice, verso, uscite);
        if (cassetta >= 0) Aggiungi(Cassette[static_cast<std::size_t>(cassetta)]);
    }

    const bool zona = CodiceZona(codice);
    // The switch replaces the node equipment: when it is on, the node valve adds nothing here.
    // Kinds 2 to 5 go to columns 0 to 3 of row 7, so kind 4 is column 2; other kinds add nothing.
    if (valvoleBilanciamento) {
        if (tipoValvolaBil >= 2 && tipoValvolaBil <= 5)
            Aggiungi(Equipaggiamento[7][static_cast<std::size_t>(tipoValvolaBil - 2)]);
    } else if (const int v = IndiceEquipaggiamento(codice); v != 0 && t != 'G') {
        const int d = ClasseEquipaggiamento(t);
        if (d != 0)
            Aggiungi(Equipaggiamento[static_cast<std::size_t>(v)][static_cast<std::size_t>(d)]);
        if (zona && (t == 'A' || t == 'H')) Aggiungi(ZonaComplanare[1]);
        if (zona && (t == 'B' || t == 'I')) Aggiungi(ZonaComplanare[2]);
    }
}

// Counts the node pipe, then the head, then each branch. ImpiantoLavoro must already hold the
// right plant, because the branch material comes from there and not from the manifold.
void TC_CREADST::ContaCollettore(const TC_CollettoreBase& collettore, std::uint8_t tipoValvolaBil,
                                 bool valvoleBilanciamento) {
    const DatiCollettore& testata = collettore.DatiCollettore;
    const char tipo = Maiuscola(testata.TipoCollettore);
    const std::uint8_t codice = testata.ValvolaNodo;
    // A calculation that stopped left sizes of other data: they are counted as missing.
    const bool calcolato = !CalcoloFermatoPrimaDeiRisultati(testata.CodiceErrore);

    // A diameter of 0 matches no table row, so a stopped calculation adds no length and marks the
    // data as incomplete.
    ContaTubo(testata.MaterialeNodo, calcolato ? testata.DiametroNodo : 0.0, testata.LeqNodo);
    const char materiale = Maiuscola(ImpiantoLavoro.DatiImpianto.MaterialeDerivazioni);
    const int m = TC_CALCOLO2::IndiceMaterialeTubo(materiale);

    // One branch with valve 6 is enough to mark the whole manifold.
    const bool conValvola6 =
        std::any_of(collettore.Derivazioni.begin(), collettore.Derivazioni.end(),
                    [](const DerivazioneCollettore& d) { return d.Valvola == 6; });
    ContaTestata(tipo, testata.VersoAlimentazione, codice,
                 static_cast<int>(collettore.Derivazioni.size()), conValvola6, tipoValvolaBil,
                 valvoleBilanciamento);
    if (CodiceZona(codice) && tipo != 'G') {
        const int it = IndiceTipo(tipo);
        if (it >= 0) Aggiungi(ZonaTipo[static_cast<std::size_t>(it)]);
    }

    const bool plastica = materiale == 'P' || materiale == 'M';
    for (const DerivazioneCollettore& d : collettore.Derivazioni) {
        const bool ventilconvettore = Ventilconvettore(d.CodiceCorpo);
        // Done before the size check, so an emitter whose pipe size is missing still enters the
        // total, although the rest of its branch is skipped.
        Aggiungi(ventilconvettore ? UnitaTerminali : CorpiScaldanti);
        if (d.Valvola != 2) SoloTermostatiche = false;

        const int s = calcolato ? MisuraTubo(Tabelle(), m, d.Diametro) : 0;
        if (s == 0) {
            DatiIncompleti = true;
            continue;
        }
        ContaCorpo(d.CodiceCorpo, d.Elementi);
        // Codes 40 and 50 share one counter, and 1 to 6 have one each. Codes 7 to 9 are not
        // counted here but affect the choice of fitting below.
        if (d.Valvola == 40 || d.Valvola == 50)
            Aggiungi(Valvole34);
        else if (d.Valvola >= 1 && d.Valvola <= 6)
            Aggiungi(Valvole[d.Valvola]);
        if (tipo != 'G')
            AggiungiRaccordo(m, s,
                             plastica && (tipo == 'E' || tipo == 'F') ? kRaccordi3 : kRaccordi2);
        // The comparison is strict: valve 8 on a diameter of 16 takes kRaccordi4, on 14 it takes
        // kRaccordi2. Together with the fitting above, a branch adds two, or one on a type G
        // manifold.
        AggiungiRaccordo(m, s,
                         d.Valvola >= 7 && d.Valvola <= 9 && d.Diametro > kDiametroPiccolo
                             ? kRaccordi4
                             : kRaccordi2);
        if (m == TC_CALCOLO2::Rame && !ventilconvettore) AggiungiRaccordo(m, s, kTubiRame);
        Tabelle().Tubo(m, s).Lunghezza += d.Lunghezza;
    }

    // Must follow the loop, which can only clear the flag. A zone code on type F sets it, on
    // another known type clears it, and on type G leaves it as the branches left it.
    if (CodiceZona(codice)) {
        if (tipo == 'F')
            SoloTermostatiche = true;
        else if (tipo != 'G' && IndiceTipo(tipo) >= 0)
            SoloTermostatiche = false;
    }
}

// Here the pipe belongs to the ring: size and length are taken once per ring, while emitters,
// valves and their fittings are counted for each branch on it.
void TC_CREADST::ContaColAnello(const TC_ColAnello& collettore, std::uint8_t tipoValvolaBil,
                                bool valvoleBilanciamento) {
    const DatiColAnello& testata = collettore.DatiColAnello;
    const char tipo = Maiuscola(testata.TipoCollettore);
    const std::uint8_t codice = testata.ValvolaNodo;
    const int anelli = static_cast<int>(collettore.Anelli.size());
    const bool calcolato = !CalcoloFermatoPrimaDeiRisultati(testata.CodiceErrore);

    ContaTubo(testata.MaterialeNodo, calcolato ? testata.DiametroNodo : 0.0, testata.LeqNodo);
    const char materiale = Maiuscola(ImpiantoLavoro.DatiImpianto.MaterialeDerivazioni);
    const int m = TC_CALCOLO2::IndiceMaterialeTubo(materiale);

    // A type G manifold with more than one ring is flagged as incomplete, but the counting goes
    // on.
    if (tipo == 'G' && anelli > 1) DatiIncompleti = true;
    // All rings are scanned beforehand, because the head is counted once for the whole manifold.
    bool conValvola6 = false;
    for (int a = 0; a < anelli; ++a)
        for (const DerivazioneAnello& d : collettore.Derivazioni[static_cast<std::size_t>(a)])
            conValvola6 = conValvola6 || d.Valvola == 6;
    ContaTestata(tipo, testata.VersoAlimentazione, codice, anelli, conValvola6, tipoValvolaBil,
                 valvoleBilanciamento);
    // Every equipped ring manifold takes the zone-valve fittings of its type.
    if (IndiceEquipaggiamento(codice) != 0 && tipo != 'G') {
        const int it = IndiceTipo(tipo);
        if (it >= 0) Aggiungi(ZonaTipo[static_cast<std::size_t>(it)]);
    }
    if (tipo == 'C' || tipo == 'D') Aggiungi(AnelliCD);

    const bool plastica = materiale == 'P' || materiale == 'M';
    for (int a = 0; a < anelli; ++a) {
        const RecAnello& anello = collettore.Anelli[static_cast<std::size_t>(a)];
        const auto& derivazioni = collettore.Derivazioni[static_cast<std::size_t>(a)];
        // A pass of its own ahead of the size check, so the emitters of a ring without a valid
        // size still enter the totals and the thermostatic flag.
        for (const DerivazioneAnello& d : derivazioni) {
            Aggiungi(Ventilconvettore(d.CodiceCorpo) ? UnitaTerminali : CorpiScaldanti);
            if (d.Valvola != 2) SoloTermostatiche = false;
        }

        // One size serves the whole ring, so when it is missing all the branches of that ring are
        // skipped.
        const int s = calcolato ? MisuraTubo(Tabelle(), m, anello.Diametro) : 0;
        if (s == 0) {
            DatiIncompleti = true;
            continue;
        }
        if (tipo != 'G')
            AggiungiRaccordo(m, s,
                             plastica && (tipo == 'E' || tipo == 'F') ? kRaccordi3 : kRaccordi2);
        Tabelle().Tubo(m, s).Lunghezza += anello.Lunghezza;

        // On a ring of 16, valve 8 counts in ValvoleAnello[8][1] and takes kRaccordi4; on one of
        // 14 it counts in ValvoleAnello[8][0] and takes kRaccordi2.
        const bool grande = anello.Diametro > kDiametroPiccolo;
        for (const DerivazioneAnello& d : derivazioni) {
            ContaCorpo(d.CodiceCorpo, d.Elementi);
            if (d.Valvola >= 7 && d.Valvola <= 9)
                Aggiungi(ValvoleAnello[d.Valvola][grande ? 1 : 0]);
            AggiungiRaccordo(m, s,
                             d.Valvola >= 7 && d.Valvola <= 9 && grande ? kRaccordi4 : kRaccordi2);
            if (m == TC_CALCOLO2::Rame && !Ventilconvettore(d.CodiceCorpo))
                AggiungiRaccordo(m, s, kTubiRame);
        }
    }

    // Has the last word on the flag, so it stays after the loop over the rings.
    if (CodiceZona(codice)) {
        if (tipo == 'F')
            SoloTermostatiche = true;
        else if (tipo != 'G' && IndiceTipo(tipo) >= 0)
            SoloTermostatiche = false;
    }
}

// The equivalent length goes into the same table total as the node pipes and the branches. A run
// whose diameter matches no row only marks the data as incomplete.
void TC_CREADST::ContaTronco(const RecTronco& tronco) {
    ContaTubo(tronco.MaterialeTronco, tronco.DITronco, tronco.Leq);
}
