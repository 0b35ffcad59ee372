// Every field of the working window's data dialogs, one row each: what the user gives the
// field alone is stored by OK (and by Enter where OK takes it) where that field belongs, no
// other stored value moves, and Cancel stores nothing.

#include "Banco.h"

#include "support_qt/CampiDialogo.h"

#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/CollettoreRecord.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "platform/IniFile.h"
#include "ui/AuPotenzaDlg.h"
#include "ui/BloccoScheDlg.h"
#include "ui/DirCardoDlg.h"
#include "ui/Form2DlgTipoCT.h"
#include "ui/FormDatiId.h"
#include "ui/FormDlgDGlo.h"
#include "ui/FormDlgSisUmis.h"
#include "ui/FormDlgTipoCT.h"
#include "ui/FormDlgTipoValvola.h"
#include "ui/FormSdoppiaPot.h"
#include "ui/InputDIDlg.h"
#include "ui/InputPortataDlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>

#include <filesystem>

namespace {

// --- Identification data ---

// The job's texts and the defaults' texts alike, so that "Default" with nothing typed stores
// what they held.
void PreparaDatiId() {
    // None of these texts equals what a row of CampiDatiId types, so a field that was not stored
    // still reads as its old text. Note has no row: it is given a known value here although
    // nothing types into it.
    DatiEdificio& e = Edificio->DatiEdificio;
    DatiConfigurazioni& c = Configurazioni->Dati;
    e.Committente = c.Committente = "Committente di prima";
    e.Localita = c.Localita = "Località di prima";
    e.Via = c.Via = "Via di prima";
    e.Comune = c.Comune = "Comune prima";
    e.Provincia = c.Provincia = "Provincia prima";
    e.Progettista = c.Progettista = "Progettista di prima";
    e.TipoEdificio = c.TipoEdificio = "Tipo di prima";
    e.Categoria = c.Categoria = "E.1(1)";
    e.LavoriDi = c.LavoriDi = "Lavori di prima";
    e.Note = c.Note = {"nota uno", "nota due", "nota tre"};
}

// One table serves both the job record and the defaults record, because the two share their member
// names. Letto takes the address of a member, so the record passed in has to stay in place while
// the rows are in use.
template <class Rec> std::vector<CampoDialogo> CampiDatiId(Rec& r, bool difetti) {
    // 30 characters of designer: the job keeps them, the defaults 25.
    const std::string progettista = "Studio Termotecnico Bianchi 30";
    // A row gives its label, the widget's object name, the text to enter, the reader of the stored
    // value and the text expected from it. Here the expected text equals the typed one except for
    // the designer in the defaults, where 25 characters remain: "Studio Termotecnico Bianc". The è
    // in the locality has to come back unaltered.
    return {
        {"Committente", "fldCommittente", "Rossi Mario", Letto(&r.Committente), "Rossi Mario"},
        {"Località", "fldLocalita", "Fraz. Sèlva", Letto(&r.Localita), "Fraz. Sèlva"},
        {"Via", "fldVia", "Via Roma 12", Letto(&r.Via), "Via Roma 12"},
        {"Comune", "fldComune", "Brescia", Letto(&r.Comune), "Brescia"},
        {"Provincia", "fldProvincia", "BS", Letto(&r.Provincia), "BS"},
        {"Progettista", "fldProgettista", QString::fromStdString(progettista),
         Letto(&r.Progettista), difetti ? progettista.substr(0, 25) : progettista},
        {"Tipo di edificio", "fldTipoEdi", "Scuola", Letto(&r.TipoEdificio), "Scuola"},
        {"Categoria", "fldCategoria", "E.7", Letto(&r.Categoria), "E.7"},
        {"Lavori di", "fldLavoriDi", "Ristrutturazione", Letto(&r.LavoriDi), "Ristrutturazione"},
    };
}

TEST(CampiDialoghi, IdentificationDataIntoTheJobAndByDefaultIntoTheDefaults) {
    // The Enter emulation is switched off in the settings for this test, whose first table also
    // confirms with the Enter key (invio).
    Banco b("Flash=0\r\nEmulazioneDosInvio=0");
    b.AvviaFinoAlLavoro();
    {
        SCOPED_TRACE("the job, by Conferma");
        ControllaCampiDialogo(
            b.dialoghi,
            {.prepara = PreparaDatiId, .esegui = [] { return EseguiDatiId(false); }, .invio = true},
            CampiDatiId(Edificio->DatiEdificio, false));
    }
    {
        SCOPED_TRACE("the design defaults, by Default then Annulla");
        // The two names in conferma are pressed in order: the first button stores the defaults
        // while the dialog stays open, the second closes it. The dialog therefore ends as
        // cancelled although the texts were stored, which is why confermato is false.
        ControllaCampiDialogo(b.dialoghi,
                              {.prepara = PreparaDatiId,
                               .esegui = [] { return EseguiDatiId(false); },
                               .conferma = {"btnDefault", "CancelBtn"},
                               .confermato = false},
                              CampiDatiId(Configurazioni->Dati, true));
    }
}

// --- Global data ---

// The defaults record as its file holds it.
platform::Bytes Cfg() {
    // The record is serialised anew at each call, so a reader built on it sees the values of that
    // moment. The rows then look them up by byte offset, which also ties them to the record's
    // layout: a member that moves in the file needs its offset changed here.
    return Configurazioni->Dati.ToBytes();
}

// Values none of the rows types. The Dpi is one the field shows exactly in either unit
// system, so that OK with nothing typed stores it unchanged.
void PreparaDGlo(bool internazionale) {
    // The flag comes first, since ImpostaUnitaMisura sets up the units of measure from it. A Dpi
    // prepared for one system would otherwise be shown with the factor of the other.
    Edificio->DatiEdificio.SistemaUnita = internazionale ? 1 : 0;
    Edificio->ImpostaUnitaMisura();
    DatiImpianto& p = Impianto->DatiImpianto;
    DatiConfigurazioni& c = Configurazioni->Dati;
    // The plant and the defaults start from equal values, so a "plant/defaults" pair shows which
    // of the two records the dialog wrote.
    p.TMandata = 70;
    p.SaltoTermico = 15;
    p.IndiceTubi = 1.5;
    p.MaterialeDerivazioni = 'R';
    p.DiametroMinimo = 8;
    p.Bilanciamento = 0;
    c.TMandata = 70;
    c.SaltoTermico = 15;
    c.IndiceTubi = 1.5;
    c.MaterialeDerivazioni = 'R';
    c.DiametroMinimo = 8;
    // The manifold defaults are filled in a separate object and reach the defaults record only
    // with the Scrivi at the end.
    DefaultCollettori k;
    k.LeqNodo = 4.5;
    k.MaterialeNodo = 'R';
    // The balancing valve without zone valve: ticking the balancing box keeps it.
    k.ValvolaNodo = 90;
    k.Bilanciamento = 0;
    k.MaterialeTronco = 'R';
    k.LeqTronco = 6.5;
    k.AltreLeqTronco = 1.5;
    k.TipoCollettore = 'C';
    k.VersoAlimentazione = 'A';
    // The Dpi is stored in mm of water column whatever the units shown. In international units 20
    // kPa is stored as 20 x 101.972 = 2039.44 and the field shows 20 again; in technical units
    // 2000 is shown as it is.
    k.DpiCollettore = internazionale ? 20 * 101.972 : 2000;
    k.DpiAnello = internazionale ? 30 * 101.972 : 3000;
    k.CodiceCorpo = "P010";
    k.LunghezzaAnello = 2.5;
    k.LunghezzaDerivazione = 3.5;
    // Two-pipe manifolds and rings keep separate valve codes, 1 and 7 here. The valve row picks
    // another entry, which gives 2 or 8, so its effect can be told from the prepared value.
    k.ValvolaDerivazione = 1;
    k.ValvolaDerivazioneAnello = 7;
    k.TemperaturaAmbiente = 20;
    k.Scrivi(c);
}

// Values finer than their fields show: the pipe choice index (two decimals), the lengths
// (one), the room temperature (two) and a Dpi no unit system shows exactly.
void FiniDGlo() {
    // Such values do not survive a trip through the text of their field: 1.505 shown with two
    // decimals reads back as 1.50 or 1.51. They reveal a dialog that stores the text shown instead
    // of leaving an untouched value alone.
    Impianto->DatiImpianto.IndiceTubi = 1.505;
    DatiConfigurazioni& c = Configurazioni->Dati;
    c.IndiceTubi = 1.505;
    // The manifold defaults are read back from the record, not built new, so that the values not
    // made finer here, such as the materials and the valve codes, keep what the record already
    // holds.
    DefaultCollettori k = DefaultCollettori::Da(c);
    k.LeqNodo = 4.55;
    k.LeqTronco = 6.55;
    k.AltreLeqTronco = 1.55;
    k.DpiCollettore = 2000.4;
    k.DpiAnello = 3000.4;
    k.LunghezzaAnello = 2.55;
    k.LunghezzaDerivazione = 3.55;
    k.TemperaturaAmbiente = 20.125;
    k.Scrivi(c);
}

// The plant record's value and the defaults record's, "plant/defaults".
template <class P, class C> std::function<std::string()> Entrambi(P DatiImpianto::*p, C lettura) {
    // The member pointer is kept, not an address inside the plant, so Impianto is followed when
    // the value is read and not when the row is built. A result of "70/60" says that the plant
    // kept 70 and the defaults took 60.
    return [p, lettura] { return Testo(Impianto->DatiImpianto.*p) + "/" + Testo(lettura()); };
}

// The balancing box, with the node valve it leaves as it was: the balancing valve the
// defaults hold.
CampoDialogo CampoBilanciamento(std::uint8_t modo) {
    // In the global data mode the tick reaches both records and the row reads "1/1 valvola 90"; in
    // the defaults mode the plant keeps its 0 and it reads "0/1 valvola 90". The 90 is the node
    // valve from PreparaDGlo, read in the same row to show that the tick left it alone.
    const bool impianto = modo == TFormDlgDGlo::ModoDatiGlobali;
    return {"bilanciamento automatico", "ckBilanciamento", "1",
            [] {
                return Testo(Impianto->DatiImpianto.Bilanciamento) + "/" +
                       Testo(Cfg().U8(1096 + 11)) + " valvola " + Testo(Cfg().U8(1096 + 9));
            },
            std::string(impianto ? "1" : "0") + "/1 valvola 90"};
}

// The fields but the balancing box, whose tick disables the node valve choice.
std::vector<CampoDialogo> CampiDGlo(Banco& b, std::uint8_t modo, bool anelli, bool internazionale) {
    // The plant's values: the global data mode stores them into the plant too, the defaults
    // mode leaves the plant as it is.
    const bool impianto = modo == TFormDlgDGlo::ModoDatiGlobali;
    // Builds the expected pair: dueVolte("70", "60") gives "60/60" in the global data mode and
    // "70/60" in the defaults mode. The first argument repeats the value PreparaDGlo gives the
    // plant, so the two must be changed together.
    auto dueVolte = [impianto](const char* prima, const char* dopo) {
        return std::string(impianto ? dopo : prima) + "/" + dopo;
    };
    std::vector<CampoDialogo> campi = {
        {"Temperatura di mandata", "fldTM", "60",
         Entrambi(&DatiImpianto::TMandata, [] { return Cfg().U8(360); }), dueVolte("70", "60")},
        {"Salto termico", "fldDT", "10",
         Entrambi(&DatiImpianto::SaltoTermico, [] { return Cfg().U8(361); }), dueVolte("15", "10")},
        {"Materiale tubo derivazione", "radM", "POLIETILENE",
         Entrambi(&DatiImpianto::MaterialeDerivazioni, [] { return Cfg().Letter(377); }),
         dueVolte("R", "P")},
        // After the material: 10 is on the lists of both.
        {"Diametro minimo", "cmbDI", "10",
         Entrambi(&DatiImpianto::DiametroMinimo, [] { return Cfg().U8(378); }),
         dueVolte("8", "10")},
        {"Indice di scelta tubi", "fldIT", "2.5",
         Entrambi(&DatiImpianto::IndiceTubi, [] { return Cfg().F64(368); }),
         dueVolte("1.5", "2.5")},
    };
    // In the global data mode the table ends with the five plant values. The rows added below
    // belong to the defaults mode and read the defaults record alone, with no plant half in their
    // expected text.
    if (impianto) return campi;
    // These three make readers for the manifold part of the defaults record, which starts at byte
    // 1096: f64(16) reads the double at 1112. The inner lambda keeps its own copy of the offset,
    // so it stays valid after the outer one has returned.
    auto f64 = [](std::size_t o) { return [o] { return Testo(Cfg().F64(1096 + o)); }; };
    auto u8 = [](std::size_t o) { return [o] { return Testo(Cfg().U8(1096 + o)); }; };
    auto lettera = [](std::size_t o) { return [o] { return Testo(Cfg().Letter(1096 + o)); }; };
    // The type and valve buttons open their own dialogs: the row picks there.
    auto tipo = [&b](QDialog&, QWidget& w) {
        // The answer to the inner dialog is queued before the click, because that dialog opens
        // while the click is being handled. The entry is looked up by its beginning, "E.", and
        // exactly one has to match.
        b.dialoghi.Expect<TForm2DlgTipoCT>([](TForm2DlgTipoCT& t) {
            const auto voci = t.ListBox1->findItems(QStringLiteral("E."), Qt::MatchStartsWith);
            ASSERT_EQ(voci.size(), 1);
            t.ListBox1->setCurrentItem(voci.front());
            t.OKBtn->click();
        });
        // QAbstractButton is the common base of push buttons and tool buttons, so the row need not
        // know which of them the dialog uses.
        static_cast<QAbstractButton&>(w).click();
    };
    auto valvola = [&b](QDialog&, QWidget& w) {
        // Picking by row number lets one handler serve both lists, whose entries carry different
        // codes.
        b.dialoghi.Expect<TFormDlgTipoValvola>([](TFormDlgTipoValvola& t) {
            t.ListBox1->setCurrentRow(1); // 2 on two-pipe types C and E, 8 on rings
            t.OKBtn->click();
        });
        static_cast<QAbstractButton&>(w).click();
    };
    // The node valve starts at 90, so its two rows read the digits apart: choosing shut-off turns
    // the 9 into 7, ticking the zone valve turns the 0 into 1. The manifold type starts as C with
    // supply A, and picking E changes both letters, hence "EO". For the valve, the Dpi and the
    // branch length, rings have their own offsets, and the expected texts follow the same flag.
    const std::vector<CampoDialogo> pagine = {
        {"Leq collettore-nodo", "fldLeqNodo", "12.5", f64(0), "12.5"},
        {"tubo del nodo", "cmbTuboNodo", "ACCIAIO", lettera(8), "A"},
        // The node valve code's two digits: 7 shut-off or 9 balancing, then 1 with zone valve.
        {"valvola di controllo", "radValvoleNodo", "valvola di intercettazione",
         [] { return Testo(Cfg().U8(1096 + 9) / 10); }, "7"},
        {"valvola di zona", "ckVZona", "1", [] { return Testo(Cfg().U8(1096 + 9) % 10); }, "1"},
        {"tubo del tronco", "cmbTuboTRO", "POLIETILENE", lettera(12), "P"},
        {"leq del tronco", "fldLeqTRO", "8.5", f64(16), "8.5"},
        {"altre leq del tronco", "fldAltreLeqTRO", "2.5", f64(24), "2.5"},
        {"tipo di collettore", "btnSceltaTipoCT", "E",
         [] { return Testo(Cfg().Letter(379)) + Testo(Cfg().Letter(376)); }, "EO", tipo},
        {"valvola su ogni derivazione", "btnSceltaVal", anelli ? "8" : "2", u8(anelli ? 73 : 72),
         anelli ? "8" : "2", valvola},
        // 25 kPa is 25 x 101.972 mm of water column.
        {"Dpi", "fldDpiCT", internazionale ? "25" : "2500", f64(anelli ? 40 : 32),
         internazionale ? "2549.3" : "2500"},
        {"leq della derivazione", "fldLeqDer", "4.5", f64(anelli ? 56 : 64), "4.5"},
        {"corpo scaldante", "fldCS", "V001", [] { return Cfg().ShortString(1144, 4); }, "V001"},
        {"temperatura ambiente", "fldTAder", "18.5", f64(80), "18.5"},
    };
    campi.insert(campi.end(), pagine.begin(), pagine.end());
    return campi;
}

TEST(CampiDialoghi, GlobalDataEveryFieldInEachModeAndUnitSystem) {
    Banco b;
    b.AvviaFinoAlLavoro();
    struct Caso {
        const char* nome;
        std::uint8_t modo;
        bool anelli, internazionale;
    };
    // Rings appear with the defaults mode alone, since in the global data mode CampiDGlo returns
    // before the first row that depends on them.
    for (const Caso& c :
         {Caso{"global data, two-pipe, technical units", TFormDlgDGlo::ModoDatiGlobali, false,
               false},
          Caso{"defaults, two-pipe, international units", TFormDlgDGlo::ModoDefault, false, true},
          Caso{"defaults, rings, technical units", TFormDlgDGlo::ModoDefault, true, false}}) {
        SCOPED_TRACE(c.nome);
        // One description drives both tables below. Its lambdas hold the case by reference, which
        // is sound because the description lives no longer than one turn of the loop.
        const DialogoInProva d{
            .prepara = [&c] { PreparaDGlo(c.internazionale); },
            .esegui = [&c] { return EseguiDatiGlobali(false, c.modo, true, c.anelli); },
            .invio = true,
            .fini = FiniDGlo};
        ControllaCampiDialogo(b.dialoghi, d, CampiDGlo(b, c.modo, c.anelli, c.internazionale));
        // The balancing box gets a table to itself, as its tick would get in the way of the node
        // valve row.
        ControllaCampiDialogo(b.dialoghi, d, {CampoBilanciamento(c.modo)});
    }
}

// --- Unit system ---

TEST(CampiDialoghi, UnitSystemIntoTheJobWithItsFactors) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ControllaCampiDialogo(b.dialoghi,
                          {.prepara =
                               [] {
                                   // Starting from the technical system, with its factors set up,
                                   // makes the choice of the international one a real change in
                                   // both the flag and the pressure factor.
                                   Edificio->DatiEdificio.SistemaUnita = 0;
                                   Edificio->ImpostaUnitaMisura();
                               },
                           .esegui =
                               [&b] {
                                   // The dialog is opened through the menu command, which hands
                                   // back no outcome. The empty optional says so, and the check
                                   // rests on the stored values.
                                   b.E().Sistemadimisura1->trigger();
                                   return std::optional<bool>();
                               }},
                          {{"Sistema di misura", "RadioGroup1", "INTERNAZIONALE",
                            [] {
                                // The flag is read together with the two conversion factors,
                                // because storing the system without refreshing them would leave
                                // values converted by the old one. "1 101.972 1" means
                                // international, 101.972 mm of water column per kPa, and powers
                                // shown in W as they are stored.
                                return Testo(Edificio->DatiEdificio.SistemaUnita) + " " +
                                       Testo(FattorePressione) + " " + Testo(FattorePotenza);
                            },
                            "1 101.972 1"}});
}

