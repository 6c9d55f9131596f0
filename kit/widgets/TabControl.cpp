#include "kit/widgets/TabControl.h"

#include "kit/gfx/Canvas.h"
#include "kit/gfx/TextMetrics.h"
#include "kit/widgets/ImageList.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Palette.h"

#include <memory>

namespace kit {

namespace {

TextSettings headerText() {
    TextSettings s;
    s.fontColor = palette::kText;
    s.horzAlign = TextAlign::Center;
    s.prefix = TextPrefix::Hide;
    return s;
}

// The row of headers: paints them and chooses a tab on a press.
class TabStrip final : public Control {
public:
    explicit TabStrip(TabControl& owner) : m_owner(owner) {}

protected:
    void paint(Canvas& canvas) override {
        Brush face;
        face.color = palette::kFace;
        canvas.fillRect(RoundRect(localRect()), face, paintOpacity());
        for (const TabControl::Header& h : m_owner.headers())
            paintHeader(canvas, m_owner.tab(h.index), toLocal(h.rect));
    }

    void mouseDown(MouseEvent& e) override {
        Control::mouseDown(e);
        if (e.button != MouseButton::Left)
            return;
        for (const TabControl::Header& h : m_owner.headers()) {
            const RectF r = toLocal(h.rect);
            if (contains(r, e.point)) {
                m_owner.setTabIndex(h.index);
                return;
            }
        }
    }

private:
    RectF toLocal(const RectF& r) const { return {r.left - x(), r.top - y(), r.right - x(), r.bottom - y()}; }

    void paintHeader(Canvas& canvas, const TabItem& tab, const RectF& r) {
        if (tab.isActive()) {
            Brush selected;
            selected.color = palette::kSelectedFace;
            canvas.fillRect(RoundRect(r), selected, paintOpacity());
            Brush mark;
            mark.color = palette::kAccent;
            canvas.fillRect(RoundRect({r.left, r.bottom - 2, r.right, r.bottom}), mark, paintOpacity());
        }
        RectF content{r.left + TabControl::kHeaderPadding, r.top, r.right - TabControl::kHeaderPadding, r.bottom};
        if (const Bitmap* image = m_owner.headerImage(tab)) {
            const SizeF size = m_owner.images()->size();
            const RectF source{0, 0, static_cast<float>(image->width()), static_cast<float>(image->height())};
            const float top = (r.top + r.bottom - size.height) / 2;
            canvas.drawBitmap(*image, source, {content.left, top, content.left + size.width, top + size.height},
                              paintOpacity());
            content.left += size.width + TabControl::kImageGap;
        }
        canvas.fillText(content, tab.text(), headerText(), paintOpacity());
    }

