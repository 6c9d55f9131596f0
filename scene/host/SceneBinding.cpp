/*
 * Connects an object's templated properties to data sources. TemplateSources resolves the sources
 * a template names. Bind registers the binding with each of them and records it with a liveness
 * token. The sources later call UpdateBindingValue, which expands the template through the label
 * store and writes the property by name. Sources and binding unregister from each other whichever
 * goes first, and the token keeps the binding from calling into a freed source.
 */
#include "scene/host/SceneBinding.h"

#include "scene/host/BindTemplate.h"
#include "scene/sources/uKdDataSource.h"
#include "shared/KRtti.h"
#include "shared/kStrings.h"

#include <algorithm>
#include <string>

namespace scene {

std::vector<uKdDataSource::TkdDataSource*> TemplateSources(UKIntf::IKContainerIntf& container,
                                                           std::string_view valueWithTags) {
    std::vector<uKdDataSource::TkdDataSource*> sources;
    for (const std::string& tag : BindTemplate::Tags(valueWithTags)) {
        const std::string name = BindTemplate::SourceName(tag);
        // A blank name is never looked up; for example, the tag ".x" gives the name "" and is
        // skipped.
        kit::meta::Object* found = name.empty() ? nullptr : container.GetDSbyName(name);
        if (!found)
            continue;
        auto* source = dynamic_cast<uKdDataSource::TkdDataSource*>(found);
        if (!source)
            break;
        sources.push_back(source);
    }
    return sources;
}

SceneBinding::~SceneBinding() {
    // Only sources whose token still reports alive are told, so a source already freed is not
    // touched.
    for (const Source& s : m_sources)
        if (s.alive.isAlive())
            s.source->RemoveBinding(this);
}

void SceneBinding::Bind(UKIntf::IKContainerIntf& container, std::string_view property,
                        std::string_view valueWithTags) {
    // Rebinding first drops this property from every recorded source, so the old template's
    // sources stop updating it.
    for (const Source& s : m_sources)
        if (s.alive.isAlive())
            s.source->RemoveBinding(this, property);
    for (uKdDataSource::TkdDataSource* source : TemplateSources(container, valueWithTags)) {
        // A source named by several placeholders gets AddBinding once per placeholder, while
        // addSource records it only once.
        source->AddBinding(this, property, valueWithTags);
        addSource(*source);
    }
    if (std::none_of(m_properties.begin(), m_properties.end(),
                     [&](const std::string& bound) { return kStrings::eq(bound, property); }))
        m_properties.emplace_back(property);
    KRtti::KSetPropValue(&m_target, property, kit::meta::Value{std::string()});
}

void SceneBinding::addSource(uKdDataSource::TkdDataSource& source) {
    const bool known = std::any_of(m_sources.begin(), m_sources.end(),
                                   [&](const Source& s) { return s.source == &source; });
    if (!known)
        m_sources.push_back({&source, source.token()});
}

void SceneBinding::UpdateBindingValue(kit::meta::Object*, std::string_view propertyName,
                                      std::string_view valueWithTags) {
    const std::string value =
        BindTemplate::Expand(valueWithTags, [this](std::string_view tag) { return m_labels.GetLabel(tag); });
    KRtti::KSetPropValue(&m_target, propertyName, kit::meta::Value{value});
}

void SceneBinding::RemoveBindDs(kit::meta::Object* sender) {
    // The sender is compared as a kit::meta::Object pointer against each recorded source.
    std::erase_if(m_sources, [&](const Source& s) { return static_cast<kit::meta::Object*>(s.source) == sender; });
}

} // namespace scene
