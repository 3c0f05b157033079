#pragma once

// A desktop that opens nothing and keeps every address the program hands it.
#include <QList>
#include <QUrl>

#include "shared/framework/url_launcher.h"

namespace networking_tests {

class RecordingLauncher : public shared::UrlLauncher {
public:
    QList<QUrl> opened;
    QCoro::Task<bool> canLaunch(const QUrl& url) override { co_return shared::UrlLauncherUtils::isAllowed(url); }
    QCoro::Task<bool> launch(const QUrl& url, shared::LaunchMode) override {
        opened << url;
        co_return true;
    }
};

}  // namespace networking_tests
