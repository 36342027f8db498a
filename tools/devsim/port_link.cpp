/*
 * Replaces any symbolic link at path with a new one to target, refusing a regular file or folder
 * found there, and on destruction removes the link only if it still points at target.
 */
#include "devsim/port_link.h"

#include "core/base/errors.h"

#include <QFile>
#include <QFileInfo>

PortLink::PortLink(const QString &path, const QString &target)
    : m_path(path)
    , m_target(target)
{
    const QFileInfo existing(path);
    if (existing.isSymLink()) {
        if (!QFile::remove(path))
            throw LuxoraError(QStringLiteral("cannot replace the link %1").arg(path));
    } else if (existing.exists()) {
        throw LuxoraError(QStringLiteral("%1 exists and is not a symbolic link").arg(path));
    }
    // QFile::link takes the link's target first, then the link's own name.
    if (!QFile::link(target, path))
        throw LuxoraError(QStringLiteral("cannot make the link %1").arg(path));
}

PortLink::~PortLink()
{
    // Another simulator may have taken the name over meanwhile.
    if (QFileInfo(m_path).symLinkTarget() == m_target)
        QFile::remove(m_path);
}
