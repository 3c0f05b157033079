#pragma once

#include <stdexcept>

#include <QString>

namespace file_compression_plus {

// A wrong argument: its name, the value and what is wrong with it.
class InvalidArgumentError : public std::invalid_argument {
public:
    InvalidArgumentError(QString name, QString invalidValue, QString message);
    const QString& name() const { return m_name; }
    const QString& invalidValue() const { return m_invalidValue; }
    const QString& message() const { return m_message; }

private:
    QString m_name;
    QString m_invalidValue;
    QString m_message;
};

// A file that cannot be read, written or made sense of.
class FileSystemError : public std::runtime_error {
public:
    FileSystemError(QString message, QString path);
    const QString& message() const { return m_message; }
    const QString& path() const { return m_path; }

private:
    QString m_message;
    QString m_path;
};

}  // namespace file_compression_plus
