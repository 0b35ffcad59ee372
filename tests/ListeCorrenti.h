#pragma once
// Operations in the middle of a list, and the item they leave current, checked from a table.
//
// A list is written as its items' labels separated by blanks ("A B C": items A, B and C in
// this order); an item the operation made, which has no label of its own, reads as "+". The
// current item is a 1-based position, 0 for none. A case gives the list and its current item
// before, the operation, and the list and current item after; the adapter of each list builds
// the list, runs the operation and reads the list back. Every position of the short lists is
// a row, so a fault of one character in an operation (an index off by one, < for <=, the
// neighbour on the wrong side made current) changes a label or a position of some row.
//
// A sequence of steps from one starting list (undo after undo, paste after paste) is checked
// the same way, each step with the list and current item it leaves.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

template <class Op> struct CasoLista {
    std::string prima;
    int corrente;
    Op operazione;
    std::string dopo;
    int correnteDopo;
};

template <class Op> struct PassoLista {
    Op operazione;
    std::string dopo;
    int correnteDopo;
};

template <class Op> struct AdattatoreLista {
    // Builds the list from its labels and makes item `corrente` current.
    std::function<void(const std::vector<std::string>& voci, int corrente)> prepara;
    std::function<void(const Op&)> esegui;
    // The labels in list order, joined by blanks, and the current item.
    std::function<std::string()> voci;
    std::function<int()> corrente;
    // The operation's name in the failure trace.
    std::function<std::string(const Op&)> nome;
};

inline std::vector<std::string> Etichette(const std::string& voci) {
    std::vector<std::string> out;
    std::istringstream in(voci);
    for (std::string v; in >> v;) out.push_back(v);
    return out;
}

inline std::string Unisci(const std::vector<std::string>& voci) {
    std::string out;
    for (const std::string& v : voci) out += (out.empty() ? "" : " ") + v;
    return out;
}

template <class Op>
void ControllaListe(const AdattatoreLista<Op>& lista, const std::vector<CasoLista<Op>>& casi) {
    for (const CasoLista<Op>& c : casi) {
        SCOPED_TRACE("[" + c.prima + "] current " + std::to_string(c.corrente) + ", " +
                     lista.nome(c.operazione));
        lista.prepara(Etichette(c.prima), c.corrente);
        ASSERT_EQ(lista.voci(), Unisci(Etichette(c.prima))) << "as built";
        ASSERT_EQ(lista.corrente(), c.corrente) << "as built";
        lista.esegui(c.operazione);
        EXPECT_EQ(lista.voci(), Unisci(Etichette(c.dopo)));
        EXPECT_EQ(lista.corrente(), c.correnteDopo);
    }
}

template <class Op>
void ControllaPassi(const AdattatoreLista<Op>& lista, const std::string& prima, int corrente,
                    const std::vector<PassoLista<Op>>& passi) {
    lista.prepara(Etichette(prima), corrente);
    ASSERT_EQ(lista.voci(), Unisci(Etichette(prima))) << "as built";
    ASSERT_EQ(lista.corrente(), corrente) << "as built";
    int n = 0;
    for (const PassoLista<Op>& p : passi) {
        SCOPED_TRACE("step " + std::to_string(++n) + ", " + lista.nome(p.operazione));
        lista.esegui(p.operazione);
        EXPECT_EQ(lista.voci(), Unisci(Etichette(p.dopo)));
        EXPECT_EQ(lista.corrente(), p.correnteDopo);
    }
}

// The rows shared by every list whose commands put a new item at the current place and make it
// current, append a new item last and make it current, and delete the current item, the next
// one taking its place (the new last one after the last): each at every place of lists of one
// to three items. The only item is never deleted.
template <class Op>
std::vector<CasoLista<Op>> RigheInserisciAccodaCancella(Op inserisci, Op accoda, Op cancella) {
    return {
        {"A", 1, inserisci, "+ A", 1},
        {"A B", 1, inserisci, "+ A B", 1},
        {"A B", 2, inserisci, "A + B", 2},
        {"A B C", 1, inserisci, "+ A B C", 1},
        {"A B C", 2, inserisci, "A + B C", 2},
        {"A B C", 3, inserisci, "A B + C", 3},
        {"A", 1, accoda, "A +", 2},
        {"A B C", 1, accoda, "A B C +", 4},
        {"A B C", 2, accoda, "A B C +", 4},
        {"A", 1, cancella, "A", 1},
        {"A B", 1, cancella, "B", 1},
        {"A B", 2, cancella, "A", 1},
        {"A B C", 1, cancella, "B C", 1},
        {"A B C", 2, cancella, "A C", 2},
        {"A B C", 3, cancella, "A B", 2},
    };
}

// The cases one after the other.
template <class Op>
std::vector<CasoLista<Op>> Insieme(std::vector<CasoLista<Op>> casi,
                                   const std::vector<CasoLista<Op>>& altri) {
    casi.insert(casi.end(), altri.begin(), altri.end());
    return casi;
}
