#pragma once

#include <QByteArray>

#include "tessival_plugin/tsl.h"

namespace tessival::flat {

inline constexpr int kTextBufferSize = 8192;

// The process-wide callback state of the flat interface.
TslEventCallback eventCallback();
TslScreenEventCallback screenCallback();
// Writes a text into a buffer of kTextBufferSize bytes: at most 8191 bytes,
// the rest zero. Returns false for an empty text.
bool writeText(char* buffer, const QByteArray& text);

}  // namespace tessival::flat
