/*
 * Translates between window creation failures and their negative qint64 codes, and builds the
 * message text. Test an answer with isCreateErrorCode before calling createViewErrorFromCode,
 * because the latter returns a kind for every number. The three codes survive a round trip:
 * timeout gives -2, and -2 gives timeout again.
 */
#pragma once

#include <QString>

namespace tessival {

// The native window creation failures. The plug-in answers -1 for a failed
// creation, which stands for the unhandled kind.
enum class CreateViewError { timeout, forceClose, unhandled };

inline constexpr qint64 kCreateTimeoutCode = -2;
inline constexpr qint64 kCreateForceCloseCode = -3;
inline constexpr qint64 kCreateUnhandledCode = -1;

inline qint64 createViewErrorCode(CreateViewError kind) {
    // Without a default label, a compiler that checks enum switches can report a newly added kind;
    // until it gets a case, it yields -1.
    switch (kind) {
        case CreateViewError::timeout: return kCreateTimeoutCode;
        case CreateViewError::forceClose: return kCreateForceCloseCode;
        case CreateViewError::unhandled: break;
    }
    return kCreateUnhandledCode;
}

inline bool isCreateErrorCode(qint64 code) {
    return code == kCreateTimeoutCode || code == kCreateForceCloseCode || code == kCreateUnhandledCode;
}

inline CreateViewError createViewErrorFromCode(qint64 code) {
    if (code == kCreateTimeoutCode) return CreateViewError::timeout;
    if (code == kCreateForceCloseCode) return CreateViewError::forceClose;
    // Every other number lands here, not just -1: a code of 5 would also read as unhandled.
    return CreateViewError::unhandled;
}

inline QString createViewErrorMessage(CreateViewError kind, qint64 token = 0) {
    const QString head = QStringLiteral("Failed to create view, tokenId: %1. ").arg(token);
    switch (kind) {
        case CreateViewError::timeout: return head + QStringLiteral("Error: timeout");
        case CreateViewError::forceClose: return head + QStringLiteral("Error: force close");
        case CreateViewError::unhandled: break;
    }
    return head + QStringLiteral("Unhandled error");
}

}  // namespace tessival
