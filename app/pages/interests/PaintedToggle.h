#pragma once

#include <QAbstractButton>

namespace briefing {

// A rounded, outlined toggle that draws itself: white with a light border when off,
// the accent border and text on the accent tint when on. Its on state follows the
// page's inputs only: a click reports the tap and leaves the state to the rebuild.
class PaintedToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit PaintedToggle(int radius, QWidget* parent = nullptr);

    // Visible text and accessible name ('&' shown as it is). A caption with no room
    // to show whole ends in an ellipsis and is the toggle's tooltip.
    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }
    void setOn(bool on);
    bool isOn() const { return isChecked(); }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QColor textColour() const;
    // The area inside the border.
    QRect inner() const { return rect().adjusted(2, 2, -2, -2); }
    // Draws the caption (and whatever goes with it) inside the border.
    virtual void paintContent(QPainter& painter, const QRect& inner) = 0;
    // Whether the whole caption has room at the present size.
    virtual bool captionFits() const = 0;
    // Call when what captionFits measures changes.
    void updateElision();

private:
    int radius_;
    QString caption_;
};

} // namespace briefing
