// Every printed cell of the listings, from hand-made archives, catalogue and bill: one row of
// each archive (the emitter archives and the other-materials archives), one size of the
// catalogue, one bill row and the bill's total. The listings show the stored values whatever
// the job's unit system: both systems print the same texts. The narrow measures keep, like the
// real fonts, a catalogue price's twelve characters in its cell.
#include "CelleStampate.h"
#include "ListiniProva.h"
#include "MetricheStrette.h"
#include "PostiEstremi.h"
#include "materials/CatalogoProva.h"
#include "model/Globali.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class CelleListini : public ListiniProva {
protected:
    void TearDown() override {
        if (prima_) MatTorb = prima_;
        ListiniProva::TearDown();
    }

    // The rows of a run of the menu's entry in the unit system.
    std::vector<RigaStampata> Righe(std::uint16_t voce, std::uint8_t sistema) {
        Edificio->DatiEdificio.SistemaUnita = sistema;
        ImpostaFattoriUnita(sistema);
        return RigheStampate(StampaVoceMenu(voce, metrics));
    }

    // Each archive file holds the one record given.
    static void Archivio(const std::string& nome, const platform::Bytes& record) {
        platform::WriteFileAtomic(DriveTvl->DIR_ARCHIVI + nome, record.vector());
    }
    // The sectional radiators' archive of three records, record k + 1 with figures that fill
    // their masks, the others small ones.
    static void TreElementi(std::size_t largo) {
        std::vector<std::uint8_t> file;
        for (std::size_t i = 0; i < kRecordMisurati; ++i) {
            const bool grande = i == largo;
            RecCorpoCS r;
            r.Descrizione = grande ? "Alluminio 2000" : "Ghisa";
            r.Qn = grande ? 123456 : 500;
            r.Esponente = grande ? 12.34 : 1.3;
            r.Leq = grande ? 12.34 : 0.5;
            r.SpessoreLunghezza = grande ? 12345 : 80;
            r.Acqua = grande ? 1234.56 : 0.4;
            r.Tempo = grande ? 1234.56 : 0.25;
            r.Prezzo = grande ? 123456789.12 : 10;
            const auto b = r.ToBytes().vector();
            file.insert(file.end(), b.begin(), b.end());
        }
        platform::WriteFileAtomic(DriveTvl->DIR_ARCHIVI + "CORPISCA.ELE", file);
    }
    static void Corpo(std::string_view estensione, const char* descrizione, double qn,
                      double esponente, double leq, std::uint16_t spessore, double qf, double kv,
                      double acqua, double tempo, double prezzo) {
        RecCorpoCS r;
        r.Descrizione = descrizione;
        r.Qn = qn;
        r.Esponente = esponente;
        r.Leq = leq;
        r.SpessoreLunghezza = spessore;
        r.Qf = qf;
        r.Kv = kv;
        r.Acqua = acqua;
        r.Tempo = tempo;
        r.Prezzo = prezzo;
        Archivio("CORPISCA." + std::string(estensione), r.ToBytes());
    }
    template <class F>
    static void Materiale(std::string_view sigla, const char* descrizione, double tempo,
                          double prezzo, F riempi) {
        RecAltroMat r;
        r.SetDescrizione(descrizione);
        r.SetTempo(tempo);
        r.SetPrezzo(prezzo);
        riempi(r);
        Archivio("ALTRIMAT." + std::string(sigla), r.ToBytes());
    }

    void Catalogo() {
        const std::int32_t d = cat_.Descrizione("Valvola di zona a due vie");
        CatalogoProva::Accoda(cat_.Otl, RecordOtl("zona", d, 25, 0, 2, 0));
        CatalogoProva::Accoda(cat_.Taglie, RecordTaglia("", "Attacco", "Via", 0, 0));
        CatalogoProva::Accoda(cat_.Taglie, RecordTaglia("VZ101", "3/4\"", "2", 1234.56, 0.75));
        CatalogoProva::Accoda(cat_.Associa, RecordAssocia(1, 1));
        cat_.Scrivi();
        locale_.emplace(cat_.cartella.path());
        prima_ = MatTorb;
        MatTorb = &*locale_;
    }

    MetricheStrette metrics;

