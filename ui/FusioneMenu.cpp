/*
 * Computes which menus the bar should hold and then applies them. FondiMenu only builds the
 * ordered list; ApplicaMenu touches the bar, and only if its contents differ.
 */
#include "ui/FusioneMenu.h"

#include <QMenu>
#include <QMenuBar>

#include <algorithm>

std::vector<QMenu*> FondiMenu(const std::vector<MenuGruppo>& cornice,
                              const std::vector<MenuGruppo>& figlio) {
    std::vector<MenuGruppo> tutti;
    for (const MenuGruppo& m : cornice) {
        const bool sostituito = std::any_of(figlio.begin(), figlio.end(), [&](const MenuGruppo& f) {
            return f.Gruppo == m.Gruppo;
        });
        if (!sostituito) tutti.push_back(m);
    }
    tutti.insert(tutti.end(), figlio.begin(), figlio.end());
    // The sort must be stable, or menus sharing a group could change places.
    std::stable_sort(tutti.begin(), tutti.end(),
                     [](const MenuGruppo& a, const MenuGruppo& b) { return a.Gruppo < b.Gruppo; });
    std::vector<QMenu*> menu;
    // Null menus are dropped only now, so a child entry without a menu still removes the frame's
    // menus of its group.
    for (const MenuGruppo& m : tutti)
        if (m.Menu) menu.push_back(m.Menu);
    return menu;
}

void ApplicaMenu(QMenuBar& barra, const std::vector<QMenu*>& menu) {
    std::vector<QAction*> voluto;
    for (QMenu* m : menu) voluto.push_back(m->menuAction());
    const QList<QAction*> attuale = barra.actions();
    // An unchanged bar is left alone, with no removal and re-adding.
    if (std::equal(voluto.begin(), voluto.end(), attuale.begin(), attuale.end())) return;
    // Removing a menu's action detaches the menu without deleting it.
    for (QAction* a : attuale) barra.removeAction(a);
    for (QAction* a : voluto) barra.addAction(a);
}
