#pragma once

#include "link/link_state_machine.h"
#include "windows/pulse_design/pulse_design.h"

#include <QObject>
#include <optional>

class DeviceLink;

// What the device's answers make of the pulse window's editor. An upload the device holds makes
// the pulse it was sent from that pulse, if still shown; whatever else is shown keeps its edits
// and its history. A new listing confirms the pulse shown, or asks the operator what becomes of
// edits the device does not hold.
class PulseAnswers : public QObject
{
    Q_OBJECT
public:
    PulseAnswers(TForm_PulseDesign *window, DeviceLink *link, PulseEditor &editor);

    // An upload written from the pulse shown: what the device is to hold once it answers.
    void expect(UploadId id, const QByteArray &text);
    // At the end of a listing: whether the pulse shown stays, confirmed by the device or kept
    // with a question, rather than the listing's entry being shown.
    bool keepUnsentAcrossListing(int entry);

private:
    void uploadHeld(UploadId id);
    void askKeepEdits();
    void askKeepAsNew(int entry);

    TForm_PulseDesign *m_window;
    DeviceLink *m_link;
    PulseEditor &m_editor;
    // The window's last upload: its id, the editor's session it was sent from, and what the
    // device is to hold once it answers.
    struct SentUpload
    {
        UploadId id = 0;
        int session = 0;
        ListedPulse sent;
    };
    std::optional<SentUpload> m_upload;
};