private:
    CatalogoProva cat_;
    std::optional<TC_MATTORB> locale_;
    TC_MATTORB* prima_ = nullptr;
};

// The archive listings: the first column holds the code (the file's letters and the record
// number by "@##", three blanks after it for the emitters, two for the others) and the
// description, under an untitled header cell; the values lose their masks' leading blanks.
const std::vector<ColonnaStampata> kElementi = {
    {std::nullopt, {"", ""}, "", {"ELE001   Alluminio 600", "ELE001   Alluminio 600"}},
    {"Qn (W)", {"", ""}, "######", {"1234", "1234"}},
    {"n", {"", ""}, "##.##", {"1.35", "1.35"}},
    {"leq (m)", {"", ""}, "##.##", {"0.46", "0.46"}},
    {"spessore (mm)", {"", ""}, "#####", {"80", "80"}},
    {"acqua (l)", {"", ""}, "####.##", {"0.35", "0.35"}},
    {"tempi (ore)", {"", ""}, "####.##", {"0.25", "0.25"}},
    {"prezzo (€)", {"", ""}, "#########.##", {"12.50", "12.50"}},
};

const std::vector<ColonnaStampata> kPiastre = {
    {std::nullopt, {"", ""}, "", {"PIA001   Piastra 11", "PIA001   Piastra 11"}},
    {"Qn (W)", {"", ""}, "######", {"988", "988"}},
    {"n", {"", ""}, "##.##", {"1.28", "1.28"}},
    {"leq (m)", {"", ""}, "##.##", {"0.53", "0.53"}},
    {"lcs (mm)", {"", ""}, "#####", {"1000", "1000"}},
    {"acqua (l)", {"", ""}, "####.##", {"3.21", "3.21"}},
    {"tempi (ore)", {"", ""}, "####.##", {"0.50", "0.50"}},
    {"prezzo (€)", {"", ""}, "#########.##", {"98.76", "98.76"}},
};

const std::vector<ColonnaStampata> kVentilconvettori = {
    {std::nullopt, {"", ""}, "", {"VEN001   Ventilconvettore", "VEN001   Ventilconvettore"}},
    {"Qn (W)", {"", ""}, "######", {"2346", "2346"}},
    {"Qf (W)", {"", ""}, "######", {"1568", "1568"}},
    {"kv", {"", ""}, "###.##", {"1.23", "1.23"}},
    {"", {"", ""}, "", {"", ""}},
    {"acqua (l)", {"", ""}, "####.##", {"0.90", "0.90"}},
    {"tempi (ore)", {"", ""}, "####.##", {"1.50", "1.50"}},
    {"prezzo (€)", {"", ""}, "#########.##", {"456.78", "456.78"}},
};

// Pipes: designation, inner diameter 10.04 mm, mass 0.314 kg.
const std::vector<ColonnaStampata> kTubi = {
    {std::nullopt, {"", ""}, "", {"TU001  Rame 12x1", "TU001  Rame 12x1"}},
    {"f-Diam.", {"", ""}, "", {"12x1", "12x1"}},
    {"", {"", ""}, "", {"", ""}},
    {"di (mm)", {"", ""}, "###.#", {"10.0", "10.0"}},
    {"massa (kg)", {"", ""}, "#####.#", {"0.3", "0.3"}},
    {"", {"", ""}, "", {"", ""}},
    {"tempi (ore)", {"", ""}, "####.##", {"0.10", "0.10"}},
    {"prezzo (€)", {"", ""}, "#########.##", {"3.45", "3.45"}},
};

const std::vector<ColonnaStampata> kIsolamenti = {
    {std::nullopt, {"", ""}, "", {"IS001  Guaina", "IS001  Guaina"}},
    {"Spess-Cond.", {"", ""}, "", {"9-0.04", "9-0.04"}},
    {"", {"", ""}, "", {"", ""}},
    {"de (mm)", {"", ""}, "###.#", {"22.1", "22.1"}},
    {"", {"", ""}, "", {"", ""}},
    {"", {"", ""}, "", {"", ""}},
    {"tempi (ore)", {"", ""}, "####.##", {"0.05", "0.05"}},
    {"prezzo (€)", {"", ""}, "#########.##", {"1.20", "1.20"}},
};

