// Night vision and a dark theme: every window's words readable, measured on pictures of the
// windows; at night nothing but red; the choice kept for the next run and reached by its
// shortcut from every window.
#include "listing_texts.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "ui/flash_lamp.h"
#include "ui/night_vision.h"
#include "ui/pulse_chart.h"
#include "ui/readable_colour.h"
#include "windows/about/about.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <cmath>

namespace {

// Night is the program's own red-only mode, turned on by its action; Dark is a system-wide dark
// palette set on the application.
enum class Theme { Night, Dark };

// A dark system theme, as desktops give one: light grey text on dark grey.
QPalette darkPalette()
{
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor text(0xE8, 0xE8, 0xE8);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    // Window, alternate base, button and tooltip share one grey, so the window and its controls
    // sit on the same dark ground.
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::Mid, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    return dark;
}

QAction *nightVisionAction()
{
    // The night vision switch is an action on the band, found by its object name.
    return ChildOf<QAction>(Form_Base, "Action_NightVision");
}

QWidget *windowNamed(const QString &name)
{
    // The band is matched by name first, then the top-level widgets, then the band's child
    // windows, where Timing sits. An unknown name ends the whole run with qFatal.
    if (name == QLatin1String("Form_Base"))
        return Form_Base;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            return window;
    }
    for (QWidget *window : Form_Base->findChildren<QWidget *>(name)) {
        if (window->isWindow())
            return window;
    }
    qFatal("no window %s", qPrintable(name));
}

// The highest contrast of a pixel of the widget's text against the same pixel without it: the
// text's full colour, in its glyphs' middle, against what lies behind it. Two pictures of the
// widget's place in its window, with the widget and without it.
double drawnTextContrast(QWidget *widget)
{
    QWidget *const window = widget->window();
    // The widget's rectangle in window coordinates, so both grabs cover the same pixels.
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QImage with = window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    QSizePolicy policy = widget->sizePolicy();
    // Keeping its size while hidden stops the layout from moving neighbours into the gap, so the
    // second picture differs only where the widget itself drew.
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    widget->hide();
    const QImage without = window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    widget->show();
    double contrast = 0;
    // Only pixels that changed are compared; the highest ratio comes from the glyphs' cores, where
    // the text colour is drawn at full strength rather than blended at the edges.
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                contrast = std::max(
                    contrast, ContrastRatio(QColor(with.pixel(x, y)), QColor(without.pixel(x, y))));
        }
    }
    return contrast;
}

QString textOf(const QWidget *widget)
{
    // Only labels and buttons yield text; any other widget gives an empty string, which
    // wordContrasts skips.
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

// Each word of the window that shows, drawn as labels, radio buttons and check boxes draw it,
// with its measured contrast.
QMap<QString, double> wordContrasts(QWidget *window)
{
    QMap<QString, double> contrasts;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const bool wordy = qobject_cast<QLabel *>(widget) != nullptr
            || qobject_cast<QRadioButton *>(widget) != nullptr
            || qobject_cast<QCheckBox *>(widget) != nullptr;
        // Widgets of child windows are left to their own window's measure, and hidden or blank
        // ones draw no words.
        if (!wordy || widget->window() != window || !widget->isVisible()
            || textOf(widget).trimmed().isEmpty())
            continue;
        // Unnamed widgets are keyed by their first 20 characters in quotes, the key
        // theMeasureFailsDarkWordsOnDarkGrey looks up; widgets sharing a key keep only the last
        // value.
        const QString name = widget->objectName().isEmpty()
            ? QStringLiteral("\"%1\"").arg(textOf(widget).left(20))
            : widget->objectName();
        contrasts.insert(name, drawnTextContrast(widget));
    }
    return contrasts;
}

// The colour seen most often in a picture: what its words are written on.
QColor mostSeen(const QImage &picture)
{
    // Alpha is forced to full so that one colour drawn with different alpha counts as one.
    QHash<QRgb, int> seen;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++seen[picture.pixel(x, y) | 0xFF000000];
    }
    QRgb most = 0;
    int count = -1;
    // Each counted colour has been seen at least once, so the first one beats the start value of
    // -1; on a tie the colour the hash visits first wins.
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (it.value() > count) {
            most = it.key();
            count = it.value();
        }
    }
    return QColor(most);
}

