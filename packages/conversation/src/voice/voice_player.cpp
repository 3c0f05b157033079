/*
 * Plays voice notes for chat rows, one at a time, and publishes the current row, position, playing
 * state and known durations as observable values. toggle() and seek() load a note through _load()
 * when its row is not the current one. The backend is made on first use, and its listener feeds
 * the observables. The pointer playing is shared between players, so starting one pauses another.
 */
#include "conversation/voice/voice_player.h"

#include <algorithm>

#include <QCoreApplication>
#include <QUrl>

#include "common/completer.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "voice/voice_media.h"

namespace conversation {

using std::chrono::milliseconds;

namespace {

// An address as the log may show it: a download address's query signs it.
QString withoutQuery(const QString& source) {
    if (!source.startsWith(QStringLiteral("http"))) return source;
    return QUrl(source).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// The player's error text, which may quote the address, without its query.
QString errorWithoutQuery(QString error, const QString& source) {
    // The address can be quoted in several spellings: as given, as Qt prints it, and fully
    // encoded. Whole addresses are replaced before bare queries, since removing the query first
    // would leave its question mark behind.
    const QUrl url(source);
    if (!source.startsWith(QStringLiteral("http")) || !url.hasQuery()) return error;
    const QString shown = withoutQuery(source);
    for (const QString& form : {source, url.toString(), url.toString(QUrl::FullyEncoded)}) error.replace(form, shown);
    for (const QString& query : {url.query(QUrl::FullyEncoded), url.query(QUrl::FullyDecoded)})
        if (!query.isEmpty()) error.replace(query, QString());
    return error;
}

}  // namespace

VoicePlayer::VoicePlayer(QObject* parent) : QObject(parent) {}

VoicePlayer::~VoicePlayer() { dispose(); }

bool VoicePlayer::isCurrent(const QString& rowId) const { return currentId.value() == rowId; }

VoicePlayback* VoicePlayer::backend() {
    if (m_backend) return m_backend.get();
    m_backend = makeVoicePlayback();
    VoicePlayback::Listener listener;
    listener.position = [this](qint64 ms) { position.set(milliseconds(ms)); };
    listener.duration = [this](qint64 ms) {
        const std::optional<QString> id = currentId.value();
        // Ignored when no note is current or the value is already stored, so listeners of
        // durations are not woken for nothing.
        if (!id || durations.value().value(*id) == milliseconds(ms)) return;
        durations.update([&](auto& known) { known.insert(*id, milliseconds(ms)); });
    };
    listener.playingChanged = [this](bool playing, bool completed) {
        isPlaying.set(playing);
        // A note that played to its end is rewound and no longer current, so the next toggle loads
        // it again.
        if (completed && currentId.value()) _reset();
    };
    m_backend->setListener(std::move(listener));
    return m_backend.get();
}

// For the current row this switches between pause and play; for another row it loads first and
// plays only if the load succeeded and the player still exists.
QCoro::Task<> VoicePlayer::toggle(QString rowId, QString source) {
    if (m_disposed) co_return;
    if (isCurrent(rowId)) {
        if (isPlaying.value())
            pause();
        else
            _play();
        co_return;
    }
    auto alive = common::guard(this);
    const bool loaded = co_await _load(rowId, source);
    if (alive && loaded && !m_disposed) _play();
}

QCoro::Task<> VoicePlayer::seek(QString rowId, QString source, double fraction) {
    if (m_disposed) co_return;
    if (!isCurrent(rowId)) {
        auto alive = common::guard(this);
        const bool loaded = co_await _load(rowId, source);
        if (!alive || !loaded || m_disposed) co_return;
    }
    std::optional<qint64> duration;
    // A stored duration wins over the backend's. If neither knows one, the fraction cannot be
    // turned into a time and the seek is dropped.
    const auto known = durations.value().constFind(rowId);
    if (known != durations.value().cend())
        duration = known.value().count();
    else
        duration = backend()->duration();
    if (!duration) co_return;
    // With a duration of 8000 ms, a fraction of 0.25 seeks to 2000 ms; fractions outside 0..1 go
    // to the start or the end.
    backend()->seek(qint64(double(*duration) * std::clamp(fraction, 0.0, 1.0)));
}

// Returns true once the note is ready and still the current one. Errors from the backend and
// exceptions, such as a module that cannot be opened, end in the same log line and false.
QCoro::Task<bool> VoicePlayer::_load(QString rowId, QString source) {
    QString error;
    try {
        VoicePlayback* player = backend();
        player->stop();
        // Set before load(), because the duration listener files what it hears under the current
        // id, and a second load started during the wait is recognised by this id having changed.
        currentId.set(rowId);
        position.set(milliseconds(0));
        common::Completer<QString> loaded;
        // Delivered through the event loop: a player released meanwhile
        // answers from its destructor.
        player->load(source.startsWith(QStringLiteral("http")) ? QUrl(source) : QUrl::fromLocalFile(source),
                     [loaded](const QString& text) {
                         QMetaObject::invokeMethod(
                             QCoreApplication::instance(), [loaded, text]() mutable { loaded.complete(text); },
                             Qt::QueuedConnection);
                     });
        auto alive = common::guard(this);
        error = co_await loaded.future();
        if (!alive || m_disposed) co_return false;
        if (error.isEmpty()) {
            if (!isCurrent(rowId)) co_return false;  // another note was loaded meanwhile
            if (const std::optional<qint64> duration = player->duration())
                durations.update([&](auto& known) { known.insert(rowId, milliseconds(*duration)); });
            co_return true;
        }
    } catch (...) {
        error = common::exceptionText(std::current_exception());
    }
    common::log(QStringLiteral("VoicePlayer: cannot load \"") + withoutQuery(source) + QStringLiteral("\": ") +
                errorWithoutQuery(error, source));
    // Only cleared when it is still this row: a later load may have put its own id here, which has
    // to stay.
    if (isCurrent(rowId)) currentId.set(std::nullopt);
    co_return false;
}

void VoicePlayer::_play() {
    if (playing && playing != this) playing->pause();
    // Recorded before playback starts, so that the next player to start knows which one to pause.
    playing = this;
    backend()->play();
}

// Does not create a backend: with none made there is nothing to pause.
void VoicePlayer::pause() {
    if (m_backend) m_backend->pause();
}

void VoicePlayer::_reset() {
    pause();
    m_backend->seek(0);
    currentId.set(std::nullopt);
    position.set(milliseconds(0));
}

// Can run twice, by the owner and again from the destructor. The flag is set before the backend
// goes, so that a load still waiting sees it and returns false, and toggle() and seek() do not
// make a new backend afterwards.
void VoicePlayer::dispose() {
    if (playing == this) playing = nullptr;
    m_disposed = true;
    m_backend.reset();
    isPlaying.set(false);
}

}  // namespace conversation