// Boilers: 24000 W, 4.6 l, hot water 137 / 10 = 13.7 l/min.
const std::vector<ColonnaStampata> kCaldaie = {
    {std::nullopt, {"", ""}, "", {"CA001  Caldaia murale", "CA001  Caldaia murale"}},
    {"Pn (W)", {"", ""}, "######", {"24000", "24000"}},
    {"acqua (l)", {"", ""}, "######", {"5", "5"}},
    {"ACS (l/min.)", {"", ""}, "######.#", {"13.7", "13.7"}},
    {"", {"", ""}, "", {"", ""}},
    {"", {"", ""}, "", {"", ""}},
    {"tempi (ore)", {"", ""}, "####.##", {"6.00", "6.00"}},
    {"prezzo (€)", {"", ""}, "#########.##", {"1890.00", "1890.00"}},
};

// Pumps: the stored flow and head unconverted, 230 V, 0.046 kW.
const std::vector<ColonnaStampata> kPompe = {
    {std::nullopt, {"", ""}, "", {"PO001  Circolatore", "PO001  Circolatore"}},
    {"portata (l/h)", {"", ""}, "####.#", {"1.6", "1.6"}},
    {"prev. (m c.a.)", {"", ""}, "####.#", {"4.0", "4.0"}},
    {"alim. (V)", {"", ""}, "####", {"230", "230"}},
    {"pot. (kW)", {"", ""}, "###.##", {"0.05", "0.05"}},
    {"", {"", ""}, "", {"", ""}},
    {"tempi (ore)", {"", ""}, "####.##", {"1.00", "1.00"}},
    {"prezzo (€)", {"", ""}, "#########.##", {"210.40", "210.40"}},
};

// Labour and sundries: only time and price.
std::vector<ColonnaStampata> SoloTempoEPrezzo(const std::string& codice, const char* tempo,
                                              const char* prezzo) {
    std::vector<ColonnaStampata> t = {{std::nullopt, {"", ""}, "", {codice, codice}}};
    for (int i = 0; i < 5; ++i) t.push_back({"", {"", ""}, "", {"", ""}});
    t.push_back({"tempi (ore)", {"", ""}, "####.##", {tempo, tempo}});
    t.push_back({"prezzo (€)", {"", ""}, "#########.##", {prezzo, prezzo}});
    return t;
}

TEST_F(CelleListini, ArchiveRows) {
    Corpo("ELE", "Alluminio 600", 1234.4, 1.3456, 0.456, 80, 0, 0, 0.347, 0.25, 12.5);
    Corpo("PIA", "Piastra 11", 987.6, 1.28, 0.53, 1000, 0, 0, 3.21, 0.5, 98.76);
    Corpo("VEN", "Ventilconvettore", 2345.6, 0, 0, 0, 1567.8, 1.234, 0.9, 1.5, 456.78);
    Materiale("TU", "Rame 12x1", 0.1, 3.45, [](RecAltroMat& r) {
        r.SetDesignazione("12x1");
        r.SetDiametroInterno(10.04);
        r.SetMassa(0.314);
    });
    Materiale("IS", "Guaina", 0.05, 1.2, [](RecAltroMat& r) {
        r.SetSpessoreConducibilita("9-0.04");
        r.SetDiametroEsterno(22.06);
    });
    Materiale("CA", "Caldaia murale", 6, 1890, [](RecAltroMat& r) {
        r.SetPotenzaNominale(24000);
        r.SetAcqua(4.6);
        r.SetProduzioneACS(137);
    });
    Materiale("PO", "Circolatore", 1, 210.4, [](RecAltroMat& r) {
        r.SetPortata(1.6);
        r.SetPrevalenza(4.0);
        r.SetTensione(230);
        r.SetPotenzaAssorbita(0.046);
    });
    Materiale("OP", "Collaudo", 2.5, 80, [](RecAltroMat&) {});
    Materiale("VA", "Minuteria", 0.2, 5.55, [](RecAltroMat&) {});
    for (const std::uint8_t s : {kTecnico, kInternazionale}) {
        const std::vector<RigaStampata> righe = Righe(TformDlgStampa::VoceArchivi, s);
        for (const auto* t :
             {&kElementi, &kPiastre, &kVentilconvettori, &kTubi, &kIsolamenti, &kCaldaie, &kPompe})
            ControllaColonne(righe, *t, s, false);
        ControllaColonne(righe, SoloTempoEPrezzo("OP001  Collaudo", "2.50", "80.00"), s, false);
        ControllaColonne(righe, SoloTempoEPrezzo("VA001  Minuteria", "0.20", "5.55"), s, false);
    }
}