// --- Small input dialogs ---

TEST(CampiDialoghi, PowerIncreaseAndForcedFlow) {
    Banco b;
    b.AvviaFinoAlLavoro();
    double percento = 0;
    std::uint8_t ambito = 0;
    {
        SCOPED_TRACE("Aumento potenza percentuale");
        // The dialog opens on 10 % over every manifold whatever came before.
        ControllaCampiDialogo(
            b.dialoghi,
            {.prepara =
                 [&] {
                     // These have to be the values the dialog opens on. OK with nothing typed
                     // hands back 10 and 0, which would look like a change if anything else were
                     // prepared.
                     percento = 10;
                     ambito = 0;
                 },
             .esegui = [&] { return EseguiAumentoPotenza(true, percento, ambito); },
             .invio = true},
            {{"Aumento percentuale", "fldAu", "25", Letto(&percento), "25"},
             {"sui collettori", "radQualiCT", "quello corrente", Letto(&ambito), "1"}});
    }
    double portata = 0;
    {
        SCOPED_TRACE("Input portata fancoil");
        ControllaCampiDialogo(b.dialoghi,
                              {.prepara = [&] { portata = 200; },
                               .esegui = [&] { return EseguiInputPortata(portata); },
                               .invio = true,
                               // Two decimals shown; the rounded flow lies below it.
                               .fini = [&] { portata = 200.124; }},
                              {{"portata", "fldPort", "250.5", Letto(&portata), "250.5"}});
    }
}

