// A whole run of points given to a series at once, and the markers of a large series stamped
// from a cached picture: both must give what point-by-point filling and drawing give.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <functional>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/widgets/Chart.h"

using namespace platform;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<QPointF> pts(std::initializer_list<double> xs, double firstId) {
    std::vector<QPointF> out;
    double id = firstId;
    for (double x : xs) out.emplace_back(x, id++);  // y tells which point went where
    return out;
}

// How far two renderings of the same chart lie apart: pixels off by more than a soft edge,
// the largest channel difference, and the pixels that are not background in the second.
struct PixelDifference {
    int differ = 0, worst = 0, coloured = 0;
};
PixelDifference softDifference(const QImage& first, const QImage& second) {
    const QImage a = first.convertToFormat(QImage::Format_ARGB32), b = second.convertToFormat(QImage::Format_ARGB32);
    PixelDifference out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            const int d = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
            out.worst = std::max(out.worst, d);
            out.differ += d > 48;
            out.coloured += q != QColor(Qt::white);
        }
    return out;
}

// The points of `big` again, in the same order, in series too small to be stamped.
void splitIntoSmallSeries(const TChartSeries& big, const std::function<TChartSeries*(const QString&)>& addPart) {
    for (int from = 0; from < big.Count(); from += 400) {
        std::vector<QPointF> slice;
        for (int i = from; i < std::min(from + 400, big.Count()); ++i) slice.emplace_back(big.XValue(i), big.YValue(i));
        addPart(QString::number(from))->AddXYs(slice);
    }
}

// `n` random points in [lo, hi) on both axes, every `every`th of them at once repeated `times`
// times more (the same reading again, as a run's cycles give it).
std::vector<QPointF> scatter(unsigned seed, int n, double lo, double hi, int every, int times) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(lo, hi);
    std::vector<QPointF> points;
    for (int i = 0; i < n; ++i) {
        points.emplace_back(u(rng), u(rng));
        if (i % every == 0) points.insert(points.end(), std::size_t(times), points.back());
    }
    return points;
}

// The series' line as the painter strokes a polyline in one piece (flat ends, round joins).
void strokeInOnePiece(QPainter& p, const TChartDrawContext& ctx, const TChartSeries& s, const QColor& colour, double width) {
    QPen pen(colour);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QPolygonF line;
    for (int i = 0; i < s.Count(); ++i) line << ctx.Pos(s.XValue(i), s.YValue(i));
    p.drawPolyline(line);
}

// Same doubles, NaN equal to NaN.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

void expectSameSeries(const TChartSeries& a, const TChartSeries& b, const char* what) {
    ASSERT_EQ(a.Count(), b.Count()) << what;
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_TRUE(same(a.XValue(i), b.XValue(i))) << what << " x at " << i << ": " << a.XValue(i) << " / " << b.XValue(i);
        EXPECT_TRUE(same(a.YValue(i), b.YValue(i))) << what << " y at " << i << ": " << a.YValue(i) << " / " << b.YValue(i);
        EXPECT_EQ(a.Label(i), b.Label(i)) << what << " label at " << i;
        EXPECT_EQ(a.ValueColorWin(i), b.ValueColorWin(i)) << what << " colour at " << i;
    }
}
}  // namespace

