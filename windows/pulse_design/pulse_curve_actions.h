#pragma once

#include <QObject>
#include <QString>

class QAction;
class TForm_PulseDesign;

// Curves in and out of the pulse design window, in its context menu: the samples exported as
// CSV (Ctrl+E), the chart as a PNG or SVG picture (Ctrl+Shift+E), and a CSV of levels or colours
// imported as a drawn curve (Ctrl+I), undone as any edit.
class PulseCurveActions : public QObject
{
    Q_OBJECT
public:
    explicit PulseCurveActions(TForm_PulseDesign *window);

    QAction *exportCsvAction;
    QAction *exportImageAction;
    QAction *importCsvAction;

private:
    void exportCsv();
    void exportImage();
    void importCsv();

    TForm_PulseDesign *m_window;
    // Where the last file was chosen.
    QString m_folder;
};
