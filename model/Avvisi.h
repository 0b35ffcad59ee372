#pragma once
// Messages the model has for the user.
//
// The model never opens windows. It hands its messages to a handler that the user interface
// installs; until one is installed (start-up runs before the first window exists) the texts
// are kept, so the interface can show them once it is up. Texts are Italian, UTF-8.

#include <functional>
#include <string>
#include <vector>

using GestoreAvvisi = std::function<void(const std::string& testo)>;

// Installs the handler; an empty one restores the default, which keeps the texts.
void ImpostaGestoreAvvisi(GestoreAvvisi gestore);

// Gives a text to the installed handler, or keeps it when there is none.
void Avvisa(const std::string& testo);

// The texts kept so far, in order; the list is emptied.
std::vector<std::string> PrendiAvvisi();
