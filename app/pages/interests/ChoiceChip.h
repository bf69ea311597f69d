#pragma once

#include "pages/interests/PaintedToggle.h"

namespace briefing {

// A chip for an area or a detail. Detail chips show a check mark while chosen.
class ChoiceChip final : public PaintedToggle {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;

    explicit ChoiceChip(QWidget* parent = nullptr);

    // The text handed back when the chip is tapped.
    void setKey(const QString& key) { key_ = key; }
    const QString& key() const { return key_; }
    void setShowsCheckMark(bool shows);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintContent(QPainter& painter, const QRect& inner) override;
    bool captionFits() const override;

private:
    bool checkMarkShown() const { return showsCheckMark_ && isOn(); }
    QRect textArea(const QRect& inner) const;

    QString key_;
    bool showsCheckMark_ = false;
};

} // namespace briefing
