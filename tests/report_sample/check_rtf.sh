#!/usr/bin/env bash
# The sample report as RTF, converted to PDF by LibreOffice: as many pages as the PDF, the same
# sheets, and the same table rows on the same pages.
set -euo pipefail
sample="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$sample" "$out"
. "$(dirname "$0")/checks.sh"

command -v soffice >/dev/null || fail "LibreOffice (soffice) non installato"
mkdir "$out/lo"
soffice "-env:UserInstallation=file://$out/profilo" --headless --convert-to pdf \
    --outdir "$out/lo" "$out/campione.rtf" >"$out/soffice.log" 2>&1 ||
    fail "conversione non riuscita: $(cat "$out/soffice.log")"
rtf="$out/lo/campione.pdf"
[ -f "$rtf" ] || fail "LibreOffice non ha scritto il PDF: $(cat "$out/soffice.log")"

check_sheets "$rtf"
for p in 1 2; do
    rows=$(table_rows "$rtf" "$p")
    [ -n "$rows" ] || fail "pagina $p senza righe di tabella"
    [ "$rows" = "$(table_rows "$out/campione.pdf" "$p")" ] ||
        fail "pagina $p: righe diverse dal PDF"$'\n'"$rows"
done
in_order "$rtf" 1 "Relazione di calcolo" "Il presente documento" "Nr +Descrizione +Potenza" \
    "^ *01 +Circuito 01" "^ *47 +Circuito 47"
in_order "$rtf" 2 "Nr +Descrizione" "^ *48 +Circuito 48" "^ *60 +Circuito 60"
in_order "$rtf" 3 "Riepilogo in pianta" "Potenza totale +55725 W" "Portata totale +4904 l/h"
echo "RTF del campione in LibreOffice: 3 pagine, righe come nel PDF"
