/*
 * Maps a part of an open QFile for the object's lifetime and tells the system how the mapping will
 * be read.
 */
#include "core/recording/mapped_window.h"

#include "core/recording/recording_error.h"

#include <QCoreApplication>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(MappedWindow)
};

} // namespace

MappedWindow::MappedWindow(QFile &file, qint64 offset, qint64 size, bool sequential)
    : m_file(file)
    , m_data(file.map(offset, size))
{
    if (!m_data)
        throw RecordingError(
            Texts::tr("%1: cannot be mapped (%2)").arg(file.fileName(), file.errorString()));
    // The advice needs the page the window starts in.
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    // Rounds the address down to its page: with 4096-byte pages, data at 5000 gives start 4096 and
    // an advised length of 904 plus size.
    const auto start = quintptr(m_data) / page * page;
    posix_madvise(reinterpret_cast<void *>(start), std::size_t(quintptr(m_data) - start) + size,
                  sequential ? POSIX_MADV_SEQUENTIAL : POSIX_MADV_RANDOM);
}

MappedWindow::~MappedWindow()
{
    // The QFile must outlive the window, because the unmap goes through it.
    m_file.unmap(m_data);
}
