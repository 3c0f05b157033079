#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessival::testing {

// Points XDG_RUNTIME_DIR at a private folder of the test's own ("runtime")
// and TMPDIR at an empty one ("temp"), and puts both variables back when it
// goes.
class PrivateRuntime {
public:
    PrivateRuntime() : m_savedRuntime(save("XDG_RUNTIME_DIR")), m_savedTemp(save("TMPDIR")) {
        EXPECT_TRUE(m_root.isValid());
        EXPECT_EQ(::mkdir(QFile::encodeName(runtime()).constData(), 0700), 0);
        EXPECT_EQ(::mkdir(QFile::encodeName(temp()).constData(), 0755), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
        qputenv("TMPDIR", QFile::encodeName(temp()));
    }
    ~PrivateRuntime() {
        restore("XDG_RUNTIME_DIR", m_savedRuntime);
        restore("TMPDIR", m_savedTemp);
    }
    PrivateRuntime(const PrivateRuntime&) = delete;
    PrivateRuntime& operator=(const PrivateRuntime&) = delete;

    QString runtime() const { return m_root.filePath(QStringLiteral("runtime")); }
    QString temp() const { return m_root.filePath(QStringLiteral("temp")); }
    // Where the program falls back to when XDG_RUNTIME_DIR will not do.
    QString fallback() const {
        return QDir(temp()).filePath(QStringLiteral("quorvel-runtime-") + QString::number(::getuid()));
    }

private:
    static std::optional<QByteArray> save(const char* name) {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    QTemporaryDir m_root;
    std::optional<QByteArray> m_savedRuntime;
    std::optional<QByteArray> m_savedTemp;
};

// The permission bits of `path` itself (a link is not followed); none when
// it is absent.
inline mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

}  // namespace tessival::testing
