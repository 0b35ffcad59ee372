// The frame's print command and the preview window.
#include "ui/Form1.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Command.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "reports/DlgStampa.h"
#include "reports/EsportaCollettori.h"
#include "reports/ScrittoriStampa.h"
#include "reports/forms/FormAnteprima.h"
#include "reports/forms/FormDlgStampa.h"
#include "ui/FormElabora.h"
#include "ui/FormToolParzialiDerivazione.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// Shows the working window's page again when the print command ends, also by an error.
class AggiornaVideata {
public:
    explicit AggiornaVideata(TFormElabora* elabora) : elabora_(elabora) {}
    ~AggiornaVideata() {
        if (!elabora_) return;
        elabora_->ForzaAggiornamento = true;
        platform::RunCommand([this] { elabora_->MostraVideata(false); });
    }
    AggiornaVideata(const AggiornaVideata&) = delete;
    AggiornaVideata& operator=(const AggiornaVideata&) = delete;

private:
    TFormElabora* elabora_;
};

void Massimizza(QMdiArea* area, QWidget* figlio) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(figlio->parentWidget())) {
        sub->showMaximized();
        area->setActiveSubWindow(sub);
    }
}

} // namespace

void TForm1::Stampa1Click() {
    ChiudiToolParzialiDerivazione();
    if (FormElabora) FormElabora->RegistraVideata(true, true);
    MenuStampa(5);
}

void TForm1::MenuStampa(int voce) {
    int esito = 0;
    {
        // The page is shown again before the preview opens: showing it afterwards gives the
        // working window the focus, which brings it in front of the preview.
        AggiornaVideata aggiorna(FormElabora);
        esito = EseguiMenuStampa(voce);
    }
    if (esito == 2) ApriAnteprima();
}

void TForm1::Esporta1Click() {
    const std::uint16_t impianto = ImpiantoCorrente;
    ChiudiToolParzialiDerivazione();
    if (platform::Messaggi("CREAZIONE di un file testo LAVORI\\" + Edificio->NomeProgetto +
                               ".EXP\rcontenente i dati di tutti i collettori:\ri dati tabellari "
                               "sono separati dal tab chr(9).",
                           platform::MessageKind::Information,
                           platform::MessageButtons::OkCancel) != platform::MessageAnswer::Ok)
        return;
    AggiornaVideata aggiorna(FormElabora);
    struct Ripristina {
        std::uint16_t n;
        ~Ripristina() { ImpiantoCorrente = n; }
    } ripristina{impianto};
    EsportaCollettori::EsportaDatiCollettori();
}

bool TForm1::StampaDistintaDisponibile() const {
    return bool(Scrittori().Distinta);
}

void TForm1::StampaDistinta() {
    // The print menu opens on its bill entry ("&5. Distinta materiali ") and prints the bill
    // open in the editor. (Asked for entry 6, the menu would keep its last entry, the project
    // report.)
    MenuStampa(TformDlgStampa::VoceDistinta);
}

bool TForm1::StampaDisponibile() const {
    const ScrittoriStampa& s = Scrittori();
    return bool(s.Catalogo) || (s.ArchivioCorpi && s.ArchivioAltriMateriali);
}

void TForm1::StampaMateriali(int voce) {
    MenuStampa(voce);
}

void TForm1::ApriAnteprima() {
    ChiudiToolParzialiDerivazione();
    if (AnteprimaAperta) return;
    auto* anteprima = new TFormAnteprima(TformDlgStampa::FilePagine());
    try {
        anteprima->AvviaAnteprima();
    } catch (const platform::IoError& e) {
        delete anteprima;
        platform::Messaggi("L'anteprima di stampa non si può mostrare.\r" + platform::ErrorText(e),
                           platform::MessageKind::Warning);
        return;
    }
    BaseDati1->menuAction()->setVisible(false);
    FormAnteprima = anteprima;
    Modo = ModoAnteprima;
    AnteprimaAperta = true;
    anteprima->Esci = [this, anteprima] {
        Modo = ModoElabora;
        AnteprimaAperta = false;
        BaseDati1->menuAction()->setVisible(true);
        // The window brought back to the front is the one Modo names, so that the exit
        // question and help find it.
        if (ArchivioAperto && FormCorpiCS) {
            Modo = ModoArchivio;
            Massimizza(AreaMdi, FormCorpiCS);
        } else if (CatalogoAperto && FormTOR) {
            Modo = ModoCatalogo;
            Massimizza(AreaMdi, FormTOR);
        } else if (DistintaAperta && FormDistinta) {
            Modo = ModoDistinta;
            Massimizza(AreaMdi, FormDistinta);
        } else if (FormElabora) {
            Massimizza(AreaMdi, FormElabora);
        }
        if (auto* sub = qobject_cast<QMdiSubWindow*>(anteprima->parentWidget())) sub->deleteLater();
    };
    MostraFiglio(anteprima);
    anteprima->Adatta();
}
