#pragma once

#include <QFile>

// A part of an open file mapped into memory for as long as the object lives. Throws
// RecordingError when the system refuses the mapping.
class MappedWindow
{
public:
    // sequential: the whole window will be read in order (read ahead); otherwise only the
    // pages touched are read.
    MappedWindow(QFile &file, qint64 offset, qint64 size, bool sequential);
    ~MappedWindow();
    MappedWindow(const MappedWindow &) = delete;
    MappedWindow &operator=(const MappedWindow &) = delete;

    [[nodiscard]] const uchar *data() const { return m_data; }

private:
    QFile &m_file;
    uchar *m_data = nullptr;
};
