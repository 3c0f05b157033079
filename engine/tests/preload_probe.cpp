// A library that tells which thread ran its static constructor, and how many
// times it ran: the preload's tests load it.
#include <pthread.h>

#include <atomic>

namespace {
std::atomic<int> constructions{0};
pthread_t constructedOn{};

struct Probe {
    Probe() {
        constructedOn = pthread_self();
        ++constructions;
    }
};
const Probe probe;
}  // namespace

extern "C" __attribute__((visibility("default"))) int probeConstructions() { return constructions; }

extern "C" __attribute__((visibility("default"))) bool probeConstructedOn(pthread_t thread) {
    return pthread_equal(constructedOn, thread) != 0;
}
