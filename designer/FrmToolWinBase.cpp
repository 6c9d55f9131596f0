/*
 * Creates the form with a window class derived from formClassName and marks it a tool form; both
 * text helpers return KLang::lang's translation.
 */
#include "designer/FrmToolWinBase.h"

#include "shared/KLang.h"

namespace Tessary {

TFrmToolWinBase::TFrmToolWinBase(kit::FormServices& services, std::string_view formClassName)
    : m_form(std::make_unique<kit::Form>(services, kit::formWindowClass(formClassName))) {
    m_form->setKind(kit::FormKind::Tool);
}

TFrmToolWinBase::~TFrmToolWinBase() = default;

std::string TFrmToolWinBase::lang(std::string_view text) {
    return KLang::lang(text);
}

std::string TFrmToolWinBase::getlang(std::string_view text) {
    return KLang::lang(text);
}

} // namespace Tessary
