#pragma once

#include "core/pulse/pulse_draft.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The pulse window's state without the window: the pulse shown (its name and the text the device
// was last known to hold of it), the draft of it, the undo history of that pulse's edits, the
// stroke being drawn, and the rule that a duration typed without Enter counts as Enter would
// take it. The window shows draft() and asks it what Update would send.
class PulseEditor
{
public:
    using Change = std::function<void(PulseDraft &)>;

    // The window as it starts: the start-up draft, no pulse, nothing to undo.
    PulseEditor();

    // A pulse of the device's listing is shown, its draft read from its text; its own history
    // starts. An unreadable text shows the empty draft and throws as PulseDraft::fromText does;
    // it is still the pulse shown, with nothing to send.
    void showListed(const QString &name, const QByteArray &listedText);
    // No pulse is chosen: the empty draft, nothing to undo.
    void showNone();
    // A pulse text the device does not list yet (a copy on its way) is shown, with nothing to
    // undo and no device text.
    void showUnlisted(const QByteArray &text);
    // The draft becomes a pulse of the device's under that name: a new pulse answered, or a
    // rename. Draft and history stay.
    void adopt(const QString &name, const QByteArray &deviceText);
    // The device's text of the pulse shown is now this one (an answered upload, a listing).
    // Draft and history stay: the edits are still the operator's.
    void confirm(const QByteArray &deviceText);

    // The pulse shown, empty for none (work begun before any pulse was chosen).
    const QString &name() const { return m_name; }
    // The device's text of it; empty when it has none.
    const QByteArray &deviceText() const { return m_deviceText; }
    const PulseDraft &draft() const { return m_draft; }
    // Counts the pulses shown: each showing, of the same pulse too, begins a session of its own.
    int session() const { return m_session; }

    // The draft that Update sends: the typed duration applied first, as Enter applies it.
    // Throws PulseEditRefused for a duration that cannot be.
    [[nodiscard]] PulseDraft draftToSend(const QByteArray &typedDuration) const;
    // The text Update sends under that name. Throws PulseEditRefused when there is none.
    [[nodiscard]] QByteArray textToSend(const QByteArray &typedDuration,
                                        const QByteArray &name) const;
    // Update would send other than the device holds of the pulse shown: anything it can send
    // when the device holds no readable text of it. A typed duration Update would refuse counts
    // as not typed.
    [[nodiscard]] bool hasUnsentWork(const QByteArray &typedDuration) const;

    // An edit under the name what, the typed duration applied first. Throws PulseEditRefused
    // and changes nothing when refused; false when nothing changed.
    bool edit(const QString &what, const QByteArray &typedDuration, const Change &change);

    // A stroke over the chart: begun with the typed duration applied, each move an edit, the
    // whole stroke one step to undo. A refused move ends it: the later moves draw nothing.
    void beginStroke(const QString &what, const QByteArray &typedDuration);
    bool strokeTo(int fromSample, int fromLevel, int toSample, int toLevel);
    void endStroke();
    bool isStroking() const { return m_stroke.has_value(); }

    bool canUndo() const { return m_done > 0; }
    // How many steps undo can take back.
    std::size_t undoCount() const { return m_done; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // The name of the edit undo or redo would take back, or do again.
    QString undoText() const;
    QString redoText() const;
    void undo();
    void redo();

private:
    struct Step
    {
        QString what;
        PulseDraft before;
        PulseDraft after;
    };
    void startOver(const PulseDraft &draft);
    void push(const QString &what, const PulseDraft &next);

    int m_session = 0;
    QString m_name;
    QByteArray m_deviceText;
    bool m_deviceTextReadable = false;
    PulseDraft m_draft;
    std::vector<Step> m_steps;
    // How many steps are done; those after it are undone, ready to be redone.
    std::size_t m_done = 0;
    // The draft before the stroke being drawn, and whether a move of it was refused.
    struct Stroke
    {
        QString what;
        PulseDraft before;
        bool refused = false;
    };
    std::optional<Stroke> m_stroke;
};
