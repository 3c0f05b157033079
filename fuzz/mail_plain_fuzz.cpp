// Feeds arbitrary text of up to 4 KiB, as an HTML body, to the mail's HTML to
// text step. Its linear form must give what the patterns it stands for give.
#include <cstddef>
#include <cstdint>

#include "mail_data/repositories/mail_bodies.h"
#include "plain_by_patterns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (mail_data::MailBodies::plain(html) != mail_test::plainByPatterns(html)) __builtin_trap();
    return 0;
}
