#include "common/record_json.h"

#include <QStringEncoder>

namespace common {

std::string JsonTreeWriter::utf8Text(const QString& value) {
    std::string text;
    // Three bytes at most for each UTF-16 unit.
    text.resize(size_t(value.size()) * 3);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char* end = encoder.appendToBuffer(text.data(), value);
    text.resize(size_t(end - text.data()));
    return text;
}

}  // namespace common
