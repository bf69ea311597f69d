#pragma once

#include "look/AppLanguage.h"

#include <QAbstractButton>

class QLabel;

namespace briefing {

// The demonstration notification tile. Off, it is a light orange tile with a chevron
// that asks for notifications when tapped; on, a light green tile with a check mark
// that takes no taps. Nothing is asked of the system.
class NotificationTile final : public QAbstractButton {
    Q_OBJECT
public:
    explicit NotificationTile(QWidget* parent = nullptr);
    void setInputs(AppLanguage language, bool notificationsEnabled);

signals:
    void enableNotificationsChosen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QLabel* text_;
    QWidget* leading_;
    QWidget* trailing_;
    bool notificationsOn_ = false;
};

} // namespace briefing
