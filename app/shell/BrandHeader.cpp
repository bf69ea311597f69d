#include "shell/BrandHeader.h"

#include "look/PackagedImage.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace briefing {

namespace {

QPixmap roundedIcon(int size, int radius)
{
    const QImage source = packagedImage(QStringLiteral(":/assets/icon.png"));
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size, size), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(QRectF(0, 0, size, size), source);
    return pixmap;
}

} // namespace

BrandHeader::BrandHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("brand-header"));
    setFixedHeight(kHeight);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("brand-icon"));
    icon->setFixedSize(39, 39);
    icon->setPixmap(roundedIcon(39, 12));
    icon->setAccessibleName(QStringLiteral("Corvalind"));

    auto* name = new QLabel(QStringLiteral("Corvalind"), this);
    name->setObjectName(QStringLiteral("brand-name"));
    name->setFont(theme::font(20, QFont::Black));
    name->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::ink)));

    auto* tagline = new QLabel(QStringLiteral("YOUR DAILY FEED"), this);
    tagline->setObjectName(QStringLiteral("brand-tagline"));
    QFont small = theme::font(10, QFont::Bold);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    tagline->setFont(small);
    tagline->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::muted)));

    auto* words = new QVBoxLayout;
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(0);
    words->addStretch();
    words->addWidget(name);
    words->addWidget(tagline);
    words->addStretch();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(12);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addLayout(words);
    row->addStretch();
}

void BrandHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme::border);
}

} // namespace briefing
