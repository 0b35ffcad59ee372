// Plant circuits in drawings: the circuit slots of a symbol, the association of its terminals
// with the element's circuits, visibility and highlighting, the terminal drag and the length of
// the drawn pipes.

#include "Vettoriale.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The same limit serves two index bases: Coppie and Voci are read from 1 to kVoci, while
// SlotCircuiti runs from 0 to kVoci - 1.
constexpr int kVoci = 14;
// Tags are how an entity is found again inside a terminal: AssegnaCircuito writes this one on the
// number text and AssociaSchema looks it up with CercaEntita.
constexpr std::int32_t kTagTestoNumero = 999;
constexpr std::int32_t kTagDiagonali = 1234;

// Visibility is carried by the colour itself, so showing and hiding rewrite Colore. Null is
// accepted because many labels and legends are optional.
void Mostra(TMolecolaRec* m) {
    if (m) m->Colore = ColoreMostrato(m->Colore);
}
void Nascondi(TMolecolaRec* m) {
    if (m) m->Colore = ColoreNascosto(m->Colore);
}

// The empty test has to come first, since front() on an empty string is undefined.
bool VentilConvettore(const TDatiCircuitoRec& dati) {
    return !dati.CodiceCorpo.empty() && dati.CodiceCorpo.front() == 'V';
}

} // namespace

// --- Block of assignments ---

TBloccoAssegnazioni TBloccoAssegnazioni::FromBytes(const platform::Bytes& b) {
    // The fixed offsets below rely on this exact size, so a shorter or longer image is rejected
    // before anything is read.
    if (b.size() != Size)
        throw std::invalid_argument("TBloccoAssegnazioni: immagine di dimensione errata");
    TBloccoAssegnazioni blocco;
    // The whole image is kept because some bytes are not decoded, such as 114 to 119; ToBytes
    // starts from it and returns them unchanged.
    blocco.Image = b;
    for (int j = 1; j <= kVoci; ++j) {
        // Each pair takes 8 bytes, pipe number first and circuit second. Entry 1 starts at 0 and
        // entry 14 at 104, ending at 112 where ValoreMemorizzato begins.
        const std::size_t off = 8 * static_cast<std::size_t>(j - 1);
        blocco.Coppie[j] = {b.I32(off), b.I32(off + 4)};
    }
    blocco.ValoreMemorizzato = b.I16(112);
    blocco.ScostamentoPernoX = b.F64(120);
    blocco.ScostamentoPernoY = b.F64(128);
    return blocco;
}

platform::Bytes TBloccoAssegnazioni::ToBytes() const {
    platform::Bytes b = Image;
    for (int j = 1; j <= kVoci; ++j) {
        const std::size_t off = 8 * static_cast<std::size_t>(j - 1);
        b.SetI32(off, Coppie[j].NumeroTubo);
        b.SetI32(off + 4, Coppie[j].Circuito);
    }
    b.SetI16(112, ValoreMemorizzato);
    b.SetF64(120, ScostamentoPernoX);
    b.SetF64(128, ScostamentoPernoY);
    return b;
}

// --- Slots and associations ---

TAssociazioniLivelloRec* TC_VETTORIALE::AssociazioniCorrenti() {
    // Tested with Contains first, so that a level without associations gives null instead of
    // reaching operator[]. Callers must handle that null.
    if (!Associazioni.Contains(LivelloCorrente)) return nullptr;
    return &Associazioni[LivelloCorrente];
}

