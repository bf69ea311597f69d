/*
 * Draws one plan card: name and tagline labels above a column of feature rows, each a check-mark
 * icon beside a text label, on a rounded background the card paints itself. setInputs grows the
 * pool of rows to fit the feature list, fills and shows the first rows and hides the rest. It
 * restyles the card only when the highlight flag changes. The whole-card applyLook recolours the
 * labels and every row and repaints. The per-row overload lets a newly added row match the current
 * look.
 */
#include "pages/plus/PlanCard.h"

#include "look/MaterialIcon.h"
#include "look/TextElements.h"
#include "look/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace briefing {

namespace {

constexpr int kRadius = 20;
constexpr int kMarkSize = 20;
// Colour of the feature text on the dark highlighted card; plain cards use theme::ink.
const QColor kFeatureOnDark{0xEF, 0xE7, 0xE1};

} // namespace

PlanCard::PlanCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("plan-card"));
    name_ = makeTextLabel(this, theme::font(24, QFont::Black), theme::accent);
    name_->setObjectName(QStringLiteral("plan-card-name"));
    tagline_ = makeTextLabel(this, theme::font(15, QFont::Bold), theme::ink);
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
    // Runs while highlighted_ is still false, so a new card starts in the plain look.
    applyLook();
}

void PlanCard::setInputs(PlanCardInputs inputs)
{
    name_->setText(inputs.name);
    tagline_->setText(inputs.tagline);
    // Example: a card with 5 rows given 7 features first adds 2 rows; given 3 features, it keeps
    // rows 3 and 4 but hides them.
    while (rows_.size() < static_cast<size_t>(inputs.features.size()))
        addRow();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const bool shown = i < static_cast<size_t>(inputs.features.size());
        if (shown)
            rows_[i].text->setText(inputs.features[static_cast<qsizetype>(i)]);
        rows_[i].row->setVisible(shown);
    }
    // Comparing first skips rebuilding every icon pixmap when only the texts change.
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
    row.text = makeTextLabel(row.row, theme::font(15), theme::ink);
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
    // Only this row needs styling, because the existing rows already match highlighted_.
    applyLook(row);
}

void PlanCard::applyLook()
{
    setTextColour(*name_, highlighted_ ? theme::lightAccentOnDark : theme::accent);
    setTextColour(*tagline_, highlighted_ ? QColor(Qt::white) : theme::ink);
    for (const FeatureRow& row : rows_)
        applyLook(row);
    update();
}

void PlanCard::applyLook(const FeatureRow& row)
{
    const QColor mark = highlighted_ ? theme::lightAccentOnDark : theme::accent;
    // Each row gets its own pixmap at kMarkSize, rebuilt on every change of look.
    row.mark->setPixmap(materialIcon(Glyph::checkCircle, mark, kMarkSize).pixmap(kMarkSize, kMarkSize));
    setTextColour(*row.text, highlighted_ ? kFeatureOnDark : theme::ink);
}

void PlanCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the one-pixel border is drawn crisp.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A highlighted card has no border, only the near-black fill.
    painter.setPen(highlighted_ ? QPen(Qt::NoPen) : QPen(theme::border, 1));
    painter.setBrush(highlighted_ ? theme::nearBlack : QColor(Qt::white));
    painter.drawRoundedRect(outline, kRadius, kRadius);
}

} // namespace briefing
