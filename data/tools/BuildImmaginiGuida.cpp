// Builds the pictures of the help pages: the working window's tool-button icons and the start
// menu's picture, drawn by the program's own drawing routines, as PNG files.
//
// Usage: talvo_build_immagini_guida <output directory>

#include "ui/Disegni.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <cstdio>
#include <utility>

// Exit status 2 means a wrong argument count, 1 a directory that could not be created or at least
// one picture not written, 0 complete success. A failed picture does not stop the ones after it.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <cartella>\n", argv[0]);
        return 2;
    }
    // Pictures only: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object has to exist before the first QPixmap is made, and it reads
    // QT_QPA_PLATFORM while it is constructed, so the variable is set above it.
    QGuiApplication app(argc, argv);
    const QDir cartella(QString::fromLocal8Bit(argv[1]));
    // The path "." stands for the directory itself: mkpath creates it with its missing parents,
    // and succeeds when it is already there.
    if (!cartella.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cartella non creata: %s\n", argv[1]);
        return 1;
    }

    using disegni::Icona;
    // The second value is the file name without its extension, so "zoom_piu" becomes zoom_piu.png.
    const std::pair<Icona, const char*> icone[] = {{Icona::Nuovo, "nuovo"},
                                                   {Icona::Apri, "apri"},
                                                   {Icona::ApriImpianto, "apri_impianto"},
                                                   {Icona::Salva, "salva"},
                                                   {Icona::Calcola, "calcola"},
                                                   {Icona::CalcolaTutto, "calcola_tutto"},
                                                   {Icona::Distinta, "distinta"},
                                                   {Icona::Stampa, "stampa"},
                                                   {Icona::Generatore, "generatore"},
                                                   {Icona::Precedente, "precedente"},
                                                   {Icona::Successivo, "successivo"},
                                                   {Icona::Fine, "fine"},
                                                   {Icona::Centra, "centra"},
                                                   {Icona::ZoomPiu, "zoom_piu"},
                                                   {Icona::ZoomMeno, "zoom_meno"}};
    bool riuscito = true;
    // Shared by the icons and the start picture. A null pixmap counts as a failure just like a
    // failed save, and riuscito only ever goes from true to false, so one failure decides the exit
    // status.
    auto salva = [&](const QPixmap& figura, const char* nome) {
        const QString file = cartella.filePath(QString::fromUtf8(nome) + QStringLiteral(".png"));
        if (figura.isNull() || !figura.save(file, "PNG")) {
            std::fprintf(stderr, "immagine non scritta: %s\n", qPrintable(file));
            riuscito = false;
        }
    };
    for (const auto& [icona, nome] : icone)
        salva(disegni::IconaStrumento(icona).pixmap(24, 24), nome);
    salva(disegni::FiguraBenvenuto(160), "benvenuto");
    return riuscito ? 0 : 1;
}
