// The program's entry: starts the user-interface services and the model, shows the start
// window, runs the message loop and shuts the model down.
//
// The main frame window is not built yet: in its place a small window says that settings and
// configuration are loaded and lets the user edit the design defaults.

#include "model/Avvisi.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/forms/DlgSetConfigur.h"
#include "platform/Command.h"
#include "platform/Messaggi.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/QtServices.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

void MostraAvviso(const std::string& testo) {
    platform::Messaggi(testo, platform::MessageKind::Warning);
}

// The window shown while the main frame window is not available.
class FinestraAvvio : public QWidget {
public:
    FinestraAvvio() {
        setWindowTitle(QStringLiteral("TALVO"));
        auto* testo = new QLabel(
            QStringLiteral("Il programma si è avviato: cartelle di lavoro, impostazioni e "
                           "configurazione sono state caricate.\n\n"
                           "La finestra principale non è ancora disponibile in questa "
                           "versione; si possono modificare i valori di default."),
            this);
        testo->setWordWrap(true);
        auto* btnDefault = new QPushButton(QStringLiteral("&Default..."), this);
        auto* btnEsci = new QPushButton(QStringLiteral("&Esci"), this);

        auto* bottoni = new QHBoxLayout;
        bottoni->addStretch();
        bottoni->addWidget(btnDefault);
        bottoni->addWidget(btnEsci);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(testo);
        layout->addLayout(bottoni);
        resize(460, 160);

        platform::qt::ConnectCommand(btnDefault, &QPushButton::clicked, this,
                                     [this] { EseguiDlgSetConfigur(*Configurazioni, this); });
        connect(btnEsci, &QPushButton::clicked, this, &QWidget::close);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::qt::QtServices servizi;

    // A failing start-up is shown and ends the program before any other window.
    if (!platform::RunCommand([] { CreaOggettiGlobali(); })) {
        LiberaOggettiGlobali();
        return 1;
    }
    servizi.SetUtilitiesDirectory(DriveTvl->DIR_UTIL);
    // What the model had to say while no window existed, then everything as it comes.
    for (const std::string& testo : PrendiAvvisi()) MostraAvviso(testo);
    ImpostaGestoreAvvisi(MostraAvviso);

    int esito = 0;
    {
        FinestraAvvio finestra;
        finestra.show();
        esito = QApplication::exec();
    }

    ImpostaGestoreAvvisi({});
    LiberaOggettiGlobali();
    return esito;
}