TEST(CampiDialoghi, PowerSplitInBothColumnsAndUnitSystems) {
    Banco b;
    b.AvviaFinoAlLavoro();
    double prima = 0, seconda = 0;
    // Both parts are read together, since a change to one moves the other: the two must still add
    // up to the 1000 W being split.
    auto parti = [&] { return Testo(prima) + "/" + Testo(seconda); };
    // The value column: the section chosen first, as a click on its header does.
    auto valore = [](QDialog& d, QWidget& w) {
        // This handler replaces the plain typing of the row, so it also has to enter the text
        // itself once the column is chosen.
        static_cast<TFormSdoppiaPot&>(d).OvcButtonHeader1->setCurrentIndex(1);
        campi_dialogo::Scrivi(w, QStringLiteral("400"));
    };
    struct Caso {
        const char* nome;
        std::uint8_t sistema;
        // 400 typed in display units: W, or kcal/h at 0.85984523 kcal/h per W.
        const char* daValore;
    };
    for (const Caso& c : {Caso{"technical units", 0, "465.1999988/534.8000012"},
                          Caso{"international units", 1, "400/600"}}) {
        SCOPED_TRACE(c.nome);
        // The factors are set directly here, without touching the job's own unit flag. In
        // technical units the typed 400 kcal/h becomes 400 / 0.85984523 = 465.1999988 W and the
        // other part takes the remaining 534.8000012; in international units 400 stays 400 and
        // leaves 600. The percentage row gives 300/700 in both.
        ImpostaFattoriUnita(c.sistema);
        const DialogoInProva d{.prepara = [&] { prima = seconda = 500; },
                               .esegui = [&] { return EseguiSdoppiaPotenza(1000, prima, seconda); },
                               .invio = true};
        // The two fields are one split: one table each.
        ControllaCampiDialogo(b.dialoghi, d, {{"percentuale", "fldPerc", "30", parti, "300/700"}});
        ControllaCampiDialogo(b.dialoghi, d,
                              {{"valore", "fldValore", "400", parti, c.daValore, valore}});
    }
}

