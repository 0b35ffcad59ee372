#pragma once
// The pictures of the type dialogs: bitmap files of the utilities directory, data of the
// installation. A missing file leaves its place empty.

#include <QLabel>

#include <string>

namespace figure {

// Loads DIR_UTIL + nome + ".bmp" into the label and shows it; an empty name or a missing or
// unreadable file hides the label. The label's "immagine" property keeps the name asked for.
bool Carica(QLabel* etichetta, const std::string& nome);

// A picture panel between two navy-to-white bands.
QWidget* Pannello(QWidget* padre);

} // namespace figure
