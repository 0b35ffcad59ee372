#pragma once
// "Scelta tipo di collettore": the type and supply direction of new manifolds, for the
// design defaults.

#include "ui/DialogoTipoCollettore.h"

class TForm2DlgTipoCT : public DialogoTipoCollettore {
    Q_OBJECT
public:
    TForm2DlgTipoCT(bool anelli, char tipo, char verso, QWidget* parent = nullptr);
};

// True when the user confirmed; tipo and verso in: the current letters, out: the chosen ones.
bool EseguiTipoCollettore(bool anelli, char& tipo, char& verso, QWidget* parent = nullptr);
