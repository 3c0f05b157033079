// Feeds arbitrary text to the link parser: what the operating system hands
// over when the program is opened through a link, or a later start forwards.
// The first byte picks the redirect address of social sign-in (the default
// web address, or one under the program's own scheme); the rest is the link.
#include <cstddef>
#include <cstdint>

#include <QString>
#include <QStringList>

#include "common/http/api_hosts.h"
#include "presentation/startup/deep_link.h"

namespace {

void useRedirectAddress(uint8_t selector) {
    common::ApiHosts hosts = common::ApiHosts::defaults();
    if (selector & 1) hosts.deepLink = QStringLiteral("quorvel://social/");
    common::ApiUrl::setHosts(hosts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    useRedirectAddress(data[0]);
    const QString link = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (const auto item = presentation::DeepLinkFactory::parseLink(link)) {
        // The routing keys consumed links by the payload's text.
        item->payloadText();
        // A meeting and a sign-in return always carry their code.
        if (const auto* meeting = item->payloadAs<presentation::MeetingLinkData>(); meeting && meeting->code.isEmpty())
            __builtin_trap();
        if (const auto* back = item->payloadAs<presentation::SocialSignInReturn>(); back && back->code.isEmpty())
            __builtin_trap();
    }
    presentation::AppLinks::linkFromArguments({QStringLiteral("--verbose"), link});
    return 0;
}