TEST(CampiDialoghi, ForcedDiameterAndValveTypeFromTheirLists) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // Prepared below as 8, the diameter the list opens on, so that OK with nothing picked leaves
    // it unchanged. The entry text in the row, "  13", keeps the leading blanks of the list.
    std::uint16_t di = 0;
    {
        SCOPED_TRACE("Input DI, polyethylene");
        // The list opens on its first diameter.
        ControllaCampiDialogo(
            b.dialoghi,
            {.prepara = [&] { di = 8; }, .esegui = [&] { return EseguiInputDI(0, 'P', di); }},
            {{"diametro", "ListBox1", "  13", Letto(&di), "13"}});
    }
    std::uint8_t codice = 0;
    struct Caso {
        const char* nome;
        bool anelli;
        char tipo;
        QString voce;
        const char* atteso;
    };
    // The entries begin with the valve code and a point, and that number is what gets stored. The
    // starting code depends on the kind of plant, 7 for rings and 1 otherwise, and differs from
    // the three picks.
    for (const Caso& c :
         {Caso{"type C", false, 'C', "40.", "40"}, Caso{"type F", false, 'F', "50.", "50"},
          Caso{"rings", true, 'E', "9.", "9"}}) {
        SCOPED_TRACE(std::string("valve type, ") + c.nome);
        ControllaCampiDialogo(
            b.dialoghi,
            {.prepara = [&] { codice = c.anelli ? 7 : 1; },
             .esegui = [&] { return EseguiTipoValvola(c.anelli, c.tipo, codice); }},
            {{"tipo di valvola", "ListBox1", c.voce, Letto(&codice), c.atteso}});
    }
}

