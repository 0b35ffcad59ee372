#pragma once
// A started program over a temporary working tree holding the shipped catalogue and material
// archives (compiled from their readable sources in data/archivi/ as the build does), with a
// job whose plants the tests store as a calculation would leave them: the results the bill
// reads (pipe diameters, element counts, vessel volume, flows) are filled in by hand.

#include "calc/Calcolo2.h"
#include "materials/CatalogoSorgente.h"
#include "materials/CreaDistinta.h"
#include "materials/Distinta.h"
#include "model/AltroMatSorgente.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/CorpoCSSorgente.h"
#include "model/DriveTvl.h"
#include "model/LavoroAperto.h"
#include "model/SchemaCostruzione.h"
#include "model/Tronchi.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline std::string SorgenteSpedita(const std::string& nome) {
    const auto b = platform::ReadWholeFile(std::string(TALVO_SOURCE_DIR) + "/data/archivi/" + nome);
    return std::string(b.begin(), b.end());
}

// One branch of a manifold or ring as the sizing leaves it.
struct DerivazioneProva {
    std::string Corpo;
    std::uint8_t Elementi = 0;
    std::uint8_t Valvola = 0;
    std::uint16_t Diametro = 0; // standard branches; rings take the ring's diameter
    double Lunghezza = 0.0;
};

// A standard manifold.
struct CollettoreProva {
    char Tipo = 'A';
    char Verso = 'A';
    std::uint8_t ValvolaNodo = 0;
    char MaterialeNodo = 'R';
    double DiametroNodo = 0.0;
    double LeqNodo = 0.0;
    std::vector<DerivazioneProva> Derivazioni;
};

// A ring of a ring manifold.
struct AnelloProva {
    std::uint16_t Diametro = 0;
    double Lunghezza = 0.0;
    std::vector<DerivazioneProva> Derivazioni;
};

struct CollettoreAnelliProva {
    char Tipo = 'E';
    char Verso = 'O';
    std::uint8_t ValvolaNodo = 0;
    char MaterialeNodo = 'R';
    double DiametroNodo = 0.0;
    double LeqNodo = 0.0;
    std::vector<AnelloProva> Anelli;
};

struct TroncoProva {
    char Materiale = 'A';
    double Diametro = 0.0;
    double Leq = 0.0;
};

