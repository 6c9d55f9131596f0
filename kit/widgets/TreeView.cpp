#include "kit/widgets/TreeView.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/ControlPalette.h"
#include "kit/widgets/ImageList.h"
#include "kit/widgets/Keys.h"
#include "kit/widgets/WidgetPaint.h"

#include <algorithm>

namespace kit {

namespace {

constexpr float kTextGap = 4;
constexpr float kMarkSize = 8;

void appendRows(TreeNode& node, std::vector<TreeNode*>& out) {
    if (!node.isVisible())
        return;
    out.push_back(&node);
    if (node.isExpanded())
        for (std::size_t i = 0; i < node.childCount(); ++i)
            appendRows(node.child(i), out);
}

bool hasVisibleChild(const TreeNode& node) {
    for (std::size_t i = 0; i < node.childCount(); ++i)
        if (node.child(i).isVisible())
            return true;
    return false;
}

float rowIndent(const TreeNode& node) {
    return static_cast<float>(node.level()) * TreeView::kIndent;
}

} // namespace

const meta::ClassInfo& TreeView::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TreeView::scrollOffset, &TreeView::setScrollOffset>("ScrollOffset"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TreeView", &Control::staticClass, props};
    return info;
}

TreeView::TreeView() {
    setSize({200, 200});
    setCanFocus(true);
    setAutoCapture(false);
    setClipChildren(true);
}

TreeView::~TreeView() = default;

// ---- nodes

TreeNode& TreeView::addNode(std::string_view text) {
    m_nodes.push_back(std::make_unique<TreeNode>(*this, nullptr, text));
    repaint();
    return *m_nodes.back();
}

void TreeView::removeNode(TreeNode& node) {
    if (TreeNode* parent = node.parent()) {
        parent->removeNode(node);
        return;
    }
    const auto it =
        std::find_if(m_nodes.begin(), m_nodes.end(), [&](const auto& n) { return n.get() == &node; });
    if (it == m_nodes.end())
        return;
    nodeLeaving(node);
    m_nodes.erase(it);
    repaint();
}

void TreeView::clear() {
    setSelected(nullptr);
    m_nodes.clear();
    m_scrollOffset = 0;
    repaint();
}

void TreeView::nodeLeaving(TreeNode& node) {
    if (m_selected && (m_selected == &node || node.isAncestorOf(*m_selected)))
        setSelected(nullptr);
}

void TreeView::nodeExpandChanged(TreeNode& node) {
    // A selection folded away moves up to the node that folded it.
    if (!node.isExpanded() && m_selected && node.isAncestorOf(*m_selected))
        setSelected(&node);
    setScrollOffset(m_scrollOffset);
    repaint();
    if (onExpandChange)
        onExpandChange(*this, node);
}

// ---- rows

std::vector<TreeNode*> TreeView::rows() const {
    std::vector<TreeNode*> out;
    for (const auto& n : m_nodes)
        appendRows(*n, out);
    return out;
}

int TreeView::rowOf(const TreeNode* node, const std::vector<TreeNode*>& rows) const {
    const auto it = std::find(rows.begin(), rows.end(), node);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

TreeNode* TreeView::nodeAt(PointF p) const {
    if (p.x < 0 || p.x >= width() || p.y < 0 || p.y >= height())
        return nullptr;
    const std::vector<TreeNode*> all = rows();
    const auto row = static_cast<std::ptrdiff_t>((p.y + m_scrollOffset) / kRowHeight);
    return row >= 0 && row < static_cast<std::ptrdiff_t>(all.size()) ? all[static_cast<std::size_t>(row)]
                                                                     : nullptr;
}

void TreeView::setScrollOffset(float offset) {
    const float content = static_cast<float>(rows().size()) * kRowHeight;
    offset = std::clamp(offset, 0.0f, std::max(0.0f, content - height()));
    if (offset == m_scrollOffset)
        return;
    m_scrollOffset = offset;
    repaint();
}

void TreeView::revealSelected() {
    const int row = rowOf(m_selected, rows());
    if (row < 0)
        return;
    const float top = static_cast<float>(row) * kRowHeight;
    if (top < m_scrollOffset)
        setScrollOffset(top);
    else if (top + kRowHeight > m_scrollOffset + height())
        setScrollOffset(top + kRowHeight - height());
}

// ---- selection and input

void TreeView::setSelected(TreeNode* node, Notify notify) {
    if (node == m_selected)
        return;
    m_selected = node;
    revealSelected();
    repaint();
    if (notify == Notify::Yes && onChange)
        onChange(*this);
}

void TreeView::mouseDown(MouseEvent& e) {
    const AliveToken alive = token();
    Control::mouseDown(e);
    if (!alive.isAlive() || e.button == MouseButton::Middle)
        return;
    setFocus();
    TreeNode* node = nodeAt(e.point);
    if (!node)
        return;
    const float markLeft = rowIndent(*node);
    const bool onMark = e.point.x >= markLeft && e.point.x < markLeft + kIndent;
    if (e.button == MouseButton::Left && onMark && hasVisibleChild(*node)) {
        node->setExpanded(!node->isExpanded());
        return;
    }
    setSelected(node);
}

void TreeView::dblClick() {
    const AliveToken alive = token();
    Control::dblClick();
    if (alive.isAlive() && m_selected && hasVisibleChild(*m_selected))
        m_selected->setExpanded(!m_selected->isExpanded());
}

void TreeView::moveSelection(int key) {
    const std::vector<TreeNode*> all = rows();
    if (all.empty())
        return;
    const int row = rowOf(m_selected, all);
    const int last = static_cast<int>(all.size()) - 1;
    int target = row;
    switch (key) {
    case keys::kUp:
        target = row < 0 ? last : std::max(0, row - 1);
        break;
    case keys::kDown:
        target = std::min(last, row + 1);
        break;
    case keys::kHome:
        target = 0;
        break;
    case keys::kEnd:
        target = last;
        break;
    default:
        break;
    }
    setSelected(all[static_cast<std::size_t>(std::max(0, target))]);
}

void TreeView::keyDown(KeyEvent& e) {
    TreeNode* node = m_selected;
    switch (e.key) {
    case keys::kUp:
    case keys::kDown:
    case keys::kHome:
    case keys::kEnd:
        moveSelection(e.key);
        break;
    case keys::kRight:
        if (node && hasVisibleChild(*node)) {
            if (!node->isExpanded())
                node->setExpanded(true);
            else
                moveSelection(keys::kDown);
        }
        break;
    case keys::kLeft:
        if (node && node->isExpanded())
            node->setExpanded(false);
        else if (node && node->parent())
            setSelected(node->parent());
        break;
    default:
        Control::keyDown(e);
        return;
    }
    e.handled = true;
}

void TreeView::mouseWheel(MouseWheelEvent& e) {
    const AliveToken alive = token();
    Control::mouseWheel(e);
    if (!alive.isAlive() || e.handled)
        return;
    const float before = m_scrollOffset;
    setScrollOffset(m_scrollOffset - static_cast<float>(e.delta) / 120 * kWheelStep);
    e.handled = m_scrollOffset != before;
}

void TreeView::setImages(const ImageList* images) {
    m_images = images;
    repaint();
}

void TreeView::setTextSettings(const TextSettings& settings) {
    m_textSettings = settings;
    repaint();
}

// ---- painting

void TreeView::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    canvas.fillRect(RoundRect(localRect()), solidBrush(palette::kBox), opacity);
    canvas.drawRect(RoundRect(localRect()),
                    solidStroke(isFocused() ? palette::kDefaultFrame : palette::kFrame), opacity);
    const CanvasStateSaver saver(canvas);
    canvas.intersectClipRect(localRect());
    const std::vector<TreeNode*> all = rows();
    const auto first = static_cast<std::size_t>(m_scrollOffset / kRowHeight);
    for (std::size_t row = first; row < all.size(); ++row) {
        const float top = static_cast<float>(row) * kRowHeight - m_scrollOffset;
        if (top >= height())
            break;
        const TreeNode& node = *all[row];
        if (&node == m_selected)
            canvas.fillRect(RoundRect({0, top, width(), top + kRowHeight}), solidBrush(palette::kSelection),
                            opacity);
        float left = rowIndent(node);
        if (hasVisibleChild(node)) {
            const float cx = left + kIndent / 2;
            const float cy = top + kRowHeight / 2;
            Path mark;
            if (node.isExpanded()) {
                mark.moveTo({cx - kMarkSize / 2, cy - kMarkSize / 4});
                mark.lineTo({cx + kMarkSize / 2, cy - kMarkSize / 4});
                mark.lineTo({cx, cy + kMarkSize / 4});
            } else {
                mark.moveTo({cx - kMarkSize / 4, cy - kMarkSize / 2});
                mark.lineTo({cx + kMarkSize / 4, cy});
                mark.lineTo({cx - kMarkSize / 4, cy + kMarkSize / 2});
            }
            mark.close();
            canvas.fillPath(mark, solidBrush(palette::kMark), opacity);
        }
        left += kIndent;
        if (const Bitmap* image = m_images ? m_images->bitmap(node.imageIndex()) : nullptr) {
            const SizeF size = m_images->size();
            const RectF source{0, 0, static_cast<float>(image->width()), static_cast<float>(image->height())};
            const float imageTop = top + (kRowHeight - size.height) / 2;
            canvas.drawBitmap(*image, source, {left, imageTop, left + size.width, imageTop + size.height},
                              opacity);
            left += size.width + kTextGap;
        }
        canvas.fillText({left, top, width(), top + kRowHeight}, node.text(), m_textSettings, opacity);
    }
}

} // namespace kit