// Points already in the series (added one by one, some with a label and a colour of their own),
// then a run added at once, against the same run added one by one: x ascending where the kind
// sorts, equal X in the order added, a non-finite X left where it came and starting a new
// stretch, insertion order kept where the kind does not sort.
TEST(ChartBulk, RunAddedAtOnceGivesThePointsOfAddingThemOneByOne) {
    struct Case {
        const char* name;
        std::vector<QPointF> before, run;
    };
    std::vector<Case> cases = {
        {"empty, in order", {}, pts({1, 2, 3, 4}, 0)},
        {"empty, reversed", {}, pts({4, 3, 2, 1}, 0)},
        {"equal x keep their order", {}, pts({2, 1, 2, 1, 2, 1}, 0)},
        {"cycles over the same x, an odd number of them", pts({1.5, 4}, 100), pts({1, 2, 3, 1, 2, 3, 1, 2, 3, 0.5, 2, 2, 5, 1, 3}, 0)},
        {"merged into the sorted points", pts({1, 3, 5}, 100), pts({4, 2, 6, 3, 1, 5}, 0)},
        {"all below the points there", pts({10, 20}, 100), pts({3, 2, 1}, 0)},
        {"after a non-finite x there", pts({5, kNaN, 3}, 100), pts({1, 4, 3}, 0)},
        {"non-finite x inside the run", pts({2}, 100), pts({3, 1, kNaN, 2, 0, kInf, -1, -kInf, 7, 6}, 0)},
        {"run ending on a non-finite x", pts({2}, 100), pts({1, kNaN}, 0)},
    };
    // Many equal values out of order, as the cycles of a run are.
    std::mt19937 rng(5);
    std::vector<QPointF> many;
    for (int i = 0; i < 3000; ++i) many.emplace_back(double(rng() % 50) * 0.5, i);
    cases.push_back({"three thousand with repeats", pts({3, 7}, 100000), many});

    for (const Case& c : cases) {
        TChart chart;
        auto* one = chart.AddNewSeries<TLineSeries>("one");
        auto* bulk = chart.AddNewSeries<TLineSeries>("bulk");
        auto* arrowsOne = chart.AddNewSeries<TArrowSeries>("arrowsOne");
        auto* arrowsBulk = chart.AddNewSeries<TArrowSeries>("arrowsBulk");
        for (TChartSeries* s : {static_cast<TChartSeries*>(one), static_cast<TChartSeries*>(bulk),
                                static_cast<TChartSeries*>(arrowsOne), static_cast<TChartSeries*>(arrowsBulk)}) {
            int k = 0;
            for (const QPointF& p : c.before) {
                s->AddXY(p.x(), p.y(), k == 0 ? QString("first") : QString(), k == 1 ? 0xFF0000u : kSeriesColor);
                ++k;
            }
        }
        for (const QPointF& p : c.run) {
            one->AddXY(p.x(), p.y());
            arrowsOne->AddXY(p.x(), p.y());
        }
        bulk->AddXYs(c.run);
        arrowsBulk->AddXYs(c.run);
        expectSameSeries(*one, *bulk, c.name);
        expectSameSeries(*arrowsOne, *arrowsBulk, c.name);
        for (int i = 0; i < arrowsBulk->Count(); ++i) {
            EXPECT_TRUE(same(arrowsBulk->EndXValue(i), arrowsOne->EndXValue(i))) << c.name << " end x at " << i;
            EXPECT_TRUE(same(arrowsBulk->EndYValue(i), arrowsOne->EndYValue(i))) << c.name << " end y at " << i;
        }
    }
}

// A series large enough to have its markers stamped looks like the same markers drawn one by
// one (here: the same points split into series too small to be stamped, drawn in the same
// order). Stamps sit on sixteenths of a pixel, so only the soft edges may differ, and by little.
TEST(ChartBulk, StampedMarkersLookLikeMarkersDrawnOneByOne) {
    const QSize size(320, 220);
    std::vector<QPointF> points = scatter(11, 1800, 0.0, 10.0, 5, 2);
    // Repeats on the same spot, and on spots a fraction of a pixel apart.
    for (int i = 0; i < 300; ++i) points.push_back(points[std::size_t(i)]);
    for (int i = 0; i < 300; ++i) points.emplace_back(points[std::size_t(i)].x() + 0.004, points[std::size_t(i)].y() - 0.003);

    auto look = [](TChart& c) {
        c.SetColor(Qt::white);
        c.SetLegendVisible(false);
        c.LeftAxis().SetGridVisible(false);
        c.BottomAxis().SetGridVisible(false);
        c.LeftAxis().SetMinMax(0, 10);
        c.BottomAxis().SetMinMax(0, 10);
    };
    struct Kind {
        const char* name;
        TPointerStyle style;
        int half;
        bool line;
    };
    for (const Kind& k : {Kind{"circles", TPointerStyle::Circle, 2, false}, Kind{"squares", TPointerStyle::Rectangle, 3, false},
                          Kind{"line markers", TPointerStyle::Rectangle, 3, true}, Kind{"triangles", TPointerStyle::Triangle, 4, false}}) {
        auto setUp = [&](TChartSeries* s) {
            s->SetSeriesColor(QColor(64, 128, 255));
            TSeriesPointer& ptr = k.line ? static_cast<TLineSeries*>(s)->Pointer() : static_cast<TPointSeries*>(s)->Pointer();
            ptr.visible = true;
            ptr.style = k.style;
            ptr.horizSize = ptr.vertSize = k.half;
            if (k.line) static_cast<TLineSeries*>(s)->LinePen().visible = false;
        };
        TChart stamped, drawn;
        look(stamped);
        look(drawn);
        TChartSeries* big = k.line ? static_cast<TChartSeries*>(stamped.AddNewSeries<TLineSeries>("big"))
                                   : static_cast<TChartSeries*>(stamped.AddNewSeries<TPointSeries>("big"));
        setUp(big);
        // Not sorted by X: the line kind sorts, so the small ones get the sorted order too.
        big->AddXYs(points);
        splitIntoSmallSeries(*big, [&](const QString& name) {
            TChartSeries* part = k.line ? static_cast<TChartSeries*>(drawn.AddNewSeries<TLineSeries>(name))
                                        : static_cast<TChartSeries*>(drawn.AddNewSeries<TPointSeries>(name));
            setUp(part);
            return part;
        });
        const PixelDifference d = softDifference(stamped.RenderImage(size), drawn.RenderImage(size));
        EXPECT_GT(d.coloured, 5000) << k.name;
        EXPECT_LT(d.differ, d.coloured / 100) << k.name << ": " << d.differ << " of " << d.coloured << " pixels differ, worst by " << d.worst;
        // A lost or misplaced marker would leave a pixel far off (fill against outline or white).
        EXPECT_LT(d.worst, 128) << k.name;
    }
}

