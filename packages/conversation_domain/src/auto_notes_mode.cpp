/*
 * Translates the auto notes setting to and from its wire text, and gives it a readable name.
 */
#include "conversation_domain/entities/auto_notes_mode.h"

namespace conversation_domain {

namespace {
constexpr AutoNotesMode kModes[] = {AutoNotesMode::never, AutoNotesMode::meetings, AutoNotesMode::all};
}

// The never mode is written as a null string, which Qt treats as equal to an empty one.
QString wireValue(AutoNotesMode mode) {
    switch (mode) {
        case AutoNotesMode::never: return QString();
        case AutoNotesMode::meetings: return QStringLiteral("meetings");
        case AutoNotesMode::all: return QStringLiteral("all");
    }
    return {};
}

QString toString(AutoNotesMode mode) {
    switch (mode) {
        case AutoNotesMode::never: return QStringLiteral("AutoNotesMode.never");
        case AutoNotesMode::meetings: return QStringLiteral("AutoNotesMode.meetings");
        case AutoNotesMode::all: return QStringLiteral("AutoNotesMode.all");
    }
    return {};
}

// Absent text becomes a null string and so matches never; unknown text, such as "weekly", falls
// through to never as well.
AutoNotesMode autoNotesModeFromValue(const std::optional<QString>& text) {
    const QString value = text.value_or(QString());
    for (AutoNotesMode mode : kModes)
        if (wireValue(mode) == value) return mode;
    return AutoNotesMode::never;
}

}  // namespace conversation_domain
