#include "kit/widgets/WidgetClasses.h"

#include "kit/widgets/Button.h"
#include "kit/widgets/CheckBox.h"
#include "kit/widgets/ColorBox.h"
#include "kit/widgets/ColorPanel.h"
#include "kit/widgets/Image.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/ProgressBar.h"
#include "kit/widgets/RadioButton.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/Switch.h"
#include "kit/widgets/TrackBar.h"
#include "kit/widgets/TreeView.h"

namespace kit {

namespace {

template <class T> void addClass(ControlClasses& classes) {
    classes.add<T>(T::staticClass().name);
}

} // namespace

void registerWidgetControls(ControlClasses& classes) {
    addClass<Button>(classes);
    addClass<SpeedButton>(classes);
    addClass<CheckBox>(classes);
    addClass<RadioButton>(classes);
    addClass<Switch>(classes);
    addClass<TrackBar>(classes);
    addClass<ProgressBar>(classes);
    addClass<Image>(classes);
    addClass<ListBox>(classes);
    addClass<ListBoxItem>(classes);
    addClass<TreeView>(classes);
    addClass<ColorPanel>(classes);
    addClass<ColorBox>(classes);
}

} // namespace kit
