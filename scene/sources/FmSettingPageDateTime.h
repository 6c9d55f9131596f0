// The date and time source's setting page: the 12-hour clock, daylight saving and the hour's
// leading zeros.
#pragma once

#include "scene/sources/FmSettingPageBase.h"

namespace kit {
class ComboBox;
class Label;
class Switch;
} // namespace kit

namespace uKdDateTimeData {

class TkdDateTimeData;

// Main thread only. Made with TFmSettingPageBase::Create, which fills it from the source.
class TFmSettingPageDateTime : public uKdDataSource::TFmSettingPageBase {
public:
    // ds: the date and time source; any other source leaves the page without one (dtds nullptr).
    explicit TFmSettingPageDateTime(uKdDataSource::TkdDataSource* ds);

    // The switches and the combo box from the source; an unknown style shows "Auto".
    void UpdateData() override;
    // Into the source, then the base's save and refresh.
    void SaveData() override;
    void RefreshLang() override;

    // The controls: owned by the page's tree.
    kit::Label* lb12 = nullptr;
    kit::Switch* sw12 = nullptr;
    kit::Label* lbDST = nullptr;
    kit::Switch* swDST = nullptr;
    kit::Label* lbp = nullptr;
    kit::ComboBox* cbbPrefixZeroStyle = nullptr;

private:
    TkdDateTimeData* const dtds; // not owned
};

} // namespace uKdDateTimeData