bool showsColour(const QImage &picture, const QColor &colour)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // colour.rgb() is always opaque, so the pixel's alpha is forced to full before
            // comparing.
            if ((picture.pixel(x, y) | 0xFF000000) == colour.rgb())
                return true;
        }
    }
    return false;
}

// The read-out's words: the colour of each run of its text, against its page as drawn, and
// only colours that are drawn count.
QMap<QString, double> readoutContrasts(QTextEdit *memo)
{
    // The viewport is grabbed once, and its most common colour stands for the page behind the
    // text.
    const QImage page = memo->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background = mostSeen(page);
    QMap<QString, double> contrasts;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            // A run with no foreground of its own is drawn in the palette's Text colour.
            const QColor colour = fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush)
                ? fragment.charFormat().foreground().color()
                : memo->palette().color(QPalette::Text);
            const QRectF line = memo->document()->documentLayout()->blockBoundingRect(block);
            // Blocks that end below the viewport are not fully drawn, so they are left out.
            if (line.bottom() > memo->viewport()->height())
                continue;
            // Only a colour found exactly somewhere in the picture is measured, so a format colour
            // the drawing does not show is ignored.
            if (!showsColour(page, colour))
                continue;
            // Keys hold the first 24 characters, so runs sharing them keep only the last value.
            contrasts.insert(QStringLiteral("read-out: ") + fragment.text().left(24),
                             ContrastRatio(colour, background));
        }
    }
    return contrasts;
}

// The pulse chart's tick values and caption, against the chart's window around them.
double chartWordsContrast(QWidget *chart)
{
    const QImage picture = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The left strip holds the level values only, the plot lies to its right.
    const QImage strip = picture.copy(0, 0, 22, picture.height());
    // The strip's commonest colour is taken as the chart's background; every pixel in the strip is
    // measured against it and the highest ratio is kept.
    const QColor background = mostSeen(strip);
    double contrast = 0;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x)
            contrast = std::max(contrast, ContrastRatio(QColor(strip.pixel(x, y)), background));
    }
    return contrast;
}

// The windows take a new palette from the event loop.
void waitForPalette(QWidget *window)
{
    // Polls the event loop until the window's Window colour matches the application palette's.
    QTRY_COMPARE(window->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));
}

// Pixels with any green or blue, at night.
QStringList notRed(QWidget *window)
{
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStringList found;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Any nonzero green or blue fails, however faint, so anti-aliased edges must be red
            // too.
            if (qGreen(pixel) > 0 || qBlue(pixel) > 0) {
                // childAt gives the deepest widget under the pixel, and each name is listed once;
                // pixels on the window's own ground are reported under the window's name.
                const QWidget *at = window->childAt(x, y);
                const QString where = at != nullptr ? at->objectName() : window->objectName();
                if (!found.contains(where))
                    found << where;
            }
        }
    }
    return found;
}

} // namespace

class NightVisionTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readableColourTable_data();
    void readableColourTable();
    void theMeasureFailsDarkWordsOnDarkGrey();
    void everyWindowsWordsAreReadable_data();
    void everyWindowsWordsAreReadable();
    void aDarkThemeAtStartIsReadable();
    void atNightEveryWindowIsRedOnly_data();
    void atNightEveryWindowIsRedOnly();
    void theShortcutWorksFromEveryWindow_data();
    void theShortcutWorksFromEveryWindow();
    void nightVisionIsKeptForTheNextRun();
    void realColoursKeepTheirDataAtNight();

private:
    void showWindow(LuxoraRun &run, const QString &name);

    // Holds the settings files for the whole run; QSettings is pointed at it in initTestCase.
    QTemporaryDir m_settings;
    // The palette the application started with, which cleanup puts back after each test.
    QPalette m_day;
};

void NightVisionTest::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // User-scope settings go to the temporary folder, so the saved night vision choice stays out
    // of the machine's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QLocale::setDefault(QLocale::c());
    m_day = QApplication::palette();
}

void NightVisionTest::init()
{
    // Clears the program's saved settings before each test, so a night vision choice saved by one
    // test does not start the next in red.
    QSettings(QStringLiteral("LUXORA"), QStringLiteral("LUXORA")).clear();
}

