// The control: a node of the retained tree, with geometry, align layout, transforms, hit testing,
// painting and the hooks through which it receives input.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/base/Liveness.h"
#include "kit/base/Matrix.h"
#include "kit/base/ValueSets.h"
#include "kit/gfx/Bitmap.h"
#include "kit/meta/Reflection.h"
#include "kit/ui/AlignLayout.h"
#include "kit/ui/ControlHost.h"
#include "kit/ui/ControlValues.h"
#include "kit/ui/Effect.h"
#include "kit/ui/Events.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

class Animation;
class Canvas;
class GlyphSource;
class TextMetrics;

// What Control::addPlaced sets on a new child; what is left out (or empty, or zero) keeps the
// control's own, as a tool bar's align or a button's default size. Position and size are set
// together when either is given; an aligned child's layout then decides the sides its align takes.
// Text goes to controls that have setText.
struct PlaceArgs {
    std::string_view name = {};
    std::optional<Align> align = {};
    PointF position = {};
    SizeF size = {};
    Insets margins = {};
    std::string_view text = {};
    std::optional<bool> hitTestable = {}; // false for a style's parts that leave clicks to the control below
};

// Ordinals are stored in scene files; other platform cursor ordinals pass through unchanged.
enum class Cursor : int { Default = 0, Arrow = -2, HandPoint = -21 };

// Main thread only. Geometry in dips: Position/Width/Height place the control in its parent's
// local coordinates before its own scale and rotation; local coordinates start at its top left.
// "Absolute" coordinates are the root's, which is the form's client area.
//
// Ownership: a child added with add() is owned by its parent. A child attached with attach() is
// borrowed: its creator frees it, which removes it from the parent. A control may live without a
// parent. Freeing a control removes it from its parent, withdraws its input (capture, focus) and
// stops its animations; deferred work holds token() and tests it first.
//
// Input: the form's router calls the protected hooks (mouseDown, keyDown ...); their default
// implementations call the public onXxx handlers with this control as the sender. A handler may
// free the control: the caller takes token() before and tests it after.
class Control : public meta::Object {
public:
    static constexpr float kDisabledOpacity = 0.6f;
    static constexpr int kAtEnd = -1;

    Control();
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
    std::string_view objectName() const noexcept override { return m_name; }
    std::size_t childCount() const noexcept override { return m_children.size(); }
    Control* child(std::size_t i) const noexcept override { return m_children[i]; }
    bool setWholePosition(Axis axis, int value) override;

    AliveToken token() const { return m_life.token(); }

    // Identity.
    const std::string& name() const { return m_name; }
    void setName(std::string_view name) { m_name = name; }
    std::int64_t tag() const { return m_tag; }
    void setTag(std::int64_t tag) { m_tag = tag; }
    float tagFloat() const { return m_tagFloat; }
    void setTagFloat(float tag) { m_tagFloat = tag; }
    const std::string& tagString() const { return m_tagString; }
    void setTagString(std::string_view tag) { m_tagString = tag; }
    meta::Object* tagObject() const { return m_tagObject; } // not owned
    void setTagObject(meta::Object* tag) { m_tagObject = tag; }

    // The tree. index < 0 or past the end appends (the front of the z-order); index 0 is the back.
    Control* parent() const { return m_parent; }
    std::span<Control* const> children() const { return m_children; }
    template <std::derived_from<Control> T> T& add(std::unique_ptr<T> child, int index = kAtEnd) {
        T& added = *child;
        insertChild(std::unique_ptr<Control>(std::move(child)), added, index);
        return added;
    }
    // A new owned T, made from ctorArgs, named and placed by args in one step:
    //     bar.addPlaced<Button>({.name = "btOK", .align = Align::Right, .size = {80, 28}, .text = "OK"});
    template <std::derived_from<Control> T, class... CtorArgs>
    T& addPlaced(const PlaceArgs& args, CtorArgs&&... ctorArgs) {
        T& child = add(std::make_unique<T>(std::forward<CtorArgs>(ctorArgs)...));
        static_cast<Control&>(child).place(args);
        if constexpr (requires { child.setText(args.text); }) {
            if (!args.text.empty())
                child.setText(args.text);
        }
        return child;
    }
    void attach(Control& child, int index = kAtEnd); // borrowed: child's creator frees it
    // Detaches child; its ownership comes back when this control owned it (nullptr otherwise).
    std::unique_ptr<Control> remove(Control& child);
    // A direct child by name, ASCII case-insensitively; nullptr when there is none.
    Control* findChild(std::string_view name) const;
    // The first control of that name below this one, depth first; nullptr when there is none.
    Control* findDescendant(std::string_view name) const;
    bool isAncestorOf(const Control& other) const;
    Control& root();
    int index() const; // in the parent's children, -1 without a parent
    void setIndex(int index);
    void bringToFront() { setIndex(kAtEnd); }
    void sendToBack() { setIndex(0); }

