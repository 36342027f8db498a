#pragma once

#include "app/application_windows.h"
#include "app/main_window.h"
#include "core/protocol/device_commands.h"
#include "link/device_link.h"
#include "link/packet_port.h"
#include "memory_serial_backend.h"
#include "ui/error_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// One run of the program with its five windows on the in-memory serial backend. Error reports
// are collected instead of shown. The link's clock stands still until a test moves it.
class LuxoraRun
{
public:
    explicit LuxoraRun(const QStringList &ports = {QStringLiteral("COM1")})
        : backend(new MemorySerialBackend)
    {
        backend->setPorts(ports);
        SetErrorReportHook([this](const QString &message) { reports << message; });
        windows = std::make_unique<ApplicationWindows>(backend);
        link().setClock([this] { return m_now; });
        watchForUnansweredDialogs();
    }
    ~LuxoraRun()
    {
        windows.reset();
        SetErrorReportHook({});
    }

    DeviceLink &link() { return windows->link(); }
    const ListingStore &store() { return link().store(); }

    // Tries the first port and answers the probe.
    void connectDevice()
    {
        link().Timer_ConnexionTimer();
        backend->inject(ReplyFrame(kProbeAnswer));
    }
    // Sends each text as one listing reply, then "END".
    void list(const QList<QByteArray> &texts)
    {
        for (const QByteArray &text : texts)
            backend->inject(ReplyFrame(text));
        backend->inject(ReplyFrame(kListingEnd));
    }
    // The device is unplugged, plugged in again and found: the probe's answer is sent, so the
    // link waits for the listing.
    void replug()
    {
        const QString port = backend->openPort();
        backend->unplug();
        backend->plugIn(port);
        // The search sees the port again when it rebuilds its table, at the end of a pass.
        for (int tick = 0; tick < 3 && backend->openPort() != port; ++tick)
            link().Timer_ConnexionTimer();
        backend->inject(ReplyFrame(kProbeAnswer));
    }
    QByteArray takeWritten() { return backend->takeWritten(backend->openPort()); }

    // The link's clock moves on; an upload's or a listing's deadline passed meanwhile is
    // noticed.
    void passTime(LinkTime time)
    {
        m_now += time;
        link().checkAnswerDeadline();
        link().checkListingDeadline();
    }
    // The upload waiting can have reached the device: a reply now may be its answer.
    void letUploadArrive()
    {
        if (const std::optional<PendingUpload> &pending = link().pendingUpload())
            passTime(std::max(pending->reachesDevice - m_now, LinkTime(0)));
    }
    // The device answers the upload waiting once it can have received it.
    void answerUpload(const QByteArray &body = "OK")
    {
        letUploadArrive();
        backend->inject(ReplyFrame(body));
    }

    MemorySerialBackend *backend; // owned by the link's serial component
    std::unique_ptr<ApplicationWindows> windows;
    QStringList reports;

private:
    // A dialog that no test step answers would block the suite until its time-out: it is
    // closed after a while and the test fails, naming it.
    void watchForUnansweredDialogs()
    {
        auto *watchdog = new QTimer(windows->link().SdpoSerial());
        watchdog->setInterval(kUnansweredDialogMs);
        QObject::connect(watchdog, &QTimer::timeout, watchdog, [this] {
            QWidget *const modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal != m_lastModal) {
                m_lastModal = modal;
                return;
            }
            const auto *box = qobject_cast<QMessageBox *>(modal);
            const QString what = box ? box->text() : modal->windowTitle();
            QTest::qFail(qPrintable(QStringLiteral("unanswered dialog: ") + what), __FILE__,
                         __LINE__);
            modal->close();
        });
        watchdog->start();
    }

    static constexpr int kUnansweredDialogMs = 5000;
    QPointer<QWidget> m_lastModal;
    LinkTime m_now {};
};

using ModalAnswer = std::function<void(QWidget *)>;

// Runs answer on the next modal dialog that opens, from inside its event loop.
inline void AnswerNextModal(ModalAnswer answer)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        // Answered once active, as a person would: the dialog's activation comes after it
        // shows and would otherwise land after the answer.
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isActiveWindow()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

// The next dialog is a warning box, closed with OK; its text is added to told.
inline void AnswerOk(QStringList *told)
{
    AnswerNextModal([told](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY2(box != nullptr, "a message box should open");
        QCOMPARE(box->icon(), QMessageBox::Warning);
        *told << box->text();
        box->accept();
    });
}

// A control of a window by its name; the test ends when there is none.
template<typename Control>
Control *ChildOf(const QWidget *window, const char *name)
{
    auto *control = window->findChild<Control *>(QString::fromLatin1(name));
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}

// Answers the next modal dialogs in turn, one answer each.
inline void AnswerModals(QList<ModalAnswer> answers)
{
    if (answers.isEmpty())
        return;
    const ModalAnswer first = answers.takeFirst();
    AnswerNextModal([first, answers](QWidget *modal) {
        // Armed before this one closes, so the next dialog finds its answer waiting.
        AnswerModals(answers);
        first(modal);
    });
}
