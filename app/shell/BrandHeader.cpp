/*
 * Builds the fixed-height white bar shown above the pages: a rounded app icon on the left, then
 * the product name over the tagline, all in one row with 24-pixel side margins. It paints its own
 * background and a one-pixel bottom border; it holds no state after construction.
 */
#include "shell/BrandHeader.h"

#include "look/AccessibleText.h"
#include "look/PackagedImage.h"
#include "look/TextElements.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace briefing {

namespace {

// The pixmap is twice the logical size at a device pixel ratio of 2, so a 39-pixel icon is drawn
// on 78×78 physical pixels and stays sharp on high-density screens; the clip and the image use
// logical coordinates.
QPixmap roundedIcon(int size, int radius)
{
    const QImage source = packagedImage(QStringLiteral(":/assets/icon.png"));
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    // Corners outside the rounded clip stay transparent, so the header's white shows through.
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

BrandHeader::BrandHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("brand-header"));
    setFixedHeight(kHeight);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("brand-icon"));
    icon->setFixedSize(39, 39);
    icon->setPixmap(roundedIcon(39, 12));
    updateAccessibleName(*icon, QStringLiteral("Corvalind"));

    QLabel* name = makeTextLabel(this, theme::font(20, QFont::Black), theme::ink, TextLines::one);
    name->setObjectName(QStringLiteral("brand-name"));
    name->setText(QStringLiteral("Corvalind"));

    QFont small = theme::font(10, QFont::Bold);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    QLabel* tagline = makeTextLabel(this, small, theme::muted, TextLines::one);
    tagline->setObjectName(QStringLiteral("brand-tagline"));
    tagline->setText(QStringLiteral("YOUR DAILY FEED"));

    auto* words = new QVBoxLayout;
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(0);
    // Stretches above and below centre the two text lines vertically within the 72-pixel height.
    words->addStretch();
    words->addWidget(name);
    words->addWidget(tagline);
    words->addStretch();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(12);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addLayout(words);
    // The trailing stretch keeps the icon and words at the left edge however wide the window gets.
    row->addStretch();
}

void BrandHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The border takes the last row, y = height() - 1, which is 71 for the 72-pixel header.
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme::border);
}

} // namespace briefing
