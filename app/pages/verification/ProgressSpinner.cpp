#include "pages/verification/ProgressSpinner.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace briefing {

namespace {
constexpr int kFrameMs = 33;
constexpr qreal kTurnMs = 1400.0;   // one full turn of the arc's start
constexpr qreal kBreathMs = 1333.0; // the arc grows and shrinks once
constexpr qreal kMinSweep = 20.0;
constexpr qreal kMaxSweep = 280.0;
} // namespace

ProgressSpinner::ProgressSpinner(const QColor& colour, int diameter, QWidget* parent)
    : QWidget(parent), colour_(colour), diameter_(diameter)
{
    setObjectName(QStringLiteral("progress-spinner"));
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TranslucentBackground);
    clock_.start();
}

void ProgressSpinner::showEvent(QShowEvent* event)
{
    frames_.start(kFrameMs, Qt::CoarseTimer, this);
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    frames_.stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == frames_.timerId())
        update();
    else
        QWidget::timerEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    const qreal t = static_cast<qreal>(clock_.elapsed());
    // Within each breath the head runs ahead first and the tail catches up after, so the
    // arc grows and shrinks while the whole turns.
    const qreal grow = kMaxSweep - kMinSweep;
    const qreal cycles = std::floor(t / kBreathMs);
    const qreal phase = t / kBreathMs - cycles;
    const auto ease = [](qreal x) { return 0.5 - 0.5 * std::cos(std::clamp<qreal>(x, 0.0, 1.0) * M_PI); };
    const qreal head = grow * ease(phase * 2.0);
    const qreal tail = grow * ease(phase * 2.0 - 1.0);
    const qreal sweep = kMinSweep + head - tail;
    const qreal start = std::fmod(360.0 * t / kTurnMs + cycles * grow + tail, 360.0);

    const qreal stroke = std::max<qreal>(3.0, diameter_ / 10.0);
    const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = colour_;
    track.setAlphaF(0.14);
    painter.setPen(QPen(track, stroke));
    painter.drawEllipse(ring);
    painter.setPen(QPen(colour_, stroke, Qt::SolidLine, Qt::RoundCap));
    // Angles in sixteenths of a degree, clockwise from the top.
    painter.drawArc(ring, static_cast<int>((90.0 - start) * 16), static_cast<int>(-sweep * 16));
}

} // namespace briefing
