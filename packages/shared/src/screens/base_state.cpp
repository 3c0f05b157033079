#include "shared/screens/base_state.h"

#include <chrono>

namespace shared {

QString uniquePageTag() {
    static qint64 last = 0;  // process-wide: tags key controllers of the one registry, so none repeats
    qint64 now =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (now <= last) now = last + 1;
    last = now;
    return QString::number(now);
}

}  // namespace shared
