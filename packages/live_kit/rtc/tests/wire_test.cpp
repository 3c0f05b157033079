// Our subset of LiveKit's messages against @livekit/protocol: the same field
// numbers and types, and frames made on either side read on the other.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "livekit_signal.pb.h"
#include "node_runner.h"

using live_kit::rtc::testing::runNode;

// The script compares the two sets of descriptors itself; this test reads its exit code and its
// summary.
TEST(LiveKitWire, TheSubsetMatchesLiveKitsOwnDescriptors) {
    const auto result = runNode({"wire_check.mjs", "descriptors", QStringLiteral(QUORVEL_LIVEKIT_DESCRIPTORS)});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString() << result.errors.toStdString();
    // The space before the 0 matters: without it "10 differences" would match as well.
    EXPECT_TRUE(result.output.contains(" 0 differences")) << result.output.toStdString();
}

// Three messages are serialized here by the C++ classes, decoded by the script and compared as
// JSON. A wrong field number or type would show as a missing or different value under the expected
// name.
TEST(LiveKitWire, OurRequestsReadThereAsWeMeantThem) {
    livekit::SignalRequest request;
    auto* add = request.mutable_add_track();
    add->set_cid("TR_mic_1");
    add->set_name("microphone");
    add->set_type(livekit::AUDIO);
    add->set_source(livekit::MICROPHONE);
    add->add_audio_features(livekit::TF_ECHO_CANCELLATION);
    const std::string bytes = request.SerializeAsString();
    // The message travels as base64 because its bytes are binary and go through the script's
    // input. The size is passed along with the pointer, since a serialized message may hold zero
    // bytes that would otherwise end the array early.
    const auto result = runNode({"wire_check.mjs", "decode", "SignalRequest"},
                                QByteArray(bytes.data(), qsizetype(bytes.size())).toBase64());
    // A failed run stops the test here, as its output would parse to an empty object and make the
    // checks below fail without telling why.
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const auto json = QJsonDocument::fromJson(result.output).object();
    const auto track = json.value("addTrack").toObject();
    EXPECT_EQ(track.value("cid").toString(), "TR_mic_1");
    // Enums come back by name in the JSON, so this compares the meaning on the other side and not
    // just the number that was sent.
    EXPECT_EQ(track.value("source").toString(), "MICROPHONE");
    EXPECT_EQ(track.value("audioFeatures").toArray().first().toString(), "TF_ECHO_CANCELLATION");

    // A request carries one kind of message at a time, so the track setting gets a request of its
    // own instead of being added to the one above.
    livekit::SignalRequest settings;
    settings.mutable_track_setting()->add_track_sids("TR_cam");
    settings.mutable_track_setting()->set_disabled(true);
    settings.mutable_track_setting()->set_width(640);
    settings.mutable_track_setting()->set_height(360);
    const std::string settingBytes = settings.SerializeAsString();
    const auto setting = runNode({"wire_check.mjs", "decode", "SignalRequest"},
                                 QByteArray(settingBytes.data(), qsizetype(settingBytes.size())).toBase64());
    ASSERT_EQ(setting.exitCode, 0) << setting.errors.toStdString();
    const auto trackSetting = QJsonDocument::fromJson(setting.output).object().value("trackSetting").toObject();
    EXPECT_EQ(trackSetting.value("trackSids").toArray().first().toString(), "TR_cam");
    EXPECT_TRUE(trackSetting.value("disabled").toBool());
    EXPECT_EQ(trackSetting.value("width").toInt(), 640);
    EXPECT_EQ(trackSetting.value("height").toInt(), 360);

    livekit::DataPacket packet;
    packet.set_participant_identity("sso-1");
    auto* header = packet.mutable_stream_header();
    header->set_stream_id("s-1");
    header->set_topic("lk.chat");
    header->set_total_length(5);
    // Choosing the text header also settles which kind of stream this header describes; the last
    // check of this test looks for that choice.
    header->mutable_text_header()->set_operation_type(livekit::DataStream::CREATE);
    (*header->mutable_attributes())["k"] = "v";
    const std::string packed = packet.SerializeAsString();
    const auto decoded = runNode({"wire_check.mjs", "decode", "DataPacket"},
                                 QByteArray(packed.data(), qsizetype(packed.size())).toBase64());
    ASSERT_EQ(decoded.exitCode, 0) << decoded.errors.toStdString();
    const auto streamHeader = QJsonDocument::fromJson(decoded.output).object().value("streamHeader").toObject();
    EXPECT_EQ(streamHeader.value("topic").toString(), "lk.chat");
    // Protobuf's JSON form writes 64-bit integers as strings, so the length 5 is expected as "5"
    // while the 32-bit width and height above are numbers.
    EXPECT_EQ(streamHeader.value("totalLength").toString(), "5");
    EXPECT_EQ(streamHeader.value("attributes").toObject().value("k").toString(), "v");
    EXPECT_TRUE(streamHeader.contains("textHeader"));
}

