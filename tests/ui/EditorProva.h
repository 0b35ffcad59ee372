#pragma once
// What the schematic editor's tests share: opening it from the frame and reading it back.

#include "Banco.h"

#include "ui/FormImpianto.h"

#include <QTreeView>

#include <string>

// The open editor; null when none is open.
inline TFormImpianto* Editor(Banco& b) {
    return qobject_cast<TFormImpianto*>(b.F().FormImpianto.data());
}

// The working window on the start job, then the editor on schematic numero of the library
// (modo 0), on the current plant (1), or with the sibling job commessa (2).
inline TFormImpianto& ApriEditore(Banco& b, std::uint8_t modo, int numero = 1,
                                  const std::string& commessa = {}) {
    b.F().ApriEditorSchema(modo, commessa, {}, numero);
    QApplication::processEvents();
    TFormImpianto* e = Editor(b);
    if (!e) throw std::runtime_error("editor not open");
    return *e;
}

// The texts of an outline, one per line, in display order.
inline std::vector<std::string> Testi(const OutlineCollettori& o) {
    std::vector<std::string> t;
    for (std::size_t i = 0; i < o.NumeroLinee(); ++i) t.push_back(o[i].Testo);
    return t;
}
inline std::vector<std::string> Testi(const OutlineAmbienti& o) {
    std::vector<std::string> t;
    for (std::size_t i = 0; i < o.NumeroLinee(); ++i) t.push_back(o[i].Testo);
    return t;
}
