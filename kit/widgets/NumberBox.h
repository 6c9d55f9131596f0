// The number box: a text entry holding a whole or fractional number between limits, stepped by
// keys and the wheel, with the value text in "." notation whatever the user's locale.
#pragma once

#include "kit/ui/TextEntry.h"
#include "kit/widgets/FontValue.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kit {

// Integer values are whole 64-bit numbers, kept exactly; Float values are doubles shown with
// DecimalDigits decimals.
enum class NumberKind : std::uint8_t { Integer, Float };
inline constexpr std::array<std::string_view, 2> kNumberKindNames{"Integer", "Float"};
constexpr std::span<const std::string_view> enumNames(NumberKind) {
    return kNumberKindNames;
}

enum class Increment : std::uint8_t { Small, Large };

// Typing changes only the text; the value follows when the edit ends (focus lost, Enter): the
// text is read with "." or "," as the decimal point, rounded to the shown decimals, clamped to
// Min..Max and written back; a text that is no number gives the previous value back. onChange is
// raised when a commit, a step or a setter with Notify::Yes changes the value. Up and Down step
// by the small increment, Page Up and Page Down by the large one, each wheel notch by the small
// one while the box has the focus (over an unfocused box the wheel scrolls its parents). The
// input method is off, so digits come whatever input mode the user chose.
class NumberBox : public TextEntry {
public:
    static constexpr float kDefaultWidth = 100;
    static constexpr float kDefaultHeight = 22;
    static constexpr int kMaxDecimalDigits = 15; // what a double holds

    NumberBox();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    NumberKind valueType() const { return m_kind; }
    void setValueType(NumberKind kind);
    // An Integer value beyond 2^53 comes out rounded here; intValue() has it exactly.
    double value() const;
    void setValue(double value, Notify notify = Notify::Yes);
    std::int64_t intValue() const;
    void setIntValue(std::int64_t value, Notify notify = Notify::Yes);

    // Setting one limit past the other moves the other along; the value is clamped quietly.
    double min() const { return m_min; }
    void setMin(double min);
    double max() const { return m_max; }
    void setMax(double max);
    int decimalDigits() const { return m_decimalDigits; }
    void setDecimalDigits(int digits); // 0..kMaxDecimalDigits
    // An Integer box steps by the increment rounded, and at least by 1.
    double increment(Increment which) const {
        return which == Increment::Small ? m_smallIncrement : m_largeIncrement;
    }
    void setIncrement(Increment which, double step);
    // Moves the value by steps increments (negative: down), clamped; notifies as a user's step.
    void stepBy(int steps, Increment which);

protected:
    void change() override;
    void keyDown(KeyEvent& e) override;
    void mouseWheel(MouseWheelEvent& e) override;

private:
    FontValue& fontValue() { return m_fontValue; }
    bool commitText();
    bool store(double floatValue, std::int64_t intValue);
    void showValue();
    std::string valueText() const;
    void setValueNotified(double value) { setValue(value); }
    double smallIncrement() const { return m_smallIncrement; }
    void setSmallIncrement(double step) { setIncrement(Increment::Small, step); }
    double largeIncrement() const { return m_largeIncrement; }
    void setLargeIncrement(double step) { setIncrement(Increment::Large, step); }

    NumberKind m_kind = NumberKind::Integer;
    std::int64_t m_int = 0; // the value of an Integer box
    double m_float = 0;     // the value of a Float box
    double m_min = 0;
    double m_max = 100;
    int m_decimalDigits = 2;
    double m_smallIncrement = 1;
    double m_largeIncrement = 10;
    int m_wheelRest = 0; // wheel units short of a notch
    FontValue m_fontValue{font(), [this](const Font& f) { setFont(f); }};
};

} // namespace kit