void NightVisionTest::cleanup()
{
    // Night vision and the palette are application-wide and would outlive the test, so both are
    // reset here.
    SetNightVision(false);
    QApplication::setPalette(m_day);
}

void NightVisionTest::readableColourTable_data()
{
    // designed is the colour as drawn by day, redOnly selects the night rules, and asDesigned says
    // the colour must come back unchanged.
    QTest::addColumn<QColor>("designed");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("redOnly");
    QTest::addColumn<bool>("asDesigned");

    const QColor white(Qt::white);
    const QColor darkGrey(0x35, 0x35, 0x35);
    const QColor black(Qt::black);
    QTest::newRow("red on white stays") << QColor(0xFF, 0, 0) << white << false << true;
    QTest::newRow("black on light grey stays")
        << black << QColor(0xEF, 0xEF, 0xEF) << false << true;
    QTest::newRow("red on dark grey") << QColor(0xFF, 0, 0) << darkGrey << false << false;
    QTest::newRow("green on dark grey") << QColor(0, 0x80, 0) << darkGrey << false << false;
    QTest::newRow("blue on dark grey") << QColor(0, 0, 0xFF) << darkGrey << false << false;
    QTest::newRow("dark blue on black") << QColor(0x1F, 0x4E, 0x79) << black << false << false;
    QTest::newRow("black on dark grey") << black << darkGrey << false << false;
    QTest::newRow("dim red at night") << QColor(0x80, 0, 0) << black << true << false;
    QTest::newRow("full red at night") << QColor(0xFF, 0, 0) << QColor(0x10, 0, 0) << true << true;
}

void NightVisionTest::readableColourTable()
{
    QFETCH(QColor, designed);
    QFETCH(QColor, background);
    QFETCH(bool, redOnly);
    QFETCH(bool, asDesigned);
    // The palette text ReadableOn may fall back to: full red at night, otherwise the dark theme's
    // light grey.
    const QColor paletteText = redOnly ? QColor(0xFF, 0, 0) : QColor(0xE8, 0xE8, 0xE8);
    const QColor shown = ReadableOn(designed, background, paletteText, redOnly);
    if (asDesigned) {
        QCOMPARE(shown, designed);
        return;
    }
    // Every changed colour must reach kReadableContrast against its background.
    QVERIFY2(ContrastRatio(shown, background) >= kReadableContrast,
             qPrintable(shown.name() + QStringLiteral(" on ") + background.name()));
    if (redOnly) {
        QCOMPARE(shown.green(), 0);
        QCOMPARE(shown.blue(), 0);
    } else if (designed.hsvSaturation() > 0) {
        // Its own hue: red stays red, green stays green.
        QVERIFY2(std::abs(shown.hsvHue() - designed.hsvHue()) <= 2, qPrintable(shown.name()));
    } else {
        // A grey or black colour has no hue to keep, so it becomes the palette text; black on dark
        // grey comes back as 0xE8E8E8.
        QCOMPARE(shown, paletteText);
    }
}

void NightVisionTest::theMeasureFailsDarkWordsOnDarkGrey()
{
    // A label left near-black on a dark window, as before: the measure must find it unreadable.
    QWidget window;
    // The window fills its own background, so the label is drawn on the dark grey.
    window.setAutoFillBackground(true);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    window.setPalette(dark);
    auto *label = new QLabel(QStringLiteral("Max Level : 178"), &window);
    QPalette nearBlack = label->palette();
    nearBlack.setColor(QPalette::WindowText, QColor(0x10, 0x10, 0x10));
    label->setPalette(nearBlack);
    label->move(10, 10);
    window.resize(200, 60);
    window.show();
    const double contrast = drawnTextContrast(label);
    // Near-black 0x101010 on 0x353535 measures between 1 and 2, far under the readable threshold.
    QVERIFY2(contrast > 1 && contrast < 2, qPrintable(QString::number(contrast)));
    // The label has no object name, so wordContrasts keys it by its quoted text, and its value
    // must equal the direct measure.
    QCOMPARE(wordContrasts(&window).value(QStringLiteral("\"Max Level : 178\"")), contrast);
}