// Drawn at a scale (a page preview at its zoom), a large series on an image stamps its markers
// at that scale: they look like the same markers drawn one by one at that scale.
TEST(ChartBulk, MarkersStampedAtAScaleLookLikeMarkersDrawnOneByOne) {
    const QSizeF size(320, 220);
    std::vector<QPointF> points = scatter(17, 1500, 0.0, 10.0, 5, 2);
    struct Case {
        TPointerStyle style;
        int half;
        double scale;
    };
    for (const Case& k : {Case{TPointerStyle::Circle, 3, 0.63}, Case{TPointerStyle::Rectangle, 3, 0.45},
                          Case{TPointerStyle::Circle, 2, 2.3}}) {
        TChart stamped, drawn;
        for (TChart* c : {&stamped, &drawn}) {
            c->SetColor(Qt::white);
            c->SetLegendVisible(false);
            c->LeftAxis().SetMinMax(0, 10);
            c->BottomAxis().SetMinMax(0, 10);
        }
        auto setUp = [&](TPointSeries* s) {
            s->SetSeriesColor(QColor(64, 128, 255));
            s->Pointer().style = k.style;
            s->Pointer().horizSize = s->Pointer().vertSize = k.half;
        };
        auto* big = stamped.AddNewSeries<TPointSeries>("big");
        setUp(big);
        big->AddXYs(points);
        splitIntoSmallSeries(*big, [&](const QString& name) {
            auto* part = drawn.AddNewSeries<TPointSeries>(name);
            setUp(part);
            return part;
        });
        auto render = [&](const TChart& c) {
            QImage img((size * k.scale).toSize(), QImage::Format_ARGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.translate(0.3, 0.6);  // the page need not sit on whole pixels
            p.scale(k.scale, k.scale);
            c.paint(p, QRectF(QPointF(0, 0), size));
            return img;
        };
        const PixelDifference d = softDifference(render(stamped), render(drawn));
        EXPECT_GT(d.coloured, 2000) << k.scale;
        EXPECT_LT(d.differ, d.coloured / 100) << k.scale << ": " << d.differ << " of " << d.coloured << " pixels differ, worst by " << d.worst;
        EXPECT_LT(d.worst, 128) << k.scale;
    }
}

namespace {
void plainLook(TChart& c) {
    c.SetColor(Qt::white);
    c.SetLegendVisible(false);
    c.LeftAxis().SetGridVisible(false);
    c.BottomAxis().SetGridVisible(false);
    c.LeftAxis().SetMinMax(0, 10);
    c.BottomAxis().SetMinMax(0, 10);
}

// The most any colour channel of a pixel differs by, and how many pixels differ at all.
std::pair<int, int> compare(const QImage& a, const QImage& b) {
    int worst = 0, differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            worst = std::max(worst, d);
            differ += p != q;
        }
    return {worst, differ};
}
}  // namespace

