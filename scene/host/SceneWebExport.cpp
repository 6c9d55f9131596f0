/*
 * Turns the scene a container shows into a WebExport::WebScene and passes it to WebExport's
 * Compose and Write. ElementNode walks the element tree depth first, exporting each element
 * through its model or, when it has none, as a positioned box, with its children nested inside.
 * Data sources come after all the elements and are exported without children.
 */
#include "scene/host/SceneWebExport.h"

#include "scene/host/SceneContainer.h"
#include "scene/model/UKObject.h"
#include "scene/model/WebText.h"

#include <cmath>

namespace SceneWebExport {

namespace {

std::string Pixels(float value) {
    // Truncates toward zero, so 12.9 gives "12px" and -3.7 gives "-3px".
    return std::to_string(static_cast<long long>(std::trunc(value))) + "px";
}

// A box at the control's place, as a visual object's export places its element.
WebExport::WebNode PlainBox(const kit::Control& control) {
    std::string html = "<div";
    if (!control.name().empty())
        html += " id=\"" + WebText::HtmlEscape(control.name()) + "\"";
    html += " style=\"position:absolute;left:" + Pixels(control.x()) + ";top:" + Pixels(control.y()) +
            ";width:" + Pixels(control.width()) + ";height:" + Pixels(control.height()) + "\">";
    return {.web = {.html = html, .css = "", .js = ""}, .endTag = "</div>"};
}

WebExport::WebNode Export(UKObject::KObjectBase& model) {
    model.BeginGenerateWeb();
    // The members are initialised in order, so model.web is copied after BeginGenerateWeb has
    // filled it and before GetEndGenerateWeb is called.
    return {.web = model.web, .endTag = model.GetEndGenerateWeb()};
}

WebExport::WebNode ElementNode(kit::Control& control) {
    UKObject::KObjectBase* model = UKObject::KObjectOf(&control);
    // A model-less element still gets a box, so its children, which are placed relative to it,
    // keep their place on the page.
    WebExport::WebNode node = model ? Export(*model) : PlainBox(control);
    for (kit::Control* child : control.children())
        node.children.push_back(ElementNode(*child));
    return node;
}

} // namespace

WebExport::WebScene Gather(scene::SceneContainer& container, std::string_view title) {
    WebExport::WebScene scene{.title = std::string(title),
                              .width = container.width(),
                              .height = container.height(),
                              .background = container.background(),
                              .themeFolder = container.folders().scene};
    for (kit::Control* element : container.children())
        scene.objects.push_back(ElementNode(*element));
    // Only components that have a model are exported; the rest leave no trace on the page.
    for (kit::meta::Object* component : container.components()) {
        if (UKObject::KObjectBase* model = UKObject::KObjectOf(component))
            scene.objects.push_back(Export(*model));
    }
    return scene;
}

WebExport::WriteResult Export(scene::SceneContainer& container, std::string_view title,
                              std::string_view folder) {
    return WebExport::Write(WebExport::Compose(Gather(container, title)), folder);
}

} // namespace SceneWebExport