    // The form's services, reached through the root; nullptr while the tree is not on a form.
    ControlHost* host() const;
    // The root's, set by the form; the host outlives the tree or is reset first.
    void setHost(ControlHost* host) { m_host = host; }

    // Geometry.
    PointValue& position() { return m_position; }
    float x() const { return m_position.x(); }
    void setX(float x) { setBounds({x, y(), x + width(), y() + height()}); }
    float y() const { return m_position.y(); }
    void setY(float y) { setBounds({x(), y, x() + width(), y + height()}); }
    float width() const { return m_size.width; }
    void setWidth(float width) { setSize({width, height()}); }
    float height() const { return m_size.height; }
    void setHeight(float height) { setSize({width(), height}); }
    SizeF size() const { return m_size; }
    void setSize(SizeF size) { setBounds({x(), y(), x() + size.width, y() + size.height}); }
    void setBounds(float x, float y, float width, float height) { setBounds({x, y, x + width, y + height}); }
    void setBounds(const RectF& r); // in the parent's coordinates; negative sizes become 0
    RectF boundsRect() const { return {x(), y(), x() + width(), y() + height()}; }
    RectF localRect() const { return {0, 0, width(), height()}; }

    // Layout.
    Align align() const { return m_align; }
    void setAlign(Align align);
    // For unaligned children: the sides whose distance to the parent's edges is kept when the
    // parent resizes, measured from where the child was last placed by hand and the parent's
    // size then (so place children after sizing their parent).
    Anchors anchors() const { return m_anchors; }
    void setAnchors(Anchors anchors);
    BoundsValue& margins() { return m_margins; }
    BoundsValue& padding() { return m_padding; }
    // Auto-size: the control takes its preferredSize() whenever adjustSize() runs.
    bool isAutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    virtual SizeF preferredSize() const { return m_size; }
    void adjustSize();
    // Places the children again; postponed while updating.
    void realign();
    // Suspend layout and painting of this subtree until the matching endUpdate; calls nest.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const;

