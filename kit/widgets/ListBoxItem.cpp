#include "kit/widgets/ListBoxItem.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/ControlPalette.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/WidgetPaint.h"

namespace kit {

namespace {

constexpr float kTextIndent = 4;

} // namespace

const meta::ClassInfo& ListBoxItem::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&ListBoxItem::text, &ListBoxItem::setText>("Text"),
        prop<&ListBoxItem::detail, &ListBoxItem::setDetail>("Detail"),
        prop<&ListBoxItem::isSelected, &ListBoxItem::setSelected>("IsSelected"),
        prop<&ListBoxItem::isChecked, &ListBoxItem::setChecked>("IsChecked"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"ListBoxItem", &StyledControl::staticClass, props};
    return info;
}

ListBoxItem::ListBoxItem(const StyleRegistry& styles) : StyledControl(styles) {
    setSize({100, kDefaultHeight});
}

ListBox* ListBoxItem::listBox() const {
    return parent() ? dynamic_cast<ListBox*>(parent()->parent()) : nullptr;
}

int ListBoxItem::itemIndex() const {
    return listBox() ? index() : -1;
}

void ListBoxItem::setText(std::string_view text) {
    if (text == m_text)
        return;
    m_text = text;
    pushToPart("text", m_text);
    repaint();
}

void ListBoxItem::setDetail(std::string_view detail) {
    if (detail == m_detail)
        return;
    m_detail = detail;
    pushToPart("detail", m_detail);
    repaint();
}

void ListBoxItem::setTextSettings(const TextSettings& settings) {
    m_textSettings = settings;
    repaint();
}

void ListBoxItem::setSelected(bool selected) {
    if (ListBox* list = listBox())
        list->itemSelectionSet(*this, selected);
    else
        m_selected = selected;
}

void ListBoxItem::setChecked(bool checked) {
    if (checked == m_checked)
        return;
    m_checked = checked;
    repaint();
    if (ListBox* list = listBox())
        list->itemCheckChanged(*this);
}

RectF ListBoxItem::checkRect() const {
    const float top = (height() - kCheckSize) / 2;
    return {kTextIndent, top, kTextIndent + kCheckSize, top + kCheckSize};
}

bool ListBoxItem::showsCheckBox() const {
    const ListBox* list = listBox();
    return list && list->isShowCheckboxes();
}

// Only into a style already built: building one is the list's call, never a setter's.
void ListBoxItem::pushToPart(std::string_view part, const std::string& text) {
    Control* root = styleRoot();
    if (!root)
        return;
    if (Control* target = findStyleResource(part))
        if (const meta::Target t = meta::resolve(*target, "Text");
            t && t.prop->kind == meta::Kind::Text && t.prop->set)
            t.prop->set(*t.obj, meta::Value{text});
}

void ListBoxItem::styleApplied() {
    pushToPart("text", m_text);
    pushToPart("detail", m_detail);
}

void ListBoxItem::mouseDown(MouseEvent& e) {
    const AliveToken alive = token();
    StyledControl::mouseDown(e);
    if (!alive.isAlive())
        return;
    if (ListBox* list = listBox())
        list->itemPressed(*this, e);
}

void ListBoxItem::click() {
    const AliveToken alive = token();
    StyledControl::click();
    if (!alive.isAlive())
        return;
    if (ListBox* list = listBox())
        list->itemClicked(*this, false);
}

void ListBoxItem::dblClick() {
    const AliveToken alive = token();
    StyledControl::dblClick();
    if (!alive.isAlive())
        return;
    if (ListBox* list = listBox())
        list->itemClicked(*this, true);
}

void ListBoxItem::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    if (m_selected)
        canvas.fillRect(RoundRect(localRect()), solidBrush(palette::kSelection), opacity);
    float textLeft = kTextIndent;
    if (showsCheckBox()) {
        const RectF box = checkRect();
        canvas.fillRect(RoundRect(box), solidBrush(palette::kBox), opacity);
        canvas.drawRect(RoundRect(box), solidStroke(palette::kFrame), opacity);
        if (m_checked)
            canvas.fillRect(RoundRect({box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}),
                            solidBrush(palette::kMark), opacity);
        textLeft = box.right + kTextIndent;
    }
    if (styleRoot())
        return; // the style's parts show the texts
    const RectF textBox{textLeft, 0, width() - kTextIndent, height()};
    canvas.fillText(textBox, m_text, m_textSettings, opacity);
    if (!m_detail.empty()) {
        TextSettings detail = m_textSettings;
        detail.horzAlign = TextAlign::Trailing;
        detail.fontColor = palette::kFrame;
        canvas.fillText(textBox, m_detail, detail, opacity);
    }
}

} // namespace kit
