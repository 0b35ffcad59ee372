#pragma once
// Merging of a child window's menus into the frame's menu bar.
//
// Every top menu carries a group index. The bar shows the frame's menus and those of the
// active child window in the order of their group indexes; a child's menu takes the place of
// the frame's menus of its own group, and menus of one group keep the order they were given
// in. Only the active child's menus are in the bar, so only its short-cut keys answer.

#include <vector>

class QMenu;
class QMenuBar;

struct MenuGruppo {
    QMenu* Menu = nullptr;
    int Gruppo = 0;
};

// A child window of the frame with menus to merge while it is active.
class MenuFiglio {
public:
    virtual ~MenuFiglio() = default;
    virtual std::vector<MenuGruppo> MenuDaFondere() const = 0;
};

// The menus of the bar, in order.
std::vector<QMenu*> FondiMenu(const std::vector<MenuGruppo>& cornice,
                              const std::vector<MenuGruppo>& figlio);

// Puts exactly these menus into the bar, in this order. The menus are not owned by the bar.
void ApplicaMenu(QMenuBar& barra, const std::vector<QMenu*>& menu);
