#pragma once

#include <QWidget>

class QVBoxLayout;

namespace briefing {

// A column of at most maxWidth, centred in the width it is given, for pages whose body
// is narrower than the page column. Its height follows the column's width.
class CentredColumn final : public QWidget {
    Q_OBJECT
public:
    CentredColumn(int maxWidth, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }
    QWidget* body() const { return body_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int bodyWidth(int width) const;

    int maxWidth_;
    QWidget* body_;
    QVBoxLayout* column_;
};

} // namespace briefing
