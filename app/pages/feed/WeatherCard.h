#pragma once

#include "look/AppLanguage.h"

#include <QWidget>

class QLabel;

namespace briefing {

class TextButton;

// The demonstration weather card: an offer to show the local weather, and once allowed a
// fixed forecast. Nothing is looked up.
class WeatherCard final : public QWidget {
    Q_OBJECT
public:
    explicit WeatherCard(QWidget* parent = nullptr);
    void setInputs(AppLanguage language, bool weatherEnabled);

signals:
    void enableWeatherChosen();

private:
    QLabel* icon_;
    QLabel* title_;
    QLabel* text_;
    TextButton* allow_;
};

} // namespace briefing
