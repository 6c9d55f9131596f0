// The designer's number box: digits can be typed whatever input mode the user chose.
#pragma once

#include "kit/widgets/NumberBox.h"

namespace Tessary {

class TkdNumberBox : public kit::NumberBox {
public:
    TkdNumberBox() { setInputMethodEnabled(false); }
};

} // namespace Tessary
