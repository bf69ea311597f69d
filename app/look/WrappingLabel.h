#pragma once

#include <QLabel>

#include <array>
#include <optional>

namespace briefing {

// A plain-text label that wraps its words. While a page's layouts settle they ask each
// wrapped label for its size hints and its height at a width many times over (every box
// twice, and again for every box around it), and Qt's label lays its whole text out for
// each question. This one remembers its answers for its last two texts, so switching the
// display language back and forth measures nothing twice.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // What the answers depend on besides the font (whose change forgets them all).
    struct Shape {
        QString text;
        int margin = 0;
        int indent = 0;
        bool wordWrap = false;
        Qt::Alignment alignment;
        QMargins contents;
        int maximumWidth = 0;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    struct Height {
        int width = -1;
        int height = 0;
    };
    struct Answers {
        Shape shape;
        std::optional<QSize> sizeHint;
        std::optional<QSize> minimumSizeHint;
        QSizePolicy minimumSizeHintPolicy;
        std::array<Height, 4> heights;
        size_t nextHeight = 0;
    };
    Shape shape() const;
    Answers& answersNow() const;
    void forget() const;

    mutable std::array<Answers, 2> memory_;
    mutable size_t newest_ = 0;
};

} // namespace briefing