TEST(CampiDialoghi, ManifoldTypeForTheDefaults) {
    Banco b;
    b.AvviaFinoAlLavoro();
    char tipo = 0, verso = 0;
    // Type and supply are read as one text because picking E changes both, from "AA" to "EO". That
    // pick has its own table: beside the supply row it would count as moving a value that belongs
    // to another field.
    auto letto = [&] { return Testo(tipo) + Testo(verso); };
    const DialogoInProva d{.prepara =
                               [&] {
                                   tipo = 'A';
                                   verso = 'A';
                               },
                           .esegui = [&] { return EseguiTipoCollettore(false, tipo, verso); }};
    // Copper A: its brass twin is H; from below keeps the type.
    ControllaCampiDialogo(b.dialoghi, d,
                          {{"rame o ottone", "radRameOttone", "OTTONE", Letto(&tipo), "H"},
                           {"verso", "radVA", "dal BASSO", Letto(&verso), "B"}});
    // Type E takes its supply horizontal.
    ControllaCampiDialogo(b.dialoghi, d, {{"tipo", "ListBox1", "E.", letto, "EO"}});
}

// --- The manifold node ---

void PreparaNodo() {
    // The valve code follows the two-digit scheme of the defaults: 70 is shut-off without zone
    // valve, and the row that picks balancing, shut-off and zone turns it into 91.
    DatiCollettore& h = Collettore->DatiCollettore;
    h.TipoCollettore = 'A';
    h.VersoAlimentazione = 'A';
    h.LeqNodo = 3.5;
    h.KvAggiuntivo = 1.25;
    h.MaterialeNodo = 'R';
    h.ValvolaNodo = 70;
    Impianto->DatiImpianto.Bilanciamento = 0;
}

