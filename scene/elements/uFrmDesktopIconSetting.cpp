/*
 * Builds the icon's setting dialog, then fills it from the icon while IsIniting is set, and only
 * afterwards wires the controls. Each control's handler goes through Live, which writes the change
 * into the icon at once and drops any exception the icon throws. m_kept holds a snapshot of the
 * icon's settings, taken at construction and again after each Apply. Closing by any route runs
 * Closed, which puts the snapshot back and posts the icon's notice that its dialog has closed.
 * Apply writes every control into the icon and saves it.
 */
#include "scene/elements/uFrmDesktopIconSetting.h"

#include "kit/time/Dispatcher.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/ComboEdit.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/NumberBox.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/Switch.h"
#include "kit/widgets/TabControl.h"
#include "scene/sources/FmSettingPageShortcut.h"
#include "scene/sources/FmTempImg.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/TextCase.h"
#include "shared/kStrings.h"
#include "shared/uKdComboColorBox.h"

#include <cmath>
#include <optional>

namespace uFrmDesktopIconSetting {

namespace {

using kit::Align;

// 8 of padding above, a 25-high button, and 8 below: 8 + 25 + 8 = 41.
constexpr float kBarHeight = 41;
constexpr kit::SizeF kButtonSize{90, 25};
constexpr float kRowHeight = 30;
constexpr float kSwitchWidth = 56;
constexpr float kStyleButtonWidth = 30;
// The margins shared by the fields placed beside a row's caption.
constexpr kit::Insets kFieldMargins{0, 4, 8, 4};

// The shortcut source's fields and target menu, here editing an icon rather than a source.
class TFmIconShortcut final : public uKdShortcutData::TFmShortcutPageControls {
public:
    // The page is made with no data source; the dialog's own handlers write its fields into the
    // icon.
    TFmIconShortcut(uKdDataSource::TkdDataSource* ds, kit::Dialogs& dialogs)
        : TFmShortcutPageControls(ds, dialogs) {
        setName("fmShortcut");
    }
};

// A translated list of choices ("Bottom,Top,Left,Right,Custom").
std::vector<std::string> Choices(std::string_view key) {
    // Splits the translation at commas, so the items follow the order of the English key.
    std::vector<std::string> items;
    kStrings::splitStr(KLang::getLang(key), ",", items);
    return items;
}

void SetChoices(kit::ComboBox& combo, std::string_view key) {
    // The index read before the items are replaced is put back without notification, so a language
    // refresh neither loses the choice nor writes to the icon.
    const int chosen = combo.itemIndex();
    combo.setItems(Choices(key));
    combo.setItemIndex(chosen, kit::Notify::No);
}

// Returns the box so that the range can be set inside the expression that stores the pointer.
kit::NumberBox& SetRange(kit::NumberBox& box, double min, double max) {
    box.setMin(min);
    box.setMax(max);
    return box;
}

} // namespace

TFrmDesktopIconSetting::TFrmDesktopIconSetting(const uKdDataSource::SettingWindowServices& services,
                                               uKdDesktopIcon::TKdDesktopIcon& icon)
    : m_services(services), m_icon(icon), m_form(std::make_unique<kit::Form>(services.forms, kWindowClass)),
      m_kept(icon.Settings()) {
    // The order matters. The controls must exist before their texts are set. Filling happens under
    // IsIniting, before any handler is connected, so loading values cannot write back into the
    // icon. m_kept is taken in the initializer, before anything can change.
    BuildControls();
    IsIniting = true;
    RefreshLang();
    FillControls();
    IsIniting = false;
    ConnectShortcutTab();
    ConnectAppearanceTab();
    ConnectFontTab();
    // OK, Cancel and the close box all end here, so every close restores m_kept.
    m_form->onCloseQuery = [this](kit::Form&, kit::CloseQueryEvent&) { Closed(); };
}

TFrmDesktopIconSetting::~TFrmDesktopIconSetting() = default;

// ---- building

void TFrmDesktopIconSetting::BuildControls() {
    kit::Form& form = *m_form;
    form.setKind(kit::FormKind::Tool);
    form.setBounds({0, 0, kWidth, kHeight});
    form.setFill(kit::MakeColor(240, 240, 240));
    // The button bar is docked at the bottom before the tab control is added, so the tab control's
    // Client alignment fills what is left.
    auto& bar = form.root().addPlaced<kit::Layout>(
        {.name = "lyButtons", .align = Align::Bottom, .size = {0, kBarHeight}});
    bar.padding().setInsets({8, 8, 8, 8});
    // Each button is right-aligned with 8 of margin on its left, which spaces them along the bar.
    const auto button = [&bar](std::string_view name) -> kit::Button& {
        return bar.addPlaced<kit::Button>(
            {.name = name, .align = Align::Right, .size = kButtonSize, .margins = {8, 0, 0, 0}});
    };
    btCancel = &button("btCancel");
    btCancel->setCancel(true);
    btCancel->onClick = [this](kit::Control&) { btCancelClick(); };
    btOK = &button("btOK");
    btOK->setDefault(true);
    btOK->onClick = [this](kit::Control&) { btOKClick(); };
    btApply = &button("btApply");
    btApply->onClick = [this](kit::Control&) { btApplyClick(); };

    // The 0 bottom margin lets the tabs sit directly on the button bar's padding.
    tc = &form.root().addPlaced<kit::TabControl>(
        {.name = "tc", .align = Align::Client, .margins = {8, 8, 8, 0}});
    BuildShortcutTab();
    BuildAppearanceTab();
    BuildFontTab();
    // The dialog opens on its first tab, the Shortcut tab.
    tc->setTabIndex(0);
}

// The caption label has a fixed width on the left; callers add their field into the returned row.
// The label and its key are recorded so RefreshLang can translate every caption.
kit::Control& TFrmDesktopIconSetting::Row(kit::Control& tab, std::string_view name, std::string_view key) {
    auto& row = tab.addPlaced<kit::Layout>({.name = name, .align = Align::Top, .size = {0, kRowHeight}});
    auto& caption = row.addPlaced<kit::Label>(
        {.align = Align::Left, .size = {uKdDataSource::TFmSettingPageBase::kCaptionWidth, 0}, .margins = {8, 4, 4, 4}});
    // The key is copied into a string because the string_view's target need not outlive the call.
    m_captions.emplace_back(&caption, std::string(key));
    return row;
}

void TFrmDesktopIconSetting::BuildShortcutTab() {
    tiShortcut = &tc->addTab("Shortcut");
    tiShortcut->setName("tiShortcut");
    // nullptr for the data source: this page edits an icon, not a source.
    auto page = uKdDataSource::TFmSettingPageBase::Create<TFmIconShortcut>(nullptr, m_services.dialogs);
    fmShortcut = &tiShortcut->add(std::move(page));
    fmShortcut->setAlign(Align::Client);
}

void TFrmDesktopIconSetting::BuildAppearanceTab() {
    tiAppearance = &tc->addTab("Appearance");
    tiAppearance->setName("tiAppearance");
    kit::TabItem& tab = *tiAppearance;
    // Each switch sits in a row named after it plus "Row", for example "swShowIconRow".
    const auto toggle = [this, &tab](std::string_view name, std::string_view key) -> kit::Switch& {
        return Row(tab, std::string(name) + "Row", key)
            .addPlaced<kit::Switch>(
                {.name = name, .align = Align::Left, .size = {kSwitchWidth, 0}, .margins = {0, 6, 0, 6}});
    };
    swShowIcon = &toggle("swShowIcon", "Show Icon");
    swTitle = &toggle("swTitle", "Show Title");
    swAutoHideTitle = &toggle("swAutoHideTitle", "Auto Hide Title");
    combTitlePos = &Row(tab, "lyTitlePos", "Title Position")
                        .addPlaced<kit::ComboBox>(
                            {.name = "combTitlePos", .align = Align::Client, .margins = kFieldMargins});
    // The row is kept as a whole so that ShowTitleAlignRow can hide both alignment boxes at once.
    lyTitleAlign = &Row(tab, "lyTitleAlign", "Title Align");
    combHAlign = &lyTitleAlign->addPlaced<kit::ComboBox>(
        {.name = "combHAlign", .align = Align::Left, .size = {110, 0}, .margins = {0, 4, 8, 4}});
    combVAlign = &lyTitleAlign->addPlaced<kit::ComboBox>(
        {.name = "combVAlign", .align = Align::Client, .margins = kFieldMargins});
    const auto number = [this, &tab](std::string_view name, std::string_view key) -> kit::NumberBox& {
        return Row(tab, std::string(name) + "Row", key)
            .addPlaced<kit::NumberBox>(
                {.name = name, .align = Align::Left, .size = {100, 0}, .margins = kFieldMargins});
    };
    // Width and height run from 1 to 9999; the offsets below may also go negative.
    spbTextWidth = &SetRange(number("spbTextWidth", "Title Width"), 1, 9999);
    spbTextHeight = &SetRange(number("spbTextHeight", "Title Height"), 1, 9999);
    spbTextOffsetX = &SetRange(number("spbTextOffsetX", "Offset X"), -9999, 9999);
    spbTextOffsetY = &SetRange(number("spbTextOffsetY", "Offset Y"), -9999, 9999);
}

void TFrmDesktopIconSetting::BuildFontTab() {
    tiFont = &tc->addTab("Font");
    tiFont->setName("tiFont");
    kit::TabItem& tab = *tiFont;
    combedtFamily = &Row(tab, "lyFamily", "Font")
                         .addPlaced<kit::ComboEdit>(
                             {.name = "combedtFamily", .align = Align::Client, .margins = kFieldMargins});
    combTbSize =
        &Row(tab, "lySize", "Size")
             .addPlaced<kit::NumberBox>(
                 {.name = "combTbSize", .align = Align::Left, .size = {100, 0}, .margins = kFieldMargins});
    // Sizes run from 1 to 600 with one decimal place, for example 10.5.
    SetRange(*combTbSize, 1, 600);
    combTbSize->setValueType(kit::NumberKind::Float);
    combTbSize->setDecimalDigits(1);
    kit::Control& colorRow = Row(tab, "lyColor", "Color");
    btColor = &colorRow.addPlaced<uKdComboColorBox::TKdComboColorBox>(
        {.name = "btColor", .align = Align::Left, .size = {60, 0}, .margins = {0, 4, 8, 4}});
    edtColor = &colorRow.addPlaced<kit::Edit>(
        {.name = "edtColor", .align = Align::Client, .margins = kFieldMargins});
    kit::Control& styleRow = Row(tab, "lyStyle", "Style");
    // Each style button shows its letter in the style it stands for, for example "B" in bold.
    // setStaysPressed makes it a toggle whose isDown state is read by ConnectFontTab.
    const auto style = [&styleRow](std::string_view name, std::string_view letter,
                                   kit::FontStyle look) -> kit::SpeedButton& {
        auto& button = styleRow.addPlaced<kit::SpeedButton>({.name = name,
                                                             .align = Align::Left,
                                                             .size = {kStyleButtonWidth, 0},
                                                             .margins = {0, 3, 4, 3},
                                                             .text = letter});
        button.setStaysPressed(true);
        kit::TextSettings settings = button.textSettings();
        settings.font.style = {look};
        button.setTextSettings(settings);
        return button;
    };
    btBold = &style("btBold", "B", kit::FontStyle::Bold);
    btitalic = &style("btitalic", "I", kit::FontStyle::Italic);
    btunderline = &style("btunderline", "U", kit::FontStyle::Underline);
    btstrikeout = &style("btstrikeout", "S", kit::FontStyle::StrikeOut);
}

// Every visible text is taken from KLang by key. The constructor calls this once, while IsIniting
// is set.
void TFrmDesktopIconSetting::RefreshLang() {
    m_form->setCaption(KLang::getLang("DesktopIcon Settings"));
    tiShortcut->setText(KLang::getLang("Shortcut"));
    tiAppearance->setText(KLang::getLang("Appearance"));
    tiFont->setText(KLang::getLang("Font"));
    for (const auto& [caption, key] : m_captions)
        caption->setText(KLang::getLang(key));
    fmShortcut->RefreshLang();
    // The key is the English list itself. The item order must match the icon's index values,
    // because FillControls and the handlers pass indices straight through.
    SetChoices(*combTitlePos, "Bottom,Top,Left,Right,Custom");
    SetChoices(*combHAlign, "Center,Left,Right");
    SetChoices(*combVAlign, "Center,Top,Bottom");
    btApply->setText(KLang::getLang("Apply"));
    btOK->setText(KLang::getLang("OK"));
    btCancel->setText(KLang::getLang("Cancel"));
}

// ---- filling and live changes

void TFrmDesktopIconSetting::FillControls() {
    // A const reference, so filling only reads the icon.
    const uKdDesktopIcon::TKdDesktopIcon& icon = m_icon;
    fmShortcut->edtTitle->setText(icon.Title(), kit::Notify::No);
    fmShortcut->edtPath->setText(icon.Path(), kit::Notify::No);
    fmShortcut->edtParam->setText(icon.Param(), kit::Notify::No);
    fmShortcut->combShowCmd->setItemIndex(icon.Showcmd(), kit::Notify::No);
    fmShortcut->fmIcon->SetSrc(icon.Icon());
    swShowIcon->setChecked(icon.IsShowIcon(), kit::Notify::No);
    swTitle->setChecked(icon.IsShowTitle(), kit::Notify::No);
    swAutoHideTitle->setChecked(icon.AutoHideTitle(), kit::Notify::No);
    combTitlePos->setItemIndex(icon.TitlePosition(), kit::Notify::No);
    combHAlign->setItemIndex(icon.TitleHorzAlign(), kit::Notify::No);
    combVAlign->setItemIndex(icon.TitleVertAlign(), kit::Notify::No);
    spbTextWidth->setValue(icon.TitleWidth(), kit::Notify::No);
    spbTextHeight->setValue(icon.TitleHeight(), kit::Notify::No);
    spbTextOffsetX->setValue(icon.TitleOffsetX(), kit::Notify::No);
    spbTextOffsetY->setValue(icon.TitleOffsetY(), kit::Notify::No);
    // The family list is set before the text, so the icon's family is shown against the full list.
    combedtFamily->setItems(m_services.placement.FontFamilies());
    combedtFamily->setText(icon.titleFontFamily(), kit::Notify::No);
    combTbSize->setValue(icon.titleFontSize(), kit::Notify::No);
    ShowColor(icon.TitleColor());
    // Lower-case substring search: a style string such as "Bold, Italic" presses btBold and
    // btitalic and leaves the other two up.
    const std::string styles = TextCase::AsciiLower(icon.titleFontStyle());
    btBold->setDown(styles.find("bold") != std::string::npos, kit::Notify::No);
    btitalic->setDown(styles.find("italic") != std::string::npos, kit::Notify::No);
    btunderline->setDown(styles.find("underline") != std::string::npos, kit::Notify::No);
    btstrikeout->setDown(styles.find("strikeout") != std::string::npos, kit::Notify::No);
    // Run directly because no handler fires while filling, so the row matches the loaded position
    // and the Show Icon switch.
    ShowTitleAlignRow();
}

// Returns early while IsIniting is set, which covers both filling and ShowColor's echoes. Any
// exception from the icon's setter is swallowed.
template <class Change> void TFrmDesktopIconSetting::Live(Change&& change) {
    if (IsIniting)
        return;
    try {
        change(m_icon);
    } catch (...) {
        // A value the icon cannot take leaves it as it was.
    }
}

void TFrmDesktopIconSetting::ConnectShortcutTab() {
    using Icon = uKdDesktopIcon::TKdDesktopIcon;
    uKdShortcutData::TFmShortcutPageControls& page = *fmShortcut;
    // The lambdas capture the page by reference; it lives in the form's tree as long as the
    // dialog.
    page.edtTitle->onChangeTracking = [this, &page](kit::Control&) {
        Live([&page](Icon& i) { i.SetTitle(page.edtTitle->text()); });
    };
    page.edtPath->onChange = [this, &page](kit::Control&) {
        Live([&page](Icon& i) { i.SetPath(page.edtPath->text()); });
    };
    page.edtParam->onChangeTracking = [this, &page](kit::Control&) {
        Live([&page](Icon& i) { i.SetParam(page.edtParam->text()); });
    };
    page.combShowCmd->onChange = [this, &page](kit::Control&) {
        Live([&page](Icon& i) {
            // An index below 0 (nothing chosen) is not passed to the icon.
            if (page.combShowCmd->itemIndex() >= 0)
                i.SetShowcmd(page.combShowCmd->itemIndex());
        });
    };
    page.fmIcon->OnSrcChanged = [this](uKdDataSource::TFmTempImg& picker) {
        Live([&picker](Icon& i) { i.SetIcon(picker.FullSrc()); });
    };
}

void TFrmDesktopIconSetting::ConnectAppearanceTab() {
    using Icon = uKdDesktopIcon::TKdDesktopIcon;
    // The row's visibility is updated even when Live returns early, so it always follows the
    // switch.
    swShowIcon->onSwitch = [this](kit::Switch& sw) {
        Live([&sw](Icon& i) { i.SetIsShowIcon(sw.isChecked()); });
        ShowTitleAlignRow();
    };
    swTitle->onSwitch = [this](kit::Switch& sw) {
        Live([&sw](Icon& i) { i.SetIsShowTitle(sw.isChecked()); });
    };
    swAutoHideTitle->onSwitch = [this](kit::Switch& sw) {
        Live([&sw](Icon& i) { i.SetAutoHideTitle(sw.isChecked()); });
    };
    // The position also decides whether the alignment row shows, so it is refreshed after the
    // change.
    combTitlePos->onChange = [this](kit::Control&) {
        Live([this](Icon& i) { i.SetTitlePosition(combTitlePos->itemIndex()); });
        ShowTitleAlignRow();
    };
    combHAlign->onChange = [this](kit::Control&) {
        Live([this](Icon& i) { i.SetTitleHorzAlign(combHAlign->itemIndex()); });
    };
    combVAlign->onChange = [this](kit::Control&) {
        Live([this](Icon& i) { i.SetTitleVertAlign(combVAlign->itemIndex()); });
    };
    // Binds one number box to one float setter through a member-function pointer. For example,
    // size(spbTextWidth, &Icon::SetTitleWidth) makes the width box pass its value, cast to float,
    // to SetTitleWidth.
    const auto size = [this](kit::NumberBox* box, void (Icon::*set)(float)) {
        box->onChange = [this, box, set](kit::Control&) {
            Live([box, set](Icon& i) { (i.*set)(static_cast<float>(box->value())); });
        };
    };
    size(spbTextWidth, &Icon::SetTitleWidth);
    size(spbTextHeight, &Icon::SetTitleHeight);
    size(spbTextOffsetX, &Icon::SetTitleOffsetX);
    size(spbTextOffsetY, &Icon::SetTitleOffsetY);
}

void TFrmDesktopIconSetting::ConnectFontTab() {
    using Icon = uKdDesktopIcon::TKdDesktopIcon;
    combedtFamily->onChange = [this](kit::Control&) {
        Live([this](Icon& i) { i.SettitleFontFamily(combedtFamily->text()); });
    };
    combTbSize->onChange = [this](kit::Control&) {
        Live([this](Icon& i) { i.SettitleFontSize(static_cast<float>(combTbSize->value())); });
    };
    edtColor->onChange = [this](kit::Control&) {
        // Text that does not parse is ignored: the icon and the colour box are left as they were,
        // so the user can keep typing.
        if (const std::optional<kit::AlphaColor> color = uKdDesktopIcon::ColorFromText(edtColor->text())) {
            Live([color](Icon& i) { i.SetTitleColor(*color); });
            // ShowColor copies the colour into the colour box, with IsIniting set so that any
            // change it triggers does not reach the icon.
            ShowColor(*color);
        }
    };
    btColor->onChange = [this](kit::Control&) {
        Live([this](Icon& i) { i.SetTitleColor(btColor->color()); });
        ShowColor(btColor->color());
    };
    // All four buttons share one handler. It rebuilds the whole style set from every button's
    // isDown state, so toggling one never loses the others.
    for (kit::SpeedButton* button : {btBold, btitalic, btunderline, btstrikeout}) {
        button->onChange = [this](kit::SpeedButton&) {
            kit::FontStyles styles;
            const std::pair<kit::SpeedButton*, kit::FontStyle> looks[] = {
                {btBold, kit::FontStyle::Bold},
                {btitalic, kit::FontStyle::Italic},
                {btunderline, kit::FontStyle::Underline},
                {btstrikeout, kit::FontStyle::StrikeOut}};
            for (const auto& [look, style] : looks)
                if (look->isDown())
                    styles.insert(style);
            Live([styles](Icon& i) { i.SetTitleStyles(styles); });
        };
    }
}

// The alignments apply to the custom position and to a title without picture.
void TFrmDesktopIconSetting::ShowTitleAlignRow() {
    // The combo index is compared with TTitlePosition::Custom, so the items in
    // "Bottom,Top,Left,Right,Custom" must keep the enum's order.
    lyTitleAlign->setVisible(combTitlePos->itemIndex() ==
                                 static_cast<int>(uKdDesktopIcon::TTitlePosition::Custom) ||
                             !swShowIcon->isChecked());
}

// The colour box and the colour text show the same colour; neither tells of it again.
void TFrmDesktopIconSetting::ShowColor(kit::AlphaColor color) {
    // std::exchange returns the previous flag. Putting that value back lets ShowColor run during
    // filling without clearing IsIniting too early.
    const bool filling = std::exchange(IsIniting, true);
    btColor->setColor(color);
    edtColor->setText(kStrings::AlphaColorToRGBAStr(color), kit::Notify::No);
    IsIniting = filling;
}

// ---- the buttons

void TFrmDesktopIconSetting::Show() {
    // PrepareNew runs only on the first Show; later Shows leave the window where it was.
    if (!m_placed) {
        m_placed = true;
        m_services.placement.PrepareNew(*m_form);
    }
    m_form->show();
    m_services.placement.BringToFront(*m_form);
}

// Every value is written again, not only the changed ones, and the path is passed through
// KPath::kshortPath first. If a setter throws, the setters before it have already applied and
// SaveConfig is skipped.
void TFrmDesktopIconSetting::btApplyClick() {
    try {
        uKdDesktopIcon::TKdDesktopIcon& icon = m_icon;
        uKdShortcutData::TFmShortcutPageControls& page = *fmShortcut;
        icon.SetTitle(page.edtTitle->text());
        icon.SetPath(KPath::kshortPath(page.edtPath->text()));
        icon.SetParam(page.edtParam->text());
        if (page.combShowCmd->itemIndex() >= 0)
            icon.SetShowcmd(page.combShowCmd->itemIndex());
        icon.SetIcon(page.fmIcon->FullSrc());
        icon.SetIsShowIcon(swShowIcon->isChecked());
        icon.SetIsShowTitle(swTitle->isChecked());
        icon.SetAutoHideTitle(swAutoHideTitle->isChecked());
        icon.SetTitlePosition(combTitlePos->itemIndex());
        icon.SetTitleHorzAlign(combHAlign->itemIndex());
        icon.SetTitleVertAlign(combVAlign->itemIndex());
        icon.SetTitleWidth(static_cast<float>(spbTextWidth->value()));
        icon.SetTitleHeight(static_cast<float>(spbTextHeight->value()));
        icon.SetTitleOffsetX(static_cast<float>(spbTextOffsetX->value()));
        icon.SetTitleOffsetY(static_cast<float>(spbTextOffsetY->value()));
        icon.SettitleFontFamily(combedtFamily->text());
        icon.SettitleFontSize(static_cast<float>(combTbSize->value()));
        icon.SetTitleColor(btColor->color());
        icon.SaveConfig();
    } catch (...) {
        // What could not be applied stays as it was shown.
    }
    // Runs even after a failure, so the snapshot is always whatever the icon now holds, and a
    // later Cancel restores that state.
    m_kept = m_icon.Settings();
}

void TFrmDesktopIconSetting::btOKClick() {
    // Apply runs first and refreshes m_kept, so the restore in Closed changes nothing.
    btApplyClick();
    m_form->close();
}

void TFrmDesktopIconSetting::btCancelClick() {
    m_form->close();
}

// What was not applied goes back; the icon frees the dialog once the closing has run its course.
void TFrmDesktopIconSetting::Closed() {
    try {
        // A setting the icon cannot take back stays as it is.
        m_icon.SetSettings(m_kept);
    } catch (...) {
        // The icon keeps what it could not take back.
    }
    // The icon is captured as a raw pointer rather than this, because the dialog may already be
    // freed when the posted task runs.
    uKdDesktopIcon::TKdDesktopIcon* icon = &m_icon;
    m_form->services().dispatcher.post(m_form->token(), [icon] { icon->SettingDialogClosed(); });
}

} // namespace uFrmDesktopIconSetting
