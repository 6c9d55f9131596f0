/*
 * Builds the setting window around one data source's page, with a tab that holds the page and a
 * bar of OK, Cancel and Apply buttons. InitFramePage must be called with the page before Show so
 * the window can take the page's height. Apply has the page save into the source, then asks the
 * source to save, refresh and update. Closing the window tells the source through a posted task,
 * not from within the close handling.
 */
#include "scene/sources/FrmMeasureShowSetting.h"

#include "scene/sources/FmSettingPageBase.h"
#include "scene/sources/uKdDataSource.h"

#include "shared/KConfigIni.h"
#include "shared/KLang.h"

#include "kit/time/Dispatcher.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/TabControl.h"

namespace uKdDataSource {

namespace {

using kit::Align;

constexpr float kBarHeight = 41;
constexpr kit::SizeF kButtonSize{90, 25};

} // namespace

TFrmMeasureShowSetting::TFrmMeasureShowSetting(const SettingWindowServices& services, TkdDataSource& ds)
    : m_services(services), ds(ds), m_form(std::make_unique<kit::Form>(services.forms, kWindowClass)) {
    BuildControls();
    btCancel->setText(KLang::lang("Cancel"));
    btOK->setText(KLang::lang("OK"));
    btApply->setText(KLang::lang("Apply"));
    btOpenProjectFolder->setHint(KLang::lang("Open Folder Location"));
    // The close query always goes on to close. It only schedules the source's notice.
    m_form->onCloseQuery = [this](kit::Form&, kit::CloseQueryEvent&) { Closed(); };
}

TFrmMeasureShowSetting::~TFrmMeasureShowSetting() = default;

void TFrmMeasureShowSetting::BuildControls() {
    kit::Form& form = *m_form;
    form.setKind(kit::FormKind::Tool);
    form.setBounds({0, 0, kClientWidth, kClientHeight});
    form.setFill(kit::MakeColor(240, 240, 240));
    auto& bar = form.root().addPlaced<kit::Layout>({.name = "lyButtons", .align = Align::Bottom, .size = {0, kBarHeight}});
    bar.padding().setInsets({8, 8, 8, 8});
    const auto button = [&bar](std::string_view name, std::string_view text) -> kit::Button& {
        return bar.addPlaced<kit::Button>(
            {.name = name, .align = Align::Right, .size = kButtonSize, .margins = {8, 0, 0, 0}, .text = text});
    };
    btCancel = &button("btCancel", "Cancel");
    // Cancel is bound to Escape and OK to Enter, as the form's cancel and default buttons.
    btCancel->setCancel(true);
    btCancel->onClick = [this](kit::Control&) { btCancelClick(); };
    btOK = &button("btOK", "OK");
    btOK->setDefault(true);
    btOK->onClick = [this](kit::Control&) { btOKClick(); };
    btApply = &button("btApply", "Apply");
    btApply->onClick = [this](kit::Control&) { btApplyClick(); };
    // Kept from the window's design; it has no action.
    btOpenProjectFolder = &bar.addPlaced<kit::Button>(
        {.name = "btOpenProjectFolder", .align = Align::Left, .size = {kButtonSize.height, kButtonSize.height}});
    btOpenProjectFolder->setHint("Open Project Folder");
    btOpenProjectFolder->setVisible(false);

    tc = &form.root().addPlaced<kit::TabControl>({.name = "tc", .align = Align::Client, .margins = {8, 8, 8, 0}});
    tiSet = &tc->addTab("Measure");
    tiSet->setName("tiSet");
}

void TFrmMeasureShowSetting::InitFramePage(std::unique_ptr<TFmSettingPageBase> page) {
    if (!page)
        return;
    const float pageHeight = page->height();
    // The tab takes ownership, and fm is a borrowed pointer from then on.
    fm = &tiSet->add(std::move(page));
    fm->setAlign(Align::Top);
    kit::Rect bounds = m_form->bounds();
    // The height is set in pixels: (page height + 100) times the form's scale. For example, a
    // 380-dip page at scale 1.5 gives 720 pixels. A null page leaves the 412 design height.
    bounds.bottom = bounds.top + static_cast<int>((pageHeight + kHeightOverPage) * m_form->scale());
    m_form->setBounds(bounds);
}

void TFrmMeasureShowSetting::Show() {
    // The placement service positions the window only on the first show. Later shows keep wherever
    // the user moved it.
    if (!m_placed) {
        m_placed = true;
        m_services.placement.PrepareNew(*m_form);
    }
    m_form->show();
    FormShow();
}

void TFrmMeasureShowSetting::FormShow() {
    try {
        m_form->setCaption(KLang::lang("Settings"));
        // The tab title is the source's page title, translated.
        tiSet->setText(KLang::lang(ds.SettingPageTitle()));
    } catch (...) {
    }
    m_services.placement.BringToFront(*m_form);
}

// Each step has its own try, so a throw in the page's save does not stop the source from saving or
// refreshing.
void TFrmMeasureShowSetting::btApplyClick() {
    try {
        if (fm)
            fm->SaveData();
    } catch (...) {
    }
    try {
        ds.SaveConfig();
        KConfigIni::Saveconfig();
        ds.Refresh();
    } catch (...) {
    }
    try {
        ds.UpdateLabels();
    } catch (...) {
    }
    try {
        ds.UpdateFinished();
    } catch (...) {
    }
}

void TFrmMeasureShowSetting::btOKClick() {
    // OK applies before closing.
    btApplyClick();
    m_form->close();
}

void TFrmMeasureShowSetting::btCancelClick() {
    m_form->close();
}

// The source frees the window once the closing has run its course.
void TFrmMeasureShowSetting::Closed() {
    TkdDataSource* source = &ds;
    // The task runs after the close handling returns, so the source can free this window without
    // destroying the form during its own callback.
    m_form->services().dispatcher.post(m_form->token(), [source] { source->SettingWindowClosed(); });
}

} // namespace uKdDataSource
