#include "scene/host/SceneContainer.h"

#include "scene/elements/uKDControlsLists.h"
#include "scene/model/UKObject.h"
#include "scene/runtime/SceneRuntime.h"

#include "kit/gfx/Brush.h"
#include "kit/gfx/Canvas.h"
#include "kit/ui/Form.h"
#include "shared/KPath.h"

#include <algorithm>

namespace scene {

namespace {

// Each file list in the tree below control.
void refreshFileLists(kit::Control& control) {
    if (auto* list = dynamic_cast<uKDControls::TKdFileListbox*>(&control)) {
        list->RefreshIcons();
        return;
    }
    for (kit::Control* child : control.children())
        refreshFileLists(*child);
}

// Folders are handed out with their trailing delimiter, since callers append names to them;
// an unset folder stays empty.
std::string asFolder(std::string_view path) {
    std::string folder(path);
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder;
}

char foldedChar(char c) {
    if (c == '/')
        return '\\';
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Whether path starts with folder, comparing as Windows does (case and either delimiter alike).
bool startsWithFolder(std::string_view path, std::string_view folder) {
    return path.size() >= folder.size() &&
           std::equal(folder.begin(), folder.end(), path.begin(),
                      [](char a, char b) { return foldedChar(a) == foldedChar(b); });
}

// Every scene object's model of the entries and their children.
void scaleModels(const std::vector<SceneEntry>& entries, float scale) {
    for (const SceneEntry& entry : entries) {
        if (UKObject::KObjectBase* model = UKObject::KObjectOf(entry.object))
            model->SetWinScale(scale);
        scaleModels(entry.children, scale);
    }
}

} // namespace

// Elements outside the scene's size are cut off, as its window would.
SceneContainer::SceneContainer(SceneRuntime& runtime) : m_runtime(runtime) {
    setClipChildren(true);
}

// Elements and components may still call their host while they go, so they go while the
// container is whole.
SceneContainer::~SceneContainer() {
    clearScene();
}

void SceneContainer::setFolders(const SceneFolders& folders) {
    m_folders = {asFolder(folders.scene), asFolder(folders.root),    asFolder(folders.app),
                 asFolder(folders.res),   asFolder(folders.cache),   asFolder(folders.appData),
                 asFolder(folders.data),  asFolder(folders.themeData)};
}

void SceneContainer::setBackground(kit::AlphaColor color) {
    if (m_background == color)
        return;
    m_background = color;
    repaint();
}

kit::meta::Object& SceneContainer::addComponent(std::string_view name, std::unique_ptr<kit::meta::Object> component) {
    if (m_staged) {
        m_staged->components.emplace_back(std::string(name), std::move(component));
        return *m_staged->components.back().second;
    }
    m_components.push_back({std::string(name), std::move(component)});
    return *m_components.back().object;
}

kit::meta::Object* SceneContainer::findComponent(std::string_view name) const {
    if (name.empty())
        return nullptr;
    if (m_staged) {
        for (const auto& [stagedName, object] : m_staged->components)
            if (kit::meta::iequals(stagedName, name))
                return object.get();
        return nullptr;
    }
    for (const Component& component : m_components)
        if (kit::meta::iequals(component.name, name))
            return component.object.get();
    return findDescendant(name);
}

std::vector<kit::meta::Object*> SceneContainer::components() const {
    std::vector<kit::meta::Object*> out;
    for (const Component& component : m_components)
        out.push_back(component.object.get());
    return out;
}

void SceneContainer::clearScene() {
    freeComponents();
    while (!children().empty())
        remove(*children().back());
    dropAllBindings();
    m_labels.clear({});
    m_actions.Clear();
    m_outline = {};
    m_draggingSkin = false;
}

void SceneContainer::setWinScale(float scale) {
    m_winScale = scale;
    setSize({m_designSize.width * scale, m_designSize.height * scale});
    scaleModels(m_outline.entries, scale);
}

void SceneContainer::setDesignSize(kit::SizeF size) {
    m_designSize = size;
    setSize({size.width * m_winScale, size.height * m_winScale});
}

// Last added first: a later component may hold on to an earlier one.
void SceneContainer::freeComponents() {
    while (!m_components.empty()) {
        std::unique_ptr<kit::meta::Object> last = std::move(m_components.back().object);
        m_components.pop_back();
        dropBinding(*last);
        last.reset();
    }
}

void SceneContainer::Bind(kit::meta::Object& object, std::string_view property, std::string_view valueWithTags) {
    SceneBinding*& binding = m_bindingOf[&object];
    if (!binding) {
        binding = m_bindings.emplace_back(std::make_unique<SceneBinding>(object, *this)).get();
        if (auto* element = dynamic_cast<kit::Control*>(&object))
            element->onFreeing = [this](kit::Control& freed) { dropBinding(freed); };
    }
    binding->Bind(*this, property, valueWithTags);
}

const SceneBinding* SceneContainer::bindingOf(const kit::meta::Object& object) const {
    const auto found = m_bindingOf.find(&object);
    return found == m_bindingOf.end() ? nullptr : found->second;
}

// From the newest: a scene is freed from its front elements, which were bound last.
void SceneContainer::dropBinding(const kit::meta::Object& object) {
    const auto indexed = m_bindingOf.find(&object);
    if (indexed == m_bindingOf.end())
        return;
    const SceneBinding* binding = indexed->second;
    m_bindingOf.erase(indexed);
    const auto found = std::find_if(m_bindings.rbegin(), m_bindings.rend(),
                                    [&](const auto& kept) { return kept.get() == binding; });
    m_bindings.erase(std::next(found).base());
}

// What is left belongs to elements taken out of the scene and still alive elsewhere: they must
// not call back into a container that may be gone by the time they are freed.
void SceneContainer::dropAllBindings() {
    for (const auto& binding : m_bindings)
        if (auto* element = dynamic_cast<kit::Control*>(&binding->target()))
            element->onFreeing = nullptr;
    m_bindingOf.clear();
    m_bindings.clear();
}

void SceneContainer::paint(kit::Canvas& canvas) {
    if (m_background == 0)
        return;
    kit::Brush brush;
    brush.color = m_background;
    canvas.fillRect(kit::RoundRect(localRect()), brush, paintOpacity());
}

std::string SceneContainer::GetLang(std::string_view text) {
    return std::string(text);
}

std::string SceneContainer::GetRootPath() {
    return m_folders.root;
}

std::string SceneContainer::GetAppPath() {
    return m_folders.app;
}

std::string SceneContainer::GetResPath() {
    return m_folders.res;
}

std::string SceneContainer::GetCachePath() {
    return m_folders.cache;
}

std::string SceneContainer::GetAppDataPath() {
    return m_folders.appData;
}

std::string SceneContainer::GetDataPath() {
    return m_folders.data;
}

std::string SceneContainer::GetThemeDataPath() {
    return m_folders.themeData;
}

std::string SceneContainer::FullPath(std::string_view path) {
    return KPath::GetAbsolutePath(m_folders.scene, path);
}

std::string SceneContainer::ShortPath(std::string_view path) {
    const std::string_view folder = m_folders.scene;
    if (folder.empty() || path.size() <= folder.size() || !startsWithFolder(path, folder))
        return std::string(path);
    return std::string(path.substr(folder.size()));
}

std::uintptr_t SceneContainer::GetHandle() {
    return m_form ? static_cast<std::uintptr_t>(m_form->window().handle()) : 0;
}

// The scene's window is the program's own.
std::uintptr_t SceneContainer::GetAppHandle() {
    return GetHandle();
}

void SceneContainer::SetWinBounds(int left, int top, int width, int height) {
    if (m_form)
        m_form->setBounds({left, top, left + width, top + height});
}

void SceneContainer::DoAction(kit::meta::Object* sender, std::string_view action) {
    if (onAction)
        onAction(sender, action);
    m_actions.Run(*this, sender, action);
}

void SceneContainer::Call(std::string_view target, kit::meta::Object* sender) {
    if (onCall)
        onCall(target, sender);
}

// An object with a model takes its commands through the model.
UKIntf::IKCMDIntf* SceneContainer::GetCmdIntfByName(std::string_view name) {
    kit::meta::Object* object = findComponent(name);
    if (UKObject::KObjectBase* model = UKObject::KObjectOf(object))
        return model;
    return dynamic_cast<UKIntf::IKCMDIntf*>(object);
}

kit::meta::Object* SceneContainer::GetDSbyName(std::string_view name) {
    return findComponent(name);
}

// Dragging the scene moves the whole scene within its window.
kit::Control* SceneContainer::StartDragSkin() {
    m_draggingSkin = true;
    return this;
}

void SceneContainer::StopDragSkin() {
    m_draggingSkin = false;
}

void SceneContainer::DoContainerClick(kit::meta::Object* sender) {
    if (onContainerClick)
        onContainerClick(sender);
}

void SceneContainer::DoContainerDblClick(kit::meta::Object* sender) {
    if (onContainerDblClick)
        onContainerDblClick(sender);
}

std::string SceneContainer::GetLabel(std::string_view key) {
    return labelStore().get(key);
}

void SceneContainer::SetLabel(std::string_view key, std::string_view value) {
    labelStore().set(key, value);
}

void SceneContainer::ClearLabels(std::string_view prefix) {
    labelStore().clear(prefix);
}

void SceneContainer::InitLabels(std::string_view prefix, std::string_view fileName) {
    labelStore().load(prefix, fileName);
}

void SceneContainer::SaveLabels(std::string_view prefix, std::string_view fileName) {
    labelStore().save(prefix, fileName);
}

SceneContainer::SceneStaging::SceneStaging(SceneContainer& container) : m_container(container) {
    m_container.m_staged.emplace();
}

// Last added first, while the labels are still staged: what the going components clear or
// publish stays in the staged store.
SceneContainer::SceneStaging::~SceneStaging() {
    if (!m_container.m_staged)
        return;
    NamedComponents& staged = m_container.m_staged->components;
    while (!staged.empty()) {
        std::unique_ptr<kit::meta::Object> last = std::move(staged.back().second);
        staged.pop_back();
        last.reset();
    }
    m_container.m_staged.reset();
}

SceneContainer::StagedScene SceneContainer::SceneStaging::take() {
    StagedScene staged = std::move(m_container.m_staged).value_or(StagedScene());
    m_container.m_staged.reset();
    return staged;
}

// The system announces every single change; lists are filled again once the messages queued
// with the first have been handled.
void SceneContainer::FolderChanged() {
    if (m_folderChangePending)
        return;
    m_folderChangePending = true;
    m_runtime.dispatcher.post(token(), [this] {
        m_folderChangePending = false;
        refreshFileLists(*this);
    });
}

} // namespace scene
