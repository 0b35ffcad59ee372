#pragma once
// The texts of the page-header dialog as the job record stores them.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The first n characters of a text (characters, not bytes of its UTF-8 form).
std::string TagliaTesto(std::string_view testo, std::size_t n);
// A memo's text with every line break as "\r\n", as the job record stores it.
std::string TestoMemo(std::string_view testo);
// A presentation title line: every run of blanks and tabs made one blank, cut to 100.
std::string NormalizzaTitolo(std::string_view riga);
// The two title lines of the presentation memo: its first two lines, normalised; a line the
// memo lacks is empty, lines after the second are ignored.
std::array<std::string, 2> TitoliPresentazione(std::string_view memo);
