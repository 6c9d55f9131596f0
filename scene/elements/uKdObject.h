// The base of the rectangular scene elements: a rectangle shape that takes the host's application
// and container services from its owner, resolves source paths through the host, and moves a
// root control while the user drags it with the left button.
#pragma once

#include "scene/runtime/UKIntf.h"
#include "shared/RootDrag.h"

#include "kit/widgets/Rectangle.h"

#include <optional>
#include <string>
#include <string_view>

namespace uKdObject {

class TKdRectangle : public kit::Rectangle {
public:
    // owner: only asked for IKAppIntf and IKContainerIntf, never kept; the element's creator
    // frees the element. Without an owner no interface is asked for.
    explicit TKdRectangle(kit::meta::Object* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // The host's services; nullptr where the owner offers none (not owned), and once an owner
    // that is a control is gone (an element taken out of its scene may outlive it).
    UKIntf::IKAppIntf* ia() const { return ownerLives() ? m_ia : nullptr; }
    UKIntf::IKContainerIntf* iw() const { return ownerLives() ? m_iw : nullptr; }

    // A path relative to the theme made absolute by the host; empty (after trimming) gives empty,
    // and without a host the path comes back unchanged.
    std::string FullPath(std::string_view path) const;
    // An absolute path made relative to the theme by the host; unchanged without a host.
    std::string ShortPath(std::string_view path) const;

    bool isAllowDrag() const { return m_allowDrag; }
    void setAllowDrag(bool allow) { m_allowDrag = allow; }
    // The control a drag moves; not owned, forgotten once it is freed. Anything but a control
    // clears it.
    kit::Control* RootObj() const { return m_drag.root(); }
    void setRootObj(kit::meta::Object* root);
    bool isDragging() const { return m_drag.isDragging(); }

    // Set by the scene while it is being edited; the elements built on this one read it.
    bool isEditMode() const { return m_editMode; }
    void setEditMode(bool editMode) { m_editMode = editMode; }

protected:
    void mouseDown(kit::MouseEvent& e) override;
    void mouseMove(kit::MouseEvent& e) override;
    void mouseUp(kit::MouseEvent& e) override;
    void captureLost() override;

private:
    bool ownerLives() const { return !m_ownerAlive || m_ownerAlive->isAlive(); }

    UKIntf::IKAppIntf* m_ia = nullptr;       // not owned
    UKIntf::IKContainerIntf* m_iw = nullptr; // not owned
    std::optional<kit::AliveToken> m_ownerAlive; // nothing when the owner's life cannot be known
    bool m_allowDrag = false;
    RootDrag m_drag;
    bool m_editMode = false;
};

} // namespace uKdObject
