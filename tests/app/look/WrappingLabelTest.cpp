// A wrapping label remembers its heights; after any change that moves the text it must
// answer what Qt's own label answers.
#include "look/WrappingLabel.h"

#include <QFont>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct ChangeCase {
    const char* name;
    std::function<void(QLabel&)> change;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

const int kWidths[] = {90, 240, 600};

class WrappingLabelChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(WrappingLabelChange, AnswersAsQtsLabelAfterTheChange)
{
    briefing::WrappingLabel wrapping;
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setWordWrap(true);
    for (QLabel* label : {static_cast<QLabel*>(&wrapping), &plain}) {
        label->setText(QStringLiteral("自分だけのニュースを、自分の形で5分で読む"));
        label->setFont(QFont(QStringLiteral("sans"), 12));
    }
    for (int width : kWidths)
        ASSERT_EQ(wrapping.heightForWidth(width), plain.heightForWidth(width)) << "before, at " << width;

    GetParam().change(wrapping);
    GetParam().change(plain);
    for (int width : kWidths)
        EXPECT_EQ(wrapping.heightForWidth(width), plain.heightForWidth(width)) << "at " << width;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WrappingLabelChange,
    ::testing::Values(
        ChangeCase{"longerText", [](QLabel& l) { l.setText(l.text() + QStringLiteral("。また明日、同じ時間に。")); }},
        ChangeCase{"otherLanguage", [](QLabel& l) { l.setText(QStringLiteral("Your news, your way. In five minutes.")); }},
        ChangeCase{"biggerFont", [](QLabel& l) { l.setFont(QFont(QStringLiteral("sans"), 20)); }},
        ChangeCase{"margin", [](QLabel& l) { l.setMargin(12); }}, ChangeCase{"indent", [](QLabel& l) { l.setIndent(30); }},
        ChangeCase{"contentsMargins", [](QLabel& l) { l.setContentsMargins(20, 4, 20, 10); }},
        ChangeCase{"noWrap", [](QLabel& l) { l.setWordWrap(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
