// One property row: the title on the left and the editor of its kind; every change is written
// into the descriptor's "value" and sent to the renderer.
#pragma once

#include "designer/props/FmObjJsBase.h"
#include "designer/props/PropServices.h"
#include "kit/time/Timer.h"
#include "kit/widgets/Label.h"

#include <memory>
#include <string>

namespace Tessary {

class TFmAssetItem;

class TFmOptionItemBase : public TFmObjJsBase {
public:
    static constexpr float kRowHeight = 22;
    static constexpr float kTitleWidth = 100;
    static constexpr std::int64_t kDelayUpdateMs = 1000;
    static constexpr kit::MenuItem::Id kRemoveItem = 1;

    // The panel owns the row and outlives it.
    TFmOptionItemBase(TFmAssetItem& owner, const PropServices& services);

    TFmAssetItem& FmAssetItem() const { return m_owner; }
    const std::string& title() const { return m_title; }
    const std::string& propName() const { return m_propName; }
    const std::string& value() const { return m_value; }
    const std::string& kind() const { return m_kind; }
    bool isDelayUpdate() const { return m_isDelayUpdate; }
    bool isDelayUpdatePending() const { return m_tmDelayUpdate.isEnabled(); }
    // A pending delayed update is sent now, not lost with a row that is about to be made again.
    void FlushDelayedUpdate();
    // Where the row's descriptor sits in the panel's "properties" array; kept by the panel.
    std::size_t descriptorIndex() const { return m_descriptorIndex; }
    void setDescriptorIndex(std::size_t index) { m_descriptorIndex = index; }

    void RefreshLang() override;
    // The row's pop-up menu ("Remove") at the screen point; a chosen removal is queued.
    void ShowPopupMenu(kit::PointF screen);

protected:
    // Reads "title", "name" (default the title), "value", "kind" and "delayUpdate", then SetupRow.
    void UpdateData() final;
    // The kind's controls from the descriptor and value(); runs with isIniting set.
    virtual void SetupRow(const KJson::Json& descriptor) = 0;
    // From the kind's control events: stores the value text and, unless initing, writes and sends it.
    void SetValue(std::string value);
    // Writes value() into "value" (always, as a string), sends "key.prop:value" and restarts the
    // delayed update when the row has one. Nothing while initing.
    virtual void DoValueChanged();

    kit::Label& titleLabel() { return *m_lbTitle; }
    const PropServices& services() const { return m_services; }
    void mouseDown(kit::MouseEvent& e) override;

private:
    void delayUpdateFired();

    TFmAssetItem& m_owner; // not owned
    const PropServices& m_services;
    kit::Label* m_lbTitle = nullptr;
    std::string m_title;
    std::string m_propName;
    std::string m_value;
    std::string m_kind;
    bool m_isDelayUpdate = false;
    std::size_t m_descriptorIndex = 0;
    kit::Timer m_tmDelayUpdate;
};

} // namespace Tessary
