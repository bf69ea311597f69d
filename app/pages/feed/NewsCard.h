#pragma once

#include "look/AppLanguage.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace briefing {

class SurfaceCard;

struct NewsCardInputs {
    AppLanguage language = AppLanguage::ja;
    QString number;
    QString category;
    QString headline;
    QString summary;
    QString source;
    friend bool operator==(const NewsCardInputs&, const NewsCardInputs&) = default;
};

// One story: number and category, headline, details, the key point (the headline once
// more) and the source, with 12 pixels of room below the card.
class NewsCard final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString detailText READ detailText)
public:
    explicit NewsCard(QWidget* parent = nullptr);
    void setInputs(const NewsCardInputs& inputs);

    // Its height comes from its texts at the width the feed gives it.
    QSize sizeHint() const override;

    // The summary, and after it the story's explanation where there is one.
    QString detailText() const;

private:
    NewsCardInputs inputs_;
    bool shown_ = false;
    SurfaceCard* surface_;
    QLabel* number_;
    QLabel* category_;
    QLabel* headline_;
    QLabel* detailsLabel_;
    QLabel* details_;
    QLabel* keyPointLabel_;
    QLabel* keyPoint_;
    QLabel* source_;
};

} // namespace briefing
