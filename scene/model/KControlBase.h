// The model of every visual scene element: the attributes all visual types share (position, size,
// opacity, rotation, alignment, margins, dragging, sounds, event actions, effects, menu items), the
// element's mouse input turned into event actions and clicks, dragging the element, its parent or
// the host's skin, the edit-mode frame, the CSS of the web export, and the command vocabulary
// (show, hide, move, resize, rotate, scale, flip, animate any property).
#pragma once

#include "scene/model/UKObject.h"
#include "scene/model/uKMenuItem.h"
#include "scene/runtime/KAni.h"
#include "scene/runtime/KEffects.h"
#include "scene/runtime/KTimer.h"

#include "kit/base/Geometry.h"
#include "kit/base/Liveness.h"
#include "kit/ui/Control.h"
#include "kit/ui/Effect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {
class Canvas;
}

namespace UKObject {

// The parameters every animating command reads (duration in seconds; the ordinals are the kit's
// AnimationType and Interpolation).
struct TAniParams {
    float duration = 0.3f;
    int animationType = 1;
    int interpolation = 0;
    bool hideOnFinish = false;
    bool loop = false;
    bool autoReverse = false;
    bool inverse = false;
    bool inverseOnFinish = false;
    bool wait = false;
    bool autoSave = false;
    bool addUp = true;
};

class KControlBase : public KObjectBase {
public:
    // element: the visual element (a control), which outlives the model; its paint and mouse
    // events come here until the model goes.
    KControlBase(scene::SceneRuntime& runtime, kit::meta::Object* owner, kit::meta::Object* element);
    ~KControlBase() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // --- KObjectBase
    void PaintChanged(kit::meta::Object* sender) override;
    void InitAllEvents() override;
    void SaveScaleValue() override;
    // "effects" and "menu" are the model's own.
    bool DoLoadAttrItem(std::string_view key, const KJson::Json& value) override;
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    std::string GetCmdList() override;
    std::string GetPropList() override;
    bool IsAnimationCmd(std::string_view cmd) override;
    void SetBindingValue(std::string_view propertyName, std::string_view value) override;
    std::string DoGenCSS() override;

    // --- Virtual operations of visual models. rect: the element's local rectangle.
    virtual void OnConPainting(kit::Control& sender, kit::Canvas& canvas, const kit::RectF& rect);
    // In edit mode, the design frame (not in pictures made offscreen).
    virtual void OnConPaint(kit::Control& sender, kit::Canvas& canvas, const kit::RectF& rect);
    // A click outside edit mode: the "onClick" action, else the container's default click.
    virtual void DoOnConClick(kit::Control& sender);

    // The element as a control; nullptr once it is gone.
    kit::Control* Con() const { return m_conAlive.isAlive() ? con : nullptr; }

    // --- Published properties.
    bool MouseThrough() const { return FMouseThrough; }
    // Outside edit mode the element then lets clicks through.
    void SetMouseThrough(bool through);
    bool CursorHandPoint() const;
    void SetCursorHandPoint(bool hand);
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool allow) { FAllowDrag = allow; }
    bool AllowDragParent() const { return FAllowDragParent; }
    void SetAllowDragParent(bool allow) { FAllowDragParent = allow; }
    bool AllowDragSkin() const { return FAllowDragSkin; }
    void SetAllowDragSkin(bool allow) { FAllowDragSkin = allow; }
    const std::string& PressSound() const { return FPressSound; }
    void SetPressSound(std::string_view sound) { FPressSound = sound; }
    const std::string& HoverSound() const { return FHoverSound; }
    void SetHoverSound(std::string_view sound) { FHoverSound = sound; }
    bool RotateAnimateEnabled() const { return rotateTm.isEnabled(); }
    void SetRotateAnimateEnabled(bool enabled) { rotateTm.setEnabled(enabled); }
    int RotateAnimateInterval() const { return rotateTm.interval(); }
    void SetRotateAnimateInterval(int ms) { rotateTm.setInterval(ms); }
    int RotateAnimateIncrement() const { return FrotateAnimateIncrement; }
    void SetRotateAnimateIncrement(int degrees) { FrotateAnimateIncrement = degrees; }
    bool RotateAnimateReverseDirection() const { return FRotateAnimateReverseDirection; }
    void SetRotateAnimateReverseDirection(bool reverse) { FRotateAnimateReverseDirection = reverse; }
    // The action names of the nine input events.
    const std::string& OnClick() const { return FOnClick; }
    void SetOnClick(std::string_view action) { FOnClick = action; }
    const std::string& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(std::string_view action) { FOnDblClick = action; }
    const std::string& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(std::string_view action) { FOnMouseDown = action; }
    const std::string& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(std::string_view action) { FOnMouseUp = action; }
    const std::string& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(std::string_view action) { FOnMouseMove = action; }
    const std::string& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(std::string_view action) { FOnMouseEnter = action; }
    const std::string& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(std::string_view action) { FOnMouseLeave = action; }
    const std::string& OnMouseWheelUp() const { return FOnMouseWheelUp; }
    void SetOnMouseWheelUp(std::string_view action) { FOnMouseWheelUp = action; }
    const std::string& OnMouseWheelDown() const { return FOnMouseWheelDown; }
    void SetOnMouseWheelDown(std::string_view action) { FOnMouseWheelDown = action; }

