// Renders the program's SVG icon into a square PNG of the size a desktop looks up.

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QTextStream err(stderr);
    // Takes exactly three arguments: the SVG source, the edge length in pixels and the PNG to
    // write. Any other count is a usage error with exit code 2.
    if (argc != 4) {
        err << "usage: " << argv[0] << " SVG SIZE PNG\n";
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    bool sizeOk = false;
    const int size = QByteArray(argv[2]).toInt(&sizeOk);
    // An unreadable SVG, a size that is not a whole number, or a size of zero or less ends with
    // exit code 1 before any image is made.
    if (!renderer.isValid() || !sizeOk || size <= 0) {
        err << "cannot render " << argv[1] << " at " << argv[2] << " pixels\n";
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Starts transparent, so whatever the SVG leaves unpainted stays see-through in the PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        err << "cannot write " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
