#pragma once

#include <map>
#include <memory>
#include <optional>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "livekit_peer.h"

namespace live_kit::rtc::e2e {

// One track as the stand-in sees it: the packets it got from the publisher
// (how many of them RED), and per subscriber whether it is disabled, how many
// it forwarded and whether the subscriber takes RED.
struct SeenTrack {
    qint64 packets = -1;
    qint64 redPackets = 0;
    std::optional<bool> wanted;
    struct Down {
        bool disabled = false;
        int width = 0;
        qint64 forwarded = 0;
        bool red = false;
    };
    std::map<QString, Down> down;  // by subscriber identity
};

// The stand-in's view of `identity`'s track of `source` ("CAMERA",
// "MICROPHONE") in `room`; packets -1 when there is none.
inline SeenTrack seenTrack(const StandIn& standIn, const QString& room, const QString& identity,
                           const QString& source) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QString(standIn.url).replace(QStringLiteral("ws://"), QStringLiteral("http://")) +
                                 QStringLiteral("/state")));
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    testing_support::processEventsUntil([&] { return reply->isFinished(); }, std::chrono::seconds(10));
    SeenTrack seen;
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError) return seen;
    for (const auto& r : QJsonDocument::fromJson(reply->readAll()).array()) {
        if (r.toObject().value("name").toString() != room) continue;
        for (const auto& p : r.toObject().value("participants").toArray()) {
            if (p.toObject().value("identity").toString() != identity) continue;
            for (const auto& t : p.toObject().value("tracks").toArray()) {
                const auto track = t.toObject();
                if (track.value("source").toString() != source) continue;
                seen.packets = qint64(track.value("packets").toDouble());
                seen.redPackets = qint64(track.value("redPackets").toDouble());
                if (track.value("wanted").isBool()) seen.wanted = track.value("wanted").toBool();
                for (const auto& d : track.value("down").toArray()) {
                    const auto down = d.toObject();
                    seen.down[down.value("identity").toString()] = {
                        down.value("disabled").toBool(), down.value("width").toInt(),
                        qint64(down.value("forwarded").toDouble()), down.value("red").toBool()};
                }
            }
        }
    }
    return seen;
}

}  // namespace live_kit::rtc::e2e