// Below the stamping size every marker is drawn by the painter, a reading repeated on one spot
// as often as it comes: the picture is, pixel for pixel, the painter's ellipses and rectangles
// drawn here over the chart without its markers.
TEST(ChartBulk, SmallSeriesDrawsEachMarkerAsThePainterDoes) {
    const QSize size(320, 220);
    std::vector<QPointF> points = scatter(3, 400, 0.5, 9.5, 4, 2);
    const QColor own(0, 160, 60);
    for (TPointerStyle style : {TPointerStyle::Circle, TPointerStyle::Rectangle}) {
        TChart chart, bare;
        plainLook(chart);
        plainLook(bare);
        auto* s = chart.AddNewSeries<TPointSeries>("s");
        auto* b = bare.AddNewSeries<TPointSeries>("s");
        for (TPointSeries* x : {s, b}) {
            x->SetSeriesColor(QColor(64, 128, 255));
            x->Pointer().style = style;
            x->Pointer().horizSize = x->Pointer().vertSize = 3;
            x->AddXYs(points);
            for (int i = 0; i < x->Count(); i += 9) x->SetValueColor(i, 0x3CA000u);  // 0x00BBGGRR
        }
        ASSERT_LT(s->Count(), 1000);
        b->Pointer().visible = false;
        const QImage drawn = chart.RenderImage(size);
        QImage expected = bare.RenderImage(size);
        {
            const TChartDrawContext ctx = bare.LayoutFor(QRectF(QPointF(0, 0), QSizeF(size)));
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setClipRect(ctx.plotRect.adjusted(-5, -5, 5, 5));
            QPen pen(Qt::black);
            pen.setWidthF(1);
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            for (int i = 0; i < s->Count(); ++i) {
                p.setBrush(i % 9 == 0 ? own : QColor(64, 128, 255));
                const QPointF c = ctx.Pos(s->XValue(i), s->YValue(i));
                const QRectF box(c.x() - 3, c.y() - 3, 6, 6);
                if (style == TPointerStyle::Circle) p.drawEllipse(box);
                else p.drawRect(box);
            }
        }
        EXPECT_EQ(compare(drawn, expected).second, 0) << (style == TPointerStyle::Circle ? "circles" : "squares");
    }
}

// A printer or the print preview (a picture) gets every marker of a large series drawn by the
// painter, a reading repeated on one spot as often as it comes: replayed, the picture is pixel
// for pixel the chart painted with those ellipses.
TEST(ChartBulk, LargeSeriesOnAPictureDrawsEachMarkerAsThePainterDoes) {
    const QSize size(320, 220);
    std::vector<QPointF> points = scatter(5, 1200, 0.5, 9.5, 4, 3);
    const QColor own(0, 160, 60);
    TChart chart, bare;
    plainLook(chart);
    plainLook(bare);
    auto* s = chart.AddNewSeries<TPointSeries>("s");
    auto* b = bare.AddNewSeries<TPointSeries>("s");
    for (TPointSeries* x : {s, b}) {
        x->SetSeriesColor(QColor(64, 128, 255));
        x->Pointer().style = TPointerStyle::Circle;
        x->Pointer().horizSize = x->Pointer().vertSize = 3;
        x->AddXYs(points);
        for (int i = 0; i < x->Count(); i += 9) x->SetValueColor(i, 0x3CA000u);  // 0x00BBGGRR
    }
    ASSERT_GE(s->Count(), 1000);
    b->Pointer().visible = false;
    const QRectF rect(QPointF(0, 0), QSizeF(size));
    auto replayed = [&](const TChart& c, const std::function<void(QPainter&)>& more) {
        QPicture picture;
        {
            QPainter p(&picture);
            c.paint(p, rect);
            more(p);
        }
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        picture.play(&p);
        return img;
    };
    const QImage drawn = replayed(chart, [](QPainter&) {});
    const QImage expected = replayed(bare, [&](QPainter& p) {
        const TChartDrawContext ctx = bare.LayoutFor(rect);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setClipRect(ctx.plotRect.adjusted(-5, -5, 5, 5));
        QPen pen(Qt::black);
        pen.setWidthF(1);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        for (int i = 0; i < s->Count(); ++i) {
            p.setBrush(i % 9 == 0 ? own : QColor(64, 128, 255));
            const QPointF c = ctx.Pos(s->XValue(i), s->YValue(i));
            p.drawEllipse(QRectF(c.x() - 3, c.y() - 3, 6, 6));
        }
    });
    const auto [worst, differ] = compare(drawn, expected);
    EXPECT_EQ(differ, 0) << "worst by " << worst;
}

