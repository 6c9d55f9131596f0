#include "kit/ui/TextEntry.h"

#include "kit/gfx/Canvas.h"

#include <algorithm>

namespace kit {

namespace {

constexpr AlphaColor kFrameColor = MakeColor(122, 122, 122);
constexpr AlphaColor kCueColor = MakeColor(128, 128, 128);
constexpr float kBorder = TextEntry::kTextInset - TextEntry::kTextMargin; // a memo's first line's top
constexpr std::string_view kPasswordBullet = "\u25CF";

} // namespace

TextEntry::TextEntry() {
    setCanFocus(true);
}

// The view's window goes first, while the control it reports to is still whole.
TextEntry::~TextEntry() {
    m_view.reset();
}

void TextEntry::setText(std::string_view text, Notify notify) {
    if (text == m_text)
        return;
    m_text = text;
    m_committed = m_text;
    if (m_view)
        m_view->setText(m_text);
    if (notify == Notify::No)
        return;
    const AliveToken alive = token();
    changeTracking();
    if (alive.isAlive())
        change();
}

TextSelection TextEntry::selection() const {
    return m_view ? m_view->selection() : m_selection;
}

void TextEntry::setSelection(TextSelection selection) {
    m_selection = selection;
    if (m_view)
        m_view->setSelection(selection);
}

// -1 reaches the end whatever the text's length in the platform's units.
void TextEntry::selectAll() {
    setSelection({0, -1});
}

void TextEntry::setReadOnly(bool readOnly) {
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (m_view)
        m_view->setReadOnly(readOnly);
}

void TextEntry::setMaxLength(int maxLength) {
    maxLength = maxLength < 0 ? 0 : maxLength;
    if (maxLength == m_maxLength)
        return;
    m_maxLength = maxLength;
    if (m_view)
        m_view->setMaxLength(maxLength);
}

void TextEntry::setPassword(bool password) {
    if (password == m_password)
        return;
    m_password = password;
    if (m_view)
        m_view->setPassword(password);
}

void TextEntry::setLines(TextLines lines) {
    if (lines == m_lines)
        return;
    m_lines = lines;
    if (m_view)
        m_view->setLines(lines);
}

void TextEntry::setCueText(std::string_view cue) {
    if (cue == m_cueText)
        return;
    m_cueText = cue;
    if (m_view)
        m_view->setCueText(m_cueText);
}

void TextEntry::setInputMethodEnabled(bool enabled) {
    if (enabled == m_inputMethod)
        return;
    m_inputMethod = enabled;
    if (m_view)
        m_view->setInputMethodEnabled(enabled);
}

void TextEntry::setFont(const Font& font) {
    if (font == m_font)
        return;
    m_font = font;
    if (m_view)
        m_view->setFont(m_font, m_fontColor);
}

void TextEntry::setFontColor(AlphaColor color) {
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    if (m_view)
        m_view->setFont(m_font, m_fontColor);
}

void TextEntry::setView(std::unique_ptr<TextEntryView> view) {
    m_view = std::move(view);
    viewReplaced();
    if (!m_view)
        return;
    m_view->setLines(m_lines);
    m_view->setPassword(m_password);
    m_view->setReadOnly(m_readOnly);
    m_view->setMaxLength(m_maxLength);
    m_view->setCueText(m_cueText);
    m_view->setInputMethodEnabled(m_inputMethod);
    m_view->setFont(m_font, m_fontColor);
    // Placed before the text and selection: a platform edit scrolls to show the selection's end
    // within the size it has then, and keeps that scroll once it grows.
    updatePlacement();
    m_view->setText(m_text);
    m_view->setSelection(m_selection);
    if (isFocused())
        m_view->setKeyboardFocus(true);
}

// ---- from the view

void TextEntry::userEdited(std::string_view text) {
    if (text == m_text)
        return;
    m_text = text;
    changeTracking();
}

void TextEntry::editingEnded() {
    if (m_text == m_committed)
        return;
    m_committed = m_text;
    change();
}

// The user clicked into the view: the form's focus follows.
void TextEntry::viewFocusGained() {
    if (!isFocused())
        setFocus();
}

// The keyboard went elsewhere: the edit ends, and the form's focus leaves this control unless
// the form already moved it on (it does so before telling this control).
void TextEntry::viewFocusLost() {
    const AliveToken alive = token();
    editingEnded();
    if (alive.isAlive() && isFocused())
        host()->setFocus(nullptr);
}

// ---- events

void TextEntry::change() {
    if (onChange)
        onChange(*this);
}

void TextEntry::changeTracking() {
    if (onChangeTracking)
        onChangeTracking(*this);
}

void TextEntry::focusGained() {
    if (m_viewOnDemand) {
        updatePlacement(); // shown before it takes the keyboard
        repaint();
    }
    if (m_view)
        m_view->setKeyboardFocus(true);
    Control::focusGained();
}

void TextEntry::setViewOnDemand(bool onDemand) {
    if (onDemand == m_viewOnDemand)
        return;
    m_viewOnDemand = onDemand;
    updatePlacement();
    repaint();
}

void TextEntry::mouseDown(MouseEvent& e) {
    if (m_viewOnDemand && e.button == MouseButton::Left && !isFocused())
        setFocus();
    NativeControl::mouseDown(e);
}

void TextEntry::paint(Canvas& canvas) {
    if (!m_viewOnDemand || isViewWanted())
        return;
    const RectF box = localRect();
    Brush face;
    face.color = isReadOnly() ? MakeColor(240, 240, 240) : MakeColor(255, 255, 255);
    canvas.fillRect(box, face, paintOpacity());
    Stroke frame;
    frame.brush.color = kFrameColor;
    canvas.drawRect(RectF{box.left + 0.5f, box.top + 0.5f, box.right - 0.5f, box.bottom - 0.5f}, frame,
                    paintOpacity());
    TextSettings settings;
    settings.font = m_font;
    settings.fontColor = m_fontColor ? m_fontColor : MakeColor(0, 0, 0);
    settings.vertAlign = m_lines == TextLines::Single ? TextAlign::Center : TextAlign::Leading;
    settings.wordWrap = m_lines == TextLines::MultiWrapped;
    settings.prefix = TextPrefix::None;
    std::string shown = m_text;
    if (m_password) {
        shown.clear();
        for (std::size_t i = 0; i < m_text.size(); ++i)
            if ((static_cast<unsigned char>(m_text[i]) & 0xC0) != 0x80)
                shown += kPasswordBullet;
    }
    if (shown.empty() && !m_cueText.empty()) {
        shown = m_cueText;
        settings.fontColor = kCueColor;
    }
    // A memo's first line starts right below the border, as the platform's does.
    const RectF inside{box.left + kTextInset, box.top + (m_lines == TextLines::Single ? 0 : kBorder),
                       std::max(box.left + kTextInset, box.right - kTextInset), box.bottom};
    const CanvasStateSaver saved(canvas);
    canvas.intersectClipRect(box);
    canvas.fillText(inside, shown, settings, paintOpacity());
}

// Marks the Enter this entry takes, so the form clicks no default control for it.
void TextEntry::keyDown(KeyEvent& e) {
    if (e.key == kKeyEnter && wantsReturn())
        e.wantsReturn = true;
    NativeControl::keyDown(e);
}

void TextEntry::focusLost() {
    const AliveToken alive = token();
    if (m_view)
        m_view->setKeyboardFocus(false);
    if (alive.isAlive())
        editingEnded();
    if (alive.isAlive() && m_viewOnDemand) {
        updatePlacement(); // hidden: the entry paints itself again
        repaint();
    }
    if (alive.isAlive())
        Control::focusLost();
}

} // namespace kit
