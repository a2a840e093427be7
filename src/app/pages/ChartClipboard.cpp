/*
 * Copies a chart to the clipboard as PNG bytes, a raw image and SVG, all drawn at one size. A
 * scoped guard paints the chart and its title white for the copy and puts the screen colours back
 * when it goes out of scope, whether the function returns or an exception leaves it.
 */
#include "app/pages/ChartClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include "platform/widgets/Chart.h"

namespace {

// White chart and title for the copy; the screen's colours come back however the copy ends.
class WhiteForCopy {
public:
    explicit WhiteForCopy(platform::TChart& c) : c_(c), colour_(c.Color()), title_(c.Title().color) {
        c_.SetColor(Qt::white);
        c_.Title().color = Qt::white;
    }
    ~WhiteForCopy() {
        c_.Title().color = title_;
        c_.SetColor(colour_);
    }

private:
    platform::TChart& c_;
    QColor colour_, title_;
};

}  // namespace

std::unique_ptr<QMimeData> ChartPictureData(platform::TChart& chart, QSize size) {
    // An empty size falls back to the chart's own widget size, and if that is empty too, to 480 ×
    // 320.
    if (size.isEmpty()) size = chart.size();
    if (size.isEmpty()) size = QSize(480, 320);
    auto data = std::make_unique<QMimeData>();
    // The guard lives until the return, so both the PNG and the SVG rendering see the white
    // colours.
    WhiteForCopy white(chart);

    const QImage image = chart.RenderImage(size);
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    image.save(&pngBuffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    // The same picture is also set as plain image data, for readers that take an image rather than
    // a PNG stream.
    data->setImageData(image);

    QByteArray svg;
    QBuffer svgBuffer(&svg);
    svgBuffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svgBuffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    {
        // The painter is scoped so that it ends, and the SVG output is finished, before the bytes
        // are stored.
        QPainter p(&generator);
        chart.paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    data->setData(QStringLiteral("image/svg+xml"), svg);
    return data;
}

void CopyChartToClipboard(platform::TChart& chart) {
    // The clipboard takes ownership of the released mime data; with no clipboard, the data is
    // freed when the pointer goes.
    if (QClipboard* c = QGuiApplication::clipboard()) c->setMimeData(ChartPictureData(chart).release());
}