    // State.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool isVisibleInTree() const;
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // False when this control or an ancestor is disabled.
    bool isEnabledInTree() const;
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity); // clamped to 0..1
    // The product of the opacities from the root down to this control.
    float absoluteOpacity() const;
    // The control's own share of the opacity it is painted with: opacity(), unless the control
    // looks different in a state (a button while hovered). The traversal uses it in place of
    // opacity(), so a control at Opacity 0 still shows in a state that lifts it.
    virtual float drawnOpacity() const { return m_opacity; }
    // While paint() runs: the opacity to draw with. The traversal multiplies the drawn opacities
    // down the tree, and kDisabledOpacity once where a disabled subtree starts.
    float paintOpacity() const { return m_paintOpacity; }

    // Transforms: scale, then rotation about RotationCenter (relative to the scaled size), then
    // the move to Position.
    float rotationAngle() const { return m_rotationAngle; } // degrees, clockwise
    void setRotationAngle(float degrees);
    PointValue& rotationCenter() { return m_rotationCenter; }
    PointValue& scale() { return m_scale; }
    const Matrix& localMatrix() const; // local to parent
    Matrix absoluteMatrix() const;     // local to absolute
    // Through the matrices alone: a point on a plane turned in 3D comes out where it lies unturned.
    PointF localToAbsolute(PointF p) const;
    // The one step from the parent's coordinates into this control's, which hit testing and the
    // input routing take at every level of the tree: the inverse of localMatrix() here. A control
    // shown otherwise than its matrix says (a plane turned in 3D) overrides it. Nothing where the
    // point has no image in the control: a collapsed matrix, a plane seen edge-on.
    virtual std::optional<PointF> parentToLocal(PointF p) const;
    // An absolute point (the mouse) through parentToLocal from the root down to this control;
    // nothing when a level has no image of it.
    std::optional<PointF> mapAbsoluteToLocal(PointF p) const;
    // The same, with the origin where there is no image.
    PointF absoluteToLocal(PointF p) const;
    // Screen pixels, through the host's screen origin and scale (absolute dips without a host).
    PointF localToScreen(PointF p) const;
    PointF screenToLocal(PointF p) const;
    // The axis-aligned bounds of the local rectangle in absolute coordinates.
    RectF absoluteRect() const;

    // Hit testing. p in this control's local coordinates. The frontmost visible and enabled
    // control under p, children before their parent, each child asked at its parentToLocal(p);
    // a control whose HitTest is off is passed over but its children are still found. Children
    // outside a clipping parent are not found.
    Control* hitTest(PointF p);
    bool isHitTestable() const { return m_hitTestable; }
    void setHitTestable(bool hitTestable) { m_hitTestable = hitTestable; }
    // Whether p (local) is inside the control's shape; shapes such as ellipses override it.
    virtual bool pointInObject(PointF p) const;

    // Clipping and locking.
    bool isClipChildren() const { return m_clipChildren; }
    void setClipChildren(bool clip);
    bool isClipParent() const { return m_clipParent; } // stored only
    void setClipParent(bool clip) { m_clipParent = clip; }
    bool isLocked() const { return m_locked; } // stored only: editors do not move it
    void setLocked(bool locked) { m_locked = locked; }

    // Cursor and hint shown while the mouse is over the control.
    Cursor cursor() const { return m_cursor; }
    void setCursor(Cursor cursor);
    const std::string& hint() const { return m_hint; }
    void setHint(std::string_view hint) { m_hint = hint; }
    bool isShowHint() const { return m_showHint; }
    void setShowHint(bool show) { m_showHint = show; }

    // Focus and capture, through the host.
    bool canFocus() const { return m_canFocus; }
    void setCanFocus(bool canFocus) { m_canFocus = canFocus; }
    bool isFocused() const;
    bool setFocus(); // false when the control cannot take it (or is on no form)
    // A left press captures the mouse for this control unless switched off.
    bool isAutoCapture() const { return m_autoCapture; }
    void setAutoCapture(bool autoCapture) { m_autoCapture = autoCapture; }
    void captureMouse();
    void releaseCapture(); // only when this control holds the capture
    bool isCaptured() const;
    bool isMouseOver() const { return m_mouseOver; }
    bool isPressed() const { return m_pressed; }

    // Animations and effects owned by the control; they end with it.
    template <std::derived_from<Animation> T> T& addAnimation(std::unique_ptr<T> animation) {
        T& added = *animation;
        m_animations.push_back(std::move(animation));
        return added;
    }
    void removeAnimation(Animation& animation);
    template <std::derived_from<Effect> T> T& addEffect(std::unique_ptr<T> effect) {
        T& added = *effect;
        static_cast<Effect&>(added).m_control = this;
        m_effects.push_back(std::move(effect));
        repaint();
        return added;
    }
    void removeEffect(Effect& effect);
    bool hasActiveEffects() const;

    // Painting. paintTree draws this subtree under the canvas's current matrix, which maps this
    // control's parent coordinates to the device. Text in offscreen renderings (effects) needs
    // the platform's glyphs: without them it is laid out but draws nothing. Controls wholly
    // outside deviceClip (device units; the area being repainted) are not drawn.
    void paintTree(Canvas& canvas, const GlyphSource* glyphs = nullptr, const RectF* deviceClip = nullptr);
    // The subtree in local coordinates at scale pixels per dip, offscreen; the control's own
    // opacity and transforms are left out. Empty for an empty control.
    Bitmap renderToBitmap(float scale, const TextMetrics& metrics, const GlyphSource* glyphs = nullptr);
    // Asks the host to paint this control's area again (nothing while updating or off a form).
    void repaint();
    // Only a part of it (local coordinates): what a brush stroke changed on a large picture.
    void repaint(const RectF& local);

    // User handlers; the sender is the control the event reached.
    using Handler = std::function<void(Control&)>;
    using MouseHandler = std::function<void(Control&, MouseEvent&)>;
    using PaintHandler = std::function<void(Control&, Canvas&, const RectF&)>;
    PaintHandler onPainting; // before paint(), local coordinates
    PaintHandler onPaint;    // after paint(), before the children
    Handler onResized;
    MouseHandler onMouseDown;
    MouseHandler onMouseMove;
    MouseHandler onMouseUp;
    Handler onClick;
    Handler onDblClick;
    Handler onMouseEnter;
    Handler onMouseLeave;
    Handler onCaptureLost;
    std::function<void(Control&, MouseWheelEvent&)> onMouseWheel;
    std::function<void(Control&, KeyEvent&)> onKeyDown;
    std::function<void(Control&, KeyEvent&)> onKeyUp;
    Handler onFocusGained;
    Handler onFocusLost;
    std::function<void(Control&, DragEvent&)> onDragOver;
    std::function<void(Control&, DragEvent&)> onDragDrop;
    // The control is being freed: its own parts are gone, so the handler only forgets it (what
    // holds the control from outside its tree, such as a scene's bindings).
    Handler onFreeing;

