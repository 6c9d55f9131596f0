// The input box: a small modal dialog with a caption, a prompt, one line of text, OK and Cancel.
#pragma once

#include "kit/ui/Form.h"
#include "kit/ui/TextEntry.h"
#include "kit/widgets/Button.h"

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// A tool window; Enter clicks OK and Escape Cancel. The text entry is shown by a platform view
// like any other: the program attaches its view to entry() before run(), as for its own forms.
class InputBox {
public:
    InputBox(FormServices& services, std::string_view caption, std::string_view prompt,
             std::string_view text);

    Form& form() { return m_form; }
    TextEntry& entry() { return *m_entry; }
    Button& okButton() { return *m_ok; }
    Button& cancelButton() { return *m_cancel; }

    // Shows the dialog modally, with the text selected for typing over. The text when the user
    // chose OK; nothing for Cancel, Escape or closing the window.
    std::optional<std::string> run();

private:
    void placeClientArea();

    Form m_form;
    // Children of the form's root, owned through the tree.
    TextEntry* m_entry = nullptr;
    Button* m_ok = nullptr;
    Button* m_cancel = nullptr;
};

} // namespace kit
