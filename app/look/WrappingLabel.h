#pragma once

#include <QLabel>

#include <array>

namespace briefing {

// A plain-text label that wraps its words. While a page's layouts settle they ask each
// wrapped label for its height at a width many times over (every box twice, and again
// for every box around it), and Qt's label lays its whole text out for each question.
// This one remembers its last few answers for the text, font and spacing it has.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // What a wrapped height depends on besides the text, the font and the width.
    struct Shape {
        int margin = 0;
        int indent = 0;
        bool wordWrap = false;
        Qt::Alignment alignment;
        QMargins contents;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    struct Answer {
        int width = -1;
        int height = 0;
    };
    Shape shape() const;
    void forget() const;

    mutable QString text_;
    mutable Shape shape_;
    mutable std::array<Answer, 4> answers_;
    mutable size_t next_ = 0;
};

} // namespace briefing
