/*
 * Builds and drives the weather source's setting page, a stack of rows for units, refresh
 * interval, service language, auto location and a city search. UpdateData copies the source's
 * values into the controls and the pending city fields. Search sends a request and fills the
 * result list, and picking a result changes only the pending city. SaveData writes the controls
 * and, when auto location is off, the pending city back to the source. The page keeps no reference
 * to itself in replies: a search counter makes older replies do nothing.
 */
#include "scene/sources/FmSettingPageWeather.h"

#include "kit/ui/Events.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/NumberBox.h"
#include "kit/widgets/Switch.h"
#include "scene/sources/uKdWeatherData.h"
#include "shared/KLang.h"
#include "shared/kStrings.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace uKdWeatherData {

namespace {

using kit::Align;

constexpr float kRowHeight = 30;
constexpr float kPageHeight = 380;

constexpr const char* kIntervalNames[] = {"Every 10 minutes", "Every 20 minutes", "Every 30 minutes",
                                          "Every 1 hour",     "Every 3 hours",    "Every 6 hours",
                                          "Every 12 hours",   "Every day"};

// Splits on CR and LF, dropping empty pieces, so CRLF pairs and blank lines add no items. For
// example, "en\r\n\r\nfr" gives "en" and "fr", and empty text gives no lines.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test is <= rather than < so that a last line with no line break after it is still read.
    // The loop stops once start passes the end.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

TFmSettingPageWeather::TFmSettingPageWeather(uKdDataSource::TkdDataSource* ds,
                                             kit::AnimationDriver& animations)
    : TFmSettingPageBase(ds), wds(dynamic_cast<TkdWeatherData*>(ds)) {
    setName("FmSettingPageWeather");
    setHeight(kPageHeight);
    BuildControls(animations);
}

void TFmSettingPageWeather::BuildControls(kit::AnimationDriver& animations) {
    // Each row is a fixed-height strip stacked from the top. The caption lambda gives every row a
    // label of the base page's caption width, so the fields line up.
    const auto row = [this](std::string_view name) {
        return &addPlaced<kit::Layout>({.name = name, .align = Align::Top, .size = {0, kRowHeight}});
    };
    const auto caption = [](kit::Layout* line, std::string_view name, std::string_view text) {
        return &line->addPlaced<kit::Label>({.name = name,
                                             .align = Align::Left,
                                             .size = {TFmSettingPageBase::kCaptionWidth, 0},
                                             .margins = {8, 0, 4, 0},
                                             .text = text});
    };

    kit::Layout* lyMetric = row("lyMetric");
    lbMetric = caption(lyMetric, "lbMetric", "Metric Unit");
    swMetric = &lyMetric->addPlaced<kit::Switch>(
        {.name = "swMetric", .align = Align::Left, .size = {48, 0}, .margins = {0, 5, 0, 5}});

    kit::Layout* lyInterval = row("lyInterval");
    lbInterval = caption(lyInterval, "lbInterval", "Update Interval");
    nbInterval = &lyInterval->addPlaced<kit::NumberBox>(
        {.name = "nbInterval", .align = Align::Left, .size = {110, 0}, .margins = {0, 4, 4, 4}});
    // The values are milliseconds. The small step is one minute (60000) and the large step ten
    // minutes (600000).
    nbInterval->setValueType(kit::NumberKind::Integer);
    nbInterval->setMax(static_cast<double>(kMaxInterval));
    nbInterval->setMin(static_cast<double>(kMinInterval));
    nbInterval->setIncrement(kit::Increment::Small, 60000);
    nbInterval->setIncrement(kit::Increment::Large, 600000);
    // A value typed below the ten-minute minimum snaps back to kMinInterval without raising
    // another change. While IsIniting is set, the value is left alone.
    nbInterval->onChange = [this](kit::Control&) {
        if (!IsIniting && nbInterval->intValue() < kMinInterval)
            nbInterval->setIntValue(kMinInterval, kit::Notify::No);
    };
    combIntev = &lyInterval->addPlaced<kit::ComboBox>(
        {.name = "combIntev", .align = Align::Client, .margins = {0, 4, 8, 4}});
    // A preset pick copies its milliseconds into the number box, so index 3 gives 3600000. The
    // check keeps index -1 (no pick) and any extra items from reading past kPresetIntervals.
    combIntev->onChange = [this](kit::Control&) {
        const int index = combIntev->itemIndex();
        if (!IsIniting && index >= 0 && index < static_cast<int>(std::size(kPresetIntervals)))
            nbInterval->setIntValue(kPresetIntervals[index], kit::Notify::No);
    };

    kit::Layout* lyLang = row("lyLang");
    lbLang = caption(lyLang, "lbLang", "Language");
    combLang = &lyLang->addPlaced<kit::ComboBox>(
        {.name = "combLang", .align = Align::Client, .margins = {0, 4, 8, 4}});
    // The language goes to the source at once, not in SaveData. The index is turned back into a
    // language through KLang.
    combLang->onChange = [this](kit::Control&) {
        if (!IsIniting && wds)
            wds->Setlang(KLang::getLangByIdx(combLang->itemIndex()));
    };

    kit::Layout* lyAuto = row("lyAutolocation");
    lbAutolocation = caption(lyAuto, "lbAutolocation", "Auto Location");
    swAutolocation = &lyAuto->addPlaced<kit::Switch>(
        {.name = "swAutolocation", .align = Align::Left, .size = {48, 0}, .margins = {0, 5, 0, 5}});
    // Turning auto location on hides the city search. Turning it off brings the search back.
    swAutolocation->onSwitch = [this](kit::Switch&) { laySearch->setVisible(!swAutolocation->isChecked()); };

    txtCurLocal = &addPlaced<kit::Label>(
        {.name = "txtCurLocal", .align = Align::Top, .size = {0, kRowHeight}, .margins = {8, 0, 8, 0}});

    laySearch = &addPlaced<kit::Layout>({.name = "laySearch", .align = Align::Client});
    kit::Layout* lySearchRow = &laySearch->addPlaced<kit::Layout>(
        {.name = "lySearchRow", .align = Align::Top, .size = {0, kRowHeight}});
    lbSearch = caption(lySearchRow, "lbSearch", "City Search");
    btSearch = &lySearchRow->addPlaced<kit::Button>({.name = "btSearch",
                                                     .align = Align::Right,
                                                     .size = {64, 0},
                                                     .margins = {4, 4, 8, 4},
                                                     .text = "Search"});
    btSearch->onClick = [this](kit::Control&) { Search(); };
    // Added before edtSearch so that, aligned right, it sits between the field and the Search
    // button. It stays hidden until a search is under way.
    aniloading = &lySearchRow->add(std::make_unique<kit::BusyIndicator>(animations));
    aniloading->setName("aniloading");
    aniloading->setAlign(Align::Right);
    aniloading->setWidth(22);
    aniloading->setVisible(false);
    edtSearch = &lySearchRow->addPlaced<kit::Edit>(
        {.name = "edtSearch", .align = Align::Client, .margins = {0, 4, 0, 4}});
    // Enter runs the search and is marked handled, so it goes no further.
    edtSearch->onKeyDown = [this](kit::Control&, kit::KeyEvent& e) {
        if (e.key == kit::kKeyEnter) {
            e.handled = true;
            Search();
        }
    };
    lbNoResult = &laySearch->addPlaced<kit::Label>({.name = "lbNoResult",
                                                    .align = Align::Top,
                                                    .size = {0, kRowHeight},
                                                    .margins = {8, 0, 8, 0},
                                                    .text = "No Result"});
    lbNoResult->setVisible(false);
    lboxCity = &laySearch->addPlaced<kit::ListBox>(
        {.name = "lboxCity", .align = Align::Client, .margins = {8, 0, 8, 8}});
    // Choosing a row makes that result the pending city.
    lboxCity->onChange = [this](kit::ListBox&) { ChooseFound(lboxCity->itemIndex()); };
}

void TFmSettingPageWeather::RefreshLang() {
    lbMetric->setText(KLang::lang("Metric Unit"));
    lbAutolocation->setText(KLang::lang("Auto Location"));
    lbInterval->setText(KLang::lang("Update Interval"));
    lbLang->setText(KLang::lang("Language"));
    lbSearch->setText(KLang::lang("City Search"));
    edtSearch->setCueText(KLang::lang("search city name"));
    lbNoResult->setText(KLang::lang("No Result"));
    // The language names come from KLang's list text, one per line, so their order must match
    // KLang's language indices.
    combLang->setItems(Lines(KLang::GetAccuWeatherLangListText()));
    std::vector<std::string> intervals;
    // Built from kIntervalNames, whose order matches kPresetIntervals index by index.
    for (const char* name : kIntervalNames)
        intervals.push_back(KLang::lang(name));
    combIntev->setItems(std::move(intervals));
}

void TFmSettingPageWeather::ShowCurrentCity(std::string_view caption, std::string_view name) {
    txtCurLocal->setText(KLang::lang(caption) + ": " + std::string(name));
}

// Nothing is loaded when the page belongs to another kind of source. All control updates use
// Notify::No so that loading does not fire the change handlers.
void TFmSettingPageWeather::UpdateData() {
    if (!wds)
        return;
    // The pending city starts as the saved one, so SaveData with no new pick writes the same city
    // back.
    mCityCode = wds->citycode();
    mCityName = wds->displayCityName();
    mFullCityName = wds->fullCityName();
    swMetric->setChecked(wds->IsMetric(), kit::Notify::No);
    swAutolocation->setChecked(wds->IsAutoLocation(), kit::Notify::No);
    combLang->setItemIndex(KLang::getLangIdx(wds->lang()), kit::Notify::No);
    ShowCurrentCity(wds->IsAutoLocation() ? "Current location" : "Current city", wds->cityName());
    laySearch->setVisible(!wds->IsAutoLocation());
    nbInterval->setIntValue(wds->Interval(), kit::Notify::No);
    // Finds the preset equal to the saved interval. For example, 10800000 selects index 4 ("Every
    // 3 hours"), while 900000 matches none, so the combo is cleared with -1 and only the number
    // box shows the value.
    const auto* preset = std::find(std::begin(kPresetIntervals), std::end(kPresetIntervals), wds->Interval());
    combIntev->setItemIndex(
        preset == std::end(kPresetIntervals) ? -1 : static_cast<int>(preset - std::begin(kPresetIntervals)),
        kit::Notify::No);
}

void TFmSettingPageWeather::Search() {
    if (!wds)
        return;
    // Clears the list and the results and shows the busy indicator until a reply arrives.
    aniloading->setVisible(true);
    lboxCity->setVisible(false);
    lboxCity->clear();
    m_found.clear();
    lbNoResult->setVisible(false);
    // Only the latest search fills the list, whichever reply comes back last.
    const std::uint64_t search = ++m_searches;
    wds->SearchCity(kStrings::Trim(edtSearch->text()), token(),
                    [this, search](std::optional<std::vector<WeatherApi::TLocation>> found) {
                        if (search == m_searches)
                            ShowFound(std::move(found));
                    });
}

// No reply (nullopt) is treated as an empty result, which shows "No Result".
void TFmSettingPageWeather::ShowFound(std::optional<std::vector<WeatherApi::TLocation>> found) {
    lboxCity->clear();
    m_found = found ? std::move(*found) : std::vector<WeatherApi::TLocation>();
    for (const WeatherApi::TLocation& location : m_found)
        lboxCity->addItem(location.fullName);
    aniloading->setVisible(false);
    lboxCity->setVisible(true);
    lbNoResult->setVisible(m_found.empty());
    // The first result is selected when there is one.
    if (!m_found.empty())
        lboxCity->setItemIndex(0);
}

// An index outside the current results does nothing, including -1 when the list is cleared.
void TFmSettingPageWeather::ChooseFound(int index) {
    if (index < 0 || index >= static_cast<int>(m_found.size()))
        return;
    const WeatherApi::TLocation& location = m_found[static_cast<std::size_t>(index)];
    mCityCode = location.key;
    mCityName = location.name;
    mFullCityName = location.fullName;
    // Only the page's pending fields change here. The source gets them in SaveData.
    ShowCurrentCity("Current City", location.fullName);
}

void TFmSettingPageWeather::SaveData() {
    if (wds) {
        wds->SetIsMetric(swMetric->isChecked());
        wds->SetIsAutoLocation(swAutolocation->isChecked());
        // The interval is clamped to [kMinInterval, kMaxInterval], so the cast to int cannot
        // overflow. For example, 0 is saved as 600000.
        const std::int64_t interval = std::clamp(nbInterval->intValue(), kMinInterval, kMaxInterval);
        wds->SetInterval(static_cast<int>(interval));
        // With auto location on, the chosen city is not written, and the source keeps its own.
        if (!swAutolocation->isChecked()) {
            wds->Setcitycode(mCityCode);
            wds->SetcityName(mCityName);
            // The display name is set to the short name.
            wds->SetdisplayCityName(mCityName);
            wds->SetfullCityName(mFullCityName);
        }
    }
    // The base page saves in every case, even when wds is null.
    TFmSettingPageBase::SaveData();
}

} // namespace uKdWeatherData
