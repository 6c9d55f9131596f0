// A push button: a caption and an optional picture, a pressed look, and the dialog roles of the
// form's Enter (default) and Escape (cancel) keys with the modal result it gives the form.
#pragma once

#include "kit/gfx/Bitmap.h"
#include "kit/gfx/Text.h"
#include "kit/ui/Control.h"
#include "kit/ui/Form.h"

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// A click (by mouse, by Space or Enter while focused, or by activate()) calls onClick and then,
// when the button has a modal result, sets it on its form, which ends a modal run. A default or
// cancel button makes itself its form's default or cancel control whenever it comes onto the
// form or is shown, so the form's Enter and Escape click it.
class Button : public Control {
public:
    static constexpr SizeF kDefaultSize{90, 25};

    Button();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& text() const { return m_text; }
    void setText(std::string_view text);
    const TextSettings& textSettings() const { return m_textSettings; }
    void setTextSettings(const TextSettings& settings);
    // Drawn left of the caption (centred alone without one), at its own size in dips; with a
    // centred caption the picture and the caption are centred as one.
    const SharedBitmap& image() const { return m_image; }
    void setImage(SharedBitmap image);
    // A picture button: the program's picture of that name (Pictures::shared()) alone, centred; the
    // text instead while the program has no such picture (a test that loaded none).
    void setPictureOrText(std::string_view pictureName, std::string_view text);
    // An icon-and-text button: the program's picture of that name left of the text, the two
    // centred together; the text alone while the program has no such picture.
    void setPictureAndText(std::string_view pictureName, std::string_view text);
    // A face of the button's own in place of the palette's, for a text colour that does not read
    // on the light face; hovered and pressed, it is drawn lighter and darker.
    void setFaceColor(std::optional<AlphaColor> face);

    // The dialog roles: Enter on the form clicks the default button, Escape the cancel button.
    bool isDefault() const { return m_default; }
    void setDefault(bool isDefault);
    bool isCancel() const { return m_cancel; }
    void setCancel(bool isCancel);
    ModalResult modalResult() const { return m_modalResult; }
    void setModalResult(ModalResult result) { m_modalResult = result; }

    // Clicks the button as the user would; nothing while it is hidden or disabled.
    void activate();

protected:
    void paint(Canvas& canvas) override;
    void click() override;
    void keyDown(KeyEvent& e) override;
    void shownChanged() override { claimDialogRoles(); }
    // Whether the face is drawn pushed in: while the mouse holds it down over it.
    virtual bool looksPressed() const { return isPressed() && isMouseOver(); }
    // The picture to draw; subclasses may take it from elsewhere (an image list).
    virtual const Bitmap* glyph() const { return m_image.get(); }

private:
    // The picture and the caption on the face.
    void paintContent(Canvas& canvas, float opacity);
    void claimDialogRoles();
    int modalResultOrdinal() const { return static_cast<int>(m_modalResult); }
    void setModalResultOrdinal(int ordinal) { m_modalResult = static_cast<ModalResult>(ordinal); }

    std::string m_text;
    TextSettings m_textSettings;
    SharedBitmap m_image;
    std::optional<AlphaColor> m_face;
    bool m_default = false;
    bool m_cancel = false;
    ModalResult m_modalResult = ModalResult::None;
};

} // namespace kit
