// luxora --help, --help-all and --version on a French system without any display: they answer
// and end well, and the help holds no English line.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The English sources of the help's own texts, as the French catalogue holds them.
QStringList englishHelpTexts()
{
    // Qt's catalogue XML holds each message's untranslated text in a source element, grouped under
    // contexts; the path is fixed at build time, and a catalogue that cannot be read stops the
    // whole test.
    QFile file(QStringLiteral(LUXORA_FR_CATALOGUE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the French catalogue");
    QXmlStreamReader xml(&file);
    QStringList texts;
    QString context;
    // A name element sets the context for the source elements that follow it, so only the sources
    // under "main" and "QCommandLineParser" are kept.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source")
                 && (context == QLatin1String("main")
                     || context == QLatin1String("QCommandLineParser")))
            texts << xml.readElementText();
    }
    return texts;
}

} // namespace

// Starts luxora once per data row, with no display and a French locale. It checks that luxora ends
// normally with status 0, that its output begins as the row expects, and that no English help text
// shows in it.
class HelpWithoutDisplayTest : public QObject
{
    Q_OBJECT
private slots:
    void answersInFrenchWithoutDisplay_data();
    void answersInFrenchWithoutDisplay();
};

void HelpWithoutDisplayTest::answersInFrenchWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("begins");
    // Both spellings of help must give the same French usage line; the version has only to begin
    // with the program's name.
    QTest::newRow("--help") << "--help"
                            << "Utilisation : ";
    QTest::newRow("-h") << "-h"
                        << "Utilisation : ";
    QTest::newRow("--help-all") << "--help-all"
                                << "Utilisation : ";
    QTest::newRow("--version") << "--version"
                               << "LUXORA ";
}

void HelpWithoutDisplayTest::answersInFrenchWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, begins);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no display variables and no platform chosen, luxora has no display to open. LANGUAGE is
    // removed so that it cannot choose a language other than the French set by LANG and LC_ALL.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
    QProcess luxora;
    luxora.setProcessEnvironment(environment);
    luxora.start(QStringLiteral(LUXORA_PATH), {option});
    // A program that hangs, for example waiting for a display, fails here after 60 seconds rather
    // than blocking the run.
    QVERIFY(luxora.waitForFinished(60000));
    const QString out = QString::fromUtf8(luxora.readAllStandardOutput());
    // On failure, the program's stderr is shown as the message, to tell why it stopped.
    QVERIFY2(luxora.exitStatus() == QProcess::NormalExit && luxora.exitCode() == 0,
             qPrintable(QString::fromUtf8(luxora.readAllStandardError())));
    QVERIFY2(out.startsWith(begins), qPrintable(out));
    // Each English text would show at least its first words on one line.
    for (const QString &english : englishHelpTexts()) {
        // The first three words of each text, or the whole text when it has fewer: "Lists the
        // texts the device holds" gives "Lists the texts".
        const QString start = english.section(QLatin1Char(' '), 0, 2);
        QVERIFY2(!out.contains(start), qPrintable(english + QStringLiteral(" in:\n") + out));
    }
    // These English words are checked whatever the catalogue holds under the two contexts read
    // above.
    for (const QString &english :
         {QStringLiteral("Usage:"), QStringLiteral("Options:"), QStringLiteral("Displays")})
        QVERIFY2(!out.contains(english), qPrintable(out));
}

// The test itself needs no GUI: it only starts luxora and reads what luxora prints.
QTEST_GUILESS_MAIN(HelpWithoutDisplayTest)
#include "tst_help_without_display.moc"
