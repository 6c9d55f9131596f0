// The instance panel: preview, rows by kind, adding and removing properties.
#include "designer/props/FmAssetItem.h"

#include "designer/props/FmPropColor.h"
#include "designer/props/FmPropImage.h"
#include "designer/props/FmPropNumbers.h"
#include "designer/props/FmPropRows.h"
#include "designer/props/PropCatalogue.h"
#include "designer/props/PropValueText.h"
#include "shared/FileIO.h"
#include "shared/PictureFile.h"
#include "shared/ThemeProject.h"
#include "shared/kStrings.h"

#include <algorithm>

namespace Tessary {

namespace {

using kit::Align;
using PropValueText::PropKind;
// The height of the hidden, read-only path edit.
constexpr float kPathHeight = 22;

// With no other instance to count, a copy folder that could be deleted is one strictly inside the
// project's Res folder, reached through no linked folder.
bool IsOwnCopy(const std::string& project, const std::string& pathText) {
    // An empty object stands for the other instances, so the verdict rests only on the project
    // folder and the path.
    return ThemeProject::CopyFolderVerdict(KJson::Json::object(), project, pathText) ==
           ThemeProject::FolderVerdict::Delete;
}

} // namespace

TFmAssetItem::TFmAssetItem(const PropServices& services, std::string projectFolder, std::string_view key,
                           JsonRef instance)
    : TFmObjJsBase(std::move(projectFolder)), m_services(services) {
    m_imgPreview =
        &addPlaced<kit::Image>({.name = "imgPreview", .align = Align::Top, .size = {0, kPreviewHeight}});
    m_imgPreview->setWrapMode(kit::ImageWrapMode::Fit);
    // A click opens the asset's folder with the shell. With no path, the click does nothing.
    m_imgPreview->onClick = [this](kit::Control&) {
        if (!m_assetItemPath.empty())
            m_services.shell.OpenWithShell(m_assetItemPath);
    };
    m_lbNoPreview = &m_imgPreview->addPlaced<kit::Label>(
        {.name = "lbNoPreview", .align = Align::Center, .size = {120, 20}});
    // The label does not take clicks, so they reach the image beneath it.
    m_lbNoPreview->setHitTestable(false);
    m_edPath = &addPlaced<kit::Edit>({.name = "edPath", .align = Align::Top, .size = {0, kPathHeight}});
    m_edPath->setReadOnly(true);
    m_edPath->setViewOnDemand(true);
    m_edPath->setVisible(false);
    Init(key, std::move(instance));
}

TFmAssetItem::~TFmAssetItem() = default;

KJson::Json* TFmAssetItem::jsProps() const {
    // The result is null when there is no instance, no "properties" member, or a member that is
    // not an array. Callers treat null as having no rows.
    KJson::Json* instance = js();
    KJson::Json* props = instance ? KJson::FindMember(*instance, "properties") : nullptr;
    return props && props->is_array() ? props : nullptr;
}

TFmOptionItemBase* TFmAssetItem::FindRow(std::string_view propName) const {
    for (TFmOptionItemBase* row : m_rows)
        if (kStrings::eq(row->propName(), propName))
            return row;
    return nullptr;
}

void TFmAssetItem::RefreshLang() {
    m_lbNoPreview->setText(lang("NO PREVIEW"));
    for (TFmOptionItemBase* row : m_rows)
        row->RefreshLang();
}

void TFmAssetItem::UpdateData() {
    const KJson::Json* instance = js();
    if (!instance)
        return;
    const std::string path = KJson::getJs(*instance, "path", "");
    m_edPath->setText(path, kit::Notify::No);
    // An empty path leaves the asset path empty, which turns off both the preview and the click.
    m_assetItemPath = path.empty() ? std::string() : FileIO::WithTrailingDelimiter(fullpath(path));
    // Computed on each UpdateData. AddProp and RemoveProp use it to decide whether the item's file
    // on disk is edited too.
    m_isOwnCopy = IsOwnCopy(projectFolder(), path);
    ShowPreview();
    beginUpdate();
    // std::exchange empties m_rows before the rows are removed, so the list never holds a freed
    // row.
    for (TFmOptionItemBase* row : std::exchange(m_rows, {}))
        remove(*row);
    // The height is the preview plus each row's height and gap. For example, two rows 30 high add
    // 60 plus twice kRowGap. The hidden path edit is not counted.
    float height = kPreviewHeight;
    if (const KJson::Json* props = jsProps())
        for (std::size_t i = 0; i < props->size(); ++i)
            height += AddRow(i);
    setHeight(height);
    endUpdate();
}

void TFmAssetItem::ShowPreview() {
    kit::SharedBitmap picture =
        m_assetItemPath.empty()
            ? nullptr
            : PictureFile::LoadSharedPicture(m_services.codec, ThemeProject::PreviewPicture(m_assetItemPath));
    // The "NO PREVIEW" label shows whenever no picture was loaded, whether the path is empty or
    // the load failed.
    m_lbNoPreview->setVisible(picture == nullptr);
    m_imgPreview->setBitmap(std::move(picture));
}

std::unique_ptr<TFmOptionItemBase> TFmAssetItem::CreateAssetFmByKind(std::string_view kind) {
    const std::optional<PropKind> known = PropValueText::KindOf(kind);
    // A kind string that PropValueText does not know makes no row.
    if (!known)
        return nullptr;
    switch (*known) {
    case PropKind::SplitLine:
        return std::make_unique<TFmPropSplitLine>(*this, m_services);
    case PropKind::String:
        return std::make_unique<TFmPropString>(*this, m_services);
    case PropKind::Combobox:
        return std::make_unique<TFmPropCombobox>(*this, m_services);
    case PropKind::Vector3:
        return std::make_unique<TFmPropVector3>(*this, m_services);
    case PropKind::Vector2:
        return std::make_unique<TFmPropVector2>(*this, m_services);
    case PropKind::Number:
        return std::make_unique<TFmPropNumber>(*this, m_services);
    case PropKind::Percent:
        return std::make_unique<TFmPropPercent>(*this, m_services);
    case PropKind::Color:
        return std::make_unique<TFmPropColor>(*this, m_services);
    case PropKind::Checkbox:
        return std::make_unique<TFmPropCheckbox>(*this, m_services);
    case PropKind::CheckboxLine:
        return std::make_unique<TFmPropCheckboxLine>(*this, m_services);
    case PropKind::ImageFromBg:
        return std::make_unique<TFmPropGen_Image_From_Bg>(*this, m_services);
    case PropKind::ImageFromBgPos:
        return std::make_unique<TFmPropGen_Image_From_Bg_Pos>(*this, m_services);
    case PropKind::MinMax:
        return std::make_unique<TFmPropMinMax>(*this, m_services);
    case PropKind::Xyz:
        return std::make_unique<TFmPropXYZ>(*this, m_services);
    case PropKind::Button:
        return std::make_unique<TFmPropButton>(*this, m_services);
    }
    return nullptr;
}

float TFmAssetItem::AddRow(std::size_t index) {
    const KJson::Json* props = jsProps();
    // An index out of range, or an element that is not an object, adds no height.
    if (!props || index >= props->size() || !(*props)[index].is_object())
        return 0; // an element that is no descriptor makes no row
    std::unique_ptr<TFmOptionItemBase> made =
        CreateAssetFmByKind(KJson::getJs((*props)[index], "kind", "string"));
    if (!made)
        return 0;
    // The row keeps an index, not a pointer into the array. The getter below looks up the
    // descriptor again on each call and returns null once the index is past the end or names a
    // non-object.
    made->setDescriptorIndex(index);
    made->setAlign(Align::Top);
    made->margins().setInsets({4, kRowGap, 4, 0});
    TFmOptionItemBase& row = add(std::move(made));
    m_rows.push_back(&row);
    row.Init(objName(), [this, &row]() -> KJson::Json* {
        KJson::Json* array = jsProps();
        KJson::Json* descriptor =
            array && row.descriptorIndex() < array->size() ? &(*array)[row.descriptorIndex()] : nullptr;
        return descriptor && descriptor->is_object() ? descriptor : nullptr;
    });
    // The return value is what the panel grows by: the row's height plus the gap above it.
    return row.height() + kRowGap;
}

void TFmAssetItem::Grow(float delta) {
    setHeight(height() + delta);
    // onHeightChanged lets the owner lay out again after the size changes.
    if (onHeightChanged)
        onHeightChanged(*this);
}

void TFmAssetItem::AddProp(std::string_view name) {
    KJson::Json* instance = js();
    if (!instance || !instance->is_object())
        return;
    KJson::Json* props = KJson::FindMember(*instance, "properties");
    if (!props)
        props = &((*instance)["properties"] = KJson::Json::array());
    // A name that already has a descriptor is ignored, so a property is never added twice.
    if (!props->is_array() || PropCatalogue::FindDescriptor(*props, name))
        return;
    const KJson::Json descriptor = PropCatalogue::AddPropDescriptor(*props, name);
    // Only a descriptor with a "kind" gets a row. AddRow is given the last index, where the new
    // descriptor is taken to sit.
    if (KJson::FindMember(descriptor, "kind"))
        Grow(AddRow(props->size() - 1));
    // For a copy that belongs to the project, the descriptor is also written to the item's file in
    // the asset folder.
    if (m_isOwnCopy)
        PropCatalogue::AddToItemFile(m_assetItemPath, descriptor);
}

void TFmAssetItem::RemoveProp(std::string_view name, TFmOptionItemBase& row) {
    const auto found = std::find(m_rows.begin(), m_rows.end(), &row);
    // A row this panel does not hold is ignored.
    if (found == m_rows.end())
        return;
    // The name is copied before remove() frees the row, since `name` may view the row's own text.
    const std::string propName(name);
    // Both values are read from the row before it is freed.
    const float shrink = row.height() + kRowGap;
    const std::size_t rowIndex = row.descriptorIndex();
    m_rows.erase(found);
    remove(row); // frees it
    if (KJson::Json* props = jsProps()) {
        // The row's own descriptor; another of that name only when the row's is gone.
        std::optional<std::size_t> index;
        // For example, if the row's index is 2 but the descriptor at 2 now has another name, the
        // descriptor is searched for by name instead.
        if (rowIndex < props->size() &&
            kStrings::eq(PropCatalogue::DescriptorName((*props)[rowIndex]), propName))
            index = rowIndex;
        else
            index = PropCatalogue::FindDescriptor(*props, propName);
        if (index) {
            props->erase(*index);
            // Rows after the erased descriptor move down one place. With index 1 erased, a row at
            // 3 becomes 2.
            for (TFmOptionItemBase* other : m_rows)
                if (other->descriptorIndex() > *index)
                    other->setDescriptorIndex(other->descriptorIndex() - 1);
        }
    }
    if (m_isOwnCopy)
        PropCatalogue::RemoveFromItemFile(m_assetItemPath, propName);
    // The panel shrinks by the same amount AddRow once added for the row.
    Grow(-shrink);
}

void TFmAssetItem::QueueRemoveProp(TFmOptionItemBase& row) {
    // The removal is posted under the row's token rather than run directly, so the row is not
    // freed while its own code is still running.
    m_services.dispatcher.post(row.token(), [this, &row] { RemoveProp(row.propName(), row); });
}

void TFmAssetItem::FlushDelayedUpdates() {
    for (TFmOptionItemBase* row : m_rows)
        row->FlushDelayedUpdate();
}

void TFmAssetItem::ShowAddPropertyMenu(kit::PointF screen) {
    kit::Menu menu;
    // Ids start at 1, so item i has id i + 1. A chosen id of 3 therefore picks the name at index
    // 2, and any id outside 1 to the name count adds nothing.
    for (std::size_t i = 0; i < PropCatalogue::kAddPropertyNames.size(); ++i)
        menu.add(kit::MenuItem::command(static_cast<kit::MenuItem::Id>(i + 1),
                                        std::string(PropCatalogue::kAddPropertyNames[i])));
    // The token is checked after the popup returns, so nothing is added if the panel no longer
    // lives.
    const kit::AliveToken alive = token();
    const kit::MenuItem::Id chosen = m_services.shell.ChoosePopupItem(menu, screen);
    if (alive.isAlive() && chosen >= 1 && chosen <= PropCatalogue::kAddPropertyNames.size())
        AddProp(PropCatalogue::kAddPropertyNames[chosen - 1]);
}

} // namespace Tessary
