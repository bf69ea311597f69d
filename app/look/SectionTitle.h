#pragma once

#include <QWidget>

class QLabel;

namespace briefing {

// A heading block: an accent kicker over a bold title, with room above and below.
class SectionTitle final : public QWidget {
    Q_OBJECT
public:
    explicit SectionTitle(QWidget* parent = nullptr);
    void setTexts(const QString& kicker, const QString& title);

    QLabel* kickerLabel() const { return kicker_; }
    QLabel* titleLabel() const { return title_; }

private:
    QLabel* kicker_;
    QLabel* title_;
};

} // namespace briefing
