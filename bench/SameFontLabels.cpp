// A yardstick of the start-up benchmark: the texts of the app's first screen (the brand
// header and the account page in Japanese) in the app's Japanese font at the same sizes,
// weights and spacing, as plain labels at about the same places, and nothing else. What
// the app takes beyond it is what its own widgets, look and start cost, not the font.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

namespace {

struct Text {
    const char* text;
    int pixelSize;
    int weight;
    QFont::SpacingType spacingType;
    qreal spacing;
    int x;
    int y;
};

constexpr qreal kNone = 0;

// As the account page shows them at start, fields' placeholders included.
const Text kFirstScreen[] = {
    {"Corvalind", 20, QFont::Black, QFont::AbsoluteSpacing, kNone, 75, 14},
    {"YOUR DAILY FEED", 10, QFont::Bold, QFont::AbsoluteSpacing, 1.4, 75, 43},
    {"アカウント作成", 12, QFont::Black, QFont::AbsoluteSpacing, 1.2, 160, 96},
    {"自分だけのニュースを、\n自分の形で5分で", 31, QFont::Black, QFont::PercentageSpacing, 98, 160, 128},
    {"登録はデモです。入力内容は保存されません。", 13, QFont::Normal, QFont::AbsoluteSpacing, kNone, 160, 226},
    {"アカウント作成", 15, QFont::Bold, QFont::AbsoluteSpacing, kNone, 290, 298},
    {"ログイン", 15, QFont::Bold, QFont::AbsoluteSpacing, kNone, 690, 298},
    {"Language", 13, QFont::Black, QFont::AbsoluteSpacing, kNone, 924, 265},
    {"日本語", 14, QFont::Bold, QFont::AbsoluteSpacing, kNone, 950, 302},
    {"English", 14, QFont::Bold, QFont::AbsoluteSpacing, kNone, 1040, 302},
    {"メールアドレス", 13, QFont::Black, QFont::AbsoluteSpacing, kNone, 179, 369},
    {"name@example.com", 16, QFont::Normal, QFont::AbsoluteSpacing, kNone, 191, 406},
    {"年齢", 13, QFont::Black, QFont::AbsoluteSpacing, kNone, 179, 452},
    {"パスワード", 13, QFont::Black, QFont::AbsoluteSpacing, kNone, 179, 535},
    {"メール認証を送る", 15, QFont::Bold, QFont::AbsoluteSpacing, kNone, 580, 650},
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Corvalind"));
    window.setGeometry(10, 10, 1280, 720);
    for (const Text& t : kFirstScreen) {
        auto* label = new QLabel(QString::fromUtf8(t.text), &window);
        // The app names the Japanese face first: fontconfig would pick another one for
        // kanji under some locales.
        QFont font;
        font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans")});
        font.setPixelSize(t.pixelSize);
        font.setWeight(static_cast<QFont::Weight>(t.weight));
        if (t.spacing != kNone)
            font.setLetterSpacing(t.spacingType, t.spacing);
        label->setFont(font);
        label->move(t.x, t.y);
    }
    window.show();
    return application.exec();
}
