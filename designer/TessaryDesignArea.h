// The designer's design area, where the renderer host goes: the grid behind the renderer, the
// "Loading..." label until a project is loaded, and the renderer host following the area's moves.
#pragma once

#include "designer/FrmTessary.h"

namespace kit {
class Label;
class Layout;
} // namespace kit

namespace Tessary {

class TessaryForm;

class TessaryDesignArea {
public:
    explicit TessaryDesignArea(TessaryForm& owner);
    TessaryDesignArea(const TessaryDesignArea&) = delete;
    TessaryDesignArea& operator=(const TessaryDesignArea&) = delete;

    // The area fills what the panels before it leave of the root; the label sits over its centre.
    void build(kit::Control& root);
    // A project was loaded: the area shows instead of the label.
    void showLoaded();
    // The gap between the area and a panel that shares its side with the other panel.
    void placeFor(PanelLayout style);
    // In form coordinates (dips).
    kit::RectF rect() const;
    void setReady(bool ready);

private:
    TessaryForm& m_owner;
    kit::Layout* m_layDesign = nullptr; // the controls: not owned, in the form's tree
    kit::Label* m_lbLoading = nullptr;
};

} // namespace Tessary