// A length and a kv finer than their fields show (one and two decimals).
void FiniNodo(TestataCollettore& h) {
    // The parameter is the header type common to both kinds of manifold, so the two-pipe and the
    // ring test share this function. A length of 3.55 shown with one decimal cannot be read back
    // from its field unchanged.
    h.LeqNodo = 3.55;
    h.KvAggiuntivo = 1.255;
}

// The page of the first manifold; its node dialog opened by "Seleziona collettore".
DialogoInProva NodoInProva(Banco& b, std::function<void()> prepara) {
    // The old selection is cleared, the manifold selected, and the page shown last, because the
    // page follows the selection. This happens once, when the description is built; the dialog is
    // then opened repeatedly from the same page.
    Schema->AzzeraStati(5);
    Schema->Seleziona(false, Schema->Nodi.at(1).get(), 1, 0);
    b.E().MostraVideata(true);
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(b.E().Selezionacollettore1->isEnabled());
    // The menu command is run through a reference to the bench, which must therefore outlive the
    // returned description. As the command reports no outcome, the optional stays empty.
    return {.prepara = std::move(prepara),
            .esegui =
                [&b] {
                    b.E().Selezionacollettore1->trigger();
                    return std::optional<bool>();
                },
            .invio = true};
}

TEST(CampiDialoghi, ManifoldNodeDataIntoTheManifoldHeader) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // The readers below point into this header, so they rely on Collettore remaining the same
    // object while the dialog is opened and closed.
    DatiCollettore& h = Collettore->DatiCollettore;
    DialogoInProva d = NodoInProva(b, PreparaNodo);
    d.fini = [&h] { FiniNodo(h); };
    ControllaCampiDialogo(
        b.dialoghi, d,
        {{"rame o ottone", "radRameOttone", "OTTONE", Letto(&h.TipoCollettore), "H"},
         {"verso", "radVA", "dal BASSO", Letto(&h.VersoAlimentazione), "B"},
         {"Leq collettore-nodo", "fldLeq", "12.5", Letto(&h.LeqNodo), "12.5"},
         {"Ulteriori kv", "fldKv", "3.2", Letto(&h.KvAggiuntivo), "3.2"},
         {"Tubazione dal nodo", "radTubo", "POLIETILENE", Letto(&h.MaterialeNodo), "P"},
         {"Valvole equipaggio", "radValvoleEquipaggio", "BILANCIAMENTO / INTERCETTAZIONE / ZONA",
          Letto(&h.ValvolaNodo), "91"}});
    // The type stands apart from the table above because E also forces the supply to O: together
    // with the "verso" row, one pick would move the values of two fields.
    ControllaCampiDialogo(
        b.dialoghi, d,
        {{"tipo", "ListBox1", "E.",
          [&h] { return Testo(h.TipoCollettore) + Testo(h.VersoAlimentazione); }, "EO"}});
}

