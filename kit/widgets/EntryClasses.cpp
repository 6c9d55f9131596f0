#include "kit/widgets/EntryClasses.h"

#include "kit/widgets/ComboBox.h"
#include "kit/widgets/ComboEdit.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Memo.h"
#include "kit/widgets/NumberBox.h"

namespace kit {

void registerEntryClasses(ControlClasses& classes) {
    classes.add<Edit>(Edit::staticClass().name);
    classes.add<Memo>(Memo::staticClass().name);
    classes.add<NumberBox>(NumberBox::staticClass().name);
    classes.add<ComboBox>(ComboBox::staticClass().name);
    classes.add<ComboEdit>(ComboEdit::staticClass().name);
}

} // namespace kit
