// A wrapping label remembers its size hints and heights for its last texts; after any
// change that moves the text it must answer what Qt's own label answers.
#include "look/WrappingLabel.h"

#include <QFont>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

// A named change, applied in the same way to the wrapping label and to the plain QLabel.
struct ChangeCase {
    const char* name;
    std::function<void(QLabel&)> change;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

// heightForWidth is probed at a narrow, a middle and a wide width, so the text breaks into
// different numbers of lines.
const int kWidths[] = {90, 240, 600};

// Everything a layout asks a label, in one value to compare.
struct Measures {
    QSize sizeHint;
    QSize minimumSizeHint;
    // One height per entry of kWidths, in the same order.
    std::vector<int> heights;
    friend bool operator==(const Measures&, const Measures&) = default;
    friend void PrintTo(const Measures& m, std::ostream* os)
    {
        *os << "hint " << m.sizeHint.width() << "x" << m.sizeHint.height() << ", smallest " << m.minimumSizeHint.width() << "x"
            << m.minimumSizeHint.height() << ", heights";
        for (int h : m.heights)
            *os << " " << h;
    }
};

// Asking a label for its measures may lead it to remember them. The cases below call this between
// changes for that reason.
Measures measure(const QLabel& label)
{
    Measures m{label.sizeHint(), label.minimumSizeHint(), {}};
    for (int width : kWidths)
        m.heights.push_back(label.heightForWidth(width));
    return m;
}

const QString kJapanese = QStringLiteral("自分だけのニュースを、自分の形で5分で読む");
const QString kEnglish = QStringLiteral("Your news, your way. In five minutes.");

class WrappingLabelChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(WrappingLabelChange, AnswersAsQtsLabelAfterTheChange)
{
    briefing::WrappingLabel wrapping;
    // A plain QLabel with plain text and word wrap gives the reference measures the wrapping label
    // must equal.
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setWordWrap(true);
    for (QLabel* label : {static_cast<QLabel*>(&wrapping), &plain}) {
        label->setText(kJapanese);
        label->setFont(QFont(QStringLiteral("sans"), 12));
    }
    // If the two labels differed before any change, the comparison after the change would prove
    // nothing.
    ASSERT_EQ(measure(wrapping), measure(plain)) << "before";

    // The same change is applied to both labels before they are measured again.
    GetParam().change(wrapping);
    GetParam().change(plain);
    EXPECT_EQ(measure(wrapping), measure(plain));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WrappingLabelChange,
    ::testing::Values(ChangeCase{"longerText",
                                 [](QLabel& l) { l.setText(l.text() + QStringLiteral("。また明日、同じ時間に。")); }},
                      ChangeCase{"otherLanguage", [](QLabel& l) { l.setText(kEnglish); }},
                      // Back to a text it remembers, as a language switched back and forth.
                      ChangeCase{"otherLanguageAndBack",
                                 [](QLabel& l) {
                                     l.setText(kEnglish);
                                     // Measuring the English text here means the Japanese text
                                     // comes back to a label that has measured another text since.
                                     measure(l);
                                     l.setText(kJapanese);
                                 }},
                      ChangeCase{"backAfterTheFontChanged",
                                 [](QLabel& l) {
                                     l.setText(kEnglish);
                                     measure(l);
                                     // The font grows while the English text is shown, so anything
                                     // remembered for the Japanese text at 12 no longer holds at
                                     // 20.
                                     l.setFont(QFont(QStringLiteral("sans"), 20));
                                     l.setText(kJapanese);
                                 }},
                      ChangeCase{"biggerFont", [](QLabel& l) { l.setFont(QFont(QStringLiteral("sans"), 20)); }},
                      ChangeCase{"margin", [](QLabel& l) { l.setMargin(12); }},
                      ChangeCase{"indent", [](QLabel& l) { l.setIndent(30); }},
                      ChangeCase{"contentsMargins", [](QLabel& l) { l.setContentsMargins(20, 4, 20, 10); }},
                      ChangeCase{"backAfterTheMaximumWidthChanged",
                                 [](QLabel& l) {
                                     l.setText(kEnglish);
                                     measure(l);
                                     // The maximum width changes between the two texts, which
                                     // limits the width the label may take.
                                     l.setMaximumWidth(200);
                                     l.setText(kJapanese);
                                 }},
                      ChangeCase{"styleSheet", [](QLabel& l) { l.setStyleSheet(QStringLiteral("QLabel { padding: 9px; }")); }},
                      ChangeCase{"noWrap", [](QLabel& l) { l.setWordWrap(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
