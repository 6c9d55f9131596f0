// The search part of a list's tool bar: the search edit with its cue, Go (and, where the list has
// one, the clear button), the sort box and the label after them. A search runs on Enter, on Go
// and once typing paused.
#pragma once

#include "kit/time/Timer.h"
#include "kit/ui/Control.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class ComboBox;
class Edit;
class Label;
class SpeedButton;
} // namespace kit

namespace Lumivo {

class ManagerSearchBar {
public:
    // The controls' names; a blank clear makes a bar without the clear button.
    struct Names {
        std::string_view edit, go, clear, sort;
    };

    // typing: the tab's timer, which each change of the edit restarts; it runs the search once
    // typing paused.
    explicit ManagerSearchBar(kit::Timer& typing);
    ManagerSearchBar(const ManagerSearchBar&) = delete;
    ManagerSearchBar& operator=(const ManagerSearchBar&) = delete;

    // The edit, Go, the clear button and the sort box, left to right on the bar.
    void build(kit::Control& bar, const Names& names);
    // The label, built apart: a tab may put controls of its own before it.
    kit::Label& addLabel(kit::Control& bar, std::string_view name, kit::Align align, float width);

    std::function<void()> onSearch;
    std::function<void()> onSortChange;

    std::string text() const; // trimmed
    // Runs the search now, the one typing scheduled included.
    void run();
    // Forgets a search typing scheduled (the list is rebuilt anyway).
    void cancelPending();
    // Empties the edit and runs the search.
    void clear();
    // Go while the edit is empty, else the clear button.
    void showClearFor(bool searching);
    // The cue shown while the edit is empty and has not the focus.
    void setHint(std::string hint);
    // The sort box's items; the choice stays, the first without one.
    void setSortItems(std::vector<std::string> items);

    kit::ComboBox& sort() { return *m_sort; }
    kit::Label& label() { return *m_label; }

private:
    void focusChanged(bool focused);

    kit::Timer& m_typing; // the tab's
    std::string m_hint;
    kit::Edit* m_edit = nullptr; // the controls: not owned, in the form's tree
    kit::SpeedButton* m_go = nullptr;
    kit::SpeedButton* m_clear = nullptr;
    kit::ComboBox* m_sort = nullptr;
    kit::Label* m_label = nullptr;
};

} // namespace Lumivo
