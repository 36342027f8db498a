#pragma once

#include <QString>

// A symbolic link with a fixed name to the terminal's changing slave name, for operators and
// scripts; removed again when it goes, if it still points at the slave.
class PortLink
{
public:
    // Throws LuxoraError when path holds something other than a symbolic link or cannot be
    // made.
    PortLink(const QString &path, const QString &target);
    ~PortLink();
    PortLink(const PortLink &) = delete;
    PortLink &operator=(const PortLink &) = delete;

private:
    QString m_path;
    QString m_target;
};
