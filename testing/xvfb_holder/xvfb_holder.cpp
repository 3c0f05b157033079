// Starts a private X server as a test program does, prints its process id
// and waits until it is killed: the test of the server's end kills it.
#include <cstdio>

#include <QCoreApplication>

#include "testing/xvfb.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing_support::XvfbServer xvfb;
    if (!xvfb.start(320, 240)) return 1;
    std::printf("%lld\n", static_cast<long long>(xvfb.processId()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
