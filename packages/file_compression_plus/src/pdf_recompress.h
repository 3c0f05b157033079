#pragma once

#include <optional>

#include <QByteArray>

namespace file_compression_plus {

// Re-saves a PDF document with the strongest compression: the new bytes when
// they are strictly shorter, none otherwise. Throws InvalidArgumentError for
// empty input and FileSystemError for data that is no document or has no pages.
std::optional<QByteArray> recompressPdf(const QByteArray& bytes);

}  // namespace file_compression_plus
