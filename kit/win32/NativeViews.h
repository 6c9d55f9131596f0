// The platform's windows for a form's native controls, made in one pass over its tree.
#pragma once

#include "kit/ui/Form.h"

namespace kit::win32 {

// Attaches an EditView to every TextEntry and a WebBrowserView to every WebView of the form that
// has no view yet. Call it once the tree is built; controls added later are attached one by one.
void attachNativeViews(Form& form);

} // namespace kit::win32
