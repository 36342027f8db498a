#pragma once

#include <QObject>
#include <QString>
#include <functional>

class DeviceLink;
class QAction;
class TForm_NewPulse;
class TForm_PulseDesign;
struct ListedPulse;

// New, Rename, Delete and Duplicate on the pulse design window: which pulses the device holds.
// Each takes the pulse it acts on (its name and listed text) when asked, and sends nothing if
// the listing no longer holds that pulse as it was once the operator has answered.
class PulseManagement : public QObject
{
    Q_OBJECT
public:
    PulseManagement(TForm_PulseDesign *window, DeviceLink *link);

    void setNameDialog(TForm_NewPulse *dialog) { m_nameDialog = dialog; }

    // The pulse as the device holds it, under a name asked for (Ctrl+D).
    QAction *duplicateAction;

    void newPulse();
    void renamePulse();
    void deletePulse();
    void duplicatePulse();

signals:
    // The pulse that the device's sequence fires was deleted with the operator's consent.
    void sequencePulseDeleted();

private:
    // Shows the name dialog until the name entered is acceptable (the operator told why
    // each refused one was); gives it, or an empty text.
    QString askPulseName(const QString &dialogCaption,
                         const std::function<bool(const QString &)> &acceptable);
    // A name no listed pulse has, the refusal shown otherwise.
    bool untakenName(const QString &caption, const QString &name, const QString &refusal);
    // A name for a new pulse, asked for and checked as New checks it; empty when there is none
    // (the operator was told why).
    QString newPulseName(const QString &caption, const QString &dialogCaption,
                         const QString &proposed = QString());
    // A name the device can take, told to the operator when not.
    bool acceptableName(const QString &caption, const QString &name);
    // The pulse chosen, or the operator told there is none; empty then.
    bool takeChosen(const QString &caption, const QString &nothingChosen, ListedPulse &pulse);
    // The pulse is still listed as it was when asked; otherwise the operator is told that
    // nothing was sent.
    bool stillThere(const QString &caption, const ListedPulse &pulse);
    bool firedBySequence(const QString &name) const;

    TForm_PulseDesign *m_window;
    DeviceLink *m_link;
    TForm_NewPulse *m_nameDialog = nullptr;
};
