/*
 * Checks the conversions of AutoNotesMode between optional text, mode, wire text and text form,
 * each test walking a table of cases.
 */
#include <gtest/gtest.h>

#include "conversation_domain/entities/auto_notes_mode.h"

using namespace conversation_domain;

TEST(AutoNotesMode, EveryUnknownTextReadsAsNever) {
    // Matching is exact, so Meetings with a capital gives never while meetings gives its mode. An
    // absent text and an unknown word such as weekly also give never instead of failing.
    const struct {
        std::optional<QString> text;
        AutoNotesMode mode;
    } cases[] = {{std::nullopt, AutoNotesMode::never},           {QString(""), AutoNotesMode::never},
                 {QString("weekly"), AutoNotesMode::never},      {QString("Meetings"), AutoNotesMode::never},
                 {QString("meetings"), AutoNotesMode::meetings}, {QString("all"), AutoNotesMode::all}};
    for (const auto& c : cases) {
        // An absent text has nothing to print, so it gets a label of its own.
        SCOPED_TRACE(c.text.value_or("(absent)").toStdString());
        EXPECT_EQ(autoNotesModeFromValue(c.text), c.mode);
    }
}

TEST(AutoNotesMode, WireTextsAndTextForms) {
    const struct {
        AutoNotesMode mode;
        const char* wire;
        const char* text;
    } cases[] = {{AutoNotesMode::never, "", "AutoNotesMode.never"},
                 {AutoNotesMode::meetings, "meetings", "AutoNotesMode.meetings"},
                 {AutoNotesMode::all, "all", "AutoNotesMode.all"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wireValue(c.mode), c.wire);
        EXPECT_EQ(toString(c.mode), c.text);
        // Reading the wire text back must give the mode it came from.
        EXPECT_EQ(autoNotesModeFromValue(QString::fromLatin1(c.wire)), c.mode);
    }
}
