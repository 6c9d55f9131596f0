// The setting window of a data source: its page in one tab, Apply, OK and Cancel below.
#pragma once

#include "scene/sources/SettingWindows.h"

#include "kit/ui/Form.h"

#include <memory>
#include <string_view>

namespace kit {
class Button;
class TabControl;
class TabItem;
} // namespace kit

namespace uKdDataSource {

class TFmSettingPageBase;
class TkdDataSource;

// Main thread only. Owned by its source, which frees it once it has closed (and with itself).
class TFrmMeasureShowSetting {
public:
    static constexpr std::string_view kWindowClass = "FMTFrmMeasureShowSetting";
    static constexpr int kClientWidth = 400;
    static constexpr int kClientHeight = 412;
    // The window's height above its page's: the tab's header and the button bar.
    static constexpr float kHeightOverPage = 100;

    // The services and the source outlive the window.
    TFrmMeasureShowSetting(const SettingWindowServices& services, TkdDataSource& ds);
    ~TFrmMeasureShowSetting();
    TFrmMeasureShowSetting(const TFrmMeasureShowSetting&) = delete;
    TFrmMeasureShowSetting& operator=(const TFrmMeasureShowSetting&) = delete;

    kit::Form& form() { return *m_form; }
    TkdDataSource& DataSource() const { return ds; }
    // The page shown (the window owns it), or nullptr before InitFramePage.
    TFmSettingPageBase* Page() const { return fm; }
    // The platform window; 0 before it exists.
    kit::NativeHandle hd() const { return m_form->window().handle(); }

    // Places the page at the top of the tab and fits the window's height to it.
    void InitFramePage(std::unique_ptr<TFmSettingPageBase> page);
    // Shows the window (centred the first time) with its texts, topmost and in front.
    void Show();

    // "Apply": the page saves its data, then the source saves, refreshes and publishes again.
    void btApplyClick();
    void btOKClick();
    void btCancelClick();

private:
    void BuildControls();
    void FormShow();
    void Closed();

    const SettingWindowServices& m_services;
    TkdDataSource& ds;
    std::unique_ptr<kit::Form> m_form;
    TFmSettingPageBase* fm = nullptr; // owned by the tab
    bool m_placed = false;
    // The controls: owned by the form's tree.
    kit::TabControl* tc = nullptr;
    kit::TabItem* tiSet = nullptr;
    kit::Button* btApply = nullptr;
    kit::Button* btOK = nullptr;
    kit::Button* btCancel = nullptr;
    kit::Button* btOpenProjectFolder = nullptr;
};

} // namespace uKdDataSource