class LavoroDistinta : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        const std::string archivi = DriveTvl->DIR_ARCHIVI;
        for (int t = 0; t < TC_CORPO_CS::NumeroTipi; ++t) {
            const std::string nome = "CORPISCA." + std::string(TC_CORPO_CS::Estensioni[t]);
            std::vector<std::uint8_t> file;
            for (const RecCorpoCS& r : LeggiSorgenteCorpiCS(t, SorgenteSpedita(nome + ".txt"))) {
                const platform::Bytes b = r.ToBytes();
                file.insert(file.end(), b.vector().begin(), b.vector().end());
            }
            platform::WriteFileAtomic(archivi + nome, file);
        }
        for (int t = 0; t < TC_ALTROMAT::NumeroTipi; ++t) {
            const std::string nome = "ALTRIMAT." + std::string(SigleArchiviAltriMat[t]);
            std::vector<std::uint8_t> file;
            for (const RecAltroMat& r : LeggiSorgenteAltriMat(t, SorgenteSpedita(nome + ".txt"))) {
                const platform::Bytes& b = r.ToBytes();
                file.insert(file.end(), b.vector().begin(), b.vector().end());
            }
            platform::WriteFileAtomic(archivi + nome, file);
        }
        ScriviCatalogo(Catalogo(), archivi);

        Nomina("PROVA");
        Edificio->Nuovo();
        Collettore->AssegnaFile();
        ColAnello->AssegnaFile();
        Tronchi->AssegnaFile();
    }

    // The shipped catalogue, compiled once for the whole test program.
    static const FileCatalogo& Catalogo() {
        static const FileCatalogo file =
            CompilaCatalogo(LeggiSorgenteCatalogo(SorgenteSpedita("CATALOGO.txt")));
        return file;
    }

    // The emitter output that the sizing copies from the archive into a branch; 0 for a code
    // the archive does not hold.
    static double QnArchivio(const std::string& codice) {
        std::string c = codice;
        return !c.empty() && ::CorpoCS->Esiste(c) ? ::CorpoCS->Qn(c) : 0.0;
    }

    // A plant record as a calculation leaves it, from the new-plant values.
    static DatiImpianto NuovoImpianto(char materialeDerivazioni) {
        DatiImpianto d;
        ::Impianto->DatiDefault(1, d);
        d.MaterialeDerivazioni = materialeDerivazioni;
        return d;
    }

    // Stores a plant: its schematic appended to the job's .SCI file, a manifold record for
    // each component (in list order) and a pipe-run record for each branch (in list order);
    // the plant becomes the job's next one. Returns its number.
    std::uint16_t AggiungiImpianto(DatiImpianto dati, TC_SCHEMA_BASE& schema,
                                   const std::vector<CollettoreProva>& collettori,
                                   const std::vector<TroncoProva>& tronchi) {
        const std::uint16_t n = ++Edificio->DatiEdificio.ContaImpianti;
        std::size_t c = 0;
        std::size_t t = 0;
        for (const auto& nodo : schema.Nodi) {
            for (const auto& comp : nodo->Componenti)
                comp->RecordCollettore = NuovoCollettore(collettori.at(c++), comp->Numero, n);
            for (const auto& ramo : nodo->Rami) ramo->RecordTronco = NuovoTronco(tronchi.at(t++));
        }
        SalvaImpianto(dati, schema, n);
        return n;
    }
    std::uint16_t AggiungiImpiantoAnelli(DatiImpianto dati, TC_SCHEMA_BASE& schema,
                                         const std::vector<CollettoreAnelliProva>& collettori,
                                         const std::vector<TroncoProva>& tronchi) {
        const std::uint16_t n = ++Edificio->DatiEdificio.ContaImpianti;
        std::size_t c = 0;
        std::size_t t = 0;
        for (const auto& nodo : schema.Nodi) {
            for (const auto& comp : nodo->Componenti)
                comp->RecordCollettore = NuovoColAnello(collettori.at(c++), comp->Numero, n);
            for (const auto& ramo : nodo->Rami) ramo->RecordTronco = NuovoTronco(tronchi.at(t++));
        }
        SalvaImpianto(dati, schema, n);
        return n;
    }

    // Fills the global standard manifold with a manifold (not stored).
    static void Carica(const CollettoreProva& c, std::int32_t numero, std::uint16_t impianto) {
        ::Collettore->NuovoCollettore(static_cast<std::uint16_t>(numero), 0,
                                      static_cast<std::int16_t>(impianto));
        DatiCollettore& h = ::Collettore->DatiCollettore;
        h.TipoCollettore = c.Tipo;
        h.VersoAlimentazione = c.Verso;
        h.ValvolaNodo = c.ValvolaNodo;
        h.MaterialeNodo = c.MaterialeNodo;
        h.DiametroNodo = c.DiametroNodo;
        h.LeqNodo = c.LeqNodo;
        for (std::size_t i = 0; i < c.Derivazioni.size(); ++i) {
            if (i > 0) ::Collettore->AggiungiDerivazione();
            DerivazioneCollettore& d = ::Collettore->Derivazioni[i];
            const DerivazioneProva& s = c.Derivazioni[i];
            d.CodiceCorpo = s.Corpo;
            d.TipoCorpo = static_cast<std::uint8_t>(TipoCorpoDaCodice(s.Corpo));
            d.Elementi = s.Elementi;
            d.QnCorpo = QnArchivio(s.Corpo);
            d.Valvola = s.Valvola;
            d.Diametro = s.Diametro;
            d.Lunghezza = s.Lunghezza;
        }
    }
    static void Carica(const CollettoreAnelliProva& c, std::int32_t numero,
                       std::uint16_t impianto) {
        ::ColAnello->NuovoCollettore(static_cast<std::uint16_t>(numero), 0,
                                     static_cast<std::int16_t>(impianto));
        DatiColAnello& h = ::ColAnello->DatiColAnello;
        h.TipoCollettore = c.Tipo;
        h.VersoAlimentazione = c.Verso;
        h.ValvolaNodo = c.ValvolaNodo;
        h.MaterialeNodo = c.MaterialeNodo;
        h.DiametroNodo = c.DiametroNodo;
        h.LeqNodo = c.LeqNodo;
        for (std::size_t a = 0; a < c.Anelli.size(); ++a) {
            if (a > 0) ::ColAnello->AggiungiAnello();
            RecAnello& r = ::ColAnello->Anelli[a];
            r.Diametro = c.Anelli[a].Diametro;
            r.Lunghezza = c.Anelli[a].Lunghezza;
            for (std::size_t i = 0; i < c.Anelli[a].Derivazioni.size(); ++i) {
                if (i > 0) ::ColAnello->AggiungiDerivazione();
                DerivazioneAnello& d = ::ColAnello->Derivazioni[a][i];
                const DerivazioneProva& s = c.Anelli[a].Derivazioni[i];
                d.CodiceCorpo = s.Corpo;
                d.TipoCorpo = static_cast<std::uint8_t>(TipoCorpoDaCodice(s.Corpo));
                d.Elementi = s.Elementi;
                d.QnCorpo = QnArchivio(s.Corpo);
                d.Valvola = s.Valvola;
            }
        }
    }

    // Writes a personal list "DISTINTA.PER" in the archives directory.
    static void ScriviPersonale(const std::vector<RecRigaDistinta>& righe) {
        T_DISTINTA personale(DriveTvl->DIR_ARCHIVI + T_DISTINTA::FilePersonale, 0, 0.0);
        personale.Righe = righe;
        personale.Salva();
    }

    // The rows of a bill file of the job.
    static std::vector<RecRigaDistinta> LeggiDistinta(std::uint16_t impianto) {
        T_DISTINTA d(impianto, false);
        EXPECT_TRUE(d.Carica());
        return d.Righe;
    }

    // Runs a build in file mode with the job's labour options.
    static void Costruisci(std::uint16_t impianto) {
        TC_CREADST generatore;
        generatore.CreaDistinta(impianto, false, 0, false,
                                Edificio->DatiEdificio.ManodoperaDistinta,
                                Edificio->DatiEdificio.PrezzoManodopera);
    }

