// The scene's memo element: the kit's memo, wrapping its lines.
#pragma once

#include "kit/widgets/Memo.h"

namespace uKdMemo {

// The memo draws with its own font, size, style and colour (it takes none from a style).
class TkdMemo : public kit::Memo {
public:
    TkdMemo() { setWordWrap(true); }

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
};

} // namespace uKdMemo
