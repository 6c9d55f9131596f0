/*
 * Implements the pet. Setting a folder or placing the pet in a scene triggers ReloadSprite, which
 * reads skin.ini into the animation and the swimming layer, then starts swimming. A double click
 * either sends a text to the pet program, opens its action as a target, or starts CloseSprite.
 * CloseSprite stops swimming, asks for the leaving animation, and fades the opacity to 0; the
 * fade's end hides the pet and sends a delayed goodbye.
 */
#include "scene/elements/uKdSprite.h"

#include "kit/meta/Declare.h"
#include "scene/runtime/KAni.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/sources/SysProbes.h"
#include "shared/FileIO.h"
#include "shared/KSettingIni.h"
#include "shared/KUtils.h"
#include "shared/kStrings.h"

#include <memory>

namespace uKdSprite {

namespace {

using uKdSwimLayer::TSwimDirection;

constexpr double kFadeSeconds = 0.2;
// The goodbye follows the end of the fade by this much, giving the program's leaving animation
// its start.
constexpr int kGoodbyeDelayMs = 100;
// Passed to OpenShortcutThread as the show mode of the opened target.
constexpr int kShowNormal = 1;

// What skin.ini says in its section "skin"; what it leaves out keeps these values.
struct TSkin {
    int FrameCount = 10;
    int interval = 50;
    float zoom = 1;
    int topLimit = -1;
    int bottomLimit = -1;
    int moveStyle = 0;
};

TSkin ReadSkin(const std::string& iniFile) {
    const IniFile ini = KSettingIni::LoadIniFile(iniFile);
    // A missing key, or one kstrtoint cannot read, keeps the default passed in.
    const auto integer = [&ini](const char* key, int def) {
        const std::optional<std::string> text = ini.ReadString("skin", key);
        return text ? kStrings::kstrtoint(*text, def) : def;
    };
    TSkin skin;
    skin.FrameCount = integer("FrameCount", skin.FrameCount);
    skin.interval = integer("interval", skin.interval);
    if (const std::optional<std::string> zoom = ini.ReadString("skin", "zoom"))
        skin.zoom = kStrings::kstrtofloat(*zoom, skin.zoom);
    skin.topLimit = integer("topLimit", skin.topLimit);
    skin.bottomLimit = integer("bottomLimit", skin.bottomLimit);
    skin.moveStyle = integer("moveStyle", skin.moveStyle);
    return skin;
}

} // namespace

std::string PetName(std::string_view componentName) {
    // For example "t_cat" gives "cat".
    if (componentName.starts_with("t_"))
        componentName.remove_prefix(2);
    return std::string(componentName);
}

TkdSprite::TkdSprite(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdSwinAnimateImage(runtime, owner) {}

const kit::meta::ClassInfo& TkdSprite::staticClass() noexcept {
    using namespace kit::meta;
    using C = TkdSprite;
    static constexpr PropInfo props[] = {
        prop<&C::folder, &C::setFolder>("folder"),
        prop<&C::onDblClicked, &C::setOnDblClicked>("onDblClicked"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdSprite", &TkdSwinAnimateImage::staticClass, props};
    return info;
}

void TkdSprite::setFolder(std::string_view folder) {
    // The delimiter is added before comparing, so "pets/cat" and "pets/cat/" count as one folder
    // and cause no reload.
    const std::string stored = FileIO::WithTrailingDelimiter(folder);
    if (stored == m_folder)
        return;
    m_folder = stored;
    loadWhenPlaced();
}

// A scene sets the folder before it places the pet: the skin waits for its place.
void TkdSprite::shownChanged() {
    TkdSwinAnimateImage::shownChanged();
    loadWhenPlaced();
}

void TkdSprite::loadWhenPlaced() {
    // All three checks are needed: without a parent the swim area is unknown, and the last one
    // stops a reload of the skin already shown.
    if (parent() && !m_folder.empty() && m_folder != m_loadedFolder)
        ReloadSprite();
}

void TkdSprite::ReloadSprite() {
    // Recorded before the checks, so a folder without a skin is not tried again on every
    // shownChanged.
    m_loadedFolder = m_folder;
    const std::string folder = animation().FullPath(m_folder);
    // The folder ends with a delimiter, so file names are appended directly.
    if (folder.empty() || !FileIO::DirectoryExists(folder) || !FileIO::FileExists(folder + "skin.ini"))
        return;
    const TSkin skin = ReadSkin(folder + "skin.ini");
    uKdAnimateImage::TKdMoveAnimateImage& frames = animation();
    // The frames about to be loaded face right: so must the animation's facing.
    frames.BeginMoveToRight();
    frames.SetFrameCount(skin.FrameCount);
    frames.SetInterval(skin.interval);
    setZoom(skin.zoom);
    setTopLimit(skin.topLimit);
    setBottomLimit(skin.bottomLimit);
    setMoveStyle(skin.moveStyle);
    // The right-facing strip is both the frames' right source and the shown source, since
    // BeginMoveToRight was called above.
    const std::string right = folder + "right.png";
    frames.SetSrcRight(right);
    setSrc(right);
    frames.setAutoSize(true);
    frames.SetPlay(true);
    AdjustSize();
    setAllowDrag(true);
    // A random start frame and direction keep several pets with one skin from moving in step.
    frames.SetFrameIndex(KUtils::RandInt(frames.FrameCount()));
    DoSwim(true, KUtils::RandBool() ? TSwimDirection::sdRight : TSwimDirection::sdLeft);
}

void TkdSprite::mouseDown(kit::MouseEvent& e) {
    // The base handler may free the pet, so the front move waits for the token.
    const kit::AliveToken alive = token();
    TkdSwinAnimateImage::mouseDown(e);
    if (alive.isAlive())
        bringToFront();
}

void TkdSprite::dblClick() {
    // The drag is dropped before and after the base handler, so the two presses of the double
    // click cannot leave the pet following the pointer.
    cancelDrag();
    releaseCapture();
    const kit::AliveToken alive = token();
    TkdSwinAnimateImage::dblClick();
    if (!alive.isAlive())
        return;
    cancelDrag();
    releaseCapture();
    const std::string action = kStrings::Trim(m_onDblClicked);
    if (action.empty())
        return;
    // For a component named "t_cat" this sends "skinoption:cat" to the main window.
    if (kStrings::eq(action, "Config"))
        send(kPetMainWindow, "skinoption:" + PetName(name()), 0);
    else if (action == "Close Sprite")
        CloseSprite();
    else
        SysProbes::SystemOf(runtime()).actions.OpenShortcutThread(action, "", "", kShowNormal);
}

void TkdSprite::send(std::string_view windowClass, std::string_view text, int delayMs) const {
    SysProbes::SystemOf(runtime()).actions.SendCopyDataMsg_Thread(windowClass, text, delayMs);
}

// The fade runs on the animation frames; the goodbye waits for its end rather than the caller.
void TkdSprite::CloseSprite() {
    // isClosing also blocks dragging in the layer's mouseMove, so a closing pet stays put while it
    // fades.
    if (isClosing)
        return;
    isClosing = true;
    setSwim(false);
    send(kPetAnimationWindow, "play_remove_ani:" + kStrings::KRectFToStr(boundsRect()), 0);
    if (!m_fade) {
        // Made once and owned by the control; the token given lets the animation see if the pet is
        // freed.
        m_fade = &addAnimation(
            std::make_unique<KAni::TKFloatAnimation>(runtime().animations, *this, token(), "Opacity"));
        m_fade->setDuration(kFadeSeconds);
        m_fade->setStartFromCurrent(true);
        m_fade->setStopValue(0);
        // onFinish captures this; the animation lives in the control, so it cannot outlive the
        // pet.
        m_fade->onFinish = [this] {
            setVisible(false);
            send(kPetAnimationWindow, "close:" + PetName(name()), kGoodbyeDelayMs);
        };
    }
    m_fade->start();
}

// Unlike the fade's goodbye, this one sends the name with any "t_" prefix and without delay.
void TkdSprite::OnCloseAniFinished() {
    setVisible(false);
    send(kPetAnimationWindow, "close:" + name(), 0);
}

} // namespace uKdSprite
