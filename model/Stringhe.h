#pragma once
// Routines on short texts and the number formatter.
//
// Texts are UTF-8; every position, count and length is in characters (code points), 1-based
// where a position is asked for. All routines are total: empty texts, positions of 0 or past
// the end and negative counts give a defined result and never fail.

#include <string>
#include <string_view>
#include <vector>

// The first n characters (all of them when n exceeds the length; empty when n <= 0).
std::string StrSinistra(std::string_view text, int n);

// n characters from position start; a start below 1 counts as 1, a start past the end gives
// an empty text.
std::string StrCopia(std::string_view text, int start, int n);

// The first n characters; empty when n <= 0 or the text is empty.
std::string StrSinistraN(std::string_view text, int n);

// The characters from position n to the end; empty when n < 1 or n exceeds the length.
std::string StrDaPosizione(std::string_view text, int n);

// Remove leading / trailing characters with codes 0..32.
std::string TrimCtrlSinistra(std::string_view text);
std::string TrimCtrlDestra(std::string_view text);

// Removes trailing, then leading blanks (code 32 only).
std::string TrimSpazi(std::string_view text);

// Replaces each character found in from by the character at the same position of to; the
// text comes back unchanged when from and to differ in length.
std::string StrTraduci(std::string_view text, std::string_view from, std::string_view to);

// Removes every character that occurs in set.
std::string StrTogliCaratteri(std::string_view text, std::string_view set);

bool CarInInsieme(std::string_view set, char32_t c);

// Position of the first c in pos; false and 0 when absent.
bool PosCarattere(std::string_view text, char32_t c, int& pos);

// Inserts c before the position; a position below 1 inserts at the front, one past the end
// appends.
std::string InserisciCarattere(std::string_view text, char32_t c, int position);

// Deletes the character at the position; a position outside the text changes nothing.
std::string CancellaCarattere(std::string_view text, int position);

// Letter test by the Windows-1252 table.
bool IsLettera(char32_t c);

// Case mapping of the plain Latin letters only: accented letters keep their case.
char32_t MaiuscoloCarattere(char32_t c);
char32_t MinuscoloCarattere(char32_t c);

// Flag bits of StrPulisci, applied in this order.
enum : int {
    kPulisciTuttiSpazi = 1,     // remove every blank and tab
    kPulisciSpaziIniziali = 2,  // remove leading blanks and tabs
    kPulisciSpaziFinali = 4,    // remove trailing blanks and tabs
    kPulisciSpaziMultipli = 8,  // each run of blanks and tabs becomes one blank
    kPulisciRispettaApici = 16, // bits 1, 8, 32, 64, 128 leave quoted text alone
    kPulisciMaiuscolo = 32,     // upper case (plain letters)
    kPulisciMinuscolo = 64,     // lower case (plain letters)
    kPulisciControllo = 128,    // remove codes 0, 10, 11, 12 and 13
};

std::string StrPulisci(std::string_view text, int flags);

// Formats x by the picture mask: '#' digit, '@' digit with zero fill, '*' digit with '*'
// fill, '+'/'-' sign positions, the euro sign a currency position, '.', ',' and ' ' as
// decimal or thousands separators inside the field. Text around the field is kept. A value
// that does not fit fills the field with '*'.
std::string FormattaNumero(std::string_view mask, double x);

// x with n decimals (n is taken in 1..30) and no trailing zeros; a fraction no larger than
// the whole part / 10^n is dropped, one within 10^-n of the next whole number rounds to it.
std::string RealeInStringa(int n, double x);
std::string RealeInStringa3(double x);

// Splits a delimited line into list (cleared first) and returns the number of fields. quote
// is the quote character, 0 for none; keepEmpty keeps empty fields.
int SeparaCampi(std::string_view line, std::string_view delimiters, char32_t quote,
                std::vector<std::string>& list, bool keepEmpty);
