#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace briefing {

struct PlanCardInputs {
    QString name;
    QString tagline;
    QStringList features;
    bool highlighted = false;
};

// One plan: its name, its tagline and a check-marked line per feature. Plain, it is a
// white card with accent marks; highlighted, it is drawn inverted on near-black.
class PlanCard final : public QWidget {
    Q_OBJECT
public:
    explicit PlanCard(QWidget* parent = nullptr);
    void setInputs(PlanCardInputs inputs);

    bool isHighlighted() const { return highlighted_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct FeatureRow {
        QWidget* row;
        QLabel* mark;
        QLabel* text;
    };

    void addRow();
    void applyLook();
    void applyLook(const FeatureRow& row);

    bool highlighted_ = false;
    QLabel* name_;
    QLabel* tagline_;
    QVBoxLayout* features_;
    // Rows are kept when a shorter list comes in, only hidden.
    std::vector<FeatureRow> rows_;
};

} // namespace briefing
