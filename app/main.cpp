// The program's entry: starts the user-interface services and the model, creates the frame
// window, runs the message loop and shuts the model down in the reverse order.

#include "model/Avvisi.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Command.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/InstanceLock.h"
#include "platform/qt/QtServices.h"
#include "reports/LptVettoriale.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampaCollettori.h"
#include "reports/StampaCollettoriAnelli.h"
#include "reports/forms/FormFinAttesaCAD.h"
#include "ui/Form1.h"

#include <QApplication>

#include <memory>
#include <string>

namespace {

void MostraAvviso(const std::string& testo) {
    platform::Messaggi(testo, platform::MessageKind::Warning);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::qt::QtServices servizi;

    // One copy per working tree: a second copy says so and ends before it touches a file.
    const TDriveTvl::Cartelle cartelle =
        TDriveTvl::LeggiCartelleDa(platform::ExecutableDirectory());
    // Nothing found at the lock's name makes the start wait; a folder there ends it, named.
    platform::qt::InstanceLock blocco(cartelle.DIR_LAVORI);
    if (const std::string rifiuto = blocco.Refusal(blocco.TryLock()); !rifiuto.empty()) {
        platform::Messaggi(rifiuto, platform::MessageKind::Warning);
        return 1;
    }

    // A failing start-up is shown and ends the program before any other window.
    if (!platform::RunCommand([] { CreaOggettiGlobali(); })) {
        LiberaOggettiGlobali();
        return 1;
    }
    servizi.SetUtilitiesDirectory(DriveTvl->DIR_UTIL);
    StampaCollettori::Registra(Scrittori());
    StampaCollettoriAnelli::Registra(Scrittori());
    // The plan prints show their progress in a wait window.
    TLptVettoriale::ImpostaFabbricaFinestraAttesa(
        [] { return std::make_unique<TFormFinAttesaCAD>(); });
    // What the model had to say while no window existed, then everything as it comes.
    for (const std::string& testo : PrendiAvvisi()) MostraAvviso(testo);
    ImpostaGestoreAvvisi(MostraAvviso);

    int esito = 0;
    {
        TForm1 form1;
        form1.show();
        esito = QApplication::exec();
    }

    ImpostaGestoreAvvisi({});
    LiberaOggettiGlobali();
    return esito;
}
