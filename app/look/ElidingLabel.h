#pragma once

#include <QLabel>

namespace briefing {

// One line of plain text that never shows cut mid-letter: when it does not fit, it ends
// in an ellipsis and the whole text is its tooltip. Assistive technology reads the whole
// text (callers may name it otherwise). Its length never widens what holds it.
class ElidingLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }
    bool isElided() const { return text() != full_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString full_;
};

} // namespace briefing
