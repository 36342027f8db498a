/*
 * Reads a FITS recording either as one cube file, whose third axis numbers the frames, or as a
 * folder of mono or three-plane colour images, one image per frame. The constructor, or readImages
 * for a folder, fixes the size, plane count, frame count, saturation, exposure and, when every
 * image is dated, the camera times, and every later call relies on them. readCurve and findRegion
 * walk the frames through eachFrame, which opens the cube once or each image in turn, and they
 * combine colour planes by the Rec. 709 weights. writeWithTimes copies each file under a .part
 * name, sets its DATE-OBS and HISTORY, then renames it into place.
 */
#include "core/recording/fits_recording.h"

#include "core/files/file_access.h"
#include "core/recording/fits_file.h"
#include "core/recording/recording_error.h"
#include "core/recording/region_finder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

namespace {

// Gives this file's messages tr() in the FitsRecording translation context without a QObject.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(FitsRecording)
};

// A colour image's planes are red, green and blue: its luminance (Rec. 709).
constexpr double kWeights[3] = {0.2126, 0.7152, 0.0722};

} // namespace

bool IsFitsName(const QString &path)
{
    // Only the suffix decides, in any case, so "a.FITS" counts and so does a folder named "x.fit";
    // nothing is opened here.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("fit") || suffix == QLatin1String("fits")
        || suffix == QLatin1String("fts");
}

FitsRecording::FitsRecording(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        QStringList paths;
        // Entries with a FITS suffix that are not plain files, such as subfolders, are left out.
        for (const QString &name : FolderEntries(path)) {
            if (IsFitsName(name) && QFileInfo(QDir(path).filePath(name)).isFile())
                paths << QDir(path).filePath(name);
        }
        if (paths.isEmpty())
            throw RecordingError(Texts::tr("%1: holds no FITS image").arg(path));
        // Name order is the fallback order; readImages reorders by DATE-OBS only when every image
        // has one.
        paths.sort();
        readImages(paths);
        return;
    }
    if (!info.isFile())
        throw RecordingError(Texts::tr("%1: cannot be read (not a file)").arg(path));
    // Anything else is one cube, and m_planes stays 1, so a third axis of 3 here means three
    // frames, not colour.
    m_cube = true;
    m_paths << path;
    const FitsFile file(path, FitsFile::Mode::Read);
    const std::vector<long> axes = file.axes();
    // Two or three axes, none of them 0; a two-axis file is a cube of one frame. Example: axes
    // {640, 480, 200} give 200 frames of 640x480.
    if (axes.size() < 2 || axes.size() > 3 || std::count(axes.begin(), axes.end(), 0) > 0)
        throw RecordingError(Texts::tr("%1: not an image or a cube of images").arg(path));
    m_width = axes[0];
    m_height = axes[1];
    m_frames = axes.size() == 3 ? axes[2] : 1;
    m_saturation = file.typeMaximum();
    m_exposure = file.number("EXPTIME");
    m_notes << Texts::tr("A cube's DATE-OBS dates its first frame only: no camera times.");
}

void FitsRecording::readImages(const QStringList &paths)
{
    struct Dated
    {
        QString path;
        std::optional<UtcTime> time;
    };
    std::vector<Dated> images;
    for (const QString &path : paths) {
        const FitsFile file(path, FitsFile::Mode::Read);
        const std::vector<long> axes = file.axes();
        // Only a third axis of exactly 3 is colour; {w, h, 2} is refused. With fewer than two axes
        // the test fails before axes[0] is read.
        const bool colour = axes.size() == 3 && axes[2] == 3;
        if ((axes.size() != 2 && !colour) || axes[0] < 1 || axes[1] < 1)
            throw RecordingError(Texts::tr("%1: not a mono or colour image").arg(path));
        // The first image sets size, planes, saturation and exposure; later images must match it
        // in size and planes, but their saturation and EXPTIME are not compared.
        if (images.empty()) {
            m_width = axes[0];
            m_height = axes[1];
            m_planes = colour ? 3 : 1;
            m_saturation = file.typeMaximum();
            m_exposure = file.number("EXPTIME");
        } else if (axes[0] != m_width || axes[1] != m_height || (colour ? 3 : 1) != m_planes) {
            throw RecordingError(
                Texts::tr("%1: an image of another size than %2's").arg(path, images.front().path));
        }
        const std::optional<QString> date = file.text("DATE-OBS");
        // A missing or unparsable DATE-OBS leaves this image without a time.
        images.push_back(Dated {path, date ? ParseUtcTime(*date) : std::nullopt});
    }
    // One undated image drops the times of all the others and keeps name order.
    const bool dated = std::all_of(images.begin(), images.end(),
                                   [](const Dated &image) { return image.time.has_value(); });
    if (dated) {
        // The stable sort keeps name order among images with equal times.
        std::stable_sort(images.begin(), images.end(), [](const Dated &a, const Dated &b) {
            return a.time->since(0) < b.time->since(0);
        });
        for (const Dated &image : images)
            m_cameraTimes.push_back(*image.time);
    } else {
        m_notes << Texts::tr("Not every image has a DATE-OBS LUXORA reads: the images are taken "
                             "in the order of their names, without camera times.");
    }
    for (const Dated &image : images)
        m_paths << image.path;
    m_frames = qint64(images.size());
}

