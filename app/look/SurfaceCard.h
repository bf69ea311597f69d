#pragma once

#include <QFrame>

class QVBoxLayout;

namespace briefing {

// A white card with a thin light border and rounded corners that groups one section.
class SurfaceCard final : public QFrame {
    Q_OBJECT
public:
    explicit SurfaceCard(QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return layout_; }
    void setPadding(int padding);

    // Its height comes from its wrapped texts at the width it is given.
    QSize sizeHint() const override;

private:
    QVBoxLayout* layout_;
};

} // namespace briefing
