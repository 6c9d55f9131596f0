// The base of the designer's tool windows: a form with its window class by the "FM" rule, whether
// it has been shown, and its texts translated from the language file's "Lang" section.
#pragma once

#include "kit/ui/Form.h"

#include <memory>
#include <string>
#include <string_view>

namespace Tessary {

class TFrmToolWinBase {
public:
    // formClassName gives the window class ("FM" + the name).
    TFrmToolWinBase(kit::FormServices& services, std::string_view formClassName);
    virtual ~TFrmToolWinBase();
    TFrmToolWinBase(const TFrmToolWinBase&) = delete;
    TFrmToolWinBase& operator=(const TFrmToolWinBase&) = delete;

    kit::Form& form() { return *m_form; }

    // False until the window has been shown once.
    bool IsShowing = false;

    static std::string lang(std::string_view text);
    static std::string getlang(std::string_view text);
    // Translates the window's texts. A subclass calls it at the end of its constructor, once its
    // controls exist (a virtual call from this constructor would not reach it).
    virtual void refreshLang() {}

protected:
    std::unique_ptr<kit::Form> m_form;
};

} // namespace Tessary
