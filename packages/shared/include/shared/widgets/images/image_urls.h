#pragma once

#include <optional>

#include <QString>

namespace shared {

// True when `url` is a web address: it has an http or https scheme (in any
// letter case). Text that merely contains "http" somewhere is no web address.
bool isWebUrl(const QString& url);

// An absolute local file path: starts with "/" and is no web address.
bool isLocalUrl(const QString& path);

// The path of an asset of the program: no web address and not absolute.
bool isAssetUrl(const QString& path);

// True when the path of `url`, without query and fragment, ends in ".svg" in
// any letter case.
bool isVectorUrl(const QString& url);

// The cache key of a signed link: when the query has an "X-Amz-Signature"
// parameter, the MD5 (32 lower-case hex digits) of the link rebuilt with an
// empty query, so every freshly signed link to one object shares an entry.
// No key for other links or text that does not parse.
std::optional<QString> imageCacheKey(const QString& url);

}  // namespace shared