private:
    static std::int32_t NuovoCollettore(const CollettoreProva& c, std::int32_t numero,
                                        std::uint16_t impianto) {
        Carica(c, numero, impianto);
        return ::Collettore->NuovoRecord();
    }
    static std::int32_t NuovoColAnello(const CollettoreAnelliProva& c, std::int32_t numero,
                                       std::uint16_t impianto) {
        Carica(c, numero, impianto);
        return ::ColAnello->NuovoRecord();
    }
    static std::int32_t NuovoTronco(const TroncoProva& t) {
        Tronchi->TroncoPredefinito(Tronchi->RecTronco);
        Tronchi->RecTronco.MaterialeTronco = t.Materiale;
        Tronchi->RecTronco.DITronco = t.Diametro;
        Tronchi->RecTronco.Leq = t.Leq;
        return Tronchi->NuovoRecord();
    }
    static void SalvaImpianto(DatiImpianto dati, TC_SCHEMA_BASE& schema, std::uint16_t n) {
        const std::string sci = Edificio->BaseLavoro() + ".SCI";
        std::vector<std::uint8_t> file =
            platform::ReadFileIfExists(sci).value_or(std::vector<std::uint8_t>{});
        const std::vector<std::uint8_t> stream = schema.ComponiStream();
        dati.NumeroImpianto = n;
        dati.PosizioneSCI = static_cast<std::int32_t>(file.size());
        dati.LunghezzaSCI =
            TC_SCHEMA_BASE::LunghezzaRegistrabile(static_cast<std::int64_t>(stream.size()));
        file.insert(file.end(), stream.begin(), stream.end());
        platform::WriteFileAtomic(sci, file);
        ::Impianto->AssegnaFileProgetto();
        ::Impianto->DatiImpianto = dati;
        ::Impianto->NuovoRecord();
    }
};
