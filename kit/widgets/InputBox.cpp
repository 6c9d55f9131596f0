#include "kit/widgets/InputBox.h"

#include "kit/gfx/Canvas.h"

#include <memory>

namespace kit {

namespace {

constexpr float kWidth = 360;
constexpr float kHeight = 124;
constexpr float kMargin = 12;

// The prompt: one line of text.
class PromptText final : public Control {
public:
    explicit PromptText(std::string_view text) : m_text(text) {}

protected:
    void paint(Canvas& canvas) override {
        canvas.fillText(localRect(), m_text, TextSettings{}, paintOpacity());
    }

private:
    std::string m_text;
};

template <class T> T& place(Control& parent, std::unique_ptr<T> child, const RectF& r) {
    child->setBounds(r);
    return parent.add(std::move(child));
}

} // namespace

InputBox::InputBox(FormServices& services, std::string_view caption, std::string_view prompt,
                   std::string_view text)
    : m_form(services) {
    m_form.setKind(FormKind::Tool);
    m_form.setCaption(caption);
    Control& root = m_form.root();
    place(root, std::make_unique<PromptText>(prompt), {kMargin, kMargin, kWidth - kMargin, 32});
    m_entry = &place(root, std::make_unique<TextEntry>(), {kMargin, 36, kWidth - kMargin, 60});
    m_entry->setText(text, Notify::No);

    const float buttonTop = kHeight - kMargin - Button::kDefaultSize.height;
    const float cancelLeft = kWidth - kMargin - Button::kDefaultSize.width;
    const float okLeft = cancelLeft - 8 - Button::kDefaultSize.width;
    m_ok = &place(root, std::make_unique<Button>(),
                  {okLeft, buttonTop, okLeft + Button::kDefaultSize.width, kHeight - kMargin});
    m_ok->setText("OK");
    m_ok->setDefault(true);
    m_ok->setModalResult(ModalResult::OK);
    m_cancel = &place(root, std::make_unique<Button>(),
                      {cancelLeft, buttonTop, kWidth - kMargin, kHeight - kMargin});
    m_cancel->setText("Cancel");
    m_cancel->setCancel(true);
    m_cancel->setModalResult(ModalResult::Cancel);
}

// The form knows outer bounds only: size it once, then grow it by the frame the window reports.
void InputBox::placeClientArea() {
    const float scale = m_form.scale();
    const int width = static_cast<int>(kWidth * scale);
    const int height = static_cast<int>(kHeight * scale);
    const Rect at = m_form.bounds();
    m_form.setBounds({at.left, at.top, at.left + width, at.top + height});
    const int frameWidth = m_form.bounds().width() - m_form.clientRect().width();
    const int frameHeight = m_form.bounds().height() - m_form.clientRect().height();
    if (frameWidth > 0 || frameHeight > 0)
        m_form.setBounds({at.left, at.top, at.left + width + frameWidth, at.top + height + frameHeight});
}

std::optional<std::string> InputBox::run() {
    placeClientArea();
    m_entry->setFocus();
    m_entry->selectAll();
    if (m_form.showModal() != ModalResult::OK)
        return std::nullopt;
    return m_entry->text();
}

} // namespace kit