// A large series stamps the readings of one colour on one spot once, from a picture of the
// marker drawn on itself as often (a run's cycles put many readings on one spot): the picture
// is that of stamping every reading. The reference lays the readings out as series of one
// reading per spot, each large enough to be stamped, drawn one over the other. Spots hold 1,
// 2 or 12 readings (more than one picture holds), on some the last in another colour.
TEST(ChartBulk, RepeatedReadingsOnASpotLookAsStampedOneByOne) {
    const QSize size(640, 400);
    constexpr int kSpots = 1200;
    auto spot = [](int s) { return QPointF(0.25 * (s % 40 + 1), 0.3 * (s / 40 + 1)); };  // markers apart
    auto times = [](int s) { return s % 20 == 0 ? 1 : s % 20 == 1 ? 2 : 12; };
    auto colourOf = [&](int s, int j) {
        if (s % 5 == 0 && j == times(s) - 1) return 0x00B000u;  // green, 0x00BBGGRR
        return s % 7 == 0 ? 0xFF2000u : kSeriesColor;
    };
    struct Reading {
        QPointF at;
        uint32_t colour;
    };
    // Points and colours into a point series, which keeps them by X, equal X in the order given.
    auto fill = [](TPointSeries& series, std::vector<Reading> readings) {
        std::stable_sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) { return a.at.x() < b.at.x(); });
        std::vector<QPointF> points;
        for (const Reading& r : readings) points.push_back(r.at);
        series.AddXYs(points);
        for (int i = 0; i < series.Count(); ++i) series.SetValueColor(i, readings[std::size_t(i)].colour);
    };
    // Kinds of marker; without an outline the soft edge is in the point's colour.
    struct Look {
        TPointerStyle style;
        bool outline;
    };
    auto style = [](TPointSeries& s, Look look) {
        s.SetSeriesColor(QColor(230, 120, 40));
        s.Pointer().style = look.style;
        s.Pointer().horizSize = s.Pointer().vertSize = 3;
        s.Pointer().pen.visible = look.outline;
    };
    for (Look st : {Look{TPointerStyle::Circle, true}, Look{TPointerStyle::Triangle, true}, Look{TPointerStyle::Diamond, true},
                    Look{TPointerStyle::Circle, false}, Look{TPointerStyle::Cross, true}}) {
        TChart repeated, layered;
        plainLook(repeated);
        plainLook(layered);
        std::vector<Reading> all;
        for (int j = 0; j < 12; ++j) {
            std::vector<Reading> layer;
            for (int s = 0; s < kSpots; ++s)
                if (j < times(s)) layer.push_back({spot(s), colourOf(s, j)});
            all.insert(all.end(), layer.begin(), layer.end());
            auto* one = layered.AddNewSeries<TPointSeries>(QString::number(j));
            style(*one, st);
            fill(*one, layer);
            ASSERT_GE(one->Count(), 1000);
        }
        auto* big = repeated.AddNewSeries<TPointSeries>("big");
        style(*big, st);
        fill(*big, all);
        const auto [worst, differ] = compare(repeated.RenderImage(size), layered.RenderImage(size));
        // Blending a picture of a marker drawn on itself rounds a little otherwise than blending
        // the marker as often (up to 12 times here); a reading lost or put in the wrong colour
        // changes a soft edge by tens.
        EXPECT_LE(worst, 8) << int(st.style) << (st.outline ? "" : " without outline") << ": " << differ << " pixels differ";
    }
}