// Turns the numbers stored in the slots into molecule pointers for the current level and gives
// each molecule found its role. It has to run before AssociaDerivazioni, which depends on the
// slots and on Riferimento set here.
void TC_VETTORIALE::ImpostaCircuiti(int numero, std::int32_t a, std::int32_t b) {
    numero = std::clamp(numero, 0, kVoci);
    NumeroCircuiti = static_cast<std::int16_t>(numero);
    // Goes through all the slots, not just the first numero, so that those past the count lose
    // pointers left by an earlier call.
    for (int k = 0; k < kVoci; ++k) {
        TSlotCircuitoRec& slot = SlotCircuiti[k];
        slot.Terminale = nullptr;
        slot.Fine = nullptr;
        if (k >= numero) continue;
        slot.Terminale = CercaMolecola(slot.NumeroTerminale, LivelloCorrente);
        if (slot.Terminale) slot.Terminale->Ruolo = RuoloMolecola::Terminale;
        slot.Fine = CercaMolecola(slot.NumeroFine, LivelloCorrente);
        if (slot.Fine) slot.Fine->Ruolo = RuoloMolecola::FineCircuito;
    }
    NumeroCollettore = a;
    TMolecolaRec* corpo = CercaMolecola(a, LivelloCorrente);
    if (corpo) corpo->Ruolo = RuoloMolecola::Collettore;
    if (EstensioniLivelli.Contains(LivelloCorrente)) {
        // Stored even when null. CercaAttacco and LunghezzaTubo both start from this pointer and
        // give up when it is missing.
        EstensioniLivelli[LivelloCorrente].Riferimento = corpo;
        EstensioniLivelli[LivelloCorrente].NumeroCircuiti = static_cast<std::int16_t>(numero);
    }
    NumeroSecondoRiferimento = b;
    if (TMolecolaRec* secondo = CercaMolecola(b, LivelloCorrente))
        secondo->Ruolo = RuoloMolecola::SecondoRiferimento;
}

// Resolves each entry's pipe number into pointers: the pipe, its attachment line on the collector,
// the terminal at the other end and the two labels.
void TC_VETTORIALE::AssociaDerivazioni(int numero, int livello) {
    if (!Associazioni.Contains(livello)) return;
    numero = std::clamp(numero, 0, kVoci);
    TAssociazioniLivelloRec& associazioni = Associazioni[livello];
    associazioni.NumeroCircuiti = numero;
    for (int j = 1; j <= kVoci; ++j) {
        TAssociazioneRec& voce = associazioni.Voci[j];
        if (j > numero) {
            voce.Tubo = nullptr;
            voce.Attacco = nullptr;
            continue;
        }
        voce.Tubo = CercaMolecola(voce.NumeroTubo, livello);
        // The attachment is chosen by the entry's position j and not by pipe number, so the order
        // of the entries must match that of the collector's transparent lines.
        voce.Attacco = CercaAttacco(j, livello);
        voce.Terminale = CercaCircuito(voce.NumeroTubo);
        // Labels are numbered from the pipe: pipe 3 has its first label at 203 and its second at
        // -203.
        voce.PrimaEtichetta = CercaMolecola(voce.NumeroTubo + 200, livello);
        voce.SecondaEtichetta = CercaMolecola(-(voce.NumeroTubo + 200), livello);
        for (TMolecolaRec* etichetta : {voce.PrimaEtichetta, voce.SecondaEtichetta})
            if (etichetta) etichetta->Ruolo = RuoloMolecola::EtichettaCircuito;
    }
}

// Goes from the number at the end of a circuit to its terminal; CercaFineCircuito does the
// reverse. With duplicate numbers the lowest slot wins.
TMolecolaRec* TC_VETTORIALE::CercaCircuito(std::int32_t n) {
    for (int k = 0; k < std::clamp<int>(NumeroCircuiti, 0, kVoci); ++k)
        if (SlotCircuiti[k].NumeroFine == n) return SlotCircuiti[k].Terminale;
    return nullptr;
}

TMolecolaRec* TC_VETTORIALE::CercaFineCircuito(std::int32_t n) {
    for (int k = 0; k < std::clamp<int>(NumeroCircuiti, 0, kVoci); ++k)
        if (SlotCircuiti[k].NumeroTerminale == n) return SlotCircuiti[k].Fine;
    return nullptr;
}