    // Skin dragging through the container, outside edit mode: the control to drag, or nullptr.
    kit::Control* StartDragSkin();
    void StopDragSkin();

    // The effects of the "effects" member, replacing (and freeing) those loaded before; a member
    // naming no effect we draw is skipped.
    void LoadEffects(const KJson::Json& effects);
    void SaveEffects(KJson::Json& node);
    void LoadMenuItems(const KJson::Json& menu);
    void SaveMenuItems(KJson::Json& node);

    // Animates the element's float property at path from its current value to stopValue; the
    // element's running animations of that path stop first. The animation goes once it ends.
    void AnimateFloat(std::string_view path, float stopValue, float duration, int animationType, int interpolation,
                      float delay, bool hideOnFinish, bool inverseOnFinish);
    // The same, returning once it ended (pumping the main loop meanwhile, bounded by its time).
    void AnimateFloatWait(std::string_view path, float stopValue, float duration, int animationType,
                          int interpolation, float delay, bool hideOnFinish, bool inverseOnFinish);

    // --- State.
    bool IsPressed = false;
    std::uint32_t lastMouseDownTime = 0;   // clock milliseconds of the last press
    kit::PointF lastMouseDownPt;            // absolute point of the last press
    KTimer::TKTimer rotateTm;               // continuous rotation
    kit::Control* con;                      // the element, not owned
    kit::Point FDragDownPos;                // screen pixels of the pointer when a drag began
    kit::PointF FDragConOldPos;             // position of the dragged control then
    bool FIsDrgMouseDown = false;           // a drag is in progress
    kit::Control* DragSkinControl = nullptr; // the host's, not owned; see dragSkinControl()
    uKMenuItem::TKMenuItemList miList;
    std::vector<kit::Effect*> efList;       // owned by the element, in load order
    // Made on first use and reused; owned by the controls (or effect) they animate.
    kit::Effect* transitionEffect = nullptr;
    KAni::TKFloatAnimation* fadeAni = nullptr;
    KAni::TKFloatAnimation* flip3dAni = nullptr;
    KAni::TKFloatAnimation* moveZAni = nullptr;
    KAni::TKFloatAnimation* rotateAni = nullptr;
    KAni::TKPositionAnimation* moveAni = nullptr;
    KAni::TKFloatAnimation* scaleAni = nullptr;
    KEffects::TScaleEffect* scaleEff = nullptr;
    KAni::TKFloatAnimation* customAni = nullptr;
    KAni::TSizeAnimation* sizeAni = nullptr;

private:
    // Input, routed from the element.
    void ConMouseDown(kit::Control& sender, const kit::MouseEvent& e);
    void ConMouseMove(kit::Control& sender, const kit::MouseEvent& e);
    void ConMouseUp(kit::Control& sender, const kit::MouseEvent& e);
    void ConDblClick(kit::Control& sender);
    void ConMouseEnter(kit::Control& sender);
    void ConMouseLeave(kit::Control& sender);
    void ConMouseWheel(kit::Control& sender, const kit::MouseWheelEvent& e);
    void routeElementEvents();
    void unrouteElementEvents();
    void beginDrag(const kit::MouseEvent& e);
    void dragTo(const kit::MouseEvent& e);
    void endDrag();
    kit::Control* dragSkinControl() const { return m_dragSkinAlive.isAlive() ? DragSkinControl : nullptr; }
    void playSound(const std::string& file);
    void rotateTick();
    void freeLoadedEffects();
    void stopAnimations();

