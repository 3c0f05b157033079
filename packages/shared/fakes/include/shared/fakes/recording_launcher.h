#pragma once

#include <QStringList>

#include "shared/framework/url_launcher.h"

// An outside-application launcher that only records the addresses it is given.
class RecordingLauncher : public shared::UrlLauncher {
public:
    QCoro::Task<bool> canLaunch(const QUrl&) override { co_return true; }
    QCoro::Task<bool> launch(const QUrl& url, shared::LaunchMode) override {
        opened << url.toString();
        co_return true;
    }
    QStringList opened;
};
