#pragma once

#include <QValidator>

namespace briefing {

// Lets only the digits 0 to 9 into a field: whatever else is typed or pasted is
// dropped, the digits around it stay.
class AgeDigitsValidator final : public QValidator {
    Q_OBJECT
public:
    explicit AgeDigitsValidator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
};

} // namespace briefing