// The catalogue's size table: the titles record gives the extra columns' titles; size 1 by "@#",
// its time 0.75 h by "###.##" and its price by "#########.##", blanks kept.
const std::vector<ColonnaStampata> kTaglie = {
    {"nr", {"", ""}, "@#", {"01", "01"}},
    {"CODICE", {"", ""}, "", {"VZ101", "VZ101"}},
    {"Attacco", {"", ""}, "", {"3/4\"", "3/4\""}},
    {"Via", {"", ""}, "", {"2", "2"}},
    {"tempi", {"", ""}, "###.##", {"  0.75", "  0.75"}},
    {"prezzo (€)", {"", ""}, "#########.##", {"     1234.56", "     1234.56"}},
};

TEST_F(CelleListini, CatalogueSizeRow) {
    Catalogo();
    for (const std::uint8_t s : {kTecnico, kInternazionale})
        ControllaColonne(Righe(TformDlgStampa::VoceCatalogo, s), kTaglie, s, false);
}

// A bill row: number 1 by "###", 12 pieces by "#####", the unit price and the row total 12 x
// 1234.5 = 14814 as currency with two decimals (the row's -10 % left out); the grand total takes
// it: 14814 x 0.9 = 13332.60.
const std::vector<ColonnaStampata> kDistinta = {
    {"n.", {"", ""}, "###", {"  1", "  1"}},
    {"Co", {"", ""}, "", {"CM100", "CM100"}},
    {"Descrizione", {"", ""}, "", {"Collettore modulare", "Collettore modulare"}},
    {"U.M.", {"", ""}, "", {"N.", "N."}},
    {"Q", {"", ""}, "#####", {"   12", "   12"}},
    {"Costo unitario", {"", ""}, "", {"€ 1.234,50", "€ 1.234,50"}},
    {"Totale", {"", ""}, "", {"€ 14.814,00", "€ 14.814,00"}},
};

TEST_F(CelleListini, BillRowAndTotal) {
    T_DISTINTA distinta(1, false);
    RecRigaDistinta riga;
    riga.Codice = "CM100";
    riga.Descrizione = "Collettore modulare";
    riga.Unita = "N.";
    riga.Quantita = 12;
    riga.PrezzoUnitario = 1234.5;
    riga.Percentuale = -10;
    riga.Tipo = TipoRigaDistinta::Catalogo;
    distinta.Righe.push_back(riga);
    DistintaCorrente = &distinta;
    Edificio->DatiEdificio.CostoTotaleGenerale = 1;
    DriveTvl->CelleCostoVuote = false;
    for (const std::uint8_t s : {kTecnico, kInternazionale}) {
        const std::vector<RigaStampata> righe = Righe(TformDlgStampa::VoceDistinta, s);
        ControllaColonne(righe, kDistinta, s, false);
        ControllaBlocco(righe, {{"Totale =", "€ 13.332,60"}});
    }
}

// The value columns of a listing are sized from every row: the row of the widest figures first,
// in the middle or last prints them whole under their titles.
TEST_F(CelleListini, ArchiveColumnsSizedFromEveryRow) {
    for (const PostoEstremo& posto : kPostiEstremi) {
        SCOPED_TRACE(posto.nome);
        TreElementi(posto.indice);
        const std::string codice = "ELE00" + std::to_string(posto.indice + 1) + "   Alluminio 2000";
        const std::vector<std::string> riga = {codice,  "123456",  "12.34",   "12.34",
                                               "12345", "1234.56", "1234.56", "123456789.12"};
        for (const std::uint8_t s : {kTecnico, kInternazionale})
            ControllaColonne(Righe(TformDlgStampa::VoceArchivi, s), ConRiga(kElementi, riga, riga),
                             s, false);
    }
}

} // namespace
