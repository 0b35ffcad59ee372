#pragma once
// A run of one entry of the print menu on the recorder, with the page furniture.

#include "platform/ReportRecorder.h"
#include "reports/DlgStampa.h"

#include <cstdint>

inline platform::ReportDocument StampaVoceMenu(std::uint16_t voce,
                                               const platform::ReportMetrics& metriche) {
    TformDlgStampa dlg(metriche, voce);
    platform::ReportRecorder r(metriche);
    dlg.ImpostaPagina(r, nullptr);
    r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
    r.Start();
    dlg.Corpo(r);
    r.Finish();
    return r.Document();
}