// Returns the j-th transparent line of the reference molecule, counted in entity order. With a
// transparent line, a polygon and another transparent line, j = 2 gives the third entity.
// Reordering the entities therefore changes which pipe gets which attachment.
TEntitaRec* TC_VETTORIALE::CercaAttacco(int j, int livello) {
    if (!EstensioniLivelli.Contains(livello)) return nullptr;
    TMolecolaRec* riferimento = EstensioniLivelli[livello].Riferimento;
    if (!riferimento || j < 1) return nullptr;
    int contati = 0;
    for (TEntitaRec& e : riferimento->Entita)
        if (e.Tipo == TipoEntita::LineaTrasparente && ++contati == j) return &e;
    return nullptr;
}

// Null has two meanings here: no entry has this pipe number, or the entry exists but its
// attachment was not found.
TEntitaRec* TC_VETTORIALE::CercaAssociazione(std::int32_t numero, int livello) {
    if (!Associazioni.Contains(livello)) return nullptr;
    TAssociazioniLivelloRec& associazioni = Associazioni[livello];
    const int voci = std::clamp<std::int32_t>(associazioni.NumeroCircuiti, 0, kVoci);
    for (int j = 1; j <= voci; ++j)
        if (associazioni.Voci[j].NumeroTubo == numero) return associazioni.Voci[j].Attacco;
    return nullptr;
}

// Applies a block of assignments to the current level. It relies on voce.Terminale and the label
// pointers already set by AssociaDerivazioni.
void TC_VETTORIALE::AssociaSchema(int modo, const TBloccoAssegnazioni& blocco, bool aggiorna) {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni) return;
    if (modo == kSchemaCollettore) {
        for (int j = 1; j <= kVoci; ++j) {
            TAssociazioneRec& voce = associazioni->Voci[j];
            const std::int32_t n = blocco.Coppie[j].Circuito;
            // Invalid numbers are normalised to kNessunCircuito. The pointers are then cleared
            // without deleting anything from the drawing.
            voce.NumeroCircuito = CircuitoValido(n) ? n : kNessunCircuito;
            if (!CircuitoValido(n)) {
                voce.TestoNumero = nullptr;
                voce.Diagonali = nullptr;
                voce.LegendaTerminale = nullptr;
                voce.LegendaTubo = nullptr;
                voce.EtichettaNomeLocale = nullptr;
                voce.EtichettaCodiceLocale = nullptr;
                continue;
            }
            voce.TestoNumero = CercaEntita(voce.Terminale, kTagTestoNumero);
            // Must come before the lookup on the next line, because it may add or remove the cross
            // and does not itself update voce.Diagonali.
            AggiornaDiagonali(voce.Terminale, n);
            voce.Diagonali = CercaEntita(voce.Terminale, kTagDiagonali);
            TMolecolaRec** legende[] = {&voce.LegendaTerminale, &voce.LegendaTubo,
                                        &voce.EtichettaNomeLocale, &voce.EtichettaCodiceLocale};
            // Paired by position with legende above: 1000 terminal, 1001 pipe, 1006 room name,
            // 1005 room code. The two arrays must be changed together.
            const std::int32_t codici[] = {1000, 1001, 1006, 1005};
            for (int i = 0; i < 4; ++i) {
                *legende[i] = CercaMolecolaCodice(LivelloCorrente, codici[i], n);
                if (*legende[i]) (*legende[i])->Ruolo = RuoloMolecola::Legenda;
            }
            MostraEtichetteCircuito(voce.PrimaEtichetta, voce.SecondaEtichetta, n);
        }
        // These three legends belong to the level and not to one circuit, so -1 is passed in place
        // of a circuit number.
        associazioni->LegendaPrincipale = CercaMolecolaCodice(LivelloCorrente, 1002, -1);
        associazioni->TerzaLegenda = CercaMolecolaCodice(LivelloCorrente, 1003, -1);
        associazioni->SecondaLegenda = CercaMolecolaCodice(LivelloCorrente, 1004, -1);
    }
    associazioni->ValoreMemorizzato = blocco.ValoreMemorizzato;
    associazioni->ScostamentoPernoX = blocco.ScostamentoPernoX;
    associazioni->ScostamentoPernoY = blocco.ScostamentoPernoY;
    if (aggiorna) {
        if (modo == kSchemaCollettore) {
            AggiornaTestiCollettore();
            AggiornaTestiCircuiti();
        } else if (modo == kSchemaTronco) {
            AggiornaTestiTronco();
        } else if (modo == kSchemaGeneratore) {
            AggiornaTestiCaldaia();
        }
    }
    AssegnaRuoliTestiLegende();
}