void NightVisionTest::showWindow(LuxoraRun &run, const QString &name)
{
    run.connectDevice();
    // A connected device, a listed event with two pulses and a device reply give the windows
    // content to draw.
    run.list({EventText("P1"), PulseText("P1"), PulseText("P2", 0, 0, 255, kSinus, 200)});
    run.backend->inject(ReplyFrame("+"));
    Form_Base->show();
    // In tab order, so a name's index is its tab; the band itself is not a tab and is only shown.
    const QStringList tabs {QStringLiteral("Form_About"), QStringLiteral("Form_BuildSequence"),
                            QStringLiteral("Form_PulseDesign"), QStringLiteral("Form_Timing")};
    if (tabs.contains(name)) {
        Form_Base->TabControl->setCurrentIndex(int(tabs.indexOf(name)));
        QTRY_VERIFY(windowNamed(name)->isVisible());
    }
}

void NightVisionTest::everyWindowsWordsAreReadable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<Theme>("theme");
    for (const char *window :
         {"Form_Base", "Form_About", "Form_BuildSequence", "Form_PulseDesign", "Form_Timing"}) {
        // Each window is measured twice, once at night and once under the dark system palette.
        QTest::addRow("%s at night", window) << QString::fromLatin1(window) << Theme::Night;
        QTest::addRow("%s, dark theme", window) << QString::fromLatin1(window) << Theme::Dark;
    }
}

void NightVisionTest::everyWindowsWordsAreReadable()
{
    QFETCH(QString, window);
    QFETCH(Theme, theme);
    LuxoraRun run;
    showWindow(run, window);
    QWidget *const shown = windowNamed(window);
    // Night goes through the program's own action, while Dark is set on the application directly,
    // as a desktop would set it.
    if (theme == Theme::Night)
        nightVisionAction()->trigger();
    else
        QApplication::setPalette(darkPalette());
    waitForPalette(shown);

    QMap<QString, double> contrasts = wordContrasts(shown);
    // The read-out's and chart's words are not in labels or buttons, so wordContrasts misses them
    // and they are measured apart and added in.
    if (window == QLatin1String("Form_BuildSequence"))
        contrasts.insert(
            readoutContrasts(ChildOf<QTextEdit>(Form_BuildSequence, "RichMemo_Events")));
    if (window == QLatin1String("Form_PulseDesign"))
        contrasts.insert(QStringLiteral("pulse chart"),
                         chartWordsContrast(PulseControl<PulseChart>("Chart_Impulse")));
    // An empty map would pass the check below without measuring anything.
    QVERIFY(!contrasts.isEmpty());
    // Saved before the measure, so that a failing window can be looked at.
    const QString folder = qEnvironmentVariable("LUXORA_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString prefix =
            theme == Theme::Night ? QStringLiteral("night-") : QStringLiteral("dark-");
        QVERIFY(
            shown->grab().save(QDir(folder).filePath(prefix + window + QStringLiteral(".png"))));
    }
    QStringList unreadable;
    // All failures are gathered first, so one run names every unreadable word with its ratio to
    // two decimals.
    for (auto it = contrasts.cbegin(); it != contrasts.cend(); ++it) {
        qInfo("%s: %.2f", qPrintable(it.key()), it.value());
        if (it.value() < kReadableContrast)
            unreadable << QStringLiteral("%1 %2").arg(it.key()).arg(it.value(), 0, 'f', 2);
    }
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral(", "))));
}

void NightVisionTest::aDarkThemeAtStartIsReadable()
{
    // The system's dark theme is there before the windows are made.
    QApplication::setPalette(darkPalette());
    LuxoraRun run;
    showWindow(run, QStringLiteral("Form_PulseDesign"));
    for (QWidget *window :
         {static_cast<QWidget *>(Form_PulseDesign), static_cast<QWidget *>(Form_Base)}) {
        waitForPalette(window);
        const QMap<QString, double> contrasts = wordContrasts(window);
        // Each of the two windows must show its known label among the measured words, so the loop
        // cannot pass on an empty map.
        QVERIFY(contrasts.contains(QStringLiteral("Label_ImpulseMaxLevel"))
                || contrasts.contains(QStringLiteral("Label_ConnexionUSB")));
        for (auto it = contrasts.cbegin(); it != contrasts.cend(); ++it)
            QVERIFY2(it.value() >= kReadableContrast,
                     qPrintable(QStringLiteral("%1 %2").arg(it.key()).arg(it.value())));
    }
}

