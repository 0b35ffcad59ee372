// The element clipboard of the plan editor: element drawings copied to numbered temporary
// files, pasted onto an element of the same kind and circuit count. The undo of a paste or of
// a new drawing works on the same list.

#include "plan/ModificaPianta.h"

#include "drawing/FileDisegno.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Messaggi.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

std::string FileElemento(std::int32_t numero) {
    return DriveTvl->DIR_TEMP + "elemento" + std::to_string(numero) + ".tmp";
}

// The model's temporary drawing file switched to another for one read or write.
class FileTempCambiato {
public:
    FileTempCambiato(TC_VETTORIALE& modello, std::string nome)
        : modello_(modello), vecchio_(std::move(modello.NomeFileTemp)) {
        modello_.NomeFileTemp = std::move(nome);
    }
    ~FileTempCambiato() { modello_.NomeFileTemp = std::move(vecchio_); }
    FileTempCambiato(const FileTempCambiato&) = delete;
    FileTempCambiato& operator=(const FileTempCambiato&) = delete;

private:
    TC_VETTORIALE& modello_;
    std::string vecchio_;
};

} // namespace

void ModificaPianta::SostituisciDisegno(std::list<TMolecolaRec>& molecole, std::uint8_t tipo,
                                        const DatiPosizione& blocco) {
    TC_VETTORIALE& v = Modello();
    const int l = Livello();
    v.SvuotaLivello(l);
    v.Molecole(l).splice(v.Molecole(l).end(), molecole);
    paint_.ModoSelezione();
    LegaCircuitiElemento();
    v.AssociaSchema(tipo, blocco, true);
    paint_.DisegnoCambiato();
    ospite_.AggiornaPannelliDerivazioni();
}

void ModificaPianta::SpostaSuRiferimento(double x, double y) {
    double nx = 0, ny = 0;
    if (!PosizioneRiferimento(nx, ny)) return;
    Modello().TraslaLivello(Livello(), x - nx, ny - y);
    paint_.DisegnoCambiato();
}

void ModificaPianta::UltimoInTesta() {
    auto& lista = lavagna_.ElementiCopiati;
    if (lista.size() > 1) std::rotate(lista.begin(), lista.end() - 1, lista.end());
}

bool ModificaPianta::CopiaElementoNellaLavagna() {
    if (!ElementoAttivo()) return false;
    lavagna_.ElementiCopiati.clear();
    return CopiaElemento();
}

bool ModificaPianta::CopiaElemento() {
    if (!ElementoAttivo()) return false;
    TC_VETTORIALE& v = Modello();
    const int l = Livello();
    indice_.AggiornaPosizioneElemento(indice_.ElementoCorrente, PosizioneLivello(l));
    // The file first: a failed write leaves the clipboard as it was.
    const auto numero = static_cast<std::int32_t>(lavagna_.ElementiCopiati.size()) + 1;
    {
        const FileTempCambiato file(v, FileElemento(numero));
        v.SalvaDisegnoTemp(l);
    }
    lavagna_.AggiungiElementoDisegno(indice_.DatiElementoCorrente().ToBytes(),
                                     indice_.TipoElementoCorrente(),
                                     v.EstensioniLivelli[l].NumeroCircuiti);
    return true;
}

bool ModificaPianta::IncollaElementoDaLavagna() {
    if (!ElementoAttivo() || lavagna_.ElementiCopiati.empty()) return false;
    const RecElementoLavagna e = lavagna_.ElementiCopiati.front();
    TC_VETTORIALE& v = Modello();
    const int l = Livello();
    if (e.Tipo != indice_.TipoElementoCorrente() ||
        e.NumeroCircuiti != v.EstensioniLivelli[l].NumeroCircuiti) {
        platform::Messaggi("Non c'è corrispondenza tra l'elemento nella lavagna e\r"
                           "l'elemento attivo");
        return false;
    }
    // Read apart first: a missing or damaged file leaves the element as it was.
    TC_VETTORIALE letto;
    letto.NomeFileTemp = FileElemento(e.Numero);
    letto.RicaricaDisegnoTemp(l);
    SostituisciDisegno(letto.Molecole(l), e.Tipo, DatiPosizione::FromBytes(e.DatiPosizione));
    return true;
}

bool ModificaPianta::IncollaElemento(bool inPosto) {
    double x = 0, y = 0;
    const bool riferimento = !inPosto && PosizioneRiferimento(x, y);
    if (!IncollaElementoDaLavagna()) return false;
    if (riferimento) SpostaSuRiferimento(x, y);
    paint_.Disegna(Livello());
    Modificato = true;
    return true;
}

bool ModificaPianta::IncollaDallaLavagna() {
    if (!ElementoAttivo()) {
        platform::Messaggi("ATTENZIONE: Selezionare un elemento della Tavola\r"
                           "prima di incollare!");
        return false;
    }
    // The element's present state is appended behind the copy: the undo pastes it back.
    if (!CopiaElemento() || !IncollaElemento(false)) return false;
    Registra(AnnullaIncolla);
    return true;
}