// The opposite direction: the script encodes JSON into LiveKit's binary form and the C++ classes
// parse it. The JSON names fields in camel case, as in otherParticipants, where the C++ accessors
// use other_participants.
TEST(LiveKitWire, TheirResponsesReadHereWithEveryFieldWeUse) {
    const QByteArray join = R"({"join": {
        "room": {"sid": "RM_1", "name": "call-7"},
        "participant": {"sid": "PA_me", "identity": "sso-1~laptop", "kind": "AGENT",
                        "attributes": {"quorvel.role": "transcriber"},
                        "tracks": [{"sid": "TR_1", "type": "AUDIO", "source": "MICROPHONE", "muted": true,
                                    "encryption": "GCM"}]},
        "otherParticipants": [{"sid": "PA_2", "identity": "sso-2", "state": "ACTIVE"}],
        "iceServers": [{"urls": ["stun:stun.test:3478"]}],
        "subscriberPrimary": true, "pingTimeout": 15, "pingInterval": 5}})";
    const auto result = runNode({"wire_check.mjs", "encode", "SignalResponse"}, join);
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // The script prints base64 text, so the white space around it, such as the line end, is
    // trimmed before decoding.
    const QByteArray bytes = QByteArray::fromBase64(result.output.trimmed());
    livekit::SignalResponse response;
    ASSERT_TRUE(response.ParseFromArray(bytes.constData(), int(bytes.size())));
    // Parsing can succeed on fields it does not know, so a good parse alone does not prove that
    // the join was recognised.
    ASSERT_TRUE(response.has_join());
    const auto& me = response.join().participant();
    EXPECT_EQ(me.identity(), "sso-1~laptop");
    EXPECT_EQ(me.kind(), livekit::ParticipantInfo::AGENT);
    // A missing key makes at() fail the test, where the map's index operator would quietly give an
    // empty string.
    EXPECT_EQ(me.attributes().at("quorvel.role"), "transcriber");
    ASSERT_EQ(me.tracks_size(), 1);
    EXPECT_EQ(me.tracks(0).source(), livekit::MICROPHONE);
    EXPECT_TRUE(me.tracks(0).muted());
    EXPECT_EQ(me.tracks(0).encryption(), livekit::Encryption::GCM);
    EXPECT_EQ(response.join().other_participants(0).state(), livekit::ParticipantInfo::ACTIVE);
    EXPECT_EQ(response.join().ice_servers(0).urls(0), "stun:stun.test:3478");
    EXPECT_TRUE(response.join().subscriber_primary());
    EXPECT_EQ(response.join().ping_interval(), 5);

    const QByteArray leave = R"({"leave": {"reason": "DUPLICATE_IDENTITY", "action": "DISCONNECT"}})";
    const auto left = runNode({"wire_check.mjs", "encode", "SignalResponse"}, leave);
    ASSERT_EQ(left.exitCode, 0) << left.errors.toStdString();
    const QByteArray leaveBytes = QByteArray::fromBase64(left.output.trimmed());
    // The same response object is used again: ParseFromArray clears it first, so nothing of the
    // join is left in it.
    ASSERT_TRUE(response.ParseFromArray(leaveBytes.constData(), int(leaveBytes.size())));
    EXPECT_EQ(response.leave().reason(), livekit::DUPLICATE_IDENTITY);

    const QByteArray quality = R"({"subscribedQualityUpdate": {"trackSid": "TR_cam",
        "subscribedQualities": [{"quality": "LOW", "enabled": false}, {"quality": "HIGH", "enabled": true}],
        "subscribedCodecs": [{"codec": "vp8", "qualities": [{"quality": "MEDIUM", "enabled": true}]}]}})";
    const auto qualities = runNode({"wire_check.mjs", "encode", "SignalResponse"}, quality);
    ASSERT_EQ(qualities.exitCode, 0) << qualities.errors.toStdString();
    const QByteArray qualityBytes = QByteArray::fromBase64(qualities.output.trimmed());
    ASSERT_TRUE(response.ParseFromArray(qualityBytes.constData(), int(qualityBytes.size())));
    ASSERT_TRUE(response.has_subscribed_quality_update());
    const auto& update = response.subscribed_quality_update();
    EXPECT_EQ(update.track_sid(), "TR_cam");
    // The count is checked before the entries are read by index. It also shows that the disabled
    // entry arrived as an entry of its own, although a false value is the default and is not
    // written to the wire.
    ASSERT_EQ(update.subscribed_qualities_size(), 2);
    // Repeated fields keep their order, so index 1 is the HIGH entry and index 0 the LOW one from
    // the JSON above.
    EXPECT_EQ(update.subscribed_qualities(1).quality(), livekit::HIGH);
    EXPECT_TRUE(update.subscribed_qualities(1).enabled());
    EXPECT_FALSE(update.subscribed_qualities(0).enabled());
    ASSERT_EQ(update.subscribed_codecs_size(), 1);
    EXPECT_EQ(update.subscribed_codecs(0).codec(), "vp8");
    // The codec has its own list of qualities, nested one level deeper than the track's list, and
    // both use the same quality values.
    EXPECT_EQ(update.subscribed_codecs(0).qualities(0).quality(), livekit::MEDIUM);
}