void NightVisionTest::atNightEveryWindowIsRedOnly_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window :
         {"Form_Base", "Form_About", "Form_BuildSequence", "Form_PulseDesign", "Form_Timing"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void NightVisionTest::atNightEveryWindowIsRedOnly()
{
    QFETCH(QString, window);
    LuxoraRun run;
    showWindow(run, window);
    QWidget *const shown = windowNamed(window);
    // By day the windows have other colours: the check can tell.
    QVERIFY(!notRed(shown).isEmpty());
    nightVisionAction()->trigger();
    waitForPalette(shown);
    // Qt draws a field's text cursor by inverting the pixels beneath it, whatever the palette:
    // the picture is taken without one.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    const QStringList found = notRed(shown);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
}

void NightVisionTest::theShortcutWorksFromEveryWindow_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window :
         {"Form_Base", "Form_About", "Form_BuildSequence", "Form_PulseDesign", "Form_Timing"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void NightVisionTest::theShortcutWorksFromEveryWindow()
{
    QFETCH(QString, window);
    LuxoraRun run;
    showWindow(run, window);
    QWidget *const shown = windowNamed(window);
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    // Ctrl+Shift+N goes to whichever window is active, once to turn night vision on and once to
    // turn it off.
    QTest::keyClick(shown, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(NightVisionOn());
    QVERIFY(nightVisionAction()->isChecked());
    // At night the application's window colour is black; after the second press it is the day
    // colour again.
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
    QTest::keyClick(shown, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(!NightVisionOn());
    QCOMPARE(QApplication::palette().color(QPalette::Window), m_day.color(QPalette::Window));
}

void NightVisionTest::nightVisionIsKeptForTheNextRun()
{
    {
        LuxoraRun first;
        QVERIFY(!nightVisionAction()->isChecked());
        nightVisionAction()->trigger();
        QVERIFY(NightVisionOn());
    }
    // A new run: the program starts by day, then reads what the last one left.
    SetNightVision(false);
    {
        LuxoraRun second;
        // The second run must read the saved choice: the action starts checked and the palette's
        // text is full red.
        QVERIFY(nightVisionAction()->isChecked());
        QVERIFY(NightVisionOn());
        QCOMPARE(QApplication::palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
        nightVisionAction()->trigger();
        QVERIFY(!NightVisionOn());
    }
    // The third run follows the second run's choice to turn night vision off.
    LuxoraRun third;
    QVERIFY(!nightVisionAction()->isChecked());
    QVERIFY(!NightVisionOn());
    // The settings file read and written lies inside the temporary folder.
    QVERIFY(QFileInfo(QSettings(QStringLiteral("LUXORA"), QStringLiteral("LUXORA")).fileName())
                .absoluteFilePath()
                .startsWith(m_settings.path()));
}

void NightVisionTest::realColoursKeepTheirDataAtNight()
{
    LuxoraRun run;
    showWindow(run, QStringLiteral("Form_PulseDesign"));
    // Night vision must leave the lamp's stored colour value alone and change only how it is
    // drawn.
    const ColorValue before = PulseControl<FlashLamp>("uELED_FlashColor")->colorValue();
    QVERIFY(before != 0);
    nightVisionAction()->trigger();
    waitForPalette(Form_PulseDesign);
    QCOMPARE(PulseControl<FlashLamp>("uELED_FlashColor")->colorValue(), before);
    // The lamp shows the pulse's brightest component, in red.
    const QImage lamp = PulseControl<FlashLamp>("uELED_FlashColor")->grab().toImage();
    // Sampled in the middle of the width, three quarters of the way down.
    const QRgb middle = lamp.pixel(lamp.width() / 2, lamp.height() * 3 / 4);
    QCOMPARE(qGreen(middle), 0);
    QCOMPARE(qBlue(middle), 0);
    QVERIFY(qRed(middle) > 0);
    // Of 0x20, 0x80 and 0xC0 the brightest component is 0xC0, which becomes the red of (0xC0, 0,
    // 0).
    QCOMPARE(ShownColour(QColor(0x20, 0x80, 0xC0)), QColor(0xC0, 0, 0));
}

QTEST_MAIN(NightVisionTest)
#include "tst_night_vision.moc"