    TabControl& m_owner;
};

} // namespace

const meta::ClassInfo& TabItem::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TabItem::text, &TabItem::setText>("Text"),
        prop<&TabItem::isTabVisible, &TabItem::setTabVisible>("Visible"),
        prop<&TabItem::imageIndex, &TabItem::setImageIndex>("ImageIndex"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TabItem", &Control::staticClass, props};
    return info;
}

void TabItem::setText(std::string_view text) {
    if (text == m_text)
        return;
    m_text = text;
    m_owner.m_strip->repaint();
}

void TabItem::setTabVisible(bool visible) {
    if (visible == m_tabVisible)
        return;
    m_tabVisible = visible;
    m_owner.tabVisibilityChanged(*this);
}

void TabItem::setImageIndex(int index) {
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    m_owner.m_strip->repaint();
}

bool TabItem::isActive() const {
    return m_owner.activeTab() == this;
}

const meta::ClassInfo& TabControl::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TabControl::tabIndex, &TabControl::setTabIndex>("TabIndex"),
        prop<&TabControl::positionOrdinal, &TabControl::setPositionOrdinal>("TabPosition"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TabControl", &Control::staticClass, props};
    return info;
}

TabControl::TabControl() {
    m_strip = &add(std::make_unique<TabStrip>(*this));
    m_strip->setName("tabs");
    m_strip->setHeight(kHeaderHeight);
    m_strip->setAlign(Align::Top);
    m_pages = &add(std::make_unique<Layout>());
    m_pages->setName("pages");
    m_pages->setAlign(Align::Client);
}

TabItem& TabControl::addTab(std::string_view text) {
    TabItem& tab = m_pages->add(std::unique_ptr<TabItem>(new TabItem(*this)));
    tab.setText(text);
    tab.setAlign(Align::Client);
    tab.setVisible(false);
    m_tabs.push_back(&tab);
    if (m_index < 0)
        setTabIndex(tabCount() - 1);
    m_strip->repaint();
    return tab;
}

bool TabControl::setTabIndex(int index) {
    if (index < 0 || index >= tabCount() || !tab(index).isTabVisible())
        return false;
    if (index != m_index)
        showPage(index);
    return true;
}

bool TabControl::setActiveTab(const TabItem& tab) {
    for (int i = 0; i < tabCount(); ++i)
        if (m_tabs[static_cast<std::size_t>(i)] == &tab)
            return setTabIndex(i);
    return false;
}

bool TabControl::next() {
    const int to = visibleFrom(m_index + 1, 1);
    return to >= 0 && setTabIndex(to);
}

bool TabControl::previous() {
    const int to = m_index > 0 ? visibleFrom(m_index - 1, -1) : -1;
    return to >= 0 && setTabIndex(to);
}

// The first visible tab from index on, stepping by step; -1 when there is none.
int TabControl::visibleFrom(int index, int step) const {
    for (int i = index; i >= 0 && i < tabCount(); i += step)
        if (tab(i).isTabVisible())
            return i;
    return -1;
}

void TabControl::showPage(int index) {
    if (TabItem* old = activeTab())
        old->setVisible(false);
    m_index = index;
    if (TabItem* now = activeTab())
        now->setVisible(true);
    m_strip->repaint();
    if (onChange)
        onChange(*this);
}

void TabControl::tabVisibilityChanged(TabItem& changed) {
    m_strip->repaint();
    if (!changed.isActive() || changed.isTabVisible()) {
        if (m_index < 0 && changed.isTabVisible())
            setActiveTab(changed);
        return;
    }
    int to = visibleFrom(m_index + 1, 1);
    if (to < 0)
        to = visibleFrom(m_index - 1, -1);
    showPage(to);
}

void TabControl::setTabPosition(TabPosition position) {
    if (position == m_position)
        return;
    m_position = position;
    m_strip->setVisible(position != TabPosition::None);
    m_strip->setAlign(position == TabPosition::Bottom ? Align::Bottom : Align::Top);
}

void TabControl::setPositionOrdinal(int ordinal) {
    if (ordinal >= 0 && ordinal <= static_cast<int>(TabPosition::None))
        setTabPosition(static_cast<TabPosition>(ordinal));
}

void TabControl::setImages(const ImageList* images) {
    if (images == m_images)
        return;
    m_images = images;
    m_strip->repaint();
}

const Bitmap* TabControl::headerImage(const TabItem& tab) const {
    const Bitmap* image = m_images ? m_images->bitmap(tab.imageIndex()) : nullptr;
    return image && !image->isEmpty() ? image : nullptr;
}

float TabControl::headerWidth(const TabItem& tab) const {
    const ControlHost* form = host();
    float w = form ? MeasureText(form->textMetrics(), tab.text(), headerText(), 0).width + 2 * kHeaderPadding
                   : kUnmeasuredHeaderWidth;
    if (headerImage(tab))
        w += m_images->size().width + kImageGap;
    return w;
}

std::vector<TabControl::Header> TabControl::headers() const {
    std::vector<Header> out;
    if (m_position == TabPosition::None)
        return out;
    const RectF strip = m_strip->boundsRect();
    float left = strip.left;
    for (int i = 0; i < tabCount(); ++i) {
        if (!tab(i).isTabVisible())
            continue;
        const float w = headerWidth(tab(i));
        out.push_back({i, {left, strip.top, left + w, strip.bottom}});
        left += w;
    }
    return out;
}

} // namespace kit