TEST(CampiDialoghi, RingManifoldNodeDataIntoTheRingHeader) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // A new unnamed job of ring manifolds on schematic 7.
    Configurazioni->Dati.TipoImpianto = 1;
    // The answer is queued before CreaProgetto, which asks whether to keep the present unnamed
    // job. The plant type is set in the defaults before that, as the new job is created from them.
    b.messaggi.ExpectContaining("Vuoi conservarlo", platform::MessageAnswer::No);
    b.F().CreaProgetto(7, {}, {}, TC_Edificio::ModoSenzaNome);
    b.F().RicaricaSchema();
    // Taken once the ring job exists and its schematic is loaded. On such a job the node dialog
    // works on ColAnello, and the readers must point there and not into Collettore.
    TestataCollettore& h = ColAnello->DatiColAnello;
    // Rings take their supply horizontal on the node dialog: its group is forced.
    DialogoInProva d = NodoInProva(b, [&h] {
        h.TipoCollettore = 'C';
        h.VersoAlimentazione = 'O';
        h.LeqNodo = 3.5;
        h.KvAggiuntivo = 1.25;
        h.MaterialeNodo = 'R';
        h.ValvolaNodo = 70;
        Impianto->DatiImpianto.Bilanciamento = 0;
    });
    d.fini = [&h] { FiniNodo(h); };
    // Type and supply have no rows here. The valve pick without zone takes the prepared 70 to 90:
    // the first digit changes and the second stays 0.
    ControllaCampiDialogo(
        b.dialoghi, d,
        {{"Leq collettore-nodo", "fldLeq", "12.5", Letto(&h.LeqNodo), "12.5"},
         {"Ulteriori kv", "fldKv", "3.2", Letto(&h.KvAggiuntivo), "3.2"},
         {"Tubazione dal nodo", "radTubo", "ACCIAIO", Letto(&h.MaterialeNodo), "A"},
         {"Valvole equipaggio", "radValvoleEquipaggio", "BILANCIAMENTO / INTERCETTAZIONE",
          Letto(&h.ValvolaNodo), "90"}});
    // The two-pipe manifold's header is not the one written.
    EXPECT_NE(Collettore->DatiCollettore.LeqNodo, 12.5);
}

// --- Block of the schematic editor ---

