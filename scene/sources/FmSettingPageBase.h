// The base of a data source's setting page: a frame the source's own page form derives from,
// filled from the source when made and written back into it by the page's SaveData.
#pragma once

#include "kit/ui/Control.h"

#include <memory>
#include <utility>

namespace uKdDataSource {

class TkdDataSource;

// Main thread only. A page is placed into the setting window (or any other control), which owns
// it from then on. Make pages with Create, which fills them once the whole page exists.
class TFmSettingPageBase : public kit::Control {
public:
    static constexpr float kDesignWidth = 400;
    static constexpr float kDesignHeight = 257;
    // The width of the captions left of a page's fields (8 from the page's edge, 4 before the
    // field), the same in every page and in the icon picker, so that the fields of every setting
    // window line up in one column.
    static constexpr float kCaptionWidth = 130;

    // ds: the source the page edits (may be nullptr); it outlives the page.
    template <class Page, class... Args> static std::unique_ptr<Page> Create(TkdDataSource* ds, Args&&... args) {
        auto page = std::make_unique<Page>(ds, std::forward<Args>(args)...);
        static_cast<TFmSettingPageBase&>(*page).Fill();
        return page;
    }

    explicit TFmSettingPageBase(TkdDataSource* ds);

    TkdDataSource* DataSource() const { return ds; }

    // Concrete pages write their controls into the source, then call this: the source saves its
    // configuration and refreshes, then publishes again; each step's failure is ignored.
    virtual void SaveData();
    // Translate the page's texts.
    virtual void RefreshLang() {}
    // Fill the controls from the source.
    virtual void UpdateData() {}

    // True while the page fills itself: control events raised meanwhile are not the user's.
    bool IsIniting = false;

protected:
    TkdDataSource* const ds; // not owned

private:
    void Fill();
};

} // namespace uKdDataSource
