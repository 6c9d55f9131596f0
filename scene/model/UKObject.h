// The scene object base: the model paired with each element or data source of a scene. It reads the
// element's JSON attributes and sets them as properties by name, binds them to data sources through
// "${source.label}" placeholders, writes them back, runs commands on the element (at once or
// delayed), keeps per-object settings in the configuration store, scales the element with the
// host's window scale, reports the element's events as action names, and exports the element as
// HTML, CSS and script.
//
// Visual models (KControlBase, KRectangleBase) and data-source models (KDataSourceBase) derive from
// KObjectBase; each scene type owns its element and its model and offers IKObjectIntf to reach it.
// The host's order: make the type, LoadAttr with the element's JSON object, optionally LoadConfig,
// then InitFinished; SavePropertys when the scene is saved; WinScale whenever the host's scale
// changes. Main thread only.
#pragma once

#include "scene/runtime/UKIntf.h"
#include "shared/KJson.h"

#include "kit/base/Liveness.h"
#include "kit/meta/Object.h"
#include "kit/meta/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kit {
struct MouseEvent;
}
namespace scene {
struct SceneRuntime;
}
namespace uKdDataSource {
class TkdDataSource;
}

namespace UKObject {

// One object's part of the web export.
struct TWeb {
    std::string html;
    std::string css;
    std::string js;
};

// Whether the text is a binding template: it holds "${" and, anywhere, a "}".
bool StrContainTag(std::string_view text);

class KObjectBase;

// Offered by every scene type that has a model: the way from an element to its model.
class IKObjectIntf {
public:
    virtual KObjectBase* GetKObj() = 0;

protected:
    ~IKObjectIntf() = default;
};

// The model behind an object, or nullptr when it offers none.
KObjectBase* KObjectOf(kit::meta::Object* object);

// The attributes of the last LoadAttr in the order written; keys keep their case and are found
// ignoring ASCII case.
class TAttrMap {
public:
    using Entry = std::pair<std::string, kit::meta::Value>;

    void set(std::string_view key, kit::meta::Value value);
    const kit::meta::Value* find(std::string_view key) const;
    void clear();
    std::size_t size() const { return m_entries.size(); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index; // lowered key -> position
};

// Property paths compare ASCII case-insensitively.
struct PathLess {
    bool operator()(std::string_view a, std::string_view b) const;
    using is_transparent = void;
};

class KObjectBase : public kit::meta::Object, public UKIntf::IKBindingIntf, public UKIntf::IKCMDIntf {
public:
    using TMouseHandler = std::function<void(kit::meta::Object& sender, const kit::MouseEvent& event)>;

