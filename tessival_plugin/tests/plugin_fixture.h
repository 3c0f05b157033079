#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tessival.h"
#include "tessival_plugin/tsl.h"

namespace tessival::testing {

struct RecordedEvent {
    std::string name;
    int64_t viewId;
    int64_t extra;
    bool operator==(const RecordedEvent&) const = default;
};

// Every event the plug-in delivered, in order.
std::vector<RecordedEvent>& events();
void recordEvent(const char* name, int64_t viewId, int64_t extra);
// What tsl_emit_event answered before any callback was ever set.
int32_t emitBeforeAnyCallback();
// The exit codes the plug-in asked for.
std::vector<int>& quitRequests();

// Runs the posted events (close requests and deletions) of the event loop.
void settle();
std::vector<std::string> eventNames(int64_t viewId);

// A fresh plug-in state for each test: no windows, the recorder as callback.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    int64_t createWindow(const char* title = "", double width = 800, double height = 600, int64_t token = 1);
};

}  // namespace tessival::testing