TEST(CampiDialoghi, BlockValuesIntoTheSettingsAndBack) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ValoriBlocco v;
    auto prepara = [&] {
        // Settings and handed-back values start with the same six numbers, listed in v in the
        // order of its own members. Every row moves its number, for instance the columns from 3 to
        // 4 and the attachment from 2 to 0, so a value left as it was would be noticed.
        TDriveTvl& s = *DriveTvl;
        s.bloccoSche_NrColonne = 3;
        s.bloccoSche_NrRigheCT = 5;
        s.bloccoSche_VersoCT = 0;
        s.bloccoSche_LatoCT = 1;
        s.bloccoSche_InizioTRO = 0;
        s.bloccoSche_AggancioTRO = 2;
        v = {3, 1, 5, 2, 0, 0};
    };
    // The setting and the value handed back, "setting/value".
    auto entrambi = [&v]<class S, class M>(S TDriveTvl::*s, M ValoriBlocco::*m) {
        // The lambda is a template because the settings and ValoriBlocco need not use the same
        // member types. "4/4" means that the number of columns reached both the saved setting and
        // the caller; "4/3" would mean the setting alone.
        return [&v, s, m] { return Testo(DriveTvl->*s) + "/" + Testo(v.*m); };
    };
    // This dialog's confirm and cancel buttons have names of their own, so both are given. Enter
    // is not among the ways of confirming tried here.
    ControllaCampiDialogo(
        b.dialoghi,
        {.prepara = prepara,
         .esegui = [&v] { return EseguiBloccoSchema(true, v); },
         .conferma = {"SpeedButton1"},
         .annulla = "SpeedButton2"},
        {{"Colonne", "fldColonne", "4",
          entrambi(&TDriveTvl::bloccoSche_NrColonne, &ValoriBlocco::Colonne), "4/4"},
         {"Righe", "fldRighe", "7",
          entrambi(&TDriveTvl::bloccoSche_NrRigheCT, &ValoriBlocco::Righe), "7/7"},
         {"Verso", "cmbVerso", "orizzontale",
          entrambi(&TDriveTvl::bloccoSche_VersoCT, &ValoriBlocco::Verso), "2/2"},
         {"Lato", "cmbLato", "entrambi",
          entrambi(&TDriveTvl::bloccoSche_LatoCT, &ValoriBlocco::Lato), "2/2"},
         {"Aggancio", "cmbAggancio", "destra",
          entrambi(&TDriveTvl::bloccoSche_AggancioTRO, &ValoriBlocco::Aggancio), "0/0"},
         {"Partenza", "ckPartenza", "1",
          entrambi(&TDriveTvl::bloccoSche_InizioTRO, &ValoriBlocco::Inizio), "1/1"}});
}

// --- Directory of the sibling program's jobs ---

TEST(CampiDialoghi, SiblingJobsDirectoryIntoTheSettingsAndTheirFile) {
    Banco b;
    b.AvviaFinoAlLavoro();
    namespace fs = std::filesystem;
    const QString prima = QString::fromStdString(b.albero / "CardoPrima");
    const QString dopo = QString::fromStdString(b.albero / "CardoDopo");
    // Both directories are created up front in the bench's own tree, so that the dialog can open
    // on the first and select the second.
    fs::create_directories(prima.toStdString());
    fs::create_directories(dopo.toStdString());
    // The file is opened again at each call, so the row sees what was written to disk and not a
    // copy read earlier.
    auto ini = [] { return platform::IniFile(DriveTvl->DIR_UTIL + "TVL.INI"); };
    // A click on the directory in the list.
    auto scegli = [&dopo](QDialog& d, QWidget&) {
        // ImpostaCartella takes the place of the click. The assertion makes sure that the list
        // really stands on the new directory before the dialog is confirmed.
        auto& dlg = static_cast<TDirCardoDlg&>(d);
        dlg.ImpostaCartella(dopo);
        ASSERT_EQ(dlg.Cartella(), dopo);
    };
    ControllaCampiDialogo(b.dialoghi,
                          {.prepara =
                               [&] {
                                   // The settings keep the directory with a closing slash, while
                                   // the dialog is given it without one; the expected text
                                   // therefore adds the slash to each of its three parts.
                                   const std::string d = prima.toStdString() + "/";
                                   // The old directory goes into both settings and into the file,
                                   // so all three places have to change for the row to pass.
                                   // Without Save the value would stay in the local object and the
                                   // next ini() would not see it.
                                   DriveTvl->DIR_LAVORI_CARDO = DriveTvl->DirCardo = d;
                                   platform::IniFile f = ini();
                                   f.WriteString("Varie", "DirCardo", d);
                                   f.Save();
                               },
                           .esegui =
                               [&b] {
                                   b.E().DirCARDO1->trigger();
                                   return std::optional<bool>();
                               }},
                          {{"cartella", "DirectoryListBox1", dopo,
                            [&] {
                                // The three places are joined with blanks into one text, so a
                                // directory missing from just one of them makes the comparison
                                // fail.
                                return DriveTvl->DIR_LAVORI_CARDO + " " + DriveTvl->DirCardo + " " +
                                       ini().ReadString("Varie", "DirCardo", "");
                            },
                            (dopo + "/ " + dopo + "/ " + dopo + "/").toStdString(), scegli}});
}

} // namespace
