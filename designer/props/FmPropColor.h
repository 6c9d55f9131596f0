// The colour property row: a colour combo and an edit holding the colour text "r,g,b,a".
#pragma once

#include "designer/props/FmOptionItemBase.h"
#include "kit/widgets/Edit.h"
#include "shared/uKdComboColorBox.h"

namespace Tessary {

// The combo's change writes the value and puts its text into the edit; a text typed into the
// edit (once the edit ends) is read as a colour, the current one for a text that is none, and
// set on the combo.
class TFmPropColor : public TFmOptionItemBase {
public:
    static constexpr float kComboWidth = 60;

    TFmPropColor(TFmAssetItem& owner, const PropServices& services);
    uKdComboColorBox::TKdComboColorBox& combo() { return *m_combo; }
    kit::Edit& edit() { return *m_edit; }

protected:
    void SetupRow(const KJson::Json& descriptor) override;

private:
    void colorChanged();
    void editChanged();

    uKdComboColorBox::TKdComboColorBox* m_combo = nullptr;
    kit::Edit* m_edit = nullptr;
};

} // namespace Tessary