    // owner: the host (the scene's container), asked here for its interfaces; element: the element
    // or data source this model describes. Both outlive the model; the runtime too.
    KObjectBase(scene::SceneRuntime& runtime, kit::meta::Object* owner, kit::meta::Object* element);
    ~KObjectBase() override;
    KObjectBase(const KObjectBase&) = delete;
    KObjectBase& operator=(const KObjectBase&) = delete;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // --- Virtual operations, in their order.
    // The element changed the way it looks; nothing in the base.
    virtual void PaintChanged(kit::meta::Object* sender);
    // Adds the names of the events the object offers to Events: "onLoad" in the base. An
    // override calls the base first; a class that overrides it calls ResetEvents from its
    // constructor, since a base constructor cannot reach the override.
    virtual void InitAllEvents();
    // Records the design (unscaled) values of the scalable properties: the base clears the map,
    // descendants then call RecordScaleValue for each of theirs. The element holds the design
    // values while it runs.
    virtual void SaveScaleValue();
    // Sets every recorded property to its design value times WinScale (also at 1, so going back
    // to 1 restores the design).
    virtual void ApplyScale();
    // Keeps the node's members (but "meters", "type", "meter", "measure", the ones IsSkipProperty
    // names and the ones DoLoadAttrItem takes) in attrMap, then UpdatePropertys.
    virtual void LoadAttr(const KJson::Json& node);
    // True when the model took the member itself; false in the base.
    virtual bool DoLoadAttrItem(std::string_view key, const KJson::Json& value);
    virtual bool IsSkipProperty(std::string_view name);
    // Sets every attribute as a property; a template binds its property and sets it empty.
    virtual void LoadPropertys();
    // Sets the element's property by path (kit::meta rules); "name" is never set this way.
    virtual void SetProperty(std::string_view name, const kit::meta::Value& value);
    // Writes the element's name under "name" (left out when empty); descendants add their keys,
    // bound properties as their templates (setBindJs) and scaled ones as design values.
    virtual void SavePropertys(KJson::Json& node);
    // IKCMDIntf: later through the runtime's delayed-command queue when delay > 0, else at once.
    // A queued command is dropped once this object is gone.
    bool DoDelayCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params,
                    float delay) override;
    // "script" passes its "target" to the container's Call; every other word is not the base's.
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    std::string GetCmdList() override;
    std::string GetPropList() override;
    bool IsAnimationCmd(std::string_view cmd) override;
    // A value for a property a descendant binds itself; nothing in the base.
    virtual void SetBindingValue(std::string_view propertyName, std::string_view value);
    // Every "name=value" line of the object's settings section set as a property.
    virtual void LoadConfig();
    // The host has applied the attributes and settings; nothing in the base.
    virtual void InitFinished();
    // The object's settings section (GetConfigSecName) of the configuration store. A value equal
    // to its default is not stored; nothing reaches the disk before saveIni. Without a section
    // name (an unnamed element) nothing is written.
    virtual std::string getIni(std::string_view ident, std::string_view def);
    virtual int getIni(std::string_view ident, int def);
    virtual bool getIni(std::string_view ident, bool def);
    virtual float getIni(std::string_view ident, float def);
    virtual void setIni(std::string_view ident, std::string_view value, std::string_view def);
    virtual void setIni(std::string_view ident, bool value, bool def);   // "1" / "0"
    virtual void setIni(std::string_view ident, int value, int def);
    virtual void setIni(std::string_view ident, float value, float def); // "." and two decimals at most
    // The web export's parts: the tag ("div" in the base), its attributes, its content (already
    // HTML-escaped), the CSS lines ("\r\t" + declaration + ";" each) and the script.
    virtual std::string DoGetHtmlTagName();
    virtual std::string DoGetHtmlAttr();
    virtual std::string DoGetHtmlContain();
    virtual std::string DoGenCSS();
    virtual std::string DoGenJS();

    // Keeps literal texts away from the Boolean forms.
    std::string getIni(std::string_view ident, const char* def) { return getIni(ident, std::string_view(def)); }
    void setIni(std::string_view ident, const char* value, const char* def) {
        setIni(ident, std::string_view(value), std::string_view(def));
    }

    // --- Host services; each gives its default without a host.
    std::string Lang(std::string_view text);
    std::string GetLang(std::string_view text) { return Lang(text); }
    std::string GetRootPath();
    std::string GetAppPath();
    std::string GetResPath();
    std::string GetCachePath();
    std::string GetAppDataPath();
    std::string GetDataPath();
    std::string GetThemeDataPath();
    std::string FullPath(std::string_view path);
    std::string ShortPath(std::string_view path);

    // Runs the named action for the element, unless in edit mode or the name is empty.
    void DoAction(std::string_view action);
    // The host's label, or empty.
    std::string GetLabel(std::string_view key);
    // The text with every placeholder replaced by its label; labels are not expanded again.
    std::string ParseAllTags(std::string_view text);

    // Bindings. A template binds the property to the data source of each placeholder (found by
    // the container's GetDSbyName) and is kept for saving; any other value unbinds the property.
    void BindToDataSource(std::string_view propertyName, std::string_view valueWithTags);
    void RemoveBindDs(kit::meta::Object* sender, std::string_view propertyName);
    // The template bound to the property (any case), or nullptr.
    const std::string* BoundTemplate(std::string_view propertyName) const;
    // The data sources this object is bound to, each once.
    std::size_t BoundSourceCount() const { return bindDsList.size(); }
    // IKBindingIntf.
    void UpdateBindingValue(kit::meta::Object* sender, std::string_view propertyName,
                            std::string_view valueWithTags) override;
    // The source is going: it is forgotten, however many bindings it held.
    void RemoveBindDs(kit::meta::Object* sender) override;

    // Writes value under key through setJs (left out when equal to def), or the property's
    // template when the key is bound, so a bound property is saved as its template.
    void setBindJs(KJson::Json& node, std::string_view key, std::string_view def, std::string_view value);
    void setBindJs(KJson::Json& node, std::string_view key, const char* def, const char* value) {
        setBindJs(node, key, std::string_view(def), std::string_view(value));
    }
    void setBindJs(KJson::Json& node, std::string_view key, int def, int value);
    void setBindJs(KJson::Json& node, std::string_view key, float def, float value);
    void setBindJs(KJson::Json& node, std::string_view key, bool def, bool value);

