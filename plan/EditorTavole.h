#pragma once
// What the plan editor offers the windows that work on its sheets: its sheet list and current
// sheet, its modified mark and save, the sheet switch, the reload of the current sheet's
// elements, the DXF import for the current sheet, and adding and removing sheets. The plan
// editor implements it; tests give a double.

#include <string>
#include <vector>

class EditorTavole {
public:
    virtual ~EditorTavole() = default;

    // The names of sheets 1..count, in order.
    virtual std::vector<std::string> NomiTavole() const = 0;
    // The sheet shown, 1-based.
    virtual int TavolaCorrente() const = 0;
    virtual bool Modificato() const = 0;
    // The editor's save command.
    virtual void Salva() = 0;
    // The editor's combo takes the sheet and the editor switches to it.
    virtual void CambiaTavola(int tavola) = 0;
    // The current sheet's elements loaded again.
    virtual void RicaricaElementiTavola() = 0;
    // "Importa TAVOLA DXF" for the current sheet.
    virtual void ImportaDXF() = 0;
    // A new sheet; true when one was added.
    virtual bool NuovaTavola() = 0;
    // The last sheet removed (nothing with one left).
    virtual void CancellaUltimaTavola() = 0;
};
