#include "core/timing/light_curve.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(LightCurve)
};

char delimiterOf(const QByteArray &header)
{
    if (header.contains('\t'))
        return '\t';
    if (header.contains(';'))
        return ';';
    return ',';
}

// Fields between delimiters; a field in double quotes may hold the delimiter, and "" in it
// stands for one quote.
std::vector<QByteArray> splitFields(const QByteArray &line, char delimiter)
{
    std::vector<QByteArray> fields;
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter) {
            fields.push_back(field.trimmed());
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field.trimmed());
    return fields;
}

std::optional<double> number(const QByteArray &field)
{
    bool ok = false;
    const double value = field.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

class CurveReader
{
public:
    CurveReader(const LightCurveColumns &columns, const QString &source)
        : m_columns(columns)
        , m_source(source)
    {
    }

    LightCurve read(const QByteArray &text)
    {
        qsizetype begin = 0;
        while (begin < text.size()) {
            qsizetype end = text.indexOf('\n', begin);
            if (end < 0)
                end = text.size();
            ++m_lineNumber;
            const QByteArray line = text.mid(begin, end - begin).trimmed();
            begin = end + 1;
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            if (m_curve.header.isEmpty())
                readHeader(line);
            else
                readRow(splitFields(line, m_delimiter));
        }
        if (m_curve.header.isEmpty())
            fail(Texts::tr("holds no header row"));
        if (m_curve.rows() == 0)
            fail(Texts::tr("holds no frame after its header row"));
        return std::move(m_curve);
    }

private:
    [[noreturn]] void fail(const QString &problem) const
    {
        throw LightCurveError(m_source + QStringLiteral(": ") + problem);
    }
    [[noreturn]] void failAtLine(const QString &problem) const
    {
        fail(Texts::tr("line %1: %2").arg(m_lineNumber).arg(problem));
    }

    void readHeader(const QByteArray &line)
    {
        m_delimiter = delimiterOf(line);
        for (const QByteArray &name : splitFields(line, m_delimiter))
            m_curve.header << QString::fromUtf8(name);
        m_frameIndex = named(m_columns.frame);
        m_timeIndex = named(m_columns.time);
        m_signalIndex = m_columns.signal.isEmpty() ? -1 : named(m_columns.signal);
    }

    // The column of that name, exactly or else whatever the case; -1 for an empty name.
    int named(const QString &name) const
    {
        if (name.isEmpty())
            return -1;
        int index = int(m_curve.header.indexOf(name));
        if (index < 0) {
            for (int i = 0; i < m_curve.header.size() && index < 0; ++i) {
                if (m_curve.header[i].compare(name, Qt::CaseInsensitive) == 0)
                    index = i;
            }
        }
        if (index < 0)
            fail(Texts::tr("has no column \"%1\"; its columns are %2")
                     .arg(name, m_curve.header.join(QStringLiteral(", "))));
        return index;
    }

    // The signal by default: the last column whose first value is a number, other than the
    // frame and time columns.
    void chooseSignal(const std::vector<QByteArray> &fields)
    {
        for (int i = int(fields.size()) - 1; i >= 0 && m_signalIndex < 0; --i) {
            if (i != m_frameIndex && i != m_timeIndex && i < m_curve.header.size()
                && number(fields[std::size_t(i)]))
                m_signalIndex = i;
        }
        if (m_signalIndex < 0)
            failAtLine(Texts::tr("no column holds a number to take as the signal"));
    }

    const QByteArray &field(const std::vector<QByteArray> &fields, int index) const
    {
        if (index >= int(fields.size()))
            failAtLine(Texts::tr("has %1 fields, the column \"%2\" is field %3")
                           .arg(fields.size())
                           .arg(m_curve.header[index])
                           .arg(index + 1));
        return fields[std::size_t(index)];
    }

    void readRow(const std::vector<QByteArray> &fields)
    {
        if (m_curve.signal.empty()) {
            if (m_signalIndex < 0)
                chooseSignal(fields);
            m_curve.signalColumn = m_curve.header[m_signalIndex];
            if (m_frameIndex >= 0)
                m_curve.frameColumn = m_curve.header[m_frameIndex];
            if (m_timeIndex >= 0)
                m_curve.timeColumn = m_curve.header[m_timeIndex];
        }
        const QByteArray &signalText = field(fields, m_signalIndex);
        const std::optional<double> signal = number(signalText);
        if (!signal)
            failAtLine(
                Texts::tr("the signal \"%1\" is not a number").arg(QString::fromUtf8(signalText)));
        m_curve.signal.push_back(*signal);
        m_curve.frame.push_back(frameNumber(fields));
        if (m_timeIndex >= 0) {
            const QByteArray &timeText = field(fields, m_timeIndex);
            const std::optional<UtcTime> time = ParseUtcTime(QString::fromUtf8(timeText));
            if (!time)
                failAtLine(Texts::tr("the time \"%1\" is neither ISO 8601 nor seconds")
                               .arg(QString::fromUtf8(timeText)));
            m_curve.cameraTime.push_back(*time);
        }
    }

    qint64 frameNumber(const std::vector<QByteArray> &fields) const
    {
        if (m_frameIndex < 0)
            return qint64(m_curve.frame.size());
        const QByteArray &text = field(fields, m_frameIndex);
        const std::optional<double> value = number(text);
        if (!value || std::abs(*value - std::round(*value)) > 1e-6 || std::abs(*value) > 1e15)
            failAtLine(Texts::tr("the frame number \"%1\" is not a whole number")
                           .arg(QString::fromUtf8(text)));
        const auto frame = qint64(std::llround(*value));
        if (!m_curve.frame.empty() && frame <= m_curve.frame.back())
            failAtLine(Texts::tr("the frame number %1 does not follow %2")
                           .arg(frame)
                           .arg(m_curve.frame.back()));
        return frame;
    }

    LightCurveColumns m_columns;
    QString m_source;
    LightCurve m_curve;
    char m_delimiter = ',';
    int m_lineNumber = 0;
    int m_signalIndex = -1;
    int m_frameIndex = -1;
    int m_timeIndex = -1;
};

} // namespace

LightCurve ParseLightCurve(const QByteArray &text, const LightCurveColumns &columns,
                           const QString &source)
{
    return CurveReader(columns, source).read(text);
}

LightCurve ReadLightCurve(const QString &path, const LightCurveColumns &columns)
{
    QFile file(path);
    // A missing file is told by the open below, in the system's words.
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
        throw LightCurveError(path + Texts::tr(": is not a file"));
    if (!file.open(QIODevice::ReadOnly))
        throw LightCurveError(path + Texts::tr(": cannot be read: ") + file.errorString());
    const QByteArray text = file.read(kMaxLightCurveBytes + 1);
    if (text.size() > kMaxLightCurveBytes)
        throw LightCurveError(path
                              + Texts::tr(": is larger than %1 MB").arg(kMaxLightCurveBytes >> 20));
    return ParseLightCurve(text, columns, path);
}
