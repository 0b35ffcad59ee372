#pragma once
// File-name routines on path texts as the settings store them, with '\' and ':' as the
// separators. Positions are 1-based and count characters.

#include <string>
#include <string_view>

// The part after the last separator (the whole path when there is none).
std::string NomeFileDaPercorso(std::string_view path);

// Position of the last '.' of the name when no '\' follows it; false and 0 otherwise.
bool PosizioneEstensione(std::string_view name, int& pos);

// The file name of the path without its extension.
std::string NomeFileSenzaEstensione(std::string_view path);

// The extension without its point; empty when there is none.
std::string EstensioneFile(std::string_view name);

// The part before the last separator: "C:\ABC\X.TVL" gives "C:\ABC", "C:\X.TVL" gives "C:\",
// "C:X.TVL" gives "C:", "\X" gives "\"; empty when there is no separator.
std::string PercorsoDaNomeFile(std::string_view path);

// Appends '\' to a drive ("C:") or to a path longer than 2 characters that does not end
// with '\'.
std::string AggiungiBarra(std::string_view path);

// Deletes the file: 0 on success, otherwise the system's error number.
int CancellaFile(std::string_view name);
