#pragma once
// A job with one plant for the plant report's tests: a schematic of four nodes in a chain
// (generator node, then nodes numbered 7, 9, 10 and 123 by hand) with two manifolds and four
// pipe runs whose records hold known results, a boiler and a pump in the archives.

#include "MetricheStrette.h"
#include "Stampa.h"
#include "model/AltroMat.h"
#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "model/Schema.h"
#include "model/SchemaCostruzione.h"
#include "model/Tronchi.h"
#include "platform/ReportRecorder.h"
#include "reports/SchemaPrint.h"
#include "reports/StampaImpianto.h"

#include <memory>
#include <string>
#include <vector>

class ImpiantoStampa : public StampaProva {
protected:
    void SetUp() override {
        StampaProva::SetUp();
        Edificio->DatiEdificio.SistemaUnita = 1;
        ImpostaFattoriUnita(1);
        Collettore->AssegnaFile();
        Tronchi->AssegnaFile();
        ScriviArchivio("CA", [](RecAltroMat& r) { r.SetPotenzaNominale(24000); });
        ScriviArchivio("PO", [](RecAltroMat& r) {
            r.SetPortata(1.6);
            r.SetPrevalenza(4.0);
        });

        Costruttore c(schema);
        NodoSchema& n7 = c.Ramo(c.Radice(), 0, 60);
        NodoSchema& n9 = c.Ramo(n7, 0, 60);
        NodoSchema& n10 = c.Ramo(n9, 0, 60);
        NodoSchema& n123 = c.Ramo(n10, 60, 0);
        schema.Rinumera();
        n7.Numero = 7;
        n9.Numero = 9;
        n10.Numero = 10;
        n123.Numero = 123;
        // Manifold 1: the most disadvantaged, its valve fully open.
        Manifold(c.Componente(n7), 1002.71, 11630, 2500, 0, 0, 4.0);
        Manifold(c.Componente(n123), 244.21, 2840.4, 1800, 700, 1.234, 2.5);
        Run(*c.Radice().Rami[0], 'R', 12, 2.5, 0, 18, 1246.92, 3456.7);
        Run(*n7.Rami[0], 'A', 12, 0, 0, 16.1, 244.21, 980);
        Run(*n9.Rami[0], 'P', 6, 0, 2.5, 14, 244.21, 512.25);
        Run(*n10.Rami[0], 'R', 8.4, 0, 0, 13, 244.21, 430);
    }

    static void ScriviArchivio(const std::string& sigla, void (*riempi)(RecAltroMat&)) {
        RecAltroMat r;
        riempi(r);
        platform::WriteFileAtomic(DriveTvl->DIR_ARCHIVI + "ALTRIMAT." + sigla,
                                  r.ToBytes().vector());
    }

    void Manifold(ComponenteSchema& c, double portata, double potenza, double dpCT, double dpV,
                  double kv, double taratura) {
        Collettore->NuovoCollettore(static_cast<std::uint16_t>(c.Numero), 0, 1);
        Collettore->DatiCollettore.Portata = portata;
        Collettore->DatiCollettore.Potenza = potenza;
        c.RecordCollettore = Collettore->NuovoRecord();
        c.PerditaTotale = dpCT;
        c.PerditaCircuito = dpV;
        c.KvRichiesto = kv;
        c.PortataPreregolazione = taratura;
    }

    void Run(RamoSchema& ramo, char materiale, double leq, double altre, double kv, double di,
             double portata, double dp) {
        RecTronco t;
        Tronchi->TroncoPredefinito(t);
        t.MaterialeTronco = materiale;
        t.Leq = leq;
        t.AltreLeq = altre;
        t.Kv = kv;
        t.DITronco = di;
        t.PortataTronco = portata;
        t.DpTronco = dp;
        Tronchi->RecTronco = t;
        ramo.RecordTronco = Tronchi->NuovoRecord();
    }

    // Stores the schematic as plant 1 of the job, with the plant's results, and makes it
    // current. The node numbers set by hand are lost by the stream, which renumbers.
    void Registra() {
        const std::vector<std::uint8_t> stream = schema.ComponiStream();
        platform::WriteFileAtomic(Edificio->BaseLavoro() + ".SCI", stream);
        DatiImpianto d;
        Impianto->DatiDefault(1, d);
        d.NumeroImpianto = 1;
        d.DescrizioneImpianto = "Villetta di prova";
        d.PosizioneSCI = 0;
        d.LunghezzaSCI = static_cast<std::int16_t>(stream.size());
        d.Bilanciamento = 1;
        d.TMandata = 70;
        d.SaltoTermico = 10;
        d.PotCollettori = 14470.4;
        d.UltFabbisogni = 500;
        d.Aumento = 10;
        d.PotNetta = 16467;
        d.CodiceGeneratore = "CA001";
        d.LeqPrincipale = 12.5;
        d.MaterialePrincipale = 'R';
        d.DIPrincipale = 20;
        d.AcquaCaldaia = 10;
        d.AcquaTubi = 20.4;
        d.AcquaCorpi = 60;
        d.AcquaUlteriore = 5;
        d.AcquaTotale = 95.4;
        d.AltezzaIdrostatica = 25;
        d.PressioneValvola = 3;
        d.VolVaso = 35;
        d.PortataComplessiva = 1246.92;
        d.UltPortata = 0;
        d.DpColSfav = 3000;
        d.DpPrincipale = 1200;
        d.UltPerdite = 150;
        d.PortataElettropompa = 1.25;
        d.PrevalenzaElettropompa = 4.35;
        d.CodicePompa = "PO001";
        Impianto->DatiImpianto = d;
        record = Impianto->NuovoRecord();
        Edificio->DatiEdificio.ContaImpianti = 1;
        Impianto->Carica(1);
    }

    // A print run of the plant summary on the recording; the pages come back.
    platform::ReportDocument StampaRiepilogo(TformDlgStampa& dlg, bool more = false) {
        platform::ReportRecorder r(strette);
        dlg.ImpostaPagina(r, nullptr);
        r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
        r.Start();
        StampaImpianto(*Impianto).Stampa(r, more);
        r.Finish();
        return r.Document();
    }

    // Changes the stored plant record and reads it back as the report will.
    template <typename F> void CambiaImpianto(F cambia) {
        cambia(Impianto->DatiImpianto);
        Impianto->ScriviRecord(record);
        Impianto->Carica(1);
    }

    TC_SCHEMA_BASE schema;
    std::int32_t record = -1;
    MetricheStrette strette;
};

// Every text of the document, page after page.
inline std::vector<std::string> TuttiTesti(const platform::ReportDocument& d) {
    std::vector<std::string> out;
    for (const auto& p : d.pages)
        for (const std::string& t : Testi(p)) out.push_back(t);
    return out;
}
