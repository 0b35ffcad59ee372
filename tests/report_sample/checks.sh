# Shared by the sample report's checks.

fail() {
    echo "FALLITO: $*" >&2
    exit 1
}

# Pages 1 and 2 A4 upright, page 3 A4 landscape, nothing more.
check_sheets() {
    local pdf="$1"
    local pages
    pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
    [ "$pages" = 3 ] || fail "$pdf: $pages pagine invece di 3"
    local info
    info=$(pdfinfo -f 1 -l 3 "$pdf")
    for p in 1 2 3; do
        local line w h
        line=$(awk -v p="$p" '$1 == "Page" && $2 == p && $3 == "size:"' <<<"$info")
        w=$(awk '{printf "%d", $4 + 0.5}' <<<"$line")
        h=$(awk '{printf "%d", $6 + 0.5}' <<<"$line")
        if [ "$p" = 3 ]; then
            [ "$w" = 842 ] && [ "$h" = 595 ] || fail "$pdf: pagina 3 di ${w}x${h} invece di A4 orizzontale"
        else
            [ "$w" = 595 ] && [ "$h" = 842 ] || fail "$pdf: pagina $p di ${w}x${h} invece di A4 verticale"
        fi
    done
}

# in_order PDF PAGE PATTERN...: each extended pattern matches a line of the page's text, below
# the line that the previous pattern matched.
in_order() {
    local pdf="$1" page="$2"
    shift 2
    local text
    text=$(pdftotext -layout -f "$page" -l "$page" "$pdf" -)
    local last=0
    for pattern in "$@"; do
        local at
        at=$(awk -v from="$last" -v re="$pattern" 'NR > from && $0 ~ re {print NR; exit}' <<<"$text")
        [ -n "$at" ] || fail "$pdf pagina $page: '$pattern' mancante o fuori ordine"
        last=$at
    done
}

# The table rows of a page, blanks squeezed: number, description, power, flow, pressure drop.
table_rows() {
    pdftotext -layout -f "$2" -l "$2" "$1" - | grep -E '^ *[0-9]{2} +Circuito' | tr -s ' ' |
        sed 's/^ //'
}
