// Reads arbitrary bytes as a temporary drawing file and as a drawing archive. What reads must
// bind the plant circuits, measure its pipes, take circuit assignments and write back bytes
// that read again to the same bytes; what does not read must leave the model as it was.
#include "drawing/FileDisegno.h"
#include "drawing/Vettoriale.h"

#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace {

const std::string& Cartella() {
    static const std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "fuzz-disegno-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        return t + "/";
    }();
    return dir;
}

std::uint8_t Byte(std::span<const std::uint8_t> d, std::size_t i) {
    return d.empty() ? 0 : d[i % d.size()];
}

// Reads a drawing without layer tags and writes it again.
std::vector<std::uint8_t> Riscrivi(const std::vector<std::uint8_t>& scritti) {
    const DisegnoLetto letto = LeggiDisegno(scritti, 0, kSeguiLivelli, "ritorno");
    std::vector<std::uint8_t> out(letto.Titolo.begin(), letto.Titolo.end());
    for (const TMolecolaRec& m : letto.Livelli[0]) ScriviMolecola(out, m, OpzioniScrittura{});
    out.insert(out.end(), 4, 0);
    return out;
}

// What the model writes must read back; from then on a drawing travels unchanged. (The first
// reading may change it: a shown molecule with a negative number other than -1 loads hidden.)
void VerificaRitorno(const TC_VETTORIALE& v) {
    const std::vector<std::uint8_t> scritti =
        Riscrivi(v.CodificaDisegno(TC_VETTORIALE::kTuttiLivelli));
    const std::vector<std::uint8_t> riscritti = Riscrivi(scritti);
    if (riscritti == scritti) return;
    std::size_t i = 0;
    while (i < scritti.size() && i < riscritti.size() && scritti[i] == riscritti[i]) ++i;
    std::fprintf(stderr, "riscrittura diversa alla posizione %zu di %zu\n", i, scritti.size());
    std::abort();
}

void Esercita(TC_VETTORIALE& v, std::span<const std::uint8_t> d) {
    const int circuiti = Byte(d, 7) % 16;
    v.ImpostaCircuiti(circuiti, 100, 114);
    v.AssociaDerivazioni(circuiti, v.LivelloCorrente);
    for (int n = 1; n <= 13; ++n) {
        v.DatiCircuiti[n].CodiceCorpo = Byte(d, n) % 2 ? "V1" : "E1";
        v.DatiCircuiti[n].CodiceAttacco = Byte(d, n + 20) % 5;
    }
    TBloccoAssegnazioni blocco;
    for (int j = 1; j <= 14; ++j) blocco.Coppie[j].Circuito = Byte(d, 30 + j) % 17 - 2;
    v.AssociaSchema(TC_VETTORIALE::kSchemaCollettore, blocco);
    for (const TAssociazioneRec& voce : v.Associazioni[v.LivelloCorrente].Voci) {
        double lunghezza = 0;
        v.LunghezzaTubo(voce.Tubo, lunghezza, 0);
    }
    for (int j = 1; j <= 14; ++j) {
        TMolecolaRec* terminale = v.Associazioni[v.LivelloCorrente].Voci[j].Terminale;
        v.AssegnaCircuito(terminale, Byte(d, 50 + j) % 15);
    }
    v.MolecolaSelezionata = v.Associazioni[v.LivelloCorrente].Voci[1 + Byte(d, 3) % 14].Terminale;
    v.InizioSpostaTerminale();
    v.MolecolaSelezionata = v.Associazioni[v.LivelloCorrente].Voci[1 + Byte(d, 4) % 14].Terminale;
    v.FineSpostaTerminale();
    v.ImpostaOpzioniAssociazione(Byte(d, 5) % 2, Byte(d, 6) % 2, 0, Byte(d, 8) % 2, 0, 1, 1);
    v.EvidenziaCircuito();
    v.ImpostaVisibilita(Byte(d, 9) % 4);
    std::int32_t n = 0;
    v.SganciaDerivazione(n);
    v.SganciaTutteDerivazioni(Byte(d, 10) % 2);
    VerificaRitorno(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> d(data, size);

    // A temporary drawing file, in memory.
    try {
        TC_VETTORIALE v;
        DisegnoLetto letto = LeggiDisegno(d, 0, kSeguiLivelli, "fuzz");
        for (int l = TC_VETTORIALE::kPrimoLivello; l <= TC_VETTORIALE::kUltimoLivello; ++l)
            v.Livelli[l].splice(v.Livelli[l].end(), letto.Livelli[l]);
        v.LivelloMassimo = letto.LivelloMassimo;
        Esercita(v, d);
    } catch (const platform::IoError&) {
    }

    // An archive, through the model and a file.
    const std::string nome = Cartella() + "galleria.brn";
    {
        platform::BinaryFile file(nome, platform::BinaryFile::Mode::CreateOrTruncate);
        file.WriteAt(0, data, size);
    }
    TC_VETTORIALE v;
    v.NomeFileTemp = nome;
    v.ApriArchivio(nome);
    int provati = 0;
    for (int n = 1; n <= TC_VET_BASE::kDisegniArchivio && provati < 3; ++n) {
        if (v.Indice[n] < 0) continue;
        ++provati;
        try {
            v.CaricaDisegno(n);
            Esercita(v, d);
        } catch (const platform::IoError&) {
        }
        const std::size_t prima = v.Molecole(5).size();
        try {
            v.AggiungiDisegno(n, 5);
        } catch (const platform::IoError&) {
            if (v.Molecole(5).size() != prima) std::abort();
        }
    }
    try {
        v.RicaricaDisegnoTemp(0);
    } catch (const platform::IoError&) {
    }
    if (v.FileEArchivio != 1) std::abort();
    return 0;
}
