#include "kit/widgets/NumberBox.h"

#include "kit/base/Rounding.h"
#include "kit/widgets/Keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace kit {

namespace {

using Int = std::int64_t;
constexpr Int kIntMin = std::numeric_limits<Int>::min();
constexpr Int kIntMax = std::numeric_limits<Int>::max();
constexpr double kTwoTo63 = 9223372036854775808.0; // the first double past kIntMax
constexpr int kWheelNotch = 120;

Int saturatedInt(double d) {
    if (std::isnan(d))
        return 0;
    if (d >= kTwoTo63)
        return kIntMax;
    if (d < -kTwoTo63)
        return kIntMin;
    return static_cast<Int>(d);
}

Int saturatedAdd(Int a, Int b) {
    if (b > 0 && a > kIntMax - b)
        return kIntMax;
    if (b < 0 && a < kIntMin - b)
        return kIntMin;
    return a + b;
}

// steps times a step of at least 1, saturated.
Int saturatedSteps(int steps, double step) {
    const Int whole = std::max<Int>(1, saturatedInt(roundHalfEven(step)));
    if (std::abs(static_cast<double>(steps) * static_cast<double>(whole)) >= kTwoTo63)
        return steps < 0 ? kIntMin : kIntMax;
    return steps * whole;
}

// The text as from_chars reads it: trimmed, "," as the decimal point, no leading "+".
std::string normalised(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    std::string s(text.starts_with('+') ? text.substr(1) : text);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// A finite number filling the whole text; nothing otherwise (also past a double's range).
std::optional<double> parseFloat(std::string_view s) {
    double d = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (end != s.data() + s.size() || error != std::errc{} || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Whole digits are read exactly and saturate past 64 bits; fractions and exponents round.
std::optional<Int> parseInt(std::string_view s) {
    Int v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (end == s.data() + s.size() && !s.empty()) {
        if (error == std::errc{})
            return v;
        if (error == std::errc::result_out_of_range)
            return s.starts_with('-') ? kIntMin : kIntMax;
    }
    if (const std::optional<double> d = parseFloat(s))
        return saturatedInt(roundHalfEven(*d));
    return std::nullopt;
}

std::string fixedText(double v, int digits) {
    char buffer[400]; // a double's 309 whole digits, the sign, the point and the decimals
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, digits);
    return std::string(buffer, result.ptr);
}

// The value the text of digits decimals shows; never -0.
double roundedTo(double v, int digits) {
    const double rounded = parseFloat(fixedText(v, digits)).value_or(v);
    return rounded == 0 ? 0 : rounded;
}

} // namespace

const meta::ClassInfo& NumberBox::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&NumberBox::value, &NumberBox::setValueNotified>("Value"),
        prop<&NumberBox::min, &NumberBox::setMin>("Min"),
        prop<&NumberBox::max, &NumberBox::setMax>("Max"),
        prop<&NumberBox::valueType, &NumberBox::setValueType>("ValueType"),
        prop<&NumberBox::decimalDigits, &NumberBox::setDecimalDigits>("DecimalDigits"),
        prop<&NumberBox::smallIncrement, &NumberBox::setSmallIncrement>("SmallIncrement"),
        prop<&NumberBox::largeIncrement, &NumberBox::setLargeIncrement>("LargeIncrement"),
        prop<&NumberBox::isReadOnly, &NumberBox::setReadOnly>("ReadOnly"),
        colorProp<&NumberBox::fontColor, &NumberBox::setFontColor>("FontColor"),
        object<&NumberBox::fontValue>("Font"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"NumberBox", &Control::staticClass, props};
    return info;
}

NumberBox::NumberBox() {
    setSize({kDefaultWidth, kDefaultHeight});
    setInputMethodEnabled(false);
    showValue();
}

double NumberBox::value() const {
    return m_kind == NumberKind::Integer ? static_cast<double>(m_int) : m_float;
}

std::int64_t NumberBox::intValue() const {
    return m_kind == NumberKind::Integer ? m_int : saturatedInt(roundHalfEven(m_float));
}

void NumberBox::setValue(double value, Notify notify) {
    if (std::isnan(value))
        return;
    if (store(value, saturatedInt(roundHalfEven(value))) && notify == Notify::Yes)
        TextEntry::change();
}

void NumberBox::setIntValue(std::int64_t value, Notify notify) {
    if (store(static_cast<double>(value), value) && notify == Notify::Yes)
        TextEntry::change();
}

void NumberBox::setValueType(NumberKind kind) {
    if (kind == m_kind)
        return;
    const double asFloat = value();
    const Int asInt = intValue();
    m_kind = kind;
    store(asFloat, asInt);
}

void NumberBox::setMin(double min) {
    if (std::isnan(min))
        return;
    m_min = min;
    m_max = std::max(m_max, min);
    store(m_float, m_int);
}

void NumberBox::setMax(double max) {
    if (std::isnan(max))
        return;
    m_max = max;
    m_min = std::min(m_min, max);
    store(m_float, m_int);
}

void NumberBox::setDecimalDigits(int digits) {
    m_decimalDigits = std::clamp(digits, 0, kMaxDecimalDigits);
    store(m_float, m_int);
}

void NumberBox::setIncrement(Increment which, double step) {
    if (!(step > 0) || !std::isfinite(step))
        return;
    (which == Increment::Small ? m_smallIncrement : m_largeIncrement) = step;
}

// A text typed but not yet committed counts first, as the platform's boxes do.
void NumberBox::stepBy(int steps, Increment which) {
    const AliveToken alive = token();
    editingEnded();
    if (!alive.isAlive() || steps == 0)
        return;
    const double step = increment(which);
    const bool changed = m_kind == NumberKind::Integer
                             ? store(0, saturatedAdd(m_int, saturatedSteps(steps, step)))
                             : store(m_float + steps * step, 0);
    if (changed)
        TextEntry::change();
}

// The end of an edit that changed the text.
void NumberBox::change() {
    if (commitText())
        TextEntry::change();
}

void NumberBox::keyDown(KeyEvent& e) {
    TextEntry::keyDown(e);
    if (e.handled || isReadOnly())
        return;
    switch (e.key) {
    case keys::kUp:
    case keys::kDown:
        e.handled = true;
        stepBy(e.key == keys::kUp ? 1 : -1, Increment::Small);
        break;
    case keys::kPageUp:
    case keys::kPageDown:
        e.handled = true;
        stepBy(e.key == keys::kPageUp ? 1 : -1, Increment::Large);
        break;
    default:
        break;
    }
}

// Partial notches (fine-grained wheels) add up until they make a whole one.
void NumberBox::mouseWheel(MouseWheelEvent& e) {
    TextEntry::mouseWheel(e);
    if (e.handled || isReadOnly() || !isFocused())
        return;
    e.handled = true;
    m_wheelRest += e.delta;
    const int steps = m_wheelRest / kWheelNotch;
    m_wheelRest -= steps * kWheelNotch;
    if (steps != 0)
        stepBy(steps, Increment::Small);
}

// The text typed as the value; a text that is no number shows the value again. True when the
// value changed.
bool NumberBox::commitText() {
    const std::string s = normalised(text());
    if (m_kind == NumberKind::Integer) {
        if (const std::optional<Int> v = parseInt(s))
            return store(static_cast<double>(*v), *v);
    } else if (const std::optional<double> v = parseFloat(s)) {
        return store(*v, 0);
    }
    showValue();
    return false;
}

// Stores the value of the box's kind (the other argument is ignored) clamped to the limits and
// rounded to the shown decimals, and shows it. True when the value changed.
bool NumberBox::store(double floatValue, std::int64_t intValue) {
    bool changed = false;
    if (m_kind == NumberKind::Integer) {
        const Int lo = saturatedInt(std::ceil(m_min));
        const Int hi = std::max(lo, saturatedInt(std::floor(m_max)));
        const Int v = std::clamp(intValue, lo, hi);
        changed = v != m_int;
        m_int = v;
    } else {
        const double v = std::clamp(roundedTo(floatValue, m_decimalDigits), m_min, m_max);
        changed = v != m_float;
        m_float = v;
    }
    showValue();
    return changed;
}

void NumberBox::showValue() {
    setText(valueText(), Notify::No);
}

std::string NumberBox::valueText() const {
    if (m_kind == NumberKind::Integer)
        return std::to_string(m_int);
    return fixedText(m_float, m_decimalDigits);
}

} // namespace kit
