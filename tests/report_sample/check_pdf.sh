#!/usr/bin/env bash
# The sample report as PDF: three A4 pages, the third landscape, texts in reading order, the
# table's rows on the pages where the composer put them; the PDF printer and the page file read
# back give the same pages and texts.
set -euo pipefail
sample="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$sample" "$out"
. "$(dirname "$0")/checks.sh"

pdf="$out/campione.pdf"
check_sheets "$pdf"

# Reading order on each page, pattern by pattern.
in_order "$pdf" 1 "Relazione di calcolo" "Il presente documento" "valvole di regolazione" \
    "Nota: i valori" "Nr +Descrizione +Potenza +Portata +Perdita" "\(W\) +\(l/h\) +\(kPa\)" \
    "^ *01 +Circuito 01 - radiatore +838 +72.0 +1.75" "Circuito 07" "^ *47 +Circuito 47" \
    "Impianto di prova.*pag\. 1 / 3"
in_order "$pdf" 2 "Nr +Descrizione" "^ *48 +Circuito 48" "^ *60 +Circuito 60 - radiatore +3050 +260.8 +16.50" \
    "pag\. 2 / 3"
in_order "$pdf" 3 "Riepilogo in pianta" "Potenza totale +55725 W" "Portata totale +4904 l/h" \
    "pag\. 3 / 3"
# A text wider than its cell is cut at the cell's margin.
page1=$(pdftotext -layout -f 1 -l 1 "$pdf" -)
[[ "$page1" == *"scaldasalviette elettrico e  "* ]] || fail "riga 07 non tagliata"
[[ "$page1" != *termostato* ]] || fail "riga 07 oltre la cella"
# The rotated label is there.
[[ "$(pdftotext -f 2 -l 2 "$pdf" -)" == *Schema* ]] || fail "testo ruotato mancante"

for other in campione-stampante.pdf campione-da-rpp.pdf; do
    check_sheets "$out/$other"
    cmp -s <(pdftotext -layout "$pdf" -) <(pdftotext -layout "$out/$other" -) ||
        fail "$other: testi diversi da campione.pdf"
done
echo "PDF del campione: 3 pagine, testi e fogli come attesi"
