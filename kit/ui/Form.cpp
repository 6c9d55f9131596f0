#include "kit/ui/Form.h"

#include "kit/gfx/Canvas.h"
#include "kit/time/Dispatcher.h"
#include "kit/ui/NativeControl.h"

namespace kit {

std::string formWindowClass(std::string_view formClassName) {
    return "FM" + std::string(formClassName);
}

Form::Form(FormServices& services, std::string_view windowClass)
    : m_services(services), m_windowClass(windowClass.empty() ? formWindowClass("Form") : std::string(windowClass)),
      m_window(services.windows.createWindow(*this)),
      m_router(*this, services.clock, services.input) {
    m_root.setName("root");
    m_root.setHost(this);
}

// The tree goes without telling the router, and the window before the tree, so that neither
// reaches a form that is half gone.
Form::~Form() {
    m_life.end();
    m_root.setHost(nullptr);
    m_window.reset();
}

void Form::setKind(FormKind kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    m_window->setKind(kind);
}

void Form::setCaption(std::string_view caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_window->setCaption(m_caption);
}

void Form::setFill(AlphaColor fill) {
    if (fill == m_fill)
        return;
    m_fill = fill;
    invalidate(m_root.localRect());
}

void Form::setBounds(const Rect& bounds) {
    m_window->setBounds(bounds);
}

void Form::setOwner(Form* owner) {
    m_ownerForm = owner;
    m_ownerAlive = owner ? owner->token() : AliveToken();
    m_ownerHandle = owner ? owner->window().handle() : 0;
    m_window->setOwner(m_ownerHandle);
}

void Form::setOwnerHandle(NativeHandle owner) {
    m_ownerForm = nullptr;
    m_ownerAlive = AliveToken();
    m_ownerHandle = owner;
    m_window->setOwner(owner);
}

// ---- showing and closing

void Form::show() {
    if (m_visible)
        return;
    m_visible = true;
    m_window->setVisible(true);
    invalidate(m_root.localRect());
}

void Form::hide() {
    if (!m_visible)
        return;
    m_visible = false;
    // A hidden window gets no release: the drag ends here.
    m_router.windowCaptureLost();
    m_router.mouseLeft();
    m_window->setVisible(false);
}

ModalResult Form::showModal() {
    m_modalResult = ModalResult::None;
    m_closeApproved = false;
    m_modal = true;
    show();
    const AliveToken alive = token();
    m_window->runModal([this, alive] { return !alive.isAlive() || isModalDone(); });
    if (!alive.isAlive())
        return ModalResult::Cancel;
    m_modal = false;
    hide();
    return m_modalResult == ModalResult::None ? ModalResult::Cancel : m_modalResult;
}

void Form::setModalResult(ModalResult result) {
    m_modalResult = result;
    m_closeApproved = false;
}

// A result ends the loop once the close query allows it; a veto clears the result.
bool Form::isModalDone() {
    if (m_modalResult == ModalResult::None)
        return false;
    if (m_closeApproved)
        return true;
    if (queryClose()) {
        m_closeApproved = true;
        return true;
    }
    m_modalResult = ModalResult::None;
    return false;
}

void Form::setDefaultControl(Control* control) {
    m_defaultControl = control;
    m_defaultAlive = control ? control->token() : AliveToken();
}

void Form::setCancelControl(Control* control) {
    m_cancelControl = control;
    m_cancelAlive = control ? control->token() : AliveToken();
}

bool Form::close() {
    if (!queryClose())
        return false;
    if (m_modal) {
        if (m_modalResult == ModalResult::None)
            m_modalResult = ModalResult::Cancel;
        m_closeApproved = true;
        return true;
    }
    hide();
    if (m_closeAction == CloseAction::Free && m_self)
        m_services.dispatcher.post(token(), [this] { std::unique_ptr<Form> self = std::move(m_self); });
    return true;
}

bool Form::queryClose() {
    CloseQueryEvent e;
    if (onCloseQuery)
        onCloseQuery(*this, e);
    return e.canClose;
}

Form& showModeless(std::unique_ptr<Form> form) {
    Form& shown = *form;
    shown.m_self = std::move(form);
    shown.show();
    return shown;
}

// ---- painting and placement

void Form::invalidate(const RectF& r) {
    const RectF clipped = intersection(r, m_root.localRect());
    if (isEmpty(clipped))
        return;
    if (!isEmpty(m_invalid)) {
        m_invalid = unite(m_invalid, clipped);
        return;
    }
    m_invalid = clipped;
    m_window->requestPaint();
}

RectF Form::paint(Canvas& canvas) {
    const RectF area = m_invalid;
    m_invalid = {};
    if (isEmpty(area))
        return {};
    CanvasStateSaver saver(canvas);
    canvas.setMatrix(Matrix::scaling(m_scale, m_scale));
    canvas.intersectClipRect(area);
    if (m_fill != 0)
        canvas.fillRect(RoundRect(area), Brush{BrushKind::Solid, m_fill, {}, {}, BrushWrapMode::Tile}, 1);
    const RectF device{area.left * m_scale, area.top * m_scale, area.right * m_scale, area.bottom * m_scale};
    m_root.paintTree(canvas, nullptr, &device);
    placeNatives();
    return area;
}

void Form::trackNative(NativeControl& control) {
    m_natives.push_back({&control, control.token()});
    control.updatePlacement();
}

// Controls gone are forgotten, and so are those that left this form's tree, once their views
// hid. A view may send messages while it moves its window, so no call is made from inside a walk
// of the list.
void Form::placeNatives() {
    std::vector<TrackedNative> left;
    std::erase_if(m_natives, [&](const TrackedNative& n) {
        if (n.alive.isAlive() && n.control->host() == this)
            return false;
        if (n.alive.isAlive())
            left.push_back(n);
        return true;
    });
    for (const TrackedNative& n : left)
        if (n.alive.isAlive())
            n.control->withdrawPlacement();
    for (const TrackedNative& n : std::vector<TrackedNative>(m_natives))
        if (n.alive.isAlive())
            n.control->updatePlacement();
}

PointF Form::screenOrigin() const {
    return {static_cast<float>(m_client.left), static_cast<float>(m_client.top)};
}

void Form::placed(const Rect& bounds, const Rect& client) {
    m_bounds = bounds;
    if (client == m_client)
        return;
    m_client = client;
    layoutRoot();
}

void Form::setScale(float scale) {
    if (scale <= 0 || scale == m_scale)
        return;
    m_scale = scale;
    layoutRoot();
}

void Form::layoutRoot() {
    m_root.setBounds(0, 0, static_cast<float>(m_client.width()) / m_scale,
                     static_cast<float>(m_client.height()) / m_scale);
    invalidate(m_root.localRect());
}

} // namespace kit
