#include "kit/win32/NativeViews.h"

#include "kit/ui/TextEntry.h"
#include "kit/ui/WebView.h"
#include "kit/win32/EditView.h"
#include "kit/win32/WebBrowserView.h"

namespace kit::win32 {

namespace {

void attachBelow(Form& form, Control& control) {
    if (auto* entry = dynamic_cast<TextEntry*>(&control); entry && !entry->view())
        EditView::attach(form, *entry);
    if (auto* web = dynamic_cast<WebView*>(&control); web && !web->view())
        WebBrowserView::attach(form, *web);
    for (Control* child : control.children())
        attachBelow(form, *child);
}

} // namespace

void attachNativeViews(Form& form) {
    attachBelow(form, form.root());
}

} // namespace kit::win32