protected:
    // Draws this control only, in local coordinates, with paintOpacity().
    virtual void paint(Canvas&) {}
    virtual void resized();
    // After realign() placed the children: containers that place their children themselves
    // (lists) do it here, so they follow beginUpdate()/endUpdate() as aligned children do.
    virtual void childrenAligned() {}
    // False while the children are not to be drawn (a control that hides them at times); they
    // keep their state and still take input.
    virtual bool paintsChildren() const { return true; }
    // This control or an ancestor was shown, hidden, enabled or disabled, or the control came
    // into or left a tree: whatever runs only while the control can be seen (a spinner) checks here.
    virtual void shownChanged() {}

    // Input hooks, called by the router; each default calls the matching handler.
    virtual void mouseDown(MouseEvent& e);
    virtual void mouseMove(MouseEvent& e);
    virtual void mouseUp(MouseEvent& e);
    virtual void click();
    virtual void dblClick();
    virtual void mouseEnter();
    virtual void mouseLeave();
    virtual void mouseWheel(MouseWheelEvent& e);
    virtual void captureLost(); // a drag in progress must end here
    virtual void keyDown(KeyEvent& e);
    virtual void keyUp(KeyEvent& e);
    virtual void focusGained();
    virtual void focusLost();
    virtual void dragOver(DragEvent& e);
    virtual void dragDrop(DragEvent& e);

private:
    friend class InputRouter;
    enum class Placement { ByUser, ByLayout };

    void place(const PlaceArgs& args); // all of addPlaced's but the text

    void insertChild(std::unique_ptr<Control> owned, Control& child, int index);
    void detachChild(Control& child);
    void placeBounds(const RectF& r, Placement placement);
    void placedByUser();
    void recordDesign();
    void positionChanged();
    void matrixChanged();
    void childLayoutChanged();
    void childCameOrWent(const Control& child);
    void placeChildren(std::span<const AlignItem> items);
    void realignPending();
    void withdrawInput();
    void notifyShownChanged();
    struct PaintState {
        float opacity = 1;   // product of the opacities down to here
        bool enabled = true; // false inside a disabled subtree
        RectF clip;          // device units
        const GlyphSource* glyphs = nullptr;
    };
    void paintSubtree(Canvas& canvas, const PaintState& parent);
    void paintContent(Canvas& canvas, PaintState state, bool selfShown);
    void paintWithEffects(Canvas& canvas, const PaintState& state, float scale);
    void paintSelf(Canvas& canvas, float opacity);
    RectF effectsRect() const;
    RectF paintBounds() const;
    RectF paintBoundsInParent() const;
    ControlHost* paintHost() const;
    void invalidateLocal(const RectF& r) const;
    int cursorOrdinal() const { return static_cast<int>(m_cursor); }
    void setCursorOrdinal(int ordinal) { setCursor(static_cast<Cursor>(ordinal)); }

    Liveness m_life;
    std::string m_name;
    std::int64_t m_tag = 0;
    float m_tagFloat = 0;
    std::string m_tagString;
    meta::Object* m_tagObject = nullptr; // not owned

    Control* m_parent = nullptr; // not owned
    ControlHost* m_host = nullptr; // not owned; the root's only
    std::vector<Control*> m_children; // z-order, back to front; owned or borrowed
    std::vector<std::unique_ptr<Control>> m_owned;

    PointValue m_position;
    SizeF m_size;
    Align m_align = Align::None;
    Anchors m_anchors = kDefaultAnchors;
    BoundsValue m_margins;
    BoundsValue m_padding;
    RectF m_design;     // where the control was last placed by hand, for anchors and Scale
    SizeF m_designParent; // the parent's size then
    bool m_autoSize = false;
    int m_updateCount = 0;
    bool m_layoutPending = false;
    bool m_aligning = false;
    bool m_holdingPaint = false; // ending an update: one repaint follows the layout

    bool m_visible = true;
    bool m_enabled = true;
    float m_opacity = 1;
    float m_rotationAngle = 0;
    PointValue m_rotationCenter;
    PointValue m_scale;
    mutable Matrix m_localMatrix;
    mutable Matrix m_inverseMatrix;
    mutable bool m_matrixValid = false;
    mutable bool m_inverseValid = false; // false also when the matrix is singular

    bool m_hitTestable = true;
    bool m_clipChildren = false;
    bool m_clipParent = false;
    bool m_locked = false;
    Cursor m_cursor = Cursor::Default;
    std::string m_hint;
    bool m_showHint = false;

    bool m_canFocus = false;
    bool m_autoCapture = true;
    bool m_mouseOver = false; // kept by the router
    bool m_pressed = false;   // kept by the router

    float m_paintOpacity = 1; // set by the traversal for paint()
    std::vector<std::unique_ptr<Animation>> m_animations;
    std::vector<std::unique_ptr<Effect>> m_effects;
};

} // namespace kit
