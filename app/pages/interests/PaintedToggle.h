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

    // Visible text and accessible name ('&' shown as it is).
    void setCaption(const QString& caption);
    void setOn(bool on);
    bool isOn() const { return isChecked(); }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

    // The caption as drawn: the stored text keeps '&' doubled.
    static constexpr int kTextFlags = Qt::TextShowMnemonic;
    QColor textColour() const;
    // Draws the caption (and whatever goes with it) inside the border.
    virtual void paintContent(QPainter& painter, const QRect& inner) = 0;

private:
    int radius_;
};

} // namespace briefing
