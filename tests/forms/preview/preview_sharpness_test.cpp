// The preview on a high-density screen: at scale factor 2 the page's edges
// are as sharp, in device pixels, as at scale factor 1. Each scale factor
// needs its own application, so the pictures come from a helper program.
#include "support/spawned_output.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct Picture {
    QImage image;
    QRect page; // device pixels
};

Picture previewAt(const char* scale) {
    QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR));
    const QString file = QStringLiteral(KORVA_SCREENSHOT_DIR "/preview_scale_%1.png").arg(QLatin1String(scale));
    const std::optional<QByteArray> out =
        korva::testing::spawnedOutput(QStringLiteral(PREVIEW_PROBE), {QString::fromLatin1(scale), file});
    if (!out) return {};
    const QList<QByteArray> r = out->trimmed().split(' ');
    if (r.size() != 4) return {};
    return {QImage(file).convertToFormat(QImage::Format_Grayscale8),
            QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt())};
}

// How wide, in device pixels, the grey between ink and paper is: along every
// row and column of the page, each run of grey pixels that parts a dark pixel
// from a light one is an edge. A page drawn at 1x and scaled up doubles it.
struct Edges {
    long count = 0;
    double meanWidth = 0;
};

Edges edgesOf(const Picture& p) {
    constexpr int kDark = 64;
    constexpr int kLight = 192;
    long edges = 0;
    long grey = 0;
    auto scan = [&](auto pixel, int length) {
        int lastSide = 0; // -1 dark, +1 light
        int run = 0;
        for (int i = 0; i < length; ++i) {
            const int v = pixel(i);
            const int side = v <= kDark ? -1 : v >= kLight ? 1 : 0;
            if (side == 0) {
                ++run;
                continue;
            }
            if (lastSide != 0 && side != lastSide) {
                ++edges;
                grey += run;
            }
            lastSide = side;
            run = 0;
        }
    };
    const QImage& im = p.image;
    for (int y = p.page.top(); y <= p.page.bottom(); ++y)
        scan([&](int i) { return im.constScanLine(y)[p.page.left() + i]; }, p.page.width());
    for (int x = p.page.left(); x <= p.page.right(); ++x)
        scan([&](int i) { return im.constScanLine(p.page.top() + i)[x]; }, p.page.height());
    return {edges, edges ? static_cast<double>(grey) / edges : 0};
}

TEST(PreviewSharpness, PageEdgesAtScaleTwoAreAsSharpAsAtScaleOne) {
    const Picture one = previewAt("1");
    const Picture two = previewAt("2");
    ASSERT_FALSE(one.image.isNull());
    ASSERT_FALSE(two.image.isNull());
    EXPECT_EQ(two.image.width(), 2 * one.image.width()) << "scale 2 doubles the device pixels";
    EXPECT_NEAR(two.page.width(), 2 * one.page.width(), 2);

    const Edges e1 = edgesOf(one);
    const Edges e2 = edgesOf(two);
    std::printf("edges at scale 1: %ld, mean grey width %.3f px; at scale 2: %ld, mean grey width %.3f px\n", e1.count,
                e1.meanWidth, e2.count, e2.meanWidth);
    ASSERT_GT(e1.count, 1000) << "the page shows text and rules";
    // Drawn at scale 1 and enlarged, every grey pixel would come out twice as wide.
    EXPECT_LT(e2.meanWidth, e1.meanWidth * 1.3);
}

} // namespace
