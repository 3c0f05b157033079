#pragma once

#include <optional>

#include <QString>

namespace conversation_domain {

// The user's preference for automatic AI meeting notes.
enum class AutoNotesMode { never, meetings, all };

// The wire text: "" for never, "meetings", "all".
QString wireValue(AutoNotesMode mode);
// "AutoNotesMode." and the value's name.
QString toString(AutoNotesMode mode);

// The first mode whose wire text equals `text` (absent counts as ""); never
// when none does.
AutoNotesMode autoNotesModeFromValue(const std::optional<QString>& text);

}  // namespace conversation_domain
