#pragma once
// A job with the shipped archives and catalogue (LavoroDistinta) for the manifold report's
// tests, and a standard manifold filled in by hand as a calculation leaves it.

#include "calc/Calcolo2.h"
#include "calc/CollettoreTubiCalcolo.h"
#include "materials/LavoroDistinta.h"
#include "model/Collettore.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "reports/FileCollettori.h"

#include <string>
#include <vector>

class LavoroCollettori : public LavoroDistinta {
protected:
    void SetUp() override {
        LavoroDistinta::SetUp();
        ImpiantoCorrente = 1;
        ::Impianto->DatiImpianto = NuovoImpianto('R');
        Unita(1);
    }

    static void Unita(std::uint8_t sistema) {
        Edificio->DatiEdificio.SistemaUnita = sistema;
        ImpostaFattoriUnita(sistema);
    }

    // A calculated manifold of three branches: a sectional radiator, a panel radiator and a
    // fan coil.
    static void CollettoreCalcolato() {
        ::Collettore->NuovoCollettore(5, 3, 1);
        DatiCollettore& h = ::Collettore->DatiCollettore;
        h.NumeroNodo = 3;
        h.TipoCollettore = 'C';
        h.VersoAlimentazione = 'B';
        h.ValvolaNodo = 60;
        h.TaraturaZona = "2.5";
        h.MaterialeNodo = 'R';
        h.LeqNodo = 12.25;
        h.DiametroNodo = 16;
        h.PerditaNodo = 1234.5;
        h.Codice = "C1";
        h.Descrizione = "Piano terra";
        h.Dpi = 2000;
        h.Portata = 812.4;
        h.Potenza = 9500;
        auto& d = ::Collettore->Derivazioni;
        while (d.size() < 3) ::Collettore->AggiungiDerivazione();
        Derivazione(d[0], "1", "Soggiorno", "E001", 1, 12, 14);
        d[0].Elementi = 9;
        d[0].LunghezzaCorpo = 720;
        Derivazione(d[1], "B", "Cucina", "P004", 6, 10, 9.5);
        d[1].PotenzaNominale = 230; // the stored output is 460: twice as much, clamped to 99
        d[1].LunghezzaCorpo = 1000;
        Derivazione(d[2], " 3 ", "Bagno", "V002", 2, 0, 7);
        d[2].SaltoTermicoEffettivo = 7.25;
    }

    static void Derivazione(DerivazioneCollettore& d, const char* codice, const char* nome,
                            const char* corpo, std::uint8_t valvola, std::uint16_t diametro,
                            double lunghezza) {
        d.Etichetta = codice;
        d.Descrizione = nome;
        d.CodiceCorpo = corpo;
        d.TipoCorpo = static_cast<std::uint8_t>(TipoCorpoDaCodice(corpo));
        d.QnCorpo = QnArchivio(corpo);
        d.Valvola = valvola;
        d.Diametro = diametro;
        d.Lunghezza = lunghezza;
        d.TemperaturaAmbiente = 20;
        d.Potenza = 1000;
        d.Portata = 86;
        d.PotenzaNominale = 1250;
        d.Taratura = "3.5";
    }

    // The block of the manifold held by Collettore.
    static std::vector<std::string> Blocco(bool materiali, std::uint8_t tipoValvola = 0,
                                           double taratura = 0.0) {
        const CollettoreTubiCalcolo tubi(*Calcolo2);
        std::optional<TC_CREADST> generatore;
        if (materiali) {
            generatore.emplace();
            GeneratoreDistinta = &*generatore;
        }
        FileCollettori file(tubi, materiali);
        file.ScriviCollettore(7, tipoValvola, taratura);
        GeneratoreDistinta = nullptr;
        return file.Righe();
    }
};
