#pragma once

#include <QByteArray>
#include <array>

// The store of listing lines, numbered 1 to 20. An access outside them throws instead of
// touching memory beyond the store.
class StoreLines
{
public:
    static constexpr int kCount = 20;

    QByteArray &operator[](int line) { return m_lines.at(std::size_t(line - 1)); }
    const QByteArray &operator[](int line) const { return m_lines.at(std::size_t(line - 1)); }
    static bool contains(int line) { return line >= 1 && line <= kCount; }

private:
    std::array<QByteArray, kCount> m_lines;
};
