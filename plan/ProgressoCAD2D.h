#pragma once
// Progress of a generation or measurement run of the plan drawings: plants, nodes of the
// current plant, elements of the current node. The window implements it; the core runs
// without one.

#include <string>

class ProgressoCAD2D {
public:
    virtual ~ProgressoCAD2D() = default;
    virtual void Inizia(int impianti) = 0;
    virtual void AvanzaImpianto(int passo, int nodi, const std::string& testo) = 0;
    virtual void AvanzaNodo(int passo, int elementi, const std::string& testo) = 0;
    virtual void AvanzaElemento(int passo, const std::string& testo) = 0;
    virtual void Chiudi() = 0;
};
