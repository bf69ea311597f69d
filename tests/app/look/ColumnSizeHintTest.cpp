// A box of wrapped texts that skips Qt's preferred-width height must still be as wide,
// and placed in a column exactly as Qt would place it.
#include "look/ColumnSizeHint.h"
#include "look/SurfaceCard.h"
#include "look/Theme.h"
#include "look/WrappingLabel.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The same card, answering Qt's own size hint.
class QtHintedCard final : public QFrame {
public:
    // Takes the object name and border that the test gives the SurfaceCard, so the two frames
    // differ only in how their size hint is worked out.
    QtHintedCard()
    {
        setObjectName(QStringLiteral("surface-card"));
        setStyleSheet(QStringLiteral("QFrame#surface-card { border: 1px solid grey; }"));
        layout_ = new QVBoxLayout(this);
    }
    // Public so that fill can reach it; the frame owns it.
    QVBoxLayout* layout_;
};

void fill(QWidget& box, QVBoxLayout& layout)
{
    // Both boxes get the same margins, spacing, font and texts, so any size difference comes from
    // the hint alone.
    layout.setContentsMargins(24, 24, 24, 24);
    layout.setSpacing(10);
    for (const char* text : {"新しい携帯型ゲーム機の発表が近いとの見方が広がり、関連するゲーム会社の株価が上がりました。",
                             "Shares of game makers rose as a new handheld console is expected soon."}) {
        auto* label = new briefing::WrappingLabel(&box);
        label->setFont(briefing::theme::font(15));
        label->setText(QString::fromUtf8(text));
        layout.addWidget(label);
    }
}

TEST(ColumnSizeHint, KeepsQtsWidthAndPlacesTheBoxAsQtDoesAtEveryWidth)
{
    // Narrow, middle and wide columns make the texts wrap to different line counts.
    for (int width : {260, 480, 900}) {
        QWidget column;
        auto* columnLayout = new QVBoxLayout(&column);
        auto* card = new briefing::SurfaceCard(&column);
        card->setStyleSheet(QStringLiteral("QFrame#surface-card { border: 1px solid grey; }"));
        fill(*card, *card->contentLayout());
        auto* plain = new QtHintedCard;
        plain->setParent(&column);
        fill(*plain, *plain->layout_);
        columnLayout->addWidget(card);
        columnLayout->addWidget(plain);
        // The stretch takes the spare height, so each box gets its preferred height instead of a
        // share of 2000.
        columnLayout->addStretch();
        column.resize(width, 2000);
        column.show();
        // Runs the layout now, so the sizes are set before they are compared.
        columnLayout->activate();

        EXPECT_EQ(card->sizeHint().width(), plain->sizeHint().width()) << "at " << width;
        // Comparing sizes checks both the width and the height each box got in the column.
        EXPECT_EQ(card->size(), plain->size()) << "at " << width;
    }
}

} // namespace