// Compares pointers, not numbers, so it works only once AssociaDerivazioni has filled Terminale.
// The result is 1 to kVoci, or -1.
int TC_VETTORIALE::SlotDiTerminale(const TMolecolaRec* molecola) {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni || !molecola) return -1;
    for (int j = 1; j <= kVoci; ++j)
        if (associazioni->Voci[j].Terminale == molecola) return j;
    return -1;
}

bool TC_VETTORIALE::AssegnaCircuito(TMolecolaRec* terminale, std::int32_t n,
                                    const TOpzioniLegendeCircuito& opzioni) {
    const int j = SlotDiTerminale(terminale);
    // A slot found here also proves that the terminal is not null and that the level has
    // associations, so the code below uses both without testing again.
    if (j < 0 || !CircuitoValido(n)) return false;
    TAssociazioneRec& voce = Associazioni[LivelloCorrente].Voci[j];
    voce.NumeroCircuito = n;
    // The pointer stays null if the crosses are switched off or the terminal has fewer than four
    // polygon vertices.
    if (VentilConvettore(DatiCircuiti[n])) voce.Diagonali = CreaDiagonali(terminale, kTagDiagonali);
    double cx = 0, cy = 0;
    CentroMolecola(terminale, cx, cy);
    TEntitaRec testo;
    InizializzaEntita(kTagTestoNumero, TipoEntita::TestoFont, cx, cy, testo);
    testo.Testo = std::to_string(n);
    testo.Font->Nome = "Arial";
    testo.Font->Altezza = 4;
    testo.Font->Colore = ColoreDaIndice(-1);
    voce.TestoNumero = AggiungiEntita(*terminale, std::move(testo));
    CreaLegendeCircuito(j, LivelloCorrente, voce.LegendaTubo, voce.LegendaTerminale, opzioni, n,
                        terminale->X + 10, terminale->Y + 10);
    MostraEtichetteCircuito(voce.PrimaEtichetta, voce.SecondaEtichetta, n);
    return true;
}

// False covers two cases: the terminal already has a valid circuit, or the molecule is not a
// terminal of this level.
bool TC_VETTORIALE::CircuitoSenzaNumero(const TMolecolaRec* terminale) {
    const int j = SlotDiTerminale(terminale);
    return j >= 0 && !CircuitoValido(Associazioni[LivelloCorrente].Voci[j].NumeroCircuito);
}

bool TC_VETTORIALE::SganciaDerivazione(std::int32_t& n) {
    // Reset before any test, so that the caller reads kNessunCircuito whenever the method returns
    // false.
    n = kNessunCircuito;
    if (!MolecolaSelezionata || MolecolaSelezionata->Ruolo != RuoloMolecola::Terminale)
        return false;
    const int j = SlotDiTerminale(MolecolaSelezionata);
    if (j < 0) return false;
    const std::int32_t circuito = Associazioni[LivelloCorrente].Voci[j].NumeroCircuito;
    if (!CircuitoValido(circuito)) return false;
    // Copied out before SganciaSlot, which clears the number in the slot.
    n = circuito;
    SganciaSlot(j);
    return true;
}

void TC_VETTORIALE::SganciaSlot(int j) {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni || j < 1 || j > kVoci) return;
    TAssociazioneRec& voce = associazioni->Voci[j];
    voce.NumeroCircuito = kNessunCircuito;
    // The slot's pointer is cleared before the entity is removed from the terminal, so the entry
    // does not keep pointing at a removed entity.
    for (TEntitaRec** entita : {&voce.TestoNumero, &voce.Diagonali}) {
        TEntitaRec* e = *entita;
        *entita = nullptr;
        if (e && voce.Terminale) RimuoviEntita(*voce.Terminale, e);
    }
    CancellaMolecola(voce.LegendaTerminale);
    CancellaMolecola(voce.LegendaTubo);
    CancellaMolecola(voce.EtichettaNomeLocale);
    CancellaMolecola(voce.EtichettaCodiceLocale);
}

