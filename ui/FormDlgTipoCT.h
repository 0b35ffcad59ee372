#pragma once
// "Scelta tipo di collettore e valvole di equipaggiamento": the type and supply direction of
// the current manifold, with the data of the node pipe that feeds it (equivalent length,
// further Kv, pipe material, equipment valves), which it writes into the header of the
// current manifold when confirmed.

#include "ui/DialogoTipoCollettore.h"

class TFormDlgTipoCT : public DialogoTipoCollettore {
    Q_OBJECT
public:
    TFormDlgTipoCT(bool anelli, char tipo, char verso, QWidget* parent = nullptr);

    QWidget* PanelDatiNodo;
    platform::qt::CampoNumero* fldLeq;
    QLabel* lbCoNodo;
    platform::qt::CampoNumero* fldKv;
    platform::qt::RadioGroup* radTubo;
    platform::qt::RadioGroup* radValvoleEquipaggio = nullptr;

    void MostraFigura() override;

protected:
    void Conferma() override;

private:
    void Prepara();
    void LeggiDatiNodo();
};

// True when the user confirmed: the node data are then in the current manifold's header in
// memory, and tipo and verso hold the letters chosen for the caller to store.
bool EseguiTipoCollettoreNodo(bool anelli, char& tipo, char& verso, QWidget* parent = nullptr);
