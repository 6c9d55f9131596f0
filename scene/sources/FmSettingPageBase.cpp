/*
 * Fills a setting page from its source and writes saved changes back. Fill sets IsIniting,
 * translates, then loads the data, and clears the flag even when a step throws. SaveData saves,
 * refreshes and republishes the source in separate tries, so one failing step does not stop the
 * later ones.
 */
#include "scene/sources/FmSettingPageBase.h"

#include "scene/sources/uKdDataSource.h"

#include "shared/KConfigIni.h"

namespace uKdDataSource {

TFmSettingPageBase::TFmSettingPageBase(TkdDataSource* ds) : ds(ds) {
    setName("FmSettingPageBase");
    setSize({kDesignWidth, kDesignHeight});
}

void TFmSettingPageBase::Fill() {
    IsIniting = true;
    try {
        RefreshLang();
        UpdateData();
    } catch (...) {
    }
    IsIniting = false;
}

void TFmSettingPageBase::SaveData() {
    if (!ds)
        return;
    try {
        ds->SaveConfig();
        KConfigIni::Saveconfig();
        ds->Refresh();
    } catch (...) {
    }
    try {
        ds->UpdateLabels();
    } catch (...) {
    }
    try {
        ds->UpdateFinished();
    } catch (...) {
    }
}

} // namespace uKdDataSource