void TC_VETTORIALE::SganciaTutteDerivazioni(bool tutte) {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni) return;
    for (int j = 1; j <= kVoci; ++j)
        if (CircuitoValido(associazioni->Voci[j].NumeroCircuito)) SganciaSlot(j);
    if (!tutte) return;
    // Candidates are gathered first and cancelled afterwards, so the loop over the level does not
    // have to advance from a molecule just deleted.
    std::vector<TMolecolaRec*> daCancellare;
    // The last test depends on the numeric order of the roles: a new role placed after TestoLibero
    // would be deleted here too.
    for (TMolecolaRec& m : Livelli[LivelloCorrente])
        if (m.Ruolo == RuoloMolecola::Semplice || m.Ruolo == RuoloMolecola::Legenda ||
            m.Ruolo > RuoloMolecola::TestoLibero)
            daCancellare.push_back(&m);
    for (TMolecolaRec* m : daCancellare) CancellaMolecola(m);
}

// --- Terminal drag ---

void TC_VETTORIALE::InizioSpostaTerminale() {
    TrascinamentoTerminaleAvviato = 1;
    TrascinamentoTerminaleAttivo = 0;
    if (MolecolaSelezionata && MolecolaSelezionata->Ruolo == RuoloMolecola::Terminale) {
        // Remembers the slot at the start of the drag; FineSpostaTerminale looks it up again and
        // ScambiaCircuiti compares the two.
        VoceAssociazionePrima = SlotDiTerminale(MolecolaSelezionata);
        TrascinamentoTerminaleAttivo = 1;
    }
}

void TC_VETTORIALE::FineSpostaTerminale() {
    if (TrascinamentoTerminaleAttivo && MolecolaSelezionata &&
        MolecolaSelezionata->Ruolo == RuoloMolecola::Terminale) {
        VoceAssociazioneDopo = SlotDiTerminale(MolecolaSelezionata);
        ScambiaCircuiti();
        AggiornaTestiCircuiti();
    }
    // Both flags are cleared even if nothing was swapped, so that a drag cannot carry over into
    // the next one.
    TrascinamentoTerminaleAttivo = 0;
    TrascinamentoTerminaleAvviato = 0;
}

void TC_VETTORIALE::ScambiaCircuiti() {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    const int prima = VoceAssociazionePrima;
    const int dopo = VoceAssociazioneDopo;
    // The range tests also discard the -1 that SlotDiTerminale returns when the terminal was not
    // found at either end of the drag.
    if (!associazioni || prima == dopo || prima < 1 || prima > kVoci || dopo < 1 || dopo > kVoci)
        return;
    // Only the circuit number moves; pipe, attachment and terminal stay with their slot. If slot 2
    // has circuit 7 and slot 5 has none, afterwards slot 5 has 7 and slot 2 has none.
    std::swap(associazioni->Voci[prima].NumeroCircuito, associazioni->Voci[dopo].NumeroCircuito);
}

// --- Visibility ---

void TC_VETTORIALE::ImpostaOpzioniAssociazione(
    std::int32_t modoAssociazione, std::uint8_t mostraTronco, std::uint8_t attacchiVisibili,
    std::uint8_t attenuazione, platform::Color coloreAttenuato, std::uint8_t nodiCollegati,
    std::uint8_t curveArrotondate) {
    // The options are only stored. The drawing changes at the next call of ImpostaVisibilita,
    // which reads ModoAssociazione, MostraTronco and Attenuazione.
    ModoAssociazione = modoAssociazione;
    MostraTronco = mostraTronco;
    AttacchiVisibili = attacchiVisibili;
    Attenuazione = attenuazione;
    ColoreAttenuato = coloreAttenuato;
    NodiCollegati = nodiCollegati;
    CurveArrotondate = curveArrotondate;
}

