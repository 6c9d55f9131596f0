// Our scene container: the root control of a scene, owner of its elements, data sources and scene
// objects, and the host every one of them asks for its application services, its container and
// the scene-wide label store.
#pragma once

#include "kit/base/Color.h"
#include "kit/ui/Control.h"
#include "scene/host/SceneActions.h"
#include "scene/host/SceneBinding.h"
#include "scene/host/SceneLabels.h"
#include "scene/host/SceneOutline.h"
#include "scene/runtime/UKIntf.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kit {
class Form;
}

namespace scene {

struct SceneRuntime;

// The folders the host offers (path texts; each is given its trailing delimiter). The scene folder
// is the theme folder that relative paths of the scene are taken from.
struct SceneFolders {
    std::string scene = {};
    std::string root = {};
    std::string app = {};
    std::string res = {};
    std::string cache = {};
    std::string appData = {};
    std::string data = {};
    std::string themeData = {};
};

// Elements are the container's children (and theirs); the other components (data sources, scene
// objects) are held in the order they were added and freed in the reverse order, before the
// elements. Components are found by name ignoring ASCII case, as the platform's components are.
class SceneContainer : public kit::Control,
                       public UKIntf::IKAppIntf,
                       public UKIntf::IKContainerIntf,
                       public UKIntf::IKDataSourceIntf {
public:
    explicit SceneContainer(SceneRuntime& runtime);
    ~SceneContainer() override;

    SceneRuntime& runtime() const { return m_runtime; }

    const SceneFolders& folders() const { return m_folders; }
    void setFolders(const SceneFolders& folders);

    // The scene's background, painted under its elements; 0 paints none.
    kit::AlphaColor background() const { return m_background; }
    void setBackground(kit::AlphaColor color);

    // The form the scene is shown on (not owned; nullptr: none): its window is the container's
    // and the application's, and SetWinBounds moves it.
    void setForm(kit::Form* form) { m_form = form; }

    // A component that is not an element, owned from now on (by the staged scene while one is
    // read).
    kit::meta::Object& addComponent(std::string_view name, std::unique_ptr<kit::meta::Object> component);
    // A component or element of that name, components first; nullptr when there is none. While a
    // new scene is read, only its staged components.
    kit::meta::Object* findComponent(std::string_view name) const;
    // The components, in the order they were added.
    std::vector<kit::meta::Object*> components() const;
    // Frees every component and element.
    void clearScene();

    SceneLabels& labels() { return m_labels; }

    using NamedComponents = std::vector<std::pair<std::string, std::unique_ptr<kit::meta::Object>>>;
    // What a new scene made of the container's while it was read.
    struct StagedScene {
        SceneLabels labels;          // what its sources published
        NamedComponents components; // its data sources and other components, in the order added
    };

    // Made while a new scene is read, before its first element or source: until it is taken or
    // goes, components added go to a list of the new scene's own, which GetDSbyName and
    // GetCmdIntfByName search instead of the shown scene's (so models bind to the new scene's
    // sources as they load), and the label operations of IKDataSourceIntf go to a store of the
    // new scene's own. So the scene shown meanwhile keeps its components and labels whether the
    // new one is installed or refused: a refused scene's staged components are freed while the
    // staging stands, and what they publish or clear never reaches the shown scene.
    class SceneStaging {
    public:
        explicit SceneStaging(SceneContainer& container);
        ~SceneStaging(); // frees what was staged, unless taken
        SceneStaging(const SceneStaging&) = delete;
        SceneStaging& operator=(const SceneStaging&) = delete;
        // Ends the staging.
        StagedScene take();

    private:
        SceneContainer& m_container;
    };

    // Binds a property of one of the scene's elements or components to the labels its template
    // ("${clock.Hour}:${clock.Minute}") names; see SceneBinding::Bind. Bind once every source the
    // template names is in the scene. The binding goes with its object: when an element is freed
    // (the container takes the element's onFreeing for this), or the container frees a component.
    void Bind(kit::meta::Object& object, std::string_view property, std::string_view valueWithTags);
    // The object's bindings, or nullptr when none of its properties is bound.
    const SceneBinding* bindingOf(const kit::meta::Object& object) const;
    // Every object's bindings, in the order the objects were first bound.
    const std::vector<std::unique_ptr<SceneBinding>>& bindings() const { return m_bindings; }
    // The scene's actions, which DoAction runs.
    SceneActions& actions() { return m_actions; }
    const SceneActions& actions() const { return m_actions; }
    // The scene's shape as its file wrote it, for writing it back.
    SceneOutline& outline() { return m_outline; }
    const SceneOutline& outline() const { return m_outline; }
    // The host's window scale, given to every scene object's model (WinScale), also to those of
    // the scenes loaded later, and to the scene's own size; 1 until set.
    float winScale() const { return m_winScale; }
    void setWinScale(float scale);
    // The scene's size as its file gives it (dips at scale 1); the container takes it times the
    // window scale.
    kit::SizeF designSize() const { return m_designSize; }
    void setDesignSize(kit::SizeF size);

    // The control StartDragSkin gave out, until StopDragSkin.
    bool isDraggingSkin() const { return m_draggingSkin; }

    // A folder watched by the scene's file lists changed (the folder-change message reached the
    // container's window): each file list is filled again, once for a burst of such messages.
    void FolderChanged();

    // What the scene asks its host to run; unset handlers do nothing. onAction is told of each
    // action before the container runs it.
    std::function<void(kit::meta::Object* sender, std::string_view action)> onAction;
    std::function<void(std::string_view target, kit::meta::Object* sender)> onCall;
    std::function<void(kit::meta::Object* sender)> onContainerClick;
    std::function<void(kit::meta::Object* sender)> onContainerDblClick;

    // IKAppIntf. Texts pass through untranslated.
    std::string GetLang(std::string_view text) override;
    std::string GetRootPath() override;
    std::string GetAppPath() override;
    std::string GetResPath() override;
    std::string GetCachePath() override;
    std::string GetAppDataPath() override;
    std::string GetDataPath() override;
    std::string GetThemeDataPath() override;
    std::string FullPath(std::string_view path) override;
    std::string ShortPath(std::string_view path) override;

    // IKContainerIntf.
    std::uintptr_t GetHandle() override;
    std::uintptr_t GetAppHandle() override;
    void SetWinBounds(int left, int top, int width, int height) override;
    void DoAction(kit::meta::Object* sender, std::string_view action) override;
    void Call(std::string_view target, kit::meta::Object* sender) override;
    UKIntf::IKCMDIntf* GetCmdIntfByName(std::string_view name) override;
    kit::meta::Object* GetDSbyName(std::string_view name) override;
    kit::Control* StartDragSkin() override;
    void StopDragSkin() override;
    void DoContainerClick(kit::meta::Object* sender) override;
    void DoContainerDblClick(kit::meta::Object* sender) override;

    // IKDataSourceIntf: the scene-wide label store (labels()).
    std::string GetLabel(std::string_view key) override;
    void SetLabel(std::string_view key, std::string_view value) override;
    void ClearLabels(std::string_view prefix) override;
    void InitLabels(std::string_view prefix, std::string_view fileName) override;
    void SaveLabels(std::string_view prefix, std::string_view fileName) override;

protected:
    void paint(kit::Canvas& canvas) override;

private:
    struct Component {
        std::string name;
        std::unique_ptr<kit::meta::Object> object;
    };
    // The store the label operations reach: the staged one while a new scene is read.
    SceneLabels& labelStore() { return m_staged ? m_staged->labels : m_labels; }
    void freeComponents();
    // Frees the object's binding, which unregisters from its sources.
    void dropBinding(const kit::meta::Object& object);
    void dropAllBindings();

    SceneRuntime& m_runtime;
    SceneFolders m_folders;
    kit::AlphaColor m_background = 0;
    kit::Form* m_form = nullptr; // not owned
    std::vector<Component> m_components;
    SceneLabels m_labels;
    std::optional<StagedScene> m_staged;
    SceneActions m_actions;
    SceneOutline m_outline;
    float m_winScale = 1;
    kit::SizeF m_designSize;
    std::vector<std::unique_ptr<SceneBinding>> m_bindings;
    std::unordered_map<const kit::meta::Object*, SceneBinding*> m_bindingOf; // m_bindings by target
    bool m_draggingSkin = false;
    bool m_folderChangePending = false;
};

} // namespace scene
