#include "kit/widgets/ContainerClasses.h"

#include "kit/widgets/Ellipse.h"
#include "kit/widgets/Expander.h"
#include "kit/widgets/GroupBox.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Line.h"
#include "kit/widgets/Pie.h"
#include "kit/widgets/Popup.h"
#include "kit/widgets/Rectangle.h"
#include "kit/widgets/ScrollBox.h"
#include "kit/widgets/Splitter.h"
#include "kit/widgets/StatusBar.h"
#include "kit/widgets/TabControl.h"
#include "kit/widgets/ToolBar.h"

namespace kit {

void registerContainerClasses(ControlClasses& classes) {
    classes.add<Layout>(Layout::staticClass().name);
    classes.add<Rectangle>(Rectangle::staticClass().name);
    classes.add<Ellipse>(Ellipse::staticClass().name);
    classes.add<Circle>(Circle::staticClass().name);
    classes.add<Line>(Line::staticClass().name);
    classes.add<Pie>(Pie::staticClass().name);
    classes.add<Panel>(Panel::staticClass().name);
    classes.add<ToolBar>(ToolBar::staticClass().name);
    classes.add<StatusBar>(StatusBar::staticClass().name);
    classes.add<GroupBox>(GroupBox::staticClass().name);
    classes.add<ScrollBox>(ScrollBox::staticClass().name);
    classes.add<ScrollBox>("VertScrollBox");
    classes.add<Splitter>(Splitter::staticClass().name);
    classes.add<Expander>(Expander::staticClass().name);
    classes.add<TabControl>(TabControl::staticClass().name);
    classes.add<Popup>(Popup::staticClass().name);
    classes.add<Text>(Text::staticClass().name);
    classes.add<Label>(Label::staticClass().name);
}

} // namespace kit