void TC_VETTORIALE::ImpostaVisibilita(int modo) {
    ModoVisibilita = modo;
    if (!LivelloValido(LivelloCorrente)) return;
    // Mode 0 shows, mode 2 hides unless Attenuazione is set, in which case it shows too. Other
    // modes leave the colours of the molecules concerned as they are.
    const bool mostra = modo == 0 || (modo == 2 && Attenuazione);
    for (TMolecolaRec& m : Livelli[LivelloCorrente]) {
        const std::int32_t n = m.Numero;
        // Association mode 0 leaves out molecule 100, mode 1 leaves out 100 to 114, and with other
        // values no molecule is concerned.
        const bool interessata =
            (n != 100 && ModoAssociazione == 0) || ((n < 100 || n > 114) && ModoAssociazione == 1);
        if (interessata) {
            if (mostra)
                Mostra(&m);
            else if (modo == 2)
                Nascondi(&m);
        }
        // Comes after the general rule so that it prevails: molecules 14 and 114 end up hidden
        // even when the mode has just shown them.
        if ((n == 14 || n == 114) && !MostraTronco) Nascondi(&m);
    }
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    // The loop above may have shown both labels of a pipe, so the choice between them is made
    // again. Entries without a valid circuit keep what the loop left.
    if (mostra && associazioni)
        for (TAssociazioneRec& voce : associazioni->Voci)
            MostraEtichetteCircuito(voce.PrimaEtichetta, voce.SecondaEtichetta,
                                    voce.NumeroCircuito);
}

void TC_VETTORIALE::EvidenziaCircuito() {
    if (!MolecolaSelezionata) return;
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni) return;
    // Sets the background first, then the chosen items are shown on top of it. ModoVisibilita is
    // written afterwards because this call stores 2 in it.
    ImpostaVisibilita(2);
    ModoVisibilita = 3;
    Mostra(MolecolaSelezionata);
    CircuitoEvidenziato = -1;
    const std::uint8_t ruolo = MolecolaSelezionata->Ruolo;
    const int c = ruolo == RuoloMolecola::Terminale || ruolo == RuoloMolecola::SecondoRiferimento
                      ? SlotDiTerminale(MolecolaSelezionata)
                      : -1;
    if (c >= 1) {
        CircuitoEvidenziato = c;
        TAssociazioneRec& voce = associazioni->Voci[c];
        for (TMolecolaRec* m : {voce.Tubo, voce.LegendaTerminale, voce.LegendaTubo,
                                voce.EtichettaNomeLocale, voce.EtichettaCodiceLocale})
            Mostra(m);
        MostraEtichetteCircuito(voce.PrimaEtichetta, voce.SecondaEtichetta, voce.NumeroCircuito);
    }
    // The main legend is shown whatever was selected, even when no slot was found.
    Mostra(associazioni->LegendaPrincipale);
}

void TC_VETTORIALE::MostraEtichetteCircuito(TMolecolaRec* prima, TMolecolaRec* seconda,
                                            std::int32_t n) {
    // Both labels are needed: if one is missing, the other keeps its present colour.
    if (!prima || !seconda || !CircuitoValido(n)) return;
    // The attachment code picks one label of the pair: 1 the second, 2, 3, 4 and 40 the first, any
    // other code neither.
    switch (DatiCircuiti[n].CodiceAttacco) {
    case 1:
        Mostra(seconda);
        Nascondi(prima);
        break;
    case 2:
    case 3:
    case 4:
    case 40:
        Mostra(prima);
        Nascondi(seconda);
        break;
    default:
        Nascondi(prima);
        Nascondi(seconda);
        break;
    }
}

// --- Fan-coil cross ---

