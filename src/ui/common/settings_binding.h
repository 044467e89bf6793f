#pragma once

#include "core/settings/settings.h"

#include <QLatin1String>
#include <QString>

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QObject;

namespace songrove {

// One field of the settings model, reached through a member of Settings and a member of
// that; a choice (an enum) is read and written as its number.
template <typename T>
struct SettingsField {
    T (*get)(const Settings &);
    void (*set)(Settings &, T);
};

template <auto group, auto member>
constexpr auto settingsField()
{
    using Value = std::remove_cvref_t<decltype(std::declval<Settings &>().*group.*member)>;
    if constexpr (std::is_enum_v<Value>) {
        return SettingsField<int>{
            [](const Settings &s) { return static_cast<int>(s.*group.*member); },
            [](Settings &s, int value) { s.*group.*member = static_cast<Value>(value); }};
    } else {
        return SettingsField<Value>{
            [](const Settings &s) { return s.*group.*member; },
            [](Settings &s, Value value) { s.*group.*member = std::move(value); }};
    }
}

// A control of a dialog that shows one settings field: its object name (the control's
// name in the program's description), its caption and the field.
template <typename T>
struct BoundControl {
    QLatin1String id;
    // UTF-8; for a control without a caption of its own, the caption beside it (its name on
    // the accessibility bus)
    const char *caption;
    SettingsField<T> field;
};
using CheckControl = BoundControl<bool>;
using TextControl = BoundControl<QString>;

// A radio group: as above, with the captions of its items; the checked item's position is
// the field's value.
struct ChoiceControl {
    QLatin1String id;
    const char *caption;
    std::initializer_list<const char *> items;
    SettingsField<int> field;
};

// The controls of one dialog bound to their settings fields, each bound once: show() puts
// the fields into the controls, take() the controls into the fields. Both walk the same
// list.
class SettingsBinding
{
public:
    void bind(QCheckBox *box, SettingsField<bool> field);
    // The checked button's id; none checked reads as 0.
    void bind(QButtonGroup *group, SettingsField<int> field);
    // An editable combo box: the text shown, with the item of that text chosen (none when
    // no item has it).
    void bind(QComboBox *combo, SettingsField<QString> field);
    void bind(QLineEdit *edit, SettingsField<QString> field);
    // A combo box whose chosen item's position is the field (-1: none chosen).
    void bindItem(QComboBox *combo, SettingsField<int> field);
    // Any other control: `show` puts the field's value into it, `take` reads it back.
    template <typename T>
    void bind(SettingsField<T> field, std::function<void(const T &)> show, std::function<T()> take)
    {
        m_entries.push_back({[field, show](const Settings &s) { show(field.get(s)); },
                             [field, take](Settings &s) { field.set(s, take()); },
                             {}});
    }

    void show(const Settings &settings) const;
    void take(Settings &settings) const;

    // Calls `changed` whenever one of the bound controls changes, by the user or by show()
    // (not for the controls bound with show and take functions).
    void connectChanges(QObject *context, const std::function<void()> &changed) const;

private:
    struct Entry {
        std::function<void(const Settings &)> show;
        std::function<void(Settings &)> take;
        std::function<void(QObject *, const std::function<void()> &)> connectChange;
    };
    std::vector<Entry> m_entries;
};

} // namespace songrove
