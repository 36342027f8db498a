/*
 * Turns a port's trouble into the text the band and the Port menu show, and picks the port whose
 * trouble is most worth showing. Texts are translated under the PortTrouble context through a
 * helper class.
 */
#include "app/port_trouble_text.h"

#include <QCoreApplication>

namespace {
class PortTroubleTexts
{
    Q_DECLARE_TR_FUNCTIONS(PortTrouble)
};

// Lower tells more.
int rank(PortTrouble::Kind kind)
{
    switch (kind) {
    case PortTrouble::PermissionDenied:
        return 0;
    case PortTrouble::InUse:
        return 1;
    case PortTrouble::CtsOff:
        return 2;
    case PortTrouble::NoAnswer:
        return 3;
    case PortTrouble::CannotOpen:
        break;
    }
    // CannotOpen, and any value the switch does not name, ranks last.
    return 4;
}
} // namespace

QString PortTroubleText(const PortTrouble &trouble)
{
    switch (trouble.kind) {
    case PortTrouble::PermissionDenied:
        return PortTroubleTexts::tr(
            "Permission denied: add your user to the dialout group (sudo usermod -aG "
            "dialout $USER), then log in again");
    case PortTrouble::InUse:
        return PortTroubleTexts::tr("in use by another program");
    case PortTrouble::CtsOff:
        return PortTroubleTexts::tr("CTS off");
    case PortTrouble::NoAnswer:
        return PortTroubleTexts::tr("no answer");
    case PortTrouble::CannotOpen:
        break;
    }
    // A CannotOpen trouble adds its detail when it has one.
    return trouble.detail.isEmpty()
        ? PortTroubleTexts::tr("cannot be opened")
        : PortTroubleTexts::tr("cannot be opened: %1").arg(trouble.detail);
}

QString MostTellingPort(const QMap<QString, PortTrouble> &troubles, const QStringList &named)
{
    // The first named port with a trouble wins, before any ranking.
    for (const QString &port : named) {
        if (troubles.contains(port))
            return port;
    }
    QString best;
    for (auto it = troubles.cbegin(); it != troubles.cend(); ++it) {
        // The strict comparison leaves ties to the first port in key order; with COM1 giving no
        // answer and COM3 in use, COM3 wins, rank 1 against 3, and no troubles at all give an
        // empty string.
        if (best.isEmpty() || rank(it->kind) < rank(troubles.value(best).kind))
            best = it.key();
    }
    return best;
}
