// The designer's information and background fields: the two property tabs' controls, each bound
// to its member of the theme tree and written back as it is edited, the preview picture and the
// background file's still, and the background file's choice.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kit {
class Control;
class Edit;
class Image;
class Label;
class Layout;
class Memo;
class TabItem;
} // namespace kit

namespace Tessary {

class TKdCombobox;
class TessaryForm;
class TessaryThemeTree;

class TessaryThemeFields {
public:
    // The tree shows the 2D VFX item only for a picture background.
    TessaryThemeFields(TessaryForm& owner, TessaryThemeTree& tree);
    TessaryThemeFields(const TessaryThemeFields&) = delete;
    TessaryThemeFields& operator=(const TessaryThemeFields&) = delete;

    void buildInfoTab(kit::TabItem& tab);
    void buildBackgroundTab(kit::TabItem& tab);
    // Fill the fields from the loaded theme tree.
    void InitInfo();
    void InitBackground();
    // The project's preview picture in its box (none while it has none).
    void showPreviewPicture();

    // See TFrmTessary::BindJsonToControl and its write-backs.
    void BindJsonToControl(std::string_view section, kit::Control& control, bool writeBack,
                           std::string_view def, std::string_view member, std::string_view property);
    void DoEditJsonChange(kit::Control& sender);
    void DoComboJsonChange(kit::Control& sender);

private:
    kit::Layout& fieldRow(kit::Control& parent, std::string_view name, std::string_view label);
    kit::Edit& fieldEdit(kit::Control& parent, std::string_view name, std::string_view label);
    // What a bound control's edit writes: its member, with an empty default.
    void writeBound(const kit::Control& control, std::string_view text);
    void nameChanged();
    void kindChanged();
    void srcChanged();
    void showImageKind(bool image);
    std::string backgroundKind() const;
    void previewChosen(const std::string& file);
    void backgroundPictureClicked();
    void chooseBackgroundFile();
    void showBackground(const std::string& file);
    void previewBoxClicked();

    TessaryForm& m_owner;
    TessaryThemeTree& m_tree;

    // The member of the theme tree each bound control shows (its section by name, so that no
    // pointer into the tree outlives a change of it).
    struct JsonBinding {
        std::string section;
        std::string member;
        bool storesEnglish = false; // a TKdCombobox bound on its text
    };
    std::map<const kit::Control*, JsonBinding> m_bindings;

    // The controls: not owned, in the form's tree.
    kit::Edit* edName = nullptr;
    kit::Edit* edWidth = nullptr;
    kit::Edit* edHeight = nullptr;
    kit::Edit* edVer = nullptr;
    kit::Edit* edAuthor = nullptr;
    kit::Edit* edLink = nullptr;
    kit::Edit* edTag = nullptr;
    kit::Memo* memDescription = nullptr;
    // Shown in the user's language; the tree keeps the English item.
    TKdCombobox* cbGenre = nullptr;
    TKdCombobox* cbKind = nullptr;
    kit::Edit* edSrc = nullptr;
    kit::Label* lbBgSize = nullptr;
    kit::Image* imgBackground = nullptr;
    kit::Image* imgPreview = nullptr;
};

} // namespace Tessary
