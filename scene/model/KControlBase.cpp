// The visual model's life, attributes, scaling, painting and web export. Input is in
// ControlInput.cpp, effects and menus in ControlEffects.cpp, commands and animations in
// ControlCommands.cpp and ControlAnimations.cpp.
#include "scene/model/KControlBase.h"

#include "scene/elements/uKDControls.h"
#include "scene/model/ValueReading.h"
#include "scene/runtime/SceneRuntime.h"
#include "shared/KJson.h"
#include "shared/KScreen.h"
#include "shared/kStrings.h"

#include "kit/gfx/Canvas.h"
#include "kit/meta/Reflection.h"

#include <cmath>
#include <string>

namespace UKObject {

namespace {

constexpr kit::AlphaColor kDesignFrameColor = 0xA0909090;

// The edit-mode frame: a dashed line on the rectangle's outermost pixels, in the frame colour made
// opaque, as the designer draws it.
void DrawDesignBorder(kit::Canvas& canvas, const kit::RectF& r) {
    kit::Stroke stroke;
    stroke.brush.kind = kit::BrushKind::Solid;
    stroke.brush.color = kDesignFrameColor | 0xFF000000u;
    stroke.dash = kit::StrokeDash::Dash;
    // The half-pixel inset centres the one-pixel line on the outermost pixels: a rectangle from 0
    // to 100 is stroked from 0.5 to 99.5.
    canvas.drawRect({{r.left + 0.5f, r.top + 0.5f, r.right - 0.5f, r.bottom - 0.5f}}, stroke, 1);
}

std::string WholeText(float value) {
    // Rounds to the nearest whole number: 12.5 gives "13" and -2.4 gives "-2".
    return std::to_string(static_cast<long long>(std::lround(value)));
}

std::string TruncText(float value) {
    // Truncates toward zero: 12.9 gives "12" and -0.7 gives "0". NaN and infinities give "0".
    return std::isfinite(value) ? std::to_string(static_cast<long long>(std::trunc(value))) : "0";
}

// Copies field by field between insets and a rectangle, because kstrtoRectF and KRectFToStr work
// in rectangles.
kit::RectF InsetsRect(const kit::Insets& insets) {
    return {insets.left, insets.top, insets.right, insets.bottom};
}

kit::Insets RectInsets(const kit::RectF& r) {
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

KControlBase::KControlBase(scene::SceneRuntime& runtime, kit::meta::Object* owner, kit::meta::Object* element)
    : KObjectBase(runtime, owner, element), rotateTm(runtime.aniThread), con(dynamic_cast<kit::Control*>(element)) {
    // The 50 here matches the default SavePropertys gives for "rotateAnimateInterval".
    rotateTm.setInterval(50);
    rotateTm.onTimer = [this](KTimer::TKTimer&) { rotateTick(); };
    ResetEvents();
    if (!con)
        return;
    // The control's token is taken before any handler is routed to it.
    m_conAlive = con->token();
    routeElementEvents();
}

KControlBase::~KControlBase() {
    // The timer is stopped first so no rotateTick runs during teardown. The handlers capture this,
    // so they are cleared only while Con() still yields the control.
    rotateTm.setEnabled(false);
    if (Con()) {
        stopAnimations();
        unrouteElementEvents();
    }
}

const kit::meta::ClassInfo& KControlBase::staticClass() noexcept {
    using namespace kit::meta;
    using C = KControlBase;
    // Each entry pairs a getter with a setter under a reflected name. validTable is checked at
    // compile time.
    static constexpr PropInfo props[] = {
        prop<&C::OnClick, &C::SetOnClick>("OnClick"),
        prop<&C::OnDblClick, &C::SetOnDblClick>("OnDblClick"),
        prop<&C::OnMouseDown, &C::SetOnMouseDown>("OnMouseDown"),
        prop<&C::OnMouseUp, &C::SetOnMouseUp>("OnMouseUp"),
        prop<&C::OnMouseMove, &C::SetOnMouseMove>("OnMouseMove"),
        prop<&C::OnMouseEnter, &C::SetOnMouseEnter>("OnMouseEnter"),
        prop<&C::OnMouseLeave, &C::SetOnMouseLeave>("OnMouseLeave"),
        prop<&C::OnMouseWheelUp, &C::SetOnMouseWheelUp>("OnMouseWheelUp"),
        prop<&C::OnMouseWheelDown, &C::SetOnMouseWheelDown>("OnMouseWheelDown"),
        prop<&C::MouseThrough, &C::SetMouseThrough>("MouseThrough"),
        prop<&C::CursorHandPoint, &C::SetCursorHandPoint>("CursorHandPoint"),
        prop<&C::AllowDrag, &C::SetAllowDrag>("AllowDrag"),
        prop<&C::AllowDragParent, &C::SetAllowDragParent>("AllowDragParent"),
        prop<&C::AllowDragSkin, &C::SetAllowDragSkin>("AllowDragSkin"),
        prop<&C::PressSound, &C::SetPressSound>("PressSound"),
        prop<&C::HoverSound, &C::SetHoverSound>("HoverSound"),
        prop<&C::RotateAnimateEnabled, &C::SetRotateAnimateEnabled>("RotateAnimateEnabled"),
        prop<&C::RotateAnimateInterval, &C::SetRotateAnimateInterval>("RotateAnimateInterval"),
        prop<&C::RotateAnimateIncrement, &C::SetRotateAnimateIncrement>("RotateAnimateIncrement"),
        prop<&C::RotateAnimateReverseDirection, &C::SetRotateAnimateReverseDirection>("RotateAnimateReverseDirection"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"KControlBase", &KObjectBase::staticClass, props};
    return info;
}

// The element's paint events come to the model; a 3D layer's frame is painted over its content.
void KControlBase::routeElementEvents() {
    // Every handler captures this. unrouteElementEvents must clear the same set before the model
    // goes away.
    con->onPainting = [this](kit::Control& sender, kit::Canvas& canvas, const kit::RectF& r) {
        OnConPainting(sender, canvas, r);
    };
    kit::Control* painted = con;
    // For a 3D layer, onPaint goes to its content control, while onPainting stays on the layer.
    // unrouteElementEvents makes the same choice.
    if (auto* layer = dynamic_cast<uKDControls::TKdLayer3D*>(con))
        painted = &layer->Content();
    painted->onPaint = [this](kit::Control& sender, kit::Canvas& canvas, const kit::RectF& r) {
        OnConPaint(sender, canvas, r);
    };
    con->onMouseDown = [this](kit::Control& sender, kit::MouseEvent& e) { ConMouseDown(sender, e); };
    con->onMouseMove = [this](kit::Control& sender, kit::MouseEvent& e) { ConMouseMove(sender, e); };
    con->onMouseUp = [this](kit::Control& sender, kit::MouseEvent& e) { ConMouseUp(sender, e); };
    con->onDblClick = [this](kit::Control& sender) { ConDblClick(sender); };
    con->onMouseEnter = [this](kit::Control& sender) { ConMouseEnter(sender); };
    con->onMouseLeave = [this](kit::Control& sender) { ConMouseLeave(sender); };
    con->onMouseWheel = [this](kit::Control& sender, kit::MouseWheelEvent& e) { ConMouseWheel(sender, e); };
    // A drag in progress ends with the capture, whoever takes it.
    con->onCaptureLost = [this](kit::Control&) { endDrag(); };
}

void KControlBase::unrouteElementEvents() {
    con->onPainting = nullptr;
    if (auto* layer = dynamic_cast<uKDControls::TKdLayer3D*>(con))
        layer->Content().onPaint = nullptr;
    else
        con->onPaint = nullptr;
    con->onMouseDown = nullptr;
    con->onMouseMove = nullptr;
    con->onMouseUp = nullptr;
    con->onDblClick = nullptr;
    con->onMouseEnter = nullptr;
    con->onMouseLeave = nullptr;
    con->onMouseWheel = nullptr;
    con->onCaptureLost = nullptr;
}

void KControlBase::PaintChanged(kit::meta::Object*) {
    if (kit::Control* c = Con())
        c->repaint();
}

void KControlBase::InitAllEvents() {
    // The control's event names are added before KObjectBase's own.
    for (const char* name : {"onClick", "onDblClick", "onMouseDown", "onMouseUp", "onMouseMove", "onMouseEnter",
                             "onMouseLeave", "onMouseWheelUp", "onMouseWheelDown"})
        Events.emplace_back(name);
    KObjectBase::InitAllEvents();
}

void KControlBase::SaveScaleValue() {
    KObjectBase::SaveScaleValue();
    // Records the four geometry paths after the base's. SavePropertys reads them back through
    // ScaleValue.
    for (const char* path : {"Position.X", "Position.Y", "width", "height"})
        RecordScaleValue(path);
}

bool KControlBase::DoLoadAttrItem(std::string_view key, const KJson::Json& value) {
    // Only "effects" and "menu" are handled here. Any other key returns false and is left to the
    // caller.
    if (kStrings::eq(key, "effects")) {
        LoadEffects(value);
        return true;
    }
    if (kStrings::eq(key, "menu")) {
        LoadMenuItems(value);
        return true;
    }
    return false;
}

void KControlBase::SetBindingValue(std::string_view propertyName, std::string_view value) {
    KObjectBase::SetBindingValue(propertyName, value);
    // The repaint happens only when effects are present.
    if (kit::Control* c = Con(); c && !efList.empty())
        c->repaint();
}

void KControlBase::SetMouseThrough(bool through) {
    FMouseThrough = through;
    // In edit mode the flag is stored but hit-testing stays as it is.
    if (kit::Control* c = Con(); c && !IsEditMode)
        c->setHitTestable(!through);
}

bool KControlBase::CursorHandPoint() const {
    const kit::Control* c = Con();
    // The hand cursor is read from the control's cursor; no field stores it.
    return c && c->cursor() == kit::Cursor::HandPoint;
}

void KControlBase::SetCursorHandPoint(bool hand) {
    if (kit::Control* c = Con())
        c->setCursor(hand ? kit::Cursor::HandPoint : kit::Cursor::Default);
}

void KControlBase::rotateTick() {
    kit::Control* c = Con();
    if (!c)
        return;
    // The step's sign follows the reverse flag. m_spunAngle adds up the spin so SavePropertys can
    // take it off: a scene angle of 30 with increment 5, after three ticks, leaves the control at
    // 45, the spin at 15, and saves 30.
    const int step = FRotateAnimateReverseDirection ? -FrotateAnimateIncrement : FrotateAnimateIncrement;
    c->setRotationAngle(c->rotationAngle() + static_cast<float>(step));
    m_spunAngle += static_cast<float>(step);
}

// Each name applies only what the value can be read as; the element keeps the rest. A name not
// listed, or a value the list could not take, is left to the element's own property of that path.
void KControlBase::SetProperty(std::string_view name, const kit::meta::Value& value) {
    kit::Control* c = Con();
    // A blank name, or having no control, ignores the call entirely; even the base never sees it.
    if (kStrings::Trim(name).empty() || !c)
        return;
    // The text is read once. The action names, "onLoad", the sounds, margins, padding and anchors
    // use it.
    const std::string text = ValueAsText(value);
    // Keeps the current value when the value is not a number.
    const auto number = [&](float current) { return ValueAsNumber(value, current); };
    const std::pair<std::string_view, std::string*> actions[] = {
        {"onClick", &FOnClick},           {"onDblClick", &FOnDblClick},       {"onMouseDown", &FOnMouseDown},
        {"onMouseUp", &FOnMouseUp},       {"onMouseMove", &FOnMouseMove},     {"onMouseEnter", &FOnMouseEnter},
        {"onMouseLeave", &FOnMouseLeave}, {"onMouseWheelUp", &FOnMouseWheelUp}, {"onMouseWheelDown", &FOnMouseWheelDown},
    };
    // A matching event name stores its action text and returns at once.
    for (const auto& [key, action] : actions)
        if (kStrings::eq(name, key)) {
            *action = text;
            return;
        }
    // x, y, width and height go through pix2dip before they reach the control. rotateAngle,
    // opacity and the rotation centre are set as given.
    if (kStrings::eq(name, "onLoad"))
        SetOnLoad(text);
    else if (kStrings::eq(name, "clipChildren"))
        c->setClipChildren(ValueAsBool(value));
    else if (kStrings::eq(name, "clipParent"))
        c->setClipParent(ValueAsBool(value));
    else if (kStrings::eq(name, "mouseThrough"))
        SetMouseThrough(ValueAsBool(value));
    else if (kStrings::eq(name, "allowDrag"))
        FAllowDrag = ValueAsBool(value);
    else if (kStrings::eq(name, "allowDragSkin"))
        FAllowDragSkin = ValueAsBool(value);
    else if (kStrings::eq(name, "allowDragParent"))
        FAllowDragParent = ValueAsBool(value);
    else if (kStrings::eq(name, "cursorHandPoint"))
        SetCursorHandPoint(ValueAsBool(value));
    else if (kStrings::eq(name, "x"))
        c->setX(KScreen::pix2dip(number(c->x())));
    else if (kStrings::eq(name, "y"))
        c->setY(KScreen::pix2dip(number(c->y())));
    else if (kStrings::eq(name, "width"))
        c->setWidth(KScreen::pix2dip(number(c->width())));
    else if (kStrings::eq(name, "height"))
        c->setHeight(KScreen::pix2dip(number(c->height())));
    else if (kStrings::eq(name, "rotateAngle"))
        c->setRotationAngle(number(c->rotationAngle()));
    else if (kStrings::eq(name, "rotateCenter.x"))
        c->rotationCenter().setX(number(c->rotationCenter().x()));
    else if (kStrings::eq(name, "rotateCenter.y"))
        c->rotationCenter().setY(number(c->rotationCenter().y()));
    else if (kStrings::eq(name, "opacity"))
        c->setOpacity(number(c->opacity()));
    else if (kStrings::eq(name, "pressSound"))
        FPressSound = text;
    else if (kStrings::eq(name, "hoverSound"))
        FHoverSound = text;
    else if (kStrings::eq(name, "margins"))
        c->margins().setInsets(RectInsets(kStrings::kstrtoRectF(text)));
    else if (kStrings::eq(name, "padding"))
        c->padding().setInsets(RectInsets(kStrings::kstrtoRectF(text)));
    else if (kStrings::eq(name, "anchors"))
        c->setAnchors(kStrings::KStrToAnchors(text));
    else if (kStrings::eq(name, "rotateAnimateEnabled"))
        rotateTm.setEnabled(ValueAsBool(value));
    else if (kStrings::eq(name, "rotateAnimateInterval"))
        rotateTm.setInterval(ValueAsInt(value, rotateTm.interval()));
    else if (kStrings::eq(name, "rotateAnimateIncrement"))
        FrotateAnimateIncrement = ValueAsInt(value, FrotateAnimateIncrement);
    else if (kStrings::eq(name, "rotateAnimateReverseDirection"))
        FRotateAnimateReverseDirection = ValueAsBool(value);
    else
        KObjectBase::SetProperty(name, value);
    // An explicit angle clears the spin, so the saved angle is the one given. Example: setting 90
    // while the spin is 15 saves 90.
    if (kStrings::eq(name, "rotateAngle"))
        m_spunAngle = 0;
}

// The geometry is written as its design values: what the scene holds at any window scale.
void KControlBase::SavePropertys(KJson::Json& node) {
    KObjectBase::SavePropertys(node);
    kit::Control* c = Con();
    if (!c)
        return;
    // Uses the value recorded for the path when there is one, and otherwise the current value
    // unscaled through conUnScale.
    const auto design = [this](std::string_view path, float current) {
        return static_cast<float>(ScaleValue(path).value_or(conUnScale(current)));
    };
    // WholeText rounds each design value, so 12.5 is saved as "13".
    setBindJs(node, "x", "0", WholeText(design("Position.X", c->x())));
    setBindJs(node, "y", "0", WholeText(design("Position.Y", c->y())));
    setBindJs(node, "width", "-12345", WholeText(design("width", c->width())));
    setBindJs(node, "height", "-12345", WholeText(design("height", c->height())));
    KJson::setJs(node, "visible", c->isVisible(), true);
    setBindJs(node, "opacity", "1.0", kStrings::FloatToFixedStr(c->opacity(), 1, false));
    // The timer's spin is taken off, so the saved angle is the one the scene set.
    setBindJs(node, "rotateAngle", "0", KJson::FloatText(c->rotationAngle() - m_spunAngle));
    KJson::setJs(node, "rotateCenter.x", c->rotationCenter().x(), 0.5f);
    KJson::setJs(node, "rotateCenter.y", c->rotationCenter().y(), 0.5f);
    KJson::setJs(node, "mouseThrough", FMouseThrough, false);
    KJson::setJs(node, "cursorHandPoint", CursorHandPoint(), false);
    KJson::setJs(node, "clipChildren", c->isClipChildren(), false);
    KJson::setJs(node, "clipParent", c->isClipParent(), false);
    KJson::setJs(node, "lockPosition", c->isLocked(), false);
    KJson::setJs(node, "align", static_cast<int>(c->align()), 0);
    KJson::setJs(node, "margins", kStrings::KRectFToStr(InsetsRect(c->margins().insets())), "0,0,0,0");
    KJson::setJs(node, "padding", kStrings::KRectFToStr(InsetsRect(c->padding().insets())), "0,0,0,0");
    KJson::setJs(node, "allowDrag", FAllowDrag, false);
    KJson::setJs(node, "allowDragParent", FAllowDragParent, false);
    KJson::setJs(node, "allowDragSkin", FAllowDragSkin, false);
    KJson::setJs(node, "anchors", kStrings::KAnchorsToStr(c->anchors()), "left,top");
    // "onLoad" is read through OnLoad() here, while SetProperty stores it through SetOnLoad.
    const std::pair<const char*, const std::string*> actions[] = {
        {"onLoad", &OnLoad()},           {"onClick", &FOnClick},           {"onDblClick", &FOnDblClick},
        {"onMouseDown", &FOnMouseDown},  {"onMouseUp", &FOnMouseUp},       {"onMouseMove", &FOnMouseMove},
        {"onMouseEnter", &FOnMouseEnter}, {"onMouseLeave", &FOnMouseLeave}, {"onMouseWheelUp", &FOnMouseWheelUp},
        {"onMouseWheelDown", &FOnMouseWheelDown},
    };
    for (const auto& [key, action] : actions)
        KJson::setJs(node, key, *action, "");
    KJson::setJs(node, "pressSound", FPressSound, "");
    KJson::setJs(node, "hoverSound", FHoverSound, "");
    KJson::setJs(node, "rotateAnimateIncrement", FrotateAnimateIncrement, 5);
    KJson::setJs(node, "rotateAnimateInterval", rotateTm.interval(), 50);
    KJson::setJs(node, "rotateAnimateEnabled", rotateTm.isEnabled(), false);
    KJson::setJs(node, "rotateAnimateReverseDirection", FRotateAnimateReverseDirection, false);
    // Effects and menu items are written after every other key.
    SaveEffects(node);
    SaveMenuItems(node);
}

void KControlBase::OnConPainting(kit::Control&, kit::Canvas&, const kit::RectF&) {}

void KControlBase::OnConPaint(kit::Control&, kit::Canvas& canvas, const kit::RectF& rect) {
    // The frame is drawn only in edit mode and never on an offscreen canvas.
    if (IsEditMode && !canvas.isPaintingOffscreen())
        DrawDesignBorder(canvas, rect);
}

std::string KControlBase::DoGenCSS() {
    std::string css = KObjectBase::DoGenCSS();
    const kit::Control* c = Con();
    if (!c)
        return css;
    // Each declaration starts with "\r\t" and ends with ';'.
    const auto line = [&css](std::string_view property, std::string_view value) {
        css += "\r\t";
        css += property;
        css += ':';
        css += value;
        css += ';';
    };
    line("position", "absolute");
    // These are the control's current values, not the design values SavePropertys writes. Example:
    // an x of 12.7 gives "left:12px;".
    line("left", TruncText(c->x()) + "px");
    line("top", TruncText(c->y()) + "px");
    line("width", TruncText(c->width()) + "px");
    line("height", TruncText(c->height()) + "px");
    return css;
}

} // namespace UKObject