template<typename Take>
void FitsRecording::eachFrame(const TimingControl &control, Take take) const
{
    // A cube is opened once for all frames; separate images are each opened for their frame and
    // closed when take returns.
    std::optional<FitsFile> cube;
    if (m_cube)
        cube.emplace(m_paths.front(), FitsFile::Mode::Read);
    for (qint64 frame = 0; frame < m_frames; ++frame) {
        // Cancellation is checked before every frame, so it takes effect after at most one more
        // frame.
        if (control.cancelled())
            throw TimingCancelled();
        if (m_cube)
            take(*cube, long(frame));
        else
            take(FitsFile(m_paths.at(frame), FitsFile::Mode::Read), 0L);
        // The percentage counts finished frames: the first of 200 reports 0, the last 100.
        control.report(int((frame + 1) * 100 / m_frames));
    }
}

RecordingCurve FitsRecording::readCurve(const RecordingOptions &options,
                                        const TimingControl &control) const
{
    RecordingCurve result;
    result.format = m_cube ? QStringLiteral("FITS cube") : QStringLiteral("FITS images");
    result.width = int(m_width);
    result.height = int(m_height);
    // A whole region becomes the full frame; a region outside the frame throws here, before any
    // frame is read.
    result.region = options.region.within(int(m_width), int(m_height));
    result.saturation = m_saturation;
    result.exposureSeconds = m_exposure;
    result.notes = m_notes;
    if (!m_saturation)
        result.notes << Texts::tr("The images' samples have no fixed range: no saturation level "
                                  "is known.");
    const bool fields = options.fields != FieldOrder::None;
    if (fields && result.region.height < 2)
        throw RecordingError(Texts::tr("a region of one row holds one field only"));
    // TopFirst takes even rows first, row 0 being the file's first row; BottomFirst takes odd rows
    // first.
    const Rows firstField = options.fields == FieldOrder::TopFirst ? Rows::Even : Rows::Odd;
    const Rows secondField = firstField == Rows::Even ? Rows::Odd : Rows::Even;
    const auto mean = [&](const FitsFile &file, long plane, Rows rows) {
        // A colour image is never a cube, so plane is always 0 there and the three colour planes
        // are read instead.
        if (m_planes == 1)
            return file.regionMean(result.region, plane, rows);
        double luminance = 0;
        for (long colour = 0; colour < m_planes; ++colour)
            luminance += kWeights[colour] * file.regionMean(result.region, colour, rows);
        return luminance;
    };
    LightCurve &curve = result.curve;
    eachFrame(control, [&](const FitsFile &file, long plane) {
        // The frame number comes from the rows written so far: with fields, after 3 frames there
        // are 6 rows, so this is frame 3 with field rows 6 and 7.
        const qint64 frame = qint64(curve.frame.size()) / (fields ? 2 : 1);
        if (fields) {
            curve.signal.push_back(mean(file, plane, firstField));
            curve.signal.push_back(mean(file, plane, secondField));
            curve.frame.push_back(2 * frame);
            curve.frame.push_back(2 * frame + 1);
        } else {
            curve.signal.push_back(mean(file, plane, Rows::All));
            curve.frame.push_back(frame);
        }
    });
    curve.signalColumn = Texts::tr("mean of %1,%2,%3,%4")
                             .arg(result.region.x)
                             .arg(result.region.y)
                             .arg(result.region.width)
                             .arg(result.region.height);
    // Field rows are twice as many as the per-frame times, so the times are dropped. Without
    // fields the times are empty for a cube or an undated folder.
    if (fields && !m_cameraTimes.empty())
        result.notes << Texts::tr("DATE-OBS dates frames, not fields: no camera times.");
    else
        curve.cameraTime = m_cameraTimes;
    return result;
}

