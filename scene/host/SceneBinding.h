// The bindings of one object of a scene (an element, or a component such as a data source): its
// properties whose values are templates of "${source.label}" placeholders, kept up to date as the
// data sources the templates name refresh.
#pragma once

#include "scene/runtime/UKIntf.h"

#include "kit/base/Liveness.h"
#include "kit/meta/Object.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace uKdDataSource {
class TkdDataSource;
}

namespace scene {

// The data sources a template's placeholders name, left to right, one per placeholder: a blank
// source name or one the container finds nothing for is passed over, and a component that is not
// a data source ends the list there.
std::vector<uKdDataSource::TkdDataSource*> TemplateSources(UKIntf::IKContainerIntf& container,
                                                           std::string_view valueWithTags);

// Main thread only. The target and the label store outlive the binding: its keeper frees it as
// the target goes. A source that goes first tells the binding (RemoveBindDs); a binding that goes
// first unregisters from every source still alive.
class SceneBinding final : public UKIntf::IKBindingIntf {
public:
    SceneBinding(kit::meta::Object& target, UKIntf::IKDataSourceIntf& labels) : m_target(target), m_labels(labels) {}
    ~SceneBinding();
    SceneBinding(const SceneBinding&) = delete;
    SceneBinding& operator=(const SceneBinding&) = delete;

    kit::meta::Object& target() const { return m_target; }

    // Binds the property to the template (one that BindTemplate::ContainsTag accepts), replacing
    // what it was bound to, and gives it an empty text until the next refresh. Each placeholder's
    // source is looked up by name in the container: a blank name or one that finds nothing binds
    // nothing for that placeholder, and a component that is not a data source ends the binding of
    // the template there.
    void Bind(UKIntf::IKContainerIntf& container, std::string_view property, std::string_view valueWithTags);

    // The bound properties, in the order first bound, each once.
    const std::vector<std::string>& properties() const { return m_properties; }
    // The data sources the target is registered with, each once.
    std::size_t sourceCount() const { return m_sources.size(); }

    // IKBindingIntf: the property takes the template expanded through the label store.
    void UpdateBindingValue(kit::meta::Object* sender, std::string_view propertyName,
                            std::string_view valueWithTags) override;
    // The source is going: it is forgotten, however many placeholders named it.
    void RemoveBindDs(kit::meta::Object* sender) override;

private:
    struct Source {
        uKdDataSource::TkdDataSource* source; // not owned
        kit::AliveToken alive;
    };
    void addSource(uKdDataSource::TkdDataSource& source);

    kit::meta::Object& m_target;
    UKIntf::IKDataSourceIntf& m_labels;
    std::vector<Source> m_sources;
    std::vector<std::string> m_properties;
};

} // namespace scene
