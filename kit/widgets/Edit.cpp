#include "kit/widgets/Edit.h"

namespace kit {

const meta::ClassInfo& Edit::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Edit::text, &Edit::setTextNotified>("Text"),
        prop<&Edit::isReadOnly, &Edit::setReadOnly>("ReadOnly"),
        prop<&Edit::maxLength, &Edit::setMaxLength>("MaxLength"),
        prop<&Edit::isPassword, &Edit::setPassword>("Password"),
        prop<&Edit::cueText, &Edit::setCueText>("TextPrompt"),
        colorProp<&Edit::fontColor, &Edit::setFontColor>("FontColor"),
        object<&Edit::fontValue>("Font"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Edit", &Control::staticClass, props};
    return info;
}

Edit::Edit() {
    setSize({kDefaultWidth, kDefaultHeight});
}

} // namespace kit
