#pragma once

#include <QString>

// The path of a file in tests/fixtures.
inline QString Fixture(const QString &name)
{
    return QStringLiteral(MILFOLIO_FIXTURES "/") + name;
}
