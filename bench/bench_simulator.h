#pragma once

#include <QString>
#include <QStringList>

class QProcess;

// Starts luxora-devsim with these arguments; gives its port, or nothing when it gave none.
QString StartBenchSimulator(QProcess &simulator, const QString &devsim,
                            const QStringList &arguments);