bool TC_VETTORIALE::VerticePoligono(int k, const TMolecolaRec* molecola, double& x, double& y) {
    if (!molecola || k < 1) return false;
    // The count runs on across the polygons of the molecule: with two squares, k = 5 is the first
    // vertex of the second. On failure x and y are left untouched.
    int contati = 0;
    for (const TEntitaRec& e : molecola->Entita) {
        if (e.Tipo != TipoEntita::Poligono) continue;
        for (const TVerticeRec& v : e.Vertici) {
            if (++contati == k) {
                x = v.X;
                y = v.Y;
                return true;
            }
        }
    }
    return false;
}

TEntitaRec* TC_VETTORIALE::CreaDiagonali(TMolecolaRec* terminale, std::int32_t tag) {
    if (!terminale || !DiagonaliVentilconvettori) return nullptr;
    double x[4], y[4];
    for (int k = 0; k < 4; ++k)
        if (!VerticePoligono(k + 1, terminale, x[k], y[k])) return nullptr;
    TEntitaRec croce;
    InizializzaEntita(tag, TipoEntita::Polilinea, 0, 0, croce);
    // This order draws both diagonals in one stroke, joined by a side. For corners (0,0), (10,0),
    // (10,10), (0,10) it goes (0,0), (10,10), (10,0), (0,10).
    for (int k : {0, 2, 1, 3}) AggiungiVertice(croce, x[k], y[k]);
    return AggiungiEntita(*terminale, std::move(croce));
}

void TC_VETTORIALE::AggiornaDiagonali(TMolecolaRec* terminale, std::int32_t n) {
    if (!terminale || !CircuitoValido(n)) return;
    // Looking for an existing cross makes repeated calls harmless: it is added only if absent and
    // removed only if present.
    TEntitaRec* croce = CercaEntita(terminale, kTagDiagonali);
    if (!VentilConvettore(DatiCircuiti[n])) {
        if (croce) RimuoviEntita(*terminale, croce);
    } else if (!croce) {
        CreaDiagonali(terminale, kTagDiagonali);
    }
}

// --- Pipe length ---

void TC_VETTORIALE::CentroMolecola(const TMolecolaRec* molecola, double& cx, double& cy) {
    cx = 0;
    cy = 0;
    if (!molecola) return;
    for (const TEntitaRec& e : molecola->Entita) {
        if (e.Tipo != TipoEntita::Rettangolo && e.Tipo != TipoEntita::Poligono) continue;
        // Index of the corner opposite the first: a rectangle is stored by two corners, a polygon
        // by successive vertices. A polygon (0,0), (10,0), (10,6), (0,6) gives the centre (5,3).
        const std::size_t altro = e.Tipo == TipoEntita::Rettangolo ? 1 : 2;
        if (e.Vertici.size() > altro) {
            const TVerticeRec& a = e.Vertici.front();
            const TVerticeRec& b = *std::next(e.Vertici.begin(), static_cast<long>(altro));
            cx = (a.X + b.X) / 2;
            cy = (a.Y + b.Y) / 2;
        }
        // Only the first rectangle or polygon counts. If it has too few vertices, the centre stays
        // at (0,0).
        return;
    }
}

// Measures the first double line of the molecule and adds extra. When it returns false, lunghezza
// is 0 and extra is not included.
bool TC_VETTORIALE::LunghezzaTubo(const TMolecolaRec* molecola, double& lunghezza, double extra) {
    lunghezza = 0;
    if (!molecola || !EstensioniLivelli.Contains(LivelloCorrente)) return false;
    const TMolecolaRec* riferimento = EstensioniLivelli[LivelloCorrente].Riferimento;
    if (!riferimento) return false;
    const auto doppia =
        std::find_if(molecola->Entita.begin(), molecola->Entita.end(),
                     [](const TEntitaRec& e) { return e.Tipo == TipoEntita::LineaDoppia; });
    if (doppia == molecola->Entita.end()) return false;
    const TEntitaRec* attacco = CercaAssociazione(molecola->Numero, LivelloCorrente);
    // The difference between the two origins is passed because the pipe and the attachment belong
    // to different molecules, each with its own position.
    lunghezza = LunghezzaPolilinea(*doppia, attacco, molecola->X - riferimento->X,
                                   molecola->Y - riferimento->Y) +
                extra;
    return true;
}
