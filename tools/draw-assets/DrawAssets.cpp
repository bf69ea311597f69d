// Draws the app's bitmap assets, so they can be made again at any size:
//   draw-assets <output folder>
// writes icon.png (128 px: the brand header shows it at 39 px, sharp up to a scale of
// three), icon-48.png (the Windows icon), password_eye.png and password_eye_off.png (96 px).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace {

const QColor accent(0xF1, 0x5A, 0x24);
const QColor cream(0xFF, 0xF8, 0xEE);

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a 512-unit square and scaled to the requested size: at 48 px the
    // factor is 0.09375, so the 112-unit corner radius becomes 10.5 px.
    p.scale(size / 512.0, size / 512.0);

    QLinearGradient fill(0, 0, 512, 512);
    fill.setColorAt(0, accent.lighter(112));
    fill.setColorAt(1, accent.darker(108));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, 512, 512), 112, 112);

    // A rising sun over the horizon line of a folded page: the morning briefing.
    p.setBrush(cream);
    p.drawEllipse(QPointF(256, 300), 96, 96);
    // Painting a rectangle with the same gradient over the lower half (x 120 to 392 covers the
    // disc's 160 to 352) cuts the disc into a half sun above y 300.
    p.setBrush(fill);
    p.drawRect(QRectF(120, 300, 272, 120));
    QPen rays(cream, 26, Qt::SolidLine, Qt::RoundCap);
    p.setPen(rays);
    for (int i = 0; i < 5; ++i) {
        // Angles run from 0.1π to 0.9π in steps of 0.2π (18° to 162°). Negating cos and sin makes
        // the rays fan upward, since y grows downward. Each ray spans radius 128 to 170, leaving a
        // 32-unit gap past the sun's 96 radius.
        const double angle = M_PI * (0.1 + 0.2 * i);
        const QPointF dir(-std::cos(angle), -std::sin(angle));
        p.drawLine(QPointF(256, 300) + dir * 128, QPointF(256, 300) + dir * 170);
    }
    p.setPen(QPen(cream, 30, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(120, 318), QPointF(392, 318));
    p.setPen(QPen(cream, 22, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(160, 372), QPointF(352, 372));
    p.drawLine(QPointF(196, 420), QPointF(316, 420));
    return image;
}

QImage drawEye(int size, bool crossed)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The eye is laid out on a 96-unit square, so the 96 px outputs are drawn at scale 1.
    p.scale(size / 96.0, size / 96.0);
    const QColor ink(0x5A, 0x3A, 0x2A);

    QPainterPath lid;
    lid.moveTo(10, 48);
    lid.cubicTo(26, 22, 70, 22, 86, 48);
    lid.cubicTo(70, 74, 26, 74, 10, 48);
    p.setPen(QPen(ink, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lid);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(48, 48), 13, 13);
    if (crossed) {
        // A 15-wide white stroke goes down first, under the 7-wide ink stroke, to cut a gap
        // through the lid and pupil so the slash stands apart.
        p.setPen(QPen(Qt::white, 15, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(76, 76));
        p.setPen(QPen(ink, 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(76, 76));
    }
    return image;
}

bool save(const QImage& image, const QDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // This must be set before the application object exists so the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-assets <output folder>\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // The result of mkpath is not checked; a folder that cannot be made shows up as write errors.
    dir.mkpath(QStringLiteral("."));
    // The && chain stops at the first failed write, leaving later files unwritten.
    const bool ok = save(drawIcon(128), dir, "icon.png") && save(drawIcon(48), dir, "icon-48.png")
                    && save(drawEye(96, false), dir, "password_eye.png") && save(drawEye(96, true), dir, "password_eye_off.png");
    return ok ? 0 : 1;
}
