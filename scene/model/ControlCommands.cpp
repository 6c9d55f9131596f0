// The command vocabulary of visual scene objects: show and hide, change a property, move, resize,
// rotate, scale, flip and move in depth (3D layers), animate a property. Results can be stored in
// the object's settings ("autoSave") as design values, so a restart at any window scale restores
// them.
#include "scene/model/KControlBase.h"

#include "scene/elements/uKDControls.h"
#include "shared/KScreen.h"
#include "shared/TextCase.h"
#include "shared/kStrings.h"

#include <cmath>
#include <limits>
#include <string>

namespace UKObject {

namespace {

using UKIntf::TCmdParams;

// Settings stored with a default no value equals, so that every value is written.
constexpr float kNoNumber = static_cast<float>(std::numeric_limits<int>::min());
// The negated value is used as the "no value" default for rotation angles.
constexpr float kNoAngle = -kNoNumber;
constexpr std::string_view kNoText = "\x01";

std::string ParamText(const TCmdParams& params, std::string_view key, std::string_view def) {
    const auto at = params.find(std::string(key));
    // A key that is present is returned as it is, even when it is empty. Only a missing key gives
    // the default.
    return at == params.end() ? std::string(def) : at->second;
}

int ParamInt(const TCmdParams& params, std::string_view key, int def) {
    const auto at = params.find(std::string(key));
    // A present key is parsed with the same default passed to the parser.
    return at == params.end() ? def : kStrings::kstrtoint(at->second, def);
}

float ParamFloat(const TCmdParams& params, std::string_view key, float def) {
    const auto at = params.find(std::string(key));
    return at == params.end() ? def : kStrings::kstrtofloat(at->second, def);
}

bool ParamBool(const TCmdParams& params, std::string_view key, bool def) {
    const auto at = params.find(std::string(key));
    return at == params.end() ? def : kStrings::kstrtobool(at->second, def);
}

TAniParams ReadAniParams(const TCmdParams& params) {
    // Each field starts from TAniParams' own default, so a missing key keeps that default.
    TAniParams p;
    p.duration = ParamFloat(params, "duration", p.duration);
    p.animationType = ParamInt(params, "animationType", p.animationType);
    p.interpolation = ParamInt(params, "interpolation", p.interpolation);
    p.hideOnFinish = ParamBool(params, "hideOnFinish", p.hideOnFinish);
    p.loop = ParamBool(params, "loop", p.loop);
    p.autoReverse = ParamBool(params, "autoReverse", p.autoReverse);
    p.inverse = ParamBool(params, "inverse", p.inverse);
    p.inverseOnFinish = ParamBool(params, "inverseOnFinish", p.inverseOnFinish);
    p.wait = ParamBool(params, "wait", p.wait);
    p.autoSave = ParamBool(params, "autoSave", p.autoSave);
    p.addUp = ParamBool(params, "addUp", p.addUp);
    return p;
}

std::string LowerTrim(std::string_view text) {
    return TextCase::AsciiLower(kStrings::Trim(text));
}

kit::PointF MoveTarget(std::string_view mode, kit::PointF by, const kit::RectF& r) {
    // The mode is matched after trimming and lowercasing, so " Left1Body " also works.
    const std::string m = LowerTrim(mode);
    const float x = std::trunc(r.left), y = std::trunc(r.top);
    if (m == "inc_move")
        return {r.left + by.x, r.top + by.y};
    if (m == "left1body")
        return {x - r.width(), y};
    if (m == "right1body")
        return {x + r.width(), y};
    if (m == "up1body")
        return {x, y - r.height()};
    if (m == "down1body")
        return {x, y + r.height()};
    // Any other mode takes the given x and y as the new position itself.
    return by;
}

kit::SizeF ResizeTarget(std::string_view mode, kit::SizeF by, kit::SizeF now) {
    const std::string m = LowerTrim(mode);
    if (m == "inc_resize")
        return {now.width + by.width, now.height + by.height};
    // Doubles the width only: 80×30 becomes 160×30.
    if (m == "add_1width")
        return {2 * now.width, now.height};
    if (m == "add_1height")
        return {now.width, 2 * now.height};
    if (m == "add1body")
        return {2 * now.width, 2 * now.height};
    // Any other mode takes the given w and h as the new size itself.
    return by;
}

// The scaled property a changeProperty name stands for: "x"/"y" and "position.x"/"position.y"
// are the position; any other name is itself.
std::string_view ScalePathOf(std::string_view property) {
    if (kStrings::eq(property, "x") || kStrings::eq(property, "position.x"))
        return "Position.X";
    if (kStrings::eq(property, "y") || kStrings::eq(property, "position.y"))
        return "Position.Y";
    return property;
}

} // namespace

std::string KControlBase::GetCmdList() {
    // Words are separated by CR LF and added after the base's list.
    return KObjectBase::GetCmdList() + "move\r\nchangeVisible\r\nresize\r\nscale\r\nrotation\r\ncustomAni\r\nchangeProperty";
}

std::string KControlBase::GetPropList() {
    return "Position.X\r\nPosition.Y\r\nWidth\r\nHeight\r\nOpacity\r\nRotationAngle";
}

bool KControlBase::IsAnimationCmd(std::string_view cmd) {
    // A blank word, changeProperty and script are not animations. Every other word, even an
    // unknown one, counts as one.
    return !kStrings::Trim(cmd).empty() && !kStrings::eq(cmd, "changeProperty") && !kStrings::eq(cmd, "script");
}

// True when the word is one of ours or the base's ("script").
bool KControlBase::DoCmd(kit::meta::Object* sender, std::string_view cmd, const TCmdParams& params) {
    // The base handles the word first. This class's result is then combined with the base's.
    bool result = KObjectBase::DoCmd(sender, cmd, params);
    if (!Con())
        return result;
    const bool autoSave = ParamBool(params, "autoSave", false);
    // With autoSave and hideOnFinish, "visible" is stored as false ahead of time, because the
    // element ends up hidden.
    if (autoSave && ParamBool(params, "hideOnFinish", false))
        setIni("visible", false, true);
    try {
        // runCommand comes before the OR, so it always runs even when the base already handled the
        // word.
        result = runCommand(cmd, params) || result;
    } catch (...) {
        // The element keeps the state the command reached.
    }
    // Settings are saved even when the command threw, because the save follows the try block.
    if (autoSave)
        saveIni();
    return result;
}

bool KControlBase::runCommand(std::string_view word, const TCmdParams& params) {
    const auto is = [word](std::string_view name) { return kStrings::eq(word, name); };
    if (is("show"))
        showAtOnce();
    else if (is("hide"))
        con->setVisible(false);
    else if (is("toggleShowHide"))
        con->isVisible() ? con->setVisible(false) : showAtOnce();
    else if (is("changeProperty"))
        changeProperty(params);
    else if (is("changeVisible"))
        changeVisibleCmd(params);
    else if (is("move"))
        moveCmd(params);
    else if (is("rotation"))
        rotationCmd(params);
    else if (is("scale"))
        scaleCmd(params);
    else if (is("customAni"))
        customAniCmd(params);
    else if (is("resize"))
        resizeCmd(params);
    else if (is("flip3d"))
        flip3dCmd(params);
    else if (is("MoveZ"))
        moveZCmd(params);
    else
        return false;
    // Only the words above reach this line. Any other word returns false, leaving DoCmd with the
    // base's result.
    return true;
}

// After a fade-out or a transition that hid the element, showing it must also undo those, and a
// fade still running must not hide it when it ends.
void KControlBase::showAtOnce() {
    // stopFade also stops the running fade, so its finish step cannot hide the element afterwards.
    if (stopFade() || con->opacity() == 0)
        con->setOpacity(1);
    if (transitionEffect)
        transitionEffect->setEnabled(false);
    con->setVisible(true);
}

// A scaled property takes the number as its design value (so it keeps it at any window scale).
void KControlBase::changeProperty(const TCmdParams& params) {
    const std::string property = ParamText(params, "property", "");
    // Tags in the value are resolved before use, and the stored setting is the resolved text.
    const std::string value = ParseAllTags(ParamText(params, "value", ""));
    if (property.empty())
        return;
    const std::string_view scalePath = ScalePathOf(property);
    if (ScaleValue(scalePath)) {
        // A value that is not a number counts as 0.
        const float number = kStrings::kstrtofloat(value, 0);
        if (!SetScaleValue(scalePath, number))
            SetProperty(property, kit::meta::Value{static_cast<double>(conScale(number))});
    } else {
        SetProperty(property, kit::meta::Value{value});
    }
    if (ParamBool(params, "autoSave", false))
        setIni(property, std::string_view(value), kNoText);
}

void KControlBase::changeVisibleCmd(const TCmdParams& params) {
    const std::string mode = ParamText(params, "mode", "toggle");
    const std::string style = ParamText(params, "transitionEffect", "Fade");
    const TAniParams p = ReadAniParams(params);
    // Any mode other than "hide" or "show" toggles the current visibility.
    const bool visible = kStrings::eq(mode, "hide") ? false : kStrings::eq(mode, "show") ? true : !con->isVisible();
    if (p.autoSave)
        setIni("visible", visible, !visible);
    // A zero duration or a negative interpolation shows or hides at once, with no effect.
    if (p.duration > 0 && p.interpolation >= 0) {
        changeVisible(style, mode, p);
        return;
    }
    if (visible)
        showAtOnce();
    else
        con->setVisible(false);
}

// Offsets given in pixels of the design, like the scene's own positions.
void KControlBase::moveCmd(const TCmdParams& params) {
    const TAniParams p = ReadAniParams(params);
    // Offsets are whole design pixels, converted to dips and then scaled to the window.
    const kit::PointF by{conScale(KScreen::pix2dip(static_cast<float>(ParamInt(params, "x", 0)))),
                         conScale(KScreen::pix2dip(static_cast<float>(ParamInt(params, "y", 0))))};
    const kit::PointF target = MoveTarget(ParamText(params, "mode", "inc_move"), by, con->boundsRect());
    if (p.autoSave) {
        // Stored unscaled, so a restart at another window scale puts the element in the same
        // place.
        setIni("x", conUnScale(target.x), kNoNumber);
        setIni("y", conUnScale(target.y), kNoNumber);
    }
    moveTo(p, target);
}

void KControlBase::resizeCmd(const TCmdParams& params) {
    const TAniParams p = ReadAniParams(params);
    const kit::SizeF by{conScale(KScreen::pix2dip(static_cast<float>(ParamInt(params, "w", 0)))),
                        conScale(KScreen::pix2dip(static_cast<float>(ParamInt(params, "h", 0))))};
    const kit::SizeF target = ResizeTarget(ParamText(params, "mode", "inc_resize"), by, con->size());
    if (p.autoSave) {
        setIni("width", conUnScale(target.width), kNoNumber);
        setIni("height", conUnScale(target.height), kNoNumber);
    }
    resizeTo(p, target);
}

void KControlBase::rotationCmd(const TCmdParams& params) {
    const TAniParams p = ReadAniParams(params);
    // The angle defaults to 45 and is read as a whole number.
    float angle = static_cast<float>(ParamInt(params, "angle", 45));
    if (p.addUp)
        angle += con->rotationAngle();
    else
        m_spunAngle = 0; // an angle given outright replaces the turns so far
    if (p.autoSave)
        setIni("rotateAngle", angle, kNoAngle);
    rotateTo(p, angle);
}

void KControlBase::scaleCmd(const TCmdParams& params) {
    // The defaults are direction 0 and size 100. Scale results are not stored in the settings.
    scaleTo(ReadAniParams(params), ParamInt(params, "direction", 0),
            static_cast<float>(ParamInt(params, "size", 100)));
}

void KControlBase::customAniCmd(const TCmdParams& params) {
    const std::string path = kStrings::Trim(ParamText(params, "propertyName", ""));
    // A blank property name is ignored. The stop value is read as a whole number.
    if (!path.empty())
        customAniTo(ReadAniParams(params), path, static_cast<float>(ParamInt(params, "stopValue", 0)));
}

void KControlBase::flip3dCmd(const TCmdParams& params) {
    auto* layer = dynamic_cast<uKDControls::TKdLayer3D*>(con);
    if (!layer)
        return;
    const TAniParams p = ReadAniParams(params);
    // Any nonzero direction flips about Y. Zero flips about X.
    const bool aboutY = ParamInt(params, "direction", 0) != 0;
    float angle = static_cast<float>(ParamInt(params, "angle", 45));
    // With addUp, the angle is added to the current rotation on the chosen axis only.
    if (p.addUp)
        angle += aboutY ? layer->rotation3D().y() : layer->rotation3D().x();
    if (p.autoSave)
        setIni(aboutY ? "rotationAngle.Y" : "rotationAngle.X", angle, kNoNumber);
    flip3dTo(p, aboutY, angle);
}

void KControlBase::moveZCmd(const TCmdParams& params) {
    auto* layer = dynamic_cast<uKDControls::TKdLayer3D*>(con);
    if (!layer)
        return;
    const TAniParams p = ReadAniParams(params);
    float depth = static_cast<float>(ParamInt(params, "z_axis", 0));
    // With addUp, the given depth is an offset from the layer's current depth.
    if (p.addUp)
        depth += layer->zAxis();
    if (p.autoSave)
        setIni("z_axis", depth, kNoNumber);
    moveZTo(p, depth);
}

} // namespace UKObject