FrameRegion FitsRecording::findRegion(const TimingControl &control) const
{
    RegionFinder finder {int(m_width), int(m_height)};
    eachFrame(control, [&](const FitsFile &file, long plane) {
        if (m_planes == 1) {
            finder.add(file.plane(plane));
            return;
        }
        // One luminance value per pixel, summed from each plane's weighted samples, so
        // RegionFinder sees mono frames.
        std::vector<double> luminance(std::size_t(m_width) * std::size_t(m_height), 0.0);
        for (long colour = 0; colour < m_planes; ++colour) {
            const std::vector<double> samples = file.plane(colour);
            for (std::size_t i = 0; i < luminance.size(); ++i)
                luminance[i] += kWeights[colour] * samples[i];
        }
        finder.add(luminance);
    });
    return finder.region();
}

FramePicture FitsRecording::picture(qint64 index) const
{
    // A cube takes plane index of its one file; images take plane 0 of file index, so a colour
    // image shows its red plane. Grey is scaled to that frame's own maximum.
    const FitsFile file(m_paths.at(m_cube ? 0 : int(index)), FitsFile::Mode::Read);
    return PictureOf(file.plane(m_cube ? long(index) : 0), int(m_width), int(m_height));
}

void FitsRecording::writeWithTimes(const QString &folder, const std::vector<UtcTime> &times,
                                   double period, const QStringList &how) const
{
    // Every frame needs a time even in a cube, although only the first one is written there.
    if (qint64(times.size()) != m_frames)
        throw RecordingError(
            Texts::tr("%1: %2 times for %3 frames").arg(folder).arg(times.size()).arg(m_frames));
    if (!QDir().mkpath(folder))
        throw RecordingError(Texts::tr("%1: cannot be made").arg(folder));
    const QDir target(folder);
    // Every file is checked before any is written, so writing into the recording's own folder
    // fails without copying anything.
    for (const QString &path : m_paths) {
        const QFileInfo copy(target.filePath(QFileInfo(path).fileName()));
        if (copy.exists() && copy.canonicalFilePath() == QFileInfo(path).canonicalFilePath())
            throw RecordingError(
                Texts::tr("%1: is the recording itself; it is never changed").arg(copy.filePath()));
    }
    for (int i = 0; i < m_paths.size(); ++i) {
        const QString final = target.filePath(QFileInfo(m_paths.at(i)).fileName());
        // The copy is edited under a .part name so a failed write never leaves a half-written file
        // under the final name; a .part left from before is removed first.
        const QString partial = final + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QFile::copy(m_paths.at(i), partial))
            throw RecordingError(Texts::tr("%1: cannot be written").arg(partial));
        try {
            FitsFile file(partial, FitsFile::Mode::Write);
            file.setText("DATE-OBS", FitsDateText(times[std::size_t(i)]),
                         "UTC exposure start, fitted to GPS flashes");
            if (m_cube)
                file.addHistory(QStringLiteral("Frame i starts at DATE-OBS + i x %1 s.")
                                    .arg(period, 0, 'f', 9));
            for (const QString &line : how)
                file.addHistory(line);
            // close() checks the last writes inside the try, so a failure there also removes the
            // partial copy.
            file.close();
        } catch (const RecordingError &) {
            QFile::remove(partial);
            throw;
        }
        // QFile::rename does not replace an existing file, so an earlier copy under the final name
        // is removed first.
        QFile::remove(final);
        if (!QFile::rename(partial, final))
            throw RecordingError(Texts::tr("%1: cannot be written").arg(final));
    }
}
