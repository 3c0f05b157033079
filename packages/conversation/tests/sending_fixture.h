/*
 * Stands in for the chat service in sending tests by answering the whole path of a message with
 * files: request an upload address, PUT the bytes, confirm, then post. The handlers read the
 * public fields when a request arrives, so a test can change them after the fixture is built.
 * Accepted and refused traffic is recorded in posted and puts for later checks.
 */
#pragma once

#include <QFile>

#include "thread_fixture.h"

// "c1" with a chat service that stores what is posted (as "s<n>", the next
// seq from 61, with one attachment record per posted id) and takes uploads;
// an upload whose file name holds "fail-upload" is refused at its PUT, and
// a post is refused when postStatus says so.
struct SendingFixture : ThreadFixture {
    SendingFixture() {
        // The id is "att-" plus the file name, so tests can foretell row ids, and the name returns
        // in the upload path, where "fail-upload" is looked for.
        http.on("POST", "/chat/api/attachments/", [this](const testing_support::RecordedRequest& r) {
            const std::string name = r.json().at("filename").get<std::string>();
            const std::string id = "att-" + name;
            const QString url = http.baseUrl() + QStringLiteral("chat/uploads/") + QString::fromStdString(id);
            return FakeReply::json(201, Json{{"attachment_id", id},
                                             {"upload_url", url.toStdString()},
                                             {"object_key", "k/" + id},
                                             {"expires_in", 900}});
        });
        http.setFallback([this](const testing_support::RecordedRequest& r) {
            if (r.method == "PUT" && r.path.startsWith("/chat/uploads/")) {
                // Counted before the outcome is chosen, so refused uploads are included.
                ++puts;
                return r.path.contains("fail-upload") ? FakeReply::json(403, {{"detail", "refused"}})
                                                      : FakeReply::empty(200).after(std::chrono::milliseconds(50));
            }
            if (r.method == "POST" && r.path.endsWith("/confirm/")) return FakeReply::empty(204);
            return FakeReply::json(404, {{"detail", "no route"}});
        });
        http.on("POST", "/chat/api/conversations/c1/messages/", [this](const testing_support::RecordedRequest& r) {
            const Json body = r.json();
            // Recorded before postStatus is looked at: a refused post is listed too and uses up a
            // number, so after one refusal the next stored message is s2 with seq 62.
            posted << body;
            Json attachments = Json::array();
            const Json ids = body.value("attachment_ids", Json::array());
            const qsizetype keep = storedAttachments.value_or(qsizetype(ids.size()));
            // With keep below the posted count the last ids are dropped; above it, made-up ids
            // such as "att-extra0.pdf" fill the gap.
            for (qsizetype i = 0; i < keep; ++i) {
                const std::string id =
                    i < qsizetype(ids.size()) ? ids[i].get<std::string>() : "att-extra" + std::to_string(i) + ".pdf";
                attachments.push_back({{"id", id},
                                       {"filename", id.substr(4)},
                                       {"content_type", "application/pdf"},
                                       {"size", 5},
                                       {"url", "https://files.example/" + id}});
            }
            if (postStatus != 201) return FakeReply::json(postStatus, {{"detail", "refused"}}).after(postDelay);
            const qint64 seq = 60 + posted.size();
            Json stored = wireMessage(QStringLiteral("s%1").arg(posted.size()), seq, "me",
                                      QString::fromStdString(body.value("body", "")),
                                      {{"client_msg_id", body.at("client_msg_id")}, {"attachments", attachments}});
            return FakeReply::json(201, stored).after(postDelay);
        });
    }

    // Writes five bytes, matching the size of 5 used for documents. The file is closed on return
    // and goes away with the temporary directory.
    QString file(const QString& name) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("hello");
        return path;
    }
    // An opened conversation starts with 50 rows, so what follows them was added by the test.
    QList<shared::ChatRow> newRows() const { return controller->rowStore.rows().mid(50); }

    QTemporaryDir dir;
    QList<Json> posted;
    int puts = 0;
    std::optional<qsizetype> storedAttachments;  // default: one per posted id
    std::chrono::milliseconds postDelay{0};
    int postStatus = 201;  // anything else refuses the post
};
