/*
 * Renders the sequence read-out as HTML paragraphs with inline styles. ReadoutHtml lays out the
 * clock, sequence, firings, optional planning and checks sections through section. section writes
 * a bold coloured title and one paragraph per line, and lineHtml bolds each line's label. All text
 * is HTML-escaped before it is wrapped.
 */
#include "core/sequence/readout_html.h"

#include "core/sequence/sequence_readout.h"

#include <QCoreApplication>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReadoutHtml)
};

// In a labelled section, the part of a line before its first ": " is its label.
QString lineHtml(const QString &line, bool labelled)
{
    // For "Period: 60 s" the match is at 6, so "Period:" is bold and " 60 s" follows; a line
    // without ": " is escaped whole.
    const qsizetype colon = labelled ? line.indexOf(QStringLiteral(": ")) : -1;
    if (colon < 0)
        return line.toHtmlEscaped();
    return QStringLiteral("<b>") + line.left(colon + 1).toHtmlEscaped() + QStringLiteral("</b>")
        + line.mid(colon + 1).toHtmlEscaped();
}

QString paragraph(const QString &color, const QString &html)
{
    // The zero margin keeps the lines of a section together; the colour comes from ReadoutColours.
    return QStringLiteral("<p style=\"margin:0; color:%1;\">%2</p>").arg(color, html);
}

QString section(const QString &title, const QStringList &lines, const QString &titleColor,
                const QString &color, bool labelled = true)
{
    QString html = QStringLiteral("<p style=\"margin-top:6px; margin-bottom:2px; color:%1;\">"
                                  "<b>%2</b></p>")
                       .arg(titleColor, title.toHtmlEscaped());
    for (const QString &line : lines)
        html += paragraph(color, lineHtml(line, labelled));
    return html;
}

} // namespace

QString ReadoutHtml(const SequenceReadout &readout, const ReadoutColours &colours)
{
    // Fixes the title colour, so each call names only the body colour.
    const auto titled = [&](const QString &title, const QStringList &lines, const QString &color,
                            bool labelled = true) {
        return section(title, lines, colours.title, color, labelled);
    };
    QString html = titled(Texts::tr("Clock"), readout.clock, colours.text)
        + titled(Texts::tr("Sequence as set"), readout.sequence, colours.text)
        + titled(Texts::tr("Firings"), readout.firings, colours.text);
    // Planning appears only when it has lines; clock, sequence and firings are shown even when
    // empty.
    if (!readout.planning.isEmpty())
        html += titled(Texts::tr("Planning"), readout.planning, colours.text);
    // An empty checks section still gets its title, followed by one line in the fine colour.
    if (readout.warnings.isEmpty())
        html += titled(Texts::tr("Checks"), {}, colours.text)
            + paragraph(colours.fine, Texts::tr("Nothing amiss."));
    else
        // The checks are sentences, not labelled values.
        html += titled(Texts::tr("Checks"), readout.warnings, colours.warning, false);
    return html;
}
