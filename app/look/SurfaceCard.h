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

private:
    QVBoxLayout* layout_;
};

} // namespace briefing
