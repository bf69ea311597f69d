#pragma once

#include <QWidget>

namespace briefing {

// The white bar above every screen: the app icon, the product name and the tagline.
// The same in both languages; it has no controls.
class BrandHeader final : public QWidget {
    Q_OBJECT
public:
    explicit BrandHeader(QWidget* parent = nullptr);

    static constexpr int kHeight = 72;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace briefing
