#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

class QCoreApplication;

// The program's options. Their texts are translated when this is made, so it is made once the
// translations are installed.
class CommandLine
{
public:
    CommandLine();

    // --help, --help-all and --version are answered and the program ends, before any window
    // system is needed: they work without a display. Anything else is left for process().
    void answerHelpOrVersion(const QStringList &arguments);
    // Every option, once the windows' application has taken its own; ends the program on a
    // wrong one.
    void process(const QCoreApplication &application);

    [[nodiscard]] QStringList ports() const { return m_parser.values(m_port); }
    [[nodiscard]] bool demo() const { return m_parser.isSet(m_demo); }
    [[nodiscard]] QString log() const { return m_parser.value(m_log); }

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_port;
    QCommandLineOption m_demo;
    QCommandLineOption m_log;
};