    // Commands (ControlCommands.cpp).
    bool runCommand(std::string_view word, const UKIntf::TCmdParams& params);
    void changeProperty(const UKIntf::TCmdParams& params);
    void changeVisibleCmd(const UKIntf::TCmdParams& params);
    void moveCmd(const UKIntf::TCmdParams& params);
    void resizeCmd(const UKIntf::TCmdParams& params);
    void rotationCmd(const UKIntf::TCmdParams& params);
    void scaleCmd(const UKIntf::TCmdParams& params);
    void customAniCmd(const UKIntf::TCmdParams& params);
    void flip3dCmd(const UKIntf::TCmdParams& params);
    void moveZCmd(const UKIntf::TCmdParams& params);
    // An immediate show: visible at full opacity, no fade or transition left hiding it.
    void showAtOnce();
    // Stops a running fade or transition; true when it was a fade of the element's opacity.
    bool stopFade();

    // Animating routines (ControlAnimations.cpp).
    void moveTo(const TAniParams& p, kit::PointF target);
    void resizeTo(const TAniParams& p, kit::SizeF target);
    void rotateTo(const TAniParams& p, float angle);
    void scaleTo(const TAniParams& p, int direction, float size);
    void flip3dTo(const TAniParams& p, bool aboutY, float angle);
    void moveZTo(const TAniParams& p, float depth);
    void customAniTo(const TAniParams& p, std::string_view path, float stopValue);
    // False when the style names no transition we draw (nothing changed then).
    bool changeVisible(std::string_view style, std::string_view mode, const TAniParams& p);
    bool prepareTransition(std::string_view style);
    KAni::TKFloatAnimation& fadeAnimation(kit::meta::Object& target);
    // The ends of a fade's opacity or a transition's progress for the mode; nothing when the
    // element is left as it is (set at once where the mode says so).
    std::optional<std::pair<float, float>> fadeEnds(std::string_view mode);
    std::optional<std::pair<float, float>> transitionEnds(std::string_view mode);
    KEffects::TScaleEffect& scaleEffect();
    void stopReused(kit::Animation* ani);
    // Whether the element shows at all, so that a change is worth animating.
    bool isShown(const TAniParams& p) const;
    // Sets the animation's timing from the parameters and starts it; with "wait" (not for a
    // loop, which never ends) returns once it ended.
    void startAnimation(kit::Animation& ani, const TAniParams& p);
    void fadeFinished();
    KAni::TKFloatAnimation* startFloatAnimation(std::string_view path, float stopValue, float duration,
                                                int animationType, int interpolation, float delay, bool hideOnFinish,
                                                bool inverseOnFinish);
    void forgetFloatAnimation(KAni::TKFloatAnimation& ani);
    // Keeps the design value of a scaled property in step with a value set in scaled units.
    void recordDesign(std::string_view path, float scaledValue);

    std::string FOnClick;
    std::string FOnDblClick;
    std::string FOnMouseDown;
    std::string FOnMouseUp;
    std::string FOnMouseMove;
    std::string FOnMouseEnter;
    std::string FOnMouseLeave;
    std::string FOnMouseWheelUp;
    std::string FOnMouseWheelDown;
    bool FMouseThrough = false;
    bool FAllowDrag = false;
    bool FAllowDragParent = false;
    std::string FHoverSound;
    std::string FPressSound;
    bool FAllowDragSkin = true;
    int FrotateAnimateIncrement = 5;
    bool FRotateAnimateReverseDirection = false;
    // How far the continuous rotation has turned the element since its angle was last set: the
    // scene keeps the angle without it.
    float m_spunAngle = 0;

    kit::AliveToken m_conAlive;
    kit::AliveToken m_dragSkinAlive;
    kit::PointF m_dragDownInParent; // the pointer at the press, in the dragged control's parent
    kit::PointF m_draggedOldPos;    // the dragged control's position then
    kit::Control* m_dragged = nullptr; // the control a self or parent drag moves, not owned
    kit::AliveToken m_draggedAlive;
    bool m_fadeHeadsForShow = false; // the last fade or transition was to show the element
    kit::meta::Object* m_fadeTarget = nullptr; // what fadeAni animates: the element or transitionEffect
    std::vector<KAni::TKFloatAnimation*> m_floatAnis; // AnimateFloat's, owned by the element
    kit::Liveness m_life;
};

} // namespace UKObject
