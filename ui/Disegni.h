#pragma once
// The pictures of the frame, the splash, the start menu and the tool bars, drawn with
// QPainter: a tiled background, the splash's heading picture, the start menu's picture, the
// gradient strips of the tool bars and the tool-button icons.

#include <QBrush>
#include <QIcon>
#include <QPixmap>
#include <QRect>

class QPainter;

namespace disegni {

// A brush that tiles the background of the splash panel and of the start menu.
QBrush SfondoPiastrellato();

// The picture across the top of the splash window: a warm-to-cold gradient with a radiator,
// its supply and return pipes and rising heat.
void DisegnaTestata(QPainter& p, const QRect& r);

// The start menu's picture: a boiler feeding a manifold, side by side.
QPixmap FiguraBenvenuto(int lato);

// A tool bar's background: two gradient strips, the upper one lighter.
void DisegnaStrisce(QPainter& p, const QRect& r);

enum class Icona {
    Nuovo,
    Apri,
    ApriImpianto,
    Salva,
    Calcola,
    CalcolaTutto,
    Distinta,
    Stampa,
    Generatore,
    Precedente,
    Successivo,
    Fine,
    Centra,
    ZoomPiu,
    ZoomMeno,
};

// A 24 x 24 tool-button icon.
QIcon IconaStrumento(Icona icona);

// The way a pipe-run button of the schematic editor points.
enum class Verso { Su, Giu, Destra, Sinistra };

// A 24 x 24 pipe-run glyph: a pipe with its flow arrow pointing that way.
QIcon GlifoTronco(Verso verso);

} // namespace disegni
