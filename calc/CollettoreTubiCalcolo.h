#pragma once
// The size labels of the manifold records over the pipe tables of the calculation. The table
// follows the material letter (R copper, A steel, P polyethylene, M multilayer; any other
// letter copper), and the tables' current material is left as it was.

#include "model/CollettoreTubi.h"

class TC_CALCOLO2;

class CollettoreTubiCalcolo : public CollettoreTubi {
public:
    explicit CollettoreTubiCalcolo(const TC_CALCOLO2& tabelle) : tabelle_(tabelle) {}
    std::string NomeTubo(char materiale, std::uint16_t diametro) const override;

    // Table index of the letter, 0 for a letter without a table.
    static int Tabella(char materiale);

private:
    const TC_CALCOLO2& tabelle_;
};
