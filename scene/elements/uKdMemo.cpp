/*
 * Registers the memo's class info, naming kit::Memo's class as its parent.
 */
#include "scene/elements/uKdMemo.h"

namespace uKdMemo {

const kit::meta::ClassInfo& TkdMemo::staticClass() noexcept {
    static constexpr kit::meta::ClassInfo info{"TkdMemo", &kit::Memo::staticClass, {}};
    return info;
}

} // namespace uKdMemo