// A wide line of a few hundred readings, as a run's cycle draws it, is pixel for pixel the
// painter's one stroke through its points (drawn here onto the same chart without its line),
// on an image of its own and on a larger one at an offset, inside the plot's frame.
TEST(ChartBulk, WideLineIsThePaintersStroke) {
    const QSize size(360, 240);
    struct Case {
        const char* name;
        int width;
        QColor colour;
        QPoint offset;
        bool spike;  // a reading far above the axis range: the line leaves the plot and comes back
        QImage::Format format;  // of the larger image (a window's back buffer may have no alpha)
    };
    for (const Case& c : {Case{"2 px", 2, QColor(0, 0, 255), QPoint(0, 0), false, QImage::Format_ARGB32_Premultiplied},
                          Case{"3 px at an offset", 3, QColor(200, 30, 30), QPoint(17, 9), false, QImage::Format_RGB32},
                          Case{"2 px at an offset, leaving the plot", 2, QColor(255, 0, 0), QPoint(5, 31), true, QImage::Format_ARGB32_Premultiplied}}) {
        auto make = [&](TChart& chart, bool withLine) {
            chart.resize(size);
            chart.SetColor(Qt::white);
            chart.SetLegendVisible(false);
            chart.LeftAxis().SetMinMax(-6, 6);
            chart.BottomAxis().SetMinMax(0, 260);
            auto* s = chart.AddNewSeries<TLineSeries>("line");
            s->SetSeriesColor(c.colour);
            s->LinePen().width = c.width;
            s->LinePen().visible = withLine;
            std::vector<QPointF> run;
            for (int k = 0; k < 256; ++k) run.emplace_back(k, 3.0 * std::sin(0.05 * k) + 0.4 * ((k * 3) % 11) - 2.0);
            if (c.spike) run[100].setY(40.0);
            s->AddXYs(run);
            return s;
        };
        TChart lined, bare;
        make(lined, true);
        TLineSeries* s = make(bare, false);
        const QSize canvas = size + QSize(c.offset.x() * 2, c.offset.y() * 2);
        auto render = [&](const TChart& chart) {
            QImage image(canvas, c.format);
            image.fill(Qt::gray);
            if (c.offset.isNull()) return chart.RenderImage(size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const_cast<TChart&>(chart).render(&image, c.offset);
            return image;
        };
        const QImage drawn = render(lined);
        QImage expected = render(bare);
        {
            const TChartDrawContext ctx = bare.LayoutFor(QRectF(QPointF(0, 0), QSizeF(size)));
            QPainter p(&expected);
            p.translate(c.offset);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setClipRect(QRectF(QPointF(0, 0), QSizeF(size)));
            p.setClipRect(ctx.plotRect.adjusted(-5, -5, 5, 5), Qt::IntersectClip);
            strokeInOnePiece(p, ctx, *s, c.colour, c.width);
        }
        ASSERT_EQ(drawn.size(), expected.size()) << c.name;
        // The chart's frame lies over the line where it meets the plot's edges: the plot is compared.
        const QRect plot = bare.LayoutFor(QRectF(QPointF(0, 0), QSizeF(size))).plotRect.toAlignedRect().adjusted(2, 2, -2, -2).translated(c.offset);
        const auto [worst, differ] = compare(drawn.copy(plot), expected.copy(plot));
        EXPECT_EQ(differ, 0) << c.name << ": worst by " << worst;
        EXPECT_NE(drawn, render(bare)) << c.name << ": no line drawn";
    }
}

// A wide line through thousands of points is stroked in pieces; it looks like the one stroke
// through all of them (drawn here onto the same chart without its line).
TEST(ChartBulk, LongWideLineLooksLikeOneStroke) {
    const QSize size(360, 240);
    auto make = [](TChart& c, bool withLine) {
        c.SetColor(Qt::white);
        c.SetLegendVisible(false);
        c.LeftAxis().SetGridVisible(false);
        c.BottomAxis().SetGridVisible(false);
        c.LeftAxis().SetMinMax(0, 10);
        c.BottomAxis().SetMinMax(0, 10);
        auto* s = c.AddNewSeries<TLineSeries>("line");
        s->SetSeriesColor(QColor(200, 30, 30));
        s->LinePen().width = 2;
        s->LinePen().visible = withLine;
        std::vector<QPointF> run;
        for (int i = 0; i < 6000; ++i) run.emplace_back(0.5 + 9.0 * i / 6000.0, 5.0 + 3.0 * std::sin(i * 0.7) * std::cos(i * 0.013));
        s->AddXYs(run);
        return s;
    };
    TChart pieced, plain;
    make(pieced, true);
    TLineSeries* s = make(plain, false);
    const QImage a = pieced.RenderImage(size).convertToFormat(QImage::Format_ARGB32);
    QImage b = plain.RenderImage(size).convertToFormat(QImage::Format_ARGB32);
    {
        const TChartDrawContext ctx = plain.LayoutFor(QRectF(QPointF(0, 0), QSizeF(size)));
        QPainter p(&b);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setClipRect(ctx.plotRect.adjusted(-5, -5, 5, 5));
        strokeInOnePiece(p, ctx, *s, QColor(200, 30, 30), 2);
    }
    const PixelDifference d = softDifference(a, b);
    EXPECT_GT(d.coloured, 5000);
    EXPECT_LT(d.differ, d.coloured / 100) << d.differ << " of " << d.coloured << " pixels differ, worst by " << d.worst;
    EXPECT_LT(d.worst, 128);
}
