#pragma once

// Whole files as bytes, for tests that look at what was written.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace songrove::testing {

// The file's bytes; empty when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace songrove::testing
