#include "pages/plus/PlanCard.h"

#include "look/MaterialIcon.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace briefing {

namespace {

constexpr int kRadius = 20;
constexpr int kMarkSize = 20;
const QColor kFeatureOnDark{0xEF, 0xE7, 0xE1};

QLabel* plainLabel(const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}

QString colourRule(const QColor& colour)
{
    return QStringLiteral("color: %1;").arg(theme::css(colour));
}

} // namespace

PlanCard::PlanCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("plan-card"));
    name_ = plainLabel(theme::font(24, QFont::Black), this);
    name_->setObjectName(QStringLiteral("plan-card-name"));
    tagline_ = plainLabel(theme::font(15, QFont::Bold), this);
    tagline_->setObjectName(QStringLiteral("plan-card-tagline"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(4);
    layout->addWidget(name_);
    layout->addWidget(tagline_);
    layout->addSpacing(16);
    features_ = new QVBoxLayout;
    features_->setContentsMargins(0, 0, 0, 0);
    features_->setSpacing(12);
    layout->addLayout(features_);
    applyLook();
}

void PlanCard::setInputs(PlanCardInputs inputs)
{
    name_->setText(inputs.name);
    tagline_->setText(inputs.tagline);
    while (rows_.size() < static_cast<size_t>(inputs.features.size()))
        addRow();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const bool shown = i < static_cast<size_t>(inputs.features.size());
        if (shown)
            rows_[i].text->setText(inputs.features[static_cast<qsizetype>(i)]);
        rows_[i].row->setVisible(shown);
    }
    if (inputs.highlighted != highlighted_) {
        highlighted_ = inputs.highlighted;
        applyLook();
    }
}

void PlanCard::addRow()
{
    FeatureRow row;
    row.row = new QWidget(this);
    row.row->setObjectName(QStringLiteral("plan-card-feature"));
    row.text = plainLabel(theme::font(15), row.row);
    row.mark = new QLabel(row.row);
    // As tall as the text's first line, so the mark sits level with it.
    row.mark->setFixedSize(kMarkSize, row.text->fontMetrics().height());
    row.mark->setAlignment(Qt::AlignCenter);
    auto* line = new QHBoxLayout(row.row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(row.mark, 0, Qt::AlignTop);
    line->addWidget(row.text, 1);
    features_->addWidget(row.row);
    rows_.push_back(row);
    applyLook(row);
}

void PlanCard::applyLook()
{
    name_->setStyleSheet(colourRule(highlighted_ ? theme::lightAccentOnDark : theme::accent));
    tagline_->setStyleSheet(colourRule(highlighted_ ? QColor(Qt::white) : theme::ink));
    for (const FeatureRow& row : rows_)
        applyLook(row);
    update();
}

void PlanCard::applyLook(const FeatureRow& row)
{
    const QColor mark = highlighted_ ? theme::lightAccentOnDark : theme::accent;
    row.mark->setPixmap(materialIcon(Glyph::checkCircle, mark, kMarkSize).pixmap(kMarkSize, kMarkSize));
    row.text->setStyleSheet(colourRule(highlighted_ ? kFeatureOnDark : theme::ink));
}

void PlanCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the one-pixel border is drawn crisp.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(highlighted_ ? QPen(Qt::NoPen) : QPen(theme::border, 1));
    painter.setBrush(highlighted_ ? theme::nearBlack : QColor(Qt::white));
    painter.drawRoundedRect(outline, kRadius, kRadius);
}

} // namespace briefing