    // The element's design values restored, LoadPropertys, SaveScaleValue, ApplyScale.
    void UpdatePropertys();

    // Multi-line texts in the settings: a line break is stored as the four characters "\r\n".
    std::string getMemo(std::string_view ident, std::string_view def);
    void setMemo(std::string_view ident, std::string_view value);
    // Writes the configuration store to disk; false when it could not.
    bool saveIni();

    // Scaling by WinScale (the Integer forms round to the nearest whole number).
    float conScale(float value) const;
    int conScale(int value) const;
    float conUnScale(float value) const;
    int conUnScale(int value) const;
    float WinScale() const { return FWinScale; }
    // A different scale is stored and applied from the design values, then PaintChanged.
    void SetWinScale(float scale);
    // For SaveScaleValue: records the element's current value of the property path as its design
    // value; nothing for a path naming no number.
    void RecordScaleValue(std::string_view path);
    // The recorded design value of the path (any case), or nothing.
    std::optional<double> ScaleValue(std::string_view path) const;
    // A new design value for a recorded path (a command moved or sized the element): recorded and
    // set on the element scaled. False when the path is not recorded.
    bool SetScaleValue(std::string_view path, double designValue);

    // The settings section: id + "_" + element name, or the element name when id is blank.
    std::string GetConfigSecName() const;
    UKIntf::IKCMDIntf* GetCMDIntf() { return this; }
    // IKCMDIntf.
    kit::meta::Object* GetObject() override { return obj; }
    kit::AliveToken CmdAliveToken() const override { return m_life.token(); }

    // The web export: fills web (the opening tag with its content, the CSS rule, the script);
    // the host puts the children's HTML before GetEndGenerateWeb.
    void BeginGenerateWeb();
    std::string GetEndGenerateWeb();

    // The element's name ("name" by property).
    std::string ElementName() const;
    void SetElementName(std::string_view name);
    const std::string& OnLoad() const { return FOnLoad; }
    void SetOnLoad(std::string_view action) { FOnLoad = action; }
    // Published for the designer; setting it does nothing, so it stays empty.
    const std::string& BindingDataSource() const { return FBindingDataSource; }
    void SetBindingDataSource(std::string_view) {}

    scene::SceneRuntime& Runtime() const { return m_runtime; }

    // --- State, as the descendants and the host use it.
    TMouseHandler FOnRunTimeMouseDown;
    TMouseHandler FOnRunTimeMouseUp;
    TMouseHandler FOnEditModeMouseUp;
    TMouseHandler FOnEditModeMouseDown;
    std::uint32_t FAlignTemp = 0;
    kit::meta::Object* obj;    // the element, not owned
    kit::meta::Object* kOwner; // the host, not owned
    bool IsIniting = false;
    std::vector<std::string> Events;
    // In edit mode no action runs and visual input goes to the edit-mode handlers.
    bool IsEditMode = false;
    TAttrMap attrMap;
    // Design values of the scalable properties by property path.
    std::map<std::string, double, PathLess> scaleValueMap;
    std::string id;
    UKIntf::IKContainerIntf* iw;
    UKIntf::IKDataSourceIntf* ids;
    UKIntf::IKAppIntf* ia;
    UKIntf::IKCMDIntf* ic;
    KJson::Json js = KJson::Json::object(); // for the host's use
    // Binding templates by lower-cased property name.
    std::map<std::string, std::string> bindDesignValueMap;
    TWeb web;

protected:
    // Refills Events through the most derived InitAllEvents.
    void ResetEvents();

private:
    struct BoundSource {
        uKdDataSource::TkdDataSource* source; // not owned
        kit::AliveToken alive;
    };
    void addBoundSource(uKdDataSource::TkdDataSource& source);
    // Sets every recorded property back to its design value, so the element holds the design
    // while attributes or settings are applied and the values recorded.
    void RestoreDesignValues();
    void setScaled(const std::string& path, double value);
    // An object without a name has no settings of its own: it would share the blank section.
    bool hasConfigSection() const;

    scene::SceneRuntime& m_runtime;
    std::string FBindingDataSource;
    std::string FOnLoad;
    float FWinScale = 1.0f;
    std::vector<BoundSource> bindDsList;
    kit::Liveness m_life;
};

} // namespace UKObject
