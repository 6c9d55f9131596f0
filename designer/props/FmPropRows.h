// The property rows of text and choice: split line, string, combo box, check boxes and button.
#pragma once

#include "designer/props/FmOptionItemBase.h"
#include "designer/props/KdCombobox.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/CheckBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Line.h"

namespace Tessary {

// "-": a title and a line; the value never changes. The title is hidden when empty.
class TFmPropSplitLine : public TFmOptionItemBase {
public:
    static constexpr float kHeight = 32;
    TFmPropSplitLine(TFmAssetItem& owner, const PropServices& services);

protected:
    void SetupRow(const KJson::Json& descriptor) override;

private:
    kit::Line* m_line = nullptr;
};

// "string": the edit's text, written on every keystroke.
class TFmPropString : public TFmOptionItemBase {
public:
    TFmPropString(TFmAssetItem& owner, const PropServices& services);
    kit::Edit& edit() { return *m_edit; }

protected:
    void SetupRow(const KJson::Json& descriptor) override;

private:
    kit::Edit* m_edit = nullptr;
};

// "combobox": the chosen item of "items" as the descriptor spells it (not its translation);
// empty when nothing is chosen.
class TFmPropCombobox : public TFmOptionItemBase {
public:
    TFmPropCombobox(TFmAssetItem& owner, const PropServices& services);
    TKdCombobox& combo() { return *m_combo; }

protected:
    void SetupRow(const KJson::Json& descriptor) override;

private:
    TKdCombobox* m_combo = nullptr;
};

// "checkbox": "True" or "False"; a click on the title toggles it too.
class TFmPropCheckbox : public TFmOptionItemBase {
public:
    TFmPropCheckbox(TFmAssetItem& owner, const PropServices& services);
    kit::CheckBox& checkBox() { return *m_check; }

protected:
    void SetupRow(const KJson::Json& descriptor) override;

private:
    kit::CheckBox* m_check = nullptr;
};

// "checkboxLine": a check box with a line below it.
class TFmPropCheckboxLine : public TFmPropCheckbox {
public:
    static constexpr float kHeight = 32;
    TFmPropCheckboxLine(TFmAssetItem& owner, const PropServices& services);
};

// "button": one button; a click sends the value as it is.
class TFmPropButton : public TFmOptionItemBase {
public:
    TFmPropButton(TFmAssetItem& owner, const PropServices& services);
    kit::Button& button() { return *m_button; }

protected:
    void SetupRow(const KJson::Json& descriptor) override;

private:
    kit::Button* m_button = nullptr;
    std::string m_buttonText;
};

} // namespace Tessary
