#pragma once

#include <chrono>
#include <optional>

#include <QList>
#include <QString>

namespace conversation_domain {

struct MeetingActionItemEntity {
    QString text;  // never empty
    std::optional<QString> ownerName;
    std::optional<QString> due;  // as the server sends it, not parsed

    bool operator==(const MeetingActionItemEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MeetingActionItemEntity& record, size_t seed = 0);

struct MeetingTopicEntity {
    QString title;                                   // never empty
    std::optional<std::chrono::milliseconds> start;  // offset from the start of the recording
    QString summary;

    bool operator==(const MeetingTopicEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MeetingTopicEntity& record, size_t seed = 0);

// AI notes of a meeting, made from its transcription.
struct MeetingNotesEntity {
    std::optional<QString> transcriptionId;
    std::optional<QString> callId;
    std::optional<QString> status;  // "ready" when finished
    std::optional<std::chrono::seconds> duration;
    std::optional<qint64> people;
    QString title;
    QString overview;
    QList<QString> decisions;
    QList<MeetingActionItemEntity> actionItems;
    QList<QString> openQuestions;
    QList<MeetingTopicEntity> topics;

    bool isReady() const { return !status || *status == QLatin1String("ready"); }
    bool hasDetails() const {
        return !decisions.isEmpty() || !actionItems.isEmpty() || !openQuestions.isEmpty() || !topics.isEmpty();
    }

    bool operator==(const MeetingNotesEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MeetingNotesEntity& record, size_t seed = 0);

}  // namespace conversation_domain
