#include "windows/pulse_design/pulse_answers.h"

#include "core/pulse/pulse_editor.h"
#include "core/pulse/pulse_text.h"
#include "core/store/listed_pulse.h"
#include "link/device_link.h"
#include "ui/error_report.h"
#include "windows/pulse_design/pulse_design.h"

#include <QMessageBox>
#include <QPushButton>

PulseAnswers::PulseAnswers(TForm_PulseDesign *window, DeviceLink *link, PulseEditor &editor)
    : QObject(window)
    , m_window(window)
    , m_link(link)
    , m_editor(editor)
{
    // What the device holds changes with an answered upload, a listing or the device gone.
    connect(m_link, &DeviceLink::uploadAnswered, this, [this](UploadId id) { uploadHeld(id); });
    connect(m_link, &DeviceLink::uploadChecked, this, [this](UploadId id, bool held) {
        if (held)
            uploadHeld(id);
    });
}

void PulseAnswers::expect(UploadId id, const QByteArray &text)
{
    m_upload =
        SentUpload {id, m_editor.session(), {QString::fromUtf8(PulseNameFromText(text)), text}};
}

bool PulseAnswers::keepUnsentAcrossListing(int entry)
{
    // An upload not answered in time that the device holds all the same.
    if (m_upload && m_upload->session == m_editor.session()
        && m_window->stillListed(m_upload->sent))
        m_editor.adopt(m_upload->sent.name, m_upload->sent.text);
    else if (const std::optional<QByteArray> listed =
                 ListedPulseText(m_link->store(), m_editor.name()))
        m_editor.confirm(*listed);
    m_upload.reset();
    if (!m_window->hasUnsentWork())
        return false;
    m_link->requestGpsStatus();
    if (m_window->chooseShownPulse(TForm_PulseDesign::ClearChoice))
        askKeepEdits();
    else
        askKeepAsNew(entry);
    return true;
}

// Asked without holding up the link: the window waits for the answer, the device does not.
void PulseAnswers::askKeepEdits()
{
    auto *question = new QMessageBox(
        QMessageBox::Question, tr("Device listed again"),
        tr("The device has listed its pulses again. The pulse %1 shown has changes the device "
           "does not hold.")
            .arg(m_editor.name()),
        QMessageBox::NoButton, m_window);
    question->setObjectName(QStringLiteral("ListingKeepQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->addButton(tr("Keep my edits"), QMessageBox::AcceptRole);
    QAbstractButton *take = question->addButton(tr("Take the device's"), QMessageBox::RejectRole);
    const QString name = m_editor.name();
    connect(question, &QMessageBox::buttonClicked, this,
            [this, take, name](QAbstractButton *clicked) {
                if (clicked != take)
                    return;
                Guarded([this, name] {
                    const int chosen = m_link->store().pulseEntry(name);
                    if (chosen >= 0)
                        m_window->showEntry(chosen);
                })();
            });
    question->open();
}

// Work no listed pulse holds: begun before any device was listed, or on a pulse the device no
// longer lists. The operator keeps it as a new pulse, or lets it go.
void PulseAnswers::askKeepAsNew(int entry)
{
    auto *question = new QMessageBox(
        QMessageBox::Question, tr("Device listed"),
        tr("The device has listed its pulses. The pulse shown is not one of them and was not "
           "sent: keep it as a new pulse of the device, under a name you give, or discard it ?"),
        QMessageBox::NoButton, m_window);
    question->setObjectName(QStringLiteral("ListingKeepNewQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    QAbstractButton *keep =
        question->addButton(tr("Keep as a new pulse..."), QMessageBox::AcceptRole);
    question->addButton(tr("Discard it"), QMessageBox::DestructiveRole);
    connect(question, &QMessageBox::buttonClicked, this,
            [this, keep, entry](QAbstractButton *clicked) {
                if (clicked == keep)
                    Guarded([this] { m_window->SpeedButton_NewClick(); })();
                else
                    Guarded([this, entry] { m_window->showEntry(entry); })();
            });
    question->open();
}

// The device holds what was sent: the pulse it was sent from is now that pulse, whatever else
// is shown meanwhile keeps its edits and its history.
void PulseAnswers::uploadHeld(UploadId id)
{
    if (!m_upload || m_upload->id != id)
        return;
    const SentUpload upload = *m_upload;
    m_upload.reset();
    if (m_editor.session() == upload.session)
        m_editor.adopt(upload.sent.name, upload.sent.text);
    else if (m_editor.name() == upload.sent.name)
        m_editor.confirm(upload.sent.text);
    else
        return;
    // A new or renamed pulse is listed now: it is the one shown.
    m_window->chooseShownPulse(TForm_PulseDesign::KeepChoice);
}
