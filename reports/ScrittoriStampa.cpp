#include "reports/ScrittoriStampa.h"

ScrittoriStampa& Scrittori() {
    static ScrittoriStampa scrittori;
    return scrittori;
}
